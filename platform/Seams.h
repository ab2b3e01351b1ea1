#pragma once
// Everything that waits for a person or reads the world goes through one of these
// small interfaces, so that tests can script the answers and check the questions.
// Text crosses every seam as Windows-1252 bytes in std::string.
//
// The process-wide registry `plat::seams()` holds the implementations in use; the
// programs install the Qt ones at start-up and tests install scripted fakes
// (platform/FakeSeams.h). The defaults answer without blocking (see Seams.cpp).
#include "platform/DateTime.h"
#include "platform/Rtf.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace plat {

// Message box buttons, icons, default buttons and answers carry the classic
// MsgBox numbers so that callers read like the designs they come from.
enum MsgButtons : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
};
enum MsgIcon : int {
    vbNoIcon = 0, vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
};
enum MsgDefault : int { vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512 };
enum MsgAnswer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Buttons, icon and default button combine into one number as in the classic MsgBox
// (vbYesNo + vbQuestion + vbDefaultButton2); these keep such sums free of the warning C++20
// gives for arithmetic between different enumerations.
template <class T>
concept MsgFlag = std::is_same_v<T, MsgButtons> || std::is_same_v<T, MsgIcon> || std::is_same_v<T, MsgDefault>;
template <MsgFlag A, MsgFlag B>
    requires(!std::is_same_v<A, B>)
constexpr int operator+(A a, B b) { return static_cast<int>(a) + static_cast<int>(b); }
template <MsgFlag A, MsgFlag B>
    requires(!std::is_same_v<A, B>)
constexpr int operator|(A a, B b) { return static_cast<int>(a) | static_cast<int>(b); }

struct MessageBoxRequest {
    std::string title;
    std::string text;          // lines separated by CR LF
    int buttons = vbOKOnly;    // MsgButtons
    int icon = vbNoIcon;       // MsgIcon
    int defaultButton = vbDefaultButton1;
    bool helpButton = false;   // show a Help button (it shows the topic and leaves the box open)
    std::string helpFile;      // empty: the program's help file
    int helpContext = 0;       // 0: no topic
    // What Escape and the window's close button answer (a MsgAnswer of the box's buttons).
    // 0: Cancel where the box has it, OK on an OK-only box, and otherwise nothing (the box
    // must be answered with a button).
    int escapeAnswer = 0;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual int show(const MessageBoxRequest& request) = 0;  // returns a MsgAnswer
};

struct InputBoxRequest {
    std::string prompt;
    std::string title;
    std::string defaultText;
};

class InputBoxService {
public:
    virtual ~InputBoxService() = default;
    // The typed text, or std::nullopt when the person cancelled (the classic input box returns "").
    virtual std::optional<std::string> ask(const InputBoxRequest& request) = 0;
};

struct FileDialogRequest {
    std::string title;
    std::string filter;        // "Name|*.ext|Other|*.a;*.b" pairs
    int filterIndex = 1;       // 1-based
    std::string initialDir;
    std::string fileName;      // proposed name
    std::string defaultExt;
    bool mustExist = false;
    bool overwritePrompt = false;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // The chosen path, or std::nullopt when cancelled.
    virtual std::optional<std::string> open(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> save(const FileDialogRequest& request) = 0;
};

class FolderPickerService {
public:
    virtual ~FolderPickerService() = default;
    virtual std::optional<std::string> pick(const std::string& title, const std::string& startFolder) = 0;
};

class HelpService {
public:
    virtual ~HelpService() = default;
    virtual void showContext(const std::string& helpFile, int context) = 0;
    virtual void showContents(const std::string& helpFile) = 0;
};

// A picture to print: pixels row by row, top row first, each 0xAARRGGBB.
struct PrintImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // width * height
};

// A printed document: pages of lines in one fixed-pitch font, or one picture (a page as
// it is shown) scaled to fit one sheet.
struct PrintJob {
    std::string title;
    std::string fontName = "Courier New";
    double fontSize = 10.0;
    bool portrait = true;  // page orientation: portrait, or landscape when false
    std::vector<std::vector<std::string>> pages;  // each page: its lines (Windows-1252)
    std::optional<PrintImage> image;              // set: the job prints this picture only
};

// What the print dialog offers: printing the selection (chosen at first) when there is
// one, else all pages; never a page range.
struct PrintDialogRequest {
    std::string title;
    bool hasSelection = false;
};

// Where and what the person chose to print in the print dialog: a printer, or a PDF file
// (a target like any printer), and the selection alone or everything.
struct PrintTarget {
    std::string printerName;  // the printer; empty: the system's default printer
    std::string pdfPath;      // not empty: the job is written to this PDF file instead
    bool selectionOnly = false;

    bool operator==(const PrintTarget&) const = default;
};

// A rich-text document printed on Letter paper, portrait, inside 1-inch margins (a 6.5 by
// 9 inch area), as many pages as it takes. With a selection (length above 0) and a target
// that asks for the selection, only those characters of the document's plain text print.
struct RichTextJob {
    std::string title;
    RtfDocument document;
    std::size_t selectionStart = 0;
    std::size_t selectionLength = 0;
};

class PrinterService {
public:
    virtual ~PrinterService() = default;
    // Throws std::runtime_error with a description when no printer is available or printing fails.
    virtual void print(const PrintJob& job) = 0;
    // The print dialog: the chosen target, or std::nullopt when the person cancelled.
    virtual std::optional<PrintTarget> askPrintTarget(const PrintDialogRequest& request) = 0;
    // Prints a rich-text job on a target the dialog gave. Throws std::runtime_error with a
    // description when printing fails.
    virtual void printRichText(const RichTextJob& job, const PrintTarget& target) = 0;
};

class ClockService {
public:
    virtual ~ClockService() = default;
    virtual DateTime now() = 0;
    virtual double timerSeconds() = 0;  // seconds since midnight, with fractions
};

class RandomService {
public:
    virtual ~RandomService() = default;
    virtual void seed(std::uint32_t s) = 0;
    virtual double next() = 0;  // uniform in [0, 1)
};

struct ProcessResult {
    bool started = false;
    int exitCode = -1;
    std::string error;        // why it could not start, or why it did not end by itself
    bool timedOut = false;    // it ran past the time limit and was ended
    std::string errorOutput;  // what it wrote on its standard error (the first 64 KiB)
};

class ProcessService {
public:
    virtual ~ProcessService() = default;
    // Starts a program with its arguments (each one argument, no shell) and waits for it
    // to end. With a time limit above zero, a program still running at the limit is ended
    // and the result says timedOut. Blocks the calling thread: no event loop runs meanwhile.
    virtual ProcessResult runAndWait(const std::string& program, const std::vector<std::string>& args,
                                     std::chrono::milliseconds timeLimit) = 0;
    // The same without a time limit.
    ProcessResult runAndWait(const std::string& program, const std::vector<std::string>& args) {
        return runAndWait(program, args, std::chrono::milliseconds{0});
    }
    // Starts a program and returns at once.
    virtual bool startDetached(const std::string& program, const std::vector<std::string>& args) = 0;
};

class BeepService {
public:
    virtual ~BeepService() = default;
    virtual void beep(int frequencyHz, int durationMs) = 0;
};

// A repeating timer of a page (the remote push button polls): it calls its handler every
// interval while enabled, on the user-interface thread. Tests tick it by hand.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void setInterval(int milliseconds) = 0;
    virtual int interval() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;
    virtual void setHandler(std::function<void()> onTick) = 0;
};

class TimerService {
public:
    virtual ~TimerService() = default;
    // A new timer, disabled; name: the control's name ("TimerDrop").
    virtual std::unique_ptr<Timer> create(const std::string& name) = 0;
};

// The rows of one table of a database file, read only: the column names and, for each
// row, one text per column (Windows-1252 bytes; an empty text for a null value).
struct TableRows {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

// Why a table could not be read: the database file and the cause, for the page to show.
class TableError : public std::runtime_error {
public:
    TableError(std::string file, std::string cause)
        : std::runtime_error(file + ": " + cause), file_(std::move(file)), cause_(std::move(cause)) {}
    const std::string& file() const { return file_; }
    const std::string& cause() const { return cause_; }

private:
    std::string file_;
    std::string cause_;
};

// Reads tables of the program's database files (the centers list, the FWD history).
class TableSource {
public:
    virtual ~TableSource() = default;
    // Every row of `table` in the database `file`. Throws TableError when the file is
    // missing or unreadable or has no such table.
    virtual TableRows read(const std::string& file, const std::string& table) = 0;
};

struct Seams {
    std::shared_ptr<MessageBoxService> messageBox;
    std::shared_ptr<InputBoxService> inputBox;
    std::shared_ptr<FileDialogService> fileDialog;
    std::shared_ptr<FolderPickerService> folderPicker;
    std::shared_ptr<HelpService> help;
    std::shared_ptr<PrinterService> printer;
    std::shared_ptr<ClockService> clock;
    std::shared_ptr<RandomService> random;
    std::shared_ptr<ProcessService> process;
    std::shared_ptr<BeepService> beep;
    std::shared_ptr<TimerService> timers;
    std::shared_ptr<TableSource> tables;
};

// The implementations in use. Never null: unset members fall back to the defaults.
Seams& seams();
// Restores every member to its default implementation (tests call it in SetUp).
void resetSeams();

// The program's title, used as the caption of message boxes that name no title.
const std::string& appTitle();
void setAppTitle(const std::string& title);

// The answer of the box's default button (vbOK for OK-only, vbNo for vbYesNo with
// vbDefaultButton2, ...): what a box answers when nobody is there to click.
int defaultAnswer(const MessageBoxRequest& request);

// The classic help-button flag of the combined MsgBox number.
constexpr int vbMsgBoxHelpButton = 16384;

// Shorthands used everywhere. An empty title means appTitle().
int MsgBox(const MessageBoxRequest& request);
// `buttonsIconsDefault` is the classic sum: buttons (0-5) + icon (16-64) + default (0, 256, 512)
// [+ vbMsgBoxHelpButton].
int MsgBox(const std::string& text, int buttonsIconsDefault = vbOKOnly, const std::string& title = "");
DateTime Now();
// A timer from the timer service in use.
std::unique_ptr<Timer> CreateTimer(const std::string& name);

}  // namespace plat
