#pragma once
// An ordinary user for the writes of one scope. Permission bits do not bind root, so a test
// of what a folder without write permission does to a write would prove nothing when the
// tests run as root (as they do in CI). While an `Unprivileged` lives, a process run by root
// acts as uid/gid 65534 (nobody/nogroup) without supplementary groups, and owns the given
// folder and the files named; the permissions then bind it as they bind any user who owns
// them. The destructor gives root its identity back before anything else, and then the
// folder and files their owners. For a process that is not root it does nothing at all: the
// test runs as that user, who owns the folder already.
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <grp.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace skmtest {

class Unprivileged {
public:
    static constexpr uid_t kUid = 65534;
    static constexpr gid_t kGid = 65534;

    explicit Unprivileged(const std::filesystem::path& folder, std::initializer_list<std::filesystem::path> files = {}) {
        if (::geteuid() != 0) return;
        try {
            // The folder must be reachable for the user: every folder above it must let
            // others pass (a temporary folder under a private one, such as a TMPDIR of mode
            // 0700, would refuse the user for another reason than the one under test).
            for (std::filesystem::path up = folder.parent_path(); !up.empty(); up = up.parent_path()) {
                struct stat st {};
                if (::stat(up.c_str(), &st) != 0) fail("stat", up);
                if ((st.st_mode & S_IXOTH) == 0) {
                    if (::chmod(up.c_str(), (st.st_mode & 07777) | S_IXOTH) != 0) fail("chmod", up);
                    opened_.push_back({up, st.st_mode & 07777});
                }
                if (up == up.root_path()) break;
            }
            handOver(folder);
            for (const auto& f : files) handOver(f);

            dumpable_ = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
            savedGid_ = ::getegid();
            const int n = ::getgroups(0, nullptr);
            if (n < 0) fail("getgroups", {});
            groups_.resize(static_cast<std::size_t>(n));
            if (n > 0 && ::getgroups(n, groups_.data()) != n) fail("getgroups", {});
            switched_ = true;  // from here on, restore() undoes whatever of the switch was done
            if (::setgroups(0, nullptr) != 0) fail("setgroups", {});
            if (::setegid(kGid) != 0) fail("setegid", {});
            if (::seteuid(kUid) != 0) fail("seteuid", {});

            struct stat st {};
            if (::stat(folder.c_str(), &st) != 0) fail("stat as uid 65534", folder);
        } catch (...) {
            restore();
            throw;
        }
    }

    ~Unprivileged() { restore(); }

    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    // Gives the process back root's identity, and the folder and files their owners and the
    // folders above them their modes. Safe to call more than once. A process that cannot
    // become root again would run every later test as the wrong user, so it stops here.
    void restore() noexcept {
        if (switched_) {
            switched_ = false;
            if (::seteuid(0) != 0 || ::setegid(savedGid_) != 0 ||
                ::setgroups(groups_.size(), groups_.data()) != 0) {
                std::fprintf(stderr, "Unprivileged: cannot take back root's identity: %s\n", std::strerror(errno));
                std::abort();
            }
            // Leaving root made the process undumpable; the leak checker at exit needs it
            // as it was.
            if (dumpable_ >= 0) ::prctl(PR_SET_DUMPABLE, dumpable_, 0, 0, 0);
        }
        for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) (void)::lchown(it->path.c_str(), it->uid, it->gid);
        owned_.clear();
        for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) (void)::chmod(it->path.c_str(), it->mode);
        opened_.clear();
    }

    // True when the process acts as the ordinary user (it ran as root).
    bool active() const { return switched_; }

private:
    struct Owned {
        std::filesystem::path path;
        uid_t uid;
        gid_t gid;
    };
    struct Opened {
        std::filesystem::path path;
        mode_t mode;
    };

    void handOver(const std::filesystem::path& p) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) fail("lstat", p);
        if (::lchown(p.c_str(), kUid, kGid) != 0) fail("lchown", p);
        owned_.push_back({p, st.st_uid, st.st_gid});
    }

    [[noreturn]] static void fail(const char* what, const std::filesystem::path& p) {
        const int err = errno;
        std::string message = std::string("Unprivileged: ") + what;
        if (!p.empty()) message += " " + p.string();
        throw std::runtime_error(message + ": " + std::strerror(err));
    }

    bool switched_ = false;
    int dumpable_ = -1;
    gid_t savedGid_ = 0;
    std::vector<gid_t> groups_;
    std::vector<Owned> owned_;
    std::vector<Opened> opened_;
};

}  // namespace skmtest
