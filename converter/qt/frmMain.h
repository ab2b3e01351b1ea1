#pragma once
// The converter's main window: menus for the open dialog, the settings, the help, the
// instructions and the about box; the review windows live inside it as child windows.
// It is where an interactive conversion's data set goes (ReviewHost).
#ifndef Q_MOC_RUN
#include "converter/Conversion.h"
#include "converter/ConverterSettings.h"
#endif

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velkorn {

class frmAbout;
class frmConfiguration;
class frmDialog;
class frmReview;

// The help file the Index menu opens.
inline constexpr std::string_view kVelkornHelpFile = "VelkornHelp.hlp";

// The instructions window: a frame with a read-only multi-line text box (Text1) and a
// picture; Close and Escape close it.
class frmInstructions : public QWidget {
    Q_OBJECT
public:
    explicit frmInstructions(QWidget* parent = nullptr);
    QLabel* Image1 = nullptr;  // a picture of a conversion, beside the text in the frame
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class frmMain : public QMainWindow, public ReviewHost {
    Q_OBJECT
public:
    explicit frmMain(ConverterRunState& state = runState(), QWidget* parent = nullptr);
    ~frmMain() override;

    // The interactive start: no direct output; the main window and the instructions show.
    void StartInteractive();

    // Runs when the window closes, after every review window has closed (the program saves
    // its settings there).
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

    // A read data set: a new review window with its elements to check flagged.
    void OpenReview(std::unique_ptr<calibdata::PDDXFile> dataSet, const std::string& sourceFile) override;
    // A new review window for a data set, shown and added to ReviewWindows.
    frmReview* NewReview(std::unique_ptr<calibdata::PDDXFile> dataSet, const std::string& sourceFile);
    // The review windows that are open, in the order of opening.
    std::vector<frmReview*> ReviewWindows() const;

    // The menu actions.
    void OpenFile();
    void ShowConfiguration();
    void Cascade();
    void ShowHelp();
    void ShowInstructions();
    void ShowAbout();

    // A batch runs from its Batch click to its summary. Meanwhile no other batch starts and
    // nothing changes what it converts with (the settings dialog refuses), and closing the
    // window waits for the batch's end and its summary.
    void BatchStarted();
    void BatchEnded();
    bool BatchRunning() const { return batchRunning_; }

    // The windows, made at their first use (nullptr before).
    frmInstructions* Instructions() const;
    frmDialog* Dialog() const;
    frmConfiguration* Configuration() const;
    frmAbout* About() const;
    QMdiArea* mdiArea = nullptr;
    ConverterRunState& state() const { return state_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fillWindowMenu();
    void closeWindow(QCloseEvent* event);
    // Puts the instructions window at the bottom right of the screen, clear of this window's
    // title and menu bar and of every place where a review window's title bar can lie.
    void placeInstructions();

    ConverterRunState& state_;
    std::function<void()> onClose_;
    std::vector<QPointer<frmReview>> reviewWindows_;
    QPointer<frmInstructions> instructions_;
    QPointer<frmDialog> dialog_;
    QPointer<frmConfiguration> configuration_;
    QPointer<frmAbout> about_;
    QMenu* windowMenu_ = nullptr;
    QAction* windowSeparator_ = nullptr;
    bool batchRunning_ = false;
    bool closeAfterBatch_ = false;
};

}  // namespace velkorn
