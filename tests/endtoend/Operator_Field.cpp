// The field (monthly) relative calibration on the program's stand, as its FWD's operator runs
// it from the start page: the kind of calibration, the maker and the number of sensors, the
// drops that the set-up page asks for (the stand drops them and saves the FWD's file), the
// file chosen, converted and analysed, the plot looked at and the trial accepted, until the
// program ends the calibration on the main menu.
#include "tests/endtoend/Operator.h"

#include "shell/qt/Page.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTableWidget>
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

namespace {

void clickRound(QWidget* w, const char* what) {
    auto* option = qobject_cast<QRadioButton*>(w);
    if (!option) throw std::logic_error(std::string("no option ") + what);
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
    if (!option->isChecked()) throw std::logic_error(std::string(what) + " was not chosen");
}

}  // namespace

std::vector<fs::path> Operator::monthlyRelativeCalibration() { return fieldRelativeCalibration(0, false); }

std::vector<fs::path> Operator::replaceSensorCalibration(int sensor, bool metric) {
    if (sensor < 1) throw std::logic_error("no sensor to replace");
    return fieldRelativeCalibration(sensor, metric);
}

std::vector<fs::path> Operator::fieldRelativeCalibration(int replaced, bool metric) {
    const bool replacement = replaced > 0;
    if (!app_->stand()) throw std::logic_error("the field calibration runs on the program's stand");
    calibdata::CalibState& s = state();
    if (front() != "frmAbout") throw std::logic_error("the start page is not in front but " + front());
    click("frmAbout", "cmdRelativeCal");
    if (front() != "frmRelative") throw std::logic_error("Perform Relative Calibration opened " + front());
    clickRound(control("frmRelative", replacement ? "optMonthlyReplace" : "optMonthlyRelative"),
               replacement ? "the replacement" : "the monthly calibration");
    if (metric) clickRound(control("frmRelative", "optMetric"), "the metric system");
    chooseListEntry(control("frmRelative", "cboFWDMfgR"), "Dynatest");
    // The count of sensors brings the instructions and the rotation grid: the drops of the
    // first trial are asked for, and the stand drops them.
    chooseListEntry(control("frmRelative", "cboNumSensorsR"), std::to_string(fwd().sensors()));

    std::vector<fs::path> files;
    for (int trials = 0; front() == "frmRelative"; ++trials) {
        if (trials == 4) throw std::logic_error("the field trials do not end");
        const int trial = s.RelTrials + 1;
        const fs::path file = app_->stand()->fieldTrialFile(trial, replacement);
        if (!fs::is_regular_file(file)) throw std::logic_error("the stand wrote no file " + file.string());
        files.push_back(file);
        seams().files.openAnswers.push_back(file.string());
        click("frmRelative", "cmdBrowse");
        if (replacement && front() == "frmRelative") {
            // The first file lists the sensors' serials: the replaced one is picked, then Next.
            auto* serials = qobject_cast<QTableWidget*>(control("frmRelative", "grdSerialNum"));
            if (!serials || serials->rowCount() <= replaced || !serials->item(replaced, 0))
                throw std::logic_error("the serial list has no sensor " + std::to_string(replaced));
            QTest::mouseClick(serials->viewport(), Qt::LeftButton, {},
                              serials->visualItemRect(serials->item(replaced, 0)).center());
            click("frmRelative", "cmdNext");
        }
        if (front() != "frmRelResults") throw std::logic_error("the trial's file led to " + front());
        click("frmRelResults", "cmdShowPlot");
        if (front() != "frmCenterRelPlot") throw std::logic_error("the plot did not follow but " + front());
        click("frmCenterRelPlot", "cmdBack");
        // Next counts the trial; the program asks for the next one on the set-up page, or
        // ends the calibration on the main menu.
        click("frmRelResults", "cmdNext");
        checkpoint(replacement ? "replacement trial accepted" : "monthly trial accepted");
    }
    if (front() != "frmMainMenu") throw std::logic_error("the field calibration ended on " + front());
    return files;
}

}  // namespace e2e
