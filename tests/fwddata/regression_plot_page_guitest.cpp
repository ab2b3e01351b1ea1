// The regression plot page with recording fakes around it: its controls and tick labels,
// the viewed record with the buttons' colours, the arrows (wrapping, KUAB numbering, the
// FWD data page following), the result boxes, a redraw on resize, the load cell's accept
// and reject, and a screenshot of a sensor plot.
#include "fwddata/qt/RegressionPlotArea.h"
#include "fwddata/qt/frmRegressionPlot.h"
#include "platform/FakeSeams.h"
#include "platform/qt/Colors.h"
#include "shell/qt/QtLayout.h"
#include "shell/qt/ctrlHeader.h"
#include "tests/support/Screenshots.h"
#include "tests/support/PageColours.h"
#include "tests/support/RefTrialPageFixture.h"
#include "tests/support/Children.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace fwddata;

using skmtest::Log;

namespace {

using skmtest::LightGreen;
// The colour the Next button takes back once the standard error is within the limit, as the
// result-box test checks after its second plot.
constexpr calibdata::pages::Colour kPaleCyan = 0xFFFFC0;

// Sets up the first trial of a sensor reference calibration in English units, with three sensors,
// one load level and three drops. The regression plot page is shown inside the host, and recording
// fakes stand in for the FWD data page and the main menu.
class RegressionPlotPageTest : public skmtest::RefTrialPageFixture {
protected:
    frmRegressionPlot* page = nullptr;

    void SetUp() override {
        beginRefTrial();
        calibdata::CalibState& s = *state;
        s.EnglishUnits = true;
        s.NumberOfDeflectionSensors = 3;
        s.NumberLoadLevels = 1;
        s.NumberDropsPerLoadLevel = 3;
        s.RefTrials = 1;
        // Sensor k+1's drop i is the peak divided by 1 + 0.1k, so each sensor's points lie on a
        // line through the origin with its own slope (1, 1.1, 1.2) and an R² of exactly 1.
        const double peaks[] = {4, 8, 18};  // the largest value: an axis of 20 mils
        for (int i = 0; i < 3; ++i) {
            s.RefPeaks(i) = peaks[i];
            for (int k = 0; k < 3; ++k) {
                s.SensorData(k).RefTrial(0).DropData(i) = s.RefPeaks(i) / (1 + 0.1 * k);
                // Sensor n's own standard error is 0.001 * n; the arrow test relies on this to
                // show that an arrow reads the new sensor's error from its record, not from the
                // last plot's argument.
                s.SensorData(k).RefTrial(0).StdErr = 0.001 * (k + 1);
            }
            // Load cell drops of 5000, 10000 and 15000 pounds sit inside the fixed 24,000-pound
            // load cell axis.
            s.LoadCell.Trial(0).DropData(i) = 5000.0 * (i + 1);
        }
        // A fixed clock gives the date and time boxes "15-Mar-2024" and "14:05".
        seams.clock.current = {2024, 3, 15, 14, 5, 0};
        page = new frmRegressionPlot(ctx);
        fakes.pages.regressionPlot = page;
        showPage(page, {1000, 700}, true);
    }

    // Defaults to a line edit because most lookups read a result box.
    template <class W = QLineEdit>
    W* child(const char* name) { return skmtest::Child<W>(page, name); }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
    std::string text(const char* name) { return child(name)->text().toStdString(); }
    // Uses isHidden, the widget's own flag, so the answer does not depend on whether the page or
    // its parents are on screen.
    bool shown(const char* name) { return !page->findChild<QWidget*>(name)->isHidden(); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Every plot uses the same converted file name; the arrow test expects the page to keep it as
    // the last plotted file.
    void plot(std::int16_t sensor, double stdErr = 0.001) {
        std::string file = "T1cvt.ddx";
        page->PlotGraph(file, sensor, stdErr);
    }
    // The captions of the shown tick labels of an array.
    std::vector<std::string> ticks(const char* name) {
        std::vector<std::string> captions;
        // Labels that are missing or hidden are skipped, so the list holds only the ticks the
        // current axis uses.
        for (int k = 0; k < frmRegressionPlot::kTickLabels; ++k) {
            auto* l = page->findChild<QLabel*>(QString::fromStdString(shell::ArrayControlName(name, k)));
            if (l && !l->isHidden()) captions.push_back(l->text().toStdString());
        }
        return captions;
    }
    QLabel* tick(const char* name, int k) {
        return page->findChild<QLabel*>(QString::fromStdString(shell::ArrayControlName(name, k)));
    }
};

TEST_F(RegressionPlotPageTest, ControlsAndTheTickLabelsMadeAtLoad) {
    EXPECT_EQ(page->header()->PageTitle(), "Plot of Reference Device vs. FWD");
    const std::pair<const char*, const char*> captions[] = {
        {"Label4", "FWD Filename: "}, {"Label5", "Date:"},          {"Label1", "Time:"},
        {"Label8", "Old Gain Factor:"}, {"Label2", "Adjustment Factor:"}, {"Label3", "Std. Error:"},
        {"Label7", "Ref. Cal Gain:"},  {"Label6", "R\u00B2:"},          {"lblRPSensorNum", "Sensor Number"},
        {"lblReviewGraphs", "Review graphs before proceeding"}};
    // The R² caption holds a superscript two, so the expected text is built from UTF-8.
    for (const auto& [name, caption] : captions) EXPECT_EQ(child<QLabel>(name)->text(), QString::fromUtf8(caption));
    EXPECT_EQ(button("cmdNext")->text(), "&Next");
    EXPECT_EQ(button("cmdReject")->text(), "&Reject");
    EXPECT_EQ(button("cmdBack")->text(), "&Back");
    // The tooltip carries literal quotation marks around its sentence.
    EXPECT_EQ(child("txtStdError")->toolTip(), "\"Standard Error should be less than 0.0020.\"");
    EXPECT_NE(child<RegressionPlotArea>("pctRegression"), nullptr);
    for (const char* array : {"lblXTic", "lblYTic"})
        for (int k = 0; k < frmRegressionPlot::kTickLabels; ++k) {
            SCOPED_TRACE(testing::Message() << array << "(" << k << ")");
            QLabel* l = tick(array, k);
            ASSERT_NE(l, nullptr) << array << k;
            // No tick label shows before a plot has been drawn.
            EXPECT_TRUE(l->isHidden());
            // Elements 1 to 13 follow the page's size; the template carries no layout letters.
            EXPECT_EQ(shell::tagOf(l), k > 0 ? shell::kTag : "") << array << k;
        }
}

TEST_F(RegressionPlotPageTest, ThePlotsOfEverySensorMustBeViewed) {
    // Marks the plots as viewed, as if by an earlier trial; loading a new page must clear all
    // three.
    for (int k = 0; k < 3; ++k) state->PlotViewed(k) = true;  // from an earlier trial
    auto* fresh = new frmRegressionPlot(ctx);
    host.addPage(fresh);  // loading clears the record
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(state->PlotViewed(k));

    // A plot of sensor 1 alone leaves the other two unviewed, so Next stays hidden behind the
    // reminder label. Reject never shows in the sensor procedure.
    plot(1);
    EXPECT_TRUE(state->PlotsNotViewed);
    EXPECT_FALSE(shown("cmdNext"));
    EXPECT_TRUE(shown("lblReviewGraphs"));
    EXPECT_FALSE(shown("cmdReject"));
    // While any plot is unviewed, the two arrows are coloured to draw the eye and focus sits on
    // the Up arrow.
    EXPECT_EQ(plat::backColor(button("cmdUpRP")), calibdata::pages::ColourLightCyan);
    EXPECT_EQ(plat::backColor(button("cmdDownRP")), calibdata::pages::ColourLightYellow);
    EXPECT_EQ(page->focusWidget(), button("cmdUpRP"));
    // Two Up clicks from sensor 1 view sensors 2 and 3. With all plots seen, the arrows go back to
    // the button face and focus moves to Next.
    click("cmdUpRP");
    click("cmdUpRP");
    EXPECT_FALSE(state->PlotsNotViewed);
    EXPECT_TRUE(shown("cmdNext"));
    EXPECT_FALSE(shown("lblReviewGraphs"));
    EXPECT_EQ(plat::backColor(button("cmdUpRP")), calibdata::pages::ColourButtonFace);
    EXPECT_EQ(plat::backColor(button("cmdDownRP")), calibdata::pages::ColourButtonFace);
    EXPECT_EQ(page->focusWidget(), button("cmdNext"));

    fakes.log.clear();
    click("cmdNext");
    // Next passes control to the FWD data page, which accepts the trial; nothing else is logged.
    EXPECT_EQ(fakes.log, (Log{"frmGetFWDData.AcceptTrial"}));
}

TEST_F(RegressionPlotPageTest, TheArrowsWrapAndTheFWDDataPageFollows) {
    // The manufacturer, the arrow clicked, the sensor plotted before the click and the one
    // expected after it, the number the page shows, and both arrows' tooltips afterwards.
    struct Case {
        std::int32_t maker;
        const char* button;
        int from, to;
        const char* shown;
        const char* upTip;
        const char* downTip;
    };
    // Down from 1 wraps to 3 and Up from 3 wraps to 1. Each tooltip names the neighbour of the new
    // sensor, so after moving to 3, Up offers sensor 1 and Down offers sensor 2. For KUAB the
    // shown number and the tooltips run one lower: sensor 3 shows "2".
    const Case cases[] = {
        {calibdata::ManufacturerCode::Dynatest, "cmdDownRP", 1, 3, "3", "Click to view Sensor 1 graph",
         "Click to view Sensor 2 graph"},
        {calibdata::ManufacturerCode::Dynatest, "cmdUpRP", 3, 1, "1", "Click to view Sensor 2 graph",
         "Click to view Sensor 3 graph"},
        {calibdata::ManufacturerCode::Dynatest, "cmdUpRP", 1, 2, "2", "Click to view Sensor 3 graph",
         "Click to view Sensor 1 graph"},
        {calibdata::ManufacturerCode::KUAB, "cmdDownRP", 1, 3, "2", "Click to view Sensor 0 graph",
         "Click to view Sensor 1 graph"},
        {calibdata::ManufacturerCode::KUAB, "cmdUpRP", 3, 1, "0", "Click to view Sensor 1 graph",
         "Click to view Sensor 2 graph"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.from));
        state->Manufacturer = c.maker;
        // Each case plots its starting sensor afresh, so it does not depend on where the previous
        // case left the page.
        plot(static_cast<std::int16_t>(c.from));
        fakes.log.clear();
        click(c.button);
        EXPECT_EQ(page->lastPlotSensorNum(), c.to);
        EXPECT_EQ(text("txtRPSensorNum"), c.shown);
        EXPECT_EQ(button("cmdUpRP")->toolTip().toStdString(), c.upTip);
        EXPECT_EQ(button("cmdDownRP")->toolTip().toStdString(), c.downTip);
        EXPECT_DOUBLE_EQ(page->lastPlotSE(), 0.001 * c.to);
        // The new sensor's error is shown to four decimals: 0.003 gives "0.0030".
        EXPECT_EQ(text("txtStdError"), "0.00" + std::to_string(c.to) + "0");
        // The FWD data page is told which sensor is now plotted so its own sensor box follows, and
        // it gets exactly one such call per click.
        EXPECT_EQ(fakes.log, (Log{"frmGetFWDData.ShowPlottedSensor(" + std::to_string(c.to) + ")"}));
        EXPECT_EQ(page->lastPlotFileName(), "T1cvt.ddx");
    }
}

TEST_F(RegressionPlotPageTest, ResultBoxesAndTheirColours) {
    // The FWD data page's gain and adjustment texts are fed in and reformatted by the plot: old
    // and new gain to three decimals, the adjustment factor to four.
    fakes.fwdData.initialGainText = "1.0204";
    fakes.fwdData.adjFactorText = "1.10000";
    fakes.fwdData.gainText = "1.12244";
    // A direct plot shows the standard error it is given; 0.00205 rounds to "0.0021" and counts as
    // over the limit, so both the box and Next turn light orange.
    plot(2, 0.00205);
    EXPECT_EQ(text("txtDate"), "15-Mar-2024");
    EXPECT_EQ(text("txtTime"), "14:05");
    EXPECT_EQ(text("txtOldGain"), "1.020");
    EXPECT_EQ(text("txtAdjFactor"), "1.1000");
    EXPECT_EQ(text("txtNewGain"), "1.122");
    EXPECT_EQ(text("txtStdError"), "0.0021");
    EXPECT_EQ(plat::backColor(child("txtStdError")), calibdata::pages::ColourLightOrange);
    EXPECT_EQ(plat::backColor(button("cmdNext")), calibdata::pages::ColourLightOrange);
    // The frame caption takes its trial number from RefTrials.
    EXPECT_EQ(child<QGroupBox>("Frame1")->title(), "Reference Deflection Trial 1");
    // Sensor 2's own fit: three points off a line through the origin (x = 4/1.1, 8/1.1, 18/1.1).
    EXPECT_EQ(text("txtR2"), "1.0000");
    // Within the limit Next takes its design colour again.
    plot(3, 0.002049);
    // 0.002049 counts as within the limit, unlike 0.00205, so the box turns light green and Next
    // takes its design colour again.
    EXPECT_EQ(plat::backColor(child("txtStdError")), LightGreen);
    EXPECT_EQ(plat::backColor(button("cmdNext")), kPaleCyan);
}

TEST_F(RegressionPlotPageTest, RSquaredIsThePlottedSensorsOwn) {
    // Moves only sensor 1's third point off its line, so only sensor 1's R² changes and sensor 2
    // still reads 1.0000.
    state->SensorData(0).RefTrial(0).DropData(2) = 10;  // off the line
    plot(1);
    EXPECT_EQ(text("txtR2"), "0.7265");  // x = 4, 8, 10 and y = 4, 8, 18, worked by hand
    plot(2);
    EXPECT_EQ(text("txtR2"), "1.0000");
}

TEST_F(RegressionPlotPageTest, TickLabelsSitOnTheirGridLines) {
    // The largest value, 18, gives a 20-mil axis on both sides with ticks every 4.
    plot(1);
    EXPECT_EQ(ticks("lblXTic"), (std::vector<std::string>{"0", "4", "8", "12", "16", "20"}));
    EXPECT_EQ(ticks("lblYTic"), (std::vector<std::string>{"0", "4", "8", "12", "16", "20"}));
    EXPECT_EQ(child<QLabel>("lblYAxis")->text(), "FWD Deflection Sensor");
    EXPECT_EQ(child<QLabel>("lblXAxis")->text(), "Reference Accelerometer Deflection");
    EXPECT_EQ(child<QLabel>("lblXAxisUnits")->text(), "mils");
    // The area's geometry is kept from before the resize to prove that the resize really moved it.
    const QRect area = child<RegressionPlotArea>("pctRegression")->geometry();
    auto check = [&] {
        const QRect area = child<RegressionPlotArea>("pctRegression")->geometry();
        // Label elements 1 to 6 carry the captions 0 to 20, and element 0 supplies the label size.
        // Each label's centre must lie within a pixel of its grid line, with the value scaled
        // across the area and y measured down from the top, hence 20 - v.
        for (int k = 1; k <= 6; ++k) {
            const double v = 4.0 * (k - 1);
            EXPECT_NEAR(tick("lblXTic", k)->x() + tick("lblXTic", 0)->width() / 2.0, area.x() + area.width() * v / 20, 1)
                << k;
            EXPECT_NEAR(tick("lblYTic", k)->y() + tick("lblYTic", 0)->height() / 2.0,
                        area.y() + area.height() * (20 - v) / 20, 1)
                << k;
        }
    };
    check();
    // A resize redraws the same plot for the new size.
    host.resize(1300, 900);
    // Lets the resize and relayout events run before any geometry is read.
    QApplication::processEvents();
    EXPECT_NE(child<RegressionPlotArea>("pctRegression")->geometry(), area);
    // The redraw keeps sensor 1 and its six ticks, and the check repeats for the new size.
    EXPECT_EQ(page->lastPlotSensorNum(), 1);
    EXPECT_EQ(text("txtRPSensorNum"), "1");
    EXPECT_EQ(ticks("lblXTic").size(), 6u);
    check();
}

TEST_F(RegressionPlotPageTest, AResizeBeforeAnyPlotDrawsNothing) {
    // A restored load cell trial: a resize of the page alone must not count its plot as seen.
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    state->LoadCellRefTrials = 1;
    state->PlotsNotViewed = true;
    // A resize with no earlier PlotGraph call must draw nothing, mark nothing viewed and notify no
    // other page.
    host.resize(1200, 800);
    QApplication::processEvents();
    EXPECT_TRUE(state->PlotsNotViewed);
    EXPECT_FALSE(child<RegressionPlotArea>("pctRegression")->hasDrawing());
    EXPECT_TRUE(fakes.log.empty());
}

TEST_F(RegressionPlotPageTest, AFailedPlotEndsWithoutAMessage) {
    // An adjustment factor that is not a number ends the plot with no points and no message box;
    // the box still shows the text as given.
    fakes.fwdData.adjFactorText = "abc";
    plot(1);
    const RegressionPlotArea* area = child<RegressionPlotArea>("pctRegression");
    EXPECT_FALSE(area->drawing().complete);
    EXPECT_TRUE(area->drawing().points.empty());
    EXPECT_EQ(text("txtAdjFactor"), "abc");
    // A sensor outside those in use reads nothing and changes nothing.
    state->PlotViewed(0) = false;
    plot(4);
    plot(0);
    EXPECT_FALSE(state->PlotViewed(0));
    EXPECT_TRUE(seams.box.asked.empty());
}

TEST_F(RegressionPlotPageTest, TheLoadCellIsAcceptedOrRejectedHere) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    state->CurrentProcStep = calibdata::StepCode::LoadCellFWDData;
    state->LoadCellRefTrials = 2;
    state->FlagUnacceptedTrial = true;
    state->FWDDataStepActive = true;
    // In the load cell procedure the single plot counts as seen at once. Next becomes Accept,
    // Reject shows, and the sensor number and arrows are hidden.
    plot(0, 0.001);
    EXPECT_FALSE(state->PlotsNotViewed);
    EXPECT_EQ(button("cmdNext")->text(), "&Accept");
    EXPECT_TRUE(shown("cmdNext"));
    EXPECT_TRUE(shown("cmdReject"));
    for (const char* hidden : {"lblRPSensorNum", "txtRPSensorNum", "cmdUpRP", "cmdDownRP"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(plat::backColor(button("cmdNext")), calibdata::pages::ColourLightCyan);
    // The load cell caption and axes follow the load cell trial count and the English load axis:
    // 13 ticks up to 24,000.
    EXPECT_EQ(child<QGroupBox>("Frame1")->title(), "Load Cell Trial 2");
    EXPECT_EQ(ticks("lblXTic").back(), "24,000");
    EXPECT_EQ(ticks("lblYTic").size(), 13u);
    EXPECT_TRUE(skmtest::logged(fakes.log, "frmGetFWDData.SetAcceptCaption(&Accept)"));

    fakes.log.clear();
    // Cancel at the first question rejects nothing: the trial count stays and no other page is
    // called.
    seams.box.answers = {plat::vbCancel};
    click("cmdReject");
    EXPECT_EQ(state->LoadCellRefTrials, 2);
    EXPECT_TRUE(fakes.log.empty());

    // Two Yes answers reject the trial. The count drops by one, both flags clear, the interim file
    // is on disk, and the main menu restarts the load cell operation while the step itself stays
    // unchanged.
    seams.box.answers = {plat::vbYes, plat::vbYes};
    click("cmdReject");
    EXPECT_EQ(state->LoadCellRefTrials, 1);
    EXPECT_EQ(state->CurrentProcStep, calibdata::StepCode::LoadCellFWDData);  // left to the main menu
    EXPECT_FALSE(state->FlagUnacceptedTrial);
    EXPECT_FALSE(state->FWDDataStepActive);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "InterimCal20240315.DDX"));
    EXPECT_EQ(fakes.log, (Log{"frmOrvane_AccelDrop.SetAcceptCaption(Accept)", "frmMainMenu.cmdCalLoadCell_Click"}));
}

TEST_F(RegressionPlotPageTest, BackShowsTheFWDDataPageAndUnloadStops) {
    // Back only brings the FWD data page to the front; unloading the page asks the calibration to
    // stop.
    click("cmdBack");
    EXPECT_EQ(fakes.log, (Log{"frmGetFWDData.BringToFront"}));
    state->StopRequested = false;
    page->unload();
    EXPECT_TRUE(state->StopRequested);
}

TEST_F(RegressionPlotPageTest, ScreenshotOfASensorPlot) {
    // An adjustment factor of 1.25 gives the fitted line a slope of 1.25, while sensor 1's points
    // lie on the diagonal at 4, 8 and 18.
    fakes.fwdData.adjFactorText = "1.2500";
    plot(1);
    QApplication::processEvents();
    const QString file = skmtest::ScreenshotFolder() + QStringLiteral("/regression_plot_sensor.png");
    ASSERT_TRUE(page->grab().save(file, "PNG"));
    const QImage shot(file);
    ASSERT_FALSE(shot.isNull());
    const RegressionPlotArea* area = child<RegressionPlotArea>("pctRegression");
    const QPoint origin = area->geometry().topLeft();
    auto pixel = [&](double x, double y) { return shot.pixelColor((area->toPixels(x, y)).toPoint() + origin); };
    // Around each drop's place a blue circle, and none elsewhere on the plot.
    auto bluePixels = [&](double x, double y) {
        const QPoint c = area->toPixels(x, y).toPoint() + origin;
        // The circle radius is in axis units, so dividing by the 20-mil axis and multiplying by
        // the width in pixels gives pixels; two more pixels of margin take in the whole outline.
        const int r = int(area->drawing().radius / 20 * area->width()) + 2;
        int count = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) count += shot.pixelColor(c + QPoint(dx, dy)) == QColor(0, 0, 255);
        return count;
    };
    for (int i = 0; i < 3; ++i) EXPECT_GE(bluePixels(state->SensorData(0).RefTrial(0).DropData(i), state->RefPeaks(i)), 8) << i;
    // The point (15, 5) lies well below the diagonal, away from every drop, so no blue may appear
    // there.
    EXPECT_EQ(bluePixels(15, 5), 0);
    // The fitted line (slope 1.25, window-text colour) at x = 8: y = 10; the diagonal is silver.
    const QColor text = plat::basicColor(0x80000008);
    EXPECT_EQ(pixel(8, 8 * 1.25), text);
    // (10, 10) is on the diagonal but between the drops at 8 and 18, so only the silver diagonal
    // is drawn there.
    EXPECT_EQ(pixel(10, 10), QColor(192, 192, 192));
    // The tick captions fit their labels.
    for (int k = 1; k <= 6; ++k) {
        QLabel* l = tick("lblXTic", k);
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << k;
    }
}

}  // namespace
