#pragma once
// The classic run-time errors the conversions raise: 6 "Overflow", 13 "Type mismatch".
#include <stdexcept>

namespace plat {

class OverflowError : public std::runtime_error {
public:
    OverflowError() : std::runtime_error("Overflow") {}
};
class TypeMismatchError : public std::runtime_error {
public:
    TypeMismatchError() : std::runtime_error("Type mismatch") {}
};

}  // namespace plat
