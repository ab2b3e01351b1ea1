#pragma once
// Every number of a small sample file in turn, written in a grammar the files do not use: with
// a decimal comma, with a thousands separator, as "&H" and with a letter for a digit. A reader
// of the file must refuse each such file in one message naming the file and the key (or the
// line), never read the number as another one.
//
// The sample is an INI-like text of "key = value" lines; a value may be a comma-separated
// list, and each item of it that is one number is a site. Everything is in memory and cheap,
// so a test can read every variant of every site.
#include "platform/Grammar.h"
#include "platform/Text1252.h"

#include <string>
#include <string_view>
#include <vector>

namespace skmtest {

// One number of the sample: where its text lies, and the key and item (from 1) it is.
struct NumberSite {
    std::string key;
    int item = 1;
    std::size_t begin = 0;  // the number's bytes in the sample, without the blanks around it
    std::size_t size = 0;
};

// Every number of `sample`, in file order.
inline std::vector<NumberSite> NumberSites(std::string_view sample) {
    std::vector<NumberSite> sites;
    std::size_t lineStart = 0;
    while (lineStart < sample.size()) {
        std::size_t lineEnd = sample.find_first_of("\r\n", lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = sample.size();
        const std::string_view line = sample.substr(lineStart, lineEnd - lineStart);
        const std::size_t eq = line.find('=');
        if (eq != std::string_view::npos && !line.empty() && line.front() != '[' && line.front() != ';') {
            const std::string key(plat::TrimSpacesAndTabs(line.substr(0, eq)));
            std::size_t itemStart = eq + 1;
            int item = 1;
            while (itemStart <= line.size()) {
                std::size_t itemEnd = line.find(',', itemStart);
                if (itemEnd == std::string_view::npos) itemEnd = line.size();
                std::string_view text = line.substr(itemStart, itemEnd - itemStart);
                const std::size_t lead = text.find_first_not_of(" \t");
                if (lead != std::string_view::npos) {
                    text = plat::TrimSpacesAndTabs(text);
                    if (plat::grammar::IsNumber(text))
                        sites.push_back({key, item, lineStart + itemStart + lead, text.size()});
                }
                itemStart = itemEnd + 1;
                ++item;
            }
        }
        lineStart = sample.find_first_not_of("\r\n", lineEnd);
        if (lineStart == std::string_view::npos) break;
    }
    return sites;
}

struct NumberVariant {
    const char* kind;
    std::string text;
};

// The number `plain` (plain decimal notation) in the four grammars a hand, a device in another
// locale or another program writes, none of them a number of the files.
inline std::vector<NumberVariant> NumberVariants(std::string_view plain) {
    std::string sign, digits, fraction;
    std::size_t i = 0;
    if (i < plain.size() && (plain[i] == '-' || plain[i] == '+')) sign = std::string(1, plain[i++]);
    while (i < plain.size() && plain[i] >= '0' && plain[i] <= '9') digits += plain[i++];
    const bool point = i < plain.size() && plain[i] == '.';
    if (point) fraction = std::string(plain.substr(i + 1));
    std::vector<NumberVariant> out;
    // 1. The decimal comma of another locale ("1,02"); a whole number gains a fraction.
    out.push_back({"a decimal comma", sign + (digits.empty() ? "0" : digits) + "," + (point ? fraction : "5")});
    // 2. A thousands separator: the number's own grouping when it has four digits or more,
    //    else the number a thousand up ("1,012.5").
    std::string grouped;
    if (digits.size() >= 4) {
        for (std::size_t k = 0; k < digits.size(); ++k) {
            if (k > 0 && (digits.size() - k) % 3 == 0) grouped += ',';
            grouped += digits[k];
        }
    } else {
        grouped = "1," + std::string(3 - digits.size(), '0') + digits;
    }
    out.push_back({"a thousands separator", sign + grouped + (point ? "." + fraction : "")});
    // 3. The classic hexadecimal prefix.
    out.push_back({"&H", sign + "&H" + (digits.empty() ? "0" : digits)});
    // 4. A letter O for the last digit, as a hand types it.
    std::string letter(plain);
    const std::size_t last = letter.find_last_of("0123456789");
    if (last != std::string::npos) letter[last] = 'O';
    out.push_back({"a letter for a digit", letter});
    return out;
}

// One number of a sample with the texts it is written as in turn (its variants), or a value
// of another kind (a date) with the variants a test gives it.
struct SiteVariants {
    std::string key;
    std::string plain;
    std::vector<NumberVariant> variants;
    NumberSite where;
};

// Every number of `sample` with its four variants (NumberVariants), in file order.
inline std::vector<SiteVariants> EveryNumberVariant(std::string_view sample) {
    std::vector<SiteVariants> sites;
    for (const NumberSite& n : NumberSites(sample)) {
        const std::string plain(sample.substr(n.begin, n.size));
        sites.push_back({n.key, plain, NumberVariants(plain), n});
    }
    return sites;
}

// `sample` with the number at `site` written as `text`.
inline std::string WithNumber(std::string_view sample, const NumberSite& site, std::string_view text) {
    std::string out(sample);
    out.replace(site.begin, site.size, text);
    return out;
}

}  // namespace skmtest
