// The one parameter type of the tables of cases (tests/support/CaseRows.h): a row read as
// another case type fails at once naming both types, and a temporary cannot be made a table.
#include "tests/support/CaseRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct SmallRowCase {
    const char* name;
};

struct LargeRowCase {
    std::array<double, 64> values;
    const char* name;
};

const SmallRowCase kSmallRowCases[] = {{"first"}, {"second"}};
const std::vector<SmallRowCase> kSmallRowVector = {{"only"}};

template <class Table>
concept MakesATable = requires(Table&& table) { skmtest::rowsOf(std::forward<Table>(table)); };
// A part of a table, by its first case and count.
template <class Table>
concept MakesAPart = requires(Table&& table) { skmtest::rowsAt(std::forward<Table>(table), 0, 1); };

template <class Table>
constexpr bool kMakesRows = MakesATable<Table> && MakesAPart<Table>;
template <class Table>
constexpr bool kMakesNoRows = !MakesATable<Table> && !MakesAPart<Table>;

// A table that lives: an array or a vector named at namespace scope, whole or a part of it.
static_assert(kMakesRows<const SmallRowCase (&)[2]>);
static_assert(kMakesRows<const std::vector<SmallRowCase>&>);
static_assert(kMakesRows<std::vector<SmallRowCase>&>);
// A temporary, gone before the tests read their rows: no table, no part of one.
static_assert(kMakesNoRows<std::vector<SmallRowCase>>);
static_assert(kMakesNoRows<const std::vector<SmallRowCase>>);
static_assert(kMakesNoRows<SmallRowCase (&&)[2]>);
// A pointer into a table says nothing of how long the table lives: no rows either.
static_assert(kMakesNoRows<const SmallRowCase*>);
template <class Case>
concept MakesRowsFromAPointer = requires(const Case* first) { skmtest::rowsAt(first, std::size_t{1}); };
static_assert(!MakesRowsFromAPointer<SmallRowCase>);

const SmallRowCase kFiveRowCases[] = {{"0"}, {"1"}, {"2"}, {"3"}, {"4"}};
const std::vector<SmallRowCase> kFiveRowVector(std::begin(kFiveRowCases), std::end(kFiveRowCases));

std::vector<testing::TestParamInfo<skmtest::CaseRow>> RowsOfTable(
    const testing::internal::ParamGenerator<skmtest::CaseRow>& table) {
    std::vector<testing::TestParamInfo<skmtest::CaseRow>> rows;
    std::size_t index = 0;
    for (const skmtest::CaseRow& row : table) rows.emplace_back(row, index++);
    return rows;
}

}  // namespace

TEST(CaseRows, ARowReadsAsItsOwnCase) {
    const auto rows = RowsOfTable(skmtest::rowsOf(kSmallRowCases));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(&skmtest::caseOf<SmallRowCase>(rows[1]), &kSmallRowCases[1]);
    EXPECT_EQ(skmtest::caseName<SmallRowCase>(rows[0]), "first");
    const auto vectorRows = RowsOfTable(skmtest::rowsOf(kSmallRowVector));
    ASSERT_EQ(vectorRows.size(), 1u);
    EXPECT_EQ(&skmtest::caseOf<SmallRowCase>(vectorRows[0]), &kSmallRowVector[0]);
}

TEST(CaseRows, ARowReadAsAnotherCaseFailsNamingBothTypes) {
    for (const auto& tableRows : {RowsOfTable(skmtest::rowsOf(kSmallRowCases)), RowsOfTable(skmtest::rowsOf(kSmallRowVector))}) {
        for (const auto& row : tableRows) {
            try {
                (void)skmtest::caseOf<LargeRowCase>(row);
                ADD_FAILURE() << "a row of SmallRowCase was read as a LargeRowCase";
            } catch (const std::logic_error& e) {
                EXPECT_THAT(e.what(), testing::AllOf(testing::HasSubstr("SmallRowCase"), testing::HasSubstr("LargeRowCase")));
            }
            EXPECT_THROW((void)skmtest::caseName<LargeRowCase>(row), std::logic_error);
        }
    }
}

// Every part of a table of five, and every span that starts or ends past it.
TEST(CaseRows, APartOfATableHoldsItsCasesAndAPartPastTheEndThrows) {
    constexpr std::size_t kSize = std::size(kFiveRowCases);
    for (std::size_t first = 0; first <= kSize + 1; ++first) {
        for (std::size_t count = 0; count <= kSize + 1; ++count) {
            SCOPED_TRACE("first " + std::to_string(first) + ", count " + std::to_string(count));
            if (first + count > kSize) {
                EXPECT_THROW((void)skmtest::rowsAt(kFiveRowCases, first, count), std::out_of_range);
                EXPECT_THROW((void)skmtest::rowsAt(kFiveRowVector, first, count), std::out_of_range);
                continue;
            }
            const auto arrayRows = RowsOfTable(skmtest::rowsAt(kFiveRowCases, first, count));
            const auto vectorRows = RowsOfTable(skmtest::rowsAt(kFiveRowVector, first, count));
            ASSERT_EQ(arrayRows.size(), count);
            ASSERT_EQ(vectorRows.size(), count);
            for (std::size_t i = 0; i < count; ++i) {
                EXPECT_EQ(&skmtest::caseOf<SmallRowCase>(arrayRows[i]), &kFiveRowCases[first + i]);
                EXPECT_EQ(&skmtest::caseOf<SmallRowCase>(vectorRows[i]), &kFiveRowVector[first + i]);
            }
        }
    }
    // A count so large that first + count wraps around is past the end too.
    EXPECT_THROW((void)skmtest::rowsAt(kFiveRowCases, 2, static_cast<std::size_t>(-1)), std::out_of_range);
}
