#pragma once
// Everything a page shows, as texts keyed by the control's path of object names: each named
// control's visibility and colour, each box's, label's and button's text, and each grid's
// cells. Two calls compare equal when the operator sees the same page.
#include "platform/qt/Colors.h"
#include "tests/support/PageChecks.h"
#include "tests/support/Screenshots.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QCoreApplication>
#include <QSize>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace skmtest {

std::map<std::string, std::string> shownState(const QWidget* page);

// The one message of a refused Browse: `asked` (the message boxes shown) holds one, beginning
// with `message`, in which "{bad}" stands for the file the operator chose.
template <class Asked>
void ExpectOneRefusal(const Asked& asked, std::string message, const std::string& bad) {
    ASSERT_EQ(asked.size(), 1u);
    message.replace(message.find("{bad}"), 5, bad);
    EXPECT_EQ(asked[0].text.substr(0, message.size()), message) << asked[0].text;
}

// The page in `host` at either screen size, as the operator sees it: no control covered (but
// by the frames `overFrames`), and its picture saved as "<picture>_<width>.png". The host is
// left at 1000 x 700.
template <class Host>
void ExpectSeenOnEitherScreen(Host& host, QWidget* page, const std::set<QString>& overFrames, const QString& picture) {
    for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
        host.resize(size);
        QCoreApplication::processEvents();
        EXPECT_TRUE(CoveredControls(page, overFrames).empty()) << size.width();
        EXPECT_TRUE(host.grab().save(ScreenshotFolder() + "/" + picture + QStringLiteral("_%1.png").arg(size.width())));
    }
    host.resize(1000, 700);
}

}  // namespace skmtest
