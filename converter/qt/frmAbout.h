#pragma once
// The converter's about window and its acknowledgements window. Each is one window, shown
// without blocking.
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velkorn {

class frmAcknowledge : public QWidget {
    Q_OBJECT
public:
    explicit frmAcknowledge(QWidget* parent = nullptr);
    QLabel* lblTitle = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QLabel* picIcon = nullptr;
    QPushButton* cmdOK = nullptr;
};

class frmAbout : public QWidget {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    // The acknowledgements window, once it is shown (nullptr after its OK).
    frmAcknowledge* Acknowledge() const { return acknowledge_; }

    QLabel* Image1 = nullptr;  // a picture of a deflectometer at work
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblVersion = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* cmdAcknowledge = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    QPointer<frmAcknowledge> acknowledge_;
};

}  // namespace velkorn
