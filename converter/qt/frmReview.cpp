/*
 * Holds one data set in a grid and tracks whether it has been written since it last changed.
 * setPDDXDataSet takes ownership of the data set and subscribes to its element changes; each
 * change repaints the grid row and marks the window unsaved. attach re-points the grid at the data
 * set and also marks it unsaved, so reading, adding tests and adding drops all show "Data Not
 * Saved". Only a successful WritePDDXFile clears that mark. Closing asks first when unsaved; once
 * the close is accepted, the window sets Closed and releases the grid and the data set in that
 * order.
 */
#include "converter/qt/frmReview.h"

#include "calibdata/PDDXModel.h"
#include "calibdata/Palette.h"
#include "converter/ConverterPDDX.h"
#include "converter/ReviewRules.h"
#include "converter/WindowTexts.h"
#include "converter/qt/ExceptionBarrier.h"
#include "converter/qt/pdxGrid.h"
#include "platform/FileSystem.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>

namespace velkorn {

namespace {

// The design size of the window, twips.
constexpr int kDesignWidth = 13000;
constexpr int kDesignHeight = 7200;
// The grid's top, below Label2, which starts at 975 and is 345 high (975 + 345 = 1320).
constexpr int kGridTop = 1320;

constexpr std::string_view kSaveFilter = "PDDX Data Files|*.DDX";

}  // namespace

frmReview::frmReview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmReview"));
    setWindowTitle(QStringLiteral("Review"));

    Label1 = new QLabel(QStringLiteral("Source Files:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignTop);
    plat::placeTwips(Label1, 0, 240, 1212, 612);

    txtSource = new QPlainTextEdit(this);
    txtSource->setObjectName(QStringLiteral("txtSource"));
    txtSource->setReadOnly(true);
    plat::placeTwips(txtSource, 1320, 120, 6855, 855);

    cmdWrite = new QPushButton(QStringLiteral("&Write PDDX File"), this);
    cmdWrite->setObjectName(QStringLiteral("cmdWrite"));
    plat::placeTwips(cmdWrite, 8280, 120, 1695, 372);

    cmdAddSection = new QPushButton(QStringLiteral("Add &Tests"), this);
    cmdAddSection->setObjectName(QStringLiteral("cmdAddSection"));
    plat::placeTwips(cmdAddSection, 8280, 600, 1692, 372);
    cmdAddSection->hide();  // shown only for a blank data set

    lblStatus = new QLabel(QStringLiteral("Data Not Saved"), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    plat::placeTwips(lblStatus, 10080, 120, 2775, 375);
    lblStatus->hide();

    Label2 = new QLabel(QStringLiteral("Highlighted fields need input or validation by user."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    plat::setBackColor(Label2, calibdata::pages::ColourLightYellow);
    plat::placeTwips(Label2, 1320, 975, 4935, 345);

    pdxDataGrid = new pdxGrid(this);
    pdxDataGrid->setObjectName(QStringLiteral("pdxDataGrid"));
    // The grid is 12950 by 5430 twips (7200 - 1320 - 450); resizeEvent keeps the same 50 and 450
    // twip margins.
    plat::placeTwips(pdxDataGrid, 0, kGridTop, kDesignWidth - 50, kDesignHeight - kGridTop - 450);

    connect(cmdWrite, &QPushButton::clicked, this, Guarded(this, &frmReview::WritePDDXFile));
    connect(cmdAddSection, &QPushButton::clicked, this, Guarded(this, &frmReview::cmdAddSection_Click));

    resize(DesignSize());
}

QSize frmReview::DesignSize() { return {plat::twipsToPixels(kDesignWidth), plat::twipsToPixels(kDesignHeight)}; }

// The grid points into the data set: it lets go of it before the data set goes.
frmReview::~frmReview() { pdxDataGrid->Attach(nullptr); }

void frmReview::setPDDXDataSet(std::unique_ptr<calibdata::PDDXFile> dataSet) {
    // Only a different data set replaces the held one, and the grid lets go before the old data
    // set is destroyed by the move.
    if (dataSet.get() != pdxf_.get()) {
        pdxDataGrid->Attach(nullptr);
        pdxf_ = std::move(dataSet);
        // The handler captures this: every element change repaints that row of the grid and marks
        // the window unsaved.
        if (pdxf_) pdxf_->ConnectElementChange([this](calibdata::PDDXElement& e) { onElementChange(e); });
    }
    attach();
}

void frmReview::attach() {
    pdxDataGrid->Attach(pdxf_.get());
    // Every attach counts as a change, so a freshly read data set starts unsaved.
    setDirty(true);
}

void frmReview::onElementChange(calibdata::PDDXElement& element) {
    pdxDataGrid->ElementChange(element);
    setDirty(true);
}

void frmReview::setSourceFile(const std::string& path) {
    sourcePath_ = path;
    // The source is a file name: the file system's bytes.
    txtSource->setPlainText(plat::pathToQString(path));
    setWindowTitle(plat::pathToQString(FileNamePart(path)));
    // The call is qualified because the member DefaultOutputName() would otherwise hide the free
    // function.
    defaultOutputName_ = velkorn::DefaultOutputName(path);
}

void frmReview::setDirty(bool dirty) {
    dirty_ = dirty;
    lblStatus->setVisible(dirty);
}

void frmReview::AddBlankDropData(std::int16_t count) {
    // Needs a data set, because pdxf_ is dereferenced without a check; attach then shows the new
    // rows.
    AddDropData(*pdxf_, count);
    attach();
}

bool frmReview::WritePDDXFile() {
    if (!pdxf_) return false;
    plat::FileDialogRequest request;
    request.title = "Write PDDX File";
    request.filter = std::string(kSaveFilter);
    request.fileName = defaultOutputName_;
    const std::size_t slash = defaultOutputName_.find_last_of('/');
    // The proposed folder is the name up to its last slash: "/data/a.DDX" gives "/data", and
    // "/a.DDX" gives "/" rather than empty text.
    if (slash != std::string::npos) request.initialDir = defaultOutputName_.substr(0, slash == 0 ? 1 : slash);
    request.overwritePrompt = true;
    const std::optional<std::string> chosen = plat::seams().fileDialog->save(request);
    // A cancelled or empty answer writes nothing and leaves the window unsaved.
    if (!chosen || chosen->empty()) return false;
    try {
        WriteDataSet(*pdxf_, *chosen);
    } catch (const plat::FileError& e) {
        plat::MsgBox(WriteFailedText(*chosen, e.description()), plat::vbOKOnly + plat::vbExclamation);
        return false;
    } catch (const std::exception& e) {
        plat::MsgBox(WriteFailedText(*chosen, e.what()), plat::vbOKOnly + plat::vbExclamation);
        return false;
    }
    setDirty(false);
    return true;
}

void frmReview::cmdAddSection_Click() {
    if (!pdxf_) return;
    std::string number;
    try {
        pdxf_->AddTestLocation();
        attach();
        // The new count of test locations is read after the add, so the prompt names the location
        // just made.
        number = pdxf_->Sections()[calibdata::pddx::kDeflectionData]
                     .Elements()[calibdata::pddx::kNumberOfTestLocations]
                     .Value();
    } catch (const std::exception& e) {
        // The grid is re-attached even on failure, so it matches whatever the data set now holds.
        attach();
        plat::MsgBox(AddTestLocationFailedText(e.what()), plat::vbOKOnly + plat::vbExclamation);
        return;
    }
    // The prompt repeats after an invalid answer and ends only on "no drops" or a count.
    for (;;) {
        const DropCountAnswer answer = ParseDropCount(
            plat::seams().inputBox->ask({DropCountPrompt(number), std::string(kDropCountTitle), ""}));
        if (answer.kind == DropCountAnswer::NoDrops) return;
        if (answer.kind == DropCountAnswer::Count) {
            try {
                AddBlankDropData(answer.count);
            } catch (const std::exception& e) {
                attach();
                plat::MsgBox(AddDropsFailedText(e.what()), plat::vbOKOnly + plat::vbExclamation);
            }
            return;
        }
        plat::MsgBox(std::string(kDropCountInvalid), plat::vbOKOnly + plat::vbExclamation, std::string(kDropCountTitle));
    }
}

void frmReview::closeEvent(QCloseEvent* event) {
    // A failure on the way (the question, the save dialog) keeps the window and its data.
    event->ignore();
    RunGuarded([&] { closeUnlessKept(event); });
}

void frmReview::closeUnlessKept(QCloseEvent* event) {
    bool close = true;
    if (dirty_) {
        const int answer = plat::MsgBox(UnsavedQuestionText(defaultOutputName_), plat::vbYesNoCancel, defaultOutputName_);
        // Cancel, a cancelled save dialog or a failed write: the window and its data stay.
        close = answer == plat::vbNo || (answer == plat::vbYes && WritePDDXFile());
    }
    if (!close) return;
    event->accept();
    // Closed lets frmMain's window lists drop this window; the grid detaches before the data set
    // it points into is freed.
    closed_ = true;
    pdxDataGrid->Attach(nullptr);
    pdxf_.reset();
}

void frmReview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The width is converted to twips, less the 50 twip margin, and back to pixels.
    const int w = plat::twipsToPixels(plat::pixelsToTwips(width()) - 50);
    const int top = plat::twipsToPixels(kGridTop);
    int h = pdxDataGrid->height();
    // The height follows only when the window is taller than the grid top plus 450 twips;
    // otherwise the grid keeps its height. At 7200 twips this gives 5430.
    if (plat::pixelsToTwips(top) + 450 < plat::pixelsToTwips(height()))
        h = plat::twipsToPixels(plat::pixelsToTwips(height()) - kGridTop - 450);
    // Clamped at zero so a tiny window gives no negative size.
    pdxDataGrid->setGeometry(0, top, std::max(0, w), std::max(0, h));
}

}  // namespace velkorn
