// The field (monthly) relative calibration on the program's stand, as its FWD's operator runs
// it from the start page: the kind of calibration, the maker and the number of sensors, the
// drops that the set-up page asks for (the stand drops them and saves the FWD's file), the
// file chosen, converted and analysed, the plot looked at and the trial accepted, until the
// program ends the calibration on the main menu.
#include "tests/endtoend/Operator.h"

#include "shell/qt/Page.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTest>

#include <stdexcept>

namespace fs = std::filesystem;

namespace e2e {

namespace {

void chooseListEntry(QWidget* w, const std::string& text) {
    auto* list = qobject_cast<QComboBox*>(w);
    if (!list || !list->isVisible()) throw std::logic_error("no list to choose " + text + " from");
    const int index = list->findText(QString::fromStdString(text));
    if (index < 0) throw std::logic_error(list->objectName().toStdString() + " has no entry " + text);
    list->setCurrentIndex(index);
    emit list->activated(index);
}

}  // namespace

std::vector<fs::path> Operator::monthlyRelativeCalibration() {
    if (!app_->stand()) throw std::logic_error("the monthly calibration runs on the program's stand");
    calibdata::CalibState& s = state();
    if (front() != "frmAbout") throw std::logic_error("the start page is not in front but " + front());
    click("frmAbout", "cmdRelativeCal");
    if (front() != "frmRelative") throw std::logic_error("Perform Relative Calibration opened " + front());
    auto* monthly = qobject_cast<QRadioButton*>(control("frmRelative", "optMonthlyRelative"));
    QTest::mouseClick(monthly, Qt::LeftButton, {}, QPoint(8, monthly->height() / 2));
    if (!monthly->isChecked()) throw std::logic_error("the monthly calibration was not chosen");
    chooseListEntry(control("frmRelative", "cboFWDMfgR"), "Dynatest");
    // The count of sensors brings the instructions and the rotation grid: the drops of the
    // first trial are asked for, and the stand drops them.
    chooseListEntry(control("frmRelative", "cboNumSensorsR"), std::to_string(fwd().sensors()));

    std::vector<fs::path> files;
    for (int trials = 0; front() == "frmRelative"; ++trials) {
        if (trials == 4) throw std::logic_error("the monthly trials do not end");
        const int trial = s.RelTrials + 1;
        const fs::path file = app_->stand()->fieldTrialFile(trial, false);
        if (!fs::is_regular_file(file)) throw std::logic_error("the stand wrote no file " + file.string());
        files.push_back(file);
        seams().files.openAnswers.push_back(file.string());
        click("frmRelative", "cmdBrowse");
        if (front() != "frmRelResults") throw std::logic_error("the trial's file led to " + front());
        click("frmRelResults", "cmdShowPlot");
        if (front() != "frmCenterRelPlot") throw std::logic_error("the plot did not follow but " + front());
        click("frmCenterRelPlot", "cmdBack");
        // Next counts the trial; the program asks for the next one on the set-up page, or
        // ends the calibration on the main menu.
        click("frmRelResults", "cmdNext");
        checkpoint("monthly trial accepted");
    }
    if (front() != "frmMainMenu") throw std::logic_error("the monthly calibration ended on " + front());
    return files;
}

}  // namespace e2e
