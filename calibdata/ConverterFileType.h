#pragma once
// The converter's input type codes. The calibration program chooses one by maker and file
// extension and passes it on the converter's command line; the converter dispatches on it.
// This is the one definition both programs include.
#include <cstdint>
#include <string_view>

enum class ConverterFileType : std::int32_t {
    PDDX = 0,
    DynatestF25 = 1,
    DynatestF20 = 2,
    CarlBroFWD = 3,
    CarlBroIni = 4,
    CarlBroHistory = 5,  // has no reader
    JilsDat = 6,
    JilsPar = 7,
    KuabFwd = 8,
    KuabIni = 9,
    JilsCfg = 10,
};

inline constexpr std::int32_t kConverterFileTypeFirst = 0;
inline constexpr std::int32_t kConverterFileTypeLast = 10;

constexpr std::int32_t toCode(ConverterFileType t) { return static_cast<std::int32_t>(t); }

// The display name of a type code ("Dynatest F25", ...); empty text for a code outside 0..10.
constexpr std::string_view ConverterFileTypeName(std::int32_t code) {
    constexpr std::string_view names[] = {
        "PDDX",           "Dynatest F25", "Dynatest F20 or FWD", "Carl Bro FWD",
        "Carl Bro INI",   "Carl Bro History", "JILS DAT",        "JILS Setup.Par",
        "KUAB FWD",       "KUAB FVO.INI", "JILS CFG",
    };
    if (code < kConverterFileTypeFirst || code > kConverterFileTypeLast) return {};
    return names[code];
}

// The caption of a type code's option in the converter's open dialog ("Jils DAT", ...);
// empty text for a code outside 0..10. "Carl Bro History" is a hidden option.
constexpr std::string_view ConverterFileTypeCaption(std::int32_t code) {
    constexpr std::string_view captions[] = {
        "PDDX",         "Dynatest F25",     "Dynatest F20",     "Carl Bro FWD",         "Carl Bro Configuration (Text)",
        "Carl Bro History", "Jils DAT",     "JILS PAR (Setup)", "KUAB FWD",             "KUAB INI",
        "JILS CFG (Load cell)",
    };
    if (code < kConverterFileTypeFirst || code > kConverterFileTypeLast) return {};
    return captions[code];
}
