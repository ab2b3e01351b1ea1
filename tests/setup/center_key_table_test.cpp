// The center keys stand in one table that their write, the reading of a center configuration
// and the check of a stored calibration all walk: every row, whatever it holds, is written,
// read back into its own variable, and checked in a save.
#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/CenterKeyTable.h"
#include "calibdata/CommentLines.h"
#include "calibdata/InterimCal.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/SavedKeys.h"
#include "calibdata/StoredCalibration.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "setup/CenterConfigRead.h"
#include "tests/support/CenterConfigText.h"
#include "tests/support/SaveVariants.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;
namespace ck = calibdata::centerkeys;
namespace sk = calibdata::savedkeys;

namespace {

// Whether the pattern of a date holds its time only: the date part does not travel.
bool timeOnly(const ck::Key& key) { return key.Pattern && std::string(key.Pattern).find('y') == std::string::npos; }

// Gives the variable of every row a value of its own, `seed` apart from another state's, so
// that a row read into another's variable, or not read at all, shows.
void giveEveryRowItsValue(calibdata::CalibState& s, int seed) {
    int index = 0;
    for (const ck::Key& key : ck::Table()) {
        ++index;
        const int v = seed + index;
        if (key.Source == ck::From::Notes) {
            for (int n = 0; n < 10; ++n) s.CalibrationComment(n) = "line " + std::to_string(n) + " of " + std::to_string(seed);
            continue;
        }
        if (key.Source != ck::From::State) continue;
        const sk::Slot slot = key.At(s, 0);
        switch (key.Fmt) {
        case sk::Format::FreeText:
        case sk::Format::Text: sk::SlotRef<std::string>(slot, key.Name) = key.Name + std::to_string(v); break;
        case sk::Format::Number: sk::SlotRef<double>(slot, key.Name) = v + 0.25; break;
        case sk::Format::Whole: sk::SlotRef<std::int16_t>(slot, key.Name) = static_cast<std::int16_t>(v); break;
        case sk::Format::Flag: sk::SlotRef<bool>(slot, key.Name) = seed % 2 == 0; break;
        case sk::Format::Date:
        case sk::Format::Time:
            sk::SlotRef<plat::DateTime>(slot, key.Name) =
                timeOnly(key) ? plat::DateTime{1899, 12, 30, v % 24, v % 60, 0} : plat::DateTime{2000 + v % 20, 1 + v % 12, 1 + v % 28, 0, 0, 0};
            break;
        case sk::Format::NumberList:
            for (int n = 0; n < key.Items; ++n) sk::SlotRef<double>(key.At(s, n), key.Name) = v * 10 + n + 0.5;
            break;
        default: ADD_FAILURE() << key.Name << ": a format this test gives no value";
        }
    }
}

class CenterKeyTable : public ::testing::Test {
protected:
    void SetUp() override {
        fakes_.clock.current = {2005, 3, 5, 14, 30, 0};
        calibdata::SetProgramVersion({2, 2, 14, "01-Mar-2005"});
    }
    void TearDown() override { calibdata::SetProgramVersion({}); }

    plat::ScopedFakeSeams fakes_;

    // The text of a save of a state whose every row holds a value, for an FWD of three sensors,
    // and the shunt pair it chose (`useBCalPosition` where given).
    struct Save {
        std::string text;
        bool useBCalPosition;
    };
    Save aSaveOfEveryRow(std::optional<bool> useBCalPosition = std::nullopt) {
        auto s = std::make_unique<calibdata::CalibState>();
        giveEveryRowItsValue(*s, 1000);
        if (useBCalPosition) s->UseBCalPosition = *useBCalPosition;
        s->NumberOfDeflectionSensors = 3;
        s->NumberLoadLevels = 3;
        s->NumberDropsPerLoadLevel = 5;
        s->DeviceOwner = "State DOT";
        calibdata::PDDXFile fwd;
        fwd.Sections()["Device Configuration"].Elements()["NumberOfDeflectionSensors"].setValue("3");
        fwd.Sections()["Device Calibration"].Elements()["LoadCellCalibrationCenterGain"].setValue("1.002");
        fwd.Sections()["Device Calibration"].Elements()["SensorCalibrationCenterGain"].setValue("1.1, 1.2, 1.3");
        return {calibdata::InterimCalText(*s, fwd, "InterimCal20050305.DDX", fakes_.clock.current), s->UseBCalPosition};
    }
    skmtest::TempDir dir_;
};

// The key of the other shunt pair that stands for the same reading ("+A" for "+B"), or "".
std::string otherPairName(const ck::Key& key) {
    std::string name = key.Name;
    const std::size_t at = name.find("Voltage");
    if (key.Shunt == ck::Pair::None || at == 0 || at == std::string::npos) return {};
    name[at - 1] = key.Shunt == ck::Pair::A ? 'B' : 'A';
    return name;
}

// Every row has a variable of its own: a shunt voltage alone shares its variable with the
// same reading of the other pair, which is written in its place.
TEST_F(CenterKeyTable, EveryRowHasAVariableOfItsOwn) {
    auto s = std::make_unique<calibdata::CalibState>();
    const auto rows = ck::Table();
    for (std::size_t a = 0; a < rows.size(); ++a)
        for (std::size_t b = a + 1; b < rows.size(); ++b) {
            if (!rows[a].At || !rows[b].At) continue;
            EXPECT_EQ(rows[a].At(*s, 0) == rows[b].At(*s, 0), otherPairName(rows[a]) == rows[b].Name)
                << rows[a].Name << " and " << rows[b].Name;
        }
}

// Every row is written where the table puts it, and whatever the write puts from the state
// comes back into its own variable, from the data set's template or the file's text alike,
// whichever shunt position the center uses: reading the file gives back the state that wrote
// it.
TEST_F(CenterKeyTable, EveryRowIsWrittenAndReadBackIntoItsVariable) {
    for (const bool useB : {false, true}) {
        SCOPED_TRACE(useB ? "shunt position B" : "shunt position A");
        auto written = std::make_unique<calibdata::CalibState>();
        giveEveryRowItsValue(*written, 1000);
        written->UseBCalPosition = useB;
        written->ProgramFolder = dir_.path() / "elsewhere";
        const fs::path file = dir_.path() / "center.ini";
        calibdata::RewriteCenterConfig(*written, file);

        const plat::IniFile ini = plat::IniFile::load(file);
        for (const ck::Key& key : ck::Table())
            EXPECT_EQ(ini.hasKey(sk::SectionName(key.Sect), key.Name), ck::Written(key, useB)) << key.Name;

        auto read = std::make_unique<calibdata::CalibState>(*written);
        giveEveryRowItsValue(*read, 2001);
        read->UseBCalPosition = !useB;
        calibdata::PDDXFile pdx;
        setup::ReadCenterConfigFile(*read, pdx, file.string(), plat::DateTime{2005, 3, 5, 14, 30, 0});
        for (const ck::Key& key : ck::Table()) {
            SCOPED_TRACE(key.Name);
            if (!ck::Written(key, useB)) continue;
            if (key.Source == ck::From::Notes) {
                for (int n = 0; n < 10; ++n) EXPECT_EQ(read->CalibrationComment(n), written->CalibrationComment(n));
                continue;
            }
            if (key.Source != ck::From::State) continue;
            // The value as the write puts it: the same text from both states is the same value.
            EXPECT_EQ(ck::ValueText(*read, key, "", {}), ck::ValueText(*written, key, "", {}));
        }
        EXPECT_TRUE(*read == *written);
    }
}

// Every row that anything reads back is checked in a save: missing (where the save writes
// it), empty (where its type may not be) or of another type, the save is refused naming the
// row's section and key; a row nothing reads back may be missing.
TEST_F(CenterKeyTable, EveryRowReadBackIsCheckedInASave) {
    const Save saved = aSaveOfEveryRow();
    const std::string& good = saved.text;
    const bool useB = saved.useBCalPosition;
    ASSERT_FALSE(calibdata::CheckStoredCalibrationText(good).has_value());

    const std::vector<skmtest::SavedLine> lines = skmtest::SavedLines(good);
    for (const ck::Key& key : ck::Table()) {
        if (!ck::Written(key, useB)) continue;
        SCOPED_TRACE(key.Name);
        const skmtest::SavedLine* line = nullptr;
        for (const skmtest::SavedLine& l : lines)
            if (l.key == key.Name) line = &l;
        ASSERT_NE(line, nullptr);
        auto with = [&](const std::string& replacement) {
            std::string text = good;
            text.replace(line->at, line->end + 2 - line->at, replacement);
            return calibdata::CheckStoredCalibrationText(text);
        };
        const auto missing = with("");
        const auto empty = with(std::string(key.Name) + "=\r\n");
        const auto word = with(std::string(key.Name) + "=x\r\n");
        // What the reading of a center configuration takes is read back, whatever the row says.
        if (key.Present == calibdata::Presence::NotReadBack && key.ReadRank == 0) {
            EXPECT_FALSE(missing.has_value());
            continue;
        }
        const bool anyText = key.Fmt == sk::Format::Text || sk::MayBeEmpty(key.Fmt);
        for (const auto& [what, problem, refused] :
             {std::tuple{"missing", missing, true}, std::tuple{"empty", empty, !sk::MayBeEmpty(key.Fmt)},
              std::tuple{"a word", word, !anyText}}) {
            SCOPED_TRACE(what);
            ASSERT_EQ(problem.has_value(), refused);
            if (!problem) continue;
            EXPECT_EQ(problem->key, key.Name);
            EXPECT_EQ(problem->section, sk::SectionName(key.Sect));
        }
    }
}

// Which shunt pair a file chooses is one rule for a center configuration and a save: B when
// "ReferenceLoadCell+BVoltage" holds a value. A file with a B key but no value in "+B" (an
// emptied line, or "-B" alone) chooses A, and both the reading and the check of a save hold
// it to the A pair; a file that chooses B must give the whole B pair.
TEST_F(CenterKeyTable, TheShuntPairAFileChoosesIsOneRuleForEveryFile) {
    struct Case {
        const char* name;
        std::initializer_list<std::pair<const char*, std::string>> edits;
        bool useB;            // the pair chosen, when the file is taken
        const char* refused;  // the key a refusal names; nullptr: taken
    };
    const Case cases[] = {
        {"+B emptied, -B given", {{"ReferenceLoadCell+BVoltage", ""}, {"ReferenceLoadCell-BVoltage", "-2.1"}}, false, nullptr},
        {"-B alone", {{"ReferenceLoadCell-BVoltage", "-2.1"}}, false, nullptr},
        {"+B blank", {{"ReferenceLoadCell+BVoltage", "  "}}, false, nullptr},
        {"both pairs", {{"ReferenceLoadCell+BVoltage", "2.2"}, {"ReferenceLoadCell-BVoltage", "-2.1"}}, true, nullptr},
        {"+B alone", {{"ReferenceLoadCell+BVoltage", "2.2"}}, true, "ReferenceLoadCell-BVoltage"},
    };
    const std::string save = aSaveOfEveryRow(false).text;
    ASSERT_FALSE(calibdata::CheckStoredCalibrationText(save).has_value());
    const fs::path file = dir_.path() / "center.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The save's check.
        const auto problem = calibdata::CheckStoredCalibrationText(skmtest::CenterConfigWith(c.edits, save));
        EXPECT_EQ(problem.has_value(), c.refused != nullptr) << (problem ? problem->key + ": " + problem->problem : "");
        if (problem && c.refused) {
            EXPECT_EQ(problem->key, c.refused);
        }
        // The reading of a center configuration.
        plat::writeFileAtomic(file, skmtest::CenterConfigWith(c.edits));
        auto read = std::make_unique<calibdata::CalibState>();
        read->UseBCalPosition = !c.useB;
        calibdata::PDDXFile pdx;
        try {
            setup::ReadCenterConfigFile(*read, pdx, file.string(), plat::DateTime{2005, 3, 5, 14, 30, 0});
            EXPECT_EQ(c.refused, nullptr) << "taken";
            EXPECT_EQ(read->UseBCalPosition, c.useB);
            EXPECT_EQ(read->ReferenceLoadCellMinusVoltage, c.useB ? -2.1 : -2.5);
        } catch (const setup::CenterConfigError& e) {
            ASSERT_NE(c.refused, nullptr) << e.what();
            EXPECT_EQ(e.key(), c.refused);
        }
    }
}

}  // namespace
