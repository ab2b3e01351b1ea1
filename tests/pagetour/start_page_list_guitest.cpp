// The start page's list of interim calibrations where the program puts its window on each
// screen: its columns fill the list, so no scroll bar is left standing over its rows.
#include "tests/programs/skellmar/ProgramFixture.h"
#include "tests/shell/SavedCalibration.h"
#include "tests/support/OffscreenScreens.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <fstream>

namespace {

class StartPageList : public skmtest::ProgramFixture {};

TEST_F(StartPageList, ItsColumnsFillItOnEveryScreenWithoutAScrollBar) {
    seams.clock.current = {2005, 3, 5, 14, 30, 0};
    const std::string save = skmtest::SavedCalibrationText();
    for (const char* name : {"InterimCal20050301.DDX", "InterimCal20050302.DDX", "InterimCal20050303.DDX",
                             "InterimCal20050304.DDX"})
        std::ofstream(data.path() / name, std::ios::binary) << save;
    startProgram();
    QApplication::processEvents();
    auto* list = control<QTableWidget>("frmAbout", "grdInterim");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rowCount(), 4);
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024), QSize(1024, 768)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        app->master().setScreen(skmtest::OffscreenScreen(size));
        app->master().PlaceOnScreen();
        QApplication::processEvents();
        int columns = 0;
        for (int c = 0; c < list->columnCount(); ++c) columns += list->columnWidth(c);
        EXPECT_LE(columns, list->viewport()->width());
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    }
}

}  // namespace
