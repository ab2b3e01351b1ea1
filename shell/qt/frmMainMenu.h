#pragma once
// The main menu page: the hub from which every procedure starts, with the status panel of
// the annual calibration that is rebuilt each time the page comes to the front. The
// choices of step and the status texts live in shell/MainMenuLogic.h; this page shows them
// and calls the other pages through the registry of the context.
#include "shell/qt/Page.h"

#include <QRect>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace shell {

class frmMainMenu : public PageOf<calibdata::pages::MainMenuPage> {
    Q_OBJECT
public:
    // Design size of the page, in twips.
    static constexpr int kDesignWidth = 12000;
    static constexpr int kDesignHeight = 8400;

    explicit frmMainMenu(ShellContext& ctx, QWidget* parent = nullptr);
    ~frmMainMenu() override;

    // pages::MainMenuPage
    // Brought forward while it is in front already (as the opening of an interim
    // calibration does after the restore), the page rebuilds its status as its activation
    // would: the activation runs only when the page comes forward from behind another.
    void BringToFront() override;
    void cmdEditSetup_Click() override;
    void cmdCalLoadCell_Click() override;
    void cmdRefCalDefAccel_Click() override;
    void cmdRelativeCal_Click() override;
    void SetEditSetupColour(calibdata::pages::Colour colour) override;
    void SetCalLoadCellEnabled(bool enabled) override;
    void SetCalLoadCellColour(calibdata::pages::Colour colour) override;
    void SetRefCalDefAccelEnabled(bool enabled) override;
    void SetRefCalDefAccelColour(calibdata::pages::Colour colour) override;
    void SetStatusFrameVisible(bool visible) override;
    void SetAnnualFrameVisible(bool visible) override;
    void SetReferenceFrameVisible(bool visible) override;
    void SetMonthlyFrameVisible(bool visible) override;
    void MoveMonthlyFrameUp() override;
    void SetRelativeCalEnabled(bool enabled) override;
    void SetCalAccelerometerColour(calibdata::pages::Colour colour) override;
    calibdata::pages::Colour CalAccelerometerColour() const override;
    void SetFWDDocColour(calibdata::pages::Colour colour) override;

public slots:
    void cmdCalAccelerometer_Click() override;
    void cmdFWDDoc_Click();
    void cmdVelkorner_Click();
    void cmdQuit_Click();
    // Not called by the program: the start page to the front with its operations hidden
    // for a while; a field relative calibration that replaces one sensor.
    void RefreshStartPageButtons();
    void StartReplaceSensor();

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent* event) override;
    // Rebuilds the status panel from the shared state.
    void Form_Activate() override;

private:
    void fitLabels();
    // Where the layout put the board, owner and FWD labels, before fitLabels.
    void keepLabelPlaces();
    void setProcedureName(const std::string& name);

    QLabel* lblPageTitle_;
    QLabel* lblProcedureName_;
    QLabel* lblBoardName_;
    QLabel* lblFWDOwner_;
    QLabel* lblFWDName_;
    QGroupBox* fraAnnual_;
    QPushButton* cmdEditSetup_;
    QPushButton* cmdRefCalDefAccel_;
    QPushButton* cmdFWDDoc_;
    QPushButton* cmdCalLoadCell_;
    QGroupBox* fraReference_;
    QPushButton* cmdCalAccelerometer_;
    QGroupBox* fraMonthly_;
    QPushButton* cmdRelativeCal_;
    QPushButton* cmdVelkorner_;
    QPushButton* cmdQuit_;
    QGroupBox* fraStatus_;
    QPlainTextEdit* txtCertStatus_;
    QPlainTextEdit* txtLoadCellStatus_;
    QPlainTextEdit* txtSensorStatus_;
    bool activating_ = false;  // the status is being rebuilt
    std::array<QRect, 3> labelPlaces_;
};

}  // namespace shell
