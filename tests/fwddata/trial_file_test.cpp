// A reference trial's FWD file from the operator's choice to its fit, through the scripted
// converter: a sensor trial and a load cell trial fitted, and every refusal (the converter,
// the units, a cut or wrong drop line, the drop count, no drops) told once, naming the file
// the operator chose, with the records as they were and the interim folder as it was, an
// earlier trial's files of the same names included; a declined replace changes nothing.
#include "calibdata/CalibState.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/Palette.h"
#include "calibdata/TrialFileConversion.h"
#include "fwddata/TrialFile.h"
#include "platform/FakeSeams.h"
#include "platform/Text1252.h"
#include "tests/fwddata/ConvertedFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace fwddata;

namespace fs = std::filesystem;

namespace {

using skmtest::FileSpec;
using TrialFiles = std::map<std::string, std::string>;

void writeTrialFile(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

TrialFiles trialFilesIn(const fs::path& folder) {
    TrialFiles files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        files[it->path().filename().string()] = plat::readFileBytes(it->path());
    return files;
}

class TrialFileTest : public testing::Test {
public:  // the cases of a table spoil the file through the fixture
    skmtest::TempDir data;
    skmtest::TempDir bin;
    skmtest::TempDir fwd;
    plat::ScopedFakeSeams seams;
    calibdata::pages::Pages pages;
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    fs::path interim;
    fs::path chosen;
    FileSpec converted;  // what the scripted converter writes

    void SetUp() override {
        calibdata::CalibState& s = *state;
        s.ProgramFolder = data.path();
        s.InterimBaseName = "InterimCal20240315";
        s.InterimFileName = "InterimCal20240315.DDX";
        s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
        s.CurrentProcStep = calibdata::StepCode::SensorRefFWDData;
        s.Manufacturer = calibdata::ManufacturerCode::Dynatest;
        s.EnglishUnits = true;
        s.RefTrials = s.LoadCellRefTrials = 1;
        s.NumberOfDeflectionSensors = 3;
        s.NumberLoadLevels = 1;
        s.NumberDropsPerLoadLevel = 3;
        s.TotalDrops = 3;
        for (int i = 0; i < 3; ++i) s.RefPeaks(i) = 10.0 * (i + 1);  // the reference's peaks of the trial
        interim = data.path() / "InterimCal20240315";
        fs::create_directories(interim);
        calibdata::lifecycle::SetExecutableFolder(bin.path());
        chosen = fwd.path() / "T1.F25";
        writeTrialFile(chosen, "the FWD's drops");
        converted.drops = {"1000, 5, 10, 20", "2000, 10, 20, 40", "3000, 15, 30, 60"};
        seams.process.onRun = [this](const std::string&, const std::vector<std::string>& args) {
            const std::string input = args.at(0).substr(0, args.at(0).rfind(','));
            writeTrialFile(calibdata::OutputFileNameFor(input), skmtest::text(converted));
        };
    }
    void TearDown() override { calibdata::lifecycle::SetExecutableFolder({}); }
};

TEST_F(TrialFileTest, ASensorTrialIsReadFittedAndShown) {
    const TrialFileResult r = ReadTrialFile(*state, pages, chosen.string());
    ASSERT_EQ(r.outcome, TrialFileOutcome::Fitted) << r.message;
    EXPECT_EQ(r.convertedPath, r.trialFiles.converted.string());
    EXPECT_TRUE(calibdata::IsAsideName(r.trialFiles.converted.filename().string())) << r.convertedPath;
    EXPECT_EQ(r.r2Text, "1.0000");
    EXPECT_EQ(r.shown.adjFactor, "2.0000");  // sensor 1's
    EXPECT_EQ(state->LocationOfFWDDataTransfer, fwd.path().string() + "/");
    EXPECT_EQ(state->ConverterFileTypeCode, 1);
    struct Case {
        int sensor;
        std::vector<std::string> texts;  // number, serial, initial gain, adjustment, gain, standard error
    };
    const Case cases[] = {
        {1, {"1", "S1", "1.010", "2.0000", "2.020", "0.0000"}},
        {2, {"2", " S2", "0.990", "1.0000", "0.990", "0.0000"}},
        {3, {"3", " S3", "1.020", "0.5000", "0.510", "0.0000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensor);
        const ShownFit f = SensorFitShown(*state, c.sensor, FitLimits::SlopeStdErr);
        EXPECT_EQ((std::vector<std::string>{f.sensorNumber, f.serial, f.initialGain, f.adjFactor, f.gain, f.stdError}),
                  c.texts);
        EXPECT_EQ(f.stdErrorColour, calibdata::pages::ColourLightGreen);
    }
    state->Manufacturer = calibdata::ManufacturerCode::KUAB;
    EXPECT_EQ(SensorFitShown(*state, 1, FitLimits::SlopeStdErr).sensorNumber, "0");
    // The accepted file's copy and conversion stay in the interim folder under the trial's names.
    EXPECT_EQ(calibdata::TakeTrialFiles(r.trialFiles), "");
    EXPECT_EQ(trialFilesIn(interim), (TrialFiles{{"T1.F25", "the FWD's drops"}, {"T1cvt.DDX", skmtest::text(converted)}}));
}

TEST_F(TrialFileTest, ALoadCellTrialIsReadFittedAndShown) {
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    state->CurrentProcStep = calibdata::StepCode::LoadCellFWDData;
    for (int i = 0; i < 3; ++i) state->RefPeaks(i) = 1000.0 * (i + 1);
    converted.drops = {"500, 5, 10, 20", "1000, 10, 20, 40", "1500, 15, 30, 60"};
    const TrialFileResult r = ReadTrialFile(*state, pages, chosen.string());
    ASSERT_EQ(r.outcome, TrialFileOutcome::Fitted) << r.message;
    EXPECT_EQ(r.r2Text, "1.000");
    const ShownFit& f = r.shown;
    EXPECT_EQ((std::vector<std::string>{f.sensorNumber, f.serial, f.initialGain, f.adjFactor, f.gain, f.stdError}),
              (std::vector<std::string>{"Load Cell", "LC9", "1.000", "2.0000", "2.000", "0.0000"}));
    EXPECT_EQ(f.stdErrorColour, calibdata::pages::ColourLightGreen);
}

// Each refused file, into an empty interim folder and into one that holds an earlier trial's
// copy and conversion of the same name (the replace question answered Yes).
TEST_F(TrialFileTest, ARefusedFileIsToldOnceAndLeavesNothing) {
    struct Case {
        const char* name;
        std::int32_t procedure;
        void (*spoil)(TrialFileTest&);
        const char* message;  // its start; {chosen} stands for the chosen file
        bool rejectOnly;
    };
    const Case cases[] = {
        {"a converter that fails half way", calibdata::ProcedureCode::SensorReference,
         [](TrialFileTest& t) { t.seams.process.result = {true, 1, "", false, "T1.F25: line 7: not an F25 record\n"}; },
         "The FWD file {chosen} could not be converted:\r\nT1.F25: line 7: not an F25 record", false},
        {"a deflection unit the program does not know", calibdata::ProcedureCode::SensorReference,
         [](TrialFileTest& t) { t.converted.units["DeflectionUnits"] = "furlong"; },
         "The FWD data file {chosen} cannot be used: it gives its deflections in \"furlong\"", false},
        {"a load unit the program does not know", calibdata::ProcedureCode::LoadCell,
         [](TrialFileTest& t) { t.converted.units["LoadUnits"] = "furlong"; }, "The FWD data file {chosen} cannot be used:",
         false},
        {"a cut drop line", calibdata::ProcedureCode::SensorReference,
         [](TrialFileTest& t) { t.converted.drops[2] = "3000, 15, , "; },
         "The FWD file {chosen} has no sensor 2 deflection value for drop 3. The trial is not counted; choose a "
         "complete file.",
         false},
        {"a deflection that is not a number", calibdata::ProcedureCode::SensorReference,
         [](TrialFileTest& t) { t.converted.drops[1] = "2000, 10, abc, 40"; },
         "The FWD data file {chosen} cannot be used: the deflection of sensor 2 in DropData_2 is not a number: \" abc\"",
         false},
        {"a drop count other than the trial's", calibdata::ProcedureCode::LoadCell,
         [](TrialFileTest& t) { t.converted.drops.pop_back(); },
         "The number of drops (3) does not match the number of data points (2) in input file {chosen}.", true},
        {"no drops", calibdata::ProcedureCode::SensorReference,
         [](TrialFileTest& t) {
             t.converted.locations = "0";
             t.converted.testLocation = false;
         },
         "The FWD data file {chosen} did not contain any drop data.\r\nPlease check the data file and try Browse "
         "again.",
         false},
        // Last: the reference's peaks stay 0 for the cases after it. The reading stores the
        // drops before the fit refuses; the refusal takes them back out.
        {"a fit that gives no gain", calibdata::ProcedureCode::SensorReference,
         [](TrialFileTest& t) {
             for (int i = 0; i < 3; ++i) t.state->RefPeaks(i) = 0;
         },
         "No gain can be fitted to ", false},
    };
    const TrialFiles earlier{{"T1.F25", "trial 1's drops"}, {"T1cvt.DDX", "trial 1's conversion"}};
    const FileSpec good = converted;
    for (const Case& c : cases) {
        for (const TrialFiles& before : {TrialFiles{}, earlier}) {
            SCOPED_TRACE(std::string(c.name) + (before.empty() ? "" : ", over an earlier trial's files"));
            fs::remove_all(interim);
            fs::create_directories(interim);
            for (const auto& [name, bytes] : before) writeTrialFile(interim / name, bytes);
            converted = good;
            seams.process.result = {true, 0, "", false, ""};
            seams.box.asked.clear();
            seams.box.answers.clear();
            if (!before.empty()) seams.box.answers.push_back(plat::vbYes);
            state->CurrentProcedure = c.procedure;
            c.spoil(*this);
            const auto sensors = state->SensorData;
            const calibdata::LoadCellRec loadCell = state->LoadCell;

            const TrialFileResult r = ReadTrialFile(*state, pages, chosen.string());
            EXPECT_EQ(r.outcome, TrialFileOutcome::Refused);
            std::string message = c.message;
            if (const auto at = message.find("{chosen}"); at != std::string::npos)
                message.replace(at, 8, chosen.string());
            EXPECT_EQ(r.message.substr(0, message.size()), message) << r.message;
            EXPECT_EQ(r.rejectOnly, c.rejectOnly);
            // The one message is the page's to show: nothing but the replace question was asked.
            EXPECT_EQ(seams.box.asked.size(), before.empty() ? 0u : 1u);
            EXPECT_TRUE(state->SensorData == sensors);
            EXPECT_TRUE(state->LoadCell == loadCell);
            EXPECT_EQ(trialFilesIn(interim), before);
            EXPECT_EQ(trialFilesIn(fwd.path()), (TrialFiles{{"T1.F25", "the FWD's drops"}}));
        }
    }
}

// No to the replace question: nothing is read, and the earlier trial's copy, which the copy
// of the new choice had replaced, is back.
TEST_F(TrialFileTest, ADeclinedReplaceChangesNothing) {
    const TrialFiles earlier{{"T1.F25", "trial 1's drops"}, {"T1cvt.DDX", "trial 1's conversion"}};
    for (const auto& [name, bytes] : earlier) writeTrialFile(interim / name, bytes);
    seams.box.answers.push_back(plat::vbNo);
    const auto sensors = state->SensorData;
    const TrialFileResult r = ReadTrialFile(*state, pages, chosen.string());
    EXPECT_EQ(r.outcome, TrialFileOutcome::Declined);
    EXPECT_EQ(r.message, "");
    EXPECT_TRUE(seams.process.calls.empty());
    EXPECT_TRUE(state->SensorData == sensors);
    EXPECT_EQ(trialFilesIn(interim), earlier);
}

// Killed at each file call of a Browse whose file the reading then refuses: the earlier
// trial's copy and converted file stay byte for byte, the chosen file untouched, and what the
// Browse left aside goes at the next start or the next Browse. Then a refused Browse and a
// good one taken with its trial.
TEST_F(TrialFileTest, ARefusedBrowseKilledAtAnyFileCallLeavesTheEarlierTrialsFiles) {
    const TrialFiles earlier{{"T1.F25", "trial 1's drops"}, {"T1cvt.DDX", "trial 1's conversion"}};
    for (const auto& [name, bytes] : earlier) writeTrialFile(interim / name, bytes);
    const TrialFiles fwdFiles = trialFilesIn(fwd.path());
    const FileSpec good = converted;
    converted.units["DeflectionUnits"] = "furlong";  // the reading refuses it
    int completedAt = 0;
    for (int n = 1; n < 100 && completedAt == 0; ++n) {
        SCOPED_TRACE("killed at file call " + std::to_string(n));
        seams.box.answers.assign({plat::vbYes});
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // The kill at the n-th file call of the conversion.
            struct KillAt : calibdata::TrialFileCallHook {
                int n, calls = 0;
                explicit KillAt(int at) : n(at) {}
                void before(std::string_view, const fs::path&) override {
                    if (++calls == n) ::raise(SIGKILL);
                }
            } killAt(n);
            calibdata::SetTrialFileCallHook(&killAt);
            const TrialFileResult r = ReadTrialFile(*state, pages, chosen.string());
            ::_exit(r.outcome == TrialFileOutcome::Refused ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
            completedAt = n;
        } else {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        }
        for (const auto& [name, bytes] : trialFilesIn(interim)) {
            if (earlier.count(name)) EXPECT_EQ(bytes, earlier.at(name)) << name;
            else EXPECT_TRUE(calibdata::IsAsideName(name)) << name;
        }
        for (const auto& [name, bytes] : earlier) EXPECT_TRUE(fs::exists(interim / name)) << name;
        EXPECT_EQ(trialFilesIn(fwd.path()), fwdFiles);
        // The clean-up: the start's, or the next Browse's (the same file, refused again).
        if (n % 2) {
            calibdata::RemoveFilesLeftAside(*state);
        } else {
            seams.box.answers.assign({plat::vbYes});
            EXPECT_EQ(ReadTrialFile(*state, pages, chosen.string()).outcome, TrialFileOutcome::Refused);
        }
        EXPECT_EQ(trialFilesIn(interim), earlier);
    }
    // The folder, the copy, the converter, the two removals: each a call a kill may hit.
    EXPECT_GE(completedAt, 6);

    converted = good;
    seams.box.answers.assign({plat::vbYes});
    const TrialFileResult r = ReadTrialFile(*state, pages, chosen.string());
    ASSERT_EQ(r.outcome, TrialFileOutcome::Fitted) << r.message;
    EXPECT_EQ(trialFilesIn(interim).size(), 4u);  // the earlier trial's and the aside ones
    EXPECT_EQ(calibdata::TakeTrialFiles(r.trialFiles), "");
    EXPECT_EQ(trialFilesIn(interim), (TrialFiles{{"T1.F25", "the FWD's drops"}, {"T1cvt.DDX", skmtest::text(converted)}}));
    EXPECT_EQ(trialFilesIn(fwd.path()), fwdFiles);
}

}  // namespace
