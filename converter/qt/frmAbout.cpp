/*
 * Builds the about window and its acknowledgements window from Qt widgets in code, arranged with
 * box layouts and sized at the end of each constructor. The about window makes the
 * acknowledgements window on the first Acknowledgements click and shows the same one on later
 * clicks. Close only hides the about window. Every button handler is connected through Guarded, so
 * an exception that leaves it is shown to the operator as a message and the program goes on.
 */
#include "converter/qt/frmAbout.h"

#include "converter/ConverterPDDX.h"
#include "converter/qt/ExceptionBarrier.h"
#include "converter/qt/Pictures.h"
#include "platform/Seams.h"
#include "platform/qt/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace velkorn {

namespace {

constexpr const char* kCredit = "Written for FWD calibration centers by the Velkorn developers.";

// Plain ASCII, so QString::fromLatin1 below gives the same characters.
constexpr const char* kAcknowledgements =
    "Velkorn reads the data and configuration files that Falling Weight Deflectometers of several makers write, "
    "and writes them in the Pavement Deflection Data Exchange (PDDX) format.\n\n"
    "Thanks go to the FWD makers, whose published file descriptions made the readers possible; to the "
    "calibration center operators, whose field files and reports shaped the review window and the batch "
    "conversion; and to the authors of the PDDX format, which lets every program that reads deflection data "
    "exchange it.";

}  // namespace

// Qt::Window makes a separate top-level window even though it has a parent.
frmAcknowledge::frmAcknowledge(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmAcknowledge");
    setWindowTitle("Velkorner Acknowledgements");
    // Closing, by OK or by the title bar, deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    // A stock icon of the current style at 32 x 32, so no picture file is needed.
    picIcon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    lblTitle = new QLabel(plat::toQString(plat::appTitle()), this);
    lblTitle->setObjectName("lblTitle");
    QFont f = lblTitle->font();
    f.setBold(true);
    // The title is 1.4 times the label's default point size, and bold.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    lblTitle->setFont(f);
    Text1 = new QPlainTextEdit(QString::fromLatin1(kAcknowledgements), this);
    Text1->setObjectName("Text1");
    // Read-only: the text can be scrolled and selected but not changed.
    Text1->setReadOnly(true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName("cmdOK");
    connect(cmdOK, &QPushButton::clicked, this, Guarded([this] { close(); }));

    // Layouts made without a parent are owned by the layout they are added to, and the outer box
    // belongs to this widget.
    auto* top = new QHBoxLayout;
    top->addWidget(picIcon);
    // The stretch factor of 1 gives the title all the spare width beside the icon.
    top->addWidget(lblTitle, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdOK);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(Text1, 1);
    box->addLayout(bottom);
    resize(440, 300);
}

frmAbout::frmAbout(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmAbout");
    setWindowTitle("About Velkorn");
    Label1 = new QLabel(QStringLiteral("Velkorn"), this);
    Label1->setObjectName("Label1");
    // If Arial Black is not installed, Qt's font matching substitutes another face.
    QFont big(QStringLiteral("Arial Black"));
    big.setPointSize(20);
    Label1->setFont(big);
    Label2 = new QLabel(QStringLiteral("Converts native FWD File Formats into AASHTO PDDX Standard with modifications as "
                                       "needed for FWD Calibration."),
                        this);
    Label2->setObjectName("Label2");
    // Word wrap lets the long description break over several lines instead of widening the window.
    Label2->setWordWrap(true);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    // The picture is painted in code by deflectometerPicture.
    Image1->setPixmap(deflectometerPicture());
    Image1->setFrameShape(QFrame::Panel);
    Image1->setFrameShadow(QFrame::Sunken);
    // The version text comes from kVelkornVersion, converted with plat::toQString.
    lblVersion = new QLabel(QStringLiteral("Version ") + plat::toQString(kVelkornVersion), this);
    lblVersion->setObjectName("lblVersion");
    Text1 = new QLineEdit(QString::fromLatin1(kCredit), this);
    Text1->setObjectName("Text1");
    Text1->setReadOnly(true);
    cmdAcknowledge = new QPushButton(QStringLiteral("&Acknowledgements"), this);
    cmdAcknowledge->setObjectName("cmdAcknowledge");
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName("cmdClose");
    // Hiding keeps the window and its acknowledgements child alive, ready to be shown again.
    connect(cmdClose, &QPushButton::clicked, this, Guarded([this] { hide(); }));
    connect(cmdAcknowledge, &QPushButton::clicked, this, Guarded([this] {
                // The window is made with this as its parent, so Qt deletes it with the about
                // window at the latest.
                if (!acknowledge_) acknowledge_ = new frmAcknowledge(this);
                // show then raise brings an already open window to the front.
                acknowledge_->show();
                acknowledge_->raise();
            }));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAcknowledge);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* texts = new QVBoxLayout;
    texts->addWidget(Label1);
    texts->addWidget(Label2);
    texts->addWidget(lblVersion);
    texts->addStretch(1);
    auto* top = new QHBoxLayout;
    // The picture stays at the top beside the texts rather than being centred vertically.
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(Text1);
    // The stretch pushes the buttons to the bottom when the window is taller than its contents.
    box->addStretch(1);
    box->addLayout(buttons);
    resize(560, 260);
}

}  // namespace velkorn
