// Every page of the program shows its captions whole (labels, buttons, frames, and the
// headings and cells of tables), at the design size and in larger windows, in review mode
// and with the emulated board; and a page returns every control to its design place when
// the window goes back. Screenshots of the main pages at two window sizes go to the test's
// screenshot folder, and what they show is checked.
#include "calibdata/Lifecycle.h"
#include "platform/FakeSeams.h"
#include "programs/skellmar/SkellmarApp.h"
#include "shell/qt/CommandButton.h"
#include "shell/qt/Page.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/QtLayout.h"
#include "shell/qt/frmMaster.h"
#include "tests/programs/skellmar/ProgramFixture.h"
#include "tests/support/PageChecks.h"
#include "tests/support/Screenshots.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <QLabel>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every caption of a page that does not fit, one line each.
std::vector<std::string> misfits(shell::Page* page, QSize size) {
    std::vector<std::string> found;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(page)) continue;
        const QString why = skmtest::CaptionMisfit(w);
        if (!why.isEmpty())
            found.push_back(page->objectName().toStdString() + "." + w->objectName().toStdString() + " at " +
                            std::to_string(size.width()) + "x" + std::to_string(size.height()) + ": " +
                            why.toStdString());
    }
    return found;
}

// Review mode, or board mode with the emulated board; an interim calibration in the data
// folder so that the start page lists it.
class PageText : public skmtest::ProgramFixture, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        std::ofstream(data.path() / "InterimCal20050301-12.DDX", std::ios::binary)
            << "[Operations Information]\r\nEndDate=01-Mar-2005\r\n[Device Information]\r\n"
               "DeviceOwner=Pennsylvania Department of Transportation\r\nDeviceSerialNumber=8002-123-456\r\n";
        startProgram(GetParam());
        app->master().showNormal();
        QApplication::processEvents();
    }

    shell::PageHost& host() { return *app->master().host(); }

    // Sizes the pages themselves (the window's frame and menu bar aside).
    void sizePages(QSize size) {
        app->master().resize(size + (app->master().size() - host().size()));
        QApplication::processEvents();
        ASSERT_EQ(host().size(), size);
    }
    void front(shell::Page* page) {
        host().bringToFront(page);
        QApplication::processEvents();
    }
    // Saves the window's picture and returns it as saved.
    QImage screenshot(const QString& name) {
        const QString file = skmtest::ScreenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
        EXPECT_TRUE(app->master().grab().save(file, "PNG"));
        return QImage(file);
    }
};

TEST_P(PageText, EveryCaptionFitsAtTheDesignSizeAndLarger) {
    // Each page at its own design size and in the pages' part of common windows.
    const QSize windows[] = {{1024, 749}, {1280, 1005}, {1920, 1061}};
    for (shell::Page* page : host().pages()) {
        std::vector<QSize> sizes{page->designSizePixels()};
        for (const QSize& w : windows)
            if (w.width() >= sizes[0].width() && w.height() >= sizes[0].height()) sizes.push_back(w);
        front(page);
        for (const QSize& size : sizes) {
            sizePages(size);
            for (const std::string& why : misfits(page, size)) ADD_FAILURE() << why;
        }
    }
}

TEST_P(PageText, ScreenshotsOfTheMainPagesShowWhatTheyShould) {
    const QSize windows[] = {{1024, 768}, {1920, 1080}};
    const QString mode = GetParam() ? QStringLiteral("board") : QStringLiteral("review");
    for (const QSize& window : windows) {
        app->master().resize(window);
        QApplication::processEvents();
        for (const char* name : {"frmAbout", "frmMainMenu", "frmSetup", "frmResults"}) {
            SCOPED_TRACE(name);
            shell::Page* page = host().page(QString::fromLatin1(name));
            ASSERT_NE(page, nullptr) << name;
            front(page);
            const QImage shot = screenshot(
                QStringLiteral("%1_%2_%3x%4").arg(mode, QLatin1String(name)).arg(window.width()).arg(window.height()));
            ASSERT_FALSE(shot.isNull()) << name;
            for (const std::string& why : misfits(page, host().size())) ADD_FAILURE() << why;
            // Colours the pages show: the start page's background picture, the main menu's
            // board label (red in review mode).
            auto colourAt = [&](const char* control, QPoint where) {
                auto* w = page->findChild<QWidget*>(QString::fromLatin1(control));
                EXPECT_NE(w, nullptr) << control;
                return w ? shot.pixelColor(w->mapTo(&app->master(), where)) : QColor();
            };
            if (std::string_view(name) == "frmAbout") {
                EXPECT_EQ(colourAt("Image2", QPoint(3, page->height() - 3)), QColor(0xB0, 0xD0, 0xE0));
            }
            if (std::string_view(name) == "frmMainMenu") {
                EXPECT_EQ(colourAt("lblBoardName", QPoint(1, 1)),
                          // the window background (&H80000005) is drawn as text boxes are
                          GetParam() ? QApplication::palette().color(QPalette::Base) : QColor(255, 0, 0));
            }
        }
    }
}

TEST_P(PageText, EveryControlGoesBackToItsDesignPlace) {
    sizePages({1920, 1061});
    for (shell::Page* page : host().pages()) front(page);
    for (shell::Page* page : host().pages()) {
        front(page);
        sizePages(page->designSizePixels());
        for (const shell::clsRSControl& r : page->layout().RecordedControls()) {
            const std::string where = page->objectName().toStdString() + " " + r.Target->tag();
            EXPECT_EQ(r.Target->left(), r.SavedLeft) << where;
            EXPECT_EQ(r.Target->top(), r.SavedTop) << where;
            // A label as wide as its text takes the width of its text, not of the design.
            const auto* control = dynamic_cast<const shell::WidgetLayoutControl*>(r.Target.get());
            const bool autoSized = control && control->widget() && control->widget()->property("AutoSize").toBool();
            if (!autoSized) {
                EXPECT_EQ(r.Target->width(), r.SavedWidth) << where;
            }
            EXPECT_EQ(r.Target->height(), r.SavedHeight) << where;
        }
        sizePages({1920, 1061});
    }
}

INSTANTIATE_TEST_SUITE_P(Mode, PageText, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) { return i.param ? "EmulatedBoard" : "ReviewMode"; });

}  // namespace
