#include "platform/FileSystem.h"

#include "platform/CharClass.h"
#include "platform/Text1252.h"

#include <atomic>
#include <chrono>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <random>

#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace plat {

DateTime LocalDateTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    return d;
}

DateTime FileLastChange(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_time_type stamp = std::filesystem::last_write_time(path, ec);
    if (ec) throw FileError(path, ec.message());
    const auto sys = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(stamp));
    return LocalDateTime(std::chrono::system_clock::to_time_t(sys));
}


FileError::~FileError() = default;

FileError::FileError(const fs::path& path, const std::string& description)
    : std::runtime_error(path.string() + ": " + description), path_(path), description_(description) {}

namespace {

std::string errnoText(int err) { return std::strerror(err); }

// Follows a symbolic link at `path`, so that writing replaces the file the link names and
// keeps the link itself.
fs::path followLinks(const fs::path& path) {
    fs::path p = path;
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        fs::path target = fs::read_symlink(p, ec);
        if (ec) return p;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p;
}

std::string uniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    static const unsigned salt = std::random_device{}();
    return std::to_string(::getpid()) + "-" + std::to_string(salt) + "-" + std::to_string(counter++);
}

// The name of a temporary file of a write of `name`: ".NAME.tmp-" and `suffix` (the writing
// process's id and numbers of its own). A name near the system's limit is shortened in the
// temporary (at a whole UTF-8 character), so that every name that may exist can be written.
std::string temporaryName(const std::string& name, const std::string& suffix) {
    constexpr std::size_t kNameMax = NAME_MAX;
    const std::size_t fixed = 1 + 5 + suffix.size();
    std::size_t keep = name.size();
    if (fixed + keep > kNameMax) {
        keep = kNameMax > fixed + 1 ? kNameMax - fixed : 1;
        while (keep > 1 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    }
    return "." + name.substr(0, keep) + ".tmp-" + suffix;
}

// The writer's process id of a temporary named as writeFileAtomic names them
// (".NAME.tmp-PID-SALT-COUNTER", all three numbers decimal), or 0 for any other name.
long temporaryWriter(std::string_view entry) {
    if (entry.size() < 2 || entry.front() != '.') return 0;
    const std::size_t at = entry.rfind(".tmp-");
    if (at == std::string_view::npos || at < 2) return 0;
    const std::string_view rest = entry.substr(at + 5);
    const std::size_t d1 = rest.find('-');
    if (d1 == std::string_view::npos) return 0;
    const std::size_t d2 = rest.find('-', d1 + 1);
    if (d2 == std::string_view::npos) return 0;
    const std::string_view pid = rest.substr(0, d1), salt = rest.substr(d1 + 1, d2 - d1 - 1),
                           counter = rest.substr(d2 + 1);
    if (!allDigits(pid) || !allDigits(salt) || !allDigits(counter) || pid.size() > 9) return 0;
    long value = 0;
    std::from_chars(pid.data(), pid.data() + pid.size(), value);
    return value;
}

// A temporary whose writer is gone: the process that named it no longer exists (killed
// between creating and renaming it). A temporary of a process that still runs (this one
// included) may be a write in progress and is left alone.
bool writerIsGone(long pid) {
    if (pid <= 0) return false;
    if (pid == static_cast<long>(::getpid())) return false;
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

void ignoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

bool isTemporaryName(std::string_view name) { return temporaryWriter(name) > 0; }

bool isReadOnlyMode(unsigned int mode) { return (mode & S_IWUSR) == 0; }

std::size_t removeStaleTemporaries(const fs::path& folder) {
    std::size_t removed = 0;
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return 0;
    while (const dirent* e = ::readdir(d)) {
        if (!writerIsGone(temporaryWriter(e->d_name))) continue;
        // Only files: a folder of that name is not ours.
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlinkat(::dirfd(d), e->d_name, 0) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

namespace {

// Throws FileError naming `path` unless what it holds (st_mode after following links) may be
// replaced: only a regular file is. A folder would be lost (refused with the classic
// description); renaming over a device or a named pipe would put a plain file in its place,
// and as root that could be any device of the machine. A file marked read-only stays,
// whoever runs the program: root may write anything, but the mark is the operator's word
// that the file is not to be replaced.
void refuseUnreplaceable(const fs::path& path, unsigned int mode) {
    if (S_ISDIR(mode)) throw FileError(path, errnoText(EISDIR));
    if (!S_ISREG(mode)) throw FileError(path, notRegularFileText(mode));
    if (isReadOnlyMode(mode)) throw FileError(path, errnoText(EACCES));
}

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void writeFileAtomic(const fs::path& requested, std::string_view bytes) {
    writeFileAtomicPieces(requested, [bytes](const FilePieceWriter& write) { write(bytes); });
}

namespace {

// The atomic write itself: `fill` writes the content into the open temporary file (throwing
// FileError on a failure); the temporary then replaces the file.
void writeFileAtomicThrough(const fs::path& requested, const std::function<void(int fd)>& fill) {
    if (requested.empty() || !requested.has_filename()) throw FileError(requested, "Not a file name");
    const fs::path path = followLinks(requested);
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();

    // Only a regular file not marked read-only is replaced.
    mode_t mode = 0666;
    struct stat old {};
    const bool hadOld = ::stat(path.c_str(), &old) == 0;
    if (hadOld) {
        refuseUnreplaceable(requested, old.st_mode);
        mode = old.st_mode & 07777;
    }
    removeStaleTemporaries(folder);

    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / temporaryName(path.filename().string(), uniqueSuffix());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, hadOld ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) throw FileError(requested, errnoText(errno));

    auto fail = [&](int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        throw FileError(requested, errnoText(err));
    };

    try {
        fill(fd);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (hadOld && ::fchmod(fd, mode) != 0) {
        // Not being allowed to copy the mode is no reason to fail the write.
    }
    if (::fsync(fd) != 0) fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) fail(errno);

    // Make the new directory entry durable. Some file systems cannot sync a folder; the
    // file itself is already in place, so that is not a failure of the write.
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
}

// Copies the rest of `from` (named `fromPath` in errors) into `to` inside the kernel where the
// file systems allow it, else through one buffer.
void copyDescriptor(int from, const fs::path& fromPath, int to, const fs::path& toPath) {
    for (;;) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, std::size_t{1} << 30, 0);
        if (n > 0) continue;
        if (n == 0) return;
        if (errno == EINTR) continue;
        // Not offered between these two files (other file systems, an older kernel): copy
        // what is left through a buffer.
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM) break;
        throw FileError(errno == EBADF || errno == EIO ? fromPath : toPath, errnoText(errno));
    }
    readFilePieces(from, fromPath, [&](std::string_view piece) {
        if (!writeAll(to, piece)) throw FileError(toPath, errnoText(errno));
    });
}

}  // namespace

void writeFileAtomicPieces(const fs::path& requested, const std::function<void(const FilePieceWriter&)>& produce) {
    writeFileAtomicThrough(requested, [&](int fd) {
        produce([&](std::string_view piece) {
            if (!writeAll(fd, piece)) throw FileError(requested, errnoText(errno));
        });
    });
}

std::string fileKindText(unsigned int mode) {
    return S_ISREG(mode)    ? "a regular file"
           : S_ISDIR(mode)  ? "a folder"
           : S_ISFIFO(mode) ? "a named pipe"
           : S_ISCHR(mode)  ? "a character device"
           : S_ISBLK(mode)  ? "a block device"
           : S_ISSOCK(mode) ? "a socket"
                            : "a special file";
}

std::string notRegularFileText(unsigned int mode) { return "not a regular file but " + fileKindText(mode); }

void renameFile(const fs::path& from, const fs::path& to) {
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) throw FileError(from, errnoText(errno));
    if (!S_ISREG(st.st_mode)) throw FileError(from, notRegularFileText(st.st_mode));
    if (isReadOnlyMode(st.st_mode)) throw FileError(from, errnoText(EACCES));
    if (::stat(to.c_str(), &st) == 0) refuseUnreplaceable(to, st.st_mode);
    if (::rename(from.c_str(), to.c_str()) != 0) throw FileError(to, errnoText(errno));
}

void copyFileAtomic(const fs::path& from, const fs::path& to) {
    // The source is opened first, so that a source that cannot be read is told before the
    // target's folder is touched; it is then copied by the kernel, or a piece at a time (a
    // folder of drop files is archived without holding each whole file in memory).
    const int fd = openRegularFile(from);
    try {
        writeFileAtomicThrough(to, [&](int out) { copyDescriptor(fd, from, out, to); });
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

std::optional<fs::path> findNoCase(const fs::path& folder, std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return std::nullopt;
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    std::error_code ec;
    const fs::path exact = folder / std::string(name);
    if (fs::exists(fs::symlink_status(exact, ec))) return exact;
    std::optional<std::string> best;
    fs::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        // Several spellings may exist; take the smallest so the choice does not depend on
        // the order the folder lists its entries in.
        if (equalsNoCase(entry, name) && (!best || entry < *best)) best = entry;
    }
    if (!best) return std::nullopt;
    return folder / *best;
}

fs::path resolveNoCase(const fs::path& folder, std::string_view name) {
    if (auto found = findNoCase(folder, name)) return *found;
    return folder / std::string(name);
}

fs::path resolvePathNoCase(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) return path;
    fs::path result;
    bool matching = true;  // once a component is missing, the rest is taken as given
    for (const auto& part : path) {
        const std::string s = part.string();
        if (result.empty() && (part == path.root_path() || part == path.root_name() || part == path.root_directory())) {
            result /= part;
            continue;
        }
        if (!matching || s.empty() || s == "." || s == "..") {
            result /= part;
            continue;
        }
        if (auto found = findNoCase(result, s)) {
            result = *found;
        } else {
            matching = false;
            result /= part;
        }
    }
    return result;
}

}  // namespace plat
