/*
 * Drives the program the way an operator would. The constructor saves the real process service,
 * printer and tables before the test fakes replace them, then puts process and tables back and
 * installs scripted message boxes and a simulated clock. startProgram builds the application on
 * the road's data folder, puts the road's model on its stand, and hands the named timers and the
 * acquisition loop to simulated time; endProgram takes these down again. The page and control
 * helpers find widgets by object name and throw when a widget is missing, hidden or disabled. wait
 * advances simulated time and then lets Qt handle the events that time produced.
 */
#include "tests/endtoend/Operator.h"

#include "calibdata/Lifecycle.h"
#include "platform/qt/QtSeams.h"
#include "shell/qt/Page.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/frmMaster.h"
#include "tests/support/PageChecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <stdexcept>

namespace e2e {

// Every request is recorded. An expected answer whose text matches is used once and removed, so
// two boxes with the same text need two expected entries. Standing answers are never used up.
// Anything else is listed as unexpected and gets the default answer.
int ScriptedBoxes::show(const plat::MessageBoxRequest& request) {
    asked.push_back(request);
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (request.text.find(it->contains) != std::string::npos) {
            const int answer = it->answer;
            // Returning right after the erase means the invalidated iterator is never advanced.
            expected.erase(it);
            return answer;
        }
    }
    for (const BoxAnswer& a : standing)
        if (request.text.find(a.contains) != std::string::npos) return a.answer;
    unexpected.push_back(request);
    return plat::defaultAnswer(request);
}

namespace {
// The program's own services, taken before the fakes replace them (the seams stay the
// program's own until the fakes are installed).
const plat::Seams& TakeRealServices() {
    plat::resetSeams();
    return plat::seams();
}
}  // namespace

Operator::Operator(acq::stand::ModelSettings settings, RoadFolders folders, acq::stand::ReferenceInstruments reference)
    : settings_(settings),
      folders_(std::move(folders)),
      fwd_(std::move(settings), reference),
      realProcess_(TakeRealServices().process),
      // The printer is the one the program installs when it starts as itself.
      realPrinter_(std::make_shared<plat::QtPrinterService>(plat::QtPrinterService::systemPrinter())),
      realTables_(plat::seams().tables) {
    // The fakes are installed by seams_'s construction, after the real ones were taken
    // (members are built in order); the ones the road needs real go back in.
    plat::Seams& s = plat::seams();
    // The fakes installed by seams_ replaced process and tables, but the road needs the real ones,
    // so the saved services go back in.
    s.process = realProcess_;
    s.tables = realTables_;
    // Boxes and clock are kept as members so the test can script answers and move the clock after
    // they are installed.
    boxes_ = std::make_shared<ScriptedBoxes>();
    s.messageBox = boxes_;
    clock_ = std::make_shared<acq::stand::SimulatedClock>(settings_.testDate);
    s.clock = clock_;
}

Operator::~Operator() {
    // The program is ended before the converter home variable is removed.
    endProgram();
    ::unsetenv("VELKORN_HOME");
}

void Operator::startProgram() {
    // Only one application may run at a time; starting again without endProgram throws.
    if (app_) throw std::logic_error("the program is already running");
    ::setenv("SKELLMAR_DAQ_DEVICE", "emulated", 1);
    ::setenv("VELKORN_HOME", folders_.converterHome.c_str(), 1);
    calibdata::lifecycle::SetExecutableFolder(std::filesystem::path(SKM_BINARY_DIR) / "bin");
    app_ = std::make_unique<skellmar::SkellmarApp>(folders_.data);
    app_->master().show();

    // The program's own stand, with this road's FWD and instruments on it.
    acq::stand::CalibrationStand* stand = app_->stand();
    if (!stand) throw std::logic_error("the program did not start with the emulated board's stand");
    stand->setModel(settings_, fwd_.reference());
    // The named timers are driven by simulated time, so they fire only as wait advances the clock.
    time_ = std::make_unique<acq::stand::SimulatedTime>(stand->fwd(), *clock_, &seams_.timers);
    for (const char* timer : {"tmrSeconds", "tmrFlip", "TimerAccel", "TimerDrop"}) time_->driveTimer(timer);
    // Acquisition steps through simulated time and processes Qt events at each step, so it follows
    // the simulated clock, not wall time.
    app_->daq().setEventLoop(
        time_->eventLoop(500 / acq::stand::kSampleRate, [] { QCoreApplication::processEvents(); }));
}

void Operator::endProgram() {
    // A program that was never started, or has already ended, is left alone, so the destructor can
    // always call this.
    if (!app_) return;
    // The application goes before the simulated time whose timers and event loop it was handed.
    app_.reset();
    time_.reset();
    ::unsetenv("SKELLMAR_DAQ_DEVICE");
    calibdata::lifecycle::SetExecutableFolder({});
}

shell::Page* Operator::page(const std::string& name) {
    shell::Page* p = app_->master().host()->page(QString::fromStdString(name));
    if (!p) throw std::logic_error("no page " + name);
    return p;
}

std::string Operator::front() {
    shell::Page* p = app_->master().host()->frontPage();
    // Gives an empty name when no page is in front.
    return p ? p->objectName().toStdString() : std::string();
}

QWidget* Operator::control(const std::string& pageName, const std::string& controlName) {
    auto* w = page(pageName)->findChild<QWidget*>(QString::fromStdString(controlName));
    if (!w) throw std::logic_error("no control " + controlName + " on " + pageName);
    return w;
}

void Operator::click(const std::string& pageName, const std::string& controlName) {
    auto* b = qobject_cast<QAbstractButton*>(control(pageName, controlName));
    if (!b) throw std::logic_error(controlName + " on " + pageName + " is not a button");
    if (!b->isVisible()) throw std::logic_error(controlName + " on " + pageName + " is hidden");
    if (!b->isEnabled()) throw std::logic_error(controlName + " on " + pageName + " is disabled");
    QTest::mouseClick(b, Qt::LeftButton, {}, skmtest::ClickPoint(b));
    // afterClick lets a test act after every click, once the click has been delivered.
    if (afterClick) afterClick();
}

void Operator::type(const std::string& pageName, const std::string& controlName, const std::string& text) {
    auto* e = qobject_cast<QLineEdit*>(control(pageName, controlName));
    if (!e) throw std::logic_error(controlName + " on " + pageName + " is not a text box");
    e->setFocus();
    e->selectAll();
    // Selecting all and deleting clear the box first, so the typed text replaces the old text
    // instead of adding to it.
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, QString::fromStdString(text));
}

void Operator::wait(double seconds) {
    time_->advance(seconds);
    // Events posted by timers that fired during the advance are handled before wait returns.
    QCoreApplication::processEvents();
}

}  // namespace e2e
