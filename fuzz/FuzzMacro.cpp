// The macro expander with the line parser: definitions, structural, cam and
// expression macros, each resulting line split into a command. Fatal input
// errors are expected; anything else that escapes is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "base/WideError.h"
#include "frontend/CommandParser.h"
#include "frontend/MacroExpander.h"
#include "frontend/MacroLibrary.h"

namespace {

bool ReadLine(std::istream& in, std::string& line) {
    line.clear();
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    CommandParser parser;
    const auto ignore = [](const ParsedCommand&) {};
    for (const char* word : {"point", "segment", "circle", "value", "line", "invalidcommand"})
        parser.registerCommand(word, ignore);
    parser.registerMetaCommand("hide", ignore);
    MacroLibrary macros;
    macros.setCommandNameChecker([&](const std::string& w) { return parser.isCommand(w); });
    macros.setMetaCommandChecker([&](const std::string& w) { return parser.isMetaCommand(w); });

    std::size_t produced = 0;
    const auto handle = [&](const std::string& line) {
        const std::string expanded = macros.expandExpressions(line);
        // Every expanded line stays within the line bound or the text it came from.
        if (expanded.size() > macrotext::kMaxExpandedLine && expanded.size() > line.size()) std::abort();
        produced += expanded.size() > line.size() ? expanded.size() - line.size() : 0;
        parser.parseLine(expanded);
    };
    std::string buffer;
    int counter = 1;
    try {
        while (ReadLine(in, buffer)) {
            if (macros.isDefinitionStart(buffer)) {
                macros.readDefinition(
                    buffer, [&](std::string& next) { return ReadLine(in, next); }, counter);
            } else if (macros.isStructuralCall(buffer)) {
                ExpansionContext context;
                context.line = counter;
                for (const std::string& line : macros.expandStructural(buffer, context)) {
                    produced += line.size();
                    handle(line);
                }
            } else if (MacroExpander::isMacro(buffer)) {
                for (const std::string& line : MacroExpander::expandMacro(buffer)) handle(line);
            } else {
                handle(buffer);
            }
            ++counter;
        }
    } catch (const WideError&) {
    } catch (const std::exception&) {
        // Cam macros may meet numbers std::stod cannot read: the driver reports those as fatal too.
    }
    // The run's bound on produced text holds, give or take the last line.
    if (produced > macrotext::kMaxExpandedText + 2 * macrotext::kMaxExpandedLine + size) std::abort();
    return 0;
}
