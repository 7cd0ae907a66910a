// Test support: the program's binary run as another tool runs it, and the files it leaves.
// Header only: the binary's path is given to each test (STROMRICHTER_BINARY).
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/headless_run.h"

namespace sr::test {

// The whole content of a file; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The number of lines of a text (of what the program wrote on stderr).
inline int Lines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

struct BinaryRun {
    int status = -1;  // exit status; -1 when the program did not exit by itself
    int signal = 0;   // the signal that ended it, 0 when it exited
    std::string err;
    long peakKb = 0;  // the largest resident size the program reached
};

// Runs the program with `args` (shell words) through the shell, which hands its process over
// to it (exec), so that the resources measured are the program's own. `env` is put before
// the program; no input, the output thrown away, stderr kept. `limitKb`: the address space
// the program may take (as ulimit -v), 0 for no limit.
inline BinaryRun RunBinary(const std::string& args, const std::string& env = "", long limitKb = 0) {
    const std::string errFile = TempPath(".err");
    const std::string cmd = "exec env " + env + " " + STROMRICHTER_BINARY + " " + args +
                            " </dev/null >/dev/null 2>" + errFile;
    BinaryRun r;
    const pid_t pid = fork();
    if (pid == 0) {
        if (limitKb > 0) {
            const rlimit lim{static_cast<rlim_t>(limitKb) * 1024,
                             static_cast<rlim_t>(limitKb) * 1024};
            setrlimit(RLIMIT_AS, &lim);
        }
        execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int raw = 0;
    rusage use{};
    if (pid > 0 && wait4(pid, &raw, 0, &use) == pid) {
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
        r.peakKb = use.ru_maxrss;
    }
    r.err = ReadWholeFile(errFile);
    std::remove(errFile.c_str());
    return r;
}

}  // namespace sr::test
