#pragma once
// Scripted stand-ins for every seam, for tests. Typical use:
//
//   plat::ScopedFakeSeams fakes;                 // installs all fakes; resetSeams() at scope end
//   fakes.box.answers.push_back(plat::vbNo);     // the next message box answers No
//   fakes.files.openAnswers.push_back("/tmp/x.fwd");
//   fakes.clock.current = {2005, 3, 5, 14, 30, 0};
//   runTheCodeUnderTest();
//   ASSERT_EQ(fakes.box.asked.size(), 1u);
//   EXPECT_EQ(fakes.box.asked[0].text, "Exact question text");
//
// Every fake records what it was asked in public vectors and answers from a public queue
// (push_back before the call). An empty queue gives the neutral answer: a message box its
// default button, an input box, file dialog or folder picker a cancel (nullopt).
// The fakes can also be installed one by one: plat::seams().messageBox = std::make_shared<FakeMessageBox>().
#include "platform/Seams.h"

#include <deque>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace plat {

class FakeMessageBox : public MessageBoxService {
public:
    std::vector<MessageBoxRequest> asked;
    std::deque<int> answers;
    int show(const MessageBoxRequest& request) override;
};

class FakeInputBox : public InputBoxService {
public:
    std::vector<InputBoxRequest> asked;
    std::deque<std::optional<std::string>> answers;  // nullopt = Cancel
    std::optional<std::string> ask(const InputBoxRequest& request) override;
};

class FakeFileDialog : public FileDialogService {
public:
    std::vector<FileDialogRequest> openAsked, saveAsked;
    std::deque<std::optional<std::string>> openAnswers, saveAnswers;  // nullopt = Cancel
    std::optional<std::string> open(const FileDialogRequest& request) override;
    std::optional<std::string> save(const FileDialogRequest& request) override;
};

class FakeFolderPicker : public FolderPickerService {
public:
    struct Ask {
        std::string title;
        std::string startFolder;
    };
    std::vector<Ask> asked;
    std::deque<std::optional<std::string>> answers;  // nullopt = Cancel
    std::optional<std::string> pick(const std::string& title, const std::string& startFolder) override;
};

class FakeHelp : public HelpService {
public:
    std::vector<std::pair<std::string, int>> contexts;  // (help file, context) per showContext
    std::vector<std::string> contents;                  // help file per showContents
    void showContext(const std::string& helpFile, int context) override;
    void showContents(const std::string& helpFile) override;
};

// The print dialog answers from `targets` (an empty queue or nullopt: Cancel); rich-text
// jobs are kept with the target they were printed on.
class FakePrinter : public PrinterService {
public:
    std::vector<PrintJob> jobs;
    std::string failWith;  // non-empty: printing throws std::runtime_error(failWith) and records nothing
    std::vector<PrintDialogRequest> dialogs;
    std::deque<std::optional<PrintTarget>> targets;
    struct RichPrint {
        RichTextJob job;
        PrintTarget target;
    };
    std::vector<RichPrint> richJobs;
    void print(const PrintJob& job) override;
    std::optional<PrintTarget> askPrintTarget(const PrintDialogRequest& request) override;
    void printRichText(const RichTextJob& job, const PrintTarget& target) override;
};

class FakeClock : public ClockService {
public:
    DateTime current{2005, 3, 5, 14, 30, 0};
    double timer = 0.0;      // seconds since midnight returned by timerSeconds()
    double timerStep = 0.0;  // added to `timer` after each timerSeconds() call, so waiting loops end
    DateTime now() override { return current; }
    double timerSeconds() override;
};

class FakeRandom : public RandomService {
public:
    std::vector<double> sequence;  // returned in turn, repeating; empty: a generator seeded by seed()
    std::size_t position = 0;
    std::vector<std::uint32_t> seeds;  // every seed() call
    void seed(std::uint32_t s) override;
    double next() override;

private:
    std::mt19937 gen_{12345u};
};

class FakeProcess : public ProcessService {
public:
    struct Call {
        std::string program;
        std::vector<std::string> args;
        bool detached = false;
        std::chrono::milliseconds timeLimit{0};
    };
    std::vector<Call> calls;
    ProcessResult result{true, 0, "", false, ""};  // what runAndWait returns
    bool detachedResult = true;         // what startDetached returns
    // Run on each call before returning, e.g. to create the files the program would write.
    std::function<void(const std::string& program, const std::vector<std::string>& args)> onRun;
    using ProcessService::runAndWait;
    ProcessResult runAndWait(const std::string& program, const std::vector<std::string>& args,
                             std::chrono::milliseconds timeLimit) override;
    bool startDetached(const std::string& program, const std::vector<std::string>& args) override;
};

class FakeBeep : public BeepService {
public:
    std::vector<std::pair<int, int>> beeps;  // (frequency Hz, duration ms)
    void beep(int frequencyHz, int durationMs) override { beeps.emplace_back(frequencyHz, durationMs); }
};

// Timers that tick only when a test says so: tick("TimerDrop") runs the handler of the
// enabled timer of that name (false when there is none or it is disabled).
class FakeTimers : public TimerService {
public:
    class FakeTimer : public Timer {
    public:
        FakeTimer(std::string name, std::shared_ptr<std::vector<FakeTimer*>> live);
        ~FakeTimer() override;
        void setInterval(int ms) override { interval_ = ms; }
        int interval() const override { return interval_; }
        void setEnabled(bool on) override { enabled_ = on; }
        bool enabled() const override { return enabled_; }
        void setHandler(std::function<void()> onTick) override { handler_ = std::move(onTick); }
        const std::string& name() const { return name_; }
        void fire() {
            if (handler_) handler_();
        }

    private:
        std::string name_;
        std::shared_ptr<std::vector<FakeTimer*>> live_;
        int interval_ = 0;
        bool enabled_ = false;
        std::function<void()> handler_;
    };

    std::unique_ptr<Timer> create(const std::string& name) override;
    // The live timer of that name (the last made), or nullptr.
    FakeTimer* find(const std::string& name) const;
    bool tick(const std::string& name);

private:
    std::shared_ptr<std::vector<FakeTimer*>> live_ = std::make_shared<std::vector<FakeTimer*>>();
};

// In-memory database tables: `tables` by file name (as asked for) and table name. A table
// that is not there fails as a missing one does.
class FakeTables : public TableSource {
public:
    std::map<std::pair<std::string, std::string>, TableRows> tables;
    std::vector<std::pair<std::string, std::string>> reads;  // (file, table) of each read
    TableRows read(const std::string& file, const std::string& table) override;
};

// Installs every fake for the lifetime of the object and restores the defaults after.
class ScopedFakeSeams {
public:
    FakeMessageBox box;
    FakeInputBox input;
    FakeFileDialog files;
    FakeFolderPicker folders;
    FakeHelp help;
    FakePrinter printer;
    FakeClock clock;
    FakeRandom random;
    FakeProcess process;
    FakeBeep beep;
    FakeTimers timers;
    FakeTables tables;

    ScopedFakeSeams();
    ~ScopedFakeSeams();
    ScopedFakeSeams(const ScopedFakeSeams&) = delete;
    ScopedFakeSeams& operator=(const ScopedFakeSeams&) = delete;
};

}  // namespace plat
