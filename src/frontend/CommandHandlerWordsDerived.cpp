#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"

// The words that derive a point or a line from existing objects.

void CommandHandler::Midpoint(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    // The midpoint comes first on the line and last in the model's call.
    model->AddMidpointConstraint(Arg(command, 1), Arg(command, 2), Arg(command, 0));
}
