/*
 * Simulates an acquisition board. A capture builds a whole block of samples at once, either from
 * uniform random values or from a simulation file in the folder that sourceFolder picks. It then
 * plays the block through a buffer from the buffer library in chunks. CaptureBlock clears the
 * capture flags, loads the block, allocates the buffer, raises AcquisitionComplete and starts the
 * timer. Each Timer1_Timer tick copies one chunk into the buffer and the strip chart, until the
 * samples run out or StopAcq asks; then it sets BlockCaptured. A load or library failure goes
 * through failCapture, and GetResultsVolts hands over the block's values afterwards.
 */
#include "acquisition/frmSimulator.h"

#include "acquisition/AcqError.h"
#include "acquisition/OLBuffers.h"
#include "acquisition/SimulationFiles.h"
#include "calibdata/CalibState.h"
#include "platform/FileSystem.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace acq {

namespace {

// Runs one read of a simulation file. A file that cannot be read, or whose text is not what
// it should be, gives its reason instead of an exception; `read` says whether it took a block
// (and sets the reason itself when it did not).
template <class Read>
bool ReadSimulationSource(Read&& read, std::string& reason) {
    try {
        return read();
    } catch (const SimulationFileError& e) {
        reason = e.what();
    } catch (const plat::FileError& e) {
        reason = e.description();
    }
    return false;
}

// Shared by both file kinds when a file reads without error but yields a count of zero.
const char* const kNoSamplesReason = "The file holds no samples.";

// What the operator is told when the buffer library fails during a playback.
std::string SimulatorErrorText(const AcqError& e) {
    return "Error = " + withSign(e.number()) + ":  " + e.description() + " - " + e.source();
}

}  // namespace

frmSimulator::frmSimulator(calibdata::CalibState& state, acq::BufferLibrary& buffers, acq::AcquisitionPages* pages)
    : state_(state), buffers_(buffers), pages_(pages) {
    // The board's settings are fixed here, so the trigger threshold follows AccelSensitivity as it
    // is at construction; later changes need setTriggerThreshold.
    InitSimulator();
}

frmSimulator::~frmSimulator() {
    // A playback still running at destruction gives its buffer back to the library.
    if (playbackBuffer_) buffers_.release(playbackBuffer_);
}

void frmSimulator::setView(std::unique_ptr<acq::SimulatorView> view) {
    view_ = std::move(view);
    // A new view is brought up to the file name and timer state set before it existed.
    if (view_) {
        view_->setFileName(txtFilename_);
        view_->setTimerEnabled(timerEnabled_);
    }
}

void frmSimulator::InitSimulator() {
    boardAvailable_ = true;
    boardName_ = "Simulator";
    channelNumber_ = 1;
    channelType_ = 1;
    // The nearest whole number, halves to even (the default rounding mode).
    double t = std::nearbyint(state_.AccelSensitivity);
    // NaN and values outside int32 fail both comparisons and give 0. Otherwise rounding is to
    // nearest even: 2.5 gives 2 and 3.5 gives 4.
    if (!(t >= std::numeric_limits<std::int32_t>::min() && t <= std::numeric_limits<std::int32_t>::max())) t = 0;
    triggerThreshold_ = static_cast<std::int32_t>(t);
}

void frmSimulator::SetFile(const std::string& name) {
    // simSource_ 0 selects file loading and 1 selects random values in CaptureBlock; each setter
    // switches the source.
    simSource_ = 0;
    simFileName_ = name;
}

void frmSimulator::SetRandom(float mean, float amplitude) {
    randomMean_ = mean;
    randomAmplitude_ = amplitude;
    simSource_ = 1;
}

void frmSimulator::ShowSim(bool show) {
    if (view_) view_->setVisible(show);
}

// A draw above 0.5 gives 1; any other draw, 0.5 included, gives -1.
std::int16_t frmSimulator::Sign() { return plat::seams().random->next() > 0.5 ? 1 : -1; }

bool frmSimulator::OneConversion(std::int16_t, float& reading) {
    // Two separate draws are made: this one, scaled by 10, for the magnitude, and the one in Sign
    // for the sign. The channel is ignored and the call never fails.
    double u = plat::seams().random->next();
    reading = static_cast<float>(u * 10 * Sign());
    return true;
}

void frmSimulator::setTimer(bool on) {
    timerEnabled_ = on;
    if (view_) view_->setTimerEnabled(on);
}

void frmSimulator::endPlayback() {
    if (playbackBuffer_) {
        try {
            FreeBuffer(buffers_, playbackBuffer_);
        } catch (const acq::AcqError&) {
            // The library refused the handle; nothing more can be done with it.
        }
        // The handle is zeroed even when the library refused it, so it is never freed twice.
        playbackBuffer_ = 0;
    }
    // The timer is stopped even when there was no buffer.
    setTimer(false);
}

void frmSimulator::failCapture(const std::string& text) {
    simSampleCount_ = 0;
    simValueCount_ = 0;
    BlockCaptured = false;
    CaptureFailed = true;
    CaptureError = text;
    // The flags and the stop request are set before the event, so its handlers already see a
    // failed capture.
    state_.StopRequested = true;
    AcquisitionFailed.raise(text);
}

void frmSimulator::CaptureBlock(std::int16_t) {
    // A new capture never passes for the previous one.
    BlockCaptured = false;
    CaptureFailed = false;
    CaptureError.clear();
    // The old buffer is freed before reloading, so the timer never plays old samples into a new
    // capture.
    if (playbackBuffer_) endPlayback();  // a playback still running ends here

    StopPlayback_ = false;
    // Only a stored drop file sets a multiplier again; random blocks and numbered files leave
    // none.
    blockShunt_.reset();
    std::string failure;
    bool ok = true;
    if (simSource_ == 1)
        MakeRandom();
    else
        ok = LoadFile(failure);
    // The playback cursor is rewound before the failure check, so a failed capture also leaves it
    // at the start.
    playbackChunk_ = kChunk;
    playbackPosition_ = 0;
    if (!ok) {
        failCapture(failure);
        return;
    }

    // The chart range adds 10% of the span on each side. For example, min -2 and max 3 give a span
    // of 5 and a chart from -2.5 to 3.5.
    const float span = simMax_ - simMin_;
    if (view_) view_->startStripChart(simMin_ - 0.1f * span, simMax_ + 0.1f * span);

    // A random block gives 15000, which is 30 chunks of 500. A file gives its count. With a count
    // of zero no buffer is made, and BlockCaptured stays false.
    playbackRemaining_ = simSampleCount_;
    if (playbackRemaining_ > 0) {
        try {
            // The buffer is allocated once, and every tick copies into the same handle.
            playbackBuffer_ = CallocBuffer(buffers_, 0, 0, playbackChunk_, 4);
        } catch (const acq::AcqError& e) {
            plat::MsgBox(SimulatorErrorText(e), plat::vbOKOnly);
            failCapture(e.description());
            return;
        }
        // The timer runs only with a view; without one the loop below drives the ticks.
        if (view_) setTimer(true);
    }
    AcquisitionComplete.raise();
    // Without a window there is nothing to play into: the playback ends at once.
    while (!view_ && playbackBuffer_) Timer1_Timer();
}

void frmSimulator::MakeRandom() {
    // Sentinels, so the first value sets both bounds.
    simMin_ = 1E20f;
    simMax_ = -1E20f;
    auto& random = *plat::seams().random;
    for (std::size_t i = 0; i < kBlockValues; ++i) {
        // mean ± amplitude around the draw's offset from 0.5. For example, mean 1, amplitude 2 and
        // a draw of 0.75 give 2·2·0.25 + 1 = 2.
        float v = static_cast<float>(2.0 * randomAmplitude_ * (random.next() - 0.5) + randomMean_);
        simSamples_[i] = v;
        simMin_ = std::min(simMin_, v);
        simMax_ = std::max(simMax_, v);
    }
    // All 15001 values are filled, but playback counts 15000, so the last value is served by
    // GetResultsVolts and never drawn.
    simSampleCount_ = static_cast<std::int16_t>(kBlockValues - 1);
    simValueCount_ = kBlockValues;
}

std::filesystem::path frmSimulator::sourceFolder(std::string& shown) const {
    // In drop review mode `shown` is left untouched.
    if (state_.DropReviewMode) return state_.ProgramFolder / state_.InterimBaseName;
    // The setup page's folder box; its backslashes are folder separators.
    std::string text = pages_ ? pages_->simulationFolder() : std::string();
    // Turns the folder box's backslashes into the '/' separator that std::filesystem accepts on
    // every platform.
    std::replace(text.begin(), text.end(), '\\', '/');
    shown = text;
    return std::filesystem::path(text);
}

void frmSimulator::takeBlock(const std::vector<float>& block, const SampleBlockInfo& info) {
    // Requires info.count to be at most kBlockValues and the block's size.
    std::copy_n(block.begin(), info.count, simSamples_.begin());
    simSampleCount_ = static_cast<std::int16_t>(info.count);
    simValueCount_ = info.count;
    simMin_ = info.min;
    simMax_ = info.max;
}

bool frmSimulator::tryLoad(std::string& path, std::string& reason, bool& missing) {
    std::string shown;
    const std::filesystem::path folder = sourceFolder(shown);
    // `missing` becomes true only on the stored-drop route; `path` ends as the last path tried.
    missing = false;
    reason.clear();
    std::vector<float>& block = loadBlock_;

    const std::filesystem::path numbered =
        folder / NumberedSimulationFileName(simFileName_, state_.CurrentLoadLevel, state_.NumberDropsPerLoadLevel,
                                            state_.CurrentDrop);
    path = numbered.string();
    std::error_code ec;
    // The resolved path is what gets read, while `path` and the shown file name keep the built
    // name.
    std::filesystem::path found = plat::resolvePathNoCase(numbered);
    if (std::filesystem::is_regular_file(found, ec)) {
        txtFilename_ = path;
        if (view_) view_->setFileName(txtFilename_);
        // A numbered file that exists but fails to read ends the attempt here, without trying the
        // stored drop file. `missing` stays false, so the reason gets reported.
        return ReadSimulationSource(
            [&] {
                plat::readFileBytesInto(found, fileBytes_);
                SampleBlockInfo info = ReadNumberedSimulationFile(fileBytes_, block);
                if (info.count == 0) {
                    reason = kNoSamplesReason;
                    return false;
                }
                takeBlock(block, info);
                return true;
            },
            reason);
    }

    std::optional<std::string> name =
        StoredDropFileName(state_.CurrentProcedure, state_.RefTrials, state_.LoadCellRefTrials,
                           state_.FWDDataStepActive, state_.CurrentLoadLevel, state_.CurrentDrop);
    // With no stored drop name for the present procedure and drop, the file counts as missing.
    if (!name) {
        missing = true;
        return false;
    }
    const std::filesystem::path dropFile = folder / *name;
    path = dropFile.string();
    found = plat::resolvePathNoCase(dropFile);
    if (!std::filesystem::is_regular_file(found, ec)) {
        missing = true;
        return false;
    }
    return ReadSimulationSource(
        [&] {
            plat::readFileBytesInto(found, fileBytes_);
            StoredDropValues values = ReadStoredDropFile(fileBytes_, block);
            if (values.block.count == 0) {
                reason = kNoSamplesReason;
                return false;
            }
            // The file was read whole: only now does it change the calibration values.
            blockShunt_ = values.shuntCalibrationMultiplier;
            if (values.plus1GVoltage) {
                state_.AccelDailyCalibrationPlus1GVoltage = *values.plus1GVoltage;
                // The recalculation runs after each voltage stored, so twice when both are
                // present; the second run sees both.
                if (pages_) pages_->ComputeAccelFlipCalibration();
            }
            if (values.minus1GVoltage) {
                state_.AccelDailyCalibrationMinus1GVoltage = *values.minus1GVoltage;
                if (pages_) pages_->ComputeAccelFlipCalibration();
            }
            // The burst values are written from every stored drop file read, whether or not they
            // differ.
            state_.InitialBurst(0) = values.initialBurstAverage;
            state_.InitialBurst(1) = values.initialBurstStdDev;
            takeBlock(block, values.block);
            return true;
        },
        reason);
}

bool frmSimulator::LoadFile(std::string& failure) {
    simMin_ = 1E20f;
    simMax_ = -1E20f;
    std::string path, reason;
    bool missing = false;
    // A failed load is tried once more before it is reported.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (tryLoad(path, reason, missing)) return true;
    }
    simSampleCount_ = 0;
    simValueCount_ = 0;
    std::string text = "Couldn't find simulation input file " + path + "." + plat::kCrLf +
                       "Go to setup screen to set simulation file path.";
    // The reading error is shown only when a file was found but could not be read.
    if (!missing && !reason.empty()) text += plat::kCrLf + reason;
    plat::MessageBoxRequest box;
    box.title = plat::appTitle();
    box.text = text;
    box.buttons = plat::vbOKOnly;
    plat::MsgBox(box);
    // The capture error is either the not-found sentence or "path: reason".
    failure = missing ? "Couldn't find simulation input file " + path + "." : path + ": " + reason;
    return false;
}

void frmSimulator::Timer1_Timer() {
    // A stray tick after the playback has ended only stops the timer.
    if (!playbackBuffer_) {
        setTimer(false);
        return;
    }
    try {
        const auto pos = static_cast<std::size_t>(playbackPosition_);
        std::span<const float> src(simSamples_);
        // The chunk is bounded by the array's end. For example, a count of 1234 plays 500, then
        // 500, then 234 after the chunk shrinks below.
        src = src.subspan(pos, std::min<std::size_t>(static_cast<std::size_t>(playbackChunk_), kBlockValues - pos));
        std::int32_t n = playbackChunk_;
        CopySingleChannelToBuffer(buffers_, playbackBuffer_, 0, 1, src, n);
        // n is clamped to the span, so the strip never reads past src whatever the copy leaves in
        // n.
        if (view_) view_->appendStrip(src.first(static_cast<std::size_t>(std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(src.size())))));
        playbackRemaining_ -= playbackChunk_;
        playbackPosition_ += playbackChunk_;
        // A stop request is honoured after the chunk in progress, and BlockCaptured is set even
        // for a playback stopped early.
        if (playbackRemaining_ <= 0 || StopPlayback_) {
            endPlayback();
            BlockCaptured = true;
        } else if (playbackRemaining_ < playbackChunk_) {
            playbackChunk_ = playbackRemaining_;
        }
    } catch (const acq::AcqError& e) {
        // A playback that cannot go on ends, and so does the wait for it.
        endPlayback();
        plat::MsgBox(SimulatorErrorText(e), plat::vbOKOnly);
        failCapture(e.description());
    }
}

void frmSimulator::GetResultsVolts(std::span<float> volts, std::int32_t& count) {
    // Only the block's own values are handed over, and the count names the last of them
    // (the record is elements 0 to count), as for a board: an element past the values
    // would be left over from an earlier block. No values: -1, a failed capture.
    const std::size_t n = CaptureFailed ? 0 : std::min({simValueCount_, kBlockValues, volts.size()});
    std::copy_n(simSamples_.begin(), n, volts.begin());
    // For example, 15001 values into a larger span give n 15001 and count 15000; a failed capture
    // gives -1.
    count = static_cast<std::int32_t>(n) - 1;
}

void frmSimulator::cmdNext_Click() {
    // Without pages the window buttons do nothing.
    if (pages_) pages_->showTrialDriverPage();
}

void frmSimulator::cmdMainMenu_Click() {
    if (pages_) {
        pages_->showMainMenuPage();
        // Leaving for the main menu also clears the procedure name.
        pages_->SetProcedureName("");
    }
}

}  // namespace acq
