// The whole calibration as an operator runs it, each run in a process of its own: the road
// straight through for seven sensors (English units, Dynatest files) and nine (metric, KUAB
// files), a run with one sensor outside the acceptance limits, and runs killed at three
// points of the road and started again on the same folders, which must end with the same
// gains and the same files as the run that went straight through.
#include "calibdata/CalibState.h"
#include "platform/Format.h"
#include "platform/qt/Colors.h"
#include "tests/endtoend/CrashHarness.h"
#include "tests/endtoend/Operator.h"
#include "tests/endtoend/Road.h"
#include "tests/support/TempDir.h"

#include <QPlainTextEdit>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// ---- Which step comes next -------------------------------------------------------------

struct NextCase {
    const char* what;
    std::function<void(calibdata::CalibState&)> restored;  // what the program restored
    bool calibrationRestored;
    bool certificatePrinted;
    const char* next;  // "" when the road is done
};

TEST(CalibrationRoad, AProgramStartedAgainGoesOnWithTheFirstStepNotDone) {
    const std::vector<NextCase> cases = {
        {"nothing stored", [](calibdata::CalibState&) {}, false, false, "beginCalibration"},
        {"a calibration just set up",
         [](calibdata::CalibState& s) { s.CurrentProcStep = calibdata::StepCode::SetupNewCalibration; }, true, false,
         "dailyAccelerometerCheck"},
        {"the flip calibration accepted",
         [](calibdata::CalibState& s) {
             s.CurrentProcedure = calibdata::ProcedureCode::FlipCalibration;
             s.CurrentProcStep = calibdata::StepCode::FlipFinished;
         },
         true, false, "triggerLevel"},
        {"the drops per level set",
         [](calibdata::CalibState& s) {
             s.CurrentProcedure = calibdata::ProcedureCode::NumberOfDrops;
             s.CurrentProcStep = calibdata::StepCode::DropsPage;
         },
         true, false, "triggerLevel"},
        {"killed in the first load cell trial",
         [](calibdata::CalibState& s) {
             s.CurrentProcedure = calibdata::ProcedureCode::LoadCell;
             s.CurrentProcStep = calibdata::StepCode::LoadCellDrops;
         },
         true, false, "loadCellCalibration"},
        {"one load cell trial accepted",
         [](calibdata::CalibState& s) {
             s.CurrentProcedure = calibdata::ProcedureCode::LoadCell;
             s.LoadCellRefTrials = 1;
         },
         true, false, "loadCellCalibration"},
        {"the load cell accepted",
         [](calibdata::CalibState& s) {
             s.LoadCellRefTrials = 2;
             s.LoadCellCalComplete = true;
         },
         true, false, "sensorCalibration"},
        {"killed in a sensor trial's FWD data step",
         [](calibdata::CalibState& s) {
             s.LoadCellRefTrials = 2;
             s.CurrentProcedure = calibdata::ProcedureCode::SensorReference;
             s.CurrentProcStep = calibdata::StepCode::SensorRefFWDData;
             s.RefTrials = 1;
         },
         true, false, "sensorCalibration"},
        {"the reference calibration accepted",
         [](calibdata::CalibState& s) {
             s.RefTrials = 2;
             s.SensorRefCalComplete = true;
         },
         true, false, "relativeCalibration"},
        {"a relative trial taken",
         [](calibdata::CalibState& s) {
             s.SensorRefCalComplete = true;
             s.RelTrials = 1;
         },
         true, false, "results"},
        {"the relative calibration accepted", [](calibdata::CalibState& s) { s.SensorRelCalComplete = true; }, true,
         false, "history"},
        {"the certificate printed", [](calibdata::CalibState& s) { s.SensorRelCalComplete = true; }, true, true, ""},
    };
    const auto road = e2e::CalibrationRoad({});
    for (const NextCase& c : cases) {
        calibdata::CalibState s;
        c.restored(s);
        const std::size_t next = e2e::FirstStepNotDone(s, {c.calibrationRestored, c.certificatePrinted});
        EXPECT_EQ(next < road.size() ? road[next].name : std::string(), c.next) << c.what;
    }
}

TEST(CalibrationRoad, EveryStepAndEachOfItsPartsBeginsAtItsOwnTime) {
    skmtest::TempDir data, fwdFiles, home;
    e2e::Operator straight(acq::stand::TypicalSettings(7), {data.path(), fwdFiles.path(), home.path()});
    e2e::Operator resumed(acq::stand::TypicalSettings(7), {data.path(), fwdFiles.path(), home.path()});

    // One run went through steps 0 to 3 and into the second part of step 4; the other
    // starts there after a restart.
    for (std::size_t i = 0; i < 4; ++i) {
        straight.beginStep(i);
        straight.clock().advance(600);
    }
    straight.beginStep(4);
    straight.clock().advance(100);
    straight.beginPart(1);
    resumed.clock().advance(5);
    resumed.beginStep(4);
    resumed.beginPart(1);
    EXPECT_EQ(straight.clock().now(), resumed.clock().now());
    EXPECT_DOUBLE_EQ(straight.clock().elapsed(), e2e::StepStartSeconds(4, 1));

    // A part that runs into the next one's time is named, not hidden by a clock going back.
    resumed.clock().advance(e2e::kPartSeconds + 1);
    EXPECT_THROW(resumed.beginPart(2), std::logic_error);
    // The whole road begins and ends within the daily check's eight hours.
    EXPECT_LT(e2e::StepStartSeconds(e2e::CalibrationRoad({}).size()), 8 * 3600.0);
}

// ---- What two runs' folders may differ in ------------------------------------------------

struct CompareCase {
    const char* what;
    std::map<std::string, std::string> a, b;  // file name -> bytes
    std::vector<std::string> differences;
};

TEST(CompareFolders, NamesEveryFileThatDiffersBeyondWhatIsAllowed) {
    e2e::AllowedDifferences allowed;
    allowed.files = {"certificate.pdf"};
    allowed.lines = {"Date & Time = "};
    allowed.unordered = {".DDX"};
    allowed.lastDigit = true;
    const std::string drop = "Sample, Volts\r\n1,  1.9934E+00,   1.0001E+00\r\n2,  1.9937E+00,   1.0002E+00\r\n";
    const std::vector<CompareCase> cases = {
        {"the same bytes", {{"d/x.txt", drop}}, {{"d/x.txt", drop}}, {}},
        {"a sample a unit off in its last digit",
         {{"x.txt", drop}},
         {{"x.txt", "Sample, Volts\r\n1,  1.9935E+00,   1.0001E+00\r\n2,  1.9937E+00,   1.0002E+00\r\n"}},
         {}},
        {"a sample off by more",
         {{"x.txt", drop}},
         {{"x.txt", "Sample, Volts\r\n1,  1.9934E+00,   1.0001E+00\r\n2,  1.9947E+00,   1.0002E+00\r\n"}},
         {"differs: x.txt at line 3: \"2,  1.9937E+00,   1.0002E+00\r\n\" against \"2,  1.9947E+00,   1.0002E+00\r\n\""}},
        {"a value of another number of words",
         {{"x.txt", "a = 1.0E+00\r\n"}},
         {{"x.txt", "a = 1.0E+00 2\r\n"}},
         {"differs: x.txt at line 1: \"a = 1.0E+00\r\n\" against \"a = 1.0E+00 2\r\n\""}},
        {"an allowed line, after blanks",
         {{"x.txt", "  Date & Time = 14-Dec-2026, 12:51:04\r\nkept\r\n"}},
         {{"x.txt", "  Date & Time = 14-Dec-2026, 12:51:05\r\nkept\r\n"}},
         {}},
        {"a line more",
         {{"x.txt", "kept\r\n"}},
         {{"x.txt", "kept\r\nmore\r\n"}},
         {"differs: x.txt at line 2: \"(end)\" against \"more\r\n\""}},
        {"lines in another order where they may be",
         {{"InterimCal.DDX", "[S]\r\na=1\r\nb=2\r\n"}},
         {{"InterimCal.DDX", "[S]\r\nb=2\r\na=1\r\n"}},
         {}},
        {"lines in another order where they may not be",
         {{"x.txt", "a=1\r\nb=2\r\n"}},
         {{"x.txt", "b=2\r\na=1\r\n"}},
         {"differs: x.txt at line 1: \"a=1\r\n\" against \"b=2\r\n\""}},
        {"files of one side only, an allowed one left out",
         {{"a.txt", "x"}, {"d/certificate.pdf", "1"}},
         {{"b.txt", "x"}},
         {"only in a: a.txt", "only in b: b.txt"}},
    };
    for (const CompareCase& c : cases) {
        SCOPED_TRACE(c.what);
        skmtest::TempDir temp;
        for (const auto& [side, files] : {std::pair{"a", &c.a}, std::pair{"b", &c.b}})
            for (const auto& [name, bytes] : *files) {
                const fs::path file = temp.path() / side / name;
                fs::create_directories(file.parent_path());
                std::ofstream(file, std::ios::binary) << bytes;
            }
        fs::create_directories(temp.path() / "a");
        fs::create_directories(temp.path() / "b");
        EXPECT_EQ(e2e::CompareFolders(temp.path() / "a", temp.path() / "b", allowed), c.differences);
    }
}

// ---- Runs in a process of their own ---------------------------------------------------------

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The recovered values of a run's result file: name -> value.
std::map<std::string, double> ReadRecovered(const fs::path& p) {
    std::map<std::string, double> values;
    std::istringstream in(ReadFile(p));
    std::string name, value;
    while (in >> name >> value) {
        double v = 0;
        std::from_chars(value.data(), value.data() + value.size(), v);
        values[name] = v;
    }
    return values;
}

// The file of a folder whose name begins with `prefix` and ends with `suffix`.
fs::path FileNamed(const fs::path& folder, const std::string& prefix, const std::string& suffix = "") {
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(suffix)) return e.path();
    }
    ADD_FAILURE() << "no file " << prefix << "..." << suffix << " in " << folder;
    return {};
}

// The files of a whole road hold the recovered gains as the program formats them: the
// FWD's new calibration data set and its history (left in the FWD's folder for its
// computer) and the certificate.
void ExpectFilesHoldTheRecoveredGains(const fs::path& run, const std::map<std::string, double>& got,
                                      const acq::stand::ModelSettings& planted) {
    auto list = [&](const char* pattern) {
        std::string gains;
        for (std::size_t j = 1; j <= planted.sensors.size(); ++j)
            gains += (j > 1 ? ", " : "") + plat::Format(got.at("Sensor" + std::to_string(j) + "FinalGain"), pattern);
        return gains;
    };
    const std::string output = ReadFile(FileNamed(run / "fwd", "DARAveibrationOutput "));
    EXPECT_NE(output.find("SensorCalibrationCenterGain = " + list("0.0000") + "\r\n"), std::string::npos) << output;
    EXPECT_NE(output.find("LoadCellCalibrationCenterGain = " + plat::Format(got.at("LoadCellNewGain"), "0.0000")),
              std::string::npos);
    const std::string history = ReadFile(FileNamed(run / "fwd", "", " History.ddx"));
    EXPECT_NE(history.rfind("SensorCalibrationCenterGain=" + list("0.0000") + "\r\n"), std::string::npos) << history;
    EXPECT_NE(history.rfind("LoadCellCalibrationCenterGain=" + plat::Format(got.at("LoadCellNewGain"), "0.00000000")),
              std::string::npos);
    // The certificate's table: each sensor's serial, and its new gain at the end of its row.
    const std::string certificate = e2e::Operator::pdfText(run / "certificate.pdf");
    for (std::size_t j = 0; j < planted.sensors.size(); ++j) {
        const std::string gain = plat::Format(got.at("Sensor" + std::to_string(j + 1) + "FinalGain"), "0.000");
        const std::size_t row = certificate.find(planted.sensors[j].serial + " ");
        ASSERT_NE(row, std::string::npos) << planted.sensors[j].serial << "\n" << certificate;
        const std::string line = certificate.substr(row, certificate.find('\n', row) - row);
        EXPECT_TRUE(line.ends_with(" " + gain)) << line;
    }
}

// The folder that the English road's straight run and its run killed on the way share when
// ctest runs them as entries of their own, the straight one first (SKM_E2E_ROAD_FOLDER, set
// by tests/endtoend/CMakeLists.txt): one fixed place, since a run's files name its folders.
// Unset, each test works in a folder of its own and the killed run makes its own straight run.
std::optional<fs::path> SharedRoadFolder() {
    const char* folder = std::getenv("SKM_E2E_ROAD_FOLDER");
    if (!folder || !*folder) return std::nullopt;
    return fs::path(folder);
}

class RoadRuns : public testing::Test {
protected:
    skmtest::TempDir temp;
    fs::path base = temp.path();
    int runs = 0;

    // Every run works in the same place, since files name their folders; a finished run's
    // folders are moved aside (keepRunAs) before the next begins.
    fs::path run() const { return base / "run"; }

    e2e::ChildJob job(const std::string& settings) {
        e2e::ChildJob j;
        j.settings = settings;
        j.data = run() / "data";
        j.fwdFiles = run() / "fwd";
        j.converterHome = run() / "converter";
        j.certificatePdf = run() / "certificate.pdf";
        for (const auto& f : {j.data, j.fwdFiles, j.converterHome}) fs::create_directories(f);
        fs::create_directories(base / "logs");
        ++runs;
        j.log = base / "logs" / (std::to_string(runs) + "-" + settings + ".log");
        j.result = base / "logs" / (std::to_string(runs) + "-" + settings + ".result");
        return j;
    }

    // Runs the child; a failure shows the end of its output.
    e2e::ChildEnd runChild(const e2e::ChildJob& j) {
        const e2e::ChildEnd end = e2e::RunChild(j);
        lastLog = ReadFile(j.log);
        if (lastLog.size() > 4000) lastLog = lastLog.substr(lastLog.size() - 4000);
        return end;
    }
    std::string lastLog;

    void keepRunAs(const std::string& name) { fs::rename(run(), base / name); }

    // The English road straight through, kept as `straight` with its result beside it
    // (straight.result); returns that result.
    fs::path englishStraight() {
        const e2e::ChildJob straight = job("english7");
        const e2e::ChildEnd end = runChild(straight);
        EXPECT_TRUE(end.exited && end.exitCode == 0) << end.describe() << "\n" << lastLog;
        if (!end.exited || end.exitCode != 0) return {};
        keepRunAs("straight");
        fs::rename(straight.result, base / "straight.result");
        return base / "straight.result";
    }

public:
    // A run killed at each of `killPoints` in turn (each time started again on its folders
    // and going on from the start page) and then to its end: its result and its folders
    // must be the straight run's (kept as `straight`).
    void killedOnTheWay(const std::string& settings, const std::vector<std::string>& killPoints,
                        const std::string& lastStep, const fs::path& straightResult,
                        const e2e::AllowedDifferences& allowed = {}) {
        bool resume = false;
        for (const std::string& at : killPoints) {
            SCOPED_TRACE("killed at " + at);
            e2e::ChildJob killed = job(settings);
            killed.killAt = at;
            killed.lastStep = lastStep;
            killed.resume = resume;
            const e2e::ChildEnd end = runChild(killed);
            ASSERT_TRUE(end.killed()) << end.describe() << "\n" << lastLog;
            EXPECT_FALSE(fs::exists(killed.result)) << "the killed run got to its end";
            resume = true;
        }
        e2e::ChildJob again = job(settings);
        again.resume = true;
        again.lastStep = lastStep;
        const e2e::ChildEnd end = runChild(again);
        ASSERT_TRUE(end.exited && end.exitCode == 0) << end.describe() << "\n" << lastLog;

        EXPECT_EQ(ReadFile(again.result), ReadFile(straightResult));
        for (const auto& d : e2e::CompareFolders(base / "straight", run(), allowed)) ADD_FAILURE() << d;
        if (allowed.files.size() && fs::exists(base / "straight" / "certificate.pdf")) {
            EXPECT_EQ(e2e::Operator::pdfText(run() / "certificate.pdf"),
                      e2e::Operator::pdfText(base / "straight" / "certificate.pdf"));
        }
        for (const auto& t : e2e::LeftoverTemporaries(run())) ADD_FAILURE() << "left over: " << t;
        keepRunAs("killed");
    }
};

// Every planted gain came back within 0.3 %: a sensor that reads gainError times the true
// deflection gets an adjustment factor of 1 / gainError, and its new gains (reference trial,
// interim and final) are its initial gain times that factor.
void ExpectPlantedGainsRecovered(const std::map<std::string, double>& got, const acq::stand::ModelSettings& planted,
                                 int refTrials, int loadCellTrials) {
    auto near = [&](const std::string& name, double expected) {
        const auto it = got.find(name);
        if (it == got.end()) return ADD_FAILURE() << name << " was not recovered";
        EXPECT_NEAR(it->second / expected, 1.0, 0.003) << name << " " << it->second << " against " << expected;
    };
    for (int t = 1; t <= loadCellTrials; ++t)
        near("LoadCellTrial" + std::to_string(t) + "AdjFactor", 1.0 / planted.loadCell.gainError);
    near("LoadCellNewGain", planted.loadCell.initialGain / planted.loadCell.gainError);
    for (std::size_t j = 0; j < planted.sensors.size(); ++j) {
        const acq::stand::PlantedSensor& p = planted.sensors[j];
        const std::string sensor = "Sensor" + std::to_string(j + 1);
        for (int t = 1; t <= refTrials; ++t) {
            near(sensor + "RefTrial" + std::to_string(t) + "AdjFactor", 1.0 / p.gainError);
            // The standard error of the slope stays within what the review accepts.
            EXPECT_LT(got.at(sensor + "RefTrial" + std::to_string(t) + "StdErr"), 0.002049) << sensor;
        }
        near(sensor + "InterimGain", p.initialGain / p.gainError);
        near(sensor + "FinalGain", p.initialGain / p.gainError);
    }
}

// The trial counts a result file holds.
int Count(const std::map<std::string, double>& got, const std::string& prefix, const std::string& suffix) {
    int n = 0;
    while (got.count(prefix + std::to_string(n + 1) + suffix)) ++n;
    return n;
}

// Where the road is killed: in the middle of a trial's drops (the second load cell trial,
// the first one saved), right after a trial was accepted and saved, and in the FWD data
// step once the FWD's file was converted, before the review's Accept.
const char* const kKillPoints[] = {"load cell trial 2: drops", "sensor trial 1: accepted", "sensor trial 2: FWD data"};

// The English road straight through recovers the planted gains into its files. With ctest it
// leaves its run in the shared folder for the run killed on the way (below), so that the two
// halves of the longest road are entries of their own.
TEST_F(RoadRuns, SevenSensorsInEnglishUnitsStraightThrough) {
    if (const auto shared = SharedRoadFolder()) {
        fs::remove_all(*shared);
        fs::create_directories(*shared);
        base = *shared;
    }
    const fs::path result = englishStraight();
    ASSERT_FALSE(result.empty());
    const auto got = ReadRecovered(result);
    const acq::stand::ModelSettings planted = e2e::RoadSettings("english7", e2e::ChildJob{}.seed);
    ExpectPlantedGainsRecovered(got, planted, Count(got, "Sensor1RefTrial", "AdjFactor"),
                                Count(got, "LoadCellTrial", "AdjFactor"));
    ExpectFilesHoldTheRecoveredGains(base / "straight", got, planted);
}

// The same road killed at three points and started again each time ends as the straight run
// did: the straight run that ctest's entry before left in the shared folder, else its own.
TEST_F(RoadRuns, SevenSensorsInEnglishUnitsKilledOnTheWayEndAsStraightThrough) {
    fs::path straightResult;
    const auto shared = SharedRoadFolder();
    if (shared && fs::is_regular_file(*shared / "straight.result") && fs::is_directory(*shared / "straight")) {
        base = *shared;
        fs::remove_all(base / "run");
        fs::remove_all(base / "killed");
        fs::remove_all(base / "logs");
        straightResult = base / "straight.result";
    } else {
        straightResult = englishStraight();
        ASSERT_FALSE(straightResult.empty());
    }

    // What honestly differs: the center configuration keeps the daily flip calibration's
    // time to the minute, so the drops a continued calibration takes name that time
    // without its seconds. The certificate's PDF holds the moment it was made (its text
    // is compared instead).
    e2e::AllowedDifferences allowed;
    allowed.lines = {"Accelerometer Daily Calibration Date and Time = "};
    allowed.files = {"certificate.pdf"};
    // The center configuration and the interim file keep numbers to 15 significant digits:
    // the accelerometer's correction after a continuation can differ in the last place, which
    // turns a sample of a drop file now and then by a unit or two in its last digit. The continued
    // calibration reads its center configuration from its own copy, whose keys stand in
    // another order in the interim file's center section. A trial taken again after a kill
    // in its drops waits a second longer for its first drop (its drop files' time).
    // The interim file (and its copies kept as the calibration's record) holds the center
    // configuration section as the center data set read last gives it: after a continuation
    // that is the calibration's own copy, with its keys grouped otherwise. Its calibration
    // values are compared through what the runs recovered.
    allowed.lastDigit = true;
    allowed.unordered = {".DDX", ".ddx"};
    allowed.files.insert(allowed.files.end(), {"InterimCal20261214.DDX", "InterimCal20261214/InterimCal.DDX",
                                               "DARAveibrationRecord 14-Dec-2026.ddx"});
    allowed.lines.push_back("Date & Time = ");
    killedOnTheWay("english7", {std::begin(kKillPoints), std::end(kKillPoints)}, "", straightResult, allowed);
}

TEST_F(RoadRuns, NineSensorsInMetricUnitsWithKUABFilesStraightThrough) {
    const e2e::ChildJob straight = job("metric9");
    const e2e::ChildEnd end = runChild(straight);
    ASSERT_TRUE(end.exited && end.exitCode == 0) << end.describe() << "\n" << lastLog;
    const auto got = ReadRecovered(straight.result);
    const acq::stand::ModelSettings planted = e2e::RoadSettings("metric9", straight.seed);
    ExpectPlantedGainsRecovered(got, planted, Count(got, "Sensor1RefTrial", "AdjFactor"),
                                Count(got, "LoadCellTrial", "AdjFactor"));
    ExpectFilesHoldTheRecoveredGains(run(), got, planted);
}

// The second, shorter run: one sensor reads 5 % low. Its final gain falls outside the
// range and moved more than 1 %: the relative calibration is not accepted, the results page
// names the sensor and marks both criteria, and nothing leads to a certificate.
TEST(OneSensorOutsideTheLimits, IsRejectedWithItsMessageAndGetsNoCertificate) {
    skmtest::TempDir data, fwdFiles, home;
    const acq::stand::ModelSettings planted = e2e::RoadSettings("outside7", 24);
    e2e::Operator op(planted, {data.path(), fwdFiles.path(), home.path()}, e2e::Operator::RoadInstruments());
    op.prepareDataFolder();
    op.startProgram();
    auto road = e2e::CalibrationRoad({data.path() / "certificate.pdf"});
    road.resize(e2e::StepIndex(road, "relativeCalibration") + 1);
    e2e::RunRoad(op, road);

    ASSERT_EQ(op.front(), "frmResults");
    const calibdata::CalibState& s = op.state();
    const std::string serial = planted.sensors[3].serial;
    const std::string rejected = "Sensor 4:(" + serial + ") failed Final Acceptance Criteria 1 and 2.";
    EXPECT_NE(s.RelCalMessage.find(rejected), std::string::npos) << s.RelCalMessage;
    const std::string shown =
        qobject_cast<QPlainTextEdit*>(op.control("frmResults", "txtRelMsg"))->toPlainText().toStdString();
    EXPECT_NE(shown.find(rejected), std::string::npos) << shown;
    EXPECT_EQ(s.FinalCriteriaStatus(3), 3);
    for (int j = 0; j < 7; ++j) {
        if (j == 3) continue;
        EXPECT_EQ(s.FinalCriteriaStatus(j), 1) << "sensor " << j + 1;
    }
    // The grid marks sensor 4's two criteria, its last two columns: the final gain range
    // failed by no other sensor, the change of 1 % by those whose gain moved more.
    auto* grid = qobject_cast<QTableWidget*>(op.control("frmResults", "grdRelCal"));
    const QColor failed = plat::basicColor(calibdata::pages::ColourLightOrange);
    const int range = grid->columnCount() - 2, change = grid->columnCount() - 1;
    int rowsSeen = 0;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem* first = grid->item(row, 0);
        const int sensor = first ? first->text().trimmed().toInt() : 0;
        if (sensor < 1 || sensor > 7) continue;
        ++rowsSeen;
        const calibdata::SensorRec& r = s.SensorData(sensor - 1);
        const bool moved = std::fabs(r.FinalGain - r.InitialGain) > 0.01 * r.InitialGain;
        EXPECT_EQ(grid->item(row, range)->background().color() == failed, sensor == 4) << "sensor " << sensor;
        EXPECT_EQ(grid->item(row, change)->background().color() == failed, moved) << "sensor " << sensor;
    }
    EXPECT_EQ(rowsSeen, 7);
    EXPECT_FALSE(s.RelCalCriteriaMet);
    EXPECT_FALSE(s.SensorRelCalComplete);
    EXPECT_FALSE(s.CertificationComplete);
    EXPECT_FALSE(op.control("frmResults", "cmdReviewSensors")->isVisible() &&
                 plat::backColor(op.control("frmResults", "cmdReviewSensors")) == calibdata::pages::ColourLightCyan);
    EXPECT_FALSE(fs::exists(data.path() / "certificate.pdf"));
    for (const auto& box : op.boxes().unexpected) ADD_FAILURE() << "unexpected box: " << box.text;
}

TEST_F(RoadRuns, AProgramKilledInItsOwnProcessIsStartedAgainOnTheSameFolders) {
    // The harness itself, on the part of the road every run has: the program's start.
    e2e::ChildJob straight = job("english7");
    straight.lastStep = e2e::kNoStep;
    const e2e::ChildEnd end = runChild(straight);
    ASSERT_TRUE(end.exited && end.exitCode == 0) << end.describe() << "\n" << lastLog;
    EXPECT_TRUE(fs::exists(straight.result));
    keepRunAs("straight");

    killedOnTheWay("english7", {"program started"}, e2e::kNoStep, straight.result);
}

}  // namespace
