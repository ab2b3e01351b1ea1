/*
 * Builds and runs the Open dialog, through which the converter reads one file, converts a batch of
 * files or starts a blank PDDX review. Outside a batch, choosing a type option stores its code in
 * the shared run state's CurrentFileType, which Browse and Batch then use for their file dialogs.
 * Results go to the main window (frmMain), which also holds whether a batch is running. A batch is
 * bracketed by BatchBusy, which disables the dialog's controls and tells the main window when the
 * batch starts and ends; while it runs the handlers return at once and Escape and closing are
 * refused. The dialog is shown without blocking and is hidden, not closed, once a file or review
 * is open.
 */
#include "converter/qt/frmDialog.h"

#include "calibdata/ConverterFileType.h"
#include "calibdata/PDDXModel.h"
#include "converter/Batch.h"
#include "converter/Conversion.h"
#include "converter/ConverterPDDX.h"
#include "converter/ReviewRules.h"
#include "converter/TextRoutines.h"
#include "converter/WindowTexts.h"
#include "converter/qt/ExceptionBarrier.h"
#include "converter/qt/frmBatchProgress.h"
#include "converter/qt/frmMain.h"
#include "converter/qt/frmReview.h"
#include "platform/FileSystem.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "platform/qt/QtText.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <exception>
#include <initializer_list>
#include <new>

namespace velkorn {

namespace {

// Only '/' separates folders: "/data/run1.f25" gives "/data", "/run1.f25" gives "/", and a bare
// "run1.f25" gives ".".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

frmDialog::frmDialog(ConverterRunState& state, frmMain& main, QWidget* parent)
    : QDialog(parent), state_(state), main_(main) {
    setObjectName("frmDialog");
    setWindowTitle("Open");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    fraFileType = new QGroupBox(QStringLiteral("File Type"), this);
    fraFileType->setObjectName("fraFileType");
    auto* options = new QVBoxLayout(fraFileType);
    QRadioButton* f25 = nullptr;
    // One option per table row that has an Open dialog option, hidden ones included, so each can
    // be found by its option name. f25 keeps the DynatestF25 one, which must exist, since it is
    // checked below with no test for null.
    for (const calibdata::ConverterFileTypeRow& o : calibdata::kConverterFileTypes) {
        if (o.openDialog == calibdata::ConverterOption::None) continue;
        auto* b = new QRadioButton(plat::toQString(o.caption), fraFileType);
        b->setObjectName(plat::toQString(o.option));
        b->setVisible(o.openDialog == calibdata::ConverterOption::Shown);
        options->addWidget(b);
        if (o.type == calibdata::ConverterFileType::DynatestF25) f25 = b;
    }
    // The hidden last option of the FWD calibration history in a PDDX file: no type code, so
    // choosing it sets nothing.
    auto* history = new QRadioButton(QStringLiteral("PDDX FWD Cal History"), fraFileType);
    history->setObjectName(QStringLiteral("optPDDXHistory"));
    history->setVisible(false);
    options->addWidget(history);
    f25->setChecked(true);  // before the options take clicks: the saved type decides below
    // toggled fires for the button turned off as well as the one turned on; only the one turned on
    // stores its code.
    for (const calibdata::ConverterFileTypeRow& o : calibdata::kConverterFileTypes) {
        if (o.openDialog == calibdata::ConverterOption::None) continue;
        auto* b = fraFileType->findChild<QRadioButton*>(plat::toQString(o.option));
        const std::int32_t code = toCode(o.type);
        connect(b, &QRadioButton::toggled, this, Guarded([this, code](bool on) {
                    if (on && !batchRunning()) state_.CurrentFileType = code;
                }));
    }

    Label1 = new QLabel(QStringLiteral("Filename:"), this);
    Label1->setObjectName("Label1");
    txtFilename = new QLineEdit(this);
    txtFilename->setObjectName("txtFilename");
    cmdBrowse = new QPushButton(QStringLiteral("&Browse"), this);
    cmdBrowse->setObjectName("cmdBrowse");
    cmdBatch = new QPushButton(QStringLiteral("B&atch"), this);
    cmdBatch->setObjectName("cmdBatch");
    cmdBlank = new QPushButton(QStringLiteral("Blank &PDDX"), this);
    cmdBlank->setObjectName("cmdBlank");
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName("cmdCancel");
    // Not auto-default, so Enter in the filename box does not press whichever button last had the
    // focus.
    for (QPushButton* b : {cmdBrowse, cmdBatch, cmdBlank, cmdCancel}) b->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdBrowse, cmdBatch, cmdBlank, cmdCancel}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(fraFileType, 1);
    top->addLayout(buttons);
    auto* name = new QHBoxLayout;
    name->addWidget(Label1);
    name->addWidget(txtFilename, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addLayout(name);
    resize(460, sizeHint().height());

    connect(cmdBrowse, &QPushButton::clicked, this, Guarded(this, &frmDialog::cmdBrowse_Click));
    connect(cmdBatch, &QPushButton::clicked, this, Guarded(this, &frmDialog::cmdBatch_Click));
    connect(cmdBlank, &QPushButton::clicked, this, Guarded(this, &frmDialog::cmdBlank_Click));
    connect(cmdCancel, &QPushButton::clicked, this, Guarded([this] { reject(); }));

    // The load step: the option of the saved default type (its click sets the current type);
    // a code without an option selects none and leaves the current type as it is.
    for (const calibdata::ConverterFileTypeRow& o : calibdata::kConverterFileTypes)
        if (o.openDialog != calibdata::ConverterOption::None && toCode(o.type) == state_.Settings.FileType &&
            IsReaderTypeCode(toCode(o.type))) {
            fraFileType->findChild<QRadioButton*>(plat::toQString(o.option))->setChecked(true);
            state_.CurrentFileType = toCode(o.type);
        }
}

// Marks a batch for the life of one object: the constructor disables every control of the dialog
// and calls BatchStarted, and the destructor undoes both. Every return from cmdBatch_Click, and
// any exception out of it, therefore ends the batch. It cannot be copied, so each BatchStarted is
// followed by exactly one BatchEnded.
class frmDialog::BatchBusy {
public:
    explicit BatchBusy(frmDialog& dialog) : dialog_(dialog) { set(true); }
    ~BatchBusy() { set(false); }
    BatchBusy(const BatchBusy&) = delete;
    BatchBusy& operator=(const BatchBusy&) = delete;

private:
    void set(bool running) {
        for (QWidget* w : std::initializer_list<QWidget*>{dialog_.fraFileType, dialog_.txtFilename, dialog_.cmdBrowse,
                                                          dialog_.cmdBatch, dialog_.cmdBlank, dialog_.cmdCancel})
            w->setEnabled(!running);
        if (running)
            dialog_.main_.BatchStarted();
        else
            dialog_.main_.BatchEnded();
    }
    frmDialog& dialog_;
};

// The running flag lives in the main window, so the dialog and the main window agree on it.
bool frmDialog::batchRunning() const { return main_.BatchRunning(); }

// While a batch runs, Escape does nothing: this dialog is the parent of the progress window.
void frmDialog::reject() {
    if (!batchRunning()) QDialog::reject();
}

void frmDialog::closeEvent(QCloseEvent* event) {
    if (batchRunning())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

// Brings the single dialog forward without blocking; it may already be shown.
void frmDialog::OpenFile() {
    show();
    raise();
    activateWindow();
}

// An empty name just hides the dialog, and so does a file that opens; any other result or a
// failure leaves the dialog shown so another file can be chosen.
void frmDialog::GetDataNow() {
    if (batchRunning()) return;
    dialogFileName_ = plat::pathFromQString(txtFilename->text());
    if (dialogFileName_.empty()) {
        hide();
        return;
    }
    try {
        if (velkorn::GetDataNow(state_, dialogFileName_, &main_) == GetDataResult::Opened) {
            hide();
            // The review shows the file; what was written as missing is said beside it.
            if (!state_.Warnings.empty())
                plat::MsgBox(ConvertedWithWarningsText(dialogFileName_, state_.Warnings),
                             plat::vbOKOnly + plat::vbExclamation);
        }
    } catch (const ConversionError& e) {
        // ConversionError is handled before other exceptions and reports its cause(); any other
        // std::exception reports its what().
        plat::MsgBox(ConversionFailedText(dialogFileName_, e.cause()), plat::vbOKOnly + plat::vbExclamation);
    } catch (const std::exception& e) {
        plat::MsgBox(ConversionFailedText(dialogFileName_, e.what()), plat::vbOKOnly + plat::vbExclamation);
    }
}

std::string frmDialog::chooseFile(const std::string& title) {
    plat::FileDialogRequest request;
    request.title = title;
    request.filter = std::string(kOpenFilter);
    request.initialDir = state_.CurrentInputPath;
    request.mustExist = true;
    // No value comes back as an empty string, which each caller takes as nothing chosen.
    return plat::seams().fileDialog->open(request).value_or(std::string());
}

void frmDialog::takeChosenFile(const std::string& path) {
    dialogFileName_ = path;
    // The next file dialog starts in the chosen file's folder.
    state_.CurrentInputPath = folderOf(path);
    txtFilename->setText(plat::pathToQString(path));
}

void frmDialog::cmdBrowse_Click() {
    if (batchRunning()) return;
    const std::string path = chooseFile(OpenFileTitle(state_.CurrentFileType));
    if (path.empty()) return;
    takeChosenFile(path);
    // A single file is opened with DirectOutput off; a batch sets it on.
    state_.DirectOutput = false;
    GetDataNow();
}

void frmDialog::cmdBatch_Click() {
    if (batchRunning()) return;
    // Made before the file dialog, so the controls are disabled and the main window counts a batch
    // as running from the choice of file on. An empty choice, a folder that cannot be listed or a
    // No answer all end the batch when busy goes out of scope.
    const BatchBusy busy(*this);
    const std::string path = chooseFile(BatchFileTitle(state_.CurrentFileType));
    if (path.empty()) return;
    takeChosenFile(path);
    BatchPlan plan;
    try {
        plan = PlanBatch(path);
    } catch (const std::exception& e) {
        plat::MsgBox(FolderListFailedText(folderOf(path), e.what()), plat::vbOKOnly + plat::vbExclamation,
                     std::string(kBatchTitle));
        return;
    }
    if (plat::MsgBox(BatchQuestion(plan)) != plat::vbYes) return;
    state_.DirectOutput = true;
    // Returns only when the batch has ended. Each file the progress window shows is written into
    // the filename box, and beforeBatchFile_, when set, runs on the worker before each file. A
    // failure of the batch itself is thrown out of here, so no summary is shown.
    const BatchSummary summary = RunBatchWithProgress(
        state_, plan, this, [this](const std::string& file) { txtFilename->setText(plat::pathToQString(file)); },
        beforeBatchFile_);
    // The information icon is used only when no file failed and none warned; otherwise the
    // exclamation icon.
    plat::MsgBox(BatchSummaryText(summary),
                 plat::vbOKOnly + (summary.Failed.empty() && summary.Warned.empty() ? plat::vbInformation : plat::vbExclamation),
                 std::string(kBatchTitle));
}

void frmDialog::cmdBlank_Click() {
    if (batchRunning()) return;
    dialogFileName_ = std::string(kBlankSourceName);
    try {
        // A new, empty PDDX file built from VelkornPDDXSchema is handed to the main window, which
        // takes ownership and opens a review under kBlankSourceName.
        frmReview* review =
            main_.NewReview(std::make_unique<calibdata::PDDXFile>(VelkornPDDXSchema()), dialogFileName_);
        review->cmdAddSection->show();
    } catch (const std::exception&) {
        // On failure the dialog stays shown; it is hidden only once a review exists.
        plat::MsgBox(BlankFailedText(dialogFileName_), plat::vbOKOnly);
        return;
    }
    hide();
}

}  // namespace velkorn
