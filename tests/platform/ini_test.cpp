// The INI key service: reading keys as the classic profile functions do, and writing single
// keys without disturbing the rest of the file.
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/IniLines.h"
#include "platform/Text1252.h"

#include <gtest/gtest.h>

#include "tests/support/CaseRows.h"

#include "tests/support/KeyGivenAgain.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unprivileged.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace plat;
namespace fs = std::filesystem;

namespace {

const char* const kSample =
    "; a comment line\r\n"
    "[Header]\r\n"
    "Version = 1.0\r\n"
    "Name=Skellmar\r\n"
    "  Padded   =   spaced value   \r\n"
    "Quoted = \"  inside  \"\r\n"
    "Single='x'\r\n"
    "Half = \"open\r\n"
    "Empty =\r\n"
    "NoEquals line\r\n"
    ";Commented = 5\r\n"
    "Dup = first\r\n"
    "DUP = second\r\n"
    "Eq = a=b\r\n"
    "\r\n"
    "[Other Section]\r\n"
    "Key = other\r\n"
    "[header]\r\n"
    "Late = in the repeated section\r\n"
    "Dup = third\r\n";

struct ReadCase {
    const char* section;
    const char* key;
    const char* expected;  // nullptr: absent
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << "[" << c.section << "] " << c.key; }

using IniRead = skmtest::Rows;

TEST_P(IniRead, Value) {
    const IniFile ini = IniFile::parse(kSample);
    const auto& c = skmtest::caseOf<ReadCase>();
    if (c.expected) {
        EXPECT_TRUE(ini.hasKey(c.section, c.key));
        EXPECT_EQ(ini.get(c.section, c.key, "<def>"), c.expected);
    } else {
        EXPECT_FALSE(ini.hasKey(c.section, c.key));
        EXPECT_EQ(ini.get(c.section, c.key, "<def>"), "<def>");
    }
}

const ReadCase kIniReadCases[] = {
    ReadCase{"Header", "Version", "1.0"},            // " = " separator
    ReadCase{"Header", "Name", "Skellmar"},          // "=" separator
    ReadCase{"HEADER", "name", "Skellmar"},          // case of section and key ignored
    ReadCase{" Header ", " Name ", "Skellmar"},      // blanks around the names asked for
    ReadCase{"Header", "Padded", "spaced value"},    // blanks trimmed
    ReadCase{"Header", "Quoted", "  inside  "},      // one pair of quotes removed, inside kept
    ReadCase{"Header", "Single", "x"},
    ReadCase{"Header", "Half", "\"open"},            // an unmatched quote stays
    ReadCase{"Header", "Empty", ""},
    ReadCase{"Header", "Dup", "first"},              // first match wins
    ReadCase{"Header", "Eq", "a=b"},                 // only the first "=" separates
    ReadCase{"Header", "Late", "in the repeated section"},
    ReadCase{"Other Section", "Key", "other"},
    ReadCase{"Header", "NoEquals line", nullptr},    // a line without "=" is no key
    ReadCase{"Header", "Commented", nullptr},
    ReadCase{"Header", ";Commented", nullptr},
    ReadCase{"Header", "Key", nullptr},              // keys belong to their section
    ReadCase{"Missing", "Name", nullptr}};

INSTANTIATE_TEST_SUITE_P(Table, IniRead, skmtest::rowsOf(kIniReadCases));

TEST(IniRead, LineEndsAndStructure) {
    for (const char* text : {"[S]\r\nA=1\r\nB=2\r\n", "[S]\nA=1\nB=2\n", "[S]\rA=1\rB=2\r", "[S]\nA=1\r\nB=2"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        const IniFile ini = IniFile::parse(text);
        EXPECT_EQ(ini.get("S", "A"), "1");
        EXPECT_EQ(ini.get("S", "B"), "2");
    }
    const IniFile ini = IniFile::parse(kSample);
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Header", "Other Section"}));
    EXPECT_EQ(ini.keys("header"), (std::vector<std::string>{"Version", "Name", "Padded", "Quoted", "Single", "Half",
                                                            "Empty", "Dup", "Eq", "Late"}));
    EXPECT_TRUE(ini.hasSection("other section"));
    EXPECT_FALSE(ini.hasSection("none"));
    // Keys before the first section belong to no section.
    EXPECT_FALSE(IniFile::parse("A=1\r\n[S]\r\n").hasKey("", "A"));
}

class IniFileTest : public ::testing::Test {
protected:
    skmtest::TempDir tmp;
    fs::path dir = tmp.path();
};

TEST_F(IniFileTest, LoadReadsTheFileAndDefaults) {
    const fs::path p = dir / "a.ini";
    writeFileAtomic(p, "[S]\r\nLong = 0123456789\r\n");
    EXPECT_EQ(IniFile::load(p).get("S", "Long", ""), "0123456789");
    EXPECT_EQ(IniFile::load(p).get("S", "None", "dflt"), "dflt");
    EXPECT_EQ(IniFile::load(dir / "missing.ini").get("S", "Long", "x"), "x");
    // The file name is found without regard to case, as "OrvaneCenterConfig.ini" and ".Ini" are one file.
    EXPECT_EQ(IniFile::load(dir / "A.INI").get("S", "Long", ""), "0123456789");
}

// Every read sees the file as it is now, however quickly it changes.
TEST_F(IniFileTest, ReadsSeeEveryChangeOfTheFile) {
    const fs::path p = dir / "c.ini";
    writeFileAtomic(p, "[S]\r\nK=1\r\n");
    EXPECT_EQ(IniFile::load(p).get("S", "K", ""), "1");
    writeFileAtomic(p, "[S]\r\nK=2\r\n");
    EXPECT_EQ(IniFile::load(p).get("S", "K", ""), "2");
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "3", p));
    EXPECT_EQ(IniFile::load(p).get("S", "K", ""), "3");
    {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);  // same size, same inode
        out << "[S]\r\nK=4\r\n";
    }
    EXPECT_EQ(IniFile::load(p).get("S", "K", ""), "4");
    fs::last_write_time(p, fs::last_write_time(p) - std::chrono::seconds(10));
    EXPECT_EQ(IniFile::load(p).get("S", "K", ""), "4");
    writeFileAtomic(p, "[S]\r\nK=5\r\n");
    EXPECT_EQ(IniFile::load(p).get("S", "K", ""), "5");
    fs::remove(p);
    EXPECT_EQ(IniFile::load(p).get("S", "K", "gone"), "gone");
}

TEST_F(IniFileTest, WriteRewritesInPlaceAppendsToSectionAndAddsSections) {
    const fs::path p = dir / "w.ini";
    const std::string original =
        "; keep me\r\n"
        "[One]\r\n"
        "Alpha = 1\r\n"
        "  Beta=\"two\"  \r\n"
        "\r\n"
        "[Two]\r\n"
        "Gamma = 3\r\n"
        "; trailing comment of Two\r\n";
    writeFileAtomic(p, original);

    ASSERT_TRUE(WritePrivateProfileString("one", "BETA", "changed", p));
    ASSERT_TRUE(WritePrivateProfileString("One", "Delta", "4", p));
    ASSERT_TRUE(WritePrivateProfileString("Two", "Eps", "5", p));
    ASSERT_TRUE(WritePrivateProfileString("Three", "Zeta", "6", p));
    ASSERT_TRUE(WritePrivateProfileString("Three", "Eta", "7", p));

    EXPECT_EQ(readFileBytes(p),
              "; keep me\r\n"
              "[One]\r\n"
              "Alpha = 1\r\n"
              "Beta=changed\r\n"      // rewritten in place, the key's spelling kept
              "Delta=4\r\n"           // after the section's last key
              "\r\n"
              "[Two]\r\n"
              "Gamma = 3\r\n"
              "Eps=5\r\n"
              "; trailing comment of Two\r\n"
              "[Three]\r\n"
              "Zeta=6\r\n"
              "Eta=7\r\n");
    EXPECT_EQ(IniFile::load(p).get("Three", "Eta", ""), "7");
}

TEST_F(IniFileTest, WriteKeepsOtherLinesByteForByteWithTheirLineEnds) {
    const fs::path p = dir / "bytes.ini";
    writeFileAtomic(p, "\xEF\xBB\xBF[S]\nA =  x\xE9\xA3 \t\nweird line\x01\n[T]\rB=1");
    ASSERT_TRUE(WritePrivateProfileString("T", "B", "2", p));
    EXPECT_EQ(readFileBytes(p), "\xEF\xBB\xBF[S]\nA =  x\xE9\xA3 \t\nweird line\x01\n[T]\rB=2");
    ASSERT_TRUE(WritePrivateProfileString("S", "C", "3", p));
    ASSERT_TRUE(WritePrivateProfileString("U", "D", "4", p));
    EXPECT_EQ(readFileBytes(p), "\xEF\xBB\xBF[S]\nA =  x\xE9\xA3 \t\nC=3\nweird line\x01\n[T]\rB=2\r[U]\rD=4");
}

TEST_F(IniFileTest, WriteCreatesAMissingFile) {
    const fs::path p = dir / "new.ini";
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "v", p));
    EXPECT_EQ(readFileBytes(p), "[S]\r\nK=v\r\n");
}

TEST_F(IniFileTest, WriteUsesTheExistingSpellingOfTheFileName) {
    writeFileAtomic(dir / "Config.Ini", "[S]\r\nK=1\r\n");
    ASSERT_TRUE(WritePrivateProfileString("S", "K", "2", dir / "config.ini"));
    EXPECT_FALSE(fs::exists(dir / "config.ini"));
    EXPECT_EQ(readFileBytes(dir / "Config.Ini"), "[S]\r\nK=2\r\n");
}

// A value or name with a line break would read back as other keys; it is refused and the
// file stays as it was.
TEST_F(IniFileTest, WriteRefusesLineBreaksAndBadNames) {
    const fs::path p = dir / "safe.ini";
    writeFileAtomic(p, "[S]\r\nK=1\r\n");
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "1\r\n[Evil]\r\nX=1", p));
    EXPECT_FALSE(WritePrivateProfileString("S", "A=B", "1", p));
    EXPECT_FALSE(WritePrivateProfileString("S", "", "1", p));
    EXPECT_FALSE(WritePrivateProfileString("S]x", "K", "1", p));
    EXPECT_FALSE(WritePrivateProfileString("S\nT", "K", "1", p));
    EXPECT_EQ(readFileBytes(p), "[S]\r\nK=1\r\n");
    IniFile ini;
    EXPECT_THROW(ini.set("S", "K", "a\nb"), std::invalid_argument);
}

// Failures that bind every user, root included: the write itself failing part-way, and a
// name that exists but is no readable file.
TEST_F(IniFileTest, FailedWriteForAnyUserReportsFalseAndKeepsWhatWasThere) {
    const fs::path p = dir / "keep.ini";
    const std::string original = "[S]\r\nK=1\r\nOther = a long enough value to pass the limit\r\n";
    writeFileAtomic(p, original);
    struct rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = WritePrivateProfileString("S", "K", "2", p);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(readFileBytes(p), original);
    EXPECT_EQ(IniFile::load(p).get("S", "K", ""), "1");

    // A folder where the file should be cannot be read as one; it is left as it is.
    const fs::path folder = dir / "folder.ini";
    fs::create_directory(folder);
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "2", folder));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(IniFile::load(folder).get("S", "K", "absent"), "absent");
}

// A file that gives a key twice with two values (on the next line, in another case of the
// key's name, in its section given again; the key written or any other) is not written into,
// whichever key is written: the reason names the section, the key and both values, and the
// file keeps its bytes. The same value given twice is one key, and the file is written.
TEST_F(IniFileTest, AFileGivingAKeyTwiceWithTwoValuesIsNotWrittenInto) {
    const fs::path p = dir / "center.ini";
    const std::string good = "[FWD Calibration Center]\r\nCalCenterIDCode=7\r\nAccelSensitivity=0.5\r\n"
                             "[Device Calibration]\r\nRelTrials=2\r\n";
    std::vector<skmtest::KeyGivenAgain> variants;
    for (const auto& [key, other] : {std::pair{"CalCenterIDCode", "71"}, std::pair{"AccelSensitivity", "0.6"},
                                     std::pair{"RelTrials", "3"}})
        for (skmtest::KeyGivenAgain& v : skmtest::KeyGivenAgainVariants(good, key, other)) variants.push_back(v);
    variants.push_back({"the section given again", good + "[fwd calibration center]\r\nCalCenterIDCode=8\r\n", true,
                        "7", "8", "CalCenterIDCode"});
    ASSERT_GT(variants.size(), 7u);
    for (const skmtest::KeyGivenAgain& v : variants) {
        for (const auto& [section, key] : {std::pair{"FWD Calibration Center", "AccelSensitivity"},
                                           std::pair{"Device Calibration", "New"}, std::pair{"Added", "Key"}}) {
            SCOPED_TRACE(v.what + ", writing " + key);
            writeFileAtomic(p, v.text);
            const std::string reason = WriteProfileKeyReason(section, key, "0.75", p);
            if (!v.twoValues) {
                EXPECT_EQ(reason, "");
                EXPECT_EQ(IniFile::load(p).get(section, key, ""), "0.75");
                continue;
            }
            EXPECT_NE(reason.find(v.againKey + ": the key " + v.refusal() + "; the file is not written into"),
                      std::string::npos)
                << reason;
            EXPECT_EQ(readFileBytes(p), v.text);
            EXPECT_FALSE(WritePrivateProfileString(section, key, "0.75", p));
            EXPECT_EQ(readFileBytes(p), v.text);
        }
    }
}

// Root may write into any folder: run as root, the write is done as an ordinary user who
// owns the folder and the file (and so may read the file, as the rewrite must).
TEST_F(IniFileTest, FailedWriteReportsFalseAndKeepsTheFile) {
    const fs::path p = dir / "ro.ini";
    writeFileAtomic(p, "[S]\r\nK=1\r\n");
    {
        skmtest::Unprivileged user(dir, {p});
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(WritePrivateProfileString("S", "K", "2", p));
        EXPECT_EQ(IniFile::load(p).get("S", "K", ""), "1");
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    }
    EXPECT_EQ(readFileBytes(p), "[S]\r\nK=1\r\n");
}

// A file without write permission for its owner (read-only, or neither readable nor
// writable) is not rewritten, whoever runs the program; an unreadable file is never
// replaced by one holding only the new key.
TEST_F(IniFileTest, ReadOnlyOrUnreadableFileIsNotRewritten) {
    for (fs::perms perms : {fs::perms::owner_read, fs::perms::owner_read | fs::perms::group_read, fs::perms::none}) {
        SCOPED_TRACE(testing::Message() << "permissions " << std::oct << static_cast<int>(perms));
        const fs::path p = dir / "ro.ini";
        writeFileAtomic(p, "[S]\r\nK=1\r\n");
        fs::permissions(p, perms);
        EXPECT_FALSE(WritePrivateProfileString("S", "K", "2", p));
        EXPECT_FALSE(WritePrivateProfileString("S", "New", "x", p));
        fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(readFileBytes(p), "[S]\r\nK=1\r\n");
        fs::remove(p);
    }
}

TEST(IniSet, KeepsIndexesRightAcrossInsertions) {
    IniFile ini = IniFile::parse("[A]\r\na1=1\r\n[B]\r\nb1=1\r\n[C]\r\nc1=1\r\n");
    ini.set("A", "a2", "2");  // inserted in the middle: later lines move down
    ini.set("B", "b2", "2");
    ini.set("C", "c1", "changed");
    ini.set("A", "a1", "x");
    ini.set("D", "d1", "1");
    EXPECT_EQ(ini.text(), "[A]\r\na1=x\r\na2=2\r\n[B]\r\nb1=1\r\nb2=2\r\n[C]\r\nc1=changed\r\n[D]\r\nd1=1\r\n");
    EXPECT_EQ(ini.get("b", "B2"), "2");
    EXPECT_EQ(ini.get("c", "c1"), "changed");
    EXPECT_EQ(ini.keys("A"), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(IniFile::parse(ini.text()).text(), ini.text());
    // A section with a header but no keys gets its first key right after the header.
    IniFile e = IniFile::parse("[E]\r\n; note\r\n[F]\r\n");
    e.set("E", "k", "v");
    EXPECT_EQ(e.text(), "[E]\r\nk=v\r\n; note\r\n[F]\r\n");
    // The value read back after set() is trimmed and unquoted like a parsed one.
    e.set("E", "q", " \"a b\" ");
    EXPECT_EQ(e.get("E", "q"), "a b");
}

TEST(IniText, EmptyAndUnterminated) {
    EXPECT_EQ(IniFile().text(), "");
    EXPECT_EQ(IniFile::parse("").text(), "");
    EXPECT_EQ(IniFile::parse("[S]\nK=1").text(), "[S]\nK=1");
}

}  // namespace

namespace {

// A file of one section of `keys` keys "Key<n>=<n>", each line ended by `end`.
std::vector<std::string> sectionLines(int keys) {
    std::vector<std::string> lines{"[Readings]"};
    for (int n = 1; n <= keys; ++n) lines.push_back("Key" + std::to_string(n) + "=" + std::to_string(n));
    return lines;
}

std::string joined(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& l : lines) text += l + end;
    return text;
}

}  // namespace

// Every key of a short section (scanned) and of a long one (hashed), given again with another
// value in its own section or in the section given again, in any letter case and with every
// line end, is the key given twice, named by both its lines; given again with the same value,
// or not judged by the reader, it is none.
TEST(IniKeyGivenTwice, EveryKeyGivenAgainIsFoundWithItsTwoLines) {
    for (const int keys : {4, 200})
        for (const std::string end : {"\r\n", "\n", "\r"})
            for (int n = 1; n <= keys; n += (keys > 10 ? 37 : 1))
                for (const bool again : {false, true})
                    for (const bool upper : {false, true}) {
                        SCOPED_TRACE(std::to_string(keys) + " keys, key " + std::to_string(n) +
                                     (again ? ", section given again" : "") + (upper ? ", upper case" : ""));
                        std::vector<std::string> lines = sectionLines(keys);
                        if (again) lines.push_back(upper ? "[READINGS]" : "[Readings]");
                        const std::string key = upper ? plat::toUpper("Key" + std::to_string(n)) : "Key" + std::to_string(n);
                        lines.push_back(key + " = other");
                        const std::string text = joined(lines, end);
                        const auto twice = plat::FindKeyGivenTwice(plat::IniFile::parse(text));
                        ASSERT_TRUE(twice.has_value());
                        EXPECT_EQ(twice->section, again && upper ? "READINGS" : "Readings");
                        EXPECT_EQ(twice->key, key);
                        EXPECT_EQ(twice->first, std::to_string(n));
                        EXPECT_EQ(twice->second, "other");
                        EXPECT_EQ(twice->firstLine, static_cast<std::size_t>(n + 1));
                        EXPECT_EQ(twice->secondLine, lines.size());
                        // A reader that does not take the key does not judge it.
                        EXPECT_FALSE(plat::FindKeyGivenTwice(plat::IniFile::parse(text), [&](std::string_view, std::string_view k) {
                                         return !plat::equalsNoCase(k, key);
                                     }).has_value());
                        // The same value again says nothing new.
                        lines.back() = key + "=" + std::to_string(n);
                        EXPECT_FALSE(plat::FindKeyGivenTwice(plat::IniFile::parse(joined(lines, end))).has_value());
                    }
}

// The first key given twice in file order is the one named; a key given in two different
// sections is two keys.
TEST(IniKeyGivenTwice, TheFirstInFileOrderAndNotAcrossSections) {
    const plat::IniFile ini = plat::IniFile::parse("[A]\r\nx=1\r\ny=1\r\n[B]\r\nx=2\r\n[A]\r\ny=3\r\nx=4\r\n");
    const auto twice = plat::FindKeyGivenTwice(ini);
    ASSERT_TRUE(twice.has_value());
    EXPECT_EQ(twice->key, "y");
    EXPECT_EQ(twice->firstLine, 3u);
    EXPECT_EQ(twice->secondLine, 7u);
    const auto onlyX = plat::FindKeyGivenTwice(ini, [](std::string_view, std::string_view k) { return k == "x"; });
    ASSERT_TRUE(onlyX.has_value());
    EXPECT_EQ(onlyX->first, "1");
    EXPECT_EQ(onlyX->second, "4");
    EXPECT_EQ(onlyX->secondLine, 8u);
    EXPECT_FALSE(plat::FindKeyGivenTwice(plat::IniFile::parse("[A]\r\nx=1\r\n[B]\r\nx=2\r\n")).has_value());
}

namespace {

// The forms of a key given again with its own value.
enum class Again { NextLine, OtherCase, SectionAgain, SectionAgainOtherCase, Quoted, Thrice };

struct AgainForm {
    const char* name;
    Again form;
};

constexpr AgainForm kAgainForms[] = {
    {"the next line", Again::NextLine},
    {"the next line, the key in another case", Again::OtherCase},
    {"the section given again", Again::SectionAgain},
    {"the section given again in another case", Again::SectionAgainOtherCase},
    {"the next line, the value quoted", Again::Quoted},
    {"the next line and the section given again", Again::Thrice},
};

// A section of `keys` keys with key `n` given again in `form`, and a section of another name
// that gives the same key with a value of its own; `ours` the lines of the key in the first.
std::vector<std::string> withKeyAgain(int keys, int n, Again form, std::vector<std::size_t>& ours) {
    const std::string key = "Key" + std::to_string(n), value = std::to_string(n);
    std::vector<std::string> lines = sectionLines(keys);
    lines.insert(lines.begin(), "; kept");
    ours = {static_cast<std::size_t>(n) + 1};
    auto nextLine = [&](const std::string& line) {
        lines.insert(lines.begin() + n + 2, line);
        ours.push_back(static_cast<std::size_t>(n) + 2);
    };
    auto sectionAgain = [&](const char* heading) {
        lines.push_back(heading);
        lines.push_back("; between");
        lines.push_back("  " + plat::toLower(key) + " =\t" + value);
        ours.push_back(lines.size() - 1);
    };
    switch (form) {
    case Again::NextLine: nextLine(key + "=" + value); break;
    case Again::OtherCase: nextLine(plat::toUpper(key) + " = " + value); break;
    case Again::SectionAgain: sectionAgain("[Readings]"); break;
    case Again::SectionAgainOtherCase: sectionAgain("[ READINGS ]"); break;
    case Again::Quoted: nextLine(key + "=\"" + value + "\""); break;
    case Again::Thrice:
        nextLine(key + "=" + value);
        sectionAgain("[readings]");
        break;
    }
    lines.push_back("[Elsewhere]");
    lines.push_back(key + "=elsewhere");
    return lines;
}

}  // namespace

// A key given again with its own value reads as one key. A write of it, once and again, in a
// short section (scanned) and a long one (hashed), with every line end, leaves a text that
// reads whole with the value written: every line of the key in its section rewritten with its
// own spelling of the key and its own line end, and every other line as it was (the same key
// of another section too).
using IniSetKeyGivenAgain = skmtest::Rows;
TEST_P(IniSetKeyGivenAgain, EveryLineOfTheKeyTakesTheValue) {
    const AgainForm& c = skmtest::caseOf<AgainForm>();
    for (const int keys : {4, 200})
        for (const std::string end : {"\r\n", "\n", "\r"})
            for (int n = 1; n <= keys; n += (keys > 10 ? 37 : 1)) {
                SCOPED_TRACE(std::to_string(keys) + " keys, key " + std::to_string(n) + ", line end " +
                             std::to_string(end.size()) + std::to_string(end[0]));
                std::vector<std::size_t> ours;
                std::vector<std::string> lines = withKeyAgain(keys, n, c.form, ours);
                IniFile file = IniFile::parse(joined(lines, end));
                ASSERT_FALSE(FindKeyGivenTwice(file).has_value());
                for (const std::string value : {"written", "\"again\""}) {
                    file.set("readings", "KEY" + std::to_string(n), value);
                    for (const std::size_t at : ours)
                        lines[at] = std::string(ini::ReadLine(lines[at]).name) + "=" + value;
                    const std::string text = file.text();
                    EXPECT_EQ(text, joined(lines, end));
                    const IniFile back = IniFile::parse(text);
                    EXPECT_FALSE(FindKeyGivenTwice(back).has_value());
                    EXPECT_FALSE(FindKeyGivenTwice(file).has_value());
                    EXPECT_EQ(back.get("Readings", "Key" + std::to_string(n)), ini::Unquoted(value));
                    EXPECT_EQ(back.get("Elsewhere", "Key" + std::to_string(n)), "elsewhere");
                }
            }
}
INSTANTIATE_TEST_SUITE_P(Forms, IniSetKeyGivenAgain, skmtest::rowsOf(kAgainForms));

// In memory a key given twice with two values is written on each of its lines too: the text
// then gives one value, and the check of the parse made before the write no longer names it
// (another key given twice still is).
TEST(IniSet, AKeyGivenTwiceWithTwoValuesTakesTheValueOnEachLine) {
    IniFile file = IniFile::parse("[S]\r\nK=1\r\nk=2\r\nL=1\r\n[s]\r\nK=3\r\nL=2\r\n");
    file.set("S", "K", "4");
    EXPECT_EQ(file.text(), "[S]\r\nK=4\r\nk=4\r\nL=1\r\n[s]\r\nK=4\r\nL=2\r\n");
    const auto left = FindKeyGivenTwice(file);
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(left->key, "L");
    file.set("s", "l", "5");
    EXPECT_FALSE(FindKeyGivenTwice(file).has_value());
    EXPECT_FALSE(FindKeyGivenTwice(IniFile::parse(file.text())).has_value());
}
