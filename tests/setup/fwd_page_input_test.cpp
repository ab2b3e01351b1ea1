// What the FWD information page takes from the operator, without widgets: each box's value
// into its variable, the FWD configuration data set and the interim copy of the center
// configuration; and where the sensor grid's editor goes on a key.
#include "calibdata/CalibState.h"
#include "calibdata/PDDXModel.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "setup/FWDFolders.h"
#include "setup/FWDInfo.h"
#include "setup/FWDPageInput.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace fs = std::filesystem;
using namespace setup;
namespace pages = calibdata::pages;

namespace {

class FWDPageInputTest : public testing::Test {
protected:
    skmtest::TempDir dir;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    calibdata::PDDXFile warmUp;

    void SetUp() override {
        state->ProgramFolder = dir.path();
        state->InterimBaseName = "InterimCal20240315";
        fs::create_directories(dir.path() / "InterimCal20240315");
    }
    // A key of the interim copy; "<none>" when it was not written.
    std::string interimKey(const char* section, const char* key) {
        return plat::IniFile::load(dir.path() / "InterimCal20240315" / "OrvaneCenterConfig.Ini")
            .get(section, key, "<none>");
    }
};

TEST_F(FWDPageInputTest, EachTextGoesToItsVariableElementAndOnlyTheLoadCellSerialToTheInterimCopy) {
    struct Case {
        FWDText box;
        std::string calibdata::CalibState::*variable;  // nullptr: the load cell's serial
        const char* section;
        const char* key;
        bool interim;
    };
    const Case cases[] = {
        {FWDText::Name, &calibdata::CalibState::DeviceDesignationName, "Device Information", "DeviceDesignationName", false},
        {FWDText::Model, &calibdata::CalibState::DeviceModelNumber, "Device Information", "DeviceModelNumber", false},
        {FWDText::Serial, &calibdata::CalibState::DeviceSerialNumber, "Device Information", "DeviceSerialNumber", false},
        {FWDText::Operator, &calibdata::CalibState::OperatorName, "Operations Information", "OperatorName", false},
        {FWDText::LoadCellSerial, nullptr, "Device Information", "LoadCellSerialNumber", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::string typed = std::string("Qu\xE9 ") + c.key;  // Windows-1252 bytes as they are
        TakeText(*state, warmUp, c.box, typed);
        EXPECT_EQ(c.variable ? (*state).*c.variable : state->LoadCell.Serial, typed);
        EXPECT_EQ(Element(warmUp, c.section, c.key), typed);
        EXPECT_EQ(interimKey(c.section, c.key), c.interim ? typed : "<none>");
    }
    // Before a calibration is named nothing is written, and the value is taken all the same.
    state->InterimBaseName.clear();
    TakeText(*state, warmUp, FWDText::LoadCellSerial, "LC78");
    EXPECT_EQ(state->LoadCell.Serial, "LC78");
    EXPECT_NE(interimKey("Device Information", "LoadCellSerialNumber"), "LC78");
}

TEST_F(FWDPageInputTest, DatesTakenOnlyWhenAcceptedAndAnEmptyBoxLeavesNoDate) {
    struct Case {
        FWDDate box;
        const char* typed;
        Typed kind;
        plat::DateTime held;   // the variable after
        const char* element;   // the data set's and the interim copy's text after ("" none)
    };
    const plat::DateTime before{2001, 1, 2};
    const Case cases[] = {
        {FWDDate::LoadCell, "5-Mar-2005", Typed::Accepted, {2005, 3, 5}, "05-Mar-2005"},
        {FWDDate::Sensors, "2005-03-05", Typed::Accepted, {2005, 3, 5}, "05-Mar-2005"},
        {FWDDate::LoadCell, "  ", Typed::Empty, {}, ""},
        {FWDDate::Sensors, "", Typed::Empty, {}, ""},
        {FWDDate::LoadCell, "31-Feb-2006", Typed::Invalid, before, ""},
        {FWDDate::Sensors, "soon", Typed::Invalid, before, ""},
        // A clock time is no day: never 30-Dec-1899.
        {FWDDate::LoadCell, "14:30", Typed::Invalid, before, ""},
        {FWDDate::Sensors, "0:00", Typed::Invalid, before, ""},
        {FWDDate::LoadCell, "12:00 PM", Typed::Invalid, before, ""},
        {FWDDate::Sensors, "2/30/2026", Typed::Invalid, before, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto s = std::make_unique<calibdata::CalibState>();
        s->ProgramFolder = dir.path();
        s->InterimBaseName = "InterimCal2";
        fs::create_directories(dir.path() / "InterimCal2");
        s->LoadCell.CalibrationCenterDate = before;
        s->SensorCalibrationDate = before;
        calibdata::PDDXFile w;
        const DateBox d = TakeDate(*s, w, c.box, c.typed);
        EXPECT_EQ(d.kind, c.kind);
        const bool loadCell = c.box == FWDDate::LoadCell;
        const char* key = loadCell ? "LoadCellCalibrationCenterDate" : "SensorCalibrationCenterDate";
        EXPECT_EQ(loadCell ? s->LoadCell.CalibrationCenterDate : s->SensorCalibrationDate, c.held);
        EXPECT_EQ(loadCell ? s->SensorCalibrationDate : s->LoadCell.CalibrationCenterDate, before) << "the other date";
        EXPECT_EQ(Element(w, "Device Calibration", key), c.element);
        EXPECT_EQ(plat::IniFile::load(dir.path() / "InterimCal2" / "OrvaneCenterConfig.Ini")
                      .get("Device Calibration", key, ""),
                  c.element);
        fs::remove_all(dir.path() / "InterimCal2");
    }
}

TEST_F(FWDPageInputTest, GainsTakenAsTheBoxShowsThem) {
    struct Case {
        const char* typed;
        Typed kind;
        double loadCell;          // LoadCell.InitialGain after (it held 2)
        const char* loadCellKey;  // element and interim key ("" none)
        double sensor;            // SensorData(3).InitialGain after (it held 2)
    };
    const Case cases[] = {
        {"1.23", Typed::Accepted, 1.23, "1.230", 1.23},
        {"1.23456", Typed::Accepted, 1.2346, "1.2346", 1.2346},
        {" 0.98765 ", Typed::Accepted, 0.9877, "0.9877", 0.9877},
        {"0", Typed::Zero, 0, "", 2},
        {"0.00", Typed::Zero, 0, "", 2},
        {"abc", Typed::Invalid, 2, "", 2},
        {"", Typed::Invalid, 2, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto s = std::make_unique<calibdata::CalibState>();
        s->LoadCell.InitialGain = 2;
        s->SensorData(3).InitialGain = 2;
        s->ProgramFolder = dir.path();
        s->InterimBaseName = "InterimCal3";
        fs::create_directories(dir.path() / "InterimCal3");
        calibdata::PDDXFile w;
        EXPECT_EQ(TakeLoadCellGain(*s, w, c.typed).kind, c.kind);
        EXPECT_EQ(s->LoadCell.InitialGain, c.loadCell);
        EXPECT_EQ(Element(w, "Device Calibration", "LoadCellCalibrationCenterGain"), c.loadCellKey);
        EXPECT_EQ(plat::IniFile::load(dir.path() / "InterimCal3" / "OrvaneCenterConfig.Ini")
                      .get("Device Calibration", "LoadCellCalibrationCenterGain", ""),
                  c.loadCellKey);
        EXPECT_EQ(TakeSensorGain(*s, 3, c.typed).kind, c.kind);
        EXPECT_EQ(s->SensorData(3).InitialGain, c.sensor);
        EXPECT_EQ(s->SensorData(2).InitialGain, 0) << "another sensor";
        fs::remove_all(dir.path() / "InterimCal3");
    }
}

// A key the page cannot write into the calibration's copy of the center configuration (the
// copy giving a key twice with two values, or a folder where the file should be) is never
// lost without a word: the value is taken all the same (into its variable and the data set,
// which the next save writes), the copy keeps its bytes, and the operator is told the file and
// the reason once, not at every key a box writes, until a write goes through. Before the
// calibration's first save (its folder not yet made) nothing is written and nothing said.
TEST_F(FWDPageInputTest, AKeyTheCopyCannotTakeIsKeptAndToldOnce) {
    plat::ScopedFakeSeams seams;
    const fs::path copy = dir.path() / "InterimCal20240315" / "OrvaneCenterConfig.Ini";
    const std::string twice = "[Device Information]\r\nLoadCellSerialNumber=A\r\nloadcellserialnumber=B\r\n";
    const struct {
        const char* what;
        void (*make)(const fs::path& copy, const std::string& twice);
        const char* reason;  // in the message
    } cases[] = {
        {"a key given twice", [](const fs::path& p, const std::string& t) { plat::writeFileAtomic(p, t); },
         "the key is given twice, with the values \"A\" and \"B\""},
        {"a folder in the file's place", [](const fs::path& p, const std::string&) { fs::create_directory(p); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(copy);
        c.make(copy, twice);
        const std::string before = fs::is_regular_file(copy) ? plat::readFileBytes(copy) : std::string();
        seams.box.asked.clear();
        // Every change of the load cell serial writes its key; then a date, a gain and the folders.
        for (const char* typed : {"L", "LC", "LC-88"}) TakeText(*state, warmUp, FWDText::LoadCellSerial, typed);
        TakeDate(*state, warmUp, FWDDate::LoadCell, "5-Mar-2005");
        TakeLoadCellGain(*state, warmUp, "1.002");
        TakeFWDFolder(*state, dir.path() / "Skellmar" / "ACME" / "F25-1234");
        EXPECT_EQ(state->LoadCell.Serial, "LC-88");
        EXPECT_EQ(Element(warmUp, "Device Information", "LoadCellSerialNumber"), "LC-88");
        EXPECT_EQ(state->LoadCell.CalibrationCenterDate, (plat::DateTime{2005, 3, 5}));
        EXPECT_EQ(Element(warmUp, "Device Calibration", "LoadCellCalibrationCenterDate"), "05-Mar-2005");
        EXPECT_EQ(state->LoadCell.InitialGain, 1.002);
        EXPECT_EQ(state->DeviceOwner, "ACME");
        if (fs::is_regular_file(copy)) {
            EXPECT_EQ(plat::readFileBytes(copy), before);
        } else {
            EXPECT_TRUE(fs::is_directory(copy));
        }
        ASSERT_EQ(seams.box.asked.size(), 1u);
        const std::string& text = seams.box.asked[0].text;
        EXPECT_EQ(text.rfind(std::string(kInterimKeyNotWritten) + "\r\n" + copy.string() + "\r\n", 0), 0u) << text;
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        EXPECT_NE(text.find(kInterimKeyKept), std::string::npos) << text;
        EXPECT_EQ(seams.box.asked[0].buttons, plat::vbOKOnly);
        EXPECT_EQ(seams.box.asked[0].icon, plat::vbExclamation);

        // A write that goes through, then the same failure again: told again.
        fs::remove_all(copy);
        TakeText(*state, warmUp, FWDText::LoadCellSerial, "LC-89");
        EXPECT_EQ(plat::IniFile::load(copy).get("Device Information", "LoadCellSerialNumber", ""), "LC-89");
        EXPECT_EQ(seams.box.asked.size(), 1u);
        fs::remove_all(copy);
        c.make(copy, twice);
        TakeText(*state, warmUp, FWDText::LoadCellSerial, "LC-90");
        EXPECT_EQ(state->LoadCell.Serial, "LC-90");
        EXPECT_EQ(seams.box.asked.size(), 2u);
    }
    // Before the first save: no folder, nothing written, nothing said.
    fs::remove_all(dir.path() / "InterimCal20240315");
    seams.box.asked.clear();
    TakeText(*state, warmUp, FWDText::LoadCellSerial, "LC-91");
    TakeLoadCellGain(*state, warmUp, "1.003");
    EXPECT_EQ(state->LoadCell.Serial, "LC-91");
    EXPECT_FALSE(fs::exists(dir.path() / "InterimCal20240315"));
    EXPECT_TRUE(seams.box.asked.empty()) << seams.box.asked[0].text;
}

TEST_F(FWDPageInputTest, TheSensorCountGoesToTheVariableAndTheDataSet) {
    for (int count : {6, 9, 12}) {
        SCOPED_TRACE(testing::Message() << count << " sensors");
        TakeSensorCount(*state, warmUp, count);
        EXPECT_EQ(state->NumberOfDeflectionSensors, count);
        EXPECT_EQ(Element(warmUp, "Device Configuration", "NumberOfDeflectionSensors"), std::to_string(count));
    }
}

TEST(FWDSensorType, TheChosenTypeIsTheSensorStandAndTheReadButtonComesNext) {
    const std::pair<int, std::int16_t> cases[] = {{0, 0}, {1, 1}};
    for (const auto& [position, stand] : cases) {
        auto s = std::make_unique<calibdata::CalibState>();
        s->SensorStand = 7;
        EXPECT_EQ(TakeSensorType(*s, position), std::optional<pages::Colour>(pages::ColourLightCyan)) << position;
        EXPECT_EQ(s->SensorStand, stand) << position;
    }
    // A list without a selection changes nothing.
    auto s = std::make_unique<calibdata::CalibState>();
    s->SensorStand = 1;
    EXPECT_EQ(TakeSensorType(*s, -1), std::nullopt);
    EXPECT_EQ(s->SensorStand, 1);
}

TEST(FWDSensorEditor, WhereTheEditorGoesOnAKey) {
    struct Case {
        EditorKey key;
        GridCell at;
        int rows;
        bool cancelled;
        GridCell to;
    };
    const Case cases[] = {
        // Down and Up go round; a cancel keeps the cell.
        {EditorKey::Down, {2, 1}, 7, false, {3, 1}},
        {EditorKey::Down, {6, 2}, 7, false, {0, 2}},
        {EditorKey::Up, {0, 2}, 7, false, {6, 2}},
        {EditorKey::Up, {4, 0}, 7, false, {3, 0}},
        {EditorKey::Down, {6, 2}, 7, true, {6, 2}},
        {EditorKey::Up, {0, 2}, 7, true, {0, 2}},
        // Enter: the next column, from the gain column to the first of the next row (of the
        // same row when the gain was refused).
        {EditorKey::Enter, {3, 1}, 7, false, {3, 2}},
        {EditorKey::Enter, {3, 0}, 7, false, {3, 1}},
        {EditorKey::Enter, {3, 2}, 7, false, {4, 0}},
        {EditorKey::Enter, {11, 2}, 12, false, {0, 0}},
        {EditorKey::Enter, {3, 2}, 7, true, {3, 0}},
        {EditorKey::Enter, {3, 1}, 7, true, {3, 2}},
        // One row: Up and Down stay on it.
        {EditorKey::Down, {0, 1}, 1, false, {0, 1}},
        // No rows: nowhere to go.
        {EditorKey::Enter, {0, 0}, 0, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << static_cast<int>(c.key) << " at " << c.at.row << "," << c.at.column
                                          << (c.cancelled ? " cancelled" : ""));
        const GridCell to = EditorMove(c.key, c.at, c.rows, c.cancelled);
        EXPECT_EQ(to.row, c.to.row);
        EXPECT_EQ(to.column, c.to.column);
    }
}

}  // namespace
