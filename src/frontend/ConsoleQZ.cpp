/*
 * Runs the console program from its arguments to its exit status. ConsoleQZMain gathers the
 * arguments, RunLumbra has ReadArguments turn them into settings and connects handler, parser and
 * macro library, and RunLines feeds the input through them. Each input line is either stored as a
 * macro definition, expanded into several lines, or handled as it is; the result is written once
 * the input ends. The random generator is seeded while the arguments are read, before the first
 * line can draw from it. Warnings and fatal errors go to the error stream, apart from the result.
 */
#include "frontend/ConsoleQZ.h"

#include <clocale>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "LumbraVersion.h"
#include "base/CEString.h"
#include "base/Utility.h"
#include "base/WideError.h"
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "frontend/MacroExpander.h"
#include "frontend/MacroLibrary.h"
#include "numeric/random_number_generator.h"

namespace {

// Ends without a newline because ApplyArgument appends the path from LanguageReference to the last
// line.
const char* const kHelpText = "Lumbra " LUMBRA_VERSION
                              "\n"
                              "\n"
                              "Usage: lumbra [options]\n"
                              "\n"
                              "Reads a Lumbra language program from standard input, solves the geometry,\n"
                              "and writes the result to standard output as a JSON object with \"version\",\n"
                              "\"seed\", \"errors\", and one field per selected output format.\n"
                              "\n"
                              "Options are case-insensitive and leading dashes are optional, so\n"
                              "--svg, -svg and SVG are equivalent.\n"
                              "\n"
                              "Output formats (default is xml):\n"
                              "  xml                    QZWeb model (\"xml\" field)\n"
                              "  svg                    SVG drawing (\"svg\" field)\n"
                              "  dxf                    DXF drawing (\"dxf\" field)\n"
                              "  app                    Applet code (\"app\" field)\n"
                              "  all                    Every output above\n"
                              "  equationformats=F,...  Measurement equations in the listed formats\n"
                              "                         (\"equations\" field). Formats: actionscript, c,\n"
                              "                         contentmathml, cpp, csharp, derive, displaymathml,\n"
                              "                         java, javascript, lua, maple, mathematica, matlab,\n"
                              "                         maxima, mupad, nspire, python, string, svg, tex, vb\n"
                              "  allformats             Measurement equations in every format\n"
                              "\n"
                              "Solver options:\n"
                              "  seed=N                 Random seed. Output is randomized unless set.\n"
                              "  maxiterations=N        Maximum fitting iterations (default 100)\n"
                              "  timeout=N              Time budget in seconds for simplifying\n"
                              "                         measurement equations (default 180)\n"
                              "  nooptimize             Skip fitting; use the first feasible solution\n"
                              "\n"
                              "Other:\n"
                              "  help, h                Show this help and exit\n"
                              "  version                Print the version and exit\n"
                              "\n"
                              "Example:\n"
                              "  lumbra svg xml seed=1 < program.txt > result.json\n"
                              "\n"
                              "Lumbra language reference: ";

// The reference that the help's last line names: the one installed with the program (beside
// it, in ../share/doc/lumbra), else the one of the source tree it was built from, else where
// the sources hold it. A reader can open the path named wherever the program was put.
std::string LanguageReference() {
    // With an error_code the filesystem calls report a missing path instead of throwing, so help
    // still prints where /proc does not exist.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // A program at /usr/bin/lumbra gives /usr/bin/../share/doc/lumbra/language.md, which is
        // normalised to /usr/share/doc/lumbra/language.md.
        const std::filesystem::path installed =
            (self.parent_path() / ".." / "share" / "doc" / "lumbra" / "language.md").lexically_normal();
        if (std::filesystem::is_regular_file(installed, error)) return installed.string();
    }
    if (std::filesystem::is_regular_file(LUMBRA_LANGUAGE_REFERENCE, error)) return LUMBRA_LANGUAGE_REFERENCE;
    return "docs/language.md of the Lumbra sources";
}

// A fixed set of characters, so the locale set in ConsoleQZMain has no effect on how arguments are
// read.
bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Strips dashes and white space from the front only, so --SVG becomes svg while the minus in
// seed=-5 stays. The value after an equals sign is lower-cased as well, which is how format names
// reach the equation writer.
std::string Normalise(const std::string& arg) {
    std::size_t k = 0;
    while (k < arg.size() && (arg[k] == '-' || IsCSpace(arg[k]))) ++k;
    return CommandParser::toLower(arg.substr(k));
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Reads a decimal integer the way std::stoll does (leading white space, a sign, trailing
// text ignored) without exceptions. False without digits or outside [lo, hi].
bool ReadInteger(const std::string& text, long long lo, long long hi, long long& value) {
    // The limit worked out below needs lo to be negative and both bounds to be at least 9 in size,
    // or the subtraction in the loop would wrap. The callers pass full 32-bit or 64-bit ranges.
    std::size_t k = 0;
    while (k < text.size() && IsCSpace(text[k])) ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
        negative = text[k] == '-';
        ++k;
    }
    // Accumulate the magnitude as unsigned so that the most negative value fits.
    const unsigned long long limit =
        negative ? static_cast<unsigned long long>(-(lo + 1)) + 1ULL : static_cast<unsigned long long>(hi);
    unsigned long long magnitude = 0;
    bool digits = false;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
        digits = true;
        const unsigned d = static_cast<unsigned>(text[k] - '0');
        // Tested before multiplying, so the magnitude cannot wrap. With limit 2147483647 and
        // magnitude 214748364, a digit 7 gives 2147483640 / 10 = 214748364 and passes, while a
        // digit 8 gives 214748363 and is refused.
        if (magnitude > (limit - d) / 10ULL) return false;
        magnitude = magnitude * 10ULL + d;
    }
    // On every false return the caller's value is left as it was.
    if (!digits) return false;
    // The magnitude of the lowest value, 9223372036854775808, does not fit in a long long, so one
    // is taken off before negating and again after. Zero is handled apart because magnitude - 1
    // would wrap.
    if (negative) value = magnitude == 0 ? 0 : -static_cast<long long>(magnitude - 1) - 1;
    else value = static_cast<long long>(magnitude);
    return true;
}

// Exit means that the request has been answered in full; the run then ends with status 0 and reads
// no input.
enum class ArgAction { Continue, Exit };

// Applies one argument to the settings. Output formats add up across arguments, while a repeated
// numeric option takes its last valid value. A bad value or unknown word only produces a warning,
// and the run goes on.
ArgAction ApplyArgument(const std::string& original, RunSettings& s, std::ostream& out, std::ostream& err) {
    const std::string arg = Normalise(original);
    if (arg == "h" || arg == "help") {
        out << kHelpText << LanguageReference() << "\n";
        out.flush();
        return ArgAction::Exit;
    }
    if (arg == "test") {
        // Later arguments are still read; RunLumbra stops after them, before any input is read.
        s.testOnly = true;
    } else if (arg == "version") {
        out << LUMBRA_VERSION "\n";
        out.flush();
        return ArgAction::Exit;
    } else if (arg == "testsvg") {
        // The bits set in this chain must match the format constants that WrapUpTo tests. This one
        // makes it write the bare drawing in place of the JSON object.
        s.outputSelection |= 0x10;
    } else if (arg == "svg") {
        s.outputSelection |= 0x2;
    } else if (arg == "xml") {
        s.outputSelection |= 0x1;
    } else if (arg == "all") {
        // Sets every bit except 0x10, since the bare drawing would replace the JSON object. Being
        // an assignment, it also clears an earlier testsvg: "testsvg all" gives JSON, "all
        // testsvg" gives the drawing.
        s.outputSelection = 0xFFFFFFEFu;
    } else if (arg == "app") {
        s.outputSelection |= 0x4;
    } else if (arg == "smoketest") {
        s.outputSelection |= 0x8;
    } else if (arg == "allformats") {
        s.outputSelection |= 0x20;
    } else if (arg == "dxf") {
        s.outputSelection |= 0x40;
    } else if (arg == "lumbra_export_test") {
        s.outputSelection |= 0x80;
    } else if (arg == "nooptimize") {
        s.noOptimize = true;
    } else if (arg == "noresolve") {
        s.noResolve = true;
    } else if (StartsWith(arg, "seed=") && arg.size() > 5) {
        // A bare "seed=" does not come here; it ends in the warning for unrecognized arguments.
        const std::string value = arg.substr(5);
        long long v = 0;
        if (!ReadInteger(value, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), v)) {
            err << "Warning: invalid seed value '" << value << "'\n";
        } else {
            // The low 32 bits, taken as a signed value.
            s.seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned long long>(v)));
            // The generator is seeded at once, and the flag below keeps ReadArguments from seeding
            // it again from the clock. A seed of 4294967297 is kept as 1.
            seedRand(static_cast<unsigned int>(s.seed));
            s.seedGiven = true;
        }
    } else if (StartsWith(arg, "maxiterations=")) {
        const std::string value = arg.substr(14);
        long long v = 0;
        if (ReadInteger(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), v)) {
            s.maxIterations = static_cast<std::int32_t>(v);
            // Written to the error stream because standard output has to hold nothing but the
            // result.
            err << "Max iterations set to " << s.maxIterations << "\n";
        } else {
            err << "Warning: invalid maxIterations value '" << value << "'\n";
        }
    } else if (StartsWith(arg, "equationformats=")) {
        const std::string value = arg.substr(16);
        // A second list replaces the first instead of adding to it.
        s.equationFormats.clear();
        std::size_t start = 0;
        // Empty entries are skipped, so "c,,tex" gives c and tex. Each pass moves start beyond the
        // comma or the end of the text, which ends the loop.
        while (start <= value.size()) {
            std::size_t comma = value.find(',', start);
            if (comma == std::string::npos) comma = value.size();
            if (comma > start) s.equationFormats.push_back(value.substr(start, comma - start));
            start = comma + 1;
        }
    } else if (StartsWith(arg, "timeout=")) {
        const std::string value = arg.substr(8);
        long long v = 0;
        if (ReadInteger(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), v))
            s.timeBudget = static_cast<std::int32_t>(v);
        else err << "Warning: invalid timeout value '" << value << "'\n";
    } else if (!arg.empty()) {
        // Shows the argument as it was typed. One that is empty or made only of dashes and spaces
        // is passed over without a warning.
        err << "Warning: ignoring unrecognized argument '" << original << "'. Run lumbra --help for usage.\n";
    }
    return ArgAction::Continue;
}

// Reads one line without its newline and drops one trailing carriage return.
bool ReadLine(std::istream& in, std::string& line) {
    line.clear();
    // getline fails only when it takes nothing from the stream, so a last line without a newline
    // still counts.
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

} // namespace

// Returns false as soon as help or version has been printed; the arguments after it are not read,
// and neither the default format nor a seed is filled in.
bool ReadArguments(const std::vector<std::string>& args, RunSettings& settings, std::ostream& out, std::ostream& err) {
    for (const std::string& arg : args) {
        if (ApplyArgument(arg, settings, out, err) == ArgAction::Exit) return false;
    }
    // XML is the default only when no output was chosen at all: equationformats=c alone gives
    // equations without XML.
    if (settings.outputSelection == 0 && settings.equationFormats.empty()) settings.outputSelection = 0x1;
    if (!settings.seedGiven) {
        // The clock value is kept in the settings, so the result reports it and the run can be
        // repeated by passing it as seed=N.
        settings.seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(std::time(nullptr)));
        seedRand(static_cast<unsigned int>(settings.seed));
    }
    return true;
}

// Reads the program line by line, then has the handler solve and write it. Returns 0 on success
// and 1 when an exception ended the run; errors that the model merely collects appear in the
// result and do not change the status.
int RunLines(const RunSettings& settings, std::istream& in, std::ostream& out, std::ostream& err,
             CommandHandler& handler, CommandParser& parser, MacroLibrary& macros) {
    std::string buffer;
    std::int32_t lineCounter = 1;
    std::int32_t currentLine = 1;

    // Each line as dispatched, for a layout that reads the program again.
    std::vector<std::pair<std::int32_t, std::string>> dispatched;
    // parseLine already runs the command's handler; dispatch then receives the line number, the
    // text and the parsed result. The text is recorded with its macros and expressions expanded,
    // so a second reading needs no macro library.
    auto handleLine = [&](const std::string& line) {
        const std::string expanded = macros.expandExpressions(line);
        const ParsedCommand parsed = parser.parseLine(expanded);
        handler.dispatch(currentLine, expanded, parsed);
        dispatched.emplace_back(currentLine, expanded);
    };
    // WrapUpTo calls this after clearing the handler and restoring the random state saved by
    // StartClock, so the same lines meet the same draws. The line number is set again so that a
    // fatal error names the line being replayed.
    auto readAgain = [&]() {
        for (auto const& [line, text] : dispatched) {
            currentLine = line;
            const ParsedCommand parsed = parser.parseLine(text);
            handler.dispatch(line, text, parsed);
        }
    };
    // The line buffer holds the raw line last read by the loop itself: for a definition
    // its first line, for an expansion the calling line.
    auto reportFatal = [&](const std::string& message) {
        err << "Error:\n(Line " << currentLine << ") " << buffer << ": " << message << "\n";
        err.flush();
        return 1;
    };

    // The clock's guard bounds the whole run, the reading of its lines too.
    handler.StartClock(settings.timeBudget);
    try {
        while (ReadLine(in, buffer)) {
            // Set before any macro reads on, so an error inside a definition is reported at the
            // line where the definition starts.
            currentLine = lineCounter;
            if (macros.isDefinitionStart(buffer)) {
                // The definition takes its further lines from the same stream, so the loop goes on
                // after its end.
                const MacroLibrary::LineReader reader = [&in](std::string& next) { return ReadLine(in, next); };
                macros.readDefinition(buffer, reader, lineCounter);
            } else if (macros.isStructuralCall(buffer)) {
                ExpansionContext context;
                context.line = currentLine;
                // All produced lines share the number of the calling line, because currentLine
                // does not change while they are handled.
                for (const std::string& produced : macros.expandStructural(buffer, context)) handleLine(produced);
            } else if (MacroExpander::isMacro(buffer)) {
                const std::vector<std::string> lines = MacroExpander::expandMacro(buffer);
                macros.countProducedLines(lines);
                for (const std::string& produced : lines) handleLine(produced);
            } else {
                handleLine(buffer);
            }
            // Saturates instead of overflowing on absurdly long input.
            if (lineCounter < std::numeric_limits<std::int32_t>::max()) ++lineCounter;
        }
        // WrapUpTo takes the list by non-const reference, while the settings here are const, so it
        // gets a copy.
        std::vector<std::string> formats = settings.equationFormats;
        handler.WrapUpTo(out, settings.outputSelection, settings.seed, settings.timeBudget, formats,
                         settings.noOptimize, settings.maxIterations, settings.noResolve, readAgain);
        out << "\n";
        out.flush();
    } catch (const WideError& e) {
        return reportFatal(toUTF8(e.wwhat()));
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so this handler has to stand before the general
        // one to be reached.
        return reportFatal("out of memory");
    } catch (const std::exception& e) {
        return reportFatal(e.what());
    } catch (...) {
        return reportFatal("unexpected error");
    }
    return 0;
}

// Help, version and test all end with status 0 before a handler is created or a line is read.
int RunLumbra(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    RunSettings settings;
    if (!ReadArguments(args, settings, out, err)) return 0;
    if (settings.testOnly) return 0;

    auto handler = std::make_unique<CommandHandler>();
    auto parser = std::make_unique<CommandParser>();
    auto macros = std::make_unique<MacroLibrary>();
    handler->registerCommands(*parser);
    // The two checkers below keep this plain pointer, so the parser must live as long as the macro
    // library can call them.
    CommandParser* p = parser.get();
    macros->setCommandNameChecker([p](const std::string& word) { return p->isCommand(word); });
    macros->setMetaCommandChecker([p](const std::string& word) { return p->isMetaCommand(word); });

    const int status = RunLines(settings, in, out, err, *handler, *parser, *macros);

    // Released in the reverse order of creation: the macro library points to the parser, and the
    // parser holds the callbacks registered through the handler.
    macros.reset();
    parser.reset();
    handler.reset();
    return status;
}

int ConsoleQZMain(int argc, char* argv[]) {
    KeepLargeAllocations();
    // If the C library does not know this locale name, setlocale changes nothing. WrapUpTo later
    // sets the numeric part to "C", so numbers keep their decimal point either way.
    std::setlocale(LC_ALL, ".UTF8");
    // Has to come before the first use of the standard streams. From here on they are buffered
    // apart from C stdio, so output mixed between the two needs explicit flushes to stay in order.
    std::ios_base::sync_with_stdio(false);
    std::vector<std::string> args;
    // The program name is skipped, and a null entry becomes an empty argument, which ApplyArgument
    // ignores.
    for (int k = 1; k < argc; ++k) args.emplace_back(argv[k] ? argv[k] : "");
    return RunLumbra(args, std::cin, std::cout, std::cerr);
}
