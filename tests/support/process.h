#pragma once
// Test helpers for child programs: spawned with an argument vector (never a shell), output to
// files or a pipe, optionally with a time limit.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

// The one place a child is started: `argv[0]` is the program, `setUp` redirects its output.
inline pid_t SpawnArgv(std::vector<std::string> argv, char** env, const std::function<void(posix_spawn_file_actions_t&)>& setUp) {
    if (argv.empty()) return -1;
    std::vector<char*> pointers;
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    setUp(actions);
    pid_t pid = -1;
    if (posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), env) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline std::vector<std::string> WithProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

// Starts `program` with `args`; stdout and stderr go to the given files ("" for /dev/null).
inline pid_t Spawn(const std::string& program, const std::vector<std::string>& args, const std::string& outFile = "",
                   const std::string& errFile = "") {
    return SpawnArgv(WithProgram(program, args), environ, [&](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_addopen(&actions, 1, outFile.empty() ? "/dev/null" : outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, errFile.empty() ? "/dev/null" : errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    });
}

// Starts `program` with its stdout on a pipe; `readEnd` receives the end to read from.
inline pid_t SpawnPiped(const std::string& program, const std::vector<std::string>& args, int& readEnd) {
    int fds[2];
    readEnd = -1;
    if (pipe(fds) != 0) return -1;
    pid_t pid = SpawnArgv(WithProgram(program, args), environ, [&](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    });
    close(fds[1]);
    if (pid > 0) readEnd = fds[0];
    else close(fds[0]);
    return pid;
}

// Reads up to the first newline (or the end); false when nothing came.
inline bool ReadLine(int fd, std::string& line) {
    line.clear();
    char ch;
    while (read(fd, &ch, 1) == 1) {
        if (ch == '\n') return true;
        line.push_back(ch);
    }
    return !line.empty();
}

// The exit code, or -signal when the child was killed.
inline int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1000;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return -1000;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh directory under the system temp folder, removed with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kp-test-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return dir; }
    std::string operator/(const std::string& name) const { return (dir / name).string(); }

private:
    std::filesystem::path dir;
};

// ---------------------------------------------------------------------------------------------
// Whole runs of a program (the tests that drive the real game).

struct SpawnResult {
    int exitCode = -1;  // -1: did not start or was killed for taking too long
    std::string out;
    std::string err;
    long maxRssKb = 0;  // the child's peak resident memory
};

// This program's environment plus `extraEnv` ("NAME=value" replaces NAME).
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (auto& x : extraEnv)
            if (entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    for (auto& x : extraEnv) env.push_back(x);
    return env;
}

// Runs `argv` to its end with the environment plus `extraEnv` ("NAME=value" replaces NAME), in
// the folder `cwd` when one is given.
inline SpawnResult RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
                              double timeoutSeconds = 60, const std::string& cwd = "") {
    SpawnResult result;
    char outPattern[] = "/tmp/kp-spawn-out-XXXXXX";
    char errPattern[] = "/tmp/kp-spawn-err-XXXXXX";
    int outFd = mkstemp(outPattern), errFd = mkstemp(errPattern);
    if (outFd < 0 || errFd < 0) {
        if (outFd >= 0) {
            close(outFd);
            unlink(outPattern);
        }
        if (errFd >= 0) {
            close(errFd);
            unlink(errPattern);
        }
        return result;
    }

    std::vector<std::string> env = EnvironmentWith(extraEnv);
    std::vector<char*> envP;
    for (auto& e : env) envP.push_back(e.data());
    envP.push_back(nullptr);

    pid_t pid = SpawnArgv(argv, envP.data(), [&](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
        posix_spawn_file_actions_adddup2(&actions, errFd, 2);
        if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    });
    close(outFd);
    close(errFd);
    if (pid > 0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        int status = 0;
        while (true) {
            struct rusage usage {};
            pid_t done = wait4(pid, &status, WNOHANG, &usage);
            if (done == pid) {
                result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                result.maxRssKb = usage.ru_maxrss;
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                result.err = "killed after " + std::to_string(timeoutSeconds) + " s\n";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    result.out = ReadFile(outPattern);
    result.err += ReadFile(errPattern);
    unlink(outPattern);
    unlink(errPattern);
    return result;
}

// Starts a program in the background with its output discarded; answers its process id, or -1.
inline int StartProgram(const std::vector<std::string>& argv) {
    return SpawnArgv(argv, environ, [](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    });
}

inline void StopProgram(int pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
}

}  // namespace testing_support
