/*
 * Runs other programs as child processes. RunProgram blocks until the child ends or its time runs
 * out, and gathers output through two temporary files that it reads back and removes. StartProgram
 * leaves the child running with its output discarded and hands back a pid, which the caller later
 * passes to StopProgram. Both launch argv[0] through posix_spawn, which does no PATH search, so it
 * must be a path to the program.
 */
#include "app/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The pointers aim into the strings' own buffers, so the vector must stay alive and unchanged
// until the spawn call returns. The closing null marks the end of the array, as argv and envp
// require.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}
}  // namespace

SpawnResult RunProgram(const std::vector<std::string>& argvIn, const std::vector<std::string>& extraEnv, double timeoutSeconds) {
    SpawnResult result;
    char outPattern[] = "/tmp/kp-spawn-out-XXXXXX";
    char errPattern[] = "/tmp/kp-spawn-err-XXXXXX";
    // mkstemp writes the real name over the X's, so the two arrays are the paths that are read and
    // unlinked below.
    int outFd = mkstemp(outPattern), errFd = mkstemp(errPattern);
    if (outFd < 0 || errFd < 0) return result;

    std::vector<std::string> args = argvIn;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        // Names are compared up to and including the equals sign: PATH=x replaces PATH=/bin but
        // leaves PATHEXT=y alone. Entries therefore need the form NAME=value.
        for (auto& x : extraEnv)
            if (entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    for (auto& x : extraEnv) env.push_back(x);
    auto argvP = Pointers(args);
    auto envP = Pointers(env);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argvP[0], &actions, nullptr, argvP.data(), envP.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child holds its own duplicates; the parent reads the files later by path.
    close(outFd);
    close(errFd);
    if (rc == 0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        int status = 0;
        while (true) {
            struct rusage usage {};
            // With WNOHANG the call returns 0 while the child still runs. wait4 also reports the
            // resource usage of just this child.
            pid_t done = wait4(pid, &status, WNOHANG, &usage);
            if (done == pid) {
                result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                result.maxRssKb = usage.ru_maxrss;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                // SIGKILL cannot be caught, so this wait is short; it reaps the child so that no
                // zombie stays behind.
                waitpid(pid, &status, 0);
                result.err = "killed after " + std::to_string(timeoutSeconds) + " s\n";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    result.out = ReadAll(outPattern);
    // Appending keeps the timeout message ahead of what the child itself wrote.
    result.err += ReadAll(errPattern);
    unlink(outPattern);
    unlink(errPattern);
    return result;
}

int StartProgram(const std::vector<std::string>& argvIn) {
    std::vector<std::string> args = argvIn;
    auto argvP = Pointers(args);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argvP[0], &actions, nullptr, argvP.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

void StopProgram(int pid) {
    // StartProgram answers -1 on failure, and kill would take 0 or -1 as a whole group of
    // processes.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}
