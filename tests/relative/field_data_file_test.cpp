// The set-up page's reading of a field trial's converted file, without widgets: the data set
// of a file that reads, and for one that does not, nothing of it and the one message that
// names the file and the reason.
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "relative/FieldDataFile.h"
#include "tests/relative/FieldTrialFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>


using namespace relative;

namespace {

TEST(FieldDataFile, ReadOrRefusedWithOneMessage) {
    skmtest::TempDir dir;
    const std::string good = (dir.path() / "M0309cvt.DDX").string();
    plat::writeFileAtomic(good, skmtest::fieldTrialText(7, skmtest::fieldDrops(7, skmtest::sevenSensorEffect)));
    // More sensors than the calibration's records hold: the reader refuses the file.
    const std::string thirteen = (dir.path() / "Thirteencvt.DDX").string();
    plat::writeFileAtomic(thirteen, "[Device Configuration]\r\nNumberOfDeflectionSensors = 13\r\n");
    const std::string missing = (dir.path() / "Gone.DDX").string();
    const struct {
        std::string path;
        std::string refusal;  // empty: read
        bool reasonFollows;   // the reader's reason after the refusal's text
    } cases[] = {
        {good, "", false},
        {missing, "The FWD data file " + missing + " could not be read:\r\nthe file does not exist", false},
        {thirteen, "The FWD data file " + thirteen + " could not be read:\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        calibdata::CalibState state;
        const FieldDataFileRead read = ReadFieldDataFile(c.path, state);
        if (c.refusal.empty()) {
            ASSERT_NE(read.file, nullptr) << read.refusal;
            EXPECT_EQ(read.refusal, "");
            EXPECT_NE(read.file->Sections().Find("Test Location 1"), nullptr);
            continue;
        }
        EXPECT_EQ(read.file, nullptr);
        if (c.reasonFollows) {
            EXPECT_EQ(read.refusal.rfind(c.refusal, 0), 0u) << read.refusal;
            EXPECT_GT(read.refusal.size(), c.refusal.size()) << read.refusal;
        } else {
            EXPECT_EQ(read.refusal, c.refusal);
        }
    }
}

}  // namespace
