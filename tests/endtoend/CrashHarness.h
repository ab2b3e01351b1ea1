#pragma once
// Runs the road in a separate process, so that the program can be killed as a power cut or
// the operating system would kill it, and started again on the same data folder.
//
// The test program starts itself again (/proc/self/exe) with a filter that names only the
// child test (RoadChild.RunsTheRoadTheParentNames) and environment variables that describe
// the job: the folders, the model's settings and seed, where to kill the program and where
// to write what it recovered. The child runs the road through e2e::Operator; at the named
// checkpoint it raises SIGKILL on itself, so nothing of the program gets to clean up.
#include "acquisition/ModelFWD.h"
#include "tests/support/SimulatedTime.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

class Operator;

// The model FWDs the road is run with, by a name the child is given.
//   "english7": 7 sensors, Dynatest F25 files, English units
//   "metric9":  9 sensors, KUAB files, metric units
//   "outside7": as "english7" with one sensor's gain error outside the acceptance limits
acq::stand::ModelSettings RoadSettings(const std::string& name, std::uint64_t seed);

inline constexpr const char* kNoStep = "none";
inline constexpr const char* kSnapshotResult = "recovered.txt";

struct ChildJob {
    std::string settings = "english7";
    std::uint64_t seed = 24;
    std::filesystem::path data, fwdFiles, converterHome;
    std::filesystem::path certificatePdf;
    std::filesystem::path result;  // what the run recovered (WriteRecovered)
    std::filesystem::path log;     // the child's output
    // "" runs to the end; "name" kills the program at the first checkpoint of that name,
    // "name#n" at its n-th (from 1).
    std::string killAt;
    bool resume = false;  // the program is started again on a run's folders: go on from the start page
    // At the first checkpoint of this name the child copies `runFolder` (the folder that
    // holds the run's folders) to `snapshot`, with what was recovered so far as the file
    // kSnapshotResult beside it, and goes on: a straight run gives the state a shorter run
    // killed on the way must reach.
    std::string snapshotAt;
    std::filesystem::path runFolder, snapshot;
    // Runs only the steps up to this one (the road's name; "" the whole road, kNoStep none:
    // the program only starts, passes the checkpoint "program started" and ends).
    std::string lastStep;
};

// The child's job from its environment; nullopt in a process the harness did not start.
std::optional<ChildJob> ChildJobFromEnvironment();

// How a child ended.
struct ChildEnd {
    bool exited = false;
    int exitCode = -1;
    int signal = 0;  // the signal that ended it, when it did not exit
    bool killed() const;  // ended by SIGKILL
    std::string describe() const;
};

// Starts the child with the job and waits until it ends (no time limit: a child that hangs
// is the test runner's to stop). Its output goes to job.log.
ChildEnd RunChild(const ChildJob& job);

// The child's side: runs the job through a fresh operator (checks the run from the test).
// Kills the process at the job's checkpoint.
void RunChildJob(const ChildJob& job);

// What the run recovered, one "name value" line each, the value to 15 significant digits
// (what the program's files keep of a number, so a continued run agrees with a straight one):
// the load cell's trials and new gain, every sensor's reference and relative trials and its
// interim and final gains. Written atomically.
std::string RecoveredText(const calibdata::CalibState& state);
void WriteRecovered(const calibdata::CalibState& state, const std::filesystem::path& path);

// Every regular file under a folder: its path relative to the folder -> its path.
std::map<std::string, std::filesystem::path> FolderFiles(const std::filesystem::path& folder);
// Names of the files of a folder tree left by a write that did not finish (the temporaries
// of atomic writes: ".NAME.tmp-...").
std::vector<std::string> LeftoverTemporaries(const std::filesystem::path& folder);

// What may honestly differ between two runs' files: whole files by name (relative path, or
// its last components),
// and lines that begin with one of `lines` (after leading blanks).
struct AllowedDifferences {
    std::vector<std::string> files;
    std::vector<std::string> lines;
    // Files (by name ending) whose lines may stand in another order (INI-style sections).
    std::vector<std::string> unordered;
    // Numbers printed in exponent form ("1.6017E-03") may differ by a few units in their
    // last digit.
    bool lastDigit = false;
};

// The differences between two folders' files, one line each ("only in A: x", "differs: y
// at byte n"), leaving out what `allowed` names.
std::vector<std::string> CompareFolders(const std::filesystem::path& a, const std::filesystem::path& b,
                                        const AllowedDifferences& allowed = {});

}  // namespace e2e
