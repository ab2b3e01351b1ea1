/*
 * Describes every key of the interim calibration file in kTable, and every key taken from the
 * FWD's own data set file in kDataSetTable, together with helpers that expand and count them. Each
 * Key row gives a name, which may hold {i}, {j} or {k} placeholders, a section and format, when
 * the save writes the key, whether a restore may find it missing, the step and manner that read
 * it, a whole-number range, and At. At returns the CalibState slot for a trial, an inner index and
 * a value number. KeyName fills in the placeholders. TrialCount, InnerCount and ValueCount give
 * how often a row repeats for a given state, so counts already held in the state decide how many
 * later keys exist.
 */
#include "calibdata/InterimKeyTable.h"

#include "calibdata/SavedKeys.h"
#include "calibdata/SequenceChoices.h"

#include <limits>

namespace calibdata {

namespace interimkeys {

namespace {

using S = Section;
using F = Format;

// Signed 16-bit and 32-bit limits held as long long, the type toWhole checks against. They serve
// as Lo and Hi for SensorRelTrial{i}Position (16-bit) and for CurrentProcedure and CurrentProcStep
// (32-bit).
constexpr long long kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr long long kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr long long kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr long long kInt32Max = std::numeric_limits<std::int32_t>::max();
// The upper bound of the three trial counts, LoadCellRefTrials, RefTrials and RelTrials, each
// checked in the range 0 to kTrials.
constexpr long long kTrials = CalibLimits::MaxTrials;

// Relative trials keep their first 40 drops (8 sets of 5) and 8 set statistics.
constexpr int kSavedRelativeDrops = 40;
// 8 sets of 5 drops give the 40 drops. InnerCount returns kSavedRelativeSets for Inner::Sets and
// ValueCount returns kSavedRelativeDrops for Values::RelativeDrops, so these two fix how many of
// those keys and list fields there are whatever the state holds.
constexpr int kSavedRelativeSets = 8;

// A folder key is written once the folder is set.
constexpr const char* kFolderNeverSet = "the folder was never set: the calibration keeps none";

// Over repeats a row per trial (TrialCount), In per sensor or set (InnerCount), and Count gives
// the number of values in the key (ValueCount). The three counts reach At as i, j or k, and n.
// Rows whose Present is WhenWritten are tied to a When and are expected only once that moment has
// passed. SensorFinalDate is written but never read back, so it has no At. Rank and Group are set
// per row and need not follow table order: RefTrial{i}Change is listed last of its group but has
// Rank 2.
const Key kTable[] = {
    // What tells a file of this program, at the head of the file, where any cut keeps it.
    {.Name = savedkeys::kVersionKey.data(), .Sect = S::Header, .Fmt = F::Version, .Present = Presence::MayLeaveOut,
     .IfLeftOut = "a save of an earlier build, or one whose line was lost: it is held to the same keys as a save "
                  "that names its version"},

    // The load cell trials.
    {.Name = "LoadCellRefTrials", .Sect = S::Calibration, .Fmt = F::Whole, .Written = When::LoadCellTrials,
     .Present = Presence::WhenWritten, .ReadAt = Step::LoadCellTrials, .How = Read::Gate, .Lo = 0, .Hi = kTrials,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.LoadCellRefTrials; }},
    {.Name = "LoadCellTrial{i}Gain", .Sect = S::Calibration, .Fmt = F::Number, .Over = Trials::LoadCell,
     .ReadAt = Step::LoadCellTrials, .How = Read::Required, .Group = 1,
     .At = [](CalibState& s, int i, int, int) -> Slot { return &s.LoadCell.Trial(i).Gain; }},
    {.Name = "LoadCellTrial{i}AdjFactor", .Sect = S::Calibration, .Fmt = F::Number, .Over = Trials::LoadCell,
     .ReadAt = Step::LoadCellTrials, .How = Read::Required, .Group = 1,
     .At = [](CalibState& s, int i, int, int) -> Slot { return &s.LoadCell.Trial(i).AdjFactor; }},
    {.Name = "NewLoadCellCalibrationCenterDate", .Sect = S::Calibration, .Fmt = F::SaveDate,
     .Written = When::NewGain, .Present = Presence::WhenWritten, .ReadAt = Step::NewLoadCellGain, .How = Read::Gate,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.LoadCell.CalibrationCenterDate; }},
    {.Name = "NewLoadCellCalibrationCenterGain", .Sect = S::Calibration, .Fmt = F::Gain8, .Written = When::NewGain,
     .Present = Presence::WhenWritten, .ReadAt = Step::NewLoadCellGain, .How = Read::Required,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.LoadCell.NewGain; }},
    {.Name = "LCTrial{i}DropData", .Sect = S::Calibration, .Fmt = F::NumberList, .Over = Trials::LoadCell,
     .Count = Values::Drops, .ReadAt = Step::LoadCellTrials, .How = Read::Tested,
     .At = [](CalibState& s, int i, int, int n) -> Slot { return &s.LoadCell.Trial(i).DropData(n); }},
    {.Name = "LCTrial{i}RefDropData", .Sect = S::Calibration, .Fmt = F::NumberList, .Over = Trials::LoadCell,
     .Count = Values::Drops, .ReadAt = Step::LoadCellTrials, .How = Read::Tested,
     .At = [](CalibState& s, int i, int, int n) -> Slot { return &s.LoadCell.Trial(i).RefDropData(n); }},

    // The statistics of the reference trials and of the reference calibration.
    {.Name = "RefTrials", .Sect = S::Calibration, .Fmt = F::Whole, .Written = When::RefTrials,
     .Present = Presence::WhenWritten, .ReadAt = Step::RefTrials, .How = Read::Gate, .Lo = 0, .Hi = kTrials,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.RefTrials; }},
    {.Name = "RefTrial{i}Avg", .Sect = S::Calibration, .Fmt = F::Number, .Over = Trials::Reference,
     .ReadAt = Step::RefTrials, .How = Read::Required, .Rank = 1, .Group = 2,
     .At = [](CalibState& s, int i, int, int) -> Slot { return &s.RefTrialStats(i).Avg; }},
    {.Name = "RefTrial{i}StdDev", .Sect = S::Calibration, .Fmt = F::Number, .Over = Trials::Reference,
     .ReadAt = Step::RefTrials, .How = Read::Required, .Rank = 3, .Group = 2,
     .At = [](CalibState& s, int i, int, int) -> Slot { return &s.RefTrialStats(i).StdDev; }},
    {.Name = "RefTrial{i}Change", .Sect = S::Calibration, .Fmt = F::Number, .Over = Trials::Reference,
     .ReadAt = Step::RefTrials, .How = Read::Required, .Rank = 2, .Group = 2,
     .At = [](CalibState& s, int i, int, int) -> Slot { return &s.RefTrialStats(i).Change; }},
    {.Name = "RefCalAvg", .Sect = S::Calibration, .Fmt = F::Number, .Written = When::RefTrials,
     .Present = Presence::WhenWritten, .ReadAt = Step::RefCal, .How = Read::Gate,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.RefCal.Avg; }},
    {.Name = "RefCalStdDev", .Sect = S::Calibration, .Fmt = F::Number, .Written = When::RefTrials,
     .Present = Presence::WhenWritten, .ReadAt = Step::RefCal, .How = Read::Required, .Rank = 2,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.RefCal.StdDev; }},
    {.Name = "RefCalChange", .Sect = S::Calibration, .Fmt = F::Number, .Written = When::RefTrials,
     .Present = Presence::WhenWritten, .ReadAt = Step::RefCal, .How = Read::Required, .Rank = 1,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.RefCal.Change; }},

    // The statistics of the relative trials.
    {.Name = "RelTrials", .Sect = S::Calibration, .Fmt = F::Whole, .Written = When::RelTrials,
     .Present = Presence::WhenWritten, .ReadAt = Step::RelTrials, .How = Read::Gate, .Lo = 0, .Hi = kTrials,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.RelTrials; }},
    {.Name = "RelTrial{i}Avg", .Sect = S::Calibration, .Fmt = F::Number, .Over = Trials::Relative,
     .ReadAt = Step::RelTrials, .How = Read::Required, .Rank = 3, .Group = 3,
     .At = [](CalibState& s, int i, int, int) -> Slot { return &s.RelTrialStats(i).Avg; }},
    {.Name = "RelTrial{i}StdDev", .Sect = S::Calibration, .Fmt = F::Number, .Over = Trials::Relative,
     .ReadAt = Step::RelTrials, .How = Read::Required, .Rank = 4, .Group = 3,
     .At = [](CalibState& s, int i, int, int) -> Slot { return &s.RelTrialStats(i).StdDev; }},
    {.Name = "RelTrial{i}ChiSq", .Sect = S::Calibration, .Fmt = F::Number, .Over = Trials::Relative,
     .ReadAt = Step::RelTrials, .How = Read::Required, .Rank = 5, .Group = 3,
     .At = [](CalibState& s, int i, int, int) -> Slot { return &s.RelTrialStats(i).ChiSq; }},
    {.Name = "RelTrial{i}SetAvg{k}", .Sect = S::Calibration, .Fmt = F::Number, .Over = Trials::Relative,
     .In = Inner::Sets, .ReadAt = Step::RelTrials, .How = Read::Required, .Rank = 1, .Group = 3,
     .At = [](CalibState& s, int i, int k, int) -> Slot { return &s.RelTrialStats(i).SetAvg(k); }},
    {.Name = "RelTrial{i}SetStdDev{k}", .Sect = S::Calibration, .Fmt = F::Number, .Over = Trials::Relative,
     .In = Inner::Sets, .ReadAt = Step::RelTrials, .How = Read::Required, .Rank = 2, .Group = 3,
     .At = [](CalibState& s, int i, int k, int) -> Slot { return &s.RelTrialStats(i).SetStdDev(k); }},

    // The sensors: gains, then the reference and relative trials.
    {.Name = "SensorInterimGain", .Sect = S::Calibration, .Fmt = F::NumberList, .Count = Values::Sensors,
     .Written = When::InterimGain, .Present = Presence::WhenWritten, .ReadAt = Step::SensorGains, .How = Read::Tested,
     .At = [](CalibState& s, int, int, int n) -> Slot { return &s.SensorData(n).InterimGain; }},
    {.Name = "SensorFinalGain", .Sect = S::Calibration, .Fmt = F::NumberList, .Count = Values::Sensors,
     .Written = When::FinalGain, .Present = Presence::WhenWritten, .ReadAt = Step::SensorGains, .How = Read::Tested,
     .At = [](CalibState& s, int, int, int n) -> Slot { return &s.SensorData(n).FinalGain; }},
    {.Name = "SensorFinalDate", .Sect = S::Calibration, .Fmt = F::SaveDate, .Written = When::FinalGain,
     .Present = Presence::NotReadBack},
    // The relative calibration's acceptance; a file of an earlier version without them restores.
    // The day it was accepted, as the acceptance wrote it ("dd-mmm-yyyy"): the history dates
    // the sensors' calibration by it.
    {.Name = "NewSensorCalibrationCenterDate", .Sect = S::Calibration, .Fmt = F::Date,
     .Written = When::SensorAccepted,
     .Present = Presence::WhenWritten, .ReadAt = Step::SensorGains, .How = Read::Tested,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.NewSensorCalibrationCenterDate; }},
    {.Name = "NewSensorCalibrationCenterGain", .Sect = S::Calibration, .Fmt = F::FreeText,
     .Written = When::SensorAccepted,
     .Present = Presence::WhenWritten, .ReadAt = Step::SensorGains, .How = Read::Tested,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.NewSensorCalibrationCenterGain; }},
    {.Name = "SensorRefTrial{i}AdjFactor", .Sect = S::Calibration, .Fmt = F::NumberList, .Over = Trials::Reference,
     .Count = Values::Sensors, .ReadAt = Step::SensorRefTrials, .How = Read::Tested, .Rank = 1,
     .At = [](CalibState& s, int i, int, int n) -> Slot { return &s.SensorData(n).RefTrial(i).AdjFactor; }},
    {.Name = "SensorRefTrial{i}Gain", .Sect = S::Calibration, .Fmt = F::NumberList, .Over = Trials::Reference,
     .Count = Values::Sensors, .ReadAt = Step::SensorRefTrials, .How = Read::Tested, .Rank = 4,
     .At = [](CalibState& s, int i, int, int n) -> Slot { return &s.SensorData(n).RefTrial(i).Gain; }},
    {.Name = "SensorRefTrial{i}Sensor{j}DropData", .Sect = S::Calibration, .Fmt = F::NumberList,
     .Over = Trials::Reference, .In = Inner::Sensors, .Count = Values::Drops, .ReadAt = Step::SensorRefTrials,
     .How = Read::Tested, .Rank = 2,
     .At = [](CalibState& s, int i, int j, int n) -> Slot { return &s.SensorData(j).RefTrial(i).DropData(n); }},
    {.Name = "SensorRefTrial{i}RefDropData", .Sect = S::Calibration, .Fmt = F::NumberList, .Over = Trials::Reference,
     .Count = Values::Drops, .ReadAt = Step::SensorRefTrials, .How = Read::Tested, .Rank = 3, .AllSensors = true,
     .At = [](CalibState& s, int i, int j, int n) -> Slot { return &s.SensorData(j).RefTrial(i).RefDropData(n); }},
    {.Name = "SensorRelTrial{i}AdjFactor", .Sect = S::Calibration, .Fmt = F::NumberList, .Over = Trials::Relative,
     .Count = Values::Sensors, .ReadAt = Step::SensorRelTrials, .How = Read::Tested, .Rank = 1,
     .At = [](CalibState& s, int i, int, int n) -> Slot { return &s.SensorData(n).RelTrial(i).AdjFactor; }},
    {.Name = "SensorRelTrial{i}Gain", .Sect = S::Calibration, .Fmt = F::NumberList, .Over = Trials::Relative,
     .Count = Values::Sensors, .ReadAt = Step::SensorRelTrials, .How = Read::Tested, .Rank = 3,
     .At = [](CalibState& s, int i, int, int n) -> Slot { return &s.SensorData(n).RelTrial(i).Gain; }},
    {.Name = "SensorRelTrial{i}Position", .Sect = S::Calibration, .Fmt = F::WholeList, .Over = Trials::Relative,
     .Count = Values::Sensors, .ReadAt = Step::SensorRelTrials, .How = Read::Tested, .Rank = 5,
     .Lo = kInt16Min, .Hi = kInt16Max,
     .At = [](CalibState& s, int i, int, int n) -> Slot { return &s.SensorData(n).RelTrial(i).Position; }},
    {.Name = "SensorRelTrial{i}Average", .Sect = S::Calibration, .Fmt = F::NumberList, .Over = Trials::Relative,
     .Count = Values::Sensors, .ReadAt = Step::SensorRelTrials, .How = Read::Tested, .Rank = 2,
     .At = [](CalibState& s, int i, int, int n) -> Slot { return &s.SensorData(n).RelTrial(i).Average; }},
    {.Name = "SensorRelTrial{i}StdDev", .Sect = S::Calibration, .Fmt = F::NumberList, .Over = Trials::Relative,
     .Count = Values::Sensors, .ReadAt = Step::SensorRelTrials, .How = Read::Tested, .Rank = 6,
     .At = [](CalibState& s, int i, int, int n) -> Slot { return &s.SensorData(n).RelTrial(i).StdDev; }},
    {.Name = "SensorRelTrial{i}Sensor{j}DropData", .Sect = S::Calibration, .Fmt = F::NumberList,
     .Over = Trials::Relative, .In = Inner::Sensors, .Count = Values::RelativeDrops,
     .ReadAt = Step::SensorRelTrials, .How = Read::Tested, .Rank = 4,
     .At = [](CalibState& s, int i, int j, int n) -> Slot { return &s.SensorData(j).RelTrial(i).DropData(n); }},

    // The comment, then where the calibration stands.
    {.Name = "CalibrationComment", .Sect = S::Calibration, .Fmt = F::Comment, .ReadAt = Step::Comment,
     .How = Read::Tested},
    {.Name = "NumberLoadLevels", .Sect = S::Center, .Fmt = F::Whole, .ReadAt = Step::Position,
     .How = Read::Required, .Rank = 1, .Lo = sequence::FirstLoadLevels, .Hi = sequence::LastLoadLevels,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.NumberLoadLevels; }},
    {.Name = "NumberDropsPerLoadLevel", .Sect = S::Center, .Fmt = F::Whole, .ReadAt = Step::Position,
     .How = Read::Required, .Rank = 2, .Lo = sequence::FirstDropsPerLevel, .Hi = sequence::LastDropsPerLevel,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.NumberDropsPerLoadLevel; }},
    {.Name = savedkeys::kEnglishUnitsKey.Name, .Sect = savedkeys::kEnglishUnitsKey.Sect,
     .Fmt = savedkeys::kEnglishUnitsKey.Fmt,
     .ReadAt = Step::Position, .How = Read::Required,
     .Rank = 3, .At = [](CalibState& s, int, int, int) -> Slot { return &s.EnglishUnits; }},
    {.Name = "SensorStand", .Sect = S::Center, .Fmt = F::Whole, .ReadAt = Step::Position, .How = Read::Required,
     .Rank = 4, .Lo = 0, .Hi = 1,  // 0 geophone, 1 seismometer
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.SensorStand; }},
    {.Name = "CurrentProcedure", .Sect = S::Calibration, .Fmt = F::Whole, .ReadAt = Step::Position,
     .How = Read::Required, .Rank = 6, .Lo = kInt32Min, .Hi = kInt32Max,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.CurrentProcedure; }},
    {.Name = "CurrentProcStep", .Sect = S::Calibration, .Fmt = F::Whole, .ReadAt = Step::Position,
     .How = Read::Required, .Rank = 7, .Lo = kInt32Min, .Hi = kInt32Max,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.CurrentProcStep; }},
    {.Name = "FlagUnacceptedTrial", .Sect = S::Calibration, .Fmt = F::Flag, .ReadAt = Step::Flags,
     .How = Read::Tested, .Rank = 1,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.FlagUnacceptedTrial; }},
    {.Name = "LoadCellCalComplete", .Sect = S::Calibration, .Fmt = F::Flag, .ReadAt = Step::Flags,
     .How = Read::Tested, .Rank = 3,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.LoadCellCalComplete; }},
    {.Name = "SensorRefCalComplete", .Sect = S::Calibration, .Fmt = F::Flag, .ReadAt = Step::Flags,
     .How = Read::Tested, .Rank = 2,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.SensorRefCalComplete; }},
    {.Name = "SensorRelCalComplete", .Sect = S::Calibration, .Fmt = F::ExactTrue, .ReadAt = Step::RelCalComplete,
     .How = Read::Always, .At = [](CalibState& s, int, int, int) -> Slot { return &s.SensorRelCalComplete; }},

    // The FWD's maker, owner and folders.
    {.Name = "Manufacturer", .Sect = S::DeviceInformation, .Fmt = F::Whole, .ReadAt = Step::Position,
     .How = Read::Required, .Rank = 5, .Lo = ManufacturerCode::Dynatest, .Hi = ManufacturerCode::KUAB,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.Manufacturer; }},
    {.Name = "DeviceOwner", .Sect = S::DeviceInformation, .Fmt = F::FreeText, .ReadAt = Step::Flags,
     .How = Read::Tested, .Rank = 4, .At = [](CalibState& s, int, int, int) -> Slot { return &s.DeviceOwner; }},
    {.Name = "DeviceOwnerFolder", .Sect = S::Calibration, .Fmt = F::Folder, .Written = When::FolderSet,
     .Present = Presence::MayLeaveOut, .IfLeftOut = kFolderNeverSet,
     .ReadAt = Step::Flags, .How = Read::Tested, .Rank = 5,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.DeviceOwnerFolder; }},
    {.Name = "DeviceSerialNumber", .Sect = S::DeviceInformation, .Fmt = F::FreeText, .ReadAt = Step::Flags,
     .How = Read::Tested, .Rank = 6,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.DeviceSerialNumber; }},
    {.Name = "DeviceOwnerSNFolder", .Sect = S::Calibration, .Fmt = F::Folder, .Written = When::FolderSet,
     .Present = Presence::MayLeaveOut, .IfLeftOut = kFolderNeverSet,
     .ReadAt = Step::Flags, .How = Read::Tested, .Rank = 7,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.DeviceOwnerSNFolder; }},
    {.Name = "DeviceOwnerSNDateFolder", .Sect = S::Calibration, .Fmt = F::Folder, .Written = When::FolderSet,
     .Present = Presence::MayLeaveOut, .IfLeftOut = kFolderNeverSet,
     .ReadAt = Step::Flags, .How = Read::Tested, .Rank = 8,
     .At = [](CalibState& s, int, int, int) -> Slot { return &s.DeviceOwnerSNDateFolder; }},
};

// Shared by the data set keys whose absence only means the FWD's file gave no such value.
constexpr const char* kNotGiven = "the FWD's own file did not give it: the calibration holds none";

// The keys taken from the FWD's own data set file. They have no step or slot here. OverSensors
// marks the two lists whose length follows NumberOfDeflectionSensors, which is listed first so
// that count is known before those lists.
const DataSetKey kDataSetTable[] = {
    // The count the lists over the sensors hold, read before any of them.
    {.Name = "NumberOfDeflectionSensors", .Sect = S::DeviceConfiguration, .Fmt = F::Whole},
    {.Name = "LoadPlateRadius", .Sect = S::DeviceConfiguration, .Fmt = F::Number, .Present = Presence::MayLeaveOut,
     .IfLeftOut = "the FWD's own file gave no plate radius: its loads are forces, not stresses on the plate"},
    // The sensors' and the load cell's gains, without which the setup cannot be completed.
    {.Name = "LoadCellCalibrationCenterGain", .Sect = S::Calibration, .Fmt = F::Number},
    {.Name = "SensorCalibrationCenterGain", .Sect = S::Calibration, .Fmt = F::NumberList,
     .Present = Presence::WhenWritten, .OverSensors = true},
    {.Name = "LoadCellCalibrationCenterDate", .Sect = S::Calibration, .Fmt = F::Date, .Present = Presence::MayLeaveOut,
     .IfLeftOut = "the FWD's own file gave no earlier calibration center date: the FWD Information page shows none"},
    {.Name = "SensorCalibrationCenterDate", .Sect = S::Calibration, .Fmt = F::Date, .Present = Presence::MayLeaveOut,
     .IfLeftOut = "the FWD's own file gave no earlier calibration center date: the FWD Information page shows none"},
    {.Name = "SensorSerialNumbers", .Sect = S::DeviceInformation, .Fmt = F::TextList, .Present = Presence::MayLeaveOut,
     .IfLeftOut = kNotGiven, .OverSensors = true},
    {.Name = "LoadCellSerialNumber", .Sect = S::DeviceInformation, .Fmt = F::Text, .Present = Presence::MayLeaveOut,
     .IfLeftOut = kNotGiven},
    {.Name = "DeviceDesignationName", .Sect = S::DeviceInformation, .Fmt = F::Text, .Present = Presence::MayLeaveOut,
     .IfLeftOut = kNotGiven},
    {.Name = "DeviceModelNumber", .Sect = S::DeviceInformation, .Fmt = F::Text, .Present = Presence::MayLeaveOut,
     .IfLeftOut = kNotGiven},
    {.Name = "OperatorName", .Sect = S::Operations, .Fmt = F::Text, .Present = Presence::MayLeaveOut,
     .IfLeftOut = kNotGiven},
};

}  // namespace

// Both tables are static arrays at namespace scope, so the returned spans stay valid for the whole
// run of the program.
std::span<const Key> Table() { return kTable; }

std::span<const DataSetKey> DataSetTable() { return kDataSetTable; }

// Builds one line per key whose Present is MayLeaveOut, giving the name, the section in brackets
// and what its absence means. kTable rows come first, in table order, then kDataSetTable rows.
// With the rows above that makes twelve lines: four from kTable (the version key and the three
// folder keys) and eight from kDataSetTable.
std::string LeftOutList() {
    std::string list;
    auto line = [&](const char* name, Section sect, const char* means) {
        // Each line ends in a bare "\n", not CR LF, and marks the key name with backquotes.
        list += "- `" + std::string(name) + "` ([" + std::string(SectionName(sect)) + "]): " + means + "\n";
    };
    for (const Key& key : kTable)
        if (key.Present == Presence::MayLeaveOut) line(key.Name, key.Sect, key.IfLeftOut);
    for (const DataSetKey& key : kDataSetTable)
        if (key.Present == Presence::MayLeaveOut) line(key.Name, key.Sect, key.IfLeftOut);
    return list;
}

// Copies Name and replaces each three-character placeholder with a 1-based index. {i} takes i, and
// any other letter, {j} or {k}, takes j. For example, "SensorRefTrial{i}Sensor{j}DropData" with i
// = 0 and j = 2 becomes "SensorRefTrial1Sensor3DropData".
std::string KeyName(const Key& key, int i, int j) {
    std::string name;
    for (const char* p = key.Name; *p; ++p) {
        // p[1] is tested before p[2], so a '{' just before the terminator is never read past. A
        // brace that does not frame exactly one character is copied as it is.
        if (p[0] == '{' && p[1] && p[2] == '}') {
            name += std::to_string((p[1] == 'i' ? i : j) + 1);
            // Together with the loop's ++p, this skips the letter and the closing brace.
            p += 2;
        } else {
            name += *p;
        }
    }
    return name;
}

// Trials::None gives 1, so a row without trials is read once. The trial counts come straight from
// the state, so they must be read before the rows that repeat over them.
int TrialCount(const CalibState& s, Trials over) {
    switch (over) {
    case Trials::None: return 1;
    case Trials::LoadCell: return s.LoadCellRefTrials;
    case Trials::Reference: return s.RefTrials;
    case Trials::Relative: return s.RelTrials;
    }
    // Reached only for a value outside the enumerators, which yields no repetitions.
    return 0;
}

// Inner::None gives 1, so a row with no inner index runs once per trial. Inner::Sensors follows
// the state's sensor count, while Inner::Sets is always 8.
int InnerCount(const CalibState& s, Inner in) {
    switch (in) {
    case Inner::None: return 1;
    case Inner::Sensors: return s.NumberOfDeflectionSensors;
    case Inner::Sets: return kSavedRelativeSets;
    }
    return 0;
}

// Values::Drops multiplies the load levels by the drops per level. For example, 3 levels of 5
// drops gives 15 values per drop data list. If either count is 0, the list holds no values.
int ValueCount(const CalibState& s, Values count) {
    switch (count) {
    case Values::One: return 1;
    case Values::Sensors: return s.NumberOfDeflectionSensors;
    case Values::Drops: return s.NumberLoadLevels * s.NumberDropsPerLoadLevel;
    case Values::RelativeDrops: return kSavedRelativeDrops;
    }
    // Reached only for a value outside the enumerators, which yields no values.
    return 0;
}

}  // namespace interimkeys

}  // namespace calibdata
