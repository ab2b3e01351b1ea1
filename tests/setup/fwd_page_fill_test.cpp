// What filling the FWD information page shows, without widgets: the boxes' texts, the
// optional dates with their colours and tips, the sensor grid's headings, the folders an
// open interim calibration names, and what the operator is told and asked.
#include "calibdata/CalibState.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "setup/FWDFolders.h"
#include "setup/FWDHistoryDatabase.h"
#include "setup/FWDInfo.h"
#include "setup/FWDPageFill.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace fs = std::filesystem;
using namespace setup;
namespace pages = calibdata::pages;

namespace {

// ShowDate turns a set DateTime into day, three-letter month and four-digit year, with the day not
// padded, so {2005, 3, 5} gives "5-Mar-2005". A value-initialised DateTime counts as no date: the
// text is nullopt rather than "", which keeps "nothing to write" apart from "write an empty
// string".
TEST(FWDPageFill, OptionalDatesAndTheirBoxes) {
    // A given date is shown in button face without a tip; a missing one keeps the box's text,
    // turns it light yellow and says the date is recommended.
    const DateShown given = ShowDate(plat::DateTime{2005, 3, 5});
    EXPECT_EQ(given.text, std::optional<std::string>("5-Mar-2005"));
    EXPECT_EQ(given.colour, pages::ColourButtonFace);
    EXPECT_EQ(given.tip, "");
    const DateShown missing = ShowDate(plat::DateTime{});
    EXPECT_EQ(missing.text, std::nullopt);
    EXPECT_EQ(missing.colour, pages::ColourLightYellow);
    EXPECT_EQ(missing.tip, "The date of the last calibration is recommended, but not required.");

    // The same colours when the operator leaves a date box.
    struct Case {
        const char* typed;
        Typed kind;
        pages::Colour colour;
    };
    // One case per outcome of CheckDateBox. "31-Feb-2006" has the right shape but names a day that
    // does not exist, so the check must test the calendar and not only the pattern. Empty and
    // Invalid both get light yellow, so the colour alone cannot tell an empty box from a wrong
    // one; only kind can.
    const Case typed[] = {{"5-Mar-2005", Typed::Accepted, pages::ColourButtonFace},
                          {"", Typed::Empty, pages::ColourLightYellow},
                          {"31-Feb-2006", Typed::Invalid, pages::ColourLightYellow},
                          {"soon", Typed::Invalid, pages::ColourLightYellow}};
    for (const Case& c : typed) {
        // The loop's cases would otherwise fail with the same message, so each failure is tagged
        // with the text that was typed.
        SCOPED_TRACE(c.typed);
        const DateBox d = CheckDateBox(c.typed);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.colour, c.colour);
    }
}

// PageValues copies the state's device, operator and load cell fields into the strings the boxes
// show. It runs once per gain, so every other field is checked again under each gain and must not
// depend on it.
TEST(FWDPageFill, TheBoxesTakeTheVariables) {
    auto s = std::make_unique<calibdata::CalibState>();
    s->DeviceDesignationName = "Dynatest 8000";
    s->DeviceModelNumber = "F25";
    s->DeviceSerialNumber = "1234";
    s->OperatorName = "Pat Qu\xE9nn";  // Windows-1252 bytes as they are
    s->LoadCell.Serial = "LC77";
    s->LoadCell.CalibrationCenterDate = plat::DateTime{2004, 2, 1};
    // The sensor date is left unset, so the same PageValues call also takes the missing-date path
    // through ShowDate: no text and light yellow.
    s->SensorCalibrationDate = plat::DateTime{};
    struct Gain {
        double value;
        const char* shown;
    };
    // Gains are always shown with exactly four decimals. 1.0023 stays as it is, 0 becomes "0.0000"
    // and 12.5 is padded to "12.5000". 1.00235 becomes "1.0024", so a 5 in the fifth decimal
    // raises the fourth instead of being cut off.
    for (const Gain& g : {Gain{1.0023, "1.0023"}, Gain{0, "0.0000"}, Gain{1.00235, "1.0024"}, Gain{12.5, "12.5000"}}) {
        SCOPED_TRACE(g.shown);
        s->LoadCell.InitialGain = g.value;
        const FWDPageValues v = PageValues(*s);
        EXPECT_EQ(v.name, "Dynatest 8000");
        EXPECT_EQ(v.model, "F25");
        EXPECT_EQ(v.serial, "1234");
        // The operator name is compared byte for byte, so PageValues hands on the stored bytes
        // without recoding them.
        EXPECT_EQ(v.operatorName, "Pat Qu\xE9nn");
        EXPECT_EQ(v.loadCellSerial, "LC77");
        EXPECT_EQ(v.loadCellGain, g.shown);
        // The load cell date goes through the same formatting as ShowDate, so {2004, 2, 1} shows
        // its day unpadded as "1-Feb-2004".
        EXPECT_EQ(v.loadCellDate.text, std::optional<std::string>("1-Feb-2004"));
        EXPECT_EQ(v.sensorDate.text, std::nullopt);
        EXPECT_EQ(v.sensorDate.colour, pages::ColourLightYellow);
    }
}

// MakerBeforeValues is true in only one of the four combinations: setup no longer pending and the
// interim calibration at version 2. A pending setup gives false even for version 2.
TEST(FWDPageFill, TheMakerComesFirstOnlyForARestoredVersion2CalibrationPastItsSetup) {
    struct Case {
        bool setupPending, version2, makerFirst;
    };
    // All four combinations of the two flags are listed, so the whole truth table is checked.
    for (const Case& c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false},
                          Case{true, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "pending " << c.setupPending << ", version 2 " << c.version2);
        auto s = std::make_unique<calibdata::CalibState>();
        s->SetupPending = c.setupPending;
        s->InterimCalVersion2 = c.version2;
        EXPECT_EQ(MakerBeforeValues(*s), c.makerFirst);
    }
}

// SensorCountProblem returns nullopt for counts 6 to 12 inclusive. Any other count, including 0
// and negative ones, gives a sentence that puts the count in as written, so -1 reads "-1".
TEST(FWDPageFill, ASensorCountOutsideTheListIsAProblemNamingIt) {
    struct Case {
        int count;
        std::optional<std::string> problem;
    };
    // 6 and 12 are the ends of the range and 9 lies inside it; 5 and 13 are one step past each
    // end, which shows both bounds are inclusive.
    const Case cases[] = {{6, std::nullopt},
                          {9, std::nullopt},
                          {12, std::nullopt},
                          {0, "The number of sensors, 0, is not one of 6 to 12."},
                          {5, "The number of sensors, 5, is not one of 6 to 12."},
                          {13, "The number of sensors, 13, is not one of 6 to 12."},
                          {-1, "The number of sensors, -1, is not one of 6 to 12."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(SensorCountProblem(c.count), c.problem);
    }
}

// SplitHeading looks only at the first character. "^" centres the heading and ">" right-aligns it;
// the marker is dropped and everything after it is kept, spaces included. With no marker at
// position 0 the heading is left-aligned and returned whole, so "a^b" keeps its caret. A lone "^"
// gives empty centred text, and an empty piece still gives Left with empty text.
TEST(FWDPageFill, HeadingMarkersAlignAndAreNotShown) {
    struct Case {
        std::string_view piece;
        const char* text;
        HeadingAlign align;
    };
    // "> Initial Gain" keeps its leading space while ">Initial Gain" has none, so the space after
    // a marker is part of the shown text.
    const Case cases[] = {{"^ No. ", " No. ", HeadingAlign::Centre},
                          {"^Serial Number  ", "Serial Number  ", HeadingAlign::Centre},
                          {"> Initial Gain", " Initial Gain", HeadingAlign::Right},
                          {">Initial Gain", "Initial Gain", HeadingAlign::Right},
                          {"Serial", "Serial", HeadingAlign::Left},
                          {"a^b", "a^b", HeadingAlign::Left},
                          {"^", "", HeadingAlign::Centre},
                          {"", "", HeadingAlign::Left}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.piece));
        const Heading h = SplitHeading(c.piece);
        EXPECT_EQ(h.text, c.text);
        EXPECT_EQ(h.align, c.align);
    }
    // The two sets of pieces: the page's fill and a new sensor count.
    EXPECT_EQ(SplitHeading(kFilledHeadings[1]).text, "Serial Number  ");
    EXPECT_EQ(SplitHeading(kCountHeadings[2]).text, "Initial Gain");
}

// SensorGridRows makes one row per sensor and clamps the count to 0 through 12: 13 gives 12 rows
// and -1 gives none. Each row holds the 1-based number, the serial and the gain with four
// decimals.
TEST(FWDPageFill, TheGridHasARowPerSensorOfTheCount) {
    auto s = std::make_unique<calibdata::CalibState>();
    // All twelve sensor slots are filled, so even the clamped count of 12 finds data. Sensor i
    // gets serial "G" plus i+1 and gain 1 + (i+1)/1000; for sensor 0 that is 1.001, shown as
    // "1.0010".
    for (int i = 0; i < 12; ++i) {
        s->SensorData(i).Serial = "G" + std::to_string(i + 1);
        s->SensorData(i).InitialGain = 1 + (i + 1) / 1000.0;
    }
    // A zero gain is still formatted, as "0.0000", and is not left blank.
    s->SensorData(1).InitialGain = 0;
    s->SensorData(2).InitialGain = 1.00005;  // half of the last decimal, away from zero
    struct Case {
        int count;
        std::size_t rows;
    };
    for (const Case c : {Case{7, 7}, Case{12, 12}, Case{0, 0}, Case{13, 12}, Case{-1, 0}}) {
        SCOPED_TRACE(c.count);
        // The count is narrowed to int16_t, the field's type. Both -1 and 13 fit in it, so the
        // clamp is what gets tested.
        s->NumberOfDeflectionSensors = static_cast<std::int16_t>(c.count);
        const std::vector<SensorRow> rows = SensorGridRows(*s);
        ASSERT_EQ(rows.size(), c.rows);
        // The first three rows are checked only when rows exist; every count here gives either no
        // rows or at least seven.
        if (rows.empty()) continue;
        EXPECT_EQ(rows[0], (SensorRow{"1", "G1", "1.0010"}));
        EXPECT_EQ(rows[1], (SensorRow{"2", "G2", "0.0000"}));
        // 1.00005 rounds up in the fourth decimal to "1.0001".
        EXPECT_EQ(rows[2], (SensorRow{"3", "G3", "1.0001"}));
        // The last row's number equals the row count, so the numbering runs from 1 to n without
        // gaps.
        EXPECT_EQ(rows.back()[0], std::to_string(c.rows));
    }
}

// ---- Folders ------------------------------------------------------------------------------------

class FWDPageFolders : public testing::Test {
protected:
    // Each test gets its own temporary directory as the program folder, so folders made by one
    // test are not seen by the next.
    skmtest::TempDir dir;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();

    void SetUp() override { state->ProgramFolder = dir.path(); }
    // interimFile sets the state's interim file name and writes the given text under the program
    // folder, under a name that differs from the state's only in letter case.
    void interimFile(const std::string& text) {
        state->InterimFileName = "InterimCal20240315.DDX";
        plat::writeFileAtomic(dir.path() / "interimcal20240315.ddx", text);  // found without regard to case
    }
};

// With no FWD folder set, FolderListStart starts the list at "Calibrations" under the program
// folder and creates that folder. Once DeviceOwnerSNFolder is set, the list starts there and
// unitFolderSet is true, while the owner, calibration-folder and unit box values stay unset.
TEST_F(FWDPageFolders, TheListStartsAtTheFWDsFolderOrAtTheRootItMakes) {
    const FoldersShown atRoot = FolderListStart(*state);
    EXPECT_EQ(atRoot.list, dir.path() / "Calibrations");
    EXPECT_TRUE(fs::is_directory(dir.path() / "Calibrations"));
    EXPECT_FALSE(atRoot.unitFolderSet);

    // The unit folder is not created, so FolderListStart returns the path as given even though it
    // does not exist.
    state->DeviceOwnerSNFolder = dir.path() / "Calibrations" / "ACME" / "F25-1234";
    const FoldersShown atUnit = FolderListStart(*state);
    EXPECT_EQ(atUnit.list, dir.path() / "Calibrations" / "ACME" / "F25-1234");
    EXPECT_TRUE(atUnit.unitFolderSet);
    EXPECT_FALSE(atUnit.ownerBox || atUnit.calibrationFolder || atUnit.unitBox);

    // A root that cannot be made names the folder.
    state->DeviceOwnerSNFolder.reset();
    // A regular file takes the place of the program folder, so "Calibrations" cannot be made
    // beneath it and FolderListStart throws FileError.
    state->ProgramFolder = dir.path() / "a file";
    plat::writeFileAtomic(state->ProgramFolder, "not a folder");
    EXPECT_THROW(FolderListStart(*state), plat::FileError);
}

// ReturnFromImproperFolder decides where the list goes after the operator picks an improper
// folder. Its second argument says a return is already under way. A nullopt list means "leave the
// list where it is", which is how a second choice event is avoided.
TEST_F(FWDPageFolders, FromAnImproperFolderTheListGoesBackOnceAndNeverToAnImproperPlace) {
    // No FWD folder: back to the root, made as the page starts the list.
    const ImproperReturn toRoot = ReturnFromImproperFolder(*state, false);
    // With no FWD folder, the target is the Calibrations root and no unit folder counts as set.
    EXPECT_EQ(toRoot.list, std::optional<fs::path>(dir.path() / "Calibrations"));
    EXPECT_FALSE(toRoot.unitFolderSet);

    const fs::path unit = dir.path() / "Calibrations" / "ACME" / "F25-1234";
    state->DeviceOwnerSNFolder = unit;
    const ImproperReturn toUnit = ReturnFromImproperFolder(*state, false);
    EXPECT_EQ(toUnit.list, std::optional<fs::path>(unit));
    EXPECT_TRUE(toUnit.unitFolderSet);

    // Already on its way back there: the list stays, so the choice does not run again.
    const ImproperReturn again = ReturnFromImproperFolder(*state, true);
    // unitFolderSet still reports the FWD folder even though the list is not moved.
    EXPECT_EQ(again.list, std::nullopt);
    EXPECT_TRUE(again.unitFolderSet);

    // An FWD folder that is itself improper (the file system's root) would bring the list
    // back to the choice for ever.
    state->DeviceOwnerSNFolder = fs::path("/");
    const ImproperReturn improper = ReturnFromImproperFolder(*state, false);
    EXPECT_EQ(improper.list, std::nullopt);
    EXPECT_TRUE(improper.unitFolderSet);
}

// TakeInterimFolders copies an open interim calibration's folders into the page's values. The
// owner box gets the owner folder's last part without its extension: "Road Agency.old" gives "Road
// Agency". The FWD folder becomes the calibration folder as a full path, its last part goes to the
// unit box, and the list moves to it. Nothing is taken unless the calibration is open and has an
// interim file name.
TEST_F(FWDPageFolders, AnOpenInterimCalibrationNamesTheFolders) {
    const fs::path unit = dir.path() / "Calibrations" / "ACME" / "F25-1234";
    std::string deep = "/data";
    // "/data" has 5 characters and each of the 25 "/folderNNN" parts has 10, so the path is 255
    // characters before "/Road Agency" is added. The case shows that longer folders are kept whole
    // and not cut at 255.
    for (int level = 0; level < 25; ++level) deep += "/folder" + std::to_string(100 + level);
    struct Case {
        const char* name;
        bool open;
        bool named;  // the calibration in hand has an interim file name
        std::optional<fs::path> ownerFolder, unitFolder;
        std::optional<std::string> ownerBox, calibrationFolder, unitBox;
    };
    // "empty folders" uses set but empty paths, which show nothing, the same as unset ones. "owner
    // only" fills only the owner box and leaves the list at its start. "not open" and "no interim
    // file named" both have a unit folder that must be ignored.
    const Case cases[] = {
        {"both folders", true, true, dir.path() / "Calibrations" / "ACME", unit, "ACME", unit.string(), "F25-1234"},
        {"owner only", true, true, fs::path("/data/Calibrations/Road Agency.old"), std::nullopt, "Road Agency",
         std::nullopt, std::nullopt},
        {"empty folders", true, true, fs::path(), fs::path(), std::nullopt, std::nullopt, std::nullopt},
        {"no folders", true, true, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"not open", false, true, std::nullopt, unit, std::nullopt, std::nullopt, std::nullopt},
        {"no interim file named", true, false, std::nullopt, unit, std::nullopt, std::nullopt, std::nullopt},
        {"folders deeper than 255 characters, whole", true, true, fs::path(deep + "/Road Agency"),
         fs::path(deep + "/Road Agency/F25-1234"), "Road Agency", deep + "/Road Agency/F25-1234", "F25-1234"},
    };
    // The file on disk names other folders, and gives a key twice: what the page shows is the
    // calibration's own folders, which its continue took from the text it checked; the file
    // is not read again.
    const std::string other = "[Device Calibration]\r\nDeviceOwnerFolder=/data/SwappedOwner\r\nDeviceOwnerSNFolder="
                              "/data/SwappedOwner/SW-1\r\ndeviceownersnfolder=/data/SwappedOwner/SW-2\r\n";
    // Each case runs twice, once without and once with a file on disk that names other folders and
    // repeats a key in another letter case. The results must match, which shows the boxes come
    // from the state alone.
    for (const bool fileOnDisk : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (fileOnDisk ? ", another file on disk" : ""));
            state->InterimOpen = c.open;
            // The name is cleared before each case, so a name left by the previous case cannot
            // make an unnamed case look named.
            state->InterimFileName.clear();
            if (c.named) {
                state->InterimFileName = "InterimCal20240315.DDX";
                if (fileOnDisk) interimFile(other);
            }
            state->DeviceOwnerFolder = c.ownerFolder;
            state->DeviceOwnerSNFolder = c.unitFolder;
            FoldersShown shown;
            // The list starts at "/start", so a case that moves it can be told apart from one that
            // leaves it.
            shown.list = "/start";
            TakeInterimFolders(*state, shown);
            EXPECT_EQ(shown.ownerBox, c.ownerBox);
            EXPECT_EQ(shown.calibrationFolder, c.calibrationFolder);
            EXPECT_EQ(shown.unitBox, c.unitBox);
            // The list follows the calibration folder only when one is shown; otherwise it stays
            // at "/start".
            EXPECT_EQ(shown.list, c.calibrationFolder ? fs::path(*c.calibrationFolder) : fs::path("/start"));
        }
    }
}

// ---- The history database -----------------------------------------------------------------------

TEST_F(FWDPageFolders, TheHistoryGridsShowBothTablesOrNeitherAndWhy) {
    // ScopedFakeSeams replaces table reads, for this test's scope, with an in-memory map keyed by
    // file and table name, and records in reads each read that is made.
    plat::ScopedFakeSeams seams;
    const std::string file = (dir.path() / "FWD Calibration History.mdb").string();
    // Each TableRows is built from its column names and then its rows: two owners, and one unit
    // linked to owner "1" through FWDOID.
    const plat::TableRows owners{{"Owner", "FWDOID"}, {{"ACME", "1"}, {"State DOT", "2"}}};
    const plat::TableRows units{{"FWDID", "FWDOID"}, {{"F25-1234", "1"}}};
    struct Case {
        const char* name;
        bool ownerTable, unitTable;
        bool shown;
    };
    // Only the case with both tables shows anything. If either table is missing, both grids come
    // back empty, so the grids are never half filled.
    for (const Case c : {Case{"both", true, true, true}, Case{"no unit table", true, false, false},
                         Case{"no owner table", false, true, false}}) {
        SCOPED_TRACE(c.name);
        seams.tables.tables.clear();
        if (c.ownerTable) seams.tables.tables[{file, "FWDs Owners"}] = owners;
        if (c.unitTable) seams.tables.tables[{file, "FWD Information"}] = units;
        const HistoryGrids g = ReadHistoryGrids(*state);
        EXPECT_EQ(g.owners.rows, c.shown ? owners.rows : plat::TableRows{}.rows);
        EXPECT_EQ(g.units.columns, c.shown ? units.columns : plat::TableRows{}.columns);
        EXPECT_EQ(g.problem.has_value(), !c.shown);
        if (g.problem) {
            // The problem text begins with the database's file name up to the first colon, not its
            // full path; the full path is given separately in problemFile.
            EXPECT_EQ(g.problem->substr(0, g.problem->find(':')), "FWD Calibration History.mdb");
        }
        EXPECT_EQ(g.problemFile, c.shown ? "" : file);
    }
    // The file is found without regard to case.
    seams.tables.tables.clear();
    // An empty file whose name differs only in letter case is found, and the path comes back with
    // the spelling used on disk.
    plat::writeFileAtomic(dir.path() / "fwd calibration history.MDB", "");
    EXPECT_EQ(HistoryDatabasePath(*state), dir.path() / "fwd calibration history.MDB");
    // Without a program folder nothing is read.
    seams.tables.reads.clear();
    // With an empty program folder, ReadHistoryGrids makes no read and reports no problem, so no
    // message names a file that was never looked for.
    state->ProgramFolder.clear();
    const HistoryGrids none = ReadHistoryGrids(*state);
    EXPECT_TRUE(seams.tables.reads.empty());
    EXPECT_FALSE(none.problem);
}

// ---- Messages -----------------------------------------------------------------------------------

TEST(FWDPageFill, WhatTheOperatorIsToldAndAsked) {
    // FillFailureMessage puts a fixed first line before the problem and joins the two with CRLF.
    EXPECT_EQ(FillFailureMessage("The number of sensors, 13, is not one of 6 to 12."),
              "The FWD information could not be shown completely:\r\nThe number of sensors, 13, is not one of 6 to 12.");
    // FolderOpenFailure names the folder in full and adds the system's reason after a colon.
    EXPECT_EQ(FolderOpenFailure("/data/Skellmar/Calibrations", "Permission denied"),
              "The folder /data/Skellmar/Calibrations could not be opened: Permission denied");
    const plat::InputBoxRequest owner = NewOwnerQuestion();
    EXPECT_EQ(owner.prompt, "Input name of new FWD owner");
    EXPECT_EQ(owner.title, "FWD Owner");
    EXPECT_EQ(owner.defaultText, "");
    // NewFWDQuestion proposes the model and serial joined by a hyphen; with both empty, the
    // default is just "-".
    const plat::InputBoxRequest fwd = NewFWDQuestion("F25", "1234");
    EXPECT_EQ(fwd.prompt, "Input new FWD name");
    EXPECT_EQ(fwd.title, "FWD Name");
    EXPECT_EQ(fwd.defaultText, "F25-1234");
    EXPECT_EQ(NewFWDQuestion("", "").defaultText, "-");
    // HistoryDatabaseProblem keeps only the file name from the path and puts the reason after a
    // colon, the same form ReadHistoryGrids reports.
    EXPECT_EQ(HistoryDatabaseProblem("/data/Skellmar/FWD Calibration History.mdb", "the file is locked"),
              "FWD Calibration History.mdb: the file is locked");
}

}  // namespace
