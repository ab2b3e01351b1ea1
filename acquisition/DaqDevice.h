#pragma once
// The board driver as the acquisition windows use it: board list, the analog-input
// subsystem and its capabilities, single readings, and continuous acquisition into a
// queue of sample buffers (ready -> in process -> done) with clock, trigger, channel and
// gain lists and a buffer-done event.
//
// Siblings implement it: NoBoardDevice (no board installed: the program runs in review
// mode), EmulatedBoard (a board simulated in memory, for tests and for the calibration
// stand), and, later, a driver for a real acquisition board. The capture logic (frmKUSB)
// only talks to this interface and to the BufferLibrary whose handles the device queues.
//
// Every failing call throws acq::AcqError with number kDriverErrorBase + the driver's
// status and the driver's text; lastError() and lastErrDescription() keep them until
// clearError().
#include "acquisition/AcqError.h"
#include "acquisition/BufferLibrary.h"

#include <cstdint>
#include <functional>
#include <string>

namespace acq {

enum class QueueKind : int { Ready = 0, Done = 1, InProcess = 2 };

// Settings of the analog-input subsystem, with the driver's numbering.
enum DataFlow : int { kContinuous = 0, kSingleValue = 1 };
enum ChannelType : int { kSingleEnded = 0, kDifferential = 1 };
enum Encoding : int { kOffsetBinary = 0, kTwosComplement = 1 };
// Subsystem capabilities asked with getSSCaps.
enum SSCap : int { kCapMaxSingleEndedChannels = 6, kCapMaxDifferentialChannels = 7 };

class DaqDevice {
public:
    virtual ~DaqDevice() = default;

    // Discovery and selection.
    virtual int numBoards() = 0;
    virtual std::string boardList(int index) = 0;
    virtual void setBoard(const std::string& name) = 0;
    virtual void setSubsystem(int type, int element) = 0;  // type 0: analog input
    virtual int getSSCaps(int capability) = 0;

    // Capabilities of the selected subsystem.
    virtual int resolution() = 0;   // bits per sample
    virtual double minRange() = 0;  // volts
    virtual double maxRange() = 0;
    virtual int encoding() = 0;     // Encoding

    // Settings; they take effect at config().
    virtual void setDataFlow(int flow) = 0;
    virtual void setChannelType(int type) = 0;
    virtual void setWrapMode(int mode) = 0;
    virtual void setClockSource(int source) = 0;
    virtual void setTrigger(int trigger) = 0;
    virtual void setFrequency(double hz) = 0;
    virtual void setDmaUsage(int usage) = 0;
    virtual void setListSize(int size) = 0;
    virtual int listSize() = 0;
    virtual void setChannelList(int index, int channel) = 0;
    virtual void setGainList(int index, double gain) = 0;
    virtual void setRange(int range) = 0;
    virtual void config() = 0;

    // One raw code from a channel (data flow single value).
    virtual std::int32_t getSingleValue(int channel, double gain) = 0;

    // Capture control. flush() moves every queued buffer to the done queue.
    virtual void reset() = 0;
    virtual void flush() = 0;
    virtual void clearError() = 0;
    virtual void abort() = 0;
    virtual void start() = 0;
    virtual bool running() = 0;

    // Buffer queues: queue() puts a buffer on the ready queue; dequeue() takes the next
    // buffer of the done queue, 0 when it is empty.
    virtual void queue(BufferHandle handle) = 0;
    virtual BufferHandle dequeue() = 0;
    virtual int queueSize(QueueKind kind) = 0;

    virtual int lastError() = 0;
    virtual std::string lastErrDescription() = 0;

    // Called once per filled buffer, on the thread that runs the event loop.
    virtual void setBufferDoneHandler(std::function<void()> handler) = 0;

    // Called regularly by the event loop while a capture runs; a device that delivers its
    // events by other means does nothing here.
    virtual void service() {}
};

}  // namespace acq
