// The certificate fill: a small template holding every placeholder and marker once, and
// the shipped one; parts kept or cut, trial columns, the messages block, values that look
// like placeholders or markers, RTF specials, the saved source and its margins, the files.
#include "calibdata/CenterConfig.h"
#include "platform/FakeSeams.h"
#include "platform/Format.h"
#include "platform/Rtf.h"
#include "results/Certificate.h"
#include "tests/results/CertificateState.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Each placeholder and marker stands once in this template, and plain text gives one line per
// \par. LCName sits in a bold group and SN1 in a paragraph with tab stops at 1400 and 2200. That
// lets the tests check that a value keeps its placeholder's format and that the sensor rows keep
// that paragraph's tab stops.
const char* kSmallTemplate =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\r\n"
    "\\viewkind4\\uc1\\pard Certificate\\par\r\n"
    "CalibrationDate|CenterName|CenterOperatorName|FWDOwner|FWDManufacturer|FWDUnit|FWDSerialNumber|"
    "FWDOperator|{\\b LCName}|AccelName|versionNumber\\par\r\n"
    "LOAD CELL CALIBRATION\\par\r\n"
    "LCSerialNumber|LCInit\\par\r\n"
    "LC1|LC2|LC3\\par\r\n"
    "LCG1|LCG2|LCG3|LCAvg|LCFin\\par\r\n"
    "DEFLECTION SENSOR CALIBRATION\\par\r\n"
    "Ref1|Ref2|Ref3|Ref4|Rel1|Rel2|Rel3|Rel4\\par\r\n"
    "\\pard\\tx1400\\tx2200 SN1\\par\r\n"
    "\\pard Messages:\\par\r\n"
    "End\\par\r\n"
    "}";

// Splits on '\n' alone, so the expected lines match only if the plain text ends its lines without
// '\r'. No empty piece is returned after a trailing '\n': "a\n\nb\n" gives {"a", "", "b"}.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line, '\n');) out.push_back(line);
    return out;
}

// Hits may overlap because each search resumes one character past the last hit, so "aa" is counted
// twice in "aaa".
std::size_t count(const std::string& hay, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
    return n;
}

// Members are built in declared order, so the temporary folder exists before finishedCalibration
// builds the state in it. The inputs accept both parts and date the fill 5 March 2005, which the
// header shows as "05-Mar-2005".
class CertificateTest : public testing::Test {
protected:
    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
    std::unique_ptr<calibdata::CalibState> state = skmtest::finishedCalibration(dir.path());
    results::CertificateInputs in{true, true, "", plat::DateTime{2005, 3, 5, 14, 30, 0}};

    // The header's versionNumber reads "Version 1.2.3" from this, and TearDown sets the empty
    // version back so no later test sees it.
    void SetUp() override { calibdata::SetProgramVersion({1, 2, 3, "test"}); }
    void TearDown() override { calibdata::SetProgramVersion({}); }

    // Most checks compare the document as plain text; the RTF source is read only where escapes,
    // pictures or margins matter.
    std::string filled(const char* tmpl = kSmallTemplate) {
        return plat::plainText(results::FillCertificate(tmpl, *state, in).document);
    }
    // Builds the expected row of sensor j: serial G10j, a value, four reference and four relative
    // columns filled up to ref and rel and empty beyond, then a last value. The tab count never
    // depends on ref or rel: 1 + 4 + 4 + 1 = 10. For j = 2, ref 4, rel 2 it gives
    // "G102\t1.020\t1.120\t1.121\t1.122\t1.123\t1.220\t1.221\t\t\t1.320".
    std::string sensorLine(int j, int ref, int rel) {
        std::string line = "G" + std::to_string(100 + j) + "\t" + plat::Format(1.0 + 0.01 * j, "0.000");
        for (int k = 0; k < 4; ++k) line += "\t" + (k < ref ? plat::Format(1.1 + 0.01 * j + 0.001 * k, "0.000") : "");
        for (int k = 0; k < 4; ++k) line += "\t" + (k < rel ? plat::Format(1.2 + 0.01 * j + 0.001 * k, "0.000") : "");
        return line + "\t" + plat::Format(1.3 + 0.01 * j, "0.000");
    }
};

TEST_F(CertificateTest, BothPartsAcceptedFillEveryPlaceholder) {
    std::vector<std::string> expected = {
        "Certificate",
        "05-Mar-2005|Midwest Center|Ann Operator|State DOT|Dynatest|8000|8012-345|Bob Driver|RLC 99|SN A123|Version 1.2.3",
        "LOAD CELL CALIBRATION",
        "LC-55|1.000",
        "1|2|3",
        "1.010|1.011|1.012|1.011|1.012",
        "DEFLECTION SENSOR CALIBRATION",
        "1|2|3|4|1|2||",
    };
    for (int j = 0; j < 7; ++j) expected.push_back(sensorLine(j, 4, 2));
    // The empty messages block is "Messages:" followed by four line ends (see the MessagesBlock
    // cases), which show as the four empty lines before "End".
    for (const char* rest : {"", "Messages:", "", "", "", "", "End"}) expected.push_back(rest);
    EXPECT_EQ(lines(filled()), expected);
}

TEST_F(CertificateTest, PartsAreKeptOrCutByTheAcceptedColours) {
    struct Case {
        bool loadCell, sensors;
        bool lcShown, sensorShown;
    };
    // These are the three acceptance combinations other than both accepted, which the first test
    // covers.
    for (const Case c : {Case{true, false, true, false}, Case{false, true, false, true}, Case{false, false, false, false}}) {
        in.loadCellAccepted = c.loadCell;
        in.sensorsAccepted = c.sensors;
        const std::string text = filled();
        SCOPED_TRACE(text);
        EXPECT_EQ(text.find("LOAD CELL CALIBRATION") != std::string::npos, c.lcShown);
        EXPECT_EQ(text.find("LC-55|1.000") != std::string::npos, c.lcShown);
        EXPECT_EQ(text.find("DEFLECTION SENSOR CALIBRATION") != std::string::npos, c.sensorShown);
        EXPECT_EQ(text.find("G100\t") != std::string::npos, c.sensorShown);
        // The header and the messages block stay; no placeholder of a cut part is left.
        EXPECT_NE(text.find("Midwest Center"), std::string::npos);
        EXPECT_NE(text.find("Messages:"), std::string::npos);
        // Whether a part is filled or cut, none of its placeholder words is left behind, nor the
        // SN1 marker of the sensor row.
        EXPECT_EQ(text.find("LCG1"), std::string::npos);
        EXPECT_EQ(text.find("Ref1"), std::string::npos);
        EXPECT_EQ(text.find("SN1"), std::string::npos);
    }
}

TEST_F(CertificateTest, LoadCellTrialColumnsAndMean) {
    struct Case {
        int trials;
        const char* numbers;
        const char* gains;
    };
    // Two trials leave the third number and gain empty and average only the two shown gains. Four
    // trials still show only the template's three columns. Zero trials leave everything empty
    // except the final gain.
    for (const Case& c : {Case{2, "1|2|", "1.010|1.011||1.011|1.012"}, Case{4, "1|2|3", "1.010|1.011|1.012|1.012|1.012"},
                          Case{0, "||", "||||1.012"}}) {
        state->LoadCellRefTrials = static_cast<std::int16_t>(c.trials);
        const std::vector<std::string> l = lines(filled());
        EXPECT_EQ(l.at(4), c.numbers) << c.trials;
        EXPECT_EQ(l.at(5), c.gains) << c.trials;  // four trials: the mean of all four (1.0115)
    }
}

TEST_F(CertificateTest, EmptyTrialColumnsKeepTheirTabs) {
    state->RefTrials = 2;
    state->RelTrials = 4;
    const std::vector<std::string> l = lines(filled());
    // Ref3 and Ref4 lose their numbers while all four relative columns are numbered.
    EXPECT_EQ(l.at(7), "1|2|||1|2|3|4");
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(l.at(8 + j), sensorLine(j, 2, 4));
        // A blank column still keeps its tab, so every row has ten, as sensorLine builds them.
        EXPECT_EQ(std::count(l.at(8 + j).begin(), l.at(8 + j).end(), '\t'), 10);
    }
}

TEST_F(CertificateTest, MakersNames) {
    // Codes 0 to 3 have names. Code 4 and code -1 give an empty name, which leaves "|State
    // DOT||8000|" in the header.
    const std::pair<int, std::string> cases[] = {{0, "Dynatest"}, {1, "Carlbro"}, {2, "JILS"}, {3, "KUAB"}, {4, ""}, {-1, ""}};
    for (const auto& [maker, name] : cases) {
        state->Manufacturer = maker;
        EXPECT_NE(lines(filled()).at(1).find("|State DOT|" + name + "|8000|"), std::string::npos) << maker;
        EXPECT_EQ(results::ManufacturerName(maker), name);
    }
}

TEST_F(CertificateTest, MessagesBlock) {
    struct Case {
        const char *loadCell, *ref0, *ref1, *rel, *comment;
        const char* expected;
    };
    // In the second case each non-empty message gets its heading and a five-space indent, and the
    // empty second reference element still adds two line ends before the relative heading. In the
    // last case a comment adds a "Comments:" heading and ten indented lines: the text on the first
    // and only the indent on the other nine.
    const Case cases[] = {
        {"", "", "", "", "", "Messages:\r\n\r\n\r\n\r\n"},
        {"LC ok", "Ref ok", "", "Rel ok", "",
         "Messages:\r\nLoad Cell:\r\n     LC ok\r\nSensor Reference Calibration:\r\n     Ref ok\r\n\r\n\r\n"
         "Sensor Relative Calibration:\r\n     Rel ok\r\n"},
        // Element 0 empty, element 1 not: no heading, the note on its own line.
        {"", "", "  Sensor G101: SE = 0.0030", "", "",
         "Messages:\r\n\r\n  Sensor G101: SE = 0.0030\r\n\r\n"},
        {"", "", "", "", "Line one",
         "Messages:\r\n\r\n\r\n\r\nComments:\r\n     Line one\r\n     \r\n     \r\n     \r\n     \r\n     \r\n"
         "     \r\n     \r\n     \r\n     \r\n"},
    };
    for (const Case& c : cases) {
        // The pointer difference is the case's index.
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        state->LoadCellMessage = c.loadCell;
        state->RefCalMessages(0) = c.ref0;
        state->RefCalMessages(1) = c.ref1;
        state->RelCalMessage = c.rel;
        // The comment is stored in the state and also passed to MessagesBlock directly.
        state->CalibrationComment(0) = c.comment;
        EXPECT_EQ(results::MessagesBlock(*state, c.comment), c.expected);
    }
}

// Values holding later placeholder or marker words stand once, where their own placeholder
// stood, and take nothing away from the template.
TEST_F(CertificateTest, ValuesThatLookLikePlaceholdersOrMarkers) {
    // Each of these values holds another placeholder or marker word. The expected lines show the
    // values copied as they are, never filled a second time, while the template's real markers
    // still decide the cut.
    state->CalibrationCenter = "FWDOwner and LCFin Center";
    state->DeviceOwner = "Load Cell Calibration Services";
    state->OperatorName = "messages: none";
    // "SN1007" begins with the SN1 marker word.
    state->LoadCell.Serial = "SN1007";
    state->SensorData(0).Serial = "Deflection Sensor Calibration Lab";
    state->AccelerometerSerialNumber = "Rel1";
    in.sensorsAccepted = false;  // the sensor part is cut from its own marker
    const std::string text = filled();
    EXPECT_EQ(lines(text).at(1),
              "05-Mar-2005|FWDOwner and LCFin Center|Ann Operator|Load Cell Calibration Services|Dynatest|8000|8012-345|"
              "messages: none|RLC 99|SN Rel1|Version 1.2.3");
    EXPECT_EQ(lines(text).at(3), "SN1007|1.000");
    EXPECT_EQ(lines(text).at(5), "1.010|1.011|1.012|1.011|1.012");
    // The lowercase "messages:" in the operator's name does not count as a second "Messages:".
    EXPECT_EQ(count(text, "Messages:"), 1u);
    EXPECT_EQ(text.find("DEFLECTION SENSOR CALIBRATION"), std::string::npos);
    in.sensorsAccepted = true;
    in.loadCellAccepted = false;
    const std::string text2 = filled();
    // With the load cell cut, the sensor row shows a serial made of the sensor marker's words in
    // another case, so the cut followed the template's own marker.
    EXPECT_NE(text2.find("Deflection Sensor Calibration Lab\t1.000"), std::string::npos);
    EXPECT_NE(text2.find("Load Cell Calibration Services"), std::string::npos);
    // The load cell serial goes out with its cut part.
    EXPECT_EQ(text2.find("SN1007"), std::string::npos);
}

TEST_F(CertificateTest, SpecialsAndAccentsAreEscapedAndReadBack) {
    state->CalibrationCenter = "A\\B {C} \\par";
    state->DeviceOwner = "M\xfcller \xc9tat";  // Windows-1252
    const results::Certificate cert = results::FillCertificate(kSmallTemplate, *state, in);
    // Backslashes and braces in a value are escaped in the source, so the "\par" in the name stays
    // text rather than a paragraph break.
    EXPECT_NE(cert.source.find("A\\\\B \\{C\\} \\\\par"), std::string::npos);
    // Bytes above 127 are written as \'hh with their Windows-1252 code, here fc and c9.
    EXPECT_NE(cert.source.find("M\\'fcller \\'c9tat"), std::string::npos);
    const plat::RtfDocument back = plat::parseRtf(cert.source);
    // Parsing the saved source again gives the same plain text as the document filled in memory.
    EXPECT_EQ(plat::plainText(back), plat::plainText(cert.document));
    EXPECT_NE(plat::plainText(back).find("|A\\B {C} \\par|"), std::string::npos);
    // The value keeps the placeholder's format: LCName is bold.
    bool boldName = false;
    for (const auto& p : back.paragraphs)
        for (const auto& r : p.runs)
            if (r.text == U"RLC 99") boldName = r.format.bold;
    EXPECT_TRUE(boldName);
    // The sensor table's paragraphs keep the SN1 paragraph's tab stops.
    for (const auto& p : back.paragraphs)
        if (!p.runs.empty() && p.runs.front().text.rfind(U"G10", 0) == 0) {
            EXPECT_EQ(p.tabStops, (std::vector<int>{1400, 2200}));
        }
}

// A center's own template: its logo, header and footer come out as they went in, whatever
// the fill replaces or cuts; a picture inside a cut part goes with the part.
TEST_F(CertificateTest, PicturesHeadersAndFootersStayByteForByte) {
    const std::string header = "{\\header \\pard\\qc\\b Midwest Center {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}";
    // This footer holds the CalibrationDate word, yet the source still contains the footer
    // unchanged, so words inside a header or footer are not filled.
    const std::string footer = "{\\footer \\pard\\fs16 Form 12-C, CalibrationDate\\par}";
    const std::string logo = "{\\pict\\pngblip\\picw320\\pich120\\picwgoal4800\\pichgoal1800\r\n"
                             "89504e470d0a1a0a0000000d49484452000001400000007808060000\r\n}";
    const std::string scale = "{\\*\\shppict{\\pict\\emfblip 0100000088}}";
    std::string tmpl = kSmallTemplate;
    tmpl.insert(tmpl.find("\\viewkind4"), header + footer);
    tmpl.insert(tmpl.find("Certificate\\par"), logo);
    // Placed before LCSerialNumber, this picture lies between the load cell marker and the sensor
    // marker, so cutting the load cell part removes it.
    tmpl.insert(tmpl.find("LCSerialNumber"), scale);  // in the load cell part
    for (const bool loadCell : {true, false}) {
        SCOPED_TRACE(loadCell ? "load cell accepted" : "load cell not accepted");
        in.loadCellAccepted = loadCell;
        const results::Certificate cert = results::FillCertificate(tmpl, *state, in);
        for (const std::string& group : {header, footer, logo})
            EXPECT_EQ(count(cert.source, group), 1u) << group;
        EXPECT_EQ(count(cert.source, scale), loadCell ? 1u : 0u);
        // 26 is the length of "05-Mar-2005|Midwest Center", which shows the header line is still
        // filled after the insertions.
        EXPECT_EQ(lines(plat::plainText(cert.document)).at(1).substr(0, 26), "05-Mar-2005|Midwest Center");
    }
}

TEST_F(CertificateTest, MarginsEditOfTheSource) {
    // 1440 twips make one inch, and the two margins go straight after the \viewkind4 control word.
    EXPECT_EQ(results::WithInchMargins("{\\rtf1\\viewkind4\\uc1 x}"), "{\\rtf1\\viewkind4\\margl1440\\margr1440\\uc1 x}");
    // An escaped backslash is text: the words after it are not a control word.
    EXPECT_EQ(results::WithInchMargins("a\\\\viewkind4 b"), "a\\\\viewkind4 b");
    // Of the three backslashes, the first two form an escaped backslash, so the third begins the
    // control word and the margins are added.
    EXPECT_EQ(results::WithInchMargins("\\\\\\viewkind4"), "\\\\\\viewkind4\\margl1440\\margr1440");
    const results::Certificate cert = results::FillCertificate(kSmallTemplate, *state, in);
    // The fill adds the margins to its saved source once.
    EXPECT_EQ(count(cert.source, "\\viewkind4\\margl1440\\margr1440"), 1u);
}

TEST_F(CertificateTest, AMissingMarkerOfAPartToCutIsAnError) {
    std::string noSensorMarker = kSmallTemplate;
    // Replacing ten characters with the nine of "DEFLEXION" leaves the sensor marker unfindable.
    noSensorMarker.replace(noSensorMarker.find("DEFLECTION"), 10, "DEFLEXION");
    in.sensorsAccepted = false;
    try {
        results::FillCertificate(noSensorMarker, *state, in);
        FAIL() << "no error";
    } catch (const results::CertificateTemplateError& e) {
        // The error carries the full text of the marker it looked for.
        EXPECT_EQ(e.marker(), "DEFLECTION SENSOR CALIBRATION");
    }
    // Both parts kept: the markers are not needed.
    in.sensorsAccepted = true;
    EXPECT_NO_THROW(results::FillCertificate(noSensorMarker, *state, in));
}

TEST_F(CertificateTest, BothFilesAreWrittenWithTheSourceAndALineEnd) {
    // ProduceCertificate reads the template from the data folder under this exact name.
    skmtest::writeBytes(dir.path() / "CertificateTemplate.rtf", kSmallTemplate);
    state->DeviceOwnerSNDateFolder = *state->DeviceOwnerSNFolder / "20050305";
    fs::create_directories(*state->DeviceOwnerSNDateFolder);
    const auto cert = results::ProduceCertificate(*state, in);
    ASSERT_TRUE(cert);
    const std::string name = "CalibrationCertificate05-Mar-2005.rtf";
    // The interim folder and the date folder each get the same file, named after the fill date,
    // holding the source followed by one CRLF.
    for (const fs::path& folder : {dir.path() / state->InterimBaseName, *state->DeviceOwnerSNDateFolder})
        EXPECT_EQ(skmtest::readBytes(folder / name), cert->source + "\r\n") << folder;
    // A save that fully succeeds shows no message.
    EXPECT_TRUE(seams.box.asked.empty());
}

TEST_F(CertificateTest, AMissingDateFolderIsReportedAndTheInterimCopyWritten) {
    skmtest::writeBytes(dir.path() / "CertificateTemplate.rtf", kSmallTemplate);
    state->DeviceOwnerSNDateFolder = *state->DeviceOwnerSNFolder / "20050305";  // never made
    // A failed save to the date folder still returns a certificate and writes the interim copy.
    // The single message starts with the path that could not be written.
    ASSERT_TRUE(results::ProduceCertificate(*state, in));
    EXPECT_TRUE(fs::exists(dir.path() / state->InterimBaseName / "CalibrationCertificate05-Mar-2005.rtf"));
    ASSERT_EQ(seams.box.asked.size(), 1u);
    const std::string expectedPath = (*state->DeviceOwnerSNDateFolder / "CalibrationCertificate05-Mar-2005.rtf").string();
    EXPECT_EQ(seams.box.asked[0].text.rfind("Unable to save the certificate:\r\n" + expectedPath + "\r\n", 0), 0u)
        << seams.box.asked[0].text;
}

TEST_F(CertificateTest, AMissingTemplateOrMarkerWritesNothing) {
    // Without a template file nothing is produced, and the message names the template path that
    // was expected.
    EXPECT_FALSE(results::ProduceCertificate(*state, in));
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_NE(seams.box.asked[0].text.find((dir.path() / "CertificateTemplate.rtf").string()), std::string::npos);
    std::string noMessages = kSmallTemplate;
    // "Messages:" (nine characters) becomes "Notes:", so the messages block has nowhere to go.
    noMessages.replace(noMessages.find("Messages:"), 9, "Notes:");
    skmtest::writeBytes(dir.path() / "CertificateTemplate.rtf", noMessages);
    in.sensorsAccepted = false;
    EXPECT_FALSE(results::ProduceCertificate(*state, in));
    ASSERT_EQ(seams.box.asked.size(), 2u);
    EXPECT_NE(seams.box.asked[1].text.find("has no \"Messages:\""), std::string::npos);
    // A refused template leaves the interim folder without any file.
    EXPECT_TRUE(fs::is_empty(dir.path() / state->InterimBaseName));
}

// The shipped template: RTF 1, code page 1252, Times New Roman, "\viewkind4"; each
// placeholder and marker exactly once, in the table's order, in nothing else of its text.
TEST_F(CertificateTest, TheShippedTemplateHoldsEachWordOnceInOrder) {
    const std::string bytes = skmtest::shippedTemplate();
    EXPECT_EQ(bytes.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    EXPECT_NE(bytes.find("Times New Roman"), std::string::npos);
    EXPECT_NE(bytes.find("\\viewkind4"), std::string::npos);
    const plat::RtfDocument doc = plat::parseRtf(bytes);
    const std::vector<std::string> inOrder = {
        "CalibrationDate", "CenterName", "CenterOperatorName", "FWDOwner", "FWDManufacturer", "FWDUnit",
        "FWDSerialNumber", "FWDOperator", "LCName", "AccelName", "versionNumber", "LOAD CELL CALIBRATION",
        "LCSerialNumber", "LCInit", "LC1", "LC2", "LC3", "LCG1", "LCG2", "LCG3", "LCAvg", "LCFin",
        "DEFLECTION SENSOR CALIBRATION", "Ref1", "Ref2", "Ref3", "Ref4", "Rel1", "Rel2", "Rel3", "Rel4", "SN1",
        "Messages:"};
    // Each word's first position must be at or after the previous word's, which keeps the table's
    // order.
    std::size_t last = 0;
    for (const std::string& word : inOrder) {
        const auto first = plat::findText(doc, word, 0);
        ASSERT_TRUE(first) << word;
        // Searching again from one past the first hit finds any second occurrence of the word.
        EXPECT_FALSE(plat::findText(doc, word, *first + 1)) << word << " stands more than once";
        EXPECT_GE(*first, last) << word << " out of order";
        last = *first;
    }
    // Filled with everything accepted, no word of the template is left.
    const std::string text = plat::plainText(results::FillCertificate(bytes, *state, in).document);
    for (const std::string& word : results::CertificatePlaceholders())
        if (word != "Messages:") {
            EXPECT_EQ(plat::findText(plat::parseRtf(text), word), std::nullopt) << word;
        }
    // The last sensor row, G106, with 1.0 + 0.01 × 6 = 1.060, shows that the shipped template's
    // sensor table was filled.
    EXPECT_NE(text.find("G106\t1.060"), std::string::npos);
}

TEST_F(CertificateTest, TheTemplateGoesIntoTheDataFolderOnlyWhenMissing) {
    // An empty return stands for success in both calls, and the second call leaves an existing,
    // edited template untouched.
    EXPECT_EQ(results::InstallCertificateTemplate(dir.path(), "shipped"), "");
    EXPECT_EQ(skmtest::readBytes(dir.path() / "CertificateTemplate.rtf"), "shipped");
    skmtest::writeBytes(dir.path() / "CertificateTemplate.rtf", "adapted");
    EXPECT_EQ(results::InstallCertificateTemplate(dir.path(), "shipped"), "");
    EXPECT_EQ(skmtest::readBytes(dir.path() / "CertificateTemplate.rtf"), "adapted");
}

}  // namespace
