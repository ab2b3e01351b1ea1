// The reference calibration of the load cell and of the deflection sensors, as the operator
// runs it. One routine serves both: it looks at the page in front and does what the operator
// does there, until the results page shows the trials accepted. Looking at the page rather
// than following a fixed script lets a run that was stopped and started again go on from
// wherever the program resumed it (the checklist, a trial's drops, the FWD data step).
#include "tests/endtoend/Operator.h"

#include "drops/DropRecord.h"
#include "platform/Text1252.h"
#include "platform/qt/QtText.h"
#include "shell/qt/Page.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace e2e {

namespace {

using acq::stand::TrialKind;

// Simulated seconds into a trial's part of the road at which its drops and its FWD data
// step begin, so that a trial resumed there bears the times an uninterrupted one does.
constexpr double kDropsBegin = 60;
constexpr double kFWDDataBegins = 150;

// More pages than a calibration of four trials and its retries can show.
constexpr int kPageLimit = 400;

std::string text(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return plat::fromQString(l->text());
    if (auto* e = qobject_cast<QLineEdit*>(w)) return plat::fromQString(e->text());
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) return plat::fromQString(t->toPlainText());
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return plat::fromQString(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) return plat::fromQString(g->title());
    throw std::logic_error(w->objectName().toStdString() + " shows no text");
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

class ReferenceRun {
public:
    ReferenceRun(Operator& op, TrialKind kind) : op_(op), kind_(kind) {}

    void run() {
        for (int n = 0; n < kPageLimit; ++n) {
            const std::string page = op_.front();
            if (page == "frmResults" && done()) return;
            step(page);
        }
        throw std::runtime_error(what() + ": no end after " + std::to_string(kPageLimit) + " pages");
    }

private:
    bool loadCell() const { return kind_ == TrialKind::LoadCell; }
    std::string what() const { return loadCell() ? "load cell calibration" : "sensor calibration"; }
    std::int16_t trials() { return loadCell() ? op_.state().LoadCellRefTrials : op_.state().RefTrials; }
    std::string trialName(int trial) const {
        return (loadCell() ? "load cell trial " : "sensor trial ") + std::to_string(trial);
    }
    bool visible(const std::string& pageName, const std::string& control) {
        return op_.control(pageName, control)->isVisible();
    }
    [[noreturn]] void fail(const std::string& problem) {
        std::string boxes;
        for (const plat::MessageBoxRequest& box : op_.boxes().unexpected) boxes += "\n  box: " + box.text;
        throw std::runtime_error(what() + " on " + op_.front() + ": " + problem + boxes);
    }

    // The results page with this calibration's trials passing their criteria.
    bool done() {
        const calibdata::CalibState& s = op_.state();
        if (loadCell()) return s.LoadCellRefTrials >= 2 && s.LoadCellPassedAllCriteria;
        return s.RefTrials >= 2 && s.RefTrials % 2 == 0 && s.RefCalCriteriaMet && !s.FlagUnacceptedTrial;
    }

    void step(const std::string& page) {
        if (page == "frmMainMenu") return mainMenu();
        if (page == "frmPrerequisites") return checklist();
        if (page == "frmOrvane_Accel") return trialDriver();
        if (page == "frmOrvane_AccelDrop") return dropPage();
        if (page == "frmGetFWDData") return fwdData();
        if (page == "frmRegressionPlot") return plots();
        if (page == "frmRefReview") return review();
        if (page == "frmResults") return results();
        fail("the operator did not expect this page");
    }

    void mainMenu() {
        // The main menu twice in a row without a trial done between: the button leads nowhere.
        if (mainMenuAt_ == trials()) fail("the main menu's button started nothing");
        mainMenuAt_ = trials();
        op_.click("frmMainMenu", loadCell() ? "cmdCalLoadCell" : "cmdRefCalDefAccel");
    }

    // The checklist: each message of the signal conditioner answered with the conditioner
    // set as it asks, each item still open confirmed, then Next.
    void checklist() {
        // Each trial begins at its own time on the road, however the run came to it.
        op_.beginPart(trials());
        const std::string p = "frmPrerequisites";
        const std::string recommended = text(op_.control(p, "txtRecFileName"));
        if (visible(p, "fraFileName") &&
            recommended != acq::stand::CalibrationStand::trialFileName(kind_, trials() + 1))
            fail("the recommended FWD data file name is " + recommended);
        for (int n = 0; n < 30; ++n) {
            if (visible(p, "cmdNext")) {
                op_.click(p, "cmdNext");
                if (op_.front() == p) fail("Next left the checklist in front");
                return;
            }
            if (visible(p, "fraMessage")) {
                // The stand sets the signal conditioner up as the message asks.
                expectKnownSetUp(text(op_.control(p, "lblMessage_1")));
                op_.click(p, "cmdOK");
                continue;
            }
            int open = -1;
            for (int k = 0; k < 8 && open < 0; ++k) {
                auto* item = qobject_cast<QAbstractButton*>(op_.control(p, "Check_" + std::to_string(k)));
                if (item->isVisible() && item->isEnabled() && !item->isChecked()) open = k;
            }
            if (open < 0) fail("no item is open and Next is not shown");
            op_.click(p, "Check_" + std::to_string(open));
        }
        fail("the checklist was not complete after 30 actions");
    }

    // A message of the signal conditioner that the stand knows how to set up for.
    void expectKnownSetUp(const std::string& message) {
        if (!loadCell()) return;
        for (const char* known : {"CAL switch in the +", "CAL switch in the -", "Auto Balance switch to the RESET",
                                  "Auto Balance switch to OFF"})
            if (contains(message, known)) return;
        fail("the stand does not know what to set up for \"" + message + "\"");
    }

    // The trial driver: the next drop, or after the last one the FWD data step.
    void trialDriver() {
        const calibdata::CalibState& s = op_.state();
        const int index = op_.app().dropRecord().DropIndex;
        if (index >= s.TotalDrops) {
            op_.click("frmOrvane_Accel", "cmdNext");
            return;
        }
        if (index == 0) op_.beginPart(trials(), kDropsBegin);
        if (index == s.TotalDrops / 2) op_.checkpoint(trialName(trials() + 1) + ": drops");
        // The stand's FWD drops when the drop page's capture is armed.
        op_.click("frmOrvane_Accel", "cmdNext");
        if (op_.front() != "frmOrvane_AccelDrop") fail("drop " + std::to_string(index + 1) + " was not taken");
        dropPage();
        if (op_.app().dropRecord().DropIndex != index + 1)
            fail("drop " + std::to_string(index + 1) + " was not counted when it was accepted");
    }

    void dropPage() {
        const std::string p = "frmOrvane_AccelDrop";
        if (visible(p, "fraMessage")) op_.click(p, "cmdErrOK");
        op_.click(p, "cmdAccept");
    }

    // The FWD data step: the FWD's file of the trial, written by the model where the
    // operator copies the FWD's files, chosen and converted; then on to the plots.
    void fwdData() {
        const std::string p = "frmGetFWDData";
        const int trial = trials();  // the step has counted the trial already
        op_.beginPart(trial - 1, kFWDDataBegins);
        if (!visible(p, "cmdGraph")) {
            const std::filesystem::path file = op_.trialFile(kind_, trial);
            op_.seams().files.openAnswers.push_back(file.string());
            // A trial taken up again after its file was converted: the converter's earlier
            // output is there, and the operator lets it be replaced.
            if (convertedBefore(acq::stand::CalibrationStand::trialFileName(kind_, trial)))
                op_.boxes().expected.push_back({"already exist", plat::vbYes});
            op_.click(p, "cmdBrowse");
            if (!visible(p, "cmdGraph")) fail("the FWD data of " + file.string() + " were not taken");
            op_.checkpoint(trialName(trial) + ": FWD data");
        }
        op_.click(p, "cmdGraph");
        if (op_.front() != "frmRegressionPlot") fail("Next did not show the regression plot");
    }

    bool convertedBefore(const std::string& name) {
        const std::filesystem::path folder = op_.folders().data / op_.state().InterimBaseName;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
            if (plat::equalsNoCase(e.path().filename().string(), name + "cvt.ddx")) return true;
        }
        return false;
    }

    // Every sensor's plot looked at (the page offers Next only then), then Next or Accept.
    void plots() {
        const std::string p = "frmRegressionPlot";
        const int sensors = op_.state().NumberOfDeflectionSensors;
        for (int n = 0; !visible(p, "cmdNext"); ++n) {
            if (n > sensors) fail("Next is not offered after every plot was shown");
            op_.click(p, "cmdUpRP");
        }
        const int trial = trials();
        op_.click(p, "cmdNext");
        // A load cell trial is accepted here; a sensor trial goes on to its review.
        if (loadCell()) op_.checkpoint(trialName(trial) + ": accepted");
    }

    // The review: Accept in the trial view; in the summary of a pair, Accept (criteria met:
    // on to the results) or Next (two more trials).
    void review() {
        const int trial = trials();
        const bool summary = !op_.state().FlagUnacceptedTrial;
        op_.click("frmRefReview", "cmdAccept");
        if (!summary) op_.checkpoint(trialName(trial) + ": accepted");
    }

    // The results page before the criteria are met: another trial where the page offers one.
    void results() {
        const std::string p = "frmResults";
        const std::string trialButton = loadCell() ? "cmdLCTrial" : "cmdAdditionalRefTrial";
        if (!visible(p, trialButton)) fail("the trials do not meet the criteria and no further trial is offered");
        op_.click(p, trialButton);
    }

    Operator& op_;
    TrialKind kind_;
    int mainMenuAt_ = -1;
};

}  // namespace

std::filesystem::path Operator::trialFile(acq::stand::TrialKind kind, int trial) {
    const std::string name = acq::stand::CalibrationStand::trialFileName(kind, trial);
    if (!standFiles) return fwd().writeTrialFile(folders_.fwdFiles, name, kind, trial);
    const std::filesystem::path file = app().stand()->folder() / fwd().trialFileName(name);
    if (!std::filesystem::is_regular_file(file)) throw std::logic_error("the stand wrote no " + file.string());
    return file;
}

void Operator::loadCellCalibration() { ReferenceRun(*this, acq::stand::TrialKind::LoadCell).run(); }

void Operator::sensorCalibration() {
    // Another procedure's page (the results page of the load cell) is left for the main menu.
    if (front() == "frmResults") click("frmResults", "cmdMainMenu");
    ReferenceRun(*this, acq::stand::TrialKind::Sensor).run();
}

}  // namespace e2e
