// What a failed assertion prints for a scoped enum of the project and how the instances of a
// table's test are named (tests/support/Printers.h, which every test file takes).
#include "platform/Rtf.h"
#include "platform/Seams.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(Printers, AnUnscopedEnumKeepsItsNumber) {
    EXPECT_EQ(testing::PrintToString(plat::vbYes), "6");
}

namespace {

struct NamedCase {
    const char* name;
};

struct PrintedCase {
    int procedure;
    int checked;
};

void PrintTo(const PrintedCase& c, std::ostream* os) { *os << "procedure " << c.procedure << ", " << c.checked << " checked"; }

}  // namespace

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
