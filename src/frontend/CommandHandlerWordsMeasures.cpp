#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"

// "measure", "equation", "coefficients" and "value".

void CommandHandler::Measure(const ParsedCommand& command) {
    if (!HasArguments(command, 1, 1)) return;
    model->AddMeasurement(Arg(command, 0));
}

void CommandHandler::Equation(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    model->AddEquationConstraint(Arg(command, 0), Arg(command, 1));
}

void CommandHandler::Coefficients(const ParsedCommand& command) {
    if (!HasArguments(command, 4, 4)) return;
    model->AddCoefficientsConstraint(Arg(command, 0),
                                     CFModel::CoefficientsEquation(Arg(command, 1), Arg(command, 2), Arg(command, 3)));
}
