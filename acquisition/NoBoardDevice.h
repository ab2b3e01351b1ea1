/*
 * Stands in for DaqDevice when no board is present. Every call that would touch hardware goes
 * through fail, which records status 1 as the last error and throws an AcqError numbered
 * kDriverErrorBase + 1, with the driver's operation name as its source. The calls a caller can
 * make without a board (numBoards, running, dequeue, queueSize, lastError, clearError,
 * setBufferDoneHandler) answer 0, false or nothing instead of throwing. lastErrDescription returns
 * the fixed text only while an error is recorded, and clearError sets it back to empty.
 */
#pragma once
// The device of a machine without an acquisition board: the board list is empty, so the
// program runs in review mode. Any other operation fails with the driver's "no board" error.
#include "acquisition/DaqDevice.h"

namespace acq {

class NoBoardDevice : public DaqDevice {
public:
    static constexpr int kNoBoardStatus = 1;

    int numBoards() override { return 0; }
    std::string boardList(int) override { fail("BoardList"); }
    void setBoard(const std::string&) override { fail("Board"); }
    void setSubsystem(int, int) override { fail("SubSysType"); }
    int getSSCaps(int) override { fail("GetSSCaps"); }
    int resolution() override { fail("Resolution"); }
    double minRange() override { fail("MinRange"); }
    double maxRange() override { fail("MaxRange"); }
    int encoding() override { fail("Encoding"); }
    void setDataFlow(int) override { fail("DataFlow"); }
    void setChannelType(int) override { fail("ChannelType"); }
    void setWrapMode(int) override { fail("WrapMode"); }
    void setClockSource(int) override { fail("ClockSource"); }
    void setTrigger(int) override { fail("Trigger"); }
    void setFrequency(double) override { fail("Frequency"); }
    void setDmaUsage(int) override { fail("DmaUsage"); }
    void setListSize(int) override { fail("ListSize"); }
    // The getter reports the same "ListSize" source as its setter.
    int listSize() override { fail("ListSize"); }
    void setChannelList(int, int) override { fail("ChannelList"); }
    void setGainList(int, double) override { fail("GainList"); }
    void setRange(int) override { fail("Range"); }
    void config() override { fail("Config"); }
    std::int32_t getSingleValue(int, double) override { fail("GetSingleValue"); }
    void reset() override { fail("Reset"); }
    void flush() override { fail("Flush"); }
    void clearError() override { lastError_ = 0; }
    void abort() override { fail("Abort"); }
    void start() override { fail("Start"); }
    bool running() override { return false; }
    void queue(BufferHandle) override { fail("Queue"); }
    // Returns handle 0, meaning no buffer, rather than failing.
    BufferHandle dequeue() override { return 0; }
    int queueSize(QueueKind) override { return 0; }
    int lastError() override { return lastError_; }
    std::string lastErrDescription() override { return lastError_ ? text() : std::string(); }
    // The handler is dropped.
    void setBufferDoneHandler(std::function<void()>) override {}

private:
    static std::string text() { return "No acquisition board is installed."; }
    // The status is set before the throw, so lastError and lastErrDescription still report it
    // after the exception is caught.
    [[noreturn]] void fail(const char* operation) {
        lastError_ = kNoBoardStatus;
        throw AcqError(kDriverErrorBase + kNoBoardStatus, operation, text());
    }
    int lastError_ = 0;
};

}  // namespace acq
