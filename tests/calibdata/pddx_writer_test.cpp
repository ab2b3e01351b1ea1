/*
 * Tests how WritePDDXFile puts PDDXText of a data set on disk and how it reports failure. The fake
 * seams catch message boxes, so each test can check that a success asks nothing and that a failure
 * shows one box. That box reads "Unable to create PDDX file:", the path and the system's
 * description, joined by CR-LF, under the app title. In the failure cases the file already on disk
 * is left byte for byte as it was.
 */
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXWriter.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>

using namespace calibdata;

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so the CR-LF line ends compare byte for byte with PDDXText.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class PDDXWriter : public ::testing::Test {
protected:
    // The app title set here is the title the failure box must carry.
    void SetUp() override { plat::setAppTitle("Skellmar"); }
    skmtest::TempDir tmp_;
    // This member is bound to tmp_'s path, so tmp_ must stay declared above it and be built first.
    const fs::path& dir_ = tmp_.path();
    // Records message box requests in box.asked instead of showing them.
    plat::ScopedFakeSeams fakes_;
};

TEST_F(PDDXWriter, WritesTheTextOfTheDataSet) {
    PDDXFile f;
    f.AddTestLocation(0).AddDropData(0).setValue("1,2,3");
    const fs::path p = dir_ / "out.ddx";
    WritePDDXFile(f, p.string());
    EXPECT_EQ(slurp(p), PDDXText(f));
    EXPECT_TRUE(fakes_.box.asked.empty());
}

TEST_F(PDDXWriter, EmptyPathDoesNothing) {
    PDDXFile f;
    WritePDDXFile(f, "");
    EXPECT_TRUE(fakes_.box.asked.empty());
    // An empty path creates no file and shows no message.
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PDDXWriter, ExistingFileInAnotherCaseIsReplacedUnderItsSpelling) {
    std::ofstream(dir_ / "Cvt.DDX") << "old";
    PDDXFile f;
    WritePDDXFile(f, (dir_ / "cvt.ddx").string());
    EXPECT_EQ(slurp(dir_ / "Cvt.DDX"), PDDXText(f));
    // On a file system that ignores case, both names point to one file; otherwise cvt.ddx must not
    // have been created next to Cvt.DDX.
    EXPECT_FALSE(fs::exists(dir_ / "cvt.ddx") && !fs::equivalent(dir_ / "cvt.ddx", dir_ / "Cvt.DDX"));
}

TEST_F(PDDXWriter, MissingFolderShowsTheMessageWordForWord) {
    // Gets the system's description for a path in a missing folder from writeFileAtomic, so the
    // box text can be checked word for word.
    const std::string path = (dir_ / "no such folder" / "x.ddx").string();
    std::string description;
    try {
        plat::writeFileAtomic(path, "x");
    } catch (const plat::FileError& e) {
        description = e.description();
    }
    ASSERT_FALSE(description.empty());

    PDDXFile f;
    WritePDDXFile(f, path);
    ASSERT_EQ(fakes_.box.asked.size(), 1u);
    const plat::MessageBoxRequest& m = fakes_.box.asked[0];
    // The three parts are joined by CR-LF: the fixed text, the path, then the description.
    EXPECT_EQ(m.text, "Unable to create PDDX file:\r\n" + path + "\r\n" + description);
    EXPECT_EQ(m.title, "Skellmar");
    EXPECT_EQ(m.buttons, plat::vbOKOnly);
    EXPECT_EQ(m.icon, plat::vbNoIcon);
    EXPECT_FALSE(m.helpButton);
    EXPECT_FALSE(fs::exists(path));
}

// A write that fails half-way (here: the process may not write files beyond 64 bytes)
// keeps the old file as it was, where the old writer left it truncated.
TEST_F(PDDXWriter, FailedWriteKeepsTheOldFile) {
    const fs::path p = dir_ / "keep.ddx";
    const std::string old = "[Units]\r\nLoadUnits = kN\r\n\r\n";
    std::ofstream(p, std::ios::binary) << old;

    PDDXFile f;  // its text is longer than the limit below
    f.AddTestLocation(0).Elements()["TestComment"].setValue(std::string(200, 'c'));

    // Limits the process to 64-byte files so the write fails part-way, and ignores SIGXFSZ so that
    // going past the limit returns an error instead of ending the test process.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    WritePDDXFile(f, p.string());
    // The limit and the handler are put back right after the write, before any check writes to
    // disk.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(slurp(p), old);
    ASSERT_EQ(fakes_.box.asked.size(), 1u);
    const std::string& text = fakes_.box.asked[0].text;
    const std::string head = "Unable to create PDDX file:\r\n" + p.string() + "\r\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_GT(text.size(), head.size());  // the system's description follows
    // No temporary file is left behind.
    std::size_t entries = 0;
    // Exactly one entry means only keep.ddx remains in the folder.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 1u);
}

// A file marked read-only is not replaced, whoever runs the program: the message names
// the file and the cause.
TEST_F(PDDXWriter, ReadOnlyFileIsKeptAndReported) {
    const fs::path p = dir_ / "keep.ddx";
    const std::string old = "[Units]\r\nLoadUnits = kN\r\n\r\n";
    std::ofstream(p, std::ios::binary) << old;
    // Leaves only read permission, so opening the file for writing is refused and the expected
    // description is "Permission denied".
    fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
    PDDXFile f;
    WritePDDXFile(f, p.string());
    EXPECT_EQ(slurp(p), old);
    ASSERT_EQ(fakes_.box.asked.size(), 1u);
    EXPECT_EQ(fakes_.box.asked[0].text, "Unable to create PDDX file:\r\n" + p.string() + "\r\nPermission denied");
}

}  // namespace
