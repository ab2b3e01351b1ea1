#include "calibdata/CalibState.h"
#include "platform/FileSystem.h"
#include "tests/endtoend/CrashHarness.h"
#include "tests/endtoend/Operator.h"
#include "tests/endtoend/Road.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

acq::stand::ModelSettings RoadSettings(const std::string& name, std::uint64_t seed) {
    acq::stand::ModelSettings s;
    // The fewest load levels and drops per level the setup takes: a lean road.
    if (name == "english7" || name == "outside7")
        s = Operator::LeanSettings(7, acq::stand::Maker::Dynatest, true);
    else if (name == "metric9")
        s = Operator::LeanSettings(9, acq::stand::Maker::Kuab, false);
    else
        throw std::invalid_argument("no road settings named " + name);
    s.seed = seed;
    // A sensor that reads 5 % low: its new gain comes out near 1.053, outside the final
    // gain range of 0.98 to 1.02 and more than 1 % from its initial gain.
    if (name == "outside7") s.sensors[3].gainError = 0.95;
    return s;
}

// ---- The child's environment ------------------------------------------------------------

namespace {

constexpr const char* kChildTest = "RoadChild.RunsTheRoadTheParentNames";
constexpr const char* kEnvJob = "SKM_ROAD_CHILD";  // set (to the settings' name) only in a child
constexpr const char* kEnvSeed = "SKM_ROAD_SEED";
constexpr const char* kEnvData = "SKM_ROAD_DATA";
constexpr const char* kEnvFwd = "SKM_ROAD_FWD_FILES";
constexpr const char* kEnvHome = "SKM_ROAD_CONVERTER_HOME";
constexpr const char* kEnvPdf = "SKM_ROAD_CERTIFICATE";
constexpr const char* kEnvResult = "SKM_ROAD_RESULT";
constexpr const char* kEnvKill = "SKM_ROAD_KILL_AT";
constexpr const char* kEnvResume = "SKM_ROAD_RESUME";
constexpr const char* kEnvLast = "SKM_ROAD_LAST_STEP";
constexpr const char* kEnvSnapshotAt = "SKM_ROAD_SNAPSHOT_AT";
constexpr const char* kEnvRunFolder = "SKM_ROAD_RUN_FOLDER";
constexpr const char* kEnvSnapshot = "SKM_ROAD_SNAPSHOT";

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// 15 significant digits: what the program's files keep of a number (the interim file that a
// continued calibration is restored from writes them so).
std::string ShortestText(double v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace

std::optional<ChildJob> ChildJobFromEnvironment() {
    const std::string settings = Env(kEnvJob);
    if (settings.empty()) return std::nullopt;
    ChildJob job;
    job.settings = settings;
    const std::string seed = Env(kEnvSeed);
    std::from_chars(seed.data(), seed.data() + seed.size(), job.seed);
    job.data = Env(kEnvData);
    job.fwdFiles = Env(kEnvFwd);
    job.converterHome = Env(kEnvHome);
    job.certificatePdf = Env(kEnvPdf);
    job.result = Env(kEnvResult);
    job.killAt = Env(kEnvKill);
    job.resume = Env(kEnvResume) == "1";
    job.lastStep = Env(kEnvLast);
    job.snapshotAt = Env(kEnvSnapshotAt);
    job.runFolder = Env(kEnvRunFolder);
    job.snapshot = Env(kEnvSnapshot);
    return job;
}

bool ChildEnd::killed() const { return !exited && signal == SIGKILL; }

std::string ChildEnd::describe() const {
    if (exited) return "exited with " + std::to_string(exitCode);
    return "ended by signal " + std::to_string(signal) + (signal == SIGKILL ? " (SIGKILL)" : "");
}

ChildEnd RunChild(const ChildJob& job) {
    // The environment: this process's, with the job's variables in place of any there.
    std::vector<std::string> env;
    const std::vector<std::pair<const char*, std::string>> vars = {
        {kEnvJob, job.settings},
        {kEnvSeed, std::to_string(job.seed)},
        {kEnvData, job.data.string()},
        {kEnvFwd, job.fwdFiles.string()},
        {kEnvHome, job.converterHome.string()},
        {kEnvPdf, job.certificatePdf.string()},
        {kEnvResult, job.result.string()},
        {kEnvKill, job.killAt},
        {kEnvResume, job.resume ? "1" : "0"},
        {kEnvLast, job.lastStep},
        {kEnvSnapshotAt, job.snapshotAt},
        {kEnvRunFolder, job.runFolder.string()},
        {kEnvSnapshot, job.snapshot.string()},
    };
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // The test runner's own settings (shards, an output file) are the parent's: a child
        // given them would skip its test or write over the parent's report.
        bool replaced = entry.rfind("GTEST_", 0) == 0;
        for (const auto& [name, value] : vars)
            if (entry.rfind(std::string(name) + "=", 0) == 0) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    for (const auto& [name, value] : vars) env.push_back(std::string(name) + "=" + value);

    // The program that runs now, even when its file was rebuilt meanwhile.
    const std::string self = "/proc/self/exe";
    const std::string filter = std::string("--gtest_filter=") + kChildTest;
    std::vector<std::string> args = {self, filter, "--gtest_brief=1"};

    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = job.log.empty() ? std::string("/dev/null") : job.log.string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start the road's child process: " + std::to_string(rc));

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::runtime_error("cannot wait for the road's child process");
    ChildEnd end;
    if (WIFEXITED(status)) {
        end.exited = true;
        end.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
    }
    return end;
}

// ---- The child's side -------------------------------------------------------------------

void RunChildJob(const ChildJob& job) {
    Operator op(RoadSettings(job.settings, job.seed), {job.data, job.fwdFiles, job.converterHome},
                Operator::RoadInstruments());
    // "name#n": the n-th time the road passes the checkpoint.
    std::string killName = job.killAt;
    int killCount = 1;
    if (const auto hash = killName.find('#'); hash != std::string::npos) {
        killCount = std::atoi(killName.c_str() + hash + 1);
        killName.resize(hash);
    }
    int passed = 0;
    bool snapshotTaken = false;
    // The time each step took goes to the child's output, for whoever keeps the road lean.
    auto last = std::chrono::steady_clock::now();
    op.onCheckpoint = [&](const std::string& name) {
        const auto now = std::chrono::steady_clock::now();
        std::fprintf(stderr, "road: %s after %.1f s\n", name.c_str(), std::chrono::duration<double>(now - last).count());
        last = now;
        if (!snapshotTaken && !job.snapshotAt.empty() && name == job.snapshotAt) {
            snapshotTaken = true;
            fs::copy(job.runFolder, job.snapshot, fs::copy_options::recursive);
            WriteRecovered(op.state(), job.snapshot / kSnapshotResult);
        }
        if (killName.empty() || name != killName) return;
        if (++passed == killCount) std::raise(SIGKILL);
    };

    RoadOptions options;
    options.certificatePdf = job.certificatePdf;
    std::vector<RoadStep> road = CalibrationRoad(options);
    if (job.lastStep == kNoStep)
        road.clear();
    else if (!job.lastStep.empty())
        road.resize(StepIndex(road, job.lastStep) + 1);

    if (!job.resume) op.prepareDataFolder();
    op.startProgram();
    op.checkpoint("program started");
    if (job.resume)
        ResumeRoad(op, road, options);
    else
        RunRoad(op, road);
    if (!job.result.empty()) WriteRecovered(op.state(), job.result);
    for (const auto& box : op.boxes().unexpected) ADD_FAILURE() << "unexpected message box: " << box.text;
    op.endProgram();
}

// ---- What a run recovered -----------------------------------------------------------------

std::string RecoveredText(const calibdata::CalibState& s) {
    std::ostringstream out;
    auto line = [&out](const std::string& name, double v) { out << name << ' ' << ShortestText(v) << '\n'; };
    for (int t = 0; t < s.LoadCellRefTrials; ++t) {
        line("LoadCellTrial" + std::to_string(t + 1) + "AdjFactor", s.LoadCell.Trial(t).AdjFactor);
        line("LoadCellTrial" + std::to_string(t + 1) + "Gain", s.LoadCell.Trial(t).Gain);
    }
    line("LoadCellNewGain", s.LoadCell.NewGain);
    for (int j = 0; j < s.NumberOfDeflectionSensors; ++j) {
        const std::string sensor = "Sensor" + std::to_string(j + 1);
        const calibdata::SensorRec& r = s.SensorData(j);
        for (int t = 0; t < s.RefTrials; ++t) {
            line(sensor + "RefTrial" + std::to_string(t + 1) + "AdjFactor", r.RefTrial(t).AdjFactor);
            line(sensor + "RefTrial" + std::to_string(t + 1) + "StdErr", r.RefTrial(t).StdErr);
        }
        for (int t = 0; t < s.RelTrials; ++t)
            line(sensor + "RelTrial" + std::to_string(t + 1) + "Gain", r.RelTrial(t).Gain);
        line(sensor + "InterimGain", r.InterimGain);
        line(sensor + "FinalGain", r.FinalGain);
    }
    return out.str();
}

void WriteRecovered(const calibdata::CalibState& state, const fs::path& path) {
    plat::writeFileAtomic(path, RecoveredText(state));
}

// ---- Folders ------------------------------------------------------------------------------

std::map<std::string, fs::path> FolderFiles(const fs::path& folder) {
    std::map<std::string, fs::path> files;
    if (!fs::exists(folder)) return files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).generic_string()] = e.path();
    return files;
}

std::vector<std::string> LeftoverTemporaries(const fs::path& folder) {
    std::vector<std::string> left;
    if (!fs::exists(folder)) return left;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 1 && name[0] == '.' && name.find(".tmp-") != std::string::npos)
            left.push_back(fs::relative(e.path(), folder).generic_string());
    }
    return left;
}

namespace {
// The lines of a text one after another, each with its line end, leaving out those that
// begin with one of `allowed` (after leading blanks): what may honestly differ.
class KeptLines {
public:
    KeptLines(std::string_view text, const std::vector<std::string>& allowed) : rest_(text), allowed_(allowed) {}
    // The next line kept; false at the end of the text.
    bool next(std::string_view& line) {
        while (!rest_.empty()) {
            const std::size_t newline = rest_.find('\n');
            const std::size_t end = newline == std::string_view::npos ? rest_.size() : newline + 1;
            line = rest_.substr(0, end);
            rest_.remove_prefix(end);
            if (!isAllowed(line)) return true;
        }
        return false;
    }

private:
    bool isAllowed(std::string_view line) const {
        const std::size_t text = line.find_first_not_of(' ');
        if (text == std::string_view::npos) return false;
        for (const auto& l : allowed_)
            if (line.substr(text).starts_with(l)) return true;
        return false;
    }
    std::string_view rest_;
    const std::vector<std::string>& allowed_;
};

// A file's bytes into `bytes`, whose room is kept from file to file.
void ReadInto(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    bytes.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error("cannot read " + path.string());
}

// Two numbers in exponent form that differ by at most one in the last digit printed.
bool WithinLastDigit(std::string_view x, std::string_view y) {
    const std::size_t ex = x.find('E'), dot = x.find('.');
    if (ex == std::string_view::npos || dot == std::string_view::npos || ex < dot || y.find('E') == std::string_view::npos)
        return false;
    double a = 0, b = 0;
    int exponent = 0;
    if (std::from_chars(x.data(), x.data() + x.size(), a).ec != std::errc() ||
        std::from_chars(y.data(), y.data() + y.size(), b).ec != std::errc())
        return false;
    const char* e = x.data() + ex + 1;
    if (*e == '+') ++e;
    std::from_chars(e, x.data() + x.size(), exponent);
    const double unit = std::pow(10.0, exponent - static_cast<int>(ex - dot - 1));
    // A few units: a value near zero that is the difference of larger ones carries their
    // last-place change further.
    return std::fabs(a - b) <= 3.5 * unit;
}

// The next word of a line (blanks of any kind between words), or an empty one at its end.
std::string_view NextWord(std::string_view& rest) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const std::size_t begin = rest.find_first_not_of(blanks);
    if (begin == std::string_view::npos) {
        rest = {};
        return {};
    }
    const std::size_t end = std::min(rest.find_first_of(blanks, begin), rest.size());
    const std::string_view word = rest.substr(begin, end - begin);
    rest.remove_prefix(end);
    return word;
}

bool SameWithinLastDigit(std::string_view a, std::string_view b) {
    while (true) {
        std::string_view p = NextWord(a), q = NextWord(b);
        if (p.empty() != q.empty()) return false;
        if (p.empty()) return true;
        while (!p.empty() && p.back() == ',') p.remove_suffix(1);
        while (!q.empty() && q.back() == ',') q.remove_suffix(1);
        if (p != q && !WithinLastDigit(p, q)) return false;
    }
}

// The first pair of lines that differ beyond what `allowed` lets differ; empty when none.
std::string FirstDifference(const std::string& name, std::string_view a, std::string_view b,
                            const AllowedDifferences& allowed) {
    if (a == b) return {};
    KeptLines ka(a, allowed.lines), kb(b, allowed.lines);
    const bool unordered = std::any_of(allowed.unordered.begin(), allowed.unordered.end(),
                                       [&](const std::string& end) { return name.ends_with(end); });
    std::vector<std::string_view> la, lb;  // all lines, sorted, where their order may differ
    if (unordered) {
        for (std::string_view line; ka.next(line);) la.push_back(line);
        for (std::string_view line; kb.next(line);) lb.push_back(line);
        std::sort(la.begin(), la.end());
        std::sort(lb.begin(), lb.end());
    }
    // Else line by line as they come, without a copy of either file.
    for (std::size_t i = 0;; ++i) {
        std::string_view x = "(end)", y = "(end)";
        const bool more = unordered ? i < la.size() : ka.next(x);
        const bool other = unordered ? i < lb.size() : kb.next(y);
        if (!more && !other) return {};
        if (unordered) {
            if (more) x = la[i];
            if (other) y = lb[i];
        }
        if (x != y && !(allowed.lastDigit && SameWithinLastDigit(x, y)))
            return "line " + std::to_string(i + 1) + ": \"" + std::string(x.substr(0, 120)) + "\" against \"" +
                   std::string(y.substr(0, 120)) + "\"";
    }
}
}  // namespace

std::vector<std::string> CompareFolders(const fs::path& a, const fs::path& b, const AllowedDifferences& allowed) {
    auto skip = [&](const std::string& name) {
        for (const auto& i : allowed.files)
            if (name == i || name.ends_with("/" + i)) return true;
        return false;
    };
    const auto fa = FolderFiles(a), fb = FolderFiles(b);
    std::vector<std::string> diffs;
    std::string raw, otherRaw;
    for (const auto& [name, path] : fa) {
        if (skip(name)) continue;
        const auto it = fb.find(name);
        if (it == fb.end()) {
            diffs.push_back("only in " + a.filename().string() + ": " + name);
            continue;
        }
        // A pair of files at a time, into the same two buffers: a run's folders hold
        // hundreds of megabytes of drops.
        ReadInto(path, raw);
        ReadInto(it->second, otherRaw);
        const std::string difference = FirstDifference(name, raw, otherRaw, allowed);
        if (!difference.empty()) diffs.push_back("differs: " + name + " at " + difference);
    }
    for (const auto& [name, path] : fb)
        if (!skip(name) && !fa.count(name)) diffs.push_back("only in " + b.filename().string() + ": " + name);
    return diffs;
}

}  // namespace e2e

// The child: runs only when the harness started this program to run a road.
TEST(RoadChild, RunsTheRoadTheParentNames) {
    const auto job = e2e::ChildJobFromEnvironment();
    if (!job) GTEST_SKIP() << "runs only in a process the crash harness starts";
    e2e::RunChildJob(*job);
}
