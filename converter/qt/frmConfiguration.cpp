/*
 * Builds and runs the Configuration dialog, which edits a ConverterSettings held by reference. The
 * constructor lays out the folder rows, one radio button per file type that the table gives a
 * configuration option, and the JILS group, then fills everything from the settings through
 * fillFromSettings. A click on a type goes to optionClicked, which records it in chosenType_ and
 * shows the JILS group only for the JILS type; picking a sensor count rewrites the axis boxes with
 * default distances. OK gathers the boxes into a ConfigurationInput for ApplyConfiguration, while
 * Cancel, Escape and the title bar's close refill from the settings. Both only hide the dialog, so
 * the same instance is shown again.
 */
#include "converter/qt/frmConfiguration.h"

#include "calibdata/ConverterFileType.h"
#include "converter/Configuration.h"
#include "converter/TextRoutines.h"
#include "converter/qt/ExceptionBarrier.h"
#include "platform/qt/QtText.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velkorn {

namespace {

// A box wide enough to show `characters` characters of what it holds (a folder path, a
// distance list of nine sensors) without scrolling.
QLineEdit* lineEdit(QWidget* parent, const char* name, int characters = 12) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    const QFontMetrics fm(box->font());
    // Zeros stand for a typical character, and the width is measured in the box's own font so it
    // follows the system font size.
    box->setMinimumWidth(fm.horizontalAdvance(QString(characters, QLatin1Char('0'))) + 12);
    return box;
}

QLabel* label(QWidget* parent, const char* name, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

frmConfiguration::frmConfiguration(ConverterSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), chosenType_(settings.FileType) {
    setObjectName("frmConfiguration");
    setWindowTitle("Configuration");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* paths = new QGridLayout;
    // Each call builds one row of the path grid: the label in column 0, a box 64 characters wide
    // in column 1 and its Browse button in column 2. A hidden row is still built, so its box is
    // filled from the settings and stored by OK like a shown one.
    auto addPath = [&](int row, const char* labelName, const char* text, QLineEdit*& box, const char* boxName,
                       QPushButton*& button, const char* buttonName, const char* caption, bool hidden) {
        QLabel* l = label(this, labelName, text);
        box = lineEdit(this, boxName, 64);
        button = new QPushButton(QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(buttonName));
        // Not auto-default, so Enter in the dialog does not start a folder browse from a button
        // that last had the focus.
        button->setAutoDefault(false);
        paths->addWidget(l, row, 0);
        paths->addWidget(box, row, 1);
        paths->addWidget(button, row, 2);
        for (QWidget* w : {static_cast<QWidget*>(l), static_cast<QWidget*>(box), static_cast<QWidget*>(button)})
            w->setVisible(!hidden);
    };
    addPath(0, "Label1", "Default path for input files:", txtInputPath, "txtInputPath", cmdBrowseInput, "cmdBrowseInput",
            "&Browse", false);
    addPath(1, "Label2", "Default path for history files:", txtHistoryPath, "txtHistoryPath", cmdBrowseHistory,
            "cmdBrowseHistory", "Browse", true);
    addPath(2, "Label3", "Default path for configuration files:", txtConfigPath, "txtConfigPath", cmdBrowseConfig,
            "cmdBrowseConfig", "Browse", true);

    fraFileType = new QGroupBox(QStringLiteral("Default File Type"), this);
    fraFileType->setObjectName("fraFileType");
    auto* group = new QButtonGroup(this);
    auto* options = new QVBoxLayout(fraFileType);
    // One button per table row with a configuration option; rows marked hidden still get an
    // invisible button, so fillFromSettings can find and check it by its option name. All the
    // buttons share one exclusive QButtonGroup.
    for (const calibdata::ConverterFileTypeRow& o : calibdata::kConverterFileTypes) {
        if (o.configuration == calibdata::ConverterOption::None) continue;
        auto* b = new QRadioButton(plat::toQString(o.caption), fraFileType);
        b->setObjectName(plat::toQString(o.option));
        b->setVisible(o.configuration == calibdata::ConverterOption::Shown);
        group->addButton(b);
        options->addWidget(b);
        const std::int32_t code = toCode(o.type);
        // The click is connected, not the toggle: checking a button from code does not emit
        // clicked, so code that checks one must call optionClicked itself.
        connect(b, &QRadioButton::clicked, this, Guarded([this, code] { optionClicked(code); }));
    }
    // A starting choice before the settings are read; findChild returns null if no button is named
    // optF25, so the table must have that row with a configuration option.
    fraFileType->findChild<QRadioButton*>("optF25")->setChecked(true);

    fraJILSDefaults = new QGroupBox(QStringLiteral("JILS FWD Defaults"), this);
    fraJILSDefaults->setObjectName("fraJILSDefaults");
    auto* jils = new QGridLayout(fraJILSDefaults);
    jils->addWidget(label(fraJILSDefaults, "Label4", "All Units - Inches"), 0, 0, 1, 2);
    jils->addWidget(label(fraJILSDefaults, "Label5", "Load Plate Radius:"), 1, 0);
    txtJILSLoadPlateRadi = lineEdit(fraJILSDefaults, "txtJILSLoadPlateRadi");
    jils->addWidget(txtJILSLoadPlateRadi, 1, 1);
    jils->addWidget(label(fraJILSDefaults, "Label6", "Number of Sensors:"), 2, 0);
    cboJILSNumSensors = new QComboBox(fraJILSDefaults);
    cboJILSNumSensors->setObjectName("cboJILSNumSensors");
    // An item's index is read as its sensor count less 6 here, in optionClicked, sensorCountChosen
    // and cmdOK_Click (index 0 is six sensors, index 2 is eight). Index -1 leaves no count shown
    // until a JILS type is chosen.
    for (std::int16_t n : kJilsSensorCounts) cboJILSNumSensors->addItem(QString::number(n));
    cboJILSNumSensors->setCurrentIndex(-1);
    jils->addWidget(cboJILSNumSensors, 2, 1);
    jils->addWidget(label(fraJILSDefaults, "Label7", "X-axis"), 3, 0);
    txtJILSXAxis = lineEdit(fraJILSDefaults, "txtJILSXAxis", 40);
    jils->addWidget(txtJILSXAxis, 3, 1);
    jils->addWidget(label(fraJILSDefaults, "Label8", "Y-axis"), 4, 0);
    txtJILSYAxis = lineEdit(fraJILSDefaults, "txtJILSYAxis", 40);
    jils->addWidget(txtJILSYAxis, 4, 1);
    fraJILSDefaults->hide();
    // Every change of the count, whether from the user or from code, replaces both axis boxes with
    // that count's default distances, so code that sets the count must set the axes afterwards or
    // block the signal.
    connect(cboJILSNumSensors, &QComboBox::currentIndexChanged, this,
            Guarded([this](int index) { sensorCountChosen(index); }));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");
    connect(cmdOK, &QPushButton::clicked, this, Guarded(this, &frmConfiguration::cmdOK_Click));
    connect(cmdCancel, &QPushButton::clicked, this, Guarded(this, &frmConfiguration::cmdCancel_Click));

    auto* middle = new QHBoxLayout;
    middle->addWidget(fraFileType);
    middle->addWidget(fraJILSDefaults, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* box = new QVBoxLayout(this);
    box->addLayout(paths);
    box->addLayout(middle);
    box->addStretch(1);
    box->addLayout(buttons);

    // Makes a guarded handler that asks for a folder and puts it into `box`; an empty answer
    // leaves the box as it is. `title` is a string_view kept in the handler, so the text it refers
    // to must live as long as the dialog.
    const auto browse = [](QLineEdit* box, std::string_view title) {
        return Guarded([box, title] {
            const std::string f = BrowseForFolder(std::string(title));
            if (!f.empty()) box->setText(plat::pathToQString(f));
        });
    };
    connect(cmdBrowseInput, &QPushButton::clicked, this, browse(txtInputPath, kInputFolderTitle));
    connect(cmdBrowseHistory, &QPushButton::clicked, this, browse(txtHistoryPath, kHistoryFolderTitle));
    connect(cmdBrowseConfig, &QPushButton::clicked, this, browse(txtConfigPath, kConfigFolderTitle));

    // Runs last, once every box and button exists, because it checks an option and may fill the
    // JILS group.
    fillFromSettings();
}

void frmConfiguration::fillFromSettings() {
    // The folder boxes hold paths: the file system's bytes, not Windows-1252 text.
    txtInputPath->setText(plat::pathToQString(settings_.InputPath));
    txtHistoryPath->setText(plat::pathToQString(settings_.HistoryPath));
    txtConfigPath->setText(plat::pathToQString(settings_.ConfigPath));
    // The chosen type starts as the saved one, so OK without a click keeps it.
    chosenType_ = settings_.FileType;
    for (const calibdata::ConverterFileTypeRow& o : calibdata::kConverterFileTypes) {
        if (toCode(o.type) == settings_.FileType && HasConfigurationOption(settings_.FileType)) {
            fraFileType->findChild<QRadioButton*>(plat::toQString(o.option))->setChecked(true);
            // setChecked does not emit clicked, so optionClicked is called here to show or hide
            // the JILS group and fill it for the saved type.
            optionClicked(toCode(o.type));
            return;
        }
    }
    // A saved type without an option: none is shown as chosen.
    auto* group = fraFileType->findChild<QRadioButton*>("optF25")->group();
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while all are cleared. chosenType_ keeps the saved code, so OK still stores it.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
    fraJILSDefaults->hide();
}

void frmConfiguration::optionClicked(std::int32_t code) {
    chosenType_ = code;
    if (code != toCode(calibdata::ConverterFileType::JilsDat)) {
        fraJILSDefaults->hide();
        return;
    }
    fraJILSDefaults->show();
    // The values confirmed in this run, else the saved ones (the working sensor count may
    // have been changed by a reader since).
    const ConverterSettings::JilsDefaults* entered = settings_.EnteredJils ? &*settings_.EnteredJils : nullptr;
    const std::int16_t n = entered ? entered->NumSensors : settings_.NumSensors;
    const std::string& radius = entered ? entered->LoadPlateRadius : settings_.LoadPlateRadius;
    // A count outside 6 to 10 shows none (index -1); 8 sensors give index 2. Setting the index
    // fires sensorCountChosen, which writes default axes, and the stored axes written just below
    // replace them, so this order must stay.
    cboJILSNumSensors->setCurrentIndex(n >= 6 && n <= 10 ? n - 6 : -1);
    txtJILSLoadPlateRadi->setText(plat::toQString(radius.empty() ? "6" : radius));
    txtJILSXAxis->setText(plat::toQString(entered ? entered->SensorXAxis : settings_.SensorXAxis));
    txtJILSYAxis->setText(plat::toQString(entered ? entered->SensorYAxis : settings_.SensorYAxis));
}

void frmConfiguration::sensorCountChosen(int index) {
    // Index -1 means the box was cleared, so the axes are left as they are.
    if (index < 0) return;
    const JilsDistances d = JilsDefaultDistances(static_cast<std::int16_t>(index + 6));
    txtJILSXAxis->setText(plat::toQString(d.XAxis));
    txtJILSYAxis->setText(plat::toQString(d.YAxis));
}

void frmConfiguration::cmdOK_Click() {
    if (!isEnabled()) return;  // a batch is converting with the settings
    ConfigurationInput input;
    input.InputPath = plat::pathFromQString(txtInputPath->text());
    input.HistoryPath = plat::pathFromQString(txtHistoryPath->text());
    input.ConfigPath = plat::pathFromQString(txtConfigPath->text());
    input.ChosenType = chosenType_;
    // With no count shown SensorCount is not set and keeps ConfigurationInput's own value; index 2
    // gives 8.
    if (cboJILSNumSensors->currentIndex() >= 0)
        input.SensorCount = static_cast<std::int16_t>(cboJILSNumSensors->currentIndex() + 6);
    input.LoadPlateRadius = plat::fromQString(txtJILSLoadPlateRadi->text());
    input.XAxis = plat::fromQString(txtJILSXAxis->text());
    input.YAxis = plat::fromQString(txtJILSYAxis->text());
    // ApplyConfiguration decides what is stored from the input; the dialog is only hidden, so its
    // boxes keep their values for the next showing.
    ApplyConfiguration(settings_, input);
    hide();
}

void frmConfiguration::cmdCancel_Click() {
    // The JILS boxes keep what was typed; the paths and the type go back to the settings.
    const QString radius = txtJILSLoadPlateRadi->text(), x = txtJILSXAxis->text(), y = txtJILSYAxis->text();
    const int count = cboJILSNumSensors->currentIndex();
    // fillFromSettings may call optionClicked, which rewrites the JILS boxes from the settings, so
    // their values are taken before and put back after.
    fillFromSettings();
    {
        // Blocked so putting the count back does not run sensorCountChosen; the axis boxes are
        // restored just after in any case.
        const QSignalBlocker block(cboJILSNumSensors);
        cboJILSNumSensors->setCurrentIndex(count);
    }
    txtJILSLoadPlateRadi->setText(radius);
    txtJILSXAxis->setText(x);
    txtJILSYAxis->setText(y);
    hide();
}

// The base reject is not called: no result is set, and the boxes are refilled just as Cancel does.
void frmConfiguration::reject() { cmdCancel_Click(); }

}  // namespace velkorn
