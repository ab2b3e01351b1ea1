// A folder list shows the levels of its folder's path above the folder: however deep the
// folder lies, the folder and the subfolders under it stay in view, filled while hidden, when
// shown and when the page's layout gives the list another size.
#include "setup/qt/FolderList.h"
#include "tests/support/GridChecks.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>

TEST(FolderListDepth, TheFolderAndItsSubfoldersStayInView) {
    skmtest::TempDir tmp;
    struct Case {
        const char* name;
        int levels;      // below the temporary folder
        int subfolders;  // under the chosen folder
    };
    for (const Case& c : {Case{"shallow", 0, 2}, Case{"deep", 12, 2}, Case{"deep, no subfolder", 12, 0},
                          Case{"deep, many subfolders", 12, 20}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::path folder = tmp.path() / c.name;
        for (int k = 0; k < c.levels; ++k) folder /= "level" + std::to_string(k);
        for (int k = 0; k < c.subfolders; ++k) std::filesystem::create_directories(folder / ("sub" + std::to_string(k)));
        std::filesystem::create_directories(folder);

        QWidget page;
        setup::FolderList list(&page);
        list.setObjectName(QStringLiteral("DirFWDOwner"));
        list.setGeometry(8, 8, 240, 78);
        page.resize(256, 200);
        list.setPath(folder);  // filled while hidden, as a page fills it before it shows
        page.show();
        QApplication::processEvents();
        EXPECT_EQ(skmtest::FolderListHidingItsFolder(&list), "");
        EXPECT_TRUE(list.currentItem() && list.visualItemRect(list.currentItem()).top() >= 0);

        for (const int height : {150, 60, 110}) {
            list.resize(240, height);
            QApplication::processEvents();
            EXPECT_EQ(skmtest::FolderListHidingItsFolder(&list), "") << height << " pixels high";
        }
    }
}
