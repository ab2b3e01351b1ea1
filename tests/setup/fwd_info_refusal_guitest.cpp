// The FWD Information page after a configuration file is refused: it shows the refusal as
// its one message, and then what it showed before; neither the FWD's variables nor the
// configuration data set take anything from the refused file. Two refusals: the stand's own
// WarmUp.F25 with a gain written with a decimal comma (refused by the converter program
// built in this tree), and a file whose sensor count the page does not offer.
#include "acquisition/ModelFWD.h"
#include "calibdata/Lifecycle.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "platform/qt/QtText.h"
#include "setup/FWDInfo.h"
#include "setup/qt/FWDInfoFrame.h"
#include "setup/qt/frmSetup.h"
#include "tests/shell/PageFixture.h"
#include "tests/support/Children.h"
#include "tests/support/RealConverter.h"
#include "tests/support/TempDir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FWDRefusalTest : public skmtest::PageFixture {
protected:
    setup::frmSetup* page = nullptr;
    fs::path fwdFiles;

    void SetUp() override {
        const fs::path program = dir.path() / "Skellmar";
        fwdFiles = dir.path() / "FWD files";
        fs::create_directories(program / "InterimCal20261215");
        fs::create_directories(fwdFiles);
        calibdata::CalibState& s = *state;
        s.ProgramFolder = program;
        s.InterimFileName = "InterimCal20261215.DDX";
        s.InterimBaseName = "InterimCal20261215";
        s.SetupPending = true;
        s.CurrentProcedure = calibdata::ProcedureCode::Setup;
        s.CurrentProcStep = calibdata::StepCode::SetupNewCalibration;
        s.NumberOfDeflectionSensors = 7;
        page = new setup::frmSetup(ctx);
        fakes.pages.setup = page;
        host.resize(page->designSizePixels());
        host.addPage(page);
        host.show();
        host.bringToFront(page);
        auto* fraFWD = skmtest::Child<QWidget>(page, "fraFWD");
        fraFWD->show();
        fraFWD->raise();
        skmtest::Child<QComboBox>(page, "cboFWDMfg")->setCurrentIndex(0);
        page->fwdPage().cboFWDMfg_Click();
    }

    // Chooses `path` in the open dialog of Read FWD Configuration.
    void readConfiguration(const fs::path& path) {
        seams.files.openAnswers.push_back(path.string());
        QTest::mouseClick(skmtest::Child<QPushButton>(page, "cmdReadFWDConfig"), Qt::LeftButton);
    }

    // What the page shows (its boxes and the sensor grid) and what it holds (the FWD's
    // variables and the configuration data set), as one text to compare.
    std::string pageAndState() {
        std::string s;
        for (const char* name : {"txtFWDName", "txtFWDModel", "txtFWDSerial", "txtFWDOperator", "txtFWDLCSerial",
                                 "txtFWDLCGain", "txtFWDSensorCalDate"})
            s += std::string(name) + "=" + plat::fromQString(skmtest::Child<QLineEdit>(page, name)->text()) + "\n";
        s += "cboNumSensors=" + plat::fromQString(skmtest::Child<QComboBox>(page, "cboNumSensors")->currentText()) + "\n";
        const QTableWidget* grid = skmtest::Child<QTableWidget>(page, "grdSensor");
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                s += grid->item(r, c) ? plat::fromQString(grid->item(r, c)->text()) + "|" : "<none>|";
        const calibdata::CalibState& st = *state;
        s += "\nstate=" + st.OperatorName + "," + st.DeviceSerialNumber + "," + st.LoadCell.Serial + "," +
             std::to_string(st.LoadCell.InitialGain) + "," + std::to_string(st.NumberOfDeflectionSensors);
        for (int i = 0; i < 12; ++i)
            s += "," + st.SensorData(i).Serial + ":" + std::to_string(st.SensorData(i).InitialGain);
        std::string data;
        page->fwdPage().pdxFWDWarmUp().PDDX_Output(data);
        return s + "\n" + data;
    }
};

// A PDDX configuration of seven sensors fills the page first; a refused file then changes
// nothing of it.
constexpr const char* kSevenSensors =
    "[Operations Information]\r\nOperatorName = Pat Quinn\r\n\r\n"
    "[Device Information]\r\nDeviceDesignationName = Dynatest 8000\r\nDeviceModelNumber = F25\r\n"
    "DeviceSerialNumber = 1234\r\nLoadCellSerialNumber = LC77\r\nSensorSerialNumbers = S1, S2, S3, S4, S5, S6, S7\r\n"
    "\r\n[Device Configuration]\r\nNumberOfDeflectionSensors = 7\r\n\r\n"
    "[Device Calibration]\r\nLoadCellCalibrationCenterGain = 1.0023\r\n"
    "SensorCalibrationCenterGain = 1.01, 1.02, 1.03, 1.04, 1.05, 1.06, 1.07\r\n";

TEST_F(FWDRefusalTest, AWarmUpFileWithAGainWrittenWithADecimalCommaShowsTheConvertersRefusalAndFillsNothing) {
    plat::writeFileAtomic(fwdFiles / "seven.ddx", kSevenSensors);
    readConfiguration(fwdFiles / "seven.ddx");
    ASSERT_TRUE(seams.box.asked.empty()) << seams.box.asked[0].text;
    ASSERT_EQ(skmtest::Child<QTableWidget>(page, "grdSensor")->rowCount(), 7);
    const std::string before = pageAndState();

    // The stand's warm-up file, its third sensor's gain 1.0103 written "1,0103".
    const acq::stand::ModelFWD fwd(acq::stand::TypicalSettings(), acq::stand::TypicalReferenceInstruments());
    std::string warmUp = fwd.configFileText();
    const std::string gain = "\"GP-4103\",0,1.0103,1";
    ASSERT_NE(warmUp.find(gain), std::string::npos) << warmUp;
    warmUp.replace(warmUp.find(gain), gain.size(), "\"GP-4103\",0,1,0103,1");
    plat::writeFileAtomic(fwdFiles / "WarmUp.F25", warmUp);

    // The converter program itself, as the calibration program starts it.
    skmtest::RealConverter converter;
    plat::ScopedFakeSeams& withConverter = converter.fakes;
    withConverter.files.openAnswers.push_back((fwdFiles / "WarmUp.F25").string());
    QTest::mouseClick(skmtest::Child<QPushButton>(page, "cmdReadFWDConfig"), Qt::LeftButton);

    ASSERT_EQ(withConverter.box.asked.size(), 1u);
    const std::string& message = withConverter.box.asked[0].text;
    EXPECT_EQ(message.rfind("There was a problem reading the PDDX file.\r\nVelkorn: ", 0), 0u) << message;
    EXPECT_NE(message.find("WarmUp.F25: line 22: the sensor record's gain (field 4) \"1,0103\" holds a decimal comma"),
              std::string::npos)
        << message;
    EXPECT_EQ(pageAndState(), before);
}

TEST_F(FWDRefusalTest, AFileWhoseSensorCountThePageDoesNotOfferIsRefusedAndFillsNothing) {
    plat::writeFileAtomic(fwdFiles / "seven.ddx", kSevenSensors);
    readConfiguration(fwdFiles / "seven.ddx");
    ASSERT_TRUE(seams.box.asked.empty()) << seams.box.asked[0].text;
    const std::string before = pageAndState();

    plat::writeFileAtomic(fwdFiles / "three.ddx",
                          "[Device Information]\r\nDeviceSerialNumber = 999\r\nSensorSerialNumbers = A, B, C\r\n\r\n"
                          "[Device Configuration]\r\nNumberOfDeflectionSensors = 3\r\n\r\n"
                          "[Device Calibration]\r\nSensorCalibrationCenterGain = 0.9, 0.8, 0.7\r\n");
    readConfiguration(fwdFiles / "three.ddx");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text,
              "There was a problem reading the PDDX file.\r\nThe number of sensors, 3, is not one of 6 to 12.");
    EXPECT_EQ(pageAndState(), before);
}

// A KUAB FVO.INI of three sensors, converted by the converter program itself, is refused and
// leaves nothing in the calibration's folder: read again, it asks no question whether to
// replace its conversion, and is refused again. A file of six sensors is read, and its copy
// and conversion are kept there.
TEST_F(FWDRefusalTest, ARefusedKuabConfigurationLeavesNothingAndIsReadAgainWithoutAQuestion) {
    skmtest::Child<QComboBox>(page, "cboFWDMfg")->setCurrentIndex(3);
    page->fwdPage().cboFWDMfg_Click();
    auto* types = skmtest::Child<QComboBox>(page, "cboSensorType");
    types->setCurrentIndex(1);
    emit types->activated(1);
    ASSERT_FALSE(skmtest::Child<QPushButton>(page, "cmdReadFWDConfig")->isHidden());
    const int sensors = state->NumberOfDeflectionSensors;

    const std::string three = plat::readFileBytes(fs::path(SKM_TEST_DATA_DIR) / "converter" / "FVO.INI");
    ASSERT_NE(three.find("numberofsensors=3\r\n"), std::string::npos);
    std::string six = three;
    six.replace(six.find("numberofsensors=3"), 17, "numberofsensors=6");
    // Every counted sensor's gain is given: the converter refuses a file without one.
    six.replace(six.find("calfac=4\r\n"), 10, "calfac=4\r\nsharpcalfac=4.03\r\n");
    six += "[sensor4]\r\nseismoid=S-104\r\ncalfac=5\r\nsharpcalfac=5.03\r\n[sensor5]\r\nseismoid=S-105\r\ncalfac=6\r\n"
           "sharpcalfac=6.03\r\n";

    skmtest::RealConverter converter;
    plat::ScopedFakeSeams& withConverter = converter.fakes;
    const fs::path interim = state->ProgramFolder / "InterimCal20261215";
    auto interimFiles = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(interim)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    auto read = [&](const std::string& bytes) {
        plat::writeFileAtomic(fwdFiles / "FVO.INI", bytes);
        withConverter.box.asked.clear();
        withConverter.files.openAnswers.push_back((fwdFiles / "FVO.INI").string());
        QTest::mouseClick(skmtest::Child<QPushButton>(page, "cmdReadFWDConfig"), Qt::LeftButton);
    };
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        read(three);
        ASSERT_EQ(withConverter.box.asked.size(), 1u) << withConverter.box.asked[0].text;
        EXPECT_EQ(withConverter.box.asked[0].text,
                  "There was a problem reading the PDDX file.\r\nThe number of sensors, 3, is not one of 6 to 12.");
        EXPECT_EQ(interimFiles(), std::vector<std::string>{});
        EXPECT_EQ(state->NumberOfDeflectionSensors, sensors);
    }
    read(six);
    for (const auto& asked : withConverter.box.asked) ADD_FAILURE() << asked.text;
    EXPECT_EQ(state->NumberOfDeflectionSensors, 6);
    EXPECT_EQ(state->SensorData(5).Serial, "S-105");
    EXPECT_EQ(interimFiles(), (std::vector<std::string>{"FVO.INI", "FVOcvt.DDX"}));
    EXPECT_EQ(plat::readFileBytes(interim / "FVO.INI"), six);
}

}  // namespace
