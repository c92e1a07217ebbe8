#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"

// "animate" and "simulate": one play style and the texts of the run's single animation.

namespace {

// Play styles: 0 to and fro, 1 cycling, 2 single shot. Unknown words cycle; "pingpong"
// plays once in an animation and to and fro in a simulation.
std::int32_t PlayStyle(const std::string& word, std::int32_t pingpong) {
    if (word == "toandfro") return 0;
    if (word == "singleshot") return 2;
    if (word == "pingpong") return pingpong;
    return 1;
}

std::string OptionOr(const ParsedCommand& command, const char* key, const char* fallback) {
    const auto found = command.options.find(key);
    return found == command.options.end() ? std::string(fallback) : found->second;
}

} // namespace

void CommandHandler::Animate(const ParsedCommand& command) {
    if (!HasArguments(command, 1, 1)) return;
    const std::size_t n = command.args.size();
    const CEString start = n > 1 ? Arg(command, 1) : CEString(L"0.0");
    const CEString end = n > 2 ? Arg(command, 2) : Turn(model->m_degrees);
    const std::int32_t style = PlayStyle(OptionOr(command, "style", "true"), 2);
    model->AddAnimation(Arg(command, 0), start, end, CEString(OptionOr(command, "duration", "5")), style,
                        CEString(OptionOr(command, "repeats", "0")));
    KeepAnimationText(command);
}

void CommandHandler::Simulate(const ParsedCommand& command) {
    if (!HasArguments(command, 1, 1)) return;
    const std::int32_t style = PlayStyle(OptionOr(command, "style", "true"), 0);
    const auto vertical = command.options.find("vertical");
    const bool upright = vertical != command.options.end() && vertical->second != "false";
    model->AddSimulation(Args(command, 0), CEString(OptionOr(command, "speed", "1.0")),
                         CEString(OptionOr(command, "duration", "5")), style,
                         CEString(OptionOr(command, "repeats", "0")), upright);
    KeepAnimationText(command);
}

// The listing writes the run's animation as its line gave it: the first such line, and only
// if the model took it without a diagnostic (a value it could not use is not written back).
void CommandHandler::KeepAnimationText(const ParsedCommand& command) {
    if (animationCommand.command.empty() && !model->HasCurrentErrors()) animationCommand = command;
}
