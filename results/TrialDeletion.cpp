/*
 * Carries out the deletion of the flagged trials of one kind. DeleteTrials saves the interim
 * calibration and, for load cell and reference trials, copies the interim folder to a safety copy.
 * It then renumbers the trial files on disk with RenumberTrialFiles, compacts the in-memory
 * records with CompactTrials, refreshes the view and saves again. The renumbering and the
 * compaction both take their index mapping from TrialMap, which lists the surviving old indices in
 * ascending order. On any failure the folder is restored from the safety copy and the state from a
 * copy taken after the first save.
 */
#include "results/TrialDeletion.h"

#include "calibdata/InterimCal.h"
#include "fwddata/RefStats.h"
#include "platform/FileSystem.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "relative/CenterAnalysis.h"
#include "results/OutputFolder.h"

#include <algorithm>
#include <memory>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace results {

namespace {

// Fills `out` with the kind's four deletion flags read from the state and returns it; a kind
// matching no case leaves `out` as it was.
const TrialFlags& flagsOf(const calibdata::CalibState& s, TrialKind kind, TrialFlags& out) {
    for (int i = 0; i < 4; ++i) {
        switch (kind) {
        case TrialKind::LoadCell: out[i] = s.LoadCellTrialToDelete(i); break;
        case TrialKind::Reference: out[i] = s.RefTrialToDelete(i); break;
        case TrialKind::Relative: out[i] = s.RelTrialToDelete(i); break;
        }
    }
    return out;
}

// Returns a reference so that CompactTrials can write the new count straight into the state's
// field; any kind not matched by the first two cases maps to RelTrials.
std::int16_t& countOf(calibdata::CalibState& s, TrialKind kind) {
    switch (kind) {
    case TrialKind::LoadCell: return s.LoadCellRefTrials;
    case TrialKind::Reference: return s.RefTrials;
    case TrialKind::Relative: break;
    }
    return s.RelTrials;
}

// symlink_status looks at a link itself, so a dangling link still counts as present and is removed
// before a rename onto its name; an error reading the entry gives a status that exists() treats as
// absent.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Example: prefix "Reference", trial 2, level 3, drop 5 gives "Reference2-H3D5.txt"; the numbers
// are 1-based as RenumberTrialFiles passes them.
std::string dropFileName(const std::string& prefix, int trial, int h, int d) {
    return prefix + std::to_string(trial) + "-H" + std::to_string(h) + "D" + std::to_string(d) + ".txt";
}

// The regular files of the folder whose extension (after the last ".") is exactly `ext`.
std::vector<fs::path> filesWithExtension(const fs::path& folder, const std::string& ext) {
    std::vector<fs::path> found;
    std::error_code ec;
    // Any error opening or advancing the listing is thrown as a FileError for the folder; links
    // and subfolders are skipped because symlink_status does not follow links.
    fs::directory_iterator it(folder, ec), end;
    if (ec) throw plat::FileError(folder, ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) throw plat::FileError(folder, ec.message());
        if (!fs::is_regular_file(fs::symlink_status(it->path(), ec))) continue;
        const std::string name = it->path().filename().string();
        const auto dot = name.rfind('.');
        // The comparison is exact and case-sensitive, so extension "LC1" does not match a file
        // ending in ".LC12".
        if (dot != std::string::npos && name.substr(dot + 1) == ext) found.push_back(it->path());
    }
    // Sorted so that the renames and removals run in a fixed order rather than the listing's
    // order.
    std::sort(found.begin(), found.end());
    return found;
}

// Builds the text of the exclamation box. The heading comes first, then one CRLF line per detail:
// the path and description of a FileError, the path and problem of an InterimCalError, or what()
// for anything else. `after` follows a blank line when given.
void reportDeletionFailure(const std::string& what, const std::exception& e, const std::string& after) {
    std::string text = what;
    if (const auto* fe = dynamic_cast<const plat::FileError*>(&e)) {
        if (!fe->path().empty()) text += plat::kCrLf + fe->path().string();
        text += plat::kCrLf + fe->description();
    } else if (const auto* ie = dynamic_cast<const calibdata::InterimCalError*>(&e)) {
        text += plat::kCrLf + ie->path().string() + plat::kCrLf + ie->problem();
    } else {
        text += plat::kCrLf + std::string(e.what());
    }
    if (!after.empty()) text += plat::kCrLf + plat::kCrLf + after;
    plat::MsgBox(text, plat::vbOKOnly + plat::vbExclamation, "");
}

// Removes a folder and what it holds; links inside are removed, never followed.
void removeFolder(const fs::path& folder) {
    std::error_code ec;
    // remove_all reports through ec, which is rethrown as a FileError so that callers catch one
    // type; a folder that does not exist is not an error for remove_all.
    fs::remove_all(folder, ec);
    if (ec) throw plat::FileError(folder, ec.message());
}

// Puts the interim folder's top-level files back as the safety copy holds them.
void restoreFromSafetyCopy(const fs::path& safety, const fs::path& interim) {
    // Collects the names of every entry in the safety copy. A top-level regular file of the
    // interim folder whose name is not among them appeared after the copy was made, and it is
    // removed before the copy back. Subfolders of the interim folder are left alone.
    std::set<std::string> kept;
    std::error_code ec;
    for (fs::directory_iterator it(safety, ec), end; !ec && it != end; it.increment(ec))
        kept.insert(it->path().filename().string());
    if (ec) throw plat::FileError(safety, ec.message());
    std::vector<fs::path> extra;
    for (fs::directory_iterator it(interim, ec), end; !ec && it != end; it.increment(ec))
        if (fs::is_regular_file(fs::symlink_status(it->path())) && !kept.count(it->path().filename().string()))
            extra.push_back(it->path());
    if (ec) throw plat::FileError(interim, ec.message());
    for (const fs::path& p : extra) {
        fs::remove(p, ec);
        if (ec) throw plat::FileError(p, ec.message());
    }
    CopyFolderContents(safety, interim);
}

}  // namespace

// Example: flags {true, false, true, false} with oldCount 4 give removed = 2 and newCount = 2;
// only i = 1 and i = 3 pass, so map is {1, 3, -1, -1}. The loop stops once j reaches the count
// from the flags. newCount is then set to the number of indices actually placed, and a negative
// difference is clamped to 0.
std::array<int, 4> TrialMap(const TrialFlags& flags, int oldCount, int& newCount) {
    std::array<int, 4> map{-1, -1, -1, -1};
    int removed = 0;
    for (bool f : flags) removed += f ? 1 : 0;
    newCount = std::max(0, oldCount - removed);
    int j = 0;
    for (int i = 0; i < 4 && j < newCount; ++i)
        if (!flags[i]) map[j++] = i;
    newCount = j;
    return map;
}

// Example: {1, 3, 4} gives "Trials 1, 3 & 4": every number but the last is joined by ", ", and the
// last follows " & ". An empty list gives "" and a single number gives "Trial n".
std::string LoadCellDeletionList(const std::vector<int>& numbers) {
    if (numbers.empty()) return {};
    if (numbers.size() == 1) return "Trial " + std::to_string(numbers[0]);
    std::string list = "Trials ";
    for (std::size_t k = 0; k + 1 < numbers.size(); ++k) {
        if (k) list += ", ";
        list += std::to_string(numbers[k]);
    }
    return list + " & " + std::to_string(numbers.back());
}

// The key puts the trial count in the tens and the boxes in the units, with box1 weighing 2. Count
// 4 with only box1 checked gives 42, trials 3 and 4; count 3 with both boxes checked gives 33,
// trials 1 to 3. The count times ten alone means no box is set, which closes the frame. Any
// unlisted key keeps the default: an empty list, no flags and close false.
GroupChoice GroupDeletionChoice(int count, int box0, int box1) {
    GroupChoice g;
    switch (10 * count + box0 + 2 * box1) {
    case 10: case 20: case 30: case 40: g.close = true; break;
    case 11: g.list = "Trial 1"; g.flags = {true, false, false, false}; break;
    case 21: case 31: case 41: g.list = "Trials 1 & 2"; g.flags = {true, true, false, false}; break;
    case 32: g.list = "Trial 3"; g.flags = {false, false, true, false}; break;
    case 33: g.list = "Trials 1, 2, and 3"; g.flags = {true, true, true, false}; break;
    case 42: g.list = "Trials 3 & 4"; g.flags = {false, false, true, true}; break;
    case 43: g.list = "Trials 1, 2, 3 & 4"; g.flags = {true, true, true, true}; break;
    default: break;
    }
    return g;
}

// Moves each surviving record down to its new index in ascending order; since map[j] is never
// below j, each source is read before any later step overwrites it. Example: deleting trial 1 of 3
// copies index 1 to 0 and index 2 to 1. Records from the new count up are not cleared; the lowered
// count alone hides them.
void CompactTrials(calibdata::CalibState& s, TrialKind kind) {
    TrialFlags flags{};
    flagsOf(s, kind, flags);
    std::int16_t& count = countOf(s, kind);
    int newCount = 0;
    // The stored count is clamped to 0..MaxTrials so that an out-of-range value cannot index past
    // the records.
    const auto map = TrialMap(flags, std::clamp<int>(count, 0, calibdata::CalibLimits::MaxTrials), newCount);
    for (int j = 0; j < newCount; ++j) {
        const int from = map[j];
        if (from == j) continue;
        switch (kind) {
        case TrialKind::LoadCell: s.LoadCell.Trial(j) = s.LoadCell.Trial(from); break;
        case TrialKind::Reference:
            s.RefTrialStats(j) = s.RefTrialStats(from);
            for (int sn = 0; sn < calibdata::CalibLimits::MaxSensors; ++sn) {
                calibdata::TrialRec& to = s.SensorData(sn).RefTrial(j);
                const std::int16_t position = to.Position;  // the stand position stays with the number
                to = s.SensorData(sn).RefTrial(from);
                to.Position = position;
            }
            break;
        case TrialKind::Relative: {
            // Relative statistics are copied field by field: the 8 set averages and deviations,
            // then the summary fields. For each sensor the trial's fields and all 40 drops move
            // with it, and unlike the reference kind the position moves too.
            calibdata::RelTrialStatsRec& to = s.RelTrialStats(j);
            const calibdata::RelTrialStatsRec& src = s.RelTrialStats(from);
            for (int set = 0; set < 8; ++set) {
                to.SetAvg(set) = src.SetAvg(set);
                to.SetStdDev(set) = src.SetStdDev(set);
            }
            to.Avg = src.Avg;
            to.StdDev = src.StdDev;
            to.ChiSq = src.ChiSq;
            to.SSSet = src.SSSet;
            to.SSSensor = src.SSSensor;
            to.SSTotal = src.SSTotal;
            for (int sn = 0; sn < calibdata::CalibLimits::MaxSensors; ++sn) {
                calibdata::RelTrialRec& t = s.SensorData(sn).RelTrial(j);
                const calibdata::RelTrialRec& f = s.SensorData(sn).RelTrial(from);
                t.AdjFactor = f.AdjFactor;
                t.Gain = f.Gain;
                t.Position = f.Position;
                t.Average = f.Average;
                t.StdDev = f.StdDev;
                for (int k = 0; k < 40; ++k) t.DropData(k) = f.DropData(k);
            }
            break;
        }
        }
    }
    // The count is lowered only after every move. Then the reference statistics are recomputed for
    // each kept trial, or the relative final gains from the kept relative trials.
    count = static_cast<std::int16_t>(newCount);
    if (kind == TrialKind::Reference)
        for (int k = 0; k < newCount; ++k) fwddata::RefCalcStats(s, k);
    if (kind == TrialKind::Relative) RecomputeFinalGains(s);
}

// Each operation throws a FileError naming its first path when the filesystem call fails;
// DeleteTrials catches that error to roll back.
FileOps FileOps::Real() {
    FileOps ops;
    ops.rename = [](const fs::path& from, const fs::path& to) {
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) throw plat::FileError(from, ec.message());
    };
    ops.remove = [](const fs::path& p) {
        std::error_code ec;
        fs::remove(p, ec);
        if (ec) throw plat::FileError(p, ec.message());
    };
    return ops;
}

void RenumberTrialFiles(const fs::path& folder, TrialKind kind, int oldCount, const TrialFlags& flags, int levels,
                        int drops, const FileOps& ops) {
    // Relative trials have no files here, so nothing is done for them.
    if (kind == TrialKind::Relative) return;
    const std::string prefix = kind == TrialKind::LoadCell ? "LoadCell" : "Reference";
    const std::string stem = kind == TrialKind::LoadCell ? "LC" : "RF";
    oldCount = std::clamp(oldCount, 0, calibdata::CalibLimits::MaxTrials);
    int newCount = 0;
    const auto map = TrialMap(flags, oldCount, newCount);
    // Walks the old indices upward. An index below the new count takes the files of old index
    // map[i], and every index from the new count up loses its files. Going upward is required
    // because a target number is never the source of a later move. Example: deleting trial 1 of 3
    // moves 2 to 1 and 3 to 2, then removes the files of 3.
    for (int i = 0; i < oldCount; ++i) {
        if (i < newCount && map[i] != i) {
            const int from = map[i] + 1, to = i + 1;
            for (int h = 1; h <= levels; ++h)
                for (int d = 1; d <= drops; ++d) {
                    const fs::path source = folder / dropFileName(prefix, from, h, d);
                    const fs::path target = folder / dropFileName(prefix, to, h, d);
                    // The target goes first: a drop the moved trial did not record must not
                    // leave the deleted trial's drop under the new number.
                    if (present(target)) ops.remove(target);
                    if (!present(source)) continue;  // a drop that was not recorded
                    ops.rename(source, target);
                }
            // Reports keep their stem and change only the extension, so "X.RF3" becomes "X.RF2"
            // when trial 3 becomes trial 2.
            for (const fs::path& report : filesWithExtension(folder, stem + std::to_string(from))) {
                const fs::path target = folder / (report.stem().string() + "." + stem + std::to_string(to));
                if (present(target)) ops.remove(target);
                ops.rename(report, target);
            }
        } else if (i >= newCount) {
            for (int h = 1; h <= levels; ++h)
                for (int d = 1; d <= drops; ++d) {
                    const fs::path file = folder / dropFileName(prefix, i + 1, h, d);
                    if (present(file)) ops.remove(file);
                }
            for (const fs::path& report : filesWithExtension(folder, stem + std::to_string(i + 1))) ops.remove(report);
        }
    }
}

void RecomputeFinalGains(calibdata::CalibState& s) { relative::SetFinalGainsFromRelativeTrials(s); }

bool DeleteTrials(calibdata::CalibState& s, calibdata::pages::Pages& p, TrialKind kind,
                  const std::function<void()>& runView, const FileOps& ops) {
    try {
        // Saving first makes the state copied into `before` and the folder copied into the safety
        // copy match what is on disk; if this save fails, nothing has changed and false is
        // returned.
        SaveInterimCal(s, p);
    } catch (const std::exception& e) {
        reportDeletionFailure("The interim calibration could not be saved before deleting the trials:", e,
               "No trial was deleted.");
        return false;
    }
    // Everything as saved just now, to put back when a step fails.
    const auto before = std::make_unique<calibdata::CalibState>(s);
    const bool withFiles = kind != TrialKind::Relative;
    fs::path interim, safety;
    if (withFiles) {
        try {
            interim = InterimFolderPath(s);
            safety = s.ProgramFolder / kSafetyCopyName;
            // A copy left by an earlier run (or anything else in its place) is not this
            // calibration's safety copy.
            if (present(safety)) removeFolder(safety);
            CopyFolderContents(interim, safety);
        } catch (const std::exception& e) {
            // A partial safety copy is removed; an error while removing it is ignored so that the
            // copy error is the one reported.
            try {
                if (!safety.empty() && present(safety)) removeFolder(safety);
            } catch (const std::exception&) {
            }
            reportDeletionFailure("The safety copy of the interim folder could not be made:", e, "No trial was deleted.");
            return false;
        }
    }
    try {
        if (withFiles) {
            TrialFlags flags{};
            flagsOf(s, kind, flags);
            // The files are renumbered before CompactTrials because the renumbering needs the old
            // count, and the compaction overwrites that count.
            RenumberTrialFiles(interim, kind, countOf(s, kind), flags, s.NumberLoadLevels, s.NumberDropsPerLoadLevel,
                               ops);
        }
        CompactTrials(s, kind);
        // Deleting relative trials withdraws their acceptance.
        if (kind == TrialKind::Relative) s.RelCalCriteriaMet = false;
        if (runView) runView();
        SaveInterimCal(s, p);
    } catch (const std::exception& e) {
        // Rolls back in order. The files come back from the safety copy first, and the copy is
        // removed only if that restore succeeded; otherwise it is kept and named in the message.
        // The state then returns to `before` and the view is redrawn, its errors ignored so that
        // the first failure is the one reported.
        std::string after = "The calibration is as it was before the deletion.";
        if (withFiles) {
            try {
                restoreFromSafetyCopy(safety, interim);
                removeFolder(safety);
            } catch (const std::exception& restoreError) {
                after = "The interim folder could not be put back whole (" + std::string(restoreError.what()) +
                        "); its files as they were are kept in " + safety.string() + ".";
            }
        }
        s = *before;
        try {
            if (runView) runView();
        } catch (const std::exception&) {
        }
        reportDeletionFailure("The trials could not be deleted:", e, after);
        return false;
    }
    // The deletion stands even when the safety copy cannot be removed: that failure is only
    // reported, and true is still returned.
    if (withFiles) {
        try {
            removeFolder(safety);
        } catch (const std::exception& e) {
            reportDeletionFailure("The trials were deleted, but the safety copy could not be removed:", e, "");
        }
    }
    return true;
}

}  // namespace results
