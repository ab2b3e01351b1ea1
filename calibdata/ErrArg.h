#pragma once
// One argument of a numbered message: a text, a number or empty.
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace calibdata {

class ErrArg {
public:
    ErrArg() = default;
    ErrArg(std::string text) : value_(std::move(text)) {}
    ErrArg(const char* text) : value_(std::string(text)) {}
    // Any number (a count, a gain); kept as a double.
    template <typename T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    ErrArg(T number) : value_(static_cast<double>(number)) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool isText() const { return std::holds_alternative<std::string>(value_); }
    bool isNumber() const { return std::holds_alternative<double>(value_); }

    // True for an empty argument and for the empty text (a number is never blank).
    bool isBlank() const;
    // The argument as it is put into a message: a text as it is, a number in its
    // general form, empty as the empty text.
    std::string text() const;
    // The argument as a number: empty and the empty text are 0, another text must read as a number
    // (plat::TypeMismatchError otherwise).
    double number() const;

    void clear() { value_ = std::monostate{}; }

    bool operator==(const ErrArg&) const = default;

private:
    std::variant<std::monostate, std::string, double> value_;
};

}  // namespace calibdata
