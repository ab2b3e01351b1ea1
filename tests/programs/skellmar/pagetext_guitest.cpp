// Every page of the program shows its captions whole, at the design size and in larger
// windows; and a page returns every control to its design place when the window goes back.
// Writes a screenshot of the main pages at two window sizes to <build>/screenshots.
#include "calibdata/Lifecycle.h"
#include "platform/FakeSeams.h"
#include "programs/skellmar/SkellmarApp.h"
#include "shell/qt/CommandButton.h"
#include "shell/qt/Page.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/frmMaster.h"
#include "tests/programs/skellmar/ProgramFixture.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <fstream>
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

class PageText : public skmtest::ProgramFixture {
protected:
    void SetUp() override {
        startProgram();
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
    void screenshot(const QString& name) {
        const QString dir = QStringLiteral(SKM_BINARY_DIR) + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        EXPECT_TRUE(app->master().grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG"));
    }
};

TEST_F(PageText, EveryCaptionFitsAtTheDesignSizeAndLarger) {
    // Each page at its own design size and in the pages' part of common windows.
    const QSize windows[] = {{1024, 749}, {1280, 1005}, {1920, 1061}};
    for (shell::Page* page : host().pages()) {
        std::vector<QSize> sizes{page->designSizePixels()};
        for (const QSize& w : windows)
            if (w.width() >= sizes[0].width() && w.height() >= sizes[0].height()) sizes.push_back(w);
        front(page);
        for (const QSize& size : sizes) {
            sizePages(size);
            for (QWidget* w : page->findChildren<QWidget*>()) {
                if (!w->isVisibleTo(page)) continue;
                const QString why = misfit(w);
                EXPECT_TRUE(why.isEmpty()) << page->objectName().toStdString() << "." << w->objectName().toStdString()
                                           << " at " << size.width() << "x" << size.height() << ": "
                                           << why.toStdString();
            }
        }
    }
}

TEST_F(PageText, ScreenshotsOfTheMainPages) {
    const QSize windows[] = {{1024, 768}, {1920, 1080}};
    for (const QSize& window : windows) {
        app->master().resize(window);
        QApplication::processEvents();
        for (const char* name : {"frmAbout", "frmMainMenu", "frmSetup", "frmResults"}) {
            shell::Page* page = host().page(QString::fromLatin1(name));
            ASSERT_NE(page, nullptr) << name;
            front(page);
            screenshot(QStringLiteral("%1_%2x%3").arg(QLatin1String(name)).arg(window.width()).arg(window.height()));
        }
    }
}

TEST_F(PageText, EveryControlGoesBackToItsDesignPlace) {
    sizePages({1920, 1061});
    for (shell::Page* page : host().pages()) front(page);
    for (shell::Page* page : host().pages()) {
        front(page);
        sizePages(page->designSizePixels());
        for (const shell::clsRSControl& r : page->layout().RecordedControls()) {
            const std::string where = page->objectName().toStdString() + " " + r.Target->tag();
            EXPECT_EQ(r.Target->left(), r.SavedLeft) << where;
            EXPECT_EQ(r.Target->top(), r.SavedTop) << where;
            EXPECT_EQ(r.Target->width(), r.SavedWidth) << where;
            EXPECT_EQ(r.Target->height(), r.SavedHeight) << where;
        }
        sizePages({1920, 1061});
    }
}

}  // namespace
