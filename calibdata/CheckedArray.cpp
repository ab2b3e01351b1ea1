/*
 * Makes and throws the error a checked array raises when an index falls outside its declared
 * bounds.
 */
#include "calibdata/CheckedArray.h"

namespace calibdata {

// For index 41 on DropData(0 To 40), the message reads "DropData(41): index out of range (DropData
// is 0 To 40)".
IndexOutOfRange::IndexOutOfRange(const std::string& array, long long index, long long lower, long long upper)
    : std::out_of_range(array + "(" + std::to_string(index) + "): index out of range (" + array + " is " +
                        std::to_string(lower) + " To " + std::to_string(upper) + ")"),
      array_(array), index_(index) {}

IndexOutOfRange::~IndexOutOfRange() = default;

void ThrowIndexOutOfRange(const char* array, long long index, long long lower, long long upper) {
    throw IndexOutOfRange(array, index, lower, upper);
}

void ThrowIndexOutOfRange(const char* array, const char* dimension, long long index, long long lower,
                          long long upper) {
    // The dimension follows the array's name after a blank, so array() holds the name, a blank and
    // "row" or "column".
    throw IndexOutOfRange(std::string(array) + " " + dimension, index, lower, upper);
}

}  // namespace calibdata
