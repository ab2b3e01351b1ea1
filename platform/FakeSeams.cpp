/*
 * Implements the test fakes for the seams. Each fake records its request in a public vector, then
 * answers from a public queue, falling back to a neutral answer when the queue is empty.
 * ScopedFakeSeams points every seam at its own member fakes through non-owning pointers, and
 * resets the seams when it is destroyed. Timers join a shared live list when constructed and leave
 * it when destroyed, which is how tick finds them by name.
 */
#include "platform/FakeSeams.h"

namespace plat {

namespace {
// Moves the front element out of the queue and pops it; an empty queue yields the fallback
// instead.
template <class T>
T popOr(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T v = std::move(queue.front());
    queue.pop_front();
    return v;
}

// A shared_ptr that does not own the member it points to (the ScopedFakeSeams owns it).
template <class Service, class T>
std::shared_ptr<Service> borrow(T& member) {
    // Aliasing constructor with an empty owner: the pointer has no control block and deletes
    // nothing, so a seam holding it must not be used after the ScopedFakeSeams is gone.
    return std::shared_ptr<Service>(std::shared_ptr<void>(), &member);
}
}  // namespace

int FakeMessageBox::show(const MessageBoxRequest& request) {
    asked.push_back(request);
    return popOr(answers, defaultAnswer(request));
}

std::optional<std::string> FakeInputBox::ask(const InputBoxRequest& request) {
    asked.push_back(request);
    return popOr<std::optional<std::string>>(answers, std::nullopt);
}

std::optional<std::string> FakeFileDialog::open(const FileDialogRequest& request) {
    openAsked.push_back(request);
    return popOr<std::optional<std::string>>(openAnswers, std::nullopt);
}

std::optional<std::string> FakeFileDialog::save(const FileDialogRequest& request) {
    saveAsked.push_back(request);
    return popOr<std::optional<std::string>>(saveAnswers, std::nullopt);
}

std::optional<std::string> FakeFolderPicker::pick(const std::string& title, const std::string& startFolder) {
    asked.push_back({title, startFolder});
    return popOr<std::optional<std::string>>(answers, std::nullopt);
}

void FakeHelp::showContext(const std::string& helpFile, int context) { contexts.emplace_back(helpFile, context); }
void FakeHelp::showContents(const std::string& helpFile) { contents.push_back(helpFile); }

void FakePrinter::print(const PrintJob& job) {
    if (!failWith.empty()) throw std::runtime_error(failWith);
    jobs.push_back(job);
}

std::optional<PrintTarget> FakePrinter::askPrintTarget(const PrintDialogRequest& request) {
    dialogs.push_back(request);
    return popOr<std::optional<PrintTarget>>(targets, std::nullopt);
}

void FakePrinter::printRichText(const RichTextJob& job, const PrintTarget& target) {
    if (!failWith.empty()) throw std::runtime_error(failWith);
    richJobs.push_back({job, target});
}

double FakeClock::timerSeconds() {
    const double t = timer;
    // Returns the value from before the step. With timer 0 and timerStep 0.5, successive calls
    // return 0, 0.5 and 1.0.
    timer += timerStep;
    return t;
}

void FakeRandom::seed(std::uint32_t s) {
    seeds.push_back(s);
    gen_.seed(s);
}

double FakeRandom::next() {
    // position keeps growing while the modulo wraps it, so with three values the fourth call
    // returns sequence[0] again. Otherwise the 32-bit output is divided by 2^32, giving a value in
    // [0, 1).
    if (!sequence.empty()) return sequence[position++ % sequence.size()];
    return gen_() / 4294967296.0;
}

ProcessResult FakeProcess::runAndWait(const std::string& program, const std::vector<std::string>& args,
                                      std::chrono::milliseconds timeLimit) {
    calls.push_back({program, args, false, timeLimit});
    // onRun sees the call already recorded in calls, and result is returned only after onRun
    // finishes.
    if (onRun) onRun(program, args);
    return result;
}

bool FakeProcess::startDetached(const std::string& program, const std::vector<std::string>& args) {
    calls.push_back({program, args, true});
    if (onRun) onRun(program, args);
    return detachedResult;
}

FakeTimers::FakeTimer::FakeTimer(std::string name, std::shared_ptr<std::vector<FakeTimer*>> live)
    : name_(std::move(name)), live_(std::move(live)) {
    // The list is shared, so a timer that outlives its FakeTimers still erases itself from storage
    // it co-owns.
    live_->push_back(this);
}

FakeTimers::FakeTimer::~FakeTimer() { std::erase(*live_, this); }

std::unique_ptr<Timer> FakeTimers::create(const std::string& name) {
    return std::make_unique<FakeTimer>(name, live_);
}

FakeTimers::FakeTimer* FakeTimers::find(const std::string& name) const {
    // Searching from the back means the most recently created live timer wins when names repeat.
    for (auto it = live_->rbegin(); it != live_->rend(); ++it)
        if ((*it)->name() == name) return *it;
    return nullptr;
}

bool FakeTimers::tick(const std::string& name) {
    FakeTimer* t = find(name);
    if (!t || !t->enabled()) return false;
    t->fire();
    return true;
}

TableRows FakeTables::read(const std::string& file, const std::string& table) {
    // The read is recorded before the lookup, so reads that fail are listed too.
    reads.emplace_back(file, table);
    const auto it = tables.find({file, table});
    if (it == tables.end()) throw TableError(file, "no table \"" + table + "\"");
    return it->second;
}

ScopedFakeSeams::ScopedFakeSeams() {
    Seams& s = seams();
    s.messageBox = borrow<MessageBoxService>(box);
    s.inputBox = borrow<InputBoxService>(input);
    s.fileDialog = borrow<FileDialogService>(files);
    s.folderPicker = borrow<FolderPickerService>(folders);
    s.help = borrow<HelpService>(help);
    s.printer = borrow<PrinterService>(printer);
    s.clock = borrow<ClockService>(clock);
    s.random = borrow<RandomService>(random);
    s.process = borrow<ProcessService>(process);
    s.beep = borrow<BeepService>(beep);
    s.timers = borrow<TimerService>(timers);
    s.tables = borrow<TableSource>(tables);
}

// The member fakes are destroyed after this body runs, so the seams have stopped pointing at them
// by then.
ScopedFakeSeams::~ScopedFakeSeams() { resetSeams(); }

}  // namespace plat
