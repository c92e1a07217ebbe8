#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// Settings of one run, read from the command line.
struct RunSettings {
    std::uint32_t outputSelection = 0;
    std::vector<std::string> equationFormats;
    std::int32_t seed = 0;
    bool seedGiven = false;
    std::int32_t maxIterations = 100;
    std::int32_t timeBudget = 180;
    bool noOptimize = false;
    bool noResolve = false;
    bool testOnly = false;
};

// Entry point of the program: sets up the process, then runs with the standard streams.
int ConsoleQZMain(int argc, char* argv[]);

// One run over the given streams; returns the exit status. args excludes the program name.
int RunLumbra(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
