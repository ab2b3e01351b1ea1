/*
 * Gives the folder a test saves its screenshots into: the environment variable when set, else a
 * folder per running test under the build tree, created before it is returned.
 */
#include "tests/support/Screenshots.h"

#include <QDir>
#include <gtest/gtest.h>

namespace skmtest {

QString ScreenshotFolder() {
    QString dir = qEnvironmentVariable("SKM_SCREENSHOT_DIR");
    if (dir.isEmpty()) {
        const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
        QString name = t ? QString::fromLatin1(t->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(t->name())
                         : QStringLiteral("unnamed");
        // A parameterized test's name holds slashes, which would otherwise make nested folders.
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        dir = QStringLiteral(SKM_BINARY_DIR) + QStringLiteral("/screenshots/") + name;
    }
    QDir().mkpath(dir);
    return dir;
}

}  // namespace skmtest
