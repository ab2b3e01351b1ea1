// The start page's list of interim calibrations: which files are listed, their keys, the
// confirmation texts, the next free name of a day and the deletion of a calibration.
#include "shell/InterimList.h"
#include "tests/support/KeyGivenAgain.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <tuple>

namespace fs = std::filesystem;
using namespace shell;

namespace {

void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string interimText(const std::string& endDate, const std::string& owner, const std::string& serial) {
    return "[Operations Information]\r\nStartDate=01-Mar-2005\r\nEndDate=" + endDate +
           "\r\n[Device Information]\r\nDeviceOwner=" + owner + "\r\nDeviceSerialNumber=" + serial + "\r\n";
}

TEST(InterimList, Headings) {
    EXPECT_EQ(InterimGridHeadings(), (std::vector<std::string>{"Interim File Name         ", "       Date       ",
                                                              "  FWD Owner  ", "  FWD Serial Number   "}));
}

TEST(InterimList, WhichNamesAreInterimFiles) {
    struct Case { const char* name; bool want; };
    const Case cases[] = {
        {"InterimCal20050301.DDX", true},     {"InterimCal20050301-2.ddx", true}, {"InterimCal.DDX", true},
        {"InterimCal20050301.bak", false},    {"InterimCal20050301.DDX.bak", false},
        {"interimcal20050301.DDX", false},    {"InterimCal20050301", false},       {"Other.DDX", false},
        {"InterimCal", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsInterimFileName(c.name), c.want) << c.name;
}

TEST(InterimList, ListsOnlyCalibrationFilesSortedWithTheirKeys) {
    skmtest::TempDir dir;
    write(dir.path() / "InterimCal20050302.DDX", interimText("02-Mar-2005", "", "8002-77"));
    write(dir.path() / "InterimCal20050301.DDX", interimText("01-Mar-2005", "State DOT", "8002-12"));
    write(dir.path() / "InterimCal20050301.bak", interimText("28-Feb-2005", "Old", "1"));
    write(dir.path() / "interimcal20050303.DDX", interimText("03-Mar-2005", "Lower", "2"));
    write(dir.path() / "InterimCal20050301" / "InterimCal.DDX", "x");  // the folder is not a file
    fs::create_directories(dir.path() / "InterimCal20050304.DDX");      // a folder with a file's name

    const std::vector<InterimRow> rows = ListInterimCalibrations(dir);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (InterimRow{"InterimCal20050301.DDX", "01-Mar-2005", "State DOT", "8002-12"}));
    // An empty owner leaves its cell empty and the serial number in its own column.
    EXPECT_EQ(rows[1], (InterimRow{"InterimCal20050302.DDX", "02-Mar-2005", "", "8002-77"}));
}

TEST(InterimList, ExistenceTestIgnoresCaseWhileTheListDoesNot) {
    skmtest::TempDir dir;
    EXPECT_FALSE(AnyInterimFile(dir));
    write(dir.path() / "InterimCal20050301.bak", "x");
    EXPECT_FALSE(AnyInterimFile(dir));
    write(dir.path() / "interimcal20050301.DDX", interimText("01-Mar-2005", "A", "B"));
    EXPECT_TRUE(AnyInterimFile(dir));
    EXPECT_TRUE(ListInterimFiles(dir).empty());
    EXPECT_TRUE(ListInterimFiles(dir.path() / "missing").empty());
    EXPECT_FALSE(AnyInterimFile(fs::path()));
}

TEST(InterimList, ValuesAreCutAndAMissingFileGivesEmptyValues) {
    skmtest::TempDir dir;
    write(dir.path() / "InterimCal20050301.DDX", interimText(std::string(300, 'd'), std::string(1200, 'o'), "S"));
    const InterimRow full = ReadInterimRow(dir, "InterimCal20050301.DDX");
    EXPECT_EQ(full.endDate.size(), 300u);
    EXPECT_EQ(full.owner.size(), 999u);
    const InterimRow shortRow = ReadInterimRow(dir, "InterimCal20050301.DDX", 254);
    EXPECT_EQ(shortRow.endDate.size(), 254u);
    EXPECT_EQ(shortRow.owner.size(), 254u);
    // A file gone since the list was made: empty values, and the system's reason why.
    const InterimRow gone = ReadInterimRow(dir, "InterimCal19990101.DDX");
    EXPECT_EQ(gone, (InterimRow{"InterimCal19990101.DDX", "", "", "", "No such file or directory"}));
    EXPECT_EQ(UnreadableInterimText(dir.path() / gone.fileName, gone),
              "Cannot read the interim calibration file\r\n" + (dir.path() / gone.fileName).string() +
                  "\r\n\r\nNo such file or directory\r\n\r\nIt cannot be continued as it is: mend the file and "
                  "open it again, or delete it with \"Delete Interim Calibration\".");
}

// A file that gives a key twice with two values (in the same or another case of its name, a
// key the list shows or not) is listed as one that cannot be read, never with the first value,
// and says why: the section, the key as its second line writes it and both values; the same
// value given twice is one key.
TEST(InterimList, AFileGivingAKeyTwiceWithTwoValuesIsListedAsUnreadable) {
    skmtest::TempDir dir;
    const std::string good = interimText("01-Mar-2005", "State DOT", "8002-061") +
                             "[FWD Calibration Center]\r\nNumberLoadLevels=3\r\n";
    const InterimRow shown{"InterimCal20050301.DDX", "01-Mar-2005", "State DOT", "8002-061"};
    for (const auto& [section, key, other] :
         {std::tuple{"Operations Information", "EndDate", "02-Mar-2005"},
          std::tuple{"Device Information", "DeviceOwner", "County"},
          std::tuple{"Operations Information", "StartDate", "28-Feb-2005"},
          std::tuple{"FWD Calibration Center", "NumberLoadLevels", "4"}}) {
        for (const skmtest::KeyGivenAgain& v : skmtest::KeyGivenAgainVariants(good, key, other)) {
            SCOPED_TRACE(v.what);
            write(dir.path() / "InterimCal20050301.DDX", v.text);
            InterimRow want = shown;
            if (v.twoValues)
                want = {"InterimCal20050301.DDX", "", "", "",
                        "Key \"" + v.againKey + "\" in section [" + section + "]:\r\nthe key " + v.refusal()};
            EXPECT_EQ(ReadInterimRow(dir, "InterimCal20050301.DDX"), want);
            EXPECT_EQ(ListInterimCalibrations(dir), std::vector<InterimRow>{want});
            EXPECT_EQ(InterimRowOfText("InterimCal20050301.DDX", v.text, dir.path() / "InterimCal20050301.DDX"), want);
        }
    }
}

TEST(InterimList, ConfirmationTexts) {
    struct Case { InterimRow row; const char* want; };
    const Case cases[] = {
        {{"InterimCal20050301.DDX", "01-Mar-2005", "State DOT", "8002-12"},
         "Are you sure you want to delete the selected interim calibration data?\r\nInterimCal20050301.DDX\r\n"
         "Date: 01-Mar-2005\r\nFWD Owner: State DOT\r\nFWD Serial Number: 8002-12"},
        {{"InterimCal20050301.DDX", "01-Mar-2005", "", "8002-12"},
         "Are you sure you want to delete the selected interim calibration data?\r\nInterimCal20050301.DDX\r\n"
         "Date: 01-Mar-2005\r\nFWD Serial Number: 8002-12"},
        {{"InterimCal20050301.DDX", "", "", ""},
         "Are you sure you want to delete the selected interim calibration data?\r\nInterimCal20050301.DDX"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InterimConfirmationText(kDeleteQuestion, c.row), c.want) << "case " << &c - cases;
    EXPECT_EQ(InterimConfirmationText(kOpenQuestion, {"A.DDX", "d", "", ""}),
              "Are you sure you want to use the following interim calibration?\r\nA.DDX\r\nDate: d");
}

TEST(InterimList, NextFreeNameOfTheDay) {
    skmtest::TempDir dir;
    const plat::DateTime today{2005, 3, 1, 9, 15, 0};
    EXPECT_EQ(NextInterimFileName(dir, today), "InterimCal20050301.DDX");
    // A file in any case takes the name, and so does a folder: the calibration's own folder
    // (left behind by a deletion stopped half-way) or anything under the file's name.
    fs::create_directories(dir.path() / "InterimCal20050301-1.DDX");
    write(dir.path() / "interimcal20050301.ddx", "x");
    EXPECT_EQ(NextInterimFileName(dir, today), "InterimCal20050301-2.DDX");
    write(dir.path() / "InterimCal20050301-2.DDX", "x");
    EXPECT_EQ(NextInterimFileName(dir, today), "InterimCal20050301-3.DDX");
    write(dir.path() / "INTERIMCAL20050301-3" / "OtherRun.DDX", "x");
    EXPECT_EQ(NextInterimFileName(dir, today), "InterimCal20050301-4.DDX");
    EXPECT_EQ(NextInterimFileName(dir, plat::DateTime{2005, 12, 24, 0, 0, 0}), "InterimCal20051224.DDX");
}

TEST(InterimList, BaseNameIsTheNameWithoutItsExtension) {
    EXPECT_EQ(InterimBaseNameOf("InterimCal20050301.DDX"), "InterimCal20050301");
    EXPECT_EQ(InterimBaseNameOf("InterimCal20050301-2.ddx"), "InterimCal20050301-2");
    EXPECT_EQ(InterimBaseNameOf("InterimCal.DDX"), "InterimCal");
    EXPECT_EQ(InterimBaseNameOf("NoExtension"), "NoExtension");
}

TEST(InterimList, FolderOfAChosenFile) {
    struct Case { const char* path; const char* want; };
    const Case cases[] = {
        {"C:\\Centers\\A.ini", "C:\\Centers\\"},
        // The file's name also occurs earlier in the path: its own folder all the same.
        {"C:\\A.ini\\A.ini", "C:\\A.ini\\"},
        {"/data/centers/A.ini/A.ini", "/data/centers/A.ini/"},
        {"/data/OrvaneCenterConfig.Ini", "/data/"},
        {"A.ini", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderOfFile(c.path), c.want) << c.path;
}

class InterimDeleteTest : public testing::Test {
protected:
    skmtest::TempDir dir;
    fs::path p(const std::string& name) const { return dir.path() / name; }
};

TEST_F(InterimDeleteTest, RemovesTheFileAndItsFolderWithReadOnlyContent) {
    write(p("InterimCal20050301.DDX"), "x");
    write(p("InterimCal20050301/InterimCal.DDX"), "copy");
    write(p("InterimCal20050301/drops/Drop1.txt"), "d");
    fs::permissions(p("InterimCal20050301/drops/Drop1.txt"), fs::perms::owner_read, fs::perm_options::replace);
    fs::permissions(p("InterimCal20050301/drops"), fs::perms::owner_read | fs::perms::owner_exec,
                    fs::perm_options::replace);
    const InterimDeletion d = DeleteInterimCalibration(dir, "InterimCal20050301.DDX");
    EXPECT_TRUE(d.fileRemoved);
    EXPECT_TRUE(d.folderRemoved);
    EXPECT_EQ(d.error, "");
    EXPECT_FALSE(fs::exists(p("InterimCal20050301.DDX")));
    EXPECT_FALSE(fs::exists(p("InterimCal20050301")));
}

// A backup beside the live calibration shares its name up to the extension: it is never
// a calibration, so its name can never reach the live calibration's folder.
TEST_F(InterimDeleteTest, ABackupNameNeverReachesTheLiveFolder) {
    write(p("InterimCal20050301.DDX"), "live");
    write(p("InterimCal20050301.bak"), "backup");
    write(p("InterimCal2005/keep.txt"), "k");  // what cutting four characters off the backup's name gave
    write(p("InterimCal20050301/InterimCal.DDX"), "copy");
    const InterimDeletion d = DeleteInterimCalibration(dir, "InterimCal20050301.bak");
    EXPECT_FALSE(d.fileRemoved);
    EXPECT_FALSE(d.folderRemoved);
    EXPECT_NE(d.error, "");
    EXPECT_TRUE(fs::exists(p("InterimCal20050301.bak")));
    EXPECT_TRUE(fs::exists(p("InterimCal20050301/InterimCal.DDX")));
    EXPECT_TRUE(fs::exists(p("InterimCal2005/keep.txt")));
    EXPECT_TRUE(fs::exists(p("InterimCal20050301.DDX")));
}

TEST_F(InterimDeleteTest, LinksAreRemovedNotFollowed) {
    skmtest::TempDir outside;
    write(outside.path() / "precious.txt", "p");
    write(outside.path() / "sub/also.txt", "a");
    write(p("InterimCal20050301.DDX"), "x");
    fs::create_directories(p("InterimCal20050301"));
    fs::create_directory_symlink(outside.path(), p("InterimCal20050301/link"));
    write(p("InterimCal20050302.DDX"), "y");
    fs::create_directory_symlink(outside.path() / "sub", p("InterimCal20050302"));  // the folder itself a link

    EXPECT_TRUE(DeleteInterimCalibration(dir, "InterimCal20050301.DDX").folderRemoved);
    EXPECT_TRUE(DeleteInterimCalibration(dir, "InterimCal20050302.DDX").folderRemoved);
    EXPECT_FALSE(fs::exists(fs::symlink_status(p("InterimCal20050301"))));
    EXPECT_FALSE(fs::exists(fs::symlink_status(p("InterimCal20050302"))));
    EXPECT_TRUE(fs::exists(outside.path() / "precious.txt"));
    EXPECT_TRUE(fs::exists(outside.path() / "sub/also.txt"));
}

TEST_F(InterimDeleteTest, AMissingFolderOrFileIsNoFailure) {
    write(p("InterimCal20050301.DDX"), "x");
    const InterimDeletion d = DeleteInterimCalibration(dir, "InterimCal20050301.DDX");
    EXPECT_TRUE(d.fileRemoved);
    EXPECT_FALSE(d.folderRemoved);
    EXPECT_EQ(d.error, "");
    const InterimDeletion none = DeleteInterimCalibration(dir, "InterimCal20050301.DDX");
    EXPECT_FALSE(none.fileRemoved);
    EXPECT_EQ(none.error, "");
}

TEST_F(InterimDeleteTest, NamesThatLeaveTheFolderDeleteNothing) {
    skmtest::TempDir outside;
    write(outside.path() / "InterimCal1.DDX", "x");
    for (const std::string& name : {std::string("../") + outside.path().filename().string() + "/InterimCal1.DDX",
                                    std::string("InterimCal/../x.DDX"), std::string("")}) {
        const InterimDeletion d = DeleteInterimCalibration(dir, name);
        EXPECT_FALSE(d.fileRemoved) << name;
        EXPECT_NE(d.error, "") << name;
    }
    EXPECT_TRUE(fs::exists(outside.path() / "InterimCal1.DDX"));
}

}  // namespace
