#pragma once
// Runs a program from an argument vector (never a shell), with its output in files and a time
// limit, for the tests that drive the real program.
#include <string>
#include <vector>

struct SpawnResult {
    int exitCode = -1;  // -1: did not start or was killed for taking too long
    std::string out;
    std::string err;
    long maxRssKb = 0;  // the child's peak resident memory
};

SpawnResult RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {}, double timeoutSeconds = 60);
// Starts a program in the background; answers its process id, or -1.
int StartProgram(const std::vector<std::string>& argv);
void StopProgram(int pid);
