#pragma once
// Stand-in for the results page until the real page is built: the view options whose
// backgrounds other pages set and read, and the comment box. The views themselves and
// their acceptance checks come with the real page.
#include "shell/qt/Page.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class frmResults : public shell::PageOf<pages::ResultsPage> {
    Q_OBJECT
public:
    explicit frmResults(shell::ShellContext& ctx, QWidget* parent = nullptr);

    void optSummary_Click() override {}
    void optAccel_Click() override {}
    void optLoadCell_Click() override {}
    void optRef_Click() override;
    void SetLoadCellOptionColour(pages::Colour colour) override;
    void SetRefOptionColour(pages::Colour colour) override;
    void SetSummaryOptionColour(pages::Colour colour) override;
    void SelectAccelOption() override;
    void SetCommentText(const std::string& text) override;
    void SelectLoadCellOption() override;
    void FocusAcceptLoadCell() override;
    void SelectRefOption() override;
    void SetAdditionalRelCalColour(pages::Colour colour) override;
    void SetDelRefCalColour(pages::Colour colour) override;
    void SetReviewSensorsColour(pages::Colour colour) override;
    void FocusReviewSensors() override;
    pages::Colour LoadCellOptionColour() const override;
    pages::Colour RefOptionColour() const override;
    bool AreYouDone() override { return true; }
    void SetRefCalLeftCol(int column) override;

    // The reference view's status lines and its grid's first scrollable column, as last set.
    std::string RefCalStatus;
    int RefCalLeftCol = 0;

private:
    QRadioButton* optSummary_;
    QRadioButton* optAccel_;
    QRadioButton* optLoadCell_;
    QRadioButton* optRef_;
    QLineEdit* txtComment_;
    QPushButton* cmdAcceptLC_;
    QPushButton* cmdAdditionalRelCal_;
    QPushButton* cmdDelRefCal_;
    QPushButton* cmdReviewSensors_;
};
