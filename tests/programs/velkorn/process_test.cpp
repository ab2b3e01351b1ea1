// Runs the Velkorn program as a process, as the calibration program and shell users do:
// no display, one argument, a status and one line on standard error for every failure.
#include "converter/ConverterSettings.h"
#include "platform/Text1252.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <chrono>
#include <csignal>
#include <ctime>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

extern char** environ;

namespace {

const fs::path kProgram = fs::path(SKM_BINARY_DIR) / "bin" / "Velkorn";
const fs::path kData = fs::path(SKM_TEST_DATA_DIR) / "converter";

struct ProcessResult {
    int status = -1;
    std::string err;
    std::string out;
};

class VelkornProcess : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "home");
        fs::create_directories(dir / "work");
        fs::copy_file(kData / "Run1.F25", dir / "work" / "Run1.F25");
    }
    // Starts the program in the work folder with `args`, without a display (with
    // `qpa` as the window platform when not empty); standard error and output go to files.
    pid_t start(const std::vector<std::string>& args, const std::string& qpa = "", rlim_t fileSizeLimit = 0) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
                v.rfind("QT_QPA_PLATFORM=", 0) == 0 || v.rfind("VELKORN_HOME=", 0) == 0)
                continue;
            env.push_back(v);
        }
        env.push_back("VELKORN_HOME=" + (dir / "home").string());
        if (!qpa.empty()) env.push_back("QT_QPA_PLATFORM=" + qpa);
        std::vector<char*> envp, argv;
        for (std::string& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string program = kProgram.string();
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string errPath = (dir / "stderr.txt").string();
        const std::string outPath = (dir / "stdout.txt").string();
        const std::string work = (dir / "work").string();

        const pid_t pid = ::fork();
        if (pid == 0) {
            const int e = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int o = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (e < 0 || o < 0 || ::dup2(e, 2) < 0 || ::dup2(o, 1) < 0 || ::chdir(work.c_str()) != 0) ::_exit(126);
            if (fileSizeLimit > 0) {
                // As "ulimit -f" in a shell: the limit, and the signal's default action.
                std::signal(SIGXFSZ, SIG_DFL);
                struct rlimit limit {};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = fileSizeLimit;
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
            }
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        return pid;
    }

    // Runs the program to its end; one that has not ended within 20 seconds is stopped and
    // counts as a failure (a read of a named pipe or a device would never end).
    ProcessResult run(const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) {
        const std::string errPath = (dir / "stderr.txt").string();
        const std::string outPath = (dir / "stdout.txt").string();
        ProcessResult r;
        const pid_t pid = start(args, "", fileSizeLimit);
        int st = 0;
        bool ended = false;
        for (int i = 0; i < 2000 && !ended; ++i) {
            ended = ::waitpid(pid, &st, WNOHANG) == pid;
            if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &st, 0);
            ADD_FAILURE() << "Velkorn did not end";
        }
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        r.err = plat::readFileBytes(errPath);
        r.out = plat::readFileBytes(outPath);
        return r;
    }

    std::int32_t savedType() {
        velkorn::ConverterRunState s;
        velkorn::LoadSettings(s, dir / "home");
        return s.Settings.FileType;
    }

    skmtest::TempDir tmp;
    fs::path dir = tmp.path();
};

TEST_F(VelkornProcess, ConvertsAnF25FileToTheGolden) {
    const ProcessResult r = run({"Run1.F25,1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    ASSERT_TRUE(fs::exists(dir / "work" / "Run1cvt.DDX"));
    EXPECT_EQ(plat::readFileBytes(dir / "work" / "Run1cvt.DDX"), plat::readFileBytes(kData / "Run1cvt.golden.DDX"));
    EXPECT_EQ(savedType(), 1);
}

TEST_F(VelkornProcess, AbsolutePathAndAFolderWithADotAndAComma) {
    fs::create_directories(dir / "work" / "a.b,c");
    fs::copy_file(kData / "Run1.F25", dir / "work" / "a.b,c" / "run");
    const ProcessResult r = run({(dir / "work" / "a.b,c" / "run").string() + ",1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "work" / "a.b,c" / "runcvt.DDX"));
}

TEST_F(VelkornProcess, ThePathMayBeSplitAtItsBlanks) {
    fs::copy_file(kData / "Run1.F25", dir / "work" / "my run.F25");
    const ProcessResult r = run({"my", "run.F25,1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "work" / "my runcvt.DDX"));
}

// Every maker's reader from the command line, a hand-written file to its hand-written output.
struct Golden {
    const char* input;
    int code;
    const char* golden;
};

class VelkornProcessGolden : public VelkornProcess, public ::testing::WithParamInterface<Golden> {};

TEST_P(VelkornProcessGolden, ConvertsTheFixtureToItsGolden) {
    const Golden& g = GetParam();
    fs::copy_file(kData / g.input, dir / "work" / g.input);
    // FVO.INI gives its date of last change as the end date: 5 March 2024, noon, local time.
    std::tm tm{};
    tm.tm_year = 124;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    const auto sys = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    fs::last_write_time(dir / "work" / g.input,
                        std::chrono::time_point_cast<fs::file_time_type::duration>(std::chrono::file_clock::from_sys(sys)));
    const ProcessResult r = run({std::string(g.input) + "," + std::to_string(g.code)});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string name(g.input);
    const fs::path out = dir / "work" / (name.substr(0, name.rfind('.')) + "cvt.DDX");
    ASSERT_TRUE(fs::exists(out)) << out;
    EXPECT_EQ(plat::readFileBytes(out), plat::readFileBytes(kData / g.golden));
}

INSTANTIATE_TEST_SUITE_P(
    Readers, VelkornProcessGolden,
    ::testing::Values(Golden{"Run20.FWD", 2, "Run20cvt.golden.DDX"}, Golden{"Run20E.FWD", 2, "Run20Ecvt.golden.DDX"},
                      Golden{"CarlBro1.FWD", 3, "CarlBro1cvt.golden.DDX"}, Golden{"CB7.TXT", 4, "CB7cvt.golden.DDX"},
                      Golden{"Jils1.DAT", 6, "Jils1cvt.golden.DDX"}, Golden{"SETUP.PAR", 7, "SETUPcvt.golden.DDX"},
                      Golden{"Kuab1.FWD", 8, "Kuab1cvt.golden.DDX"}, Golden{"FVO.INI", 9, "FVOcvt.golden.DDX"},
                      Golden{"LOAD.CFG", 10, "LOADcvt.golden.DDX"}),
    [](const auto& info) {
        std::string n = info.param.input;
        for (char& c : n)
            if (c == '.') c = '_';
        return n;
    });

struct Failure {
    const char* name;
    std::string arg;
    int status;
    std::string message;
    void (*prepare)(const fs::path& work) = nullptr;
};

class VelkornProcessFailure : public VelkornProcess, public ::testing::WithParamInterface<Failure> {};

// None of these runs reads its input: an older output stays as it was.
TEST_P(VelkornProcessFailure, ExitsNonZeroWithItsMessageAndKeepsTheOlderOutput) {
    const Failure& f = GetParam();
    std::ofstream(dir / "work" / "Run1cvt.DDX") << "an older output";
    if (f.prepare) f.prepare(dir / "work");
    const ProcessResult r = run({f.arg});
    EXPECT_EQ(r.status, f.status);
    EXPECT_EQ(r.err.rfind("Velkorn: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(f.message), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(plat::readFileBytes(dir / "work" / "Run1cvt.DDX"), "an older output");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VelkornProcessFailure,
    ::testing::Values(Failure{"UnknownCode", "Run1.F25,5", 3, "Run1.F25: unknown file type"},
                      Failure{"MissingFile", "Run1.F2,1", 1, "Run1.F2: the file does not exist"},
                      Failure{"NoComma", "Run1.F25", 2, "\"Run1.F25\": no type code"},
                      Failure{"NonNumericCode", "Run1.F25,one", 2, "is not a whole number"},
                      Failure{"NotADirectory", "Run1.F25/Run1.F25,1", 1, "Run1.F25/Run1.F25: Not a directory"},
                      Failure{"NameTooLong", std::string(300, 'a') + ".F25,1", 1, ".F25: File name too long"},
                      // Inputs that are not regular files are refused before they are opened.
                      Failure{"InputIsANamedPipe", "Run1.pipe,1", 1, "Run1.pipe: not a regular file but a named pipe",
                              [](const fs::path& w) { ASSERT_EQ(::mkfifo((w / "Run1.pipe").c_str(), 0600), 0); }},
                      Failure{"InputLinksToDevZero", "Run1.zero,0", 1,
                              "Run1.zero: not a regular file but a character device",
                              [](const fs::path& w) { fs::create_symlink("/dev/zero", w / "Run1.zero"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// What holds the output's name and is not a regular file is refused and left as it is: a
// folder (also an empty one), a named pipe, a link to a device.
struct OutputInTheWay {
    const char* name;
    void (*make)(const fs::path& at);
    const char* kind;
    fs::file_type type;  // of the entry itself, afterwards
};
class VelkornOutputInTheWay : public VelkornProcess, public ::testing::WithParamInterface<OutputInTheWay> {};

TEST_P(VelkornOutputInTheWay, IsRefusedAndLeftAsItIs) {
    const fs::path out = dir / "work" / "Run1cvt.DDX";
    GetParam().make(out);
    const ProcessResult r = run({"Run1.F25,1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("Velkorn: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(": the output's name is taken by " + std::string(GetParam().kind) +
                         ", not a file; it is left as it is\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(fs::symlink_status(out).type(), GetParam().type);
}
INSTANTIATE_TEST_SUITE_P(
    Kinds, VelkornOutputInTheWay,
    ::testing::Values(
        OutputInTheWay{"EmptyFolder", [](const fs::path& at) { fs::create_directory(at); }, "a folder",
                       fs::file_type::directory},
        OutputInTheWay{"FolderWithFiles", [](const fs::path& at) { fs::create_directories(at / "busy"); }, "a folder",
                       fs::file_type::directory},
        OutputInTheWay{"NamedPipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
                       "a named pipe", fs::file_type::fifo},
        OutputInTheWay{"LinkToADevice", [](const fs::path& at) { fs::create_symlink("/dev/null", at); },
                       "a character device", fs::file_type::symlink}),
    [](const auto& info) { return std::string(info.param.name); });

// A settings file that is a named pipe does not stop the start or the end of a run: the
// conversion goes on without saved settings, and the pipe is left as it is.
TEST_F(VelkornProcess, ANamedPipeForTheSettingsDoesNotHang) {
    ASSERT_EQ(::mkfifo((dir / "home" / "Config.bag").c_str(), 0600), 0);
    const ProcessResult r = run({"Run1.F25,1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(dir / "work" / "Run1cvt.DDX"));
    EXPECT_NE(r.err.find("the settings were not saved"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("not a regular file but a named pipe"), std::string::npos) << r.err;
    EXPECT_EQ(fs::symlink_status(dir / "home" / "Config.bag").type(), fs::file_type::fifo);
}

// Another spelling of the output's name is another file, whatever it is.
TEST_F(VelkornProcess, OtherSpellingsOfTheOutputAreOtherFiles) {
    fs::create_directory(dir / "work" / "run1CVT.DDX");
    std::ofstream(dir / "work" / "RUN1cvt.ddx") << "another file";
    const ProcessResult r = run({"Run1.F25,1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(plat::readFileBytes(dir / "work" / "Run1cvt.DDX"), plat::readFileBytes(kData / "Run1cvt.golden.DDX"));
    EXPECT_TRUE(fs::is_directory(dir / "work" / "run1CVT.DDX"));
    EXPECT_EQ(plat::readFileBytes(dir / "work" / "RUN1cvt.ddx"), "another file");
}

// A run killed at any moment leaves the older output whole (or, once it is done, the new
// one whole): the older one is never removed before the new one replaces it.
TEST_F(VelkornProcess, AKilledRunLeavesTheOlderOutputWhole) {
    std::string big = plat::readFileBytes(kData / "Run1.F25");
    for (int i = 0; i < 30000; ++i) big += "1,700,100,80,60,99\r\n";  // shaped as the sample's drop records
    std::ofstream(dir / "work" / "Big.F25", std::ios::binary) << big;
    const fs::path out = dir / "work" / "Bigcvt.DDX";
    ASSERT_EQ(run({"Big.F25,1"}).status, 0);
    const std::string converted = plat::readFileBytes(out);
    ASSERT_NE(converted.find("DropData_30001"), std::string::npos);
    int killedBeforeTheEnd = 0;
    for (int delay : {0, 2, 5, 10, 20, 40, 80, 160, 320}) {
        SCOPED_TRACE(testing::Message() << "killed after " << delay << " ms");
        std::ofstream(out, std::ios::binary | std::ios::trunc) << "an older output";
        const pid_t pid = start({"Big.F25,1"});
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(pid, SIGKILL);
        int st = 0;
        ::waitpid(pid, &st, 0);
        if (WIFSIGNALED(st)) ++killedBeforeTheEnd;
        const std::string now = plat::readFileBytes(out);
        EXPECT_TRUE(now == "an older output" || now == converted) << "killed after " << delay << " ms: " << now.size()
                                                                  << " bytes";
    }
    EXPECT_GT(killedBeforeTheEnd, 0);
}

// A file-size limit below the output's size: the write fails and is reported like a full
// disk, no output and no temporary is left, and the run ends by itself.
TEST_F(VelkornProcess, AFileSizeLimitIsReportedLikeAFullDisk) {
    const ProcessResult r = run({"Run1.F25,1"}, 200);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err.rfind("Velkorn: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("Run1cvt.DDX: cannot write the output: File too large\n"), std::string::npos) << r.err;
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir / "work")) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Run1.F25"});
}

TEST_F(VelkornProcess, TheSavedDefaultTypeFollowsTheLastRun) {
    EXPECT_EQ(run({"Run1.F20,2"}).status, 1);  // a missing file, but the type is kept
    EXPECT_EQ(savedType(), 2);
    EXPECT_EQ(run({"Run1.F25,0"}).status, 1);  // not a PDDX file, but the type is kept
    EXPECT_EQ(savedType(), 0);
    EXPECT_EQ(run({"Run1.F25,5"}).status, 3);
    EXPECT_EQ(savedType(), 5);
    EXPECT_EQ(run({"Run1.F25,x"}).status, 2);
    EXPECT_EQ(savedType(), 5);  // a bad argument changes nothing
}

}  // namespace

namespace {

// Without a display the window cannot open: one line and status 2, not the toolkit's abort.
TEST_F(VelkornProcess, WithoutADisplayTheWindowEndsWithOneLine) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{""}}) {
        SCOPED_TRACE(args.empty() ? "no argument" : "an empty argument");
        const ProcessResult r = run(args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.err.rfind("Velkorn: the window cannot be opened: no display", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

// Without an argument (or with an empty one) the command-line program hands over to the
// window program, which then runs until it is closed.
TEST_F(VelkornProcess, WithoutAnArgumentTheWindowOpens) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{""}}) {
        SCOPED_TRACE(args.empty() ? "no argument" : "an empty argument");
        const pid_t pid = start(args, "offscreen");
        ASSERT_GT(pid, 0);
        const fs::path exe = "/proc/" + std::to_string(pid) + "/exe";
        bool window = false, ended = false;
        int st = 0;
        for (int i = 0; i < 600 && !window && !ended; ++i) {
            std::error_code ec;
            window = fs::read_symlink(exe, ec).filename() == "VelkornWindow";
            ended = ::waitpid(pid, &st, WNOHANG) == pid;
            if (!window && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_FALSE(ended) << "ended with status " << st << ": " << plat::readFileBytes(dir / "stderr.txt");
        EXPECT_TRUE(window);
        // The window program keeps running: it waits for the user.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(::waitpid(pid, &st, WNOHANG), 0) << plat::readFileBytes(dir / "stderr.txt");
        ::kill(pid, SIGTERM);
        ::waitpid(pid, &st, 0);
    }
}

}  // namespace
