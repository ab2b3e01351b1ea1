// The reference review page with recording fakes around it: its controls, both views with
// their colours and captions, the Accept and Reject flows for one to four trials, Back,
// and the acceptance rule as the main menu and the results page ask for it.
#include "fwddata/qt/frmRefReview.h"
#include "platform/FakeSeams.h"
#include "platform/qt/Colors.h"
#include "shell/qt/ctrlHeader.h"
#include "tests/support/PageColours.h"
#include "tests/support/RefTrialPageFixture.h"
#include "tests/support/Children.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

using namespace fwddata;

namespace fs = std::filesystem;
using skmtest::Log;

namespace {

using skmtest::LightGreen;

// Each test starts at the FWD data step of a sensor reference trial, with the review page shown
// over recording fakes. Helpers then fill in the trials and read the grid and controls.
class RefReviewPageTest : public skmtest::RefTrialPageFixture {
protected:
    frmRefReview* page = nullptr;

    void SetUp() override {
        beginRefTrial();
        state->CurrentProcStep = calibdata::StepCode::SensorRefFWDData;
        page = new frmRefReview(ctx);
        fakes.pages.refReview = page;
        showPage(page);
    }

    // gains[s][t] of the trials so far; the last trial waits for its decision.
    void trials(const std::vector<std::vector<double>>& gains) {
        // The outer vector gives one row per sensor, and the first row's length sets the trial
        // count. At least one sensor row is needed, and every row is expected to be that long.
        calibdata::CalibState& s = *state;
        s.NumberOfDeflectionSensors = static_cast<std::int16_t>(gains.size());
        s.RefTrials = static_cast<std::int16_t>(gains.front().size());
        for (std::size_t k = 0; k < gains.size(); ++k) {
            calibdata::SensorRec& sensor = s.SensorData(k);
            sensor.Serial = "G" + std::to_string(k + 1);
            // An initial gain of 1 means each reference gain's change reads straight off as a
            // percentage. For example, 1.015 is a 1.50% change.
            sensor.InitialGain = 1;
            for (std::size_t t = 0; t < gains[k].size(); ++t) {
                sensor.RefTrial(t).Gain = gains[k][t];
                sensor.RefTrial(t).AdjFactor = gains[k][t];
                // A standard error of 0.001 is well under 0.002049, the highest value the trial
                // view still colours cyan.
                sensor.RefTrial(t).StdErr = 0.001;
            }
        }
        // Setting the flag marks the last trial as waiting for Accept or Reject.
        s.FlagUnacceptedTrial = true;
    }

    template <class W>
    W* child(const char* name) { return skmtest::Child<W>(page, name); }
    QPushButton* button(const char* name) { return child<QPushButton>(name); }
    QTableWidget* grid() { return child<QTableWidget>("grdDefCal"); }
    std::string cell(int r, int c) {
        const QTableWidgetItem* item = grid()->item(r, c);
        // A cell with no item reads as an empty string, so blank rows compare equal to "".
        return item ? item->text().toStdString() : std::string();
    }
    // The colour is packed with red in the low byte, then green, then blue in the third byte. For
    // example, (255, 128, 0) becomes 0x0080FF.
    calibdata::pages::Colour cellColour(int r, int c) {
        const QColor q = grid()->item(r, c)->background().color();
        return calibdata::pages::Colour(q.red()) | calibdata::pages::Colour(q.green()) << 8 |
               calibdata::pages::Colour(q.blue()) << 16;
    }
    std::string notes() { return child<QPlainTextEdit>("txtRefNotes")->toPlainText().toStdString(); }
    // isHidden reports only the widget's own hidden state, so a control counts as shown even if
    // its page is not in front.
    bool shown(const char* name) { return !page->findChild<QWidget*>(name)->isHidden(); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    fs::path interimFile() const { return dir.path() / "InterimCal20240315.DDX"; }
};

TEST_F(RefReviewPageTest, ControlsAndTitle) {
    EXPECT_EQ(page->header()->PageTitle(), "Deflection Sensor Reference Calibration");
    EXPECT_EQ(child<QGroupBox>("fraRefStats")->title(), "Reference Trial Results");
    EXPECT_EQ(button("cmdBack")->text(), "&Back");
    EXPECT_EQ(button("cmdReject")->text(), "&Reject");
    EXPECT_EQ(button("cmdAccept")->text(), "&Accept");
    EXPECT_EQ(child<QLabel>("lblRMS")->text(), "Trial Pair Difference RMS");
    EXPECT_FALSE(shown("cmdNext"));
    EXPECT_FALSE(shown("cmdMainMenu"));
    // At load the grid carries its two heading rows.
    EXPECT_EQ(grid()->rowCount(), 2);
    // The second heading row is already filled before any trial is given.
    EXPECT_EQ(cell(1, 3), "Std. Error");
}

TEST_F(RefReviewPageTest, TheTrialView) {
    trials({{1.000}, {1.030}});
    state->SensorData(0).RefTrial(0).StdErr = 0.002049;
    state->SensorData(1).RefTrial(0).StdErr = 0.0021;
    page->Start();
    EXPECT_TRUE(page->isFront());
    EXPECT_EQ(grid()->columnCount(), 6);
    // The rows are 2 heading rows, 1 row per sensor, then a blank row and the Avg.Change row.
    EXPECT_EQ(grid()->rowCount(), 2 + 2 + 2);
    EXPECT_EQ(cell(0, 3), "    Trial 1    ");
    EXPECT_EQ(grid()->item(0, 3)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_EQ(cell(1, 5), "Ref. Gain");
    // Sensor s in row s + 2.
    EXPECT_EQ(cell(2, 0), "1");
    EXPECT_EQ(cell(2, 1), "G1");
    // A standard error of 0.002049 shows as 0.0020 in cyan, while 0.0021 turns orange. The limit
    // lies between these two values.
    EXPECT_EQ(cell(2, 3), "0.0020");
    EXPECT_EQ(cellColour(2, 3), calibdata::pages::ColourLightCyan);
    EXPECT_EQ(cell(3, 3), "0.0021");
    EXPECT_EQ(cellColour(3, 3), calibdata::pages::ColourLightOrange);
    EXPECT_EQ(cell(3, 5), "1.030");
    EXPECT_EQ(cell(4, 1), "");
    EXPECT_EQ(cell(5, 1), "Avg.Change");
    // The reference gains 1.000 and 1.030 average to 1.015. Against an initial gain of 1 that is a
    // 1.50% change, and the same mean is stored as the trial's Avg.
    EXPECT_EQ(cell(5, 5), "1.50%");
    EXPECT_FALSE(shown("fraRefStats"));
    EXPECT_TRUE(shown("cmdBack"));
    EXPECT_EQ(plat::backColor(button("cmdAccept")), calibdata::pages::ColourLightCyan);
    EXPECT_EQ(page->focusWidget(), button("cmdAccept"));
    EXPECT_DOUBLE_EQ(state->RefTrialStats(0).Avg, 1.015);
}

TEST_F(RefReviewPageTest, AcceptingAnOddTrialWritesItsReportsAndGoesOn) {
    // With an odd count, 1 or 3 trials, Accept prints the report and goes straight to the next
    // trial. No pair summary is shown.
    for (int n : {1, 3}) {
        SCOPED_TRACE(n);
        std::vector<std::vector<double>> g(2, std::vector<double>(n, 1.0));
        trials(g);
        page->Start();
        // The name is set before Accept, so the check below proves that Accept leaves it as it is.
        clone.SetProcedureName("FWD Deflection Sensor Calibration");
        fakes.log.clear();
        click("cmdAccept");
        EXPECT_EQ(fakes.log, (Log{"frmGetFWDData.PrintReport", "frmMainMenu.cmdRefCalDefAccel_Click"}));
        EXPECT_FALSE(state->FlagUnacceptedTrial);
        EXPECT_EQ(state->CurrentProcStep, calibdata::StepCode::SensorRefDrops);
        // The next trial's checklist goes on under the sensor calibration's name.
        EXPECT_EQ(clone.GetProcedureName(), "FWD Deflection Sensor Calibration");
        EXPECT_TRUE(fs::exists(interimFile()));
        // The file is removed so that the next count must write it again.
        fs::remove(interimFile());
    }
}

TEST_F(RefReviewPageTest, APassedPairGoesToTheResults) {
    // Sensor 1 differs by +0.005, which is at the limit and still passes, and sensor 2 by -0.002.
    // The pair therefore passes.
    trials({{1.000, 1.005}, {1.010, 1.008}});
    page->Start();
    fakes.log.clear();
    click("cmdAccept");
    EXPECT_EQ(fakes.log, (Log{"frmGetFWDData.PrintReport"}));
    EXPECT_FALSE(state->FlagUnacceptedTrial);
    // The summary stands at the step the main menu takes for an even count.
    EXPECT_EQ(state->CurrentProcStep, calibdata::StepCode::SensorRefDrops);
    EXPECT_TRUE(fs::exists(interimFile()));
    EXPECT_FALSE(shown("cmdBack"));
    EXPECT_FALSE(shown("cmdReject"));
    EXPECT_TRUE(shown("fraRefStats"));
    EXPECT_FALSE(shown("lblRMS"));
    EXPECT_FALSE(shown("txtRMS"));
    EXPECT_EQ(notes(), "Reference Trial criteria passed.");
    EXPECT_EQ(plat::backColor(child<QPlainTextEdit>("txtRefNotes")), LightGreen);
    EXPECT_EQ(grid()->columnCount(), 7);
    EXPECT_EQ(cell(1, 6), "Difference");
    EXPECT_EQ(cell(2, 6), "0.0050");
    EXPECT_EQ(cellColour(2, 6), LightGreen);
    EXPECT_EQ(cell(3, 6), "-0.0020");
    EXPECT_EQ(button("cmdAccept")->text(), "&Accept");
    // The interim gain is the mean of the two trials' gains: (1.000 + 1.005) / 2 = 1.0025.
    EXPECT_NEAR(state->SensorData(0).InterimGain, 1.0025, 1e-12);

    fakes.log.clear();
    // A second Accept on the passed summary opens the results.
    click("cmdAccept");
    EXPECT_EQ(fakes.log, (Log{"frmResults.SelectRefOption", "frmResults.BringToFront"}));
}

TEST_F(RefReviewPageTest, AFailedPairOffersTwoMoreTrialsOrTheResults) {
    // Only sensor 2's difference of 0.006 exceeds 0.005. Its cell alone turns orange, and the
    // captions change to Next and Results.
    trials({{1.0, 1.0}, {1.000, 1.006}, {1.0, 1.0}});
    page->Start();
    click("cmdAccept");
    EXPECT_EQ(cellColour(3, 6), calibdata::pages::ColourLightOrange);
    EXPECT_EQ(cellColour(2, 6), LightGreen);
    EXPECT_EQ(notes(),
              "One or more sensors has a difference in the reference gain factor between the two trials of more than "
              "0.005.\nPlease perform two more reference calibrations.");
    EXPECT_EQ(plat::backColor(child<QPlainTextEdit>("txtRefNotes")), calibdata::pages::ColourLightOrange);
    EXPECT_EQ(button("cmdAccept")->text(), "&Next");
    EXPECT_EQ(button("cmdReject")->text(), "&Results");
    EXPECT_TRUE(shown("cmdReject"));

    fakes.log.clear();
    // Reject, now captioned Results, goes to the results without asking anything.
    click("cmdReject");
    EXPECT_EQ(fakes.log, (Log{"frmResults.SelectRefOption", "frmResults.BringToFront"}));
    EXPECT_TRUE(seams.box.asked.empty());

    // Both values are set beforehand so the checks show that Next clears the criteria flag and
    // moves on to the drop step.
    state->RefCalCriteriaMet = true;
    state->CurrentProcStep = 0;
    fakes.log.clear();
    click("cmdAccept");
    EXPECT_EQ(fakes.log, (Log{"frmMainMenu.cmdRefCalDefAccel_Click"}));
    EXPECT_FALSE(state->RefCalCriteriaMet);
    EXPECT_EQ(state->CurrentProcStep, calibdata::StepCode::SensorRefDrops);

    // The next trial's view offers Accept and Reject again.
    trials({{1.0, 1.0, 1.0}, {1.000, 1.006, 1.0}, {1.0, 1.0, 1.0}});
    page->Start();
    EXPECT_EQ(button("cmdAccept")->text(), "&Accept");
    EXPECT_EQ(button("cmdReject")->text(), "&Reject");
    EXPECT_TRUE(shown("cmdReject"));
}

TEST_F(RefReviewPageTest, FourTrialsShowTheDeviationAndAskForAcceptance) {
    // Sensor 1's pair differences are +0.008 twice, so the pair test fails. Its gains have a mean
    // of 1.004, deviations of ±0.004 and a squared sum of 0.000064, which divided by 3 gives a
    // standard deviation of about 0.0046.
    trials({{1.000, 1.008, 1.000, 1.008}, {1.0, 1.0, 1.0, 1.0}});
    page->Start();
    click("cmdAccept");
    EXPECT_EQ(grid()->columnCount(), 9);
    EXPECT_EQ(cell(0, 8), " Standard ");
    EXPECT_EQ(cell(1, 8), "Deviation");
    EXPECT_EQ(cell(2, 8), "0.0046");
    EXPECT_EQ(cell(3, 8), "0.0000");
    EXPECT_EQ(notes(), "After 4 acceptable trials, please accept the reference calibration unless there is "
                       "something obviously incorrect.");
    EXPECT_EQ(plat::backColor(child<QPlainTextEdit>("txtRefNotes")), calibdata::pages::ColourWindowBackground);
    EXPECT_EQ(button("cmdAccept")->text(), "&Accept");
    EXPECT_EQ(button("cmdReject")->text(), "&Results");  // the pair test failed
    fakes.log.clear();
    // With four trials, Accept goes to the results even though the pair test failed.
    click("cmdAccept");
    EXPECT_EQ(fakes.log, (Log{"frmResults.SelectRefOption", "frmResults.BringToFront"}));
}

TEST_F(RefReviewPageTest, RejectAsksTwiceAndLeavesTheStepToTheMainMenu) {
    struct Case {
        std::vector<int> answers;
        std::int16_t count;
        Log log;
    };
    // Cancel at the first question, or Yes then No, leaves both trials in place. Any answers that
    // end with a second Yes drop the last trial. After that, Yes first starts the next trial from
    // the main menu's handler, and No first brings the main menu to the front.
    const Case cases[] = {
        {{plat::vbCancel}, 2, {}},
        {{plat::vbYes, plat::vbNo}, 2, {}},
        {{plat::vbYes, plat::vbYes}, 1,
         {"frmOrvane_AccelDrop.SetAcceptCaption(Accept)", "frmMainMenu.cmdRefCalDefAccel_Click"}},
        {{plat::vbNo, plat::vbYes}, 1, {"frmOrvane_AccelDrop.SetAcceptCaption(Accept)", "frmMainMenu.BringToFront"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.answers));
        trials({{1.0, 1.0}});
        page->Start();
        // The step is reset after Start so the check below shows that Reject never moves it
        // itself.
        state->CurrentProcStep = calibdata::StepCode::SensorRefFWDData;
        state->FWDDataStepActive = true;
        fakes.log.clear();
        seams.box.asked.clear();
        for (int a : c.answers) seams.box.answers.push_back(a);
        click("cmdReject");
        ASSERT_EQ(seams.box.asked.size(), c.answers.size());
        EXPECT_EQ(seams.box.asked[0].title, "Rejected Reference Calibration");
        EXPECT_EQ(state->RefTrials, c.count);
        EXPECT_EQ(state->CurrentProcStep, calibdata::StepCode::SensorRefFWDData);
        EXPECT_EQ(fakes.log, c.log);
        // The two flags stay set only in the cases where no trial was dropped.
        EXPECT_EQ(state->FlagUnacceptedTrial, c.count == 2);
        EXPECT_EQ(state->FWDDataStepActive, c.count == 2);
    }
}

TEST_F(RefReviewPageTest, BackReturnsToThePlot) {
    trials({{1.0}});
    page->Start();
    state->FWDDataStepActive = false;
    fakes.log.clear();
    click("cmdBack");
    // Back re-activates the FWD data step before bringing the regression plot to the front.
    EXPECT_TRUE(state->FWDDataStepActive);
    EXPECT_EQ(fakes.log, (Log{"frmRegressionPlot.BringToFront"}));
}

TEST_F(RefReviewPageTest, TheRuleFirstAfterARestoreAndTheResultsGrid) {
    // As restored: two trials, no statistics worked out since start-up.
    trials({{1.0, 1.0}, {1.000, 1.006}});
    // With the flag cleared, no decision is pending. The verdict must come from the stored gains
    // alone, since the page has never run its statistics.
    state->FlagUnacceptedTrial = false;
    std::string message = "earlier";
    EXPECT_FALSE(page->RefCalGood(message));
    // The earlier text is replaced, not appended to, and the failure text ends with a blank line.
    EXPECT_EQ(message, "One or more sensors has a difference in the reference gain factor between the two trials "
                       "of more than 0.005.\r\nPlease perform two more reference calibrations.\r\n\r\n");
    // The results grid's left column is set only when the rule passes, as the next lines show.
    EXPECT_FALSE(skmtest::logged(fakes.log, "frmResults.SetRefCalLeftCol(5)"));
    trials({{1.0, 1.0, 1.0, 1.0}});
    EXPECT_TRUE(page->RefCalGood(message));
    EXPECT_EQ(fakes.log, (Log{"frmResults.SetRefCalLeftCol(5)"}));
    // The page keeps the statistics that RefCalGood worked out, so its mean gain can be read
    // afterwards.
    EXPECT_NEAR(page->stats().SensorMeanGain[0], 1.0, 1e-12);
}

}  // namespace
