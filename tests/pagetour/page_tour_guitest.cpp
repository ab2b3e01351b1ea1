// A tour of every page and panel state an operator can reach in both programs, at the
// design size, in a 1024x768 and in a 1280x1024 window: each is saved as a screenshot (the
// folder is printed) and checked as a person sees it: captions and texts whole, labels not
// cut by their neighbours, no control covered by a sibling drawn above it except by a frame
// the page opens over it on purpose, such frames opaque, and the colours the page set
// drawn as set. The calibration program's windows stand where the program puts them, on a
// 1280x1024 or a 1024x768 screen: no other window of the program lies over what the
// operator reads or uses on the page in front, whenever one opens and at every look.
#include "calibdata/ConverterLink.h"
#include "calibdata/Dispatcher.h"
#include "converter/qt/frmAbout.h"
#include "converter/qt/frmConfiguration.h"
#include "converter/qt/frmMain.h"
#include "converter/qt/frmReview.h"
#include "platform/FakeSeams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "programs/skellmar/SkellmarApp.h"
#include "shell/qt/Page.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/frmMaster.h"
#include "tests/endtoend/Operator.h"
#include "tests/programs/skellmar/ProgramFixture.h"
#include "tests/relative/FieldTrialFile.h"
#include "tests/relative/RelativeFile.h"
#include "tests/support/GridChecks.h"
#include "tests/support/PageChecks.h"
#include "tests/support/OffscreenScreens.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextBoxChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <QPainter>
#include <QScreen>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// Frames that pages open over other controls on purpose (a detail panel, the ANOVA results,
// a deletion choice, an error message, the wait note).
// The JILS help panel is none of them: it opens where it covers nothing.
const std::set<QString> kOverFrames = {
    QStringLiteral("fraCalCentersID"), QStringLiteral("fraLoadCell"),   QStringLiteral("fraAccelerometer"),
    QStringLiteral("fraANOVA"),        QStringLiteral("fraDelRefCal"),  QStringLiteral("fraDelLCTrails"),
    QStringLiteral("fraMessage"),      QStringLiteral("txtPleaseWait"),
};

// Boxes whose every line the operator reads at a glance: the main menu's status.
const std::set<QString> kWholeTextBoxes = {
    QStringLiteral("txtCertStatus"), QStringLiteral("txtLoadCellStatus"), QStringLiteral("txtSensorStatus")};

const QSize kDesignWindow(1024, 768);  // a common window: the converter's, the road's start
const QSize kLargeWindow(1280, 1024);

// Saves the picture of `window` as <folder>/<name>.png and checks what `root` shows in it.
void Look(QWidget* window, QWidget* root, const QString& name) {
    QApplication::processEvents();
    const QString file = skmtest::ScreenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    const QImage shot = window->grab().toImage();
    EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();
    const std::string where = name.toStdString() + ": ";
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() == 0 || w->height() == 0) continue;
        // A control the window's edge cuts off is not looked at (a page larger than its window).
        const QRect onWindow(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(onWindow)) continue;
        for (const QString& why : {skmtest::CaptionMisfit(w), skmtest::TextMisfit(w)})
            if (!why.isEmpty()) ADD_FAILURE() << where << skmtest::nameOf(w) << " " << why.toStdString();
        if (auto* box = qobject_cast<QPlainTextEdit*>(w); box && kWholeTextBoxes.count(w->objectName()))
            if (const QString why = skmtest::TextBoxCut(box); !why.isEmpty())
                ADD_FAILURE() << where << skmtest::nameOf(w) << " " << why.toStdString();
        if (kOverFrames.count(w->objectName()) && qobject_cast<QGroupBox*>(w)) {
            const std::string why = skmtest::FrameOpacity(shot, w);
            if (!why.empty()) ADD_FAILURE() << where << why;
        }
    }
    for (const std::string& why : skmtest::CoveredControls(root, kOverFrames)) ADD_FAILURE() << where << why;
    for (const std::string& why : skmtest::OverlappingLabels(root, kOverFrames)) ADD_FAILURE() << where << why;
    for (const std::string& why : skmtest::ColoursNotDrawn(shot, root)) ADD_FAILURE() << where << why;
}

// A picture of `screen` as the operator sees it: each visible window of the program at its
// place, framed, the main window first.
QImage ScreenPicture(QScreen* screen) {
    QImage picture(screen->geometry().size(), QImage::Format_RGB32);
    picture.fill(QColor(40, 60, 90));
    QPainter painter(&picture);
    std::vector<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->screen() == screen && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            windows.push_back(w);
    std::stable_partition(windows.begin(), windows.end(), [](QWidget* w) { return qobject_cast<QMainWindow*>(w) != nullptr; });
    for (QWidget* w : windows) {
        const QRect frame = w->frameGeometry().translated(-screen->geometry().topLeft());
        painter.fillRect(frame, QColor(90, 90, 90));
        painter.drawPixmap(w->geometry().topLeft() - screen->geometry().topLeft(), w->grab());
    }
    return picture;
}

// Watches the calibration program's other windows: each time one opens, and each time a
// control of the main window shows while one is open, what they cover on the main window is
// checked; the screen is saved once for each page and window.
class WindowWatch : public QObject {
public:
    WindowWatch(QMainWindow& main, shell::PageHost& host) : main_(main), host_(host) { qApp->installEventFilter(this); }
    ~WindowWatch() override { qApp->removeEventFilter(this); }
    int opened = 0;
    std::vector<std::string> faults;

    // What lies over the main window now, named by `when`; each fault once.
    void check(const std::string& when) {
        for (const std::string& why : skmtest::CoveredByOtherWindows(&main_))
            if (seen_.insert(why).second) faults.push_back(when + ": " + why);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() != QEvent::Show || !w || w == &main_ || w->windowType() == Qt::Popup ||
            w->windowType() == Qt::ToolTip)
            return false;
        const QString page = host_.frontPageName();
        const QString screen = main_.screen()->name();
        if (!w->isWindow()) {
            if (w->window() == &main_ && otherWindowOpen())
                check(page.toStdString() + " showed " + skmtest::nameOf(w) + " on " + screen.toStdString());
            return false;
        }
        ++opened;
        check(w->windowTitle().toStdString() + " opened over " + page.toStdString() + " on " + screen.toStdString());
        const QString shot = page + QStringLiteral("_with_") + w->objectName() + QLatin1Char('_') + screen;
        if (saved_.insert(shot).second) {
            QApplication::processEvents();
            ScreenPicture(main_.screen()).save(skmtest::ScreenshotFolder() + QLatin1Char('/') + shot + QStringLiteral(".png"), "PNG");
        }
        return false;
    }

private:
    bool otherWindowOpen() const { return !skmtest::OtherWindows(&main_).empty(); }

    QMainWindow& main_;
    shell::PageHost& host_;
    std::set<QString> saved_;
    std::set<std::string> seen_;
};

// Clicks a button where the mouse clicks it (an option button or check box on its box).
void Click(QWidget* root, const char* name) {
    auto* b = root->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << name;
    const QPoint at = skmtest::ClickPoint(b);
    // The click goes where the window's pointer lands, so that a control covered there
    // does not get it.
    QWidget* window = b->window();
    const QPoint onWindow = b->mapTo(window, at);
    QWidget* target = window->childAt(onWindow);
    ASSERT_TRUE(target == b || b->isAncestorOf(target))
        << name << " cannot be clicked: " << (target ? skmtest::nameOf(target) : std::string("nothing")) << " lies over it";
    QTest::mouseClick(b, Qt::LeftButton, {}, at);
    QApplication::processEvents();
}

// The calibration program with its window at the pages' design size or larger.
class SkellmarTour {
public:
    SkellmarTour(skellmar::SkellmarApp& app) : app_(app) {}
    shell::PageHost& host() { return *app_.master().host(); }
    shell::Page* page(const char* name) { return host().page(QString::fromLatin1(name)); }
    QString front() { return host().frontPageName(); }
    void window(QSize size) {
        app_.master().resize(size);
        QApplication::processEvents();
    }
    // The window sized so that the pages have their design size.
    void designSize() {
        shell::Page* p = host().frontPage();
        window(p->designSizePixels() + (app_.master().size() - host().size()));
    }
    // The page in front at its design size and in a 1024x768 and a 1280x1024 window, named
    // <page>[_<state>]_design, _1024x768 or _1280x1024; then the window where the program
    // puts it again, with nothing of the program's other windows over the page.
    void look(const QString& state = {}) {
        shell::Page* p = host().frontPage();
        ASSERT_NE(p, nullptr);
        QString name = p->objectName();
        if (!state.isEmpty()) name += QLatin1Char('_') + state;
        for (QSize size : {kLargeWindow, kDesignWindow}) {
            window(size);
            const QString suffix = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
            Look(&app_.master(), p, name + suffix);
            lookAtGrids(p, name + suffix);
        }
        designSize();
        EXPECT_EQ(host().size(), p->designSizePixels());
        Look(&app_.master(), p, name + QStringLiteral("_design"));
        lookAtGrids(p, name + QStringLiteral("_design"));
        placed();
        for (const std::string& why : skmtest::CoveredByOtherWindows(&app_.master()))
            ADD_FAILURE() << name.toStdString() << ": " << why;
    }
    // The main window where the program puts it on its screen.
    void placed() {
        app_.master().PlaceOnScreen();
        QApplication::processEvents();
    }
    void onScreen(QScreen* screen) {
        app_.master().setScreen(screen);
        placed();
    }
    // Looks at a page and brings back the page that was in front, where the road goes on.
    void show(const char* name, const QString& state = {}) {
        shell::Page* before = host().frontPage();
        host().bringToFront(page(name));
        QApplication::processEvents();
        look(state);
        if (before) host().bringToFront(before);
        QApplication::processEvents();
    }

private:
    void lookAtGrids(QWidget* page, const QString& name) {
        for (const std::string& why : skmtest::GridsHidingRows(page))
            ADD_FAILURE() << name.toStdString() << ": " << why;
    }

    skellmar::SkellmarApp& app_;
};

class PageTour : public skmtest::ProgramFixture {
protected:
    void SetUp() override {
        plat::setAppTitle("Skellmar");
        std::printf("[ screenshots ] %s\n", skmtest::ScreenshotFolder().toStdString().c_str());
    }
    void begin() {
        startProgram();
        app->master().showNormal();
        QApplication::processEvents();
    }
};

// Every page as the program starts, the setup page's sections and detail panels, and the
// results page's views.
TEST_F(PageTour, Start) {
    begin();
    SkellmarTour tour(*app);
    for (shell::Page* p : tour.host().pages()) {
        tour.host().bringToFront(p);
        tour.look(QStringLiteral("empty"));
    }
    tour.host().bringToFront(tour.page("frmSetup"));
    shell::Page* setup = tour.page("frmSetup");
    for (const char* section : {"optFWD", "optGeneral", "optDataAcq", "optCalCenter"}) {
        if (!setup->findChild<QWidget*>(QString::fromLatin1(section))->isVisible()) continue;  // board mode only
        Click(setup, section);
        tour.look(QString::fromLatin1(section));
    }
    // The FWD section with the JILS maker chosen: its help panel opens over nothing.
    if (setup->findChild<QWidget*>(QStringLiteral("optFWD"))->isVisible()) {
        Click(setup, "optFWD");
        auto* maker = setup->findChild<QComboBox*>(QStringLiteral("cboFWDMfg"));
        maker->setCurrentIndex(2);
        emit maker->activated(2);
        ASSERT_TRUE(setup->findChild<QWidget*>(QStringLiteral("fraSetupHelp"))->isVisible());
        tour.look(QStringLiteral("optFWD_jils"));
        Click(setup, "optCalCenter");
    }
    for (auto [open, close] : {std::pair{"cmdSelectCenter", "cmdCloseCalCenters"}, std::pair{"cmdShowLC", "cmdCloseLC"},
                               std::pair{"cmdShowAccel", "cmdCloseAcc"}}) {
        Click(setup, open);
        tour.look(QString::fromLatin1(open));
        Click(setup, close);
    }
    tour.host().bringToFront(tour.page("frmResults"));
    for (const char* view : {"optAccel", "optRef", "optLoadCell", "optSummary"}) {
        Click(tour.page("frmResults"), view);
        tour.look(QString::fromLatin1(view));
    }
}

// The header names no procedure when none runs.
TEST_F(PageTour, Header) {
    begin();
    for (shell::Page* p : app->master().host()->pages()) {
        if (auto* header = p->findChild<QWidget*>(QStringLiteral("ctrlHeader"))) {
            for (auto* l : header->findChildren<QLabel*>(QStringLiteral("lblProcedureName")))
                EXPECT_EQ(l->text(), QString()) << p->objectName().toStdString();
        }
    }
}

// The field relative calibration: the trial's results with the ANOVA frame closed, open and
// closed again, and its plot.
TEST_F(PageTour, Field) {
    begin();
    SkellmarTour tour(*app);
    skmtest::TempDir fwd;
    seams.clock.current = {2009, 3, 3, 10, 0, 0};
    std::string converted = skmtest::fieldTrialText(7, skmtest::fieldDrops(7, skmtest::sevenSensorEffect));
    seams.process.onRun = [&](const std::string&, const std::vector<std::string>& args) {
        const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
        std::ofstream(calibdata::OutputFileNameFor(input), std::ios::binary) << converted;
    };
    Click(tour.page("frmAbout"), "cmdRelativeCal");
    ASSERT_EQ(tour.front(), "frmRelative");
    shell::Page* relative = tour.page("frmRelative");
    Click(relative, "optMonthlyRelative");
    for (auto [list, index] : {std::pair{"cboFWDMfgR", 0}, std::pair{"cboNumSensorsR", 1}}) {
        auto* combo = relative->findChild<QComboBox*>(QString::fromLatin1(list));
        ASSERT_NE(combo, nullptr) << list;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    tour.look(QStringLiteral("monthly"));
    const fs::path raw = fwd.path() / "Site.2009" / "M0309-1.F25";
    fs::create_directories(raw.parent_path());
    std::ofstream(raw) << "raw FWD file";
    seams.files.openAnswers.push_back(raw.string());
    Click(relative, "cmdBrowse");
    ASSERT_EQ(tour.front(), "frmRelResults");
    shell::Page* results = tour.page("frmRelResults");
    tour.look(QStringLiteral("means"));
    Click(results, "chkANOVA");
    tour.look(QStringLiteral("anova"));
    Click(results, "chkANOVA");  // reachable over the open frame
    for (const char* shown : {"grdMeans", "txtResults"})
        EXPECT_TRUE(results->findChild<QWidget*>(QString::fromLatin1(shown))->isVisible()) << shown;
    tour.look(QStringLiteral("closed"));
    Click(results, "cmdShowPlot");
    ASSERT_EQ(tour.front(), "frmCenterRelPlot");
    tour.look(QStringLiteral("field"));
}

// The field relative calibration that replaces a sensor: its set-up with the serials of the
// sensors to choose from.
TEST_F(PageTour, FieldReplace) {
    begin();
    SkellmarTour tour(*app);
    Click(tour.page("frmAbout"), "cmdRelativeCal");
    ASSERT_EQ(tour.front(), "frmRelative");
    shell::Page* relative = tour.page("frmRelative");
    Click(relative, "optMonthlyReplace");
    for (auto [list, index] : {std::pair{"cboFWDMfgR", 0}, std::pair{"cboNumSensorsR", 0}}) {
        auto* combo = relative->findChild<QComboBox*>(QString::fromLatin1(list));
        ASSERT_NE(combo, nullptr) << list;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    tour.look(QStringLiteral("replace"));
}

// The relative calibration at the center: a trial with the ANOVA frame open and closed, its
// plot, and the results page with the trials in every view.
TEST_F(PageTour, Center) {
    begin();
    SkellmarTour tour(*app);
    skmtest::TempDir fwd;
    calibdata::CalibState& s = app->state();
    double shift = 0;
    seams.process.onRun = skmtest::prepareCenterProgramTrial(s, data.path(), shift);
    calibdata::ResumeProcedure(s, app->pages(), s.CurrentProcedure);
    for (int trial = 1; trial <= 2; ++trial) {
        ASSERT_EQ(tour.front(), "frmCenterRelative") << trial;
        shell::Page* center = tour.page("frmCenterRelative");
        if (trial == 1) tour.look(QStringLiteral("stand"));
        const std::string file = (fwd.path() / ("Relative" + std::to_string(trial) + ".F25")).string();
        std::ofstream(file) << "FWD file";
        shift = trial;
        Click(center, "cmdRelSteps");
        if (trial == 1) tour.look(QStringLiteral("drops"));
        Click(center, "Command1");
        seams.files.openAnswers.push_back(file);
        Click(center, "cmdBrowse");
        if (trial == 1) {
            tour.look(QStringLiteral("results"));
            Click(center, "chkANOVA");
            tour.look(QStringLiteral("anova"));
            Click(center, "chkANOVA");
        }
        Click(center, "cmdPlot");
        ASSERT_EQ(tour.front(), "frmCenterRelPlot");
        if (trial == 1) tour.look(QStringLiteral("center"));
        Click(tour.page("frmCenterRelPlot"), "cmdNext");
    }
    ASSERT_EQ(tour.front(), "frmResults");
    shell::Page* results = tour.page("frmResults");
    for (const char* view : {"optSummary", "optAccel", "optLoadCell", "optRef"}) {
        Click(results, view);
        tour.look(QString::fromLatin1(view) + QStringLiteral("_relative"));
    }
    // Each sensor grid shows twelve sensors under its two heading rows, with the separator,
    // average and change rows, without scrolling down.
    for (const char* name : {"grdRefCal", "grdRelCal"}) {
        SCOPED_TRACE(name);
        auto* grid = results->findChild<QTableWidget*>(QString::fromLatin1(name));
        ASSERT_NE(grid, nullptr);
        const int rows = 2 + 12 + 3;
        const int rowHeight = grid->rowCount() > 0 ? grid->rowHeight(0) : grid->verticalHeader()->defaultSectionSize();
        const int need = rows * rowHeight + 2 * grid->frameWidth() + grid->horizontalScrollBar()->sizeHint().height();
        EXPECT_LE(need, grid->height()) << name << ": " << rows << " rows of " << rowHeight;
    }
    if (auto* review = results->findChild<QAbstractButton*>(QStringLiteral("cmdDelRefCal")); review && review->isVisible()) {
        Click(results, "cmdDelRefCal");
        tour.look(QStringLiteral("delete_reference"));
    }
    // The main menu's status of the sensors after their relative trials, its panel shown as
    // the opening of a stored calibration shows it.
    app->pages().mainMenu->SetStatusFrameVisible(true);
    tour.show("frmMainMenu", QStringLiteral("relative"));
}

// The road of a calibration with the emulated board on each screen, the main window where
// the program puts it: the setup pages filled, the trigger and drop pages with their drops,
// the daily flip calibration and the load cell trial with its plot, its FWD data and its
// results. The board's monitor opens with every capture and covers nothing the operator
// reads or uses on the page in front; no page leaves it open behind it.
class TourRoad : public testing::TestWithParam<QSize> {};

TEST_P(TourRoad, Pages) {
    skmtest::TempDir data, fwdFiles, home;
    std::printf("[ screenshots ] %s\n", skmtest::ScreenshotFolder().toStdString().c_str());
    e2e::Operator op(e2e::Operator::LeanSettings(7), e2e::RoadFolders{data.path(), fwdFiles.path(), home.path()});
    op.prepareDataFolder();
    op.startProgram();
    SkellmarTour tour(op.app());
    tour.onScreen(skmtest::OffscreenScreen(GetParam()));
    WindowWatch watch(op.app().master(), tour.host());
    const auto noWindowLeft = [&](const std::string& after) {
        for (QWidget* w : skmtest::OtherWindows(&op.app().master()))
            ADD_FAILURE() << "\"" << w->windowTitle().toStdString() << "\" is left open after " << after;
    };
    op.beginCalibration();
    tour.show("frmSetup", QStringLiteral("filled"));
    op.triggerLevel();
    noWindowLeft("the trigger level");
    tour.show("frmOrvane_AccelTrigger", QStringLiteral("data"));
    tour.show("frmOrvane_AccelDrop", QStringLiteral("data"));
    op.dailyAccelerometerCheck();
    noWindowLeft("the flip calibration");
    tour.show("frmFlipCalibration", QStringLiteral("accepted"));
    op.loadCellCalibration();
    noWindowLeft("the load cell calibration");
    EXPECT_GT(watch.opened, 0) << "the board's monitor never opened";
    for (const std::string& why : watch.faults) ADD_FAILURE() << why;
    tour.show("frmRegressionPlot", QStringLiteral("load_cell"));
    tour.show("frmGetFWDData", QStringLiteral("load_cell"));
    tour.show("frmOrvane_AccelDrop", QStringLiteral("load_cell"));
    tour.show("frmOrvane_Accel", QStringLiteral("load_cell"));
    tour.host().bringToFront(tour.page("frmResults"));
    for (const char* view : {"optSummary", "optAccel", "optRef", "optLoadCell"}) {
        Click(tour.page("frmResults"), view);
        tour.look(QString::fromLatin1(view) + QStringLiteral("_load_cell"));
    }
    // The load cell accepted: its status on the main menu in three lines, every one shown.
    op.results();
    tour.show("frmMainMenu", QStringLiteral("load_cell_accepted"));
    auto* status = tour.page("frmMainMenu")->findChild<QPlainTextEdit*>(QStringLiteral("txtLoadCellStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisibleTo(tour.page("frmMainMenu")));
    EXPECT_EQ(status->toPlainText(), QStringLiteral("2 Trials Done\nPassed All Criteria\nCalibration Accepted"));
    for (const auto& box : op.boxes().unexpected) ADD_FAILURE() << "unexpected box: " << box.text;
}

INSTANTIATE_TEST_SUITE_P(Screens, TourRoad, testing::Values(QSize(1280, 1024), QSize(1024, 768)),
                         [](const testing::TestParamInfo<QSize>& i) {
                             return "Screen" + std::to_string(i.param.width()) + "x" + std::to_string(i.param.height());
                         });

// The converter: its main window with three review windows, the configuration dialog with
// a folder path and nine sensors' distances, and the about window.
TEST(TourConverter, Windows) {
    plat::ScopedFakeSeams fakes;
    plat::setAppTitle("Velkorn");
    std::printf("[ screenshots ] %s\n", skmtest::ScreenshotFolder().toStdString().c_str());
    velkorn::ConverterRunState state;
    velkorn::frmMain main(state);
    for (QSize size : {kDesignWindow, kLargeWindow}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        main.resize(size);
        main.show();
        QApplication::processEvents();
        const QString at = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
        for (int k = 0; k < 3; ++k) main.NewReview(std::make_unique<calibdata::PDDXFile>(), "review.F25");
        QApplication::processEvents();
        auto* area = main.findChild<QMdiArea*>();
        ASSERT_NE(area, nullptr);
        for (QMdiSubWindow* sub : area->subWindowList())
            EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry()))
                << "a review window at " << sub->x() << "," << sub->y() << " outside the visible area";
        Look(&main, &main, QStringLiteral("velkorn_reviews") + at);
        for (velkorn::frmReview* w : main.ReviewWindows()) {
            w->setDirty(false);
            w->parentWidget()->close();
        }
        QApplication::processEvents();

        main.ShowConfiguration();
        velkorn::frmConfiguration* config = main.Configuration();
        ASSERT_NE(config, nullptr);
        config->txtInputPath->setText(QStringLiteral("/home/operator/calibration/FWD data/Model Roads Agency/8002-123"));
        config->findChild<QRadioButton*>(QStringLiteral("optJils"))->click();
        config->txtJILSXAxis->setText(QStringLiteral("0,8,12,18,24,36,48,60,72"));
        config->txtJILSYAxis->setText(QStringLiteral("0,0,0,0,0,0,0,0,0"));
        config->adjustSize();
        Look(config, config, QStringLiteral("velkorn_configuration") + at);
        config->hide();

        main.ShowAbout();
        velkorn::frmAbout* about = main.About();
        ASSERT_NE(about, nullptr);
        ASSERT_NE(about->Image1, nullptr);
        EXPECT_FALSE(about->Image1->pixmap().isNull());
        Look(about, about, QStringLiteral("velkorn_about") + at);
        about->hide();
    }
}

}  // namespace
