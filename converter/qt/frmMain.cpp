#include "converter/qt/frmMain.h"

#include "converter/Instructions.h"
#include "platform/qt/QtText.h"

#include <QCloseEvent>
#include <QFrame>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velkorn {

frmInstructions::frmInstructions(QWidget* parent) : QWidget(parent) {
    setObjectName("frmInstructions");
    setWindowTitle("Instructions");
    auto* frame = new QFrame(this);
    frame->setObjectName("Frame1");
    frame->setFrameShape(QFrame::StyledPanel);
    Text1 = new QPlainTextEdit(frame);
    Text1->setObjectName("Text1");
    Text1->setReadOnly(true);
    Text1->setPlainText(plat::toQString(InstructionsText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(Text1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    setWindowTitle("Velkorner");
    Instructions = new frmInstructions(this);
    setCentralWidget(Instructions);
    resize(720, 560);
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (onClose_) onClose_();
    event->accept();
}

}  // namespace velkorn
