// The real tirhan-sim in a process of its own, for what only a process shows: signals, its exit
// status, the limits of the system. Its output goes to files in the test's folder.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/runner_support.h"

namespace tirhan {

struct ChildOptions {
    long fileSizeLimit = -1;  // RLIMIT_FSIZE in bytes, none when negative
};

class ChildProcess {
public:
    // Starts TIRHAN_SIM_EXE with `args`; its standard output and error go to `dir`. The stop
    // signals start as the system's defaults (a test runner may have them ignored).
    ChildProcess(const std::vector<std::string>& args, const fs::path& dir,
                 const ChildOptions& options = {})
        : out_(dir / "child.out"), err_(dir / "child.err") {
        pid_ = ::fork();
        if (pid_ == 0) {
            for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
                ::signal(s, SIG_DFL);
            }
            if (options.fileSizeLimit >= 0) {
                const rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                                   static_cast<rlim_t>(options.fileSizeLimit)};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (!std::freopen(out_.c_str(), "w", stdout) ||
                !std::freopen(err_.c_str(), "w", stderr)) {
                ::_exit(125);
            }
            std::vector<char*> argv;
            std::string exe = TIRHAN_SIM_EXE;
            argv.push_back(exe.data());
            std::vector<std::string> copy = args;
            for (std::string& a : copy) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            ::execv(exe.c_str(), argv.data());
            ::_exit(126);
        }
    }
    ~ChildProcess() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Signal(int signal) const { ::kill(pid_, signal); }

    // The exit status (128 + the signal for one that killed it) and what it wrote.
    RunResult Wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0) {
        }
        waited_ = true;
        RunResult r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = ReadBytes(out_);
        r.err = ReadBytes(err_);
        return r;
    }

private:
    fs::path out_;
    fs::path err_;
    pid_t pid_ = -1;
    bool waited_ = false;
};

// Waits, a millisecond at a time, until `ready` holds; false after about a minute.
template <typename Ready>
bool WaitUntil(Ready ready) {
    for (int i = 0; i < 60000; ++i) {
        if (ready()) {
            return true;
        }
        ::usleep(1000);
    }
    return false;
}

}  // namespace tirhan
