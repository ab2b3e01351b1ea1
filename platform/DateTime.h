#pragma once
// A calendar date and time of day, as the programs store and format them.
#include <compare>

namespace plat {

struct DateTime {
    int year = 1899;
    int month = 12;   // 1..12
    int day = 30;     // 1..31
    int hour = 0;     // 0..23
    int minute = 0;
    int second = 0;

    auto operator<=>(const DateTime&) const = default;
};

}  // namespace plat
