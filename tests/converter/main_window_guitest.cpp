/*
 * Checks that the main window, once shown, has its title, holds the instruction text read-only in
 * the child named Text1, and runs the close callback exactly once when closed.
 */
#include "converter/Instructions.h"
#include "converter/qt/frmMain.h"

#include "platform/qt/QtText.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace velkorn;

namespace {

TEST(frmMain, ShowsTheInstructionsAndRunsTheCloseStepOnce) {
    frmMain main;
    int closed = 0;
    main.setOnClose([&] { ++closed; });
    main.show();
    EXPECT_EQ(main.windowTitle(), "Velkorner");
    auto* text = main.findChild<QPlainTextEdit*>("Text1");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    // The instructions' CR LF pairs are compared as LF, the form the edit gives back.
    EXPECT_EQ(text->toPlainText(), plat::toQString(InstructionsText()).replace("\r\n", "\n"));
    EXPECT_TRUE(text->toPlainText().startsWith("File ==> Open"));
    main.close();
    EXPECT_EQ(closed, 1);
}

}  // namespace
