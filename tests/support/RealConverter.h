#pragma once
// The converter program itself, as the calibration program starts it: fake seams for all but
// process launch, the program from the build's bin folder, a settings folder of its own. All of
// it is undone when the object ends, also when a test stops early.
#include "calibdata/Lifecycle.h"
#include "platform/FakeSeams.h"
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace skmtest {

class RealConverter {
public:
    RealConverter() {
        plat::seams().process = process_;
        ::setenv("VELKORN_HOME", home_.path().c_str(), 1);
        calibdata::lifecycle::SetExecutableFolder(std::filesystem::path(SKM_BINARY_DIR) / "bin");
    }
    ~RealConverter() {
        calibdata::lifecycle::SetExecutableFolder({});
        ::unsetenv("VELKORN_HOME");
    }
    RealConverter(const RealConverter&) = delete;
    RealConverter& operator=(const RealConverter&) = delete;

private:
    // The real process launch, taken before the fakes replace it.
    std::shared_ptr<plat::ProcessService> process_ = (plat::resetSeams(), plat::seams().process);

public:
    plat::ScopedFakeSeams fakes;

private:
    TempDir home_;
};

}  // namespace skmtest
