#pragma once

// The outside readers of the page tests and the files they read.

#include <unistd.h>
#include <fstream>
#include <string>

#include "../frontend/ProcessRunner.h"

namespace app_test {

// The program's path, or empty when it is not installed.
inline std::string Installed(char const* program) {
    ProcessResult r = RunProcess("/bin/sh", {"-c", std::string("command -v ") + program}, "");
    if (r.exitStatus != 0) return std::string();
    while (!r.out.empty() && (r.out.back() == '\n' || r.out.back() == '\r')) r.out.pop_back();
    return r.out;
}

// Writes the text into the tests' scratch folder; the path, named per process.
inline std::string Write(std::string const& name, std::string const& text) {
    std::string dir = LUMBRA_TEST_TMPDIR;
    RunProcess("/bin/mkdir", {"-p", dir}, "");
    // The extension last: chromium reads the page by it.
    std::string path = dir + "/" + std::to_string(getpid()) + "_" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace app_test
