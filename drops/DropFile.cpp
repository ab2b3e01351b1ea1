#include "drops/DropFile.h"

#include "acquisition/SimulationFiles.h"
#include "calibdata/InterimCal.h"
#include "drops/PulseAnalysis.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/LineEnd.h"

#include <algorithm>
#include <system_error>

namespace drops {

namespace {

using plat::kCrLf;
constexpr const char* kMicro = "\xB5";    // µ in Windows-1252
constexpr const char* kSquared = "\xB2";  // ²

std::string sci(double v) { return plat::Format(v, "0.0000E+00"); }
std::string sci7(double v) { return plat::Format(v, "0.0000000E+00"); }

// The sample's time in seconds, the sample interval taken in single precision.
double sampleTime(std::int32_t i) { return static_cast<double>(i) * kSampleInterval; }

class Lines {
public:
    // The rows of a record make a file of about this many bytes: room for them at once.
    explicit Lines(std::size_t expected) { text_.reserve(expected); }
    Lines& operator<<(const std::string& line) {
        text_ += line;
        text_ += kCrLf;
        return *this;
    }
    Lines& operator<<(const plat::PrintLine& line) { return *this << line.str(); }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// Bytes of a sample row, at most; a record's file is its rows and a few lines more.
constexpr std::size_t kRowBytes = 104;
std::size_t expectedBytes(const calibdata::CalibState& s) {
    return (static_cast<std::size_t>(std::max(s.SampleCount, 0)) + 50) * kRowBytes;
}

// The columns both files' rows begin with: sample number, time and volts. `row` is
// emptied first (one line serves every row of a file).
plat::PrintLine& sampleRow(plat::PrintLine& row, const calibdata::CalibState& s, std::int32_t i) {
    row.clear();
    row.text(std::to_string(i + 1) + ",").tab(9).text(sci(sampleTime(i)) + ",");
    row.tab(22).text(sci(s.CapturedVolts(i)) + ",");
    return row;
}

plat::PrintLine labelled(const char* label, double value) {
    plat::PrintLine l;
    l.text(label).number(value);
    return l;
}

// Lines 1 to 9: the title, the FWD, the center and the file's own name.
void identity(Lines& out, const char* title, const calibdata::CalibState& s, const plat::DateTime& now,
              const std::string& fileName) {
    out << title;
    out << "FWD Owner = " + s.DeviceOwner;
    out << "FWD Name = " + s.DeviceDesignationName;
    out << "FWD Serial Number = " + s.DeviceSerialNumber;
    out << "Date & Time = " + plat::Format(now, "dd-mmm-yyyy") + ", " + plat::Format(now, "hh:mm:ss");
    out << "FWD Calibration Center Code = " + std::to_string(s.CalCenterIDCode);
    out << "FWD Calibration Center = " + s.CalibrationCenter;
    out << "";
    out << fileName;
}

std::string accelerometerFile(const calibdata::CalibState& s, const DropRecord& r, const plat::DateTime& now,
                              const std::string& fileName) {
    Lines out(expectedBytes(s));
    identity(out, "Sensor Reference Calibration", s, now, fileName);
    out << "Accelerometer Serial Number = " + s.AccelerometerSerialNumber;
    out << "Accelerometer Reference Calibration Date = " + plat::FormatShortDate(s.AccelReferenceCalibrationDate);
    out << labelled("Cert. +G DC (V)=", s.AccelRefPlus1GDC);
    out << labelled("Cert. -G DC (V)=", s.AccelRefMinus1GDC);
    plat::PrintLine cubic;
    cubic.text("B(g) = ").number(s.AccelRefCalibrationCoefficients(0)).zone();
    cubic.text("A1(g/V) = ").number(s.AccelRefCalibrationCoefficients(1)).zone();
    cubic.text("A2(g/V^2) = ").number(s.AccelRefCalibrationCoefficients(2)).zone();
    cubic.text("A3(g/V^3) = ").number(s.AccelRefCalibrationCoefficients(3));
    out << cubic;
    out << "Accelerometer Daily Calibration Date and Time = " + plat::Format(s.AccelDailyCalibrationDate, "dd-mmm-yyyy") +
               " " + plat::Format(s.AccelDailyCalibrationTime, "hh:mm:ss");
    out << labelled("Daily +G DC (V)=", s.AccelDailyCalibrationPlus1GVoltage);
    out << labelled("Daily -G DC (V)=", s.AccelDailyCalibrationMinus1GVoltage);
    out << "";
    out << labelled("Peak Value (mils) = ", r.PeakEnglish);
    out << labelled("Peak Value (microns) = ", r.PeakMetric);
    out << labelled("Trigger Reading = ", r.PulseStartIndex);
    out << "Trigger Data TimeStamp = " + plat::Format(r.DropTimeStamps(1), "hh:mm:ss");
    out << labelled("Velocity Fulcrum Reading = ", r.VelocityFulcrum);
    out << labelled("Defelection Fulcrum Reading = ", r.DeflectionFulcrum);
    out << labelled("Start Pulse Reading = ", r.PulseStartIndex);
    out << labelled("Peak Sample Number = ", static_cast<double>(r.PeakIndex) + 1);
    out << labelled("Pulse Rise Time (mSec) = ", r.RiseTime);
    out << "";
    out << labelled("Initial Burst Average (volts) = ", s.InitialBurst(0));
    out << labelled("Initial Burst Std.Dev (volts) = ", s.InitialBurst(1));
    out << "Initial Burst TimeStamp = " + plat::Format(r.DropTimeStamps(0), "hh:mm:ss");
    out << "Initial Burst Abs.Acceleration (g) = " + plat::Format(s.InitialBurst(2), "0.000000");
    out << "Average Accel 25 mSec prior to fulcrum (g) = " + plat::Format(r.InitialZeroLevel, "0.000000");
    out << "";
    plat::PrintLine header;
    header.text("Sample,").tab(10).text("Time(sec),").tab(22).text("Volts,").tab(30).text("Acceleration(g),");
    header.tab(47).text(std::string("Rel.Accel.(") + kMicro + "/sec" + kSquared + "),");
    header.tab(67).text(std::string("Velocity(") + kMicro + "/sec),");
    header.tab(85).text(std::string("Displacement(") + kMicro + ")");
    out << header;
    plat::PrintLine row;
    for (std::int32_t i = 0; i <= s.SampleCount; ++i) {
        sampleRow(row, s, i);
        row.tab(36).text(sci(r.AccelerationG(i)) + ",");
        row.tab(53).text(sci(r.RelativeAcceleration(i)));
        if (i >= 2) {
            row.text(",").tab(70).text(sci(r.Velocity(i)) + ",");
            row.tab(86).text(sci(r.Deflection(i)));
        }
        out << row;
    }
    return out.take();
}

std::string loadCellFile(const calibdata::CalibState& s, const DropRecord& r, const plat::DateTime& now,
                         const std::string& fileName) {
    Lines out(expectedBytes(s));
    identity(out, "Load Cell Calibration", s, now, fileName);
    out << "Reference Load Cell = " + s.ReferenceLoadCellName;
    out << "Reference Load Cell Calibration Date = " + plat::FormatShortDate(s.ReferenceLoadCellCalibrationDate);
    out << "Reference Load Cell Calibration Units = " + s.ReferenceLoadCellUnits;
    out << "Reference Load Cell Gain = " + s.ReferenceLoadCellGain;
    plat::PrintLine coefficients;
    coefficients.text("Reference Load Cell Calibration Coefficients = ");
    for (int k = 0; k <= 3; ++k) coefficients.text(plat::CStr(s.ReferenceLoadCellCalibrationCoefficients(k)) + ", ");
    coefficients.number(s.ReferenceLoadCellCalibrationCoefficients(4));
    out << coefficients;
    out << "";
    out << labelled("Peak Value (pounds) = ", r.PeakEnglish);
    out << labelled("Peak Value (kN) = ", r.PeakMetric);
    out << labelled("End of Zero Period Reading Number = ", r.NoiseWindowEnd);
    out << labelled("Start Pulse Reading Number = ", r.PulseStartIndex);
    out << labelled("Peak Reading Number = ", static_cast<double>(r.PeakIndex) + 1);
    out << "Pulse Rise Time (mSec) = " + plat::Format(r.RiseTime, "#0.0");
    // The multiplier the drop was analysed with: a replayed drop keeps its own.
    const double shunt = r.ShuntMultiplier > 0 ? r.ShuntMultiplier : s.ShuntCalibrationMultiplier;
    out << "Daily Shunt Multiplier = " + plat::Format(shunt, "0.000");
    out << "";
    plat::PrintLine header;
    header.text("Sample,").tab(10).text("Time (sec),").tab(22).text("Volts,").tab(36).text("Total Load (lbs),");
    header.tab(53).text("Zeroed Load (lbs)");
    out << header;
    plat::PrintLine row;
    for (std::int32_t i = 0; i <= s.SampleCount; ++i) {
        sampleRow(row, s, i);
        row.tab(36).text(sci7(r.Velocity(i)) + ",");
        row.tab(53).text(sci7(r.Deflection(i)));
        out << row;
    }
    return out.take();
}

}  // namespace

DropFileError::DropFileError(std::filesystem::path path, const std::string& cause)
    : std::runtime_error("The drop file could not be written: " + path.string() + kCrLf + cause),
      path_(std::move(path)), cause_(cause) {}

std::string DropFileName(const calibdata::CalibState& s) {
    const std::int32_t procedure = s.CurrentProcedure == calibdata::ProcedureCode::LoadCell
                                       ? calibdata::ProcedureCode::LoadCell
                                       : calibdata::ProcedureCode::SensorReference;
    return *acq::StoredDropFileName(procedure, s.RefTrials, s.LoadCellRefTrials, false, s.CurrentLoadLevel,
                                    s.CurrentDrop);
}

std::string DropFileText(const calibdata::CalibState& s, const DropRecord& r, const plat::DateTime& now) {
    const std::string name = DropFileName(s);
    if (s.SampleCount < 0 || s.SampleCount > kLastSampleIndex)
        throw DropFileError(name, "The record holds no samples (sample count " + std::to_string(s.SampleCount) + ").");
    return s.CurrentProcedure == calibdata::ProcedureCode::LoadCell ? loadCellFile(s, r, now, name)
                                                         : accelerometerFile(s, r, now, name);
}

std::filesystem::path SaveDropFile(const calibdata::CalibState& s, const DropRecord& r, const plat::DateTime& now) {
    const std::string name = DropFileName(s);
    std::filesystem::path folder;
    try {
        folder = InterimFolderPath(s);
    } catch (const std::exception& e) {
        throw DropFileError(name, e.what());
    }
    std::filesystem::path path = folder / name;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) throw DropFileError(path, "The folder " + folder.string() + " could not be created: " + ec.message());
    }
    path = plat::resolveNoCase(folder, name);
    const std::string text = DropFileText(s, r, now);
    try {
        plat::writeFileAtomic(path, text);
    } catch (const std::exception& e) {
        throw DropFileError(path, e.what());
    }
    return path;
}

}  // namespace drops
