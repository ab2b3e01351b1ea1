/*
 * Emulates the driver with in-memory queues. queue() appends handles to a ready deque and start()
 * arms the capture. step(), called directly or through service() by the wall clock, takes the
 * front ready buffer as the one in process and writes one converted waveform sample per
 * channel-list entry per scan. A full buffer moves to the done deque and fires the buffer-done
 * handler. reset(), flush() and abort() move pending buffers to the done deque so dequeue() can
 * hand every handle back. Each driver operation first passes through check(), which throws any
 * failure armed for it.
 */
#include "acquisition/EmulatedBoard.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace acq {

EmulatedBoard::EmulatedBoard(BufferLibrary& buffers, Waveform waveform)
    : buffers_(buffers), waveform_(std::move(waveform)) {}

void EmulatedBoard::failNext(Op op, int status, std::string text, int skip) {
    failures_[op] = Failure{status, std::move(text), skip, false};
}

void EmulatedBoard::failAlways(Op op, int status, std::string text) {
    failures_[op] = Failure{status, std::move(text), 0, true};
}

// Looks up the failure armed for this operation. A failNext entry lets `skip` calls through, then
// fires once and is erased; a failAlways entry fires on every call. The status and text are stored
// before the throw, so lastError() and lastErrDescription() report them afterwards.
void EmulatedBoard::check(Op op) {
    auto it = failures_.find(op);
    if (it == failures_.end()) return;
    Failure& f = it->second;
    if (!f.always && f.skip > 0) {
        --f.skip;
        return;
    }
    int status = f.status;
    std::string text = f.text;
    if (!f.always) failures_.erase(it);
    lastError_ = status;
    lastErrText_ = text;
    static const char* const names[] = {"NumBoards", "BoardList", "Board", "SubSysType", "GetSSCaps",
                                        "Resolution", "Setting", "Config", "GetSingleValue", "Reset",
                                        "Flush", "ClearError", "Abort", "Start", "Queue", "Queue",
                                        "MinRange", "ListSize", "QueueSize"};
    throw AcqError(kDriverErrorBase + status, names[static_cast<int>(op)], text);
}

int EmulatedBoard::numBoards() {
    check(Op::NumBoards);
    return static_cast<int>(boardNames_.size());
}

std::string EmulatedBoard::boardList(int index) {
    check(Op::BoardList);
    // An index outside the board list fails with driver status 2, as a real failure would: the
    // error is recorded, then thrown.
    if (index < 0 || index >= static_cast<int>(boardNames_.size())) {
        lastError_ = 2;
        lastErrText_ = "Invalid board index";
        throw AcqError(kDriverErrorBase + 2, "BoardList", lastErrText_);
    }
    return boardNames_[static_cast<std::size_t>(index)];
}

void EmulatedBoard::setBoard(const std::string& name) {
    check(Op::SetBoard);
    board_ = name;
}
void EmulatedBoard::setSubsystem(int type, int) {
    check(Op::SetSubsystem);
    subsystemType_ = type;
}

int EmulatedBoard::getSSCaps(int capability) {
    check(Op::GetSSCaps);
    switch (capability) {
    case kCapMaxSingleEndedChannels: return 16;
    case kCapMaxDifferentialChannels: return 8;
    default: return 0;
    }
}

int EmulatedBoard::resolution() {
    check(Op::Resolution);
    return resolution_;
}
double EmulatedBoard::minRange() {
    check(Op::RangeInfo);
    return minRange_;
}
double EmulatedBoard::maxRange() {
    check(Op::RangeInfo);
    return maxRange_;
}
int EmulatedBoard::encoding() {
    check(Op::RangeInfo);
    return encoding_;
}

void EmulatedBoard::setDataFlow(int flow) { check(Op::Setting); dataFlow_ = flow; }
void EmulatedBoard::setChannelType(int type) { check(Op::Setting); channelType_ = type; }
void EmulatedBoard::setWrapMode(int) { check(Op::Setting); }
void EmulatedBoard::setClockSource(int) { check(Op::Setting); }
void EmulatedBoard::setTrigger(int) { check(Op::Setting); }
void EmulatedBoard::setFrequency(double hz) { check(Op::Setting); frequency_ = hz; }
void EmulatedBoard::setDmaUsage(int) { check(Op::Setting); }
void EmulatedBoard::setListSize(int size) {
    check(Op::Setting);
    // The list never shrinks below one entry. resize keeps the existing channel entries and sets
    // any new ones to channel 0.
    listSize_ = std::max(1, size);
    channelList_.resize(static_cast<std::size_t>(listSize_), 0);
}
int EmulatedBoard::listSize() {
    check(Op::ListSize);
    return listSize_;
}
void EmulatedBoard::setChannelList(int index, int channel) {
    check(Op::Setting);
    // An index outside the current list size is ignored without an error.
    if (index >= 0 && index < listSize_) channelList_[static_cast<std::size_t>(index)] = channel;
}
void EmulatedBoard::setGainList(int, double) { check(Op::Setting); }
void EmulatedBoard::setRange(int) { check(Op::Setting); }
void EmulatedBoard::config() { check(Op::Config); }

// Rounds to the nearest code with floor(x + 0.5), then clamps to the code range. At 16 bits and
// -10 V to +10 V, offset binary gives 0 V -> floor(32768.5) = 32768 and +10 V -> 65536, which is
// clamped to 65535. Two's complement measures from the middle: -10 V -> floor(-32767.5) = -32768,
// and masking with 65535 gives the unsigned code 32768.
std::uint32_t EmulatedBoard::voltsToCode(double volts) const {
    const double full = std::ldexp(1.0, resolution_);
    const double span = maxRange_ - minRange_;
    if (encoding_ == kTwosComplement) {
        double c = std::floor((volts - (maxRange_ + minRange_) / 2) * full / span + 0.5);
        c = std::clamp(c, -full / 2, full / 2 - 1);
        auto signedCode = static_cast<std::int64_t>(c);
        return static_cast<std::uint32_t>(signedCode & (static_cast<std::int64_t>(full) - 1));
    }
    double c = std::floor((volts - minRange_) * full / span + 0.5);
    c = std::clamp(c, 0.0, full - 1);
    return static_cast<std::uint32_t>(c);
}

std::int32_t EmulatedBoard::getSingleValue(int channel, double) {
    check(Op::GetSingleValue);
    ++singleReads_;
    // Single readings have their own sample counter, separate from a capture's produced_, so the
    // waveform sees consecutive indices across calls; the gain is ignored.
    double v = waveform_ ? waveform_(channel, singleSample_++) : 0.0;
    return static_cast<std::int32_t>(voltsToCode(v));
}

void EmulatedBoard::reset() {
    check(Op::Reset);
    running_ = false;
    // Stops the capture and moves the buffer in process, then every ready buffer, to the done
    // queue, so dequeue() can return all of them for release.
    if (inProcess_) done_.push_back(std::exchange(inProcess_, 0));
    while (!ready_.empty()) {
        done_.push_back(ready_.front());
        ready_.pop_front();
    }
}

void EmulatedBoard::flush() {
    check(Op::Flush);
    // While running, the buffer in process stays where it is and only the ready buffers move to
    // the done queue.
    if (!running_ && inProcess_) done_.push_back(std::exchange(inProcess_, 0));
    while (!ready_.empty()) {
        done_.push_back(ready_.front());
        ready_.pop_front();
    }
}

void EmulatedBoard::clearError() {
    check(Op::ClearError);
    lastError_ = 0;
    lastErrText_.clear();
}

void EmulatedBoard::abort() {
    check(Op::Abort);
    running_ = false;
    if (inProcess_) {
        // The partly filled buffer is marked with the samples actually written before it joins the
        // done queue.
        buffers_.setValidSamples(inProcess_, fill_);
        done_.push_back(std::exchange(inProcess_, 0));
    }
    fill_ = 0;
}

void EmulatedBoard::start() {
    check(Op::Start);
    // Continuous flow needs at least one queued buffer (driver status 3); single-value flow starts
    // without buffers.
    if (dataFlow_ == kContinuous && ready_.empty()) {
        lastError_ = 3;
        lastErrText_ = "No buffers on the ready queue";
        throw AcqError(kDriverErrorBase + 3, "Start", lastErrText_);
    }
    running_ = true;
    produced_ = 0;
    fill_ = 0;
    startedAt_ = std::chrono::steady_clock::now();
    // The handler runs after running_ is set and the counters and start time are reset, so it sees
    // an armed capture.
    if (onStart_) onStart_();
}

void EmulatedBoard::queue(BufferHandle handle) {
    check(Op::Queue);
    // Handle 0 and any handle the library does not know, which reports capacity 0, are refused
    // with driver status 4.
    if (handle == 0 || buffers_.capacity(handle) <= 0) {
        lastError_ = 4;
        lastErrText_ = "Invalid buffer handle";
        throw AcqError(kDriverErrorBase + 4, "Queue", lastErrText_);
    }
    ready_.push_back(handle);
}

BufferHandle EmulatedBoard::dequeue() {
    check(Op::Dequeue);
    if (done_.empty()) return 0;
    BufferHandle h = done_.front();
    done_.pop_front();
    return h;
}

int EmulatedBoard::queueSize(QueueKind kind) {
    check(Op::QueueSize);
    switch (kind) {
    case QueueKind::Ready: return static_cast<int>(ready_.size());
    case QueueKind::Done: return static_cast<int>(done_.size());
    case QueueKind::InProcess: return inProcess_ ? 1 : 0;
    }
    return 0;
}

void EmulatedBoard::writeSample(std::span<std::byte> bytes, int size, std::uint32_t code) {
    // fill_ counts samples, not scans. A sample that would run past the buffer's end is dropped
    // and fill_ does not advance.
    const std::size_t offset = static_cast<std::size_t>(fill_) * static_cast<std::size_t>(size);
    if (offset + static_cast<std::size_t>(size) > bytes.size()) return;
    if (size == 2) {
        // Two-byte buffers keep only the low 16 bits of the code.
        auto v = static_cast<std::uint16_t>(code);
        std::memcpy(bytes.data() + offset, &v, 2);
    } else {
        std::memcpy(bytes.data() + offset, &code, 4);
    }
    ++fill_;
}

void EmulatedBoard::completeBuffer() {
    // The valid count is the configured per-channel count times the list size when set, otherwise
    // the samples written. For example, a reported count of 100 with two channels gives 200.
    buffers_.setValidSamples(inProcess_, reportedCount_ ? *reportedCount_ * listSize_ : fill_);
    done_.push_back(std::exchange(inProcess_, 0));
    fill_ = 0;
    // The handler runs after the buffer is in the done queue. It may dequeue, release or queue
    // buffers, or abort the capture, which step() checks on its next scan.
    if (onBufferDone_) onBufferDone_();
}

std::int64_t EmulatedBoard::step(std::int64_t samples) {
    // The buffer in process, looked up once when it is taken rather than for every sample:
    // nothing but completeBuffer (whose callback may free buffers, after which another is
    // taken) hands it back while it fills.
    std::span<std::byte> bytes;
    int size = 0;
    std::int32_t capacity = 0;
    const auto lookUp = [&] {
        bytes = buffers_.bytes(inProcess_);
        size = buffers_.sampleSize(inProcess_);
        capacity = buffers_.capacity(inProcess_);
    };
    if (inProcess_) lookUp();
    std::int64_t scans = 0;
    for (; scans < samples && running_; ++scans) {
        if (!inProcess_) {
            // With no ready buffer, the scan is lost: it counts as an overrun, and produced_ still
            // advances so the waveform's time and service()'s schedule keep going.
            if (ready_.empty()) {
                ++overruns_;
                ++produced_;
                continue;
            }
            inProcess_ = ready_.front();
            ready_.pop_front();
            fill_ = 0;
            lookUp();
        }
        // Samples are interleaved in channel-list order. With two channels and a capacity of 1000
        // samples, a buffer completes after 500 scans.
        for (int c = 0; c < listSize_; ++c) {
            double v = waveform_ ? waveform_(channelList_[static_cast<std::size_t>(c)], produced_) : 0.0;
            writeSample(bytes, size, voltsToCode(v));
        }
        ++produced_;
        if (fill_ >= capacity) completeBuffer();
    }
    // The count includes scans lost to overruns; it falls short of `samples` only when the capture
    // stopped inside the loop.
    return scans;
}

void EmulatedBoard::service() {
    if (!running_) return;
    auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count();
    // The scans due are the whole number of sample periods elapsed minus those already produced.
    // For example, 0.25 s at 1000 Hz with 200 produced gives step(50).
    auto due = static_cast<std::int64_t>(elapsed * frequency_) - produced_;
    if (due > 0) step(due);
}

}  // namespace acq
