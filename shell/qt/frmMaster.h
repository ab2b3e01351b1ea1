#pragma once
// The main window: title "Skellmar", the menu bar, and the page host that holds every page
// of the program, all lying on top of one another and sized together. Pages are made by
// the program (they live in higher folders) and handed over once; the window keeps them
// for the whole run. Closing from the title bar asks first and then quits the program.
// The meta-object compiler does not read the C++20 library headers these bring in.
#ifndef Q_MOC_RUN
#include "calibdata/PageServices.h"
#include "shell/ShellContext.h"
#endif

#include <QMainWindow>
#include <functional>
#include <vector>

class QAction;
class QMenu;

namespace shell {

class Page;
class PageHost;

class frmMaster : public QMainWindow, public calibdata::pages::MasterWindow {
    Q_OBJECT
public:
    // The window's normal (not maximised) size.
    static constexpr QSize kNormalSize{1024, 768};

    explicit frmMaster(ShellContext& ctx, QWidget* parent = nullptr);
    ~frmMaster() override;

    PageHost* host() const { return host_; }

    // Takes the pages in the order given (the program's page table), loads and sizes them, brings
    // the start page to the front with the focus on its start button, and shows the
    // window maximised.
    void LoadChildForms(const std::vector<Page*>& pages);
    // Where the window goes on its screen: centred at its normal size (the size it goes back
    // to from maximised, and keeps where nothing maximises it), then maximised.
    void PlaceOnScreen();
    // Sizes every page to the client area, then raises the window.
    void ResizeForms();

    // pages::MasterWindow
    void SetSetupMenuEnabled(bool enabled) override;
    // The Setup heading is hidden, so Qt reports it disabled whatever it was switched to;
    // this is the switch itself.
    bool SetupMenuEnabled() const { return setupEnabled_; }
    void SetLoadCellMenuEnabled(bool enabled) override;
    void SetSensorsMenuEnabled(bool enabled) override;
    void SetCaption(const std::string& caption) override;
    // Closes the window with its pages and then ends the program. The end comes only once
    // every closing step has worked: a failing one is reported (the operator sees it while
    // the program still runs), and the window and the program stay. Called by QuitProgram
    // within a close request, it leaves the closing and the end to that request.
    void EndProgram() override;

    // What ends the program once the window closed (the program: close the acquisition
    // windows and leave the event loop; tests: record it).
    void setProgramEndHandler(std::function<void()> handler) { onEnd_ = std::move(handler); }
    bool programEnded() const { return ended_; }

    QAction* menuItem(const char* name) const;

    // The close request: true when the window may close. fromOperator: the title bar or
    // the system menu (the close question, then QuitProgram); any other close is allowed.
    bool QueryUnload(bool fromOperator);

public slots:
    void ExitSkellmar_Click();
    void Setup_Click();
    void AccelCal_Click();
    void LoadCell_Click();
    void Sensors_Click();
    void Documentation_Click();
    void RelCal_Click();
    void ReplaceSensor_Click();
    void WinHelp_Click();
    void HelpIndex_Click();
    void About_Click();

protected:
    // From the title bar or the system menu: the close question, then QuitProgram. Any
    // other close (the program ending) is allowed without a question. The close is refused
    // first and accepted only once every step went through (the question, QuitProgram, the
    // pages' unload steps); an exception on the way is reported through the guard and the
    // window and the program stay. The program ends after the close has been accepted.
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, void (frmMaster::*slot)());
    QMenu* addHeading(const char* name, const QString& caption, bool visible);
    std::string helpFile() const;
    void finishEnd();

    ShellContext& ctx_;
    PageHost* host_;
    std::function<void()> onEnd_;
    bool ending_ = false;          // the program is closing the window to end
    bool ended_ = false;
    bool inCloseEvent_ = false;    // a close request is running
    bool endAfterClose_ = false;   // QuitProgram asked to end during the running close request
    bool setupEnabled_ = false;
};

}  // namespace shell
