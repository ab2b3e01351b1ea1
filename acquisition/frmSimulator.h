#pragma once
// The simulator board: stands in for the acquisition board in review mode, and for the
// capture members while a stored drop is reviewed. CaptureBlock builds the whole block at
// once, from uniform random values (SetRandom) or from a stored file (SetFile), raises
// AcquisitionComplete before it returns, and then plays the block into the strip chart of
// its window "DAQ Simulation" in chunks of 500 samples; the end of the playback sets
// BlockCaptured. A stored drop file also puts back the daily flip voltages that were in
// force when the drop was recorded; its shunt multiplier serves that block only
// (BlockShuntMultiplier).
//
// Qt-free, whatever its name: the window "DAQ Simulation" and its strip chart are in
// acquisition/qt/AcquisitionWindows and acquisition/qt/StripChart.
#include "acquisition/AcquisitionBoard.h"
#include "acquisition/AcquisitionPages.h"
#include "acquisition/AcquisitionViews.h"
#include "acquisition/BufferLibrary.h"
#include "acquisition/SimulationFiles.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace calibdata { struct CalibState; }

namespace acq {

class frmSimulator : public AcquisitionBoard {
public:
    static constexpr std::size_t kBlockValues = 15001;  // SimSamples(0 To 15000)
    static constexpr std::int32_t kChunk = 500;

    frmSimulator(calibdata::CalibState& state, acq::BufferLibrary& buffers, acq::AcquisitionPages* pages = nullptr);
    ~frmSimulator() override;
    frmSimulator(const frmSimulator&) = delete;
    frmSimulator& operator=(const frmSimulator&) = delete;

    void setView(std::unique_ptr<acq::SimulatorView> view);
    acq::SimulatorView* view() const { return view_.get(); }
    void setPages(acq::AcquisitionPages* pages) { pages_ = pages; }

    void SetFile(const std::string& name);
    void SetRandom(float mean, float amplitude);

    // AcquisitionBoard
    std::string BoardName() const override { return boardName_; }
    void setBoardName(const std::string& name) override { boardName_ = name; }
    bool BoardAvailable() const override { return boardAvailable_; }
    std::int16_t CurrentChannelNumber() const override { return channelNumber_; }
    void setCurrentChannelNumber(std::int16_t c) override { channelNumber_ = c; }
    std::int16_t CurrentChannelType() const override { return channelType_; }
    void setCurrentChannelType(std::int16_t t) override { channelType_ = t; }
    std::int32_t TriggerThreshold() const override { return triggerThreshold_; }
    void setTriggerThreshold(std::int32_t t) override { triggerThreshold_ = t; }
    void Show(bool show) override { ShowSim(show); }
    void Initialize() override {}
    bool OneConversion(std::int16_t channel, float& reading) override;
    void WaitforButton(std::int16_t, std::int16_t&) override {}
    void CaptureBlock(std::int16_t channel) override;
    void GetResultsVolts(std::span<float> volts, std::int32_t& count) override;
    void StopAcq() override { StopPlayback_ = true; }

    void ShowSim(bool show);
    std::int16_t Sign();

    // The playback timer's tick (every 5 ms while enabled).
    void Timer1_Timer();
    bool Timer1Enabled() const { return timerEnabled_; }
    // Window buttons.
    void cmdNext_Click();
    void cmdMainMenu_Click();

    // State, for tests and the window.
    std::int16_t SimSource() const { return simSource_; }
    const std::string& SimFileName() const { return simFileName_; }
    std::int16_t SimSampleCount() const { return simSampleCount_; }
    float SimMin() const { return simMin_; }
    float SimMax() const { return simMax_; }
    std::span<const float> SimSamples() const { return simSamples_; }
    bool Playing() const { return playbackBuffer_ != 0; }
    const std::string& txtFilename() const { return txtFilename_; }
    // The shunt multiplier of the drop file that gave the present block ("Daily Shunt");
    // none for other blocks. It belongs to that drop only: the live multiplier is kept.
    std::optional<double> BlockShuntMultiplier() const { return blockShunt_; }

private:
    // Takes a block read from a file as the samples to serve.
    void takeBlock(const std::vector<float>& block, const SampleBlockInfo& info);
    void InitSimulator();
    void MakeRandom();
    bool LoadFile(std::string& failure);
    bool tryLoad(std::string& path, std::string& reason, bool& missing);
    std::filesystem::path sourceFolder(std::string& shown) const;
    void endPlayback();
    void setTimer(bool on);
    void failCapture(const std::string& text);

    calibdata::CalibState& state_;
    acq::BufferLibrary& buffers_;
    acq::AcquisitionPages* pages_;
    std::unique_ptr<acq::SimulatorView> view_;

    std::string boardName_;
    bool boardAvailable_ = false;
    std::int16_t channelNumber_ = 0;
    std::int16_t channelType_ = 0;
    std::int32_t triggerThreshold_ = 0;

    std::int16_t simSource_ = 0;
    std::string simFileName_;
    float randomMean_ = 0, randomAmplitude_ = 0;
    std::array<float, kBlockValues> simSamples_{};
    std::int16_t simSampleCount_ = 0;
    // Values of the block that are samples (the rest of simSamples_ is left over).
    std::size_t simValueCount_ = 0;
    float simMin_ = 1E20f, simMax_ = -1E20f;
    acq::BufferHandle playbackBuffer_ = 0;
    std::int32_t playbackChunk_ = kChunk;
    std::int32_t playbackPosition_ = 0;
    std::int32_t playbackRemaining_ = 0;
    bool StopPlayback_ = false;
    bool timerEnabled_ = false;
    std::string txtFilename_ = "SimData\\Buf Data Array 0000.txt";
    std::optional<double> blockShunt_;
    // What a load reads into, kept from load to load: a stored drop file is over a megabyte.
    std::string fileBytes_;
    std::vector<float> loadBlock_ = std::vector<float>(kBlockValues);
};

}  // namespace acq
