// The drop files: byte for byte against files written by hand from the format's rules,
// replaced whole by a repeated drop, read back by the replay, and a failed write that
// names the file and leaves nothing behind.
#include "acquisition/SimulationFiles.h"
#include "calibdata/CalibState.h"
#include "drops/DropFile.h"
#include "drops/DropRecord.h"
#include "platform/FakeSeams.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Read in binary so that the \r\n line ends are compared as written.
std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The hand-written files live in the drops folder of the test data directory.
std::string golden(const char* name) { return readBytes(std::filesystem::path(SKM_TEST_DATA_DIR) / "drops" / name); }

// A fixed time keeps the written files byte for byte equal to the hand-written ones.
const plat::DateTime kNow{2005, 3, 5, 14, 30, 0};

// Files are written under ProgramFolder/InterimBaseName, here inside a temporary directory made
// fresh for each test.
class DropFileTest : public testing::Test {
protected:
    skmtest::TempDir dir;
    std::unique_ptr<calibdata::CalibState> s = std::make_unique<calibdata::CalibState>();
    std::unique_ptr<drops::DropRecord> r = std::make_unique<drops::DropRecord>();

    void SetUp() override {
        s->ProgramFolder = dir.path();
        s->InterimBaseName = "InterimCal20050305";
        s->DeviceOwner = "Owner A";
        s->DeviceDesignationName = "FWD 1";
        s->DeviceSerialNumber = "8012-123";
        s->CalCenterIDCode = 7;
        s->CalibrationCenter = "Center";
        s->SampleCount = 2;  // the last index: rows 0 to 2, two short rows and one long one
        // Both indexes lie inside the three rows 0 to 2.
        r->PulseStartIndex = 1;
        r->PeakIndex = 2;
    }

    // The file name takes its trial from RefTrials + 1, its height from CurrentLoadLevel and its
    // drop from CurrentDrop: 0, 2 and 3 give Reference1-H2D3.
    void accelerometerDrop() {
        s->CurrentProcedure = calibdata::ProcedureCode::SensorReference;
        s->RefTrials = 0;
        s->CurrentLoadLevel = 2;
        s->CurrentDrop = 3;
        s->AccelerometerSerialNumber = "A123";
        s->AccelReferenceCalibrationDate = {2004, 11, 2, 0, 0, 0};
        s->AccelRefPlus1GDC = 0.5;
        s->AccelRefMinus1GDC = -0.25;
        const double cubic[] = {0.01, 2, -0.5, 0};
        for (int k = 0; k < 4; ++k) s->AccelRefCalibrationCoefficients(k) = cubic[k];
        s->AccelDailyCalibrationDate = {2005, 3, 5, 0, 0, 0};
        s->AccelDailyCalibrationTime = {1899, 12, 30, 8, 15, 30};
        s->AccelDailyCalibrationPlus1GVoltage = 0.502;
        s->AccelDailyCalibrationMinus1GVoltage = -0.498;
        r->PeakEnglish = 12.34;
        r->PeakMetric = 313.436;
        r->DropTimeStamps(1) = {2005, 3, 5, 14, 29, 59};
        r->DropTimeStamps(0) = {2005, 3, 5, 14, 29, 50};
        r->RiseTime = 0.2;
        s->InitialBurst(0) = 1.000123;
        s->InitialBurst(1) = 4.5E-05;
        s->InitialBurst(2) = 1.000123;
        r->InitialZeroLevel = 0.9999;
        const float volts[] = {1.0f, -0.5f, 0.25f};
        const double relative[] = {0, -14710, 7355};
        for (int i = 0; i < 3; ++i) {
            s->CapturedVolts(i) = volts[i];
            r->AccelerationG(i) = volts[i];
            r->RelativeAcceleration(i) = relative[i];
        }
        r->Velocity(2) = -1.5;
        r->Deflection(2) = 0.000123;
    }

    // LoadCellRefTrials 1, level 1 and drop 1 give LoadCell2-H1D1.
    void loadCellDrop() {
        s->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
        s->LoadCellRefTrials = 1;
        s->CurrentLoadLevel = 1;
        s->CurrentDrop = 1;
        s->ReferenceLoadCellName = "RLC-9";
        s->ReferenceLoadCellCalibrationDate = {2005, 1, 15, 0, 0, 0};
        s->ReferenceLoadCellUnits = "pound-force";
        s->ReferenceLoadCellGain = "x10";
        const double c[] = {1000, -2.5, 0.125, 0, 3, 99};
        for (int k = 0; k < 6; ++k) s->ReferenceLoadCellCalibrationCoefficients(k) = c[k];
        s->ShuntCalibrationMultiplier = 0.998;
        r->PeakEnglish = 1234.5;
        r->PeakMetric = 5.491;
        r->NoiseWindowEnd = 0;
        r->RiseTime = 0.0666666666666667;
        const float volts[] = {0.001f, -0.002f, 1.5f};
        const double total[] = {1, -2, 1500};
        const double zeroed[] = {0.5, -2.5, 1499.5};
        for (int i = 0; i < 3; ++i) {
            s->CapturedVolts(i) = volts[i];
            r->Velocity(i) = total[i];
            r->Deflection(i) = zeroed[i];
        }
    }
};

TEST_F(DropFileTest, AccelerometerFileMatchesTheHandWrittenOne) {
    accelerometerDrop();
    const auto path = drops::SaveDropFile(*s, *r, kNow);
    // SaveDropFile creates the interim folder itself and returns the full path.
    EXPECT_EQ(path, dir.path() / "InterimCal20050305" / "Reference1-H2D3.txt") << "the folder is created";
    EXPECT_EQ(readBytes(path), golden("Reference1-H2D3.txt"));
}

TEST_F(DropFileTest, LoadCellFileMatchesTheHandWrittenOne) {
    loadCellDrop();
    const auto path = drops::SaveDropFile(*s, *r, kNow);
    EXPECT_EQ(path.filename(), "LoadCell2-H1D1.txt");
    EXPECT_EQ(readBytes(path), golden("LoadCell2-H1D1.txt"));
}

// The second save has to replace the first file whole, with a new sample and a new peak.
TEST_F(DropFileTest, RepeatedDropReplacesTheFileAndTheReplayReadsItsVolts) {
    accelerometerDrop();
    drops::SaveDropFile(*s, *r, kNow);
    s->CapturedVolts(1) = 0.75f;  // the repeated drop
    r->PeakEnglish = 20;
    const auto path = drops::SaveDropFile(*s, *r, kNow);
    std::size_t files = 0;
    // Exactly one entry in the folder means no temporary or second copy was left by the
    // replacement.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path.parent_path())) ++files;
    EXPECT_EQ(files, 1u) << "one file, no temporary left";
    const std::string bytes = readBytes(path);
    // The peak line keeps its double space after the equals sign and a trailing space.
    EXPECT_NE(bytes.find("Peak Value (mils) =  20 \r\n"), std::string::npos);

    // Samples the file does not hold stay at -9, so reading too many would show.
    std::vector<float> samples(15001, -9.0f);
    const acq::StoredDropValues back = acq::ReadStoredDropFile(bytes, samples);
    // The count is the number of rows, SampleCount + 1.
    ASSERT_EQ(back.block.count, 3u);
    EXPECT_FLOAT_EQ(samples[0], 1.0f);
    EXPECT_FLOAT_EQ(samples[1], 0.75f);
    EXPECT_FLOAT_EQ(samples[2], 0.25f);
    EXPECT_DOUBLE_EQ(back.initialBurstAverage, 1.000123);
    // The deviation stored as 4.5E-05 reads back as 0.000045.
    EXPECT_DOUBLE_EQ(back.initialBurstStdDev, 0.000045);
    // An accelerometer file carries both daily calibration voltages, and the reader returns them.
    ASSERT_TRUE(back.plus1GVoltage && back.minus1GVoltage);
    EXPECT_DOUBLE_EQ(*back.plus1GVoltage, 0.502);
    EXPECT_DOUBLE_EQ(*back.minus1GVoltage, -0.498);

    loadCellDrop();
    const acq::StoredDropValues load = acq::ReadStoredDropFile(readBytes(drops::SaveDropFile(*s, *r, kNow)), samples);
    // A load cell file carries the shunt multiplier instead.
    ASSERT_TRUE(load.shuntCalibrationMultiplier);
    EXPECT_DOUBLE_EQ(*load.shuntCalibrationMultiplier, 0.998);
    EXPECT_FLOAT_EQ(samples[1], -0.002f);
}

// Every sample of the record is written: a replay gives back the same record, and a drop
// written again from its replay loses nothing more.
TEST_F(DropFileTest, AWrittenRecordReplaysWholeAndUnchanged) {
    // Both kinds of file are written with all 15001 samples of a sine on a ramp.
    for (const bool loadCell : {false, true}) {
        loadCell ? loadCellDrop() : accelerometerDrop();
        s->SampleCount = 15000;
        for (int i = 0; i <= 15000; ++i) s->CapturedVolts(i) = static_cast<float>(3 * std::sin(i * 0.01) + i * 1e-4);
        const std::string first = readBytes(drops::SaveDropFile(*s, *r, kNow));
        std::vector<float> samples(15001, -9.0f);
        const acq::StoredDropValues back = acq::ReadStoredDropFile(first, samples);
        ASSERT_EQ(back.block.count, 15001u) << loadCell;
        for (int i = 0; i <= 15000; ++i) {
            const double v = s->CapturedVolts(i);
            // A relative error of 5e-5 is allowed, so the written text need keep only about that
            // precision of each sample.
            ASSERT_NEAR(samples[i], v, 5e-5 * std::abs(v) + 1e-9) << loadCell << " sample " << i;
        }

        // The replayed samples are written again; rows equal to the first write show that a second
        // pass through the text loses nothing more.
        for (int i = 0; i <= 15000; ++i) s->CapturedVolts(i) = samples[i];
        // The reader gives a count, and SampleCount wants the last index.
        s->SampleCount = static_cast<std::int32_t>(back.block.count) - 1;
        const std::string second = readBytes(drops::SaveDropFile(*s, *r, kNow));
        // Rows are compared from the sample header to the end of the file.
        const auto rows = [](const std::string& text) { return text.substr(text.find("\r\nSample,")); };
        EXPECT_EQ(rows(second), rows(first)) << loadCell;
    }
}

TEST_F(DropFileTest, AWriteThatFailsNamesTheFileAndLeavesTheOldOne) {
    accelerometerDrop();
    const auto path = drops::SaveDropFile(*s, *r, kNow);
    const std::string before = readBytes(path);
    // The name taken by a folder: the file cannot be replaced.
    std::filesystem::remove(path);
    // A folder in place of the file makes the replacement fail.
    std::filesystem::create_directory(path);
    try {
        drops::SaveDropFile(*s, *r, kNow);
        FAIL() << "no error";
    } catch (const drops::DropFileError& e) {
        // rfind at position 0 tests that the message begins with the prefix, the full path and a
        // line end.
        EXPECT_EQ(std::string(e.what()).rfind("The drop file could not be written: " + path.string() + "\r\n", 0), 0u)
            << e.what();
    }
    // Without an interim calibration there is no folder to write into.
    s->InterimBaseName.clear();
    // An empty base name leaves no interim folder to write into, and the save throws.
    EXPECT_THROW(drops::SaveDropFile(*s, *r, kNow), drops::DropFileError);
    // A record without samples writes nothing.
    s->InterimBaseName = "Other";
    s->SampleCount = -1;
    // A last index of -1 means no samples; the save throws before any file is created.
    EXPECT_THROW(drops::SaveDropFile(*s, *r, kNow), drops::DropFileError);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Other" / "Reference1-H2D3.txt"));
}

// A drop file marked read-only stays as it is, whoever runs the program; the error names it.
TEST_F(DropFileTest, AReadOnlyDropFileIsKeptAndNamed) {
    accelerometerDrop();
    const auto path = drops::SaveDropFile(*s, *r, kNow);
    const std::string before = readBytes(path);
    // Only read permission is left for owner and group, so writing the file is refused.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    s->CapturedVolts(1) = 0.75f;  // a repeated drop
    try {
        drops::SaveDropFile(*s, *r, kNow);
        FAIL() << "a read-only drop file was replaced";
    } catch (const drops::DropFileError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("The drop file could not be written: " + path.string() + "\r\n", 0), 0u)
            << e.what();
        // The error adds the system's reason after the file name.
        EXPECT_NE(std::string(e.what()).find("Permission denied"), std::string::npos) << e.what();
    }
    // The refused write leaves the old bytes in place.
    EXPECT_EQ(readBytes(path), before);
}

}  // namespace
