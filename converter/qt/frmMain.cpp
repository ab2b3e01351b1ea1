#include "converter/qt/frmMain.h"

#include "calibdata/PDDXModel.h"
#include "converter/Instructions.h"
#include "converter/ReviewRules.h"
#include "converter/qt/ExceptionBarrier.h"
#include "converter/qt/frmAbout.h"
#include "converter/qt/frmConfiguration.h"
#include "converter/qt/frmDialog.h"
#include "converter/qt/frmReview.h"
#include "converter/qt/Pictures.h"
#include "converter/qt/pdxGrid.h"
#include "platform/Seams.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"
#include "platform/qt/WindowFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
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
    Text1->setPlainText(plat::linesToQString(InstructionsText()));
    Image1 = new QLabel(frame);
    Image1->setObjectName("Image1");
    Image1->setPixmap(conversionPicture());
    Image1->setFrameShape(QFrame::Panel);
    Image1->setFrameShadow(QFrame::Sunken);
    auto* inner = new QHBoxLayout(frame);
    inner->addWidget(Image1, 0, Qt::AlignTop);
    inner->addWidget(Text1, 1);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName("cmdClose");
    connect(cmdClose, &QPushButton::clicked, this, Guarded([this] { close(); }));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame, 1);
    outer->addLayout(buttons);
    resize(640, 480);
}

void frmInstructions::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window wherever the focus is in it (the text box lets it by).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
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
    connect(addItem(file, "FileOpen", "&Open"), &QAction::triggered, this, Guarded(this, &frmMain::OpenFile));
    connect(addItem(file, "ProgramExit", "E&xit"), &QAction::triggered, this, Guarded([this] { close(); }));
    QMenu* edit = addMenu(menuBar(), "EditMenu", "&Edit");
    connect(addItem(edit, "Configure", "&Configure"), &QAction::triggered, this,
            Guarded(this, &frmMain::ShowConfiguration));
    windowMenu_ = addMenu(menuBar(), "Window", "&Window");
    connect(addItem(windowMenu_, "Cascade", "&Cascade"), &QAction::triggered, this, Guarded(this, &frmMain::Cascade));
    windowSeparator_ = windowMenu_->addSeparator();
    connect(windowMenu_, &QMenu::aboutToShow, this, Guarded(this, &frmMain::fillWindowMenu));
    QMenu* help = addMenu(menuBar(), "HelpMenu", "&Help");
    connect(addItem(help, "PDDXHelp", "&Index"), &QAction::triggered, this, Guarded(this, &frmMain::ShowHelp));
    connect(addItem(help, "InstructionPDF", "I&nstructions"), &QAction::triggered, this,
            Guarded(this, &frmMain::ShowInstructions));
    connect(addItem(help, "About", "&About"), &QAction::triggered, this, Guarded(this, &frmMain::ShowAbout));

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
    if (batchRunning_) return;  // the batch's readers use the settings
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
    if (!instructions_->isVisible()) placeInstructions();
    instructions_->show();
    instructions_->raise();
}

void frmMain::placeInstructions() {
    QScreen* screen = this->screen();
    if (!screen || !instructions_) return;
    const QRect room = screen->availableGeometry();
    // Kept clear: this window from its title down to the lowest title bar a review window
    // can have. A review window lies wholly inside the work area (NewReview), so no title
    // bar reaches lower than the area's height less a review window's height; in a smaller
    // area the windows start at its top.
    const QRect area(mdiArea->viewport()->mapToGlobal(QPoint(0, 0)), mdiArea->viewport()->size());
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int lowestTitle = area.top() + std::max(area.height() - frmReview::DesignSize().height(), titleBar);
    const QRect frame = frameGeometry();
    const QRect clear(frame.left(), frame.top(), frame.width(),
                      std::max(lowestTitle, menuBar()->mapToGlobal(QPoint(0, menuBar()->height())).y()) - frame.top());
    // The window's frame as the window system draws it: before the window is first shown
    // the system has not said, and the main window's tells.
    const QMargins own = plat::FrameMargins(instructions_), mine = plat::FrameMargins(this);
    const QMargins margins(std::max(own.left(), mine.left()), std::max(own.top(), mine.top()),
                           std::max(own.right(), mine.right()), std::max(own.bottom(), mine.bottom()));
    const QSize wanted = instructions_->size().expandedTo(instructions_->minimumSizeHint()).grownBy(margins);
    QRect place(QPoint(0, 0), wanted.boundedTo(room.size()));
    place.moveBottomRight(room.bottomRight());
    if (place.intersects(clear) && clear.bottom() + 1 > place.top()) {
        // Lower its top below what is kept clear, keeping a usable height where there is one.
        const int minimum = std::min(place.height(), instructions_->minimumSizeHint().height() + margins.top() +
                                                         margins.bottom());
        place.setTop(std::min(clear.bottom() + 1, place.bottom() + 1 - minimum));
    }
    instructions_->setGeometry(place.marginsRemoved(margins));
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
        connect(a, &QAction::triggered, this, Guarded([this, sub = QPointer<QMdiSubWindow>(sub)] {
                    if (sub) mdiArea->setActiveSubWindow(sub);
                }));
    }
    windowSeparator_->setVisible(n > 0);
}

void frmMain::BatchStarted() {
    batchRunning_ = true;
    if (configuration_) configuration_->setEnabled(false);
}

void frmMain::BatchEnded() {
    batchRunning_ = false;
    if (configuration_) configuration_->setEnabled(true);
    if (closeAfterBatch_) {
        // The close that was asked during the batch, now that its summary has been read.
        closeAfterBatch_ = false;
        QMetaObject::invokeMethod(this, Guarded([this] { close(); }), Qt::QueuedConnection);
    }
}

void frmMain::closeEvent(QCloseEvent* event) {
    // The window stays unless every step of the closing went through: a failure on the way
    // is reported and leaves the program running with its review windows.
    event->ignore();
    RunGuarded([&] { closeWindow(event); });
}

void frmMain::closeWindow(QCloseEvent* event) {
    if (batchRunning_) {
        // The batch's worker converts with the settings: they are saved once it has ended.
        closeAfterBatch_ = true;
        return;
    }
    // Each review window may ask to save its data and may stop the closing.
    for (frmReview* w : ReviewWindows()) {
        QWidget* frame = w->parentWidget() ? w->parentWidget() : w;
        if (!frame->close()) return;
    }
    if (instructions_) instructions_->close();
    if (dialog_) dialog_->hide();
    if (configuration_) configuration_->hide();
    if (about_) about_->hide();
    if (onClose_) onClose_();
    event->accept();
}

}  // namespace velkorn
