#include "frontend/CommandHandler.h"

#include <clocale>

#include "LumbraVersion.h"
#include "base/CFError.h"
#include "base/Utility.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"

CommandHandler::CommandHandler() : model(std::make_unique<CFModel>(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180)) {}

CommandHandler::~CommandHandler() = default;

void CommandHandler::registerCommands(CommandParser& parser) {
    parser.registerCommand("invalidcommand", [this](const ParsedCommand& c) { InvalidCommand(c); });
}

void CommandHandler::dispatch(std::int32_t line, const std::string& text, const ParsedCommand& command) {
    auto name = command.options.find("name");
    const CEString nameText = name == command.options.end() ? CEString() : CEString(name->second);
    model->UpdateNewConstructions(line, CEString(text), nameText);
}

void CommandHandler::InvalidCommand(const ParsedCommand& command) {
    if (command.args.empty()) return;
    model->AddError(new UnknownCommandError(CEString(command.args.front())));
}

CEString CommandHandler::WrapUp(std::uint32_t /*outputFlags*/, std::int32_t seed, std::int32_t timeBudget,
                                std::vector<std::string>& /*equationFormats*/, bool /*noOptimize*/,
                                std::int32_t /*maxIterations*/, bool /*noResolve*/) {
    model->SetTimeBudget(timeBudget);
    std::setlocale(LC_NUMERIC, "C");

    // The members after "errors" are produced first, so that diagnostics raised while they
    // are made count; then the result is written once, into one buffer.
    std::vector<CEString> members;
    CEString out(L"{\n");
    out += quoteField(CEString(L"version"), CEString(LUMBRA_VERSION));
    out += L",\n";
    out += intField(CEString(L"seed"), seed);
    out += L",\n  \"errors\": ";
    AppendErrorJson(out);
    for (const CEString& member : members) {
        out += L",\n";
        out += member;
    }
    out += L"\n}";
    return out;
}

CEString CommandHandler::CollectErrorJson() const {
    CEString out;
    AppendErrorJson(out);
    return out;
}

void CommandHandler::AppendErrorJson(CEString& out) const {
    const auto& errors = model->GetErrors();
    if (errors.empty()) {
        out += L"[]";
        return;
    }
    out += L"[\n";
    bool first = true;
    for (const auto& entry : errors) {
        if (!first) out += L",\n";
        first = false;
        entry->AppendJSON(out);
    }
    out += L"\n]";
}
