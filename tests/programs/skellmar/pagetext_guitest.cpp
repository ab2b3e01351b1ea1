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

// Why a control's caption does not fit it; empty when it does.
QString misfit(QWidget* w) {
    const QFontMetrics fm(w->font());
    auto check = [&](const QRect& room, int flags, const QString& text) -> QString {
        const QRect needed = fm.boundingRect(room, flags, text);
        if (room.contains(needed)) return {};
        return QStringLiteral("'%1' needs %2x%3 at (%4,%5), has %6x%7 at (%8,%9)")
            .arg(text)
            .arg(needed.width()).arg(needed.height()).arg(needed.x()).arg(needed.y())
            .arg(room.width()).arg(room.height()).arg(room.x()).arg(room.y());
    };
    if (auto* b = qobject_cast<shell::CommandButton*>(w))
        return b->text().isEmpty() ? QString() : check(b->captionRect(), b->captionFlags(), b->text());
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty() || Qt::mightBeRichText(l->text())) return {};
        QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
        return check(room, flags, l->text());
    }
    if (auto* t = qobject_cast<QTableWidget*>(w)) {
        const QHeaderView* h = t->horizontalHeader();
        const QFontMetrics cells(t->font());
        for (int c = 0; c < t->columnCount(); ++c) {
            const QTableWidgetItem* head = t->horizontalHeaderItem(c);
            if (!h->isHidden() && h->sectionSize(c) < h->sectionSizeHint(c))
                return QStringLiteral("heading '%1' needs %2, has %3")
                    .arg(head ? head->text() : QString()).arg(h->sectionSizeHint(c)).arg(h->sectionSize(c));
            for (int r = 0; r < t->rowCount(); ++r) {
                const QTableWidgetItem* item = t->item(r, c);
                if (!item || item->text().isEmpty()) continue;
                const int need = cells.horizontalAdvance(item->text()) + 6;  // the cell's text margins
                if (t->columnWidth(c) < need || t->rowHeight(r) < cells.height())
                    return QStringLiteral("cell '%1' needs %2x%3, has %4x%5")
                        .arg(item->text()).arg(need).arg(cells.height()).arg(t->columnWidth(c)).arg(t->rowHeight(r));
            }
        }
        return {};
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        const int need = fm.horizontalAdvance(QString(g->title()).remove(QLatin1Char('&')));
        return need <= g->width() ? QString() : QStringLiteral("title '%1' needs %2, has %3 (%4 pt)")
                                              .arg(g->title()).arg(need).arg(g->width()).arg(g->font().pointSizeF());
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {  // option buttons and check boxes
        if (b->text().isEmpty()) return {};
        const QSize need = b->sizeHint();
        return need.width() <= b->width() && fm.height() <= b->height()
                   ? QString()
                   : QStringLiteral("'%1' needs %2x%3, has %4x%5")
                         .arg(b->text()).arg(need.width()).arg(fm.height()).arg(b->width()).arg(b->height());
    }
    return {};
}

// Every caption of a page that does not fit, one line each.
std::vector<std::string> misfits(shell::Page* page, QSize size) {
    std::vector<std::string> found;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(page)) continue;
        const QString why = misfit(w);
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
                          GetParam() ? QApplication::palette().color(QPalette::Window) : QColor(255, 0, 0));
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
