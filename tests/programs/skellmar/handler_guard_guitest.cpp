// A page's handler that throws, on each of the pages that save a trial or step through the
// relative calibration: the operator reads the program's error box, nothing of the
// calibration is lost or half-written, and the page goes on to serve the next click.
#include "calibdata/CalibState.h"
#include "fwddata/qt/frmGetFWDData.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "relative/qt/frmCenterRelPlot.h"
#include "relative/qt/frmCenterRelative.h"
#include "shell/qt/ExceptionBarrier.h"
#include "tests/shell/PageFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <ostream>

namespace {

struct Case {
    const char* page;
    std::function<shell::Page*(shell::ShellContext&, calibdata::pages::Pages&)> make;
    const char* button;
    const char* failingCall;  // the call of another page the handler makes, made to throw
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.page << " " << c.button; }
};

shell::Page* fwdData(shell::ShellContext& ctx, calibdata::pages::Pages& pages) {
    auto* p = new fwddata::frmGetFWDData(ctx);
    pages.fwdData = p;
    return p;
}
shell::Page* centerRelative(shell::ShellContext& ctx, calibdata::pages::Pages& pages) {
    auto* p = new relative::frmCenterRelative(ctx);
    pages.centerRelative = p;
    return p;
}
shell::Page* centerRelPlot(shell::ShellContext& ctx, calibdata::pages::Pages& pages) {
    auto* p = new relative::frmCenterRelPlot(ctx);
    pages.centerRelPlot = p;
    return p;
}

class HandlerGuard : public skmtest::PageFixture, public testing::WithParamInterface<Case> {};

TEST_P(HandlerGuard, AThrowingHandlerIsReportedAndThePageGoesOn) {
    const Case& c = GetParam();
    calibdata::CalibState& s = *state;
    s.ProgramFolder = dir.path();
    s.InterimFileName = "InterimCal20240315.DDX";
    s.InterimBaseName = "InterimCal20240315";
    s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
    s.CurrentProcStep = 43;
    s.RefTrials = 3;
    s.RelTrials = 1;
    s.LoadCellRefTrials = 2;
    s.FlagUnacceptedTrial = true;
    const auto interim = dir.path() / s.InterimFileName;
    std::ofstream(interim, std::ios::binary) << "[Device Calibration]\r\nRefTrials = 3\r\n";
    const std::string onDisk = plat::readFileBytes(interim);

    shell::Page* page = c.make(ctx, fakes.pages);
    host.resize(1000, 700);
    host.addPage(page);
    host.show();
    host.bringToFront(page);
    QApplication::processEvents();
    auto* button = page->findChild<QAbstractButton*>(QString::fromLatin1(c.button));
    ASSERT_NE(button, nullptr) << c.button;
    button->setEnabled(true);

    const plat::FileError failure("/data/InterimCal20240315/Relative1cvt.DDX", "Input/output error");
    fakes.on[c.failingCall] = [&](const std::string&) { throw failure; };
    fakes.log.clear();
    button->click();
    ASSERT_EQ(seams.box.asked.size(), 1u) << c.page;
    const plat::MessageBoxRequest& box = seams.box.asked[0];
    EXPECT_EQ(box.text, shell::UnhandledErrorText(std::make_exception_ptr(failure)));
    EXPECT_EQ(box.icon, plat::vbCritical);
    EXPECT_EQ(box.buttons, plat::vbOKOnly);
    EXPECT_NE(std::find(fakes.log.begin(), fakes.log.end(), c.failingCall), fakes.log.end()) << c.page;

    // The calibration is as it was, on disk and in the counts the pages share.
    EXPECT_EQ(plat::readFileBytes(interim), onDisk);
    EXPECT_EQ(s.CurrentProcedure, calibdata::ProcedureCode::SensorReference);
    EXPECT_EQ(s.RefTrials, 3);
    EXPECT_EQ(s.RelTrials, 1);
    EXPECT_EQ(s.LoadCellRefTrials, 2);
    EXPECT_TRUE(s.FlagUnacceptedTrial);
    EXPECT_EQ(host.frontPage(), page);

    // The next click is served as any other: the handler runs to its end.
    fakes.on.erase(c.failingCall);
    fakes.log.clear();
    button->click();
    EXPECT_EQ(seams.box.asked.size(), 1u) << c.page;
    EXPECT_NE(std::find(fakes.log.begin(), fakes.log.end(), c.failingCall), fakes.log.end()) << c.page;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HandlerGuard,
    testing::Values(Case{"frmGetFWDData", fwdData, "cmdAccept", "frmRefReview.BringToFront"},
                    Case{"frmCenterRelative", centerRelative, "cmdPlot", "frmCenterRelPlot.BringToFront"},
                    Case{"frmCenterRelPlot", centerRelPlot, "cmdBack", "frmCenterRelative.BringToFront"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.page); });

}  // namespace
