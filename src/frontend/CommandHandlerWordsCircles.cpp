/*
 * Turns each circle or conic word into one call on the model, after a check that enough arguments
 * are present. The names and value texts are passed on in the order of the line.
 */
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"

// The words that make circles and conics.

void CommandHandler::Circle(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    // Exactly two arguments pick the shorter overload. Three or more pick the longer one, which
    // reads the first three.
    if (command.args.size() == 2) model->AddCircle(Arg(command, 0), Arg(command, 1));
    else model->AddCircle(Arg(command, 0), Arg(command, 1), Arg(command, 2));
}

// Serves both "ellipse" and "hyperbola"; the type comes from the word's table row, not from the
// line.
void CommandHandler::CentralConic(const ParsedCommand& command, conic_type type) {
    if (!HasArguments(command, 4, 4)) return;
    model->AddCentralConic(Arg(command, 0), Arg(command, 1), Arg(command, 2), Arg(command, 3), type);
}

void CommandHandler::Parabola(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    model->AddParabola(Arg(command, 0), Arg(command, 1), Arg(command, 2));
}

void CommandHandler::Circumcircle(const ParsedCommand& command) {
    if (!HasArguments(command, 5, 5)) return;
    // Shares the model's operation with CyclicPolygon, which passes true where this passes false.
    // The minimum of five leaves at least three names for the list.
    model->AddCyclicPolygon(Arg(command, 0), Arg(command, 1), Args(command, 2), false);
}

void CommandHandler::Incircle(const ParsedCommand& command) {
    if (!HasArguments(command, 6, 6)) return;
    model->AddIncircle(Arg(command, 0), Arg(command, 1), Arg(command, 2), Arg(command, 3), Arg(command, 4),
                       Arg(command, 5));
}

void CommandHandler::Excircle(const ParsedCommand& command) {
    if (!HasArguments(command, 6, 6)) return;
    model->AddExcircle(Arg(command, 0), Arg(command, 1), Arg(command, 2), Arg(command, 3), Arg(command, 4),
                       Arg(command, 5));
}
