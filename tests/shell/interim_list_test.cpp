// The start page's list of interim calibrations: which files are listed, their keys, the
// confirmation texts, the next free name of a day and the deletion of a calibration.
#include "shell/InterimList.h"
#include "calibdata/CalibState.h"
#include "platform/FakeSeams.h"
#include "tests/shell/SavedCalibration.h"
#include "tests/support/CaseRows.h"
#include "tests/support/KeyGivenAgain.h"
#include "tests/support/SaveVariants.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <set>
#include <tuple>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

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
        {"interimcal20050301.DDX", true},     {"INTERIMCAL20050301.ddx", true},   {"InterimCal20050301", false},
        {"Other.DDX", false},                 {"InterimCal", false},              {"interimcal.bak", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsInterimFileName(c.name), c.want) << c.name;
}

// The cells of a row: name, end date, owner, serial number, and whether it is a folder.
std::tuple<std::string, std::string, std::string, std::string, bool> cellsOf(const InterimRow& r) {
    return {r.fileName, r.endDate, r.owner, r.serialNumber, r.folder};
}

// Every entry named as a calibration is listed, whatever its letter case and whatever it
// is: each keeps the center configuration from being updated, so each must be there to be
// chosen and deleted. A backup and the calibration's own folder are not.
TEST(InterimList, ListsEveryEntryNamedAsACalibrationSortedWithTheirKeys) {
    skmtest::TempDir dir;
    write(dir.path() / "InterimCal20050302.DDX", interimText("02-Mar-2005", "", "8002-77"));
    write(dir.path() / "InterimCal20050301.DDX", interimText("01-Mar-2005", "State DOT", "8002-12"));
    write(dir.path() / "InterimCal20050301.bak", interimText("28-Feb-2005", "Old", "1"));
    write(dir.path() / "interimcal20050303.DDX", interimText("03-Mar-2005", "Lower", "2"));
    write(dir.path() / "InterimCal20050301" / "InterimCal.DDX", "x");  // the folder is not a file
    fs::create_directories(dir.path() / "InterimCal20050304.DDX");      // a folder with a file's name

    const std::vector<InterimRow> rows = ListInterimCalibrations(dir);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(cellsOf(rows[0]), std::tuple("InterimCal20050301.DDX", "01-Mar-2005", "State DOT", "8002-12", false));
    // An empty owner leaves its cell empty and the serial number in its own column.
    EXPECT_EQ(cellsOf(rows[1]), std::tuple("InterimCal20050302.DDX", "02-Mar-2005", "", "8002-77", false));
    EXPECT_EQ(cellsOf(rows[2]), std::tuple("InterimCal20050304.DDX", "", "", "", true));
    EXPECT_EQ(cellsOf(rows[3]), std::tuple("interimcal20050303.DDX", "03-Mar-2005", "Lower", "2", false));
}

TEST(InterimList, ExistenceAndTheListAgree) {
    skmtest::TempDir dir;
    EXPECT_FALSE(AnyInterimFile(dir));
    write(dir.path() / "InterimCal20050301.bak", "x");
    EXPECT_FALSE(AnyInterimFile(dir));
    write(dir.path() / "interimcal20050301.DDX", interimText("01-Mar-2005", "A", "B"));
    EXPECT_TRUE(AnyInterimFile(dir));
    EXPECT_EQ(ListInterimFiles(dir), std::vector<std::string>{"interimcal20050301.DDX"});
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
    EXPECT_EQ(cellsOf(gone), std::tuple("InterimCal19990101.DDX", "", "", "", false));
    ASSERT_TRUE(gone.refusal);
    EXPECT_EQ(gone.refusal->problem, "No such file or directory");
    EXPECT_EQ(UnreadableInterimText(gone),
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
    const auto shown = std::tuple("InterimCal20050301.DDX", "01-Mar-2005", "State DOT", "8002-061", false);
    for (const auto& [section, key, other] :
         {std::tuple{"Operations Information", "EndDate", "02-Mar-2005"},
          std::tuple{"Device Information", "DeviceOwner", "County"},
          std::tuple{"Operations Information", "StartDate", "28-Feb-2005"},
          std::tuple{"FWD Calibration Center", "NumberLoadLevels", "4"}}) {
        for (const skmtest::KeyGivenAgain& v : skmtest::KeyGivenAgainVariants(good, key, other)) {
            SCOPED_TRACE(v.what);
            write(dir.path() / "InterimCal20050301.DDX", v.text);
            const InterimRow row = ReadInterimRow(dir, "InterimCal20050301.DDX");
            EXPECT_EQ(ListInterimCalibrations(dir), std::vector<InterimRow>{row});
            EXPECT_EQ(InterimRowOfText("InterimCal20050301.DDX", v.text, dir.path() / "InterimCal20050301.DDX"), row);
            // The file is no save, so every row says why it cannot be continued; a key given
            // twice with two values is what it says first.
            ASSERT_TRUE(row.refusal);
            const std::string why = UnreadableInterimText(row);
            const std::string given = "Key \"" + v.againKey + "\" in section [" + section + "]:\r\nthe key " + v.refusal();
            if (v.twoValues) {
                EXPECT_EQ(cellsOf(row), std::tuple("InterimCal20050301.DDX", "", "", "", false));
                EXPECT_NE(why.find(given), std::string::npos) << why;
            } else {
                EXPECT_EQ(cellsOf(row), shown);
                EXPECT_EQ(why.find("the key is given twice"), std::string::npos) << why;
            }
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

// The text with the value of the first line of `key` (as "key = value" or "key=value")
// replaced by `value`.
std::string withValue(std::string text, const std::string& key, const std::string& value) {
    for (std::size_t at = text.find("\n" + key); at != std::string::npos; at = text.find("\n" + key, at + 1)) {
        std::size_t eq = at + 1 + key.size();
        while (eq < text.size() && text[eq] == ' ') ++eq;
        if (eq >= text.size() || text[eq] != '=') continue;
        std::size_t from = eq + 1;
        while (from < text.size() && text[from] == ' ') ++from;
        text.replace(from, text.find('\r', from) - from, value);
        return text;
    }
    ADD_FAILURE() << "no key " << key;
    return text;
}

// The text with a line given just after the heading of `section`.
std::string withLineIn(std::string text, const std::string& section, const std::string& line) {
    const std::size_t at = text.find("[" + section + "]\r\n");
    if (at == std::string::npos) {
        ADD_FAILURE() << "no section " << section;
        return text;
    }
    text.insert(at + section.size() + 4, line + "\r\n");
    return text;
}

// Every kind of entry the list shows that cannot be continued says why, in words of its
// kind, naming the entry; a save that can be continued says nothing.
struct WhyCase {
    const char* name;
    // Makes the entry `InterimCal20050301.DDX` in the folder; `save` is a good save's text.
    std::function<void(const fs::path& folder, const std::string& save)> make;
    // Empty: the row can be continued. "{folder}" stands for the program folder.
    std::vector<std::string> says;
    std::vector<std::string> never = {};  // words that would send the operator the wrong way
};

void PrintTo(const WhyCase& c, std::ostream* os) { *os << c.name; }

const fs::path kEntry = "InterimCal20050301.DDX";

const WhyCase kWhyCases[] = {
    {"AGoodSave", [](const fs::path& f, const std::string& save) { write(f / kEntry, save); }, {}},
    {"AFolderNamedLikeASave", [](const fs::path& f, const std::string&) { fs::create_directories(f / kEntry); },
     {"Cannot continue the interim calibration", "It is a folder, not a file", "\"Delete Interim Calibration\""}},
    {"AFolderNamedLikeASaveWithFiles",
     [](const fs::path& f, const std::string& save) { write(f / kEntry / "InterimCal.DDX", save); },
     {"Cannot continue the interim calibration", "It is a folder, not a file", "\"Delete Interim Calibration\""}},
    {"AnEmptyFile", [](const fs::path& f, const std::string&) { write(f / kEntry, ""); },
     {"Cannot continue the interim calibration", "The file is empty", "\"Delete Interim Calibration\""}},
    {"AFileOfBlankLines", [](const fs::path& f, const std::string&) { write(f / kEntry, "\r\n \r\n\t\n\r"); },
     {"The file is empty"}},
    {"AFileOfItsFirstHeadingOnly",
     [](const fs::path& f, const std::string&) { write(f / kEntry, "[Pavement Deflection Data Exchange File]\r\n"); },
     {"Cannot read the interim calibration file", "the key is missing", "mend the file"}},
    {"AnEndDateHoldingATime",
     [](const fs::path& f, const std::string& save) {
         write(f / kEntry, withValue(save, "EndDate", "14:30"));
     },
     {"Cannot read the interim calibration file", "Key \"EndDate\" in section [Operations Information]:",
      "mend the file"}},
    {"AFolderTheSaveNamesIsGone",
     [](const fs::path& f, const std::string& save) {
         write(f / kEntry, withLineIn(save, "Device Calibration", "DeviceOwnerFolder=" + (f / "Gone").string()));
     },
     {"Key \"DeviceOwnerFolder\" in section [Device Calibration]:", "does not exist"}},
    {"ANeverSavedCalibration",
     [](const fs::path& f, const std::string&) {
         write(f / kEntry, "[FWD Calibration Center]\r\nCalibrationCenter=X\r\n");
     },
     {"Cannot continue the interim calibration", "unfinished calibration"}},
    // Delete removes a link as a link: the row says it is one, where it leads, and so.
    {"ALinkToNothing",
     [](const fs::path& f, const std::string&) { fs::create_symlink(f / "nowhere.DDX", f / kEntry); },
     {"Cannot continue the interim calibration",
      "It is a link whose target, {folder}/nowhere.DDX, is gone: it holds no calibration that could be continued. "
      "Delete it with \"Delete Interim Calibration\", which removes the link."},
     {"No such file or directory", "mend the file"}},
    {"ARelativeLinkToNothingInAFolderGone",
     [](const fs::path& f, const std::string&) { fs::create_symlink("gone/nowhere.DDX", f / kEntry); },
     {"It is a link whose target, {folder}/gone/nowhere.DDX, is gone", "removes the link."},
     {"No such file or directory", "mend the file"}},
    {"ALinkToALinkToNothing",
     [](const fs::path& f, const std::string&) {
         fs::create_symlink("nowhere.DDX", f / "between.DDX");
         fs::create_symlink(f / "between.DDX", f / kEntry);
     },
     {"It is a link whose target, {folder}/nowhere.DDX, is gone", "removes the link."},
     {"mend the file"}},
    {"ALinkToItself",
     [](const fs::path& f, const std::string&) { fs::create_symlink(kEntry, f / kEntry); },
     {"Cannot continue the interim calibration",
      "It is a link that leads round in a loop of links and reaches no file: it holds no calibration that could be "
      "continued. Delete it with \"Delete Interim Calibration\", which removes the link."},
     {"symbolic link", "mend the file"}},
    {"ALinkIntoALoopOfLinks",
     [](const fs::path& f, const std::string&) {
         fs::create_symlink("b.DDX", f / "a.DDX");
         fs::create_symlink("a.DDX", f / "b.DDX");
         fs::create_symlink("a.DDX", f / kEntry);
     },
     {"It is a link that leads round in a loop of links and reaches no file", "removes the link."},
     {"symbolic link", "mend the file"}},
    {"ALinkToAFolderElsewhere",
     [](const fs::path& f, const std::string& save) {
         write(f / "Elsewhere" / "InterimCal.DDX", save);
         fs::create_symlink(f / "Elsewhere", f / kEntry);
     },
     {"Cannot continue the interim calibration", "It is a link to the folder {folder}/Elsewhere, not a file",
      "which removes the link and leaves the folder as it is."},
     {"deletes the folder", "mend the file"}},
    {"ALinkToASave",
     [](const fs::path& f, const std::string& save) {
         write(f / "Elsewhere.DDX", save);
         fs::create_symlink(f / "Elsewhere.DDX", f / kEntry);
     },
     {}},
    {"ANamedPipe",
     [](const fs::path& f, const std::string&) { ASSERT_EQ(::mkfifo((f / kEntry).c_str(), 0600), 0); },
     {"Cannot read the interim calibration file", "named pipe"}},
};

class RowWhy : public testing::Test, public skmtest::WithCase<WhyCase> {
protected:
    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
};

TEST_P(RowWhy, EveryRowThatCannotBeContinuedSaysWhy) {
    const WhyCase& c = GetParam();
    seams.clock.current = {2005, 3, 1, 9, 15, 0};
    c.make(dir.path(), skmtest::SavedCalibrationText());
    const std::vector<InterimRow> rows = ListInterimCalibrations(dir);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(AnyInterimFile(dir));
    const InterimRow& row = rows[0];
    EXPECT_EQ(row.fileName, kEntry.string());
    if (c.says.empty()) {
        EXPECT_FALSE(row.refusal) << UnreadableInterimText(row);
        EXPECT_EQ(row.owner, "State DOT");
        return;
    }
    ASSERT_TRUE(row.refusal);
    const std::string why = UnreadableInterimText(row);
    EXPECT_NE(why.find((dir.path() / kEntry).string()), std::string::npos) << why;
    for (std::string word : c.says) {
        if (const std::size_t at = word.find("{folder}"); at != std::string::npos)
            word.replace(at, 8, dir.path().string());
        EXPECT_NE(why.find(word), std::string::npos) << word << "\n" << why;
    }
    for (const std::string& word : c.never) EXPECT_EQ(why.find(word), std::string::npos) << word << "\n" << why;
    // A file that reads: what the continue itself would say of the same text.
    std::error_code ec;
    if (fs::is_regular_file(dir.path() / kEntry, ec)) {
        EXPECT_EQ(row.refusal, calibdata::ContinueRefusal(plat::readFileBytes(dir.path() / kEntry), dir.path() / kEntry));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RowWhy, skmtest::rowsOf(kWhyCases), skmtest::caseName<WhyCase>);

// Every date key of a save holding a clock time, and every time key a date, in each form the
// save writes one: the row says which key, before anything is asked.
TEST(InterimList, EveryDateOrTimeOfTheOtherKindIsSaidWhenChosen) {
    plat::ScopedFakeSeams seams;
    seams.clock.current = {2005, 3, 1, 9, 15, 0};
    skmtest::TempDir dir;
    const std::string good = skmtest::SavedCalibrationText();
    ASSERT_FALSE(calibdata::ContinueRefusal(good, dir.path() / kEntry));
    int tried = 0;
    for (const skmtest::SaveVariant& v : skmtest::EditedSaveVariants(good)) {
        if (v.kind != skmtest::SaveVariant::Kind::OtherDateKind) continue;
        SCOPED_TRACE(v.what);
        ++tried;
        const InterimRow row = InterimRowOfText(kEntry.string(), v.text, dir.path() / kEntry, 254);
        ASSERT_TRUE(row.refusal);
        EXPECT_NE(UnreadableInterimText(row).find("Key \"" + v.key + "\" in section ["), std::string::npos)
            << UnreadableInterimText(row);
    }
    EXPECT_GT(tried, 0);
}

// Whether a deletion deletes the calibration in hand, for every spelling of its name beside
// the listed ones: its file is the entry its name finds, as its save finds it (the exact
// spelling first, else another case); another spelling beside it is another calibration.
TEST(InterimList, TheCalibrationInHandIsTheEntryItsNameFinds) {
    struct Case {
        std::vector<std::string> files;
        std::string inHand;  // InterimFileName
        std::string deleted;
        bool want;
    };
    const Case cases[] = {
        {{"InterimCal20050301.DDX", "InterimCal20050305.DDX"}, "InterimCal20050301.DDX", "InterimCal20050301.DDX", true},
        {{"InterimCal20050301.DDX", "InterimCal20050305.DDX"}, "InterimCal20050305.DDX", "InterimCal20050301.DDX", false},
        {{"InterimCal20050301.DDX"}, "", "InterimCal20050301.DDX", true},
        // Its save writes into the file of its name in another case.
        {{"interimcal20050301.ddx"}, "InterimCal20050301.DDX", "interimcal20050301.ddx", true},
        // Each spelling its own calibration.
        {{"InterimCal20050301.DDX", "interimcal20050301.ddx"}, "InterimCal20050301.DDX", "interimcal20050301.ddx", false},
        {{"InterimCal20050301.DDX", "interimcal20050301.ddx"}, "interimcal20050301.ddx", "InterimCal20050301.DDX", false},
        {{"InterimCal20050301.DDX", "interimcal20050301.ddx"}, "interimcal20050301.ddx", "interimcal20050301.ddx", true},
        // A name in hand that is no plain name finds nothing.
        {{"InterimCal20050301.DDX"}, "../InterimCal20050301.DDX", "InterimCal20050301.DDX", false},
    };
    for (const Case& c : cases) {
        skmtest::TempDir dir;
        for (const std::string& f : c.files) write(dir.path() / f, "x");
        calibdata::CalibState state;
        state.ProgramFolder = dir.path();
        state.InterimFileName = c.inHand;
        EXPECT_EQ(IsTheCalibrationInHand(state, c.deleted), c.want) << "in hand " << c.inHand << ", deleted " << c.deleted;
    }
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

// Runs `act` in a child process that has no power over files beyond an ordinary user's:
// a process of the superuser gives up its right to pass over permissions, so that read-only
// entries stop it as they stop the operator. Returns the child's exit code (`act`'s value).
int asAnOrdinaryUser(const std::function<int()>& act) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            __user_cap_data_struct data[2] = {};
            if (::syscall(SYS_capget, &header, data) != 0) ::_exit(100);
            for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
                data[0].effective &= ~(1u << cap);
            if (::syscall(SYS_capset, &header, data) != 0) ::_exit(101);
        }
        ::_exit(act());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Read-only files in a read-only folder, as a copy from a CD or another user's tools leave
// them, go with the rest, for an ordinary user too.
TEST_F(InterimDeleteTest, ReadOnlyContentGoesForAnOrdinaryUser) {
    write(p("InterimCal20050301.DDX"), "x");
    write(p("InterimCal20050301/drops/Drop1.txt"), "d");
    fs::permissions(p("InterimCal20050301/drops/Drop1.txt"), fs::perms::owner_read, fs::perm_options::replace);
    fs::permissions(p("InterimCal20050301/drops"), fs::perms::owner_read | fs::perms::owner_exec,
                    fs::perm_options::replace);
    const int done = asAnOrdinaryUser([&] {
        // The child is ordinary: it cannot write into the read-only folder.
        if (std::ofstream(p("InterimCal20050301/drops/probe.txt"))) return 102;
        const InterimDeletion d = DeleteInterimCalibration(dir, "InterimCal20050301.DDX");
        return (d.fileRemoved ? 1 : 0) | (d.folderRemoved ? 2 : 0) | (d.error.empty() ? 4 : 0);
    });
    EXPECT_EQ(done, 7);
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
    write(outside.path() / "InterimCal1" / "keep.txt", "k");
    // A folder of the prefix's name, through which a name holding a separator could climb out
    // while it begins and ends as a calibration's.
    fs::create_directories(p("InterimCal"));
    const std::string out = outside.path().filename().string();
    for (const std::string& name : {"../" + out + "/InterimCal1.DDX", std::string("InterimCal/../x.DDX"),
                                    "InterimCal/../../" + out + "/InterimCal1.DDX",
                                    "InterimCal\\..\\..\\" + out + "\\InterimCal1.DDX", std::string("")}) {
        const InterimDeletion d = DeleteInterimCalibration(dir, name);
        EXPECT_FALSE(d.fileRemoved || d.folderRemoved) << name;
        EXPECT_NE(d.error, "") << name;
    }
    EXPECT_TRUE(fs::exists(outside.path() / "InterimCal1.DDX"));
    EXPECT_TRUE(fs::exists(outside.path() / "InterimCal1" / "keep.txt"));
    EXPECT_TRUE(fs::exists(p("InterimCal")));
}

// A program folder not yet known lists and deletes nothing, even where the working folder
// holds a calibration: a relative path would reach whatever folder the program runs in.
TEST_F(InterimDeleteTest, AnUnknownProgramFolderListsAndDeletesNothingInTheWorkingFolder) {
    write(p("InterimCal20050301.DDX"), "x");
    write(p("InterimCal20050301/InterimCal.DDX"), "copy");
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    const std::vector<std::string> listed = ListInterimFiles(fs::path());
    const bool any = AnyInterimFile(fs::path());
    const InterimDeletion d = DeleteInterimCalibration(fs::path(), "InterimCal20050301.DDX");
    fs::current_path(before);
    EXPECT_TRUE(listed.empty());
    EXPECT_FALSE(any);
    EXPECT_NE(d.error, "");
    EXPECT_FALSE(d.fileRemoved || d.folderRemoved);
    EXPECT_TRUE(fs::exists(p("InterimCal20050301.DDX")));
    EXPECT_TRUE(fs::exists(p("InterimCal20050301/InterimCal.DDX")));
}

// A removal that fails stops the deletion there, whatever step it is: the listed entry is
// left, so the calibration stays listed with what is left of its folder, and the failure is
// kept. Each failure is brought about just before an entry is removed, as another program
// writing into the folder at that moment would: a file put into a folder about to go, and a
// subfolder not yet read replaced by a file.
struct FailedDelete {
    const char* name;
    // Called before each removal with the entry about to go and the calibration's folder.
    std::function<void(const fs::path& entry, const fs::path& folder)> meddle;
};

void PrintTo(const FailedDelete& c, std::ostream* os) { *os << c.name; }

const FailedDelete kFailedDeletes[] = {
    {"AFilePutIntoTheFolderAsItGoes",
     [](const fs::path& entry, const fs::path& folder) {
         if (entry == folder) write(folder / "late.txt", "l");
     }},
    {"ASubfolderReplacedByAFileBeforeItIsRead",
     [](const fs::path& entry, const fs::path& folder) {
         // At the first removal in one subfolder the other, not yet read, becomes a file.
         const fs::path in = entry.parent_path();
         if (in.parent_path() != folder) return;
         const fs::path other = folder / (in.filename() == "a" ? "b" : "a");
         if (!fs::is_directory(fs::symlink_status(other))) return;
         fs::remove_all(other);
         write(other, "now a file");
     }},
};

class FailedDeletion : public testing::Test, public skmtest::WithCase<FailedDelete> {};

TEST_P(FailedDeletion, StopsThereAndLeavesTheCalibrationListed) {
    skmtest::TempDir dir;
    const fs::path folder = dir.path() / "InterimCal20050301";
    write(dir.path() / "InterimCal20050301.DDX", "x");
    write(folder / "a" / "x.txt", "x");
    write(folder / "b" / "y.txt", "y");
    const InterimDeletion d = DeleteInterimCalibration(
        dir, "InterimCal20050301.DDX", [&](const fs::path& entry) { GetParam().meddle(entry, folder); });
    EXPECT_NE(d.error, "");
    EXPECT_FALSE(d.fileRemoved);
    EXPECT_EQ(ListInterimFiles(dir), std::vector<std::string>{"InterimCal20050301.DDX"});
    EXPECT_TRUE(fs::exists(folder));
    // A second Delete, nothing meddling, removes what is left.
    const InterimDeletion again = DeleteInterimCalibration(dir, "InterimCal20050301.DDX");
    EXPECT_EQ(again.error, "");
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedDeletion, skmtest::rowsOf(kFailedDeletes), skmtest::caseName<FailedDelete>);

// What Delete of one listed entry removes and what it leaves, for every arrangement of
// entries that shares its name: the folder in another case (the calibration's, or the exact
// folder of another listed save), two spellings of a save each with its folder, a file where
// the folder would be, and links, each removed as a link, whatever it points to (a file or a
// folder elsewhere, or nothing), never followed. Names are relative to the program folder;
// "name/" makes a folder, "name -> target" a link to `target` in the folder `outside`
// ("-> gone" to nothing), anything else a file.
struct DeleteCase {
    const char* name;
    std::vector<std::string> make;
    std::string deleted;            // the listed entry deleted
    std::vector<std::string> gone;  // the entries Delete removes
    std::vector<std::string> kept;  // what it leaves
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

const DeleteCase kDeleteCases[] = {
    {"AFolderInAnotherCaseIsTheExactFolderOfAnotherListedSave",
     {"InterimCal20050301.DDX", "interimcal20050301.ddx", "InterimCal20050301/InterimCal.DDX"},
     "interimcal20050301.ddx",
     {"interimcal20050301.ddx"},
     {"InterimCal20050301.DDX", "InterimCal20050301/InterimCal.DDX"}},
    // A backup is no save: the folder of its name is the listed save's.
    {"AFolderInAnotherCaseOfNoOtherListedSave",
     {"interimcal20050301.ddx", "InterimCal20050301.bak", "InterimCal20050301/InterimCal.DDX"},
     "interimcal20050301.ddx",
     {"interimcal20050301.ddx", "InterimCal20050301"},
     {"InterimCal20050301.bak"}},
    {"ItsExactFolderBesideOneInAnotherCase",
     {"InterimCal20050301.DDX", "InterimCal20050301/a.txt", "INTERIMCAL20050301/b.txt"},
     "InterimCal20050301.DDX",
     {"InterimCal20050301.DDX", "InterimCal20050301"},
     {"INTERIMCAL20050301/b.txt"}},
    {"TwoSpellingsOfASaveEachWithItsFolder",
     {"InterimCal20050301.DDX", "InterimCal20050301/a.txt", "interimcal20050301.ddx", "interimcal20050301/b.txt"},
     "interimcal20050301.ddx",
     {"interimcal20050301.ddx", "interimcal20050301"},
     {"InterimCal20050301.DDX", "InterimCal20050301/a.txt"}},
    {"AFileWhereTheFolderWouldBe",
     {"InterimCal20050301.DDX", "InterimCal20050301"},
     "InterimCal20050301.DDX",
     {"InterimCal20050301.DDX"},
     {"InterimCal20050301"}},
    {"TheSaveALinkToAFolderElsewhere",
     {"InterimCal20050301.DDX -> sub"},
     "InterimCal20050301.DDX",
     {"InterimCal20050301.DDX"},
     {}},
    {"TheSaveALinkToAFileElsewhere",
     {"InterimCal20050301.DDX -> precious.txt"},
     "InterimCal20050301.DDX",
     {"InterimCal20050301.DDX"},
     {}},
    {"TheSaveALinkToNothing",
     {"InterimCal20050301.DDX -> gone", "InterimCal20050301/a.txt"},
     "InterimCal20050301.DDX",
     {"InterimCal20050301.DDX", "InterimCal20050301"},
     {}},
    {"TheFolderALinkToAFolderElsewhere",
     {"InterimCal20050301.DDX", "InterimCal20050301 -> sub"},
     "InterimCal20050301.DDX",
     {"InterimCal20050301.DDX", "InterimCal20050301"},
     {}},
    {"TheFolderALinkToAFileElsewhere",
     {"InterimCal20050301.DDX", "InterimCal20050301 -> precious.txt"},
     "InterimCal20050301.DDX",
     {"InterimCal20050301.DDX", "InterimCal20050301"},
     {}},
    {"TheFolderInAnotherCaseALinkToAFolderElsewhere",
     {"interimcal20050301.ddx", "InterimCal20050301 -> sub"},
     "interimcal20050301.ddx",
     {"interimcal20050301.ddx", "InterimCal20050301"},
     {}},
    {"LinksInsideTheFolder",
     {"InterimCal20050301.DDX", "InterimCal20050301/d -> sub", "InterimCal20050301/f -> precious.txt",
      "InterimCal20050301/n -> gone"},
     "InterimCal20050301.DDX",
     {"InterimCal20050301.DDX", "InterimCal20050301"},
     {}},
    {"ASaveThatIsAFolderHoldingLinks",
     {"InterimCal20050301.DDX/d -> sub", "InterimCal20050301.DDX/f -> precious.txt", "InterimCal20050301/a.txt"},
     "InterimCal20050301.DDX",
     {"InterimCal20050301.DDX", "InterimCal20050301"},
     {}},
};

class DeleteGuard : public testing::Test, public skmtest::WithCase<DeleteCase> {};

TEST_P(DeleteGuard, RemovesTheCalibrationAndNothingElse) {
    const DeleteCase& c = GetParam();
    skmtest::TempDir dir, outside;
    write(outside.path() / "precious.txt", "p");
    write(outside.path() / "sub" / "also.txt", "a");
    for (const std::string& entry : c.make) {
        const std::size_t arrow = entry.find(" -> ");
        const fs::path path = dir.path() / entry.substr(0, arrow);
        fs::create_directories(path.parent_path());
        if (arrow != std::string::npos)
            fs::create_symlink(outside.path() / entry.substr(arrow + 4), path);
        else if (entry.back() == '/')
            fs::create_directories(path);
        else
            write(path, "x");
    }
    std::vector<std::string> listedBefore = ListInterimFiles(dir);
    ASSERT_NE(std::find(listedBefore.begin(), listedBefore.end(), c.deleted), listedBefore.end());

    const InterimDeletion d = DeleteInterimCalibration(dir, c.deleted);
    EXPECT_EQ(d.error, "");
    EXPECT_TRUE(d.fileRemoved);
    for (const std::string& name : c.gone)
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / name))) << name << " is left";
    for (const std::string& name : c.kept) EXPECT_TRUE(fs::exists(fs::symlink_status(dir.path() / name))) << name;
    // Everything not named as gone is left; nothing a link points to is touched.
    std::set<std::string> left, keptWithFolders;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it)
        left.insert(fs::relative(it->path(), dir).string());
    for (const std::string& name : c.kept)
        for (fs::path p = name; !p.empty(); p = p.parent_path()) keptWithFolders.insert(p.string());
    EXPECT_EQ(left, keptWithFolders);
    EXPECT_TRUE(fs::exists(outside.path() / "precious.txt"));
    EXPECT_TRUE(fs::exists(outside.path() / "sub" / "also.txt"));
    listedBefore.erase(std::find(listedBefore.begin(), listedBefore.end(), c.deleted));
    EXPECT_EQ(ListInterimFiles(dir), listedBefore);
}

INSTANTIATE_TEST_SUITE_P(Arrangements, DeleteGuard, skmtest::rowsOf(kDeleteCases), skmtest::caseName<DeleteCase>);

// A deletion killed at any of its steps (before each entry inside the folder, the folder,
// the listed entry) leaves the calibration listed, and a second Delete removes all that is
// left: a kill never leaves a folder that nothing lists. The child process is killed as the
// system would kill the program, with nothing cleaned up.
struct KilledDelete {
    const char* name;
    std::function<void(const fs::path& folder, const fs::path& outside)> make;
};

void PrintTo(const KilledDelete& c, std::ostream* os) { *os << c.name; }

const KilledDelete kKilledDeletes[] = {
    {"AFileWithItsFolder",
     [](const fs::path& f, const fs::path& outside) {
         write(f / "InterimCal20050301.DDX", "x");
         write(f / "InterimCal20050301" / "InterimCal.DDX", "copy");
         write(f / "InterimCal20050301" / "drops" / "Drop1.txt", "d");
         write(f / "InterimCal20050301" / "drops" / "Drop2.txt", "d");
         fs::permissions(f / "InterimCal20050301" / "drops", fs::perms::owner_read | fs::perms::owner_exec,
                         fs::perm_options::replace);
         fs::create_directory_symlink(outside, f / "InterimCal20050301" / "link");
     }},
    {"AFolderNamedLikeASave",
     [](const fs::path& f, const fs::path&) {
         write(f / "InterimCal20050301.DDX" / "InterimCal.DDX", "copy");
         write(f / "InterimCal20050301.DDX" / "sub" / "a.txt", "a");
         write(f / "InterimCal20050301" / "b.txt", "b");
     }},
    {"ALowerCaseFileBesideItsFolder",
     [](const fs::path& f, const fs::path&) {
         write(f / "interimcal20050301.ddx", "x");
         write(f / "interimcal20050301" / "c.txt", "c");
     }},
};

class KilledDeletion : public testing::Test, public skmtest::WithCase<KilledDelete> {};

TEST_P(KilledDeletion, LeavesTheCalibrationListedAndDeletable) {
    const KilledDelete& c = GetParam();
    skmtest::TempDir outside;
    write(outside.path() / "precious.txt", "p");
    for (int killAt = 0;; ++killAt) {
        SCOPED_TRACE(testing::Message() << "killed before removal " << killAt);
        skmtest::TempDir dir;
        c.make(dir.path(), outside.path());
        const std::vector<std::string> listed = ListInterimFiles(dir);
        ASSERT_EQ(listed.size(), 1u);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int step = 0;
            DeleteInterimCalibration(dir, listed[0], [&](const fs::path&) {
                if (step++ == killAt) ::raise(SIGKILL);
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            // Every removal has been the last step of a killed deletion.
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_GT(killAt, 1);
            EXPECT_FALSE(AnyInterimFile(dir));
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(ListInterimFiles(dir), listed);
        EXPECT_TRUE(AnyInterimFile(dir));
        const InterimDeletion again = DeleteInterimCalibration(dir, listed[0]);
        EXPECT_EQ(again.error, "");
        EXPECT_TRUE(again.fileRemoved);
        EXPECT_FALSE(AnyInterimFile(dir));
        EXPECT_TRUE(fs::is_empty(dir.path())) << "something of the calibration is left";
        EXPECT_TRUE(fs::exists(outside.path() / "precious.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Calibrations, KilledDeletion, skmtest::rowsOf(kKilledDeletes), skmtest::caseName<KilledDelete>);

}  // namespace
