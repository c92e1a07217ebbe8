#include "frontend/CommandHandler.h"

// The figure and setting words are registered and reach these operations; each adds nothing
// to the model until its family of commands is built.

void CommandHandler::PointOnSegment(const ParsedCommand&) {}
void CommandHandler::Polygon(const ParsedCommand&) {}
void CommandHandler::CyclicPolygon(const ParsedCommand&) {}
void CommandHandler::Incircle(const ParsedCommand&) {}
void CommandHandler::Excircle(const ParsedCommand&) {}
void CommandHandler::Circumcircle(const ParsedCommand&) {}
void CommandHandler::Intersection(const ParsedCommand&) {}
void CommandHandler::AngleBisector(const ParsedCommand&) {}
void CommandHandler::PerpendicularBisector(const ParsedCommand&) {}
void CommandHandler::Inside(const ParsedCommand&, bool) {}
void CommandHandler::Altitude(const ParsedCommand&) {}
void CommandHandler::Median(const ParsedCommand&) {}
void CommandHandler::SameSide(const ParsedCommand&) {}
void CommandHandler::OppositeSide(const ParsedCommand&) {}
void CommandHandler::Project(const ParsedCommand&) {}
void CommandHandler::VariableValue(const ParsedCommand&) {}
void CommandHandler::CircleInside(const ParsedCommand&) {}
void CommandHandler::CircleOutside(const ParsedCommand&) {}
void CommandHandler::CircleOverlaps(const ParsedCommand&) {}
void CommandHandler::InsideTriangle(const ParsedCommand&) {}
void CommandHandler::BetweenPoints(const ParsedCommand&) {}
void CommandHandler::Clockwise(const ParsedCommand&, bool) {}
void CommandHandler::Convex(const ParsedCommand&) {}
void CommandHandler::Concave(const ParsedCommand&) {}
void CommandHandler::Acute(const ParsedCommand&) {}
void CommandHandler::Obtuse(const ParsedCommand&) {}
void CommandHandler::Function(const ParsedCommand&) {}
void CommandHandler::PolarFunction(const ParsedCommand&) {}
void CommandHandler::ParametricCurve(const ParsedCommand&) {}
void CommandHandler::ViewBox(const ParsedCommand&) {}
void CommandHandler::DefineFunction(const ParsedCommand&) {}

// The self-test blocks are registered ("test", "end"); they write no file until built.
void CommandHandler::Test(const ParsedCommand&) {}
void CommandHandler::EndTest(const ParsedCommand&) {}
void CommandHandler::NextTest() {}
