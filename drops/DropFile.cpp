/*
 * Turns one drop's record into its drop file's text and writes it to the interim calibration
 * folder. SaveDropFile takes the name from DropFileName, makes sure the folder exists, and renders
 * the text into a thread-local buffer that is reused from drop to drop. It then hands the text to
 * plat::writeFileAtomic, and any failure on the way comes back as a DropFileError. dropFileText
 * checks the sample count and picks the load cell or accelerometer layout. Both layouts open with
 * the same identity lines and end with one row per sample, whose first columns come from
 * sampleRow.
 */
#include "drops/DropFile.h"

#include "acquisition/SimulationFiles.h"
#include "calibdata/InterimCal.h"
#include "drops/PulseAnalysis.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>

namespace drops {

namespace {

using plat::kCrLf;
constexpr const char* kMicro = "\xB5";    // µ in Windows-1252
constexpr const char* kSquared = "\xB2";  // ²

// The samples' columns: "0.0000E+00", and "0.0000000E+00" for the loads.
constexpr int kSampleDecimals = 4;
constexpr int kLoadDecimals = 7;
constexpr std::string_view kComma = ",";

// The sample's time in seconds, the sample interval taken in single precision.
double sampleTime(std::int32_t i) { return static_cast<double>(i) * kSampleInterval; }

// The whole file is printed into one PrintLine, line after line: the rows go straight into
// the file's text, which has room for them from the start.
plat::PrintLine& fileLine(plat::PrintLine& out, std::string_view text) { return out.text(text).endLine(); }

// Bytes of a sample row, at most; a record's file is its rows and a few lines more.
constexpr std::size_t kRowBytes = 104;
// A negative SampleCount counts as 0, so the reservation is never below 50 rows; SampleCount 9999
// reserves (9999 + 50) × 104 = 1,045,096 bytes.
std::size_t expectedBytes(const calibdata::CalibState& s) {
    return (static_cast<std::size_t>(std::max(s.SampleCount, 0)) + 50) * kRowBytes;
}

// The columns both files' rows begin with: sample number, time and volts.
plat::PrintLine& sampleRow(plat::PrintLine& out, const calibdata::CalibState& s, std::int32_t i) {
    // Sample numbers are 1-based, so index 0 prints as "1,". One byte of the buffer is kept free
    // for the comma written after the digits.
    char number[16];
    char* end = std::to_chars(number, number + sizeof number - 1, i + 1).ptr;
    *end++ = ',';
    out.text(std::string_view(number, static_cast<std::size_t>(end - number)));
    // Time and volts both go in scientific form with four decimals, each followed by a comma, so
    // every row continues with further columns.
    out.tab(9).scientific(sampleTime(i), kSampleDecimals).text(kComma);
    out.tab(22).scientific(s.CapturedVolts(i), kSampleDecimals).text(kComma);
    return out;
}

// The value goes through PrintLine::number, so its format is the printer's own rather than a fixed
// pattern.
void labelled(plat::PrintLine& out, const char* label, double value) { out.text(label).number(value).endLine(); }

// Lines 1 to 9: the title, the FWD, the center and the file's own name.
void identity(plat::PrintLine& out, const char* title, const calibdata::CalibState& s, const plat::DateTime& now,
              const std::string& fileName) {
    // The first nine lines are the title, owner, FWD name, serial, date with time, center code,
    // center, a blank line and the file's name.
    fileLine(out, title);
    fileLine(out.text("FWD Owner = "), s.DeviceOwner);
    fileLine(out.text("FWD Name = "), s.DeviceDesignationName);
    fileLine(out.text("FWD Serial Number = "), s.DeviceSerialNumber);
    // Date and time share one line: the date and ", " are written without ending the line, and
    // fileLine adds the time and ends it.
    out.text("Date & Time = ").text(plat::Format(now, "dd-mmm-yyyy")).text(", ");
    fileLine(out, plat::Format(now, "hh:mm:ss"));
    fileLine(out.text("FWD Calibration Center Code = "), std::to_string(s.CalCenterIDCode));
    fileLine(out.text("FWD Calibration Center = "), s.CalibrationCenter);
    fileLine(out, "");
    fileLine(out, fileName);
}

// `room` is moved into the printer, so text left in a buffer the caller passes in is overwritten
// in that buffer's capacity rather than in a new one.
std::string accelerometerFile(const calibdata::CalibState& s, const DropRecord& r, const plat::DateTime& now,
                              const std::string& fileName, std::string room) {
    plat::PrintLine out(std::move(room));
    out.reserve(expectedBytes(s));
    identity(out, "Sensor Reference Calibration", s, now, fileName);
    fileLine(out.text("Accelerometer Serial Number = "), s.AccelerometerSerialNumber);
    fileLine(out.text("Accelerometer Reference Calibration Date = "), plat::FormatShortDate(s.AccelReferenceCalibrationDate));
    labelled(out, "Cert. +G DC (V)=", s.AccelRefPlus1GDC);
    labelled(out, "Cert. -G DC (V)=", s.AccelRefMinus1GDC);
    // The four coefficients B, A1, A2 and A3 share one line, separated by zone(); only the last
    // one ends the line.
    out.text("B(g) = ").number(s.AccelRefCalibrationCoefficients(0)).zone();
    out.text("A1(g/V) = ").number(s.AccelRefCalibrationCoefficients(1)).zone();
    out.text("A2(g/V^2) = ").number(s.AccelRefCalibrationCoefficients(2)).zone();
    out.text("A3(g/V^3) = ").number(s.AccelRefCalibrationCoefficients(3)).endLine();
    out.text("Accelerometer Daily Calibration Date and Time = ").text(plat::Format(s.AccelDailyCalibrationDate, "dd-mmm-yyyy"));
    fileLine(out.text(" "), plat::Format(s.AccelDailyCalibrationTime, "hh:mm:ss"));
    labelled(out, "Daily +G DC (V)=", s.AccelDailyCalibrationPlus1GVoltage);
    labelled(out, "Daily -G DC (V)=", s.AccelDailyCalibrationMinus1GVoltage);
    fileLine(out, "");
    labelled(out, "Peak Value (mils) = ", r.PeakEnglish);
    labelled(out, "Peak Value (microns) = ", r.PeakMetric);
    labelled(out, "Trigger Reading = ", r.PulseStartIndex);
    // DropTimeStamps(1) is printed as the trigger data's stamp and DropTimeStamps(0) further down
    // as the initial burst's.
    fileLine(out.text("Trigger Data TimeStamp = "), plat::Format(r.DropTimeStamps(1), "hh:mm:ss"));
    labelled(out, "Velocity Fulcrum Reading = ", r.VelocityFulcrum);
    labelled(out, "Defelection Fulcrum Reading = ", r.DeflectionFulcrum);
    labelled(out, "Start Pulse Reading = ", r.PulseStartIndex);
    // PeakIndex is 0-based while the rows are numbered from 1, so a PeakIndex of 1500 is printed
    // as 1501 to match its row.
    labelled(out, "Peak Sample Number = ", static_cast<double>(r.PeakIndex) + 1);
    labelled(out, "Pulse Rise Time (mSec) = ", r.RiseTime);
    fileLine(out, "");
    labelled(out, "Initial Burst Average (volts) = ", s.InitialBurst(0));
    labelled(out, "Initial Burst Std.Dev (volts) = ", s.InitialBurst(1));
    fileLine(out.text("Initial Burst TimeStamp = "), plat::Format(r.DropTimeStamps(0), "hh:mm:ss"));
    // The absolute acceleration is fixed to six decimals, unlike the burst's mean and deviation
    // above, which go through number.
    fileLine(out.text("Initial Burst Abs.Acceleration (g) = "), plat::Format(s.InitialBurst(2), "0.000000"));
    fileLine(out.text("Average Accel 25 mSec prior to fulcrum (g) = "), plat::Format(r.InitialZeroLevel, "0.000000"));
    fileLine(out, "");
    out.text("Sample,").tab(10).text("Time(sec),").tab(22).text("Volts,").tab(30).text("Acceleration(g),");
    out.tab(47).text("Rel.Accel.(").text(kMicro).text("/sec").text(kSquared).text("),");
    out.tab(67).text("Velocity(").text(kMicro).text("/sec),");
    fileLine(out.tab(85).text("Displacement(").text(kMicro), ")");
    // The loop runs from 0 to SampleCount inclusive, giving SampleCount + 1 rows; dropFileText has
    // already bounded SampleCount by kLastSampleIndex.
    for (std::int32_t i = 0; i <= s.SampleCount; ++i) {
        sampleRow(out, s, i);
        out.tab(36).scientific(r.AccelerationG(i), kSampleDecimals).text(kComma);
        out.tab(53).scientific(r.RelativeAcceleration(i), kSampleDecimals);
        // Rows 0 and 1 end after the relative acceleration; the velocity and displacement columns
        // start at the third row.
        if (i >= 2) {
            out.text(kComma).tab(70).scientific(r.Velocity(i), kSampleDecimals).text(kComma);
            out.tab(86).scientific(r.Deflection(i), kSampleDecimals);
        }
        out.endLine();
    }
    return out.take();
}

std::string loadCellFile(const calibdata::CalibState& s, const DropRecord& r, const plat::DateTime& now,
                         const std::string& fileName, std::string room) {
    plat::PrintLine out(std::move(room));
    out.reserve(expectedBytes(s));
    identity(out, "Load Cell Calibration", s, now, fileName);
    fileLine(out.text("Reference Load Cell = "), s.ReferenceLoadCellName);
    fileLine(out.text("Reference Load Cell Calibration Date = "), plat::FormatShortDate(s.ReferenceLoadCellCalibrationDate));
    fileLine(out.text("Reference Load Cell Calibration Units = "), s.ReferenceLoadCellUnits);
    fileLine(out.text("Reference Load Cell Gain = "), s.ReferenceLoadCellGain);
    out.text("Reference Load Cell Calibration Coefficients = ");
    // The first four load cell coefficients go through plat::CStr, each followed by ", ", and the
    // fifth goes through number and ends the line.
    for (int k = 0; k <= 3; ++k) out.text(plat::CStr(s.ReferenceLoadCellCalibrationCoefficients(k))).text(", ");
    out.number(s.ReferenceLoadCellCalibrationCoefficients(4)).endLine();
    fileLine(out, "");
    labelled(out, "Peak Value (pounds) = ", r.PeakEnglish);
    labelled(out, "Peak Value (kN) = ", r.PeakMetric);
    labelled(out, "End of Zero Period Reading Number = ", r.NoiseWindowEnd);
    labelled(out, "Start Pulse Reading Number = ", r.PulseStartIndex);
    labelled(out, "Peak Reading Number = ", static_cast<double>(r.PeakIndex) + 1);
    fileLine(out.text("Pulse Rise Time (mSec) = "), plat::Format(r.RiseTime, "#0.0"));
    // The multiplier the drop was analysed with: a replayed drop keeps its own.
    const double shunt = r.ShuntMultiplier > 0 ? r.ShuntMultiplier : s.ShuntCalibrationMultiplier;
    // A record multiplier of 0 or less counts as none, so the state's multiplier is printed
    // instead, with three decimals.
    fileLine(out.text("Daily Shunt Multiplier = "), plat::Format(shunt, "0.000"));
    fileLine(out, "");
    out.text("Sample,").tab(10).text("Time (sec),").tab(22).text("Volts,").tab(36).text("Total Load (lbs),");
    fileLine(out.tab(53), "Zeroed Load (lbs)");
    for (std::int32_t i = 0; i <= s.SampleCount; ++i) {
        sampleRow(out, s, i);
        // In a load cell record, the Velocity and Deflection arrays hold what the header calls the
        // total and the zeroed load, printed with seven decimals.
        out.tab(36).scientific(r.Velocity(i), kLoadDecimals).text(kComma);
        out.tab(53).scientific(r.Deflection(i), kLoadDecimals).endLine();
    }
    return out.take();
}

// The file's text, written into `room`.
std::string dropFileText(const calibdata::CalibState& s, const DropRecord& r, const plat::DateTime& now,
                         const std::string& name, std::string room) {
    // A SampleCount outside 0 to kLastSampleIndex stops the file before any text is built; -1, for
    // example, gives "sample count -1" in the error.
    if (s.SampleCount < 0 || s.SampleCount > kLastSampleIndex)
        throw DropFileError(name, "The record holds no samples (sample count " + std::to_string(s.SampleCount) + ").");
    // Every procedure other than LoadCell gets the accelerometer layout.
    return s.CurrentProcedure == calibdata::ProcedureCode::LoadCell ? loadCellFile(s, r, now, name, std::move(room))
                                                                    : accelerometerFile(s, r, now, name, std::move(room));
}

}  // namespace

// The message is the fixed prefix, the path, a CR LF and then the cause; path and cause are also
// kept apart for callers.
DropFileError::DropFileError(std::filesystem::path path, const std::string& cause)
    : std::runtime_error("The drop file could not be written: " + path.string() + kCrLf + cause),
      path_(std::move(path)), cause_(cause) {}

std::string DropFileName(const calibdata::CalibState& s) {
    // Procedures other than LoadCell are named as SensorReference, which matches the two layouts
    // dropFileText chooses between.
    const std::int32_t procedure = s.CurrentProcedure == calibdata::ProcedureCode::LoadCell
                                       ? calibdata::ProcedureCode::LoadCell
                                       : calibdata::ProcedureCode::SensorReference;
    return *acq::StoredDropFileName(procedure, s.RefTrials, s.LoadCellRefTrials, false, s.CurrentLoadLevel,
                                    s.CurrentDrop);
}

std::string DropFileText(const calibdata::CalibState& s, const DropRecord& r, const plat::DateTime& now) {
    // The empty room means each call builds its text in a fresh buffer, unlike SaveDropFile, which
    // reuses one.
    return dropFileText(s, r, now, DropFileName(s), {});
}

std::filesystem::path SaveDropFile(const calibdata::CalibState& s, const DropRecord& r, const plat::DateTime& now) {
    const std::string name = DropFileName(s);
    std::filesystem::path folder;
    // InterimFolderPath's exceptions are rewrapped with only the file's name, since there is no
    // folder to join it to yet.
    try {
        folder = InterimFolderPath(s);
    } catch (const std::exception& e) {
        throw DropFileError(name, e.what());
    }
    std::filesystem::path path = folder / name;
    std::error_code ec;
    // The error_code overloads report failures through ec instead of throwing; only a failed
    // create_directories becomes a DropFileError naming the folder.
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) throw DropFileError(path, "The folder " + folder.string() + " could not be created: " + ec.message());
    }
    path = plat::resolveNoCase(folder, name);
    // Every drop's file is written in the room of the one before: a file of a megabyte or
    // more, a drop after another, is not allocated and given back each time.
    thread_local std::string text;
    // The buffer is moved into dropFileText and its result is assigned back, so its capacity
    // carries over to the next drop on this thread.
    text = dropFileText(s, r, now, name, std::move(text));
    try {
        // A failure to write is rethrown as a DropFileError with the full path and the original
        // message as its cause.
        plat::writeFileAtomic(path, text);
    } catch (const std::exception& e) {
        throw DropFileError(path, e.what());
    }
    return path;
}

}  // namespace drops
