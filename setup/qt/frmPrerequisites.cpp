/*
 * Draws the prerequisite checklist page and passes every operator action, timer tick and page
 * event to setup::Checklist, which makes all the decisions. Each handler runs its checklist call
 * inside run(). A guard in run() calls sync() on the way out, so the widgets are redrawn from the
 * checklist's items, flags, texts and colours even when the call throws. sync() blocks each check
 * box's signals and also raises syncing_, which Check_Click tests, so drawing a check state never
 * comes back as an operator click. The checklist reads its voltages through a callback on the
 * acquisition front's accelerometer channel, and asks for bench set-up through another callback.
 */
#include "setup/qt/frmPrerequisites.h"

#include "acquisition/frmDAQ.h"
#include "calibdata/Palette.h"
#include "calibdata/StandPositions.h"
#include "platform/Format.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "shell/qt/ExceptionBarrier.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace setup {

using shell::kTag;

namespace {
// Sets all three text roles so the colour shows whether the widget paints its caption as window,
// button or edit text. The palette is copied, changed and set back whole.
void setTextColour(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
    w->setPalette(p);
}
}  // namespace

// Lays out the controls in twips on a 12000 by 8400 page and connects each one to a guarded
// handler. The checklist's reading callback returns true on one good conversion, or false with an
// error text.
frmPrerequisites::frmPrerequisites(shell::ShellContext& ctx, acq::frmDAQ& daq, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmPrerequisites"), 12000, 8400, parent),
      daq_(daq),
      checklist_(ctx.state, ctx.pages, [this](float& reading, std::string& error) {
          // Every reading of the checklist comes from the accelerometer's channel.
          if (daq_.OneConversion(state().AccelChannel, reading)) return true;
          // A failed conversion hands the checklist the acquisition front's own message.
          error = daq_.ConversionError();
          return false;
      }) {
    // With no bench attached the request is dropped.
    checklist_.setAskOperator([this](acq::BenchSetup what) {
        if (acq::Bench* bench = daq_.bench()) bench->setUp(what);
    });
    addHeader("Prerequisites");
    // One check box per checklist item, 400 twips apart from 1080. Capturing k lets each toggle
    // say which item changed, e.g. item 2 sits at 1880.
    for (int k = 0; k < setup::kChecklistItems; ++k) {
        const std::string name = shell::ArrayControlName("Check", k);
        Check_[k] = addControl<QCheckBox>(name.c_str(), 240, 1080 + 400 * k, 11520, 380, kTag);
        connect(Check_[k], &QCheckBox::toggled, this,
                shell::Guarded([this, k](bool on) { Check_Click(k, on); }));
    }
    // Item 0 starts in the pending colour. Auto-fill makes that background paint. sync() puts it
    // back to the window colour once the checklist drops the highlight.
    plat::setBackColor(Check_[0], calibdata::pages::ColourFirstCheckPending);
    Check_[0]->setAutoFillBackground(true);

    fraTimeDate_ = addControl<QGroupBox>("fraTimeDate", 240, 4400, 3720, 1000, kTag, nullptr,
                                         QStringLiteral("Date and Time"));
    lblDateTime_ = addControl<QLabel>("lblDateTime", 120, 330, 2400, 300, kTag, fraTimeDate_);
    cmdChangeTimeDate_ = addControl<QPushButton>("cmdChangeTimeDate", 2640, 300, 960, 450, kTag, fraTimeDate_,
                                                 QStringLiteral("Change"));
    fraReading_ = addControl<QGroupBox>("fraReading", 240, 5480, 3720, 780, kTag, nullptr,
                                        QStringLiteral("Current Reading"));
    lblReading_ = addControl<QLabel>("lblReading", 120, 330, 1800, 300, kTag, fraReading_, QStringLiteral("0.000"));
    lblReading_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addControl<QLabel>("lblVolts", 2040, 330, 900, 300, kTag, fraReading_, QStringLiteral("volts"));
    fraFileName_ = addControl<QGroupBox>("fraFileName", 240, 6340, 3720, 900, kTag, nullptr,
                                         QStringLiteral("Recommended FWD Data File Name"));
    txtRecFileName_ = addControl<QLineEdit>("txtRecFileName", 120, 360, 3480, 400, kTag, fraFileName_);

    // The stand pictures share the place of the message frame, which comes to the front.
    pctGeoStand_ = addControl<QFrame>("pctGeoStand", 4080, 4400, 7680, 3000, kTag);
    // Both pictures use the same place as the message frame created below.
    pctSeisStand_ = addControl<QFrame>("pctSeisStand", 4080, 4400, 7680, 3000, kTag);
    // Both pictures get a border and a caption, and both start hidden. ShowStandPicture,
    // PrepareForNextTrial and Form_Activate decide which one shows.
    for (QFrame* f : {pctGeoStand_, pctSeisStand_}) {
        f->setFrameShape(QFrame::Box);
        addControl<QLabel>(f == pctGeoStand_ ? "lblGeoAccel" : "lblSeisAccel", 120, 2400, 1200, 300, kTag, f,
                           QStringLiteral("Accel."));
        f->hide();
    }
    // Each stand position gets a label on both pictures, 750 twips apart. For example, position 3
    // sits at 120 + 2250 = 2370.
    for (int j = 0; j < calibdata::kStandPositions; ++j) {
        const std::string sensor = shell::ArrayControlName("lblSensor", j);
        const std::string seis = shell::ArrayControlName("lblSeis", j);
        lblSensor_[j] = addControl<QLabel>(sensor.c_str(), 120 + 750 * j, 1200, 700, 300, kTag, pctGeoStand_,
                                           QStringLiteral("none"));
        lblSeis_[j] = addControl<QLabel>(seis.c_str(), 120 + 750 * j, 1200, 700, 300, kTag, pctSeisStand_,
                                         QStringLiteral("none"));
        lblSensor_[j]->setAlignment(Qt::AlignCenter);
        lblSeis_[j]->setAlignment(Qt::AlignCenter);
    }

    // Created after the pictures at the same place, so it starts above them.
    fraMessage_ = addControl<QGroupBox>("fraMessage", 4080, 4400, 7680, 3000, kTag, nullptr,
                                        QStringLiteral("Message"));
    for (int k = 0; k < 5; ++k) {
        const std::string name = shell::ArrayControlName("lblMessage", k);
        lblMessage_[k] = addControl<QLabel>(name.c_str(), 120, 300 + 330 * k, 7440, 300, kTag, fraMessage_);
    }
    // Only this message label fills its background, so the colour sync() gives it from
    // lblMessage3Colour is visible.
    lblMessage_[3]->setAutoFillBackground(true);
    addControl<QLabel>("lblOkMessage", 120, 1980, 7440, 300, kTag, fraMessage_,
                       QStringLiteral("Press OK to continue, or Cancel to return to main menu ..."));
    cmdOK_ = addControl<QPushButton>("cmdOK", 4800, 2400, 1200, 450, kTag, fraMessage_, QStringLiteral("OK"));
    cmdCancel_ = addControl<QPushButton>("cmdCancel", 6240, 2400, 1200, 450, kTag, fraMessage_,
                                         QStringLiteral("Cancel"));

    cmdMainMenu_ = addControl<QPushButton>("cmdMainMenu", 8400, 7560, 1560, 480, kTag, nullptr,
                                           QStringLiteral("&Main Menu"));
    cmdNext_ = addControl<QPushButton>("cmdNext", 10200, 7560, 1560, 480, kTag, nullptr, QStringLiteral("&Next"));
    cmdMainMenu_->hide();  // never shown: its operation serves the signal-conditioner steps

    connect(cmdNext_, &QPushButton::clicked, this, shell::Guarded(this, &frmPrerequisites::cmdNext_Click));
    connect(cmdOK_, &QPushButton::clicked, this, shell::Guarded(this, &frmPrerequisites::cmdOK_Click));
    connect(cmdCancel_, &QPushButton::clicked, this, shell::Guarded(this, &frmPrerequisites::cmdCancel_Click));
    connect(cmdMainMenu_, &QPushButton::clicked, this, shell::Guarded(this, &frmPrerequisites::cmdMainMenu_Click));
    connect(cmdChangeTimeDate_, &QPushButton::clicked, this,
            shell::Guarded(this, &frmPrerequisites::cmdChangeTimeDate_Click));

    // The timer's running state is left to sync(), which follows the checklist's liveReading flag.
    tmrSeconds_ = plat::CreateTimer("tmrSeconds");
    tmrSeconds_->setInterval(250);
    tmrSeconds_->setHandler(shell::Guarded(this, &frmPrerequisites::tmrSeconds_Timer));
    // Draws the checklist's starting state before the page is first shown.
    sync();
}

frmPrerequisites::~frmPrerequisites() = default;

template <class F>
void frmPrerequisites::run(F&& f) {
    // The page is drawn again even when an operation ends in an exception half-way.
    struct Redraw {
        // The destructor runs on normal return and during stack unwinding, so a throwing f() still
        // leaves the page redrawn.
        frmPrerequisites* p;
        ~Redraw() { p->sync(); }
    } redraw{this};
    f();
}

void frmPrerequisites::sync() {
    syncing_ = true;
    const setup::Checklist& c = checklist_;
    for (int k = 0; k < setup::kChecklistItems; ++k) {
        const setup::ChecklistItem& i = c.items[k];
        // The blocker stops setChecked from raising toggled while the box is drawn.
        const QSignalBlocker block(Check_[k]);
        Check_[k]->setChecked(i.checked);
        Check_[k]->setEnabled(i.enabled);
        Check_[k]->setVisible(i.visible);
        Check_[k]->setText(plat::toQString(i.caption));
    }
    // The pending colour is removed the first time sync finds the highlight gone. Restoring the
    // page palette also drops any writing colour set below.
    if (!c.item0Highlighted && plat::backColor(Check_[0]) == calibdata::pages::ColourFirstCheckPending) {
        plat::setBackColor(Check_[0], calibdata::pages::ColourWindowBackground);
        Check_[0]->setPalette(palette());
    } else if (c.item0Highlighted) {
        setTextColour(Check_[0], plat::basicColor(calibdata::pages::ColourFirstCheckWriting));
    }
    cmdNext_->setVisible(c.cmdNextVisible);
    plat::setBackColor(cmdNext_, c.cmdNextColour);
    fraTimeDate_->setVisible(c.fraTimeDateVisible);
    cmdChangeTimeDate_->setVisible(c.cmdChangeTimeDateVisible);
    fraReading_->setVisible(c.fraReadingVisible);
    fraFileName_->setVisible(c.fraFileNameVisible);
    txtRecFileName_->setText(plat::toQString(c.recFileName));
    // An empty title falls back to "Message".
    fraMessage_->setTitle(plat::toQString(c.messageTitle.empty() ? std::string("Message") : c.messageTitle));
    for (int k = 0; k < 5; ++k) lblMessage_[k]->setText(plat::toQString(c.lblMessage[k]));
    plat::setBackColor(lblMessage_[3], c.lblMessage3Colour);
    fraMessage_->setVisible(c.fraMessageVisible);
    // Raised every time, so the message frame stays above the stand pictures that share its place.
    fraMessage_->raise();
    tmrSeconds_->setEnabled(c.liveReading);
    syncing_ = false;

    // Focus where the last operation asked for it.
    const setup::ChecklistFocus f = checklist_.focus;
    // The request is taken and cleared, so it applies once. A later sync without a new request
    // leaves the focus where it is.
    checklist_.focus = {};
    QWidget* target = nullptr;
    switch (f.kind) {
    case setup::ChecklistFocus::Item: target = Check_[f.item]; break;
    case setup::ChecklistFocus::Next: target = cmdNext_; break;
    case setup::ChecklistFocus::OK: target = cmdOK_; break;
    default: break;
    }
    // A forced request sets the focus even on a hidden or disabled target. Otherwise the target
    // must be enabled and visible within this page.
    if (target && (f.forced || (target->isEnabled() && target->isVisibleTo(this)))) target->setFocus();
}

void frmPrerequisites::Check_Click(int item, bool checked) {
    // Toggles raised while sync() draws the boxes are not operator clicks.
    if (syncing_) return;
    run([&] { checklist_.SetChecked(item, checked); });
}

bool frmPrerequisites::PrerequisitesMet(std::int32_t& procedure) {
    bool met = false;
    // The checklist may change procedure through the reference. The result is captured so the
    // redraw in run() happens before returning it.
    run([&] { met = checklist_.PrerequisitesMet(procedure); });
    return met;
}

void frmPrerequisites::ResetPreReq() {
    run([&] { checklist_.ResetPreReq(); });
}

// Reads the checklist directly, with no redraw.
bool frmPrerequisites::Check0Enabled() const { return checklist_.items[0].enabled; }
void frmPrerequisites::FocusCheck0() { Check_[0]->setFocus(); }

// Shows one picture and hides the other. The message frame is raised again because it shares their
// place.
void frmPrerequisites::ShowStandPicture(const calibdata::StandPicture& picture) {
    pctSeisStand_->setVisible(picture.seismometerStand);
    pctGeoStand_->setVisible(!picture.seismometerStand);
    for (int j = 0; j < calibdata::kStandPositions; ++j) {
        lblSensor_[j]->setText(plat::toQString(picture.lblSensor[j]));
        lblSeis_[j]->setText(plat::toQString(picture.lblSeis[j]));
    }
    fraMessage_->raise();
}

void frmPrerequisites::PrepareForNextTrial() {
    bringToFront();
    run([&] { checklist_.PrepareForNextTrial(); });
    // For the sensor reference procedure, the picture follows the manufacturer: the seismometer
    // stand for KUAB, the other picture for anyone else.
    if (state().CurrentProcedure == calibdata::ProcedureCode::SensorReference) {
        const bool seis = state().Manufacturer == calibdata::ManufacturerCode::KUAB;
        pctSeisStand_->setVisible(seis);
        pctGeoStand_->setVisible(!seis);
    }
}

void frmPrerequisites::cmdNext_Click() {
    run([&] { checklist_.cmdNext_Click(); });
}

void frmPrerequisites::cmdOK_Click() {
    run([&] { checklist_.cmdOK_Click(); });
}

void frmPrerequisites::cmdCancel_Click() {
    run([&] { checklist_.cmdCancel_Click(); });
}

void frmPrerequisites::cmdMainMenu_Click() {
    run([&] { checklist_.cmdMainMenu_Click(); });
}

// Not wrapped in run(), so the page is not redrawn after it.
void frmPrerequisites::cmdChangeTimeDate_Click() { checklist_.cmdChangeTimeDate_Click(); }

// Every 250 ms while enabled: the date and time in the two formats, three spaces apart, then one
// live-reading tick and its text.
void frmPrerequisites::tmrSeconds_Timer() {
    const plat::DateTime now = plat::Now();
    lblDateTime_->setText(plat::toQString(plat::Format(now, "mm-dd-yyyy") + "   " + plat::Format(now, "hh:nn:ss")));
    checklist_.LiveReadingTick();
    lblReading_->setText(plat::toQString(checklist_.LiveReadingText()));
}

void frmPrerequisites::Form_Activate() {
    run([&] {
        // Activate() says whether to show the sensor stand positions. If not, accelerometer-list
        // and load cell procedures hide both pictures, and other procedures leave them as they
        // were.
        const bool stand = checklist_.Activate();
        const std::int32_t p = state().CurrentProcedure;
        if (stand) {
            ShowSensorStandPositions(state(), context().pages);
        } else if (setup::IsAccelerometerList(p) || p == calibdata::ProcedureCode::LoadCell) {
            pctGeoStand_->hide();
            pctSeisStand_->hide();
        }
    });
}

void frmPrerequisites::Form_Deactivate() {
    run([&] { checklist_.Deactivate(); });
}

}  // namespace setup
