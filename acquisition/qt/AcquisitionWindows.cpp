#include "acquisition/qt/AcquisitionWindows.h"

#include "acquisition/frmKUSB.h"
#include "acquisition/frmSimulator.h"
#include "calibdata/UnhandledError.h"
#include "platform/qt/Colors.h"
#include "platform/qt/ExceptionBarrier.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowFrame.h"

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
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QMenuBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace acq {

namespace {

QLabel* captioned(QGridLayout* grid, int row, const char* caption, const char* name, QWidget* parent) {
    grid->addWidget(new QLabel(caption, parent), row, 0);
    auto* value = new QLabel("0", parent);
    value->setObjectName(name);
    grid->addWidget(value, row, 1);
    return value;
}

// How much of `r` the areas cover (overlaps counted once per area).
long long coveredArea(const QRect& r, const std::vector<QRect>& areas) {
    long long sum = 0;
    for (const QRect& a : areas) {
        const QRect i = r.intersected(a);
        if (!i.isEmpty()) sum += static_cast<long long>(i.width()) * i.height();
    }
    return sum;
}

}  // namespace

QRect placeClearOf(const QRect& screen, const QRect& mainWindow, const QSize& size, const std::vector<QRect>& keepClear,
                   const QSize& smallest) {
    if (mainWindow.isValid()) {
        const QPoint beside[] = {
            {mainWindow.right() + 1, mainWindow.top()},
            {mainWindow.left(), mainWindow.bottom() + 1},
            {mainWindow.left() - size.width(), mainWindow.top()},
            {mainWindow.left(), mainWindow.top() - size.height()},
        };
        for (const QPoint& at : beside)
            if (screen.contains(QRect(at, size))) return {at, size};
    }
    const QSize least = smallest.isValid() ? smallest.boundedTo(size) : size;
    std::vector<QRect> areas;
    for (const QRect& a : keepClear)
        if (a.intersects(screen)) areas.push_back(a.intersected(screen));

    // Every largest free place has its left edge at the screen's or just right of an area,
    // and its top at the screen's or just below an area: those corners are tried, each with
    // the heights that the areas below it leave, and as wide as the areas beside allow.
    std::vector<int> lefts{screen.left()}, tops{screen.top()};
    for (const QRect& a : areas) {
        lefts.push_back(a.right() + 1);
        tops.push_back(a.bottom() + 1);
    }
    QRect best;
    long long bestArea = 0, bestRoom = 0;
    for (int top : tops) {
        if (top + least.height() - 1 > screen.bottom()) continue;
        std::vector<int> heights{screen.bottom() + 1 - top};
        for (const QRect& a : areas)
            if (a.top() >= top + least.height()) heights.push_back(a.top() - top);
        for (int left : lefts) {
            if (left + least.width() - 1 > screen.right()) continue;
            for (int height : heights) {
                if (height < least.height()) continue;
                int width = screen.right() + 1 - left;
                const QRect band(left, top, width, height);
                bool blocked = false;
                for (const QRect& a : areas) {
                    if (!a.intersects(band)) continue;
                    if (a.left() <= left) {
                        blocked = true;
                        break;
                    }
                    width = std::min(width, a.left() - left);
                }
                if (blocked || width < least.width()) continue;
                // The window as large as the place allows, up to its own size; of two places
                // where it is as large, the roomier.
                const long long area = static_cast<long long>(std::min(width, size.width())) * std::min(height, size.height());
                const long long room = static_cast<long long>(width) * height;
                if (area > bestArea || (area == bestArea && room > bestRoom)) {
                    bestArea = area;
                    bestRoom = room;
                    best = QRect(left, top, width, height);
                }
            }
        }
    }
    if (bestArea > 0) {
        // The window keeps to the corner of its place nearest the screen's bottom right, out
        // of the way of the start of the page.
        const QRect free = best;
        best.setSize(best.size().boundedTo(size));
        best.moveBottomRight(free.bottomRight());
        return best;
    }

    // Nowhere clear: the smallest window where it covers the least.
    QRect fallback(QPoint(screen.left(), std::max(screen.top(), screen.bottom() + 1 - least.height())), least);
    long long leastCovered = coveredArea(fallback, areas);
    for (int top : tops)
        for (int left : lefts) {
            QRect r(QPoint(left, top), least);
            if (!screen.contains(r)) continue;
            if (const long long c = coveredArea(r, areas); c < leastCovered) {
                leastCovered = c;
                fallback = r;
            }
        }
    return fallback;
}

std::vector<QRect> KeepClearAreas(QWidget* mainWindow) {
    std::vector<QRect> areas;
    if (!mainWindow) return areas;
    for (QWidget* w : mainWindow->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0) continue;
        const bool textBox = qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                             qobject_cast<QTextEdit*>(w);
        const bool operated = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                              qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                              qobject_cast<QAbstractSlider*>(w) || qobject_cast<QMenuBar*>(w);
        const auto* label = qobject_cast<QLabel*>(w);
        const bool shown = textBox || (operated && w->isEnabled()) || (label && !label->text().isEmpty());
        if (!shown) continue;
        // Only what is drawn on top: the pages behind the one in front are covered already.
        QWidget* atMiddle = mainWindow->childAt(w->mapTo(mainWindow, w->rect().center()));
        if (!atMiddle || (atMiddle != w && !w->isAncestorOf(atMiddle))) continue;
        areas.emplace_back(w->mapToGlobal(QPoint(0, 0)), w->size());
    }
    return areas;
}

void showClearOfMainWindow(QWidget* window, bool visible, QSize design, QSize smallest) {
    if (visible && !window->isVisible()) {
        QWidget* main = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window && w->isVisible() && qobject_cast<QMainWindow*>(w)) {
                main = w;
                break;
            }
        // The window opens on the main window's screen.
        if (main && main->screen() && window->screen() != main->screen()) window->setScreen(main->screen());
        const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            // The frame that the window system adds: the window's own once it has been shown,
            // else taken to be the main window's.
            QMargins frame = plat::FrameMargins(window);
            if (frame.isNull() && main) frame = plat::FrameMargins(main);
            const QSize extra(frame.left() + frame.right(), frame.top() + frame.bottom());
            const QRect place = placeClearOf(screen->availableGeometry(), main ? main->frameGeometry() : QRect(),
                                             design + extra, main ? KeepClearAreas(main) : std::vector<QRect>{},
                                             smallest + extra);
            // The client area inside the frame (a move would place the frame of a window that
            // has been shown, but the client area of one that has not).
            window->setGeometry(QRect(place.topLeft() + QPoint(frame.left(), frame.top()), place.size() - extra));
        }
    }
    window->QWidget::setVisible(visible);
}

// ---- DAQ - KUSB --------------------------------------------------------------------------

KusbWindow::KusbWindow(frmKUSB& board) : board_(board) {
    setObjectName("frmKUSB");
    setWindowTitle("DAQ - KUSB");
    auto* layout = new QVBoxLayout(this);
    // The window is made as small as the room a page leaves it (showClearOfMainWindow); the
    // details go when they do not fit, the plot and the status line stay.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    dtpGraph_ = new StripChart(this);
    dtpGraph_->setObjectName("dtpGraph");
    layout->addWidget(dtpGraph_, 3);
    dtpResults_ = new StripChart(this);
    dtpResults_->setObjectName("dtpResults");
    dtpResults_->setVisible(false);  // nothing plots into it

    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    label1_->setWordWrap(true);  // whole in a narrow window too
    layout->addWidget(label1_);

    details_ = new QWidget(this);
    auto* detailsLayout = new QVBoxLayout(details_);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    auto* grid = new QGridLayout;
    lblQueReady_ = captioned(grid, 0, "QueueSize(OL_QUE_READY) =", "lblQueReady", details_);
    lblQueInprocess_ = captioned(grid, 1, "QueueSize(OL_QUE_INPROCESS) =", "lblQueInprocess", details_);
    lblQueDone_ = captioned(grid, 2, "QueueSize(OL_QUE_DONE) =", "lblQueDone", details_);
    lblQueDone2_ = captioned(grid, 3, "QueueSize(OL_QUE_DONE) end =", "lblQueDone2", details_);
    detailsLayout->addLayout(grid);

    txtLog_ = new QPlainTextEdit(details_);
    txtLog_->setObjectName("txtLog");
    txtLog_->setReadOnly(true);
    txtLog_->setUndoRedoEnabled(false);  // read-only: the appended lines are no edits to undo
    detailsLayout->addWidget(txtLog_, 1);

    auto* row = new QHBoxLayout;
    auto* txtVolts = new QLineEdit(details_);
    txtVolts->setObjectName("txtVolts");
    auto* txtDebug = new QLineEdit(details_);
    txtDebug->setObjectName("txtDebug");
    auto* command1 = new QPushButton("Command1", details_);
    command1->setObjectName("Command1");
    row->addWidget(txtVolts);
    row->addWidget(txtDebug);
    row->addWidget(command1);
    detailsLayout->addLayout(row);
    layout->addWidget(details_, 2);
    connect(command1, &QPushButton::clicked, this, plat::Guarded(calibdata::kUnhandledErrorWording, [this] { board_.Command1_Click(); }));

    resize(kDesignSize);
}

void KusbWindow::resizeEvent(QResizeEvent* event) {
    const int plotRoom = 80;
    details_->setVisible(height() >= details_->minimumSizeHint().height() + label1_->sizeHint().height() + plotRoom &&
                         width() >= details_->minimumSizeHint().width());
    QWidget::resizeEvent(event);
}

void KusbWindow::setStatus(const std::string& label1) {
    status_ = plat::toQString(label1);
    live_.changed();
}

void KusbWindow::setQueueSizes(int ready, int inProcess, int done) {
    queueSizes_ = {ready, inProcess, done};
    live_.changed();
}

void KusbWindow::setQueueDoneAtEnd(int done) {
    queueDoneAtEnd_ = done;
    live_.changed();
}

void KusbWindow::showLive() {
    if (status_) label1_->setText(*status_);
    if (queueSizes_) {
        lblQueReady_->setNum((*queueSizes_)[0]);
        lblQueInprocess_->setNum((*queueSizes_)[1]);
        lblQueDone_->setNum((*queueSizes_)[2]);
    }
    if (queueDoneAtEnd_) lblQueDone2_->setNum(*queueDoneAtEnd_);
    status_.reset();
    queueSizes_.reset();
    queueDoneAtEnd_.reset();
}

void KusbWindow::setLog(const std::string& log) {
    live_.flush();
    // A log that only grew since it was shown gets its new end appended: laying the whole
    // text out again for every line logged costs more than the capture it logs. (A CR last
    // shown may begin a CR LF whose LF comes now: that log is shown again whole.)
    const bool grew = !shownLog_.empty() && log.size() > shownLog_.size() && shownLog_.back() != '\r' &&
                      log.compare(0, shownLog_.size(), shownLog_) == 0;
    if (grew) {
        QTextCursor end(txtLog_->document());
        end.movePosition(QTextCursor::End);
        end.insertText(plat::linesToQString(std::string_view(log).substr(shownLog_.size())));
        shownLog_.append(log, shownLog_.size());
    } else {
        txtLog_->setPlainText(plat::linesToQString(log));
        shownLog_ = log;
    }
    txtLog_->verticalScrollBar()->setValue(txtLog_->verticalScrollBar()->maximum());
}

void KusbWindow::plotBuffer(std::span<const float> samples) { dtpGraph_->setBuffer(samples); }

void KusbWindow::setMarker(bool on, int position, std::uint32_t colour) {
    live_.flush();
    dtpGraph_->setMarker(on, position, plat::basicColor(colour));
}

void KusbWindow::closeEvent(QCloseEvent* event) {
    // Closing the monitor ends a running capture; the window itself lives on.
    plat::Guarded(calibdata::kUnhandledErrorWording, [this] { board_.Form_Unload(); })();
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
    connect(next, &QPushButton::clicked, this, plat::Guarded(calibdata::kUnhandledErrorWording, [this] { simulator_.cmdNext_Click(); }));
    connect(mainMenu, &QPushButton::clicked, this, plat::Guarded(calibdata::kUnhandledErrorWording, [this] { simulator_.cmdMainMenu_Click(); }));

    timer1_.setObjectName("Timer1");
    timer1_.setInterval(5);
    connect(&timer1_, &QTimer::timeout, this, plat::Guarded(calibdata::kUnhandledErrorWording, [this] { simulator_.Timer1_Timer(); }));
    resize(kDesignSize);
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
