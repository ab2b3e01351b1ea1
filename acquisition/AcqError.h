#pragma once
// Errors raised by the acquisition layer: by the board driver (number 22010 plus the
// driver's status) and by the sample-buffer library (the object-error base plus the
// library's status). The description is the driver's or the library's own text.
#include <stdexcept>
#include <string>

namespace acq {

// The number of a driver failure is this base plus the driver's status.
constexpr long kDriverErrorBase = 22010;
// The number of a buffer-library failure is the object-error base plus the library's status.
constexpr long kObjectErrorBase = -2147221504L;  // &H80040000

// A number as the error reports show it: with a leading blank when it is not negative.
inline std::string withSign(long long n) {
    std::string s = std::to_string(n);
    if (n >= 0) s.insert(s.begin(), ' ');
    return s;
}

class AcqError : public std::runtime_error {
public:
    AcqError(long number, std::string source, std::string description)
        : std::runtime_error(description), number_(number), source_(std::move(source)),
          description_(std::move(description)) {}
    long number() const { return number_; }
    const std::string& source() const { return source_; }
    const std::string& description() const { return description_; }

private:
    long number_;
    std::string source_;
    std::string description_;
};

}  // namespace acq
