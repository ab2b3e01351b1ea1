#pragma once
// The converter's input type codes. The calibration program chooses one by maker and file
// extension and passes it on the converter's command line; the converter dispatches on it.
// This is the one definition both programs include.
#include <cstdint>
#include <string_view>

namespace calibdata {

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

// Where the converter's windows offer a type as an option: not at all, shown, or present
// but hidden (a hidden option is still chosen by a saved setting's code).
enum class ConverterOption : std::uint8_t { None, Shown, Hidden };

// One row of every type: its code, display name, the caption and control name of its option
// in the converter's windows, and where those windows offer it. The rows stand in the order
// the windows list their options, top to bottom.
struct ConverterFileTypeRow {
    ConverterFileType type;
    std::string_view name;     // "Dynatest F25", as reports and messages name the type
    std::string_view caption;  // its option's caption ("Jils DAT")
    std::string_view option;   // its option's control name ("optF25")
    ConverterOption openDialog;
    ConverterOption configuration;  // the settings dialog's default type
};

inline constexpr ConverterFileTypeRow kConverterFileTypes[] = {
    {ConverterFileType::DynatestF20, "Dynatest F20 or FWD", "Dynatest F20", "optF20", ConverterOption::Shown,
     ConverterOption::Shown},
    {ConverterFileType::DynatestF25, "Dynatest F25", "Dynatest F25", "optF25", ConverterOption::Shown,
     ConverterOption::Shown},
    {ConverterFileType::CarlBroFWD, "Carl Bro FWD", "Carl Bro FWD", "optCarlBroFWD", ConverterOption::Shown,
     ConverterOption::Shown},
    {ConverterFileType::JilsDat, "JILS DAT", "Jils DAT", "optJils", ConverterOption::Shown, ConverterOption::Shown},
    {ConverterFileType::KuabFwd, "KUAB FWD", "KUAB FWD", "optKUABFWD", ConverterOption::Shown, ConverterOption::Shown},
    {ConverterFileType::PDDX, "PDDX", "PDDX", "optPDDX", ConverterOption::Shown, ConverterOption::Shown},
    {ConverterFileType::KuabIni, "KUAB FVO.INI", "KUAB INI", "optKuabIni", ConverterOption::Shown,
     ConverterOption::None},
    {ConverterFileType::CarlBroIni, "Carl Bro INI", "Carl Bro Configuration (Text)", "optCarlBroINI",
     ConverterOption::Shown, ConverterOption::Hidden},
    {ConverterFileType::CarlBroHistory, "Carl Bro History", "Carl Bro History", "optCarlBroHist",
     ConverterOption::Hidden, ConverterOption::Hidden},
    {ConverterFileType::JilsPar, "JILS Setup.Par", "JILS PAR (Setup)", "optJILSPAR", ConverterOption::Shown,
     ConverterOption::None},
    {ConverterFileType::JilsCfg, "JILS CFG", "JILS CFG (Load cell)", "optJILSCFG", ConverterOption::Shown,
     ConverterOption::None},
};

// Every code from first to last has one row, and no other code has one.
constexpr bool EveryConverterCodeHasOneRow() {
    int rows = 0;
    for (std::int32_t code = kConverterFileTypeFirst; code <= kConverterFileTypeLast; ++code) {
        int found = 0;
        for (const ConverterFileTypeRow& row : kConverterFileTypes) found += toCode(row.type) == code;
        if (found != 1) return false;
        ++rows;
    }
    int all = 0;
    for (const ConverterFileTypeRow& row : kConverterFileTypes) all += row.name.empty() ? 0 : 1;
    return all == rows;
}
static_assert(EveryConverterCodeHasOneRow());

// The row of a type code, or nullptr for a code outside 0..10.
constexpr const ConverterFileTypeRow* ConverterFileTypeRowOf(std::int32_t code) {
    for (const ConverterFileTypeRow& row : kConverterFileTypes)
        if (toCode(row.type) == code) return &row;
    return nullptr;
}

// The display name of a type code ("Dynatest F25", ...); empty text for a code outside 0..10.
constexpr std::string_view ConverterFileTypeName(std::int32_t code) {
    const ConverterFileTypeRow* row = ConverterFileTypeRowOf(code);
    return row ? row->name : std::string_view();
}

// The caption of a type code's option in the converter's windows ("Jils DAT", ...); empty
// text for a code outside 0..10.
constexpr std::string_view ConverterFileTypeCaption(std::int32_t code) {
    const ConverterFileTypeRow* row = ConverterFileTypeRowOf(code);
    return row ? row->caption : std::string_view();
}

// Where a file of a type gives its load plate's radius, as the file's own layout names it, for
// the messages that refuse a radius: the operator looks there in the file chosen, not in its
// conversion. A Dynatest F25 gives the radius in its 5020 record and may give the plate's
// diameter in its 5021 record instead (`diameterToo`: the value may be half that diameter; a
// diameter that is not a positive number gives none). A JILS DAT file gives none: its
// conversion takes the converter's own setting. A PDDX file, and a type whose reader sets no
// radius, are named by the PDDX key.
constexpr std::string_view PlateRadiusPlace(std::int32_t code, bool diameterToo) {
    switch (static_cast<ConverterFileType>(code)) {
    case ConverterFileType::DynatestF25:
        return diameterToo ? "field 2 of its 5020 record, or half the diameter in field 2 of its 5021 record"
                           : "field 2 of its 5020 record";
    case ConverterFileType::DynatestF20: return "on its line 3";
    case ConverterFileType::CarlBroFWD: return "on its plate radius line";
    case ConverterFileType::KuabFwd: return "on its Plate Radius line";
    case ConverterFileType::JilsDat: return "the converter's setting LoadPlateRadius: a JILS file gives none";
    default: return "LoadPlateRadius in [Device Configuration]";
    }
}

}  // namespace calibdata
