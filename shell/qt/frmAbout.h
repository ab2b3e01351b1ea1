#pragma once
// The start page: the program's name and version and every way into the work: a new
// calibration (or the review of stored data), the interim calibrations of the program
// folder to continue or delete, the update of the center configuration and the field
// relative calibration. The listing, naming and deleting live in shell/InterimList.h.
#include "shell/InterimList.h"
#include "shell/qt/Page.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;

namespace shell {

class frmAbout : public PageOf<calibdata::pages::StartPage> {
    Q_OBJECT
public:
    // The page's client area at design, in twips.
    static constexpr int kDesignWidth = 11370;
    static constexpr int kDesignHeight = 7215;

    explicit frmAbout(ShellContext& ctx, QWidget* parent = nullptr);
    ~frmAbout() override;

    // pages::StartPage
    void cmdRelativeCal_Click() override;
    void SetReviewMode(bool reviewMode) override;
    void SetInterimButtonsEnabled(bool enabled) override;
    void SetReadCalCenterEnabled(bool enabled) override;
    void HideOperationsForAWhile(int intervalMs) override;

    // The interim calibration file of the row last clicked (empty: none). Selecting a row
    // does not rename the calibration in hand; only opening one does.
    const std::string& selectedFile() const { return selected_; }

public slots:
    void grdInterim_Click();
    void cmdOpenInterimCal_Click();
    void cmdDeleteInterim_Click();
    void cmdStartNewCal_Click();
    void cmdReadCalCenterA_Click();

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillInterimGrid();
    void tmrShowTime_Timer();
    void highlightRow(int row);
    // Tells the operator why a row cannot be continued; false when it can.
    bool tellWhyNotContinued(const InterimRow& row);
    void fitInterimColumns();
    void bringStartPageForward();
    // After a restore that failed (message 304): the start page in front, no step enabled.
    void WithdrawFailedRestore();

    QLabel* lblTitle_;
    QLabel* lblSubtitle_;
    QLabel* lblReviewMode_;
    QGroupBox* frmCenterCal_;
    QPushButton* cmdStartNewCal_;
    QPushButton* cmdReadCalCenterA_;
    QGroupBox* fraFieldCal_;
    QPushButton* cmdRelativeCal_;
    QGroupBox* fraInterimCals_;
    QLabel* lblSelect_;
    QPushButton* cmdOpenInterimCal_;
    QPushButton* cmdDeleteInterim_;
    QTableWidget* grdInterim_;
    QLabel* lblAcknowledgement_;
    QLabel* lblCredit_;
    QLabel* lblVersion_;
    QTimer* tmrShowTime_;
    std::string selected_;
};

}  // namespace shell
