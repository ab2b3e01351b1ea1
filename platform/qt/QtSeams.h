#pragma once
// The Qt implementations of the seams of platform/Seams.h that wait for a person: message
// box, input box, open and save file dialogs, folder picker and printer (the help viewer
// is in platform/qt/HelpViewer.h). The programs install them at start-up with
// installQtSeams; tests script the fakes of platform/FakeSeams.h instead.
//
// The dialogs are classes of their own so that a test can build one without running it,
// click its buttons by objectName and read the answer.
// The meta-object compiler does not read the C++20 library headers these bring in.
#ifndef Q_MOC_RUN
#include "platform/Seams.h"
#endif

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTextEdit;

class QAbstractPrintDialog;
class QPrintDialog;
class QPrinter;
class QString;

namespace plat {

// The message box. Its buttons are named cmdOK, cmdCancel, cmdAbort, cmdRetry, cmdIgnore,
// cmdYes, cmdNo and cmdHelp; the text is the read-only text lblText, inside the scroll area
// scrText. The text wraps at its words to fit the screen the box is on (a word too wide for
// it breaks where it must), keeping its own line breaks; a text too long for the screen
// scrolls up and down there, so that the box and its buttons always fit the screen. The
// Help button shows the
// request's help topic through the help seam and leaves the box open.
class MsgBoxDialog : public QDialog {
    Q_OBJECT
public:
    explicit MsgBoxDialog(const MessageBoxRequest& request, QWidget* parent = nullptr);
    // The answer (a MsgAnswer) once a button closed the box; 0 while it is open.
    int answer() const { return answer_; }
    // The buttons in their order, without Help.
    const std::vector<QPushButton*>& buttons() const { return buttons_; }

protected:
    void reject() override;  // Escape or the title bar's close

private:
    void answerWith(int answer);
    void fitTextToScreen(QScrollArea* area, QTextEdit* text, QWidget* parent);

    MessageBoxRequest request_;
    std::vector<QPushButton*> buttons_;
    std::vector<int> answers_;
    int answer_ = 0;
};

class QtMessageBoxService : public MessageBoxService {
public:
    int show(const MessageBoxRequest& request) override;
};

// The input box: label lblPrompt, text box txtInput, buttons cmdOK and cmdCancel.
class InputBoxDialog : public QDialog {
    Q_OBJECT
public:
    explicit InputBoxDialog(const InputBoxRequest& request, QWidget* parent = nullptr);
    std::string text() const;

private:
    QLineEdit* input_;
};

class QtInputBoxService : public InputBoxService {
public:
    std::optional<std::string> ask(const InputBoxRequest& request) override;
};

// "Name|*.ext|Other|*.a;*.b" as Qt's name filters: "Name (*.ext)", "Other (*.a *.b)". An
// odd last item (a name without a pattern) is dropped.
QStringList qtNameFilters(const std::string& filter);

class QtFileDialogService : public FileDialogService {
public:
    std::optional<std::string> open(const FileDialogRequest& request) override;
    std::optional<std::string> save(const FileDialogRequest& request) override;
};

class QtFolderPickerService : public FolderPickerService {
public:
    std::optional<std::string> pick(const std::string& title, const std::string& startFolder) override;
};

// Prints on the system's default printer, or writes a PDF file (written beside the target
// and renamed over it, so that a failed print leaves an older file intact). Rich-text jobs
// go where the print dialog (QPrintDialog) says: a printer or a PDF file.
class QtPrinterService : public PrinterService {
public:
    static QtPrinterService systemPrinter() { return QtPrinterService(std::string()); }
    static QtPrinterService pdfFile(std::string path) { return QtPrinterService(std::move(path)); }
    void print(const PrintJob& job) override;
    // With a PDF file installed, the dialog proposes that file.
    std::optional<PrintTarget> askPrintTarget(const PrintDialogRequest& request) override;
    void printRichText(const RichTextJob& job, const PrintTarget& target) override;
    const std::string& pdfPath() const { return pdfPath_; }

private:
    explicit QtPrinterService(std::string pdfPath) : pdfPath_(std::move(pdfPath)) {}
    std::string pdfPath_;  // empty: the system printer
};

// Letter paper, portrait, 1-inch margins: a printable area of 6.5 by 9 inches.
void setLetterPortraitPage(QPrinter& printer);
// Sets a print dialog up for a request: no page range; the selection offered and chosen
// when there is one, else all pages.
void preparePrintDialog(QPrintDialog& dialog, const PrintDialogRequest& request);
// What a print dialog that was accepted chose, read off its printer.
PrintTarget printTargetOf(const QAbstractPrintDialog& dialog);
// Paints a rich-text document on the printer's printable area, page after page.
void paintRichText(QPrinter& printer, const RtfDocument& document);

// Timers on QTimer, ticking from the event loop.
class QtTimerService : public TimerService {
public:
    std::unique_ptr<Timer> create(const std::string& name) override;
};

// The system bell (QApplication::beep). The bell has neither frequency nor duration: the
// last ones asked for are kept for the record.
class QtBeepService : public BeepService {
public:
    void beep(int frequencyHz, int durationMs) override;
    int lastFrequency() const { return lastFrequency_; }
    int lastDuration() const { return lastDuration_; }

private:
    int lastFrequency_ = 0;
    int lastDuration_ = 0;
};

// The picture of a widget as it is shown, for a print job.
PrintImage GrabImage(QWidget& widget);

// Installs the Qt message box, input box, file dialogs, folder picker, the help viewer
// (with the program's help file as the default), the timers, the beep and the printer in
// plat::seams().
void installQtSeams(const std::string& programHelpFile, std::shared_ptr<PrinterService> printer = nullptr);

}  // namespace plat
