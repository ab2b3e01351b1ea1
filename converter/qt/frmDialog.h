#pragma once
// The open dialog ("Open"): the type of file to read, then one file (Browse), every file of
// a folder with the same extension (Batch), or a blank data set (Blank PDDX).
#ifndef Q_MOC_RUN
#include "converter/ConverterSettings.h"
#endif

#include <QDialog>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velkorn {

class frmMain;

// The file chooser's filter of the open dialog.
inline constexpr std::string_view kOpenFilter =
    "All Files|*.*|Input Data Files (*.F25; *.FWD; *.DAT)|*.F25;*.FWD;*.DAT|History Files (*.HST; *.HIS)|*.HST;*.HIS"
    "|Configuration Files (*.INI)|*.INI|PDDX Files|*.DDX";

class frmDialog : public QDialog {
    Q_OBJECT
public:
    // Creating the dialog selects the option of the saved default type.
    frmDialog(ConverterRunState& state, frmMain& main, QWidget* parent = nullptr);

    // Shows the dialog without blocking.
    void OpenFile();
    // Converts the file named in txtFilename by the current type code (not while a batch
    // runs).
    void GetDataNow();
    const std::string& DialogFileName() const { return dialogFileName_; }

    // Runs on the batch's worker thread before each file, with its index (tests hold the
    // batch there).
    void setBeforeBatchFile(std::function<void(std::size_t index)> beforeFile) { beforeBatchFile_ = std::move(beforeFile); }

    QGroupBox* fraFileType = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtFilename = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdBatch = nullptr;
    QPushButton* cmdBlank = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Hides the dialog (Cancel, Escape), but not while a batch runs.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // From the Batch click to the batch's summary the dialog takes nothing else: its
    // controls are disabled and its handlers refuse (a click can still arrive from the
    // batch's own event loop, queued before the controls were disabled).
    class BatchBusy;
    bool batchRunning() const;
    void cmdBrowse_Click();
    void cmdBatch_Click();
    void cmdBlank_Click();
    // The chooser's answer for a title, or empty text when cancelled.
    std::string chooseFile(const std::string& title);
    // Takes a chosen file as the dialog's file and its folder as the input folder.
    void takeChosenFile(const std::string& path);

    ConverterRunState& state_;
    frmMain& main_;
    std::string dialogFileName_;
    std::function<void(std::size_t)> beforeBatchFile_;
};

}  // namespace velkorn
