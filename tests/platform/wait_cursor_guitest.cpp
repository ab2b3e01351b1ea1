// The hourglass of a long step: on for the life of a WaitCursor, off after it, also when the
// step throws.
#include "platform/qt/WaitCursor.h"

#include <QCursor>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

bool hourglassShown() {
    const QCursor* c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

TEST(WaitCursor, ShownWhileItLivesAndTakenAwayAfter) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        const plat::WaitCursor wait;
        EXPECT_TRUE(hourglassShown());
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WaitCursor, TakenAwayWhenTheStepThrows) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_THROW(
        {
            const plat::WaitCursor wait;
            EXPECT_TRUE(hourglassShown());
            throw std::runtime_error("the step failed");
        },
        std::runtime_error);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
