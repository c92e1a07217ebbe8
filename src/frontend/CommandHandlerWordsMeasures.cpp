#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"

// "measure", "equation", "coefficients" and "value".

void CommandHandler::Measure(const ParsedCommand& command) {
    if (!HasArguments(command, 1, 1)) return;
    model->AddMeasurement(Arg(command, 0));
}
