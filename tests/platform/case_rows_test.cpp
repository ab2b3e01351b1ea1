// The one parameter type of the tables of cases (tests/support/CaseRows.h): a row read as
// another case type fails at once naming both types, and a temporary cannot be made a table.
#include "tests/support/CaseRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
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

// A table that lives: an array or a vector named at namespace scope.
static_assert(MakesATable<const SmallRowCase (&)[2]>);
static_assert(MakesATable<const std::vector<SmallRowCase>&>);
static_assert(MakesATable<std::vector<SmallRowCase>&>);
// A temporary, gone before the tests read their rows: no table.
static_assert(!MakesATable<std::vector<SmallRowCase>>);
static_assert(!MakesATable<const std::vector<SmallRowCase>>);
static_assert(!MakesATable<SmallRowCase (&&)[2]>);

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
