#pragma once
// What a test of one shell page needs around it: scripted seams, a data folder, a fresh
// calibration state, the header values, recording fakes of the other pages and a host.
#include "calibdata/CalibState.h"
#include "platform/FakeSeams.h"
#include "shell/Clone.h"
#include "shell/ShellContext.h"
#include "shell/qt/PageHost.h"
#include "tests/support/RecordingPages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

namespace skmtest {

class PageFixture : public testing::Test {
protected:
    plat::ScopedFakeSeams seams;
    TempDir dir;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    shell::Clone clone;
    RecordingPages fakes;
    shell::ShellContext ctx{*state, clone, fakes.pages, nullptr};
    shell::PageHost host;
};

}  // namespace skmtest
