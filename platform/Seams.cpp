/*
 * Supplies the fallback implementation of every seam and the process-wide registry that hands them
 * out. makeDefaults builds one instance of each default, and defaults() keeps that set. registry()
 * starts as a copy of it, and seams() refills any member left null from the defaults before
 * returning the registry, so a caller can install only the services it replaces. resetSeams copies
 * the defaults back, and the MsgBox, Now and CreateTimer shorthands all go through seams().
 */
#include "platform/Seams.h"

#include "platform/FileSystem.h"
#include "platform/MdbTables.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace plat {

namespace {

// Answers every box with its default button and leaves a trace on stderr, so that a
// program run without a screen never hangs on a question.
class DefaultMessageBox : public MessageBoxService {
public:
    // Answers through defaultAnswer, so a vbYesNo box with vbDefaultButton2 returns vbNo.
    int show(const MessageBoxRequest& r) override {
        std::fprintf(stderr, "[%s] %s\n", r.title.c_str(), r.text.c_str());
        return defaultAnswer(r);
    }
};

class DefaultInputBox : public InputBoxService {
public:
    // Every question reads as cancelled: callers get std::nullopt, never an empty text.
    std::optional<std::string> ask(const InputBoxRequest&) override { return std::nullopt; }
};

class DefaultFileDialog : public FileDialogService {
public:
    std::optional<std::string> open(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> save(const FileDialogRequest&) override { return std::nullopt; }
};

class DefaultFolderPicker : public FolderPickerService {
public:
    std::optional<std::string> pick(const std::string&, const std::string&) override { return std::nullopt; }
};

class DefaultHelp : public HelpService {
public:
    // Help requests are dropped without any effect.
    void showContext(const std::string&, int) override {}
    void showContents(const std::string&) override {}
};

class DefaultPrinter : public PrinterService {
public:
    // Throws as PrinterService::print requires when no printer is available, so a print is never
    // silently lost.
    void print(const PrintJob&) override { throw std::runtime_error("No printer is installed"); }
    // The dialog always reads as cancelled, so callers that follow the dialog never reach
    // printRichText with this default.
    std::optional<PrintTarget> askPrintTarget(const PrintDialogRequest&) override { return std::nullopt; }
    void printRichText(const RichTextJob&, const PrintTarget&) override {
        throw std::runtime_error("No printer is installed");
    }
};

class SystemClock : public ClockService {
public:
    // Goes through time_t, so the moment has whole-second resolution.
    DateTime now() override { return LocalDateTime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())); }
    double timerSeconds() override {
        const auto now = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(now);
        std::tm tm{};
        localtime_r(&t, &tm);
        // The fraction is what remains after the whole second t; at 13:05:07.250 local time the
        // result is 13*3600 + 5*60 + 7 + 0.25 = 47107.25.
        const auto sinceSecond = now - std::chrono::system_clock::from_time_t(t);
        return tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec +
               std::chrono::duration<double>(sinceSecond).count();
    }
};

class MtRandom : public RandomService {
public:
    // Seeded from the clock so each run gives a different sequence unless seed() is called.
    MtRandom()
        : gen_(static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}
    // Reseeding with the same value repeats the same sequence of next() values.
    void seed(std::uint32_t s) override { gen_.seed(s); }
    double next() override { return gen_() / 4294967296.0; }  // 32 bits, strictly below 1

private:
    std::mt19937 gen_;
};

// Runs programs directly (no shell), so that an argument is never read as a command.
class PosixProcess : public ProcessService {
public:
    using ProcessService::runAndWait;
    // Flow: a pipe for standard error, spawn, read that pipe until end of file or the deadline,
    // then reap with waitpid, ending the process group if the limit passes.
    ProcessResult runAndWait(const std::string& program, const std::vector<std::string>& args,
                             std::chrono::milliseconds timeLimit) override {
        using Clock = std::chrono::steady_clock;
        ProcessResult result;
        // The program's standard error comes back through a pipe, so that a failing program
        // can say why in its own words.
        int errPipe[2];
        // O_CLOEXEC keeps both ends out of the started program; only the copy dup2 puts on
        // descriptor 2 survives exec.
        if (::pipe2(errPipe, O_CLOEXEC) != 0) {
            result.error = program + ": " + std::strerror(errno);
            return result;
        }
        int err = 0;
        // The parent's write end is closed right after spawning; left open, read would never see
        // end of file.
        const pid_t pid = spawn(program, args, false, err, errPipe[1]);
        ::close(errPipe[1]);
        if (pid < 0) {
            ::close(errPipe[0]);
            result.error = program + ": " + std::strerror(err);
            return result;
        }
        result.started = true;
        // A limit of zero or less means none: remainingMs gives -1, which poll treats as waiting
        // without end.
        const bool limited = timeLimit.count() > 0;
        const Clock::time_point deadline = Clock::now() + timeLimit;
        auto remainingMs = [&]() -> int {
            if (!limited) return -1;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            // One wait is capped at 3,600,000 ms (one hour) so it fits an int; the loop recomputes
            // after it.
            return left > 0 ? static_cast<int>(std::min<long long>(left, 1000 * 60 * 60)) : 0;
        };

        // Read standard error until the program closes it (normally when it ends).
        constexpr std::size_t kMaxErrorOutput = 64 * 1024;
        int fd = errPipe[0];
        bool expired = false;
        // Left only by break: end of file, a poll or read error, or the deadline.
        while (fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            const int wait = remainingMs();
            // A wait of 0 means the deadline has passed; poll is not called with 0, which would
            // spin.
            if (limited && wait == 0) {
                expired = true;
                break;
            }
            const int n = ::poll(&p, 1, wait);
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (n == 0) continue;  // the deadline is tested at the top
            char buf[4096];
            const ssize_t got = ::read(fd, buf, sizeof buf);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            // Past 64 KiB the text is dropped but reading goes on, so the program never blocks on
            // a full pipe.
            if (result.errorOutput.size() < kMaxErrorOutput)
                result.errorOutput.append(buf, std::min<std::size_t>(got, kMaxErrorOutput - result.errorOutput.size()));
        }
        if (fd >= 0) ::close(fd);
        if (expired) endGroup(pid);

        // Wait for the end; a program that passes the limit is ended.
        int status = 0;
        for (int pause = 1;;) {
            // After a kill the wait blocks; otherwise WNOHANG keeps checking the deadline, since a
            // program may close its standard error and keep running.
            const pid_t w = ::waitpid(pid, &status, expired ? 0 : WNOHANG);
            if (w == pid) break;
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) {
                result.error = program + ": " + std::strerror(errno);
                return result;
            }
            // The limit can also pass here, after the pipe closed early; the group is ended and
            // the next pass waits blocking.
            if (limited && remainingMs() == 0) {
                endGroup(pid);
                expired = true;
                continue;
            }
            ::usleep(pause * 1000);
            // Backoff between checks: 1, 2, 4, 8, 16, 32, then 50 ms each.
            pause = std::min(pause * 2, 50);
        }
        if (expired) {
            result.timedOut = true;
            result.error = program + ": did not end within " +
                           std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeLimit).count()) +
                           " s and was stopped";
            // exitCode stays -1 for a stopped run even if the program exited normally just as it
            // was killed.
            if (WIFEXITED(status)) result.exitCode = -1;
        } else if (WIFEXITED(status)) {
            result.exitCode = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            // For a signal, exitCode keeps its default -1.
            result.error = program + ": ended by signal " + std::to_string(WTERMSIG(status));
        }
        return result;
    }

    bool startDetached(const std::string& program, const std::vector<std::string>& args) override {
        int err = 0;
        // Reports only whether exec succeeded; the final program's pid is not known here.
        return spawn(program, args, true, err, -1) >= 0;
    }

private:
    // Ends a program that passed its limit together with whatever it started: a child it
    // left running would hold its output open (and the caller waiting on it) long after.
    static void endGroup(pid_t pid) {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
    }

    // Starts `program`; returns its pid (for a detached start: the pid of the intermediate
    // child, already reaped), or -1 with `err` set when it could not be started. A pipe
    // closed on exec carries the exec failure back. `errorFd` (when not -1) becomes the
    // program's standard error.
    static pid_t spawn(const std::string& program, const std::vector<std::string>& args, bool detached, int& err,
                       int errorFd) {
        // execvp needs mutable char*, so the strings are copied into store, which must outlive
        // argv; the program name also becomes argv[0].
        std::vector<std::string> store;
        store.reserve(args.size() + 1);
        store.push_back(program);
        for (const auto& a : args) store.push_back(a);
        std::vector<char*> argv;
        for (auto& s : store) argv.push_back(s.data());
        argv.push_back(nullptr);

        int fds[2];
        // This pipe carries exec failure: a successful exec closes the write end by O_CLOEXEC, so
        // the parent reads 0 bytes; a failure writes errno first.
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            err = errno;
            return -1;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            err = errno;
            ::close(fds[0]);
            ::close(fds[1]);
            return -1;
        }
        if (pid == 0) {
            ::close(fds[0]);
            // Failures before exec report errno the same way and exit with 127.
            if (errorFd >= 0 && ::dup2(errorFd, 2) < 0) {
                const int e = errno;
                (void)!::write(fds[1], &e, sizeof e);
                ::_exit(127);
            }
            // The new session plus a second fork leaves the program as a grandchild, not a child
            // of the caller, so nothing here has to reap it.
            if (detached) {
                ::setsid();
                const pid_t grandchild = ::fork();
                if (grandchild < 0) {
                    const int e = errno;
                    (void)!::write(fds[1], &e, sizeof e);
                    ::_exit(127);
                }
                // The intermediate child exits at once; the parent reaps it below.
                if (grandchild > 0) ::_exit(0);
            } else {
                // A group of its own, so that the limit ends the programs it starts too.
                ::setpgid(0, 0);
            }
            ::execvp(argv[0], argv.data());
            const int e = errno;
            (void)!::write(fds[1], &e, sizeof e);
            ::_exit(127);
        }
        ::close(fds[1]);
        // Set on both sides so that endGroup's kill(-pid) finds the group whichever runs first.
        if (!detached) ::setpgid(pid, pid);  // either side may come first
        int childErr = 0;
        ssize_t got;
        do {
            // Blocks until exec succeeds (every write end closed) or an errno arrives; in the
            // detached case the grandchild holds the write end until its exec.
            got = ::read(fds[0], &childErr, sizeof childErr);
        } while (got < 0 && errno == EINTR);
        ::close(fds[0]);
        if (detached) {
            int status = 0;
            // Reaps the intermediate child, which has already exited or is about to.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        // A full int means the start failed; the failed child is reaped so no zombie is left.
        if (got == static_cast<ssize_t>(sizeof childErr)) {
            if (!detached) {
                int status = 0;
                while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
            }
            err = childErr;
            return -1;
        }
        return pid;
    }
};

class SilentBeep : public BeepService {
public:
    void beep(int, int) override {}
};

// Without an event loop nothing ticks: the timer only keeps its settings.
class IdleTimer : public Timer {
public:
    void setInterval(int ms) override { interval_ = ms; }
    int interval() const override { return interval_; }
    void setEnabled(bool on) override { enabled_ = on; }
    bool enabled() const override { return enabled_; }
    // The handler is discarded, so it is never called.
    void setHandler(std::function<void()>) override {}

private:
    int interval_ = 0;
    bool enabled_ = false;
};

class IdleTimers : public TimerService {
public:
    // Each timer starts disabled with interval 0.
    std::unique_ptr<Timer> create(const std::string&) override { return std::make_unique<IdleTimer>(); }
};

// Builds one instance of each default; copies of the Seams share these instances.
Seams makeDefaults() {
    Seams s;
    s.messageBox = std::make_shared<DefaultMessageBox>();
    s.inputBox = std::make_shared<DefaultInputBox>();
    s.fileDialog = std::make_shared<DefaultFileDialog>();
    s.folderPicker = std::make_shared<DefaultFolderPicker>();
    s.help = std::make_shared<DefaultHelp>();
    s.printer = std::make_shared<DefaultPrinter>();
    s.clock = std::make_shared<SystemClock>();
    s.random = std::make_shared<MtRandom>();
    s.process = std::make_shared<PosixProcess>();
    s.beep = std::make_shared<SilentBeep>();
    s.timers = std::make_shared<IdleTimers>();
    s.tables = std::make_shared<MdbTableSource>();
    return s;
}

Seams& defaults() {
    // A function-local static: built on first use, with initialisation thread-safe by the
    // language.
    static Seams d = makeDefaults();
    return d;
}

Seams& registry() {
    // Starts as a copy of defaults(), sharing the same instances through the shared_ptr copies.
    static Seams s = defaults();
    return s;
}

template <class T>
void fill(std::shared_ptr<T>& member, const std::shared_ptr<T>& def) {
    // Only null members are replaced; an installed service is kept.
    if (!member) member = def;
}

std::string& titleStore() {
    static std::string title = "Skellmar";
    return title;
}

}  // namespace

// Returns the registry itself, so assignments made through the reference last until resetSeams.
Seams& seams() {
    Seams& s = registry();
    const Seams& d = defaults();
    fill(s.messageBox, d.messageBox);
    fill(s.inputBox, d.inputBox);
    fill(s.fileDialog, d.fileDialog);
    fill(s.folderPicker, d.folderPicker);
    fill(s.help, d.help);
    fill(s.printer, d.printer);
    fill(s.clock, d.clock);
    fill(s.random, d.random);
    fill(s.process, d.process);
    fill(s.beep, d.beep);
    fill(s.timers, d.timers);
    fill(s.tables, d.tables);
    return s;
}

// Installed services are released; the shared default instances keep their state, such as
// MtRandom's position in its sequence.
void resetSeams() { registry() = defaults(); }

std::unique_ptr<Timer> CreateTimer(const std::string& name) { return seams().timers->create(name); }

const std::string& appTitle() { return titleStore(); }
// Affects only boxes shown afterwards.
void setAppTitle(const std::string& title) { titleStore() = title; }

int defaultAnswer(const MessageBoxRequest& r) {
    // Indexed by the buttons value, in MsgButtons order 0 to 5.
    static const std::vector<std::vector<int>> kAnswers = {
        {vbOK}, {vbOK, vbCancel}, {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel}, {vbYes, vbNo}, {vbRetry, vbCancel},
    };
    // A buttons value outside 0 to 5 falls back to the OK-only set.
    const std::size_t set = (r.buttons >= 0 && r.buttons < static_cast<int>(kAnswers.size())) ? static_cast<std::size_t>(r.buttons) : 0;
    const auto& answers = kAnswers[set];
    // vbYesNoCancel with vbDefaultButton3 gives index 2 and vbCancel; vbYesNo with
    // vbDefaultButton3 has no third button, so it answers vbYes.
    const std::size_t idx = r.defaultButton == vbDefaultButton3 ? 2 : r.defaultButton == vbDefaultButton2 ? 1 : 0;
    return idx < answers.size() ? answers[idx] : answers[0];
}

int MsgBox(const MessageBoxRequest& request) {
    // The request is copied only when the title must be filled in.
    if (!request.title.empty()) return seams().messageBox->show(request);
    MessageBoxRequest r = request;
    r.title = appTitle();
    return seams().messageBox->show(r);
}

int MsgBox(const std::string& text, int buttonsIconsDefault, const std::string& title) {
    MessageBoxRequest r;
    r.text = text;
    r.title = title;
    // The masks split the classic sum: vbYesNo + vbQuestion + vbDefaultButton2 = 292 gives buttons
    // 292 & 0x7 = 4, icon 292 & 0x70 = 32 and default 292 & 0x300 = 256.
    r.buttons = buttonsIconsDefault & 0x7;
    r.icon = buttonsIconsDefault & 0x70;
    r.defaultButton = buttonsIconsDefault & 0x300;
    r.helpButton = (buttonsIconsDefault & vbMsgBoxHelpButton) != 0;
    return MsgBox(r);
}

// The time comes from the clock service in use, so tests can fix it.
DateTime Now() { return seams().clock->now(); }

}  // namespace plat
