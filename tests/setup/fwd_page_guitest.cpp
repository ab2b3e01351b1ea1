// The FWD information page of the setup form: filling it, its check, its boxes and sensor
// editor, the maker choice, reading the FWD's file (a PDDX file, and a maker's file through
// the converter program built in this tree), the owner and FWD folders, the history grids,
// the data sets for the results page and a restore that fills the page.
#include "calibdata/CenterConfig.h"
#include "calibdata/InterimCal.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/PDDXWriter.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "platform/IniFile.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "setup/FWDInfo.h"
#include "setup/qt/FWDInfoFrame.h"
#include "setup/qt/FolderList.h"
#include "setup/qt/frmSetup.h"
#include "tests/shell/PageFixture.h"
#include "tests/support/Children.h"
#include "tests/support/RealConverter.h"
#include "tests/support/GridChecks.h"
#include "tests/support/Screenshots.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// Reads a line edit back as a std::string through the platform's Qt text conversion, so it can be
// compared with byte strings.
std::string text(const QLineEdit* box) { return plat::fromQString(box->text()); }

// The fixture builds the setup form around a state set up as a new calibration at its setup step
// with seven sensors, then brings the FWD frame to the front. The helpers drive the page as an
// operator would: answers are queued on the fake seams before a click, and what the page asked is
// read back from the same seams afterwards.
class FWDPageTest : public skmtest::PageFixture {
protected:
    setup::frmSetup* page = nullptr;
    setup::FWDInfoFrame* fwd = nullptr;
    // program is the program folder, root its Calibrations folder, and fwdFiles a separate folder
    // that the FWD's files are read from.
    fs::path program, root, fwdFiles;

    void SetUp() override {
        program = dir.path() / "Skellmar";
        root = program / "Calibrations";
        fwdFiles = dir.path() / "FWD files";
        // The interim calibration's folder is made first; the page's config file is written there
        // and interimKey reads it back.
        fs::create_directories(program / "InterimCal20240315");
        fs::create_directories(fwdFiles);
        calibdata::CalibState& s = *state;
        s.ProgramFolder = program;
        s.InterimFileName = "InterimCal20240315.DDX";
        s.InterimBaseName = "InterimCal20240315";
        s.SetupPending = true;
        s.CurrentProcedure = calibdata::ProcedureCode::Setup;
        s.CurrentProcStep = calibdata::StepCode::SetupNewCalibration;
        s.NumberOfDeflectionSensors = 7;
        page = new setup::frmSetup(ctx);
        // The form is registered as the setup page in the fake page set, so code that reaches the
        // setup page through the pages finds this form.
        fakes.pages.setup = page;
        fwd = &page->fwdPage();
        // The host takes the form's design size, so layout starts from the size the form was laid
        // out for.
        host.resize(page->designSizePixels());
        host.addPage(page);
        host.show();
        host.bringToFront(page);
        // The FWD page's frame in front, as its page button shows it (without filling it).
        auto* fraFWD = control<QWidget>("fraFWD");
        fraFWD->show();
        fraFWD->raise();
    }

    template <class W>
    W* control(const char* name) { return skmtest::Child<W>(page, name); }
    QLineEdit* box(const char* name) { return control<QLineEdit>(name); }
    QTableWidget* grid() { return control<QTableWidget>("grdSensor"); }
    std::string cell(int row, int col) {
        const QTableWidgetItem* item = grid()->item(row, col);
        return item ? plat::fromQString(item->text()) : "<none>";
    }
    // The cell's colour code is read from the item's UserRole data; the item must exist.
    calibdata::pages::Colour cellColour(int row, int col) {
        return static_cast<calibdata::pages::Colour>(grid()->item(row, col)->data(Qt::UserRole).toULongLong());
    }
    // A focus-out event is sent straight to the widget, which is what the boxes act on when the
    // operator leaves them, without moving real focus.
    void leave(QWidget* w) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
    // The text is set and the box then left, so the box's check runs as it would after typing.
    void type(QLineEdit* b, const std::string& t) {
        b->setText(plat::toQString(t));
        leave(b);
    }
    // The index is set and the click handler is then called directly; the index change alone is
    // not relied on to run it.
    void chooseMaker(int maker) {
        control<QComboBox>("cboFWDMfg")->setCurrentIndex(maker);
        fwd->cboFWDMfg_Click();
    }
    std::string writeFile(const fs::path& path, const std::string& bytes) {
        plat::writeFileAtomic(path, bytes);
        return path.string();
    }
    // A PDDX warm-up file of a Dynatest FWD with seven sensors.
    std::string warmUpPDDX(const std::string& serials = "S1, S2, S3, S4, S5, S6, S7") {
        return writeFile(fwdFiles / "warmup.ddx",
                         "[Operations Information]\r\nOperatorName = Pat Quinn\r\n\r\n"
                         "[Device Information]\r\nDeviceDesignationName = Dynatest 8000\r\nDeviceModelNumber = F25\r\n"
                         "DeviceSerialNumber = 1234\r\nLoadCellSerialNumber = LC77\r\nSensorSerialNumbers = " +
                             serials +
                             "\r\n\r\n[Device Configuration]\r\nNumberOfDeflectionSensors = 7\r\n\r\n"
                             "[Device Calibration]\r\nLoadCellCalibrationCenterGain = 1.0023\r\n"
                             "SensorCalibrationCenterDate = 05-Mar-2005\r\n"
                             "SensorCalibrationCenterGain = 1.01, 1.02, 1.03, 1.04, 1.05, 1.06, 1.07\r\n");
    }
    // The path is queued as the open dialog's answer before the read button is clicked; the click
    // asks for a file and reads it.
    void readFile(const std::string& path) {
        seams.files.openAnswers.push_back(path);
        QTest::mouseClick(control<QPushButton>("cmdReadFWDConfig"), Qt::LeftButton);
    }
    std::string interimKey(const char* section, const char* key) {
        return plat::IniFile::load(program / "InterimCal20240315" / "OrvaneCenterConfig.Ini")
            .get(section, key, "<none>");
    }
    // Owner ACME and FWD F25-1234 created through the two buttons.
    void createOwnerAndFWD() {
        seams.input.answers.push_back(std::string("ACME"));
        QTest::mouseClick(control<QPushButton>("cmdNewOwner"), Qt::LeftButton);
        seams.input.answers.push_back(std::string("F25-1234"));
        seams.box.answers.push_back(plat::vbOK);
        QTest::mouseClick(control<QPushButton>("cmdNewFWD"), Qt::LeftButton);
    }
    // The FWD read from its file, its owner and FWD folders made, the setup done.
    void setUpCalibration() {
        chooseMaker(0);
        readFile(warmUpPDDX());
        createOwnerAndFWD();
        // SetupDone is set directly instead of through the page's steps.
        state->SetupDone = true;
    }
    // Fails the test once for each message box shown, quoting its text.
    void expectNoBoxes() {
        for (const auto& asked : seams.box.asked) ADD_FAILURE() << "box: " << asked.text;
    }
};

// ---- Reading and the page check -----------------------------------------------------------------

TEST_F(FWDPageTest, APDDXFileFillsThePageAndTheFoldersCompleteIt) {
    chooseMaker(0);
    // For maker 0 the read button is shown before any file is chosen.
    EXPECT_FALSE(control<QPushButton>("cmdReadFWDConfig")->isHidden());
    readFile(warmUpPDDX());
    expectNoBoxes();
    // A .ddx file starts no converter process.
    EXPECT_TRUE(seams.process.calls.empty());  // a PDDX file is read as it is
    EXPECT_EQ(seams.files.openAsked.at(0).title, "Open FWD Warm-up or config file");
    // The filter is a list of label and pattern pairs separated by "|".
    EXPECT_EQ(seams.files.openAsked.at(0).filter, "F20 or F25 Files|*.F**|PDDX Files|*.ddx|All files|*.*");
    // The chosen file's folder, with a trailing slash, becomes the data transfer location in both
    // the state and the page.
    EXPECT_EQ(state->LocationOfFWDDataTransfer, fwdFiles.string() + "/");
    EXPECT_EQ(page->FWDDataFolder(), fwdFiles.string() + "/");
    EXPECT_EQ(text(box("txtFWDModel")), "F25");
    EXPECT_EQ(text(box("txtFWDLCSerial")), "LC77");
    EXPECT_EQ(text(box("txtFWDLCGain")), "1.0023");
    // The file's "05-Mar-2005" comes back with an unpadded day.
    EXPECT_EQ(text(box("txtFWDSensorCalDate")), "5-Mar-2005");
    EXPECT_EQ(control<QComboBox>("cboNumSensors")->currentText(), "7");
    ASSERT_EQ(grid()->rowCount(), 7);
    EXPECT_EQ(cell(6, 0), "7");
    EXPECT_EQ(cell(6, 1), "S7");
    EXPECT_EQ(cell(6, 2), "1.0700");
    for (const char* frame : {"fraFWDData", "fraFWDLoadCell", "fraFWDSensors", "fraFWDDataBase"})
        EXPECT_FALSE(control<QGroupBox>(frame)->isHidden()) << frame;
    // No unit folder yet: the page is not complete.
    EXPECT_EQ(plat::backColor(box("txtFWDUnitFolder")), calibdata::pages::ColourLightOrange);
    EXPECT_EQ(plat::backColor(control<QWidget>("optFWD")), calibdata::pages::ColourLightOrange);

    // Making the owner and FWD asks exactly one confirmation box, naming both. The second input
    // question proposes the model and serial as the FWD name.
    createOwnerAndFWD();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "You have selected the following:\r\nOwner: ACME\r\nFWD: F25-1234");
    EXPECT_EQ(seams.box.asked[0].buttons, plat::vbOKCancel);
    EXPECT_EQ(seams.box.asked[0].icon, plat::vbQuestion);
    // at(1) is the FWD name question, the second input to be asked.
    EXPECT_EQ(seams.input.asked.at(1).defaultText, "F25-1234");
    EXPECT_EQ(seams.input.asked.at(1).prompt, "Input new FWD name");
    EXPECT_TRUE(fs::is_directory(root / "ACME" / "F25-1234"));
    EXPECT_EQ(text(box("txtFWDOwner")), "ACME");
    EXPECT_EQ(text(box("txtFWDUnitFolder")), "F25-1234");
    EXPECT_EQ(text(box("txtCalibrationFolder")), (root / "ACME" / "F25-1234").string());
    // With both folders chosen, the page button turns green, because the page is now complete.
    EXPECT_EQ(plat::backColor(control<QWidget>("optFWD")), calibdata::pages::ColourGreen);
    EXPECT_EQ(clone.GetFWDName(), "F25-1234");
    EXPECT_EQ(clone.GetFWDOwnerName(), "ACME");
    // Choosing the FWD folder also sets DeviceDesignationName to the folder's name, replacing the
    // designation read from the file.
    EXPECT_EQ(state->DeviceDesignationName, "F25-1234");
    EXPECT_EQ(interimKey("Device Information", "DeviceOwner"), "ACME");
    EXPECT_EQ(interimKey("Device Calibration", "DeviceOwnerSNFolder"), (root / "ACME" / "F25-1234").string());
    // No date folder key is written at this stage.
    EXPECT_EQ(interimKey("Device Calibration", "DeviceOwnerSNDateFolder"), "<none>");
    EXPECT_TRUE(state->InterimOpen);
    // The warm-up data set keeps the serial list exactly as it was read.
    EXPECT_EQ(setup::Element(page->pdxFWDWarmUp(), "Device Information", "SensorSerialNumbers"),
              "S1, S2, S3, S4, S5, S6, S7");
}

// Serial cells are marked by two rules. A serial equal to an earlier one is light orange on the
// later row only: row 2 repeats row 0's "A1", and row 0 keeps the window background. Rows 3 and 4
// are light peach, while row 5, whose serial starts with a hyphen instead of ending with one, is
// not marked. The page then counts as incomplete, yet Next stays visible.
TEST_F(FWDPageTest, DuplicatesAndHyphensColourCellsButLeaveNextAlone) {
    auto* next = control<QPushButton>("cmdNext");
    chooseMaker(0);
    readFile(warmUpPDDX("A1, A2, A1, G123-, G123\x96, -G123, B7"));
    createOwnerAndFWD();
    EXPECT_EQ(cellColour(2, 1), calibdata::pages::ColourLightOrange);
    EXPECT_EQ(cellColour(0, 1), calibdata::pages::ColourWindowBackground);
    EXPECT_EQ(cellColour(3, 1), setup::ColourLightPeach);
    EXPECT_EQ(cellColour(4, 1), setup::ColourLightPeach);
    EXPECT_EQ(cellColour(5, 1), calibdata::pages::ColourWindowBackground);
    EXPECT_FALSE(control<QLabel>("lblDuplicateHint")->isHidden());
    EXPECT_FALSE(control<QLabel>("lblHyphenHint")->isHidden());
    EXPECT_EQ(control<QLabel>("lblDuplicateHint")->text(), "*Sensor name is the same as another");
    EXPECT_EQ(plat::backColor(control<QWidget>("optFWD")), calibdata::pages::ColourLightOrange);
    // Next is checked only if the form has such a button.
    if (next) {
        EXPECT_FALSE(next->isHidden());
    }
}

// A maker's file is converted before it is read. Because a converted file already exists, a
// replace question is asked first. Answering No starts no conversion, and the read that follows
// reports a problem. Answering Yes runs the converter once; its error text is added to the
// message, and the state keeps its earlier value.
TEST_F(FWDPageTest, AMakersFileThroughTheReplaceQuestionAndAFailedConverter) {
    chooseMaker(0);
    const std::string f25 = writeFile(fwdFiles / "Unit.F25", "5001,FWDwin\r\n");
    // A converted file named after the input's stem plus "cvt" is already in the interim folder,
    // which is what leads to the replace question.
    writeFile(program / "InterimCal20240315" / "Unitcvt.DDX", "[Device Information]\r\n");
    seams.box.answers.push_back(plat::vbNo);
    readFile(f25);
    EXPECT_TRUE(seams.process.calls.empty());
    ASSERT_EQ(seams.box.asked.size(), 2u);
    EXPECT_EQ(seams.box.asked[1].text, "There was a problem reading the PDDX file.");
    EXPECT_EQ(seams.box.asked[1].buttons, plat::vbOKOnly);

    seams.box.asked.clear();
    seams.box.answers.push_back(plat::vbYes);
    // The fake process result carries an error text ending in a newline; the message adds it after
    // CRLF, without that newline.
    seams.process.result = {true, 2, "", false, "Velkorn: " + f25 + ": no drop records\n"};
    // The model number is set beforehand to show that a failed read leaves the state unchanged.
    state->DeviceModelNumber = "before";
    readFile(f25);
    ASSERT_EQ(seams.process.calls.size(), 1u);
    ASSERT_EQ(seams.box.asked.size(), 2u);
    EXPECT_EQ(seams.box.asked[1].text, "There was a problem reading the PDDX file.\r\nVelkorn: " + f25 + ": no drop records");
    EXPECT_EQ(state->DeviceModelNumber, "before");
}

TEST_F(FWDPageTest, ReadingErrorsAreReportedAndACancelSaysNothing) {
    chooseMaker(0);
    // A nullopt answer stands for a cancelled open dialog; no message follows.
    seams.files.openAnswers.push_back(std::nullopt);
    QTest::mouseClick(control<QPushButton>("cmdReadFWDConfig"), Qt::LeftButton);
    EXPECT_TRUE(seams.box.asked.empty());
    // Each refusal names the file and the key.
    const fs::path path = fwdFiles / "bad.ddx";
    // Two malformed files: a sensor count of 13 is more than the 12 the records hold, and the
    // second gain " x" is not a number. Each message quotes the path, the section and the key.
    const struct {
        const char* content;
        std::string says;
    } bad[] = {{"[Device Configuration]\r\nNumberOfDeflectionSensors = 13\r\n",
                "PDDX file \"" + path.string() +
                    "\": \"Device Configuration\" / \"NumberOfDeflectionSensors\" = \"13\" is more than the 12 "
                    "deflection sensors the calibration records hold"},
               {"[Device Configuration]\r\nNumberOfDeflectionSensors = 7\r\n\r\n"
                "[Device Calibration]\r\nSensorCalibrationCenterGain = 1, x\r\n",
                path.string() + ": SensorCalibrationCenterGain in [Device Calibration]: the gain of sensor 2 is not a "
                                "number: \" x\""}};
    for (const auto& c : bad) {
        seams.box.asked.clear();
        // Both files are written to the same path, and each read must show exactly one box.
        readFile(writeFile(path, c.content));
        ASSERT_EQ(seams.box.asked.size(), 1u) << c.content;
        EXPECT_EQ(seams.box.asked[0].text, "There was a problem reading the PDDX file.\r\n" + c.says);
    }
}

// RealConverter runs the converter program built in the tree on a stored sample file, with fake
// seams of its own. The test answers and checks those seams instead of the fixture's.
TEST_F(FWDPageTest, ADynatestFileThroughTheConverterBuiltHere) {
    skmtest::RealConverter converter;
    plat::ScopedFakeSeams& fakesNow = converter.fakes;
    const fs::path f25 = fwdFiles / "Warmup.F25";
    fs::copy_file(fs::path(SKM_TEST_DATA_DIR) / "setup" / "Warmup.F25", f25);

    chooseMaker(0);
    fakesNow.files.openAnswers.push_back(f25.string());
    QTest::mouseClick(control<QPushButton>("cmdReadFWDConfig"), Qt::LeftButton);
    for (const auto& asked : fakesNow.box.asked) ADD_FAILURE() << asked.text;
    // The converted file is named after the input's stem plus "cvt.ddx" and is found without
    // regard to letter case.
    EXPECT_TRUE(plat::findNoCase(program / "InterimCal20240315", "Warmupcvt.ddx").has_value());
    EXPECT_EQ(state->ConverterFileTypeCode, 1);
    EXPECT_EQ(state->LoadCell.Serial, "LC1234");
    EXPECT_EQ(state->LoadCell.InitialGain, 1.002);
    EXPECT_EQ(state->NumberOfDeflectionSensors, 7);
    EXPECT_EQ(state->OperatorName, "J. OBrien");  // the converter drops quotes from names
    // The grid has a row for each of the seven converted sensors, with the serials and gains that
    // came through the converter.
    ASSERT_EQ(grid()->rowCount(), 7);
    EXPECT_EQ(cell(0, 1), "G101");
    EXPECT_EQ(cell(6, 1), "G107");
    EXPECT_EQ(cell(6, 2), "1.0700");
    EXPECT_EQ(state->SensorData(3).InitialGain, 1.04);
}

// ---- Boxes and the editor -----------------------------------------------------------------------

TEST_F(FWDPageTest, LoadCellGainAndDateBoxes) {
    chooseMaker(0);
    readFile(warmUpPDDX());
    QLineEdit* gain = box("txtFWDLCGain");
    // "1.23" is shown again as "1.230", with at least three decimals, while "1.23456" becomes
    // "1.2346", four at most. The state and the config file get the number as shown.
    type(gain, "1.23");
    EXPECT_EQ(text(gain), "1.230");
    EXPECT_EQ(state->LoadCell.InitialGain, 1.23);
    EXPECT_EQ(interimKey("Device Calibration", "LoadCellCalibrationCenterGain"), "1.230");
    type(gain, "1.23456");
    EXPECT_EQ(text(gain), "1.2346");
    // The gain is the number shown, wherever it goes.
    type(gain, "1.00345");
    EXPECT_EQ(text(gain), "1.0035");
    // The stored gain is the rounded 1.0035, not the typed 1.00345, so the box, the state, the
    // config file and the warm-up set all agree.
    EXPECT_EQ(state->LoadCell.InitialGain, 1.0035);
    EXPECT_EQ(interimKey("Device Calibration", "LoadCellCalibrationCenterGain"), "1.0035");
    EXPECT_EQ(setup::Element(page->pdxFWDWarmUp(), "Device Calibration", "LoadCellCalibrationCenterGain"), "1.0035");
    EXPECT_TRUE(seams.box.asked.empty());

    // Zero is refused with a message, yet the state still takes 0; the box turns orange and gets a
    // tip, so the page check can see it.
    type(gain, "0");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "The Gain cannot be zero.\r\nPlease type in a valid Gain value.");
    EXPECT_EQ(state->LoadCell.InitialGain, 0);
    EXPECT_EQ(plat::backColor(gain), calibdata::pages::ColourLightOrange);
    EXPECT_EQ(gain->toolTip(), "The FWD Load Cell Gain cannot be 0.");

    seams.box.asked.clear();
    // Text that is not a number gets a different message, and the state keeps its last value, 0.
    type(gain, "gain");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "Please type in a valid Gain value.");
    EXPECT_EQ(state->LoadCell.InitialGain, 0);

    seams.box.asked.clear();
    QLineEdit* date = box("txtFWDLCCalDate");
    // The load cell date box pads the day to two digits, "05-Mar-2005", unlike ShowDate.
    type(date, "5-Mar-2005");
    EXPECT_EQ(text(date), "05-Mar-2005");
    EXPECT_EQ(state->LoadCell.CalibrationCenterDate, (plat::DateTime{2005, 3, 5}));
    EXPECT_EQ(plat::backColor(date), calibdata::pages::ColourButtonFace);
    EXPECT_EQ(interimKey("Device Calibration", "LoadCellCalibrationCenterDate"), "05-Mar-2005");
    // An empty date clears the state's date without a message and turns the box light yellow, as
    // an optional field.
    type(date, "");
    EXPECT_TRUE(seams.box.asked.empty());
    EXPECT_EQ(state->LoadCell.CalibrationCenterDate, plat::DateTime{});
    EXPECT_EQ(plat::backColor(date), calibdata::pages::ColourLightYellow);
    // An impossible date gets a single OK-only message.
    type(date, "31-Feb-2006");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "Please type in a valid date.");
    EXPECT_EQ(seams.box.asked[0].buttons, plat::vbOKOnly);

    seams.box.asked.clear();
    // The sensor date box also takes the year-month-day form and shows it again as "02-Jan-2006",
    // and the warm-up set takes the same text.
    type(box("txtFWDSensorCalDate"), "2006-01-02");
    EXPECT_EQ(text(box("txtFWDSensorCalDate")), "02-Jan-2006");
    EXPECT_EQ(fwd->SensorCalibrationDate(), (plat::DateTime{2006, 1, 2}));
    EXPECT_EQ(setup::Element(page->pdxFWDWarmUp(), "Device Calibration", "SensorCalibrationCenterDate"), "02-Jan-2006");
}

// Text1 is a single line edit floated over the current grid cell. Selecting a cell shows it with
// that cell's text, size and position, the position mapped from the viewport to the editor's
// parent.
TEST_F(FWDPageTest, TheSensorEditorFloatsMovesAndValidatesGains) {
    chooseMaker(0);
    readFile(warmUpPDDX());
    QLineEdit* editor = box("Text1");
    EXPECT_TRUE(editor->isHidden());
    grid()->setCurrentCell(1, 2);
    EXPECT_FALSE(editor->isHidden());
    EXPECT_EQ(text(editor), "1.0200");
    const QRect cellRect = grid()->visualItemRect(grid()->item(1, 2));
    EXPECT_EQ(editor->geometry().size(), cellRect.size());
    EXPECT_EQ(editor->geometry().topLeft(), grid()->viewport()->mapTo(editor->parentWidget(), cellRect.topLeft()));

    // Typing is copied into the cell at once; Return then formats the value to four decimals and
    // stores it in the state.
    editor->setText("1.5");
    EXPECT_EQ(cell(1, 2), "1.5");  // copied at once
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(cell(1, 2), "1.5000");
    EXPECT_EQ(state->SensorData(1).InitialGain, 1.5);
    grid()->setCurrentCell(1, 2);
    editor->setText("1.00345");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(cell(1, 2), "1.0035");
    EXPECT_EQ(state->SensorData(1).InitialGain, 1.0035);
    // After Return in a gain cell, the current cell moves to column 0 of the next row.
    EXPECT_EQ(grid()->currentRow(), 2);
    EXPECT_EQ(grid()->currentColumn(), 0);

    // A serial cell: Enter validates no gain and moves to the gain cell of the same row.
    grid()->setCurrentCell(3, 1);
    editor->setText("S4b");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(seams.box.asked.empty());
    EXPECT_EQ(grid()->currentRow(), 3);
    EXPECT_EQ(grid()->currentColumn(), 2);

    // Enter in the gain cell of the last row wraps to column 0 of the first; Up wraps back.
    grid()->setCurrentCell(6, 2);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid()->currentRow(), 0);
    EXPECT_EQ(grid()->currentColumn(), 0);
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(grid()->currentRow(), 6);
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_EQ(grid()->currentRow(), 0);

    struct Refusal {
        const char* typed;
        const char* message;
    };
    // Zero and non-numeric text get different messages. The zero message asks for a numeric value,
    // unlike the load cell box's.
    const Refusal refused[] = {{"0", "The Gain cannot be zero.\r\nPlease type in a numeric Gain value."},
                               {"x1", "Please type in a valid Gain value."}};
    for (const Refusal& r : refused) {
        seams.box.asked.clear();
        grid()->setCurrentCell(4, 2);
        editor->setText(r.typed);
        // Down runs the same check as Return; a refused value keeps the cell current.
        QTest::keyClick(editor, Qt::Key_Down);
        ASSERT_EQ(seams.box.asked.size(), 1u) << r.typed;
        EXPECT_EQ(seams.box.asked[0].text, r.message);
        EXPECT_EQ(seams.box.asked[0].buttons, plat::vbOKOnly);
        EXPECT_EQ(grid()->currentRow(), 4);  // cancelled: no move
        EXPECT_EQ(cellColour(4, 2), calibdata::pages::ColourLightOrange);  // counts 0 for the check
    }
}

// Choosing nine sensors sets the state's count and rebuilds the grid with nine rows. Existing
// serials are kept, the new rows are blank, the gain heading comes from the count headings, and
// the count is written to the warm-up set. The page button keeps its colour because the check is
// not run again.
TEST_F(FWDPageTest, ChangingTheSensorCountRebuildsTheGridWithoutTheCheck) {
    chooseMaker(0);
    readFile(warmUpPDDX());
    const calibdata::pages::Colour before = plat::backColor(control<QWidget>("optFWD"));
    auto* count = control<QComboBox>("cboNumSensors");
    // Index 3 is 9, since the list runs upward from 6 to 12.
    count->setCurrentIndex(3);  // 9
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted here by hand.
    emit count->activated(3);
    EXPECT_EQ(state->NumberOfDeflectionSensors, 9);
    EXPECT_EQ(grid()->rowCount(), 9);
    EXPECT_EQ(cell(6, 1), "S7");
    EXPECT_EQ(cell(8, 1), "");
    EXPECT_EQ(grid()->horizontalHeaderItem(2)->text(), "Initial Gain");
    EXPECT_EQ(setup::Element(page->pdxFWDWarmUp(), "Device Configuration", "NumberOfDeflectionSensors"), "9");
    EXPECT_EQ(plat::backColor(control<QWidget>("optFWD")), before);
}

// ---- Makers -------------------------------------------------------------------------------------

TEST_F(FWDPageTest, MakerChoiceKuabQuestionAndJilsPanel) {
    auto* types = control<QComboBox>("cboSensorType");
    auto* read = control<QPushButton>("cmdReadFWDConfig");
    // Maker 3 needs a sensor type first. The type list has two entries and none chosen, and the
    // read button stays hidden but remains the default button.
    chooseMaker(3);
    EXPECT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(1), "Seismometer");
    EXPECT_EQ(types->currentIndex(), -1);
    EXPECT_TRUE(read->isHidden());
    EXPECT_EQ(page->defaultButton(), read);
    // A key press on the maker list while no sensor type is chosen asks for one.
    QTest::keyClick(control<QComboBox>("cboFWDMfg"), Qt::Key_Shift);
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "Please choose the sensor type for the FWD");
    EXPECT_EQ(seams.box.asked[0].icon, plat::vbQuestion);
    EXPECT_EQ(seams.box.asked[0].title, plat::appTitle());
    // Choosing type 1 sets SensorStand to 1 and shows the read button, marked light cyan.
    types->setCurrentIndex(1);
    emit types->activated(1);
    EXPECT_EQ(state->SensorStand, 1);
    EXPECT_FALSE(read->isHidden());
    EXPECT_EQ(plat::backColor(read), calibdata::pages::ColourLightCyan);

    seams.box.asked.clear();
    // Maker 0 asks no question and sets SensorStand 0 and four load levels.
    chooseMaker(0);
    QTest::keyClick(control<QComboBox>("cboFWDMfg"), Qt::Key_Shift);
    EXPECT_TRUE(seams.box.asked.empty());
    EXPECT_EQ(state->SensorStand, 0);
    EXPECT_EQ(state->NumberLoadLevels, 4);
    EXPECT_TRUE(control<QGroupBox>("fraSetupHelp")->isHidden());
    // Maker 2 shows the help panel and sets SmoothingVerified.
    chooseMaker(2);
    EXPECT_FALSE(control<QGroupBox>("fraSetupHelp")->isHidden());
    EXPECT_TRUE(state->SmoothingVerified);
}

// The JILS help panel names the three files to open, each line whole inside the panel and
// drawn there, before and after the FWD's configuration is read.
TEST_F(FWDPageTest, TheJilsHelpPanelShowsItsThreeLines) {
    auto* panel = control<QGroupBox>("fraSetupHelp");
    // The first line ends with a space, and it is compared with that space.
    const char* lines[] = {"*.cfg (Load cell gain) ", "*.DAT (sensor numbers)", "SETUp.PAr (sensor gains)"};
    auto expectLinesShown = [&] {
        ASSERT_TRUE(panel->isVisible());
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            // ArrayControlName builds each line's control name from the base name and the index.
            auto* line = control<QLabel>(shell::ArrayControlName("lblSetupHelp", i).c_str());
            EXPECT_EQ(line->text(), QString::fromLatin1(lines[i]));
            EXPECT_TRUE(line->isVisible());
            EXPECT_TRUE(panel->contentsRect().contains(line->geometry())) << "inside the panel";
            EXPECT_GE(line->height(), line->fontMetrics().height()) << "a whole line of text";
            EXPECT_GE(line->width(), line->fontMetrics().horizontalAdvance(line->text())) << "the whole text";
            // The widget found at the line's centre must be the line itself, so nothing else is
            // drawn over it.
            QWidget* drawn = page->childAt(line->mapTo(page, line->rect().center()));
            EXPECT_EQ(drawn, line) << "drawn there instead: " << (drawn ? drawn->objectName().toStdString() : "nothing");
        }
    };
    chooseMaker(2);
    expectLinesShown();
    // Reading the file shows the load cell frame; choosing maker 2 again then reopens the panel
    // over the filled page.
    readFile(warmUpPDDX());
    ASSERT_TRUE(control<QGroupBox>("fraFWDLoadCell")->isVisible());
    chooseMaker(2);
    // The page's windows of the main window's two common sizes (the header and menu take the rest).
    for (const QSize size : {page->designSizePixels(), QSize(1024, 700), QSize(1280, 955)}) {
        host.resize(size);
        const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(at.toStdString());
        expectLinesShown();
        control<QWidget>("fraFWD")->grab().save(skmtest::ScreenshotFolder() + QStringLiteral("/jils_help_") + at +
                                                QStringLiteral(".png"));
    }
}

// ---- Folders and the history database ----------------------------------------------------------

TEST_F(FWDPageTest, FolderChoiceAtEachDepth) {
    // After fillPage the list starts at the root. Each depth does something different. At the
    // owner depth, the owner is set and the owner folder key is written, but no FWD key. At the
    // FWD depth, DeviceOwnerSNFolder and the clone's FWD name are set. A deeper folder moves only
    // the calibration folder box.
    auto* list = control<setup::FolderList>("DirFWDOwner");
    fs::create_directories(root / "ACME" / "F25-1234" / "2024-03-15");
    fwd->fillPage();
    EXPECT_EQ(list->path(), root);
    EXPECT_EQ(text(box("txtCalibrationFolder")), root.string());

    list->setPath(root / "ACME");
    EXPECT_EQ(state->DeviceOwner, "ACME");
    EXPECT_EQ(text(box("txtFWDOwner")), "ACME");
    EXPECT_EQ(interimKey("Device Calibration", "DeviceOwnerFolder"), (root / "ACME").string());
    EXPECT_EQ(interimKey("Device Calibration", "DeviceOwnerSNFolder"), "<none>");

    list->setPath(root / "ACME" / "F25-1234");
    EXPECT_EQ(state->DeviceOwnerSNFolder, root / "ACME" / "F25-1234");
    EXPECT_EQ(clone.GetFWDName(), "F25-1234");

    list->setPath(root / "ACME" / "F25-1234" / "2024-03-15");
    EXPECT_EQ(text(box("txtCalibrationFolder")), (root / "ACME" / "F25-1234" / "2024-03-15").string());
    EXPECT_EQ(state->DeviceOwnerSNFolder, root / "ACME" / "F25-1234");

    seams.box.asked.clear();
    // The file system's root is improper. A critical message is shown, and the list goes back to
    // the FWD folder chosen before.
    list->setPath("/");
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text,
              "You have selected an improper directory!\r\nPlease select or add an Owner and then\r\n select or add an FWD.\r\n");
    EXPECT_EQ(seams.box.asked[0].icon, plat::vbCritical);
    EXPECT_EQ(list->path(), root / "ACME" / "F25-1234");
}

// Cancelling the confirmation does not undo the folder choice.
TEST_F(FWDPageTest, NewFWDQuestionCancelledAndRefusedNames) {
    seams.input.answers.push_back(std::string("ACME"));
    QTest::mouseClick(control<QPushButton>("cmdNewOwner"), Qt::LeftButton);
    seams.input.answers.push_back(std::string("F25-9"));
    seams.box.answers.push_back(plat::vbCancel);
    QTest::mouseClick(control<QPushButton>("cmdNewFWD"), Qt::LeftButton);
    // The folder choice has already made the new folder current.
    EXPECT_EQ(state->DeviceOwnerSNFolder, root / "ACME" / "F25-9");

    seams.box.asked.clear();
    // A name that climbs out of the folder is refused with a message titled with the question, and
    // nothing is made outside the root or the program folder.
    seams.input.answers.push_back(std::string("../../escape"));
    QTest::mouseClick(control<QPushButton>("cmdNewFWD"), Qt::LeftButton);
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].text, "../../escape is not a valid folder name.");
    EXPECT_EQ(seams.box.asked[0].title, "FWD Name");
    EXPECT_FALSE(fs::exists(root / "escape"));
    EXPECT_FALSE(fs::exists(program / "escape"));
    EXPECT_EQ(state->DeviceOwnerSNFolder, root / "ACME" / "F25-9");

    seams.box.asked.clear();
    // A cancelled owner question gives a message. New FWD then asks for an owner to be chosen
    // first.
    seams.input.answers.push_back(std::nullopt);
    QTest::mouseClick(control<QPushButton>("cmdNewOwner"), Qt::LeftButton);
    EXPECT_EQ(seams.box.asked.at(0).text, "No owner name was supplied.  Please try again.");
    EXPECT_EQ(seams.box.asked.at(0).title, "New FWD Owner");
    QTest::mouseClick(control<QPushButton>("cmdNewFWD"), Qt::LeftButton);
    EXPECT_EQ(seams.box.asked.at(1).text, "Please select or create an owner before creating an FWD folder.");
}

TEST_F(FWDPageTest, HistoryGridsShowTheTwoTablesOrSayWhyNot) {
    // Both tables are read from the history database in the program folder.
    const std::string file = (program / "FWD Calibration History.mdb").string();
    seams.tables.tables[{file, "FWDs Owners"}] = {{"Owner", "FWDOID"}, {{"ACME", "1"}, {"State DOT", "2"}}};
    seams.tables.tables[{file, "FWD Information"}] = {{"FWDID", "FWDOID"}, {{"F25-1234", "1"}}};
    fwd->LoadHistoryGrids();
    auto* owners = control<QTableWidget>("msfgOwner");
    EXPECT_EQ(owners->rowCount(), 2);
    EXPECT_EQ(control<QTableWidget>("msfgFWDUnit")->item(0, 0)->text(), "F25-1234");
    EXPECT_TRUE(control<QLabel>("lblHistoryDatabase")->isHidden());
    // Clicking column 1 of an owner row moves the current cell to column 0 and puts that row's
    // owner into the owner box.
    owners->setCurrentCell(1, 1);
    EXPECT_EQ(owners->currentColumn(), 0);
    EXPECT_EQ(text(box("txtFWDOwner")), "State DOT");

    // With one table gone, both grids are emptied and the label shows the reason, file name first,
    // with the full path as its tip.
    seams.tables.tables.erase({file, "FWD Information"});
    fwd->LoadHistoryGrids();
    EXPECT_EQ(owners->rowCount(), 0);
    EXPECT_EQ(control<QTableWidget>("msfgFWDUnit")->rowCount(), 0);
    EXPECT_FALSE(control<QLabel>("lblHistoryDatabase")->isHidden());
    EXPECT_EQ(control<QLabel>("lblHistoryDatabase")->text().section(QLatin1Char(':'), 0, 0), "FWD Calibration History.mdb");
    EXPECT_EQ(control<QLabel>("lblHistoryDatabase")->toolTip(), plat::toQString(file));
}

// ---- Filling, restoring, data sets ---------------------------------------------------------------

TEST_F(FWDPageTest, AFillingThatFailsIsToldAndTheCheckStillRuns) {
    // A count of 3 lies outside 6 to 12. The fill fails with one message and the count list turns
    // orange, and the page check still runs, marking the page button orange.
    state->NumberOfDeflectionSensors = 3;
    fwd->fillPage();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].text.find("The number of sensors, 3"), std::string::npos) << seams.box.asked[0].text;
    EXPECT_EQ(plat::backColor(control<QWidget>("cboNumSensors")), calibdata::pages::ColourLightOrange);
    EXPECT_EQ(plat::backColor(control<QWidget>("optFWD")), calibdata::pages::ColourLightOrange);

    seams.box.asked.clear();
    state->NumberOfDeflectionSensors = 7;
    // A FWD folder that does not exist makes the fill fail with a message naming that path.
    state->DeviceOwnerSNFolder = dir.path() / "gone";
    fwd->fillPage();
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].text.find((dir.path() / "gone").string()), std::string::npos);
}

// A new run of the program with the same data folder, its setup page ready to continue the
// calibration saved there.
struct NewRun {
    // Only the folder and interim names are copied, as a fresh run would know them; everything
    // else has to come from the restore.
    explicit NewRun(const calibdata::CalibState& saved) {
        restored->ProgramFolder = saved.ProgramFolder;
        restored->InterimFileName = saved.InterimFileName;
        restored->InterimBaseName = saved.InterimBaseName;
        page = new setup::frmSetup(ctx);
        fakes.pages.setup = page;
        host.addPage(page);
    }
    std::unique_ptr<calibdata::CalibState> restored = std::make_unique<calibdata::CalibState>();
    shell::Clone clone;
    skmtest::RecordingPages fakes;
    // ctx holds references to restored, clone and fakes, which are declared above it so they are
    // built first.
    shell::ShellContext ctx{*restored, clone, fakes.pages, nullptr};
    shell::PageHost host;  // goes before the header values it shows
    setup::frmSetup* page = nullptr;
};

// What lies under the JILS help panel: every control shown in its frame (a box, a list, a
// button, a label, another frame) that is neither the panel, one of its lines, nor what holds
// it, and whose area meets the panel's; and the panel cut by its frame's edge.
std::vector<std::string> underThePanel(QWidget* panel) {
    std::vector<std::string> found;
    QWidget* frame = panel->parentWidget();
    // A panel not wholly inside its frame's contents is reported as one entry.
    if (!frame->contentsRect().contains(panel->geometry())) found.push_back("the panel runs past its frame's edge");
    for (QWidget* w : frame->findChildren<QWidget*>()) {
        // Hidden widgets, the panel and its descendants are skipped. Each remaining widget's area
        // is mapped into the frame's coordinates, the same ones the panel's geometry uses.
        if (!w->isVisible() || w == panel || panel->isAncestorOf(w)) continue;
        const QRect area(w->mapTo(frame, QPoint(0, 0)), w->size());
        if (area.intersects(panel->geometry())) found.push_back(w->objectName().toStdString());
    }
    return found;
}

// The JILS help panel opens where it covers nothing of the page: not the load cell's boxes
// (the Initial Gain is the box the operator fills for a JILS FWD, whose SETUP.PAR gives no
// load cell gain), nor any other control, before and after the FWD's configuration is read
// and after a continue, in the page's windows of the main window's two common sizes.
TEST_F(FWDPageTest, TheJilsHelpPanelOpensOverNoControl) {
    // look resizes the host to each size and processes events so the layout settles. It then
    // reports every widget under the panel and saves a screenshot named after the moment and the
    // size.
    auto look = [](shell::PageHost& h, setup::frmSetup* p, const QString& when) {
        auto* panel = skmtest::Child<QGroupBox>(p, "fraSetupHelp");
        for (const QSize size : {p->designSizePixels(), QSize(1024, 700), QSize(1280, 955)}) {
            h.resize(size);
            QApplication::processEvents();
            const QString at = when + QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
            SCOPED_TRACE(at.toStdString());
            ASSERT_TRUE(panel->isVisible());
            for (const std::string& covered : underThePanel(panel)) ADD_FAILURE() << "under the panel: " << covered;
            h.grab().save(skmtest::ScreenshotFolder() + QStringLiteral("/") + at + QStringLiteral(".png"));
        }
    };
    chooseMaker(2);
    look(host, page, QStringLiteral("chosen"));
    readFile(warmUpPDDX());
    createOwnerAndFWD();
    ASSERT_TRUE(control<QGroupBox>("fraFWDLoadCell")->isVisible());
    chooseMaker(2);
    look(host, page, QStringLiteral("read"));

    // The calibration is saved and restored into a new run. The restored maker must be 2 for the
    // panel to appear there.
    state->SetupDone = true;
    SaveInterimCal(*state, fakes.pages);
    NewRun run(*state);
    const calibdata::InterimRestoreResult r = RestoreInterimCal(*run.restored, run.fakes.pages);
    ASSERT_TRUE(r.ok) << r.description();
    ASSERT_EQ(run.restored->Manufacturer, 2);
    run.host.show();
    run.host.bringToFront(run.page);
    // optFWD_Click brings up the FWD page of the restored form.
    run.page->optFWD_Click();
    ASSERT_TRUE(skmtest::Child<QGroupBox>(run.page, "fraFWDLoadCell")->isVisible());
    look(run.host, run.page, QStringLiteral("continued"));
}

// The restore alone fills the new run's page, without any message: the owner and unit boxes, the
// seven grid rows and a green page button.
TEST_F(FWDPageTest, ARestoredCalibrationFillsThePage) {
    setUpCalibration();
    SaveInterimCal(*state, fakes.pages);

    NewRun run(*state);
    calibdata::CalibState* restored = run.restored.get();
    auto* page2 = run.page;
    shell::Clone& clone2 = run.clone;
    seams.box.asked.clear();
    const calibdata::InterimRestoreResult r = RestoreInterimCal(*restored, run.fakes.pages);
    ASSERT_TRUE(r.ok) << r.description();
    expectNoBoxes();
    auto* unit = skmtest::Child<QLineEdit>(page2, "txtFWDUnitFolder");
    EXPECT_EQ(text(unit), "F25-1234");
    EXPECT_EQ(text(skmtest::Child<QLineEdit>(page2, "txtFWDOwner")), "ACME");
    auto* grid2 = skmtest::Child<QTableWidget>(page2, "grdSensor");
    ASSERT_EQ(grid2->rowCount(), 7);
    EXPECT_EQ(grid2->item(4, 1)->text(), "S5");
    EXPECT_EQ(plat::backColor(skmtest::Child<QWidget>(page2, "optFWD")), calibdata::pages::ColourGreen);
    EXPECT_EQ(restored->DeviceOwnerSNFolder, root / "ACME" / "F25-1234");
    EXPECT_EQ(clone2.GetFWDName(), "F25-1234");
}

// A comment typed into the setup page, with a blank before its first line and an empty line
// in the middle, comes back into the page of a new run line by line as typed (its comma as
// ";", as the saved list keeps it).
TEST_F(FWDPageTest, ATypedCommentComesBackIntoThePageAsTyped) {
    // The comment starts with a blank and has an empty middle line; its comma becomes ";" in the
    // saved list.
    setUpCalibration();
    auto* comment = control<QPlainTextEdit>("txtComment");
    QTest::keyClicks(comment, QStringLiteral(" Calibration at Nordwick"));
    QTest::keyClick(comment, Qt::Key_Return);
    QTest::keyClick(comment, Qt::Key_Return);
    QTest::keyClicks(comment, QStringLiteral("Wind, light"));
    leave(comment);
    ASSERT_EQ(state->CalibrationComment(1), "");
    SaveInterimCal(*state, fakes.pages);

    NewRun run(*state);
    seams.box.asked.clear();
    const calibdata::InterimRestoreResult r = RestoreInterimCal(*run.restored, run.fakes.pages);
    ASSERT_TRUE(r.ok) << r.description();
    expectNoBoxes();
    EXPECT_EQ(skmtest::Child<QPlainTextEdit>(run.page, "txtComment")->toPlainText().toStdString(),
              " Calibration at Nordwick\n\nWind; light");
    // The restored list has a fourth, empty entry after the three typed lines.
    const std::vector<std::string> lines = {" Calibration at Nordwick", "", "Wind; light", ""};
    for (std::size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(run.restored->CalibrationComment(static_cast<long long>(k)), lines[k]) << "line " << k;
    // The page as the operator sees it on either screen: the three lines in sight.
    run.host.show();
    run.host.bringToFront(run.page);
    run.page->optGeneral_Click();
    auto* shown = skmtest::Child<QPlainTextEdit>(run.page, "txtComment");
    for (const QSize size : {QSize(1024, 700), QSize(1280, 955)}) {
        run.host.resize(size);
        QApplication::processEvents();
        const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // A scroll bar maximum of 0 means all three lines fit without scrolling.
        EXPECT_EQ(shown->verticalScrollBar()->maximum(), 0) << at.toStdString();
        run.page->grab().save(skmtest::ScreenshotFolder() + QStringLiteral("/comment_") + at + QStringLiteral(".png"));
    }
}

// A saved calibration whose FWD folder is no longer there is refused in one message, the
// refusal naming the key: the FWD page is not filled with the folder first.
TEST_F(FWDPageTest, ASavedCalibrationWhoseFWDFolderIsGoneIsRefusedInOneMessage) {
    // The FWD folder is removed after saving, so the restore meets a saved key that names a
    // missing folder.
    setUpCalibration();
    SaveInterimCal(*state, fakes.pages);
    fs::remove_all(root / "ACME" / "F25-1234");

    NewRun run(*state);
    seams.box.asked.clear();
    const calibdata::InterimRestoreResult r = RestoreInterimCal(*run.restored, run.fakes.pages);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.key, "DeviceOwnerSNFolder");
    // When there is not exactly one box, each one is listed before the assert ends the test.
    if (seams.box.asked.size() != 1)
        for (const auto& asked : seams.box.asked) ADD_FAILURE() << "asked: " << asked.text;
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].text.find("DeviceOwnerSNFolder"), std::string::npos) << seams.box.asked[0].text;
    // The message is not the page's fill failure, so the page was not filled with the missing
    // folder first.
    EXPECT_EQ(seams.box.asked[0].text.find("could not be shown"), std::string::npos) << seams.box.asked[0].text;
}

TEST_F(FWDPageTest, DataSetsForTheResultsPage) {
    // The program version is saved and set to known values for the golden file, and put back after
    // the writes.
    const calibdata::ProgramVersionInfo before = calibdata::ProgramVersion();
    calibdata::SetProgramVersion({2, 3, 14, "15-Mar-2024"});
    calibdata::CalibState& s = *state;
    s.PDDXVersionNumber = "1.0";
    s.DelimiterSymbol = ",";
    s.DecimalSymbol = ".";
    s.OperatorName = "Pat Quinn";
    s.DeviceDesignationName = "F25-1234";
    s.DeviceModelNumber = "F25";
    s.DeviceSerialNumber = "1234";
    s.LoadCell.Serial = "LC77";
    // NewGain has more digits than are written; the warm-up set gets it rounded to eight decimals,
    // "1.01234568".
    s.LoadCell.NewGain = 1.0123456789;
    s.NumberOfDeflectionSensors = 3;
    const char* serials[] = {"G1", "G2", "G3"};
    const double finals[] = {1.002, 0.998, 1.0105};
    for (int i = 0; i < 3; ++i) {
        s.SensorData(i).Serial = serials[i];
        s.SensorData(i).FinalGain = finals[i];
    }
    s.CalibrationCenter = "Central Lab";
    s.CalCenterIDCode = 7;
    s.CalibrationCenterOperator = "R. Lee";
    calibdata::pages::SetupPage& setup = *page;
    const std::string file = (dir.path() / "DARAveibration.ddx").string();
    // The fake clock stands at 14:30 on 5 March 2005.
    setup.SaveOrvaneDDX((dir.path() / "first.ddx").string());
    // The data set's address is kept to show that the second save reuses it.
    calibdata::PDDXFile* first = &setup.pdxOrvaneDDX();
    setup.SaveOrvaneDDX(file);
    SetProgramVersion(before);
    EXPECT_EQ(&setup.pdxOrvaneDDX(), first);  // made once, reused
    std::string golden = plat::readFileBytes(fs::path(SKM_TEST_DATA_DIR) / "setup" / "orvane_result.ddx");
    // The golden file's stored path is 25 characters long and is replaced by the test's real path
    // before the comparison.
    golden.replace(golden.find("/calib/DARAveibration.ddx"), 25, file);
    EXPECT_EQ(plat::readFileBytes(file), golden);
    // Saving into a folder that does not exist throws FileError.
    EXPECT_THROW(setup.SaveOrvaneDDX((dir.path() / "no folder" / "x.ddx").string()), plat::FileError);

    // UpdateWarmUp returns nullopt when it has nothing to report.
    EXPECT_EQ(setup.UpdateWarmUp(), std::nullopt);
    EXPECT_EQ(setup::Element(setup.pdxFWDWarmUp(), "Device Calibration", "LoadCellCalibrationCenterGain"),
              "1.01234568");
}

TEST_F(FWDPageTest, ScreenshotOfTheFilledPage) {
    chooseMaker(0);
    // Row 1 repeats row 0's serial, so row 1's serial cell is the one marked orange.
    readFile(warmUpPDDX("S1, S1, S3, S4, S5, S6, S7"));
    createOwnerAndFWD();
    QApplication::processEvents();
    auto* fraFWD = control<QWidget>("fraFWD");
    const QImage shot = fraFWD->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(skmtest::ScreenshotFolder() + QStringLiteral("/fwd_page.png")));
    // The duplicate serial's cell is drawn orange.
    QTableWidget* g = grid();
    const QRect r = g->visualItemRect(g->item(1, 1));
    // The point sampled is a third of the cell's width right of its centre, to stay clear of the
    // text. It is mapped into the frame and scaled by the device pixel ratio for the image.
    const QPoint inFrame = g->viewport()->mapTo(fraFWD, r.center() + QPoint(r.width() / 3, 0));
    EXPECT_EQ(shot.pixelColor(inFrame * shot.devicePixelRatio()),
              plat::basicColor(calibdata::pages::ColourLightOrange));
}

TEST_F(FWDPageTest, TheSensorGridShowsTwelveSensorsWithoutScrolling) {
    chooseMaker(0);
    readFile(warmUpPDDX());
    auto* count = control<QComboBox>("cboNumSensors");
    count->setCurrentIndex(count->count() - 1);  // 12, the most the list offers
    emit count->activated(count->count() - 1);
    ASSERT_EQ(grid()->rowCount(), 12);
    for (const QSize size : {page->designSizePixels(), QSize(1024, 700), QSize(1280, 955)}) {
        host.resize(size);
        const QString at = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // RowsOutOfSight counts rows that are not fully visible; none may be hidden at any size.
        EXPECT_EQ(skmtest::RowsOutOfSight(grid()), 0) << at.toStdString();
        EXPECT_EQ(grid()->horizontalScrollBar()->maximum(), 0) << at.toStdString();  // every column whole
        control<QWidget>("fraFWD")->grab().save(skmtest::ScreenshotFolder() + QStringLiteral("/sensors_") + at +
                                                QStringLiteral(".png"));
    }
}

}  // namespace
