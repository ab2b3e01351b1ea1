#pragma once
// The load and deflections of one drop of a trial file ("DropData_" + d of a test location):
// item 1 the load, item j + 1 the deflection of sensor j. The converter copies the items as
// text, so a drop line cut short or an FWD that missed a reading leaves an item empty or out;
// such a drop is refused as a whole, never read as a drop with a 0 in it. A real 0 is a value.
//
// Every reading of a trial file (the reference sensor and load cell trials, the center and
// the field relative trials) checks its drop lines here, so that all of them refuse the same
// files with the same words.
#include <stdexcept>
#include <string>

namespace calibdata {

// A drop whose load or deflection is missing; what() is the operator's message.
class MissingDropValue : public std::runtime_error {
public:
    // item: 1 the load, j + 1 sensor j's deflection; location 0 when the file's drops need
    // no test location to be told apart (a file of one test location).
    MissingDropValue(const std::string& file, int drop, int item, int location);

    int drop() const { return drop_; }
    int item() const { return item_; }
    int location() const { return location_; }
    // The message naming another file: the one the operator chose, where the reading was
    // given the converted copy of it.
    std::string textFor(const std::string& file) const;

private:
    int drop_, item_, location_;
};

// "The FWD file <file> has no <item> value for drop <d>[ of test location <t>]. The trial is
// not counted; choose a complete file." The item is "load" or "sensor j deflection".
std::string MissingDropValueText(const std::string& file, int drop, int item, int location);

// Throws MissingDropValue for the first of the items 1 .. sensors + 1 of `line` (the load and
// the deflections of `sensors` sensors) that is missing or holds only blanks.
void RequireDropValues(const std::string& line, int sensors, const std::string& file, int drop, int location = 0);

}  // namespace calibdata
