#pragma once
// The load and deflections of one drop of a trial file ("DropData_" + d of a test location):
// item 1 the load, item j + 1 the deflection of sensor j, and nothing more. The converter
// copies the items as text, so a drop line cut short or an FWD that missed a reading leaves
// an item empty or out, and a decimal comma ("9000,5") splits a value in two and moves every
// later value one sensor on. Either drop is refused as a whole: never read as a drop with a 0
// in it, nor with the load's decimals as sensor 1's deflection. A real 0 is a value.
//
// Every reading of a trial file (the reference sensor and load cell trials, the center and
// the field relative trials) checks its drop lines here, so that all of them refuse the same
// files with the same words.
#include "calibdata/TrialUnits.h"

#include <stdexcept>
#include <string>

namespace calibdata {

// A drop line that cannot be read as one drop; what() is the operator's message.
class DropLineError : public std::runtime_error {
public:
    int drop() const { return drop_; }
    // 0 when the file's drops need no test location to be told apart (a file of one test
    // location).
    int location() const { return location_; }
    // The message naming another file: the one the operator chose, where the reading was
    // given the converted copy of it.
    virtual std::string textFor(const std::string& file) const = 0;

protected:
    DropLineError(const std::string& text, int drop, int location)
        : std::runtime_error(text), drop_(drop), location_(location) {}

private:
    int drop_, location_;
};

// A drop whose load or deflection is missing.
class MissingDropValue : public DropLineError {
public:
    // item: 1 the load, j + 1 sensor j's deflection.
    MissingDropValue(const std::string& file, int drop, int item, int location);

    int item() const { return item_; }
    std::string textFor(const std::string& file) const override;

private:
    int item_;
};

// A drop line with more items than the load and one deflection for each sensor, or one
// longer than the PDDX reader reads of a value (kPDDXMaxValueLength): the reader keeps only
// its start, so neither its items nor its last value are the file's, and it is refused
// without a count (items() is then kUncounted).
class ExtraDropValues : public DropLineError {
public:
    static constexpr int kUncounted = -1;
    ExtraDropValues(const std::string& file, int drop, int items, int sensors, int location);

    int items() const { return items_; }
    bool counted() const { return items_ != kUncounted; }
    int sensors() const { return sensors_; }
    std::string textFor(const std::string& file) const override;

private:
    int items_, sensors_;
};

// A load or deflection that is no measurement: not a finite number, or beyond what any FWD
// measures (calibdata/TrialUnits.h: DeflectionBound, LoadBound,
// FieldLoadBound, in the unit the file gives the value in).
class UnmeasuredDropValue : public DropLineError {
public:
    // item: 1 the load, j + 1 sensor j's deflection; value: the item as the file writes it,
    // fileUnit: the unit the file declares for it, bound: MeasurementBound::text.
    UnmeasuredDropValue(const std::string& file, int drop, int item, int location, const std::string& value,
                        const std::string& fileUnit, const std::string& bound);

    int item() const { return item_; }
    std::string textFor(const std::string& file) const override;

private:
    int item_;
    std::string value_, fileUnit_, bound_;
};

// A sensor, or the load cell, that reads 0 in every drop of the trial: no gain can be fitted
// to it. drop() is 0 (every drop), location() the test location or 0 for the whole file.
class NoReadings : public DropLineError {
public:
    // item: 1 the load (the load cell), j + 1 sensor j.
    NoReadings(const std::string& file, int item, int location);

    int item() const { return item_; }
    std::string textFor(const std::string& file) const override;

private:
    int item_;
};

// A plate's radius that turns no stress into a load (PlateRadiusError), told as the file the
// operator chose gives it: `place` is where that file holds it (PlateRadiusPlace of its type).
// drop() and location() are 0: the radius is every drop's.
class UnusablePlateRadius : public DropLineError {
public:
    UnusablePlateRadius(const std::string& file, const PlateRadiusError& radius, const std::string& place);

    std::string textFor(const std::string& file) const override;

private:
    PlateRadiusError::Kind kind_;
    std::string value_, unit_, place_;
};

// "The FWD file <file> gives the plate's radius (<place>) as <value> <unit>, not a positive
// number, so no load can be had from its stresses. The trial is not counted; choose the file
// of the trial's drops." A radius larger than any plate: "... as <value> <unit>, larger than
// any load plate (at most 1 meter). ..."; one that is no number: "... as "<value>", which is
// not a number. ...".
std::string UnusablePlateRadiusText(const std::string& file, PlateRadiusError::Kind kind, const std::string& value,
                                    const std::string& unit, const std::string& place);

// "The FWD file <file> gives the <item> of drop <d>[ of test location <t>] as <value>
// <unit>, which is no measurement: an FWD measures at most <bound>. The trial is not counted;
// choose the file of the trial's drops." The item is "load" or "sensor j deflection".
std::string UnmeasuredDropValueText(const std::string& file, int drop, int item, int location,
                                    const std::string& value, const std::string& fileUnit, const std::string& bound);

// "The FWD file <file> gives the sensor <j> deflection as 0 in every drop[ of test location
// <t>]: no gain can be fitted to a sensor that read nothing. The trial is not counted; choose
// the file of the trial's drops." For the load: "... gives the load as 0 in every drop: no
// gain can be fitted to a load cell that read nothing. ..."
std::string NoReadingsText(const std::string& file, int item, int location);

// Throws UnmeasuredDropValue unless `value` (as the file gives it, in `bound`'s unit) is a
// measurement: finite and within `bound`. `text` is the item as the file writes it.
void RequireMeasurement(double value, const MeasurementBound& bound, const std::string& text,
                        const std::string& fileUnit, const std::string& file, int drop, int item, int location = 0);

// "The FWD file <file> has no <item> value for drop <d>[ of test location <t>]. The trial is
// not counted; choose a complete file." The item is "load" or "sensor j deflection".
std::string MissingDropValueText(const std::string& file, int drop, int item, int location);

// "The FWD file <file> has <items> values for drop <d>[ of test location <t>], but the load
// and the deflections of its <sensors> sensors are <sensors + 1>. A decimal comma or an extra
// value gives a sensor another one's deflection. The trial is not counted; choose a file with
// one value for each."
//
// Without a count (items kUncounted, a line as long as the reader reads): "The FWD file
// <file> has more in the line of drop <d>[ of test location <t>] than the <254> characters
// that are read of it, and the load and the deflections of its <sensors> sensors are
// <sensors + 1> values. A decimal comma or an extra value ..." as above.
std::string ExtraDropValuesText(const std::string& file, int drop, int items, int sensors, int location);

// The items of a drop line: its commas + 1, less one where the line ends with a comma (blanks
// after it aside); an empty line has none. The converter writes a drop line from the fields
// of an FWD's drop record, and a record that ends with a comma leaves that comma on its last
// value ("60,"): the one comma at the line's end starts no item. Any other empty item counts,
// so "4500, 1, 2, 3, , ," holds 6.
int DropItemCount(const std::string& line);

// Throws MissingDropValue for the first of the items 1 .. sensors + 1 of `line` that is
// missing or holds only blanks, else ExtraDropValues when the line has more items than the
// load and the deflections of `sensors` sensors (DropItemCount), or, without a count, when
// the line is as long as the reader reads of a value (it was cut there: its last value and
// what followed are not the file's). `sensors` is the count the
// reading reads the line by: the file's own "NumberOfDeflectionSensors" (a reference or center
// reading of a file that gives none reads by the calibration's count).
void RequireDropValues(const std::string& line, int sensors, const std::string& file, int drop, int location = 0);

}  // namespace calibdata
