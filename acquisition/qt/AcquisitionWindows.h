#pragma once
// The two acquisition windows, separate top-level windows (not pages):
//  - KusbWindow, "DAQ - KUSB": the board's monitor (plot of each filled buffer with the
//    trigger marker, queue sizes, status line, log);
//  - SimulatorWindow, "DAQ Simulation": the strip chart of the simulator's playback and
//    the name of the file played; its 5 ms timer drives the playback.
// QtAcquisitionViews creates them for the acquisition front (frmDAQ::setViews).
#include "acquisition/AcquisitionViews.h"
#include "acquisition/EventLoop.h"
#include "acquisition/qt/FramePacing.h"
#include "acquisition/qt/StripChart.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QGroupBox;

namespace acq {

// Shows or hides an acquisition window. Each time it opens it is placed beside the
// program's main window where the screen has room; otherwise over the main window where it
// covers none of what the operator reads or uses on the page in front (KeepClearAreas),
// made smaller when it must be to find such a place.
// `design`: the window's own size (client area); `smallest`: the least it is made.
void showClearOfMainWindow(QWidget* window, bool visible, QSize design, QSize smallest);

// What an acquisition window must not cover on a main window, in screen coordinates: the
// menu bar, the controls an operator uses while they are enabled, every text box (prompts
// and results, also when read-only or disabled) and every label that shows text; each only
// where it is drawn on top (the controls of the pages behind the front page are not).
std::vector<QRect> KeepClearAreas(QWidget* mainWindow);

// Where such a window goes (its frame, in screen coordinates), on a screen (available
// area) with a main window (frame): `size` beside the main window when it fits there; else
// the largest place of at most `size` and at least `smallest` that touches none of
// `keepClear`; else, at `smallest`, the place that covers the least of it.
QRect placeClearOf(const QRect& screen, const QRect& mainWindow, const QSize& size,
                   const std::vector<QRect>& keepClear = {}, const QSize& smallest = {});

class KusbWindow : public QWidget, public KusbView {
    Q_OBJECT
public:
    explicit KusbWindow(frmKUSB& board);
    static constexpr QSize kDesignSize{560, 520};
    static constexpr QSize kSmallestSize{160, 110};

    void setVisible(bool visible) override {
        live_.flush();
        showClearOfMainWindow(this, visible, kDesignSize, kSmallestSize);
    }
    bool isShown() const override { return isVisible(); }
    void setStatus(const std::string& label1) override;
    void setQueueSizes(int ready, int inProcess, int done) override;
    void setQueueDoneAtEnd(int done) override;
    void setLog(const std::string& log) override;
    void plotBuffer(std::span<const float> samples) override;
    int plotLength() const override { return dtpGraph_->xLength(); }
    void setMarker(bool on, int position, std::uint32_t rgb) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    frmKUSB& board_;
    QWidget* details_;
    StripChart* dtpGraph_;
    StripChart* dtpResults_;
    QLabel* lblQueReady_;
    QLabel* lblQueInprocess_;
    QLabel* lblQueDone_;
    QLabel* lblQueDone2_;
    QLabel* label1_;
    QPlainTextEdit* txtLog_;
    std::string shownLog_;  // the log as txtLog_ shows it

    // The status line and the queue sizes change with every buffer: they are shown at most
    // once a frame, the newest then, and at once before any other change of the window.
    void showLive();
    std::optional<QString> status_;
    std::optional<std::array<int, 3>> queueSizes_;
    std::optional<int> queueDoneAtEnd_;
    FramePacing live_{[this] { showLive(); }};
};

class SimulatorWindow : public QWidget, public SimulatorView {
    Q_OBJECT
public:
    explicit SimulatorWindow(frmSimulator& simulator);
    static constexpr QSize kDesignSize{7830 / 15, 5055 / 15};  // 7830 x 5055 twips
    static constexpr QSize kSmallestSize{220, 120};

    void setVisible(bool visible) override { showClearOfMainWindow(this, visible, kDesignSize, kSmallestSize); }
    void setFileName(const std::string& text) override;
    void startStripChart(float yMin, float yMax) override;
    void appendStrip(std::span<const float> samples) override;
    void setTimerEnabled(bool enabled) override;

    QTimer* timer1() { return &timer1_; }

private:
    frmSimulator& simulator_;
    StripChart* dtpGraph_;
    QLineEdit* txtFilename_;
    QTimer timer1_;
};

// The Qt event loop for the acquisition front: a QTimer for its tick, and a turn of the
// application's loop for a waiting page.
class QtEventLoop : public EventLoop {
public:
    QtEventLoop();
    void startTicks(int intervalMs, std::function<void()> tick) override;
    void stopTicks() override;
    bool ticking() const override { return timer_.isActive(); }
    void processEvents() override;

private:
    QTimer timer_;
    std::function<void()> tick_;
};

class QtAcquisitionViews : public AcquisitionViews {
public:
    std::unique_ptr<KusbView> createKusbView(frmKUSB& board) override;
    std::unique_ptr<SimulatorView> createSimulatorView(frmSimulator& simulator) override;
};

}  // namespace acq
