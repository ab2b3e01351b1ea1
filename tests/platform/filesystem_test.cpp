// Atomic whole-file writes and case-insensitive name look-up.
#include "platform/FileSystem.h"
#include "platform/Text1252.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/TempDir.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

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

class WriteFailure : public FileSystemTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(WriteFailure, ThrowsNamesThePathAndLeavesNothingBehind) {
    GetParam().prepare(dir);
    const auto before = entries();
    const fs::path target = dir / GetParam().target;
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

INSTANTIATE_TEST_SUITE_P(Table, WriteFailure, ::testing::Values(
    FailCase{"DirectoryInTheWay", [](const fs::path& d) { fs::create_directory(d / "x.ini"); }, "x.ini"},
    FailCase{"MissingFolder", [](const fs::path&) {}, "nofolder/x.ini"},
    FailCase{"FolderIsAFile", [](const fs::path& d) { writeFileAtomic(d / "plain", "p"); }, "plain/x.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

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

TEST_F(FileSystemTest, FailedWriteInAReadOnlyFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    const fs::path p = dir / "ro.txt";
    writeFileAtomic(p, "old");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(writeFileAtomic(p, "new"), FileError);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(readFileBytes(p), "old");
}

TEST_F(FileSystemTest, CopyAndReadErrors) {
    writeFileAtomic(dir / "a", "bytes");
    copyFileAtomic(dir / "a", dir / "b");
    EXPECT_EQ(readFileBytes(dir / "b"), "bytes");
    EXPECT_THROW(copyFileAtomic(dir / "missing", dir / "c"), FileError);
    EXPECT_FALSE(fs::exists(dir / "c"));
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
void makeSocket(const fs::path& at) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(at.string().size(), sizeof addr.sun_path);
    std::strcpy(addr.sun_path, at.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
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
class SpecialFile : public FileSystemTest, public ::testing::WithParamInterface<SpecialCase> {};

TEST_P(SpecialFile, IsNeitherReadNorReplaced) {
    const fs::path at = dir / "f.ini";
    GetParam().make(at);
    const std::string expected = std::string("not a regular file but ") + GetParam().kind;
    try {
        readFileBytes(at);
        FAIL() << "read";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), at.string() + ": " + expected);
    }
    if (std::string(GetParam().name) == "LinkToDevZero") return;  // never write towards a device of the machine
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
INSTANTIATE_TEST_SUITE_P(Kinds, SpecialFile, ::testing::ValuesIn(kSpecial),
                         [](const auto& info) { return std::string(info.param.name); });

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
