#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"

// The words that state a metric or incidence relation between named objects. Each adds one
// constraint; where a word has two forms the count of arguments picks the operation.

void CommandHandler::Incident(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    model->AddIncident(Arg(command, 0), Arg(command, 1));
}

void CommandHandler::Tangent(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    model->AddTangent(Arg(command, 0), Arg(command, 1));
}

void CommandHandler::Parallel(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    model->AddParallelConstraint(Arg(command, 0), Arg(command, 1));
}

void CommandHandler::Perpendicular(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    model->AddPerpendicularConstraint(Arg(command, 0), Arg(command, 1));
}

void CommandHandler::Congruent(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    // Four or more arguments are the end points of the two segments, two by two.
    if (command.args.size() >= 4)
        model->AddCongruentConstraint(Arg(command, 0) + Arg(command, 1), Arg(command, 2) + Arg(command, 3));
    else model->AddCongruentConstraint(Arg(command, 0), Arg(command, 1));
}

void CommandHandler::Distance(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 3)) return;
    if (command.args.size() == 2) {
        // The segment form names no constraint; the line's "name" reaches it through dispatch.
        model->AddDistanceConstraintSegment(Arg(command, 0), Arg(command, 1), CEString());
        return;
    }
    model->AddDistanceConstraint(Arg(command, 0), Arg(command, 1), Arg(command, 2), GetName(command));
}

void CommandHandler::Angle(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 4)) return;
    const CEString quadrant = GetParameterValue(command, "quadrant");
    if (command.args.size() == 3) {
        model->AddAngleBetweenLinesConstraint(Arg(command, 0), Arg(command, 1), Arg(command, 2), quadrant, CEString());
        return;
    }
    model->AddAngleConstraint(Arg(command, 0), Arg(command, 1), Arg(command, 2), Arg(command, 3), quadrant, CEString());
}

void CommandHandler::Radius(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    model->AddRadiusConstraint(Arg(command, 0), Arg(command, 1), GetName(command));
}

void CommandHandler::Slope(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    model->AddSlopeConstraint(Arg(command, 0), Arg(command, 1), GetName(command));
}

void CommandHandler::Direction(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    model->AddDirectionConstraint(Arg(command, 0), Arg(command, 1), GetName(command));
}

void CommandHandler::Coordinates(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    model->AddCoordinatesConstraint(Arg(command, 0), Arg(command, 1), Arg(command, 2), GetName(command));
}
