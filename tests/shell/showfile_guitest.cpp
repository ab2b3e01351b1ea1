// The important message page: its title, the message and a rich-text file, the error text
// when the file cannot be read, and its two buttons.
#include "tests/shell/PageFixture.h"
#include "tests/support/RecordingPages.h"
#include "platform/FakeSeams.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/ctrlHeader.h"
#include "shell/qt/frmShowFile.h"
#include "tests/support/TempDir.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using skmtest::Log;

namespace {

// Each test gets a fresh frmShowFile built on the fixture's ctx, registered as the fakes' showFile
// page, added to the host and shown. The controls are reached by object name, so renaming one in
// the form breaks these tests.
class ShowFileTest : public skmtest::PageFixture {
protected:
    shell::frmShowFile* page = nullptr;

    void SetUp() override {
        page = new shell::frmShowFile(ctx);
        fakes.pages.showFile = page;
        host.resize(800, 560);
        host.addPage(page);
        host.show();
        // Building and showing the page may log, so clearing here leaves only what a test's own
        // actions record.
        fakes.log.clear();
    }
    // findChild yields null for an unknown name, so a renamed label or box makes these helpers
    // crash rather than fail an expectation.
    QString title() { return page->header()->findChild<QLabel*>("lblPageTitle")->text(); }
    QString message() { return page->findChild<QPlainTextEdit*>("txtMessage")->toPlainText(); }
    QString rich() { return page->findChild<QTextEdit*>("rtbMessage")->toPlainText(); }
};

TEST_F(ShowFileTest, LoadedPageIsTitledImportantMessage) {
    EXPECT_EQ(title(), "Important Message");
    // The header label carries the page's title, while the widget's own window title keeps this
    // fixed text.
    EXPECT_EQ(page->windowTitle(), "Template");
    EXPECT_EQ(page->findChild<QPushButton*>("cmdNext")->text(), "&Next");
    EXPECT_EQ(page->findChild<QPushButton*>("cmdMainMenu")->text(), "&Main Menu");
    // Nothing is shown before a message is: no control's name stands in the boxes.
    EXPECT_EQ(message(), QString());
    EXPECT_EQ(rich(), QString());
}

TEST_F(ShowFileTest, ShowsTitleMessageAndTheRichText) {
    const fs::path file = dir.path() / "Notice.rtf";
    // A minimal RTF document: the font table, the control words and the bold group's braces must
    // all vanish from the plain text read back.
    std::ofstream(file, std::ios::binary) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Check the {\\b load cell} cable.\\par}";
    page->ShowFile(file.string(), "Before You Start", "Read this first.\r\nThen press Next.");
    EXPECT_EQ(title(), "Before You Start");
    // The "\r\n" pair of the argument reads back as a single "\n".
    EXPECT_EQ(message(), "Read this first.\nThen press Next.");
    // The check uses startsWith because the converted rich text may carry a trailing paragraph
    // break after the sentence.
    EXPECT_TRUE(rich().startsWith("Check the load cell cable.")) << rich().toStdString();
    EXPECT_EQ(host.frontPage(), nullptr);  // ShowFile itself brings nothing forward
    EXPECT_TRUE(fakes.log.empty());
}

TEST_F(ShowFileTest, AMissingFileShowsTheErrorWithItsPath) {
    const std::string missing = (dir.path() / "Missing.rtf").string();
    page->ShowFile(missing, "Notice", "The message");
    EXPECT_EQ(title(), "Notice");
    EXPECT_EQ(message(), "The message");
    const QString text = rich();
    EXPECT_TRUE(text.startsWith(QString::fromStdString("Error in retrieving file " + missing + "\n"))) << text.toStdString();
    // Something must follow the line with the path, but its wording is not fixed here.
    EXPECT_GT(text.size(), QString::fromStdString("Error in retrieving file " + missing + "\n").size());
}

TEST_F(ShowFileTest, NextResumesTheCurrentProcedureAtItsStep) {
    state->CurrentProcedure = 4;
    state->CurrentProcStep = 44;
    QTest::mouseClick(page->findChild<QPushButton*>("cmdNext"), Qt::LeftButton);
    // Procedure 4 at step 44 resumes on frmCenterRelative, and the click logs nothing else.
    EXPECT_EQ(fakes.log, (Log{"frmCenterRelative.Start"}));
}

TEST_F(ShowFileTest, MainMenuGoesBackAndClearsTheProcedureName) {
    clone.SetProcedureName("FWD Load Cell Calibration");
    QTest::mouseClick(page->findChild<QPushButton*>("cmdMainMenu"), Qt::LeftButton);
    EXPECT_EQ(fakes.log, (Log{"frmMainMenu.BringToFront"}));
    // Both the stored name and the header label are emptied.
    EXPECT_EQ(clone.GetProcedureName(), "");
    EXPECT_EQ(page->header()->findChild<QLabel*>("lblProcedureName")->text(), "");
}

}  // namespace
