#include "shell/qt/frmAbout.h"

#include "shell/qt/ExceptionBarrier.h"

#include "calibdata/CenterConfig.h"
#include "calibdata/ErrorMessages.h"
#include "calibdata/InterimCal.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/Palette.h"
#include "platform/FileSystem.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "shell/InterimList.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>

#include <optional>

namespace shell {

namespace {

// The start page's frames: bold 12-point captions on the window colour, over the picture.
void styleFrame(QGroupBox* frame) {
    frame->setFont(designFont("Arial", 12, true));
    frame->setAutoFillBackground(true);
    plat::setBackColor(frame, calibdata::pages::ColourWindowBackground);
}

void setTextColour(QWidget* w, calibdata::pages::Colour colour) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, plat::basicColor(colour));
    w->setPalette(pal);
}

// "Version 1.2.3  comment" from the application's version ("1.2.3"), each number plain,
// and the comment text of the program's version information.
std::string versionText() {
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    auto number = [&parts](int i) { return i < parts.size() ? parts[i].toInt() : 0; };
    return "Version " + std::to_string(number(0)) + "." + std::to_string(number(1)) + "." + std::to_string(number(2)) +
           "  " + calibdata::ProgramVersion().Comments;
}

constexpr const char* kAcknowledgement =
    "For the calibration centers\r\nof Falling Weight Deflectometers\r\nand their sponsors";
constexpr const char* kCredit = "Skellmar calibration software";
constexpr const char* kToolTipBlocked = "No interim calibrations must be deleted or completed to enable this button.";
constexpr const char* kToolTipFree = "Used to read in a new center calibration configuration file.";

}  // namespace

frmAbout::frmAbout(ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmAbout"), kDesignWidth, kDesignHeight, parent) {
    // The background picture: a plain panel behind everything.
    auto* image = addControl<QLabel>("Image2", 0, 0, 13500, 7650, "VHF");
    image->setAutoFillBackground(true);
    plat::setBackColor(image, calibdata::pages::ColourStartPicture);

    lblTitle_ = addControl<QLabel>(ArrayControlName("Label2", 0).c_str(), 3480, 0, 6135, 735, kTag, nullptr, QStringLiteral("Skellmar"));
    lblTitle_->setFont(designFont("Arial Black", 27.75));
    setTextColour(lblTitle_, calibdata::pages::ColourStartTitle);
    lblTitle_->setAlignment(Qt::AlignCenter);
    lblSubtitle_ = addControl<QLabel>(ArrayControlName("Label2", 1).c_str(), 2280, 720, 9015, 375, kTag, nullptr,
                                      QStringLiteral("A program for calibration of Falling Weight Deflectometers"));
    lblSubtitle_->setFont(designFont("Arial Narrow", 15.75, true));
    setTextColour(lblSubtitle_, calibdata::pages::ColourStartSubtitle);
    lblSubtitle_->setAlignment(Qt::AlignCenter);
    lblReviewMode_ = addControl<QLabel>("Label1", 4440, 1200, 5055, 615, kTag, nullptr, QStringLiteral("Review Mode"));
    lblReviewMode_->setFont(designFont("Arial", 24));
    setTextColour(lblReviewMode_, calibdata::pages::ColourStartTitle);
    lblReviewMode_->setAlignment(Qt::AlignCenter);
    lblReviewMode_->hide();

    frmCenterCal_ = addControl<QGroupBox>("frmCenterCal", 360, 1920, 4935, 1335, kTag, nullptr,
                                          QStringLiteral("Annual Operations"));
    styleFrame(frmCenterCal_);
    cmdStartNewCal_ = addControl<QPushButton>("cmdStartNewCal", 360, 480, 1815, 615, kTag, frmCenterCal_,
                                              QStringLiteral("Start &New Calibration"));
    cmdStartNewCal_->setFont(designFont("Arial", 12));
    cmdReadCalCenterA_ = addControl<QPushButton>("cmdReadCalCenterA", 2400, 480, 2175, 612, kTag, frmCenterCal_,
                                                 QStringLiteral("&Update FWD Cal Center Configuration"));
    cmdReadCalCenterA_->setFont(designFont("Arial", 11.25));

    fraFieldCal_ = addControl<QGroupBox>("fraFieldCal", 5520, 1920, 2535, 1335, kTag, nullptr,
                                         QStringLiteral("Monthly Operations"));
    styleFrame(fraFieldCal_);
    cmdRelativeCal_ = addControl<QPushButton>("cmdRelativeCal", 360, 480, 1815, 615, kTag, fraFieldCal_,
                                              QStringLiteral("Relative &Calibration"));
    cmdRelativeCal_->setFont(designFont("Arial", 12));

    fraInterimCals_ = addControl<QGroupBox>("fraInterimCals", 360, 3720, 7695, 2415, kTag, nullptr,
                                            QStringLiteral("Available Interim Calibrations"));
    styleFrame(fraInterimCals_);
    lblSelect_ = addControl<QLabel>(
        ArrayControlName("Label2", 4).c_str(), 120, 240, 3735, 615, kTag, fraInterimCals_,
        QStringLiteral("Select an interim calibration from the list. Then open or delete as applicable."));
    lblSelect_->setFont(designFont("Arial Narrow", 12));
    lblSelect_->setWordWrap(true);
    cmdOpenInterimCal_ = addControl<QPushButton>("cmdOpenInterimCal", 3840, 240, 1815, 615, kTag, fraInterimCals_,
                                                 QStringLiteral("&Open Interim Calibration"));
    cmdOpenInterimCal_->setFont(designFont("Arial", 12));
    cmdOpenInterimCal_->setEnabled(false);
    cmdDeleteInterim_ = addControl<QPushButton>("cmdDeleteInterim", 5760, 240, 1815, 615, kTag, fraInterimCals_,
                                                QStringLiteral("&Delete Interim Calibration"));
    cmdDeleteInterim_->setFont(designFont("Arial", 12));
    cmdDeleteInterim_->setEnabled(false);
    grdInterim_ = addControl<QTableWidget>("grdInterim", 120, 960, 7455, 1335, kTag, fraInterimCals_);
    grdInterim_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInterim_->setSelectionMode(QAbstractItemView::NoSelection);
    grdInterim_->verticalHeader()->hide();
    fraInterimCals_->hide();

    lblAcknowledgement_ = addControl<QLabel>(ArrayControlName("Label2", 2).c_str(), 8160, 4200, 3015, 1815, kTag);
    lblAcknowledgement_->setFont(designFont("Arial Narrow", 12, true));
    setTextColour(lblAcknowledgement_, calibdata::pages::ColourStartSubtitle);
    lblAcknowledgement_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblAcknowledgement_->setWordWrap(true);  // several lines in the design
    lblCredit_ = addControl<QLabel>(ArrayControlName("Label2", 3).c_str(), 3840, 6240, 7335, 375, kTag, nullptr, plat::toQString(kCredit));
    lblCredit_->setFont(designFont("Arial Narrow", 14.25, true));
    setTextColour(lblCredit_, calibdata::pages::ColourStartTitle);
    lblCredit_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    lblVersion_ = addControl<QLabel>("lblVersion", 3480, 6720, 7095, 375, kTag);
    lblVersion_->setFont(designFont("Arial", 15.75, true));

    tmrShowTime_ = new QTimer(this);
    tmrShowTime_->setObjectName(QStringLiteral("tmrShowTime"));
    tmrShowTime_->setSingleShot(true);
    connect(tmrShowTime_, &QTimer::timeout, this, Guarded([this] { tmrShowTime_Timer(); }));

    connect(grdInterim_, &QTableWidget::cellClicked, this, Guarded([this](int row, int) {
        grdInterim_->setCurrentCell(row, 0);
        grdInterim_Click();
    }));
    connect(cmdOpenInterimCal_, &QPushButton::clicked, this, Guarded(this, &frmAbout::cmdOpenInterimCal_Click));
    connect(cmdDeleteInterim_, &QPushButton::clicked, this, Guarded(this, &frmAbout::cmdDeleteInterim_Click));
    connect(cmdStartNewCal_, &QPushButton::clicked, this, Guarded(this, &frmAbout::cmdStartNewCal_Click));
    connect(cmdReadCalCenterA_, &QPushButton::clicked, this, Guarded(this, &frmAbout::cmdReadCalCenterA_Click));
    connect(cmdRelativeCal_, &QPushButton::clicked, this, Guarded([this] { cmdRelativeCal_Click(); }));
}

frmAbout::~frmAbout() = default;

void frmAbout::Form_Load() {
    lblVersion_->setText(plat::toQString(versionText()));
    lblAcknowledgement_->setText(plat::linesToQString(kAcknowledgement));
    FillInterimGrid();
}

void frmAbout::FillInterimGrid() {
    calibdata::CalibState& s = state();
    const std::filesystem::path& folder = s.ProgramFolder;
    s.InterimOpen = AnyInterimFile(folder);
    fraInterimCals_->setVisible(s.InterimOpen);
    cmdReadCalCenterA_->setEnabled(!s.InterimOpen);
    cmdReadCalCenterA_->setToolTip(plat::toQString(s.InterimOpen ? kToolTipBlocked : kToolTipFree));

    // The header and one empty row; the column layout and its widths.
    const std::vector<std::string> headings = InterimGridHeadings();
    grdInterim_->clear();
    grdInterim_->setColumnCount(int(headings.size()));
    grdInterim_->setRowCount(1);
    QStringList labels;
    for (const std::string& h : headings) labels << plat::toQString(h);
    grdInterim_->setHorizontalHeaderLabels(labels);
    for (int c = 1; c < grdInterim_->columnCount(); ++c)
        grdInterim_->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignCenter);
    selected_.clear();
    fitInterimColumns();
    if (!s.InterimOpen) return;

    const std::vector<InterimRow> rows = ListInterimCalibrations(folder);
    if (!rows.empty()) grdInterim_->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const InterimRow& row = rows[std::size_t(r)];
        const std::string cells[] = {row.fileName, row.endDate, row.owner, row.serialNumber};
        for (int c = 0; c < 4; ++c) {
            // The file name is the file system's; the other cells are the file's text.
            auto* item = new QTableWidgetItem(c == 0 ? plat::displayToQString(cells[c]) : plat::toQString(cells[c]));
            if (c > 0) item->setTextAlignment(Qt::AlignCenter);
            grdInterim_->setItem(r, c, item);
        }
    }
    fitInterimColumns();
    fraInterimCals_->show();
}

void frmAbout::resizeEvent(QResizeEvent* event) {
    shell::Page::resizeEvent(event);  // the layout scales the list's font with the page
    fitInterimColumns();
}

void frmAbout::fitInterimColumns() {
    // Each column as wide as its heading and its cells in the list's present font, the rows
    // as high as that font; what is left of the list's width goes to the columns in
    // proportion, so the list is filled.
    QHeaderView* header = grdInterim_->horizontalHeader();
    header->setFont(grdInterim_->font());
    const int columns = grdInterim_->columnCount();
    std::vector<int> widths(std::size_t(columns), 0);
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        const QAbstractItemView* view = grdInterim_;
        widths[std::size_t(c)] = std::max(header->sectionSizeHint(c), view->sizeHintForColumn(c));
        total += widths[std::size_t(c)];
    }
    const int room = grdInterim_->width() - 2 * grdInterim_->frameWidth() -
                     (grdInterim_->verticalScrollBar()->isVisible() ? grdInterim_->verticalScrollBar()->width() : 0);
    if (total > 0 && room > total) {
        int extra = room - total;
        for (int c = 0; c < columns; ++c) {
            const int add = c + 1 == columns ? extra : (room - total) * widths[std::size_t(c)] / total;
            widths[std::size_t(c)] += add;
            extra -= add;
        }
    }
    for (int c = 0; c < columns; ++c) grdInterim_->setColumnWidth(c, widths[std::size_t(c)]);
    // Columns that fill the list exactly need no scroll bar, which a narrower layout on the
    // way may have left shown over the last row.
    grdInterim_->setHorizontalScrollBarPolicy(total > 0 && room >= total ? Qt::ScrollBarAlwaysOff
                                                                         : Qt::ScrollBarAsNeeded);
    const QFontMetrics fm(grdInterim_->font());
    grdInterim_->verticalHeader()->setMinimumSectionSize(1);
    grdInterim_->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
    for (int r = 0; r < grdInterim_->rowCount(); ++r) grdInterim_->setRowHeight(r, fm.height() + 6);
}

void frmAbout::grdInterim_Click() {
    const int r = grdInterim_->currentRow();
    if (r < 0) return;
    const QTableWidgetItem* item = grdInterim_->item(r, 0);
    const std::string name = item ? plat::fromQString(item->text()) : std::string();
    if (name.empty()) return;  // the empty row of a list without calibrations
    selected_ = name;
    cmdOpenInterimCal_->setEnabled(true);
    cmdDeleteInterim_->setEnabled(true);
    highlightRow(r);
    // A row that cannot be continued says why at once: its cells alone leave the operator
    // guessing. Open then says the same and asks nothing, and Delete still deletes it.
    tellWhyNotContinued(ReadInterimRow(state().ProgramFolder, name, 254));
}

bool frmAbout::tellWhyNotContinued(const InterimRow& row) {
    if (!row.refusal) return false;
    plat::MessageBoxRequest box;
    box.title = std::string(kUnreadableTitle);
    box.text = UnreadableInterimText(row);
    box.buttons = plat::vbOKOnly;
    box.icon = plat::vbExclamation;
    plat::MsgBox(box);
    return true;
}

void frmAbout::highlightRow(int row) {
    const QColor cyan = plat::basicColor(calibdata::pages::ColourLightCyan);
    const QColor window = plat::basicColor(calibdata::pages::ColourWindowBackground);
    for (int r = 0; r < grdInterim_->rowCount(); ++r)
        for (int c = 0; c < grdInterim_->columnCount(); ++c) {
            QTableWidgetItem* item = grdInterim_->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                grdInterim_->setItem(r, c, item);
            }
            item->setBackground(r == row ? cyan : window);
        }
}

void frmAbout::cmdOpenInterimCal_Click() {
    calibdata::CalibState& s = state();
    if (selected_.empty()) return;
    // The file is read once: the question shows its values and the continue takes what it
    // checks of that same text, whatever lies on disk by then. A file that cannot be read, or
    // that the continue would refuse, is not asked about: the operator is told why instead.
    const std::filesystem::path path = s.ProgramFolder / selected_;
    std::string text;
    InterimRow row;
    try {
        text = plat::readFileBytes(path);
        row = InterimRowOfText(selected_, text, path, 254);
    } catch (const plat::FileError& e) {
        row = UnreadableInterimRow(selected_, path, e.description());
    }
    if (tellWhyNotContinued(row)) return;
    plat::MessageBoxRequest ask;
    ask.title = std::string(kOpenTitle);
    ask.text = InterimConfirmationText(kOpenQuestion, row);
    ask.buttons = plat::vbYesNo;
    ask.icon = plat::vbQuestion;
    ask.defaultButton = plat::vbDefaultButton2;
    if (plat::MsgBox(ask) != plat::vbYes) return;

    // Only now does the chosen file become the calibration in hand.
    s.InterimFileName = selected_;
    s.InterimBaseName = InterimBaseNameOf(selected_);
    // The pages that come forward before the restore ask the state what the file holds.
    NoteInterimFileText(s, text);
    calibdata::pages::Pages& p = context().pages;
    // A restore that stops half-way must leave the calibration's folder as it found it.
    const FolderSnapshot folderBefore(s.ProgramFolder / s.InterimBaseName);
    OpenInterimCalPrepare(s, p);
    if (s.ReviewMode) s.InterimCalRestored = true;
    if (p.setup) {
        p.setup->SetReadCalCenterVisible(false);
        p.setup->SetWriteCalCenterVisible(false);
    }
    if (p.mainMenu) p.mainMenu->SetStatusFrameVisible(true);
    s.SetupPending = false;
    RestoreInterimCal(s, p, text);
    if (s.ErrMsgNumber != 304) {
        OpenInterimCalPrepare(s, p);
        return;
    }
    folderBefore.Undo();
    WithdrawFailedRestore();
}

void frmAbout::WithdrawFailedRestore() {
    // Nothing the half-run restore read may start a step: the calibration was not continued.
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    s.SetupDone = false;
    s.CurrentProcedure = 0;
    s.CurrentProcStep = 0;
    if (p.mainMenu) {
        p.mainMenu->SetCalLoadCellEnabled(false);
        p.mainMenu->SetRefCalDefAccelEnabled(false);
        p.mainMenu->SetRelativeCalEnabled(false);
        p.mainMenu->SetStatusFrameVisible(false);
    }
    if (p.master) {
        p.master->SetSetupMenuEnabled(false);
        p.master->SetLoadCellMenuEnabled(false);
        p.master->SetSensorsMenuEnabled(false);
    }
    BringToFront();
}

void frmAbout::cmdDeleteInterim_Click() {
    calibdata::CalibState& s = state();
    if (selected_.empty()) return;
    // A row that cannot be continued (a file without an end date, one the list cannot read, a
    // folder) is deleted as any other: it would otherwise stay, and keep the center
    // configuration from being updated.
    const InterimRow row = ReadInterimRow(s.ProgramFolder, selected_, 254);
    plat::MessageBoxRequest ask;
    ask.text = InterimConfirmationText(kDeleteQuestion, row);
    ask.buttons = plat::vbYesNo;
    ask.icon = plat::vbExclamation;
    ask.defaultButton = plat::vbDefaultButton2;
    if (plat::MsgBox(ask) != plat::vbYes) return;

    // The calibration in hand is renamed and its counters cleared only when it is the one
    // deleted (or none is named yet); deleting another one leaves it alone.
    const bool deletingCurrent = IsTheCalibrationInHand(s, selected_);
    if (deletingCurrent) {
        s.LoadCellRefTrials = 0;
        s.RefTrials = 0;
        s.RelTrials = 0;
    }
    s.InterimOpen = false;
    DeleteInterimCalibration(s.ProgramFolder, selected_);  // failures are not reported; the list shows what is left
    cmdDeleteInterim_->setEnabled(false);
    cmdOpenInterimCal_->setEnabled(false);
    if (deletingCurrent) {
        s.InterimFileName = NextInterimFileName(s.ProgramFolder, plat::Now());
        s.InterimBaseName = InterimBaseNameOf(s.InterimFileName);
    }
    FillInterimGrid();
}

void frmAbout::cmdStartNewCal_Click() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    if (s.ReviewMode) {
        GetErrorMessage(s, 100);
        const int answer = ShowErrMsg(s, plat::vbOKCancel, plat::vbQuestion, plat::vbDefaultButton2);
        if (p.setup) p.setup->SetReadCalCenterVisible(false);
        if (answer == plat::vbOK && p.setup) {
            p.setup->BringToFront();
            p.setup->cmdReadCalCenter_Click();
        }
        return;
    }
    if (!StartNewCal(s, p)) return;  // the program ends, or no calibration could begin
    if (p.setup) p.setup->SetReadCalCenterVisible(true);
}

void frmAbout::bringStartPageForward() { BringToFront(); }

void frmAbout::cmdReadCalCenterA_Click() {
    calibdata::CalibState& s = state();
    calibdata::pages::Pages& p = context().pages;
    GetErrorMessage(s, 101);
    if (ShowErrMsg(s, plat::vbOKCancel, plat::vbExclamation, plat::vbDefaultButton2) != plat::vbOK) return;

    plat::FileDialogRequest req;
    req.filter = "FWD Cal. Center Files|*.ini";
    req.initialDir = s.ProgramFolder.string();
    req.fileName = "";
    req.mustExist = true;
    const std::optional<std::string> chosen = plat::seams().fileDialog->open(req);
    if (!chosen || chosen->empty()) {
        if (s.ReviewMode) bringStartPageForward();
        return;
    }
    // The chosen file's own folder, with its separator.
    s.LocationOfFWDDataTransfer = FolderOfFile(*chosen);
    try {
        if (p.setup) {
            p.setup->SetFWDDataFolder(s.LocationOfFWDDataTransfer);
            p.setup->SetSimDataLocation(s.LocationOfFWDDataTransfer);
            p.setup->txtFWDDataFolder_validate();
            p.setup->txtSimDataLocation_validate();
            p.setup->ReadCalCenterConfig(*chosen);
            p.setup->optCalCenter_Click();
            p.setup->AllowCalibration();
        }
    } catch (const std::exception& e) {
        // A configuration read only in part must not pass for a good one.
        calibdata::ReportUnreadableCenterConfig(*chosen, e);
        if (s.ReviewMode) bringStartPageForward();
        return;
    }
    bringStartPageForward();
}

void frmAbout::cmdRelativeCal_Click() {
    if (auto* relative = context().pages.relative) relative->Start();
}

void frmAbout::SetReviewMode(bool reviewMode) {
    lblReviewMode_->setVisible(reviewMode);
    cmdStartNewCal_->setText(reviewMode ? QStringLiteral("Start Cal. &Review") : QStringLiteral("Start &New Calibration"));
    cmdStartNewCal_->setProperty("HelpContextID", reviewMode ? 8 : 0);
}

void frmAbout::SetInterimButtonsEnabled(bool enabled) {
    // Open and Delete act on the row chosen: before one is, they would do nothing.
    cmdOpenInterimCal_->setEnabled(enabled && !selected_.empty());
    cmdDeleteInterim_->setEnabled(enabled && !selected_.empty());
}

void frmAbout::SetReadCalCenterEnabled(bool enabled) { cmdReadCalCenterA_->setEnabled(enabled); }

void frmAbout::HideOperationsForAWhile(int intervalMs) {
    frmCenterCal_->hide();
    fraFieldCal_->hide();
    tmrShowTime_->start(intervalMs);
}

void frmAbout::tmrShowTime_Timer() {
    frmCenterCal_->show();
    fraFieldCal_->show();
}

}  // namespace shell
