/*
 * Carries out the command words that set titles, modes, styles and other run-wide options. Each
 * handler first checks its arguments and goes no further if the check fails, then stores the
 * values in the model, the engine or the handler object itself. ArbitraryPoints and AngleMode
 * write one setting to two places, which have to agree. Words compared with a fixed list are
 * lower-cased first, so their case in the input does not matter.
 */
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"
#include "model/CFStyle.h"

// The words that set properties of the whole run rather than add geometry.

void CommandHandler::Title(const ParsedCommand& command) {
    if (HasSingleTextArgument(command)) model->m_title = Arg(command, 0);
}

void CommandHandler::Caption(const ParsedCommand& command) {
    if (HasSingleTextArgument(command)) model->m_caption.push_back(Arg(command, 0));
}

void CommandHandler::AppStyle(const ParsedCommand& command) {
    if (!HasArguments(command, 1, 1)) return;
    const std::string text = CommandParser::toLower(command.args[0]);
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so an ERANGE left by an
    // earlier call would make a good number be dropped.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // Text after the digits is ignored; no digits, or a number outside int, changes nothing.
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX) return;
    appStyle = static_cast<std::int32_t>(value);
}

void CommandHandler::ArbitraryPoints(const ParsedCommand& command) {
    if (!HasArguments(command, 1, 1)) return;
    const std::string word = CommandParser::toLower(command.args[0]);
    // Any other word leaves both copies of the setting as they were.
    if (word != "polar" && word != "cartesian") return;
    // Kept in the model, which applies it to the engine after the engine's own reset.
    model->m_polar_arbitrary_points = word == "polar";
    engine->SymbolicModel().m_polar_arbitrary_points = model->m_polar_arbitrary_points;
}

void CommandHandler::DisplayProperties(const ParsedCommand& command) {
    if (!HasArguments(command, 1, 1)) return;
    const CFStyle style(command.options);
    model->SetDisplayProperties(Args(command, 0), style);
}

void CommandHandler::DefaultDisplayProperties(const ParsedCommand& command) {
    if (!HasArguments(command, 1, 1)) return;
    const CFStyle style(command.options);
    model->SetDefaultDisplayProperties(Args(command, 0), style);
}

void CommandHandler::AngleMode(const ParsedCommand& command) {
    if (!HasArguments(command, 1, 1)) return;
    const std::string word = CommandParser::toLower(command.args[0]);
    if (word == "degree" || word == "degrees" || word == "radian" || word == "radians") {
        // The accepted words start with d or r, so the first letter decides: "Degrees" is
        // lower-cased and gives true, "radian" gives false.
        const bool degrees = word[0] == 'd';
        nameBasedInterface->SetDegreeMode(degrees);
        model->m_degrees = degrees;
        return;
    }
    // The earlier angle mode stays in force, and the error carries the word in lower case.
    model->AddError(new InvalidValueError(
        CEString(word), {CEString(L"degree"), CEString(L"degrees"), CEString(L"radian"), CEString(L"radians")}));
}

void CommandHandler::ViewBox(const ParsedCommand& command) {
    if (!HasArguments(command, 4, 4)) return;
    model->AddViewBox(Arg(command, 0), Arg(command, 1), Arg(command, 2), Arg(command, 3));
}

void CommandHandler::DefineFunction(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    model->AddFunctionDefinition(Arg(command, 0), Arg(command, 1), Arg(command, 2));
}
