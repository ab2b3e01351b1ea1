/*
 * Builds the main window: a page host as its central widget and a menu bar whose headings are
 * mostly hidden and disabled, each item's handler wrapped by Guarded so an exception in it is
 * reported through the guard. The handlers act on pages from the context's registry, often after
 * checking the current procedure or asking the operator. Closing runs through closeEvent,
 * QueryUnload and EndProgram, which share the flags ending_, inCloseEvent_ and endAfterClose_ so
 * that the program ends only after the window and its pages have really closed.
 */
#include "shell/qt/frmMaster.h"

#include "shell/qt/ExceptionBarrier.h"

#include "calibdata/CalibState.h"
#include "calibdata/Lifecycle.h"
#include "platform/Seams.h"
#include "platform/qt/QtText.h"
#include "shell/Startup.h"
#include "shell/qt/Page.h"
#include "shell/qt/PageHost.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <utility>

namespace shell {

frmMaster::frmMaster(ShellContext& ctx, QWidget* parent) : QMainWindow(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmMaster"));
    setWindowTitle(QStringLiteral("Skellmar"));
    host_ = new PageHost(this);
    host_->setObjectName(QStringLiteral("pageHost"));
    setCentralWidget(host_);

    QAction* exit = menuBar()->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("ExitSkellmar"));
    // Exit goes through QuitProgram without the close question; any close that QuitProgram starts
    // comes back through EndProgram.
    connect(exit, &QAction::triggered, this, Guarded(this, &frmMaster::ExitSkellmar_Click));

    // Headings that nothing shows: their items stay reachable for the parts that switch them.
    QMenu* setup = addHeading("Setup", QStringLiteral("&Setup"), false);
    // The Setup heading has no items: its own action carries the slot, and SetSetupMenuEnabled
    // finds that action by the name "Setup".
    connect(setup->menuAction(), &QAction::triggered, this, Guarded(this, &frmMaster::Setup_Click));
    setup->menuAction()->setEnabled(false);

    QMenu* reference = addHeading("ReferenceDevices", QStringLiteral("&Reference Devices"), false);
    addItem(reference, "AccelCal", QStringLiteral("&Accelerometer Calibration"), &frmMaster::AccelCal_Click)
        ->setEnabled(false);
    // With a null slot addItem connects nothing, so this item exists only to be found by name.
    QAction* refLoadCell = addItem(reference, "RefLoadCell", QStringLiteral("Reference &Load Cell Calibration"), nullptr);
    refLoadCell->setVisible(false);
    refLoadCell->setEnabled(false);

    QMenu* annual = addHeading("AnnualCal", QStringLiteral("&Annual FWD Calibration"), false);
    addItem(annual, "LoadCell", QStringLiteral("Load Cell"), &frmMaster::LoadCell_Click)->setEnabled(false);
    addItem(annual, "Sensors", QStringLiteral("Deflection Sensors"), &frmMaster::Sensors_Click)->setEnabled(false);
    addItem(annual, "Documentation", QStringLiteral("Documentation"), &frmMaster::Documentation_Click)->setEnabled(false);

    QMenu* monthly = addHeading("MonthlyCal", QStringLiteral("&Monthly Calibration"), false);
    addItem(monthly, "RelCal", QStringLiteral("Relative Calibration"), &frmMaster::RelCal_Click)->setEnabled(false);
    addItem(monthly, "ReplaceSensor", QStringLiteral("Replace a Sensor"), &frmMaster::ReplaceSensor_Click)
        ->setEnabled(false);

    QMenu* help = addHeading("Help", QStringLiteral("&Help"), true);
    addItem(help, "WinHelp", QStringLiteral("&Contents"), &frmMaster::WinHelp_Click);
    QAction* index = addItem(help, "HelpIndex", QStringLiteral("&Index"), &frmMaster::HelpIndex_Click);
    index->setVisible(false);
    index->setEnabled(false);
    addItem(help, "About", QStringLiteral("&About Skellmar"), &frmMaster::About_Click);
}

frmMaster::~frmMaster() = default;

QMenu* frmMaster::addHeading(const char* name, const QString& caption, bool visible) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    // The action gets the name as well, because menuItem searches only QActions; the QMenu of the
    // same name never matches there.
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setVisible(visible);
    // Hidden headings also start disabled; a visible heading keeps the enabled state a new action
    // has.
    if (!visible) menu->menuAction()->setEnabled(false);
    return menu;
}

QAction* frmMaster::addItem(QMenu* menu, const char* name, const QString& caption, void (frmMaster::*slot)()) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (slot) connect(a, &QAction::triggered, this, Guarded(this, slot));
    return a;
}

QAction* frmMaster::menuItem(const char* name) const {
    // Returns the first action with exactly this name, or null when there is none, so every setter
    // below quietly does nothing for an unknown name.
    for (QAction* a : findChildren<QAction*>(QString::fromLatin1(name)))
        if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}

void frmMaster::LoadChildForms(const std::vector<Page*>& pages) {
    for (Page* p : pages) host_->addPage(p);

    // The pages are sized before the start page is raised, so it comes forward already filling the
    // client area; without a page named "frmAbout" nothing is brought forward.
    ResizeForms();
    if (Page* start = host_->page(QStringLiteral("frmAbout"))) {
        host_->bringToFront(start);
        if (auto* button = start->findChild<QPushButton*>(QStringLiteral("cmdStartNewCal"))) button->setFocus();
    }
    PlaceOnScreen();
}

void frmMaster::PlaceOnScreen() {
    // Back to the normal state first, the window system's too (a window resized while it was
    // maximised may still be maximised there, and would not be maximised again).
    showNormal();
    if (windowHandle()) windowHandle()->setWindowStates(Qt::WindowNoState);
    resize(kNormalSize);
    // Without a screen the window keeps kNormalSize uncentred and is still maximised.
    if (const QScreen* s = screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, kNormalSize, s->availableGeometry()));
    // Maximising comes last, so the centred kNormalSize geometry is what the window restores to.
    showMaximized();
}

void frmMaster::ResizeForms() {
    host_->ResizeForms();
    raise();
}

void frmMaster::SetSetupMenuEnabled(bool enabled) {
    setupEnabled_ = enabled;
    if (QAction* a = menuItem("Setup")) a->setEnabled(enabled);
}
void frmMaster::SetLoadCellMenuEnabled(bool enabled) {
    if (QAction* a = menuItem("LoadCell")) a->setEnabled(enabled);
}
void frmMaster::SetSensorsMenuEnabled(bool enabled) {
    if (QAction* a = menuItem("Sensors")) a->setEnabled(enabled);
}
void frmMaster::SetCaption(const std::string& caption) { setWindowTitle(plat::toQString(caption)); }

void frmMaster::EndProgram() {
    // Set before close() so that QueryUnload lets the close through without the question.
    ending_ = true;
    if (inCloseEvent_) {
        // The close request that ran QuitProgram goes on to close the pages, and ends the
        // program once they have closed.
        endAfterClose_ = true;
        return;
    }
    // close() returns false when closeEvent left the event ignored, that is, when a closing step
    // failed.
    if (!close()) {
        // A closing step failed and the operator has been told: the program goes on, and
        // the next close asks again.
        ending_ = false;
        return;
    }
    // Reached only outside a close request: the closeEvent run by close() saw endAfterClose_
    // cleared, so the end happens here.
    finishEnd();
}

void frmMaster::finishEnd() {
    ended_ = true;
    if (onEnd_) onEnd_();
}

void frmMaster::closeEvent(QCloseEvent* event) {
    // The window stays unless every step of the closing went through: a failure on the way
    // (the question, QuitProgram, a page's unload step) is reported while the program still
    // runs, and the program goes on, as after the same failure through the Exit menu. The
    // program is ended only after the pages have closed, never before: its end would take
    // the report of a failing unload step off the screen at once.
    event->ignore();
    // Only window-system closes are spontaneous; a close() from the program is not, so it skips
    // the question.
    const bool fromOperator = event->spontaneous();
    // Clears endAfterClose_ so that an earlier request is not honoured, and puts back the previous
    // inCloseEvent_ on every exit, including from a nested close.
    struct InClose {
        frmMaster& w;
        const bool before;
        explicit InClose(frmMaster& m) : w(m), before(m.inCloseEvent_) {
            w.inCloseEvent_ = true;
            w.endAfterClose_ = false;
        }
        ~InClose() { w.inCloseEvent_ = before; }
    } inClose(*this);
    // An exception inside is reported by RunGuarded and leaves the event ignored, so the window
    // stays.
    RunGuarded([&] {
        if (!QueryUnload(fromOperator)) return;
        // The pages close with the window: each runs its unload step.
        host_->UnloadPages();
        event->accept();
    });
    // Read and cleared together, so a later close cannot end the program from this request's flag.
    const bool end = std::exchange(endAfterClose_, false);
    if (!event->isAccepted()) {
        // Unless reset, ending_ would let the next close through without the question.
        if (end) ending_ = false;
        return;
    }
    if (end) finishEnd();
}

bool frmMaster::QueryUnload(bool fromOperator) {
    // Program closes and closes while ending are allowed at once.
    if (ending_ || !fromOperator) return true;
    plat::MessageBoxRequest req;
    req.title = plat::appTitle();
    req.text = "Are you sure you want to terminate the FWD Calibration software?";
    req.buttons = plat::vbYesNo;
    // Any answer but Yes keeps the window; after Yes, QuitProgram decides, and its EndProgram call
    // only sets endAfterClose_ because inCloseEvent_ is true.
    if (plat::MsgBox(req) != plat::vbYes) return false;
    return QuitProgram(ctx_.state, ctx_.pages);
}

std::string frmMaster::helpFile() const { return HelpFileFor(ctx_.state.ProgramFolder).string(); }

void frmMaster::ExitSkellmar_Click() { QuitProgram(ctx_.state, ctx_.pages); }

void frmMaster::Setup_Click() {
    // Nothing happens during Setup itself or when there is no main menu page.
    if (ctx_.state.CurrentProcedure != calibdata::ProcedureCode::Setup && ctx_.pages.mainMenu)
        ctx_.pages.mainMenu->cmdEditSetup_Click();
}

void frmMaster::AccelCal_Click() {
    // The clone's procedure name and the current procedure are set even when there is no flip
    // calibration page.
    ctx_.clone.SetProcedureName("Flip Calibration of Accelerometer");
    ctx_.state.CurrentProcedure = calibdata::ProcedureCode::FlipCalibration;
    if (ctx_.pages.flipCalibration) ctx_.pages.flipCalibration->Start();
}

void frmMaster::LoadCell_Click() {
    // Already in Load Cell calibration: no question is asked.
    if (ctx_.state.CurrentProcedure == calibdata::ProcedureCode::LoadCell) return;
    // vbDefaultButton2 makes No the default answer, so pressing Enter does not switch.
    if (plat::MsgBox("Do you really want to switch to Load Cell Calibration?",
                     plat::vbYesNo + plat::vbQuestion + plat::vbDefaultButton2,
                     "Start Load Cell Calibration") == plat::vbYes &&
        ctx_.pages.mainMenu)
        ctx_.pages.mainMenu->cmdCalLoadCell_Click();
}

void frmMaster::Sensors_Click() {
    if (ctx_.state.CurrentProcedure == calibdata::ProcedureCode::SensorReference) return;
    if (plat::MsgBox("Do you really want to switch to Sensor Calibration?",
                     plat::vbYesNo + plat::vbQuestion + plat::vbDefaultButton2,
                     "Start Deflection Sensor Calibration") == plat::vbYes &&
        ctx_.pages.mainMenu)
        ctx_.pages.mainMenu->cmdRefCalDefAccel_Click();
}

void frmMaster::Documentation_Click() {
    if (ctx_.pages.results) ctx_.pages.results->BringToFront();
}

void frmMaster::RelCal_Click() {
    if (ctx_.pages.relative) ctx_.pages.relative->Start();
}

void frmMaster::ReplaceSensor_Click() {
    if (ctx_.pages.relative) ctx_.pages.relative->SetupGeophone();
}

void frmMaster::WinHelp_Click() {
    if (auto& help = plat::seams().help) help->showContents(helpFile());
}

// The hidden Index item opens the contents as well.
void frmMaster::HelpIndex_Click() { WinHelp_Click(); }

void frmMaster::About_Click() {
    // Without a help service in the seams nothing is shown.
    if (auto& help = plat::seams().help) help->showContext(helpFile(), 100);
}

}  // namespace shell
