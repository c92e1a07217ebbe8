#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"

// The words that derive a point or a line from existing objects.

void CommandHandler::Midpoint(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    // The midpoint comes first on the line and last in the model's call.
    model->AddMidpointConstraint(Arg(command, 1), Arg(command, 2), Arg(command, 0));
}

void CommandHandler::Median(const ParsedCommand& command) {
    if (!HasArguments(command, 4, 4)) return;
    model->AddMedian(Arg(command, 0), Arg(command, 1), Arg(command, 2), Arg(command, 3));
}

void CommandHandler::Altitude(const ParsedCommand& command) {
    if (!HasArguments(command, 4, 4)) return;
    model->AddAltitude(Arg(command, 0), Arg(command, 1), Arg(command, 2), Arg(command, 3));
}

void CommandHandler::Project(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    model->AddProjection(Arg(command, 0), Arg(command, 1), Arg(command, 2));
}

void CommandHandler::PerpendicularBisector(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    model->AddPerpendicularBisector(Arg(command, 0), Arg(command, 1) + Arg(command, 2));
}

void CommandHandler::AngleBisector(const ParsedCommand& command) {
    // The diagnostic names the three-point form, though the two-line form takes one less.
    if (!HasArguments(command, 3, 4)) return;
    const auto option = command.options.find("external");
    const bool external = option != command.options.end() && option->second == "true";
    if (command.args.size() == 3)
        model->AddAngleBisectorBetweenLines(Arg(command, 0), Arg(command, 1), Arg(command, 2), external);
    else model->AddAngleBisector(Arg(command, 0), Arg(command, 1), Arg(command, 2), Arg(command, 3), external);
}
