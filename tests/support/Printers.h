#pragma once
// What a failed assertion prints for the values it compared: a QString as its text, a scoped
// enum of the project by its name ("calibdata::interimkeys::Step::Trials"). Without these,
// the test framework prints both as their bytes ("2-byte object <26-00 ...>"), which says
// nothing of what differed. Every test program takes this header first, with its precompiled
// headers (cmake/Helpers.cmake), so no test file includes it.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#if __has_include(<QString>)
#include <QSize>
#include <QString>

// The framework finds them next to QString and QSize, in the global namespace.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QSize& size, std::ostream* os) { *os << size.width() << 'x' << size.height(); }
#endif

namespace skmtest::printers {

// The compiler spells an enumerator it is given as a template argument: "ns::E::Name" for a
// named one, "(ns::E)7" for a value that has no name.
template <auto V>
constexpr std::string_view EnumeratorSpelling() {
    const std::string_view f = __PRETTY_FUNCTION__;
    const std::size_t at = f.find("V = ");
    if (at == std::string_view::npos) return {};
    const std::size_t from = at + 4;
    const std::size_t to = f.find_first_of(";]", from);
    return f.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
}

// Values 0 to 127 are looked up by name: the project's scoped enums count from 0.
inline constexpr int kNamedEnumerators = 128;
// The look-up stops after this many values in a row without a name: an enum's values stand
// together, with a gap of a few at most, so the values past its last are never spelled. Each
// value spelled is a template the compiler works out; spelling all 128 of every enum a test
// prints took a tenth of a test program's compile.
inline constexpr int kUnnamedInARow = 8;

// The spellings of E's values from I on, in a table the compiler fills while it compiles: the
// program keeps the table and the spellings, not a function per value.
template <class E, int I = 0, int Unnamed = 0>
constexpr void FillEnumeratorSpellings(std::array<std::string_view, kNamedEnumerators>& table) {
    if constexpr (I < kNamedEnumerators && Unnamed < kUnnamedInARow) {
        constexpr std::string_view spelling = EnumeratorSpelling<static_cast<E>(I)>();
        constexpr bool named = !spelling.empty() && spelling.front() != '(';
        table[I] = spelling;
        FillEnumeratorSpellings<E, I + 1, named ? 0 : Unnamed + 1>(table);
    }
}

template <class E>
inline constexpr std::array<std::string_view, kNamedEnumerators> kEnumeratorSpellings = [] {
    std::array<std::string_view, kNamedEnumerators> table{};
    FillEnumeratorSpellings<E>(table);
    return table;
}();

template <class E>
concept ScopedEnum = std::is_enum_v<E> && !std::is_convertible_v<E, int>;

template <ScopedEnum E>
void PrintEnumerator(std::ostream& os, E value) {
    const auto number = static_cast<long long>(static_cast<std::underlying_type_t<E>>(value));
    std::string_view name;
    if (number >= 0 && number < kNamedEnumerators) {
        // A value without a name is spelled as a cast: "(ns::E)7".
        name = kEnumeratorSpellings<E>[static_cast<std::size_t>(number)];
        if (!name.empty() && name.front() == '(') name = {};
    }
    if (!name.empty())
        os << name;
    else
        os << "enumerator " << number;
}

// A scoped enum is printed by its name wherever the framework prints it, whatever namespace
// declares it: the framework's printer of a value is taken for every scoped enum, so no list
// of namespaces can miss one. An enum's own PrintTo or operator<<, where one exists, is taken
// first, as the framework would.
template <class E>
concept PrintsItself = requires(const E& value, std::ostream& os) { PrintTo(value, &os); } ||
                       requires(const E& value, std::ostream& os) { os << value; };

template <class E>
concept PrintedByName = ScopedEnum<E> && std::is_same_v<E, std::remove_cv_t<E>> && !PrintsItself<E>;

// A case of a table (a plain struct) without a printer of its own prints the text that names
// it, as the test's name gives it, rather than its bytes: its `name`, else its `what`, its
// `file` or its `input`.
template <class C>
concept PlainCase = std::is_class_v<C> && std::is_aggregate_v<C> && std::is_same_v<C, std::remove_cv_t<C>> &&
                    !PrintsItself<C> && !requires(const C& c) { c.begin(); };

template <class C>
constexpr bool kNamedByName = requires(const C& c) { std::string_view(c.name); };
template <class C>
constexpr bool kNamedByWhat = requires(const C& c) { std::string_view(c.what); };
template <class C>
constexpr bool kNamedByFile = requires(const C& c) { std::string_view(c.file); };
template <class C>
constexpr bool kNamedByInput = requires(const C& c) { std::string_view(c.input); };

template <class C>
concept NamedCase = PlainCase<C> && (kNamedByName<C> || kNamedByWhat<C> || kNamedByFile<C> || kNamedByInput<C>);

template <class T>
void PrintCaseLabel(const T& label, std::ostream& os) {
    if constexpr (std::is_pointer_v<std::decay_t<T>>) {
        if (label == nullptr) {
            os << "(a case without a name)";
            return;
        }
    }
    os << '"' << std::string_view(label) << '"';
}

template <NamedCase C>
void PrintCaseName(const C& c, std::ostream& os) {
    if constexpr (kNamedByName<C>)
        PrintCaseLabel(c.name, os);
    else if constexpr (kNamedByWhat<C>)
        PrintCaseLabel(c.what, os);
    else if constexpr (kNamedByFile<C>)
        PrintCaseLabel(c.file, os);
    else
        PrintCaseLabel(c.input, os);
}

}  // namespace skmtest::printers

namespace testing::internal {

template <::skmtest::printers::PrintedByName E>
class UniversalPrinter<E> {
public:
    static void Print(const E& value, ::std::ostream* os) { ::skmtest::printers::PrintEnumerator(*os, value); }
};

template <::skmtest::printers::NamedCase C>
class UniversalPrinter<C> {
public:
    static void Print(const C& c, ::std::ostream* os) { ::skmtest::printers::PrintCaseName(c, *os); }
};

}  // namespace testing::internal

// A date and time prints as one ("2026-12-17 14:30:05"), not as its 24 bytes. A template, so
// that this header needs no declaration of the type beyond its name.
namespace plat {
struct DateTime;
template <class D>
    requires std::is_same_v<D, DateTime>
void PrintTo(const D& d, std::ostream* os) {
    const auto two = [](int v) { return (v >= 0 && v < 10 ? "0" : "") + std::to_string(v); };
    *os << d.year << '-' << two(d.month) << '-' << two(d.day) << ' ' << two(d.hour) << ':' << two(d.minute) << ':'
        << two(d.second);
}
}  // namespace plat

// A row of the start page's list of interim calibrations prints its texts, each named and as
// the framework prints a string (a byte outside ASCII escaped), not as its bytes: a failed
// comparison of two rows then shows which field differed.
namespace shell {
struct InterimRow;
template <class R>
    requires std::is_same_v<R, InterimRow>
void PrintTo(const R& row, std::ostream* os) {
    using ::testing::PrintToString;
    *os << "{fileName " << PrintToString(row.fileName) << ", endDate " << PrintToString(row.endDate) << ", owner "
        << PrintToString(row.owner) << ", serialNumber " << PrintToString(row.serialNumber) << ", folder "
        << (row.folder ? "true" : "false") << ", refusal ";
    if (!row.refusal) {
        *os << "none}";
        return;
    }
    const auto& refusal = *row.refusal;
    *os << "{failure " << PrintToString(refusal.failure) << ", file " << PrintToString(refusal.file) << ", section "
        << PrintToString(refusal.section) << ", key " << PrintToString(refusal.key) << ", problem "
        << PrintToString(refusal.problem) << "}}";
}
}  // namespace shell

namespace skmtest {

// Names the instances of a parameterised test after their table's cases, so that a failure
// says which case failed ("Reader/Cases/2_decimal_comma_in_the_load") instead of a number:
//     INSTANTIATE_TEST_SUITE_P(Cases, ReaderTest, testing::ValuesIn(kCases), skmtest::CaseName());
// for a case with a `name` member; a case without one is named after what its PrintTo prints
// ("procedure 4, 5 checked" names "3_procedure_4__5_checked"). The case's place leads, so that
// two cases of one name stay two tests; what a test name cannot hold becomes '_'.
struct CaseName {
    template <class P>
    std::string operator()(const testing::TestParamInfo<P>& info) const {
        std::string text;
        if constexpr (requires { std::string_view(info.param.name); })
            text = std::string_view(info.param.name);
        else
            text = testing::PrintToString(info.param);
        std::string name = std::to_string(info.index) + "_";
        for (const char c : text)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    }
};

}  // namespace skmtest
