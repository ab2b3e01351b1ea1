// Stand-in for the prerequisite checklist until the real page is built.
#include "setup/qt/frmPrerequisites.h"

#include "calibdata/StandPositions.h"
#include "platform/qt/QtText.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

frmPrerequisites::frmPrerequisites(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmPrerequisites"), 12000, 8400, parent) {
    addHeader("Prerequisites");
    addControl<QLabel>("lblStandIn", 600, 1100, 10800, 300, "WCXYD", nullptr,
                       QStringLiteral("Prerequisites (stand-in until the checklist page is built)"));
    for (int k = 0; k < 8; ++k) {
        const std::string name = shell::ArrayControlName("Check", k);
        Check_[k] = addControl<QCheckBox>(name.c_str(), 600, 1600 + 500 * k, 9000, 375, "WCXYD", nullptr,
                                          QStringLiteral("Item %1").arg(k + 1));
    }
    // The sensor stands of a sensor reference trial: the sensor number at each position.
    pctGeoStand_ = addControl<QFrame>("pctGeoStand", 9720, 1600, 2040, 3120, "WCXYD");
    pctSeisStand_ = addControl<QFrame>("pctSeisStand", 9720, 1600, 2040, 3120, "WCXYD");
    for (QFrame* f : {pctGeoStand_, pctSeisStand_}) f->setFrameShape(QFrame::Box);
    for (int j = 0; j < 10; ++j) {
        const QByteArray sensor = "lblSensor_" + QByteArray::number(j);
        const QByteArray seis = "lblSeis_" + QByteArray::number(j);
        lblSensor_[j] = addControl<QLabel>(sensor.constData(), 120, 60 + 300 * j, 1800, 240, "WCXYD", pctGeoStand_,
                                           QStringLiteral("none"));
        lblSeis_[j] = addControl<QLabel>(seis.constData(), 120, 60 + 300 * j, 1800, 240, "WCXYD", pctSeisStand_,
                                         QStringLiteral("none"));
    }
    pctSeisStand_->hide();
}

void frmPrerequisites::Form_Activate() {
    if (state().CurrentProcedure == ProcedureCode::SensorReference) ShowSensorStandPositions(state(), context().pages);
}

void frmPrerequisites::ShowStandPicture(const StandPicture& picture) {
    pctSeisStand_->setVisible(picture.seismometerStand);
    pctGeoStand_->setVisible(!picture.seismometerStand);
    for (int j = 0; j < kStandPositions; ++j) {
        lblSensor_[j]->setText(plat::toQString(picture.lblSensor[j]));
        lblSeis_[j]->setText(plat::toQString(picture.lblSeis[j]));
    }
}

bool frmPrerequisites::PrerequisitesMet(std::int32_t& procedure) {
    int ticked = 0;
    for (QCheckBox* c : Check_) ticked += c->isChecked() ? 1 : 0;
    int needed = 0;
    std::int32_t step = 0;
    switch (procedure) {
    case 1: needed = 4; step = 32; break;
    case 3: needed = 4; step = 32; break;
    case 8: needed = 4; step = 82; break;
    case 9: needed = 4; step = 92; break;
    case 2: needed = 8; step = 52; break;
    case 5: needed = 8; step = 52; break;
    case 4: needed = 5; step = 42; break;
    default: needed = -1; break;  // 6, 7 and others: never met
    }
    if (needed >= 0 && ticked == needed) {
        state().CurrentProcStep = step;
        return true;
    }
    ResetPreReq();
    return false;
}

void frmPrerequisites::ResetPreReq() {
    for (QCheckBox* c : Check_) c->setChecked(false);
}

bool frmPrerequisites::Check0Enabled() const { return Check_[0]->isEnabled(); }
void frmPrerequisites::FocusCheck0() { Check_[0]->setFocus(); }
