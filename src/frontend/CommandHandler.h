#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/CEString.h"

class CFModel;
class CommandParser;
struct ParsedCommand;

// The command layer: owns the run's model, registers the command words and builds the result.
class CommandHandler {
public:
    CommandHandler();
    ~CommandHandler();

    CommandHandler(const CommandHandler&) = delete;
    CommandHandler& operator=(const CommandHandler&) = delete;

    void registerCommands(CommandParser& parser);

    // Called once per handled line, after the parser ran the line's handler.
    void dispatch(std::int32_t line, const std::string& text, const ParsedCommand& command);

    // The whole result text after the last line.
    CEString WrapUp(std::uint32_t outputFlags, std::int32_t seed, std::int32_t timeBudget,
                    std::vector<std::string>& equationFormats, bool noOptimize, std::int32_t maxIterations,
                    bool noResolve);

    CEString CollectErrorJson() const;
    // Appends CollectErrorJson() to out.
    void AppendErrorJson(CEString& out) const;

    void InvalidCommand(const ParsedCommand& command);

    CFModel& GetModel() { return *model; }

private:
    std::unique_ptr<CFModel> model;
};
