#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    int exitStatus = -1; // exit code, or -1 when the process did not exit normally
    bool timedOut = false;
    std::string out;
    std::string err;
};

// Runs a program (no shell) with the given arguments, feeding input to its standard input.
// With keepStdinOpen the input pipe stays open and empty, so a process that reads its
// input blocks and is killed after the safety deadline (reported as timedOut). Slow oracles
// give a longer deadline, since a loaded machine can stretch them past a minute.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                         bool keepStdinOpen = false, int deadlineSeconds = 60);
