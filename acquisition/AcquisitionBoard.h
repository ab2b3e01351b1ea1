#pragma once
// The member set that both acquisition sources offer (AcquisitionBoard): the KUSB board
// (frmKUSB) and the simulator (frmSimulator). The acquisition front forwards to one of them.
//
// A capture ends in one of two ways:
//  - complete: BlockCaptured becomes true (and AcquisitionComplete is raised, by the board
//    at the end of the capture, by the simulator before CaptureBlock returns);
//  - failed: the error has been reported to the operator, CaptureFailed is true with the
//    text in CaptureError, the shared StopRequested is raised so that pages polling
//    BlockCaptured stop waiting, and AcquisitionFailed is raised for pages waiting on the
//    event. BlockCaptured stays false and GetResultsVolts gives no samples of the failed
//    capture. Every capture starts with BlockCaptured and CaptureFailed false.
#include "acquisition/Signal.h"

#include <cstdint>
#include <span>
#include <string>

namespace acq {

class AcquisitionBoard {
public:
    virtual ~AcquisitionBoard() = default;

    virtual std::string BoardName() const = 0;
    virtual void setBoardName(const std::string& name) = 0;
    virtual bool BoardAvailable() const = 0;
    virtual std::int16_t CurrentChannelNumber() const = 0;
    virtual void setCurrentChannelNumber(std::int16_t channel) = 0;
    virtual std::int16_t CurrentChannelType() const = 0;
    virtual void setCurrentChannelType(std::int16_t type) = 0;
    virtual std::int32_t TriggerThreshold() const = 0;
    virtual void setTriggerThreshold(std::int32_t threshold) = 0;

    virtual void Show(bool show) = 0;  // ShowKUSB / ShowSim
    virtual void Initialize() = 0;     // InitializeBoard / Initialize
    // A reading in volts; `reading` keeps its value when none could be taken. Whether a
    // reading was taken; when not, ConversionError says why.
    virtual bool OneConversion(std::int16_t channel, float& reading) = 0;
    virtual void WaitforButton(std::int16_t channel, std::int16_t& key) = 0;
    virtual void CaptureBlock(std::int16_t channel) = 0;
    // Writes the block into `volts` (never more than volts.size() values) and sets count to
    // the index of the last sample written (the record is elements 0 to count); -1: none.
    virtual void GetResultsVolts(std::span<float> volts, std::int32_t& count) = 0;
    virtual void StopAcq() = 0;

    bool BlockCaptured = false;
    bool CaptureFailed = false;
    std::string CaptureError;
    std::string ConversionError;  // why the last OneConversion took no reading

    acq::Signal<> AcquisitionComplete;
    acq::Signal<const std::string&> AcquisitionFailed;
};

}  // namespace acq
