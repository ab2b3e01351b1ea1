#pragma once
// Runs the Velkorn program once with one argument, without a display and with its own
// settings folder, as the calibration program starts it; the time from start to exit and
// the program's own processor time (user and system) and its peak memory.
#include <chrono>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <vector>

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

private:
    std::vector<std::string> env_;
    std::vector<char*> envp_;
};

}  // namespace bench
