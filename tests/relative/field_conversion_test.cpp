// A field relative calibration needs no calibration open: its FWD files are converted where
// they lie, whatever the step, and nothing is copied into the program's data folder.
#include "calibdata/CalibState.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/Lifecycle.h"
#include "platform/FakeSeams.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace relative;

namespace fs = std::filesystem;

namespace {

TEST(FieldConversion, ProceduresSixAndSevenConvertTheFileWhereItLies) {
    plat::ScopedFakeSeams seams;
    skmtest::TempDir data, bin, fwd;
    calibdata::lifecycle::SetExecutableFolder(bin.path());
    seams.process.onRun = [](const std::string&, const std::vector<std::string>& args) {
        const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
        std::ofstream(calibdata::OutputFileNameFor(input)) << "[Deflection Data]\r\n";
    };
    struct Case { std::int32_t procedure, step; };
    for (const Case c : {Case{6, 60}, Case{6, 61}, Case{7, 70}, Case{7, 71}}) {
        SCOPED_TRACE(c.step);
        auto s = std::make_unique<calibdata::CalibState>();
        s->ProgramFolder = data.path();  // no interim calibration: InterimBaseName is empty
        s->CurrentProcedure = c.procedure;
        s->CurrentProcStep = c.step;
        s->ConverterFileTypeCode = 1;
        // A file named like the center configuration must not land in the data folder.
        const fs::path file = fwd.path() / ("CalCenter" + std::to_string(c.step) + ".F25");
        std::ofstream(file) << "x";
        std::string path = file.string();
        const calibdata::ConversionResult r = ConvertFWDFile(*s, path);
        ASSERT_EQ(r.outcome, calibdata::ConversionOutcome::Converted) << r.reason;
        EXPECT_EQ(seams.process.calls.back().args.at(0), file.string() + ",1");
        EXPECT_EQ(fs::path(path).parent_path(), fwd.path());
    }
    EXPECT_TRUE(fs::is_empty(data.path()));
    calibdata::lifecycle::SetExecutableFolder({});
}

}  // namespace
