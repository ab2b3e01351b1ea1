/*
 * Checks the file helpers against real folders built in a fresh temporary tree for each test:
 * wildcard existence checks, extension splitting, the folder picker through fake seams, the
 * listings, removal of empty interim folders, and joining a name into a folder. The TempTree
 * fixture makes the files and folders each test needs, and TearDown restores permissions so the
 * tree can be deleted.
 */
#include "calibdata/CalibState.h"
#include "calibdata/FileRoutines.h"

#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace calibdata;

namespace fs = std::filesystem;

namespace {

// A fresh temporary folder per test, removed afterwards.
class TempTree : public ::testing::Test {
protected:
    void SetUp() override { root_ = tmp_.path(); }
    // The error_code overloads keep a failing walk from throwing during teardown; the loop stops
    // at the first error.
    void TearDown() override {
        // Read-only folders of a test are made removable again.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    // Parent folders are made first, so nested names such as "drops/Drop_1_2.txt" work. The
    // default content "x" keeps the file non-empty. Returns the full path.
    fs::path file(const std::string& rel, const std::string& content = "x") {
        const fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }
    fs::path dir(const std::string& rel) {
        const fs::path p = root_ / rel;
        fs::create_directories(p);
        return p;
    }
    // Takes its argument by value and returns it sorted, for listings whose order is not fixed.
    static std::vector<std::string> sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    skmtest::TempDir tmp_;
    fs::path root_;
};

// ---- FileExists ---------------------------------------------------------------

struct ExistsCase {
    const char* pattern;  // relative to the tree; "" stands for the empty path itself
    bool expected;
};

// Lets gtest print the case in failure messages, quoted so that the empty pattern shows up as "".
void PrintTo(const ExistsCase& c, std::ostream* os) { *os << '"' << c.pattern << '"'; }

class FileExistsTable : public TempTree, public ::testing::WithParamInterface<ExistsCase> {};

TEST_P(FileExistsTable, MatchesLikeTheSearchService) {
    file("InterimCal20240307-2.DDX");
    file("drops/Drop_1_2.txt");
    file("Velkorn.exe");
    file("README");
    dir("InterimCal20240307-2");
    const ExistsCase& c = GetParam();
    // The empty pattern becomes an empty path rather than root_ / "", which would name the
    // existing tree root with a trailing separator.
    const fs::path p = std::string(c.pattern).empty() ? fs::path() : root_ / c.pattern;
    EXPECT_EQ(FileExists(p), c.expected) << c.pattern;
}

const ExistsCase kExistsCases[] = {
    ExistsCase{"InterimCal*.DDX", true}, ExistsCase{"interimcal*.ddx", true},
    ExistsCase{"InterimCal2024????" "-?.DDX", true}, ExistsCase{"InterimCal2024???.DDX", false},
    ExistsCase{"InterimCal*.ini", false}, ExistsCase{"InterimCal20240307-2", true},
    ExistsCase{"drops", true}, ExistsCase{"DROPS/drop_1_2.TXT", true}, ExistsCase{"drops/*.txt", true},
    ExistsCase{"drops/*.F25", false}, ExistsCase{"velkorn.EXE", true}, ExistsCase{"Missing.exe", false},
    ExistsCase{"README.*", true}, ExistsCase{"*.*", true}, ExistsCase{"dr*/Drop_1_2.txt", false},
    ExistsCase{"nofolder/*.txt", false}, ExistsCase{"drops/", false}, ExistsCase{"", false},
};

INSTANTIATE_TEST_SUITE_P(
    Table, FileExistsTable,
    ::testing::ValuesIn(kExistsCases),
    skmtest::CaseName());

// Many calls keep nothing open.
TEST_F(TempTree, FileExistsLeavesNothingOpen) {
    file("InterimCal20240307.DDX");
    // Counts the process's open descriptors. If /proc cannot be read, both counts come out as 0.
    auto openFiles = [] {
        std::error_code ec;
        return std::distance(fs::directory_iterator("/proc/self/fd", ec), fs::directory_iterator());
    };
    const auto before = openFiles();
    // A handle leaked by either call would show up as thousands of extra descriptors after 5000
    // rounds.
    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(FileExists(root_ / "InterimCal*.DDX"));
        ASSERT_FALSE(FileExists(root_ / "Nothing*.DDX"));
    }
    EXPECT_EQ(openFiles(), before);
}

// ---- GetFileExtension -------------------------------------------------------------

TEST(GetFileExtensionTable, TextAfterTheLastPoint) {
    struct Case {
        const char* name;
        const char* ext;
    };
    // The extension is everything after the last '.' anywhere in the string, even inside a folder
    // part ("v1.2/noext" gives "2/noext"). A name with no point comes back whole, and a trailing
    // point gives "".
    const Case table[] = {
        {"Drop_1_2.txt", "txt"},
        {"/data/FWD123.F25", "F25"},
        {"README", "README"},
        {"name.", ""},
        {"", ""},
        {"/data/v1.2/noext", "2/noext"},
        {"C:\\cal.dir\\file", "dir\\file"},
        {"archive.tar.gz", "gz"},
    };
    for (const Case& c : table) EXPECT_EQ(GetFileExtension(c.name), c.ext) << c.name;
}

// ---- BrowseForFolder ---------------------------------------------------------------

TEST(BrowseForFolderTest, AnswersOfThePicker) {
    struct Case {
        std::optional<std::string> answer;
        std::string expected;
    };
    // An empty answer gives "". Trailing NULs are cut ("/data/fwd" plus 3 NULs is 12 bytes), and a
    // trailing separator is dropped except on the bare root "/".
    const Case table[] = {
        {std::nullopt, ""},
        {std::string("/data/fwd"), "/data/fwd"},
        {std::string("/data/fwd\0\0\0", 12), "/data/fwd"},
        {std::string("/data/fwd/"), "/data/fwd"},
        {std::string("/"), "/"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.answer ? testing::PrintToString(*c.answer) : std::string("no folder chosen"));
        // A new fake per case gives each call its own answer queue and a fresh record of prompts,
        // so exactly one request is seen per call.
        plat::ScopedFakeSeams fakes;
        fakes.folders.answers.push_back(c.answer);
        EXPECT_EQ(BrowseForFolder("Select the FWD data folder"), c.expected);
        ASSERT_EQ(fakes.folders.asked.size(), 1u);
        EXPECT_EQ(fakes.folders.asked[0].title, "Select the FWD data folder");
    }
}

// ---- Listings ---------------------------------------------------------------------

TEST_F(TempTree, ListFilesStartingWithComparesCapitals) {
    file("InterimCal20240307.DDX");
    file("interimcal20240308.DDX");
    file("OldInterimCal.DDX");
    dir("InterimCalFolder");
    // Only files whose names start with the filter in the same capitals are listed, and folders
    // are not. A missing folder throws here, while ListSubFolders returns an empty list.
    EXPECT_EQ(ListFilesStartingWith(root_, "InterimCal"), std::vector<std::string>{"InterimCal20240307.DDX"});
    const fs::path empty = dir("empty");
    EXPECT_TRUE(ListFilesStartingWith(empty, "InterimCal").empty());
    EXPECT_THROW(ListFilesStartingWith(root_ / "missing", "InterimCal"), plat::FileError);
}

TEST_F(TempTree, ListSubFoldersKeepsNamesHoldingTheFilter) {
    dir("InterimCal20240307");
    dir("OldInterimCal");
    dir("interimcal-lower");
    dir("Other");
    file("InterimCal20240307.DDX");
    // The filter may stand anywhere in the name but must match capitals, and files are skipped.
    // The empty filter lists all four folders.
    EXPECT_EQ(sorted(ListSubFolders(root_, "InterimCal")), (std::vector<std::string>{"InterimCal20240307", "OldInterimCal"}));
    EXPECT_EQ(ListSubFolders(root_, "").size(), 4u);
    EXPECT_TRUE(ListSubFolders(root_ / "missing", "").empty());
}

TEST_F(TempTree, ListFilesFirstEntryIsEmptyWhenNothingMatches) {
    const fs::path empty = dir("empty");
    // No match yields a list holding one empty string, not an empty list. A filter in other
    // capitals finds nothing.
    EXPECT_EQ(ListFiles(empty, ""), std::vector<std::string>{""});
    file("cal/Drop_1_1.txt");
    file("cal/Report.txt");
    dir("cal/sub");
    EXPECT_EQ(sorted(ListFiles(root_ / "cal", "")), (std::vector<std::string>{"Drop_1_1.txt", "Report.txt"}));
    EXPECT_EQ(ListFiles(root_ / "cal", "Drop"), std::vector<std::string>{"Drop_1_1.txt"});
    EXPECT_EQ(ListFiles(root_ / "cal", "drop"), std::vector<std::string>{""});
    EXPECT_THROW(ListFiles(root_ / "missing", ""), plat::FileError);
}

// ---- CleanupEmptyInterimFolders ---------------------------------------------------

TEST_F(TempTree, CleanupRemovesOnlyEmptyInterimFolders) {
    auto state = std::make_unique<CalibState>();
    state->ProgramFolder = root_;
    dir("InterimCal20240307-3");             // empty, with a counter: removed
    dir("OldInterimCal");                    // empty, name holds it later: removed
    file("InterimCal20240301/Drop_1_1.txt");  // holds a drop file: kept
    dir("InterimCal20240302/sub");           // holds only a subfolder: kept
    const fs::path readOnly = dir("InterimCal20240303");  // empty but read-only: kept
    // Dropping every write bit should keep this empty folder; TearDown adds the owner's bits back
    // so the tree can be deleted.
    fs::permissions(readOnly, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    dir("Other");                            // not an interim folder: kept
    dir("interimcal20240304");               // other capitals: not an interim folder
    dir("InterimCal20240309");               // empty: removed, after the ones that stay
    const fs::path target = dir("elsewhere/InterimTarget");
    // The link's name holds "InterimCal" and its target is empty, yet neither the link nor the
    // target may be touched.
    fs::create_directory_symlink(target, root_ / "InterimCalLink");  // a link: left alone
    file("InterimCal20240307.DDX");

    // Expected rule: an entry goes only if it is a real folder, its name holds "InterimCal" in
    // these capitals, it is empty and it is writable.
    CleanupEmptyInterimFolders(*state);

    EXPECT_FALSE(fs::exists(root_ / "InterimCal20240307-3"));
    EXPECT_FALSE(fs::exists(root_ / "OldInterimCal"));
    EXPECT_FALSE(fs::exists(root_ / "InterimCal20240309"));
    EXPECT_TRUE(fs::exists(root_ / "InterimCal20240301/Drop_1_1.txt"));
    EXPECT_TRUE(fs::exists(root_ / "InterimCal20240302/sub"));
    EXPECT_TRUE(fs::exists(readOnly));
    EXPECT_TRUE(fs::exists(root_ / "Other"));
    EXPECT_TRUE(fs::exists(root_ / "interimcal20240304"));
    EXPECT_TRUE(fs::is_symlink(root_ / "InterimCalLink"));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_TRUE(fs::exists(root_ / "InterimCal20240307.DDX"));
}

TEST_F(TempTree, CleanupWithoutInterimFoldersOrProgramFolderDoesNothing) {
    auto state = std::make_unique<CalibState>();
    // No program folder given: the working folder is never cleaned.
    const fs::path cwd = fs::current_path();
    dir("InterimCalHere");
    // The cleanup runs from inside the tree so a fallback to the working folder would be caught.
    // The folder is switched back before the checks so later tests run from where they started.
    fs::current_path(root_);
    CleanupEmptyInterimFolders(*state);
    fs::current_path(cwd);
    EXPECT_TRUE(fs::exists(root_ / "InterimCalHere"));
    state->ProgramFolder = root_ / "missing";
    EXPECT_NO_THROW(CleanupEmptyInterimFolders(*state));
    state->ProgramFolder = root_;
    dir("Other");
    CleanupEmptyInterimFolders(*state);
    EXPECT_TRUE(fs::exists(root_ / "Other"));
}

// ---- PathInFolder -----------------------------------------------------------------

TEST_F(TempTree, PathInFolderKeepsNamesInsideTheFolder) {
    file("InterimCal20240307.DDX");
    // An existing file matched without regard to capitals comes back in its on-disk spelling; a
    // new name is joined as given.
    EXPECT_EQ(PathInFolder(root_, "InterimCal20240307.DDX"), root_ / "InterimCal20240307.DDX");
    EXPECT_EQ(PathInFolder(root_, "interimcal20240307.ddx"), root_ / "InterimCal20240307.DDX");
    EXPECT_EQ(PathInFolder(root_, "New.DDX"), root_ / "New.DDX");
    // Refused: the empty and dot names, any separator of either style, absolute paths, NUL,
    // blank-only names and control characters.
    const std::string bad[] = {"", ".", "..", "../escape.DDX", "sub/name.DDX", "..\\escape.DDX", "/etc/passwd",
                               std::string("a\0b", 3), "   ", "tab\tname", "line\nbreak", "del\x7f"};
    for (const std::string& name : bad) {
        try {
            PathInFolder(root_, name);
            ADD_FAILURE() << "accepted " << name;
        } catch (const std::invalid_argument& e) {
            // The refusal must name the folder it was asked about.
            EXPECT_NE(std::string(e.what()).find(root_.string()), std::string::npos) << e.what();
        }
    }
}

}  // namespace
