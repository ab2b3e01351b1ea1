// The calibration folder tree on a temporary tree: the root, the levels of a chosen folder,
// New Owner and New FWD, and the keys a choice writes into the interim copy.
#include "calibdata/CalibState.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "setup/FWDFolders.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace fs = std::filesystem;
using namespace setup;

namespace {

// Each test gets a temporary program folder holding an interim folder and a state pointing at
// both; root and interimCopy are the paths the code under test is expected to use.
class FoldersTest : public testing::Test {
protected:
    skmtest::TempDir dir;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    fs::path program, root, interimCopy;

    void SetUp() override {
        program = dir.path() / "Skellmar";
        root = program / "Calibrations";
        fs::create_directories(program / "InterimCal20240315");
        state->ProgramFolder = program;
        state->InterimBaseName = "InterimCal20240315";
        interimCopy = program / "InterimCal20240315" / "OrvaneCenterConfig.Ini";
    }
    std::string key(const char* section, const char* name) {
        return plat::IniFile::load(interimCopy).get(section, name, "<none>");
    }
};

TEST_F(FoldersTest, TheRootIsMadeWithWhateverIsMissingAboveIt) {
    // The root is ProgramFolder with "Calibrations" added; a second call finds it already there
    // and answers the same path.
    EXPECT_EQ(EnsureCalibrationRoot(*state), root);
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_EQ(EnsureCalibrationRoot(*state), root);  // already there

    // A program folder whose parents do not exist yet: all of them are made.
    state->ProgramFolder = dir.path() / "new" / "Skellmar";
    EXPECT_EQ(EnsureCalibrationRoot(*state), dir.path() / "new" / "Skellmar" / "Calibrations");
    EXPECT_TRUE(fs::is_directory(dir.path() / "new" / "Skellmar" / "Calibrations"));

    plat::writeFileAtomic(dir.path() / "file", "x");
    // A file where the program folder should be makes the creation fail with plat::FileError.
    state->ProgramFolder = dir.path() / "file";
    EXPECT_THROW(EnsureCalibrationRoot(*state), plat::FileError);
}

TEST_F(FoldersTest, TheLevelOfAChosenFolder) {
    const struct {
        fs::path folder;
        Level level;
    } cases[] = {
        {root, Level::Other},
        {root / "ACME", Level::Owner},
        {root / "ACME" / "F25-1234", Level::FWD},
        {root / "ACME" / "F25-1234" / "2024-03-15", Level::Other},
        {root / "ACME" / "F25-1234" / "", Level::FWD},
        {dir.path() / "elsewhere" / "deep" / "down", Level::Other},
        {"/", Level::Improper},
        {"/tmp", Level::Improper},
        {"/tmp/", Level::Improper},
        {"/tmp/Calibrations", Level::Other},
        {"/tmp/Calibrations/ACME", Level::Owner},
        {"/x/Skellmar/Owner", Level::Other},
        {"/x/Skellmar/Y/Owner", Level::Owner},
        {"/x/Skellmar/Y/Owner/Unit", Level::FWD},
    };
    // The cases give the level by the path's shape: a folder directly in the root is an owner, one
    // below that an FWD, the root itself and a dated folder below an FWD are Other; a trailing
    // separator is ignored; the file system root and a folder one level below it are Improper;
    // "/x/Skellmar/Owner" is Other while "/x/Skellmar/Y/Owner" is an owner and
    // "/x/Skellmar/Y/Owner/Unit" an FWD.
    for (const auto& c : cases) EXPECT_EQ(LevelOf(c.folder), c.level) << c.folder;
    EXPECT_EQ(BaseName("/a/b/F25-1234"), "F25-1234");
    // BaseName drops the folders and the last extension: "unit.old" gives "unit".
    EXPECT_EQ(BaseName("/a/b/unit.old"), "unit");
}

TEST_F(FoldersTest, NewOwnerInEveryBranch) {
    // No name given: the answer carries only the message and title, and the state keeps no owner.
    NewFolder made = MakeOwnerFolder(*state, std::nullopt);
    EXPECT_EQ(made.made, Made::NoName);
    EXPECT_EQ(made.message, "No owner name was supplied.  Please try again.");
    EXPECT_EQ(made.title, "New FWD Owner");
    EXPECT_EQ(state->DeviceOwner, "");

    // The name is trimmed before use: "  ACME " makes root/ACME, and the state takes "ACME" as
    // owner and that folder as owner folder.
    made = MakeOwnerFolder(*state, std::string("  ACME "));
    ASSERT_EQ(made.made, Made::Created);
    EXPECT_EQ(made.folder, root / "ACME");
    EXPECT_TRUE(fs::is_directory(root / "ACME"));
    EXPECT_EQ(state->DeviceOwnerFolder, root / "ACME");
    EXPECT_EQ(state->DeviceOwner, "ACME");

    state->DeviceOwnerFolder = root / "Before";
    // A name differing only in case from the ACME folder is answered as existing; the typed name
    // still goes into DeviceOwner, while DeviceOwnerFolder keeps what it held.
    made = MakeOwnerFolder(*state, std::string("acme"));
    EXPECT_EQ(made.made, Made::Exists);
    EXPECT_EQ(made.message, "Owner already exists.  Select exisitng owner or type in a new name.");
    EXPECT_EQ(made.title, "New FWD Owner");
    EXPECT_EQ(state->DeviceOwner, "acme");
    EXPECT_EQ(state->DeviceOwnerFolder, root / "Before");

    // Names that climb, name the current folder, hold a separator, start at the file system root,
    // or hold a tab or a NUL are refused; the NUL case is built with its length, 5, because a C
    // string would end at the NUL.
    for (const std::string& name : std::vector<std::string>{"..", ".", "a/b", "a\\b", "/etc", "tab\there", std::string("nul\0x", 5)}) {
        SCOPED_TRACE(name);
        made = MakeOwnerFolder(*state, name);
        EXPECT_EQ(made.made, Made::Refused);
        EXPECT_EQ(made.message, name + " is not a valid folder name.");
        EXPECT_EQ(made.title, "FWD Owner");
        // A refusal leaves both the owner folder and the owner name as they were.
        EXPECT_EQ(state->DeviceOwnerFolder, root / "Before");
        EXPECT_EQ(state->DeviceOwner, "acme");
    }
    EXPECT_FALSE(fs::exists(root / "a"));
    EXPECT_FALSE(fs::exists(dir.path() / "etc"));
}

TEST_F(FoldersTest, NewFWDInEveryBranch) {
    // NeedsOwner answers a message while no owner folder is taken, and nothing once one is.
    ASSERT_TRUE(NeedsOwner(*state).has_value());
    EXPECT_EQ(NeedsOwner(*state)->message, "Please select or create an owner before creating an FWD folder.");
    EXPECT_EQ(NeedsOwner(*state)->title, "New FWD");
    // A typed owner whose folder is not there is no owner to create an FWD in.
    state->DeviceOwner = "Typed";
    EXPECT_TRUE(NeedsOwner(*state).has_value());

    ASSERT_EQ(MakeOwnerFolder(*state, std::string("ACME")).made, Made::Created);
    EXPECT_FALSE(NeedsOwner(*state).has_value());
    NewFolder made = MakeFWDFolder(*state, std::string(""));
    EXPECT_EQ(made.made, Made::NoName);
    EXPECT_EQ(made.message, "No FWD name was supplied.  Please try again.");
    EXPECT_EQ(made.title, "New FWD Name");

    made = MakeFWDFolder(*state, std::string("F25-1234"));
    ASSERT_EQ(made.made, Made::Created);
    EXPECT_EQ(made.folder, root / "ACME" / "F25-1234");
    EXPECT_TRUE(IsFWDLevel(made.folder));
    // The question lists the owner and the FWD taken from the folder's last two names, joined with
    // CRLF.
    EXPECT_EQ(FWDChoiceQuestion(made.folder), "You have selected the following:\r\nOwner: ACME\r\nFWD: F25-1234");

    made = MakeFWDFolder(*state, std::string("F25-1234"));
    EXPECT_EQ(made.made, Made::Exists);
    EXPECT_EQ(made.message, "FWD Name already exists.  Select exisitng FWD or type in a new name.");
    EXPECT_EQ(made.title, "New FWD");

    // A name that climbs out of the owner's folder is refused, and no folder is made beside the
    // owners.
    made = MakeFWDFolder(*state, std::string("../F25"));
    EXPECT_EQ(made.made, Made::Refused);
    EXPECT_EQ(made.message, "../F25 is not a valid folder name.");
    EXPECT_FALSE(fs::exists(root / "F25"));

    // An owner folder outside the tree gives FWD folders that are not at the FWD level.
    fs::create_directories(dir.path() / "loose");
    state->DeviceOwnerFolder = dir.path() / "loose";
    // The FWD folder is made in DeviceOwnerFolder wherever that lies, so one outside the tree is
    // not at the FWD level.
    made = MakeFWDFolder(*state, std::string("Unit"));
    ASSERT_EQ(made.made, Made::Created);
    EXPECT_FALSE(IsFWDLevel(made.folder));
}

TEST_F(FoldersTest, ANewFWDFolderIsOfferedOnlyAtTheFWDLevel) {
    ASSERT_EQ(MakeOwnerFolder(*state, std::string("ACME")).made, Made::Created);
    const NewFolder made = MakeFWDFolder(*state, std::string("F25-1234"));
    ASSERT_EQ(made.made, Made::Created);
    // At the FWD level the prompt asks with OK and Cancel, and OK takes the folder.
    const NewFWDPrompt offered = NewFWDFolderPrompt(made.folder);
    EXPECT_EQ(offered.text, "You have selected the following:\r\nOwner: ACME\r\nFWD: F25-1234");
    EXPECT_EQ(offered.buttons, plat::vbOKCancel + plat::vbQuestion);
    EXPECT_TRUE(offered.okTakesFolder);

    // An owner's folder is no FWD: the operator is only told so.
    const NewFWDPrompt told = NewFWDFolderPrompt(root / "ACME");
    EXPECT_EQ(told.text, "You have not selected an FWD level directory. Please select an FWD or add a new one");
    EXPECT_EQ(told.buttons, plat::vbOKOnly);
    EXPECT_FALSE(told.okTakesFolder);
}

TEST_F(FoldersTest, ChoicesWriteThreeKeysThenFourOnceADateFolderIsSet) {
    fs::create_directories(root / "ACME" / "F25-1234");
    // Taking an owner opens the interim calibration and writes the owner and owner folder into the
    // interim copy; the FWD folder key is not written yet.
    TakeOwnerFolder(*state, root / "ACME");
    EXPECT_EQ(state->DeviceOwner, "ACME");
    EXPECT_TRUE(state->InterimOpen);
    EXPECT_EQ(key("Device Information", "DeviceOwner"), "ACME");
    EXPECT_EQ(key("Device Calibration", "DeviceOwnerFolder"), (root / "ACME").string());
    EXPECT_EQ(key("Device Calibration", "DeviceOwnerSNFolder"), "<none>");

    // Taking an FWD sets the FWD folder and its parent as owner folder and writes the FWD folder
    // key; the date folder key stays unwritten while no date folder is set.
    TakeFWDFolder(*state, root / "ACME" / "F25-1234");
    EXPECT_EQ(state->DeviceOwnerSNFolder, root / "ACME" / "F25-1234");
    EXPECT_EQ(state->DeviceOwnerFolder, root / "ACME");
    EXPECT_EQ(key("Device Calibration", "DeviceOwnerSNFolder"), (root / "ACME" / "F25-1234").string());
    EXPECT_EQ(key("Device Calibration", "DeviceOwnerSNDateFolder"), "<none>");

    state->DeviceOwnerSNDateFolder = root / "ACME" / "F25-1234" / "2024-03-15";
    // Once a date folder is set, the same choice writes it as a fourth key.
    TakeFWDFolder(*state, root / "ACME" / "F25-1234");
    EXPECT_EQ(key("Device Calibration", "DeviceOwnerSNDateFolder"), (root / "ACME" / "F25-1234" / "2024-03-15").string());
}

TEST_F(FoldersTest, WithoutAnInterimFolderNothingIsWrittenButTheChoiceHolds) {
    fs::remove_all(program / "InterimCal20240315");
    fs::create_directories(root / "ACME");
    // With the interim folder gone the owner is still taken, but no interim copy is made.
    TakeOwnerFolder(*state, root / "ACME");
    EXPECT_EQ(state->DeviceOwner, "ACME");
    EXPECT_FALSE(fs::exists(interimCopy));
}

TEST_F(FoldersTest, ATakenFolderGivesTheNamesItsBoxesShow) {
    struct Case {
        const char* name;
        fs::path folder;
        bool fwdLevel;
        const char* owner;
        std::optional<std::string> unit;
    };
    const Case cases[] = {
        {"owner", root / "ACME", false, "ACME", std::nullopt},
        {"owner with a trailing separator", root / "Road Agency" / "", false, "Road Agency", std::nullopt},
        {"FWD", root / "ACME" / "F25-1234", true, "ACME", "F25-1234"},
        {"FWD with a dotted name", root / "State DOT" / "KUAB.150", true, "State DOT", "KUAB.150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A trailing separator is ignored, and a dotted FWD name is kept whole, unlike BaseName,
        // which drops the last extension.
        const FolderNames names = c.fwdLevel ? TakeFWDFolder(*state, c.folder) : TakeOwnerFolder(*state, c.folder);
        EXPECT_EQ(names.owner, c.owner);
        EXPECT_EQ(names.owner, state->DeviceOwner);
        EXPECT_EQ(names.unit, c.unit);
    }
}

}  // namespace
