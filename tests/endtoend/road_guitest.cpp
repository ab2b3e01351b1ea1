// The scripted operator's program: it starts on a fresh data folder with the emulated board
// showing the model FWD, and simulated time moves the pages' timers and the board together.
#include "tests/endtoend/Operator.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptedOperator, TheProgramStartsWithTheModelOnTheStand) {
    skmtest::TempDir data, fwdFiles, home;
    e2e::Operator op(acq::stand::TypicalSettings(7), {data.path(), fwdFiles.path(), home.path()});
    op.startProgram();
    EXPECT_EQ(op.front(), "frmAbout");
    const double before = op.clock().elapsed();
    op.wait(2.0);
    EXPECT_NEAR(op.clock().elapsed() - before, 2.0, 1e-6);
    op.endProgram();
    op.startProgram();
    EXPECT_EQ(op.front(), "frmAbout");
    for (const auto& box : op.boxes().unexpected) ADD_FAILURE() << box.text;
}

}  // namespace
