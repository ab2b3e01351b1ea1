// The FWD calibration history: reading files of 0 and 3 calibrations into the grid, the
// identity messages and their order, files that hold no history at all or calibrations
// without their count (one message), the sensor count kept, the read button's dialog and
// conversion choice, and the update (load cell, sensors, both, neither, each acceptance in
// turn with no unknown gain written, the same day, nothing read, a re-read, a "FileName"
// naming another file, this calibration's own dates, a second update, a write that fails
// on a full disk).
#include "calibdata/PDDXModel.h"
#include "platform/FakeSeams.h"
#include "platform/IniFile.h"
#include "results/History.h"
#include "tests/results/CertificateState.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/KeyGivenAgain.h"
#include "tests/support/NumberVariants.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string historyText(const std::string& fileNameKey, const std::string& name = "FWD-A") {
    return "[Device Information]\r\n"
           "DeviceDesignationName = " + name + "\r\n"
           "DeviceModelNumber = 8000\r\n"
           "DeviceSerialNumber = 8012-345\r\n\r\n"
           "[Operations Information]\r\n"
           "FileName = " + fileNameKey + "\r\n\r\n"
           "[Device Configuration]\r\n"
           "NumberOfDeflectionSensors = 9\r\n\r\n"
           "[Device Calibration]\r\n"
           "NumberCalibrations = 3\r\n\r\n"
           "[Device Calibration_1]\r\n"
           "LoadCellCalibrationCenterDate = 01-Mar-2002\r\n"
           "LoadCellCalibrationCenterGain = 1.001\r\n"
           "SensorCalibrationCenterDate = 02-Mar-2002\r\n"
           "SensorCalibrationCenterGain = 1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6\r\n"
           "CalCenterIDCode = 3\r\n\r\n"
           "[Device Calibration_2]\r\n"
           "SensorCalibrationCenterDate = 5/6/2003\r\n"
           "SensorCalibrationCenterGain = 0.99,  0.98 , 0.97\r\n\r\n"
           "[Device Calibration_3]\r\n"
           "LoadCellCalibrationCenterDate = 04-Apr-2004\r\n"
           "LoadCellCalibrationCenterGain = 1.0042\r\n\r\n";
}

class HistoryTest : public testing::Test {
protected:
    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
    std::unique_ptr<calibdata::CalibState> state = skmtest::finishedCalibration(dir.path());
    results::FWDHistory history;
    fs::path file = dir.path() / "History.ddx";
    fs::path other = dir.path() / "Other.ddx";

    void SetUp() override {
        seams.clock.current = {2005, 3, 5, 14, 30, 0};
        // The FWD's previous calibration at a center, as its configuration gives it...
        state->LoadCell.CalibrationCenterDate = {2004, 6, 1, 0, 0, 0};
        state->SensorCalibrationDate = {2004, 6, 2, 0, 0, 0};
        // ... and the days this calibration's results were accepted.
        state->LoadCellAcceptedDate = {2005, 3, 4, 0, 0, 0};
        state->NewSensorCalibrationCenterDate = "03-Mar-2005";
        skmtest::writeBytes(file, historyText(other.string()));
        skmtest::writeBytes(other, "untouched");
    }
    std::vector<std::string> column(int c) {
        std::vector<std::string> out;
        for (int r = 0; r < history.grid().rows; ++r) out.push_back(history.grid().cell(r, c));
        return out;
    }
    plat::IniFile written() { return plat::IniFile::load(file); }
    // The update of the history read, which must write nothing: the file keeps its bytes, the
    // count stays, and one message names the file first. Returns the message.
    std::string refusedUpdate() {
        const std::string before = skmtest::readBytes(file);
        const std::int16_t count = state->NumberCalibrations;
        seams.box.asked.clear();
        history.Update(*state);
        EXPECT_EQ(skmtest::readBytes(file), before);
        EXPECT_EQ(state->NumberCalibrations, count);
        if (seams.box.asked.size() != 1u) {
            ADD_FAILURE() << seams.box.asked.size() << " messages";
            return {};
        }
        const std::string& text = seams.box.asked[0].text;
        EXPECT_EQ(text.rfind("Unable to update the FWD calibration history file:\r\n" + file.string() + "\r\n", 0), 0u)
            << text;
        return text;
    }
};

TEST_F(HistoryTest, ThreeCalibrationsLatestFirst) {
    history.ReadPDDXHistory(*state, file.string());
    EXPECT_EQ(history.grid().rows, 11);
    EXPECT_EQ(history.grid().cols, 4);
    EXPECT_EQ(state->NumberCalibrations, 3);
    EXPECT_EQ(state->NumberOfDeflectionSensors, 7);  // the file's 9 is another FWD's count
    using V = std::vector<std::string>;
    EXPECT_EQ(column(0), (V{"Date", "Calibration Center", "Load Cell Center Gain", "Sensor Center Gains", "G100", "G101",
                            "G102", "G103", "G104", "G105", "G106"}));
    // Section 3: a load cell date, no sensor gains (rows 3 and below not written).
    EXPECT_EQ(column(1), (V{"04-Apr-2004", "", "1.0042", "", "", "", "", "", "", "", ""}));
    // Section 2: only a sensor date; a gain list shorter than the sensors.
    EXPECT_EQ(column(2), (V{"5/6/2003", "", "", "", "0.990", "0.980", "0.970", "", "", "", ""}));
    // Section 1: the load cell date before the sensor date.
    EXPECT_EQ(column(3), (V{"01-Mar-2002", "3", "1.001", "", "1.000", "1.100", "1.200", "1.300", "1.400", "1.500", "1.600"}));
    EXPECT_TRUE(seams.box.asked.empty());
}

TEST_F(HistoryTest, NoCalibrationGivesTheHeadingColumnOnly) {
    std::string text = historyText(other.string());
    text = text.substr(0, text.find("[Device Calibration]")) + "[Device Calibration]\r\nNumberCalibrations = 0\r\n";
    skmtest::writeBytes(file, text);
    history.ReadPDDXHistory(*state, file.string());
    EXPECT_EQ(history.grid().cols, 1);
    EXPECT_EQ(history.grid().rows, 11);
    EXPECT_EQ(state->NumberCalibrations, 0);
}

TEST_F(HistoryTest, AnotherFWDsFileIsShownAfterOneMessagePerField) {
    state->DeviceDesignationName = "FWD-B";
    state->DeviceModelNumber = "8001";
    state->DeviceSerialNumber = "9";
    history.ReadPDDXHistory(*state, file.string());
    ASSERT_EQ(seams.box.asked.size(), 3u);
    const char* fields[] = {"FWD name", "FWD model number", "FWD Serial Number"};
    for (int i = 0; i < 3; ++i) {
        const plat::MessageBoxRequest& m = seams.box.asked[i];
        EXPECT_EQ(m.title, "Error reading the FWD History (150)");
        EXPECT_EQ(m.text, std::string("The ") + fields[i] + " does not match the " + fields[i] +
                              " in the file\r\nBe sure the data are for the same FWD ...\r\n\r\nPress <OK> to continue ...");
        EXPECT_EQ(m.icon, plat::vbExclamation);
        EXPECT_TRUE(m.helpButton);
        EXPECT_EQ(m.helpContext, 10150);
    }
    EXPECT_EQ(history.grid().cols, 4);
}

TEST_F(HistoryTest, ReadFailuresShowOneMessage) {
    // Cancelled dialog; a history whose count is no number.
    EXPECT_FALSE(history.ReadFromDialog(*state));
    std::string text = historyText(other.string());
    text.replace(text.find("NumberCalibrations = 3"), 22, "NumberCalibrations = three");
    skmtest::writeBytes(file, text);
    seams.files.openAnswers.push_back(file.string());
    EXPECT_FALSE(history.ReadFromDialog(*state));
    ASSERT_EQ(seams.box.asked.size(), 2u);
    EXPECT_EQ(seams.box.asked[0].text, "There was a problem reading the PDDX file.");
    // The count that does not read is named with its file and key.
    EXPECT_EQ(seams.box.asked[1].text, "There was a problem reading the PDDX file.\r\nPDDX file \"" + file.string() +
                                           "\": \"Device Calibration\" / \"NumberCalibrations\" = \"three\" is not a "
                                           "whole number");
    EXPECT_FALSE(history.hasRead());
}

// A file that holds no calibration history (no count of calibrations with a value, no
// calibration section) is refused in one message that names it, before any identity check;
// a history read before stays the page's history, and the update goes on with it.
TEST_F(HistoryTest, AFileWithoutAHistoryIsNamedInOneMessage) {
    std::string binary;
    for (int i = 0; i < 600; ++i) binary += static_cast<char>((i * 151 + 7) % 256);
    const struct {
        const char* what;
        std::string bytes;
    } files[] = {
        {"empty", ""},
        {"blank lines", "\r\n  \r\n"},
        {"binary", binary},
        // An FWD's configuration: the count's key is there, without a value.
        {"configuration",
         "[Device Information]\r\nDeviceDesignationName = FWD-B\r\nDeviceModelNumber = 9000\r\n"
         "DeviceSerialNumber = 1\r\n\r\n[Device Configuration]\r\nNumberOfDeflectionSensors = 9\r\n\r\n"
         "[Device Calibration]\r\nLoadCellCalibrationFactor = 1.02\r\nNumberCalibrations = \r\n"},
        // An interim calibration: its own keys in "Device Calibration", no count.
        {"interim calibration",
         "[Device Information]\r\nDeviceDesignationName = FWD-B\r\n\r\n[Device Calibration]\r\n"
         "LoadCellRefTrials = 1\r\nCurrentProcedure = 2\r\n\r\n[Device Calibration_x]\r\nA = 1\r\n"},
    };
    const fs::path bad = dir.path() / "Chosen File.ddx";
    for (const bool readBefore : {false, true}) {
        for (const auto& f : files) {
            SCOPED_TRACE(std::string(f.what) + (readBefore ? ", after a history" : ""));
            results::FWDHistory page;  // a fresh page for each file
            state->NumberCalibrations = 5;
            if (readBefore) {
                seams.files.openAnswers.push_back(file.string());
                ASSERT_TRUE(page.ReadFromDialog(*state));
            }
            const int count = state->NumberCalibrations;
            seams.box.asked.clear();
            skmtest::writeBytes(bad, f.bytes);
            seams.files.openAnswers.push_back(bad.string());

            EXPECT_FALSE(page.ReadFromDialog(*state));
            ASSERT_EQ(seams.box.asked.size(), 1u);
            EXPECT_EQ(seams.box.asked[0].text,
                      "The file\r\n" + bad.string() +
                          "\r\nholds no FWD calibration history: it has no \"NumberCalibrations\" in section "
                          "\"Device Calibration\" and no calibration section.");
            EXPECT_EQ(seams.box.asked[0].icon, plat::vbExclamation);
            EXPECT_EQ(state->NumberCalibrations, count);
            EXPECT_EQ(state->NumberOfDeflectionSensors, 7);
            EXPECT_EQ(page.hasRead(), readBefore);
            if (!readBefore) continue;
            EXPECT_EQ(page.readPath(), file.string());
            EXPECT_EQ(page.grid().cols, 4);
            seams.box.asked.clear();
            page.Update(*state);
            EXPECT_TRUE(seams.box.asked.empty());
            EXPECT_EQ(written().get("Device Calibration", "NumberCalibrations"), "4");
            skmtest::writeBytes(file, historyText(other.string()));
        }
    }
}

// A history keeps its messages in their order: one message 150 per differing field. A file
// whose calibrations cannot be counted (sections without their count, a count that is no
// number) gives one message and nothing else, and the history read before stays.
TEST_F(HistoryTest, AHistoryOfAnotherFWDKeepsTheOrderOfMessages) {
    state->DeviceDesignationName = "FWD-B";
    state->DeviceModelNumber = "8001";
    state->DeviceSerialNumber = "9";
    const std::string good = historyText(other.string());
    std::string none = good.substr(0, good.find("[Device Calibration]")) + "[Device Calibration]\r\nNumberCalibrations = 0\r\n";
    const std::string count = "[Device Calibration]\r\nNumberCalibrations = 3\r\n";
    std::string noCount = good;
    noCount.erase(noCount.find(count), count.size());
    // Only a section "Device Calibration_1", as an FWD's own file may hold it.
    const std::string sectionOnly =
        "[Device Information]\r\nDeviceDesignationName = FWD-A\r\n\r\n[Device Calibration_1]\r\n"
        "LoadCellCalibrationCenterDate = 01-Mar-2002\r\nLoadCellCalibrationCenterGain = 1.001\r\n";
    std::string notANumber = good;
    notANumber.replace(notANumber.find("NumberCalibrations = 3"), 22, "NumberCalibrations = three");
    // A fraction that rounds to the file's own three calibrations: refused all the same, never
    // read as 3 (nor "2.5" as 2).
    std::string fraction = good;
    fraction.replace(fraction.find("NumberCalibrations = 3"), 22, "NumberCalibrations = 2.6");
    std::string half = good;
    half.replace(half.find("NumberCalibrations = 3"), 22, "NumberCalibrations = 2.5");
    std::string gainLetter = good;
    gainLetter.replace(gainLetter.find("1.0, 1.1"), 8, "1.0, 1.l");
    const fs::path chosen = dir.path() / "Chosen History.ddx";
    const std::string uncounted = "The file\r\n" + chosen.string() +
                                  "\r\nholds FWD calibration sections but no \"NumberCalibrations\" in section "
                                  "\"Device Calibration\": its calibrations cannot be counted.";
    const struct {
        const char* what;
        std::string text;
        std::string onlyMessage;  // empty: the file reads, after the three identity messages
    } cases[] = {
        {"three calibrations", good, ""},
        {"no calibration", none, ""},
        {"sections without their count", noCount, uncounted},
        {"only a section Device Calibration_1", sectionOnly, uncounted},
        {"a count that is no number", notANumber,
         "There was a problem reading the PDDX file.\r\nPDDX file \"" + chosen.string() +
             "\": \"Device Calibration\" / \"NumberCalibrations\" = \"three\" is not a whole number"},
        {"a count of 2.6", fraction,
         "There was a problem reading the PDDX file.\r\nPDDX file \"" + chosen.string() +
             "\": \"Device Calibration\" / \"NumberCalibrations\" = \"2.6\" is not a whole number"},
        {"a count of 2.5", half,
         "There was a problem reading the PDDX file.\r\nPDDX file \"" + chosen.string() +
             "\": \"Device Calibration\" / \"NumberCalibrations\" = \"2.5\" is not a whole number"},
        {"a gain that is no number", gainLetter,
         "There was a problem reading the PDDX file.\r\nThe FWD calibration history file\r\n" + chosen.string() +
             "\r\ncannot be read: SensorCalibrationCenterGain in section \"Device Calibration_1\": gain 2 is not a "
             "number: \" 1.l\"."},
    };
    for (const bool readBefore : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (readBefore ? ", after a history" : ""));
            results::FWDHistory page;
            if (readBefore) {
                skmtest::writeBytes(file, good);
                seams.files.openAnswers.push_back(file.string());
                ASSERT_TRUE(page.ReadFromDialog(*state));
            }
            seams.box.asked.clear();
            skmtest::writeBytes(chosen, c.text);
            seams.files.openAnswers.push_back(chosen.string());
            const bool reads = c.onlyMessage.empty();
            EXPECT_EQ(page.ReadFromDialog(*state), reads);
            if (!reads) {
                ASSERT_EQ(seams.box.asked.size(), 1u);
                EXPECT_EQ(seams.box.asked[0].text, c.onlyMessage);
                EXPECT_EQ(page.hasRead(), readBefore);
                if (readBefore) {
                    EXPECT_EQ(page.readPath(), file.string());
                }
                EXPECT_EQ(state->NumberOfDeflectionSensors, 7);
                continue;
            }
            ASSERT_EQ(seams.box.asked.size(), 3u);
            EXPECT_EQ(seams.box.asked[0].title, "Error reading the FWD History (150)");
            EXPECT_NE(seams.box.asked[0].text.find("The FWD name does not match"), std::string::npos);
            EXPECT_NE(seams.box.asked[1].text.find("The FWD model number does not match"), std::string::npos);
            EXPECT_NE(seams.box.asked[2].text.find("The FWD Serial Number does not match"), std::string::npos);
        }
    }
}

TEST_F(HistoryTest, APDDXHistoryIsReadAsItIsWhateverTheFWDsFilesAre) {
    state->Manufacturer = 0;
    state->ConverterFileTypeCode = 1;  // the FWD's F25 files
    seams.files.openAnswers.push_back(file.string());
    ASSERT_TRUE(history.ReadFromDialog(*state));
    ASSERT_EQ(seams.files.openAsked.size(), 1u);
    EXPECT_EQ(seams.files.openAsked[0].title, "Read FWD Calibration History file");
    EXPECT_EQ(seams.files.openAsked[0].filter, "PDDX Files|*.ddx|All files|*.*");
    EXPECT_EQ(state->ConverterFileTypeCode, 0);
    EXPECT_TRUE(seams.process.calls.empty());
    EXPECT_EQ(state->LocationOfFWDDataTransfer, dir.path().string() + "/");
    EXPECT_EQ(history.readPath(), file.string());
}

TEST_F(HistoryTest, UpdateWritesIntoTheFileReadWithItsFormats) {
    struct Case {
        bool loadCell, sensors;
        int manufacturer;
        std::vector<std::pair<std::string, std::string>> keys;  // section 4
    };
    const Case cases[] = {
        {true, false, 0,
         {{"LoadCellSerialNumber", "LC-55"}, {"LoadCellCalibrationCenterDate", "3/4/2005"},
          {"LoadCellCalibrationCenterGain", "1.0123"}}},
        {false, true, 1,
         {{"NumberOfDeflectionSensors", "7"},
          {"SensorCalibrationCenterDate", "3/3/2005"},
          {"SensorSerialNumbers", "G100,G101,G102,G103,G104,G105,G106"},
          {"SensorCalibrationCenterGain",
           "1.30000000, 1.31000000, 1.32000000, 1.33000000, 1.34000000, 1.35000000, 1.36000000"}}},
        {false, true, 0,
         {{"SensorCalibrationCenterGain", "1.3000, 1.3100, 1.3200, 1.3300, 1.3400, 1.3500, 1.3600"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.loadCell ? "load cell" : "sensors") << ", maker " << c.manufacturer);
        SetUp();
        state->LoadCellCalComplete = c.loadCell;
        state->SensorRefCalComplete = state->SensorRelCalComplete = c.sensors;
        state->Manufacturer = c.manufacturer;
        history.ReadPDDXHistory(*state, file.string());
        history.Update(*state);
        const plat::IniFile ini = written();
        for (const auto& [key, value] : c.keys) EXPECT_EQ(ini.get("Device Calibration_4", key), value) << key;
        EXPECT_EQ(ini.hasKey("Device Calibration_4", "LoadCellSerialNumber"), c.loadCell);
        EXPECT_EQ(ini.hasKey("Device Calibration_4", "SensorSerialNumbers"), c.sensors);
        EXPECT_EQ(ini.get("Device Calibration", "NumberCalibrations"), "4");
        // The file's own "FileName" stays, and the file it names is untouched.
        EXPECT_EQ(ini.get("Operations Information", "FileName"), other.string());
        EXPECT_EQ(skmtest::readBytes(other), "untouched");
        EXPECT_EQ(ini.get("Device Calibration_3", "LoadCellCalibrationCenterGain"), "1.0042");
    }
}

TEST_F(HistoryTest, ARereadShowsTheNewCalibrationFirst) {
    history.ReadPDDXHistory(*state, file.string());
    history.Update(*state);
    EXPECT_EQ(state->NumberCalibrations, 4);
    history.ReadPDDXHistory(*state, file.string());
    EXPECT_EQ(history.grid().cols, 5);
    EXPECT_EQ(column(1)[0], "3/4/2005");
    EXPECT_EQ(column(1)[1], "");  // this update writes no center code
    EXPECT_EQ(column(1)[2], "1.0123");
    EXPECT_EQ(column(1)[4], "1.300");
    EXPECT_EQ(column(2)[0], "04-Apr-2004");
}

TEST_F(HistoryTest, UpdatesThatWriteNothing) {
    // Nothing read: said so, nothing written.
    history.Update(*state);
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "Read the FWD calibration history file first.");
    EXPECT_EQ(state->NumberCalibrations, 0);
    const std::string before = skmtest::readBytes(file);
    // Neither calibration complete: no section, so neither the file nor the count changes.
    state->LoadCellCalComplete = false;
    state->SensorRefCalComplete = state->SensorRelCalComplete = false;
    history.ReadPDDXHistory(*state, file.string());
    history.Update(*state);
    EXPECT_EQ(state->NumberCalibrations, 3);
    EXPECT_EQ(skmtest::readBytes(file), before);
    // The latest calibration is today's: nothing at all.
    state->LoadCellCalComplete = true;
    seams.clock.current = {2004, 4, 4, 9, 0, 0};
    history.ReadPDDXHistory(*state, file.string());
    history.Update(*state);
    EXPECT_EQ(state->NumberCalibrations, 3);
    EXPECT_EQ(skmtest::readBytes(file), before);
    EXPECT_EQ(seams.box.asked.size(), 1u);
}

// The update after each acceptance in turn, in the two orders a calibration can take. A
// part goes in once its gains are known: the load cell's with its acceptance, the sensors'
// with the relative calibration's. While the sensors' reference calibration is accepted
// and their final gains are not known, nothing at all is written and one message says so;
// a part known later completes this calibration's section.
TEST_F(HistoryTest, EachAcceptanceInTurnWritesOnlyKnownGains) {
    enum Part { LoadCell, Reference, Relative };
    struct Step {
        Part accepted;
        const char* message;         // the last sentence of the one message that the sensors' gains
                                     // are not known (none: no message); it says what the
                                     // later update writes, as the later steps show
        const char* count;           // "NumberCalibrations" of the file afterwards
        bool loadCellKeys, sensorKeys;  // what section 4 holds afterwards
    };
    const struct {
        const char* order;
        std::vector<Step> steps;
    } orders[] = {
        {"load cell, reference, relative",
         {{LoadCell, nullptr, "4", true, false},
          {Reference, results::kSensorGainsNotKnownWithLoadCell, "4", true, false},
          {Relative, nullptr, "4", true, true}}},
        {"reference, relative, load cell",
         {{Reference, results::kSensorGainsNotKnownLoadCellLater, "3", false, false},
          {Relative, nullptr, "4", false, true},
          {LoadCell, nullptr, "4", true, true}}},
        {"reference, load cell, relative",
         {{Reference, results::kSensorGainsNotKnownLoadCellLater, "3", false, false},
          {LoadCell, results::kSensorGainsNotKnownWithLoadCell, "3", false, false},
          {Relative, nullptr, "4", true, true}}},
    };
    for (const auto& o : orders) {
        SCOPED_TRACE(o.order);
        SetUp();
        state->LoadCellCalComplete = state->SensorRefCalComplete = state->SensorRelCalComplete = false;
        for (int j = 0; j < 7; ++j) state->SensorData(j).FinalGain = 0;  // not computed before the relative trials
        results::FWDHistory page;
        page.ReadPDDXHistory(*state, file.string());
        for (const Step& step : o.steps) {
            SCOPED_TRACE(step.accepted);
            if (step.accepted == LoadCell) state->LoadCellCalComplete = true;
            if (step.accepted == Reference) state->SensorRefCalComplete = true;
            if (step.accepted == Relative) {
                state->SensorRelCalComplete = true;
                for (int j = 0; j < 7; ++j) skmtest::fillSensor(*state, j);
            }
            seams.box.asked.clear();
            const std::string before = skmtest::readBytes(file);
            page.Update(*state);
            if (step.message) {
                ASSERT_EQ(seams.box.asked.size(), 1u);
                EXPECT_EQ(seams.box.asked[0].text, std::string(results::kSensorGainsNotKnownHead) + step.message);
                EXPECT_EQ(skmtest::readBytes(file), before);
            } else {
                EXPECT_TRUE(seams.box.asked.empty()) << seams.box.asked[0].text;
            }
            const plat::IniFile ini = written();
            EXPECT_EQ(ini.get("Device Calibration", "NumberCalibrations"), step.count);
            EXPECT_EQ(state->NumberCalibrations, std::stoi(step.count));
            EXPECT_EQ(ini.get("Device Calibration_4", "LoadCellCalibrationCenterGain"), step.loadCellKeys ? "1.0123" : "");
            EXPECT_EQ(ini.get("Device Calibration_4", "LoadCellCalibrationCenterDate"), step.loadCellKeys ? "3/4/2005" : "");
            EXPECT_EQ(ini.get("Device Calibration_4", "SensorCalibrationCenterGain"),
                      step.sensorKeys ? "1.3000, 1.3100, 1.3200, 1.3300, 1.3400, 1.3500, 1.3600" : "");
            EXPECT_EQ(ini.get("Device Calibration_4", "SensorCalibrationCenterDate"), step.sensorKeys ? "3/3/2005" : "");
            EXPECT_EQ(ini.hasKey("Device Calibration_4", "SensorSerialNumbers"), step.sensorKeys);
            EXPECT_FALSE(ini.hasSection("Device Calibration_5"));
            EXPECT_EQ(skmtest::readBytes(file).find("0.0000,"), std::string::npos);
        }
        // Once whole, a further update writes nothing more.
        const std::string whole = skmtest::readBytes(file);
        page.Update(*state);
        EXPECT_EQ(skmtest::readBytes(file), whole);
    }
}

// A latest section of the day that holds another calibration's part is never completed
// with this calibration's: nothing is written.
TEST_F(HistoryTest, AnotherCalibrationsSectionOfTheDayIsLeftAlone) {
    std::string text = historyText(other.string());
    text += "[Device Calibration_4]\r\nLoadCellSerialNumber = LC-99\r\nLoadCellCalibrationCenterDate = 3/5/2005\r\n"
            "LoadCellCalibrationCenterGain = 0.998\r\n\r\n";
    text.replace(text.find("NumberCalibrations = 3"), 22, "NumberCalibrations = 4");
    skmtest::writeBytes(file, text);
    state->LoadCellCalComplete = false;  // only the sensors, which that section lacks
    history.ReadPDDXHistory(*state, file.string());
    history.Update(*state);
    EXPECT_EQ(skmtest::readBytes(file), text);
    EXPECT_TRUE(seams.box.asked.empty());
}

// The mirror: the latest section of the day holds another calibration's sensors. This
// calibration's load cell never goes into it, whether this calibration's sensors are not
// accepted yet or accepted with other serial numbers than that section's.
TEST_F(HistoryTest, AnotherCalibrationsSensorSectionOfTheDayIsLeftAlone) {
    const struct {
        const char* what;
        bool sensorsAccepted;
    } cases[] = {{"only the load cell accepted", false}, {"the sensors accepted too", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = historyText(other.string());
        text += "[Device Calibration_4]\r\nSensorSerialNumbers = X1,X2,X3,X4,X5,X6,X7\r\n"
                "SensorCalibrationCenterDate = 3/5/2005\r\n"
                "SensorCalibrationCenterGain = 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0\r\n\r\n";
        text.replace(text.find("NumberCalibrations = 3"), 22, "NumberCalibrations = 4");
        skmtest::writeBytes(file, text);
        seams.box.asked.clear();
        state->LoadCellCalComplete = true;
        state->SensorRefCalComplete = state->SensorRelCalComplete = c.sensorsAccepted;
        history.ReadPDDXHistory(*state, file.string());
        history.Update(*state);
        EXPECT_EQ(skmtest::readBytes(file), text);
        EXPECT_EQ(state->NumberCalibrations, 4);
        EXPECT_TRUE(seams.box.asked.empty());
    }
}

TEST_F(HistoryTest, ASecondUpdateOfTheSameCalibrationWritesNothing) {
    // Later updates: the same day, the next day, after a re-read; each finds this
    // calibration already in the file.
    const plat::DateTime days[] = {{2005, 3, 5, 16, 0, 0}, {2005, 3, 6, 9, 0, 0}};
    history.ReadPDDXHistory(*state, file.string());
    history.Update(*state);
    const std::string once = skmtest::readBytes(file);
    ASSERT_NE(once.find("[Device Calibration_4]"), std::string::npos);
    for (const plat::DateTime& day : days) {
        seams.clock.current = day;
        history.Update(*state);
        EXPECT_EQ(skmtest::readBytes(file), once);
        EXPECT_EQ(state->NumberCalibrations, 4);
        history.ReadPDDXHistory(*state, file.string());
        history.Update(*state);
        EXPECT_EQ(skmtest::readBytes(file), once);
    }
    EXPECT_TRUE(seams.box.asked.empty());
}

TEST_F(HistoryTest, WithoutAcceptanceDaysTheUpdateIsDatedToday) {
    // An interim calibration restored from its file: the acceptance days are not known.
    state->LoadCellAcceptedDate = {};
    state->NewSensorCalibrationCenterDate.clear();
    history.ReadPDDXHistory(*state, file.string());
    history.Update(*state);
    EXPECT_EQ(written().get("Device Calibration_4", "LoadCellCalibrationCenterDate"), "3/5/2005");
    EXPECT_EQ(written().get("Device Calibration_4", "SensorCalibrationCenterDate"), "3/5/2005");
}

// The sensors' acceptance day is read by the rule of every date key: a clock time (never the
// day 30-Dec-1899), a day no calendar has or a word (never today) refuses the update in one
// message naming the history file, the key and the calibration it comes from; the history
// file keeps its bytes and the count stays. A day in any form of the rule is written as the
// history writes dates.
TEST_F(HistoryTest, ASensorDayThatIsNoDateWritesNothing) {
    const std::string calibration = (dir.path() / "InterimCal20050305.DDX").string();
    for (const char* text : {"14:30", "0:00", "12:00 PM", "2/30/2026", "31-Apr-2005", "13/12/2003", "soon",
                             "03-Mar-2005 25:00"}) {
        SCOPED_TRACE(text);
        state->NewSensorCalibrationCenterDate = text;
        history.ReadPDDXHistory(*state, file.string());
        ASSERT_EQ(state->NumberCalibrations, 3);
        const std::string told = refusedUpdate();
        for (const std::string& named : {std::string("NewSensorCalibrationCenterDate"), calibration,
                                         "\"" + std::string(text) + "\" is not a calendar date"})
            EXPECT_NE(told.find(named), std::string::npos) << named << " in " << told;
    }
    for (const auto& [text, dated] : {std::pair{"2005-03-03", "3/3/2005"}, std::pair{"3/3/2005", "3/3/2005"},
                                        std::pair{"03-Mar-2005 10:15", "3/3/2005"}}) {
        SCOPED_TRACE(text);
        skmtest::writeBytes(file, historyText(other.string()));
        state->NewSensorCalibrationCenterDate = text;
        seams.box.asked.clear();
        history.ReadPDDXHistory(*state, file.string());
        history.Update(*state);
        EXPECT_TRUE(seams.box.asked.empty());
        EXPECT_EQ(written().get("Device Calibration_4", "SensorCalibrationCenterDate"), dated);
    }
}

TEST_F(HistoryTest, AFailedWriteLeavesFileAndCountAndSaysSo) {
    history.ReadPDDXHistory(*state, file.string());
    ASSERT_EQ(state->NumberCalibrations, 3);
    EXPECT_TRUE(seams.box.asked.empty());
    std::string text;
    {
        // The longer file cannot be written.
        const skmtest::ScopedFileSizeLimit full(skmtest::readBytes(file).size());
        text = refusedUpdate();
    }
    EXPECT_NE(text.find("left as they were"), std::string::npos) << text;
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) entries += e.is_regular_file();
    EXPECT_EQ(entries, 2u);  // no temporary left beside the file
    // The retry writes the next section, not one past a gap.
    history.Update(*state);
    const plat::IniFile ini = written();
    EXPECT_EQ(ini.get("Device Calibration", "NumberCalibrations"), "4");
    EXPECT_TRUE(ini.hasKey("Device Calibration_4", "LoadCellSerialNumber"));
    EXPECT_FALSE(ini.hasSection("Device Calibration_5"));
    EXPECT_EQ(state->NumberCalibrations, 4);

    // A history removed since it was read is not made anew holding this calibration alone.
    fs::remove(file);
    seams.box.asked.clear();
    history.Update(*state);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(state->NumberCalibrations, 4);
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text.rfind("Unable to update the FWD calibration history file:\r\n" + file.string(), 0),
              0u)
        << seams.box.asked[0].text;
}

// A history file chosen from a folder whose name, like the file's, holds letters outside
// ASCII is read from where the dialog found it.
TEST_F(HistoryTest, AFileInAFolderWithLettersOutsideAsciiIsRead) {
    const fs::path folder = dir.path() / "Prüfung Straße";
    fs::create_directories(folder);
    const fs::path chosen = folder / "Verlauf-ä.ddx";
    fs::copy_file(file, chosen);
    seams.files.openAnswers.push_back(chosen.string());
    ASSERT_TRUE(history.ReadFromDialog(*state));
    EXPECT_EQ(history.readPath(), chosen.string());
    EXPECT_EQ(state->LocationOfFWDDataTransfer, folder.string() + "/");
    EXPECT_EQ(state->NumberCalibrations, 3);
    EXPECT_TRUE(seams.box.asked.empty());
}


// Every number and date of a history, in turn in another grammar (a decimal comma, a thousands
// separator, "&H", a letter for a digit; a date day first, with points or cut), refuses the file
// in one message naming it, the section and the key before anything is shown or changed:
// never shown or counted as another number. The plain file reads as before.
TEST_F(HistoryTest, EveryNumberOrDateInAnotherGrammarRefusesTheHistoryNamingItsKey) {
    const std::string sample =
        "[Device Information]\r\nDeviceDesignationName = FWD-A\r\nDeviceModelNumber = 8000\r\n"
        "DeviceSerialNumber = 8012-345\r\n\r\n"
        "[Device Configuration]\r\nNumberOfDeflectionSensors = 7\r\n\r\n"
        "[Device Calibration]\r\nNumberCalibrations = 2\r\n\r\n"
        "[Device Calibration_1]\r\nLoadCellSerialNumber = LC-55\r\nLoadCellCalibrationCenterDate = 3/1/2002\r\n"
        "LoadCellCalibrationCenterGain = 1.001\r\nNumberOfDeflectionSensors = 7\r\n"
        "SensorCalibrationCenterDate = 02-Mar-2002\r\nSensorSerialNumbers = G100,G101,G102,G103,G104,G105,G106\r\n"
        "SensorCalibrationCenterGain = 1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1012.5\r\nCalCenterIDCode = 3\r\n\r\n"
        "[Device Calibration_2]\r\nLoadCellCalibrationCenterDate = 2004-04-04\r\nLoadCellCalibrationCenterGain = 1.0042\r\n";
    using Site = skmtest::SiteVariants;
    std::vector<Site> sites = skmtest::EveryNumberVariant(sample);
    // The model number is a name, compared as the text it is.
    std::erase_if(sites, [](const Site& site) { return site.key == "DeviceModelNumber"; });
    ASSERT_EQ(sites.size(), 13u);
    for (const char* date : {"3/1/2002", "02-Mar-2002", "2004-04-04"}) {
        const std::size_t at = sample.find(date);
        const std::size_t keyStart = sample.rfind('\n', at) + 1;
        const std::string key = sample.substr(keyStart, sample.find(' ', keyStart) - keyStart);
        sites.push_back({key,
                         date,
                         {{"day first", "13/1/2002"},
                          {"points", "1.3.2002"},
                          {"a month of another language", "02-Mrz-2002"},
                          {"a letter for a digit", "3/1/2OO2"},
                          {"cut", "3/1/"}},
                         {key, 1, at, std::string(date).size()}});
    }

    skmtest::writeBytes(file, sample);
    history.ReadPDDXHistory(*state, file.string());
    using V = std::vector<std::string>;
    EXPECT_EQ(column(1), (V{"2004-04-04", "", "1.0042", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(column(2), (V{"3/1/2002", "3", "1.001", "", "1.000", "1.100", "1.200", "1.300", "1.400", "1.500", "1012.500"}));
    EXPECT_TRUE(seams.box.asked.empty());

    const std::int16_t count = state->NumberCalibrations;
    for (const Site& site : sites) {
        for (const skmtest::NumberVariant& v : site.variants) {
            SCOPED_TRACE(site.key + " \"" + site.plain + "\" with " + v.kind + ": \"" + v.text + "\"");
            results::FWDHistory page;
            skmtest::writeBytes(file, skmtest::WithNumber(sample, site.where, v.text));
            try {
                page.ReadPDDXHistory(*state, file.string());
                ADD_FAILURE() << "read as another value";
            } catch (const std::exception& e) {
                const std::string what = e.what();
                EXPECT_NE(what.find(file.string()), std::string::npos) << what;
                EXPECT_NE(what.find(site.key), std::string::npos) << what;
            }
            EXPECT_FALSE(page.hasRead());
            EXPECT_EQ(state->NumberCalibrations, count);
            EXPECT_EQ(state->NumberOfDeflectionSensors, 7);
            EXPECT_TRUE(seams.box.asked.empty()) << "a message before the refusal";
        }
    }

    // The count as the update finds it on disk: one in another grammar writes nothing and says
    // which file and key, the file left byte for byte.
    const skmtest::NumberSite countSite = skmtest::NumberSites(sample)[2];
    ASSERT_EQ(countSite.key, "NumberCalibrations");
    for (const skmtest::NumberVariant& v : skmtest::NumberVariants("2")) {
        SCOPED_TRACE(v.kind);
        seams.box.asked.clear();
        skmtest::writeBytes(file, sample);
        results::FWDHistory page;
        page.ReadPDDXHistory(*state, file.string());
        const std::string changed = skmtest::WithNumber(sample, countSite, v.text);
        skmtest::writeBytes(file, changed);
        page.Update(*state);
        EXPECT_EQ(skmtest::readBytes(file), changed);
        ASSERT_EQ(seams.box.asked.size(), 1u);
        const std::string& text = seams.box.asked[0].text;
        EXPECT_EQ(text.rfind("Unable to update the FWD calibration history file:\r\n" + file.string() + "\r\n", 0), 0u)
            << text;
        EXPECT_NE(text.find("NumberCalibrations"), std::string::npos) << text;
    }
}

// A key of the history given twice with two values (in the same or in another case of its
// name) refuses the read in one message naming the file, the section, the key and both values,
// nothing shown; the update finding it so on disk writes nothing and says so. The same value
// given twice is one key: the history reads and is updated.
TEST_F(HistoryTest, AKeyGivenTwiceWithTwoValuesRefusesTheReadAndTheUpdate) {
    const std::string good = historyText(other.string());
    const struct {
        const char* key;
        const char* other;
        const char* section;
    } sites[] = {
        {"NumberCalibrations", "4", "Device Calibration"},
        {"LoadCellCalibrationCenterGain", "1.01", "Device Calibration_1"},
        {"DeviceSerialNumber", "8012-346", "Device Information"},
    };
    for (const auto& site : sites) {
        for (const skmtest::KeyGivenAgain& v : skmtest::KeyGivenAgainVariants(good, site.key, site.other)) {
            SCOPED_TRACE(v.what);
            seams.box.asked.clear();
            const std::int16_t count = state->NumberCalibrations;
            skmtest::writeBytes(file, v.text);
            seams.files.openAnswers.push_back(file.string());
            results::FWDHistory page;
            EXPECT_EQ(page.ReadFromDialog(*state), !v.twoValues);
            if (v.twoValues) {
                EXPECT_FALSE(page.hasRead());
                EXPECT_EQ(state->NumberCalibrations, count);
                ASSERT_EQ(seams.box.asked.size(), 1u);
                const std::string& text = seams.box.asked[0].text;
                EXPECT_EQ(text.rfind("There was a problem reading the PDDX file.\r\n", 0), 0u) << text;
                EXPECT_NE(text.find(file.string()), std::string::npos) << text;
                EXPECT_NE(text.find("section \"" + std::string(site.section) + "\""), std::string::npos) << text;
                EXPECT_NE(text.find("the key " + v.refusal()), std::string::npos) << text;
            } else {
                EXPECT_TRUE(seams.box.asked.empty()) << seams.box.asked[0].text;
            }

            // The update, of a history read whole and then edited on disk.
            seams.box.asked.clear();
            skmtest::writeBytes(file, good);
            results::FWDHistory updated;
            updated.ReadPDDXHistory(*state, file.string());
            skmtest::writeBytes(file, v.text);
            updated.Update(*state);
            if (v.twoValues) {
                EXPECT_EQ(skmtest::readBytes(file), v.text);
                ASSERT_EQ(seams.box.asked.size(), 1u);
                const std::string& text = seams.box.asked[0].text;
                EXPECT_EQ(text.rfind("Unable to update the FWD calibration history file:\r\n" + file.string(), 0), 0u)
                    << text;
                EXPECT_NE(text.find("the key " + v.refusal()), std::string::npos) << text;
            } else {
                EXPECT_NE(skmtest::readBytes(file), v.text);
                EXPECT_TRUE(written().hasSection("Device Calibration_4"));
            }
        }
    }
}

}  // namespace
