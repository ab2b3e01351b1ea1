#pragma once
// Recording fakes for the acquisition tests: the two window views and their factory, the
// pages the simulator reaches, and a trigger that fires on a voltage.
#include "acquisition/AcquisitionPages.h"
#include "acquisition/AcquisitionViews.h"
#include "acquisition/TriggerCheck.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace acqtest {

struct RecordingKusbView : acq::KusbView {
    bool visible = false;
    std::string status, log;
    int plotted = 0;
    bool markerOn = false;
    int markerPos = 0;
    void setVisible(bool v) override { visible = v; }
    bool isShown() const override { return visible; }
    void setStatus(const std::string& s) override { status = s; }
    std::vector<std::array<int, 3>> queueSizes;  // ready, in process, done; one per buffer
    std::vector<int> doneAtEnd;
    void setQueueSizes(int ready, int inProcess, int done) override { queueSizes.push_back({ready, inProcess, done}); }
    void setQueueDoneAtEnd(int done) override { doneAtEnd.push_back(done); }
    void setLog(const std::string& l) override { log = l; }
    void plotBuffer(std::span<const float>) override { ++plotted; }
    int plotLength() const override { return 500; }
    void setMarker(bool on, int pos, std::uint32_t) override {
        markerOn = on;
        markerPos = pos;
    }
};

struct RecordingSimulatorView : acq::SimulatorView {
    bool visible = false;
    bool timer = false;
    std::string fileName;
    float yMin = 0, yMax = 0;
    int charts = 0;
    std::vector<std::size_t> chunks;
    void setVisible(bool v) override { visible = v; }
    void setFileName(const std::string& t) override { fileName = t; }
    void startStripChart(float lo, float hi) override {
        yMin = lo;
        yMax = hi;
        ++charts;
        chunks.clear();
    }
    void appendStrip(std::span<const float> s) override { chunks.push_back(s.size()); }
    void setTimerEnabled(bool on) override { timer = on; }
};

// The acquisition windows the front creates, recorded. Without a simulator window
// (simulatorWindow false) a replay plays at once instead of on the window's timer.
struct RecordingViews : acq::AcquisitionViews {
    RecordingKusbView* kusb = nullptr;
    RecordingSimulatorView* sim = nullptr;
    int kusbWindows = 0;
    bool simulatorWindow = true;
    std::unique_ptr<acq::KusbView> createKusbView(acq::frmKUSB&) override {
        ++kusbWindows;
        auto v = std::make_unique<RecordingKusbView>();
        kusb = v.get();
        return v;
    }
    std::unique_ptr<acq::SimulatorView> createSimulatorView(acq::frmSimulator&) override {
        if (!simulatorWindow) return nullptr;
        auto v = std::make_unique<RecordingSimulatorView>();
        sim = v.get();
        return v;
    }
};

struct RecordingPages : acq::AcquisitionPages {
    std::string folder;
    int flipComputed = 0;
    std::vector<std::string> calls;
    std::string simulationFolder() override { return folder; }
    void ComputeAccelFlipCalibration() override { ++flipComputed; }
    void showTrialDriverPage() override { calls.push_back("trial driver"); }
    void showMainMenuPage() override { calls.push_back("main menu"); }
    void SetProcedureName(const std::string& n) override { calls.push_back("procedure name '" + n + "'"); }
};

// Fires at the first sample of at least `level` volts; counts the samples it saw.
struct LevelTrigger : acq::TriggerCheck {
    float level = 4.0f;
    long seen = 0;
    void CheckTrigger(float& value, bool& fired) override {
        ++seen;
        fired = value >= level;
    }
};

}  // namespace acqtest
