// One parameter type that the tables of cases of a test program can share.
//
// Each parameter type of a parameterized suite brings its own copy of the test framework's
// machinery (generators, iterators, factories, vectors of the type): some three hundred
// functions a type. A suite that takes a row instead shares that copy with every other such
// suite of its program (others still take their own case type): a row is a pointer to the
// case, which stays in its table, and how to print it. The fixture's GetParam() gives the
// case itself, so that a test reads as with a parameter of the case's own type; the case is
// printed as the framework prints it (its PrintTo, else its `name`, else its bytes), in the
// list of tests and in a failure.
//
//     class DayNumbers : public skmtest::CaseTest<DayCase> {};
//     TEST_P(DayNumbers, BothWays) { const DayCase& c = GetParam(); ... }
//     INSTANTIATE_TEST_SUITE_P(Table, DayNumbers, skmtest::rowsOf(kDayCases));
//
// A fixture with a base of its own takes skmtest::WithCase<Case> in place of
// ::testing::WithParamInterface<Case>. A name generator takes the row's info and reads the
// case with caseOf<Case>(info); caseName<Case> names each case by its `name` member, and
// namedBy<Case, Generator> names it as a generator of the case's own type would.
// (In the macro, namedBy<...> goes in parentheses: its comma would part the arguments.)
//
// A row remembers its case's type: a row read as another type (a fixture or caseOf<> of the
// wrong case) throws at the first read, naming both types, instead of reading past the
// table. A table is an lvalue that outlives the tests: a temporary (a braced list, a vector
// returned by a function) does not compile as one, whole (rowsOf) or in part (rowsAt).
#pragma once

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace skmtest {

struct CaseRow {
    const void* c;
    void (*print)(const void*, std::ostream*);
    // The type of the case `c` points to, and its name as a failure gives it.
    const std::type_info* type;
    std::string (*typeName)();
};

inline void PrintTo(const CaseRow& row, std::ostream* os) { row.print(row.c, os); }

// A case prints as the framework prints it (tests/support/Printers.h: its own PrintTo, else
// its `name`, else its bytes).
template <class Case>
void printCase(const void* c, std::ostream* os) {
    ::testing::internal::UniversalTersePrinter<Case>::Print(*static_cast<const Case*>(c), os);
}

template <class Case>
std::string caseTypeName() {
    return ::testing::internal::GetTypeName<Case>();
}

// The case a row points to, read as a `Case`; a row of another type throws naming both.
template <class Case>
const Case& caseAt(const CaseRow& row) {
    if (row.type == nullptr || *row.type != typeid(Case))
        throw std::logic_error("a table of " + (row.typeName ? row.typeName() : std::string("no type")) +
                               " read as a table of " + caseTypeName<Case>());
    return *static_cast<const Case*>(row.c);
}

namespace detail {

// The rows of `count` cases of type Case, from `first` on. Not for tests: a pointer does not
// say whether its table outlives the tests.
template <class Case>
::testing::internal::ParamGenerator<CaseRow> rowsFrom(const Case* first, std::size_t count) {
    std::vector<CaseRow> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(CaseRow{first + i, &printCase<Case>, &typeid(Case), &caseTypeName<Case>});
    return ::testing::ValuesIn(rows);
}

template <class Case>
::testing::internal::ParamGenerator<CaseRow> rowsFrom(const Case* table, std::size_t size, std::size_t first,
                                                      std::size_t count) {
    if (first > size || count > size - first)
        throw std::out_of_range("rows " + std::to_string(first) + " to " + std::to_string(first + count) +
                                " of a table of " + std::to_string(size) + " cases");
    return rowsFrom(table + first, count);
}

}  // namespace detail

// The table must outlive the tests: a table at namespace scope, or a function's static.
template <class Case, std::size_t N>
::testing::internal::ParamGenerator<CaseRow> rowsOf(const Case (&cases)[N]) {
    return detail::rowsFrom(cases, N);
}

template <class Case>
::testing::internal::ParamGenerator<CaseRow> rowsOf(const std::vector<Case>& cases) {
    return detail::rowsFrom(cases.data(), cases.size());
}

// The rows of `count` cases of a table, from its case `first` on; a span past the table's end
// throws naming it.
template <class Case, std::size_t N>
::testing::internal::ParamGenerator<CaseRow> rowsAt(const Case (&cases)[N], std::size_t first, std::size_t count) {
    return detail::rowsFrom(cases, N, first, count);
}

template <class Case>
::testing::internal::ParamGenerator<CaseRow> rowsAt(const std::vector<Case>& cases, std::size_t first,
                                                    std::size_t count) {
    return detail::rowsFrom(cases.data(), cases.size(), first, count);
}

// A temporary would be gone before the first test reads its rows.
template <class Case, std::size_t N>
void rowsOf(Case (&&cases)[N]) = delete;
template <class Case>
void rowsOf(std::vector<Case>&& cases) = delete;
template <class Case>
void rowsOf(const std::vector<Case>&& cases) = delete;
template <class Case, std::size_t N>
void rowsAt(Case (&&cases)[N], std::size_t first, std::size_t count) = delete;
template <class Case>
void rowsAt(std::vector<Case>&& cases, std::size_t first, std::size_t count) = delete;
template <class Case>
void rowsAt(const std::vector<Case>&& cases, std::size_t first, std::size_t count) = delete;

template <class Case>
class WithCase : public ::testing::WithParamInterface<CaseRow> {
public:
    static const Case& GetParam() { return caseAt<Case>(::testing::WithParamInterface<CaseRow>::GetParam()); }
};

template <class Case>
class CaseTest : public ::testing::Test, public WithCase<Case> {};

// The fixture of every table whose tests need no fixture of their own: one type for all of
// them, so that the framework's bookkeeping of a suite (some two hundred functions a fixture)
// is made once. Each suite is a name for it, and its tests read their case with caseOf<Case>():
//
//     using DayNumbers = skmtest::Rows;
//     TEST_P(DayNumbers, BothWays) { const DayCase& c = skmtest::caseOf<DayCase>(); ... }
class Rows : public ::testing::TestWithParam<CaseRow> {};

// The case of the running test of a table.
template <class Case>
const Case& caseOf() {
    return caseAt<Case>(::testing::WithParamInterface<CaseRow>::GetParam());
}

template <class Case>
const Case& caseOf(const ::testing::TestParamInfo<CaseRow>& info) {
    return caseAt<Case>(info.param);
}

template <class Case>
std::string caseName(const ::testing::TestParamInfo<CaseRow>& info) {
    return std::string(caseOf<Case>(info).name);
}

// A name generator written for the case's own type (a functor such as skmtest::CaseName),
// given the case of the row and its index.
template <class Case, class Generator>
std::string namedBy(const ::testing::TestParamInfo<CaseRow>& info) {
    return Generator()(::testing::TestParamInfo<Case>(caseOf<Case>(info), info.index));
}

}  // namespace skmtest
