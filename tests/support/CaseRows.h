// One parameter type for every table of cases of a test program.
//
// Each parameter type of a parameterized suite brings its own copy of the test framework's
// machinery (generators, iterators, factories, vectors of the type): some three hundred
// functions a type. The suites here take a row instead, the same type for all: a pointer to
// the case, which stays in its table, and how to print it. The fixture's GetParam() gives the
// case itself, so that a test reads as with a parameter of the case's own type; the case is
// printed as before (its PrintTo, or its bytes), in the list of tests and in a failure.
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
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace skmtest {

struct CaseRow {
    const void* c;
    void (*print)(const void*, std::ostream*);
};

inline void PrintTo(const CaseRow& row, std::ostream* os) { row.print(row.c, os); }

template <class Case>
void printCase(const void* c, std::ostream* os) {
    ::testing::internal::UniversalTersePrinter<Case>::Print(*static_cast<const Case*>(c), os);
}

// The rows of `count` cases, `stride` bytes apart, from `first` on.
inline ::testing::internal::ParamGenerator<CaseRow> rowsAt(const void* first, std::size_t count,
                                                           std::size_t stride,
                                                           void (*print)(const void*, std::ostream*)) {
    std::vector<CaseRow> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(CaseRow{static_cast<const char*>(first) + i * stride, print});
    return ::testing::ValuesIn(rows);
}

// The table must outlive the tests: a table at namespace scope, or a function's static.
template <class Case, std::size_t N>
::testing::internal::ParamGenerator<CaseRow> rowsOf(const Case (&cases)[N]) {
    return rowsAt(cases, N, sizeof(Case), &printCase<Case>);
}

template <class Case>
::testing::internal::ParamGenerator<CaseRow> rowsOf(const std::vector<Case>& cases) {
    return rowsAt(cases.data(), cases.size(), sizeof(Case), &printCase<Case>);
}

template <class Case>
class WithCase : public ::testing::WithParamInterface<CaseRow> {
public:
    static const Case& GetParam() {
        return *static_cast<const Case*>(::testing::WithParamInterface<CaseRow>::GetParam().c);
    }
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
    return *static_cast<const Case*>(::testing::WithParamInterface<CaseRow>::GetParam().c);
}

template <class Case>
const Case& caseOf(const ::testing::TestParamInfo<CaseRow>& info) {
    return *static_cast<const Case*>(info.param.c);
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
