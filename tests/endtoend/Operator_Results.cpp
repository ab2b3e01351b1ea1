// The end of the road: the relative calibration at the center, the results page, the FWD's
// history, the calibration files and the certificate printed to a PDF file.
#include "tests/endtoend/Operator.h"

#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"
#include "shell/qt/Page.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <stdexcept>

namespace fs = std::filesystem;

namespace e2e {

namespace {

using plat::kCrLf;

// The save dialogs answered as an operator who takes the name the program offers: the
// offered name, in the offered folder when the name has none of its own.
class OfferedNames : public plat::FileDialogService {
public:
    explicit OfferedNames(std::shared_ptr<plat::FileDialogService> open) : open_(std::move(open)) {}
    std::optional<std::string> open(const plat::FileDialogRequest& request) override { return open_->open(request); }
    std::optional<std::string> save(const plat::FileDialogRequest& request) override {
        const fs::path name(request.fileName);
        if (name.empty()) return std::nullopt;
        if (name.has_parent_path() || request.initialDir.empty()) return name.string();
        return (fs::path(request.initialDir) / name).string();
    }

private:
    std::shared_ptr<plat::FileDialogService> open_;
};

// The print dialog answered with a PDF file as the target; the printing itself is the
// system's.
class PdfTarget : public plat::PrinterService {
public:
    PdfTarget(plat::PrinterService& real, std::string pdfPath) : real_(real), pdfPath_(std::move(pdfPath)) {}
    void print(const plat::PrintJob& job) override { real_.print(job); }
    std::optional<plat::PrintTarget> askPrintTarget(const plat::PrintDialogRequest&) override {
        ++asked;
        return plat::PrintTarget{"", pdfPath_, false};
    }
    void printRichText(const plat::RichTextJob& job, const plat::PrintTarget& target) override {
        real_.printRichText(job, target);
    }
    int asked = 0;

private:
    plat::PrinterService& real_;
    std::string pdfPath_;
};

// A seam replaced for the length of a step, the one before put back after it.
template <class Service>
class Swap {
public:
    Swap(std::shared_ptr<Service>& slot, std::shared_ptr<Service> replacement) : slot_(slot), before_(slot) {
        slot_ = std::move(replacement);
    }
    ~Swap() { slot_ = before_; }
    Swap(const Swap&) = delete;
    Swap& operator=(const Swap&) = delete;

private:
    std::shared_ptr<Service>& slot_;
    std::shared_ptr<Service> before_;
};

// An option button takes a click on its circle or its caption only, as the mouse gives it.
void chooseOption(QWidget* w, const std::string& name) {
    auto* option = qobject_cast<QRadioButton*>(w);
    if (!option) throw std::logic_error(name + " is not an option button");
    if (!option->isVisible() || !option->isEnabled()) throw std::logic_error(name + " cannot be chosen");
    QStyleOptionButton look;
    look.initFrom(option);
    look.text = option->text();
    const QRect area = option->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &look, option);
    QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, area.center());
    if (!option->isChecked()) throw std::logic_error(name + " did not take the click");
}

bool usable(QWidget* w) { return w != nullptr && w->isVisible() && w->isEnabled(); }

// The FWD's calibration history as its owner keeps it: one calibration a year before this
// one, with the gains the FWD has now.
std::string historyText(const calibdata::CalibState& s, const acq::stand::ModelSettings& m, const fs::path& path) {
    plat::DateTime earlier = m.testDate;
    earlier.year -= 1;
    const std::string date = plat::Format(earlier, "dd-mmm-yyyy");
    std::string serials, gains;
    for (const acq::stand::PlantedSensor& p : m.sensors) {
        serials += (serials.empty() ? "" : ",") + p.serial;
        gains += (gains.empty() ? "" : ", ") + plat::Format(p.initialGain, "#0.0000");
    }
    std::string t;
    t += std::string("[Device Information]") + kCrLf;
    t += "DeviceDesignationName = " + s.DeviceDesignationName + kCrLf;
    t += "DeviceModelNumber = " + s.DeviceModelNumber + kCrLf;
    t += "DeviceSerialNumber = " + s.DeviceSerialNumber + kCrLf + kCrLf;
    t += std::string("[Operations Information]") + kCrLf;
    t += "FileName = " + path.string() + kCrLf + kCrLf;
    t += std::string("[Device Configuration]") + kCrLf;
    t += "NumberOfDeflectionSensors = " + std::to_string(m.sensors.size()) + kCrLf + kCrLf;
    t += std::string("[Device Calibration]") + kCrLf;
    t += std::string("NumberCalibrations = 1") + kCrLf + kCrLf;
    t += std::string("[Device Calibration_1]") + kCrLf;
    t += "LoadCellSerialNumber = " + m.loadCell.serial + kCrLf;
    t += "LoadCellCalibrationCenterDate = " + date + kCrLf;
    t += "LoadCellCalibrationCenterGain = " + plat::Format(m.loadCell.initialGain, "#0.0000") + kCrLf;
    t += "NumberOfDeflectionSensors = " + std::to_string(m.sensors.size()) + kCrLf;
    t += "SensorCalibrationCenterDate = " + date + kCrLf;
    t += "SensorSerialNumbers = " + serials + kCrLf;
    t += "SensorCalibrationCenterGain = " + gains + kCrLf;
    t += "CalCenterIDCode = " + std::to_string(s.CalCenterIDCode) + kCrLf + kCrLf;
    return t;
}

}  // namespace

void Operator::toResultsPage() {
    if (front() == "frmResults") return;
    if (front() != "frmMainMenu") {
        if (front() == "frmReport") click("frmReport", "cmdMainMenu");
        else throw std::logic_error("the results page is not reached from " + front());
    }
    click("frmMainMenu", "cmdFWDDoc");
    if (front() != "frmResults") throw std::logic_error("the main menu did not show the results but " + front());
}

void Operator::relativeCalibration() {
    calibdata::CalibState& s = state();
    if (s.SensorRefCalComplete && s.RelTrials >= 2 && s.RelTrials % 2 == 0 && front() != "frmCenterRelative") {
        // Done before (a run that goes on after a restart): the results are next.
        toResultsPage();
        return;
    }
    if (!s.SensorRefCalComplete) {
        // The reference trials accepted on the results page lead straight on to the first
        // relative trial, once the operator has read how to prepare the load cell.
        toResultsPage();
        chooseOption(control("frmResults", "optRef"), "optRef");
        boxes().expected.push_back({"up the Reference Load Cell", plat::vbOK});
        click("frmResults", "cmdAcceptReference");
    } else if (front() != "frmCenterRelative") {
        if (front() == "frmResults") click("frmResults", "cmdMainMenu");
        click("frmMainMenu", "cmdRefCalDefAccel");
    }
    checkpoint("relative calibration started");

    for (int trials = 0; front() == "frmCenterRelative"; ++trials) {
        if (trials == 4) throw std::logic_error("the relative trials do not end");
        const int trial = s.RelTrials + 1;
        beginPart(trial - 1);
        click("frmCenterRelative", "cmdRelSteps");
        // The FWD's drops, saved by its operator under the name the page recommends.
        const std::string name =
            qobject_cast<QLineEdit*>(control("frmCenterRelative", "txtRecFileName"))->text().toStdString();
        // On the program's stand, the stand has written it when the page asked for the drops.
        const fs::path file =
            standFiles ? app_->stand()->folder() / (name + ".F25")
                       : fwd_.writeTrialFile(folders_.fwdFiles, name, acq::stand::TrialKind::Relative, trial);
        if (!fs::is_regular_file(file)) throw std::logic_error("no relative trial file " + file.string());
        click("frmCenterRelative", "Command1");
        checkpoint("relative drops done");
        seams().files.openAnswers.push_back(file.string());
        click("frmCenterRelative", "cmdBrowse");
        checkpoint("relative file converted");
        click("frmCenterRelative", "cmdPlot");
        if (front() != "frmCenterRelPlot") throw std::logic_error("the relative plot did not follow but " + front());
        click("frmCenterRelPlot", "cmdNext");
        checkpoint("relative trial accepted");
    }
    if (front() != "frmResults") throw std::logic_error("the relative trials ended on " + front());
}

void Operator::results() {
    toResultsPage();
    if (!state().LoadCellCalComplete) {
        chooseOption(control("frmResults", "optLoadCell"), "optLoadCell");
        if (state().LoadCellPassedAllCriteria && usable(control("frmResults", "cmdAcceptLC"))) {
            click("frmResults", "cmdAcceptLC");
            checkpoint("load cell accepted");
        }
    }
    if (!state().SensorRelCalComplete) {
        chooseOption(control("frmResults", "optRef"), "optRef");
        // Accepted only when the final criteria are met; else the page shows which failed.
        if (state().RelCalCriteriaMet) {
            click("frmResults", "cmdReviewSensors");
            checkpoint("relative calibration accepted");
        }
    }
    if (front() != "frmResults") throw std::logic_error("the acceptances ended on " + front());
}

fs::path Operator::history() {
    toResultsPage();
    calibdata::CalibState& s = state();
    // On the program's stand the FWD's history is the stand's.
    const fs::path file = standFiles ? app_->stand()->historyFile()
                                     : folders_.fwdFiles / (s.DeviceSerialNumber + " History.ddx");
    if (!fs::exists(file)) plat::writeFileAtomic(file, historyText(s, settings_, file));
    chooseOption(control("frmResults", "optSummary"), "optSummary");
    seams().files.openAnswers.push_back(file.string());
    click("frmResults", "cmdReadHistory");
    click("frmResults", "cmdUpdateHistory");
    checkpoint("history updated");
    return file;
}

void Operator::calibrationFiles() {
    toResultsPage();
    QWidget* produce = nullptr;
    for (int i = 0; i < 3 && !produce; ++i) {
        QWidget* b = control("frmResults", "cmdPrintPDDX_" + std::to_string(i));
        if (usable(b)) produce = b;
    }
    if (!produce) throw std::logic_error("the results page offers no calibration files");
    Swap<plat::FileDialogService> names(plat::seams().fileDialog,
                                        std::make_shared<OfferedNames>(plat::seams().fileDialog));
    boxes().expected.push_back({"Save the Configuration File (DARAveibration.ddx)", plat::vbOK});
    click("frmResults", produce->objectName().toStdString());
    checkpoint("calibration files produced");
    if (front() != "frmReport") throw std::logic_error("the certificate did not follow the files but " + front());
}

void Operator::certificate(const fs::path& pdfPath) {
    if (front() != "frmReport") calibrationFiles();
    auto printer = std::make_shared<PdfTarget>(*realPrinter_, pdfPath.string());
    {
        Swap<plat::PrinterService> target(plat::seams().printer, printer);
        click("frmReport", "cmdPrint");
    }
    if (printer->asked != 1) throw std::logic_error("the certificate page did not ask where to print");
    click("frmReport", "cmdMainMenu");
    checkpoint("certificate printed");
}

std::string Operator::pdfText(const fs::path& pdfPath) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdfPath.string()),
                                          QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("pdftotext could not read " + pdfPath.string() + ": " +
                                 p.readAllStandardError().toStdString());
    return p.readAllStandardOutput().toStdString();
}

}  // namespace e2e
