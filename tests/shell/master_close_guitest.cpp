// The main window's closing with a page whose unload step fails: whether the window manager
// closes it (after its question) or the Exit menu does, the operator is shown the failure
// while the program still runs, and the window and the program stay; the next close runs the
// step again and, once every step has worked, the program ends after the pages have closed.
#include "calibdata/CalibState.h"
#include "calibdata/PageServices.h"
#include "platform/FakeSeams.h"
#include "shell/Clone.h"
#include "shell/ShellContext.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/Page.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/frmMaster.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
#include <gtest/gtest.h>

#include "tests/support/CaseRows.h"

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

const char* const kUnloadFailure = "the acquisition could not be stopped";
const char* const kCloseQuestion = "Are you sure you want to terminate the FWD Calibration software?";

// A message box that notes each question in the log the pages and the program's end write
// to, so that the order of the three shows.
class LoggingBox : public plat::FakeMessageBox {
public:
    explicit LoggingBox(Log& log) : log_(log) {}
    int show(const plat::MessageBoxRequest& request) override {
        log_.push_back("box: " + request.text);
        return FakeMessageBox::show(request);
    }

private:
    Log& log_;
};

// A page whose unload step is logged, and fails while `failing` is set.
class UnloadingPage : public shell::Page {
public:
    UnloadingPage(shell::ShellContext& ctx, const QString& name, Log& log) : Page(ctx, name, 12000, 9000), log_(log) {}
    bool failing = false;

protected:
    void Form_Unload() override {
        log_.push_back("unload " + objectName().toStdString());
        if (failing) throw std::runtime_error(kUnloadFailure);
    }

private:
    Log& log_;
};

struct CloseCase {
    const char* how;
    std::function<void(shell::frmMaster&)> close;
    std::vector<int> answers;    // the questions' answers, each time the window is closed
    Log questions;               // what is asked before the pages close
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.how; }

// The close the window manager sends when the operator closes the window from its title bar:
// a close event that the window system delivers to the window (QWindow::close() would count
// as the program's own close).
void WindowManagerClose(shell::frmMaster& w) {
    QCloseEvent close;
    QApplication::sendEvent(w.windowHandle(), &close);
}

void ExitMenu(shell::frmMaster& w) { w.menuItem("ExitSkellmar")->trigger(); }

class MasterClose : public skmtest::CaseTest<CloseCase> {
protected:
    plat::ScopedFakeSeams seams;
    Log log;
    std::shared_ptr<LoggingBox> box = std::make_shared<LoggingBox>(log);
    calibdata::CalibState state;
    shell::Clone clone;
    calibdata::pages::Pages registry;
    shell::ShellContext ctx{state, clone, registry, nullptr};
    shell::frmMaster window{ctx};
    UnloadingPage* failing = new UnloadingPage(ctx, QStringLiteral("frmFailing"), log);
    UnloadingPage* after = new UnloadingPage(ctx, QStringLiteral("frmAfter"), log);

    void SetUp() override {
        plat::seams().messageBox = box;
        registry.master = &window;
        window.host()->addPage(failing);
        window.host()->addPage(after);
        window.setProgramEndHandler([this] { log.push_back("end"); });
        window.show();
        QApplication::processEvents();
        ASSERT_NE(window.windowHandle(), nullptr);
    }

    Log boxes(const Log& questions, const std::string& last = {}) {
        Log expected;
        for (const std::string& q : questions) expected.push_back("box: " + q);
        if (!last.empty()) expected.push_back("box: " + last);
        return expected;
    }
};

TEST_P(MasterClose, AFailingUnloadStepIsShownAndTheWindowAndTheProgramStay) {
    const CloseCase& c = GetParam();
    failing->failing = true;
    box->answers.assign(c.answers.begin(), c.answers.end());
    c.close(window);
    QApplication::processEvents();

    // The failure is shown once, in the program's words, before anything ends; nothing ends.
    const std::string report = shell::UnhandledErrorText(std::make_exception_ptr(std::runtime_error(kUnloadFailure)));
    Log expected = boxes(c.questions);
    expected.push_back("unload frmFailing");
    expected.push_back("box: " + report);
    EXPECT_EQ(log, expected);
    ASSERT_FALSE(box->asked.empty());
    EXPECT_EQ(box->asked.back().icon, plat::vbCritical);
    EXPECT_EQ(box->asked.back().buttons, plat::vbOKOnly);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.programEnded());

    // The next close asks again and runs the failed step again; every step works now, and the
    // program ends once the pages have closed.
    failing->failing = false;
    log.clear();
    box->answers.assign(c.answers.begin(), c.answers.end());
    c.close(window);
    QApplication::processEvents();
    expected = boxes(c.questions);
    expected.insert(expected.end(), {"unload frmFailing", "unload frmAfter", "end"});
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.programEnded());
}

const CloseCase kMasterCloseCases[] = {CloseCase{"WindowManager", WindowManagerClose, {plat::vbYes}, {kCloseQuestion}},
                                         CloseCase{"ExitMenu", ExitMenu, {}, {}}};

INSTANTIATE_TEST_SUITE_P(Closes, MasterClose, skmtest::rowsOf(kMasterCloseCases),
                         [](const testing::TestParamInfo<skmtest::CaseRow>& i) {
                             return std::string(skmtest::caseOf<CloseCase>(i).how);
                         });

}  // namespace
