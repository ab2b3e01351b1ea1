// The path box: a path that fits shows whole; a longer one is cut in its middle, its start and
// its end shown, the whole path its text and tooltip.
#include "platform/qt/PathBox.h"
#include "tests/support/Screenshots.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

TEST(PathBox, ALongPathIsCutInItsMiddleAndWholeInItsTooltip) {
    struct Case {
        const char* name;
        QString path;
        bool cut;
    };
    const QString deep = QStringLiteral("/home/calibration-operator/.local/share/Skellmar/FWD Calibrations/"
                                        "Model Roads Agency/8002-241/Calibrations");
    for (const Case& c : {Case{"short", QStringLiteral("/data/ACME/F25-1234"), false}, Case{"deep", deep, true}}) {
        SCOPED_TRACE(c.name);
        QWidget window;
        plat::PathBox box(&window);
        box.setGeometry(10, 10, 344, 21);
        box.setText(c.path);
        window.resize(364, 41);
        window.show();
        QApplication::processEvents();
        EXPECT_TRUE(box.isReadOnly());
        EXPECT_EQ(box.text(), c.path);
        EXPECT_EQ(box.toolTip(), c.path);
        const QString shown = box.shownText();
        EXPECT_LE(box.fontMetrics().horizontalAdvance(shown), box.width() - 8);
        if (!c.cut) {
            EXPECT_EQ(shown, c.path);
            continue;
        }
        ASSERT_NE(shown, c.path);
        const qsizetype gap = shown.indexOf(QChar(0x2026));
        ASSERT_GT(gap, 0) << shown.toStdString();
        EXPECT_TRUE(c.path.startsWith(shown.left(gap))) << shown.toStdString();
        EXPECT_TRUE(c.path.endsWith(shown.mid(gap + 1))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("/Calibrations"))) << shown.toStdString();
        EXPECT_TRUE(window.grab().save(skmtest::ScreenshotFolder() + QStringLiteral("/deep.png")));
        // With the path selected, the box is a line edit's: the whole path, to copy.
        box.selectAll();
        EXPECT_EQ(box.shownText(), c.path);
    }
}
