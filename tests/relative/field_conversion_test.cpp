// A field relative calibration needs no calibration open: its FWD files are converted where
// they lie, whatever the step, and nothing is copied into the program's data folder. An F25
// trial file that was cut short or lacks a reading goes through the converter's reader with
// its items empty and is refused by the trial's reading.
#include "calibdata/CalibState.h"
#include "calibdata/ConverterLink.h"
#include "calibdata/DropValues.h"
#include "calibdata/Lifecycle.h"
#include "calibdata/PDDXModel.h"
#include "converter/ConverterPDDX.h"
#include "converter/readers/F25Reader.h"
#include "platform/FakeSeams.h"
#include "platform/Format.h"
#include "relative/FieldAnalysis.h"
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

// A monthly trial of 7 sensors as the FWD writes it: the header, the skipped first station,
// the station of the trial and its 35 drops ("n,load,d1,..,d7"), each line 51 bytes.
std::string f25Trial() {
    std::string t = "5001,FWDwin 2.1.3\r\n5010,0,a,b,c,0,0,d,2,e,f,0\r\n5020,150,0,200,300,450,600,900,1200,N0\r\n";
    for (int i = 1; i <= 7; ++i) t += "520" + std::to_string(i) + ",\"G10" + std::to_string(i) + "\",x,1.0,1.0\r\n";
    t += "5301,first\r\n5301,x,x,x,x,0,x,x,\"L1\",09,3,3,10,0\r\n";
    for (int d = 1; d <= 35; ++d) {
        t += (d < 10 ? "0" : "") + std::to_string(d) + "," + std::to_string(4000 + d);
        for (int j = 1; j <= 7; ++j) t += "," + plat::Format(300.0 + j + 0.1 * (d % 7), "0.0");
        t += "\r\n";
    }
    return t;
}

TEST(FieldConversion, AnF25FileCutShortOrLackingAReadingIsRefusedNotReadAsZero) {
    const std::string whole = f25Trial();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = whole;
        return t.replace(t.find(from), from.size(), to);
    };
    struct Case {
        const char* name;
        std::string text;
        const char* missing;  // "" when the file is whole
    };
    const Case cases[] = {
        {"the last 37 bytes gone", whole.substr(0, whole.size() - 37), "sensor 2 deflection value for drop 35"},
        {"the last line's end of line gone", whole.substr(0, whole.size() - 2), ""},
        {"one deflection missing", replaced("\r\n12,4012,301.5,302.5,303.5,", "\r\n12,4012,301.5,302.5,,"),
         "sensor 3 deflection value for drop 12"},
        {"one load missing", replaced("\r\n07,4007,", "\r\n07,,"), "load value for drop 7"},
        {"a real 0", replaced("\r\n12,4012,301.5,", "\r\n12,4012,0,"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        velkorn::ConverterRunState run;
        calibdata::PDDXFile pddx(velkorn::VelkornPDDXSchema());
        try {
            velkorn::F25Reader().ReadText(c.text, "/fwd/M0309-1.F25", pddx, run);
        } catch (const velkorn::ConversionError& e) {
            // A drop record cut short is refused by the converter already, by its line.
            EXPECT_EQ(std::string(c.name), "the last 37 bytes gone");
            EXPECT_NE(std::string(e.what()).find("/fwd/M0309-1.F25: line 47: the drop record \"35,4035,301.0\""),
                      std::string::npos)
                << e.what();
            continue;
        }
        const relative::FieldTrialHeader h = relative::ReadFieldTrialHeader(pddx, "/fwd/M0309-1.F25");
        ASSERT_EQ(h.NumberOfDeflectionSensors, 7);
        ASSERT_EQ(h.TestLocationCount, 1);
        try {
            relative::RequireFieldTrialDropValues(pddx, h, "/fwd/M0309-1.F25", calibdata::UnitSystem::Metric);
            const relative::FieldLocationDrops d =
                relative::ReadFieldLocationDrops(pddx, 1, 7, relative::ReadFieldDropCount(pddx, 1, "t"), "t",
                                                 calibdata::UnitSystem::Metric);
            EXPECT_EQ(*c.missing, '\0');
            EXPECT_EQ(d.DropDeflection[1][12], std::string(c.name) == "a real 0" ? 0 : 301.5);
            EXPECT_EQ(d.DropDeflection[7][35], 307.0);
        } catch (const calibdata::DropLineError& e) {
            EXPECT_EQ(std::string(e.what()), "The FWD file /fwd/M0309-1.F25 has no " + std::string(c.missing) +
                                                 ". The trial is not counted; choose a complete file.");
        }
    }
}

// An F25 file of its header records alone converts (the converter writes what it holds: no
// test location); the trial's reading refuses it by name, with nothing to analyse.
TEST(FieldConversion, AnF25FileWithoutAStationIsRefusedByName) {
    const std::string whole = f25Trial();
    velkorn::ConverterRunState run;
    calibdata::PDDXFile pddx(velkorn::VelkornPDDXSchema());
    velkorn::F25Reader().ReadText(whole.substr(0, whole.find("5301,")), "/fwd/M0309-1.F25", pddx, run);
    EXPECT_EQ(pddx.Sections()["Deflection Data"].Elements()["NumberOfTestLocations"].Value(), "0");
    try {
        relative::ReadFieldTrialFile(pddx, "/fwd/M0309-1.F25", calibdata::UnitSystem::Metric);
        ADD_FAILURE() << "taken";
    } catch (const relative::FieldDataError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("The FWD data file /fwd/M0309-1.F25 cannot be analysed: it holds no test "
                                              "location", 0),
                  0u)
            << e.what();
    }
}

}  // namespace
