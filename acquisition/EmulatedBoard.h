#pragma once
// A board simulated in memory: one 16-bit analog-input subsystem (range -10 V to +10 V)
// that fills the queued buffers from a waveform at the configured frequency. In tests it
// is driven sample by sample with step(); in the program the event loop calls service(),
// which produces the samples due since the capture started. Any operation can be told to
// fail with a driver status, and the valid-sample count reported for each buffer can be
// set to something other than its size.
#include "acquisition/DaqDevice.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace acq {

class EmulatedBoard : public DaqDevice {
public:
    // Volts on a channel at a sample index (counted from the start of the capture, or of
    // the single readings).
    using Waveform = std::function<double(int channel, std::int64_t sample)>;

    enum class Op {
        NumBoards, BoardList, SetBoard, SetSubsystem, GetSSCaps, Resolution, Setting, Config,
        GetSingleValue, Reset, Flush, ClearError, Abort, Start, Queue, Dequeue,
        RangeInfo,  // MinRange, MaxRange, Encoding
        ListSize,   // reading the list size
        QueueSize,
    };

    EmulatedBoard(BufferLibrary& buffers, Waveform waveform = {});

    // What the emulation offers.
    void setBoardNames(std::vector<std::string> names) { boardNames_ = std::move(names); }
    void setEncoding(int encoding) { encoding_ = encoding; }
    void setResolution(int bits) { resolution_ = bits; }
    void setWaveform(Waveform w) { waveform_ = std::move(w); }
    // Called by every start() of a capture, before its first sample: what is connected to
    // the board learns that a capture is armed (the calibration stand drops then).
    void setStartHandler(std::function<void()> handler) { onStart_ = std::move(handler); }
    // The valid-sample count written into every filled buffer (default: its size).
    void setReportedCount(std::optional<std::int32_t> count) { reportedCount_ = count; }
    // The next call of `op` after `skip` successful ones fails with `status` (once).
    void failNext(Op op, int status, std::string text = "Emulated driver failure", int skip = 0);
    void failAlways(Op op, int status, std::string text = "Emulated driver failure");
    void clearFailures() { failures_.clear(); }

    // Produces `samples` scans; fires the buffer-done handler for every buffer filled.
    // Returns the number of scans produced before the acquisition stopped.
    std::int64_t step(std::int64_t samples);
    // Produces the scans due by the wall clock since start().
    void service() override;

    // Inspection for tests.
    double frequency() const { return frequency_; }
    int channelList0() const { return channelList_.empty() ? -1 : channelList_[0]; }
    int dataFlow() const { return dataFlow_; }
    int channelTypeSetting() const { return channelType_; }
    const std::string& boardSelected() const { return board_; }
    int subsystemType() const { return subsystemType_; }
    std::int64_t overruns() const { return overruns_; }
    std::int64_t samplesProduced() const { return produced_; }
    int singleValueReads() const { return singleReads_; }

    // DaqDevice
    int numBoards() override;
    std::string boardList(int index) override;
    void setBoard(const std::string& name) override;
    void setSubsystem(int type, int element) override;
    int getSSCaps(int capability) override;
    int resolution() override;
    double minRange() override;
    double maxRange() override;
    int encoding() override;
    void setDataFlow(int flow) override;
    void setChannelType(int type) override;
    void setWrapMode(int mode) override;
    void setClockSource(int source) override;
    void setTrigger(int trigger) override;
    void setFrequency(double hz) override;
    void setDmaUsage(int usage) override;
    void setListSize(int size) override;
    int listSize() override;
    void setChannelList(int index, int channel) override;
    void setGainList(int index, double gain) override;
    void setRange(int range) override;
    void config() override;
    std::int32_t getSingleValue(int channel, double gain) override;
    void reset() override;
    void flush() override;
    void clearError() override;
    void abort() override;
    void start() override;
    bool running() override { return running_; }
    void queue(BufferHandle handle) override;
    BufferHandle dequeue() override;
    int queueSize(QueueKind kind) override;
    int lastError() override { return lastError_; }
    std::string lastErrDescription() override { return lastErrText_; }
    void setBufferDoneHandler(std::function<void()> handler) override { onBufferDone_ = std::move(handler); }

    // The A/D code of a voltage for this board's resolution, range and encoding.
    std::uint32_t voltsToCode(double volts) const;

private:
    struct Failure {
        int status = 0;
        std::string text;
        int skip = 0;
        bool always = false;
    };
    void check(Op op);
    void writeSample(std::span<std::byte> bytes, int size, std::uint32_t code);
    void completeBuffer();

    BufferLibrary& buffers_;
    Waveform waveform_;
    std::vector<std::string> boardNames_{"KUSB-3108 (emulated)"};
    std::string board_;
    int subsystemType_ = -1;
    std::map<Op, Failure> failures_;
    int lastError_ = 0;
    std::string lastErrText_;

    int resolution_ = 16;
    int encoding_ = kOffsetBinary;
    double minRange_ = -10.0, maxRange_ = 10.0;
    int dataFlow_ = kContinuous, channelType_ = kDifferential;
    double frequency_ = 1000.0;
    int listSize_ = 1;
    std::vector<int> channelList_{0};
    std::optional<std::int32_t> reportedCount_;

    std::deque<BufferHandle> ready_, done_;
    BufferHandle inProcess_ = 0;
    std::int32_t fill_ = 0;  // samples written into the buffer in process
    bool running_ = false;
    std::int64_t produced_ = 0;
    std::int64_t overruns_ = 0;
    std::int64_t singleSample_ = 0;
    int singleReads_ = 0;
    std::chrono::steady_clock::time_point startedAt_;
    std::function<void()> onBufferDone_;
    std::function<void()> onStart_;
};

}  // namespace acq
