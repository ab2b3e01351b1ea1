// The page tour's check of a one-line box's text: the whole text must fit, but a path, which
// is as long as where it lies, need only show its end (its file or folder), as a box does
// while its cursor stands at the end of its text.
#include "tests/support/PageChecks.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

TEST(TextBoxCheck, APathNeedsRoomForItsEndAndAnyOtherTextForAllOfIt) {
    const QString deep = QStringLiteral("/tmp/") + QString(150, QLatin1Char('d'));
    struct Case {
        const char* name;
        QString text;
        bool cursorAtStart;  // the cursor moved away from the end of the text
        bool fits;
    };
    const Case cases[] = {
        {"a short value", QStringLiteral("8002-241"), false, true},
        {"a long value", QString(120, QLatin1Char('w')), false, false},
        {"a long path to a file", deep + QStringLiteral("/Relative1.F25"), false, true},
        {"a long path to a folder", deep + QStringLiteral("/skm-PageTour.Start-11702-0/"), false, true},
        {"a long path whose file is too long", deep + QLatin1Char('/') + QString(120, QLatin1Char('f')), false, false},
        {"a long path shown from its start", deep + QStringLiteral("/Relative1.F25"), true, false},
        {"a long relative path", QStringLiteral("data/") + QString(150, QLatin1Char('d')) + QStringLiteral("/F.F25"),
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        QLineEdit box(&page);
        box.setObjectName(QStringLiteral("txtFilename"));
        box.setGeometry(8, 8, 240, 22);
        page.resize(256, 40);
        page.show();
        box.setText(c.text);
        if (c.cursorAtStart) box.setCursorPosition(0);
        QApplication::processEvents();
        EXPECT_EQ(skmtest::TextMisfit(&box).isEmpty(), c.fits) << skmtest::TextMisfit(&box).toStdString();
    }
}
