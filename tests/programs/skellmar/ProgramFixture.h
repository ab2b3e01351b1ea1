#pragma once
// The whole calibration program in review mode, started in a fresh data folder with a
// stand-in converter beside it; tests of the running program derive from this.
#include "calibdata/Lifecycle.h"
#include "platform/FakeSeams.h"
#include "programs/skellmar/SkellmarApp.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace skmtest {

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
    void TearDown() override {
        app.reset();
        ::unsetenv("SKELLMAR_DAQ_DEVICE");
        calibdata::lifecycle::SetExecutableFolder({});
    }
};

}  // namespace skmtest
