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

class CommandHandler;
class CommandParser;
class MacroLibrary;

// Applies the arguments in order, then the defaults that depend on them (output selection,
// clock seed). Returns false when the run ends here ("help", "version"); exit status 0.
bool ReadArguments(const std::vector<std::string>& args, RunSettings& settings, std::ostream& out, std::ostream& err);

// The line loop and the wrap-up over wired objects. Reports a fatal error on err and
// returns 1, otherwise writes the result to out and returns 0.
int RunLines(const RunSettings& settings, std::istream& in, std::ostream& out, std::ostream& err,
             CommandHandler& handler, CommandParser& parser, MacroLibrary& macros);

// Entry point of the program: sets up the process, then runs with the standard streams.
int ConsoleQZMain(int argc, char* argv[]);

// One run over the given streams; returns the exit status. args excludes the program name.
int RunLumbra(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
