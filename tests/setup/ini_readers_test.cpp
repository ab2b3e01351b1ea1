// Every reader of a file of INI syntax reads a file alike: the INI service (from text and from
// a file), the PDDX reader of the calibration program (from text and from a file: it refuses
// a key given twice with two values, as the check does), the
// converter's PDDX reader (from text and from a file read a block at a time; it refuses such a
// key too, naming both lines), the center
// configuration's reading, and the check of a saved calibration for a key given twice. Each
// shape of line is tried through each of them, with every line end, with and without a
// byte-order mark.
#include "calibdata/CalibState.h"
#include "calibdata/CenterKeyTable.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/SavedKeys.h"
#include "converter/ConverterReader.h"
#include "converter/ConverterSettings.h"
#include "converter/readers/PDDXFileReader.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "setup/CenterConfigRead.h"
#include "tests/support/CenterConfigText.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A named namespace: the folder's tests are compiled together, and their unnamed namespaces
// share names.
namespace ini_readers {

constexpr const char* kHeader = "Pavement Deflection Data Exchange File";
constexpr const char* kCenter = "FWD Calibration Center";

// What a reader makes of a file: three keys of two sections, "" for a key it does not find.
struct View {
    std::string version;   // [Pavement Deflection Data Exchange File] PDDXVersionNumber
    std::string center;    // [FWD Calibration Center] CalibrationCenter
    std::string operator_; // [FWD Calibration Center] CalibrationCenterOperator
    bool operator==(const View&) const = default;
};
std::ostream& operator<<(std::ostream& os, const View& v) {
    return os << "{" << v.version << " | " << v.center << " | " << v.operator_ << "}";
}

struct ReaderCase {
    const char* name;
    std::vector<std::string> lines;
    View view;
    // The key given twice with two values (section as its last heading writes it, key,
    // first and second value, their lines counted from 1), or none.
    std::optional<plat::KeyGivenTwice> twice;
    // The key the center configuration's reading refuses the shape by, naming it: a key of its
    // table that the shape puts in a section where the table does not; none. (A key given
    // twice with two values refuses it too, naming that key.)
    const char* centerRefuses = nullptr;
};
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

using Twice = plat::KeyGivenTwice;
const std::string kHeaderLine = std::string("[") + kHeader + "]";
const std::string kCenterLine = std::string("[") + kCenter + "]";

const ReaderCase kCases[] = {
    {"plain",
     {kHeaderLine, "PDDXVersionNumber=1.1", kCenterLine, "CalibrationCenter=Harlow", "CalibrationCenterOperator=Quint"},
     {"1.1", "Harlow", "Quint"},
     std::nullopt},
    // A heading whose "]" is missing heads its section all the same, as the classic profile
    // functions read it: the key after it stands in the section it names.
    {"unclosed_heading",
     {kCenterLine, "CalibrationCenter=1", "[B", "CalibrationCenter=2"},
     {"", "1", ""},
     std::nullopt,
     "CalibrationCenter"},
    {"unclosed_heading_of_the_same_section",
     {kCenterLine, "CalibrationCenter=1", "[" + std::string(kCenter), "CalibrationCenter=2"},
     {"", "1", ""},
     Twice{kCenter, "CalibrationCenter", "1", "2", 2, 4}},
    {"unclosed_heading_of_another_section",
     {kCenterLine, "CalibrationCenterOperator=Quint", "[" + std::string(kHeader), "PDDXVersionNumber=1.1"},
     {"1.1", "", "Quint"},
     std::nullopt},
    {"key_line_without_equals_sign",
     {kCenterLine, "CalibrationCenterOperator Quint", "CalibrationCenter=Harlow"},
     {"", "Harlow", ""},
     std::nullopt},
    {"blank_key",
     {kCenterLine, "=Quint", " \t= Quint", "CalibrationCenter=Harlow"},
     {"", "Harlow", ""},
     std::nullopt},
    {"comment_and_quotes",
     {kCenterLine, ";CalibrationCenter=x", "CalibrationCenter = 'Harlow'", "CalibrationCenterOperator=\" Quint \""},
     {"", "Harlow", " Quint "},
     std::nullopt},
    {"key_before_any_heading",
     {"CalibrationCenter=Lead", kCenterLine, "CalibrationCenterOperator=Quint"},
     {"", "", "Quint"},
     std::nullopt},
    // A section given again in other letter case is the same section: the key is given twice.
    {"section_given_twice",
     {kCenterLine, "CalibrationCenter=1", kHeaderLine, "PDDXVersionNumber=1.1", "[fwd calibration center]",
      "CalibrationCenter=2", "CalibrationCenterOperator=Quint"},
     {"1.1", "1", "Quint"},
     Twice{"fwd calibration center", "CalibrationCenter", "1", "2", 2, 6}},
    {"padded_headings_and_keys",
     {" \t[ " + std::string(kHeader) + " ] and words", " PDDXVersionNumber \t= 1.1 ", "\t" + kCenterLine,
      "\tCalibrationCenter\t=\t Harlow \t"},
     {"1.1", "Harlow", ""},
     std::nullopt},
    // The mark belongs to the start of the file only: elsewhere its bytes are part of a line.
    {"mark_inside_the_file",
     {kHeaderLine, "PDDXVersionNumber=1.1", "\xEF\xBB\xBF" + kCenterLine, "CalibrationCenter=Harlow", kCenterLine,
      "CalibrationCenterOperator=Quint"},
     {"1.1", "", "Quint"},
     std::nullopt,
     "CalibrationCenter"},
    {"empty_values",
     {kHeaderLine, "PDDXVersionNumber=", kCenterLine, "CalibrationCenter = ''", "CalibrationCenterOperator="},
     {"", "", ""},
     std::nullopt},
};

constexpr const char* kCenterReading = "the center configuration's reading";

// A section of the center keys a center configuration must give, with the values of a whole
// configuration.
std::string centerValues() {
    const plat::IniFile whole = plat::IniFile::parse(skmtest::CenterConfigText());
    std::string text = "[" + std::string(kCenter) + "]\r\n";
    for (const calibdata::centerkeys::Key& key : calibdata::centerkeys::Table())
        if (calibdata::centerkeys::MustGive(key, false, calibdata::centerkeys::Holder::CenterConfiguration))
            text += std::string(key.Name) + "=" + whole.get(calibdata::savedkeys::SectionName(key.Sect), key.Name) + "\r\n";
    return text;
}

struct Reader {
    const char* name;
    View (*read)(const std::string& text, const fs::path& file, const fs::path& programFolder);
};

View fromPDDX(const calibdata::PDDXFile& f) {
    auto value = [&](const char* section, const char* key) {
        const calibdata::PDDXSection* s = f.Sections().Find(section);
        const calibdata::PDDXElement* e = s ? s->Elements().Find(key) : nullptr;
        return e ? e->Value() : std::string("<not in the data set>");
    };
    return {value(kHeader, "PDDXVersionNumber"), value(kCenter, "CalibrationCenter"),
            value(kCenter, "CalibrationCenterOperator")};
}

View fromIni(const plat::IniFile& ini) {
    return {ini.get(kHeader, "PDDXVersionNumber"), ini.get(kCenter, "CalibrationCenter"),
            ini.get(kCenter, "CalibrationCenterOperator")};
}

constexpr Reader kReaders[] = {
    {"the INI service",
     [](const std::string& text, const fs::path&, const fs::path&) { return fromIni(plat::IniFile::parse(text)); }},
    {"the INI service from the file",
     [](const std::string&, const fs::path& file, const fs::path&) { return fromIni(plat::IniFile::load(file)); }},
    {"the PDDX reader",
     [](const std::string& text, const fs::path&, const fs::path&) {
         calibdata::PDDXFile f;
         calibdata::CalibState s;
         calibdata::ReadPDDXText(text, "f.ddx", f, false, s);
         return fromPDDX(f);
     }},
    {"the PDDX reader from the file",
     [](const std::string&, const fs::path& file, const fs::path&) {
         calibdata::PDDXFile f;
         calibdata::CalibState s;
         calibdata::ReadPDDXFile(file.string(), f, false, s);
         return fromPDDX(f);
     }},
    {"the converter's PDDX reader",
     [](const std::string& text, const fs::path&, const fs::path&) {
         calibdata::PDDXFile f;
         velkorn::ConverterRunState state;
         velkorn::PDDXFileReader().ReadText(text, "f.ddx", f, state);
         return fromPDDX(f);
     }},
    {"the converter's PDDX reader from the file",
     [](const std::string&, const fs::path& file, const fs::path&) {
         calibdata::PDDXFile f;
         velkorn::ConverterRunState state;
         velkorn::PDDXFileReader().Read(file.string(), f, state);
         return fromPDDX(f);
     }},
    // A center configuration gives every number, date and unit of the center: the shape is
    // followed by a section of them, as the program writes them.
    {kCenterReading,
     [](const std::string& text, const fs::path& file, const fs::path& programFolder) {
         const fs::path whole = file.parent_path() / "whole center.ini";
         plat::writeFileAtomic(whole, text + centerValues());
         auto s = std::make_unique<calibdata::CalibState>();
         s->ProgramFolder = programFolder;
         calibdata::PDDXFile center;
         setup::ReadCenterConfigFile(*s, center, whole.string(), plat::DateTime{2005, 3, 5, 14, 30, 0});
         return View{s->PDDXVersionNumber, s->CalibrationCenter, s->CalibrationCenterOperator};
     }},
};

// The lines joined by `end`, the mark before them or not.
std::string textOf(const std::vector<std::string>& lines, const std::string& end, bool mark) {
    std::string text = mark ? "\xEF\xBB\xBF" : "";
    for (const std::string& line : lines) text += line + end;
    return text;
}

class IniReaders : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(IniReaders, ReadTheFileAlike) {
    const ReaderCase& c = GetParam();
    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
    const fs::path file = dir.path() / "center.ini";
    for (const bool mark : {false, true})
        for (const std::string end : {"\r\n", "\n", "\r"}) {
            const std::string text = textOf(c.lines, end, mark);
            SCOPED_TRACE(std::string(mark ? "with a byte-order mark, " : "") +
                         (end == "\r\n" ? "CR LF" : end == "\n" ? "LF" : "CR"));
            plat::writeFileAtomic(file, text);
            for (const Reader& r : kReaders) {
                const std::string refusedBy = c.centerRefuses ? c.centerRefuses : c.twice ? c.twice->key : "";
                if (!refusedBy.empty() && std::string_view(r.name) == kCenterReading) {
                    try {
                        r.read(text, file, dir.path());
                        ADD_FAILURE() << r.name << " took the shape";
                    } catch (const setup::CenterConfigError& e) {
                        EXPECT_EQ(e.key(), refusedBy);
                    }
                    continue;
                }
                // The calibration program's data set reader refuses a key given twice, as every
                // reader of the program does, naming the key.
                if (c.twice && std::string_view(r.name).starts_with("the PDDX reader")) {
                    try {
                        r.read(text, file, dir.path());
                        ADD_FAILURE() << r.name << " took the shape";
                    } catch (const calibdata::PDDXKeyGivenTwiceError& e) {
                        EXPECT_EQ(e.twice().key, c.twice->key) << r.name;
                        EXPECT_EQ(e.twice().second, c.twice->second) << r.name;
                    }
                    continue;
                }
                // The converter refuses it too, naming both lines.
                if (c.twice && std::string_view(r.name).starts_with("the converter's PDDX reader")) {
                    try {
                        r.read(text, file, dir.path());
                        ADD_FAILURE() << r.name << " took the shape";
                    } catch (const velkorn::ConversionError& e) {
                        const Twice& t = *c.twice;
                        EXPECT_EQ(e.cause(), "line " + std::to_string(t.secondLine) + ": [" + t.section + "] " + t.key +
                                                 ": " + calibdata::savedkeys::GivenTwiceProblem(t) + " (lines " +
                                                 std::to_string(t.firstLine) + " and " +
                                                 std::to_string(t.secondLine) + ")")
                            << r.name;
                    }
                    continue;
                }
                EXPECT_EQ(r.read(text, file, dir.path()), c.view) << r.name;
            }
            const auto twice = plat::FindKeyGivenTwice(plat::IniFile::parse(text));
            ASSERT_EQ(twice.has_value(), c.twice.has_value()) << "the check of a save";
            if (!twice) continue;
            EXPECT_EQ(twice->section, c.twice->section);
            EXPECT_EQ(twice->key, c.twice->key);
            EXPECT_EQ(twice->first, c.twice->first);
            EXPECT_EQ(twice->second, c.twice->second);
            EXPECT_EQ(twice->firstLine, c.twice->firstLine);
            EXPECT_EQ(twice->secondLine, c.twice->secondLine);
        }
}
INSTANTIATE_TEST_SUITE_P(Shapes, IniReaders, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace ini_readers
