#pragma once
// The window a batch conversion shows while it runs, and the run itself: the files are
// converted on a worker thread while the window thread goes on painting every window and
// tells which file of how many is being converted.
#ifndef Q_MOC_RUN
#include "converter/Batch.h"
#include "converter/ConverterSettings.h"
#endif

#include <QDialog>

#include <cstddef>
#include <functional>
#include <string>

class QLabel;
class QProgressBar;

namespace velkorn {

// How often the progress window takes up where the batch has got to, in milliseconds: often
// enough to follow, seldom enough to cost nothing beside the conversions.
inline constexpr int kBatchProgressIntervalMs = 100;

// "Batch Processing of FWD Files": lblProgress ("Converting file 3 of 500"), the file's name
// (lblFile) and a bar of the files done (barProgress). It has no buttons: Escape and the
// window's close button do not stop a batch, which ends by itself.
class frmBatchProgress : public QDialog {
    Q_OBJECT
public:
    frmBatchProgress(std::size_t total, QWidget* parent = nullptr);

    // Shows the file at `index` (from 0) as the one being converted.
    void ShowFile(std::size_t index, const std::string& name);
    // Lets the window close (once the batch has ended).
    void Finish();

    QLabel* lblProgress = nullptr;
    QLabel* lblFile = nullptr;
    QProgressBar* barProgress = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::size_t total_;
    bool finished_ = false;
};

// Runs `RunBatch` for the plan on a worker thread, with the progress window shown over
// `parent`; until the batch ends no other window of the program takes input, and the window
// thread goes on with its events (painting, the progress). The progress
// window follows the batch every kBatchProgressIntervalMs and `showFile` (when given) runs on
// the window thread with the path of each file the window shows, and with the last file of
// the batch at its end. `beforeFile` (when given) runs on the worker thread before each file
// is converted, with its index. Returns when the batch has ended, with its summary; what
// the batch throws is thrown here.
BatchSummary RunBatchWithProgress(ConverterRunState& state, const BatchPlan& plan, QWidget* parent,
                                  const std::function<void(const std::string& path)>& showFile = {},
                                  const std::function<void(std::size_t index)>& beforeFile = {});

}  // namespace velkorn
