#pragma once
// The converter's main window. In this version it shows the instructions only; the open
// dialog, review windows and settings dialog attach to it later.
#include <QMainWindow>

#include <functional>

class QPlainTextEdit;

namespace velkorn {

// The instructions window: a frame with a read-only multi-line text box (Text1).
class frmInstructions : public QWidget {
    Q_OBJECT
public:
    explicit frmInstructions(QWidget* parent = nullptr);
    QPlainTextEdit* Text1 = nullptr;
};

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    // Runs when the window closes (the program saves its settings there).
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }
    frmInstructions* Instructions = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> onClose_;
};

}  // namespace velkorn
