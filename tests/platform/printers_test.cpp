// What a failed assertion prints for a scoped enum of the project and how the instances of a
// table's test are named (tests/support/Printers.h, which every test file takes).
#include "calibdata/CenterKeyTable.h"
#include "platform/DateTime.h"
#include "platform/Rtf.h"
#include "platform/Seams.h"
#include "shell/InterimList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

TEST(Printers, AScopedEnumPrintsByItsName) {
    struct Case {
        plat::RtfAlign value;
        const char* printed;
    };
    for (const Case& c : {Case{plat::RtfAlign::Left, "plat::RtfAlign::Left"},
                          Case{plat::RtfAlign::Justify, "plat::RtfAlign::Justify"},
                          Case{static_cast<plat::RtfAlign>(42), "enumerator 42"},
                          Case{static_cast<plat::RtfAlign>(-3), "enumerator -3"}}) {
        EXPECT_EQ(testing::PrintToString(c.value), c.printed);
    }
}

// An enum of the printer's namespace whose values leave gaps.
namespace plat {
enum class PrinterGaps { First = 0, AfterFive = 6, FarOff = 40 };
}

TEST(Printers, AValueAfterAFewUnnamedIsSpelledAndOneFarOffPrintsItsNumber) {
    EXPECT_EQ(testing::PrintToString(plat::PrinterGaps::First), "plat::PrinterGaps::First");
    EXPECT_EQ(testing::PrintToString(plat::PrinterGaps::AfterFive), "plat::PrinterGaps::AfterFive");
    EXPECT_EQ(testing::PrintToString(plat::PrinterGaps::FarOff), "enumerator 40");
    EXPECT_EQ(testing::PrintToString(static_cast<plat::PrinterGaps>(3)), "enumerator 3");
}

// Enums of namespaces that no list names: every namespace's scoped enums print by name.
namespace printers_probe::deeper {
enum class Probe { Alpha, Beta };
enum class OwnWords { One };
std::ostream& operator<<(std::ostream& os, OwnWords) { return os << "its own words"; }
}  // namespace printers_probe::deeper

TEST(Printers, AScopedEnumOfAnyNamespacePrintsByItsName) {
    EXPECT_EQ(testing::PrintToString(calibdata::centerkeys::Holder::Save), "calibdata::centerkeys::Holder::Save");
    EXPECT_EQ(testing::PrintToString(calibdata::centerkeys::From::Notes), "calibdata::centerkeys::From::Notes");
    EXPECT_EQ(testing::PrintToString(printers_probe::deeper::Probe::Beta), "printers_probe::deeper::Probe::Beta");
    // In a container, and through a const value, as a failed comparison prints them.
    const std::vector<printers_probe::deeper::Probe> both = {printers_probe::deeper::Probe::Alpha,
                                                              printers_probe::deeper::Probe::Beta};
    EXPECT_EQ(testing::PrintToString(both),
              "{ printers_probe::deeper::Probe::Alpha, printers_probe::deeper::Probe::Beta }");
    const auto constant = printers_probe::deeper::Probe::Alpha;
    EXPECT_EQ(testing::PrintToString(constant), "printers_probe::deeper::Probe::Alpha");
}

TEST(Printers, AnEnumsOwnPrinterIsTakenFirst) {
    EXPECT_EQ(testing::PrintToString(printers_probe::deeper::OwnWords::One), "its own words");
}

TEST(Printers, ADateAndTimePrintsAsOne) {
    EXPECT_EQ(testing::PrintToString(plat::DateTime{2026, 12, 7, 4, 30, 5}), "2026-12-07 04:30:05");
    EXPECT_EQ(testing::PrintToString(plat::DateTime{}), "1899-12-30 00:00:00");
}

TEST(Printers, AnUnscopedEnumKeepsItsNumber) {
    EXPECT_EQ(testing::PrintToString(plat::vbYes), "6");
}

namespace {

struct NamedCase {
    const char* name;
};

struct WhatCase {
    const char* what;
    int value;
};

struct PrintedCase {
    int procedure;
    int checked;
};

void PrintTo(const PrintedCase& c, std::ostream* os) { *os << "procedure " << c.procedure << ", " << c.checked << " checked"; }

}  // namespace

TEST(Printers, ACaseWithoutAPrinterOfItsOwnPrintsItsName) {
    EXPECT_EQ(testing::PrintToString(NamedCase{"a decimal comma"}), "\"a decimal comma\"");
    EXPECT_EQ(testing::PrintToString(NamedCase{nullptr}), "(a case without a name)");
    EXPECT_EQ(testing::PrintToString(WhatCase{"a drop cut short", 3}), "\"a drop cut short\"");
    EXPECT_EQ(testing::PrintToString(PrintedCase{4, 5}), "procedure 4, 5 checked");
}

TEST(Printers, ATablesInstancesAreNamedAfterItsCases) {
    const skmtest::CaseName name;
    EXPECT_EQ(name(testing::TestParamInfo<NamedCase>(NamedCase{"a decimal comma, in the load"}, 3)),
              "3_a_decimal_comma__in_the_load");
    EXPECT_EQ(name(testing::TestParamInfo<NamedCase>(NamedCase{""}, 0)), "0_");
}

TEST(Printers, ACaseWithoutANameIsNamedAfterWhatItPrints) {
    const skmtest::CaseName name;
    EXPECT_EQ(name(testing::TestParamInfo<PrintedCase>(PrintedCase{4, 5}, 3)), "3_procedure_4__5_checked");
}

// A row of the start page's list prints each of its texts by name, whatever bytes a file
// gives it: every byte, in every field and in the reason it cannot be continued, shows in the
// row as it shows in the string.
TEST(Printers, AnInterimRowPrintsEachFieldByName) {
    struct Field {
        const char* name;
        std::string* (*member)(shell::InterimRow&);
    };
    const Field fields[] = {
        {"fileName", [](shell::InterimRow& r) { return &r.fileName; }},
        {"endDate", [](shell::InterimRow& r) { return &r.endDate; }},
        {"owner", [](shell::InterimRow& r) { return &r.owner; }},
        {"serialNumber", [](shell::InterimRow& r) { return &r.serialNumber; }},
        {"file", [](shell::InterimRow& r) { return &r.refusal->file; }},
        {"section", [](shell::InterimRow& r) { return &r.refusal->section; }},
        {"key", [](shell::InterimRow& r) { return &r.refusal->key; }},
        {"problem", [](shell::InterimRow& r) { return &r.refusal->problem; }},
    };
    calibdata::InterimRestoreResult refusal;
    refusal.ok = false;
    refusal.file = "InterimCal1.DDX";
    refusal.section = "Operations Information";
    refusal.key = "EndDate";
    refusal.problem = "no date";
    const shell::InterimRow base{"InterimCal1.DDX", "12/17/2026", "Center", "SN 1", refusal};
    const std::string basePrinted = testing::PrintToString(base);
    for (const Field& field : fields) {
        for (int byte = 0; byte < 256; ++byte) {
            shell::InterimRow row = base;
            // A long text too, kept out of the row's own bytes.
            const std::string text = "x" + std::string(1, static_cast<char>(byte)) + std::string(40, 'y');
            *field.member(row) = text;
            const std::string printed = testing::PrintToString(row);
            SCOPED_TRACE(std::string(field.name) + ", byte " + std::to_string(byte) + ": " + printed);
            EXPECT_NE(printed.find(std::string(field.name) + " " + testing::PrintToString(text)), std::string::npos);
            EXPECT_NE(printed, basePrinted);
            for (const Field& other : fields) {
                if (other.member == field.member) continue;
                shell::InterimRow copy = base;
                EXPECT_NE(printed.find(std::string(other.name) + " " + testing::PrintToString(*other.member(copy))),
                          std::string::npos);
            }
        }
    }
    // A row that can be continued says so, and a folder is told from a file.
    shell::InterimRow plain{"InterimCal2.DDX", "12/17/2026", "Center", "SN 1"};
    EXPECT_NE(testing::PrintToString(plain).find("folder false, refusal none}"), std::string::npos);
    plain.folder = true;
    EXPECT_NE(testing::PrintToString(plain).find("folder true"), std::string::npos);
}
