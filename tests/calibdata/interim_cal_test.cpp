#include "calibdata/InterimCal.h"

#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/CommentLines.h"
#include "calibdata/InterimCalText.h"
#include "calibdata/InterimKeyTable.h"
#include "calibdata/KeyPresence.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/Statistics.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/Text1252.h"

#include "CenterTestState.h"
#include "tests/support/RecordingPages.h"
#include "tests/support/SaveVariants.h"
#include "tests/support/TempDir.h"
#include "tests/support/TypedComments.h"
#include "tests/support/TextEdits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <type_traits>
#include <variant>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

using namespace calibdata;

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

const char* const kFileName = "InterimCal20050305.DDX";
const char* const kBaseName = "InterimCal20050305";

using skmtest::replaceAll;

// A refused restore takes nothing: the state after it is the state before it, but for the
// failure it remembers (the file and the message).
void expectNothingTakenButTheFailure(const CalibState& before, const CalibState& restored) {
    CalibState unchanged = before;
    unchanged.InterimRestoreFailedPath = restored.InterimRestoreFailedPath;
    unchanged.ErrMsgNumber = restored.ErrMsgNumber;
    unchanged.ErrMsgTitle = restored.ErrMsgTitle;
    unchanged.ErrMsgText = restored.ErrMsgText;
    EXPECT_TRUE(restored == unchanged);
}

// The text with one whole line replaced (an empty replacement removes the line).
std::string withLine(const std::string& text, const std::string& line, const std::string& replacement) {
    const std::size_t at = text.find("\r\n" + line + "\r\n");
    if (at == std::string::npos) {
        ADD_FAILURE() << "no line " << line;
        return text;
    }
    std::string out = text;
    out.replace(at + 2, line.size() + 2, replacement.empty() ? "" : replacement + "\r\n");
    return out;
}

// The section that a key line of a save stands in.
std::string sectionOf(const std::string& text, const std::string& key) {
    for (const skmtest::SavedLine& l : skmtest::SavedLines(text)) {
        if (l.key != key) continue;
        // The heading before it: on the first line or after a line end.
        const std::size_t end = text.rfind("\r\n[", l.at);
        const std::size_t open = end == std::string::npos ? 0 : end + 2;
        return text.substr(open + 1, text.find(']', open) - open - 1);
    }
    ADD_FAILURE() << "no key " << key;
    return {};
}

// The trial values of the golden file. The sensors' reference drops are proportional to
// the reference peaks (factors 2, 4 and 0.5), so the regression gives those slopes.
void FillInterim(CalibState& s, const fs::path& programFolder) {
    s.NumberOfDeflectionSensors = 3;
    s.NumberLoadLevels = 3;
    s.NumberDropsPerLoadLevel = 5;
    s.SensorStand = 1;
    s.Manufacturer = 0;
    s.CurrentProcedure = 4;
    s.CurrentProcStep = 43;
    s.FlagUnacceptedTrial = true;
    s.LoadCellCalComplete = true;
    s.SetupDone = true;
    s.DeviceOwner = "State DOT";
    s.DeviceSerialNumber = "8002-061";
    s.DeviceDesignationName = "FWD 8002";
    s.DeviceOwnerFolder = programFolder / "Calibrations" / "State DOT";
    s.DeviceOwnerSNFolder = programFolder / "Calibrations" / "State DOT" / "8002-061";

    s.LoadCell.Serial = "LC-88";
    s.LoadCell.InitialGain = 1.002;
    s.LoadCell.NewGain = 1.0012345;
    s.LoadCell.CalibrationCenterDate = {2005, 3, 5, 0, 0, 0};
    s.LoadCellRefTrials = 1;
    TrialRec& lc = s.LoadCell.Trial(0);
    lc.Gain = 1.0012;
    lc.AdjFactor = 0.9988;
    // Level L (from 1), drop d (from 0): 100 L + d against 100 L + d - 0.5.
    for (int k = 0; k < 15; ++k) {
        lc.DropData(k) = 100 * (k / 5 + 1) + k % 5;
        lc.RefDropData(k) = lc.DropData(k) - 0.5;
    }
    // Not kept by the file.
    lc.StdErr = 0.01;
    lc.Position = 2;
    lc.HeightMean(0) = 5;
    lc.HeightStdDev(1) = 0.5;

    s.RefTrials = 2;
    s.RefTrialStats(0) = {1.01, 0.002, 0.01};
    s.RefTrialStats(1) = {1.02, 0.003, 0.02};
    s.RefCal = {1.015, 0.0025, 0.015};
    s.RelTrials = 1;
    RelTrialStatsRec& rs = s.RelTrialStats(0);
    rs.Avg = 1.5;
    rs.StdDev = 0.25;
    rs.ChiSq = 3.75;
    for (int k = 0; k < 8; ++k) {
        rs.SetAvg(k) = 11 + k;
        rs.SetStdDev(k) = (k + 1) * 0.25;
    }
    rs.SetAvg(8) = 99;  // not kept, nor are the sums of squares
    rs.SSSet = 1;
    rs.SSSensor = 2;
    rs.SSTotal = 3;
    rs.StdError = 4;

    const double initial[] = {1.1, 1.2, 1.3};
    const double factor[] = {2, 4, 0.5};
    // Trial i (from 0), level L (from 1), drop d (from 0): a reference peak of 10 L + d + 2 i.
    auto ref = [](int i, int k) { return 10.0 * (k / 5 + 1) + k % 5 + 2 * i; };
    for (int j = 0; j < 3; ++j) {
        SensorRec& sensor = s.SensorData(j);
        sensor.Serial = "S" + std::to_string(j + 1);
        sensor.InitialGain = initial[j];
        sensor.InterimGain = 1.11 + 0.1 * j;
        sensor.FinalGain = 1.12 + 0.1 * j;
        sensor.CalibrationCenterDate = {2003, 6, 1, 0, 0, 0};  // not kept
        for (int i = 0; i < 2; ++i) {
            TrialRec& t = sensor.RefTrial(i);
            for (int k = 0; k < 15; ++k) {
                t.RefDropData(k) = ref(i, k);
                t.DropData(k) = ref(i, k) / factor[j];
            }
            double slope = 0, r2 = 0, se = 0;
            RegressionThroughOrigin(std::span<const double>(&t.DropData(0), t.DropData.size()),
                                    std::span<const double>(&t.RefDropData(0), t.RefDropData.size()), 15, slope,
                                    r2, se);
            t.AdjFactor = slope;
            t.Gain = slope * sensor.InitialGain;
            t.StdErr = se;
            t.Position = 3;  // not kept
            t.HeightMean(2) = 7;
        }
        RelTrialRec& rel = sensor.RelTrial(0);
        rel.AdjFactor = 0.99 + 0.01 * j;
        rel.Gain = initial[j] - 0.01 + 0.01 * j;
        rel.Position = static_cast<std::int16_t>(j + 1);
        rel.Average = 50.5 + j;
        rel.StdDev = 0.5 + 0.1 * j;
        for (int k = 0; k < 40; ++k) rel.DropData(k) = 100 * (j + 1) + k;
        rel.DropData(45) = 7;  // not kept
    }
    // Values that print as their short decimal forms.
    s.SensorData(1).InterimGain = 1.21;
    s.SensorData(2).InterimGain = 1.31;
    s.SensorData(1).FinalGain = 1.22;
    s.SensorData(2).FinalGain = 1.32;
    s.SensorData(0).RelTrial(0).AdjFactor = 0.99;
    s.SensorData(1).RelTrial(0).AdjFactor = 1.0;
    s.SensorData(2).RelTrial(0).AdjFactor = 1.01;
    s.SensorData(0).RelTrial(0).Gain = 1.09;
    s.SensorData(1).RelTrial(0).Gain = 1.2;
    s.SensorData(2).RelTrial(0).Gain = 1.31;
    s.SensorData(1).RelTrial(0).StdDev = 0.6;
    s.SensorData(2).RelTrial(0).StdDev = 0.7;

    s.AccelDailyPlus1G.Time = {2005, 3, 5, 8, 5, 0};  // not kept
    s.AccelDailyPlus1G.Avg = 1.01;
}

// What the real setup page sets when it reads the interim file's center configuration and
// FWD configuration: the test copies those fields from the state that was saved.
void CopyCenterConfiguration(const CalibState& f, CalibState& t) {
    t.PDDXVersionNumber = f.PDDXVersionNumber;
    t.DelimiterSymbol = f.DelimiterSymbol;
    t.DecimalSymbol = f.DecimalSymbol;
    t.CalibrationCenter = f.CalibrationCenter;
    t.CalCenterIDCode = f.CalCenterIDCode;
    t.CalibrationCenterOperator = f.CalibrationCenterOperator;
    t.SignalConditionerSerialNumber = f.SignalConditionerSerialNumber;
    t.AtoDBoardSerialNumber = f.AtoDBoardSerialNumber;
    t.ReferenceLoadCellName = f.ReferenceLoadCellName;
    t.ReferenceLoadCellCalibrationDate = f.ReferenceLoadCellCalibrationDate;
    t.ReferenceLoadCellExcitationVolts = f.ReferenceLoadCellExcitationVolts;
    t.ReferenceLoadCellGain = f.ReferenceLoadCellGain;
    t.ReferenceLoadCellPlusVoltage = f.ReferenceLoadCellPlusVoltage;
    t.ReferenceLoadCellMinusVoltage = f.ReferenceLoadCellMinusVoltage;
    t.ReferenceLoadCellUnbalancedZero = f.ReferenceLoadCellUnbalancedZero;
    t.ReferenceLoadCellUnits = f.ReferenceLoadCellUnits;
    t.ReferenceLoadCellSensitivity = f.ReferenceLoadCellSensitivity;
    t.ReferenceLoadCellCalibrationCoefficients = f.ReferenceLoadCellCalibrationCoefficients;
    t.ShuntCalibrationMultiplier = f.ShuntCalibrationMultiplier;
    t.UseBCalPosition = f.UseBCalPosition;
    t.AccelerometerSerialNumber = f.AccelerometerSerialNumber;
    t.AccelerometerModelNumber = f.AccelerometerModelNumber;
    t.AccelReferenceCalibrationDate = f.AccelReferenceCalibrationDate;
    t.AccelRefPlus1GDC = f.AccelRefPlus1GDC;
    t.AccelRefMinus1GDC = f.AccelRefMinus1GDC;
    t.AccelRefCalibrationCoefficients = f.AccelRefCalibrationCoefficients;
    t.AccelDailyCalibrationDate = f.AccelDailyCalibrationDate;
    t.AccelDailyCalibrationTime = f.AccelDailyCalibrationTime;
    t.AccelDailyCalibrationTemperatureUnit = f.AccelDailyCalibrationTemperatureUnit;
    t.AccelDailyCalibrationTemp = f.AccelDailyCalibrationTemp;
    t.AccelExcitationVolts = f.AccelExcitationVolts;
    t.AccelGain = f.AccelGain;
    t.AccelNewSlopeFactor = f.AccelNewSlopeFactor;
    t.AccelDailyCalibrationPlus1GVoltage = f.AccelDailyCalibrationPlus1GVoltage;
    t.AccelDailyCalibrationMinus1GVoltage = f.AccelDailyCalibrationMinus1GVoltage;
    t.AccelDailyCalibrationPlus1GFlipVoltage = f.AccelDailyCalibrationPlus1GFlipVoltage;
    t.AccelSensitivity = f.AccelSensitivity;
    t.AccelDailyPlus1G.StdDev = f.AccelDailyPlus1G.StdDev;
    t.AccelDailyMinus1G.StdDev = f.AccelDailyMinus1G.StdDev;
    t.AccelDailyFlipPlus1G.StdDev = f.AccelDailyFlipPlus1G.StdDev;
    t.LocationOfFWDDataTransfer = f.LocationOfFWDDataTransfer;
}

void CopyFWDConfiguration(const CalibState& f, CalibState& t) {
    t.DeviceDesignationName = f.DeviceDesignationName;
    t.DeviceModelNumber = f.DeviceModelNumber;
    t.OperatorName = f.OperatorName;
    t.LoadCell.Serial = f.LoadCell.Serial;
    t.LoadCell.InitialGain = f.LoadCell.InitialGain;
    t.NumberOfDeflectionSensors = f.NumberOfDeflectionSensors;
    for (int j = 0; j < 12; ++j) {
        t.SensorData(j).Serial = f.SensorData(j).Serial;
        t.SensorData(j).InitialGain = f.SensorData(j).InitialGain;
    }
}

class InterimCal : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tmp_.path();
        fs::create_directories(dir_ / "Calibrations" / "State DOT" / "8002-061");
        fakes_.clock.current = {2005, 3, 5, 14, 30, 0};
        SetProgramVersion({2, 2, 14, "01-Mar-2005"});
        plat::setAppTitle("Skellmar");
        name(*saved_);
        calibtest::FillCenterConfig(*saved_);
        FillInterim(*saved_, dir_);
        PDDXFile& warm = pages_.setup.warmUp;
        warm.Sections()["Device Information"].Elements()["DeviceDesignationName"].setValue("FWD 8002");
        warm.Sections()["Device Information"].Elements()["DeviceSerialNumber"].setValue("8002-061");
        warm.Sections()["Device Configuration"].Elements()["NumberOfDeflectionSensors"].setValue("3");
        warm.Sections()["Device Calibration"].Elements()["LoadCellCalibrationCenterGain"].setValue("1.002");
        // The FWD page writes the sensors' gains into the data set before the setup is done.
        warm.Sections()["Device Calibration"].Elements()["SensorCalibrationCenterGain"].setValue("1.1, 1.2, 1.3");
    }
    void TearDown() override { SetProgramVersion({}); }

    void name(CalibState& s) const {
        s.ProgramFolder = dir_;
        s.InterimFileName = kFileName;
        s.InterimBaseName = kBaseName;
    }
    // What the FWD page writes into its data set from the state: the sensor count and gains.
    void fwdPageWrites(const CalibState& s) {
        PDDXFile& warm = pages_.setup.warmUp;
        warm.Sections()["Device Configuration"].Elements()["NumberOfDeflectionSensors"].setValue(
            plat::CStr(static_cast<long long>(s.NumberOfDeflectionSensors)));
        std::string gains;
        for (int j = 0; j < s.NumberOfDeflectionSensors; ++j)
            gains += (j ? ", " : "") + plat::CStr(s.SensorData(j).InitialGain);
        warm.Sections()["Device Calibration"].Elements()["SensorCalibrationCenterGain"].setValue(gains);
    }
    fs::path file() const { return dir_ / kFileName; }
    fs::path copy() const { return dir_ / kBaseName / "InterimCal.DDX"; }
    std::string golden() const {
        return replaceAll(plat::readFileBytes(fs::path(SKM_TEST_DATA_DIR) / "calibdata" / "interim_cal_full.ddx"),
                          "@PROGRAM@", dir_.string());
    }

    // A state as the start page has it before a restore, with pages whose reading of the
    // center and FWD configuration sets what the real setup page would.
    std::unique_ptr<CalibState> restoring(skmtest::RecordingPages& fakes) {
        auto s = std::make_unique<CalibState>();
        name(*s);
        s->InterimOpen = true;
        CalibState* target = s.get();
        const CalibState* source = saved_.get();
        fakes.on["frmSetup.TakeCalCenterConfig"] = [=](const std::string&) { CopyCenterConfiguration(*source, *target); };
        fakes.on["frmSetup.TakeFWDConfig"] = [=](const std::string&) { CopyFWDConfiguration(*source, *target); };
        return s;
    }

    // The saved state as a restore gives it back: what the file does not keep is as a
    // fresh state has it.
    std::unique_ptr<CalibState> expectedAfterRestore() const {
        auto e = std::make_unique<CalibState>(*saved_);
        auto clearTrial = [](TrialRec& t) {
            t.Position = 0;
            t.HeightMean.fill(0);
            t.HeightStdDev.fill(0);
        };
        for (TrialRec& t : e->LoadCell.Trial) {
            clearTrial(t);
            t.StdErr = 0;
        }
        for (SensorRec& sensor : e->SensorData) {
            sensor.CalibrationCenterDate = {};
            for (TrialRec& t : sensor.RefTrial) clearTrial(t);
            for (RelTrialRec& r : sensor.RelTrial)
                for (int k = 40; k < CalibLimits::MaxRelativeDrops; ++k) r.DropData(k) = 0;
        }
        for (RelTrialStatsRec& r : e->RelTrialStats) {
            for (int k = 8; k <= 9; ++k) r.SetAvg(k) = r.SetStdDev(k) = 0;
            r.SSSet = r.SSSensor = r.SSTotal = r.StdError = 0;
        }
        for (FlipReadingRec* f : {&e->AccelDailyPlus1G, &e->AccelDailyMinus1G, &e->AccelDailyFlipPlus1G}) {
            f->Time = {};
            f->Avg = 0;
        }
        // The comment comes back with its lines in their places, a comma written as ";".
        e->CalibrationComment.fill("");
        e->CalibrationComment(0) = "Calibration at Nordwick";
        e->CalibrationComment(2) = "Wind; light";
        return e;
    }

    // The calibration whole, for a save that holds every key: both calibrations completed and
    // their results, the owner's date folder (`dateFolder`), the optional elements of the
    // FWD's data set (`fwdElements`).
    void completeTheCalibration(bool dateFolder, bool fwdElements) {
        saved_->SensorRefCalComplete = true;
        saved_->SensorRelCalComplete = true;
        saved_->NewSensorCalibrationCenterDate = "05-Mar-2005";
        saved_->NewSensorCalibrationCenterGain = "1.12000000, 1.22000000, 1.32000000";
        if (dateFolder) {
            const fs::path folder = dir_ / "Calibrations" / "State DOT" / "8002-061" / "05-Mar-2005";
            fs::create_directories(folder);
            saved_->DeviceOwnerSNDateFolder = folder;
        }
        if (fwdElements) {
            PDDXFile& warm = pages_.setup.warmUp;
            warm.Sections()["Device Configuration"].Elements()["LoadPlateRadius"].setValue("150");
            warm.Sections()["Device Information"].Elements()["SensorSerialNumbers"].setValue("S1, S2, S3");
            warm.Sections()["Device Information"].Elements()["LoadCellSerialNumber"].setValue("LC-88");
        }
    }

    // Continues a variant of a save, as ExpectedOutcome says it goes: refused in one message
    // naming the file and the key, the file as it was and, unless the folder it names is
    // missing (which the reading finds as it goes), no page called and nothing of it taken;
    // otherwise restored. Returns the restored state, or nullptr for a refused variant.
    std::unique_ptr<CalibState> continueVariant(const skmtest::SaveVariant& v) {
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << v.text;
        skmtest::RecordingPages fakes;
        auto restored = restoring(fakes);
        const CalibState before = *restored;
        fakes_.box.asked.clear();
        const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
        const skmtest::SaveOutcome outcome = skmtest::ExpectedOutcome(v);
        if (outcome == skmtest::SaveOutcome::Taken || outcome == skmtest::SaveOutcome::NotReadBack) {
            EXPECT_TRUE(r.ok) << r.description();
            return r.ok ? std::move(restored) : nullptr;
        }
        EXPECT_FALSE(r.ok);
        if (!v.key.empty()) {
            EXPECT_EQ(r.key, v.key) << r.description();
        }
        EXPECT_FALSE(r.key.empty()) << r.description();
        EXPECT_EQ(fakes_.box.asked.size(), 1u);
        if (!fakes_.box.asked.empty()) {
            EXPECT_THAT(fakes_.box.asked[0].text, HasSubstr(file().string()));
            EXPECT_THAT(fakes_.box.asked[0].text, HasSubstr(r.key));
        }
        EXPECT_EQ(plat::readFileBytes(file()), v.text);
        if (outcome == skmtest::SaveOutcome::FolderNotThere) return nullptr;
        EXPECT_TRUE(fakes.log.empty());
        expectNothingTakenButTheFailure(before, *restored);
        return nullptr;
    }

    skmtest::TempDir tmp_;
    fs::path dir_;
    plat::ScopedFakeSeams fakes_;
    skmtest::RecordingPages pages_;
    std::unique_ptr<CalibState> saved_ = std::make_unique<CalibState>();
};

// ---------------------------------------------------------------------------------------
// Save

TEST_F(InterimCal, SaveMatchesTheGoldenFileAndItsCopy) {
    SaveInterimCal(*saved_, pages_.pages);
    EXPECT_TRUE(saved_->InterimOpen);
    EXPECT_EQ(plat::readFileBytes(file()), golden());
    EXPECT_EQ(plat::readFileBytes(copy()), golden());
    EXPECT_TRUE(fakes_.box.asked.empty());
    // Nothing but the file and its folder: no temporary file is left behind.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Calibrations", kBaseName, kFileName}));
}

// Each save replaces the whole file: keys of the earlier state do not linger.
TEST_F(InterimCal, EverySaveReplacesTheWholeFile) {
    SaveInterimCal(*saved_, pages_.pages);
    saved_->RelTrials = 0;
    saved_->RefTrials = 0;
    saved_->LoadCellRefTrials = 0;
    saved_->LoadCell.NewGain = 0;
    saved_->SensorData(0).InterimGain = 0;
    saved_->SensorData(0).FinalGain = 0;
    saved_->DeviceOwnerFolder.reset();
    saved_->DeviceOwnerSNFolder.reset();
    SaveInterimCal(*saved_, pages_.pages);
    const std::string text = plat::readFileBytes(file());
    for (const char* key : {"LoadCellRefTrials=", "LoadCellTrial1Gain=", "NewLoadCellCalibrationCenterDate=",
                            "LCTrial1DropData=", "RefTrials=", "RefCalAvg=", "RelTrials=", "SensorInterimGain=",
                            "SensorFinalGain=", "SensorFinalDate=", "SensorRefTrial1", "SensorRelTrial1",
                            "DeviceOwnerFolder=", "DeviceOwnerSNFolder=", "DeviceOwnerSNDateFolder="})
        EXPECT_EQ(text.find(key), std::string::npos) << key;
    EXPECT_EQ(plat::readFileBytes(copy()), text);
    // The "Device Calibration" section still follows the FWD's own keys.
    EXPECT_NE(text.find("[Device Calibration]\r\nLoadCellCalibrationCenterGain = 1.002\r\n"
                        "SensorCalibrationCenterGain = 1.1, 1.2, 1.3\r\n"
                        "CalibrationComment=Calibration at Nordwick, Wind; light\r\nCurrentProcedure=4\r\n"),
              std::string::npos);
}

// The interim folder is made when it is missing, and the copy is written under the
// spelling of an older copy.
TEST_F(InterimCal, CopyKeepsTheSpellingOfAnOlderCopy) {
    fs::create_directories(dir_ / kBaseName);
    plat::writeFileAtomic(dir_ / kBaseName / "InterimCal.ddx", "old");
    SaveInterimCal(*saved_, pages_.pages);
    EXPECT_EQ(plat::readFileBytes(dir_ / kBaseName / "InterimCal.ddx"), golden());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / kBaseName), fs::directory_iterator()), 1);
}

// A crash between writing the new text and putting it in place leaves the previous file
// whole, and it still restores.
TEST_F(InterimCal, CrashDuringSaveLeavesThePreviousFileReadable) {
    SaveInterimCal(*saved_, pages_.pages);
    const std::string before = plat::readFileBytes(file());

    saved_->CurrentProcStep = 44;
    saved_->RefTrials = 1;
    auto crashing = [](const fs::path& p, std::string_view bytes) {
        std::ofstream(p.parent_path() / ("." + p.filename().string() + ".tmp-crash"), std::ios::binary)
            << bytes;
        throw plat::FileError(p, "simulated crash before the rename");
    };
    EXPECT_THROW(SaveInterimCal(*saved_, pages_.pages, crashing), plat::FileError);
    EXPECT_EQ(plat::readFileBytes(file()), before);
    EXPECT_EQ(plat::readFileBytes(copy()), before);

    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
    ASSERT_TRUE(r.ok) << r.description();
    EXPECT_EQ(restored->CurrentProcStep, 43);
    EXPECT_EQ(restored->RefTrials, 2);
}

// When only the copy fails, the file itself is new and whole, and the caller hears of it.
TEST_F(InterimCal, FailingCopyIsReported) {
    SaveInterimCal(*saved_, pages_.pages);
    const std::string before = plat::readFileBytes(copy());
    saved_->CurrentProcStep = 44;
    auto failCopy = [&](const fs::path& p, std::string_view bytes) {
        if (p.filename() == "InterimCal.DDX") throw plat::FileError(p, "disk full");
        plat::writeFileAtomic(p, bytes);
    };
    EXPECT_THROW(SaveInterimCal(*saved_, pages_.pages, failCopy), plat::FileError);
    EXPECT_NE(plat::readFileBytes(file()).find("CurrentProcStep=44\r\n"), std::string::npos);
    EXPECT_EQ(plat::readFileBytes(copy()), before);
}

// An interim file marked read-only is kept as it is, whoever runs the program; the save
// fails with an error naming it.
TEST_F(InterimCal, ReadOnlyFileIsKeptAndTheSaveFails) {
    SaveInterimCal(*saved_, pages_.pages);
    const std::string before = plat::readFileBytes(file());
    fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    saved_->CurrentProcStep = 44;
    try {
        SaveInterimCal(*saved_, pages_.pages);
        ADD_FAILURE() << "a read-only interim file was replaced";
    } catch (const plat::FileError& e) {
        EXPECT_EQ(e.path(), file());
    }
    EXPECT_EQ(plat::readFileBytes(file()), before);
}

TEST_F(InterimCal, FolderThatCannotBeMadeStopsTheSaveBeforeAnythingIsWritten) {
    plat::writeFileAtomic(file(), "previous");
    plat::writeFileAtomic(dir_ / kBaseName, "a file where the folder belongs");
    EXPECT_THROW(SaveInterimCal(*saved_, pages_.pages), InterimCalError);
    EXPECT_EQ(plat::readFileBytes(file()), "previous");
}

// Counts outside the records stop the save before anything is written.
struct CountCase {
    const char* name;
    void (*set)(CalibState&);
    const char* what;
};
const CountCase kSaveCounts[] = {
    {"sensors", [](CalibState& s) { s.NumberOfDeflectionSensors = 13; }, "NumberOfDeflectionSensors is 13"},
    {"load_cell_trials", [](CalibState& s) { s.LoadCellRefTrials = 5; }, "LoadCellRefTrials is 5"},
    {"negative_trials", [](CalibState& s) { s.RelTrials = -1; }, "RelTrials is -1"},
    {"reference_trials", [](CalibState& s) { s.RefTrials = 5; }, "RefTrials is 5"},
    {"load_levels", [](CalibState& s) { s.NumberLoadLevels = 6; }, "NumberLoadLevels is 6"},
    {"drops", [](CalibState& s) { s.NumberDropsPerLoadLevel = 14; }, "NumberDropsPerLoadLevel is 42"},
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
class InterimSaveCount : public InterimCal, public ::testing::WithParamInterface<CountCase> {};
TEST_P(InterimSaveCount, IsRefused) {
    GetParam().set(*saved_);
    try {
        SaveInterimCal(*saved_, pages_.pages);
        ADD_FAILURE() << "no error";
    } catch (const InterimCalError& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().what));
        EXPECT_EQ(e.path(), file());
    }
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_FALSE(fs::exists(copy()));
}
INSTANTIATE_TEST_SUITE_P(Counts, InterimSaveCount, ::testing::ValuesIn(kSaveCounts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterimCal, SaveNeedsANameAndTheSetupPage) {
    saved_->InterimFileName = "../escape.DDX";
    EXPECT_THROW(SaveInterimCal(*saved_, pages_.pages), InterimCalError);
    saved_->InterimFileName = "";
    EXPECT_THROW(SaveInterimCal(*saved_, pages_.pages), InterimCalError);
    saved_->InterimFileName = kFileName;
    pages::Pages none;
    EXPECT_THROW(SaveInterimCal(*saved_, none), InterimCalError);
    EXPECT_FALSE(fs::exists(file()));
}

// A calibration without trials writes no trial keys; the restore leaves the counts alone.
TEST_F(InterimCal, NoTrialsNoTrialKeys) {
    saved_->LoadCellRefTrials = saved_->RefTrials = saved_->RelTrials = 0;
    saved_->LoadCell.NewGain = 0;
    saved_->SensorData(0).InterimGain = saved_->SensorData(0).FinalGain = 0;
    SaveInterimCal(*saved_, pages_.pages);
    const std::string text = plat::readFileBytes(file());
    for (const char* key : {"LoadCellRefTrials", "RefTrials", "RelTrials", "Trial1", "SensorInterimGain"})
        EXPECT_EQ(text.find(key), std::string::npos) << key;

    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    restored->RefTrials = 1;  // held before the restore
    ASSERT_TRUE(RestoreInterimCal(*restored, fakes.pages).ok);
    EXPECT_EQ(restored->RefTrials, 1);
    EXPECT_EQ(restored->LoadCellRefTrials, 0);
    EXPECT_EQ(restored->RelTrials, 0);
}

TEST_F(InterimCal, TextIsKeptOnItsLine) {
    saved_->DeviceOwner = "State\r\nDOT";
    SaveInterimCal(*saved_, pages_.pages);
    EXPECT_NE(plat::readFileBytes(file()).find("\r\nDeviceOwner=State DOT\r\n"), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// Restore

TEST_F(InterimCal, SaveThenRestoreGivesBackTheState) {
    SaveInterimCal(*saved_, pages_.pages);
    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
    ASSERT_TRUE(r.ok) << r.description();
    EXPECT_TRUE(fakes_.box.asked.empty());

    const auto expected = expectedAfterRestore();
    EXPECT_TRUE(restored->LoadCell == expected->LoadCell);
    for (int j = 0; j < 12; ++j) {
        EXPECT_TRUE(restored->SensorData(j) == expected->SensorData(j)) << "sensor " << j + 1;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(restored->SensorData(j).RefTrial(i).AdjFactor, expected->SensorData(j).RefTrial(i).AdjFactor);
            EXPECT_EQ(restored->SensorData(j).RefTrial(i).StdErr, expected->SensorData(j).RefTrial(i).StdErr);
        }
    }
    EXPECT_TRUE(restored->RefTrialStats == expected->RefTrialStats);
    EXPECT_TRUE(restored->RefCal == expected->RefCal);
    EXPECT_TRUE(restored->RelTrialStats == expected->RelTrialStats);
    for (int k = 0; k < CalibLimits::CommentLines; ++k)
        EXPECT_EQ(restored->CalibrationComment(k), expected->CalibrationComment(k)) << "line " << k;
    EXPECT_EQ(restored->DeviceOwnerFolder, expected->DeviceOwnerFolder);
    EXPECT_TRUE(*restored == *expected);
    EXPECT_EQ(fakes.setup.simDataLocation, "C:\\FWD\\Data\\");
    EXPECT_EQ(fakes.setup.commentText, "Calibration at Nordwick\r\n\r\nWind; light");
    EXPECT_EQ(fakes.results.commentText, fakes.setup.commentText);
}

// The stored calibration names the units of its values (the calibration's), not those of the
// FWD's own files, whose other units it keeps; and a calibration that an earlier program
// saved under the FWD's units restores all the same, its values taken as the calibration's.
TEST_F(InterimCal, TheFileNamesTheUnitsOfItsValues) {
    const struct {
        bool english;
        const char* deflections;
        const char* loads;
    } cases[] = {{false, "micron", "kilo-Newton"}, {true, "mil", "pound-force"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english ? "English" : "metric");
        saved_->EnglishUnits = c.english;
        PDDXFile& warm = pages_.setup.warmUp;
        warm.Sections()["Units"].Elements()["LoadPlateRadiusUnits"].setValue("inch");
        warm.Sections()["Units"].Elements()["DeflectionUnits"].setValue(c.english ? "micron" : "mil");
        warm.Sections()["Units"].Elements()["LoadUnits"].setValue("pound-force per square inch");
        SaveInterimCal(*saved_, pages_.pages);
        const std::string text = plat::readFileBytes(file());
        plat::IniFile ini = plat::IniFile::parse(text);
        EXPECT_EQ(ini.get("Units", "DeflectionUnits"), c.deflections);
        EXPECT_EQ(ini.get("Units", "LoadUnits"), c.loads);
        EXPECT_EQ(ini.get("Units", "LoadPlateRadiusUnits"), "inch");
        EXPECT_EQ(plat::readFileBytes(copy()), text);

        // As the program saved it before: the FWD's units over the calibration's values.
        std::string before = replaceAll(text, std::string("DeflectionUnits=") + c.deflections,
                                        std::string("DeflectionUnits=") + (c.english ? "micron" : "mil"));
        before = replaceAll(before, std::string("LoadUnits=") + c.loads, "LoadUnits=pound-force per square inch");
        ASSERT_NE(before, text);
        plat::writeFileAtomic(file(), before);
        skmtest::RecordingPages fakes;
        auto restored = restoring(fakes);
        const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
        ASSERT_TRUE(r.ok) << r.description();
        EXPECT_TRUE(*restored == *expectedAfterRestore());
    }
}

// Every record at its bounds: 12 sensors, 4 trials of each kind, 41 drops of a trial (one
// load level) and 40 of a relative trial are saved, and nothing is written past them; one
// load level is no count the setup offers, so that file is refused, and at the largest
// counts it offers (4 levels of 10 drops) the records come back whole.
TEST_F(InterimCal, SaveThenRestoreAtTheRecordBounds) {
    CalibState& s = *saved_;
    s.NumberOfDeflectionSensors = 12;
    s.NumberLoadLevels = 1;
    s.NumberDropsPerLoadLevel = 41;
    s.LoadCellRefTrials = s.RefTrials = s.RelTrials = 4;
    const double factor[] = {2, 4, 0.5, 0.25};
    for (int i = 0; i < 4; ++i) {
        TrialRec& lc = s.LoadCell.Trial(i);
        lc.Gain = 1 + 0.25 * i;
        lc.AdjFactor = 1 - 0.125 * i;
        for (int k = 0; k <= 40; ++k) {
            lc.DropData(k) = 1000 + 10 * i + k;
            lc.RefDropData(k) = 2000 + 10 * i + k;
        }
        s.RefTrialStats(i) = {1 + 0.5 * i, 0.25 * i, 0.125 * i};
        RelTrialStatsRec& rs = s.RelTrialStats(i);
        rs.Avg = 2 + i;
        rs.StdDev = 0.5 + i;
        rs.ChiSq = 3 + i;
        for (int k = 0; k < 8; ++k) {
            rs.SetAvg(k) = 100 * i + k;
            rs.SetStdDev(k) = 0.25 * (i + k);
        }
    }
    for (int j = 0; j < 12; ++j) {
        SensorRec& sensor = s.SensorData(j);
        sensor.Serial = "S" + std::to_string(j + 1);
        sensor.InitialGain = 1 + 0.125 * j;
        sensor.InterimGain = 1.5 + j;
        sensor.FinalGain = 2.5 + j;
        for (int i = 0; i < 4; ++i) {
            TrialRec& t = sensor.RefTrial(i);
            for (int k = 0; k <= 40; ++k) {
                t.RefDropData(k) = 10 * (i + 1) + k;
                t.DropData(k) = t.RefDropData(k) / factor[(i + j) % 4];
            }
            double slope = 0, r2 = 0, se = 0;
            RegressionThroughOrigin(std::span<const double>(&t.DropData(0), t.DropData.size()),
                                    std::span<const double>(&t.RefDropData(0), t.RefDropData.size()), 41, slope,
                                    r2, se);
            t.AdjFactor = slope;
            t.Gain = slope * sensor.InitialGain;
            t.StdErr = se;
            RelTrialRec& rel = sensor.RelTrial(i);
            rel.AdjFactor = 1 + 0.25 * i;
            rel.Gain = 1 + 0.125 * j;
            rel.Position = static_cast<std::int16_t>((i + j) % 12 + 1);
            rel.Average = 50 + j + i;
            rel.StdDev = 0.5 * (j + 1);
            for (int k = 0; k < 40; ++k) rel.DropData(k) = 1000 * (i + 1) + 10 * j + k;
        }
    }
    fwdPageWrites(s);
    SaveInterimCal(s, pages_.pages);
    const std::string text = plat::readFileBytes(file());
    for (const char* key : {"LCTrial4DropData=", "SensorRefTrial4Sensor12DropData=", "SensorRefTrial4RefDropData="}) {
        const std::size_t at = text.find(std::string("\r\n") + key);
        ASSERT_NE(at, std::string::npos) << key;
        const std::string line = text.substr(at + 2, text.find("\r\n", at + 2) - at - 2);
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 40) << key;
    }
    EXPECT_NE(text.find("\r\nSensorInterimGain=1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5, 11.5, 12.5\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("SensorRefTrial5"), std::string::npos);
    EXPECT_EQ(text.find("Sensor13"), std::string::npos);
    {
        skmtest::RecordingPages fakes;
        auto restored = restoring(fakes);
        const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.key, "NumberLoadLevels");
        EXPECT_THAT(r.problem, HasSubstr("out of range (3 to 4)"));
        fakes_.box.asked.clear();
    }

    // The 41st drop is not kept at 40 drops; the exact fits do not change.
    s.NumberLoadLevels = 4;
    s.NumberDropsPerLoadLevel = 10;
    for (int i = 0; i < 4; ++i) {
        s.LoadCell.Trial(i).DropData(40) = s.LoadCell.Trial(i).RefDropData(40) = 0;
        for (int j = 0; j < 12; ++j) s.SensorData(j).RefTrial(i).DropData(40) = s.SensorData(j).RefTrial(i).RefDropData(40) = 0;
    }
    SaveInterimCal(s, pages_.pages);
    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
    ASSERT_TRUE(r.ok) << r.description();
    const auto expected = expectedAfterRestore();
    for (int j = 0; j < 12; ++j) EXPECT_TRUE(restored->SensorData(j) == expected->SensorData(j)) << "sensor " << j + 1;
    EXPECT_TRUE(restored->LoadCell == expected->LoadCell);
    EXPECT_TRUE(*restored == *expected);
}

// A saved calibration comes back whole or not at all. From a save that holds every key, each
// interim key removed, emptied, or given a value of the wrong type is refused with one
// message naming the key, the file left as it is; but for what a save writes too: no key for
// a folder never set, an empty free text, and no SensorFinalDate, which is not read back.
TEST_F(InterimCal, EveryKeyOfASaveRemovedEmptiedOrOfTheWrongTypeIsRefused) {
    completeTheCalibration(/*dateFolder=*/true, /*fwdElements=*/false);
    SaveInterimCal(*saved_, pages_.pages);
    const std::string good = plat::readFileBytes(file());
    {
        skmtest::RecordingPages fakes;
        auto restored = restoring(fakes);
        const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
        ASSERT_TRUE(r.ok) << r.description();
    }
    // Without its version the file is still a save, held to the same keys: whole.
    const std::set<std::string> mayBeMissing = {"DeviceOwnerFolder", "DeviceOwnerSNFolder", "DeviceOwnerSNDateFolder",
                                                "SensorFinalDate", "InterimFileVersion"};
    const std::set<std::string> freeTexts = {"DeviceOwner", "DeviceSerialNumber", "CalibrationComment",
                                             "NewSensorCalibrationCenterGain"};
    struct Variant {
        const char* how;
        std::function<std::string(const std::string& name, const std::string& value)> line;  // "" removes it
        std::function<bool(const std::string& name)> restores;
    };
    const Variant variants[] = {
        {"removed", [](const std::string&, const std::string&) { return std::string(); },
         [&](const std::string& name) { return mayBeMissing.count(name) > 0; }},
        {"emptied", [](const std::string& name, const std::string&) { return name + "="; },
         [&](const std::string& name) { return freeTexts.count(name) > 0; }},
        {"of the wrong type",
         [&](const std::string& name, const std::string& value) {
             // A list's first value, a folder that is not there, or a word for anything else.
             if (const std::size_t comma = value.find(','); comma != std::string::npos)
                 return name + "=x" + value.substr(comma);
             if (value.rfind(dir_.string(), 0) == 0) return name + "=" + (dir_ / "no such folder").string();
             return name + "=x";
         },
         [&](const std::string& name) { return freeTexts.count(name) > 0; }},
    };
    const std::vector<IniKeyWrite> keys = InterimKeys(*saved_, fakes_.clock.current);
    // Every family of keys is there: the trials of each kind, the acceptances, the folders.
    for (const char* family : {"LCTrial1RefDropData", "NewLoadCellCalibrationCenterGain", "RefCalChange",
                               "RelTrial1SetStdDev8", "SensorInterimGain", "SensorFinalGain",
                               "NewSensorCalibrationCenterGain", "SensorRefTrial2Sensor3DropData",
                               "SensorRelTrial1Sensor3DropData", "SensorRelCalComplete", "DeviceOwnerSNDateFolder"})
        EXPECT_TRUE(std::any_of(keys.begin(), keys.end(), [&](const IniKeyWrite& k) { return k.Key == family; }))
            << family;
    for (const IniKeyWrite& key : keys) {
        const std::size_t at = good.find("\r\n" + key.Key + "=");
        ASSERT_NE(at, std::string::npos) << key.Key;
        const std::size_t end = good.find("\r\n", at + 2);
        const std::string value = good.substr(at + 3 + key.Key.size(), end - at - 3 - key.Key.size());
        for (const Variant& v : variants) {
            SCOPED_TRACE(key.Key + " " + v.how);
            const std::string line = v.line(key.Key, value);
            std::string text = good;
            text.replace(at + 2, end - at, line.empty() ? "" : line + "\r\n");
            plat::writeFileAtomic(file(), text);
            skmtest::RecordingPages fakes;
            auto restored = restoring(fakes);
            fakes_.box.asked.clear();
            const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
            if (v.restores(key.Key)) {
                EXPECT_TRUE(r.ok) << r.description();
                continue;
            }
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.key, key.Key) << r.description();
            ASSERT_EQ(fakes_.box.asked.size(), 1u);
            EXPECT_THAT(fakes_.box.asked[0].text, HasSubstr(key.Key));
            EXPECT_EQ(plat::readFileBytes(file()), text);
            EXPECT_EQ(restored->InterimRestoreFailedPath, file().string());
        }
    }
}

// Every key a save writes, in every section of the file (the FWD's data set at the head, the
// PDDX header, the center section, the interim keys), removed, emptied, of the wrong type,
// given twice with two values, a list with an item emptied, and the file cut at several
// places: each continue is refused in one message naming the file and the key, before
// anything of it is taken (the state and the file as they were), or the file restores whole.
// What restores: a free text emptied or given any text, a folder key removed (a folder not
// set is not written), the keys the restore does not read back, and the version removed (a
// save without it is held to the same keys); the optional elements of the
// FWD's data set may be missing, as the FWD's own file may not give them.
TEST_F(InterimCal, EveryKeyOfTheWholeSaveIsTakenWholeOrRefusedInOneMessage) {
    completeTheCalibration(/*dateFolder=*/false, /*fwdElements=*/true);
    SaveInterimCal(*saved_, pages_.pages);
    const std::string good = plat::readFileBytes(file());
    const auto whole = expectedAfterRestore();

    auto variants = skmtest::SaveVariants(good, "FWD Calibration Center", "NumberLoadLevels", "4");
    ASSERT_GT(variants.size(), 500u);
    // As editors leave it too: with a byte-order mark, a heading whose "]" is missing, a key
    // given again after such a heading of its own section.
    for (const auto& more : {skmtest::MarkedSaveVariants(good), skmtest::UnclosedHeadingVariants(good)})
        variants.insert(variants.end(), more.begin(), more.end());
    for (const skmtest::SaveVariant& v : variants) {
        SCOPED_TRACE(v.what);
        const std::unique_ptr<CalibState> restored = continueVariant(v);
        if (restored && (skmtest::ExpectedOutcome(v) == skmtest::SaveOutcome::NotReadBack ||
                         v.kind == skmtest::SaveVariant::Kind::Marked ||
                         v.kind == skmtest::SaveVariant::Kind::HeadingUnclosed)) {
            EXPECT_TRUE(*restored == *whole);
        }
    }
    plat::writeFileAtomic(file(), good);
}

// A save without its version line (an earlier build's, the line deleted by an editor, its
// first section renamed or removed) is held to the keys of a save with it: the save alone
// and with every key in turn removed besides, each continue is refused in one message naming
// the file and the key, the file and the state as they were, or the file restores whole. Only
// what a save leaves out may be missing, and its absence means what the save meant by it: a
// folder that was never set; the keys not read back and the FWD's own optional elements change
// nothing of the state.
TEST_F(InterimCal, ASaveWithoutItsVersionIsTakenWholeOrRefusedInOneMessage) {
    completeTheCalibration(/*dateFolder=*/true, /*fwdElements=*/true);
    SaveInterimCal(*saved_, pages_.pages);
    const std::string good = plat::readFileBytes(file());
    const auto whole = expectedAfterRestore();
    const std::map<std::string, void (*)(CalibState&)> absenceMeans = {
        {"DeviceOwnerFolder", [](CalibState& s) { s.DeviceOwnerFolder.reset(); }},
        {"DeviceOwnerSNFolder", [](CalibState& s) { s.DeviceOwnerSNFolder.reset(); }},
        {"DeviceOwnerSNDateFolder", [](CalibState& s) { s.DeviceOwnerSNDateFolder.reset(); }},
    };

    const auto variants = skmtest::VersionlessVariants(good);
    ASSERT_TRUE(std::any_of(variants.begin(), variants.end(), [](const skmtest::SaveVariant& v) {
        return v.kind == skmtest::SaveVariant::Kind::SectionRenamed;
    }));
    for (const skmtest::SaveVariant& v : variants) {
        SCOPED_TRACE(v.what);
        const std::unique_ptr<CalibState> restored = continueVariant(v);
        if (!restored) continue;
        CalibState expected = *whole;
        if (const auto means = absenceMeans.find(v.key); means != absenceMeans.end()) means->second(expected);
        EXPECT_TRUE(*restored == expected);
    }
    plat::writeFileAtomic(file(), good);
}

// A save as a hand, an editor, a device in another locale or an interrupted copy leaves it:
// each key line in turn removed, moved under the heading of another section, its number
// written with a decimal comma, and the file cut after each of its lines. Each continue is
// refused in one message naming the file and the key (for a cut, a key cut away), the file
// as it was and nothing of it taken; or it restores whole, but for what the key tables say
// a save without the key means. A number is never read as another number ("1,002" as 1002),
// and a key is never taken as missing while it stands under another heading.
TEST_F(InterimCal, EveryKeyRemovedMovedWithADecimalCommaOrCutAwayIsRefusedOrRestoredWhole) {
    completeTheCalibration(/*dateFolder=*/true, /*fwdElements=*/true);
    SaveInterimCal(*saved_, pages_.pages);
    const std::string good = plat::readFileBytes(file());
    const auto whole = expectedAfterRestore();
    // A save without a key the tables let it leave out restores as a state that never held
    // its variable (a folder never set); one without a variable changes nothing.
    const auto leftOut = [](const std::string& name, CalibState& s) {
        for (const interimkeys::Key& key : interimkeys::Table())
            if (name == key.Name && key.Present == Presence::MayLeaveOut && key.At) {
                const auto unset = std::make_unique<CalibState>();
                std::visit(
                    [&](auto to) {
                        using P = decltype(to);
                        if constexpr (!std::is_same_v<P, std::monostate>) *to = *std::get<P>(key.At(*unset, 0, 0, 0));
                    },
                    key.At(s, 0, 0, 0));
            }
    };
    const std::vector<skmtest::SaveVariant> variants = skmtest::EditedSaveVariants(good);
    // Every key line moved, every line but the last a place of a cut, every number of the
    // interim keys, the center section and the FWD's data set in another locale's grammar.
    std::map<skmtest::SaveVariant::Kind, std::size_t> kinds;
    for (const skmtest::SaveVariant& v : variants) ++kinds[v.kind];
    const std::size_t keyLines = skmtest::SavedLines(good).size();
    // Each key line under every heading but its own.
    std::size_t headings = good.starts_with("[") ? 1 : 0;
    for (std::size_t at = good.find("\r\n["); at != std::string::npos; at = good.find("\r\n[", at + 1)) ++headings;
    EXPECT_EQ(kinds[skmtest::SaveVariant::Kind::Moved], keyLines * (headings - 1));
    // Every date and time of the save, of the other kind.
    EXPECT_GE(kinds[skmtest::SaveVariant::Kind::OtherDateKind], 6u);
    EXPECT_EQ(kinds[skmtest::SaveVariant::Kind::Cut], static_cast<std::size_t>(std::count(good.begin(), good.end(), '\n')) - 1);
    EXPECT_GT(kinds[skmtest::SaveVariant::Kind::DecimalComma], 60u);
    // One set of pages for all (their data sets are costly to build), its record cleared.
    skmtest::RecordingPages fakes;
    for (const skmtest::SaveVariant& v : variants) {
        SCOPED_TRACE(v.what);
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << v.text;
        fakes.log.clear();
        auto restored = restoring(fakes);
        const CalibState before = *restored;
        fakes_.box.asked.clear();
        const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
        if (skmtest::ExpectedOutcome(v) != skmtest::SaveOutcome::Refused) {
            EXPECT_TRUE(r.ok) << r.description();
            if (!r.ok) continue;
            // A text that reads as a text.
            if (v.kind == skmtest::SaveVariant::Kind::DecimalComma || v.kind == skmtest::SaveVariant::Kind::OtherDateKind)
                continue;
            CalibState expected = *whole;
            leftOut(v.key, expected);
            EXPECT_TRUE(*restored == expected);
            continue;
        }
        EXPECT_FALSE(r.ok) << "restored";
        if (r.ok) continue;
        if (v.kind == skmtest::SaveVariant::Kind::Cut) {
            std::vector<std::string> cutAway;
            for (const skmtest::SavedLine& l : skmtest::SavedLines(good))
                if (l.at >= v.text.size()) cutAway.push_back(l.key);
            EXPECT_THAT(cutAway, Contains(r.key)) << r.description();
        } else {
            EXPECT_EQ(r.key, v.key) << r.description();
        }
        EXPECT_EQ(fakes_.box.asked.size(), 1u);
        if (fakes_.box.asked.size() != 1) continue;
        EXPECT_THAT(fakes_.box.asked[0].text, HasSubstr(file().string()));
        EXPECT_THAT(fakes_.box.asked[0].text, HasSubstr("\"" + r.key + "\""));
        if (v.kind == skmtest::SaveVariant::Kind::Moved) {
            // Where the key stands and where it belongs.
            EXPECT_THAT(fakes_.box.asked[0].text, HasSubstr(v.what.substr(v.what.find('['))));
            EXPECT_THAT(fakes_.box.asked[0].text, HasSubstr("[" + sectionOf(good, v.key) + "]"));
        }
        EXPECT_EQ(plat::readFileBytes(file()), v.text);
        EXPECT_TRUE(fakes.log.empty());
        expectNothingTakenButTheFailure(before, *restored);
    }
    plat::writeFileAtomic(file(), good);
}

// Every date and time key of a save holds a date or a time by the one rule of the date and
// time keys, whether the restore reads it back or not (the sensors' acceptance day, the day of
// their final gains, the file's end date and time, the FWD's earlier calibration days): each
// given a clock time (a date key) or a date (a time key), a day no calendar has, or a word,
// is refused in one message naming the file and the key, the file as it was and nothing of
// it taken. The keys are every key of the save whose name says it holds a date or a time,
// against the test's own list; a date or a time in another form of the rule restores.
TEST_F(InterimCal, EveryDateAndTimeKeyOfASaveHoldsADateOrATime) {
    completeTheCalibration(/*dateFolder=*/true, /*fwdElements=*/true);
    // The FWD's earlier calibrations at a center, as its own file gave them.
    PDDXFile& warm = pages_.setup.warmUp;
    warm.Sections()["Device Calibration"].Elements()["LoadCellCalibrationCenterDate"].setValue("01-Jun-2004");
    warm.Sections()["Device Calibration"].Elements()["SensorCalibrationCenterDate"].setValue("6/2/2004");
    SaveInterimCal(*saved_, pages_.pages);
    const std::string good = plat::readFileBytes(file());

    const std::set<std::string> dates = {"NewLoadCellCalibrationCenterDate", "SensorFinalDate",
                                         "NewSensorCalibrationCenterDate",   "LoadCellCalibrationCenterDate",
                                         "SensorCalibrationCenterDate",      "EndDate",
                                         "ReferenceLoadCellCalibrationDate", "AccelReferenceCalibrationDate",
                                         "AccelDailyCalibrationDate"};
    const std::set<std::string> times = {"EndTime", "AccelDailyCalibrationTime"};
    const std::vector<std::string> notADate = {"08:05", "14:30", "0:00", "2/30/2026", "31-Apr-2026", "13/12/2003",
                                               "2026-12-17 25:00", "soon", "x"};
    const std::vector<std::string> notATime = {"2026-12-17", "12/17/2026", "25:30", "14:61", "2/30/2026", "soon"};
    const std::vector<std::string> aDate = {"12/17/2026", "17-Dec-2026", "2026-12-17", "2/29/2024"};
    const std::vector<std::string> aTime = {"08:05", "8:05:30", "8:05 PM"};

    std::set<std::string> seen;
    skmtest::RecordingPages fakes;
    for (const skmtest::SavedLine& l : skmtest::SavedLines(good)) {
        if (!l.key.ends_with("Date") && !l.key.ends_with("Time")) continue;
        seen.insert(l.key);
        const bool time = times.count(l.key) > 0;
        EXPECT_TRUE(time || dates.count(l.key)) << l.key << ": a date or time key this test does not know";
        const std::string before = good.substr(0, l.at) + l.key + "=";
        const std::string after = "\r\n" + good.substr(l.end + 2);
        for (const std::string& value : time ? notATime : notADate) {
            SCOPED_TRACE(l.key + "=" + value);
            const std::string text = before + value + after;
            std::ofstream(file(), std::ios::binary | std::ios::trunc) << text;
            fakes.log.clear();
            auto restored = restoring(fakes);
            const CalibState unread = *restored;
            fakes_.box.asked.clear();
            const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
            EXPECT_FALSE(r.ok) << "restored";
            EXPECT_EQ(r.key, l.key) << r.description();
            ASSERT_EQ(fakes_.box.asked.size(), 1u);
            EXPECT_THAT(fakes_.box.asked[0].text, HasSubstr(file().string()));
            EXPECT_THAT(fakes_.box.asked[0].text, HasSubstr("\"" + l.key + "\""));
            EXPECT_THAT(fakes_.box.asked[0].text, HasSubstr(time ? "is not a time of day" : "is not a calendar date"));
            EXPECT_EQ(plat::readFileBytes(file()), text);
            EXPECT_TRUE(fakes.log.empty());
            expectNothingTakenButTheFailure(unread, *restored);
        }
        for (const std::string& value : time ? aTime : aDate) {
            SCOPED_TRACE(l.key + "=" + value);
            std::ofstream(file(), std::ios::binary | std::ios::trunc) << before + value + after;
            auto restored = restoring(fakes);
            const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
            EXPECT_TRUE(r.ok) << r.description();
        }
    }
    for (const std::set<std::string>* keys : {&dates, &times})
        for (const std::string& key : *keys) EXPECT_TRUE(seen.count(key)) << key << " is not in the save";
    plat::writeFileAtomic(file(), good);
}

// One edit of a save's line and what its continue must give: refused in one message naming
// the key (`problem` in it), the file as it was and nothing taken; or restored, `check`
// looking at what was taken.
struct LineEditCase {
    const char* name;
    const char* line;         // the line as the save writes it
    const char* replacement;  // the lines the edit leaves (CR LF between them)
    bool withoutVersion;      // the version line removed as well
    const char* key;          // the key refused; nullptr when the save restores
    const char* problem;
    void (*check)(const CalibState&) = nullptr;
};
void PrintTo(const LineEditCase& c, std::ostream* os) { *os << c.name; }

const LineEditCase kLineEdits[] = {
    // A number in another grammar is no number: never read as another one (1,002 as 1002).
    {"decimal_comma_gain", "LoadCellCalibrationCenterGain = 1.002", "LoadCellCalibrationCenterGain = 1,002", false,
     "LoadCellCalibrationCenterGain", "the value \"1,002\" is not one number"},
    {"decimal_comma_gain_without_version", "LoadCellCalibrationCenterGain = 1.002",
     "LoadCellCalibrationCenterGain = 1,002", true, "LoadCellCalibrationCenterGain", "is not one number"},
    {"decimal_comma_trial", "LoadCellTrial1Gain=1.0012", "LoadCellTrial1Gain=1,0012", true, "LoadCellTrial1Gain",
     "is not one number"},
    {"decimal_comma_center", "ReferenceLoadCell+AVoltage=2.5", "ReferenceLoadCell+AVoltage=2,5", false,
     "ReferenceLoadCell+AVoltage", "is not one number"},
    {"thousands_separator", "RefTrial1Avg=1.01", "RefTrial1Avg=1,010.5", false, "RefTrial1Avg", "is not one number"},
    {"hexadecimal", "RefCalAvg=1.015", "RefCalAvg=&H10", true, "RefCalAvg", "is not one number"},
    {"hexadecimal_count", "CurrentProcStep=43", "CurrentProcStep=&H2B", false, "CurrentProcStep",
     "is not a whole number"},
    {"decimal_comma_flag", "FlagUnacceptedTrial=True", "FlagUnacceptedTrial=1,0", false, "FlagUnacceptedTrial",
     "neither True nor False"},
    // One key given twice with two values in two spellings of its case, or under its
    // section's heading spelled in another case, is given twice.
    {"twice_in_two_cases", "CalibrationCenter=Nordwick Center", "CalibrationCenter=A\r\ncalibrationcenter=B", false,
     "calibrationcenter", "the key is given twice, with the values \"A\" and \"B\""},
    {"twice_under_a_heading_in_another_case", "SensorStand=1", "SensorStand=1\r\n[fwd calibration center]\r\nSENSORSTAND=2",
     true, "SENSORSTAND", "given twice"},
    // An exact flag is "True" or "False" as the save writes it, nothing else.
    {"exact_flag_in_lower_case", "SensorRelCalComplete=False", "SensorRelCalComplete=true", false,
     "SensorRelCalComplete", "the value \"true\" is neither True nor False"},
    {"exact_flag_in_capitals", "SensorRelCalComplete=False", "SensorRelCalComplete=TRUE", true, "SensorRelCalComplete",
     "neither True nor False"},
    {"exact_flag_after_a_blank", "SensorRelCalComplete=False", "SensorRelCalComplete=\" True\"", false,
     "SensorRelCalComplete", "the value \" True\" is neither True nor False"},
    {"exact_flag_as_a_number", "SensorRelCalComplete=False", "SensorRelCalComplete=1", false, "SensorRelCalComplete",
     "neither True nor False"},
    {"exact_flag_true", "SensorRelCalComplete=False", "SensorRelCalComplete=True", false, nullptr, nullptr,
     [](const CalibState& s) { EXPECT_TRUE(s.SensorRelCalComplete); }},
    // Blanks around "=" are no part of a value, as the profile service reads every key.
    {"exact_flag_with_blanks_around_the_sign", "SensorRelCalComplete=False", "SensorRelCalComplete = True", true,
     nullptr, nullptr, [](const CalibState& s) { EXPECT_TRUE(s.SensorRelCalComplete); }},
    // A key in a section where the save never writes it is not taken as missing.
    {"owner_folder_moved", "DeviceOwnerFolder=@PROGRAM@/Calibrations/State DOT", "", false, "DeviceOwnerFolder",
     "the key belongs in section [Device Calibration]; a save never writes it in section [Device Information]"},
};

class InterimLineEdit : public InterimCal, public ::testing::WithParamInterface<LineEditCase> {};
TEST_P(InterimLineEdit, IsRefusedInOneMessageOrRestored) {
    const LineEditCase& c = GetParam();
    SaveInterimCal(*saved_, pages_.pages);
    std::string text = plat::readFileBytes(file());
    const std::string line = replaceAll(c.line, "@PROGRAM@", dir_.string());
    text = withLine(text, line, c.replacement);
    // A moved line: under the heading of the FWD's information.
    if (std::string(c.replacement).empty())
        text = replaceAll(text, "[Device Information]\r\n", "[Device Information]\r\n" + line + "\r\n");
    if (c.withoutVersion) text = withLine(text, "InterimFileVersion=Skellmar 1", "");
    plat::writeFileAtomic(file(), text);
    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
    if (!c.key) {
        ASSERT_TRUE(r.ok) << r.description();
        c.check(*restored);
        return;
    }
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.key, c.key) << r.description();
    EXPECT_THAT(r.problem, HasSubstr(c.problem));
    ASSERT_EQ(fakes_.box.asked.size(), 1u);
    EXPECT_THAT(fakes_.box.asked[0].text, HasSubstr(file().string()));
    EXPECT_THAT(fakes_.box.asked[0].text, HasSubstr(c.problem));
    EXPECT_TRUE(fakes.log.empty());
    EXPECT_EQ(restored->NumberLoadLevels, 0);
    EXPECT_EQ(plat::readFileBytes(file()), text);
}
INSTANTIATE_TEST_SUITE_P(Edits, InterimLineEdit, ::testing::ValuesIn(kLineEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// The counts of a saved calibration are those the setup's lists offer and those of its
// trials: any other is refused with one message, before any key of the file is taken.
struct StoredCountCase {
    const char* name;
    const char* line;
    const char* replacement;
    const char* key;
    const char* problem;
};
const StoredCountCase kStoredCounts[] = {
    {"no_load_levels", "NumberLoadLevels=3", "NumberLoadLevels=0", "NumberLoadLevels", "out of range (3 to 4)"},
    {"two_load_levels", "NumberLoadLevels=3", "NumberLoadLevels=2", "NumberLoadLevels", "out of range (3 to 4)"},
    {"five_load_levels", "NumberLoadLevels=3", "NumberLoadLevels=5", "NumberLoadLevels", "out of range (3 to 4)"},
    {"four_drops", "NumberDropsPerLoadLevel=5", "NumberDropsPerLoadLevel=4", "NumberDropsPerLoadLevel",
     "out of range (5 to 10)"},
    {"eleven_drops", "NumberDropsPerLoadLevel=5", "NumberDropsPerLoadLevel=11", "NumberDropsPerLoadLevel",
     "out of range (5 to 10)"},
    {"levels_that_disagree_with_the_trials", "NumberLoadLevels=3", "NumberLoadLevels=4", "LCTrial1DropData",
     "the list holds 15 values, but 4 load levels of 5 drops make 20: the counts disagree with the stored trials"},
    {"drops_that_disagree_with_the_trials", "NumberDropsPerLoadLevel=5", "NumberDropsPerLoadLevel=6",
     "LCTrial1DropData", "disagree with the stored trials"},
    {"more_trials_than_counted", "RelTrials=1", "RelTrials=0", "RelTrials", "the file holds \"RelTrial1Avg\""},
};
void PrintTo(const StoredCountCase& c, std::ostream* os) { *os << c.name; }
class InterimStoredCount : public InterimCal, public ::testing::WithParamInterface<StoredCountCase> {};
TEST_P(InterimStoredCount, IsRefusedBeforeAnythingIsRead) {
    const StoredCountCase& c = GetParam();
    SaveInterimCal(*saved_, pages_.pages);
    plat::writeFileAtomic(file(), withLine(plat::readFileBytes(file()), c.line, c.replacement));
    const std::string onDisk = plat::readFileBytes(file());
    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.key, c.key);
    EXPECT_THAT(r.problem, HasSubstr(c.problem));
    // Nothing of the interim keys was taken, no page showed the calibration, the operator was
    // told once, and the file stays as it is.
    EXPECT_EQ(restored->NumberLoadLevels, 0);
    EXPECT_EQ(restored->CurrentProcStep, 0);
    EXPECT_EQ(std::count(fakes.log.begin(), fakes.log.end(), "frmSetup.SelectGeneralSection"), 0);
    ASSERT_EQ(fakes_.box.asked.size(), 1u);
    EXPECT_THAT(fakes_.box.asked[0].text, HasSubstr(c.key));
    EXPECT_EQ(plat::readFileBytes(file()), onDisk);
}
INSTANTIATE_TEST_SUITE_P(Counts, InterimStoredCount, ::testing::ValuesIn(kStoredCounts),
                         [](const auto& info) { return std::string(info.param.name); });

// A restore marks the calibration open whether it succeeds or not, so that quitting keeps
// the file and its folder instead of removing them as it does for a calibration never saved.
TEST_F(InterimCal, RestoreMarksTheCalibrationOpen) {
    SaveInterimCal(*saved_, pages_.pages);
    const std::string good = plat::readFileBytes(file());
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "a broken file" : "a sound file");
        if (broken) plat::writeFileAtomic(file(), withLine(good, "CurrentProcStep=43", ""));
        skmtest::RecordingPages fakes;
        auto restored = restoring(fakes);
        restored->InterimOpen = false;
        EXPECT_EQ(RestoreInterimCal(*restored, fakes.pages).ok, !broken);
        EXPECT_TRUE(restored->InterimOpen) << "broken " << broken;
    }
}

// The setup page takes the center and FWD configurations from the text the restore read and
// checked, never from the file again: a file changed on disk after it was read, or gone, is not
// what the pages take.
TEST_F(InterimCal, TheSetupPageTakesTheConfigurationsFromTheTextThatWasChecked) {
    SaveInterimCal(*saved_, pages_.pages);
    const std::string checked = plat::readFileBytes(file());
    const std::string center(centercfg::kCenterSection);
    const std::string operatorName = plat::IniFile::view(checked).get(center, "CalibrationCenterOperator");
    const std::string serial = plat::IniFile::view(checked).get("Device Information", "DeviceSerialNumber");
    ASSERT_FALSE(operatorName.empty());
    ASSERT_FALSE(serial.empty());
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "the file gone" : "the file changed on disk");
        if (gone) fs::remove(file());
        else plat::writeFileAtomic(file(), withLine(checked, "CalibrationCenterOperator=" + operatorName,
                                                    "CalibrationCenterOperator=Someone Else"));
        skmtest::RecordingPages fakes;
        auto restored = restoring(fakes);
        std::vector<std::string> taken;
        for (const char* call : {"frmSetup.TakeCalCenterConfig", "frmSetup.TakeFWDConfig"}) {
            auto copy = fakes.on[call];
            fakes.on[call] = [&, copy](const std::string& path) {
                ASSERT_NE(fakes.setup.checked, nullptr);
                EXPECT_EQ(fakes.setup.checked->path(), path);
                taken.push_back(fakes.setup.checked->get(center, "CalibrationCenterOperator"));
                taken.push_back(fakes.setup.checked->get("Device Information", "DeviceSerialNumber"));
                copy(path);
            };
        }
        ASSERT_TRUE(RestoreInterimCalText(*restored, fakes.pages, checked, file()).ok);
        EXPECT_EQ(taken, (std::vector<std::string>{operatorName, serial, operatorName, serial}));
        for (const std::string& entry : fakes.log)
            EXPECT_FALSE(entry.starts_with("frmSetup.ReadCalCenterConfig") || entry.starts_with("frmSetup.ReadFWDConfig"))
                << entry;
    }
}

// The pages are called in the order of the restore, and the setup page's lists get the
// counts of the file (read before they are shown).
TEST_F(InterimCal, RestoreRefreshesThePagesInOrder) {
    saved_->SensorRelCalComplete = true;
    SaveInterimCal(*saved_, pages_.pages);
    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    ASSERT_TRUE(RestoreInterimCal(*restored, fakes.pages).ok);
    const std::string path = file().string();
    const std::vector<std::string> expected = {
        "frmSetup.TakeCalCenterConfig(" + path + ")",
        "frmSetup.TakeFWDConfig(" + path + ")",
        "frmSetup.CalCenterOptions",
        "frmSetup.optFWDClick",
        "frmSetup.SetUnitsOptions(true)",
        "frmSetup.SetNumHeightsIndex(0)",
        "frmSetup.SetNumDropsIndexForCount(5)",
        "frmSetup.AllowCalibration",
        "frmSetup.SelectGeneralSection",
        "frmSetup.SetCommentText(Calibration at Nordwick\r\n\r\nWind; light)",
        "frmResults.SetCommentText(Calibration at Nordwick\r\n\r\nWind; light)",
        "frmSetup.SetSectionColours(green)",
        "frmSetup.SetReadFWDConfigEnabled(false)",
        "frmMainMenu.SetEditSetupColour(green)",
        "frmSetup.SetSimDataLocation(C:\\FWD\\Data\\)",
        "frmMainMenu.SetCalLoadCellEnabled(true)",
        "frmMainMenu.SetCalLoadCellColour(green)",
        "frmResults.SetLoadCellOptionColour(green)",
        "frmMaster.SetLoadCellMenuEnabled(false)",
        "frmMainMenu.SetRefCalDefAccelEnabled(true)",
        "frmMaster.SetSensorsMenuEnabled(true)",
        "frmMainMenu.SetRefCalDefAccelColour(green)",
        "frmResults.SetRefOptionColour(green)",
        "frmMaster.SetSensorsMenuEnabled(false)",
        "frmSetup.FrameCalCenterUpdate",
    };
    EXPECT_EQ(fakes.log, expected);
    EXPECT_TRUE(restored->SensorRelCalComplete);
    EXPECT_TRUE(restored->SetupDone);
}

// The sensor trials are recomputed from their drops: the reference peaks, written once
// from sensor 1, go to every sensor, and the saved factors and gains are replaced.
TEST_F(InterimCal, SensorTrialsAreRecomputedFromTheirDrops) {
    SaveInterimCal(*saved_, pages_.pages);
    std::string text = withLine(plat::readFileBytes(file()), "SensorRefTrial1AdjFactor=2, 4, 0.5",
                                "SensorRefTrial1AdjFactor=9, 9, 9");
    text = withLine(text, "SensorRefTrial1Gain=2.2, 4.8, 0.65", "SensorRefTrial1Gain=9, 9, 9");
    plat::writeFileAtomic(file(), text);
    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    ASSERT_TRUE(RestoreInterimCal(*restored, fakes.pages).ok);
    const double slopes[] = {2, 4, 0.5};
    for (int j = 0; j < 3; ++j) {
        const TrialRec& t = restored->SensorData(j).RefTrial(0);
        EXPECT_DOUBLE_EQ(t.AdjFactor, slopes[j]);
        EXPECT_DOUBLE_EQ(t.Gain, slopes[j] * restored->SensorData(j).InitialGain);
        for (int k = 0; k < 15; ++k) EXPECT_EQ(t.RefDropData(k), saved_->SensorData(0).RefTrial(0).RefDropData(k));
    }
}

// The reading of the interim keys needs no page: the state and what the pages are to show
// come from the text alone, the sensor trials fitted from their drops.
struct ReadingCase {
    const char* name;
    const char* line;         // a line of the saved file, or nullptr ...
    const char* replacement;  // ... and what it becomes ("" removes it)
    bool ok;
    const char* comment;
    bool loadCellAccepted;
    void (*check)(const CalibState&);
    const char* alsoRemoved = nullptr;  // a second line, named by its start, that goes too
};
const ReadingCase kReadings[] = {
    {"whole", nullptr, nullptr, true, "Calibration at Nordwick\r\n\r\nWind; light", true,
     [](const CalibState& s) {
         EXPECT_EQ(s.NumberLoadLevels, 3);
         EXPECT_EQ(s.NumberDropsPerLoadLevel, 5);
         EXPECT_EQ(s.CurrentProcStep, 43);
         EXPECT_EQ(s.DeviceOwner, "State DOT");
         EXPECT_TRUE(s.LoadCellCalComplete);
         EXPECT_EQ(s.RelTrials, 1);
         EXPECT_EQ(s.SensorData(2).RelTrial(0).DropData(39), 339);
     }},
    {"no_accepted_load_cell", "NewLoadCellCalibrationCenterDate=05-Mar-2005", "", true,
     "Calibration at Nordwick\r\n\r\nWind; light", false,
     [](const CalibState& s) { EXPECT_EQ(s.LoadCell.NewGain, 0); }, "NewLoadCellCalibrationCenterGain="},
    {"empty_comment", "CalibrationComment=Calibration at Nordwick, Wind; light", "CalibrationComment=", true, "", true,
     nullptr},
    {"bad_relative_drop", "SensorRelTrial1Sensor1DropData=",
     "SensorRelTrial1Sensor1DropData=100, y, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, "
     "120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139", false, "", false,
     [](const CalibState& s) {
         // A file of this program is refused before anything of it is taken.
         EXPECT_EQ(s.RefTrials, 0);
         EXPECT_EQ(s.RelTrials, 0);
     }},
};
void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }
class InterimReading : public InterimCal, public ::testing::WithParamInterface<ReadingCase> {};
TEST_P(InterimReading, FillsTheStateWithoutAPage) {
    const ReadingCase& c = GetParam();
    SaveInterimCal(*saved_, pages_.pages);
    std::string text = plat::readFileBytes(file());
    if (c.line) {
        // A line named by its start: the drop lists are long.
        const std::size_t at = text.find(std::string("\r\n") + c.line);
        ASSERT_NE(at, std::string::npos) << c.line;
        const std::size_t end = text.find("\r\n", at + 2);
        text.replace(at + 2, end - at, *c.replacement ? std::string(c.replacement) + "\r\n" : "");
    }
    if (c.alsoRemoved) {
        const std::size_t at = text.find(std::string("\r\n") + c.alsoRemoved);
        ASSERT_NE(at, std::string::npos) << c.alsoRemoved;
        text.erase(at + 2, text.find("\r\n", at + 2) - at);
    }
    // The factors and gains of the file are replaced by the fit of the drops.
    text = withLine(text, "SensorRefTrial1AdjFactor=2, 4, 0.5", "SensorRefTrial1AdjFactor=9, 9, 9");
    auto s = std::make_unique<CalibState>();
    name(*s);
    CopyFWDConfiguration(*saved_, *s);
    const InterimStateReading r = ReadInterimState(*s, text, file());
    EXPECT_EQ(r.result.ok, c.ok) << r.result.description();
    EXPECT_EQ(r.result.file, file().string());
    if (c.ok) {
        EXPECT_EQ(r.view.comment, c.comment);
        EXPECT_EQ(r.view.dataTransferLocation, "C:\\FWD\\Data\\");
        EXPECT_EQ(r.view.loadCellAccepted, c.loadCellAccepted);
        EXPECT_DOUBLE_EQ(s->SensorData(1).RefTrial(0).AdjFactor, 4);
        EXPECT_DOUBLE_EQ(s->SensorData(1).RefTrial(0).Gain, 4 * 1.2);
    } else {
        EXPECT_EQ(r.result.key, "SensorRelTrial1Sensor1DropData");
        EXPECT_EQ(r.result.section, "Device Calibration");
        EXPECT_THAT(r.result.problem, HasSubstr("is not one number"));
    }
    // Nothing is shown to the operator by the reading itself.
    EXPECT_TRUE(fakes_.box.asked.empty());
    if (c.check) c.check(*s);
}
INSTANTIATE_TEST_SUITE_P(Readings, InterimReading, ::testing::ValuesIn(kReadings),
                         [](const auto& info) { return std::string(info.param.name); });

// A key of a file of this program that fails stops the restore before any page is called,
// the setup page's reading of the configurations included.
TEST_F(InterimCal, AKeyThatFailsLeavesThePagesUnpainted) {
    SaveInterimCal(*saved_, pages_.pages);
    plat::writeFileAtomic(file(), withLine(plat::readFileBytes(file()), "RefTrials=2", "RefTrials=x"));
    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    ASSERT_FALSE(RestoreInterimCal(*restored, fakes.pages).ok);
    EXPECT_EQ(fakes.log, std::vector<std::string>{});
}

// Values past the trial's drops keep what they held; a value comes back whole, however long.
TEST_F(InterimCal, ListsAndValuesAsTheyAreRead) {
    SaveInterimCal(*saved_, pages_.pages);
    plat::writeFileAtomic(file(), withLine(plat::readFileBytes(file()), "DeviceOwner=State DOT",
                                           "DeviceOwner=" + std::string(1500, 'x')));
    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    for (int k = 15; k <= 40; ++k) restored->LoadCell.Trial(0).DropData(k) = 9;
    ASSERT_TRUE(RestoreInterimCal(*restored, fakes.pages).ok);
    EXPECT_EQ(restored->SensorData(1).InterimGain, 1.21);
    EXPECT_EQ(restored->LoadCell.Trial(0).DropData(14), 304);
    for (int k = 15; k <= 40; ++k) EXPECT_EQ(restored->LoadCell.Trial(0).DropData(k), 9) << k;
    EXPECT_EQ(restored->DeviceOwner, std::string(1500, 'x'));
}

// The comment: when the notes of the center section agree with it, the lines are the
// notes', each in its place; otherwise (the comment key edited, a file of another program)
// each field of the comment's list is a line, without the blank the list puts after each
// comma, and lines it does not reach are empty; fields past the tenth stay with the tenth
// line. An empty comment leaves the lines as the center configuration's reading set them.
struct CommentCase {
    const char* name;
    const char* line;  // the file's line, or "" for no key
    std::vector<std::string> lines;
    const char* display;
};
const CommentCase kComments[] = {
    {"keys_agree", "CalibrationComment=Calibration at Nordwick, Wind; light",
     {"Calibration at Nordwick", "", "Wind; light", ""}, "Calibration at Nordwick\r\n\r\nWind; light"},
    {"three", "CalibrationComment=a, b, c", {"a", "b", "c", ""}, "a\r\nb\r\nc"},
    {"blanks_collapse", "CalibrationComment=  a,   b  ", {"a", "b", "", ""}, "a\r\nb"},
    {"empty_field", "CalibrationComment=a,,c", {"a", "", "c", ""}, "a\r\n\r\nc"},
    {"empty", "CalibrationComment=", {"old0", "old1", "old2", "old3"}, ""},
    {"more_than_ten", "CalibrationComment=1,2,3,4,5,6,7,8,9,10,11,12",
     {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10,11,12"},
     "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10,11,12"},
};
void PrintTo(const CommentCase& c, std::ostream* os) { *os << c.name; }
class InterimComment : public InterimCal, public ::testing::WithParamInterface<CommentCase> {};
TEST_P(InterimComment, Restores) {
    SaveInterimCal(*saved_, pages_.pages);
    plat::writeFileAtomic(file(), withLine(plat::readFileBytes(file()),
                                           "CalibrationComment=Calibration at Nordwick, Wind; light", GetParam().line));
    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    for (int k = 0; k < 10; ++k) restored->CalibrationComment(k) = "old" + std::to_string(k);
    ASSERT_TRUE(RestoreInterimCal(*restored, fakes.pages).ok);
    for (std::size_t k = 0; k < GetParam().lines.size(); ++k)
        EXPECT_EQ(restored->CalibrationComment(static_cast<long long>(k)), GetParam().lines[k]) << "line " << k;
    EXPECT_EQ(restored->CalibrationComment(10), "");
    EXPECT_EQ(fakes.setup.commentText, GetParam().display);
    EXPECT_EQ(fakes.results.commentText, GetParam().display);
}
INSTANTIATE_TEST_SUITE_P(Comments, InterimComment, ::testing::ValuesIn(kComments),
                         [](const auto& info) { return std::string(info.param.name); });

// A comment as the operator typed it comes back from a save and a continue with its lines as
// typed, each in its place; the boxes show it so, and the next save writes it as the first.
class InterimCommentRoundTrip : public InterimCal, public ::testing::WithParamInterface<skmtest::TypedComment> {};
TEST_P(InterimCommentRoundTrip, TheTypedLinesComeBack) {
    TakeCommentText(*saved_, GetParam().typed);
    SaveInterimCal(*saved_, pages_.pages);
    const plat::IniFile first = plat::IniFile::load(file());
    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    for (int k = 0; k <= CalibLimits::CommentLines; ++k) restored->CalibrationComment(k) = "old" + std::to_string(k);
    const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
    ASSERT_TRUE(r.ok) << r.description();
    for (int k = 0; k < CalibLimits::CommentLines; ++k)
        EXPECT_EQ(restored->CalibrationComment(k), GetParam().lines[static_cast<std::size_t>(k)]) << "line " << k;
    EXPECT_EQ(restored->CalibrationComment(CalibLimits::CommentLines), "");
    EXPECT_EQ(fakes.setup.commentText, GetParam().shown);
    EXPECT_EQ(fakes.results.commentText, GetParam().shown);
    // The notes keep their ten places.
    const std::string notes = first.get(centercfg::kCenterSection, "Notes");
    EXPECT_EQ(std::count(notes.begin(), notes.end(), ','), CalibLimits::CommentLines - 1) << notes;
    SaveInterimCal(*restored, pages_.pages);
    const plat::IniFile next = plat::IniFile::load(file());
    EXPECT_EQ(next.get(centercfg::kCenterSection, "Notes"), notes);
    EXPECT_EQ(next.get(interimcal::kCalibrationSection, "CalibrationComment"),
              first.get(interimcal::kCalibrationSection, "CalibrationComment"));
}
INSTANTIATE_TEST_SUITE_P(Typed, InterimCommentRoundTrip, ::testing::ValuesIn(skmtest::kTypedComments),
                         [](const auto& info) { return std::string(info.param.name); });

// A restore that fails: which key of which file, nothing of a file of this program taken
// (a failure found only on the way, as a page call, keeps what was read), nothing later runs,
// the operator is told, and the file is not touched.
struct FailCase {
    const char* name;
    const char* line;         // a line of the saved file ...
    const char* replacement;  // ... and what it becomes ("" removes it)
    void (*arrange)(skmtest::RecordingPages&, CalibState&);
    const char* section;
    const char* key;
    const char* problem;
    void (*check)(const CalibState&);  // what was or was not read
};
// Numbers longer than any a save writes: no save's value is cut, but these are no values of
// a save at all.
const std::string kLongStep = "CurrentProcStep=" + std::string(300, '0') + "43";
const std::string kLongGain = "SensorRefTrial1AdjFactor=2, " + std::string(260, '0') + "4, 0.5";
const FailCase kFailures[] = {
    {"step_longer_than_any_number_a_save_writes", "CurrentProcStep=43", kLongStep.c_str(), nullptr,
     "Device Calibration", "CurrentProcStep",
     "of 302 characters is longer than any whole number a save writes",
     [](const CalibState& s) { EXPECT_EQ(s.CurrentProcStep, 0); }},
    {"list_item_longer_than_any_number_a_save_writes", "SensorRefTrial1AdjFactor=2, 4, 0.5", kLongGain.c_str(),
     nullptr, "Device Calibration", "SensorRefTrial1AdjFactor", "longer than any number a save writes",
     [](const CalibState& s) { EXPECT_EQ(s.SensorData(1).RefTrial(0).AdjFactor, 0); }},
    {"missing_load_levels", "NumberLoadLevels=3", "", nullptr, "FWD Calibration Center", "NumberLoadLevels",
     "the key is missing",
     [](const CalibState& s) {
         EXPECT_EQ(s.NumberLoadLevels, 0);
         EXPECT_FALSE(s.FlagUnacceptedTrial);
         EXPECT_FALSE(s.SetupDone);
     }},
    {"empty_step", "CurrentProcStep=43", "CurrentProcStep=", nullptr, "Device Calibration", "CurrentProcStep",
     "the value is empty",
     [](const CalibState& s) {
         EXPECT_EQ(s.NumberLoadLevels, 0);
         EXPECT_EQ(s.CurrentProcedure, 0);
         EXPECT_EQ(s.CurrentProcStep, 0);
     }},
    {"step_not_a_number", "CurrentProcStep=43", "CurrentProcStep=abc", nullptr, "Device Calibration",
     "CurrentProcStep", "not a whole number", nullptr},
    // A count that is not a whole number is not rounded into one (3.7 load levels would pad
    // every drop list with zeros).
    {"levels_not_whole", "NumberLoadLevels=3", "NumberLoadLevels=3.7", nullptr, "FWD Calibration Center",
     "NumberLoadLevels", "\"3.7\" is not a whole number", [](const CalibState& s) { EXPECT_EQ(s.NumberLoadLevels, 0); }},
    {"trials_not_whole", "RefTrials=2", "RefTrials=2.0", nullptr, "Device Calibration", "RefTrials",
     "not a whole number", [](const CalibState& s) { EXPECT_EQ(s.RefTrials, 0); }},
    {"levels_out_of_range", "NumberLoadLevels=3", "NumberLoadLevels=6", nullptr, "FWD Calibration Center",
     "NumberLoadLevels", "out of range", [](const CalibState& s) { EXPECT_EQ(s.NumberLoadLevels, 0); }},
    {"drops_past_the_records", "NumberDropsPerLoadLevel=5", "NumberDropsPerLoadLevel=14", nullptr,
     "FWD Calibration Center", "NumberDropsPerLoadLevel", "out of range",
     [](const CalibState& s) { EXPECT_EQ(s.NumberDropsPerLoadLevel, 0); }},
    {"flag", "FlagUnacceptedTrial=True", "FlagUnacceptedTrial=Maybe", nullptr, "Device Calibration",
     "FlagUnacceptedTrial", "neither True nor False", nullptr},
    {"owner_folder_gone", nullptr, nullptr,
     [](skmtest::RecordingPages&, CalibState& s) { fs::remove_all(s.ProgramFolder / "Calibrations"); },
     "Device Calibration", "DeviceOwnerFolder", "does not exist",
     [](const CalibState& s) {
         // Refused before the pages read the file or anything of it is taken: no page is
         // filled with a folder that is not there.
         EXPECT_EQ(s.DeviceOwner, "");
         EXPECT_FALSE(s.DeviceOwnerFolder.has_value());
         EXPECT_FALSE(s.SetupDone);
     }},
    {"load_cell_trials", "LoadCellRefTrials=1", "LoadCellRefTrials=-1", nullptr, "Device Calibration",
     "LoadCellRefTrials", "out of range", [](const CalibState& s) { EXPECT_EQ(s.LoadCellRefTrials, 0); }},
    {"load_cell_gain", "LoadCellTrial1Gain=1.0012", "LoadCellTrial1Gain=x1", nullptr, "Device Calibration",
     "LoadCellTrial1Gain", "is not one number",
     [](const CalibState& s) {
         EXPECT_EQ(s.LoadCellRefTrials, 0);
         EXPECT_EQ(s.LoadCell.Trial(0).Gain, 0);
     }},
    {"acceptance_date", "NewLoadCellCalibrationCenterDate=05-Mar-2005", "NewLoadCellCalibrationCenterDate=soon",
     nullptr, "Device Calibration", "NewLoadCellCalibrationCenterDate", "is not a calendar date", nullptr},
    {"reference_trials", "RefTrials=2", "RefTrials=5", nullptr, "Device Calibration", "RefTrials", "out of range",
     [](const CalibState& s) {
         EXPECT_EQ(s.RefTrials, 0);
         EXPECT_EQ(s.RefCal.Avg, 0);
     }},
    {"drop_value", "SensorRefTrial1Sensor2DropData=2.5, 2.75, 3, 3.25, 3.5, 5, 5.25, 5.5, 5.75, 6, 7.5, 7.75, 8, 8.25, 8.5",
     "SensorRefTrial1Sensor2DropData=2.5, x, 3, 3.25, 3.5, 5, 5.25, 5.5, 5.75, 6, 7.5, 7.75, 8, 8.25, 8.5", nullptr, "Device Calibration", "SensorRefTrial1Sensor2DropData",
     "is not one number",
     [](const CalibState& s) {
         EXPECT_EQ(s.SensorData(1).RefTrial(0).DropData(0), 0);
         EXPECT_EQ(s.SensorData(1).RefTrial(0).DropData(1), 0);
         EXPECT_EQ(s.SensorData(0).RefTrial(0).DropData(14), 0);
     }},
    {"position", "SensorRelTrial1Position=1, 2, 3", "SensorRelTrial1Position=1, 70000, 3", nullptr,
     "Device Calibration", "SensorRelTrial1Position", "out of range", nullptr},
    {"page_fails", nullptr, nullptr, [](skmtest::RecordingPages& p, CalibState&) { p.failIn = "frmSetup.optFWDClick"; },
     "", "", "frmSetup.optFWDClick failed", [](const CalibState& s) { EXPECT_EQ(s.NumberLoadLevels, 0); }},
    {"too_many_sensors", nullptr, nullptr,
     [](skmtest::RecordingPages& p, CalibState& s) {
         p.on["frmSetup.TakeFWDConfig"] = [&s](const std::string&) { s.NumberOfDeflectionSensors = 13; };
     },
     "Device Configuration", "NumberOfDeflectionSensors", "out of range", nullptr},
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }
class InterimRestoreFailure : public InterimCal, public ::testing::WithParamInterface<FailCase> {};
TEST_P(InterimRestoreFailure, StopsAndTells) {
    const FailCase& c = GetParam();
    SaveInterimCal(*saved_, pages_.pages);
    if (c.line) plat::writeFileAtomic(file(), withLine(plat::readFileBytes(file()), c.line, c.replacement));
    const std::string onDisk = plat::readFileBytes(file());

    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    if (c.arrange) c.arrange(fakes, *restored);
    const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.file, file().string());
    EXPECT_EQ(r.section, c.section);
    EXPECT_EQ(r.key, c.key);
    EXPECT_THAT(r.problem, HasSubstr(c.problem));
    if (c.check) c.check(*restored);
    // The later steps did not run.
    EXPECT_EQ(std::count(fakes.log.begin(), fakes.log.end(), "frmSetup.FrameCalCenterUpdate"), 0);
    // The operator is told which key of which file.
    ASSERT_EQ(fakes_.box.asked.size(), 1u);
    const plat::MessageBoxRequest& box = fakes_.box.asked[0];
    EXPECT_EQ(box.title, "Cannot Read Interim Calibration File (304)");
    EXPECT_EQ(box.icon, plat::vbCritical);
    EXPECT_EQ(box.helpContext, 10304);
    EXPECT_THAT(box.text, HasSubstr(file().string()));
    EXPECT_THAT(box.text, HasSubstr(c.key));
    EXPECT_THAT(box.text, HasSubstr(c.problem));
    EXPECT_EQ(restored->ErrMsgNumber, 304);
    EXPECT_EQ(restored->InterimRestoreFailedPath, file().string());
    // The file stays as it was, and no save writes the partial state over it.
    EXPECT_EQ(plat::readFileBytes(file()), onDisk);
    EXPECT_THROW(SaveInterimCal(*restored, fakes.pages), InterimCalError);
    EXPECT_EQ(plat::readFileBytes(file()), onDisk);
    // Nor do the center configuration keys that the setup and flip pages write into it; the
    // center configuration copy in the interim folder is still written.
    EXPECT_THROW(WritePDDXHeader(*restored, file()), plat::FileError);
    EXPECT_EQ(plat::readFileBytes(file()), onDisk);
    EXPECT_NO_THROW(WritePDDXHeader(*restored, dir_ / kBaseName / "OrvaneCenterConfig.Ini"));
    // Quitting keeps the file: the calibration counts as open.
    EXPECT_TRUE(restored->InterimOpen);
}
INSTANTIATE_TEST_SUITE_P(Failures, InterimRestoreFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InterimCal, MissingFileIsAFailedRestore) {
    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.file, file().string());
    EXPECT_THAT(r.description(), HasSubstr(file().string()));
    EXPECT_TRUE(fakes.log.empty());
    EXPECT_EQ(restored->ErrMsgNumber, 304);
    ASSERT_EQ(fakes_.box.asked.size(), 1u);
    EXPECT_THAT(fakes_.box.asked[0].text, HasSubstr(file().string()));
}

// What the pages write into the file of a calibration begun but not yet saved (the center
// keys) makes a file with nothing to continue; a file a save wrote is never taken for one,
// however damaged, and neither is a file without the center keys.
TEST_F(InterimCal, UnfinishedFilesAreToldFromSavedOnes) {
    SaveInterimCal(*saved_, pages_.pages);
    const std::string good = plat::readFileBytes(file());
    const fs::path header = dir_ / "header.DDX";
    WritePDDXHeader(*saved_, header);
    std::string stepOnly = good;
    for (const char* line : {"CurrentProcedure=4", "NumberLoadLevels=3", "NumberDropsPerLoadLevel=5"})
        stepOnly = withLine(stepOnly, line, "");
    const std::string none =
        withLine(withLine(stepOnly, "CurrentProcStep=43", ""), "InterimFileVersion=Skellmar 1", "");
    const struct {
        const char* name;
        std::string text;
        bool unfinished;
    } cases[] = {
        {"the center keys only", plat::readFileBytes(header), true},
        {"a saved file without the keys only a save writes", none, true},
        {"a saved file", good, false},
        {"a saved file that lost its load levels", withLine(good, "NumberLoadLevels=3", ""), false},
        {"a saved file left with its step only", stepOnly, false},
        {"an empty file", "", false},
        {"no center section", "[Device Calibration]\r\nCalibrationComment=x\r\n", false},
    };
    for (const auto& c : cases) {
        const std::optional<InterimRestoreResult> refusal = ContinueRefusal(c.text, file());
        const bool unfinished = refusal && refusal->failure == InterimRestoreResult::Failure::Unfinished &&
                                refusal->problem == interimtext::UnfinishedCalibration();
        EXPECT_EQ(unfinished, c.unfinished) << c.name;
    }
}

// A calibration that was never saved cannot be continued: the restore reads nothing of it,
// says so, and leaves the file for the start page's Delete.
TEST_F(InterimCal, UnfinishedCalibrationIsRefusedBeforeAnythingIsRead) {
    WritePDDXHeader(*saved_, file());
    const std::string onDisk = plat::readFileBytes(file());
    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, InterimRestoreResult::Failure::Unfinished);
    EXPECT_TRUE(fakes.log.empty()) << "no page was called";
    EXPECT_FALSE(restored->SetupDone);
    EXPECT_EQ(restored->ErrMsgNumber, 304);
    EXPECT_EQ(restored->InterimRestoreFailedPath, file().string());
    ASSERT_EQ(fakes_.box.asked.size(), 1u);
    const plat::MessageBoxRequest& box = fakes_.box.asked[0];
    EXPECT_EQ(box.title, "Cannot Read Interim Calibration File (304)");
    EXPECT_EQ(box.text, "Cannot continue the interim calibration\r\n" + file().string() +
                            "\r\n\r\nIt is an unfinished calibration: its setup was never completed, so the file "
                            "holds no saved calibration and cannot be continued. Delete it with \"Delete Interim "
                            "Calibration\".\r\n\r\nThe calibration has not been continued and the file has been left "
                            "as it is; nothing will be saved over it.");
    EXPECT_EQ(plat::readFileBytes(file()), onDisk);
}

// A center configuration the restore rewrites on its way (the calibration folder's copy)
// that is marked read-only stays as it is; the file itself read well, and the operator is
// told that it was the writing that failed, not the reading.
TEST_F(InterimCal, ACopyThatCannotBeWrittenIsToldAsSuch) {
    SaveInterimCal(*saved_, pages_.pages);
    const fs::path copyConfig = dir_ / kBaseName / "OrvaneCenterConfig.Ini";
    RewriteCenterConfig(*saved_, copyConfig);
    const std::string before = plat::readFileBytes(copyConfig);
    fs::permissions(copyConfig, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    // As the setup page does: the center keys are taken in and the copy is written again.
    CalibState* target = restored.get();
    const CalibState* source = saved_.get();
    fakes.on["frmSetup.TakeCalCenterConfig"] = [=](const std::string&) {
        CopyCenterConfiguration(*source, *target);
        RewriteCenterConfig(*target, copyConfig);
    };
    const InterimRestoreResult r = RestoreInterimCal(*restored, fakes.pages);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failure, InterimRestoreResult::Failure::Write);
    EXPECT_EQ(r.problem, "The center configuration " + copyConfig.string() + " could not be written: Permission denied");
    ASSERT_EQ(fakes_.box.asked.size(), 1u);
    const std::string& text = fakes_.box.asked[0].text;
    EXPECT_TRUE(text.starts_with("Cannot continue the interim calibration\r\n" + file().string() + "\r\n")) << text;
    EXPECT_THAT(text, HasSubstr(r.problem));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("Cannot read")));
    EXPECT_THAT(text, ::testing::Not(HasSubstr("reading")));
    EXPECT_EQ(plat::readFileBytes(copyConfig), before);
}

// The first save makes the calibration one to keep; until the file itself is written it is
// still the unsaved one that quitting removes.
TEST_F(InterimCal, TheFirstSaveEndsTheUnsavedCalibration) {
    saved_->UnsavedInterimFileName = kFileName;
    auto failing = [](const fs::path& p, std::string_view) { throw plat::FileError(p, "disk full"); };
    EXPECT_THROW(SaveInterimCal(*saved_, pages_.pages, failing), plat::FileError);
    EXPECT_EQ(saved_->UnsavedInterimFileName, kFileName);
    auto failCopy = [](const fs::path& p, std::string_view bytes) {
        if (p.filename() == "InterimCal.DDX") throw plat::FileError(p, "disk full");
        plat::writeFileAtomic(p, bytes);
    };
    EXPECT_THROW(SaveInterimCal(*saved_, pages_.pages, failCopy), plat::FileError);
    EXPECT_EQ(saved_->UnsavedInterimFileName, "");
}

// Saving is refused only while the file whose restore failed is there and has not been
// restored since.
TEST_F(InterimCal, SaveIsAllowedAgainAfterASuccessfulRestoreOrWhenTheFileIsGone) {
    SaveInterimCal(*saved_, pages_.pages);
    const std::string good = plat::readFileBytes(file());
    plat::writeFileAtomic(file(), withLine(good, "CurrentProcStep=43", ""));

    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    ASSERT_FALSE(RestoreInterimCal(*restored, fakes.pages).ok);
    EXPECT_THROW(SaveInterimCal(*restored, fakes.pages), InterimCalError);

    // The file is mended and restored: saving goes on, and the 304 is forgotten.
    plat::writeFileAtomic(file(), good);
    ASSERT_TRUE(RestoreInterimCal(*restored, fakes.pages).ok);
    EXPECT_EQ(restored->ErrMsgNumber, 0);
    EXPECT_TRUE(restored->InterimRestoreFailedPath.empty());
    EXPECT_NO_THROW(SaveInterimCal(*restored, fakes.pages));

    // A failed restore of a file that is deleted afterwards does not block a new one of the
    // same name.
    plat::writeFileAtomic(file(), withLine(good, "CurrentProcStep=43", ""));
    ASSERT_FALSE(RestoreInterimCal(*restored, fakes.pages).ok);
    fs::remove(file());
    EXPECT_NO_THROW(SaveInterimCal(*restored, fakes.pages));
    EXPECT_TRUE(fs::exists(file()));
}

// ---------------------------------------------------------------------------------------
// Round trips of random states

// Replaces every NaN of the state's kept numbers by one value, so that states compare
// equal when their NaNs stand in the same places.
void CanonicalNaN(CalibState& s) {
    auto fix = [](double& v) {
        if (std::isnan(v)) v = 1.25e300;
    };
    auto trial = [&](TrialRec& t) {
        for (double& v : t.DropData) fix(v);
        for (double& v : t.RefDropData) fix(v);
        fix(t.AdjFactor);
        fix(t.Gain);
        fix(t.StdErr);
    };
    fix(s.LoadCell.NewGain);
    for (TrialRec& t : s.LoadCell.Trial) trial(t);
    for (SensorRec& sensor : s.SensorData) {
        fix(sensor.InterimGain);
        fix(sensor.FinalGain);
        for (TrialRec& t : sensor.RefTrial) trial(t);
        for (RelTrialRec& r : sensor.RelTrial) {
            for (double& v : r.DropData) fix(v);
            fix(r.AdjFactor);
            fix(r.Gain);
            fix(r.Average);
            fix(r.StdDev);
        }
    }
    for (TrialStatsRec* t : {&s.RefCal, &s.RefTrialStats(0), &s.RefTrialStats(1), &s.RefTrialStats(2), &s.RefTrialStats(3)}) {
        fix(t->Avg);
        fix(t->StdDev);
        fix(t->Change);
    }
    for (RelTrialStatsRec& r : s.RelTrialStats) {
        for (double& v : r.SetAvg) fix(v);
        for (double& v : r.SetStdDev) fix(v);
        fix(r.Avg);
        fix(r.StdDev);
        fix(r.ChiSq);
    }
}

class RandomState {
public:
    explicit RandomState(std::uint64_t seed) : rng_(seed) {}

    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(int percent) { return between(1, 100) <= percent; }

    // A number the file keeps exactly: at most 15 significant digits, or not finite.
    double number() {
        switch (between(0, 19)) {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return std::numeric_limits<double>::infinity();
        case 2: return -std::numeric_limits<double>::infinity();
        case 3: return 0;
        default: break;
        }
        const long long mantissa = std::uniform_int_distribution<long long>(-999999999999999LL, 999999999999999LL)(rng_);
        const std::string text = std::to_string(mantissa) + "e" + std::to_string(between(-25, 10));
        double v = 0;
        std::from_chars(text.data(), text.data() + text.size(), v);
        return v;
    }

    // Text the format carries: no commas, quotes or line breaks, single blanks between
    // words, none at either end; Windows-1252 letters included.
    std::string text(std::size_t maxLength) {
        static const std::string alphabet =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.-_/()#&+:=;!?[]{}<>@$%*\x80\x8A\x9C\xC4\xD6\xDC\xDF\xE4\xE9\xF6\xFC\xB0";
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, maxLength)(rng_);
        std::string t;
        while (t.size() < length) {
            if (!t.empty() && t.back() != ' ' && t.size() + 1 < length && chance(15)) t += ' ';
            else t += alphabet[static_cast<std::size_t>(between(0, static_cast<int>(alphabet.size()) - 1))];
        }
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }

    std::mt19937_64& engine() { return rng_; }

private:
    std::mt19937_64 rng_;
};

// Fills everything the interim file keeps with random values; `largest` takes every count
// at its bound.
void Randomize(CalibState& s, RandomState& r, bool largest, const fs::path& folder) {
    const CalibState fresh;
    s.LoadCell.Trial = fresh.LoadCell.Trial;
    s.SensorData = fresh.SensorData;
    s.RefTrialStats = fresh.RefTrialStats;
    s.RefCal = fresh.RefCal;
    s.RelTrialStats = fresh.RelTrialStats;
    s.CalibrationComment = fresh.CalibrationComment;
    s.LoadCell.CalibrationCenterDate = {};

    s.NumberOfDeflectionSensors = static_cast<std::int16_t>(largest ? 12 : r.between(1, 12));
    // The counts the setup's lists offer (a restore refuses any other).
    s.NumberLoadLevels = static_cast<std::int16_t>(largest ? 4 : r.between(3, 4));
    s.NumberDropsPerLoadLevel = static_cast<std::int16_t>(largest ? 10 : r.between(5, 10));
    s.LoadCellRefTrials = static_cast<std::int16_t>(largest ? 4 : r.between(0, 4));
    s.RefTrials = static_cast<std::int16_t>(largest ? 4 : r.between(0, 4));
    s.RelTrials = static_cast<std::int16_t>(largest ? 4 : r.between(0, 4));
    // The stand's sensor type and the maker the setup's choices offer (a restore refuses any other).
    s.SensorStand = static_cast<std::int16_t>(r.between(0, 1));
    s.Manufacturer = r.between(calibdata::ManufacturerCode::Dynatest, calibdata::ManufacturerCode::KUAB);
    s.CurrentProcedure = r.between(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    s.CurrentProcStep = r.between(-100, 200);
    s.EnglishUnits = r.chance(50);
    s.FlagUnacceptedTrial = r.chance(50);
    s.LoadCellCalComplete = r.chance(50);
    s.SensorRefCalComplete = r.chance(50);
    s.SensorRelCalComplete = r.chance(50);
    s.DeviceOwner = largest ? std::string(5000, 'O') : r.text(200);
    s.DeviceSerialNumber = r.text(40);
    auto folder_ = [&](const char* name) -> std::optional<fs::path> {
        if (r.chance(30)) return std::nullopt;
        fs::create_directories(folder / name);
        return folder / name;
    };
    s.DeviceOwnerFolder = folder_("Owner");
    s.DeviceOwnerSNFolder = folder_("Owner Serial");
    s.DeviceOwnerSNDateFolder = folder_("Owner Serial 20051203");
    // Comment lines of any length: the largest state's fill far more than a classic reader's
    // buffer of 1000 characters.
    for (int k = 0; k < CalibLimits::CommentLines; ++k)
        if (largest || r.chance(60)) s.CalibrationComment(k) = r.text(largest ? 700 : 90);

    // A new gain is written with eight decimals.
    s.LoadCell.NewGain = r.chance(40) ? 0 : r.chance(10) ? std::numeric_limits<double>::infinity()
                                                         : r.between(1, 300000000) / 1e8;
    const int drops = s.NumberLoadLevels * s.NumberDropsPerLoadLevel;
    for (int i = 0; i < s.LoadCellRefTrials; ++i) {
        TrialRec& t = s.LoadCell.Trial(i);
        t.Gain = r.number();
        t.AdjFactor = r.number();
        for (int k = 0; k < drops; ++k) {
            t.DropData(k) = r.number();
            t.RefDropData(k) = r.number();
        }
    }
    for (int i = 0; i < s.RefTrials; ++i) s.RefTrialStats(i) = {r.number(), r.number(), r.number()};
    if (s.RefTrials > 0) s.RefCal = {r.number(), r.number(), r.number()};
    for (int i = 0; i < s.RelTrials; ++i) {
        RelTrialStatsRec& st = s.RelTrialStats(i);
        st.Avg = r.number();
        st.StdDev = r.number();
        st.ChiSq = r.number();
        for (int k = 0; k < 8; ++k) {
            st.SetAvg(k) = r.number();
            st.SetStdDev(k) = r.number();
        }
    }
    // An accepted reference calibration has its interim gains.
    const bool interim = r.chance(80) || s.SensorRefCalComplete, final = r.chance(80);
    for (int j = 0; j < s.NumberOfDeflectionSensors; ++j) {
        SensorRec& sensor = s.SensorData(j);
        sensor.Serial = "S" + std::to_string(j + 1);
        sensor.InitialGain = r.between(1, 2000) / 1000.0;
        if (interim) sensor.InterimGain = j == 0 ? r.between(1, 2000) / 1000.0 : r.number();
        if (final) sensor.FinalGain = j == 0 ? std::numeric_limits<double>::quiet_NaN() : r.number();
        for (int i = 0; i < s.RefTrials; ++i) {
            TrialRec& t = sensor.RefTrial(i);
            for (int k = 0; k < drops; ++k) {
                t.DropData(k) = r.number();
                // The reference peaks are the trial's, the same for every sensor.
                t.RefDropData(k) = j == 0 ? r.number() : s.SensorData(0).RefTrial(i).RefDropData(k);
            }
            t.AdjFactor = r.number();
            t.Gain = r.number();
        }
        for (int i = 0; i < s.RelTrials; ++i) {
            RelTrialRec& t = sensor.RelTrial(i);
            t.AdjFactor = r.number();
            t.Gain = r.number();
            t.Position = static_cast<std::int16_t>(r.between(-32768, 32767));
            t.Average = r.number();
            t.StdDev = r.number();
            for (int k = 0; k < 40; ++k) t.DropData(k) = r.number();
        }
    }
}

// What a restore gives back of a saved state: the sensors' reference trials recomputed from
// their drops, the acceptance of a new load cell gain dated by the save, and the comment
// lines as the fields of their list (line 0 first, then the lines after it that are not
// empty).
std::unique_ptr<CalibState> Restored(const CalibState& saved, const plat::DateTime& saveDate) {
    auto e = std::make_unique<CalibState>(saved);
    for (FlipReadingRec* f : {&e->AccelDailyPlus1G, &e->AccelDailyMinus1G, &e->AccelDailyFlipPlus1G}) {
        f->Time = {};  // not kept
        f->Avg = 0;
    }
    if (saved.LoadCell.NewGain > 0) {
        e->LoadCell.CalibrationCenterDate = saveDate;
        e->LoadCellCalComplete = true;
    }
    const int drops = saved.NumberLoadLevels * saved.NumberDropsPerLoadLevel;
    for (int i = 0; i < saved.RefTrials; ++i)
        for (int j = 0; j < saved.NumberOfDeflectionSensors; ++j) {
            SensorRec& sensor = e->SensorData(j);
            TrialRec& t = sensor.RefTrial(i);
            double slope = t.AdjFactor, r2 = 0, se = 0;
            RegressionThroughOrigin(std::span<const double>(&t.DropData(0), t.DropData.size()),
                                    std::span<const double>(&t.RefDropData(0), t.RefDropData.size()),
                                    static_cast<std::int16_t>(drops), slope, r2, se);
            t.AdjFactor = slope;
            t.Gain = slope * sensor.InitialGain;
            t.StdErr = se;
        }
    e->CalibrationComment(CalibLimits::CommentLines) = "";
    return e;
}

// Random states, at the largest counts too, with numbers that are not finite and texts the
// file can carry, come back from a save and a restore as they were.
TEST_F(InterimCal, RandomStatesComeBackFromASaveAndARestore) {
    RandomState r(20051203);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Randomize(*saved_, r, round == 0, dir_ / "Calibrations");
        fwdPageWrites(*saved_);
        SaveInterimCal(*saved_, pages_.pages);
        skmtest::RecordingPages fakes;
        auto restored = restoring(fakes);
        const InterimRestoreResult result = RestoreInterimCal(*restored, fakes.pages);
        ASSERT_TRUE(result.ok) << result.description();
        auto expected = Restored(*saved_, {2005, 3, 5, 0, 0, 0});
        CanonicalNaN(*restored);
        CanonicalNaN(*expected);
        EXPECT_TRUE(restored->LoadCell == expected->LoadCell);
        for (int j = 0; j < 12; ++j) EXPECT_TRUE(restored->SensorData(j) == expected->SensorData(j)) << "sensor " << j + 1;
        EXPECT_TRUE(restored->RefTrialStats == expected->RefTrialStats);
        EXPECT_TRUE(restored->RefCal == expected->RefCal);
        EXPECT_TRUE(restored->RelTrialStats == expected->RelTrialStats);
        for (int k = 0; k < CalibLimits::CommentLines; ++k)
            EXPECT_EQ(restored->CalibrationComment(k), expected->CalibrationComment(k)) << "line " << k;
        EXPECT_EQ(restored->DeviceOwner, expected->DeviceOwner);
        EXPECT_TRUE(*restored == *expected);
        if (HasFailure()) break;
    }
}

// Texts the format cannot carry come back changed in a known way, and nothing after them
// moves into another field.
struct LossyText {
    const char* name;
    void (*set)(CalibState&);
    void (*check)(const CalibState&);
};
const LossyText kLossy[] = {
    {"comma_in_a_comment_line",
     [](CalibState& s) {
         s.CalibrationComment(0) = "Wind, light";
         s.CalibrationComment(1) = "Rain";
     },
     [](const CalibState& s) {
         EXPECT_EQ(s.CalibrationComment(0), "Wind; light");
         EXPECT_EQ(s.CalibrationComment(1), "Rain");
         EXPECT_EQ(s.CalibrationComment(2), "");
     }},
    {"comma_in_the_owner", [](CalibState& s) { s.DeviceOwner = "State, DOT"; },
     [](const CalibState& s) { EXPECT_EQ(s.DeviceOwner, "State, DOT"); }},
    {"line_break_in_the_owner", [](CalibState& s) { s.DeviceOwner = "State\r\nDeviceSerialNumber=forged\nDOT"; },
     [](const CalibState& s) {
         EXPECT_EQ(s.DeviceOwner, "State DeviceSerialNumber=forged DOT");
         EXPECT_EQ(s.DeviceSerialNumber, "8002-061");
     }},
    {"line_break_in_a_comment_line", [](CalibState& s) { s.CalibrationComment(1) = "a\rCurrentProcStep=99\nb"; },
     [](const CalibState& s) {
         EXPECT_EQ(s.CalibrationComment(1), "a CurrentProcStep=99 b");
         EXPECT_EQ(s.CurrentProcStep, 43);
     }},
    {"owner_longer_than_a_classic_buffer", [](CalibState& s) { s.DeviceOwner = std::string(999, 'x') + "yyyy"; },
     [](const CalibState& s) {
         EXPECT_EQ(s.DeviceOwner, std::string(999, 'x') + "yyyy");
         EXPECT_EQ(s.DeviceSerialNumber, "8002-061");
     }},
    // A folder is never cut: one deeper than a value's 999 characters comes back whole.
    {"folder_deeper_than_999",
     [](CalibState& s) {
         fs::path deep = *s.DeviceOwnerSNFolder;
         while (deep.string().size() < 1200) deep /= std::string(100, 'd');
         fs::create_directories(deep);
         s.DeviceOwnerSNDateFolder = deep;
     },
     [](const CalibState& s) {
         ASSERT_TRUE(s.DeviceOwnerSNDateFolder.has_value());
         EXPECT_GT(s.DeviceOwnerSNDateFolder->string().size(), 1200u);
         EXPECT_EQ(s.DeviceOwnerSNDateFolder->parent_path().filename(), std::string(100, 'd'));
         EXPECT_TRUE(fs::is_directory(*s.DeviceOwnerSNDateFolder));
         EXPECT_EQ(s.DeviceOwnerSNDateFolder->string().rfind(s.DeviceOwnerSNFolder->string(), 0), 0u);
     }},
    {"comment_list_longer_than_a_classic_buffer",
     [](CalibState& s) {
         s.CalibrationComment(0) = std::string(600, 'a');
         s.CalibrationComment(1) = std::string(600, 'b');
         s.CalibrationComment(2) = "c";
     },
     [](const CalibState& s) {
         EXPECT_EQ(s.CalibrationComment(0), std::string(600, 'a'));
         EXPECT_EQ(s.CalibrationComment(1), std::string(600, 'b'));
         EXPECT_EQ(s.CalibrationComment(2), "c");
     }},
    {"runs_of_blanks_and_blanks_at_the_ends",
     [](CalibState& s) {
         s.DeviceOwner = "  State   DOT ";
         s.CalibrationComment(0) = " a   b ";
     },
     [](const CalibState& s) {
         EXPECT_EQ(s.DeviceOwner, "State   DOT");
         EXPECT_EQ(s.CalibrationComment(0), " a   b ");  // a comment line comes back as typed
     }},
    {"quotes_around_the_owner", [](CalibState& s) { s.DeviceOwner = "\"State DOT\""; },
     [](const CalibState& s) { EXPECT_EQ(s.DeviceOwner, "State DOT"); }},
};
void PrintTo(const LossyText& c, std::ostream* os) { *os << c.name; }
class InterimLossyText : public InterimCal, public ::testing::WithParamInterface<LossyText> {};

TEST_P(InterimLossyText, ComesBackAsTheFormatReadsIt) {
    saved_->CalibrationComment.fill("");
    GetParam().set(*saved_);
    SaveInterimCal(*saved_, pages_.pages);
    skmtest::RecordingPages fakes;
    auto restored = restoring(fakes);
    const InterimRestoreResult result = RestoreInterimCal(*restored, fakes.pages);
    ASSERT_TRUE(result.ok) << result.description();
    GetParam().check(*restored);
    EXPECT_EQ(restored->CurrentProcStep, 43);
    EXPECT_EQ(restored->RefTrials, 2);
    EXPECT_TRUE(restored->LoadCell == expectedAfterRestore()->LoadCell);
}
INSTANTIATE_TEST_SUITE_P(Texts, InterimLossyText, ::testing::ValuesIn(kLossy),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
