#pragma once
// The values of a data set (a PDDX file read into the model) as the calibration program's
// readers of FWD data, relative trial, FWD configuration and history files take them: a key's
// value, a number, a count, the sensors the file gives and a list of one item per sensor,
// each read once here through the grammar (platform/Grammar.h) with the one wording of its
// fault. A reader tells a fault its own way (its error, naming its file): it gives the
// refusal, which receives the section, the key and the fault's text.
#include "calibdata/PDDXModel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace calibdata {

// The deflection sensors a data set says the FWD has (NumberOfDeflectionSensors of
// [Device Configuration]), when it gives them as a count; nothing otherwise.
std::optional<int> DataSetSensors(const PDDXFile& pddx);

class DataSetValues {
public:
    // Throws the reader's error for a fault of `key` in `section` (either may be empty when
    // the fault is not of one key); it never returns.
    using Refuse = std::function<void(std::string_view section, std::string_view key, const std::string& problem)>;

    // How an empty or blank value reads.
    enum class Empty { Refused, Zero };

    DataSetValues(const PDDXFile& pddx, Refuse refuse) : pddx_(pddx), refuse_(std::move(refuse)) {}

    const PDDXFile& pddx() const { return pddx_; }
    // The section, or nullptr when the data set has none of the name.
    const PDDXSection* section(std::string_view name) const;
    // The value of `key`; a section or key the data set lacks is refused:
    // `it has no section [S]`, `it has no K in [S]`.
    std::string value(std::string_view section, std::string_view key) const;
    std::string value(const PDDXSection& section, std::string_view key) const;

    // A number of the grammar (a decimal comma, a thousands separator, "&H" or a unit is no
    // number, never read as another): `<what> is not a number: "<text>"`.
    double number(std::string_view section, std::string_view key, std::string_view what, std::string_view text,
                  Empty empty = Empty::Refused) const;
    // A count: digits alone (a sign allowed) from `least` to `most`, never a fraction rounded;
    // an empty or blank text counts 0: `<what> is not a whole number from <least> to <most>:
    // "<text>"`. (A reader that judges a count below 0 itself, in its own words, reads from
    // -32768.)
    std::int16_t count(std::string_view section, std::string_view key, std::string_view what, std::string_view text,
                       std::int16_t most = 32767, std::int16_t least = 0) const;

    // DataSetSensors of the data set.
    std::optional<int> fileSensors() const { return DataSetSensors(pddx_); }
    // The items of a comma-separated list: 0 for an empty or blank one.
    static int listItems(std::string_view list);
    // A list of one item per sensor holds no more items than `sensors` (when known): a decimal
    // comma or a thousands separator parts one number into two and moves every later item
    // onto another sensor. `<what> holds N items for M sensors: "<list>"`.
    void requireItemsFor(std::string_view section, std::string_view key, std::string_view what,
                         std::string_view list, std::optional<int> sensors) const;
    // Item n (from 1) of a list as written (GetListItem: blanks kept, "" past the end).
    static std::string item(std::string_view list, int n);
    // Item n of a list of one item per sensor of the data set (requireItemsFor with
    // fileSensors(), the list named by `key`) as a number, an empty or blank item 0.
    double listNumber(std::string_view section, std::string_view key, std::string_view list, int n,
                      std::string_view what) const;

    [[noreturn]] void refuse(std::string_view section, std::string_view key, const std::string& problem) const;

private:
    const PDDXFile& pddx_;
    Refuse refuse_;
};

}  // namespace calibdata
