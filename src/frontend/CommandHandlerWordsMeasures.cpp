/*
 * Passes measurements, equations and variable values to the model as text, filling in a variable's
 * range when the line leaves it out.
 */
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
    // The three coefficient texts are first joined into one equation by the model's own helper, so
    // the constraint receives two arguments, not four.
    model->AddCoefficientsConstraint(Arg(command, 0),
                                     CFModel::CoefficientsEquation(Arg(command, 1), Arg(command, 2), Arg(command, 3)));
}

void CommandHandler::VariableValue(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    const std::size_t n = command.args.size();
    const CEString value = Arg(command, 1);
    // Without bounds the range runs from 0 to the value; the model widens one that does not increase.
    const CEString lower = n > 2 ? Arg(command, 2) : CEString(L"0.0");
    // With value 5 and no bounds the range is 0.0 to 5; a lower bound of 2 alone gives 2 to 5;
    // bounds 2 and 9 give 2 to 9.
    const CEString upper = n > 3 ? Arg(command, 3) : value;
    model->AddVariableValue(Arg(command, 0), value, lower, upper);
}
