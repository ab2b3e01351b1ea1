#pragma once
// The calibration's shared state: the counters, flags and records that the pages share.
// One object per run (tests build a fresh one) and passed by reference to the routines
// that read or change it; there are no accessors, pages read and write the members
// directly by their names.
//
// A fresh object holds the empty values (zero, empty text, false, no folder). Start-up
// then sets EnglishUnits true, NumberOfDeflectionSensors 7, ReviewMode from the board
// search, SetupPending true, the program folder and the help file.
//
// Every array is bounds-checked (calibdata/CheckedArray.h): an index outside the bounds
// throws IndexOutOfRange naming the array and the index, and writes nothing. The object
// is large (the captured block alone is 15001 floats): hold it on the heap.
#include "calibdata/CheckedArray.h"
#include "calibdata/ErrArg.h"
#include "calibdata/Records.h"
#include "platform/DateTime.h"
#include "platform/OutOfLineMembers.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace calibdata {

// Procedure codes (CalibState::CurrentProcedure).
namespace ProcedureCode {
inline constexpr std::int32_t None = 0;                   // the main menu page
inline constexpr std::int32_t Setup = 1;                  // center, FWD, channels, trigger levels, test sequence
inline constexpr std::int32_t FlipCalibration = 3;        // daily flip calibration of the reference accelerometer
inline constexpr std::int32_t SensorReference = 4;        // reference calibration of the deflection sensors
inline constexpr std::int32_t LoadCell = 5;               // load cell calibration
inline constexpr std::int32_t MonthlyRelative = 6;        // monthly relative calibration in the field
inline constexpr std::int32_t ReplaceSensorRelative = 7;  // field relative calibration after a sensor was replaced
inline constexpr std::int32_t TriggerLevel = 8;           // determination of the accelerometer trigger level
inline constexpr std::int32_t NumberOfDrops = 9;          // determination of the number of drops per load level
inline constexpr std::int32_t Results = 10;               // results page
}  // namespace ProcedureCode

// Step codes (CalibState::CurrentProcStep): 10 * procedure + a step digit.
namespace StepCode {
inline constexpr std::int32_t SetupFromMenu = 10;          // setup opened from the main menu
inline constexpr std::int32_t SetupNewCalibration = 11;    // setup of a new calibration (also the return after a flip accepted during it)
inline constexpr std::int32_t SetupSequenceApproval = 15;  // trigger level determined, the test sequence awaits approval
inline constexpr std::int32_t FlipAsked = 31;              // flip calibration asked for (prerequisites to be met)
inline constexpr std::int32_t FlipPrerequisitesMet = 32;   // the flip sequence may run
inline constexpr std::int32_t FlipSequenceRun = 33;        // the flip sequence has run, its checks follow
inline constexpr std::int32_t FlipFinished = 39;           // flip calibration accepted or rejected
inline constexpr std::int32_t SensorRefStarted = 40;       // sensor reference calibration: prerequisite checklist
inline constexpr std::int32_t SensorRefNextTrial = 41;     // next sensor reference trial to be run
inline constexpr std::int32_t SensorRefDrops = 42;         // the drops of the sensor trial
inline constexpr std::int32_t SensorRefFWDData = 43;       // FWD data step of a sensor trial
inline constexpr std::int32_t SensorRefAccepted = 44;      // reference trials accepted: center relative calibration next
inline constexpr std::int32_t LoadCellAsked = 51;          // load cell calibration asked for (prerequisites to be met)
inline constexpr std::int32_t LoadCellDrops = 52;          // the drops of the load cell trial
inline constexpr std::int32_t LoadCellFWDData = 53;        // FWD data step of a load cell trial
inline constexpr std::int32_t MonthlySetup = 60;           // set-up of the next monthly field relative trial
inline constexpr std::int32_t MonthlyFurtherTrial = 61;    // a further monthly trial is needed
inline constexpr std::int32_t MonthlyTrialResults = 62;    // the monthly trial's plots are accepted: its results follow
inline constexpr std::int32_t MonthlyFinalResults = 63;    // the monthly trials agree: final results
inline constexpr std::int32_t MonthlyFinished = 69;        // monthly relative calibration finished
inline constexpr std::int32_t ReplaceSetup = 70;           // set-up of the next replace-a-sensor trial
inline constexpr std::int32_t ReplaceFurtherTrial = 71;    // a further replace-a-sensor trial is needed
inline constexpr std::int32_t ReplaceTrialResults = 72;    // the replace-a-sensor trial's plots are accepted
inline constexpr std::int32_t ReplaceFinalResults = 73;    // the replace-a-sensor trials agree: final results
inline constexpr std::int32_t ReplaceFinished = 79;        // replace-a-sensor relative calibration finished
inline constexpr std::int32_t TriggerAsked = 81;           // trigger level asked for (prerequisites to be met)
inline constexpr std::int32_t TriggerPrerequisitesMet = 82;
inline constexpr std::int32_t TriggerPage = 83;            // the determination page (after the flip calibration check)
inline constexpr std::int32_t DropsAsked = 91;             // number of drops asked for (prerequisites to be met)
inline constexpr std::int32_t DropsPrerequisitesMet = 92;
inline constexpr std::int32_t DropsPage = 93;              // the determination page
inline constexpr std::int32_t ResultsSummary = 101;        // results page: summary view
inline constexpr std::int32_t ResultsAccelerometer = 102;  // results page: accelerometer view
inline constexpr std::int32_t ResultsSensors = 103;        // results page: deflection sensor view
inline constexpr std::int32_t ResultsLoadCell = 104;       // results page: load cell view
}  // namespace StepCode

// Maker index of the FWD (CalibState::Manufacturer).
namespace ManufacturerCode {
inline constexpr std::int32_t Dynatest = 0;
inline constexpr std::int32_t CarlBro = 1;
inline constexpr std::int32_t JILS = 2;
inline constexpr std::int32_t KUAB = 3;
}  // namespace ManufacturerCode

// Bounds that every writer keeps within.
namespace CalibLimits {
inline constexpr int MaxTrials = 4;             // trials of each kind
inline constexpr int MaxSensors = 12;           // deflection sensors
inline constexpr int MaxReferenceDrops = 41;    // drops of a reference or load cell trial
inline constexpr int MaxRelativeDrops = 60;     // drops of a relative trial (5 per sensor in the field)
inline constexpr int MaxRelativeSets = 10;      // sets of a relative trial
inline constexpr int MaxLoadLevels = 5;         // load levels (drop heights)
inline constexpr int CommentLines = 10;         // CalibrationComment lines 0 to 9 are used
}  // namespace CalibLimits

struct CalibState {
    // ---- The program -------------------------------------------------------------
    // The folder the program runs from (interim files, center configuration, help file,
    // converter). The program gives it at start-up; tests give a temporary folder.
    std::filesystem::path ProgramFolder;
    // Where the program's own executables (the converter) stand; the missing-files message
    // names this folder when it is set, since that is where the operator must copy them.
    std::filesystem::path ExecutablesFolder;
    // The program's help file (ProgramFolder / "SkellmarHelp.hlp", set at start-up);
    // message boxes with a Help button use it.
    std::filesystem::path HelpFile;

    // ---- Records ------------------------------------------------------------------
    LoadCellRec LoadCell;  // the FWD's load cell and its trials
    // Element k is sensor k + 1; elements 0 to NumberOfDeflectionSensors - 1 are in use.
    CheckedArray<SensorRec, 0, 11, "SensorData"> SensorData;
    CheckedArray<TrialStatsRec, 0, 3, "RefTrialStats"> RefTrialStats;  // one per reference trial
    TrialStatsRec RefCal;  // statistics of the sensors' InterimGain values
    CheckedArray<RelTrialStatsRec, 0, 3, "RelTrialStats"> RelTrialStats;  // one per relative trial
    // The +1 g, -1 g and second +1 g readings of the daily flip calibration.
    FlipReadingRec AccelDailyPlus1G;
    FlipReadingRec AccelDailyMinus1G;
    FlipReadingRec AccelDailyFlipPlus1G;

    // ---- Counters and completion flags -------------------------------------------
    std::int16_t LoadCellRefTrials = 0;  // load cell trials held in LoadCell.Trial (0 to 4)
    std::int16_t RefTrials = 0;          // reference trials held in every sensor's RefTrial (0 to 4)
    std::int16_t RelTrials = 0;          // relative trials held in every sensor's RelTrial (0 to 4)
    bool LoadCellCalComplete = false;        // the load cell calibration was accepted
    bool LoadCellPassedAllCriteria = false;  // the load cell trials met every acceptance criterion
    bool SensorRefCalComplete = false;       // the sensors' reference calibration was accepted
    bool SensorRelCalComplete = false;       // the sensors' relative calibration was accepted
    bool RefCalCriteriaMet = false;          // the pairs of reference trials met the criteria
    bool RelCalCriteriaMet = false;          // the relative trials met the criteria
    bool CertificationComplete = false;      // the certificate was produced
    // A trial has its FWD data but is neither accepted nor rejected.
    bool FlagUnacceptedTrial = false;

    // ---- Calibration control ------------------------------------------------------
    std::int32_t CurrentProcedure = 0;  // ProcedureCode
    std::int32_t CurrentProcStep = 0;   // StepCode
    bool ReviewMode = false;            // no acquisition board: stored data are reviewed
    bool EnglishUnits = false;          // pound-force and mils rather than kN and microns
    std::int16_t NumberLoadLevels = 0;         // load levels of a trial: 3 or 4, at most 5
    std::int16_t NumberDropsPerLoadLevel = 0;  // drops per load level, 5 to 10
    std::int16_t NumberOfDeflectionSensors = 0;  // deflection sensors of the FWD, 6 to 12
    std::int16_t SensorStand = 0;              // stand sensor type: 0 geophone, 1 seismometer
    CheckedArray<std::string, 0, 10, "CalibrationComment"> CalibrationComment;  // lines 0 to 9 used
    // "InterimCal" + "yyyymmdd" [+ "-" + counter] + ".DDX", in the program folder.
    std::string InterimFileName;
    // InterimFileName without ".DDX"; also the interim folder under the program folder.
    std::string InterimBaseName;
    bool InterimOpen = false;         // interim files were found at start-up, or the calibration was saved
    bool InterimCalRestored = false;  // continued from a saved interim calibration, or review data restored
    bool SetupDone = false;           // the setup of the calibration is complete
    bool SetupPending = false;        // a new calibration is being set up
    // The full path of an interim calibration file whose restore failed part-way; empty
    // otherwise. While that file is there, saving refuses to overwrite it with the partial
    // state; a successful restore clears it (calibdata/InterimCal.h).
    std::string InterimRestoreFailedPath;
    // The interim file name StartNewCal gave the calibration in hand, until its first save;
    // empty otherwise. Pages write into that file and its folder before the first save (the
    // center keys, the FWD's copied files), yet such a calibration cannot be continued: when
    // the program ends while InterimFileName is still this name, its file and folder go.
    std::string UnsavedInterimFileName;
    // What the interim file at SensorAcceptanceFile holds of the sensors' acceptance, as the
    // last save wrote it or a continue checked its text: the results page asks this, not the
    // file again (calibdata/InterimCal.h, NoteInterimFileText). Another file, or none noted:
    // the file itself says.
    std::string SensorAcceptanceFile;
    bool SensorAcceptanceInFile = false;

    // ---- Acquisition, review and page state (not saved) ---------------------------
    CheckedArray<float, 0, 15000, "CapturedVolts"> CapturedVolts;  // the last captured block, volts
    // The index of the block's last sample: CapturedVolts(0) to CapturedVolts(SampleCount)
    // are the record. A value outside 0 to 15000 is a failed capture (no samples).
    std::int32_t SampleCount = 0;
    std::int16_t CurrentLoadLevel = 0;  // load level of the drop being captured, from 1
    std::int16_t CurrentDrop = 0;       // drop within that load level, from 1
    // Initial burst of a drop: 0 its mean and 1 its standard deviation in volts, 2 its
    // absolute acceleration in g.
    CheckedArray<double, 0, 2, "InitialBurst"> InitialBurst;
    bool DropReviewMode = false;         // a stored drop is being reviewed
    bool FWDDataStepActive = false;      // the FWD data step of a trial is active
    bool AcquisitionRunning = false;     // a board capture is running
    bool StopRequested = false;          // stop a running acquisition and the loops that poll it
    bool RemoteButtonLastState = false;  // previous state of the remote push button
    bool AccelConstantsComputed = false; // accelerometer constants computed for the current flip calibration
    bool DateTimeVerified = false;       // prerequisite items confirmed in this run
    bool SmoothingVerified = false;
    bool WarmedUp = false;
    bool AutoPrint = false;              // print reports as soon as they are written
    bool SequenceApproved = false;       // trigger levels and test sequence approved
    bool FieldRelativeMode = false;      // a field relative calibration is under way
    bool ReplaceSensorMode = false;      // the field relative calibration replaces one sensor
    // ---- FWD data step (not saved) ----------------------------------------------------
    // The sensor's regression plot was drawn in the current FWD data step (by sensor index).
    CheckedArray<bool, 0, 25, "PlotViewed"> PlotViewed;
    bool PlotsNotViewed = false;  // some plot of the current FWD data step was not drawn yet
    // Element 1 collects the standard-error notes of the reference trials; element 0 is the
    // status text of the results page.
    CheckedArray<std::string, 0, 3, "RefCalMessages"> RefCalMessages;
    // The converter link: the open dialog's filter, the chosen file's extension (as it was
    // chosen, without the dot) and the type code handed to the converter.
    std::string FWDFileFilter;
    std::string FWDDataFileExtension;
    std::int32_t ConverterFileTypeCode = 0;

    // "Device Calibration_" sections of the last PDDX file read that gave a count.
    std::int16_t NumberCalibrations = 0;

    // Values the prerequisite and drop pages set before they ask for a message.
    float SignalConditionerReading = 0;  // last signal-conditioner reading, volts
    float FirstCalReading = 0;           // first shunt-calibration reading, volts
    double NoiseLimit = 0;               // noise limit of the drop: pounds (load cell) or microns (sensor)
    // Rows 0 to 4 for load levels 1 to 5: column 0 mean, 1 standard deviation (2 and 3
    // the same for a second series).
    CheckedArray2<double, 0, 4, 0, 3, "LoadLevelStats"> LoadLevelStats;
    double MaxAcceleration = 0;  // largest value of the record: g (sensor drop) or peak load (load cell drop)
    double MinAcceleration = 0;  // smallest acceleration of the sensor drop, g
    // Peak of each drop of the trial being collected (mils or microns for a sensor trial,
    // pound-force or kN for a load cell trial), index (level - 1) * drops per level + drop - 1.
    CheckedArray<double, 0, 40, "RefPeaks"> RefPeaks;
    // The same drop saw excess noise in its zero period.
    CheckedArray<bool, 0, 40, "DropExcessNoise"> DropExcessNoise;
    std::int16_t TotalDrops = 0;  // drops of the trial being collected
    // A/D input channels; the setup page sets them when it loads.
    std::int16_t AccelChannel = 0;         // reference accelerometer
    std::int16_t LoadCellChannel = 0;      // reference load cell
    std::int16_t RemoteButtonChannel = 0;  // remote push button
    std::int16_t TempChannel = 0;          // temperature sensor (10 mV per degree Celsius)
    // The daily flip calibration's sequence is capturing: its captures trigger at once.
    // The flip page sets it while its sequence captures and clears it when the test stops.
    bool FlipCaptureRunning = false;
    // Signal-conditioner readings of the prerequisite page that passed, volts.
    double MeasuredUnbalancedZero = 0;
    double MeasuredPlusCalVoltage = 0;
    double MeasuredMinusCalVoltage = 0;

    // ---- Device identity and calibration folders ----------------------------------
    std::int32_t Manufacturer = 0;      // ManufacturerCode
    std::string DeviceOwner;            // the FWD's owner
    std::string DeviceSerialNumber;     // used in report and file names
    std::string DeviceDesignationName;  // FWD name
    std::string DeviceModelNumber;
    std::string OperatorName;           // the FWD's operator
    std::optional<std::filesystem::path> DeviceOwnerFolder;        // owner's folder in the calibration tree
    std::optional<std::filesystem::path> DeviceOwnerSNFolder;      // the FWD's folder below it
    std::optional<std::filesystem::path> DeviceOwnerSNDateFolder;  // this calibration's folder; none until results are accepted
    std::string LocationOfFWDDataTransfer;  // folder of the FWD's data files, ending in a separator
    std::string InterimCenterConfigPath;    // the center configuration copy in the interim folder

    // ---- Center configuration -----------------------------------------------------
    std::string PDDXVersionNumber;
    std::string DelimiterSymbol;
    std::string DecimalSymbol;
    std::string CalibrationCenter;
    std::int16_t CalCenterIDCode = 0;
    std::string CalibrationCenterOperator;
    std::string SignalConditionerSerialNumber;
    std::string AtoDBoardSerialNumber;
    std::string ReferenceLoadCellName;
    plat::DateTime ReferenceLoadCellCalibrationDate;
    double ReferenceLoadCellExcitationVolts = 0;
    std::string ReferenceLoadCellGain;          // amplifier gain setting
    double ReferenceLoadCellPlusVoltage = 0;    // shunt +CAL reading, volts
    double ReferenceLoadCellMinusVoltage = 0;   // shunt -CAL reading, volts
    double ReferenceLoadCellUnbalancedZero = 0; // volts
    std::string ReferenceLoadCellUnits;         // "pound-force" or a metric unit
    double ReferenceLoadCellSensitivity = 0;    // trigger level of load cell trials
    // Calibration polynomial; elements 0 to 4 are written and read.
    CheckedArray<double, 0, 5, "ReferenceLoadCellCalibrationCoefficients"> ReferenceLoadCellCalibrationCoefficients;
    double ShuntCalibrationMultiplier = 0;
    bool UseBCalPosition = false;  // shunt readings at CAL position B (+B/-B) rather than A
    std::string AccelerometerSerialNumber;
    std::string AccelerometerModelNumber;
    plat::DateTime AccelReferenceCalibrationDate;
    double AccelRefPlus1GDC = 0;   // certificate's DC output at +1 g, volts
    double AccelRefMinus1GDC = 0;  // certificate's DC output at -1 g, volts
    // Certificate cubic; elements 0 to 3 are written and read.
    CheckedArray<double, 0, 4, "AccelRefCalibrationCoefficients"> AccelRefCalibrationCoefficients;
    plat::DateTime AccelDailyCalibrationDate;
    plat::DateTime AccelDailyCalibrationTime;  // time of day; valid for 480 minutes
    std::string AccelDailyCalibrationTemperatureUnit;  // "Fahrenheit" or "Celsius"
    double AccelDailyCalibrationTemp = 0;
    double AccelExcitationVolts = 0;
    std::string AccelGain;
    double AccelNewSlopeFactor = 0;  // volts per g
    double AccelDailyCalibrationPlus1GVoltage = 0;
    double AccelDailyCalibrationMinus1GVoltage = 0;
    double AccelDailyCalibrationPlus1GFlipVoltage = 0;
    double AccelSensitivity = 0;  // trigger level of sensor trials, g

    // ---- Accelerometer correction (ComputeAccelFlipCalibration; not saved) ---------
    // From the certificate's +1 g and -1 g outputs (P, M), today's flip voltages (DP, DM)
    // and the certificate cubic p(v): every accelerometer sample v becomes
    // a = (v + InputOffsetAdj) * InputSlopeAdj, g = C3 a^3 + C2 a^2 + C1 a + C0.
    double CertStaticScaleFactor = 0;   // (P - M) / 2, volts
    double CertInterpZeroBias = 0;      // (M + P) / 2, volts
    double DailyStaticScaleFactor = 0;  // (DP - DM) / 2, volts
    double DailyInterpZeroBias = 0;     // (DM + DP) / 2, volts
    double InputSlopeAdj = 0;           // CertStaticScaleFactor / DailyStaticScaleFactor
    double InputOffsetAdj = 0;          // volts
    double OutputSlopeAdj = 0;          // 2 / (p(P) - p(M))
    double OutputOffsetAdj = 0;         // g
    double AdjCoefficientC0 = 0;        // g
    double AdjCoefficientC1 = 0;        // g/V
    double AdjCoefficientC2 = 0;        // g/V^2
    double AdjCoefficientC3 = 0;        // g/V^3

    // ---- Numbered messages --------------------------------------------------------
    std::int16_t ErrMsgNumber = 0;  // number of the message built last
    std::string ErrMsgTitle;        // its title
    std::string ErrMsgText;         // its text, lines separated by CR LF
    CheckedArray<ErrArg, 1, 5, "ErrArgs"> ErrArgs;  // arguments a caller fills before asking

    // ---- Results page ---------------------------------------------------------------
    std::string LoadCellMessage;  // the load cell verdict the certificate prints
    std::string RelCalMessage;    // the relative calibration verdict the certificate prints
    // Per sensor: 1 final gain within its range, 2 out of range but its change within 1 %,
    // 3 both failed. Only the last evaluation of the sensor view matters.
    CheckedArray<std::int16_t, 0, 11, "FinalCriteriaStatus"> FinalCriteriaStatus;
    // The trials chosen for deletion by the last confirmation of each kind.
    CheckedArray<bool, 0, 3, "LoadCellTrialToDelete"> LoadCellTrialToDelete;
    CheckedArray<bool, 0, 3, "RefTrialToDelete"> RefTrialToDelete;
    CheckedArray<bool, 0, 3, "RelTrialToDelete"> RelTrialToDelete;
    // The relative calibration's acceptance as the interim file keeps it: the date
    // ("dd-mmm-yyyy") and the final gains ("0.00000000" joined by ", "); empty until the
    // relative calibration is accepted.
    std::string NewSensorCalibrationCenterDate;
    std::string NewSensorCalibrationCenterGain;
    // The day the load cell calibration was accepted; the default date until then (and in
    // an interim calibration restored from a file, which does not keep it).
    plat::DateTime LoadCellAcceptedDate;
    // The FWD sensors' last calibration at a center, as the setup page holds it.
    plat::DateTime SensorCalibrationDate;
    // ---- Setup wizard (set by the setup page and the trigger-level page) --------------
    bool TriggerDetermined = false;   // the accelerometer trigger level was accepted during this setup
    bool LoadCellOnly = false;        // a load-cell-only calibration was chosen
    // The interim calibration in the FWD data folder was written by a program of major
    // version 2 or later (set by the center configuration reading).
    bool InterimCalVersion2 = false;
    // ---- Field relative calibration (not saved) -------------------------------------
    // Standard deviation of the replaced sensor's relative trial gains (from three trials on).
    double ReplacementGainStdDev = 0;
    // The chosen FWD data file of the field trial: its folder (with the last "/"), base
    // name and extension (up to three characters); the reports are written beside it.
    std::string FieldDataFolder;
    std::string FieldDataBaseName;
    std::string FieldDataExtension;

    // The special members and the comparison are compiled once, in CalibState.cpp
    // (platform/OutOfLineMembers.h): inline, they were generated again in every unit that
    // made, copied or compared one.
    SKM_OUT_OF_LINE_MEMBERS(CalibState);

    bool operator==(const CalibState&) const;
};

}  // namespace calibdata
