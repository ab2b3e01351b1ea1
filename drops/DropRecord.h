#pragma once
// The record of the last captured drop and the results of its analysis: what the drop
// page, the trigger page, the plots and the drop file writer share. The program makes one
// (beside the acquisition front) and hands it to the pages that use it; tests make their
// own. It is large (seven arrays of 15001 doubles): hold it on the heap.
//
// Every array is bounds-checked like the calibration state's: an index outside 0 to 15000
// throws IndexOutOfRange and writes nothing. The analyses check their indexes before they
// read, so that a bad record takes their failure path instead.
//
// For a load cell drop RelativeAccelerationG holds the shunt-corrected volts, Velocity the
// total load and Deflection the zeroed load (pound-force); ShuntMultiplier the multiplier
// that corrected them.
#include "calibdata/CheckedArray.h"
#include "platform/DateTime.h"
#include "platform/OutOfLineMembers.h"

#include <cstdint>
#include <string>

namespace drops {

// Samples per second of every capture, and the highest index of a record.
inline constexpr double kSampleRate = 15000.0;
inline constexpr std::int32_t kLastSampleIndex = 15000;

template <calibdata::ArrayName Name>
using SampleArray = calibdata::CheckedArray<double, 0, kLastSampleIndex, Name>;

struct DropRecord {
    // ---- The record (one element per sample) ---------------------------------------
    SampleArray<"AccelerationG"> AccelerationG;                  // g
    SampleArray<"StdDevShort"> StdDevShort;                      // over the 25 samples ending here, g
    SampleArray<"StdDevLong"> StdDevLong;                        // over the 100 samples ending here, g
    SampleArray<"RelativeAcceleration"> RelativeAcceleration;    // micrometres per second squared
    SampleArray<"RelativeAccelerationG"> RelativeAccelerationG;  // g less the zero level
    SampleArray<"Velocity"> Velocity;                            // micrometres per second
    SampleArray<"Deflection"> Deflection;                        // micrometres, downwards positive

    // ---- The capture and its trigger ------------------------------------------------
    // 0: when the initial burst was taken, 1: when the armed capture started.
    calibdata::CheckedArray<plat::DateTime, 0, 1, "DropTimeStamps"> DropTimeStamps;
    double TriggerLevel = 0;    // accelerometer: half width of the band around 1 g; load cell: load threshold
    double TriggerUpper = 0;    // 1 + TriggerLevel
    double TriggerLower = 0;    // 1 - TriggerLevel
    std::int32_t TriggerCount = 0;  // consecutive samples that met the trigger condition
    bool InitialBurstCapture = false;  // the initial burst is being captured: trigger at once
    bool ExcessNoise = false;          // the zero period holds more noise than NoiseLimit
    std::int16_t NoiseWindowStart = 0;  // first and last sample of the zero period tested for noise
    std::int16_t NoiseWindowEnd = 0;
    std::int16_t FulcrumViewMargin = 25;

    // ---- The pulse analysis ---------------------------------------------------------
    std::int32_t FulcrumIndex = 0;     // start of the pulse: end of the zero period, origin of the integrations
    std::int32_t PeakSearchStart = 0;  // first sample of the peak window
    std::int32_t PeakIndex = 0;        // sample of the peak
    std::int16_t PulseStartIndex = 0;  // start of the rising edge
    double RiseTime = 0;               // milliseconds
    double PeakEnglish = 0;            // mils (load cell: pound-force); -1 after a failed analysis
    double PeakMetric = 0;             // microns (load cell: kN); -1 after a failed analysis
    bool PulseNotFound = false;        // the search reached the end of the record; cleared by the capture
    double ZeroLevel = 0;              // g subtracted before integrating
    double InitialZeroLevel = 0;       // the zero level as first measured
    double VelocityOffsetPost = 0;     // micrometres per second
    double VelocityOffsetPre = 0;
    std::int32_t PeakSearchEnd = 0;    // last sample of the peak window
    std::int32_t VelocityFulcrum = 0;
    std::int32_t DeflectionFulcrum = 0;
    // The zero check shown in lblZeroCalc: the deflection (microns) just before the rise,
    // or the load (pound-force) at the start of a load pulse; and its two captions.
    double ZeroCalc = 0;
    calibdata::CheckedArray<std::string, 0, 1, "lblZeroCalc"> ZeroCalcCaption;
    // The shunt multiplier the last load cell analysis divided the volts by (0: none yet).
    double ShuntMultiplier = 0;

    // ---- The trial ------------------------------------------------------------------
    std::int16_t DropIndex = 0;  // drop of the trial, from 0: (level - 1) * drops per level + drop - 1
    // A drop was rejected and no drop has been accepted since (the trial driver shows it).
    bool DropRejected = false;

    // The special members are compiled once, in DropRecord.cpp
    // (platform/OutOfLineMembers.h): inline, they were generated again in every unit that
    // made or copied one.
    SKM_OUT_OF_LINE_MEMBERS(DropRecord);
};

}  // namespace drops
