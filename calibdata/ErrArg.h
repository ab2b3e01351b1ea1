#pragma once
// One argument of a numbered message: a text, a number or empty.
#include <string>
#include <string_view>
#include <variant>

class ErrArg {
public:
    ErrArg() = default;
    ErrArg(std::string text) : value_(std::move(text)) {}
    ErrArg(const char* text) : value_(std::string(text)) {}
    ErrArg(double number) : value_(number) {}
    ErrArg(int number) : value_(static_cast<double>(number)) {}
    ErrArg(long number) : value_(static_cast<double>(number)) {}
    ErrArg(long long number) : value_(static_cast<double>(number)) {}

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
