#pragma once
// File-system helpers: atomic whole-file writes and case-insensitive look-up of names.
#include "platform/DateTime.h"

#include <ctime>
#include <filesystem>
#include <functional>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plat {

// A failure to read or write a file; what() names the path and the system's description.
class FileError : public std::runtime_error {
public:
    FileError(const std::filesystem::path& path, const std::string& description);
    ~FileError() override;  // out of line: the virtual table and type emitted once
    const std::filesystem::path& path() const { return path_; }
    const std::string& description() const { return description_; }

private:
    std::filesystem::path path_;
    std::string description_;
};

// A moment as the local calendar date and time of day.
DateTime LocalDateTime(std::time_t t);
// The local date and time of a file's last change. Throws FileError naming the path.
DateTime FileLastChange(const std::filesystem::path& path);

// Writes `bytes` to a temporary file in the target's folder, flushes it to disk and
// renames it over `path`. On failure throws FileError and leaves any old file intact.
// A link is followed: the file it names is replaced and the link kept. Only a regular file
// is ever replaced: a folder, a named pipe, a device or a socket in the target's place is
// refused before anything is written, and so is a file marked read-only (no write
// permission for its owner), whoever runs the program. Temporary files that earlier
// writes into the folder left behind when their program was killed are removed.
void writeFileAtomic(const std::filesystem::path& path, std::string_view bytes);
// The same with the bytes made piece by piece, so that a large text need not be held whole:
// `produce` is called once with a function that writes the next piece. An exception from
// `produce` (or a failed write, FileError) removes the temporary file and passes on; the old
// file stays intact.
using FilePieceWriter = std::function<void(std::string_view)>;
void writeFileAtomicPieces(const std::filesystem::path& path, const std::function<void(const FilePieceWriter&)>& produce);

// Makes a write beyond the process's file-size limit (ulimit -f) fail with its error
// ("File too large"), reported and cleaned up like a full disk, instead of ending the process
// by its signal with nothing said and a temporary file left behind. Each program calls it
// first thing in main.
void ignoreFileSizeSignal();

// True when an st_mode marks a file read-only: its owner may not write it. Writers refuse
// such a file even when the system would let them (as root).
bool isReadOnlyMode(unsigned int mode);

// True for the name of a temporary file of writeFileAtomic (".NAME.tmp-" and the writer's
// process id and suffix). Folder copies leave such files out.
bool isTemporaryName(std::string_view name);
// Removes the temporaries in `folder` whose writer is gone (its process no longer runs);
// a temporary of a running process is a write in progress and stays. Returns how many
// were removed; a folder that cannot be read removes none.
std::size_t removeStaleTemporaries(const std::filesystem::path& folder);

// What kind of entry an st_mode names: "a regular file", "a folder", "a named pipe",
// "a character device", "a block device", "a socket".
std::string fileKindText(unsigned int mode);
// The description of a refusal to read or replace what is not a regular file, from the
// st_mode of the entry (after following links): "not a regular file but a named pipe".
std::string notRegularFileText(unsigned int mode);

// Gives a file a new name, replacing what holds that name, under the rules of the atomic
// write: only a regular file is moved or replaced, and neither one marked read-only (the
// file stays where and as it is). Throws FileError naming the refused path.
void renameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies a file atomically (the copy appears whole or not at all). Throws FileError. The bytes
// go inside the kernel where the file systems allow it, else a piece at a time: never the whole
// file in memory.
void copyFileAtomic(const std::filesystem::path& from, const std::filesystem::path& to);

// The existing entry of `folder` whose name equals `name` without regard to ASCII case
// (an exact match preferred), or nullopt.
std::optional<std::filesystem::path> findNoCase(const std::filesystem::path& folder, std::string_view name);

// `folder / name` when no entry of that name exists in any case; else the existing entry.
// Writers use it so that "cvt.DDX" and "cvt.ddx" stay one file.
std::filesystem::path resolveNoCase(const std::filesystem::path& folder, std::string_view name);

// A path resolved component by component without regard to case where the exact one is missing.
std::filesystem::path resolvePathNoCase(const std::filesystem::path& path);

}  // namespace plat
