// Atomic whole-file writes and case-insensitive name look-up.
#include "platform/FileSystem.h"
#include "platform/Text1252.h"

#include <gtest/gtest.h>

#include "tests/support/CaseRows.h"

#include <cstring>

#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace plat;
namespace fs = std::filesystem;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    skmtest::TempDir tmp;
    // Entries of the folder other than the ones named: a left-over temporary shows here.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir = tmp.path();
};

TEST_F(FileSystemTest, WriteCreatesAndReplaces) {
    const fs::path p = dir / "f.txt";
    writeFileAtomic(p, "first");
    EXPECT_EQ(readFileBytes(p), "first");
    writeFileAtomic(p, std::string("sec\0ond\r\n", 9));
    EXPECT_EQ(readFileBytes(p), std::string("sec\0ond\r\n", 9));
    writeFileAtomic(p, "");
    EXPECT_EQ(readFileBytes(p), "");
    EXPECT_EQ(entries(), std::vector<std::string>{"f.txt"});
}

TEST_F(FileSystemTest, WriteKeepsTheModeOfTheReplacedFile) {
    const fs::path p = dir / "m.txt";
    writeFileAtomic(p, "a");
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    writeFileAtomic(p, "b");
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileSystemTest, WriteThroughASymlinkReplacesTheTarget) {
    writeFileAtomic(dir / "real.txt", "old");
    fs::create_symlink("real.txt", dir / "link.txt");
    writeFileAtomic(dir / "link.txt", "new");
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(readFileBytes(dir / "real.txt"), "new");
}

struct FailCase {
    const char* name;
    void (*prepare)(const fs::path& dir);
    const char* target;  // relative to dir
};

// The fixture of the tables of this file (see skmtest::Rows), one type for all of them.
class FileSystemRows : public FileSystemTest, public ::testing::WithParamInterface<skmtest::CaseRow> {};

using WriteFailure = FileSystemRows;

TEST_P(WriteFailure, ThrowsNamesThePathAndLeavesNothingBehind) {
    skmtest::caseOf<FailCase>().prepare(dir);
    const auto before = entries();
    const fs::path target = dir / skmtest::caseOf<FailCase>().target;
    try {
        writeFileAtomic(target, "data");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), target);
        EXPECT_EQ(std::string(e.what()), target.string() + ": " + e.description());
        EXPECT_FALSE(e.description().empty());
    }
    EXPECT_EQ(entries(), before);
}

const FailCase kFailCases[] = {
    FailCase{"DirectoryInTheWay", [](const fs::path& d) { fs::create_directory(d / "x.ini"); }, "x.ini"},
    FailCase{"MissingFolder", [](const fs::path&) {}, "nofolder/x.ini"},
    FailCase{"FolderIsAFile", [](const fs::path& d) { writeFileAtomic(d / "plain", "p"); }, "plain/x.ini"}};

INSTANTIATE_TEST_SUITE_P(Table, WriteFailure, skmtest::rowsOf(kFailCases), skmtest::caseName<FailCase>);

TEST_F(FileSystemTest, FailedWriteLeavesTheOldFileIntact) {
    const fs::path p = dir / "keep.ini";
    writeFileAtomic(p, "old contents");
    // A file size limit makes the write itself fail part-way, for any user.
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(writeFileAtomic(p, "new contents that do not fit"), FileError);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(readFileBytes(p), "old contents");
    EXPECT_EQ(entries(), std::vector<std::string>{"keep.ini"});
}

// A program that ignores the file-size signal (as both programs do from the start) sees a
// write beyond the limit fail with its error, like a full disk, and the temporary removed;
// the signal does not end it.
TEST_F(FileSystemTest, AWriteBeyondTheFileSizeLimitFailsWithoutEndingTheProgram) {
    const fs::path p = dir / "big.ini";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);  // as a shell starts a program
        ignoreFileSizeSignal();
        struct rlimit small {};
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 16;
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(3);
        try {
            writeFileAtomic(p, std::string(100, 'x'));
        } catch (const FileError& e) {
            ::_exit(e.description() == std::strerror(EFBIG) ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(entries().empty());
}

// A rename moves and replaces only what the atomic write would replace: never a file marked
// read-only (as source or target) and never anything but a regular file.
TEST_F(FileSystemTest, RenameRefusesWhatAWriteWouldRefuse) {
    struct Case {
        const char* what;
        void (*arrange)(const fs::path& from, const fs::path& to);
        bool moved;
    } cases[] = {
        {"no target", [](const fs::path&, const fs::path&) {}, true},
        {"a writable target", [](const fs::path&, const fs::path& to) { writeFileAtomic(to, "old"); }, true},
        {"a read-only target",
         [](const fs::path&, const fs::path& to) {
             writeFileAtomic(to, "old");
             fs::permissions(to, fs::perms::owner_read);
         },
         false},
        {"a read-only source", [](const fs::path& from, const fs::path&) { fs::permissions(from, fs::perms::owner_read); },
         false},
        {"a folder as target", [](const fs::path&, const fs::path& to) { fs::create_directory(to); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path from = dir / "InterimCal.DDX", to = dir / "Record.ddx";
        writeFileAtomic(from, "new");
        c.arrange(from, to);
        const bool hadTarget = fs::exists(to);
        if (c.moved) {
            EXPECT_NO_THROW(renameFile(from, to));
            EXPECT_FALSE(fs::exists(from));
            EXPECT_EQ(readFileBytes(to), "new");
        } else {
            EXPECT_THROW(renameFile(from, to), FileError);
            EXPECT_EQ(readFileBytes(from), "new");
            if (hadTarget && fs::is_regular_file(to)) {
                EXPECT_EQ(readFileBytes(to), "old");
            }
        }
        for (const fs::path& p : {from, to}) {
            if (fs::exists(p)) fs::permissions(p, fs::perms::owner_all, fs::perm_options::add);
            fs::remove_all(p);
        }
    }
}

// Every name the system allows can be written: the temporary's name is shortened where the
// final name leaves it no room, also in the middle of a letter written in several bytes.
TEST_F(FileSystemTest, NamesUpToTheSystemsLimitAreWritten) {
    for (std::size_t length : {200u, 230u, 236u, 250u, 255u}) {
        for (const std::string letter : {"a", "\xc3\xa4", "\xe2\x82\xac"}) {
            SCOPED_TRACE(testing::Message() << length << " bytes of " << testing::PrintToString(letter));
            std::string name;
            while (name.size() + letter.size() <= length) name += letter;
            name.resize(name.size() + (length - name.size()), 'b');
            const fs::path p = dir / name;
            ASSERT_NO_THROW(writeFileAtomic(p, "old")) << length;
            ASSERT_NO_THROW(writeFileAtomic(p, "new")) << length;
            EXPECT_EQ(readFileBytes(p), "new");
            EXPECT_EQ(entries(), std::vector<std::string>{name});
            fs::remove(p);
        }
    }
    EXPECT_THROW(writeFileAtomic(dir / std::string(256, 'a'), "x"), FileError);
    EXPECT_TRUE(entries().empty());
}

// Root may write into any folder: run as root, the write is done as an ordinary user who
// owns the folder and the file.
TEST_F(FileSystemTest, FailedWriteInAReadOnlyFolder) {
    const fs::path p = dir / "ro.txt";
    writeFileAtomic(p, "old");
    {
        skmtest::Unprivileged user(dir, {p});
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_THROW(writeFileAtomic(p, "new"), FileError);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    }
    EXPECT_EQ(readFileBytes(p), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"ro.txt"});
}

// A file marked read-only (no write permission for its owner) is refused by every write,
// whoever runs the program (root included); the file keeps its bytes and no temporary stays.
struct ModeCase {
    fs::perms perms;
    bool refused;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << "mode " << std::oct << static_cast<unsigned>(c.perms) << std::dec; }
using ReadOnlyFile = FileSystemRows;

TEST_P(ReadOnlyFile, IsRefusedByModeWhoeverWrites) {
    const fs::path p = dir / "Config.bag";
    writeFileAtomic(p, "old");
    fs::permissions(p, skmtest::caseOf<ModeCase>().perms);
    const fs::path source = dir / "source";
    std::ofstream(source) << "copied";
    if (skmtest::caseOf<ModeCase>().refused) {
        try {
            writeFileAtomic(p, "new");
            ADD_FAILURE() << "a read-only file was replaced";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), p.string() + ": Permission denied");
        }
        EXPECT_THROW(copyFileAtomic(source, p), FileError);
        EXPECT_EQ(readFileBytes(p), "old");
        EXPECT_EQ((fs::status(p).permissions() & fs::perms::all), skmtest::caseOf<ModeCase>().perms);
    } else {
        writeFileAtomic(p, "new");
        EXPECT_EQ(readFileBytes(p), "new");
    }
    fs::remove(source);
    EXPECT_EQ(entries(), std::vector<std::string>{"Config.bag"});
}

const ModeCase kModeCases[] = {
    ModeCase{fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, true},
    ModeCase{fs::perms::owner_read, true},
    ModeCase{fs::perms::none, true},
    // Others may write, the owner may not: still marked read-only.
    ModeCase{fs::perms::owner_read | fs::perms::group_write | fs::perms::others_write, true},
    ModeCase{fs::perms::owner_read | fs::perms::owner_write, false},
    ModeCase{fs::perms::owner_write, false}};

INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyFile, skmtest::rowsOf(kModeCases));

// A link to a read-only file is refused like the file itself.
TEST_F(FileSystemTest, LinkToAReadOnlyFileIsRefused) {
    const fs::path target = dir / "target.ddx";
    writeFileAtomic(target, "old");
    fs::permissions(target, fs::perms::owner_read);
    fs::create_symlink("target.ddx", dir / "link.ddx");
    EXPECT_THROW(writeFileAtomic(dir / "link.ddx", "new"), FileError);
    EXPECT_EQ(readFileBytes(target), "old");
    EXPECT_TRUE(fs::is_symlink(dir / "link.ddx"));
}

TEST_F(FileSystemTest, CopyAndReadErrors) {
    writeFileAtomic(dir / "a", "bytes");
    copyFileAtomic(dir / "a", dir / "b");
    EXPECT_EQ(readFileBytes(dir / "b"), "bytes");
    EXPECT_THROW(copyFileAtomic(dir / "missing", dir / "c"), FileError);
    EXPECT_FALSE(fs::exists(dir / "c"));
    // A file of several pieces, every byte value in it, comes over byte for byte, over an
    // older and longer copy.
    std::string big;
    for (int i = 0; i < 200001; ++i) big += static_cast<char>((i * 7 + i / 256) & 0xFF);
    writeFileAtomic(dir / "big", big);
    writeFileAtomic(dir / "b", big + big);
    copyFileAtomic(dir / "big", dir / "b");
    EXPECT_TRUE(readFileBytes(dir / "b") == big);
    // A source that cannot be read is named, and nothing is left beside the target.
    try {
        copyFileAtomic(dir / "missing", dir / "b");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), (dir / "missing").string() + ": No such file or directory");
    }
    EXPECT_THROW(copyFileAtomic(dir, dir / "b"), FileError);
    EXPECT_TRUE(readFileBytes(dir / "b") == big);
    EXPECT_EQ(entries(), (std::vector<std::string>{"a", "b", "big"}));
    // From another file system (memory-backed, where the machine has one), where the kernel
    // does not copy between the two: the copy goes through a buffer, as whole.
    const fs::path otherFs = "/dev/shm";
    std::error_code ec;
    if (fs::is_directory(otherFs, ec) && ::access(otherFs.c_str(), W_OK) == 0) {
        const fs::path elsewhere = otherFs / ("skm-copy-" + std::to_string(::getpid()));
        writeFileAtomic(elsewhere, big + "end");
        copyFileAtomic(elsewhere, dir / "b");
        fs::remove(elsewhere, ec);
        EXPECT_TRUE(readFileBytes(dir / "b") == big + "end");
    }
    try {
        readFileBytes(dir / "missing");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), (dir / "missing").string() + ": No such file or directory");
    }
    EXPECT_THROW(readFileBytes(dir), FileError);
    EXPECT_THROW(readTextLines(dir / "missing"), FileError);
}

// What is not a regular file is refused before it is opened: a named pipe would wait for a
// writer for ever, a device such as /dev/zero would never end.
struct SpecialCase {
    const char* name;
    void (*make)(const fs::path& at);
    const char* kind;
};
// A socket's address holds about 108 bytes, less than a deep temporary folder's path: the
// socket is bound through a short name of its folder (the folder's descriptor as the
// process sees it), so that it lies at `at` wherever the tests run.
void makeSocket(const fs::path& at) {
    const int folder = ::open(at.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const std::string shortName = "/proc/self/fd/" + std::to_string(folder) + "/" + at.filename().string();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(shortName.size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, shortName.c_str());
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    ::close(fd);
    ::close(folder);
    ASSERT_EQ(bound, 0) << std::strerror(errno);
    struct stat st {};
    ASSERT_EQ(::lstat(at.c_str(), &st), 0);
    ASSERT_TRUE(S_ISSOCK(st.st_mode));
}
const SpecialCase kSpecial[] = {
    {"NamedPipe", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "a named pipe"},
    {"LinkToANamedPipe",
     [](const fs::path& at) {
         ASSERT_EQ(::mkfifo((at.parent_path() / "pipe").c_str(), 0600), 0);
         fs::create_symlink("pipe", at);
     },
     "a named pipe"},
    {"LinkToDevZero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }, "a character device"},
    {"Socket", makeSocket, "a socket"},
};
using SpecialFile = FileSystemRows;

TEST_P(SpecialFile, IsNeitherReadNorReplaced) {
    const fs::path at = dir / "f.ini";
    skmtest::caseOf<SpecialCase>().make(at);
    const std::string expected = std::string("not a regular file but ") + skmtest::caseOf<SpecialCase>().kind;
    try {
        readFileBytes(at);
        FAIL() << "read";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), at.string() + ": " + expected);
    }
    if (std::string(skmtest::caseOf<SpecialCase>().name) == "LinkToDevZero") return;  // never write towards a device of the machine
    const auto before = entries();
    try {
        writeFileAtomic(at, "data");
        FAIL() << "written";
    } catch (const FileError& e) {
        EXPECT_EQ(e.description(), expected);
    }
    EXPECT_EQ(entries(), before);
    EXPECT_FALSE(fs::is_regular_file(at));
}
INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFile, skmtest::rowsOf(kSpecial), skmtest::caseName<SpecialCase>);

// A program killed in the middle of a write leaves its temporary file behind; the next
// write of the same file removes it. A temporary of a process that still runs is a write
// in progress and stays.
TEST_F(FileSystemTest, TheNextWriteRemovesTemporariesOfKilledWriters) {
    const fs::path p = dir / "big.ddx";
    const std::string bytes(4 << 20, 'x');
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) writeFileAtomic(p, bytes);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
        ::kill(child, SIGKILL);
        int st = 0;
        ::waitpid(child, &st, 0);
    }
    // A write in progress of a live process (this one's parent stands in for it).
    const std::string live = "." + p.filename().string() + ".tmp-" + std::to_string(::getppid()) + "-1-0";
    writeFileAtomic(dir / live, "in progress");
    writeFileAtomic(p, "final");
    EXPECT_EQ(readFileBytes(p), "final");
    EXPECT_EQ(entries(), (std::vector<std::string>{live, "big.ddx"}));
}

// A process id that no longer runs: a child that has ended and been reaped.
pid_t deadPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int st = 0;
    ::waitpid(child, &st, 0);
    return child;
}

// Temporaries of killed writers of any name are removed by the next write into their
// folder and by removeStaleTemporaries (what the programs run at start); everything else
// stays: a live writer's temporary, names that only resemble ours, a folder of that name.
TEST_F(FileSystemTest, WritesIntoAFolderRemoveEveryTemporaryOfAGoneWriter) {
    const std::string dead = std::to_string(deadPid());
    const std::string live = std::to_string(::getppid());
    struct Entry {
        std::string name;
        bool ours;   // named as writeFileAtomic names its temporaries
        bool stale;  // and its writer is gone
    };
    const std::vector<Entry> table = {
        {".InterimCal20261214.DDX.tmp-" + dead + "-77-0", true, true},
        {".Config.bag.tmp-" + dead + "-1-12", true, true},
        {".a.tmp-1-2-3.tmp-" + dead + "-4-5", true, true},
        {".History.ini.tmp-" + live + "-1-0", true, false},
        {".History.ini.tmp-" + std::to_string(::getpid()) + "-1-0", true, false},
        {"Config.bag.tmp-" + dead + "-1-0", false, false},
        {".Config.bag.tmp-" + dead + "-1", false, false},
        {".Config.bag.tmp-" + dead + "-x-0", false, false},
        {".Config.bag.tmp-" + dead + "-1-0.bak", false, false},
        {".print-abc.pdf", false, false},
        {"Lauf1.F25", false, false},
    };
    for (bool byWrite : {true, false}) {
        SCOPED_TRACE(byWrite ? "by a write" : "by a cleaning");
        for (const Entry& e : table) std::ofstream(dir / e.name) << "x";
        const fs::path folderLikeATemp = dir / (".Dir.tmp-" + dead + "-1-0");
        fs::create_directory(folderLikeATemp);
        if (byWrite)
            writeFileAtomic(dir / "other.txt", "bytes");
        else
            EXPECT_EQ(removeStaleTemporaries(dir), 3u);
        for (const Entry& e : table) {
            EXPECT_EQ(fs::exists(dir / e.name), !e.stale) << e.name << (byWrite ? " (write)" : " (start)");
            EXPECT_EQ(isTemporaryName(e.name), e.ours) << e.name;
        }
        EXPECT_TRUE(fs::is_directory(folderLikeATemp));
        fs::remove_all(dir);
        fs::create_directory(dir);
    }
    EXPECT_EQ(removeStaleTemporaries(dir / "missing"), 0u);
}

TEST_F(FileSystemTest, FindNoCase) {
    writeFileAtomic(dir / "cvt.DDX", "1");
    writeFileAtomic(dir / "Other.Ini", "2");
    EXPECT_EQ(findNoCase(dir, "cvt.DDX"), dir / "cvt.DDX");
    EXPECT_EQ(findNoCase(dir, "CVT.ddx"), dir / "cvt.DDX");
    EXPECT_EQ(findNoCase(dir, "other.ini"), dir / "Other.Ini");
    EXPECT_EQ(findNoCase(dir, "none.ini"), std::nullopt);
    EXPECT_EQ(findNoCase(dir, ""), std::nullopt);
    EXPECT_EQ(findNoCase(dir / "nofolder", "x"), std::nullopt);
    // An exact spelling wins over another one that differs only in case.
    writeFileAtomic(dir / "cvt.ddx", "3");
    EXPECT_EQ(findNoCase(dir, "cvt.ddx"), dir / "cvt.ddx");
    EXPECT_EQ(findNoCase(dir, "cvt.DDX"), dir / "cvt.DDX");
    EXPECT_EQ(findNoCase(dir, "CVT.Ddx"), dir / "cvt.DDX");  // smallest spelling, whatever the listing order
}

TEST_F(FileSystemTest, ResolveNoCase) {
    fs::create_directories(dir / "Data" / "Sub");
    writeFileAtomic(dir / "Data" / "Sub" / "File.TXT", "x");
    EXPECT_EQ(resolveNoCase(dir / "Data", "data.bin"), dir / "Data" / "data.bin");
    EXPECT_EQ(resolveNoCase(dir / "Data", "SUB"), dir / "Data" / "Sub");
    EXPECT_EQ(resolvePathNoCase(dir / "data" / "sub" / "file.txt"), dir / "Data" / "Sub" / "File.TXT");
    EXPECT_EQ(resolvePathNoCase(dir / "DATA" / "new" / "file.txt"), dir / "Data" / "new" / "file.txt");
    EXPECT_EQ(resolvePathNoCase(dir / "Data" / "Sub" / "File.TXT"), dir / "Data" / "Sub" / "File.TXT");
}

}  // namespace
