#pragma once
// The whole calibration program in review mode, started in a fresh data folder with a
// stand-in converter beside it; tests of the running program derive from this, and find
// its pages and their controls by name through it.
#include "calibdata/CalibState.h"
#include "calibdata/Lifecycle.h"
#include "platform/DateTime.h"
#include "platform/FakeSeams.h"
#include "programs/skellmar/SkellmarApp.h"
#include "shell/qt/PageHost.h"
#include "shell/qt/frmMaster.h"
#include "tests/support/Children.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace skmtest {

// A page of the running program's main window by its name; a missing page fails the test,
// naming it, and comes back null.
inline shell::Page* ProgramPage(skellmar::SkellmarApp& app, const char* name) {
    shell::Page* p = app.master().host()->page(QString::fromLatin1(name));
    EXPECT_NE(p, nullptr) << name;
    return p;
}

// A control of such a page: a missing page or control fails the test, naming both.
template <class W>
W* ProgramControl(skellmar::SkellmarApp& app, const char* pageName, const char* name) {
    SCOPED_TRACE(std::string("page ") + pageName);
    QWidget* p = ProgramPage(app, pageName);
    return p ? Child<W>(p, name) : nullptr;
}

// A reference accelerometer whose volts read as g, its daily flip calibration taken at `now`
// at 20 degrees Celsius: the certificate and the flip calibration's check take it as it is.
inline void SetUnitAccelerometerFlippedAt(calibdata::CalibState& s, const plat::DateTime& now) {
    s.AccelRefPlus1GDC = 1.0;
    s.AccelRefMinus1GDC = -1.0;
    s.AccelRefCalibrationCoefficients(1) = 1.0;
    s.AccelDailyCalibrationPlus1GVoltage = 1.0;
    s.AccelDailyCalibrationMinus1GVoltage = -1.0;
    s.AccelDailyCalibrationPlus1GFlipVoltage = 1.0;
    s.AccelNewSlopeFactor = 1.0;
    s.AccelDailyCalibrationTemp = 20;
    s.AccelDailyCalibrationTemperatureUnit = "Celsius";
    s.AccelDailyCalibrationDate = now;
    s.AccelDailyCalibrationTime = now;
}

class ProgramFixture : public testing::Test {
protected:
    TempDir data;
    TempDir bin;
    plat::ScopedFakeSeams seams;
    std::unique_ptr<skellmar::SkellmarApp> app;

    // Builds the program (as start-up does) without showing its window; in review mode, or
    // with the emulated board.
    void startProgram(bool emulatedBoard = false) {
        if (emulatedBoard)
            ::setenv("SKELLMAR_DAQ_DEVICE", "emulated", 1);
        else
            ::unsetenv("SKELLMAR_DAQ_DEVICE");
        std::ofstream(bin.path() / "Velkorn") << "converter";
        calibdata::lifecycle::SetExecutableFolder(bin.path());
        app = std::make_unique<skellmar::SkellmarApp>(data.path());
    }
    QString front() const { return app->master().host()->frontPageName(); }
    shell::Page* page(const char* name) const { return ProgramPage(*app, name); }
    template <class W = QAbstractButton>
    W* control(const char* pageName, const char* name) const {
        return ProgramControl<W>(*app, pageName, name);
    }
    // Presses a button of a page with the mouse and lets the program act on it.
    void click(const char* pageName, const char* name) {
        auto* b = control<QPushButton>(pageName, name);
        ASSERT_NE(b, nullptr) << pageName << "." << name;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    void TearDown() override {
        app.reset();
        ::unsetenv("SKELLMAR_DAQ_DEVICE");
        calibdata::lifecycle::SetExecutableFolder({});
    }
};

}  // namespace skmtest
