// The checklist page: the load cell list clicked through in review mode (captions, the
// message frame, the live reading, Next continuing the procedure), the first item in white on
// orange, the trial driver's preparation for the next trial, and a screenshot during the
// load cell list.
#include "acquisition/frmDAQ.h"
#include "platform/qt/Colors.h"
#include "setup/qt/frmPrerequisites.h"
#include "tests/shell/PageFixture.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Children.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PrerequisitesPage : public skmtest::PageFixture {
protected:
    std::unique_ptr<acq::frmDAQ> daq;
    setup::frmPrerequisites* page = nullptr;

    void SetUp() override {
        calibdata::CalibState& s = *state;
        s.ReviewMode = true;
        s.CurrentProcedure = calibdata::ProcedureCode::LoadCell;
        s.ReferenceLoadCellExcitationVolts = 10;
        s.ReferenceLoadCellGain = "500";
        s.ReferenceLoadCellUnbalancedZero = 0.002;
        s.ReferenceLoadCellPlusVoltage = 1.2;
        s.ReferenceLoadCellMinusVoltage = -1.2;
        s.ReferenceLoadCellCalibrationDate = {2004, 12, 1, 0, 0, 0};
        s.UseBCalPosition = false;
        daq = std::make_unique<acq::frmDAQ>(s);
        page = new setup::frmPrerequisites(ctx, *daq);
        fakes.pages.prerequisites = page;
        auto* other = new shell::Page(ctx, QStringLiteral("frmOtherPage"), 12000, 8400);
        host.resize(page->designSizePixels());
        host.addPage(other);
        host.addPage(page);
        host.show();
        host.bringToFront(page);
    }
    template <class W = QWidget>
    W* child(const std::string& name) { return skmtest::Child<W>(page, name); }
    QCheckBox* item(int k) { return child<QCheckBox>(shell::ArrayControlName("Check", k)); }
    // Clicks 8 pixels in from the left at half height, so the click lands near the start of a
    // check box or button, however wide its caption makes it.
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }
    bool shown(const std::string& name) { return child(name)->isVisibleTo(page); }
    // Samples the pixel 3 in from the right edge at half height, mapped into page coordinates, so
    // a left-aligned label gives its background colour rather than its text.
    QColor shot(const QImage& image, const std::string& name) {
        QWidget* w = child(name);
        return image.pixelColor(w->mapTo(page, QPoint(w->width() - 3, w->height() / 2)));
    }
};

// The items appear one at a time, each after the one before it is checked; OK walks the message
// frame's lines, and Next only shows once all eight items are checked.
TEST_F(PrerequisitesPage, TheLoadCellListInReviewModeUpToNext) {
    EXPECT_EQ(item(0)->text().toStdString(),
              "Verify the Signal Conditioner and the Load Cell have been on and warmed up for 60 minutes");
    EXPECT_EQ(child<QLineEdit>("txtRecFileName")->text(), "LCTrial1");
    EXPECT_EQ(plat::backColor(item(0)), 0x0080FFu);
    EXPECT_EQ(item(0)->palette().color(QPalette::WindowText), QColor(Qt::white));
    // Before anything is clicked, only the first of the eight items is visible.
    for (int k = 1; k < 8; ++k) EXPECT_FALSE(item(k)->isVisibleTo(page)) << k;
    EXPECT_FALSE(shown("cmdNext"));
    EXPECT_FALSE(shown("cmdMainMenu"));
    EXPECT_TRUE(page->liveReadingOn());

    // Checking an item gives it the normal colours, disables it so it cannot be unchecked, shows
    // the next item and moves the focus to it.
    click(item(0));
    EXPECT_NE(plat::backColor(item(0)), 0x0080FFu) << "the normal colours once checked";
    EXPECT_FALSE(item(0)->isEnabled());
    EXPECT_TRUE(shown("fraTimeDate"));
    EXPECT_EQ(host.focusWidget(), item(1));
    click(item(1));
    EXPECT_TRUE(shown("fraMessage"));
    EXPECT_TRUE(shown("fraReading"));
    EXPECT_FALSE(shown("cmdChangeTimeDate"));
    EXPECT_EQ(child<QGroupBox>("fraMessage")->title(), "Set up Signal Conditioner with Load Cell");
    EXPECT_EQ(child<QLabel>("lblMessage_0")->text(), "Be sure the FWD load plate is raised off the Reference Load Cell.");
    EXPECT_EQ(child<QLabel>("lblMessage_3")->text(),
              QString::fromUtf8("\u2022 Adjust the Signal Conditioner Gain to a setting of EXACTLY 500."));

    // The live reading shows the value the step expects; the date and time from the clock.
    ASSERT_TRUE(seams.timers.tick("tmrSeconds"));
    EXPECT_EQ(child<QLabel>("lblDateTime")->text(), "03-05-2005   14:30:00");
    // The reading equals ReferenceLoadCellUnbalancedZero as SetUp set it, 0.002.
    EXPECT_EQ(child<QLabel>("lblReading")->text(), "0.002");

    // A screenshot while the load cell list waits for OK.
    page->repaint();
    const QImage image = page->grab().toImage();
    const QString file = skmtest::ScreenshotFolder() + QStringLiteral("/frmPrerequisites_loadcell.png");
    ASSERT_TRUE(image.save(file, "PNG"));
    // The colour is read back from the saved file, so the PNG on disk is checked as well as the
    // grab.
    EXPECT_EQ(shot(QImage(file), "lblMessage_3"), QColor(255, 255, 128)) << "the gain line in light yellow";

    // Four presses of OK step past the message frame's lines, after which it hides and the +A and
    // -A reading items follow.
    for (int k = 0; k < 4; ++k) click(child<QPushButton>("cmdOK"));
    EXPECT_EQ(item(4)->text(), "+A Reading");
    EXPECT_EQ(item(5)->text(), "-A Reading");
    EXPECT_FALSE(shown("fraMessage"));
    EXPECT_TRUE(item(6)->isVisibleTo(page));
    click(item(6));
    EXPECT_TRUE(shown("fraFileName"));
    EXPECT_EQ(host.focusWidget(), item(7));
    EXPECT_EQ(item(7)->text(), "Carefully line up the Reference load cell, lower FWD plate, perform 3 seating drops");
    click(item(7));
    EXPECT_TRUE(shown("cmdNext"));
    EXPECT_EQ(plat::backColor(child("cmdNext")), calibdata::pages::ColourLightCyan);
    EXPECT_TRUE(seams.box.asked.empty());

    // The log is cleared so that only the calls made by Next are looked for.
    fakes.log.clear();
    click(child<QPushButton>("cmdNext"));
    EXPECT_EQ(state->CurrentProcStep, 52);
    EXPECT_TRUE(state->WarmedUp);
    EXPECT_FALSE(page->liveReadingOn());
    EXPECT_TRUE(skmtest::logged(fakes.log, "frmOrvane_Accel.Orvane")) << "the load cell trial goes on";
}

TEST_F(PrerequisitesPage, TheNextTrialConfirmsTheSeatingDropsAgain) {
    click(item(0));
    click(item(1));
    for (int k = 0; k < 4; ++k) click(child<QPushButton>("cmdOK"));
    click(item(6));
    click(item(7));
    // The same p is passed to both calls, so only the checklist's state differs between them.
    std::int32_t p = 5;
    ASSERT_TRUE(page->PrerequisitesMet(p));
    // Preparing for the next trial unchecks and re-enables only the last item, hides Next and
    // keeps the page in front.
    page->PrepareForNextTrial();
    EXPECT_TRUE(page->isFront());
    EXPECT_FALSE(item(7)->isChecked());
    EXPECT_TRUE(item(7)->isEnabled());
    EXPECT_FALSE(shown("cmdNext"));
    // Seven of the eight items stay checked, so the list is unmet until the last item is checked
    // again.
    EXPECT_FALSE(page->PrerequisitesMet(p)) << "seven items";
    EXPECT_EQ(page->checklist().CheckedCount(), 7) << "the load cell list is kept";
}

// Sending the page behind another stops its live reading, and the seconds timer with it.
TEST_F(PrerequisitesPage, LeavingThePageStopsTheLiveReading) {
    EXPECT_TRUE(page->liveReadingOn());
    host.bringToFront(host.page(QStringLiteral("frmOtherPage")));
    EXPECT_FALSE(page->liveReadingOn());
    // tick returns false here because the timer is no longer running.
    EXPECT_FALSE(seams.timers.tick("tmrSeconds"));
}

// Cancel is pressed while the message frame shows, after the first two items are checked.
TEST_F(PrerequisitesPage, CancelInTheMessageFrameReturnsToTheMainMenu) {
    click(item(0));
    click(item(1));
    // Clearing the log makes the comparison below exact: Cancel must make just these two calls, in
    // this order.
    fakes.log.clear();
    click(child<QPushButton>("cmdCancel"));
    EXPECT_EQ(fakes.log, (skmtest::Log{"frmMainMenu.BringToFront", "header.SetProcedureName()"}));
    EXPECT_TRUE(item(1)->isChecked()) << "a list of the same kind is kept";
}

}  // namespace
