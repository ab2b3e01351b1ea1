#pragma once
// The header band of every procedure page: board name (or review mode), FWD owner and
// name, procedure name, the page's title and the Main Menu button. The four shared values
// live in Clone; a write through any header reaches every header at once.
// The meta-object compiler does not read the C++20 library headers these bring in.
#ifndef Q_MOC_RUN
#include "shell/Clone.h"
#include "shell/RSLayout.h"
#include "shell/ShellContext.h"
#include "shell/qt/QtLayout.h"
#include "shell/qt/UserControl.h"
#endif

#include <memory>
#include <string>

class QLabel;
class QPushButton;

namespace shell {

class ctrlHeader : public UserControl, public CloneHeader {
    Q_OBJECT
public:
    // Design size of the band, in twips.
    static constexpr int kDesignWidth = 12000;
    static constexpr int kDesignHeight = 990;

    explicit ctrlHeader(ShellContext& ctx, QWidget* parent = nullptr);
    ~ctrlHeader() override;

    // Size in twips, as 16-bit whole numbers.
    std::int16_t Height() const;
    std::int16_t Width() const;

    std::string BoardName() const;
    void setBoardName(const std::string& text) override;
    std::string FWDOwnerName() const;
    void setFWDOwnerName(const std::string& text) override;
    std::string FWDNameCtrl() const;
    void setFWDNameCtrl(const std::string& text) override;
    std::string ProcedureName() const;
    void setProcedureName(const std::string& text) override;
    std::string PageTitle() const { return pageTitle_; }
    void setPageTitle(const std::string& text);

public slots:
    void cmdMainMenu_Click();

protected:
    void afterRedraw() override;

private:
    void refreshBoardLabel();
    void refreshOwnerLabel();
    void refreshNameLabel();
    void fitToText(QLabel* label);

    ShellContext& ctx_;
    std::string pageTitle_;

    QLabel* lblBoardName_;
    QLabel* lblFWDOwner_;
    QLabel* lblFWDName_;
    QLabel* lblPageTitle_;
    QLabel* lblProcedureName_;
    QPushButton* cmdMainMenu_;
};

}  // namespace shell
