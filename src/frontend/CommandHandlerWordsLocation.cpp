/*
 * Translates the words for relative position into constraints on the model, one call for each
 * accepted line. The methods keep no state and do not depend on each other, but the order of the
 * names on the line carries meaning and is kept in the call. Two pairs of opposite words share a
 * method, and a flag from the command table tells them apart.
 */
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"

// The words that say where objects lie relative to each other without fixing a measure.
// Each hands its names to one location-constraint operation of the model.

void CommandHandler::SameSide(const ParsedCommand& command) {
    // The count is checked before any argument is read, as in the methods below. It is a minimum:
    // names after the third are not used.
    if (!HasArguments(command, 3, 3)) return;
    model->AddLocationConstraintSameSide(Arg(command, 0), Arg(command, 1), Arg(command, 2));
}

void CommandHandler::OppositeSide(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    model->AddLocationConstraintOppositeSide(Arg(command, 0), Arg(command, 1), Arg(command, 2));
}

// Serves "clockwise" with true and "counterclockwise" with false. The flag goes on to the model,
// so both words end in the same operation.
void CommandHandler::Clockwise(const ParsedCommand& command, bool clockwise) {
    if (!HasArguments(command, 3, 3)) return;
    model->AddLocationConstraintClockwise(Arg(command, 0), Arg(command, 1), Arg(command, 2), clockwise);
}

void CommandHandler::InsideTriangle(const ParsedCommand& command) {
    if (!HasArguments(command, 4, 4)) return;
    model->AddLocationConstraintInsideTrinagle(Arg(command, 0), Arg(command, 1), Arg(command, 2), Arg(command, 3));
}

void CommandHandler::BetweenPoints(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    model->AddLocationConstraintBetweenPoints(Arg(command, 0), Arg(command, 1), Arg(command, 2));
}

// This word and the next two relate one circle to another and have a model operation each. Inside,
// further down, is the form for curves in general.
void CommandHandler::CircleInside(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    model->AddLocationConstraintCircleInsideCircle(Arg(command, 0), Arg(command, 1));
}

void CommandHandler::CircleOutside(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    model->AddLocationConstraintCircleOutsideCircle(Arg(command, 0), Arg(command, 1));
}

void CommandHandler::CircleOverlaps(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    model->AddLocationConstraintCircleIntersectsCircle(Arg(command, 0), Arg(command, 1));
}

// Here the flag picks between two model operations instead of being passed on: "inside" arrives
// with true, "outside" with false.
void CommandHandler::Inside(const ParsedCommand& command, bool inside) {
    if (!HasArguments(command, 2, 2)) return;
    if (inside) model->AddLocationConstraintInsideCurve(Arg(command, 0), Arg(command, 1));
    else model->AddLocationConstraintOutsideCurve(Arg(command, 0), Arg(command, 1));
}

// Acute and Obtuse take the same three names in the same order, so swapping one word for the other
// changes only the operation.
void CommandHandler::Acute(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    model->AddLocationConstraintAcuteAngle(Arg(command, 0), Arg(command, 1), Arg(command, 2));
}

void CommandHandler::Obtuse(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    model->AddLocationConstraintObtuseAngle(Arg(command, 0), Arg(command, 1), Arg(command, 2));
}

void CommandHandler::Convex(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    // The whole list is passed, so three is only the least count: a line with five names gives the
    // model all five. Concave does the same.
    model->AddLocationConstraintConvex(Args(command, 0));
}

void CommandHandler::Concave(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    model->AddLocationConstraintConcave(Args(command, 0));
}
