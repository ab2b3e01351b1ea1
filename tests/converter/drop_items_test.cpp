// Every item the converter writes into a drop's list is one number of the file, in its place,
// and no drop is lost without a word. Through the converter, for every maker's data file: a
// decimal comma in a load, a deflection, a temperature and in every record; a tab for a
// blank; a comma at a record's end; a row cut short. Each is either refused naming a line
// that is wrong (one line, nothing written), or converts to exactly what the file without
// the change converts to (which the golden tests check against the file).
#include "converter/Batch.h"
#include "converter/Conversion.h"
#include "converter/ConverterPDDX.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "tests/converter/CommandLineConversion.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A JILS file of the basic layout: the load in kips and three deflections, six drops on
// lines 4 to 9.
constexpr const char* kBasicJils = "JILS basic\r\nSensors: 11 12 13\r\nTemp: 70\r\n9.2 3 4 5\r\n9.1 3 4 5\r\n"
                                   "9.0 3 4 5\r\n8.9 3 4 5\r\n8.8 3 4 5\r\n8.7 3 4 5\r\n";

std::string itemsSample(const std::string& name) {
    if (name == "Basic.DAT") return kBasicJils;
    return convtest::SampleFile(name);
}

// The lines of `text` (CR LF) each passed through `edit` with its number from 1.
template <class Edit>
std::string editLines(const std::string& text, Edit edit) {
    std::string out;
    std::size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        out += edit(text.substr(start, end - start), number);
        out += "\r\n";
        start = end + 2;
    }
    return out;
}

std::string replaced(std::string s, char from, char to) {
    for (char& c : s)
        if (c == from) c = to;
    return s;
}

// Every blank of the listed lines becomes a tab, one for one.
std::string tabsIn(const std::string& text, std::vector<int> lines) {
    return editLines(text, [&](const std::string& line, int n) {
        for (int l : lines)
            if (l == n) return replaced(line, ' ', '\t');
        return line;
    });
}

// Every decimal point of the listed lines becomes a comma.
std::string commasIn(const std::string& text, std::vector<int> lines) {
    return editLines(text, [&](const std::string& line, int n) {
        for (int l : lines)
            if (l == n) return replaced(line, '.', ',');
        return line;
    });
}

using convtest::Converted;
using convtest::convertText;
using convtest::once;

struct ItemCase {
    const char* name;
    std::int32_t code;
    const char* file;                       // a sample of tests/data/converter, or "Basic.DAT"
    std::string (*edit)(const std::string&);  // the file as the case writes it
    int line;           // the line the refusal names; 0: converts as the file without the change
    const char* found;  // in the refusal; or in the converted file
};

class DropItems : public testing::TestWithParam<ItemCase> {};

TEST_P(DropItems, AreRefusedNamingAWrongLineOrConvertInTheirPlaces) {
    const ItemCase& c = GetParam();
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp, plain;
    const std::string original = itemsSample(c.file);
    const std::string text = c.edit(original);
    ASSERT_NE(text, original);
    ASSERT_EQ(text.rfind("not found: ", 0), std::string::npos) << text;
    const Converted r = convertText(tmp.path(), c.file, c.code, text);
    if (c.line > 0) {
        convtest::ExpectRefusedAt(r, (tmp.path() / c.file).string(), c.line, c.found);
    } else {
        ASSERT_TRUE(r.written) << r.error;
        const Converted expected = convertText(plain.path(), c.file, c.code, original);
        ASSERT_TRUE(expected.written) << expected.error;
        EXPECT_EQ(r.output, expected.output);
        EXPECT_NE(r.output.find(c.found), std::string::npos) << r.output;
    }
    EXPECT_TRUE(seams.box.asked.empty());
}

constexpr const char* kItemMissing = "an item is missing or the record is cut short";

const ItemCase kDropItemsMakersCases[] = {
        // F25: FieldF25.F25 has its temperatures on lines 22 and 32 and its drop records on
        // lines 23-26 and 33-36, each with one number after the nine deflections.
        ItemCase{"F25EveryDropRecordWithDecimalCommas", 1, "FieldF25.F25",
                 [](const std::string& s) { return commasIn(s, {23, 24, 25, 26, 33, 34, 35, 36}); }, 23,
                 "holds 21 items after its record number, but the load, the deflections of its 9 sensors and 1 more "
                 "are at most 11"},
        ItemCase{"F25DecimalCommasInFiveOfEightRecords", 1, "FieldF25.F25",
                 [](const std::string& s) { return commasIn(s, {24, 25, 26, 33, 35}); }, 24, "are at most 11"},
        ItemCase{"F25ADeflectionWithAUnit", 1, "FieldF25.F25",
                 [](const std::string& s) { return once(s, "  87.4,", "  87.4mm,"); }, 23,
                 "\"87.4mm\" as the deflection of sensor 1"},
        ItemCase{"F25ARecordCutShort", 1, "FieldF25.F25",
                 [](const std::string& s) { return once(s, "   2,  0742,  86.4,  70.2", "   2,  0742"); }, 24, kItemMissing},
        ItemCase{"F25TabsForBlanks", 1, "FieldF25.F25",
                 [](const std::string& s) {
                     return tabsIn(once(s, "1800,N0,", "1800,N0\t,"), {23, 24, 25, 26, 33, 34, 35, 36});
                 },
                 0, "DropData_2 = 0742, 86.4, 70.2, 65.5, 61.8, 54.4, 46.8, 41.5, 37.6, 34.0\r\n"},
        ItemCase{"F25ACommaAtARecordsEnd", 1, "FieldF25.F25",
                 [](const std::string& s) { return once(s, "34.0, 29.770", "34.0, 29.770 ,"); }, 0,
                 "DropData_3 = 0752, 85.4, 70.2"},
        ItemCase{"F25AByteOrderMark", 1, "FieldF25.F25", [](const std::string& s) { return "\xEF\xBB\xBF" + s; }, 0,
                 "SoftwareVersion = FWDWIN\r\n"},
        ItemCase{"F25TabsAtTheEndsOfTheConfigurationRecords", 1, "FieldF25.F25",
                 [](const std::string& s) { return tabsIn(once(s, "1.003, 1.000", "1.003, 1.000\t"), {11, 12, 13}); },
                 0, "LoadCellCalibrationFactor = 1.000\r\nLoadCellCalibrationCenterGain = 1.003\r\n"},
        // F20: Run20.FWD has its drop lines on 25, 26 and 30 (a history line on 28);
        // Run20E.FWD is an English file whose wide drop line 40 starts at column 33.
        ItemCase{"F20TabsForBlanks", 2, "Run20.FWD",
                 [](const std::string& s) { return tabsIn(s, {24, 25, 26, 28, 29, 30}); }, 0,
                 "DropData_2 = 1010.0, 260, 190, 130\r\n"},
        ItemCase{"F20EnglishTabsForBlanks", 2, "Run20E.FWD", [](const std::string& s) { return tabsIn(s, {39, 40, 41}); },
                 0, "DropData_1 = 9000, 10.5, 8.2\r\n"},
        ItemCase{"F20ATabForMoreBlanks", 2, "Run20.FWD",
                 [](const std::string& s) { return once(s, " 700.0   250   180   120", " 700.0\t250\t180\t120"); }, 25,
                 "its values stand out of their columns"},
        ItemCase{"F20ACommaAtARecordsEnd", 2, "Run20.FWD",
                 [](const std::string& s) { return once(s, "1010.0   260   190   130", "1010.0   260   190   130,"); },
                 0, "DropData_2 = 1010.0, 260, 190, 130\r\n"},
        ItemCase{"F20ALoadFromColumnOneThatIsNoDropLine", 2, "Run20.FWD",
                 [](const std::string& s) { return once(s, "1010.0   260", "3010.0   260"); }, 26,
                 "stands among the drop lines but is none"},
        ItemCase{"F20EveryDropLineWithDecimalCommas", 2, "Run20.FWD",
                 [](const std::string& s) { return commasIn(s, {25, 26, 30}); }, 25, "\"700,0\" as the load"},
        // KUAB: drop lines 15, 16, 18 and 19, the air and pavement temperatures last.
        ItemCase{"KuabEveryDropLineWithDecimalCommas", 8, "Kuab1.FWD",
                 [](const std::string& s) { return commasIn(s, {15, 16, 18, 19}); }, 15, "\"50,1\" as the load"},
        ItemCase{"KuabACommaAtARecordsEnd", 8, "Kuab1.FWD",
                 [](const std::string& s) { return once(s, "18.6 20.2", "18.6 20.2,"); }, 0,
                 "TestTemperatures = 18.6, 20.2\r\n"},
        ItemCase{"KuabTabsForBlanks", 8, "Kuab1.FWD", [](const std::string& s) { return tabsIn(s, {15, 16, 18, 19}); },
                 0, "DropData_2 = 75.3, 180, 140, 101\r\n"},
        ItemCase{"KuabATabForMoreBlanks", 8, "Kuab1.FWD",
                 [](const std::string& s) { return once(s, "DA         12:30:40", "DA\t12:30:40"); }, 16,
                 "tabs that move its time out of the columns"},
        // JILS, extended layout: the air temperature on line 6, drop lines 7, 9 and 11 with the
        // surface temperature last.
        ItemCase{"JilsACommaAtARecordsEnd", 6, "Jils1.DAT",
                 [](const std::string& s) { return once(s, "8.1 76", "8.1 76,"); }, 0, "TestTemperatures = 72, 76\r\n"},
        ItemCase{"JilsTabsForBlanks", 6, "Jils1.DAT", [](const std::string& s) { return tabsIn(s, {5, 6, 7, 9, 11}); }, 0,
                 "DropData_2 = 12050, 14.1, 11.0, 8.1\r\n"},
        // JILS, basic layout (kBasicJils).
        ItemCase{"JilsBasicDecimalCommaInTheLoad", 6, "Basic.DAT",
                 [](const std::string& s) { return once(s, "9.1 3 4 5", "9,1 3 4 5"); }, 5, "starts with \"9,1\""},
        ItemCase{"JilsBasicAnItemTooManyOnLine9", 6, "Basic.DAT",
                 [](const std::string& s) { return once(s, "8.7 3 4 5", "8.7 3 4 5 6"); }, 9,
                 "where the file's other drop records hold 4"},
        ItemCase{"JilsBasicARowCutShort", 6, "Basic.DAT",
                 [](const std::string& s) { return once(s, "8.9 3 4 5", "8.9 3 4"); }, 7, "holds 3 items"},
        ItemCase{"JilsBasicACommaAtARecordsEnd", 6, "Basic.DAT",
                 [](const std::string& s) { return once(s, "9.0 3 4 5", "9.0 3 4 5 ,"); }, 0,
                 "DropData_3 = 9000, 3, 4, 5\r\n"},
        ItemCase{"JilsBasicTabsForBlanks", 6, "Basic.DAT",
                 [](const std::string& s) { return tabsIn(s, {2, 3, 4, 5, 6, 7, 8, 9}); }, 0, "NumberOfDrops = 6\r\n"},
        // Carl Bro: tab-separated, with its own decimal comma; the radial offsets on line 11,
        // the chainage on line 13, the sequence on line 18, drop rows 21, 22, 24 and 30.
        ItemCase{"CarlBroARowCutToFiveFields", 3, "CarlBro1.FWD",
                 [](const std::string& s) { return once(s, "3\t252\t182\t122\t28\t50,2\t12,7\t15,2", "3\t252\t182\t122\t28"); },
                 24, kItemMissing},
        ItemCase{"CarlBroARowCutToFourFields", 3, "CarlBro1.FWD",
                 [](const std::string& s) { return once(s, "3\t252\t182\t122\t28\t50,2\t12,7\t15,2", "3\t252\t182\t122"); },
                 24, kItemMissing},
        ItemCase{"CarlBroARowOfWords", 3, "CarlBro1.FWD",
                 [](const std::string& s) { return once(s, "12,7\t15,2\r\n", "12,7\t15,2\r\n4\ttoo\tfew\r\n"); }, 25,
                 kItemMissing},
        ItemCase{"CarlBroADeflectionWithAUnit", 3, "CarlBro1.FWD",
                 [](const std::string& s) { return once(s, "3\t252\t", "3\t252 um\t"); }, 24,
                 "\"252 um\" as the deflection of sensor 1 (field 2)"},
        ItemCase{"CarlBroACommaAtARecordsEnd", 3, "CarlBro1.FWD",
                 [](const std::string& s) { return once(s, "12,7\t15,2", "12,7\t15,2,"); }, 0,
                 "TestTemperatures = 12.7, 15.2\r\n"},
        ItemCase{"CarlBroAFirstFieldLikeANumber", 3, "CarlBro1.FWD",
                 [](const std::string& s) { return once(s, "3\t252\t", "3,\t252\t"); }, 24, "is not a drop number"},
        ItemCase{"CarlBroATabInALabel", 3, "CarlBro1.FWD",
                 [](const std::string& s) { return once(s, "Radial offset [mm]", "Radial\toffset [mm]"); }, 11,
                 "by a tab where the label has a blank"},
        ItemCase{"CarlBroATabBeforeAUnit", 3, "CarlBro1.FWD",
                 [](const std::string& s) { return once(s, "Chainage [m]\t0,150", "Chainage\t[m]\t0,150"); }, 13,
                 "by a tab where the label has a blank"},
        ItemCase{"CarlBroATabBetweenDateAndTime", 3, "CarlBro1.FWD",
                 [](const std::string& s) { return once(s, "24/03 14:35", "24/03\t14:35"); }, 18, "holds no time"}
};

INSTANTIATE_TEST_SUITE_P(
    Makers, DropItems,
    ::testing::ValuesIn(kDropItemsMakersCases),
    [](const testing::TestParamInfo<ItemCase>& info) { return std::string(info.param.name); });

// A file refused in a batch loses the output an earlier batch wrote for it (so that nothing
// reads it as this file's conversion), and the summary names each output so removed. Names
// and causes show their tabs and control bytes escaped, as the command line shows them.
TEST(DropItems, ABatchNamesTheOutputsItRemovedAndEscapesWhatItQuotes) {
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp;
    fs::copy_file(fs::path(SKM_TEST_DATA_DIR) / "converter" / "Kuab1.FWD", tmp.path() / "Kuab1.FWD");
    std::string tabbed = itemsSample("Kuab1.FWD");
    tabbed = once(tabbed, "DA         12:30:40  75.3", "DA\t12:30:40\x01 75.3");
    std::ofstream(tmp.path() / "Tab.FWD", std::ios::binary) << tabbed;

    velkorn::ConverterRunState kuab;
    kuab.DirectOutput = true;
    kuab.CurrentFileType = 8;
    const velkorn::BatchPlan plan = velkorn::PlanBatch((tmp.path() / "Kuab1.FWD").string());
    const velkorn::BatchSummary first = velkorn::RunBatch(kuab, plan);
    EXPECT_EQ(first.Converted, 1);
    ASSERT_EQ(first.Failed.size(), 1u);
    EXPECT_EQ(first.Failed[0].RemovedOutput, "");
    ASSERT_TRUE(fs::exists(tmp.path() / "Kuab1cvt.DDX"));

    velkorn::ConverterRunState f20;
    f20.DirectOutput = true;
    f20.CurrentFileType = 2;
    const velkorn::BatchSummary second = velkorn::RunBatch(f20, plan);
    EXPECT_EQ(second.Converted, 0);
    ASSERT_EQ(second.Failed.size(), 2u);
    EXPECT_EQ(second.Failed[0].File, "Kuab1.FWD");
    EXPECT_EQ(second.Failed[0].RemovedOutput, "Kuab1cvt.DDX");
    EXPECT_EQ(second.Failed[1].RemovedOutput, "");
    EXPECT_FALSE(fs::exists(tmp.path() / "Kuab1cvt.DDX"));
    const std::string text = velkorn::BatchSummaryText(second);
    EXPECT_NE(text.find("\r\n        its earlier output Kuab1cvt.DDX was removed"), std::string::npos) << text;

    const std::string firstText = velkorn::BatchSummaryText(first);
    EXPECT_NE(firstText.find("Tab.FWD: line 16: the drop line \"DA\\t12:30:40\\x01 75.3 180"), std::string::npos)
        << firstText;
    EXPECT_EQ(firstText.find('\t'), std::string::npos);
    EXPECT_EQ(firstText.find('\x01'), std::string::npos);
}

}  // namespace
