/*
 * Chooses, for each basic object, the model call that fits the line's argument count or options.
 * Point and Line look for sketch numbers first and use the plain form only when the line has none.
 * Polygon and CyclicPolygon pass on lists of names, the others a fixed number.
 */
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"

// The words that make the basic objects: points, lines, segments, vectors, polygons and
// intersections. Each checks its count and hands the names to the model, which checks them.

void CommandHandler::Point(const ParsedCommand& command) {
    // A quoted empty name counts as no name at all.
    if (command.args.empty() || command.args[0].empty()) {
        // Reports one argument needed and none given, also when a single empty name was written.
        model->AddError(new InsufficientArgsError(1, 0));
        return;
    }
    const CEString name = Arg(command, 0);
    double x = 0.0, y = 0.0;
    if (GetCoordinates(command, x, y)) {
        // The braces tie the else below to the outer test: numbers that fail the check add no
        // point at all, not one without coordinates.
        if (model->checkUsableNumbers(GetParameterValue(command, "sketch"), {x, y}))
            model->AddPointWithCoordinates(name, x, y);
    } else model->AddPoint(name);
}

void CommandHandler::Line(const ParsedCommand& command) {
    if (!HasArguments(command, 1, 1)) return;
    const CEString name = Arg(command, 0);
    double a = 0.0, b = 0.0, c = 0.0;
    if (GetCoefficients(command, a, b, c)) {
        // As for points, refused coefficients leave the line out and do not fall back to AddLine.
        if (model->checkUsableNumbers(GetParameterValue(command, "sketch"), {a, b, c}))
            model->AddLineWithCoefficients(name, a, b, c);
    } else model->AddLine(name);
}

void CommandHandler::Segment(const ParsedCommand& command) {
    if (!HasArguments(command, 1, 1)) return;
    // One argument is a segment name for the model to take apart; with two or more, the first two
    // are passed separately.
    if (command.args.size() == 1) model->AddSegmentFromName(Arg(command, 0));
    else model->AddSegment(Arg(command, 0), Arg(command, 1));
}

void CommandHandler::Vector(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    model->AddVector(Arg(command, 0), Arg(command, 1), Arg(command, 2));
}

void CommandHandler::Polygon(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    model->AddPolygon(Args(command, 0));
}

void CommandHandler::CyclicPolygon(const ParsedCommand& command) {
    if (!HasArguments(command, 5, 5)) return;
    // The first two arguments go separately and the rest, at least three, as a list. The true sets
    // this word apart from Circumcircle.
    model->AddCyclicPolygon(Arg(command, 0), Arg(command, 1), Args(command, 2), true);
}

void CommandHandler::PointOnSegment(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    model->AddPointOnSegment(Arg(command, 0), Arg(command, 1));
}

void CommandHandler::Intersection(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    const auto other = command.options.find("other");
    // The presence of the option decides, not its text, so an empty value still selects the other
    // intersection.
    if (other == command.options.end()) model->AddIntersection(Arg(command, 0), Arg(command, 1), Arg(command, 2));
    else model->AddOtherIntersection(Arg(command, 0), Arg(command, 1), Arg(command, 2), CEString(other->second));
}
