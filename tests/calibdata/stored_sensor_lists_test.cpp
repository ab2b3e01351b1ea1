// A saved calibration of this program holds its lists over the sensors with as many values
// as its own sensor count (NumberOfDeflectionSensors in its [Device Configuration]): the
// check counts them against that count, whatever count the caller holds (the review has
// none yet, a continue the count of the FWD configuration read before it).
#include "calibdata/StoredCalibration.h"

#include "platform/Text1252.h"
#include "tests/support/TextEdits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The golden save of three sensors, its folders named under `/stored`.
std::string threeSensorSave() {
    return skmtest::replaceAll(
        plat::readFileBytes(fs::path(SKM_TEST_DATA_DIR) / "calibdata" / "interim_cal_full.ddx"), "@PROGRAM@",
        "/stored");
}

// The text with one line's content replaced and its line end kept (an empty replacement leaves a
// blank line in its place).
std::string withLineContent(std::string text, const std::string& line, const std::string& replacement) {
    const std::size_t at = text.find("\r\n" + line + "\r\n");
    if (at == std::string::npos) {
        ADD_FAILURE() << "no line " << line;
        return text;
    }
    return text.replace(at + 2, line.size(), replacement);
}

TEST(StoredSensorLists, AreCountedAgainstTheFilesOwnSensorCount) {
    const std::string save = threeSensorSave();
    ASSERT_NE(save.find("\r\nNumberOfDeflectionSensors = 3\r\n"), std::string::npos);
    struct Case {
        const char* name;
        std::string line, replacement;
        const char* key;  // nullptr: the file may be restored
    };
    const Case cases[] = {
        {"the save as written", "", "", nullptr},
        {"an interim list of two values", "SensorInterimGain=1.11, 1.21, 1.31", "SensorInterimGain=1.11, 1.21",
         "SensorInterimGain"},
        {"an interim list of four values", "SensorInterimGain=1.11, 1.21, 1.31",
         "SensorInterimGain=1.11, 1.21, 1.31, 1.41", "SensorInterimGain"},
        {"a head list of two values", "SensorCalibrationCenterGain = 1.1, 1.2, 1.3",
         "SensorCalibrationCenterGain = 1.1, 1.2", "SensorCalibrationCenterGain"},
        {"the third sensor's drops removed", "SensorRefTrial2Sensor3DropData=24, 26, 28, 30, 32, 44, 46, 48, 50, 52, 64, "
                                             "66, 68, 70, 72",
         "", "SensorRefTrial2Sensor3DropData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = save;
        if (!c.line.empty()) text = withLineContent(text, c.line, c.replacement);  // "": a blank line in its place
        // The file's own count is the only one: no caller gives another.
        const std::optional<calibdata::StoredCalibrationProblem> problem = calibdata::CheckStoredCalibrationText(text);
        if (!c.key) {
            EXPECT_FALSE(problem) << problem->key << ": " << problem->problem;
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->key, c.key) << problem->problem;
    }
}

}  // namespace
