#include "acquisition/qt/AcquisitionWindows.h"

#include "acquisition/frmKUSB.h"
#include "acquisition/frmSimulator.h"
#include "platform/qt/QtText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QScreen>
#include <QCoreApplication>
#include <QThread>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace acq {

namespace {

QLabel* captioned(QGridLayout* grid, int row, const char* caption, const char* name, QWidget* parent) {
    grid->addWidget(new QLabel(caption, parent), row, 0);
    auto* value = new QLabel("0", parent);
    value->setObjectName(name);
    grid->addWidget(value, row, 1);
    return value;
}

// A classic colour number (&HBBGGRR).
QColor fromBgr(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

}  // namespace

QPoint placeClearOf(const QRect& screen, const QRect& mainWindow, const QSize& size) {
    if (mainWindow.isValid()) {
        const QPoint beside[] = {
            {mainWindow.right() + 1, mainWindow.top()},
            {mainWindow.left(), mainWindow.bottom() + 1},
            {mainWindow.left() - size.width(), mainWindow.top()},
            {mainWindow.left(), mainWindow.top() - size.height()},
        };
        for (const QPoint& at : beside)
            if (screen.contains(QRect(at, size))) return at;
    }
    return {screen.left(), std::max(screen.top(), screen.bottom() + 1 - size.height())};
}

void showClearOfMainWindow(QWidget* window, bool visible, bool& placed) {
    if (visible && !placed && !window->isVisible()) {
        QRect main;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window && w->isVisible() && qobject_cast<QMainWindow*>(w)) {
                main = w->frameGeometry();
                break;
            }
        const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QSize frame = window->frameGeometry().size().expandedTo(window->size());
            window->move(placeClearOf(screen->availableGeometry(), main, frame));
            placed = true;
        }
    }
    window->QWidget::setVisible(visible);
}

// ---- DAQ - KUSB --------------------------------------------------------------------------

KusbWindow::KusbWindow(frmKUSB& board) : board_(board) {
    setObjectName("frmKUSB");
    setWindowTitle("DAQ - KUSB");
    auto* layout = new QVBoxLayout(this);

    dtpGraph_ = new StripChart(this);
    dtpGraph_->setObjectName("dtpGraph");
    layout->addWidget(dtpGraph_, 3);
    dtpResults_ = new StripChart(this);
    dtpResults_->setObjectName("dtpResults");
    dtpResults_->setVisible(false);  // nothing plots into it

    auto* grid = new QGridLayout;
    lblQueReady_ = captioned(grid, 0, "QueueSize(OL_QUE_READY) =", "lblQueReady", this);
    lblQueInprocess_ = captioned(grid, 1, "QueueSize(OL_QUE_INPROCESS) =", "lblQueInprocess", this);
    lblQueDone_ = captioned(grid, 2, "QueueSize(OL_QUE_DONE) =", "lblQueDone", this);
    lblQueDone2_ = captioned(grid, 3, "QueueSize(OL_QUE_DONE) end =", "lblQueDone2", this);
    layout->addLayout(grid);

    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    layout->addWidget(label1_);

    txtLog_ = new QPlainTextEdit(this);
    txtLog_->setObjectName("txtLog");
    txtLog_->setReadOnly(true);
    layout->addWidget(txtLog_, 2);

    auto* row = new QHBoxLayout;
    auto* txtVolts = new QLineEdit(this);
    txtVolts->setObjectName("txtVolts");
    auto* txtDebug = new QLineEdit(this);
    txtDebug->setObjectName("txtDebug");
    auto* command1 = new QPushButton("Command1", this);
    command1->setObjectName("Command1");
    row->addWidget(txtVolts);
    row->addWidget(txtDebug);
    row->addWidget(command1);
    layout->addLayout(row);
    connect(command1, &QPushButton::clicked, this, [this] { board_.Command1_Click(); });

    resize(560, 520);
}

void KusbWindow::setStatus(const std::string& label1) { label1_->setText(plat::toQString(label1)); }

void KusbWindow::setQueueSizes(int ready, int inProcess, int done) {
    lblQueReady_->setNum(ready);
    lblQueInprocess_->setNum(inProcess);
    lblQueDone_->setNum(done);
}

void KusbWindow::setQueueDoneAtEnd(int done) { lblQueDone2_->setNum(done); }

void KusbWindow::setLog(const std::string& log) {
    txtLog_->setPlainText(plat::toQString(log));
    txtLog_->verticalScrollBar()->setValue(txtLog_->verticalScrollBar()->maximum());
}

void KusbWindow::plotBuffer(std::span<const float> samples) { dtpGraph_->setBuffer(samples); }

void KusbWindow::setMarker(bool on, int position, std::uint32_t rgb) { dtpGraph_->setMarker(on, position, fromBgr(rgb)); }

void KusbWindow::closeEvent(QCloseEvent* event) {
    // Closing the monitor ends a running capture; the window itself lives on.
    board_.Form_Unload();
    event->accept();
}

// ---- DAQ Simulation -----------------------------------------------------------------------

SimulatorWindow::SimulatorWindow(frmSimulator& simulator) : simulator_(simulator) {
    setObjectName("frmSimulator");
    setWindowTitle("DAQ Simulation");
    auto* layout = new QVBoxLayout(this);
    dtpGraph_ = new StripChart(this);
    dtpGraph_->setObjectName("dtpGraph");
    layout->addWidget(dtpGraph_, 1);
    txtFilename_ = new QLineEdit("SimData\\Buf Data Array 0000.txt", this);
    txtFilename_->setObjectName("txtFilename");
    layout->addWidget(txtFilename_);

    // These lie outside the window's client area in its design, so they are not shown;
    // the buttons keep their actions.
    auto* frame1 = new QGroupBox("Frame1", this);
    frame1->setObjectName("Frame1");
    frame1->setVisible(false);
    auto* text1 = new QLineEdit("template", this);
    text1->setObjectName("Text1");
    text1->setVisible(false);
    auto* next = new QPushButton("Next", this);
    next->setObjectName("cmdNext");
    next->setVisible(false);
    auto* mainMenu = new QPushButton("Main Menu", this);
    mainMenu->setObjectName("cmdMainMenu");
    mainMenu->setVisible(false);
    connect(next, &QPushButton::clicked, this, [this] { simulator_.cmdNext_Click(); });
    connect(mainMenu, &QPushButton::clicked, this, [this] { simulator_.cmdMainMenu_Click(); });

    timer1_.setObjectName("Timer1");
    timer1_.setInterval(5);
    connect(&timer1_, &QTimer::timeout, this, [this] { simulator_.Timer1_Timer(); });
    resize(7830 / 15, 5055 / 15);  // 7830 x 5055 twips
}

void SimulatorWindow::setFileName(const std::string& text) { txtFilename_->setText(plat::displayToQString(text)); }

void SimulatorWindow::startStripChart(float yMin, float yMax) { dtpGraph_->startStrip(yMin, yMax); }

void SimulatorWindow::appendStrip(std::span<const float> samples) { dtpGraph_->append(samples); }

void SimulatorWindow::setTimerEnabled(bool enabled) {
    if (enabled)
        timer1_.start();
    else
        timer1_.stop();
}

// ---- Event loop ---------------------------------------------------------------------------

QtEventLoop::QtEventLoop() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (auto tick = tick_) tick();
    });
}

void QtEventLoop::startTicks(int intervalMs, std::function<void()> tick) {
    tick_ = std::move(tick);
    timer_.start(intervalMs);
}

void QtEventLoop::stopTicks() {
    timer_.stop();
    tick_ = nullptr;
}

void QtEventLoop::processEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(1);  // a waiting page does not keep a processor busy
}

// ---- Factory ------------------------------------------------------------------------------

std::unique_ptr<KusbView> QtAcquisitionViews::createKusbView(frmKUSB& board) {
    return std::make_unique<KusbWindow>(board);
}

std::unique_ptr<SimulatorView> QtAcquisitionViews::createSimulatorView(frmSimulator& simulator) {
    return std::make_unique<SimulatorWindow>(simulator);
}

}  // namespace acq
