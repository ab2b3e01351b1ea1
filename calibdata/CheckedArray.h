#pragma once
// Fixed-size arrays with the index bounds the calibration's records declare
// (e.g. DropData(0 To 40), ErrArgs(1 To 5)). Every access is checked: an index outside
// the bounds throws IndexOutOfRange naming the array and the index, so a wrong index
// is a clear error in the code that made it and never a write past the end.

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace calibdata {

// An array's name, carried as a template argument so that the check costs no storage.
template <std::size_t N>
struct ArrayName {
    char text[N]{};
    constexpr ArrayName(const char (&s)[N]) { std::copy_n(s, N, text); }
};

// An index outside an array's bounds.
class IndexOutOfRange : public std::out_of_range {
public:
    IndexOutOfRange(const std::string& array, long long index, long long lower, long long upper);
    // Out of line (CheckedArray.cpp), so that the class's virtual table and type are emitted
    // once, not in every unit that indexes an array.
    ~IndexOutOfRange() override;
    const std::string& array() const { return array_; }
    long long index() const { return index_; }

private:
    std::string array_;
    long long index_;
};

// Throw IndexOutOfRange for the array `array` (and, for a two-dimensional one, its `dimension`:
// "row" or "column"). Out of line: every array type's checked access calls it instead of
// carrying its own copy of the message's making.
[[noreturn]] void ThrowIndexOutOfRange(const char* array, long long index, long long lower, long long upper);
[[noreturn]] void ThrowIndexOutOfRange(const char* array, const char* dimension, long long index, long long lower,
                                       long long upper);

// Elements Lo..Hi of T, value-initialised (zero, empty text, false).
template <typename T, long long Lo, long long Hi, ArrayName Name>
class CheckedArray {
    static_assert(Lo <= Hi, "an array needs at least one element");

public:
    using value_type = T;
    static constexpr long long lower = Lo;
    static constexpr long long upper = Hi;
    static constexpr std::size_t size() { return static_cast<std::size_t>(Hi - Lo + 1); }
    static constexpr const char* name() { return Name.text; }

    T& operator()(long long i) { return data_[offset(i)]; }
    const T& operator()(long long i) const { return data_[offset(i)]; }
    T& at(long long i) { return data_[offset(i)]; }
    const T& at(long long i) const { return data_[offset(i)]; }

    // Iteration over every element, lowest index first.
    auto begin() { return data_.begin(); }
    auto end() { return data_.end(); }
    auto begin() const { return data_.begin(); }
    auto end() const { return data_.end(); }

    void fill(const T& value) { data_.fill(value); }

    bool operator==(const CheckedArray&) const = default;

private:
    static std::size_t offset(long long i) {
        if (i < Lo || i > Hi) ThrowIndexOutOfRange(Name.text, i, Lo, Hi);
        return static_cast<std::size_t>(i - Lo);
    }
    std::array<T, static_cast<std::size_t>(Hi - Lo + 1)> data_{};
};

// A two-dimensional array (rows RLo..RHi, columns CLo..CHi), accessed as a(row, column).
template <typename T, long long RLo, long long RHi, long long CLo, long long CHi, ArrayName Name>
class CheckedArray2 {
    static_assert(RLo <= RHi && CLo <= CHi, "an array needs at least one element");

public:
    using value_type = T;
    static constexpr long long rowLower = RLo, rowUpper = RHi, columnLower = CLo, columnUpper = CHi;
    static constexpr const char* name() { return Name.text; }

    T& operator()(long long r, long long c) { return data_[offset(r, c)]; }
    const T& operator()(long long r, long long c) const { return data_[offset(r, c)]; }
    T& at(long long r, long long c) { return data_[offset(r, c)]; }
    const T& at(long long r, long long c) const { return data_[offset(r, c)]; }

    void fill(const T& value) { data_.fill(value); }

    bool operator==(const CheckedArray2&) const = default;

private:
    static constexpr long long columns = CHi - CLo + 1;
    static std::size_t offset(long long r, long long c) {
        if (r < RLo || r > RHi)
            ThrowIndexOutOfRange(Name.text, "row", r, RLo, RHi);
        if (c < CLo || c > CHi)
            ThrowIndexOutOfRange(Name.text, "column", c, CLo, CHi);
        return static_cast<std::size_t>((r - RLo) * columns + (c - CLo));
    }
    std::array<T, static_cast<std::size_t>((RHi - RLo + 1) * (CHi - CLo + 1))> data_{};
};

}  // namespace calibdata
