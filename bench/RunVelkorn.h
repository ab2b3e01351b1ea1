#pragma once
// Runs the Velkorn program once with one argument, without a display and with its own
// settings folder, as the calibration program starts it; the time from start to exit and
// the program's own processor time (user and system) and its peak memory.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <vector>

#include <unistd.h>

#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace bench {

struct VelkornRun {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;
    double peakBytes = 0;  // the most memory the process held at once (its peak resident set)
};

class VelkornStarter {
public:
    explicit VelkornStarter(const std::filesystem::path& home) {
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("DISPLAY=", 0) != 0 && v.rfind("WAYLAND_DISPLAY=", 0) != 0 && v.rfind("VELKORN_HOME=", 0) != 0)
                env_.push_back(v);
        }
        env_.push_back("VELKORN_HOME=" + home.string());
        for (std::string& v : env_) envp_.push_back(v.data());
        envp_.push_back(nullptr);
    }

    VelkornRun run(std::string argument) {
        std::string program = VELKORN_PROGRAM;
        return runProgram({program, argument});
    }

    // A program run through a fresh copy of this benchmark (see MeasureChildMain), so that
    // its peak memory is its own: a program started straight from a process counts that
    // process's peak as its own starting point.
    VelkornRun runMeasured(std::vector<std::string> args) {
        std::error_code ec;
        const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        std::vector<std::string> all = {self, "--measure-child"};
        all.insert(all.end(), args.begin(), args.end());
        int fds[2];
        VelkornRun r;
        if (::pipe(fds) != 0) return r;
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        ::posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp_.data());
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string out;
        char buf[256];
        for (ssize_t n; spawned == 0 && (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
        ::close(fds[0]);
        if (spawned != 0) return r;
        int status = 0;
        ::waitpid(pid, &status, 0);
        int ok = 0;
        const std::size_t at = out.rfind("measured: ");
        if (at != std::string::npos &&
            std::sscanf(out.c_str() + at, "measured: %d %lf %lf %lf", &ok, &r.seconds, &r.cpuSeconds, &r.peakBytes) == 4)
            r.ok = ok == 1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return r;
    }

    // Any program (its path first, then its arguments) with the same environment.
    VelkornRun runProgram(std::vector<std::string> args) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        VelkornRun r;
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp_.data()) != 0) return r;
        int status = 0;
        struct rusage usage {};
        ::wait4(pid, &status, 0, &usage);
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        r.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
        r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return r;
    }

    // The other half of runMeasured: a benchmark's main calls this first. With the arguments
    // "--measure-child <program> <arguments>" it runs the program and prints whether it ended
    // well, its time from start to exit, its processor time and its peak memory in bytes,
    // then returns true (main ends); otherwise it returns false.
    static bool MeasureChildMain(int argc, char** argv, int& exitCode) {
        if (argc < 3 || std::strcmp(argv[1], "--measure-child") != 0) return false;
        VelkornStarter self(std::filesystem::current_path());
        self.env_.clear();
        self.envp_.clear();
        for (char** e = environ; *e; ++e) self.envp_.push_back(*e);
        self.envp_.push_back(nullptr);
        const VelkornRun r = self.runProgram(std::vector<std::string>(argv + 2, argv + argc));
        std::printf("measured: %d %.6f %.6f %.0f\n", r.ok ? 1 : 0, r.seconds, r.cpuSeconds, r.peakBytes);
        exitCode = r.ok ? 0 : 1;
        return true;
    }

private:
    std::vector<std::string> env_;
    std::vector<char*> envp_;
};

}  // namespace bench
