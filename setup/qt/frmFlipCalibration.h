#pragma once
// The page "Daily Calibration of Reference Accelerometer": the operator holds the reference
// accelerometer upright, flips it upside down and back while the page takes a block of its
// output every second (tmrFlip). The sequence and its judgements live in
// setup/FlipSequence.h; the page draws them, lends the sequence the acquisition front, the
// simulator's feed, the temperature and the beep, and carries out Accept, Reject, Repeat and
// Main Menu.
#include "shell/qt/Page.h"

#ifndef Q_MOC_RUN
#include "platform/Seams.h"
#include "setup/FlipSequence.h"
#endif

#include <memory>

namespace acq { class frmDAQ; }
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace setup {

class AccelCalibration;

class frmFlipCalibration : public shell::PageOf<calibdata::pages::FlipCalibrationPage>, private setup::FlipDevices {
    Q_OBJECT
public:
    frmFlipCalibration(shell::ShellContext& ctx, acq::frmDAQ& daq, setup::AccelCalibration& accel,
                       QWidget* parent = nullptr);
    ~frmFlipCalibration() override;

    // pages::FlipCalibrationPage
    void Start() override;
    void StopTest(const std::string& prompt) override;
    void cmdAbort_Click() override;
    void SetAccelID(const std::string& id) override;

    void NextStep();
    void cmdStart_Click();
    void cmdAccept_Click();
    void cmdReject_Click();
    void cmdRepeat_Click();
    void cmdMainMenu_Click();
    void tmrFlip_Timer();
    void ReadTemperature(float& celsius);
    void SaveFlipData();

    setup::FlipSequence& sequence() { return sequence_; }

protected:
    void Form_Activate() override;
    void Form_Deactivate() override;
    void Form_Unload() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // setup::FlipDevices
    void linkFront() override;
    void unlinkFront() override;
    void captureBlock() override;
    void abortAcquisition() override;
    void setRandom(double mean, double amplitude) override;
    float readTemperature() override;
    void beep(int frequencyHz, int durationMs) override;
    void message(const std::string& text) override;
    void askOperator(acq::BenchSetup what) override;

    // GetAccelData: takes the block just captured into the sequence.
    void GetAccelData();
    void sync();
    // The procedure that asked for the calibration goes on at its step.
    void continueProcedure();
    // Writes one file; false (the failure shown, naming the file) when it could not.
    template <class F>
    bool writeFile(F&& write);

    acq::frmDAQ& daq_;
    setup::AccelCalibration& accel_;
    setup::FlipSequence sequence_;
    std::unique_ptr<plat::Timer> tmrFlip_;
    std::size_t link_ = 0;
    bool linked_ = false;

    QLineEdit* txtAccelID_;
    QCheckBox* chkSound_;
    QGroupBox* Frame1_;
    QLineEdit* txtExist_[3];
    QLineEdit* txtSlope_;
    QLineEdit* txtOffset_;
    QLineEdit* txtTemperature_;
    QLineEdit* txtTimeDelta_;
    QLabel* lblOK_[4];
    QLineEdit* boxes_[3][3];
    QPlainTextEdit* txtLog_;
    QPlainTextEdit* txtPrompt_;
    QLineEdit* txtCount_;
    QPushButton* cmdStart_;
    QPushButton* cmdAbort_;
    QPushButton* cmdAccept_;
    QPushButton* cmdReject_;
    QPushButton* cmdRepeat_;
    QPushButton* cmdMainMenu_;
};

}  // namespace setup
