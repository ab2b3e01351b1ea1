// Every writer of keys into a file that is already there (the center page, the FWD page, the
// drop setup values, the save's header into the center configuration, the update of the
// FWD's calibration history), writing into a file that gives a key it writes twice with one
// value (on the next line, in another case of its name, in its section given again): the file
// then reads back whole through the program's own reader of it, with the value written.
#include "calibdata/CalibState.h"
#include "calibdata/CenterConfig.h"
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "drops/SetupValues.h"
#include "platform/FakeSeams.h"
#include "platform/FileSystem.h"
#include "results/History.h"
#include "setup/CenterConfigRead.h"
#include "setup/CenterPage.h"
#include "setup/FWDInfo.h"
#include "tests/results/CertificateState.h"
#include "tests/support/CaseRows.h"
#include "tests/support/CenterConfigText.h"
#include "tests/support/KeyGivenAgain.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kCenter(calibdata::centercfg::kCenterSection);
constexpr const char* kInterimBase = "InterimCal20050305";

struct Writing {
    plat::ScopedFakeSeams seams;
    skmtest::TempDir dir;
    std::unique_ptr<calibdata::CalibState> state = skmtest::finishedCalibration(dir.path());

    Writing() {
        seams.clock.current = {2005, 3, 5, 14, 30, 0};
        state->InterimBaseName = kInterimBase;
        fs::create_directories(dir.path() / kInterimBase);
    }
    fs::path interimCopy() const { return dir.path() / kInterimBase / calibdata::centercfg::kFileName; }
};

// A center configuration as the program reads it: checked whole, then the key's value.
std::string centerValue(const fs::path& file, const std::string& section, const std::string& key) {
    return setup::CheckedCenterConfig::Read(file.string(), false).source().get(section, key);
}

struct KeyWriter {
    const char* name;
    // The file written into, its text before the write, the keys of it given twice in turn.
    fs::path (*file)(Writing&);
    std::string (*text)(Writing&);
    std::vector<std::pair<std::string, std::string>> (*keys)();
    // Writes into the file.
    void (*write)(Writing&);
    // The file as the program reads it: the value of [section] key, the file read whole.
    std::string (*read)(Writing&, const std::string& section, const std::string& key);
    // The value written: as the program reads it from the file written into without a key
    // given twice.
    std::string (*written)(Writing&, const std::string& section, const std::string& key);
};

std::string interimCopyText(Writing&) {
    return skmtest::CenterConfigText() + "[Device Information]\r\nLoadCellSerialNumber=LC-1\r\n";
}
std::string interimCopyValue(Writing& w, const std::string& section, const std::string& key) {
    return centerValue(w.interimCopy(), section, key);
}

// The history of one calibration before this one, this FWD's.
std::string historyText(Writing& w) {
    return "[Device Information]\r\nDeviceDesignationName = FWD-A\r\nDeviceModelNumber = 8000\r\n"
           "DeviceSerialNumber = 8012-345\r\n[Operations Information]\r\nFileName = " +
           (w.dir.path() / "History.ddx").string() +
           "\r\n[Device Calibration]\r\nNumberCalibrations = 1\r\n[Device Calibration_1]\r\n"
           "LoadCellCalibrationCenterDate = 01-Mar-2002\r\nLoadCellCalibrationCenterGain = 1.001\r\n";
}

const KeyWriter kWriters[] = {
    {"the center page", [](Writing& w) { return w.interimCopy(); }, interimCopyText,
     [] { return std::vector<std::pair<std::string, std::string>>{{kCenter, "CalibrationCenter"}}; },
     [](Writing& w) { setup::TakeCenterText(*w.state, setup::CenterText::Name, "Kell Yard"); }, interimCopyValue,
     [](Writing&, const std::string&, const std::string&) { return std::string("Kell Yard"); }},
    {"the FWD page", [](Writing& w) { return w.interimCopy(); }, interimCopyText,
     [] { return std::vector<std::pair<std::string, std::string>>{{"Device Information", "LoadCellSerialNumber"}}; },
     [](Writing& w) { setup::WriteInterimKey(*w.state, "Device Information", "LoadCellSerialNumber", "LC-89"); },
     interimCopyValue, [](Writing&, const std::string&, const std::string&) { return std::string("LC-89"); }},
    {"the drop setup values", [](Writing& w) { return w.interimCopy(); }, interimCopyText,
     [] { return std::vector<std::pair<std::string, std::string>>{{kCenter, "AccelSensitivity"}}; },
     [](Writing& w) {
         w.state->AccelSensitivity = 0.25;
         drops::WriteAccelSensitivityKey(*w.state);
     },
     interimCopyValue, [](Writing&, const std::string&, const std::string&) { return std::string("0.25"); }},
    // Every key of the center configuration, each given twice in turn: the header writes them all.
    {"the save's header", [](Writing& w) { return w.dir.path() / calibdata::centercfg::kFileName; },
     [](Writing&) { return skmtest::CenterConfigText(); },
     [] {
         std::vector<std::pair<std::string, std::string>> keys;
         const plat::IniFile ini = plat::IniFile::parse(skmtest::CenterConfigText());
         for (const std::string& section : ini.sections())
             for (const std::string& key : ini.keys(section)) keys.emplace_back(section, key);
         return keys;
     },
     [](Writing& w) {
         // The state of the configuration as the program took it, with a center of its own
         // (read with no interim folder, where the reading would rewrite its copy).
         const fs::path taken = w.dir.path() / "taken" / calibdata::centercfg::kFileName;
         w.state->InterimBaseName = "no interim folder";
         fs::create_directories(taken.parent_path());
         skmtest::writeBytes(taken, skmtest::CenterConfigText());
         calibdata::PDDXFile pdx;
         setup::ReadCenterConfigFile(*w.state, pdx, taken.string(), plat::Now());
         w.state->InterimBaseName = kInterimBase;
         w.state->CalibrationCenter = "Kell Yard";
         calibdata::WritePDDXHeader(*w.state, w.dir.path() / calibdata::centercfg::kFileName);
     },
     [](Writing& w, const std::string& section, const std::string& key) {
         return centerValue(w.dir.path() / calibdata::centercfg::kFileName, section, key);
     },
     [](Writing& w, const std::string& section, const std::string& key) {
         const fs::path anew = w.dir.path() / calibdata::centercfg::kFileName;
         skmtest::writeBytes(anew, skmtest::CenterConfigText());
         calibdata::WritePDDXHeader(*w.state, anew);
         return centerValue(anew, section, key);
     }},
    {"the history update", [](Writing& w) { return w.dir.path() / "History.ddx"; }, historyText,
     [] { return std::vector<std::pair<std::string, std::string>>{{"Device Calibration", "NumberCalibrations"}}; },
     [](Writing& w) {
         w.state->LoadCellAcceptedDate = {2005, 3, 4, 0, 0, 0};
         w.state->NewSensorCalibrationCenterDate = "03-Mar-2005";
         results::FWDHistory page;
         page.ReadPDDXHistory(*w.state, (w.dir.path() / "History.ddx").string());
         page.Update(*w.state);
     },
     [](Writing& w, const std::string&, const std::string&) {
         results::FWDHistory page;
         page.ReadPDDXHistory(*w.state, (w.dir.path() / "History.ddx").string());
         return std::to_string(w.state->NumberCalibrations) + " calibrations, " + std::to_string(page.grid().cols - 1) +
                " shown";
     },
     [](Writing&, const std::string&, const std::string&) { return std::string("2 calibrations, 2 shown"); }},
};

// A writer of many keys takes each key in one of the forms in turn, so that every key and every
// form is written and the test stays quick.
using KeyWritersIntoAKeyGivenTwice = skmtest::Rows;
TEST_P(KeyWritersIntoAKeyGivenTwice, TheFileReadsBackWholeWithTheValueWritten) {
    const KeyWriter& c = skmtest::caseOf<KeyWriter>();
    const auto keys = c.keys();
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const auto& [section, key] = keys[k];
        Writing w;
        const std::vector<skmtest::KeyGivenAgain> forms = skmtest::KeyGivenAgainWithItsValue(c.text(w), section, key);
        std::vector<std::pair<const skmtest::KeyGivenAgain*, std::string>> read;
        for (std::size_t f = 0; f < forms.size(); ++f) {
            if (keys.size() > 1 && f != k % forms.size()) continue;
            const skmtest::KeyGivenAgain& v = forms[f];
            SCOPED_TRACE("[" + section + "] " + v.what);
            skmtest::writeBytes(c.file(w), v.text);
            try {
                c.write(w);
                EXPECT_TRUE(w.seams.box.asked.empty()) << w.seams.box.asked[0].text;
                read.emplace_back(&v, c.read(w, section, key));
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            w.seams.box.asked.clear();
        }
        const std::string written = c.written(w, section, key);
        for (const auto& [v, value] : read) EXPECT_EQ(value, written) << "[" << section << "] " << v->what;
    }
}
INSTANTIATE_TEST_SUITE_P(Writers, KeyWritersIntoAKeyGivenTwice, skmtest::rowsOf(kWriters));

}  // namespace
