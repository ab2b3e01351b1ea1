#pragma once
// The texts a date value of a file is found holding, each with the day (and time) it is, or
// none: the forms the program and the FWD makers write (d-mmm-yyyy, m/d/yyyy, yyyy-mm-dd,
// m-d-yyyy), each alone and with a time of day after it; and what a hand, another locale or
// another program makes of one: a clock time alone, a bad time after a date, a day that no
// calendar has, another order, words, a letter for a digit, points or commas between the
// parts, a month of another language, a date cut short. Every reader of a date key and every
// check of one is held to this table, so that what one takes the other takes too.
#include "platform/DateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace skmtest {

struct DateForm {
    std::string text;
    std::optional<plat::DateTime> is;  // nothing: no date
};

inline std::vector<DateForm> DateForms() {
    std::vector<DateForm> forms;
    const char* const days[] = {"05-Mar-2005", "5-mar-2005", "3/5/2005", "03/05/2005", "2005-03-05", "03-05-2005"};
    const struct {
        const char* text;
        std::optional<plat::DateTime> time;  // hour, minute, second; nothing: no time of day
    } after[] = {
        {"", plat::DateTime{0, 0, 0, 0, 0, 0}},
        {" 10:30", plat::DateTime{0, 0, 0, 10, 30, 0}},
        {" 10:30:15", plat::DateTime{0, 0, 0, 10, 30, 15}},
        {" 2:05 PM", plat::DateTime{0, 0, 0, 14, 5, 0}},
        {"\t08:05", plat::DateTime{0, 0, 0, 8, 5, 0}},
        {" 25:00", std::nullopt},
        {" 10:30 x", std::nullopt},
        {" soon", std::nullopt},
    };
    for (const char* day : days)
        for (const auto& a : after) {
            std::optional<plat::DateTime> is;
            if (a.time) is = plat::DateTime{2005, 3, 5, a.time->hour, a.time->minute, a.time->second};
            forms.push_back({std::string(day) + a.text, is});
        }
    forms.push_back({" 2/29/2004 ", plat::DateTime{2004, 2, 29}});
    for (const char* none : {
             // A clock time alone: no day, never 30-Dec-1899.
             "14:30", "2:05 PM", "0:00", "12:00:00", "10:30 3/5/2005",
             // Days no calendar has.
             "2/30/2005", "31-Apr-2005", "2005-02-29", "2/29/2005", "0/5/2005", "3/0/2005",
             // Another order, words, hand and locale edits, a date cut short.
             "13/5/2005", "2005/3/5", "20050305", "soon", "n/a", "today", "March 5, 2005", "5 March 2005",
             "3/5/2OO5", "5.3.2005", "3,5,2005", "05-Mrz-2005", "3/5/", "05-Mar-", "Mar-2005"})
        forms.push_back({none, std::nullopt});
    return forms;
}

}  // namespace skmtest
