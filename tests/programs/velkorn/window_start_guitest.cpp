// The start of the converter's window as the program makes it, on a screen of each size:
// the main window, then the instructions over it. The instructions cover neither the main
// window's menu bar nor the title bar of a review window wherever the cascade puts one, and
// lie wholly on the screen. The screen is saved as a picture to look at.
#include "calibdata/PDDXModel.h"
#include "converter/ConverterSettings.h"
#include "converter/qt/frmMain.h"
#include "converter/qt/frmReview.h"
#include "platform/FakeSeams.h"
#include "tests/support/OffscreenScreens.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

std::string str(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The screen as the operator sees it: the main window, then each other window of the
// program at its place.
QImage ScreenPicture(QScreen* screen, QWidget* main) {
    QImage picture(screen->geometry().size(), QImage::Format_RGB32);
    picture.fill(QColor(40, 60, 90));
    QPainter painter(&picture);
    const auto draw = [&](QWidget* w) {
        painter.fillRect(w->frameGeometry().translated(-screen->geometry().topLeft()), QColor(90, 90, 90));
        painter.drawPixmap(w->geometry().topLeft() - screen->geometry().topLeft(), w->grab());
    };
    draw(main);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != main && w->isVisible() && w->screen() == screen && w->windowType() != Qt::Popup &&
            w->windowType() != Qt::ToolTip)
            draw(w);
    return picture;
}

class WindowStart : public testing::TestWithParam<QSize> {};

TEST_P(WindowStart, TheInstructionsLeaveTheMenuBarAndTheReviewWindowsTitlesFree) {
    plat::ScopedFakeSeams fakes;
    plat::setAppTitle("Velkorn");
    std::printf("[ screenshots ] %s\n", skmtest::ScreenshotFolder().toStdString().c_str());
    QScreen* screen = skmtest::OffscreenScreen(GetParam());
    const QRect room = screen->availableGeometry();
    velkorn::ConverterRunState state;
    velkorn::frmMain main(state);
    main.setScreen(screen);
    main.move(room.topLeft());  // where a window system puts a new window first
    main.StartInteractive();
    QApplication::processEvents();
    velkorn::frmInstructions* instructions = main.Instructions();
    ASSERT_NE(instructions, nullptr);
    ASSERT_TRUE(instructions->isVisible());
    const QRect over = instructions->frameGeometry();
    EXPECT_TRUE(room.contains(over)) << str(over) << " on " << str(room);
    const QRect menu(main.menuBar()->mapToGlobal(QPoint(0, 0)), main.menuBar()->size());
    EXPECT_FALSE(over.intersects(menu)) << str(over) << " covers the menu bar at " << str(menu);
    // Its own text and Close button show whole.
    for (QWidget* w : std::initializer_list<QWidget*>{instructions->Text1, instructions->cmdClose}) {
        const QRect at(w->mapTo(instructions, QPoint(0, 0)), w->size());
        EXPECT_TRUE(instructions->rect().contains(at)) << w->objectName().toStdString();
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
    }
    const QString name = QStringLiteral("velkorn_start_%1x%2").arg(GetParam().width()).arg(GetParam().height());
    EXPECT_TRUE(ScreenPicture(screen, &main).save(skmtest::ScreenshotFolder() + "/" + name + ".png", "PNG"));

    // Review windows at every step of the cascade and past its end (where it starts again).
    for (int k = 0; k < 12; ++k) main.NewReview(std::make_unique<calibdata::PDDXFile>(), "Run" + std::to_string(k) + ".F25");
    QApplication::processEvents();
    for (QMdiSubWindow* sub : main.mdiArea->subWindowList()) {
        const QRect title(sub->mapToGlobal(QPoint(0, 0)), QSize(sub->width(), sub->widget()->mapTo(sub, QPoint(0, 0)).y()));
        ASSERT_GT(title.height(), 0);
        EXPECT_FALSE(over.intersects(title)) << str(over) << " covers the title of " << sub->windowTitle().toStdString()
                                             << " at " << str(title);
    }
    EXPECT_TRUE(ScreenPicture(screen, &main).save(skmtest::ScreenshotFolder() + "/" + name + "_reviews.png", "PNG"));
    for (velkorn::frmReview* w : main.ReviewWindows()) w->setDirty(false);
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowStart, testing::Values(QSize(1024, 768), QSize(1280, 1024)),
                         [](const testing::TestParamInfo<QSize>& i) {
                             return "Screen" + std::to_string(i.param.width()) + "x" + std::to_string(i.param.height());
                         });

}  // namespace
