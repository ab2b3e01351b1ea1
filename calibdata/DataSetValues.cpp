/*
 * Reads the values of a parsed PDDX data set and turns each missing section or key, unreadable
 * number or count, or overlong per-sensor list into one fault message. The reader that owns the
 * object supplies the refusal. Each lookup, number, count and list check calls refuse() when it
 * fails, so these methods return only values the file actually gives. List items go through
 * listItems and item, and listNumber checks the list against the file's sensor count on every
 * call.
 */
#include "calibdata/DataSetValues.h"

#include "calibdata/SharedRoutines.h"
#include "platform/Grammar.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <stdexcept>

namespace calibdata {

namespace {

// Wraps the text in double quotes with nothing escaped, so 9,5 appears in a message as "9,5".
std::string quotedAsWritten(std::string_view text) {
    std::string q = "\"";
    q += text;
    q += '"';
    return q;
}

}  // namespace

// Hands the fault to the reader's refusal, which is expected to throw its own error naming its
// file.
void DataSetValues::refuse(std::string_view section, std::string_view key, const std::string& problem) const {
    refuse_(section, key, problem);
    // A refusal that returned would let a value the file does not give be read.
    throw std::logic_error("a data set's refusal returned: " + problem);
}

const PDDXSection* DataSetValues::section(std::string_view name) const { return pddx_.Sections().Find(name); }

std::string DataSetValues::value(std::string_view sectionName, std::string_view key) const {
    const PDDXSection* s = section(sectionName);
    // A missing section is refused with an empty key, since no single key is at fault. Because
    // refuse() never returns, s is dereferenced only when the section was found.
    if (!s) refuse(sectionName, "", "it has no section [" + std::string(sectionName) + "]");
    return value(*s, key);
}

std::string DataSetValues::value(const PDDXSection& s, std::string_view key) const {
    const PDDXElement* e = s.Elements().Find(key);
    // The message names the section by its Handle(), as the data set spells it.
    if (!e) refuse(s.Handle(), key, "it has no " + std::string(key) + " in [" + s.Handle() + "]");
    return e->Value();
}

double DataSetValues::number(std::string_view sectionName, std::string_view key, std::string_view what,
                             std::string_view text, Empty empty) const {
    // Only Empty::Zero turns a blank text into 0. Under Empty::Refused a blank text goes to the
    // grammar like any other text.
    if (empty == Empty::Zero && plat::TrimSpacesAndTabs(text).empty()) return 0;
    if (const std::optional<double> v = plat::grammar::Number(text)) return *v;
    // refuse() is [[noreturn]], so no value follows the failed parse.
    refuse(sectionName, key, std::string(what) + " is not a number: " + quotedAsWritten(text));
}

std::int16_t DataSetValues::count(std::string_view sectionName, std::string_view key, std::string_view what,
                                  std::string_view text, std::int16_t most, std::int16_t least) const {
    // A blank text counts 0 whatever `least` is, so with least 1 a blank still gives 0.
    if (plat::TrimSpacesAndTabs(text).empty()) return 0;
    // The grammar enforces the range. Both bounds are 16-bit, so an accepted value fits the cast.
    if (const std::optional<long long> n = plat::grammar::Whole(text, least, most)) return static_cast<std::int16_t>(*n);
    refuse(sectionName, key,
           std::string(what) + " is not a whole number from " + std::to_string(least) + " to " + std::to_string(most) +
               ": " + quotedAsWritten(text));
}

std::optional<int> DataSetSensors(const PDDXFile& f) {
    const PDDXSection* s = f.Sections().Find(pddx::kDeviceConfiguration);
    // A missing section and a missing key both give no count.
    const PDDXElement* e = s ? s->Elements().Find(pddx::kNumberOfDeflectionSensors) : nullptr;
    if (!e) return std::nullopt;
    // A value that is not a whole number from 0 to 32767, such as "8.0" or "-1", gives no count
    // rather than a refusal.
    const std::optional<long long> n = plat::grammar::Whole(e->Value(), 0, 32767);
    return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

int DataSetValues::listItems(std::string_view list) {
    if (plat::TrimSpacesAndTabs(list).empty()) return 0;
    // Counts commas plus one, empty items included: "1,2,,3" holds 4 and "," holds 2.
    return static_cast<int>(std::count(list.begin(), list.end(), ',')) + 1;
}

void DataSetValues::requireItemsFor(std::string_view sectionName, std::string_view key, std::string_view what,
                                    std::string_view list, std::optional<int> sensors) const {
    const int given = listItems(list);
    // Fewer items than sensors pass, and so does any list when the sensor count is unknown. With 3
    // sensors, "1,5,2,3" holds 4 items and is refused.
    if (sensors && given > *sensors)
        refuse(sectionName, key,
               std::string(what) + " holds " + std::to_string(given) + " items for " + std::to_string(*sensors) +
                   " sensors: " + quotedAsWritten(list));
}

std::string DataSetValues::item(std::string_view list, int n) {
    std::string copy(list);
    // n is clamped into 0 to 32767 before the 16-bit cast so it cannot wrap. GetListItem is given
    // a std::string built from the view.
    return GetListItem(static_cast<std::int16_t>(std::clamp(n, 0, 32767)), copy);
}

double DataSetValues::listNumber(std::string_view sectionName, std::string_view key, std::string_view list, int n,
                                 std::string_view what) const {
    // The whole list is checked, and the sensor count reread from the file, on every call. The key
    // names the list in a too-many-items fault, and `what` names the item in a not-a-number fault.
    requireItemsFor(sectionName, key, key, list, fileSensors());
    return number(sectionName, key, what, item(list, n), Empty::Zero);
}

}  // namespace calibdata
