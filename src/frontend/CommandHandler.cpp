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

    std::vector<CEString> items;
    items.push_back(quoteField(CEString(L"version"), CEString(LUMBRA_VERSION)));
    items.push_back(intField(CEString(L"seed"), seed));
    // "errors" is filled last so that diagnostics raised while the members are produced count.
    const std::size_t errorsItem = items.size();
    items.emplace_back();

    items[errorsItem] = CEString(L"  \"errors\": ") + CollectErrorJson();
    return CEString(L"{\n") + implode(items, CEString(L",\n")) + CEString(L"\n}");
}

CEString CommandHandler::CollectErrorJson() const {
    const auto& errors = model->GetErrors();
    if (errors.empty()) return CEString(L"[]");
    CEString out(L"[\n");
    bool first = true;
    for (const auto& entry : errors) {
        if (!first) out += L",\n";
        first = false;
        out += entry->toJSON();
    }
    out += L"\n]";
    return out;
}
