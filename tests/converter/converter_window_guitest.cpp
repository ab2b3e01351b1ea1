// The converter's windows, headless, with every question scripted: the interactive start,
// the open dialog (Browse, Batch, Blank PDDX), the review window with its grid, writing and
// closing, the settings dialog, Cascade, help and the about windows, and a screenshot.
#include "converter/Batch.h"
#include "converter/ConverterPDDX.h"
#include "converter/Instructions.h"
#include "converter/qt/ExceptionBarrier.h"
#include "converter/qt/frmAbout.h"
#include "converter/qt/frmBatchProgress.h"
#include "converter/qt/frmConfiguration.h"
#include "converter/qt/frmDialog.h"
#include "converter/qt/frmMain.h"
#include "converter/qt/frmReview.h"
#include "converter/qt/pdxGrid.h"

#include "calibdata/ConverterFileType.h"
#include "calibdata/PDDXModel.h"
#include "platform/FakeSeams.h"
#include "platform/Text1252.h"
#include "platform/qt/HelpViewer.h"
#include "platform/qt/QtSeams.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TempDir.h"
#include "tests/support/Children.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QAction>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

using namespace velkorn;
namespace fs = std::filesystem;

namespace {

// Runs a batch behind its progress window with the open dialog's file box following it; the
// worker waits before file `index` while `hold(index)` says so, so that a test can look at
// the windows in the middle of the batch. The wait ends at the latest after a minute, far
// more than a loaded machine needs: a test whose awaited event never comes then fails on
// what it saw instead of hanging.
template <typename Hold>
BatchSummary RunBatchHeld(ConverterRunState& state, const BatchPlan& plan, frmDialog* d, Hold hold) {
    // Wires the batch to the open dialog: the first callback copies each file's name into the
    // dialog's file box, and the second runs on the worker before each file, sleeping in 1 ms
    // steps instead of handling events.
    return RunBatchWithProgress(
        state, plan, d, [d](const std::string& file) { d->txtFilename->setText(plat::pathToQString(file)); },
        [&hold](std::size_t index) {
            // The timer caps each wait at 60000 ms whatever `hold` answers, so a hold that is
            // never released ends in a failed expectation.
            QElapsedTimer held;
            held.start();
            while (hold(index) && held.elapsed() < 60000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
}

// An F25 file whose header gives the load plate radius and the X distances but no Y
// distances, and one station with two drops.
const std::string kF25 =
    "5001,FWDwin 2.1.3\r\n5002,F25,\"8002-123\"\r\n5020,150,0,200,300,N0\r\n5301,header\r\n"
    "5301,x,x,x,x,0.0,x,x,\"L1\",03,3,5,9,30\r\n1,700,100,80,60\r\n2,710,101,81,61\r\n";

// Reads a sample from SKM_TEST_DATA_DIR/converter as raw bytes, so a comparison with written
// output covers every byte, line ends included.
std::string golden(const std::string& name) {
    return plat::readFileBytes(fs::path(SKM_TEST_DATA_DIR) / "converter" / name);
}

// A sample of the converter's test data with its first `from` replaced by `to`.
std::string goldenWith(const std::string& name, const std::string& from, const std::string& to) {
    std::string text = golden(name);
    // Only the first occurrence of `from` is replaced; any later ones stay as they are.
    const std::size_t at = text.find(from);
    // Throwing when `from` is absent keeps a test from running on an unchanged sample and passing
    // for the wrong reason.
    if (at == std::string::npos) throw std::runtime_error(name + " holds no " + from);
    return text.replace(at, from.size(), to);
}

// Looks a child up by its object name through the support helper; the type defaults to QWidget
// when a test needs no more.
template <class T = QWidget>
T* child(QObject* parent, const char* name) { return skmtest::Child<T>(parent, name); }

// Each test gets its own temporary folder, scripted dialog seams, run state and main window.
// Members are destroyed in reverse order, so the window goes before the run state it was given,
// the fakes and the folder.
class ConverterWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The application title fixes captions checked later, such as "About Velkorn" and the
        // error box's title.
        plat::setAppTitle("Velkorn");
        // Saved and current type both start as Dynatest F25, so Browse and Batch ask for F25 files
        // unless a test changes them.
        state.Settings.FileType = toCode(calibdata::ConverterFileType::DynatestF25);
        state.CurrentFileType = state.Settings.FileType;
        // The input folder is the temporary folder, which Browse passes as the open chooser's
        // start folder.
        state.CurrentInputPath = dir.path().string();
        main = std::make_unique<frmMain>(state);
        // Counts each run of the closing step, so tests can tell a finished close (1) from a
        // refused one (0).
        main->setOnClose([this] { ++closed; });
        // A fixed size gives the grid a vertical scroll range and stable cell rectangles for the
        // tests that click cells.
        main->resize(1100, 760);
        main->show();
    }
    void TearDown() override {
        // Nothing is left to ask when the test's windows go.
        for (frmReview* w : main->ReviewWindows()) w->setDirty(false);
        // Destroys the main window, with its dialogs and review windows, while the fakes they call
        // still exist; the exception test also calls TearDown and then SetUp to start each case
        // afresh.
        main.reset();
    }

    // Full path of a name inside the temporary folder, as a string for the fakes' answers.
    std::string path(const std::string& name) const { return (dir.path() / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        // Binary mode writes the "\r\n" of the samples unchanged.
        std::ofstream(dir.path() / name, std::ios::binary) << bytes;
    }
    frmDialog* openDialog() {
        // OpenFile shows the open dialog and copies the saved type into the current one, as the
        // KUAB test shows when the code becomes 8.
        main->OpenFile();
        return main->Dialog();
    }
    // Browses for a file of the dialog's current type and returns its new review window.
    frmReview* browse(const std::string& name) {
        // The answer is queued before the click because the fake open chooser hands out its queued
        // answers in order when asked.
        fakes.files.openAnswers.push_back(path(name));
        QTest::mouseClick(openDialog()->cmdBrowse, Qt::LeftButton);
        // A browse that opens nothing leaves the list as it was; with no review window this
        // returns null, otherwise the last window in the list.
        const auto windows = main->ReviewWindows();
        return windows.empty() ? nullptr : windows.back();
    }
    frmReview* blank() {
        // Returns the newest review window; Blank PDDX opens one without asking for a file.
        QTest::mouseClick(openDialog()->cmdBlank, Qt::LeftButton);
        return main->ReviewWindows().back();
    }
    static QRect cellRect(frmReview* review, int gridRow, int column) {
        QTableView* view = review->pdxDataGrid->grdItems;
        // Grid rows are counted from 1 and model rows from 0: row 5 from RowOf is model row 4.
        const QModelIndex index = view->model()->index(gridRow - 1, column);
        // Scrolling first keeps the rectangle inside the viewport, so a click at its centre lands
        // on the cell.
        view->scrollTo(index);
        return view->visualRect(index);
    }
    static void clickCell(frmReview* review, int gridRow, int column) {
        // The point is in viewport coordinates, the same ones visualRect gives.
        QTest::mouseClick(review->pdxDataGrid->grdItems->viewport(), Qt::LeftButton, {},
                          cellRect(review, gridRow, column).center());
    }
    static calibdata::PDDXElement& element(frmReview* review, std::string_view section, std::string_view key) {
        // Reaches the element through the review window's data set by section and key; tests keep
        // the reference to read values after edits.
        return review->PDDXDataSet()->Sections()[section].Elements()[key];
    }
    static int rowOf(frmReview* review, std::string_view section, std::string_view key) {
        // RowOf finds the grid row by the element's address, so the reference must come from the
        // data set the grid is attached to.
        return review->pdxDataGrid->rows().RowOf(&element(review, section, key));
    }
    static QColor cellColor(frmReview* review, int gridRow) {
        const QAbstractItemModel* m = review->pdxDataGrid->grdItems->model();
        // Column 2 is the Value column; its background role carries the yellow or white the tests
        // compare.
        return m->data(m->index(gridRow - 1, 2), Qt::BackgroundRole).value<QColor>();
    }

    // Holds the written samples and outputs for one test.
    skmtest::TempDir dir;
    // Scripted answers and recorded requests for message boxes, file and folder choosers, input
    // boxes and help.
    plat::ScopedFakeSeams fakes;
    ConverterRunState state;
    std::unique_ptr<frmMain> main;
    // Number of times the main window's closing step has run.
    int closed = 0;
};

TEST_F(ConverterWindow, InteractiveStartShowsTheMainWindowAndTheInstructions) {
    // Set true first, so the check below shows that the interactive start clears it.
    state.DirectOutput = true;
    main->StartInteractive();
    EXPECT_FALSE(state.DirectOutput);
    EXPECT_TRUE(main->isVisible());
    // The main window's caption differs from the application title set in SetUp.
    EXPECT_EQ(main->windowTitle(), "Velkorner");
    ASSERT_NE(main->Instructions(), nullptr);
    EXPECT_TRUE(main->Instructions()->isVisible());
    EXPECT_TRUE(main->Instructions()->isWindow());
    EXPECT_EQ(main->Instructions()->windowTitle(), "Instructions");
    // The text holds "\r\n" line ends while the plain text editor returns "\n", so those are
    // replaced before comparing.
    EXPECT_EQ(main->Instructions()->Text1->toPlainText(), plat::toQString(InstructionsText()).replace("\r\n", "\n"));
    // The menus with their names and captions.
    struct Item {
        const char* name;
        const char* caption;
    };
    // Menus and actions are found by object name, and their captions keep the "&" of their
    // mnemonics.
    for (const Item& i : {Item{"FileMenu", "&File"}, Item{"EditMenu", "&Edit"}, Item{"Window", "&Window"},
                          Item{"HelpMenu", "&Help"}})
        EXPECT_EQ(child<QMenu>(main.get(), i.name)->title(), i.caption) << i.name;
    for (const Item& i : {Item{"FileOpen", "&Open"}, Item{"ProgramExit", "E&xit"}, Item{"Configure", "&Configure"},
                          Item{"Cascade", "&Cascade"}, Item{"PDDXHelp", "&Index"}, Item{"InstructionPDF", "I&nstructions"},
                          Item{"About", "&About"}})
        EXPECT_EQ(child<QAction>(main.get(), i.name)->text(), i.caption) << i.name;
    // Exit closes the main window and runs the closing step once.
    child<QAction>(main.get(), "ProgramExit")->trigger();
    // The action hides the main window and the closing step runs exactly once.
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(closed, 1);
}

TEST_F(ConverterWindow, TheOpenDialogOffersTheTypesAndStartsWithTheSavedOne) {
    state.Settings.FileType = toCode(calibdata::ConverterFileType::KuabFwd);
    // Opening copies the saved KUAB FWD choice into the current type, code 8.
    frmDialog* d = openDialog();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), "Open");
    EXPECT_EQ(state.CurrentFileType, 8);
    // The twelve options in layout order; names, captions and codes below share one index.
    const char* names[] = {"optF20", "optF25", "optCarlBroFWD", "optJils", "optKUABFWD", "optPDDX",
                           "optKuabIni", "optCarlBroINI", "optCarlBroHist", "optJILSPAR", "optJILSCFG", "optPDDXHistory"};
    const char* captions[] = {"Dynatest F20", "Dynatest F25", "Carl Bro FWD", "Jils DAT", "KUAB FWD", "PDDX",
                              "KUAB INI", "Carl Bro Configuration (Text)", "Carl Bro History", "JILS PAR (Setup)",
                              "JILS CFG (Load cell)", "PDDX FWD Cal History"};
    const std::int32_t codes[] = {2, 1, 3, 6, 8, 0, 9, 4, 5, 7, 10, 10};  // the last sets nothing
    int lastY = -1;
    // Every option is clicked, hidden ones too, since a click from code works on a hidden button,
    // and each click sets the current type to its code.
    for (int i = 0; i < 12; ++i) {
        auto* o = child<QRadioButton>(d->fraFileType, names[i]);
        EXPECT_EQ(o->text(), captions[i]);
        // Index 8 (Carl Bro History) and index 11 (PDDX FWD Cal History) are hidden; only visible
        // options must stand one below another.
        const bool hidden = i == 8 || i == 11;
        EXPECT_EQ(o->isHidden(), hidden) << names[i];
        if (!hidden) {
            // y grows downward in the frame, so each visible option lies below the previous
            // visible one.
            EXPECT_GT(o->y(), lastY) << names[i] << " is below the one before";
            lastY = o->y();
        }
        o->click();
        EXPECT_EQ(state.CurrentFileType, codes[i]) << names[i];
    }
    // The last click was on the hidden history option; the check accepts either it or KUAB FWD as
    // the checked one.
    EXPECT_TRUE(child<QRadioButton>(d->fraFileType, "optKUABFWD")->isChecked() ||
                child<QRadioButton>(d->fraFileType, "optPDDXHistory")->isChecked());
    for (const auto& [name, caption] : {std::pair{"cmdBrowse", "&Browse"}, std::pair{"cmdBatch", "B&atch"},
                                        std::pair{"cmdBlank", "Blank &PDDX"}, std::pair{"cmdCancel", "&Cancel"}})
        EXPECT_EQ(child<QPushButton>(d, name)->text(), caption);
    EXPECT_EQ(child<QLabel>(d, "Label1")->text(), "Filename:");
    // Cancel hides the dialog.
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
}

TEST_F(ConverterWindow, ASavedTypeWithoutAnOptionKeepsItsCodeAndHasNoReader) {
    // Carl Bro History, code 5, has no visible option in the open dialog.
    state.Settings.FileType = state.CurrentFileType = toCode(calibdata::ConverterFileType::CarlBroHistory);
    write("run.F25", kF25);
    frmDialog* d = openDialog();
    // The code stays 5 while the F25 option shows checked, so the dialog shows one type and keeps
    // another.
    EXPECT_EQ(state.CurrentFileType, 5);
    EXPECT_TRUE(child<QRadioButton>(d->fraFileType, "optF25")->isChecked());
    // browse() opens the dialog again, the code is still 5, and no reader exists for it: no window
    // opens and the single box names the unknown type.
    EXPECT_EQ(browse("run.F25"), nullptr);
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    EXPECT_EQ(fakes.box.asked[0].text, "unknown file type");
    EXPECT_TRUE(d->isVisible());
}

TEST_F(ConverterWindow, BrowseOpensAReviewWindowWithTheFlaggedCellsYellowWhereEmpty) {
    write("run1.F25", kF25);
    frmReview* review = browse("run1.F25");
    // The fake records one open request; its fields are what the converter asks the operator for.
    ASSERT_EQ(fakes.files.openAsked.size(), 1u);
    const plat::FileDialogRequest& asked = fakes.files.openAsked[0];
    // The title carries the name of the current type.
    EXPECT_EQ(asked.title, "Open Dynatest F25 File");
    EXPECT_EQ(asked.filter, "All Files|*.*|Input Data Files (*.F25; *.FWD; *.DAT)|*.F25;*.FWD;*.DAT|History Files "
                            "(*.HST; *.HIS)|*.HST;*.HIS|Configuration Files (*.INI)|*.INI|PDDX Files|*.DDX");
    // The chooser starts in CurrentInputPath, the temporary folder set in SetUp.
    EXPECT_EQ(asked.initialDir, dir.path().string());
    EXPECT_EQ(asked.fileName, "");
    // mustExist asks the chooser to accept only existing files.
    EXPECT_TRUE(asked.mustExist);
    ASSERT_NE(review, nullptr);
    // A clean conversion shows no message box.
    EXPECT_TRUE(fakes.box.asked.empty());
    EXPECT_FALSE(main->Dialog()->isVisible());
    EXPECT_EQ(main->Dialog()->txtFilename->text(), plat::toQString(path("run1.F25")));
    EXPECT_EQ(review->windowTitle(), "run1.F25");
    EXPECT_EQ(review->SourceFile(), path("run1.F25"));
    // The default output name keeps the source's folder and base name and takes the .DDX
    // extension.
    EXPECT_EQ(review->DefaultOutputName(), path("run1.DDX"));
    EXPECT_EQ(review->txtSource->toPlainText(), plat::toQString(path("run1.F25")));
    // A freshly converted file counts as unsaved, with the "Data Not Saved" label shown.
    EXPECT_TRUE(review->Dirty());
    EXPECT_TRUE(review->lblStatus->isVisible());
    EXPECT_EQ(review->lblStatus->text(), "Data Not Saved");
    // Add Tests is offered only for blank files.
    EXPECT_FALSE(review->cmdAddSection->isVisible());
    EXPECT_EQ(main->mdiArea->subWindowList().size(), 1);

    // One row per element.
    std::size_t elements = 0;
    // Sums every section's elements; the grid must show exactly one row for each.
    for (const calibdata::PDDXSection& s : review->PDDXDataSet()->Sections()) elements += s.Elements().Count();
    EXPECT_EQ(static_cast<std::size_t>(review->pdxDataGrid->grdItems->model()->rowCount()), elements);
    auto* header = review->pdxDataGrid->grdItems->model();
    EXPECT_EQ(header->headerData(0, Qt::Horizontal).toString(), "Section");
    EXPECT_EQ(header->headerData(1, Qt::Horizontal).toString(), "Item");
    EXPECT_EQ(header->headerData(2, Qt::Horizontal).toString(), "Value");
    // The three Device Configuration elements are flagged; yellow where the file left them empty.
    const QColor yellow(255, 255, 0), white(255, 255, 255);
    // All three elements are flagged whether or not the file filled them.
    for (const char* key : {"LoadPlateRadius", "DeflectionSensorXAxisDistances", "DeflectionSensorYAxisDistances"})
        EXPECT_TRUE(element(review, "Device Configuration", key).Flagged()) << key;
    // Flagged but filled from the header, the radius and X distances stay white; the Y distances,
    // which kF25 lacks, are yellow.
    EXPECT_EQ(cellColor(review, rowOf(review, "Device Configuration", "LoadPlateRadius")), white);
    EXPECT_EQ(cellColor(review, rowOf(review, "Device Configuration", "DeflectionSensorXAxisDistances")), white);
    EXPECT_EQ(cellColor(review, rowOf(review, "Device Configuration", "DeflectionSensorYAxisDistances")), yellow);
    // An element that is not flagged stays white even though kF25 gives no site name.
    EXPECT_EQ(cellColor(review, rowOf(review, "Location Identification", "SiteName")), white);
    // Browsing a file in the same folder leaves the input folder as it was.
    EXPECT_EQ(state.CurrentInputPath, dir.path().string());
}

TEST_F(ConverterWindow, BrowseOfAFileThatCannotBeReadSaysWhyAndTheDialogStays) {
    // A header line followed by a line of 60 commas, which the F25 reader refuses.
    write("bad.F25", "5001,x\r\n" + std::string(60, ',') + "\r\n");
    write("run.FWD", "kuab");
    struct Case {
        calibdata::ConverterFileType type;
        const char* file;
        const char* cause;  // part of the message
    };
    // An empty cause is found in any text, so the first case checks only the prefix, while the
    // second needs the file's absence named.
    for (const Case& c : {Case{calibdata::ConverterFileType::DynatestF25, "bad.F25", ""},
                          Case{calibdata::ConverterFileType::DynatestF25, "gone.F25", "the file does not exist"}}) {
        SCOPED_TRACE(c.file);
        // Boxes are cleared per case so each case sees only its own message.
        fakes.box.asked.clear();
        state.CurrentFileType = toCode(c.type);
        // The fake chooser returns the name even for a missing file, so the converter itself must
        // report it.
        EXPECT_EQ(browse(c.file), nullptr) << c.file;
        ASSERT_EQ(fakes.box.asked.size(), 1u) << c.file;
        // rfind from position 0 tests that the text starts with the prefix.
        EXPECT_EQ(fakes.box.asked[0].text.rfind("Unable to convert " + path(c.file) + ":\r\n", 0), 0u)
            << fakes.box.asked[0].text;
        EXPECT_NE(fakes.box.asked[0].text.find(c.cause), std::string::npos) << fakes.box.asked[0].text;
        // After a failure the dialog stays open so the operator can choose again.
        EXPECT_TRUE(main->Dialog()->isVisible());
    }
    // Neither failure left a review window.
    EXPECT_TRUE(main->ReviewWindows().empty());
}

// The single-file message shows the file's name and the refusal with their tabs and control
// bytes escaped, as the batch summary and the command line show them.
TEST_F(ConverterWindow, TheSingleFileMessageEscapesTabsAndControlBytes) {
    // Both the file name (a tab) and a drop line (a tab and a control byte) carry bytes that the
    // message must escape.
    write("tab\tname.FWD", goldenWith("Kuab1.FWD", "DA         12:30:40  75.3", "DA\t12:30:40\x01 75.3"));
    // KUAB FWD as both saved and current type, so the dialog's reader matches the file.
    state.Settings.FileType = state.CurrentFileType = toCode(calibdata::ConverterFileType::KuabFwd);
    EXPECT_EQ(browse("tab\tname.FWD"), nullptr);
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    const std::string& text = fakes.box.asked[0].text;
    // The tab in the name appears as the two characters backslash and t.
    const std::string shown = (dir.path() / "tab\\tname.FWD").string();
    // The refusal quotes the changed drop line with the tab as \t and the control byte as \x01.
    EXPECT_EQ(text.rfind("Unable to convert " + shown + ":\r\nline 16: the drop line \"DA\\t12:30:40\\x01 75.3", 0), 0u)
        << text;
    // No raw tab or control byte is left in the message.
    EXPECT_EQ(text.find('\t'), std::string::npos) << text;
    EXPECT_EQ(text.find('\x01'), std::string::npos) << text;
    EXPECT_TRUE(main->Dialog()->isVisible());
}

// A file whose value only carried along is no value opens with that value missing, and a
// message names each such value, its line and what the file holds there.
TEST_F(ConverterWindow, AFileOpenedWithAValueWrittenAsMissingSaysWhich) {
    // The air temperature "72" becomes "7" followed by a control byte, in a value the reader only
    // carries along.
    write("run.DAT", goldenWith("Jils1.DAT", "Temp: 72", "Temp: 7\x01"));
    state.Settings.FileType = state.CurrentFileType = toCode(calibdata::ConverterFileType::JilsDat);
    frmReview* review = browse("run.DAT");
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    // Unlike a refusal, the message starts with the path and "was converted, with warnings", and
    // lists each line indented by five spaces.
    EXPECT_EQ(fakes.box.asked[0].text,
              path("run.DAT") + " was converted, with warnings (a value only carried along that could not be read "
                                "written as missing, or a line the format does not read passed over):\r\n     line 6: the air temperature \"7\\x01\" is not one number; written as missing");
    // A warning uses the exclamation icon.
    EXPECT_EQ(fakes.box.asked[0].icon, plat::vbExclamation);
    // The unreadable temperature is written as missing, an empty place before the comma, while the
    // second temperature is kept.
    EXPECT_EQ(review->PDDXDataSet()->Sections()["Test Location 1"].Elements()["TestTemperatures"].Value(), ", 76");
    // The window opened, so the dialog closed.
    EXPECT_FALSE(main->Dialog()->isVisible());
}

TEST_F(ConverterWindow, EditingAValueWithEnterEscAndTab) {
    write("run1.F25", kF25);
    frmReview* review = browse("run1.F25");
    ASSERT_NE(review, nullptr);
    pdxGrid* grid = review->pdxDataGrid;
    // References into the data set: edits made through the grid show through them.
    calibdata::PDDXElement& y = element(review, "Device Configuration", "DeflectionSensorYAxisDistances");
    calibdata::PDDXElement& site = element(review, "Location Identification", "SiteName");
    const int yRow = grid->rows().RowOf(&y), siteRow = grid->rows().RowOf(&site);
    // Starts clean, so each Dirty check below reflects only the edit before it.
    review->setDirty(false);

    // A click on the Section or Item column opens no editor.
    clickCell(review, siteRow, 0);
    clickCell(review, siteRow, 1);
    EXPECT_FALSE(grid->Editing());
    EXPECT_FALSE(grid->txtGrid->isVisible());

    // Esc drops the typed text.
    clickCell(review, siteRow, 2);
    // A click on the Value column opens the line editor over the cell.
    ASSERT_TRUE(grid->Editing());
    EXPECT_TRUE(grid->txtGrid->isVisible());
    // The editor covers exactly the cell's rectangle.
    EXPECT_EQ(grid->txtGrid->geometry(), cellRect(review, siteRow, 2));
    // The editor follows scrolling.
    QScrollBar* bar = grid->grdItems->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Moves by two either way, so the value changes wherever the bar stood.
    bar->setValue(bar->value() == 0 ? 2 : bar->value() - 2);
    const QModelIndex siteValue = grid->grdItems->model()->index(siteRow - 1, 2);
    // After the scroll the editor sits on the cell's new rectangle.
    EXPECT_EQ(grid->txtGrid->geometry(), grid->grdItems->visualRect(siteValue));
    QTest::keyClicks(grid->txtGrid, "Route 9");
    // Escape closes the editor and leaves the value and the unsaved flag untouched.
    QTest::keyClick(grid->txtGrid, Qt::Key_Escape);
    EXPECT_FALSE(grid->Editing());
    EXPECT_FALSE(grid->txtGrid->isVisible());
    // kF25 gives no site name, so the value is still empty.
    EXPECT_EQ(site.Value(), "");
    EXPECT_FALSE(review->Dirty());

    // Enter keeps it; the element is not flagged, so its cell stays white.
    clickCell(review, siteRow, 2);
    QTest::keyClicks(grid->txtGrid, "Route 9");
    // Return writes the text into the element and the model and marks the window unsaved.
    QTest::keyClick(grid->txtGrid, Qt::Key_Return);
    EXPECT_EQ(site.Value(), "Route 9");
    EXPECT_EQ(grid->grdItems->model()->index(siteRow - 1, 2).data().toString(), "Route 9");
    // Only flagged empty elements are yellow, so the edited site name stays white.
    EXPECT_EQ(cellColor(review, siteRow), QColor(255, 255, 255));
    EXPECT_TRUE(review->Dirty());
    EXPECT_TRUE(review->lblStatus->isVisible());

    // Tab keeps it too; a flagged element filled in stays yellow until attached again.
    clickCell(review, yRow, 2);
    // The editor opens with the element's current text, empty for the Y distances.
    EXPECT_EQ(grid->txtGrid->text(), "");
    QTest::keyClicks(grid->txtGrid, "0, 0, 0");
    // Tab commits the text as Return does.
    QTest::keyClick(grid->txtGrid, Qt::Key_Tab);
    EXPECT_EQ(y.Value(), "0, 0, 0");
    // Colours follow the values as they stood at the last Attach, so the filled cell is still
    // yellow.
    EXPECT_EQ(cellColor(review, yRow), QColor(255, 255, 0));
    // The keypad's Enter and an unchanged text: nothing changes.
    review->setDirty(false);
    clickCell(review, yRow, 2);
    // Keypad Enter commits; with the text unchanged nothing is marked unsaved.
    QTest::keyClick(grid->txtGrid, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(grid->Editing());
    EXPECT_FALSE(review->Dirty());
    // Attaching again recomputes the colours, and the now filled element turns white.
    grid->Attach(review->PDDXDataSet());
    EXPECT_EQ(cellColor(review, yRow), QColor(255, 255, 255));

    // Leaving the cell keeps what was typed.
    clickCell(review, siteRow, 2);
    // End puts the cursor behind "Route 9" so the typed text is appended.
    QTest::keyClick(grid->txtGrid, Qt::Key_End);
    QTest::keyClicks(grid->txtGrid, " North");
    // A click elsewhere, even on a Section cell, commits the open edit.
    clickCell(review, yRow, 0);
    EXPECT_FALSE(grid->Editing());
    EXPECT_EQ(site.Value(), "Route 9 North");
}

TEST_F(ConverterWindow, BlankAddTestsAndWriteGiveTheGoldenFile) {
    frmReview* review = blank();
    EXPECT_FALSE(main->Dialog()->isVisible());
    // A blank file's title is its default name.
    EXPECT_EQ(review->windowTitle(), "BlankPDDX.DDX");
    EXPECT_TRUE(review->cmdAddSection->isVisible());
    EXPECT_EQ(review->cmdAddSection->text(), "Add &Tests");
    // Nothing is flagged in a blank file, so no cell is yellow.
    EXPECT_FALSE(element(review, "Device Configuration", "LoadPlateRadius").Flagged());

    // An answer that is no whole number is refused and asked again.
    fakes.input.answers = {std::string("three"), std::string("3")};
    // Add Tests asks for the drop count in the input box; "three" is refused with a box and the
    // question comes again, and "3" is accepted.
    QTest::mouseClick(review->cmdAddSection, Qt::LeftButton);
    // Two questions were asked: one for the refused answer and one for the accepted.
    ASSERT_EQ(fakes.input.asked.size(), 2u);
    EXPECT_EQ(fakes.input.asked[0].prompt, "How many drops are associated with Test Location 1");
    EXPECT_EQ(fakes.input.asked[0].title, "Input Number of Drops");
    EXPECT_EQ(fakes.input.asked[0].defaultText, "");
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    // The box states the accepted range, 0 to 32767.
    EXPECT_EQ(fakes.box.asked[0].text, "The number of drops must be a whole number from 0 to 32767.");
    EXPECT_EQ(element(review, "Test Location 1", "NumberOfDrops").Value(), "3");
    // Drop rows go at the end of the grid; the last row's Item column names the third drop.
    EXPECT_EQ(review->pdxDataGrid->rows().CellText(review->pdxDataGrid->rows().RowCount(), 1), "DropData_3");

    // The save answer is queued before the click.
    fakes.files.saveAnswers.push_back(path("blank.DDX"));
    QTest::mouseClick(review->cmdWrite, Qt::LeftButton);
    ASSERT_EQ(fakes.files.saveAsked.size(), 1u);
    // The save chooser proposes the window's title as file name, offers only DDX files and asks
    // before overwriting.
    EXPECT_EQ(fakes.files.saveAsked[0].fileName, "BlankPDDX.DDX");
    EXPECT_EQ(fakes.files.saveAsked[0].filter, "PDDX Data Files|*.DDX");
    EXPECT_TRUE(fakes.files.saveAsked[0].overwritePrompt);
    // The written bytes equal the golden blank file with three drops.
    EXPECT_EQ(plat::readFileBytes(path("blank.DDX")), golden("blank3drops.golden.DDX"));
    // A successful write clears the unsaved state and hides its label.
    EXPECT_FALSE(review->Dirty());
    EXPECT_FALSE(review->lblStatus->isVisible());

    // A cancelled (or empty) answer adds a test location without drops.
    fakes.input.answers = {std::nullopt};
    // A second test location is added with 0 drops, and the number of locations becomes 2.
    QTest::mouseClick(review->cmdAddSection, Qt::LeftButton);
    EXPECT_EQ(element(review, "Deflection Data", "NumberOfTestLocations").Value(), "2");
    EXPECT_EQ(element(review, "Test Location 2", "NumberOfDrops").Value(), "0");
    // The prompt numbers the new location.
    EXPECT_EQ(fakes.input.asked.back().prompt, "How many drops are associated with Test Location 2");
    EXPECT_TRUE(review->Dirty());
}

TEST_F(ConverterWindow, WriteOfABrowsedFileGivesTheConvertedText) {
    // The F25 sample is copied into the temporary folder, so the output is written there.
    fs::copy_file(fs::path(SKM_TEST_DATA_DIR) / "converter" / "Run1.F25", dir.path() / "Run1.F25");
    frmReview* review = browse("Run1.F25");
    ASSERT_NE(review, nullptr);
    // Answering the save chooser with the default name writes Run1.DDX beside the source.
    fakes.files.saveAnswers.push_back(review->DefaultOutputName());
    QTest::mouseClick(review->cmdWrite, Qt::LeftButton);
    // The save chooser starts in the source's folder.
    EXPECT_EQ(fakes.files.saveAsked[0].initialDir, dir.path().string());
    // The golden file was converted from a relative path; here FileName holds the full one.
    std::string expected = golden("Run1cvt.golden.DDX");
    const std::string line = "FileName = Run1.DDX\r\n";
    // If the golden file lacked that line, find would give npos and replace would throw
    // std::out_of_range.
    expected.replace(expected.find(line), line.size(), "FileName = " + path("Run1.DDX") + "\r\n");
    // Apart from FileName, the written file matches the golden conversion byte for byte.
    EXPECT_EQ(plat::readFileBytes(path("Run1.DDX")), expected);
    EXPECT_FALSE(review->Dirty());
}

TEST_F(ConverterWindow, ClosingWithUnsavedData) {
    struct Case {
        const char* name;
        int answer;
        std::optional<std::string> saveAs;  // the save dialog's answer after Yes
        bool closes;
        bool written;
    };
    // Each case opens a fresh blank window, which starts unsaved, and answers the close question
    // its own way.
    for (const Case& c : {
             Case{"Yes", plat::vbYes, std::string("out.DDX"), true, true},
             Case{"No", plat::vbNo, std::nullopt, true, false},
             Case{"Cancel", plat::vbCancel, std::nullopt, false, false},
             Case{"Yes then a cancelled save dialog", plat::vbYes, std::nullopt, false, false},
         }) {
        SCOPED_TRACE(c.name);
        fakes.box.asked.clear();
        // The output is removed first, so `written` reflects only this case.
        fs::remove(dir.path() / "out.DDX");
        frmReview* review = blank();
        calibdata::PDDXFile* data = review->PDDXDataSet();
        fakes.box.answers = {c.answer};
        // A null save answer is a cancelled save chooser; the chooser is scripted only when the
        // answer is Yes.
        if (c.answer == plat::vbYes) fakes.files.saveAnswers = {c.saveAs ? std::optional(path(*c.saveAs)) : std::nullopt};
        // Closing the MDI sub-window, the review window's parent, is what asks the question.
        review->parentWidget()->close();
        ASSERT_EQ(fakes.box.asked.size(), 1u) << c.name;
        // The question names the window's file; Yes saves, No discards, Cancel keeps the window.
        EXPECT_EQ(fakes.box.asked[0].text, "PDDX file has not been saved.\r\nDo you want to save BlankPDDX.DDX?");
        EXPECT_EQ(fakes.box.asked[0].title, "BlankPDDX.DDX");
        EXPECT_EQ(fakes.box.asked[0].buttons, plat::vbYesNoCancel);
        EXPECT_EQ(fs::exists(dir.path() / "out.DDX"), c.written) << c.name;
        const auto open = main->ReviewWindows();
        // The window is still open only if it is still in the main window's list.
        const bool stillOpen = std::find(open.begin(), open.end(), review) != open.end();
        EXPECT_EQ(stillOpen, !c.closes) << c.name;
        if (stillOpen) {
            // A kept window holds the same data set, still unsaved.
            EXPECT_EQ(review->PDDXDataSet(), data) << c.name;
            EXPECT_TRUE(review->Dirty()) << c.name;
            // Cleaned and closed, so the next case starts with no windows and the final check
            // finds none.
            review->setDirty(false);
            review->parentWidget()->close();
        }
    }
    // An unchanged window that was just written closes without a question.
    EXPECT_TRUE(main->ReviewWindows().empty());
}

TEST_F(ConverterWindow, AFailedWriteKeepsTheWindowAndSaysWhy) {
    frmReview* review = blank();
    fs::create_directories(dir.path() / "busy.DDX");  // a folder where the file should go
    // Yes to the close question, then the save chooser picks the folder's name.
    fakes.box.answers = {plat::vbYes};
    fakes.files.saveAnswers = {path("busy.DDX")};
    review->parentWidget()->close();
    // The first box is the close question, the second the write failure.
    ASSERT_EQ(fakes.box.asked.size(), 2u);
    // The failure box starts with the target path and goes on with the reason the write gave.
    EXPECT_EQ(fakes.box.asked[1].text.rfind("Unable to create PDDX file:\r\n" + path("busy.DDX") + "\r\n", 0), 0u)
        << fakes.box.asked[1].text;
    // Something follows the prefix, so the reason is not empty.
    EXPECT_GT(fakes.box.asked[1].text.size(), ("Unable to create PDDX file:\r\n" + path("busy.DDX") + "\r\n").size());
    // After the failed write the window stays open and unsaved, and the folder is left as it was.
    EXPECT_TRUE(review->Dirty());
    EXPECT_EQ(main->ReviewWindows().size(), 1u);
    EXPECT_TRUE(fs::is_directory(dir.path() / "busy.DDX"));
}

TEST_F(ConverterWindow, ClosingTheMainWindowClosesTheReviewWindowsFirst) {
    frmReview* first = blank();
    blank();
    // Only the second window is unsaved, so only it asks.
    first->setDirty(false);
    fakes.box.answers = {plat::vbCancel};
    // Review windows close in order: the first goes without a question, the second asks, and
    // Cancel stops the whole close.
    main->close();
    EXPECT_EQ(fakes.box.asked.size(), 1u);
    EXPECT_EQ(main->ReviewWindows().size(), 1u);  // the first closed, the second stopped it
    EXPECT_TRUE(main->isVisible());
    // A refused close runs no closing step.
    EXPECT_EQ(closed, 0);
    fakes.box.answers = {plat::vbNo};
    // With No the second window drops its data, the main window closes and the closing step runs
    // once.
    main->close();
    EXPECT_TRUE(main->ReviewWindows().empty());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(closed, 1);
}

TEST_F(ConverterWindow, BatchConvertsTheFolderInNameOrderAndReportsEachFailure) {
    // Written out of order and with mixed-case extensions; NOTES.TXT has a different extension.
    write("RUN2.f25", kF25);
    write("NOTES.TXT", "notes");
    write("RUN3.F25", "5001,x\r\n" + std::string(60, ',') + "\r\n");
    write("RUN1.F25", kF25);
    frmDialog* d = openDialog();
    // The chosen file gives the folder and the extension; Yes answers the question.
    fakes.files.openAnswers = {path("RUN1.F25")};
    fakes.box.answers = {plat::vbYes};
    QTest::mouseClick(d->cmdBatch, Qt::LeftButton);
    ASSERT_EQ(fakes.files.openAsked.size(), 1u);
    // The chooser's title names the current type.
    EXPECT_EQ(fakes.files.openAsked[0].title, "Find Dynatest F25 File in Directory to be Processed");
    ASSERT_EQ(fakes.box.asked.size(), 2u);
    const plat::MessageBoxRequest& q = fakes.box.asked[0];
    EXPECT_EQ(q.title, "Batch Processing of FWD Files");
    EXPECT_EQ(q.buttons, plat::vbYesNo);
    // Yes is the default button.
    EXPECT_EQ(q.defaultButton, plat::vbDefaultButton1);
    // Files are listed in name order, not in the order written, RUN2.f25 is included though its
    // extension's case differs, and NOTES.TXT is left out.
    EXPECT_EQ(q.text, "The following files were found with the same extension. \r\n"
                      "     \x95 RUN1.F25\r\n     \x95 RUN2.f25\r\n     \x95 RUN3.F25\r\n"
                      " Do you wish to convert all of the files to PDDX Standard?\r\n\r\n"
                      "Click <Yes> to continue or <No> to cancel...");
    const plat::MessageBoxRequest& s = fakes.box.asked[1];
    EXPECT_EQ(s.title, "Batch Processing of FWD Files");
    // The summary counts converted files against all files, then lists each failed one with its
    // reason after a colon.
    EXPECT_EQ(s.text.rfind("2 of 3 files converted to PDDX.\r\n\r\nNot converted:\r\n     \x95 RUN3.F25: ", 0), 0u)
        << s.text;
    // A failure gives the summary the exclamation icon.
    EXPECT_EQ(s.icon, plat::vbExclamation);
    // Outputs add "cvt" to the base name and go beside their sources; the failed file has none.
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "RUN1cvt.DDX"));
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "RUN2cvt.DDX"));
    EXPECT_FALSE(fs::exists(dir.path() / "RUN3cvt.DDX"));
    // A batch opens no review windows and leaves the open dialog shown.
    EXPECT_TRUE(main->ReviewWindows().empty());
    EXPECT_TRUE(d->isVisible());
    // The batch leaves direct output on; the next Browse turns it off again and opens a window.
    EXPECT_TRUE(state.DirectOutput);
    // Browse after a batch opens a review window again.
    ASSERT_NE(browse("RUN1.F25"), nullptr);
    EXPECT_FALSE(state.DirectOutput);
}

TEST_F(ConverterWindow, BatchAnsweredNoWritesNothing) {
    write("RUN1.F25", kF25);
    fakes.files.openAnswers = {path("RUN1.F25")};
    fakes.box.answers = {plat::vbNo};
    QTest::mouseClick(openDialog()->cmdBatch, Qt::LeftButton);
    // Only the question was asked: No brings no summary.
    EXPECT_EQ(fakes.box.asked.size(), 1u);
    EXPECT_FALSE(fs::exists(dir.path() / "RUN1cvt.DDX"));
    // Direct output stays off when nothing runs.
    EXPECT_FALSE(state.DirectOutput);
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    // Installs itself as the widget's event filter; Qt removes the filter when the counter is
    // destroyed.
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // Counts paint events only.
        if (e->type() == QEvent::Paint) ++paints;
        // Returning false lets every event, paints included, go on to the widget.
        return false;
    }
};

// Scans the top-level widgets for a visible progress window; null when none shows, as after a
// batch.
frmBatchProgress* shownProgress() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<frmBatchProgress*>(w); p && p->isVisible()) return p;
    return nullptr;
}

// While a batch converts, the window thread goes on with its events: the progress window,
// modal over the program, names each file of how many in turn, the open dialog repaints and
// its file name box follows the batch. The worker is held before each file until the window
// has shown that file, and before the first until the open dialog has painted again since
// the progress window showed it: on a loaded machine that paint may come late, but it comes.
TEST_F(ConverterWindow, ABatchShowsWhichFileOfHowManyWhileTheWindowsPaint) {
    // Four copies of kF25, all convertible.
    for (const char* name : {"RUN1.F25", "RUN2.F25", "RUN3.F25", "RUN4.F25"}) write(name, kF25);
    frmDialog* d = openDialog();
    // The plan lists the four files; the test drives the batch directly with it.
    const BatchPlan plan = PlanBatch(path("RUN1.F25"));
    ASSERT_EQ(plan.Files.size(), 4u);
    // Counts the dialog's paints from here on.
    PaintCounter dialogPaints(d);
    // How many files the worker may start: the hold below waits before file `index` while released
    // <= index.
    std::atomic<std::size_t> released{0};
    struct Seen {
        std::string progress, file, fileBox;
        bool modal;
        int dialogPaints;
    };
    // One entry per file, recorded on the window thread while the worker holds.
    std::vector<Seen> seen;
    std::optional<int> paintsAtFirstFile;  // the dialog's paints when the first file showed
    QTimer watch;
    watch.setInterval(5);
    // Fires every 5 ms on the window thread, so it can only run while that thread's event loop
    // turns during the batch.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        d->update();  // a paint that only a running event loop delivers
        frmBatchProgress* progress = shownProgress();
        // k files have been released; the watcher waits for the window to show file k+1.
        const std::size_t k = released.load();
        // Nothing to do before the progress window shows or after every file is released.
        if (!progress || k >= plan.Files.size()) return;
        const std::string text = plat::fromQString(progress->lblProgress->text());
        // Acts only when the label names the file the worker is held at; BatchProgressText(k, n)
        // gives "Converting file k+1 of n".
        if (text != BatchProgressText(k, plan.Files.size())) return;
        // For the first file the watcher notes the paint count when it first sees the label, then
        // waits for one more paint before releasing.
        if (k == 0) {
            if (!paintsAtFirstFile) paintsAtFirstFile = dialogPaints.paints;
            if (dialogPaints.paints == *paintsAtFirstFile) return;
        }
        seen.push_back({text, plat::fromQString(progress->lblFile->text()), plat::pathFromQString(d->txtFilename->text()),
                        QApplication::activeModalWidget() == progress && progress->windowModality() == Qt::ApplicationModal,
                        dialogPaints.paints});
        // Releasing k+1 lets the worker start file k and then hold before file k+1: released 1
        // lets file 0 convert, and the worker holds at file 1 until released is 2.
        released = k + 1;
    });
    watch.start();
    // Direct output on, as a Batch click leaves it after the question.
    state.DirectOutput = true;
    const BatchSummary summary =
        RunBatchHeld(state, plan, d, [&](std::size_t index) { return released.load() <= index; });
    watch.stop();
    // The message gives the paint count, to tell a still event loop from labels that never
    // matched.
    ASSERT_EQ(seen.size(), 4u) << "the windows did not follow the batch; the open dialog painted "
                               << dialogPaints.paints << " times";
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(seen[k].progress, "Converting file " + std::to_string(k + 1) + " of 4");
        // The label shows the plan's name, the file box the full path.
        EXPECT_EQ(seen[k].file, plan.Files[k]);
        EXPECT_EQ(seen[k].fileBox, path(plan.Files[k]));
        EXPECT_TRUE(seen[k].modal);
    }
    // The open dialog painted while the worker held at the first file.
    ASSERT_TRUE(paintsAtFirstFile.has_value());
    // The dialog painted after the first file showed and before the worker went on.
    EXPECT_GT(seen[0].dialogPaints, *paintsAtFirstFile);
    EXPECT_EQ(summary.Converted, 4);
    // The progress window is gone once the call returns.
    EXPECT_EQ(shownProgress(), nullptr);
    // The file box keeps the last file's path.
    EXPECT_EQ(d->txtFilename->text(), plat::pathToQString(path("RUN4.F25")));
    for (const char* name : {"RUN1cvt.DDX", "RUN2cvt.DDX", "RUN3cvt.DDX", "RUN4cvt.DDX"})
        EXPECT_TRUE(fs::is_regular_file(dir.path() / name)) << name;
}

// The progress window does not go while its batch runs: neither Escape nor its close button
// stops the batch, and it has no close button of its own.
TEST_F(ConverterWindow, TheProgressWindowStaysUntilTheBatchEnds) {
    // A progress window for 500 files, shown alone without a batch.
    frmBatchProgress progress(500, main.get());
    progress.show();
    EXPECT_EQ(progress.windowTitle(), "Batch Processing of FWD Files");
    EXPECT_EQ(progress.lblProgress->text(), "Converting file 1 of 500");
    // No close button in the title bar.
    EXPECT_FALSE(progress.windowFlags() & Qt::WindowCloseButtonHint);
    // Escape and close() are both refused before the batch has finished.
    QTest::keyClick(&progress, Qt::Key_Escape);
    EXPECT_TRUE(progress.isVisible());
    progress.close();
    EXPECT_TRUE(progress.isVisible());
    // A long name keeps its start and its extension.
    const std::string longName = std::string(200, 'A') + "_END.F25";
    // The index counts from 0: 41 shows "file 42" and sets the bar to 41.
    progress.ShowFile(41, longName);
    EXPECT_EQ(progress.lblProgress->text(), "Converting file 42 of 500");
    EXPECT_EQ(progress.barProgress->value(), 41);
    // The long name is shortened in its middle: its start and extension stay and it fits the
    // label's width.
    EXPECT_TRUE(progress.lblFile->text().startsWith("AAA"));
    EXPECT_TRUE(progress.lblFile->text().endsWith("_END.F25"));
    EXPECT_LE(progress.lblFile->fontMetrics().horizontalAdvance(progress.lblFile->text()), progress.lblFile->width());
    // Finish fills the bar to the total and lets the window close.
    progress.Finish();
    EXPECT_EQ(progress.barProgress->value(), 500);
    progress.close();
    EXPECT_FALSE(progress.isVisible());
}

// A batch of a large folder asks a question that fits the screen with its buttons, lists the
// first files and how many more, and is answered by Yes, No, Enter, Escape or the window's
// close button.
TEST_F(ConverterWindow, TheQuestionOfALargeBatchFitsTheScreenAndIsAnswered) {
    // 500 convertible files, RUN1001 to RUN1500, whose names of equal length sort in number order.
    for (int i = 1; i <= 500; ++i) write("RUN" + std::to_string(1000 + i) + ".F25", kF25);
    fakes.files.openAnswers = {path("RUN1001.F25")};
    // No answers the question, so nothing converts.
    fakes.box.answers = {plat::vbNo};
    QTest::mouseClick(openDialog()->cmdBatch, Qt::LeftButton);
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    // The recorded request is copied and reused for each box below.
    const plat::MessageBoxRequest q = fakes.box.asked[0];
    // Escape answers No.
    EXPECT_EQ(q.escapeAnswer, plat::vbNo);
    std::string expected = "The following files were found with the same extension. \r\n";
    // Only the first 19 names are listed; the other 500 − 19 = 481 are counted in one line.
    for (int i = 1; i <= 19; ++i) expected += "     \x95 RUN" + std::to_string(1000 + i) + ".F25\r\n";
    expected += "     ... and 481 more files\r\n Do you wish to convert all of the files to PDDX Standard?\r\n\r\n"
                "Click <Yes> to continue or <No> to cancel...";
    EXPECT_EQ(q.text, expected);
    EXPECT_FALSE(fs::exists(dir.path() / "RUN1001cvt.DDX"));

    struct Case {
        const char* name;
        std::function<void(plat::MsgBoxDialog&)> act;
        int answer;
    };
    // Each way of answering with the answer it gives: Return takes the default Yes, while Escape
    // and the close button give the escape answer No.
    const std::vector<Case> cases = {
        {"Yes", [](plat::MsgBoxDialog& b) { QTest::mouseClick(b.findChild<QPushButton*>("cmdYes"), Qt::LeftButton); }, plat::vbYes},
        {"No", [](plat::MsgBoxDialog& b) { QTest::mouseClick(b.findChild<QPushButton*>("cmdNo"), Qt::LeftButton); }, plat::vbNo},
        {"Enter", [](plat::MsgBoxDialog& b) { QTest::keyClick(&b, Qt::Key_Return); }, plat::vbYes},
        {"Alt+N", [](plat::MsgBoxDialog& b) { QTest::keyClick(&b, Qt::Key_N, Qt::AltModifier); }, plat::vbNo},
        {"Escape", [](plat::MsgBoxDialog& b) { QTest::keyClick(&b, Qt::Key_Escape); }, plat::vbNo},
        {"close button", [](plat::MsgBoxDialog& b) { b.close(); }, plat::vbNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A real box is built from the recorded request, with the open dialog as parent.
        plat::MsgBoxDialog box(q, main->Dialog());
        box.show();
        box.activateWindow();
        // Keys go to the active window, so the box must be active before they are sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        const QRect room = box.screen()->availableGeometry();
        // The frame and each button lie within the screen's available area.
        EXPECT_TRUE(room.contains(box.frameGeometry()));
        for (QPushButton* b : box.buttons()) EXPECT_TRUE(room.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())));
        c.act(box);
        // A mnemonic clicks after a moment: the answer is awaited, however long a loaded machine takes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return box.answer() != 0; }, 60000));
        EXPECT_EQ(box.answer(), c.answer);
        // Every answer closes the box.
        EXPECT_FALSE(box.isVisible());
    }
}

// The question of a 500-file batch and the windows during that batch, as an operator sees
// them: each window alone, and the whole screen where the platform can take it.
TEST_F(ConverterWindow, ScreenshotsOfALargeBatch) {
    for (int i = 1; i <= 500; ++i) write("RUN" + std::to_string(1000 + i) + ".F25", kF25);
    QScreen* screen = main->screen();
    const QRect room = screen->availableGeometry();
    // The main window fits the available area: at most 1100 wide and 720 high, so an
    // 800-pixel-high area gives min(760, 800) − 40 = 720.
    main->setGeometry(QRect(room.topLeft(), QSize(std::min(1100, room.width()), std::min(760, room.height()) - 40)));
    frmDialog* d = openDialog();
    // Waits until the dialog is on screen before anything is grabbed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    // These screenshots go to the support folder, each a PNG named after its content.
    const QString folder = skmtest::ScreenshotFolder();
    auto save = [&](QWidget* w, const char* name) {
        EXPECT_TRUE(w->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"), "PNG")) << name;
    };
    auto saveScreen = [&](const char* name) {
        const QPixmap whole = screen->grabWindow(0);  // not every platform gives the whole screen
        // When the platform gives no screen image nothing is saved and nothing fails.
        if (!whole.isNull()) whole.save(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"), "PNG");
    };
    // Shows a box, checks that it fits the screen, saves it alone and with the screen, and
    // answers it with Escape.
    auto escapeFromBoxOnScreen = [&](const plat::MessageBoxRequest& request, const std::string& name, int answer) {
        plat::MsgBoxDialog box(request, d);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        // A short wait lets the box finish painting before it is grabbed.
        QTest::qWait(200);
        EXPECT_TRUE(room.contains(box.frameGeometry()));
        save(&box, name.c_str());
        saveScreen(("screen_" + name).c_str());
        // Escape ends each box: the question's escape answer is No, the summary's only answer OK.
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_EQ(box.answer(), answer);
    };

    fakes.files.openAnswers = {path("RUN1001.F25")};
    fakes.box.answers = {plat::vbNo};
    // The fake answers No; its recorded request is then shown as a real box.
    QTest::mouseClick(d->cmdBatch, Qt::LeftButton);
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    escapeFromBoxOnScreen(fakes.box.asked[0], "batch_question_500_files", plat::vbNo);

    // The same 500-file plan, now run for real.
    const BatchPlan plan = PlanBatch(path("RUN1001.F25"));
    std::atomic<bool> taken{false};
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        frmBatchProgress* progress = shownProgress();
        // Captures once, when file 42 of 500 shows.
        if (taken || !progress || progress->lblProgress->text() != "Converting file 42 of 500") return;
        // The nested wait lets the windows paint before they are grabbed.
        QTest::qWait(150);
        save(progress, "batch_progress");
        save(d, "open_dialog_during_batch");
        save(main.get(), "main_window_during_batch");
        saveScreen("screen_during_batch");
        taken = true;
    });
    watch.start();
    state.DirectOutput = true;
    // Only file index 41, the 42nd, waits until the capture is done; every other file goes
    // straight on.
    const BatchSummary summary = RunBatchHeld(state, plan, d, [&](std::size_t index) { return index == 41 && !taken; });
    watch.stop();
    // The capture happened and all 500 files converted.
    EXPECT_TRUE(taken);
    EXPECT_EQ(summary.Converted, 500);

    // The summary of a batch of 500 files that all failed: longer than the screen, it
    // scrolls inside its box, whose OK stays on the screen.
    BatchSummary failed;
    // Each failure carries the file name, the same reason and an empty third field.
    for (const std::string& name : plan.Files) failed.Failed.push_back({name, "holds no Dynatest F25 records", ""});
    plat::MessageBoxRequest report;
    // The same title as the batch boxes.
    report.title = std::string(kBatchTitle);
    report.text = BatchSummaryText(failed);
    report.icon = plat::vbExclamation;
    // An OK-only box answers Escape with OK.
    escapeFromBoxOnScreen(report, "batch_summary_500_failed", plat::vbOK);
}

// The settings dialog, case by case: which option a saved type shows, what a click and OK
// store, and what Cancel restores.
TEST_F(ConverterWindow, SettingsDialog) {
    struct Case {
        const char* name;
        std::int32_t saved;
        const char* click;       // an option to click, or ""
        int count;               // a JILS sensor count to choose, or 0
        bool ok;                 // OK, else Cancel
        std::int32_t fileType;   // FileType afterwards
        std::int16_t sensors;    // NumSensors afterwards
        const char* x;           // the X-axis box afterwards
    };
    // Each case saves a type other than the one its click sets, so OK visibly changes FileType.
    const Case cases[] = {
        {"F20 and OK", 1, "optF20", 0, true, 2, 7, ""},
        {"F25 and OK", 0, "optF25", 0, true, 1, 7, ""},
        {"Carl Bro FWD and OK", 1, "optCarlBroFWD", 0, true, 3, 7, ""},
        {"KUAB FWD and OK", 1, "optKUABFWD", 0, true, 8, 7, ""},
        {"PDDX and OK", 1, "optPDDX", 0, true, 0, 7, ""},
        {"JILS 6 sensors", 1, "optJils", 6, true, 6, 6, ""},
        {"JILS 7 sensors", 1, "optJils", 7, true, 6, 7, "0, 8, 12, 18, 24, 36, 48"},
        {"JILS 8 sensors", 1, "optJils", 8, true, 6, 8, "0, 8, 12, 18, 24, 36, 48, 60"},
        {"JILS 9 sensors", 1, "optJils", 9, true, 6, 9, "0, 8, 12, 18, 24, 36, 48, 60,-12"},
        {"JILS 10 sensors", 1, "optJils", 10, true, 6, 10, ""},
        {"JILS without a count keeps the count", 1, "optJils", 0, true, 6, 7, ""},
        {"a saved type 9 survives OK", 9, "", 0, true, 9, 7, ""},
        {"Cancel keeps the saved type", 2, "optPDDX", 0, false, 2, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConverterSettings s;
        // A fresh settings record per case, with count 7 and input folder "/in" shown in the
        // dialog.
        s.InputPath = "/in";
        s.FileType = c.saved;
        s.NumSensors = 7;
        // The dialog edits the record it is given; Cancel leaves the record as it was.
        frmConfiguration dlg(s);
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), "Configuration");
        EXPECT_EQ(dlg.txtInputPath->text(), "/in");
        // The history folder box and two Carl Bro options are hidden in this dialog.
        EXPECT_TRUE(dlg.txtHistoryPath->isHidden());
        EXPECT_TRUE(child<QRadioButton>(dlg.fraFileType, "optCarlBroINI")->isHidden());
        EXPECT_TRUE(child<QRadioButton>(dlg.fraFileType, "optCarlBroHist")->isHidden());
        // The JILS defaults stay hidden until JILS is chosen.
        EXPECT_FALSE(dlg.fraJILSDefaults->isVisible()) << c.name;
        if (c.saved == 9) {
            // Type 9 has no option here, so no option is checked.
            for (QRadioButton* o : dlg.fraFileType->findChildren<QRadioButton*>()) EXPECT_FALSE(o->isChecked());
        }
        // Clicking JILS shows its defaults.
        if (*c.click) child<QRadioButton>(dlg.fraFileType, c.click)->click();
        const bool jils = std::string(c.click) == "optJils";
        EXPECT_EQ(dlg.fraJILSDefaults->isVisible(), jils) << c.name;
        if (jils) {
            // Five sensor counts, 6 to 10; the saved count 7 is preselected and the plate radius
            // box shows 6.
            EXPECT_EQ(dlg.cboJILSNumSensors->count(), 5);
            EXPECT_EQ(dlg.cboJILSNumSensors->currentText(), "7") << "the saved count is chosen";
            EXPECT_EQ(dlg.txtJILSLoadPlateRadi->text(), "6");
            // Clearing to -1 first makes the next choice a change even when it equals the
            // preselected 7, so the X-axis box is filled anew.
            dlg.cboJILSNumSensors->setCurrentIndex(-1);
            // Counts map to indexes by count − 6 (7 → 1, 9 → 3); no count leaves the choice empty.
            dlg.cboJILSNumSensors->setCurrentIndex(c.count ? c.count - 6 : -1);
            // Only 7, 8 and 9 sensors bring a default X-axis list; 6, 10 and no count leave the
            // box empty.
            EXPECT_EQ(dlg.txtJILSXAxis->text(), c.count ? QString::fromLatin1(c.x) : QString()) << c.name;
        }
        // The path is edited in every case, so OK must store it and Cancel must undo it.
        dlg.txtInputPath->setText("/other");
        QTest::mouseClick(c.ok ? dlg.cmdOK : dlg.cmdCancel, Qt::LeftButton);
        // OK and Cancel both close the dialog.
        EXPECT_FALSE(dlg.isVisible()) << c.name;
        EXPECT_EQ(s.FileType, c.fileType) << c.name;
        // With no count chosen, NumSensors stays 7.
        EXPECT_EQ(s.NumSensors, c.sensors) << c.name;
        EXPECT_EQ(s.InputPath, c.ok ? "/other" : "/in") << c.name;
        if (!c.ok) {
            // Cancel puts the dialog back to the saved state: the old path and the option of saved
            // type 2, F20.
            EXPECT_EQ(dlg.txtInputPath->text(), "/in");
            EXPECT_TRUE(child<QRadioButton>(dlg.fraFileType, "optF20")->isChecked());
            EXPECT_EQ(dlg.ChosenType(), c.saved);
        }
    }
}

TEST_F(ConverterWindow, SettingsFolderPickers) {
    // Opened through the main window, the dialog uses the fake folder picker.
    main->ShowConfiguration();
    frmConfiguration* dlg = main->Configuration();
    ASSERT_NE(dlg, nullptr);
    // The first picker gets "/picked", the second a cancel.
    fakes.folders.answers = {std::string("/picked"), std::nullopt};
    QTest::mouseClick(dlg->cmdBrowseInput, Qt::LeftButton);
    EXPECT_EQ(dlg->txtInputPath->text(), "/picked");
    // The history picker works though its box is hidden; its cancel leaves that box empty.
    dlg->cmdBrowseHistory->click();
    ASSERT_EQ(fakes.folders.asked.size(), 2u);
    EXPECT_EQ(fakes.folders.asked[0].title, "Select folder where input data files are located.");
    EXPECT_EQ(fakes.folders.asked[1].title, "Select folder where history files are located.");
    EXPECT_EQ(dlg->txtHistoryPath->text(), "");
}

// JILS values entered in the dialog survive the exit whatever type the open dialog is on,
// and the dialog shows them again after a reader changed the working sensor count.
TEST_F(ConverterWindow, JilsValuesEnteredAreKeptAtExit) {
    // A separate home folder for settings, so loading and saving start from nothing.
    skmtest::TempDir home;
    ConverterRunState s;
    LoadSettings(s, home.path());
    // The open dialog's type is F25, not JILS.
    s.CurrentFileType = toCode(calibdata::ConverterFileType::DynatestF25);
    frmConfiguration dlg(s.Settings);
    dlg.show();
    child<QRadioButton>(dlg.fraFileType, "optJils")->click();
    // Index 2 is 8 sensors (6 + 2); its default X-axis list is kept along with the typed radius
    // and Y axis.
    dlg.cboJILSNumSensors->setCurrentIndex(2);  // 8 sensors
    dlg.txtJILSLoadPlateRadi->setText("5.9");
    dlg.txtJILSYAxis->setText("0, 0, 0, 0, 0, 0, 0, 1");
    QTest::mouseClick(dlg.cmdOK, Qt::LeftButton);
    // A reader changing the working count after OK.
    s.Settings.NumSensors = 3;  // a file read since
    dlg.show();
    child<QRadioButton>(dlg.fraFileType, "optJils")->click();
    // Reopening JILS shows the values entered before, not the count 3.
    EXPECT_EQ(dlg.cboJILSNumSensors->currentText(), "8");
    EXPECT_EQ(dlg.txtJILSLoadPlateRadi->text(), "5.9");
    // Cancel leaves the stored values as OK left them.
    QTest::mouseClick(dlg.cmdCancel, Qt::LeftButton);
    // Saved and loaded into a fresh state, JILS (6) and every entered value survive.
    SaveSettings(s, home.path());
    ConverterRunState next;
    LoadSettings(next, home.path());
    EXPECT_EQ(next.Settings.FileType, 6);
    EXPECT_EQ(next.Settings.NumSensors, 8);
    EXPECT_EQ(next.Settings.LoadPlateRadius, "5.9");
    EXPECT_EQ(next.Settings.SensorXAxis, "0, 8, 12, 18, 24, 36, 48, 60");
    EXPECT_EQ(next.Settings.SensorYAxis, "0, 0, 0, 0, 0, 0, 0, 1");
}

// Every dialog of the converter with a folder and file names holding letters outside
// ASCII: the path stays the file system's name from the dialog (or the text box) to the
// open or write, and a box shows it as the operator knows it.
TEST_F(ConverterWindow, DialogsTakeFolderAndFileNamesWithLettersOutsideAscii) {
    // Folder and file names with letters outside ASCII.
    const fs::path folder = dir.path() / "Prüfung Straße";
    fs::create_directories(folder);
    const fs::path input = folder / "Lauf1-ä.F25";
    std::ofstream(input, std::ios::binary) << kF25;
    // The path as the operator sees it, decoded from the narrow path string as UTF-8.
    const QString shown = QString::fromUtf8(input.string().c_str());
    struct Case {
        const char* dialog;
        std::function<void()> act;
        std::function<void()> check;
    };
    // The cases share the fixture and run in order; each ends by closing its windows and hiding
    // the dialog.
    const std::vector<Case> cases = {
        {"Open (Browse)",
         [&] {
             fakes.files.openAnswers = {input.string()};
             QTest::mouseClick(openDialog()->cmdBrowse, Qt::LeftButton);
         },
         [&] {
             ASSERT_EQ(main->ReviewWindows().size(), 1u);
             EXPECT_EQ(main->ReviewWindows().back()->SourceFile(), input.string());
             EXPECT_EQ(main->Dialog()->txtFilename->text(), shown);
             // The input folder follows the chosen file's folder.
             EXPECT_EQ(state.CurrentInputPath, folder.string());
         }},
        {"a path typed in the file name box",
         [&] {
             frmDialog* d = openDialog();
             // GetDataNow converts the path typed into the file name box.
             d->txtFilename->setText(shown);
             d->GetDataNow();
         },
         [&] {
             ASSERT_EQ(main->ReviewWindows().size(), 1u);
             EXPECT_EQ(main->ReviewWindows().back()->SourceFile(), input.string());
         }},
        {"Write PDDX File",
         [&] {
             fakes.files.openAnswers = {input.string()};
             QTest::mouseClick(openDialog()->cmdBrowse, Qt::LeftButton);
             ASSERT_EQ(main->ReviewWindows().size(), 1u);
             // The output goes to another name with a non-ASCII letter in the same folder.
             fakes.files.saveAnswers = {(folder / "Ergebnis-ö.DDX").string()};
             QTest::mouseClick(main->ReviewWindows().back()->cmdWrite, Qt::LeftButton);
         },
         [&] {
             EXPECT_TRUE(fs::is_regular_file(folder / "Ergebnis-ö.DDX"));
             // The save chooser starts in the source's folder; saveAsked is cleared per case, so
             // index 0 is this case's request.
             EXPECT_EQ(fakes.files.saveAsked.at(0).initialDir, folder.string());
         }},
        {"Batch",
         [&] {
             fakes.files.openAnswers = {input.string()};
             fakes.box.answers = {plat::vbYes};
             QTest::mouseClick(openDialog()->cmdBatch, Qt::LeftButton);
         },
         [&] {
             // The output name adds "cvt" to the non-ASCII base name.
             EXPECT_TRUE(fs::is_regular_file(folder / "Lauf1-äcvt.DDX"));
             ASSERT_EQ(fakes.box.asked.size(), 2u);
             // The summary for one file says "file", singular.
             EXPECT_EQ(fakes.box.asked[1].text, "1 of 1 file converted to PDDX.");
         }},
        {"Configuration folder pickers",
         [&] {
             main->ShowConfiguration();
             frmConfiguration* c = main->Configuration();
             // One answer for each picker: input, history and configuration.
             fakes.folders.answers = {folder.string(), folder.string(), folder.string()};
             c->cmdBrowseInput->click();
             c->cmdBrowseHistory->click();
             c->cmdBrowseConfig->click();
             EXPECT_EQ(c->txtInputPath->text(), QString::fromUtf8(folder.string().c_str()));
             EXPECT_EQ(c->txtConfigPath->text(), QString::fromUtf8(folder.string().c_str()));
             // OK writes the three folders into the run state's settings.
             c->cmdOK->click();
         },
         [&] {
             EXPECT_EQ(state.Settings.InputPath, folder.string());
             EXPECT_EQ(state.Settings.HistoryPath, folder.string());
             EXPECT_EQ(state.Settings.ConfigPath, folder.string());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Clears boxes and save requests recorded by earlier cases.
        fakes.box.asked.clear();
        fakes.files.saveAsked.clear();
        c.act();
        c.check();
        // Windows are cleaned and closed so the next case starts with none.
        for (frmReview* w : main->ReviewWindows()) {
            w->setDirty(false);
            w->parentWidget()->close();
        }
        // Handles the events the closes posted before the next case starts.
        QCoreApplication::processEvents();
        // Hidden, so the next case opens the dialog afresh.
        main->Dialog()->hide();
    }
}

// The grid shows a path ("FileName") with its letters, and an edit of it keeps the file
// system's bytes; the window's title names the file the same way.
TEST_F(ConverterWindow, TheGridShowsAndEditsAPathWithLettersOutsideAscii) {
    const fs::path folder = dir.path() / "Prüfä";
    fs::create_directories(folder);
    const fs::path input = folder / "Läuf ä.F25";
    std::ofstream(input, std::ios::binary) << kF25;
    fakes.files.openAnswers = {input.string()};
    QTest::mouseClick(openDialog()->cmdBrowse, Qt::LeftButton);
    ASSERT_EQ(main->ReviewWindows().size(), 1u);
    frmReview* review = main->ReviewWindows().back();
    pdxGrid* grid = review->pdxDataGrid;
    calibdata::PDDXElement& name = element(review, "Operations Information", "FileName");
    // The FileName value holds the path's bytes as the file system gives them.
    const std::string bytes = name.Value();
    ASSERT_NE(bytes.find("Läuf ä"), std::string::npos) << bytes;
    const int row = grid->rows().RowOf(&name);
    // The grid decodes those bytes as UTF-8 for display.
    EXPECT_EQ(grid->grdItems->model()->index(row - 1, 2).data().toString(), QString::fromUtf8(bytes.c_str()));
    // The title is the file name alone.
    EXPECT_EQ(review->windowTitle(), QString::fromUtf8("Läuf ä.F25"));
    // Clean first, so the unchanged edit below can be shown to leave it clean.
    review->setDirty(false);
    // As the operator sees it, at the two screen sizes.
    grid->grdItems->scrollTo(grid->grdItems->model()->index(row - 1, 2));
    // Screenshots at 1024×768 and 1280×1024.
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
        main->resize(size);
        QApplication::processEvents();
        const QString file = skmtest::ScreenshotFolder() +
                             QStringLiteral("/velkorn_path_%1x%2.png").arg(size.width()).arg(size.height());
        EXPECT_TRUE(main->grab().save(file, "PNG")) << file.toStdString();
    }

    clickCell(review, row, 2);
    ASSERT_TRUE(grid->Editing());
    // The editor shows the same decoded text.
    EXPECT_EQ(grid->txtGrid->text(), QString::fromUtf8(bytes.c_str()));
    QTest::keyClick(grid->txtGrid, Qt::Key_Return);
    // Return with unchanged text keeps the bytes and marks nothing unsaved.
    EXPECT_EQ(name.Value(), bytes);
    EXPECT_FALSE(review->Dirty());
    clickCell(review, row, 2);
    QTest::keyClick(grid->txtGrid, Qt::Key_End);
    // insert adds at the cursor, which End moved to the end.
    grid->txtGrid->insert(QString::fromUtf8("ö"));
    QTest::keyClick(grid->txtGrid, Qt::Key_Return);
    // The appended letter is stored as UTF-8, like the rest of the path.
    EXPECT_EQ(name.Value(), bytes + "ö");
    // Other values stay Windows-1252 text.
    calibdata::PDDXElement& site = element(review, "Location Identification", "SiteName");
    clickCell(review, grid->rows().RowOf(&site), 2);
    grid->txtGrid->setText(QString::fromUtf8("Straße"));
    QTest::keyClick(grid->txtGrid, Qt::Key_Return);
    // Other fields are stored as Windows-1252, where ß is a single byte.
    EXPECT_EQ(site.Value(), "Stra\xDF" "e");
}

TEST_F(ConverterWindow, CascadePlacesTheOpenWindowsAndTheLastInFront) {
    // A window opened and closed first, so Cascade must count only open windows.
    frmReview* gone = blank();
    gone->setDirty(false);
    gone->parentWidget()->close();
    const std::vector<frmReview*> windows = {blank(), blank(), blank()};
    // All moved to one spot, so their places afterwards come from Cascade alone.
    for (frmReview* w : windows) w->parentWidget()->move(300, 200);
    child<QAction>(main.get(), "Cascade")->trigger();
    // The list keeps the opening order.
    ASSERT_EQ(main->ReviewWindows(), windows);
    // Steps of 400 twips from 10, the same along both axes.
    const int at[] = {plat::twipsToPixels(10), plat::twipsToPixels(410), plat::twipsToPixels(810)};
    for (int k = 0; k < 3; ++k) EXPECT_EQ(windows[k]->parentWidget()->pos(), QPoint(at[k], at[k])) << k;
    // Pins the conversion: 410 twips are 27 pixels.
    EXPECT_EQ(at[1], 27);
    // The last window ends up in front.
    EXPECT_EQ(main->mdiArea->activeSubWindow(), windows[2]->parentWidget());
    // The Window menu lists the open windows.
    QMenu* menu = child<QMenu>(main.get(), "Window");
    // The menu's list is built when it is about to show, so the signal is emitted by hand.
    emit menu->aboutToShow();
    QStringList titles;
    for (QAction* a : menu->actions()) titles << a->text();
    // Entries are numbered from 1 with a mnemonic, and there is a third one titled BlankPDDX.DDX.
    EXPECT_TRUE(titles.contains("&3 BlankPDDX.DDX")) << titles.join(",").toStdString();
}

TEST_F(ConverterWindow, HelpAboutAndAcknowledgements) {
    child<QAction>(main.get(), "PDDXHelp")->trigger();
    // Help Index asks the help seam for the contents of VelkornHelp.hlp.
    EXPECT_EQ(fakes.help.contents, std::vector<std::string>{"VelkornHelp.hlp"});
    plat::QtHelpService help("VelkornHelp.hlp");
    // The real help service finds a help set folder for that name.
    EXPECT_FALSE(help.helpSetFolder("VelkornHelp.hlp").isEmpty());

    child<QAction>(main.get(), "About")->trigger();
    // The about window is created on first use and kept.
    frmAbout* about = main->About();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(about->windowTitle(), "About Velkorn");
    EXPECT_EQ(about->lblVersion->text(), "Version 1.3.2");
    EXPECT_EQ(about->Label1->text(), "Velkorn");
    // Close hides it, and a second trigger shows the same window.
    QTest::mouseClick(about->cmdClose, Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
    child<QAction>(main.get(), "About")->trigger();
    EXPECT_EQ(main->About(), about) << "one about window";
    QTest::mouseClick(about->cmdAcknowledge, Qt::LeftButton);
    // The acknowledgements window likewise exists only once while open.
    frmAcknowledge* ack = about->Acknowledge();
    ASSERT_NE(ack, nullptr);
    EXPECT_EQ(ack->windowTitle(), "Velkorner Acknowledgements");
    EXPECT_EQ(ack->lblTitle->text(), "Velkorn");
    QTest::mouseClick(about->cmdAcknowledge, Qt::LeftButton);
    EXPECT_EQ(about->Acknowledge(), ack) << "one acknowledgements window";
    // OK ends the acknowledgements window with a deferred delete; sending those events carries it
    // out, after which the about window reports none.
    QTest::mouseClick(ack->cmdOK, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(about->Acknowledge(), nullptr);
}

TEST_F(ConverterWindow, ReviewWindowLayoutFollowsItsSize) {
    frmReview* review = blank();
    // Resizing the sub-window lays out the review window inside it.
    review->parentWidget()->resize(900, 600);
    // Handles the resize before geometry is read.
    QApplication::processEvents();
    const QRect g = review->pdxDataGrid->geometry();
    EXPECT_EQ(g.left(), 0);
    // The grid starts 1320 twips down.
    EXPECT_EQ(g.top(), plat::twipsToPixels(1320));
    // Widths and heights go to twips and back so rounding matches the layout: 50 twips narrower,
    // and 1320 + 450 twips shorter than the window.
    EXPECT_EQ(g.width(), plat::twipsToPixels(plat::pixelsToTwips(review->width()) - 50));
    EXPECT_EQ(g.height(), plat::twipsToPixels(plat::pixelsToTwips(review->height()) - 1320 - 450));
    EXPECT_EQ(review->cmdWrite->geometry(), QRect(552, 8, 113, 25));  // 8280, 120, 1695, 372 twips
    EXPECT_EQ(plat::fromQString(review->Label2->text()), "Highlighted fields need input or validation by user.");
}

// The main window with two review windows, rendered offscreen.
TEST_F(ConverterWindow, ScreenshotOfTheMainWindowWithTwoReviewWindows) {
    // The sample copied, plus kF25 as a second file.
    fs::copy_file(fs::path(SKM_TEST_DATA_DIR) / "converter" / "Run1.F25", dir.path() / "Run1.F25");
    write("run2.F25", kF25);
    browse("Run1.F25");
    frmReview* second = browse("run2.F25");
    ASSERT_NE(second, nullptr);
    child<QAction>(main.get(), "Cascade")->trigger();
    // Show the yellow cell of the second window.
    second->pdxDataGrid->grdItems->scrollTo(second->pdxDataGrid->grdItems->model()->index(
        rowOf(second, "Device Configuration", "DeflectionSensorYAxisDistances") - 1, 2));
    // Scrolled left so the Value column's left edge is in view.
    second->pdxDataGrid->grdItems->horizontalScrollBar()->setValue(0);
    // Lets the cascade and scrolling paint before the grab.
    QApplication::processEvents();
    // This screenshot goes to SKM_BINARY_DIR/screenshots, created if missing.
    const QDir out(QStringLiteral(SKM_BINARY_DIR "/screenshots"));
    ASSERT_TRUE(out.mkpath(QStringLiteral(".")));
    const QString file = out.filePath(QStringLiteral("velkorn_main_window.png"));
    ASSERT_TRUE(main->grab().save(file, "PNG"));
    // Reads the saved file back, so the check is on the picture as written.
    const QImage shot(file);
    ASSERT_FALSE(shot.isNull());
    // The yellow Value cell is painted.
    QTableView* view = second->pdxDataGrid->grdItems;
    const QModelIndex yIndex =
        view->model()->index(rowOf(second, "Device Configuration", "DeflectionSensorYAxisDistances") - 1, 2);
    const QRect cell = view->visualRect(yIndex);
    // A point 20 pixels into the cell at half its height, in the main window's coordinates, since
    // the grab is of the main window.
    const QPoint inside = view->viewport()->mapTo(main.get(), cell.topLeft() + QPoint(20, cell.height() / 2));
    EXPECT_EQ(shot.pixelColor(inside), QColor(255, 255, 0));
    // The captions fit their controls.
    for (QWidget* w : std::initializer_list<QWidget*>{second->cmdWrite, second->Label1, second->Label2, second->lblStatus}) {
        // Mnemonic signs take no width, so they are removed before measuring.
        QString text = w->property("text").toString().remove('&');
        EXPECT_LE(w->fontMetrics().horizontalAdvance(text), w->width()) << w->objectName().toStdString();
    }
}

// The instructions window shows a picture in its frame beside the text, drawn whole.
TEST_F(ConverterWindow, TheInstructionsShowAPictureBesideTheirText) {
    main->StartInteractive();
    frmInstructions* instructions = main->Instructions();
    ASSERT_NE(instructions, nullptr);
    // Lets the window lay out before sizes are read.
    QApplication::processEvents();
    ASSERT_NE(instructions->Image1, nullptr);
    QLabel* picture = instructions->Image1;
    EXPECT_TRUE(picture->isVisible());
    // The picture sits in Frame1.
    EXPECT_EQ(picture->parentWidget(), instructions->findChild<QWidget*>(QStringLiteral("Frame1")));
    const QImage image = picture->pixmap().toImage();
    ASSERT_FALSE(image.isNull());
    std::set<QRgb> colours;
    // Samples every third pixel; more than five colours tells a picture from a blank or flat fill.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 5u) << "a picture, not a blank";
    // Whole in its place, and not over the text.
    EXPECT_GE(picture->contentsRect().width(), image.width());
    EXPECT_GE(picture->contentsRect().height(), image.height());
    // Both rectangles in the instructions window's coordinates, so they can be compared.
    const QRect text(instructions->Text1->mapTo(instructions, QPoint(0, 0)), instructions->Text1->size());
    const QRect pic(picture->mapTo(instructions, QPoint(0, 0)), picture->size());
    EXPECT_FALSE(text.intersects(pic));
    EXPECT_TRUE(instructions->grab().save(skmtest::ScreenshotFolder() + QStringLiteral("/instructions.png"), "PNG"));
}

// Seams whose every question fails, standing for a handler that meets a failure it does
// not catch itself.
class FailingFileDialog : public plat::FileDialogService {
public:
    // Every chooser call throws, with a text that must appear in the error box.
    std::optional<std::string> open(const plat::FileDialogRequest&) override { throw std::runtime_error("open chooser failed"); }
    std::optional<std::string> save(const plat::FileDialogRequest&) override { throw std::runtime_error("save chooser failed"); }
};
// Both help calls throw the same text.
class FailingHelp : public plat::HelpService {
public:
    void showContext(const std::string&, int) override { throw std::runtime_error("help viewer failed"); }
    void showContents(const std::string&) override { throw std::runtime_error("help viewer failed"); }
};

// A handler of each kind of the converter's windows meets an exception it does not catch:
// the converter's error box says so, the windows keep what they held, and the program
// goes on taking clicks.
TEST_F(ConverterWindow, AHandlerThatThrowsIsReportedAndTheWindowsKeepTheirState) {
    struct Case {
        const char* handler;
        const char* failure;                // the exception's text
        std::function<void()> failAndKeep;  // runs the failing handler, checks what stayed
    };
    // One throwing chooser shared by the cases that need it.
    const auto failingFiles = std::make_shared<FailingFileDialog>();
    const std::vector<Case> cases = {
        {"main window: Help Index", "help viewer failed",
         [&] {
             frmReview* review = blank();
             calibdata::PDDXFile* data = review->PDDXDataSet();
             // Edited data, to show the failure leaves it as it was.
             element(review, "Location Identification", "SiteName").setValue("Route 7");
             // Replaces the help seam for this case; the loop puts the fake back afterwards.
             plat::seams().help = std::make_shared<FailingHelp>();
             child<QAction>(main.get(), "PDDXHelp")->trigger();
             EXPECT_TRUE(main->isVisible());
             ASSERT_EQ(main->ReviewWindows(), std::vector<frmReview*>{review});
             EXPECT_EQ(review->PDDXDataSet(), data);
             EXPECT_EQ(element(review, "Location Identification", "SiteName").Value(), "Route 7");
         }},
        {"main window: closing, when a review window's save fails", "save chooser failed",
         [&] {
             frmReview* review = blank();
             calibdata::PDDXFile* data = review->PDDXDataSet();
             plat::seams().fileDialog = failingFiles;
             fakes.box.answers = {plat::vbYes};
             // The failing save stops the close: close() returns false and the window stays.
             EXPECT_FALSE(main->close());
             EXPECT_TRUE(main->isVisible());
             EXPECT_EQ(closed, 0);  // the settings are not saved
             ASSERT_EQ(main->ReviewWindows(), std::vector<frmReview*>{review});
             EXPECT_EQ(review->PDDXDataSet(), data);
             EXPECT_TRUE(review->Dirty());
         }},
        {"open dialog: Browse", "open chooser failed",
         [&] {
             frmDialog* d = openDialog();
             // Type, file box and direct output are set first, so the checks show the failure
             // changed none of them.
             child<QRadioButton>(d, "optKUABFWD")->click();
             d->txtFilename->setText(QStringLiteral("/data/RUN1.FWD"));
             state.DirectOutput = true;
             plat::seams().fileDialog = failingFiles;
             QTest::mouseClick(d->cmdBrowse, Qt::LeftButton);
             EXPECT_TRUE(d->isVisible());
             EXPECT_EQ(d->txtFilename->text(), "/data/RUN1.FWD");
             EXPECT_EQ(state.CurrentFileType, 8);
             EXPECT_TRUE(state.DirectOutput);
             EXPECT_TRUE(main->ReviewWindows().empty());
         }},
        {"review window: Write PDDX File", "save chooser failed",
         [&] {
             frmReview* review = blank();
             calibdata::PDDXFile* data = review->PDDXDataSet();
             plat::seams().fileDialog = failingFiles;
             // The failed save leaves the window unsaved, with its label shown.
             QTest::mouseClick(review->cmdWrite, Qt::LeftButton);
             ASSERT_EQ(main->ReviewWindows(), std::vector<frmReview*>{review});
             EXPECT_EQ(review->PDDXDataSet(), data);
             EXPECT_TRUE(review->Dirty());
             EXPECT_TRUE(review->lblStatus->isVisible());
         }},
        {"review window: closing with Yes", "save chooser failed",
         [&] {
             frmReview* review = blank();
             calibdata::PDDXFile* data = review->PDDXDataSet();
             plat::seams().fileDialog = failingFiles;
             fakes.box.answers = {plat::vbYes};
             // The sub-window's close returns false and the review window reports itself not
             // closed.
             EXPECT_FALSE(review->parentWidget()->close());
             EXPECT_TRUE(review->parentWidget()->isVisible());
             EXPECT_FALSE(review->Closed());
             ASSERT_EQ(main->ReviewWindows(), std::vector<frmReview*>{review});
             EXPECT_EQ(review->PDDXDataSet(), data);
             EXPECT_TRUE(review->Dirty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // TearDown then SetUp give each case a fresh main window and clean fakes.
        TearDown();
        SetUp();
        fakes.box.asked.clear();
        // Answers are cleared too, so only the case's own script applies.
        fakes.box.answers.clear();
        c.failAndKeep();
        // Puts the fakes back as the seams; the empty deleter keeps the shared pointer from
        // deleting members the fixture owns.
        plat::seams().fileDialog = std::shared_ptr<plat::FileDialogService>(&fakes.files, [](auto*) {});
        plat::seams().help = std::shared_ptr<plat::HelpService>(&fakes.help, [](auto*) {});
        ASSERT_FALSE(fakes.box.asked.empty());
        // The error box is the last box asked.
        const plat::MessageBoxRequest& box = fakes.box.asked.back();
        // The exception's text between fixed lines, with the critical icon, OK only and the
        // program's name as title.
        EXPECT_EQ(box.text, std::string("The operation could not be finished:\r\n\r\n") + c.failure +
                                "\r\n\r\nNothing more of it has been done; the review windows keep their data and "
                                "Velkorn goes on.");
        EXPECT_EQ(box.icon, plat::vbCritical);
        EXPECT_EQ(box.buttons, plat::vbOKOnly);
        EXPECT_EQ(box.title, "Velkorn");  // the program's name
        // The program goes on: the next click is served.
        const std::size_t open = main->ReviewWindows().size();
        // A Blank click after the failure still opens a window.
        QTest::mouseClick(openDialog()->cmdBlank, Qt::LeftButton);
        EXPECT_EQ(main->ReviewWindows().size(), open + 1);
    }
}

// A click on Batch that reaches the dialog while a batch runs (queued before the batch, or
// the button's signal itself) starts nothing, and a close asked during the batch waits for
// its end and its summary.
TEST_F(ConverterWindow, ABatchRefusesASecondAndTheCloseWaitsForItsSummary) {
    write("RUN1.F25", kF25);
    write("RUN2.F25", kF25);
    frmDialog* d = openDialog();
    // Answers enough for two batches: the second must never ask.
    fakes.files.openAnswers = {path("RUN1.F25"), path("RUN1.F25")};
    fakes.box.answers = {plat::vbYes, plat::vbOK, plat::vbYes, plat::vbOK};
    std::atomic<bool> held{false}, released{false};
    // Holds the worker before the second file, for at most 20 seconds, until released.
    d->setBeforeBatchFile([&](std::size_t index) {
        if (index != 1) return;
        held = true;
        QElapsedTimer waited;
        waited.start();
        while (!released && waited.elapsed() < 20000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    std::size_t boxesAtClose = 0;
    // Records how many boxes had been asked when the closing step runs.
    main->setOnClose([&] {
        ++closed;
        boxesAtClose = fakes.box.asked.size();
    });
    struct MidBatch {
        bool seen = false;
        bool controlsDisabled = false;
        bool closed = false;
        bool settingsShown = false;
    } mid;
    QTimer poll;
    poll.setInterval(5);
    // Runs inside the batch's event loop and acts once, the first time the worker is held.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!held || mid.seen) return;
        mid.seen = true;
        // During a batch the Batch, Browse and Blank buttons and the type frame are disabled and
        // the main window reports a running batch.
        mid.controlsDisabled = !d->cmdBatch->isEnabled() && !d->cmdBrowse->isEnabled() && !d->cmdBlank->isEnabled() &&
                               !d->fraFileType->isEnabled() && main->BatchRunning();
        // From the batch's own event loop: a click queued on the button, the button's signal
        // itself, a close of the program and its settings dialog.
        QMetaObject::invokeMethod(d->cmdBatch, &QPushButton::click, Qt::QueuedConnection);
        // Emitting the signal bypasses the disabled button; the dialog must refuse it all the
        // same.
        emit d->cmdBatch->clicked(false);
        // The close is refused for now, and the settings dialog does not show.
        mid.closed = main->close();
        main->ShowConfiguration();
        mid.settingsShown = main->Configuration() && main->Configuration()->isVisible();
        // Released after the queued click has been delivered.
        QMetaObject::invokeMethod(&poll, [&] { released = true; }, Qt::QueuedConnection);
    });
    poll.start();
    // The click runs the whole batch before returning, with the timer firing within it.
    QTest::mouseClick(d->cmdBatch, Qt::LeftButton);
    poll.stop();

    ASSERT_TRUE(mid.seen);
    EXPECT_TRUE(mid.controlsDisabled);
    EXPECT_FALSE(mid.closed);
    EXPECT_FALSE(mid.settingsShown);
    // Only the first batch asked for a file.
    EXPECT_EQ(fakes.files.openAsked.size(), 1u);  // one batch was started
    ASSERT_EQ(fakes.box.asked.size(), 2u);        // its question and its summary
    // Both files converted though the worker was held.
    EXPECT_EQ(fakes.box.asked[1].text, "2 of 2 files converted to PDDX.");
    EXPECT_TRUE(fs::exists(dir.path() / "RUN1cvt.DDX"));
    EXPECT_TRUE(fs::exists(dir.path() / "RUN2cvt.DDX"));
    // The close asked during the batch comes once the summary has been read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed == 1; }, 5000));
    // By then two boxes had been asked: the question and the summary.
    EXPECT_EQ(boxesAtClose, 2u);
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(main->BatchRunning());
    // The buttons are enabled again after the batch.
    EXPECT_TRUE(d->cmdBatch->isEnabled());
}

// The instructions close with their Close button and with Escape wherever the focus is.
TEST_F(ConverterWindow, TheInstructionsCloseWithCloseAndEscape) {
    main->StartInteractive();
    frmInstructions* instructions = main->Instructions();
    ASSERT_NE(instructions, nullptr);
    ASSERT_TRUE(instructions->isVisible());
    EXPECT_EQ(instructions->cmdClose->text(), "&Close");
    // Close hides the instructions.
    QTest::mouseClick(instructions->cmdClose, Qt::LeftButton);
    EXPECT_FALSE(instructions->isVisible());
    // Escape is tried with the focus on the text and on the button.
    for (QWidget* focus : std::initializer_list<QWidget*>{instructions->Text1, instructions->cmdClose}) {
        // The Instructions action shows the window again.
        child<QAction>(main.get(), "InstructionPDF")->trigger();
        ASSERT_TRUE(instructions->isVisible());
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(instructions->isVisible()) << focus->objectName().toStdString();
    }
    // Escape closes only the instructions.
    EXPECT_TRUE(main->isVisible());
}

}  // namespace
