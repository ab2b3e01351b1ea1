// Pages in their host with the shared header: the layout of a resized page, the header's
// setters reaching every header, its looks, the front page, the Main Menu button on a real
// page with a scripted message box, and a screenshot of a sample page.
#include "ShellSpies.h"
#include "platform/FakeSeams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/HelpViewer.h"
#include "shell/qt/Page.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/ctrlHeader.h"
#include "tests/support/DoNothingPages.h"
#include "tests/support/PageChecks.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/support/CaseRows.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <vector>
#include <memory>

using namespace shelltest;

namespace {

// A procedure page as a later subsystem would write it: controls, layout letters, handlers.
class SamplePage : public shell::Page {
public:
    // Each counter counts one hook's calls: loads for Form_Load, activations for Form_Activate,
    // unloads for Form_Unload. The host tests read them to prove a hook ran exactly once, or not
    // at all.
    int loads = 0;
    int activations = 0;
    int unloads = 0;

    // Designed at 12000 x 9000 twips, which the fixture shows at 800 x 600 pixels (15 twips a
    // pixel). The header is added first, so the page's layout records it as one control, alongside
    // the five tagged controls below.
    SamplePage(shell::ShellContext& ctx, const QString& name, const std::string& title)
        : Page(ctx, name, 12000, 9000) {
        addHeader(title);
        // shell::kTag carries the same flags as the letters "WCXYD": left, top, width, height and
        // font all scale with the page.
        addControl<QLabel>("lblInfo", 600, 1500, 6000, 600, shell::kTag, nullptr, QStringLiteral("Enter the value below."));
        auto* frame = addControl<QFrame>("fraBox", 600, 2400, 6000, 3000, shell::kTag);
        frame->setFrameShape(QFrame::Box);
        // Parented to the frame, so 300, 300 is measured from the frame's corner. It is still
        // recorded by the page's layout.
        addControl<QLineEdit>("txtValue", 300, 300, 2400, 375, shell::kTag, frame);
        // At 800 x 600 this is 640, 520, 120 x 40 pixels, and at 1600 x 1200 it is 1280, 1040, 240
        // x 80. The resize tests expect exactly these rectangles.
        addControl<QPushButton>("cmdNext", 9600, 7800, 1800, 600, shell::kTag, nullptr, QStringLiteral("&Next"));
        // "RB" keeps the right and bottom gaps, 12000 - 10800 - 1050 = 150 and 9000 - 8400 - 450 =
        // 150 twips, that is 10 pixels each. The size stays 70 x 30 pixels at any page size.
        addControl<QPushButton>("cmdCorner", 10800, 8400, 1050, 450, "RB", nullptr, QStringLiteral("&Close"));
        // With no tag the layout neither records nor moves this label.
        addControl<QLabel>("lblLoose", 600, 6000, 3000, 300, nullptr, nullptr, QStringLiteral("not laid out"));
    }

protected:
    void Form_Load() override { ++loads; }
    void Form_Activate() override { ++activations; }
    void Form_Unload() override { ++unloads; }
};

// The main menu page, as far as the header needs it.
class MenuPage : public skmtest::DoNothingMainMenu<shell::PageOf<calibdata::pages::MainMenuPage>> {
public:
    // Registered as registry.mainMenu in SetUp. Its name "frmMainMenu" is what the Main Menu
    // button tests wait to see in front.
    explicit MenuPage(shell::ShellContext& ctx) : DoNothingMainMenu(ctx, QStringLiteral("frmMainMenu"), 12000, 9000) {}
};

// Returns "<missing>" when no label has that object name, so a missing label fails the comparison
// instead of dereferencing null.
QString text(QWidget* root, const char* name) {
    auto* l = root->findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QStringLiteral("<missing>");
}

class PageTest : public testing::Test {
protected:
    // ctx refers to state, clone and registry, so those three are declared before it; members are
    // initialised in declaration order.
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    shell::Clone clone;
    calibdata::pages::Pages registry;
    shell::ShellContext ctx{*state, clone, registry, nullptr};
    shell::PageHost host;
    SamplePage* a = nullptr;
    SamplePage* b = nullptr;
    MenuPage* menu = nullptr;

    // All three pages are added before the host is shown, and only then is a brought forward.
    // Afterwards every page has loaded once, but only a has been activated.
    void SetUp() override {
        a = new SamplePage(ctx, QStringLiteral("frmSample"), "Sample Page");
        b = new SamplePage(ctx, QStringLiteral("frmOther"), "Other Page");
        menu = new MenuPage(ctx);
        registry.mainMenu = menu;
        host.resize(800, 600);  // 12000 x 9000 twips
        host.addPage(a);
        host.addPage(b);
        host.addPage(menu);
        host.show();
        host.bringToFront(a);
    }

    // The header that addHeader made in the page's constructor.
    shell::ctrlHeader* headerA() { return a->header(); }
    shell::ctrlHeader* headerB() { return b->header(); }
};


// Writing through the clone alone must update the labels of both pages' headers, with their "DAQ
// Board: ", "FWD Owner: " and "FWD Name: " prefixes. The header getters must return the bare
// values.
TEST_F(PageTest, EverySetterReachesBothHeaders) {
    clone.SetBoardName("KUSB-3116");
    clone.SetProcedureName("Load Cell Calibration");
    clone.SetFWDOwnerName("State DOT");
    clone.SetFWDName("FWD 8002-123");
    for (shell::ctrlHeader* h : {headerA(), headerB()}) {
        SCOPED_TRACE(h == headerA() ? "header A" : "header B");
        EXPECT_EQ(text(h, "lblBoardName"), "DAQ Board: KUSB-3116");
        EXPECT_EQ(text(h, "lblProcedureName"), "Load Cell Calibration");
        EXPECT_EQ(text(h, "lblFWDOwner"), "FWD Owner: State DOT");
        EXPECT_EQ(text(h, "lblFWDName"), "FWD Name: FWD 8002-123");
        EXPECT_FALSE(h->findChild<QLabel*>("lblFWDOwner")->isHidden());
        EXPECT_EQ(h->BoardName(), "KUSB-3116");
        EXPECT_EQ(h->FWDOwnerName(), "State DOT");
        EXPECT_EQ(h->FWDNameCtrl(), "FWD 8002-123");
    }
}

// A header setter writes to the clone, which passes the value on to the other page's header.
TEST_F(PageTest, WritingOneHeaderReachesTheOther) {
    headerA()->setProcedureName("Sensor Calibration");
    EXPECT_EQ(clone.GetProcedureName(), "Sensor Calibration");
    EXPECT_EQ(text(headerB(), "lblProcedureName"), "Sensor Calibration");
    headerB()->setFWDOwnerName("County");
    EXPECT_EQ(headerA()->FWDOwnerName(), "County");
    EXPECT_EQ(text(headerA(), "lblFWDOwner"), "FWD Owner: County");
}

// Before any write, the owner and FWD name labels stay hidden and the procedure label is empty.
TEST_F(PageTest, HeadersShowDesignTextsUntilTheFirstWrite) {
    // The procedure's design caption is a stand-in: with no procedure named it shows nothing.
    EXPECT_EQ(text(headerA(), "lblProcedureName"), "");
    EXPECT_TRUE(headerA()->findChild<QLabel*>("lblFWDOwner")->isHidden());
    EXPECT_TRUE(headerA()->findChild<QLabel*>("lblFWDName")->isHidden());
    EXPECT_EQ(headerA()->findChild<QPushButton*>("cmdMainMenu")->text(), "&Main Menu");
}

// The clone already holds "Simulator", so the clone's setter is skipped, as the spy sees no call.
// Header A still redraws itself, and with ReviewMode now set it shows "Review Mode". Header B is
// not redrawn and keeps the old text.
TEST_F(PageTest, SameValueSkipsCloneButRefreshesThisHeader) {
    clone.SetBoardName("Simulator");
    Log log;
    RecHeader spy(log);
    clone.RegisterHeader(&spy);
    state->ReviewMode = true;
    headerA()->setBoardName("Simulator");
    EXPECT_TRUE(log.empty());  // Clone's setter was not called
    EXPECT_EQ(text(headerA(), "lblBoardName"), "Review Mode");
    EXPECT_EQ(text(headerB(), "lblBoardName"), "DAQ Board: Simulator");  // not written
    // The spy lives on the stack, so it is removed before it goes out of scope while the clone
    // lives on.
    clone.UnregisterHeader(&spy);
}

// The first three fields are the inputs and the last three the expected text, colour and
// visibility of lblBoardName.
struct BoardLookCase {
    bool review;
    bool fieldRelative;
    const char* board;
    const char* text;
    calibdata::pages::Colour colour;
    bool visible;
};

// Names a failing row in gtest's output by board and modes.
void PrintTo(const BoardLookCase& k, std::ostream* os) {
    *os << "board " << k.board << (k.review ? ", review mode" : "") << (k.fieldRelative ? ", field relative mode" : "");
}

class BoardLabel : public PageTest, public skmtest::WithCase<BoardLookCase> {};

// The colour is checked twice: as the page colour code, and as the label palette's Window colour,
// which must equal basicColor of that code.
TEST_P(BoardLabel, ByValue) {
    const BoardLookCase& k = GetParam();
    state->ReviewMode = k.review;
    state->FieldRelativeMode = k.fieldRelative;
    clone.SetBoardName(k.board);
    for (shell::ctrlHeader* h : {headerA(), headerB()}) {
        SCOPED_TRACE(h == headerA() ? "header A" : "header B");
        auto* l = h->findChild<QLabel*>("lblBoardName");
        EXPECT_EQ(l->text(), k.text);
        EXPECT_EQ(plat::backColor(l), k.colour);
        EXPECT_EQ(l->palette().color(QPalette::Window), plat::basicColor(k.colour));
        EXPECT_EQ(!l->isHidden(), k.visible);
    }
}

// Review mode replaces the board text with "Review Mode" on red. Field relative mode keeps the
// text but hides the label.
const BoardLookCase kBoardLabelCases[] = {BoardLookCase{false, false, "KUSB-3116", "DAQ Board: KUSB-3116",
                                                       calibdata::pages::ColourWindowBackground, true},
                                         BoardLookCase{true, false, "No Board: Review", "Review Mode",
                                                       calibdata::pages::ColourRed, true},
                                         BoardLookCase{false, true, "Monthly Cal", "DAQ Board: Monthly Cal",
                                                       calibdata::pages::ColourWindowBackground, false}};

INSTANTIATE_TEST_SUITE_P(Header, BoardLabel, skmtest::rowsOf(kBoardLabelCases),
                         (skmtest::namedBy<BoardLookCase, skmtest::CaseName>));

// The owner and name labels are coloured when they are written, from the board held at that
// moment. With "Simulator" the owner is light orange, and a later board change alone leaves it so.
// The FWD name written after "KUSB-3116" gets the window background. An empty owner hides its
// label.
TEST_F(PageTest, OwnerAndNameLooksFollowTheBoardAtTheTimeOfWriting) {
    clone.SetBoardName("Simulator");
    clone.SetFWDOwnerName("State DOT");
    auto* owner = headerB()->findChild<QLabel*>("lblFWDOwner");
    EXPECT_EQ(plat::backColor(owner), calibdata::pages::ColourLightOrange);
    clone.SetBoardName("KUSB-3116");
    EXPECT_EQ(plat::backColor(owner), calibdata::pages::ColourLightOrange);  // only the next write changes it
    clone.SetFWDName("FWD 1");
    EXPECT_EQ(plat::backColor(headerB()->findChild<QLabel*>("lblFWDName")), calibdata::pages::ColourWindowBackground);
    clone.SetFWDOwnerName("");
    EXPECT_TRUE(owner->isHidden());
}

// Markup and ampersands in values must reach the screen as literal text, so every header label
// uses Qt::PlainText.
TEST_F(PageTest, NamesAreShownAsTheyAreNotAsMarkup) {
    clone.SetFWDOwnerName("<b>Roads</b> & Bridges");
    headerA()->setPageTitle("<i>Setup</i>");
    for (const char* name : {"lblBoardName", "lblFWDOwner", "lblFWDName", "lblPageTitle", "lblProcedureName"})
        EXPECT_EQ(headerA()->findChild<QLabel*>(name)->textFormat(), Qt::PlainText) << name;
    EXPECT_EQ(text(headerB(), "lblFWDOwner"), "FWD Owner: <b>Roads</b> & Bridges");
}

// The title comes from addHeader in each page's constructor and is not shared through the clone,
// so setting B's title leaves A's alone.
TEST_F(PageTest, PageTitleBelongsToOneHeader) {
    EXPECT_EQ(headerA()->PageTitle(), "Sample Page");
    EXPECT_EQ(text(headerA(), "lblPageTitle"), "Sample Page");
    headerB()->setPageTitle("Prerequisites");
    EXPECT_EQ(text(headerB(), "lblPageTitle"), "Prerequisites");
    EXPECT_EQ(text(headerA(), "lblPageTitle"), "Sample Page");
}

// Both loads happened during SetUp. Activation happens only when the front page changes. A name
// that matches no page returns false and keeps the front page.
TEST_F(PageTest, HostKnowsTheFrontPageAndActivatesOnlyOnChange) {
    EXPECT_EQ(host.frontPageName(), "frmSample");
    EXPECT_EQ(a->loads, 1);
    EXPECT_EQ(b->loads, 1);
    EXPECT_EQ(a->activations, 1);
    EXPECT_EQ(b->activations, 0);
    EXPECT_TRUE(host.bringToFront(QStringLiteral("frmOther")));
    EXPECT_EQ(host.frontPage(), b);
    EXPECT_TRUE(b->isFront());
    EXPECT_EQ(b->activations, 1);
    host.bringToFront(b);
    EXPECT_EQ(b->activations, 1);
    EXPECT_FALSE(host.bringToFront(QStringLiteral("frmNowhere")));
    EXPECT_EQ(host.frontPageName(), "frmOther");
    a->bringToFront();
    EXPECT_EQ(host.frontPageName(), "frmSample");
    EXPECT_EQ(host.pages().size(), 3u);
    EXPECT_EQ(host.page(QStringLiteral("frmMainMenu")), menu);
}

// A page whose activation may bring another page forward.
class ActivatingPage : public shell::Page {
public:
    // Writes "begins" and "ends" around the hook, so a nested activation would show up in the log
    // as two "begins" in a row.
    ActivatingPage(shell::ShellContext& ctx, const QString& name, std::vector<std::string>& log)
        : Page(ctx, name, 12000, 9000), log_(log) {}
    // Runs inside Form_Activate; the tests use it to bring another page forward from there.
    std::function<void()> onActivate;

protected:
    void Form_Activate() override {
        log_.push_back(objectName().toStdString() + " begins");
        if (onActivate) onActivate();
        log_.push_back(objectName().toStdString() + " ends");
    }
    void Form_Deactivate() override {
        if (logDeactivation) log_.push_back(objectName().toStdString() + " leaves");
    }

public:
    // Off by default, so the first activation test logs activations only.
    bool logDeactivation = false;

protected:

private:
    // Belongs to the test that builds the page.
    std::vector<std::string>& log_;
};

// A bringToFront issued during an activation takes effect only after the current activation ends,
// and frontPageChanged names only the page that finally stays in front.
TEST_F(PageTest, AnActivationThatBringsAnotherPageForwardDoesNotNest) {
    std::vector<std::string> log;
    auto* p1 = new ActivatingPage(ctx, QStringLiteral("frmOne"), log);
    auto* p2 = new ActivatingPage(ctx, QStringLiteral("frmTwo"), log);
    auto* p3 = new ActivatingPage(ctx, QStringLiteral("frmThree"), log);
    for (shell::Page* p : {static_cast<shell::Page*>(p1), static_cast<shell::Page*>(p2), static_cast<shell::Page*>(p3)})
        host.addPage(p);
    std::vector<QString> announced;
    QObject::connect(&host, &shell::PageHost::frontPageChanged,
                     [&](shell::Page* p) { announced.push_back(p->objectName()); });

    // Chain: activating p1 brings p2 forward, and activating p2 brings p3 forward. Each activation
    // must end before the next begins.
    p1->onActivate = [&] { host.bringToFront(p2); };
    p2->onActivate = [&] { host.bringToFront(p3); };
    host.bringToFront(p1);
    EXPECT_EQ(log, (std::vector<std::string>{"frmOne begins", "frmOne ends", "frmTwo begins", "frmTwo ends",
                                             "frmThree begins", "frmThree ends"}));
    EXPECT_EQ(host.frontPage(), p3);
    EXPECT_FALSE(p3->isHidden());
    EXPECT_TRUE(p1->isHidden());
    EXPECT_EQ(announced, (std::vector<QString>{QStringLiteral("frmThree")})) << "only the page in front is named";

    // A page brought forward and left behind again before its turn is not activated.
    log.clear();
    announced.clear();
    // p2 is superseded by p3 before p1's activation returns, so p2 is never activated.
    p1->onActivate = [&] {
        host.bringToFront(p2);
        host.bringToFront(p3);
    };
    host.bringToFront(p1);
    EXPECT_EQ(log, (std::vector<std::string>{"frmOne begins", "frmOne ends", "frmThree begins", "frmThree ends"}));
    EXPECT_EQ(host.frontPage(), p3);
    EXPECT_EQ(announced, (std::vector<QString>{QStringLiteral("frmThree")}));

    // An activation that fails leaves the host able to activate the next page.
    log.clear();
    // The exception leaves bringToFront with p1 already in front. The next call must still
    // activate normally rather than be treated as nested.
    p1->onActivate = [] { throw std::runtime_error("activation failed"); };
    EXPECT_THROW(host.bringToFront(p1), std::runtime_error);
    EXPECT_EQ(host.frontPage(), p1);
    // Cleared so that activating p2 does not bring p3 forward again.
    p2->onActivate = nullptr;
    host.bringToFront(p2);
    EXPECT_EQ(log.back(), "frmTwo ends");
    EXPECT_EQ(host.frontPage(), p2);
}

// The host shows only the front page; a and menu are hidden behind it.
TEST_F(PageTest, OnlyTheFrontPageIsShown) {
    EXPECT_FALSE(a->isHidden());
    EXPECT_TRUE(b->isHidden());
    EXPECT_TRUE(menu->isHidden());
    b->bringToFront();
    EXPECT_TRUE(a->isHidden());
    EXPECT_FALSE(b->isHidden());
    // a page added later waits behind the front page
    auto* late = new SamplePage(ctx, QStringLiteral("frmLate"), "Late Page");
    host.addPage(late);
    EXPECT_TRUE(late->isHidden());
    EXPECT_EQ(host.frontPageName(), "frmOther");
    EXPECT_EQ(late->activations, 0);
}

// Every header carries "&Main Menu": with the pages behind shown as well, Alt+M would be
// ambiguous and only move the focus.
TEST_F(PageTest, MnemonicPressesTheButtonOfTheFrontPage) {
    // Replaces the message box with fakes.box for this scope, recording questions instead of
    // showing them.
    plat::ScopedFakeSeams fakes;
    state->CurrentProcStep = 0;  // no step: leaves without a question
    // Key presses reach the focus widget only once the window is active.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    b->bringToFront();
    ASSERT_NE(host.focusWidget(), nullptr);
    // Sent to whatever has focus on b. Only b's button may answer, because the other pages are
    // hidden.
    QTest::keyClick(host.focusWidget(), Qt::Key_M, Qt::AltModifier);
    // a mnemonic presses the button briefly before it clicks
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.frontPageName() == "frmMainMenu"; }, 2000));
    EXPECT_EQ(host.frontPageName(), "frmMainMenu");
    // Leaving for the main menu requests a stop, and with no step under way no question is asked.
    EXPECT_TRUE(state->StopRequested);
    EXPECT_TRUE(fakes.box.asked.empty());
}

// Resizing the host also resizes b while it is hidden. Its controls are checked once it comes
// forward: the header is 990 twips = 66 pixels high at 800 x 600, so it is 132 pixels at double
// size.
TEST_F(PageTest, PageBehindFollowsTheSizeWhenBroughtForward) {
    host.resize(1600, 1200);
    EXPECT_EQ(b->size(), QSize(1600, 1200));
    b->bringToFront();
    EXPECT_EQ(b->findChild<QPushButton*>("cmdNext")->geometry(), QRect(1280, 1040, 240, 80));
    EXPECT_EQ(b->header()->geometry(), QRect(0, 0, 1600, 132));
    EXPECT_EQ(b->header()->findChild<QLabel*>("lblPageTitle")->geometry(), QRect(464, 0, 912, 66));
    // With b in front, shrinking the host lays it out again at once, back to 640, 520, 120 x 40.
    host.resize(800, 600);
    EXPECT_EQ(b->findChild<QPushButton*>("cmdNext")->geometry(), QRect(640, 520, 120, 40));
}

// The header's labels stay apart whatever size the page takes, with long values in them:
// the board's name, the owner and the FWD on the left, the title and procedure in the middle.
TEST_F(PageTest, HeaderLabelsDoNotOverlapAtAnySize) {
    state->ReviewMode = false;
    clone.SetBoardName("KUSB-3108 (emulated)");
    clone.SetFWDOwnerName("Model Roads Agency");
    clone.SetFWDName("8002-241");
    clone.SetProcedureName("FWD Load Cell Calibration");
    // 1024 x 980 and 1280 x 1000 scale width and height by different ratios, so each label's
    // position and its font grow by different amounts.
    const QSize sizes[] = {{800, 600}, {1024, 700}, {1280, 950}, {1280, 1000}, {1600, 1200}, {1024, 980}};
    for (QSize size : sizes) {
        host.resize(size);
        // Lets pending resize and layout events run before the labels are measured.
        QApplication::processEvents();
        for (QLabel* l : headerA()->findChildren<QLabel*>())
            EXPECT_TRUE(headerA()->rect().contains(l->geometry())) << l->objectName().toStdString() << " leaves the band";
        for (const std::string& why : skmtest::OverlappingLabels(headerA()))
            ADD_FAILURE() << size.width() << "x" << size.height() << ": " << why;
    }
    host.resize(800, 600);
}

// Width and Height convert pixels to twips at 15 a pixel: 800 pixels gives 12000 and the 66 pixel
// header gives 990. Both double at 1600 x 1200.
TEST_F(PageTest, HeaderReportsItsSizeInTwips) {
    EXPECT_EQ(headerA()->Width(), 12000);
    EXPECT_EQ(headerA()->Height(), 990);
    host.resize(1600, 1200);
    EXPECT_EQ(headerA()->Width(), 24000);
    EXPECT_EQ(headerA()->Height(), 1980);
}

// Tab and Backtab must cycle through b's controls and never reach the hidden pages. Each round
// takes one step forward, then back and forward, then one more step forward.
TEST_F(PageTest, KeyboardStaysOnTheFrontPage) {
    host.activateWindow();
    host.bringToFront(b);
    QWidget* first = host.focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(b->isAncestorOf(first));
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(host.focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(b->isAncestorOf(host.focusWidget())) << i;
        QTest::keyClick(host.focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(host.focusWidget(), Qt::Key_Tab);
        QTest::keyClick(host.focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(b->isAncestorOf(host.focusWidget())) << i;
    }
}

TEST_F(PageTest, LayoutRecordsPageControlsNotTheHeadersOwn) {
    // header, lblInfo, fraBox, txtValue (inside the frame), cmdNext, cmdCorner; lblLoose has no tag
    EXPECT_EQ(a->layout().RecordedControls().size(), 6u);
    // The header keeps its own layout for its six controls, while the page's layout counts the
    // header as just one.
    EXPECT_EQ(headerA()->layout().RecordedControls().size(), 6u);
}

// findChildren is recursive, so header labels and the control inside the frame are included. Every
// widget's design geometry and font size are taken before any resize.
TEST_F(PageTest, DoubleSizeAndBackRestoresEveryControl) {
    std::map<QWidget*, QRect> design;
    std::map<QWidget*, double> fonts;
    const QList<QWidget*> all = a->findChildren<QWidget*>();
    for (QWidget* w : all) {
        design[w] = w->geometry();
        fonts[w] = w->font().pointSizeF();
    }
    auto* next = a->findChild<QPushButton*>("cmdNext");
    auto* corner = a->findChild<QPushButton*>("cmdCorner");
    auto* title = headerA()->findChild<QLabel*>("lblPageTitle");

    host.resize(1600, 1200);
    EXPECT_EQ(a->size(), QSize(1600, 1200));
    EXPECT_EQ(b->size(), QSize(1600, 1200));
    EXPECT_EQ(next->geometry(), QRect(1280, 1040, 240, 80));
    EXPECT_EQ(next->font().pointSizeF(), 16.0);  // 8.25 recorded as 8, doubled
    // 1600 - 10 - 70 keeps the 10 pixel right gap and 1200 - 10 - 30 the bottom gap, at the
    // unchanged 70 x 30 size.
    EXPECT_EQ(corner->geometry(), QRect(1600 - 10 - 70, 1200 - 10 - 30, 70, 30));  // right and bottom gaps kept
    EXPECT_EQ(headerA()->geometry(), QRect(0, 0, 1600, 132));  // stretched, height in proportion
    // Twice the 800 x 600 design, which is 232, 0, 456 x 33.
    EXPECT_EQ(title->geometry(), QRect(464, 0, 912, 66));
    EXPECT_EQ(title->font().pointSizeF(), 32.0);  // 15.75 recorded as 16, doubled

    // Shrinking back must restore the recorded design exactly, so rounding at double size must not
    // accumulate.
    host.resize(800, 600);
    for (QWidget* w : all) {
        SCOPED_TRACE(w->objectName().toStdString());
        const QString n = w->objectName();
        if (n == "lblBoardName" || n == "lblFWDOwner" || n == "lblFWDName") {
            // sized to their text: only the place and height are the layout's
            EXPECT_EQ(w->pos(), design[w].topLeft());
            EXPECT_EQ(w->height(), design[w].height());
        } else {
            EXPECT_EQ(w->geometry(), design[w]);
        }
    }
    EXPECT_EQ(next->font().pointSizeF(), 8.0);
    EXPECT_EQ(title->font().pointSizeF(), 16.0);
}

// Mid-procedure, the button asks first with the fake box's queued answer, Yes. Leaving then brings
// the main menu forward, requests a stop and clears the procedure name in every header.
TEST_F(PageTest, MainMenuButtonAsksAndLeavesForTheMainMenu) {
    plat::ScopedFakeSeams fakes;
    fakes.box.answers.push_back(plat::vbYes);
    state->CurrentProcStep = calibdata::StepCode::SensorRefDrops;
    state->ReviewMode = true;
    clone.SetProcedureName("Deflection Sensor Calibration");

    QTest::mouseClick(headerA()->findChild<QPushButton*>("cmdMainMenu"), Qt::LeftButton);

    ASSERT_EQ(fakes.box.asked.size(), 1u);
    EXPECT_EQ(fakes.box.asked[0].title, "Return to Main Menu");
    EXPECT_EQ(fakes.box.asked[0].text,
              "Do you really want to go to the MainMenu?\r\n\r\n"
              "If you click yes, you will lose the data from this calibration trial.\r\n\r\n"
              "No data for any previous trials will be lost.");
    EXPECT_EQ(fakes.box.asked[0].buttons, plat::vbYesNo);
    EXPECT_EQ(fakes.box.asked[0].defaultButton, plat::vbDefaultButton2);
    EXPECT_EQ(fakes.box.asked[0].icon, plat::vbExclamation);
    EXPECT_EQ(host.frontPageName(), "frmMainMenu");
    EXPECT_TRUE(state->StopRequested);
    EXPECT_EQ(text(headerA(), "lblProcedureName"), "");
    EXPECT_EQ(text(headerB(), "lblProcedureName"), "");
}

// Answering No keeps the page in front, requests no stop and leaves the procedure name shared
// through the clone in place.
TEST_F(PageTest, MainMenuButtonAnsweredNoStaysOnThePage) {
    plat::ScopedFakeSeams fakes;
    fakes.box.answers.push_back(plat::vbNo);
    state->CurrentProcStep = calibdata::StepCode::LoadCellDrops;
    clone.SetProcedureName("Load Cell Calibration");
    QTest::mouseClick(headerA()->findChild<QPushButton*>("cmdMainMenu"), Qt::LeftButton);
    EXPECT_EQ(fakes.box.asked.size(), 1u);
    EXPECT_EQ(host.frontPageName(), "frmSample");
    EXPECT_FALSE(state->StopRequested);
    EXPECT_EQ(text(headerB(), "lblProcedureName"), "Load Cell Calibration");
}

TEST_F(PageTest, ScreenshotOfSamplePage) {
    state->ReviewMode = false;
    clone.SetBoardName("Simulator");
    clone.SetFWDOwnerName("State DOT");
    clone.SetFWDName("FWD 8002-123");
    clone.SetProcedureName("Load Cell Calibration");
    const QString path = skmtest::ScreenshotFolder() + QStringLiteral("/shell_sample_page.png");
    // The grab is saved and read back, so the check covers the written file rather than the grab
    // in memory.
    const QImage shot = host.grab().toImage();
    ASSERT_TRUE(shot.save(path));
    const QImage back(path);
    ASSERT_EQ(back.size(), QSize(800, 600));
    // The owner label is painted light orange.
    auto* owner = headerA()->findChild<QLabel*>("lblFWDOwner");
    // One pixel inside the owner label's corner, mapped into the host's coordinates, which are the
    // image's coordinates.
    const QPoint inside = owner->mapTo(&host, QPoint(1, 1));
    // With board "Simulator" written before the owner, the owner label gets light orange, as in
    // OwnerAndNameLooksFollowTheBoardAtTheTimeOfWriting.
    EXPECT_EQ(back.pixelColor(inside), QColor(255, 192, 128));
}

// The program's help pages are built in: the viewer finds the program's help set by the
// help file's name and shows the About topic and the contents.
TEST(HelpPages, AreBuiltInAndFoundByTheHelpFileName) {
    // Only the help file's name is used to locate the help set, which lives in Qt resources under
    // ":/help/SkellmarHelp/".
    plat::QtHelpService help("C:\\Skellmar\\SkellmarHelp.hlp");
    // Context number 100 maps to resource page 100.html; an empty note means the topic was found.
    help.showContext("", 100);
    ASSERT_NE(help.viewer(), nullptr);
    EXPECT_EQ(help.viewer()->currentPage(), ":/help/SkellmarHelp/100.html");
    EXPECT_EQ(help.viewer()->note(), "");
    help.showContext("", 8);
    EXPECT_EQ(help.viewer()->currentPage(), ":/help/SkellmarHelp/8.html");
    help.showContents("");
    EXPECT_EQ(help.viewer()->currentPage(), ":/help/SkellmarHelp/index.html");
    // The resource paths must exist, proving the pages are compiled into the program.
    for (const char* page : {"index.html", "100.html", "8.html", "pages.html", "messages.html"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/SkellmarHelp/") + QLatin1String(page))) << page;
}


// Enter presses the focused button, else the page's default button; the unload step runs
// once for every page when the main window closes them.
TEST_F(PageTest, EnterPressesTheFocusedButtonElseTheDefaultOne) {
    // Clicks are counted through the clicked signal, so the test counts presses however they
    // arrive.
    auto* next = a->findChild<QPushButton*>("cmdNext");
    auto* corner = a->findChild<QPushButton*>("cmdCorner");
    auto* value = a->findChild<QLineEdit*>("txtValue");
    int nextClicks = 0, cornerClicks = 0;
    QObject::connect(next, &QPushButton::clicked, [&] { ++nextClicks; });
    QObject::connect(corner, &QPushButton::clicked, [&] { ++cornerClicks; });
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));

    value->setFocus();
    QTest::keyClick(value, Qt::Key_Return);
    // Return in a line edit with no default button on the page presses nothing.
    EXPECT_EQ(nextClicks + cornerClicks, 0) << "no default button yet";
    a->setDefaultButton(next);
    EXPECT_TRUE(next->isDefault());
    value->setFocus();
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_EQ(nextClicks, 1);
    corner->setFocus();
    // Key_Enter is the keypad key. A focused button takes it, and the default button is not
    // pressed too.
    QTest::keyClick(corner, Qt::Key_Enter);
    EXPECT_EQ(cornerClicks, 1) << "a focused button takes the key";
    EXPECT_EQ(nextClicks, 1);
    // Moving the default to corner clears next's default state.
    a->setDefaultButton(corner);
    EXPECT_FALSE(next->isDefault());
    corner->hide();
    value->setFocus();
    QTest::keyClick(value, Qt::Key_Return);
    // corner is the default but hidden, so Return presses nothing.
    EXPECT_EQ(cornerClicks, 1) << "a hidden default button is not pressed";
}

TEST_F(PageTest, UnloadRunsOncePerPage) {
    // The second call must not run any page's Form_Unload again.
    host.UnloadPages();
    host.UnloadPages();
    EXPECT_EQ(a->unloads, 1);
    EXPECT_EQ(b->unloads, 1);
}


// A page leaving the front logs "leaves" before the next page logs "begins"; a is front from
// SetUp, so p1's first activation logs no deactivation.
TEST_F(PageTest, ThePageThatLeavesTheFrontIsDeactivatedBeforeTheNextIsActivated) {
    std::vector<std::string> log;
    auto* p1 = new ActivatingPage(ctx, QStringLiteral("frmOne"), log);
    auto* p2 = new ActivatingPage(ctx, QStringLiteral("frmTwo"), log);
    host.addPage(p1);
    host.addPage(p2);
    p1->logDeactivation = p2->logDeactivation = true;
    host.bringToFront(p1);
    host.bringToFront(p1);  // already in front: neither deactivated nor activated again
    host.bringToFront(p2);
    EXPECT_EQ(log, (std::vector<std::string>{"frmOne begins", "frmOne ends", "frmOne leaves", "frmTwo begins",
                                             "frmTwo ends"}));
}

}  // namespace
