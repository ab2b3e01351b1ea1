#include "converter/qt/frmBatchProgress.h"

#include "converter/qt/ExceptionBarrier.h"
#include "platform/qt/QtText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>

namespace velkorn {

namespace {

int barValue(std::size_t n) {
    return static_cast<int>(std::min<std::size_t>(n, static_cast<std::size_t>(std::numeric_limits<int>::max())));
}

}  // namespace

frmBatchProgress::frmBatchProgress(std::size_t total, QWidget* parent) : QDialog(parent), total_(total) {
    setObjectName("frmBatchProgress");
    setWindowTitle(plat::toQString(std::string(kBatchTitle)));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName("lblProgress");
    lblFile = new QLabel(this);
    lblFile->setObjectName("lblFile");
    lblFile->setTextFormat(Qt::PlainText);
    barProgress = new QProgressBar(this);
    barProgress->setObjectName("barProgress");
    // A bar in a style that only paints it when its value changes: some styles animate a
    // bar that is part full, waking the window thread many times a second during the batch.
    if (QStyle* still = QStyleFactory::create(QStringLiteral("Windows"))) {
        still->setParent(barProgress);
        barProgress->setStyle(still);
    }
    barProgress->setRange(0, barValue(total));
    barProgress->setValue(0);
    auto* box = new QVBoxLayout(this);
    box->addWidget(lblProgress);
    box->addWidget(lblFile);
    box->addWidget(barProgress);
    setFixedSize(440, sizeHint().height());
    if (total > 0) ShowFile(0, std::string());
}

void frmBatchProgress::ShowFile(std::size_t index, const std::string& name) {
    lblProgress->setText(plat::toQString(BatchProgressText(index, total_)));
    // A long name is shortened in its middle: its start and its extension both tell.
    const QMargins margins = layout()->contentsMargins();
    const int room = contentsRect().width() - margins.left() - margins.right();
    lblFile->setText(lblFile->fontMetrics().elidedText(plat::pathToQString(name), Qt::ElideMiddle, room));
    lblFile->setToolTip(plat::pathToQString(name));
    barProgress->setValue(barValue(index));
}

void frmBatchProgress::Finish() {
    finished_ = true;
    barProgress->setValue(barValue(total_));
}

void frmBatchProgress::reject() {
    if (finished_) QDialog::reject();
}

void frmBatchProgress::closeEvent(QCloseEvent* event) {
    if (finished_)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

BatchSummary RunBatchWithProgress(ConverterRunState& state, const BatchPlan& plan, QWidget* parent,
                                  const std::function<void(const std::string&)>& showFile,
                                  const std::function<void(std::size_t)>& beforeFile) {
    frmBatchProgress progress(plan.Files.size(), parent);
    // Application-modal: no other window takes input (another batch, the settings, closing
    // the program) while the worker uses the run state.
    progress.setWindowModality(Qt::ApplicationModal);

    std::atomic<std::size_t> started{0};  // files the worker has begun, 1 while at the first
    std::atomic<bool> finished{false};
    std::size_t shown = 0;
    auto follow = [&] {
        const std::size_t n = started.load(std::memory_order_acquire);
        if (n == 0 || n == shown) return;
        shown = n;
        progress.ShowFile(n - 1, plan.Files[n - 1]);
        if (showFile) showFile(BatchFilePath(plan, n - 1));
    };
    if (!plan.Files.empty()) {
        shown = 1;
        progress.ShowFile(0, plan.Files[0]);
        if (showFile) showFile(BatchFilePath(plan, 0));
    }
    QTimer tick;
    tick.setInterval(kBatchProgressIntervalMs);
    QObject::connect(&tick, &QTimer::timeout, &progress, [&] {
        // Showing the progress failed: said once, and the batch goes on without it.
        try {
            follow();
        } catch (...) {
            tick.stop();
            plat::ReportUnhandledError(kUnhandledErrorWording, std::current_exception());
        }
    });
    progress.show();
    // The progress window and the question's place are painted before the worker starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    BatchSummary summary;
    std::exception_ptr failure;
    auto work = [&] {
        try {
            std::size_t next = 0;
            summary = RunBatch(state, plan, [&](const std::string&) {
                started.store(++next, std::memory_order_release);
                if (beforeFile) beforeFile(next - 1);
            });
        } catch (...) {
            failure = std::current_exception();
        }
        finished.store(true, std::memory_order_release);
        // Wakes the window thread, which may be waiting for its next event.
        QMetaObject::invokeMethod(&progress, [] {}, Qt::QueuedConnection);
    };
    std::thread worker;
    try {
        worker = std::thread(work);
    } catch (const std::system_error&) {
        // No thread to be had: the batch runs here, as it would without the window.
        work();
    }
    tick.start();
    // The window thread's own loop until the worker is done; it ends only then, so that
    // nothing the worker uses goes away under it.
    QEventLoop loop;
    while (!finished.load(std::memory_order_acquire)) loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (worker.joinable()) worker.join();
    tick.stop();
    follow();
    progress.Finish();
    progress.hide();
    if (failure) std::rethrow_exception(failure);
    return summary;
}

}  // namespace velkorn
