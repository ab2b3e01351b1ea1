/*
 * Implements the platform seams with Qt widgets: message and input boxes, file and folder dialogs,
 * printing, timers, beeps and help. Each dialog service builds its dialog on the active window,
 * runs it modally and turns the result into the seam's answer, or into an empty optional on
 * cancel. Printing goes through runOn, which selects a printer or writes a temporary PDF and
 * renames it over the target, and then calls a paint function that draws lines of text, a picture
 * or rich text. installQtSeams puts one of each service into the shared seams().
 */
#include "platform/qt/QtSeams.h"

#include "platform/qt/HelpViewer.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RtfTextDocument.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QImage>
#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QThread>
#include <QTemporaryFile>
#include <QTimer>
#include <QImage>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace plat {

namespace {

// Titles and texts of the boxes are only shown; a path in them shows its own letters.
QString captionFor(const std::string& title) { return displayToQString(title.empty() ? appTitle() : title); }

// One button of a box: its object name, its caption (with & marking the access key) and the answer
// it gives.
struct ButtonDef {
    const char* name;
    const char* caption;
    int answer;
};

// The buttons appear in the order of each set, and the last one is the "do nothing" answer that
// show() falls back to; an unknown set gets OK alone.
std::vector<ButtonDef> buttonSet(int buttons) {
    switch (buttons) {
    case vbOKCancel: return {{"cmdOK", "OK", vbOK}, {"cmdCancel", "Cancel", vbCancel}};
    case vbAbortRetryIgnore:
        return {{"cmdAbort", "&Abort", vbAbort}, {"cmdRetry", "&Retry", vbRetry}, {"cmdIgnore", "&Ignore", vbIgnore}};
    case vbYesNoCancel: return {{"cmdYes", "&Yes", vbYes}, {"cmdNo", "&No", vbNo}, {"cmdCancel", "Cancel", vbCancel}};
    case vbYesNo: return {{"cmdYes", "&Yes", vbYes}, {"cmdNo", "&No", vbNo}};
    case vbRetryCancel: return {{"cmdRetry", "&Retry", vbRetry}, {"cmdCancel", "Cancel", vbCancel}};
    default: return {{"cmdOK", "OK", vbOK}};
    }
}

// Any icon code not listed here, information included, shows the information pixmap.
QStyle::StandardPixmap iconPixmap(int icon) {
    switch (icon) {
    case vbCritical: return QStyle::SP_MessageBoxCritical;
    case vbQuestion: return QStyle::SP_MessageBoxQuestion;
    case vbExclamation: return QStyle::SP_MessageBoxWarning;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

}  // namespace

MsgBoxDialog::MsgBoxDialog(const MessageBoxRequest& request, QWidget* parent)
    : QDialog(parent), request_(request) {
    setObjectName(QStringLiteral("MsgBox"));
    setWindowTitle(captionFor(request.title));
    // The title bar has no "?" button; help goes through the box's own Help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* top = new QHBoxLayout;
    // With vbNoIcon the top row holds only the text.
    if (request.icon != vbNoIcon) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("lblIcon"));
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(iconPixmap(request.icon), nullptr, this).pixmap(size, size));
        icon->setAlignment(Qt::AlignTop);
        top->addWidget(icon);
    }
    // The text wraps at its words to the width the box may take on its screen (a word wider
    // than that, a long path, breaks where it must), so that every line shows whole; its own
    // line breaks stay. It is read-only text on the box's background, selectable by mouse.
    auto* text = new QTextEdit(this);
    text->setObjectName(QStringLiteral("lblText"));
    text->setPlainText(displayLinesToQString(request.text));
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setFrameShape(QFrame::NoFrame);
    text->setFocusPolicy(Qt::NoFocus);
    text->setContextMenuPolicy(Qt::NoContextMenu);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setLineWrapMode(QTextEdit::WidgetWidth);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // With no document margin, the wrap width set in fitTextToScreen equals the widget's width.
    text->document()->setDocumentMargin(0);
    text->viewport()->setAutoFillBackground(false);
    // The text lies in a frameless scroll area that looks like the text alone; a text too long
    // for the screen scrolls there, up and down only, and the buttons stay on the screen.
    auto* textArea = new QScrollArea(this);
    textArea->setObjectName(QStringLiteral("scrText"));
    textArea->setFrameShape(QFrame::NoFrame);
    // The area does not resize the text; fitTextToScreen fixes the sizes of both.
    textArea->setWidgetResizable(false);
    textArea->setFocusPolicy(Qt::NoFocus);
    textArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textArea->viewport()->setAutoFillBackground(false);
    textArea->setWidget(text);
    top->addWidget(textArea, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const auto defs = buttonSet(request.buttons);
    for (const ButtonDef& button : defs) {
        auto* b = new QPushButton(QString::fromLatin1(button.caption), this);
        b->setObjectName(QString::fromLatin1(button.name));
        // Auto-default lets whichever answer button has focus take Enter.
        b->setAutoDefault(true);
        const int answer = button.answer;
        // The answer is captured by value, because the loop's ButtonDef does not outlive the
        // constructor.
        connect(b, &QPushButton::clicked, this, [this, answer] { answerWith(answer); });
        // buttons_ and answers_ stay parallel: index i is button i and its answer, which the
        // default choice and reject() rely on.
        buttons_.push_back(b);
        answers_.push_back(answer);
        row->addWidget(b);
    }
    if (request.helpButton) {
        auto* help = new QPushButton(QStringLiteral("Help"), this);
        help->setObjectName(QStringLiteral("cmdHelp"));
        // Not auto-default, so Enter never presses Help in place of an answer button.
        help->setAutoDefault(false);
        // Shows the topic and leaves the box open for its answer.
        connect(help, &QPushButton::clicked, this, [this] {
            // Without a help service the button does nothing.
            if (seams().help) seams().help->showContext(request_.helpFile, request_.helpContext);
        });
        row->addWidget(help);
    }
    row->addStretch(1);

    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addLayout(row);
    // Runs after the layouts are in place, because it measures the box's sizeHint around the text
    // area.
    fitTextToScreen(textArea, text, parent);

    // Button2 picks index 1 and Button3 index 2; an index past the set, such as Button3 on an
    // OK/Cancel box, falls back to the first button.
    std::size_t def = 0;
    if (request.defaultButton == vbDefaultButton2) def = 1;
    if (request.defaultButton == vbDefaultButton3) def = 2;
    if (def >= buttons_.size()) def = 0;
    buttons_[def]->setDefault(true);
    buttons_[def]->setFocus();
}

// The width the text wraps to: its widest line, but no wider than three quarters of the room
// the screen leaves beside the icon and the margins (a line as wide as the screen is hard to
// read), and never wider than that room; the text area's height is the wrapped text's, or as
// much as fits, with a scroll bar beside the text.
void MsgBoxDialog::fitTextToScreen(QScrollArea* area, QTextEdit* text, QWidget* parent) {
    // The window frame and title bar are the window system's; this much is kept for them.
    constexpr int kFrameWidth = 32;
    constexpr int kFrameHeight = 64;
    QTextDocument* document = text->document();
    const QFontMetricsF metrics(document->defaultFont());
    qreal widest = 0;
    for (const QString& line : text->toPlainText().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int natural = int(std::ceil(widest)) + 1;
    // heightAt sets the document's wrap width, so the last call leaves the document wrapped at the
    // width finally used.
    const auto heightAt = [document](int width) {
        document->setTextWidth(width);
        return int(std::ceil(document->size().height()));
    };
    // The text is never narrower than ten average characters, whatever the screen leaves.
    const int minWidth = 10 * fontMetrics().averageCharWidth();
    int width = natural;
    int height = heightAt(width);
    // The screen the box will show on: its parent's, else the one under the mouse, as a
    // dialog places itself.
    QScreen* screen = parent ? parent->window()->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    // With no screen at all, the text keeps its natural width and height and does not scroll.
    if (!screen) {
        text->setFixedSize(width, height);
        area->setFixedSize(width, height);
        return;
    }
    const QRect room = screen->availableGeometry();
    // The icon, the buttons and the margins around the text, measured around a text area of
    // a known size.
    const QSize probe(400, 100);
    // Fixing the area at 400×100 and taking that from the box's sizeHint leaves the size of
    // everything around the text: a hint of 520×180 gives 120×80.
    area->setFixedSize(probe);
    const QSize chrome = sizeHint() - probe;
    // The room left for the text, never narrower than minWidth and never lower than three lines.
    const int roomWidth = std::max(room.width() - kFrameWidth - chrome.width(), minWidth);
    const int roomHeight = std::max(room.height() - kFrameHeight - chrome.height(), 3 * fontMetrics().height());
    // With a roomWidth of 1600 this gives 1200. With a roomWidth of 600 and an average character
    // of 8, it gives max(450, min(600, 480)) = 480, so a narrow screen still allows up to sixty
    // characters.
    const int readable = std::max(roomWidth * 3 / 4, std::min(roomWidth, 60 * fontMetrics().averageCharWidth()));
    width = std::min(natural, readable);
    height = heightAt(width);
    int bar = 0;
    // When the text is too tall, a vertical scroll bar will show, so the text narrows by the bar's
    // width and wraps again, which can make it taller still.
    if (height > roomHeight) {
        bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
        width = std::max(std::min({natural, readable, roomWidth - bar}), minWidth);
        height = heightAt(width);
    }
    text->setFixedSize(width, height);
    // The area is wider by the bar and no taller than the room; the text keeps its full height and
    // scrolls inside the area.
    area->setFixedSize(width + bar, std::min(height, roomHeight));
}

void MsgBoxDialog::answerWith(int answer) {
    // show() reads answer_ after exec() and treats 0 as no answer.
    answer_ = answer;
    done(answer);
}

// Escape and the close button answer Cancel where there is one and OK on a box with only
// OK; a box that asks Yes or No (or Abort, Retry, Ignore) must be answered with a button.
void MsgBoxDialog::reject() {
    // The request's own escape answer wins when the box has that button; an escapeAnswer of 0
    // means none is set.
    if (request_.escapeAnswer != 0)
        for (int a : answers_)
            if (a == request_.escapeAnswer) return answerWith(a);
    for (int a : answers_)
        if (a == vbCancel) return answerWith(vbCancel);
    // Otherwise reject() does nothing and the box stays open; this is how a Yes/No box refuses
    // Escape and the close button.
    if (answers_.size() == 1 && answers_[0] == vbOK) answerWith(vbOK);
}

int QtMessageBoxService::show(const MessageBoxRequest& request) {
    // A box asked for by work running off the window thread (a batch conversion) is shown
    // by the window thread, which keeps running its event loop meanwhile.
    QCoreApplication* app = QCoreApplication::instance();
    // Off the application's thread, the call runs again on that thread; BlockingQueuedConnection
    // makes this thread wait for the answer, which keeps request alive meanwhile.
    if (app && QThread::currentThread() != app->thread()) {
        int answer = 0;
        QMetaObject::invokeMethod(
            app, [this, &request] { return show(request); }, Qt::BlockingQueuedConnection, &answer);
        // An answer of 0 from the queued call falls back to the set's last button, as below.
        return answer != 0 ? answer : buttonSet(request.buttons).back().answer;
    }
    MsgBoxDialog box(request, QApplication::activeWindow());
    box.exec();
    // A box closed by other means (the application quitting) counts as its last button,
    // the "do nothing" choice of every set.
    if (box.answer() != 0) return box.answer();
    // For example, a Yes/No/Cancel box closed this way answers vbCancel, and an OK box answers
    // vbOK.
    return buttonSet(request.buttons).back().answer;
}

InputBoxDialog::InputBoxDialog(const InputBoxRequest& request, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InputBox"));
    setWindowTitle(captionFor(request.title));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* prompt = new QLabel(displayLinesToQString(request.prompt), this);
    prompt->setObjectName(QStringLiteral("lblPrompt"));
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);
    input_ = new QLineEdit(toQString(request.defaultText), this);
    input_->setObjectName(QStringLiteral("txtInput"));
    // The default text starts selected, so typing replaces it.
    input_->selectAll();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(prompt, 1);
    top->addLayout(buttons);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(input_);
    input_->setFocus();
}

std::string InputBoxDialog::text() const { return fromQString(input_->text()); }

std::optional<std::string> QtInputBoxService::ask(const InputBoxRequest& request) {
    InputBoxDialog box(request, QApplication::activeWindow());
    // Cancel, Escape or closing the box gives no string, which is distinct from an accepted empty
    // string.
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.text();
}

QStringList qtNameFilters(const std::string& filter) {
    QStringList out;
    const QStringList parts = toQString(filter).split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) p = p.trimmed();
        out << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(QLatin1Char(' ')));
    }
    return out;
}

namespace {

std::optional<std::string> runFileDialog(const FileDialogRequest& request, bool save) {
    QFileDialog dialog(QApplication::activeWindow(), captionFor(request.title));
    dialog.setObjectName(QStringLiteral("FileDialog"));
    // Qt's own dialog, not the platform's, so that the object name and the options set here take
    // effect.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving always accepts a new name; opening requires an existing file only when mustExist is
    // set.
    dialog.setFileMode(save ? QFileDialog::AnyFile : (request.mustExist ? QFileDialog::ExistingFile
                                                                        : QFileDialog::AnyFile));
    // Overwrite confirmation follows overwritePrompt, which the option's negative sense inverts.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1; an index of 0 or one out of range selects the first filter.
        const qsizetype index = request.filterIndex - 1;
        dialog.selectNameFilter(filters[index >= 0 && index < filters.size() ? index : 0]);
    }
    // Folders and names are the file system's bytes, in and out.
    if (!request.initialDir.empty()) dialog.setDirectory(pathToQString(request.initialDir));
    if (!request.fileName.empty()) dialog.selectFile(pathToQString(request.fileName));
    if (!request.defaultExt.empty()) {
        std::string ext = request.defaultExt;
        // ".csv" and "csv" both give the suffix "csv", which the dialog adds to a name typed
        // without one.
        if (ext.front() == '.') ext.erase(0, 1);
        dialog.setDefaultSuffix(toQString(ext));
    }
    // A cancel, or an accept with no file, gives no path; only the first selected file is
    // returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return pathFromQString(dialog.selectedFiles().front());
}

}  // namespace

std::optional<std::string> QtFileDialogService::open(const FileDialogRequest& request) {
    return runFileDialog(request, false);
}

std::optional<std::string> QtFileDialogService::save(const FileDialogRequest& request) {
    return runFileDialog(request, true);
}

std::optional<std::string> QtFolderPickerService::pick(const std::string& title, const std::string& startFolder) {
    // The dialog lists folders only and returns the first one chosen, or nothing on cancel.
    QFileDialog dialog(QApplication::activeWindow(), captionFor(title), pathToQString(startFolder));
    dialog.setObjectName(QStringLiteral("FolderPicker"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return pathFromQString(dialog.selectedFiles().front());
}

namespace {

// The picture scaled to fit the sheet's printable area, its proportions kept, at the top left.
void paintImage(QPrinter& printer, QPainter& painter, const PrintImage& picture, const QString& where) {
    // pixels holds one 32-bit ARGB value per pixel, row by row; a size that does not match
    // width×height is refused before QImage reads it.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        throw std::runtime_error("The picture to print on " + fromQString(where) + " is empty.");
    // This QImage constructor wraps the pixels without copying them, so picture must stay alive
    // while the image is drawn.
    const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                       picture.width * 4, QImage::Format_ARGB32);
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    // For example, an 800×600 picture in a 4800×6000 area is scaled to 4800×3600.
    const QSize fitted = image.size().scaled(area.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint(0, 0), fitted), image);
}

void paintJob(QPrinter& printer, const PrintJob& job, const QString& where) {
    QPainter painter;
    // The painter's begin opens the first sheet; a picture job draws only that sheet and skips the
    // text settings below.
    if (!painter.begin(&printer)) throw std::runtime_error("Unable to print on " + fromQString(where) + ".");
    if (job.image) {
        paintImage(printer, painter, *job.image, where);
        if (!painter.end()) throw std::runtime_error("Printing on " + fromQString(where) + " failed.");
        return;
    }
    QFont font(toQString(job.fontName));
    font.setStyleHint(QFont::Monospace);
    // A font size of zero or less falls back to 10 points; the Monospace hint guides the choice
    // when the named font is not found.
    font.setPointSizeF(job.fontSize > 0 ? job.fontSize : 10.0);
    painter.setFont(font);
    const QFontMetrics metrics(font, &printer);
    // A line height of at least 1 keeps the division just below away from zero.
    const int lineHeight = std::max(1, metrics.lineSpacing());
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    // For example, a 9900-pixel area with 120-pixel lines holds 82 lines.
    const int linesPerPage = std::max(1, area.height() / lineHeight);

    bool first = true;
    // Each page after the first starts a new sheet, because begin() has already opened the first
    // one.
    auto newPage = [&] {
        if (!first && !printer.newPage()) throw std::runtime_error("Unable to start a new page on " + fromQString(where) + ".");
        first = false;
    };
    // A job with no pages still prints one blank sheet.
    const std::vector<std::vector<std::string>> empty{{}};
    const auto& pages = job.pages.empty() ? empty : job.pages;
    for (const auto& page : pages) {
        newPage();
        int line = 0;
        for (const std::string& text : page) {
            if (line == linesPerPage) {  // a page longer than the paper goes on over the next sheet
                newPage();
                line = 0;
            }
            // Text is drawn at its baseline: line n lies n line heights down, plus the ascent.
            painter.drawText(0, line * lineHeight + metrics.ascent(), toQString(text));
            ++line;
        }
    }
    if (!painter.end()) throw std::runtime_error("Printing on " + fromQString(where) + " failed.");
}

}  // namespace

namespace {

// Sets the printer up (title, the printer chosen or the system's default, or the PDF file
// written beside the target and renamed over it) and runs `paint` on it.
void runOn(const std::string& pdfPath, const std::string& printerName, const std::string& title,
           const std::function<void(QPrinter&, const QString& where)>& paint) {
    // HighResolution gives the printer's full resolution, in which the paint rects are measured.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(toQString(title));
    if (pdfPath.empty()) {
        const QPrinterInfo info =
            printerName.empty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(toQString(printerName));
        // A named printer that is not installed is an error; it never falls back to the default
        // printer.
        if (info.isNull())
            throw std::runtime_error(printerName.empty() ? std::string("No printer is installed.")
                                                         : "The printer " + printerName + " is not installed.");
        printer.setPrinterName(info.printerName());
        paint(printer, info.printerName());
        return;
    }
    const QString target = pathToQString(pdfPath);
    const QFileInfo targetInfo(target);
    // A PDF marked read-only stays, as every other file the programs write.
    if (targetInfo.exists() && !(targetInfo.permissions() & QFileDevice::WriteOwner))
        throw std::runtime_error("Unable to create PDF file: " + pdfPath + " (Permission denied)");
    // The temporary file lies in the target's folder, so the rename stays on one file system. If
    // painting throws, the target is left untouched and temp removes its file when it goes out of
    // scope.
    QTemporaryFile temp(targetInfo.absoluteDir().filePath(QStringLiteral(".print-XXXXXX.pdf")));
    if (!temp.open()) throw std::runtime_error("Unable to create PDF file: " + pdfPath);
    // Closed so that the printer can write the file by its name while temp still owns it.
    temp.close();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(temp.fileName());
    paint(printer, target);
    std::error_code ec;
    std::filesystem::rename(pathFromQString(temp.fileName()), pathFromQString(targetInfo.absoluteFilePath()), ec);
    if (ec) throw std::runtime_error("Unable to create PDF file: " + pdfPath + " (" + ec.message() + ")");
    // After the rename the temporary name no longer exists, so automatic removal is turned off.
    temp.setAutoRemove(false);
}

}  // namespace

void QtPrinterService::print(const PrintJob& job) {
    // With no pdfPath_ the job goes to the default printer; with one set, it becomes a PDF there.
    runOn(pdfPath_, std::string(), job.title, [&job](QPrinter& printer, const QString& where) {
        printer.setPageOrientation(job.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        paintJob(printer, job, where);
    });
}

// US Letter in portrait with one-inch margins; without full page, drawing coordinates start inside
// the margins.
void setLetterPortraitPage(QPrinter& printer) {
    printer.setFullPage(false);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(1.0, 1.0, 1.0, 1.0), QPageLayout::Inch));
}

void preparePrintDialog(QPrintDialog& dialog, const PrintDialogRequest& request) {
    // The dialog offers no page range. Selection is offered only when the caller has one, and the
    // dialog then starts on it. Printing to a file is allowed.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, request.hasSelection);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setPrintRange(request.hasSelection ? QAbstractPrintDialog::Selection : QAbstractPrintDialog::AllPages);
    if (!request.title.empty()) dialog.setWindowTitle(toQString(request.title));
}

PrintTarget printTargetOf(const QAbstractPrintDialog& dialog) {
    PrintTarget target;
    const QPrinter* printer = dialog.printer();
    // A PDF format or any output file name counts as a file target; otherwise the target is the
    // name of the chosen printer.
    if (printer->outputFormat() == QPrinter::PdfFormat || !printer->outputFileName().isEmpty()) {
        target.pdfPath = pathFromQString(printer->outputFileName());
    } else {
        target.printerName = fromQString(printer->printerName());
    }
    target.selectionOnly = dialog.printRange() == QAbstractPrintDialog::Selection;
    return target;
}

std::optional<PrintTarget> QtPrinterService::askPrintTarget(const PrintDialogRequest& request) {
    QPrinter printer(QPrinter::HighResolution);
    setLetterPortraitPage(printer);
    // A configured pdfPath_ is offered as the dialog's output file.
    if (!pdfPath_.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pathToQString(pdfPath_));
    }
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    preparePrintDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return printTargetOf(dialog);
}

void paintRichText(QPrinter& printer, const RtfDocument& document) {
    QTextDocument doc;
    // The layout measures fonts at the printer's resolution before the text is filled in, so page
    // breaks match the sheet.
    doc.documentLayout()->setPaintDevice(&printer);
    fillDocument(doc, document);
    doc.setDocumentMargin(0);
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    doc.setPageSize(area.size());
    QPainter painter;
    if (!painter.begin(&printer)) throw std::runtime_error("Unable to print.");
    const int pages = std::max(1, doc.pageCount());
    // Each sheet draws the whole layout moved up by the pages before it and clipped to one page:
    // page index 2 of a 9000-pixel area shows the band from 18000 to 27000 at the top.
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !printer.newPage()) throw std::runtime_error("Unable to start a new page.");
        painter.save();
        painter.translate(0, -page * area.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, page * area.height(), area.width(), area.height());
        painter.setClipRect(context.clip);
        // Text without a colour of its own prints black, whatever the screen palette is.
        context.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    if (!painter.end()) throw std::runtime_error("Printing failed.");
}

void QtPrinterService::printRichText(const RichTextJob& job, const PrintTarget& target) {
    // Only a non-empty selection narrows the job; otherwise the whole document prints, even when
    // selectionOnly is set.
    const bool selection = target.selectionOnly && job.selectionLength > 0;
    const RtfDocument doc =
        selection ? sliceDocument(job.document, job.selectionStart, job.selectionLength) : job.document;
    runOn(target.pdfPath, target.printerName, job.title, [&doc](QPrinter& printer, const QString& where) {
        setLetterPortraitPage(printer);
        try {
            paintRichText(printer, doc);
        } catch (const std::runtime_error& e) {
            // The printer or PDF path is added to the error, because paintRichText's own messages
            // do not name it.
            throw std::runtime_error(std::string(e.what()) + " (" + fromQString(where) + ")");
        }
    });
}

namespace {
class QtTimer : public Timer {
public:
    explicit QtTimer(const std::string& name) {
        timer_.setObjectName(toQString(name));
        // The connection ends with timer_, a member, so the lambda's this never outlives the
        // QtTimer; a tick without a handler does nothing.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (handler_) handler_();
        });
    }
    void setInterval(int ms) override { timer_.setInterval(ms); }
    int interval() const override { return timer_.interval(); }
    void setEnabled(bool on) override {
        // Enabling a timer that is already running does not restart its interval.
        if (on && !timer_.isActive()) timer_.start();
        if (!on) timer_.stop();
    }
    bool enabled() const override { return timer_.isActive(); }
    void setHandler(std::function<void()> onTick) override { handler_ = std::move(onTick); }

private:
    QTimer timer_;
    std::function<void()> handler_;
};
}  // namespace

std::unique_ptr<Timer> QtTimerService::create(const std::string& name) { return std::make_unique<QtTimer>(name); }

PrintImage GrabImage(QWidget& widget) {
    // Converted to ARGB32 and copied scan line by scan line into one packed vector, the layout
    // that paintImage reads back.
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    PrintImage out;
    out.width = image.width();
    out.height = image.height();
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::copy(row, row + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
    }
    return out;
}

void QtBeepService::beep(int frequencyHz, int durationMs) {
    // The frequency and duration are only recorded; QApplication::beep() plays the system's own
    // sound.
    lastFrequency_ = frequencyHz;
    lastDuration_ = durationMs;
    QApplication::beep();
}

// Replaces every service in seams(). The help service defaults to programHelpFile, and a printer
// passed in is used as it is; without one, the service prints on the system printer.
void installQtSeams(const std::string& programHelpFile, std::shared_ptr<PrinterService> printer) {
    Seams& s = seams();
    s.timers = std::make_shared<QtTimerService>();
    s.beep = std::make_shared<QtBeepService>();
    s.messageBox = std::make_shared<QtMessageBoxService>();
    s.inputBox = std::make_shared<QtInputBoxService>();
    s.fileDialog = std::make_shared<QtFileDialogService>();
    s.folderPicker = std::make_shared<QtFolderPickerService>();
    s.help = std::make_shared<QtHelpService>(programHelpFile);
    s.printer = printer ? std::move(printer) : std::make_shared<QtPrinterService>(QtPrinterService::systemPrinter());
}

}  // namespace plat
