/*
 * Drives the set-up of one field relative trial. Start clears the page back to the choice of
 * calibration kind, and each later choice (kind, maker, sensor type, count) reveals the next
 * controls and writes its value into the shared CalibState. Browse converts and reads the FWD data
 * file. ShowSensorSerials stores the file's name parts and, for a sensor replacement, lists the
 * serials so the replaced one can be picked. startTrial then hands the file and that sensor to the
 * results page. SerialListShown_, SelectedSensor_ and FieldDataFile_ stay across trials, so a
 * later replacement trial reuses the sensor chosen in the first.
 */
#include "relative/qt/frmRelative.h"

#include "acquisition/frmDAQ.h"

#include "calibdata/ConverterLink.h"
#include "calibdata/DataSetValues.h"
#include "calibdata/FileRoutines.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/Palette.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/ProcedureNames.h"
#include "calibdata/SharedRoutines.h"
#include "calibdata/TrialFileConversion.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Grammar.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WaitCursor.h"
#include "relative/FieldDataFile.h"
#include "relative/FieldView.h"
#include "shell/Clone.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/GridRows.h"
#include "shell/qt/ctrlHeader.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <filesystem>

namespace relative {

namespace fs = std::filesystem;

namespace {

using shell::kTag;

using plat::toQString;

// Qt ignores setChecked(false) on a checked auto-exclusive radio button, so exclusivity is
// switched off around the call and then restored.
void uncheck(QRadioButton* b) {
    b->setAutoExclusive(false);
    b->setChecked(false);
    b->setAutoExclusive(true);
}

// The item is only enabled, not selectable or editable, and the grid takes ownership of it.
void centredItem(QTableWidget* grid, int row, int column, const std::string& text) {
    auto* item = new QTableWidgetItem(toQString(text));
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled);
    grid->setItem(row, column, item);
}

}  // namespace

// Delegates all the layout to the other constructor; without this one daq_ stays null and
// askForDrops does nothing.
frmRelative::frmRelative(shell::ShellContext& ctx, acq::frmDAQ& daq, QWidget* parent) : frmRelative(ctx, parent) {
    daq_ = &daq;
}

frmRelative::frmRelative(shell::ShellContext& ctx, QWidget* parent)
    : PageOf(ctx, QStringLiteral("frmRelative"), 12000, 8400, parent) {
    addHeader("FWD Monthly Relative Calibration");

    fraMonhtlyType_ = addControl<QGroupBox>("fraMonhtlyType", 240, 1080, 3720, 1140, kTag, nullptr,
                                            QString::fromLatin1(calibdata::ProcedureName::FieldType));
    optMonthlyRelative_ = addControl<QRadioButton>("optMonthlyRelative", 180, 360, 3300, 330, kTag, fraMonhtlyType_,
                                                   QStringLiteral("&Relative Calibration"));
    optMonthlyReplace_ = addControl<QRadioButton>("optMonthlyReplace", 180, 720, 3300, 330, kTag, fraMonhtlyType_,
                                                  QStringLiteral("Replace a &Sensor"));

    // The labels are named as members of the Label2 control array (Label2_43, Label2_39,
    // Label2_42), not by their captions.
    const std::string l43 = shell::ArrayControlName("Label2", 43), l39 = shell::ArrayControlName("Label2", 39),
                      l42 = shell::ArrayControlName("Label2", 42);
    lblManufacturer_ = addControl<QLabel>(l43.c_str(), 240, 2400, 1900, 300, kTag, nullptr, QStringLiteral("Manufacturer:"));
    cboFWDMfgR_ = addControl<QComboBox>("cboFWDMfgR", 2160, 2360, 1800, 330, kTag);
    lblSensorType_ = addControl<QLabel>(l39.c_str(), 240, 2800, 1900, 300, kTag, nullptr, QStringLiteral("Sensor Type:"));
    cboSensorTypeR_ = addControl<QComboBox>("cboSensorTypeR", 2160, 2760, 1800, 330, kTag);
    lblNumSensors_ = addControl<QLabel>(l42.c_str(), 240, 3200, 1900, 300, kTag, nullptr, QStringLiteral("Number of Sensors:"));
    cboNumSensorsR_ = addControl<QComboBox>("cboNumSensorsR", 2160, 3160, 1800, 330, kTag);
    Label6_ = addControl<QLabel>("Label6", 240, 3660, 1900, 300, kTag, nullptr, QStringLiteral("Data Filename:"));
    txtFilename_ = addControl<QLineEdit>("txtFilename", 240, 3980, 3720, 330, kTag);
    txtFilename_->setReadOnly(true);
    cmdBrowse_ = addControl<QPushButton>("cmdBrowse", 2760, 4380, 1200, 420, kTag, nullptr, QStringLiteral("Browse"));

    // The serial list takes the rest of the column, tall enough for its heading and the ten
    // serials of the largest FWD the lists offer; the frames of the units, printing and trial
    // number stand under the rotation grid.
    fraGeophone_ = addControl<QGroupBox>("fraGeophone", 240, 4920, 3720, 3360, kTag);
    lblPrompt_ = addControl<QLabel>("lblPrompt", 120, 240, 3300, 300, kTag, fraGeophone_, QStringLiteral("Select new sensor:"));
    grdSerialNum_ = addControl<QTableWidget>("grdSerialNum", 120, 600, 3480, 2640, kTag, fraGeophone_);
    grdSerialNum_->verticalHeader()->hide();
    grdSerialNum_->horizontalHeader()->hide();
    grdSerialNum_->horizontalHeader()->setStretchLastSection(true);  // the one column across the list at any size
    grdSerialNum_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    shell::FitRowsToText(grdSerialNum_);

    lblSetUpSensors_ = addControl<QLabel>("lblSetUpSensors", 4200, 1080, 7560, 1860, kTag);
    lblSetUpSensors_->setWordWrap(true);
    lblSetUpSensors_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The picture frame and the rotation grid share one rectangle; the frame is hidden in
    // Form_Load and Start, so only the grid ever shows there.
    pctGeoStand_ = addControl<QFrame>(shell::ArrayControlName("pctGeoStand", 0).c_str(), 4200, 3000, 7560, 4200, kTag);
    msfgRelTest_ = addControl<QTableWidget>("msfgRelTest", 4200, 3000, 7560, 4200, kTag);
    msfgRelTest_->verticalHeader()->hide();
    msfgRelTest_->horizontalHeader()->hide();
    msfgRelTest_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    fraUnits_ = addControl<QGroupBox>("fraUnits", 4200, 7260, 1900, 1020, kTag, nullptr, QStringLiteral("Unit System"));
    optMetric_ = addControl<QRadioButton>("optMetric", 120, 300, 1600, 300, kTag, fraUnits_, QStringLiteral("Metric"));
    optEnglish_ = addControl<QRadioButton>("optEnglish", 120, 640, 1600, 300, kTag, fraUnits_, QStringLiteral("English"));
    Frame4_ = addControl<QGroupBox>("Frame4", 6240, 7260, 2400, 1020, kTag, nullptr, QStringLiteral("Auto Print Results"));
    for (int k = 0; k < 2; ++k)
        optAutoPrint_[k] = addControl<QRadioButton>(shell::ArrayControlName("optAutoPrint", k).c_str(), 120, 300 + 340 * k,
                                                    2150, 300, kTag, Frame4_,
                                                    k == 0 ? QStringLiteral("Auto Print ON") : QStringLiteral("Auto Print OFF"));
    fraTrialNumber_ = addControl<QGroupBox>("fraTrialNumber", 8760, 7260, 1200, 1020, kTag, nullptr, QStringLiteral("Trial"));
    lblTrialNumber_ = addControl<QLabel>("lblTrialNumber", 120, 360, 960, 420, kTag, fraTrialNumber_, QStringLiteral("1"));
    lblTrialNumber_->setAlignment(Qt::AlignCenter);
    cmdNext_ = addControl<QPushButton>("cmdNext", 10200, 7560, 1560, 500, kTag, nullptr, QStringLiteral("&Next"));

    connect(optMonthlyRelative_, &QRadioButton::clicked, this, shell::Guarded([this] { optMonthlyRelative_Click(); }));
    connect(optMonthlyReplace_, &QRadioButton::clicked, this, shell::Guarded([this] { optMonthlyReplace_Click(); }));
    // QComboBox::activated fires only on a user's choice, so the setCurrentIndex calls inside
    // these handlers do not re-enter them.
    connect(cboFWDMfgR_, &QComboBox::activated, this, shell::Guarded([this](int i) { cboFWDMfgR_Click(i); }));
    connect(cboSensorTypeR_, &QComboBox::activated, this, shell::Guarded([this](int i) { cboSensorTypeR_Click(i); }));
    connect(cboNumSensorsR_, &QComboBox::activated, this, shell::Guarded([this](int i) { cboNumSensorsR_Click(i); }));
    connect(cmdBrowse_, &QPushButton::clicked, this, shell::Guarded([this] { cmdBrowse_Click(); }));
    connect(cmdNext_, &QPushButton::clicked, this, shell::Guarded([this] { cmdNext_Click(); }));
    connect(grdSerialNum_, &QTableWidget::cellClicked, this, shell::Guarded([this](int row, int) { grdSerialNum_Click(row); }));
    connect(optEnglish_, &QRadioButton::clicked, this, shell::Guarded([this] { optEnglish_Click(); }));
    connect(optMetric_, &QRadioButton::clicked, this, shell::Guarded([this] { optMetric_Click(); }));
    // Each button captures its own k, so button 0 (Auto Print ON) reports index 0.
    for (int k = 0; k < 2; ++k)
        connect(optAutoPrint_[k], &QRadioButton::clicked, this, shell::Guarded([this, k] { optAutoPrint_Click(k); }));
}

frmRelative::~frmRelative() = default;

// The order of the makers matters: cboFWDMfgR_Click stores the index as the manufacturer code and
// hands it to FieldMakerFor, and BuildRotationGrid compares it with the KUAB code. Index -1 leaves
// no maker chosen.
void frmRelative::Form_Load() {
    pctGeoStand_->hide();
    cboFWDMfgR_->clear();
    cboFWDMfgR_->addItems({QStringLiteral("Dynatest"), QStringLiteral("Carl Bro"), QStringLiteral("JILS"), QStringLiteral("KUAB")});
    cboFWDMfgR_->setCurrentIndex(-1);
}

void frmRelative::Form_Activate() {
    // setChecked does not emit clicked, so reflecting the stored units here does not write
    // EnglishUnits back.
    if (state().EnglishUnits)
        optEnglish_->setChecked(true);
    else
        optMetric_->setChecked(true);
}

// ---- Entry points ---------------------------------------------------------------------------------

void frmRelative::Start() {
    // Resets the page to its first step: field relative mode and the procedure and board names are
    // set, every control after the kind frame is hidden, and neither kind is left checked.
    calibdata::CalibState& s = state();
    s.FieldRelativeMode = true;
    context().clone.SetProcedureName(calibdata::ProcedureName::FieldType);
    context().clone.SetBoardName("Monthly Cal");
    HideMainmenuItems();
    for (QWidget* w : std::initializer_list<QWidget*>{msfgRelTest_, pctGeoStand_, lblSetUpSensors_, cboNumSensorsR_,
                                                      lblManufacturer_, lblSensorType_, lblNumSensors_, cboFWDMfgR_,
                                                      cboSensorTypeR_, txtFilename_, cmdBrowse_, Label6_, fraGeophone_,
                                                      cmdNext_})
        w->hide();
    fraMonhtlyType_->show();
    uncheck(optMonthlyRelative_);
    uncheck(optMonthlyReplace_);
    // The maker list is refilled and the type and count lists emptied, so the chain of choices
    // starts over.
    cboFWDMfgR_->clear();
    cboFWDMfgR_->addItems({QStringLiteral("Dynatest"), QStringLiteral("Carl Bro"), QStringLiteral("JILS"), QStringLiteral("KUAB")});
    cboFWDMfgR_->setCurrentIndex(-1);
    cboSensorTypeR_->clear();
    cboNumSensorsR_->clear();
    bringToFront();
}

void frmRelative::HideMainmenuItems() {
    calibdata::pages::MainMenuPage* menu = context().pages.mainMenu;
    // Without a main menu page there is nothing to hide.
    if (!menu) return;
    menu->SetAnnualFrameVisible(false);
    menu->SetReferenceFrameVisible(false);
    menu->MoveMonthlyFrameUp();
    menu->SetMonthlyFrameVisible(true);
    menu->SetRelativeCalEnabled(true);
}

void frmRelative::optMonthlyRelative_Click() {
    fraMonhtlyType_->hide();
    SetupMonthly();
}

void frmRelative::optMonthlyReplace_Click() {
    fraMonhtlyType_->hide();
    SetupGeophone();
}

void frmRelative::SetupMonthly() { setupTrial(false); }
void frmRelative::SetupGeophone() { setupTrial(true); }

// Prepares trial RelTrials + 1; for example, with RelTrials 0 the label and the results caption
// show 1. The colour is picked from the count of finished trials, and the results page, when there
// is one, gets the same caption and colour.
void frmRelative::setupTrial(bool replace) {
    calibdata::CalibState& s = state();
    const int trial = s.RelTrials + 1;
    context().clone.SetProcedureName(FieldSetupProcedureName(replace, trial));
    lblTrialNumber_->setText(QString::number(trial));
    const calibdata::pages::Colour colour = FieldTrialColour(s.RelTrials);
    plat::setBackColor(fraTrialNumber_, colour);
    calibdata::pages::RelResultsPage* results = context().pages.relResults;
    if (results) {
        results->SetTrialCaption(std::to_string(trial));
        results->SetTrialColour(colour);
    }
    s.CurrentProcedure =
        replace ? calibdata::ProcedureCode::ReplaceSensorRelative : calibdata::ProcedureCode::MonthlyRelative;
    s.CurrentProcStep = replace ? calibdata::StepCode::ReplaceSetup : calibdata::StepCode::MonthlySetup;
    // For a replacement, Browse is highlighted only when a sensor count is already chosen, since
    // that is when the file row is showing.
    if (replace)
        plat::setBackColor(cmdBrowse_, cboNumSensorsR_->currentText().isEmpty() ? calibdata::pages::ColourButtonFace
                                                                                : calibdata::pages::ColourLightCyan);
    cmdNext_->hide();
    if (results) results->SetNextVisible(false);
    // Only the monthly kind forgets the serial list; a replacement keeps it, so ShowSensorSerials
    // starts later trials with the sensor already picked.
    if (!replace) {
        SerialListShown_ = false;
        fraGeophone_->hide();
    }
    txtFilename_->clear();
    lblManufacturer_->show();
    cboFWDMfgR_->show();
    s.PlotViewed(0) = false;
    bringToFront();
    // A later trial keeps the count, the instructions and the grid of the first: they ask
    // for its drops at once.
    if (cboNumSensorsR_->currentIndex() >= 0 && cmdBrowse_->isVisibleTo(this)) askForDrops();
}

void frmRelative::askForDrops() {
    // With no acquisition page or no bench, nothing is sent; otherwise the bench is told the
    // coming trial number and whether a sensor is being replaced.
    if (acq::Bench* bench = daq_ ? daq_->bench() : nullptr)
        bench->dropFieldRelativeTrial(state().RelTrials + 1,
                                      state().CurrentProcedure == calibdata::ProcedureCode::ReplaceSensorRelative);
}

void frmRelative::SetNextVisible(bool visible) { cmdNext_->setVisible(visible); }

// ---- Maker, sensor type and count -----------------------------------------------------------------

void frmRelative::cboFWDMfgR_Click(int index) {
    // An index with no maker returns before any state changes.
    const std::optional<FieldMaker> maker = FieldMakerFor(index);
    if (!maker) return;
    calibdata::CalibState& s = state();
    s.Manufacturer = index;
    cboFWDMfgR_->setCurrentIndex(index);
    // The converter file type is overwritten only when the maker supplies one.
    if (maker->typeCode) s.ConverterFileTypeCode = *maker->typeCode;
    s.FWDFileFilter = maker->filter;
    cboSensorTypeR_->clear();
    for (const std::string& t : maker->sensorTypes) cboSensorTypeR_->addItem(toQString(t));
    cboSensorTypeR_->setCurrentIndex(-1);
    // For such a maker the first sensor type is chosen at once and its handler runs, showing the
    // count list without a second click.
    if (maker->selectGeophone) {
        s.SensorStand = 0;
        cboSensorTypeR_->setCurrentIndex(0);
        cboSensorTypeR_Click(0);
    }
    lblSensorType_->show();
    cboSensorTypeR_->show();
    // The count list is refilled unselected, so a new maker needs a new count before the file row
    // and grid come back.
    cboNumSensorsR_->clear();
    for (const std::string& c : FieldSensorCounts()) cboNumSensorsR_->addItem(toQString(c));
    cboNumSensorsR_->setCurrentIndex(-1);
}

void frmRelative::cboSensorTypeR_Click(int index) {
    // An index of -1 comes from an empty or cleared list and is ignored.
    if (index < 0) return;
    state().SensorStand = static_cast<std::int16_t>(index);
    cboSensorTypeR_->setCurrentIndex(index);
    lblNumSensors_->show();
    cboNumSensorsR_->show();
    // A new type rebuilds the grid only if a count is already chosen; otherwise the grid and
    // picture stay hidden until one is.
    if (cboNumSensorsR_->currentIndex() >= 0) {
        BuildRotationGrid();
    } else {
        pctGeoStand_->hide();
        msfgRelTest_->hide();
    }
}

void frmRelative::cboNumSensorsR_Click(int index) {
    if (index < 0) return;
    cboNumSensorsR_->setCurrentIndex(index);
    // The list position maps to a sensor count starting at 6; for example, index 3 stores 9
    // sensors.
    state().NumberOfDeflectionSensors = static_cast<std::int16_t>(index + 6);
    plat::setBackColor(cmdBrowse_, calibdata::pages::ColourLightCyan);
    Label6_->show();
    txtFilename_->show();
    cmdBrowse_->show();
    BuildRotationGrid();
    askForDrops();
}

void frmRelative::resizeEvent(QResizeEvent* event) {
    PageOf::resizeEvent(event);
    // The grid is rebuilt only when a count is chosen and the grid is showing, so its cells follow
    // the new viewport size.
    if (cboNumSensorsR_->currentIndex() >= 0 && msfgRelTest_->isVisibleTo(this))
        shell::Guarded([this] { BuildRotationGrid(); })();
}

void frmRelative::BuildRotationGrid() {
    const calibdata::CalibState& s = state();
    const int n = s.NumberOfDeflectionSensors;
    lblSetUpSensors_->setText(plat::linesToQString(FieldDropInstructions(n, s.EnglishUnits)));
    lblSetUpSensors_->show();
    // The qualified name calls the free function that computes the cells, not this member, which
    // would hide it.
    const RotationGrid g = relative::BuildRotationGrid(n, s.Manufacturer == calibdata::ManufacturerCode::KUAB);
    msfgRelTest_->clear();
    msfgRelTest_->setRowCount(static_cast<int>(g.cells.size()));
    msfgRelTest_->setColumnCount(g.cells.empty() ? 0 : static_cast<int>(g.cells[0].size()));
    for (int r = 0; r < static_cast<int>(g.cells.size()); ++r)
        for (int c = 0; c < static_cast<int>(g.cells[r].size()); ++c) {
            centredItem(msfgRelTest_, r, c, g.cells[r][c]);
            QTableWidgetItem* item = msfgRelTest_->item(r, c);
            // Row 0 and column 0 are headings; the other cells are green where the computed grid
            // marks them and plain otherwise.
            if (r == 0 || c == 0)
                item->setBackground(plat::basicColor(calibdata::pages::ColourGridHeading));
            else
                item->setBackground(
                    plat::basicColor(g.green[r][c] ? calibdata::pages::ColourLightGreen : calibdata::pages::ColourWindowBackground));
        }
    // The position column is one and a half set columns wide; the grid fills its place.
    const int columns = msfgRelTest_->columnCount();
    if (columns > 0) {
        // Each set column is the viewport width divided by columns + 0.5. For example, a width of
        // 700 with 7 columns gives 93, a position column of 139, and 139 + 6 × 93 = 697. The max
        // with 1 keeps a zero-width viewport from giving zero widths.
        const int set = std::max(1, static_cast<int>(msfgRelTest_->viewport()->width() / (columns + 0.5)));
        for (int c = 0; c < columns; ++c) msfgRelTest_->setColumnWidth(c, c == 0 ? set * 3 / 2 : set);
        // Rows share the viewport height evenly but are never shorter than the font height plus 4;
        // the inner max keeps an empty grid from dividing by zero.
        const int row = std::max(msfgRelTest_->fontMetrics().height() + 4,
                                 msfgRelTest_->viewport()->height() / std::max(1, msfgRelTest_->rowCount()));
        for (int r = 0; r < msfgRelTest_->rowCount(); ++r) msfgRelTest_->setRowHeight(r, row);
    }
    msfgRelTest_->show();
}

// ---- The data file ----------------------------------------------------------------------------------

void frmRelative::cmdBrowse_Click() {
    calibdata::CalibState& s = state();
    // The filter is set from the chosen maker before the dialog opens.
    setFileFilter(s);
    const std::optional<std::string> chosen = plat::seams().fileDialog->open(calibdata::FWDFileOpenRequest(s));
    if (!chosen || chosen->empty()) return;  // Cancel stays silent

    const fs::path chosenPath(*chosen);
    // The folder is kept with a trailing slash and passed on to the set-up page.
    s.LocationOfFWDDataTransfer = chosenPath.parent_path().string() + "/";
    if (calibdata::pages::SetupPage* setup = context().pages.setup)
        setup->SetFWDDataFolder(s.LocationOfFWDDataTransfer);
    // The extension and file type go into state before the conversion, which reads them from the
    // state.
    s.FWDDataFileExtension = calibdata::GetFileExtension(chosenPath.filename().string());
    SetFWDFileType(s);

    // Converted aside, beside the chosen file: the earlier converted file of that name is
    // replaced only by a file that reads.
    std::optional<calibdata::TrialFileConversion> conversion;
    {
        // The wait cursor lasts only for the conversion, so the message boxes below appear with
        // the normal cursor.
        const plat::WaitCursor wait;
        conversion.emplace(s, *chosen);
    }
    // A failed conversion is reported, and the file box, the file in hand and any earlier trial
    // are left as they were.
    if (conversion->result().outcome == calibdata::ConversionOutcome::Failed) {
        plat::MsgBox(calibdata::ConversionFailureText(*chosen, conversion->result().reason),
                     plat::vbOKOnly + plat::vbExclamation, plat::appTitle());
        return;
    }
    // Declined: the converted file already there is read.
    FieldDataFileRead read = ReadFieldDataFile(conversion->path(), s);
    // A file that will not read is refused with a message that names the chosen file; nothing on
    // the page changes.
    if (!read.file) {
        plat::MsgBox(conversion->NamingChosen(read.refusal), plat::vbOKOnly + plat::vbExclamation, plat::appTitle());
        return;
    }
    // Read: the box names the file taken. A refused one leaves it naming the earlier trial's,
    // whose results and Next stay.
    txtFilename_->setText(plat::pathToQString(*chosen));
    // The converted files are kept and taken as the trial's files only after the read succeeds.
    calibdata::AsideTrialFiles taken = conversion->Keep();
    calibdata::TakePendingTrialFiles(taken);
    FieldDataFile_ = std::move(read.file);
    plat::setBackColor(cmdBrowse_, calibdata::pages::ColourButtonFace);
    ShowSensorSerials();
}

void frmRelative::startTrial(int replacedSensor) {
    // Without a results page or a read file there is no trial to start; replacedSensor is 0 for a
    // monthly trial.
    calibdata::pages::RelResultsPage* results = context().pages.relResults;
    if (!results || !FieldDataFile_) return;
    results->Start(*FieldDataFile_, replacedSensor);
    // The results page sent the operator back: the file gave nothing to count, and Browse is
    // the next thing to do.
    if (isFront()) {
        plat::setBackColor(cmdBrowse_, calibdata::pages::ColourLightCyan);
        cmdBrowse_->setFocus();
    }
}

void frmRelative::ShowSensorSerials() {
    calibdata::CalibState& s = state();
    // Every trial's file names its own reports and headers, a later trial of a replaced
    // sensor's too.
    const FieldDataName name = SplitFieldDataName(plat::pathFromQString(txtFilename_->text()));
    // The name parts come from the file box, which cmdBrowse_Click has just set to the chosen
    // file.
    s.FieldDataFolder = name.folder;
    s.FieldDataBaseName = name.baseName;
    s.FieldDataExtension = name.extension;
    // The list is already shown only for a replacement trial after the first, so the trial starts
    // at once with the sensor picked before.
    if (SerialListShown_) {
        cmdNext_->show();
        startTrial(SelectedSensor_);
        return;
    }

    // The reading of the file took the count whole or refused the file; empty is none.
    int n = std::clamp(calibdata::DataSetSensors(*FieldDataFile_).value_or(0), 0, 99);
    std::vector<std::string> serials;
    if (const calibdata::PDDXSection* info = FieldDataFile_->Sections().Find("Device Information"))
        if (const calibdata::PDDXElement* e = info->Elements().Find("SensorSerialNumbers")) {
            std::string list = e->Value();
            for (int i = 1; i <= n; ++i) serials.push_back(calibdata::GetListItem(static_cast<std::int16_t>(i), list));
        }
    // Resizing gives n entries even when the section or element is absent (those entries are
    // empty), so serials[i - 1] below is always in range.
    serials.resize(static_cast<std::size_t>(n));

    // A monthly trial needs no replaced sensor and starts with 0.
    if (s.CurrentProcedure != calibdata::ProcedureCode::ReplaceSensorRelative) {
        startTrial(0);
        return;
    }
    grdSerialNum_->setColumnCount(1);
    grdSerialNum_->setColumnWidth(0, std::max(10, grdSerialNum_->viewport()->width() - 4));
    // Rows are added when the file has more sensors but never removed, so rows left from a larger
    // earlier list stay clickable.
    if (grdSerialNum_->rowCount() < n + 1) grdSerialNum_->setRowCount(n + 1);
    centredItem(grdSerialNum_, 0, 0, "   Serial Number   ");
    grdSerialNum_->item(0, 0)->setBackground(plat::basicColor(calibdata::pages::ColourGridHeading));
    for (int i = 1; i <= n; ++i) centredItem(grdSerialNum_, i, 0, serials[static_cast<std::size_t>(i - 1)]);
    // In the first trial the list is highlighted and the trial waits for a row click and Next;
    // later trials start at once with the stored sensor.
    if (s.RelTrials == 0) {
        plat::setBackColor(fraGeophone_, calibdata::pages::ColourLightCyan);
        fraGeophone_->show();
        SerialListShown_ = true;
    } else {
        startTrial(SelectedSensor_);
        cmdNext_->show();
        fraGeophone_->show();
        SerialListShown_ = true;
    }
}

void frmRelative::grdSerialNum_Click(int row) {
    // Row 0 is the heading, and clicks on it or past the last row are ignored.
    if (row < 1 || row >= grdSerialNum_->rowCount()) return;
    // The row number is the sensor's position in the list; row 3 is the third serial.
    SelectedSensor_ = row;
    for (int r = 1; r < grdSerialNum_->rowCount(); ++r)
        if (QTableWidgetItem* item = grdSerialNum_->item(r, 0))
            item->setBackground(plat::basicColor(r == row ? calibdata::pages::ColourLightYellow
                                                          : calibdata::pages::ColourWindowBackground));
    plat::setBackColor(fraGeophone_, calibdata::pages::ColourButtonFace);
    cmdNext_->show();
    plat::setBackColor(cmdNext_, calibdata::pages::ColourLightCyan);
    cmdNext_->setFocus();
}

void frmRelative::cmdNext_Click() {
    // A sensor outside 1..count becomes 0, so the trial starts with no replaced sensor; for
    // example, row 9 kept from an earlier list when the count is now 7.
    if (SelectedSensor_ < 1 || SelectedSensor_ > state().NumberOfDeflectionSensors) SelectedSensor_ = 0;
    startTrial(SelectedSensor_);
}

// ---- Units and printing ------------------------------------------------------------------------------

void frmRelative::optEnglish_Click() {
    state().EnglishUnits = optEnglish_->isChecked();
    // The file label shows once a count is chosen; rebuilding then puts the drop instructions in
    // the new units.
    if (Label6_->isVisibleTo(this)) BuildRotationGrid();
}

void frmRelative::optMetric_Click() {
    // Each unit button sets the flag from its own checked state, so either click leaves the two
    // consistent.
    state().EnglishUnits = !optMetric_->isChecked();
    if (Label6_->isVisibleTo(this)) BuildRotationGrid();
}

// Index 0 is the Auto Print ON button.
void frmRelative::optAutoPrint_Click(int index) { state().AutoPrint = index == 0; }

void frmRelative::SetAutoPrintOption(int item) {
    // Items other than 0 and 1 are ignored. setChecked does not emit clicked, so the handler is
    // called here to update the state.
    if (item < 0 || item > 1) return;
    optAutoPrint_[item]->setChecked(true);
    optAutoPrint_Click(item);
}

}  // namespace relative
