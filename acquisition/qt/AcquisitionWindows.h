#pragma once
// The two acquisition windows, separate top-level windows (not pages):
//  - KusbWindow, "DAQ - KUSB": the board's monitor (plot of each filled buffer with the
//    trigger marker, queue sizes, status line, log);
//  - SimulatorWindow, "DAQ Simulation": the strip chart of the simulator's playback and
//    the name of the file played; its 5 ms timer drives the playback.
// QtAcquisitionViews creates them for the acquisition front (frmDAQ::setViews).
#include "acquisition/AcquisitionViews.h"
#include "acquisition/EventLoop.h"
#include "acquisition/qt/StripChart.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

class QGroupBox;

namespace acq {

// Shows or hides an acquisition window. The first time it is shown it is placed beside the
// program's main window where the screen has room, else in the screen's bottom-left corner,
// so that it does not open over the results at the top of the page that started it.
void showClearOfMainWindow(QWidget* window, bool visible, bool& placed);
// Where such a window goes on a screen (available area) beside a main window (frame).
QPoint placeClearOf(const QRect& screen, const QRect& mainWindow, const QSize& size);

class KusbWindow : public QWidget, public KusbView {
    Q_OBJECT
public:
    explicit KusbWindow(frmKUSB& board);

    void setVisible(bool visible) override { showClearOfMainWindow(this, visible, placed_); }
    void setStatus(const std::string& label1) override;
    void setQueueSizes(int ready, int inProcess, int done) override;
    void setQueueDoneAtEnd(int done) override;
    void setLog(const std::string& log) override;
    void plotBuffer(std::span<const float> samples) override;
    int plotLength() const override { return dtpGraph_->xLength(); }
    void setMarker(bool on, int position, std::uint32_t rgb) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool placed_ = false;
    frmKUSB& board_;
    StripChart* dtpGraph_;
    StripChart* dtpResults_;
    QLabel* lblQueReady_;
    QLabel* lblQueInprocess_;
    QLabel* lblQueDone_;
    QLabel* lblQueDone2_;
    QLabel* label1_;
    QPlainTextEdit* txtLog_;
};

class SimulatorWindow : public QWidget, public SimulatorView {
    Q_OBJECT
public:
    explicit SimulatorWindow(frmSimulator& simulator);

    void setVisible(bool visible) override { showClearOfMainWindow(this, visible, placed_); }
    void setFileName(const std::string& text) override;
    void startStripChart(float yMin, float yMax) override;
    void appendStrip(std::span<const float> samples) override;
    void setTimerEnabled(bool enabled) override;

    QTimer* timer1() { return &timer1_; }

private:
    bool placed_ = false;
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
