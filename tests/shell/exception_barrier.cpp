// The program's exception barrier: a handler that throws is reported through the message
// box seam, word for word with the exception's text, and the program goes on.
#include "calibdata/CheckedArray.h"
#include "calibdata/PDDXReader.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/Text1252.h"
#include "shell/qt/ExceptionBarrier.h"
#include "tests/support/TempDir.h"

#include <QPushButton>
#include <QTest>
#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <stdexcept>

namespace {

struct Case {
    const char* what;
    std::function<void()> handler;
    std::vector<std::string> shown;  // texts the box must contain
};

class ExceptionBarrier : public testing::TestWithParam<Case> {
protected:
    plat::ScopedFakeSeams seams;
};

TEST_P(ExceptionBarrier, AThrowingButtonIsReportedAndTheProgramGoesOn) {
    const Case& c = GetParam();
    skmtest::TempDir dir;
    // An interim calibration on disk stays as it was.
    const auto interim = dir.path() / "InterimCal20050305.DDX";
    std::ofstream(interim, std::ios::binary) << "[Device Calibration]\r\nRefTrials=2\r\n";
    const std::string before = plat::readFileBytes(interim);

    QPushButton failing(QStringLiteral("Fails"));
    QPushButton working(QStringLiteral("Works"));
    int worked = 0;
    // Connected as the pages connect their handlers.
    QObject::connect(&failing, &QPushButton::clicked, &failing, shell::Guarded([&] { c.handler(); }));
    QObject::connect(&working, &QPushButton::clicked, [&] { ++worked; });
    failing.show();
    working.show();

    QTest::mouseClick(&failing, Qt::LeftButton);
    ASSERT_EQ(seams.box.asked.size(), 1u) << c.what;
    const plat::MessageBoxRequest& box = seams.box.asked[0];
    EXPECT_EQ(box.icon, plat::vbCritical);
    EXPECT_EQ(box.buttons, plat::vbOKOnly);
    for (const std::string& part : c.shown) EXPECT_NE(box.text.find(part), std::string::npos) << c.what << ": " << part;

    // The event loop still serves the next click, and nothing was written.
    QTest::mouseClick(&working, Qt::LeftButton);
    EXPECT_EQ(worked, 1);
    EXPECT_EQ(plat::readFileBytes(interim), before);
    EXPECT_EQ(seams.box.asked.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, ExceptionBarrier,
    testing::Values(Case{"count error of a PDDX file",
                         [] {
                             throw calibdata::PDDXCountError("/data/OrvaneCenterConfig.Ini", "Device Configuration",
                                                             "NumberOfDeflectionSensors", "is 99, more than 20");
                         },
                         {"/data/OrvaneCenterConfig.Ini", "NumberOfDeflectionSensors", "99"}},
                    Case{"file error",
                         [] { throw plat::FileError("/data/InterimCal20050305.DDX", "Permission denied"); },
                         {"/data/InterimCal20050305.DDX", "Permission denied"}},
                    Case{"index out of range",
                         [] { throw calibdata::IndexOutOfRange("SensorData", 25, 0, 19); },
                         {"SensorData(25): index out of range"}},
                    Case{"arithmetic", [] { throw std::domain_error("square root of -1"); }, {"square root of -1"}},
                    Case{"not a standard exception", [] { throw 42; }, {"unknown error"}}),
    [](const testing::TestParamInfo<Case>& info) {
        std::string n;
        for (char ch : std::string(info.param.what)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

// The last resort for a handler that is not guarded itself: an event handler that throws.
class Throwing : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("event handler failed in /data/OrvaneCenterConfig.Ini");
        return QObject::event(e);
    }
};

TEST(LastResort, AnEventHandlerThatThrowsIsReportedByTheApplication) {
    plat::ScopedFakeSeams seams;
    Throwing target;
    QEvent e(QEvent::User);
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &e));
    ASSERT_EQ(seams.box.asked.size(), 1u);
    EXPECT_EQ(seams.box.asked[0].icon, plat::vbCritical);
    EXPECT_NE(seams.box.asked[0].text.find("event handler failed in /data/OrvaneCenterConfig.Ini"), std::string::npos);
}

}  // namespace

// The guarded application for the whole test program, as the program itself makes it.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    shell::GuardedApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
