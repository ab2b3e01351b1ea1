#pragma once
// The names the page headers give the procedures (the header's procedure line), one
// spelling for every page that starts, resumes or shows one.
namespace calibdata::ProcedureName {

inline constexpr const char* Flip = "Flip Calibration of Accelerometer";
inline constexpr const char* SensorReference = "FWD Deflection Sensor Calibration";
inline constexpr const char* LoadCell = "FWD Load Cell Calibration";
inline constexpr const char* TriggerLevel = "Determine Accelerometer Trigger Level";
inline constexpr const char* NumberOfDrops = "Determine Minimum Number of Drops Per Load Level";
// The views of a finished or reviewed calibration: the results page's summary and the
// certificate page.
inline constexpr const char* Summary = "FWD Calibration Summary";
inline constexpr const char* Certificate = "FWD Calibration Certificate";

// The setup page runs no procedure: its header names the section it shows, as its page
// button does.
inline constexpr const char* SetupCalCenter = "Calibration Center Information";
inline constexpr const char* SetupFWD = "FWD Information";
inline constexpr const char* SetupSequence = "Calibration Triggers & Sequence";
inline constexpr const char* SetupDataAcq = "Data Acquisition";

// The field relative page before a type is chosen names the choice it shows, as its frame
// does; a chosen type names its trial.
inline constexpr const char* FieldType = "Choose Monthly Calibration Type";

}  // namespace calibdata::ProcedureName
