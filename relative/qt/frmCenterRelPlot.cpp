/*
 * The Qt page that shows a relative trial's plot, with its standard error boxes and the Back,
 * Accept, Reject and Print Screen buttons. The constructor places the controls at design positions
 * in twips, and Form_Load clones element 0 of each label array into hidden copies. Form_Activate
 * and every resize after loading call DrawRelativePlot. That method hides the labels and rescales
 * them, then stores relative::DrawRelativePlot's result in drawing_ and places the labels from it.
 * It also fills and colours the standard error boxes. paintEvent paints the box, grid and markers
 * from drawing_ only while drawn_ is set. The buttons route to the field results page or to the
 * center trial page, depending on FieldRelativeMode.
 */
#include "relative/qt/frmCenterRelPlot.h"

#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtSeams.h"
#include "platform/qt/QtText.h"
#include "relative/CenterAnalysis.h"
#include "relative/CenterReport.h"
#include "relative/CenterTrialTexts.h"
#include "relative/qt/StdErrorBoxes.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/ctrlHeader.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <cstddef>

namespace relative {

namespace {

using shell::kTag;
// The axis, set, drop and legend labels: the drawing places them at every drawing (their
// design places scaled with the page, then moved along their axis), not the layout.
constexpr const char* kPlaced = "";
// Design places in twips on the 12000 by 9000 page. Each redraw scales them by the page's current
// size, then moves the label along its axis.
struct DesignRect {
    int left, top, width, height;
};
// These match the places the constructor gives element 0 of each array, so every redraw starts the
// labels from their designed spot.
constexpr DesignRect kDeflectionLabel{0, 7200, 1000, 252};
constexpr DesignRect kDropLabel{1440, 7560, 492, 252};
constexpr DesignRect kSetLabel{1800, 7920, 492, 252};
constexpr DesignRect kSensorLabel{11040, 3000, 495, 255};

double twips(int pixels) { return shell::pixelsToTwips(pixels); }
using plat::toQString;

}  // namespace

frmCenterRelPlot::frmCenterRelPlot(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmCenterRelPlot"), 12000, 9000, parent) {
    addHeader("FWD Relative Calibration");
    // The plot area: its rectangle is drawn on the page beneath the labels.
    shpOutsideBox_ = addControl<QWidget>("shpOutsideBox", 1080, 1800, 9000, 5500, kTag);
    // Only the widget's geometry is used; paintEvent draws the rectangle from drawing_. Mouse
    // events pass through the widget to the page.
    shpOutsideBox_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblGraphLabels_[0] = addControl<QLabel>("lblGraphLabels_0", 240, 1440, 2655, 255, kTag, nullptr,
                                            QStringLiteral("Deflection (Units)"));
    lblGraphLabels_[1] = addControl<QLabel>("lblGraphLabels_1", 0, 7560, 1000, 252, kTag, nullptr, QStringLiteral("Drop"));
    lblGraphLabels_[2] = addControl<QLabel>("lblGraphLabels_2", 0, 7920, 1000, 252, kTag, nullptr, QStringLiteral("Set"));
    lblGraphLabels_[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblGraphLabels_[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Element 0 of each label array takes kPlaced, so the layout leaves it to DrawRelativePlot.
    // Its text shows only until a drawing replaces it.
    lblDeflections_[0] = addControl<QLabel>("lblDeflections_0", 0, 7200, 1000, 252, kPlaced, nullptr, QStringLiteral("00.00"));
    lblDrop_[0] = addControl<QLabel>("lblDrop_0", 1440, 7560, 492, 252, kPlaced, nullptr, QStringLiteral("1"));
    lblSet_[0] = addControl<QLabel>("lblSet_0", 1800, 7920, 492, 252, kPlaced, nullptr, QStringLiteral("1"));
    lblSensor_[0] = addControl<QLabel>("lblSensor_0", 11040, 3000, 495, 255, kPlaced, nullptr, QStringLiteral("D1"));
    lblRelTrialName_ = addControl<QLabel>("lblRelTrialName", 3720, 1320, 4332, 372, kTag);
    QFont title = lblRelTrialName_->font();
    title.setBold(true);
    title.setPointSizeF(10);
    lblRelTrialName_->setFont(title);
    lblRelTrialName_->setAlignment(Qt::AlignCenter);
    lblNote_ = addControl<QLabel>(
        "lblNote", 2520, 8280, 5055, 495, kTag, nullptr,
        QStringLiteral("(Deflections = Raw FWD Deflections multiplied by the Interim Adjustment Factor)"));
    lblNote_->setAlignment(Qt::AlignCenter);
    lblNote_->setWordWrap(true);  // two lines by design
    fraStdError_ = addControl<QGroupBox>("fraStdError", 10200, 6000, 1695, 1335, kTag, nullptr,
                                         QStringLiteral("Standard Error"));
    // Boxes are 735 by 360 at (120, 390) in the frame, units 760 by 255 at (900, 450), and the
    // second pair sits 450 twips lower.
    addStdErrorBoxes(*this, fraStdError_, {120, 390, 735, 360, 900, 450, 760, 255, 450}, txtStandardError_, UnitLabel_,
                     {QStringLiteral("mils"), QStringLiteral("microns")});
    cmdReject_ = addControl<QPushButton>("cmdReject", 10560, 7800, 1335, 375, kTag, nullptr, QStringLiteral("&Reject"));
    cmdBack_ = addControl<QPushButton>("cmdBack", 8880, 8520, 1335, 375, kTag, nullptr, QStringLiteral("&Back"));
    cmdNext_ = addControl<QPushButton>("cmdNext", 10560, 8520, 1335, 375, kTag, nullptr, QStringLiteral("&Accept"));
    Command1_ = addControl<QPushButton>("Command1", 120, 8200, 1092, 700, kTag, nullptr, QStringLiteral("Print &Screen"));

    connect(cmdBack_, &QPushButton::clicked, this, shell::Guarded([this] { cmdBack_Click(); }));
    connect(cmdNext_, &QPushButton::clicked, this, shell::Guarded([this] { cmdNext_Click(); }));
    connect(cmdReject_, &QPushButton::clicked, this, shell::Guarded([this] { cmdReject_Click(); }));
    connect(Command1_, &QPushButton::clicked, this, shell::Guarded([this] { Command1_Click(); }));
}

void frmCenterRelPlot::Form_Load() {
    // The further elements of the label arrays, at the places of element 0; the layout
    // records them right after.
    auto more = [this](QLabel** array, int count, const char* name) {
        const QRect r = array[0]->geometry();
        for (int k = 1; k < count; ++k) {
            const QByteArray n = QByteArray(name) + "_" + QByteArray::number(k);
            array[k] = addControl<QLabel>(n.constData(), int(twips(r.x())), int(twips(r.y())), int(twips(r.width())),
                                          int(twips(r.height())), kPlaced, nullptr, array[0]->text());
            array[k]->setAlignment(array[0]->alignment());
            array[k]->hide();
        }
    };
    // Alignment is set before cloning so the copies inherit it. The deflection values then switch
    // to right alignment.
    for (QLabel* l : {lblDeflections_[0], lblSet_[0], lblDrop_[0], lblSensor_[0]}) l->setAlignment(Qt::AlignCenter);
    lblDeflections_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // 12 legend, 60 drop, 12 set and 9 deflection labels. These are the most a drawing can ask
    // for, since relative::DrawRelativePlot throws beyond these counts.
    more(lblSensor_, kPlotSensorLabels, "lblSensor");
    more(lblDrop_, kPlotDropLabels, "lblDrop");
    more(lblSet_, kPlotSetLabels, "lblSet");
    more(lblDeflections_, kPlotDeflectionLabels, "lblDeflections");
    if (header()) header()->setPageTitle("FWD Relative Calibration");
}

void frmCenterRelPlot::Form_Activate() {
    const calibdata::CalibState& s = state();
    // RelTrials is the 0-based index of the trial on screen, hence + 1.
    lblRelTrialName_->setText(toQString("Relative Calibration Trial " + std::to_string(s.RelTrials + 1)));
    DrawRelativePlot();
    if (header())
        header()->setPageTitle(s.FieldRelativeMode ? "FWD Monthly Relative Calibration" : "FWD Annual Relative Calibration");
}

void frmCenterRelPlot::resizeEvent(QResizeEvent* event) {
    shell::Page::resizeEvent(event);
    // Redraws only when isLoaded() reports the page loaded, because the redraw sets the geometry
    // of every array element that Form_Load creates.
    if (isLoaded()) DrawRelativePlot();
}

// cmdNext_ is the button captioned Accept.
void frmCenterRelPlot::SetAcceptColour(calibdata::pages::Colour colour) { plat::setBackColor(cmdNext_, colour); }

// ---- Drawing ----------------------------------------------------------------------------------

void frmCenterRelPlot::ClearRelativePlot() {
    // Clearing drawn_ stops paintEvent from showing the previous trial's plot if the new drawing
    // fails.
    drawn_ = false;
    for (QLabel* l : lblDeflections_) l->hide();
    for (QLabel* l : lblSet_) l->hide();
    for (QLabel* l : lblDrop_) l->hide();
    for (QLabel* l : lblSensor_) l->hide();
    update();
}

void frmCenterRelPlot::DrawRelativePlot() {
    calibdata::CalibState& s = state();
    lblGraphLabels_[0]->setText(s.EnglishUnits ? QStringLiteral("Deflections (mils)")
                                               : QStringLiteral("Deflections (microns)"));
    ClearRelativePlot();
    PlotRequest request;
    request.fieldMode = s.FieldRelativeMode;
    const QRect box = shpOutsideBox_->geometry();
    // The right and bottom edges are left + width and top + height, not QRect::right()/bottom(),
    // which lie one pixel inside.
    request.box = {twips(box.left()), twips(box.top()), twips(box.left() + box.width()), twips(box.top() + box.height())};
    const QSize design = designSizePixels();
    // Factors are the current size over the design size; a zero design size leaves the factor at
    // 1.
    const double sx = design.width() > 0 ? double(width()) / design.width() : 1.0;
    const double sy = design.height() > 0 ? double(height()) / design.height() : 1.0;
    auto scaled = [sx, sy](const DesignRect& d) {
        return QRect(shell::twipsToPixels(d.left * sx), shell::twipsToPixels(d.top * sy),
                     shell::twipsToPixels(d.width * sx), shell::twipsToPixels(d.height * sy));
    };
    const std::pair<QLabel* const*, std::pair<int, DesignRect>> arrays[] = {
        {lblDeflections_, {kPlotDeflectionLabels, kDeflectionLabel}},
        {lblDrop_, {kPlotDropLabels, kDropLabel}},
        {lblSet_, {kPlotSetLabels, kSetLabel}},
        {lblSensor_, {kPlotSensorLabels, kSensorLabel}}};
    // Every element goes back to its scaled design place. The place lambda below then changes one
    // coordinate only, so the other stays scaled.
    for (const auto& [labels, what] : arrays)
        for (int k = 0; k < what.first; ++k) labels[k]->setGeometry(scaled(what.second));
    // The request measures the labels after scaling, so set labels centre on their x and axis
    // values on their grid lines at the current size.
    request.deflectionLabelHeight = twips(lblDeflections_[0]->height());
    request.setLabelWidth = twips(lblSet_[0]->width());
    request.legendLeft = twips(lblSensor_[0]->x());
    // Throws when the trial index is beyond the records or the labels would not fit. The labels
    // are already hidden and drawn_ is false, so the page stays empty and the boxes and buttons
    // keep their colours.
    try {
        drawing_ = relative::DrawRelativePlot(s, request);
    } catch (const std::exception&) {
        return;  // nothing to draw for this trial: the page stays empty
    }
    // Set and drop labels move along x; axis values and legend labels move along y.
    auto place = [](QLabel* l, const PlotLabel& p, bool left) {
        l->setText(toQString(p.caption));
        const int at = shell::twipsToPixels(p.place);
        if (left) l->move(at, l->y());
        else l->move(l->x(), at);
        l->show();
    };
    for (std::size_t i = 0; i < drawing_.setLabels.size(); ++i) place(lblSet_[i], drawing_.setLabels[i], true);
    for (std::size_t i = 0; i < drawing_.dropLabels.size(); ++i) place(lblDrop_[i], drawing_.dropLabels[i], true);
    for (std::size_t i = 0; i < drawing_.deflectionLabels.size(); ++i)
        place(lblDeflections_[i], drawing_.deflectionLabels[i], false);
    for (std::size_t i = 0; i < drawing_.sensorLabels.size(); ++i)
        place(lblSensor_[i], drawing_.sensorLabels[i], false);
    drawn_ = true;
    // drawn_ is set before update() so the repaint draws the new plot.
    update();

    // The standard error: the field trial's own, or the center trial page's boxes.
    if (s.FieldRelativeMode) {
        // Box 0 gets the page's unit and box 1 the other unit, as their labels say. The stats are
        // those of the trial on screen.
        const auto texts = StdErrorTexts(s.RelTrialStats(s.RelTrials).StdError, s.EnglishUnits);
        for (int k = 0; k < 2; ++k) txtStandardError_[k]->setText(toQString(texts[k]));
        UnitLabel_[0]->setText(s.EnglishUnits ? QStringLiteral("mils") : QStringLiteral("microns"));
        UnitLabel_[1]->setText(s.EnglishUnits ? QStringLiteral("microns") : QStringLiteral("mils"));
    } else if (calibdata::pages::CenterRelativePage* trial = context().pages.centerRelative) {
        for (int k = 0; k < 2; ++k) {
            txtStandardError_[k]->setText(toQString(trial->StandardErrorText(k)));
            UnitLabel_[k]->setText(toQString(trial->UnitLabelText(k)));
        }
    }
    PlotVerdict verdict;
    try {
        // The verdict reads box 0, the page's unit. Text that is not a number throws, and the
        // colours then stay as they were.
        verdict = RelativePlotVerdict(plat::fromQString(txtStandardError_[0]->text()), s.EnglishUnits);
    } catch (const std::exception&) {
        return;  // no standard error to judge
    }
    for (QLineEdit* box : txtStandardError_) plat::setBackColor(box, verdict.boxColour);
    // The button matching the verdict (Accept when the trial passes, Reject otherwise) turns light
    // cyan and takes the focus. The other goes back to the button face colour.
    QPushButton* next = verdict.passes ? cmdNext_ : cmdReject_;
    plat::setBackColor(verdict.passes ? cmdReject_ : cmdNext_, calibdata::pages::ColourButtonFace);
    plat::setBackColor(next, calibdata::pages::ColourLightCyan);
    next->setFocus();
}

void frmCenterRelPlot::paintEvent(QPaintEvent* event) {
    shell::Page::paintEvent(event);
    if (!drawn_) return;
    QPainter painter(this);
    // The drawing is in twips, so the painter scales down to pixels. The cosmetic pen keeps its
    // lines one pixel wide under that scale.
    painter.scale(1.0 / shell::kTwipsPerPixel, 1.0 / shell::kTwipsPerPixel);
    QPen pen(Qt::black);
    pen.setCosmetic(true);
    painter.setPen(pen);
    const PlotRect& p = drawing_.plot;
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(QPointF(p.left, p.top), QPointF(p.right, p.bottom)));
    painter.setBrush(Qt::NoBrush);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    for (double x : drawing_.verticalLines) painter.drawLine(QPointF(x, p.bottom), QPointF(x, p.top));
    for (double y : drawing_.horizontalLines) painter.drawLine(QPointF(p.left, y), QPointF(p.right, y));
    pen.setStyle(Qt::SolidLine);
    // A sensor's legend marker and its drop markers share one shape and colour.
    for (const PlotMarker& m : drawing_.markers) {
        const QColor colour = plat::basicColor(m.colour);
        pen.setColor(colour);
        painter.setPen(pen);
        for (const PlotPrimitive& s : PlotShape(m.sensor, m.x, m.y)) {
            switch (s.kind) {
            case PlotPrimitive::Line: painter.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2)); break;
            case PlotPrimitive::Box:
            case PlotPrimitive::FilledBox:
                painter.setBrush(s.kind == PlotPrimitive::FilledBox ? QBrush(colour) : QBrush(Qt::NoBrush));
                painter.drawRect(QRectF(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2)));
                break;
            case PlotPrimitive::Circle:
            case PlotPrimitive::FilledCircle:
                painter.setBrush(s.kind == PlotPrimitive::FilledCircle ? QBrush(colour) : QBrush(Qt::NoBrush));
                painter.drawEllipse(QPointF(s.x1, s.y1), s.radius, s.radius);
                break;
            }
            // The brush is reset after each primitive so the next box or circle is unfilled unless
            // it asks to be filled.
            painter.setBrush(Qt::NoBrush);
        }
    }
}

// ---- Buttons ------------------------------------------------------------------------------------

void frmCenterRelPlot::cmdBack_Click() {
    calibdata::pages::Pages& p = context().pages;
    // Back returns to the field results page in field mode, else to the center trial page. A page
    // that is not open leaves this one showing.
    if (state().FieldRelativeMode) {
        if (p.relResults) p.relResults->BringToFront();
    } else if (p.centerRelative) {
        p.centerRelative->BringToFront();
    }
}

bool frmCenterRelPlot::PrintReportRel() {
    const calibdata::pages::CenterRelativePage* trial = context().pages.centerRelative;
    try {
        // The report takes the file name from the center trial page, or an empty name when that
        // page is not open.
        relative::PrintReportRel(state(), trial ? trial->FileNameText() : std::string());
        return true;
    } catch (const std::exception& e) {
        // A failed report is shown and returns false, which cmdNext_Click takes as no acceptance.
        plat::MsgBox(RelativeReportNotWrittenText(e.what()), plat::vbOKOnly + plat::vbCritical, plat::appTitle());
        return false;
    }
}

void frmCenterRelPlot::cmdNext_Click() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    if (s.FieldRelativeMode) {
        // Field mode records the results step of the procedure in progress, then hands the
        // acceptance to the results page's own Accept.
        s.CurrentProcStep = s.CurrentProcedure == calibdata::ProcedureCode::MonthlyRelative
                                ? calibdata::StepCode::MonthlyTrialResults
                                : calibdata::StepCode::ReplaceTrialResults;
        if (p.relResults) p.relResults->cmdNext_Click();
        return;
    }
    // The report belongs to the trial being accepted: no report, no acceptance.
    if (!PrintReportRel()) return;
    if (p.centerRelative) p.centerRelative->AcceptRelativeTrial();
}

void frmCenterRelPlot::cmdReject_Click() {
    // Rejection needs a Yes; No is the default button, so pressing Enter keeps the trial.
    const int answer = plat::MsgBox(RejectRelativeTrialText(), plat::vbYesNo + plat::vbExclamation + plat::vbDefaultButton2,
                                    kRejectRelativeTrialTitle);
    if (answer != plat::vbYes) return;
    calibdata::pages::Pages& p = context().pages;
    // A rejected field trial goes back to the field set-up page; a center trial restarts through
    // the center trial page's Start.
    if (state().FieldRelativeMode) {
        if (p.relative) p.relative->BringToFront();
    } else if (p.centerRelative) {
        p.centerRelative->Start();
    }
}

void frmCenterRelPlot::Command1_Click() {
    plat::PrintJob job;
    job.title = "Relative Calibration Plot";
    // The page image prints in landscape.
    job.portrait = false;
    job.image = plat::GrabImage(*this);
    try {
        plat::seams().printer->print(job);
    } catch (const std::exception&) {
        // A page image that does not print is no loss: the trial and its report are kept.
    }
}

}  // namespace relative
