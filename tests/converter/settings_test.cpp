/*
 * Tests the PropertyBag format and the settings kept in Config.bag. PropertyBag cases cover the
 * round trip of text and numbers, case-blind keys, and damaged bytes that are refused and leave
 * the bag empty. The LoadSettings and SaveSettings cases cover first-start defaults, which fields
 * persist, JILS values saved only under certain conditions, damaged, folder or read-only bags,
 * removal of a killed save's temporary, and creation of the data folder. ConverterRunState keeps
 * saved Settings apart from the working CurrentFileType and CurrentInputPath; a load sets both
 * from the bag. The last test shows how environment variables choose the data folder.
 */
#include "converter/ConverterSettings.h"

#include "calibdata/ConverterFileType.h"
#include "converter/Configuration.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace velkorn;
namespace fs = std::filesystem;

namespace {

// Each test gets a fresh temporary folder. `dir` is declared after `tmp` because members
// initialise in declaration order, and `dir` reads `tmp`'s path.
class SettingsTest : public ::testing::Test {
protected:
    // Reads Config.bag whole, as raw bytes.
    std::string bagBytes() const {
        std::ifstream in(dir / "Config.bag", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void writeBag(const std::string& bytes) const { std::ofstream(dir / "Config.bag", std::ios::binary) << bytes; }
    std::string folder() const { return dir.string(); }
    skmtest::TempDir tmp;
    fs::path dir = tmp.path();
};

TEST(PropertyBag, RoundTripsTextAndNumbers) {
    PropertyBag bag;
    // A newline, quotes and a non-ASCII byte must all come back unchanged.
    bag.WriteProperty("InputPath", "/data/with\nnewline and \"quotes\" \xB5");
    bag.WriteProperty("FileType", std::int32_t{-7});
    bag.WriteProperty("Empty", "");
    PropertyBag back;
    ASSERT_TRUE(back.SetContents(bag.Contents()));
    // Keys match whatever their letter case.
    EXPECT_EQ(back.ReadProperty("inputpath", "x"), "/data/with\nnewline and \"quotes\" \xB5");
    EXPECT_EQ(back.ReadProperty("FILETYPE", std::int32_t{1}), -7);
    EXPECT_TRUE(back.Contains("Empty"));
    EXPECT_EQ(back.ReadProperty("Empty", "default"), "");
    EXPECT_EQ(back.ReadProperty("Missing", "default"), "default");
    // A numeric read of a text property that is no number gives the default.
    EXPECT_EQ(back.ReadProperty("InputPath", std::int32_t{5}), 5);  // text that is no number
}

TEST(PropertyBag, DamagedOrForeignBytesReadAsEmpty) {
    PropertyBag bag;
    bag.WriteProperty("FileType", std::int32_t{8});
    bag.WriteProperty("InputPath", "/data");
    const std::string good = bag.Contents();
    std::string flipped = good;
    // One changed byte inside a stored value must make the whole bag refused.
    flipped[good.find("/data") + 1] = 'D';
    const std::string damaged[] = {
        "",
        "garbage",
        good.substr(0, good.size() - 1),                 // cut short
        good.substr(0, good.size() / 2),                 // cut in the middle
        flipped,                                         // a changed byte
        good + "x",                                      // trailing bytes
        "VelkornBag 2\nend 0 00000000\n",                // a later version
        "VelkornBag 1\ns 99999 1\nA",                    // lengths beyond the bytes
        "VelkornBag 1\ns 1 18446744073709551615\nA",     // huge length
        std::string("\x00\x01\x02\x03", 4),
    };
    // Every refused SetContents returns false and leaves the bag empty, dropping the "Stale" entry
    // written before it.
    for (const std::string& bytes : damaged) {
        PropertyBag b;
        b.WriteProperty("Stale", "value");
        EXPECT_FALSE(b.SetContents(bytes)) << bytes;
        EXPECT_TRUE(b.empty());
    }
}

TEST_F(SettingsTest, FirstStartWithoutConfigBag) {
    ConverterRunState s;
    // With no Config.bag, every folder defaults to the data folder itself and the file type to 1.
    LoadSettings(s, dir);
    EXPECT_EQ(s.Settings.InputPath, folder());
    EXPECT_EQ(s.Settings.HistoryPath, folder());
    EXPECT_EQ(s.Settings.ConfigPath, folder());
    EXPECT_EQ(s.Settings.FileType, 1);
    EXPECT_EQ(s.CurrentFileType, 1);
    EXPECT_EQ(s.CurrentInputPath, folder());
    EXPECT_EQ(s.Settings.NumSensors, 0);  // JILS defaults only with JILS DAT as the default
    EXPECT_EQ(s.Settings.LoadPlateRadius, "");
    EXPECT_FALSE(fs::exists(dir / "Config.bag"));  // reading creates nothing
}

TEST_F(SettingsTest, FoldersAndTypeRoundTrip) {
    ConverterRunState s;
    LoadSettings(s, dir);
    s.Settings.InputPath = "/data/in";
    s.Settings.ConfigPath = "/data/cfg";
    s.Settings.FileType = 2;
    s.CurrentInputPath = "/working/copy";  // never saved
    SaveSettings(s, dir);
    ConverterRunState next;
    LoadSettings(next, dir);
    EXPECT_EQ(next.Settings.InputPath, "/data/in");
    // HistoryPath was never changed, so it stays the data folder after the reload.
    EXPECT_EQ(next.Settings.HistoryPath, folder());
    EXPECT_EQ(next.Settings.ConfigPath, "/data/cfg");
    EXPECT_EQ(next.Settings.FileType, 2);
    EXPECT_EQ(next.CurrentFileType, 2);
    EXPECT_EQ(next.CurrentInputPath, "/data/in");
}

// The test name, the type in use at save time, and the JILS values expected after the reload.
struct JilsCase {
    const char* name;
    std::int32_t typeInUse;
    std::int16_t sensors;
    std::string radius, x, y;  // expected at the next start
};

class JilsDefaultsTest : public SettingsTest, public ::testing::WithParamInterface<JilsCase> {};

// The default type is set to JilsDat (code 6) with entered values; what survives depends only on
// the type in use when saving.
TEST_P(JilsDefaultsTest, SavedOnlyWhileJilsDatIsInUse) {
    ConverterRunState s;
    LoadSettings(s, dir);
    s.Settings.FileType = toCode(calibdata::ConverterFileType::JilsDat);
    s.Settings.NumSensors = 8;
    s.Settings.LoadPlateRadius = "5.9";
    s.Settings.SensorXAxis = "0, 8, 12, 18, 24, 36, 48, 60";
    s.Settings.SensorYAxis = "0, 0, 0, 0, 0, 0, 0, 0";
    s.CurrentFileType = GetParam().typeInUse;
    SaveSettings(s, dir);
    ConverterRunState next;
    LoadSettings(next, dir);
    EXPECT_EQ(next.Settings.FileType, 6);
    EXPECT_EQ(next.Settings.NumSensors, GetParam().sensors);
    EXPECT_EQ(next.Settings.LoadPlateRadius, GetParam().radius);
    EXPECT_EQ(next.Settings.SensorXAxis, GetParam().x);
    EXPECT_EQ(next.Settings.SensorYAxis, GetParam().y);
}

// With type 8 in use the entered values are not kept, and the next start shows 7 sensors, radius
// "6" and empty axes. With type 6 in use they are kept as entered.
const JilsCase kJilsDefaultsTestSettingsCases[] = {
    JilsCase{"KuabInUse", 8, 7, "6", "", ""},
    JilsCase{"JilsInUse", 6, 8, "5.9", "0, 8, 12, 18, 24, 36, 48, 60",
             "0, 0, 0, 0, 0, 0, 0, 0"}
};
INSTANTIATE_TEST_SUITE_P(Settings, JilsDefaultsTest,
                         ::testing::ValuesIn(kJilsDefaultsTestSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the operator entered in the settings dialog is kept at exit whatever type the open
// dialog is on, also after a reader changed the working sensor count.
TEST_F(SettingsTest, JilsValuesEnteredInTheDialogAreKeptWhateverTypeIsInUse) {
    // Unlike the parameterised test, these values arrive through ApplyConfiguration. They are kept
    // for each type in use, and the reload shows the dialog's 9 sensors rather than the working
    // count of 3.
    for (std::int32_t typeInUse : {1, 6, 8, 5}) {
        // The bag is removed each round so one round's save cannot feed the next.
        fs::remove(dir / "Config.bag");
        ConverterRunState s;
        LoadSettings(s, dir);
        ConfigurationInput in;
        in.InputPath = in.HistoryPath = in.ConfigPath = folder();
        in.ChosenType = toCode(calibdata::ConverterFileType::JilsDat);
        in.SensorCount = 9;
        in.LoadPlateRadius = "5.9";
        in.XAxis = "0, 8, 12, 18, 24, 36, 48, 60,-12";
        in.YAxis = "0, 0, 0, 0, 0, 0, 0, 0,  0";
        ApplyConfiguration(s.Settings, in);
        s.CurrentFileType = typeInUse;
        s.Settings.NumSensors = 3;  // a file read since set the working count
        SaveSettings(s, dir);
        ConverterRunState next;
        LoadSettings(next, dir);
        EXPECT_EQ(next.Settings.FileType, 6) << typeInUse;
        EXPECT_EQ(next.Settings.NumSensors, 9) << typeInUse;
        EXPECT_EQ(next.Settings.LoadPlateRadius, "5.9") << typeInUse;
        EXPECT_EQ(next.Settings.SensorXAxis, in.XAxis) << typeInUse;
        EXPECT_EQ(next.Settings.SensorYAxis, in.YAxis) << typeInUse;
    }
}

// The default type is 9, so the stored sensor count and radius are ignored on load.
TEST_F(SettingsTest, JilsKeysAreIgnoredWhenTheDefaultTypeIsNotJils) {
    PropertyBag bag;
    bag.WriteProperty("FileType", std::int32_t{9});
    bag.WriteProperty("NumSensors", std::int32_t{9});
    bag.WriteProperty("LoadPlateRadius", "5");
    SaveBag(bag, dir / "Config.bag");
    ConverterRunState s;
    LoadSettings(s, dir);
    EXPECT_EQ(s.Settings.FileType, 9);
    EXPECT_EQ(s.Settings.NumSensors, 0);
    EXPECT_EQ(s.Settings.LoadPlateRadius, "");
}

TEST_F(SettingsTest, DamagedConfigBagGivesTheDefaultsAndIsReplacedAtTheNextSave) {
    ConverterRunState s;
    LoadSettings(s, dir);
    s.Settings.FileType = 8;
    SaveSettings(s, dir);
    std::string bytes = bagBytes();
    // Five bytes cut from the end is enough to refuse the bag and load the defaults.
    writeBag(bytes.substr(0, bytes.size() - 5));
    ConverterRunState damaged;
    LoadSettings(damaged, dir);
    EXPECT_EQ(damaged.Settings.FileType, 1);
    EXPECT_EQ(damaged.Settings.InputPath, folder());

    // A long run of one repeated byte reads as defaults too.
    writeBag(std::string(100000, '\xFF'));
    ConverterRunState foreign;
    LoadSettings(foreign, dir);
    EXPECT_EQ(foreign.Settings.FileType, 1);

    // The next save writes a whole new bag over the damaged one.
    foreign.Settings.FileType = 3;
    SaveSettings(foreign, dir);
    ConverterRunState repaired;
    LoadSettings(repaired, dir);
    EXPECT_EQ(repaired.Settings.FileType, 3);
}

TEST_F(SettingsTest, AFolderInPlaceOfConfigBagReadsAsDefaultsAndSavingFailsCleanly) {
    // A directory named Config.bag loads as defaults; saving throws and leaves the directory in
    // place.
    fs::create_directory(dir / "Config.bag");
    ConverterRunState s;
    LoadSettings(s, dir);
    EXPECT_EQ(s.Settings.FileType, 1);
    EXPECT_ANY_THROW(SaveSettings(s, dir));
    EXPECT_TRUE(fs::is_directory(dir / "Config.bag"));
}

// A Config.bag marked read-only is kept, whoever runs the program: the save fails with an
// error naming it.
TEST_F(SettingsTest, AReadOnlyConfigBagIsKeptAndTheSaveNamesIt) {
    ConverterRunState s;
    LoadSettings(s, dir);
    s.Settings.FileType = 2;
    SaveSettings(s, dir);
    const std::string before = plat::readFileBytes(dir / "Config.bag");
    // Only read permission is left. The save must throw a FileError whose path() is the bag, with
    // its bytes unchanged.
    fs::permissions(dir / "Config.bag", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    s.Settings.FileType = 3;
    try {
        SaveSettings(s, dir);
        ADD_FAILURE() << "a read-only Config.bag was replaced";
    } catch (const plat::FileError& e) {
        EXPECT_EQ(e.path(), dir / "Config.bag");
    }
    EXPECT_EQ(plat::readFileBytes(dir / "Config.bag"), before);
}

// A run killed while saving left its temporary; the next start removes it even when it
// leaves the settings unchanged. A running writer's temporary stays.
TEST_F(SettingsTest, AStartRemovesTheTemporaryOfAKilledSave) {
    // The child exits at once and is reaped, so the temporary named after its pid belongs to a
    // process that has ended.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    const fs::path dead = dir / (".Config.bag.tmp-" + std::to_string(child) + "-7-0");
    // getppid names this test's parent, a running process, so the load must leave its temporary
    // alone.
    const fs::path live = dir / (".Config.bag.tmp-" + std::to_string(::getppid()) + "-7-0");
    std::ofstream(dead) << "half";
    std::ofstream(live) << "half";
    ConverterRunState s;
    LoadSettings(s, dir);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
}

// The data folder lies two levels below `dir`, under folders that do not yet exist; the save
// creates them.
TEST_F(SettingsTest, SaveCreatesTheDataFolder) {
    ConverterRunState s;
    const fs::path nested = dir / "a" / "Velkorn";
    LoadSettings(s, nested);
    s.Settings.FileType = 9;
    SaveSettings(s, nested);
    ConverterRunState next;
    LoadSettings(next, nested);
    EXPECT_EQ(next.Settings.FileType, 9);
}

TEST(ConverterDataFolder, VelkornHomeFirstThenTheUsersDataFolder) {
    // The three variables are saved so the end of the test can restore them.
    const char* oldHome = std::getenv("VELKORN_HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const std::string savedUserHome = std::getenv("HOME") ? std::getenv("HOME") : "";

    ::setenv("VELKORN_HOME", "/opt/velkorn/", 1);
    // VELKORN_HOME comes first, with its trailing slash dropped.
    EXPECT_EQ(ConverterDataFolder(), fs::path("/opt/velkorn"));
    ::unsetenv("VELKORN_HOME");
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    // Without VELKORN_HOME, the folder is XDG_DATA_HOME followed by "Velkorn".
    EXPECT_EQ(ConverterDataFolder(), fs::path("/xdg/Velkorn"));
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", "/home/u", 1);
    // With neither variable set, the folder is built under HOME as ".local/share/Velkorn".
    EXPECT_EQ(ConverterDataFolder(), fs::path("/home/u/.local/share/Velkorn"));

    if (oldHome) ::setenv("VELKORN_HOME", savedHome.c_str(), 1);
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    ::setenv("HOME", savedUserHome.c_str(), 1);
}

}  // namespace
