#include "converter/qt/frmMain.h"

#include "calibdata/PDDXModel.h"
#include "converter/Instructions.h"
#include "converter/ReviewRules.h"
#include "converter/qt/frmAbout.h"
#include "converter/qt/frmConfiguration.h"
#include "converter/qt/frmDialog.h"
#include "converter/qt/frmReview.h"
#include "converter/qt/Pictures.h"
#include "converter/qt/pdxGrid.h"
#include "platform/Seams.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace velkorn {

frmInstructions::frmInstructions(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("frmInstructions");
    setWindowTitle("Instructions");
    auto* frame = new QFrame(this);
    frame->setObjectName("Frame1");
    frame->setFrameShape(QFrame::StyledPanel);
    Text1 = new QPlainTextEdit(frame);
    Text1->setObjectName("Text1");
    Text1->setReadOnly(true);
    Text1->setPlainText(plat::toQString(InstructionsText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Image1 = new QLabel(frame);
    Image1->setObjectName("Image1");
    Image1->setPixmap(conversionPicture());
    Image1->setFrameShape(QFrame::Panel);
    Image1->setFrameShadow(QFrame::Sunken);
    auto* inner = new QHBoxLayout(frame);
    inner->addWidget(Image1, 0, Qt::AlignTop);
    inner->addWidget(Text1, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);
    resize(640, 480);
}

namespace {

QAction* addItem(QMenu* menu, const char* name, const char* caption) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QMenu* addMenu(QMenuBar* bar, const char* name, const char* caption) {
    QMenu* m = bar->addMenu(QString::fromLatin1(caption));
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

}  // namespace

frmMain::frmMain(ConverterRunState& state, QWidget* parent) : QMainWindow(parent), state_(state) {
    setObjectName("frmMain");
    setWindowTitle("Velkorner");
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName("mdiArea");
    setCentralWidget(mdiArea);

    QMenu* file = addMenu(menuBar(), "FileMenu", "&File");
    connect(addItem(file, "FileOpen", "&Open"), &QAction::triggered, this, &frmMain::OpenFile);
    connect(addItem(file, "ProgramExit", "E&xit"), &QAction::triggered, this, &QWidget::close);
    QMenu* edit = addMenu(menuBar(), "EditMenu", "&Edit");
    connect(addItem(edit, "Configure", "&Configure"), &QAction::triggered, this, &frmMain::ShowConfiguration);
    windowMenu_ = addMenu(menuBar(), "Window", "&Window");
    connect(addItem(windowMenu_, "Cascade", "&Cascade"), &QAction::triggered, this, &frmMain::Cascade);
    windowSeparator_ = windowMenu_->addSeparator();
    connect(windowMenu_, &QMenu::aboutToShow, this, &frmMain::fillWindowMenu);
    QMenu* help = addMenu(menuBar(), "HelpMenu", "&Help");
    connect(addItem(help, "PDDXHelp", "&Index"), &QAction::triggered, this, &frmMain::ShowHelp);
    connect(addItem(help, "InstructionPDF", "I&nstructions"), &QAction::triggered, this, &frmMain::ShowInstructions);
    connect(addItem(help, "About", "&About"), &QAction::triggered, this, &frmMain::ShowAbout);

    resize(1024, 720);
}

frmMain::~frmMain() = default;

frmInstructions* frmMain::Instructions() const { return instructions_; }
frmDialog* frmMain::Dialog() const { return dialog_; }
frmConfiguration* frmMain::Configuration() const { return configuration_; }
frmAbout* frmMain::About() const { return about_; }

void frmMain::StartInteractive() {
    state_.DirectOutput = false;
    show();
    ShowInstructions();
}

frmReview* frmMain::NewReview(std::unique_ptr<calibdata::PDDXFile> dataSet, const std::string& sourceFile) {
    auto* review = new frmReview;
    review->setPDDXDataSet(std::move(dataSet));
    review->setSourceFile(sourceFile);
    QMdiSubWindow* sub = mdiArea->addSubWindow(review);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->resize(review->size() + (sub->size() - sub->contentsRect().size()));
    // A new window opens on the cascade's next step, inside the visible area: when that step
    // would reach past the area's edge the cascade starts again at the top left.
    std::erase_if(reviewWindows_, [](const QPointer<frmReview>& w) { return !w || w->Closed(); });
    const QSize area = mdiArea->viewport()->size();
    auto fits = [&](int k) {
        const int at = plat::twipsToPixels(CascadeTwips(k));
        return at + sub->width() <= area.width() && at + sub->height() <= area.height();
    };
    int steps = 1;  // the cascade steps at which a window lies wholly inside the area
    while (fits(steps)) ++steps;
    const int at = fits(0) ? plat::twipsToPixels(CascadeTwips(int(reviewWindows_.size()) % steps)) : 0;
    sub->move(at, at);
    sub->show();
    reviewWindows_.emplace_back(review);
    return review;
}

void frmMain::OpenReview(std::unique_ptr<calibdata::PDDXFile> dataSet, const std::string& sourceFile) {
    frmReview* review = NewReview(std::move(dataSet), sourceFile);
    review->pdxDataGrid->ElementCheckFlags();
}

std::vector<frmReview*> frmMain::ReviewWindows() const {
    std::vector<frmReview*> open;
    for (const QPointer<frmReview>& w : reviewWindows_)
        if (w && !w->Closed()) open.push_back(w);
    return open;
}

void frmMain::OpenFile() {
    if (!dialog_) dialog_ = new frmDialog(state_, *this, this);
    dialog_->OpenFile();
}

void frmMain::ShowConfiguration() {
    if (!configuration_) configuration_ = new frmConfiguration(state_.Settings, this);
    configuration_->show();
    configuration_->raise();
    configuration_->activateWindow();
}

void frmMain::Cascade() {
    // Closed windows have left the collection; k counts the open ones.
    std::erase_if(reviewWindows_, [](const QPointer<frmReview>& w) { return !w || w->Closed(); });
    int k = 0;
    for (const QPointer<frmReview>& w : reviewWindows_) {
        QWidget* frame = w->parentWidget() ? w->parentWidget() : w.data();
        const int at = plat::twipsToPixels(CascadeTwips(k++));
        frame->move(at, at);
        frame->show();
        frame->raise();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame)) mdiArea->setActiveSubWindow(sub);
    }
}

void frmMain::ShowHelp() { plat::seams().help->showContents(std::string(kVelkornHelpFile)); }

void frmMain::ShowInstructions() {
    if (!instructions_) instructions_ = new frmInstructions(this);
    instructions_->show();
    instructions_->raise();
}

void frmMain::ShowAbout() {
    if (!about_) about_ = new frmAbout(this);
    about_->show();
    about_->raise();
}

void frmMain::fillWindowMenu() {
    // The items after the separator list the open review windows.
    const QList<QAction*> actions = windowMenu_->actions();
    for (qsizetype i = actions.indexOf(windowSeparator_) + 1; i < actions.size(); ++i) {
        windowMenu_->removeAction(actions[i]);
        actions[i]->deleteLater();
    }
    int n = 0;
    for (QMdiSubWindow* sub : mdiArea->subWindowList()) {
        QAction* a = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(++n).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == mdiArea->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub) mdiArea->setActiveSubWindow(sub);
        });
    }
    windowSeparator_->setVisible(n > 0);
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Each review window may ask to save its data and may stop the closing.
    for (frmReview* w : ReviewWindows()) {
        QWidget* frame = w->parentWidget() ? w->parentWidget() : w;
        if (!frame->close()) {
            event->ignore();
            return;
        }
    }
    if (instructions_) instructions_->close();
    if (dialog_) dialog_->hide();
    if (configuration_) configuration_->hide();
    if (about_) about_->hide();
    if (onClose_) onClose_();
    event->accept();
}

}  // namespace velkorn
