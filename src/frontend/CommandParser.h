#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/CEString.h"

// One parsed input line.
struct ParsedCommand {
    std::vector<std::string> args;              // positional arguments in input order
    std::map<std::string, std::string> options; // keys lower-cased, values as written
    CEString command;                           // the command word, lower-cased
};

// Registry of command words and the tokenizer of one input line.
class CommandParser {
public:
    using Handler = std::function<void(const ParsedCommand&)>;

    void registerCommand(const std::string& word, Handler handler);
    void registerMetaCommand(const std::string& word, Handler handler);
    bool isCommand(const std::string& word) const;
    bool isMetaCommand(const std::string& word) const;

    static std::string toLower(const std::string& text);

    // Splits the line and runs the handler of its command word (or of "invalidcommand")
    // before returning. Blank and comment lines run no handler.
    ParsedCommand parseLine(const std::string& line);

private:
    // Only looked up, never iterated, so its order never reaches output.
    std::unordered_map<std::string, Handler> handlers;
    std::set<std::string> metaCommands;
};
