// What the converter writes for any maker is what the calibration program's trial readings
// take: every drop line of a converted file holds exactly the load and one deflection for
// each of the file's own "NumberOfDeflectionSensors", none empty (the check every trial
// reading makes, calibdata/DropValues). The makers' samples are converted as the calibration
// program has them converted (the command line's direct output), read back with its PDDX
// reader, and converted once more as the PDDX file an operator may choose instead.
#include "calibdata/CalibState.h"
#include "calibdata/DropValues.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "converter/Conversion.h"
#include "platform/FakeSeams.h"
#include "platform/Text1252.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

namespace {

namespace fs = std::filesystem;

struct Sample {
    const char* file;
    std::int32_t code;
    int sensors;  // the count the converted file gives
};

// Converts `input` by `code` into `output` as the command line does.
void convertSample(const fs::path& input, std::int32_t code, const fs::path& output) {
    velkorn::ConverterRunState run;
    run.CommandLineMode = true;
    run.DirectOutput = true;
    run.CurrentFileType = code;
    run.OutputFileName = output.string();
    ASSERT_EQ(velkorn::GetDataNow(run, input.string()), velkorn::GetDataResult::Written);
}

// Every drop line of the converted file through the trial readings' check; the number of
// lines checked.
int checkDropLines(const fs::path& converted, int sensors) {
    auto state = std::make_unique<calibdata::CalibState>();
    calibdata::PDDXFile pddx;
    calibdata::ReadPDDXFile(converted.string(), pddx, false, *state);
    const calibdata::PDDXSection& config = pddx.Sections()["Device Configuration"];
    EXPECT_EQ(config.Elements()["NumberOfDeflectionSensors"].Value(), std::to_string(sensors));
    int lines = 0;
    for (const calibdata::PDDXSection& section : pddx.Sections()) {
        const std::string name = section.Handle();
        if (name.rfind("Test Location ", 0) != 0) continue;
        for (const calibdata::PDDXElement& e : section.Elements()) {
            if (e.Handle().rfind("DropData_", 0) != 0 || e.Value().empty()) continue;
            ++lines;
            EXPECT_EQ(calibdata::DropItemCount(e.Value()), sensors + 1) << name << " " << e.Handle() << " = " << e.Value();
            try {
                calibdata::RequireDropValues(e.Value(), sensors, converted.string(), lines);
            } catch (const calibdata::DropLineError& error) {
                ADD_FAILURE() << name << " " << e.Handle() << " = " << e.Value() << ": " << error.what();
            }
        }
    }
    return lines;
}

// The makers' samples, and an F25 file whose drop records end with a comma (no item: the
// records read as without it).
TEST(ConvertedDropLines, EveryMakersDropLinesPassTheTrialReadingsCheck) {
    const Sample samples[] = {
        {"Run1.F25", 1, 3},  {"Run20.FWD", 2, 3}, {"Run20E.FWD", 2, 2},  {"CarlBro1.FWD", 3, 3},
        {"Jils1.DAT", 6, 3}, {"Kuab1.FWD", 8, 3}, {"Commas.F25", 1, 3},
    };
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp;
    std::string commas = plat::readFileBytes(fs::path(SKM_TEST_DATA_DIR) / "converter" / "Run1.F25");
    const std::pair<std::string, std::string> endedWithAComma[] = {
        {"1,700,100,80,60,99", "1,700,100,80,60,99,"}, {"2, 710 ,101,81,61,98", "2, 710 ,101,81,61,98,"},
        {"1,690,99,79,59,97", "1,690,99,79,59,97 ,"}};
    for (const auto& [from, to] : endedWithAComma) commas.replace(commas.find(from), from.size(), to);
    std::ofstream(tmp.path() / "Commas.F25", std::ios::binary) << commas;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.file);
        const fs::path input = tmp.path() / s.file;
        if (!fs::exists(input))
            fs::copy_file(fs::path(SKM_TEST_DATA_DIR) / "converter" / s.file, input);
        const fs::path converted = velkorn::OutputFileNameFor(input.string());
        convertSample(input, s.code, converted);
        // The maker's file (temperatures, times and positions beside the drops included) gives
        // drop lines of the load and the deflections alone.
        EXPECT_GT(checkDropLines(converted, s.sensors), 0);
        // The converted file chosen instead: the PDDX reader copies the lines as they are.
        const fs::path again = velkorn::OutputFileNameFor(converted.string());
        convertSample(converted, 0, again);
        EXPECT_GT(checkDropLines(again, s.sensors), 0);
    }
    EXPECT_TRUE(seams.box.asked.empty());
}

// A decimal comma in a KUAB drop line ("50,1") is never copied into the converted file: the
// converter refuses the file naming the line, and writes nothing that the trial readings
// would have to refuse.
TEST(ConvertedDropLines, ADecimalCommaIsRefusedBeforeItReachesADropLine) {
    plat::ScopedFakeSeams seams;
    skmtest::TempDir tmp;
    std::string kuab = plat::readFileBytes(fs::path(SKM_TEST_DATA_DIR) / "converter" / "Kuab1.FWD");
    const std::string first = "12:30:05  50.1 120 95 70";
    kuab.replace(kuab.find(first), first.size(), "12:30:05  50,1 120 95 70");
    const fs::path input = tmp.path() / "Comma.FWD";
    std::ofstream(input, std::ios::binary) << kuab;
    const fs::path converted = velkorn::OutputFileNameFor(input.string());
    velkorn::ConverterRunState run;
    run.CommandLineMode = true;
    run.DirectOutput = true;
    run.CurrentFileType = 8;
    run.OutputFileName = converted.string();
    try {
        velkorn::GetDataNow(run, input.string());
        ADD_FAILURE() << "converted";
    } catch (const velkorn::ConversionError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(input.string() + ": line 15: ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("\"50,1\" as the load"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(converted));
}

}  // namespace
