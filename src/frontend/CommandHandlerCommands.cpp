#include "frontend/CommandHandler.h"

// The figure and setting words are registered and reach these operations; each adds nothing
// to the model until its family of commands is built.

void CommandHandler::Point(const ParsedCommand&) {}
void CommandHandler::PointOnSegment(const ParsedCommand&) {}
void CommandHandler::Polygon(const ParsedCommand&) {}
void CommandHandler::CyclicPolygon(const ParsedCommand&) {}
void CommandHandler::Incircle(const ParsedCommand&) {}
void CommandHandler::Excircle(const ParsedCommand&) {}
void CommandHandler::Circumcircle(const ParsedCommand&) {}
void CommandHandler::Intersection(const ParsedCommand&) {}
void CommandHandler::AngleBisector(const ParsedCommand&) {}
void CommandHandler::PerpendicularBisector(const ParsedCommand&) {}
void CommandHandler::Midpoint(const ParsedCommand&) {}
void CommandHandler::Segment(const ParsedCommand&) {}
void CommandHandler::Vector(const ParsedCommand&) {}
void CommandHandler::Inside(const ParsedCommand&, bool) {}
void CommandHandler::Altitude(const ParsedCommand&) {}
void CommandHandler::Median(const ParsedCommand&) {}
void CommandHandler::Congruent(const ParsedCommand&) {}
void CommandHandler::Parallel(const ParsedCommand&) {}
void CommandHandler::Perpendicular(const ParsedCommand&) {}
void CommandHandler::SameSide(const ParsedCommand&) {}
void CommandHandler::OppositeSide(const ParsedCommand&) {}
void CommandHandler::Project(const ParsedCommand&) {}
void CommandHandler::Measure(const ParsedCommand&) {}
void CommandHandler::VariableValue(const ParsedCommand&) {}
void CommandHandler::Reflection(const ParsedCommand&) {}
void CommandHandler::ReflectionTransform(const ParsedCommand&) {}
void CommandHandler::DilationTransform(const ParsedCommand&) {}
void CommandHandler::RotationTransform(const ParsedCommand&) {}
void CommandHandler::TranslationTransform(const ParsedCommand&) {}
void CommandHandler::TransformImage(const ParsedCommand&) {}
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
void CommandHandler::Angle(const ParsedCommand&) {}
void CommandHandler::Distance(const ParsedCommand&) {}
void CommandHandler::Parametric(const ParsedCommand&) {}
void CommandHandler::Radius(const ParsedCommand&) {}
void CommandHandler::Coordinates(const ParsedCommand&) {}
void CommandHandler::Coefficients(const ParsedCommand&) {}
void CommandHandler::Slope(const ParsedCommand&) {}
void CommandHandler::Direction(const ParsedCommand&) {}
void CommandHandler::Equation(const ParsedCommand&) {}
void CommandHandler::Incident(const ParsedCommand&) {}
void CommandHandler::Tangent(const ParsedCommand&) {}
void CommandHandler::CurveTangent(const ParsedCommand&) {}
void CommandHandler::Circle(const ParsedCommand&) {}
void CommandHandler::Locus(const ParsedCommand&) {}
void CommandHandler::Envelope(const ParsedCommand&) {}
void CommandHandler::Function(const ParsedCommand&) {}
void CommandHandler::PolarFunction(const ParsedCommand&) {}
void CommandHandler::ParametricCurve(const ParsedCommand&) {}
void CommandHandler::CentralConic(const ParsedCommand&, conic_type) {}
void CommandHandler::Parabola(const ParsedCommand&) {}
void CommandHandler::Family(const ParsedCommand&) {}
void CommandHandler::Mass(const ParsedCommand&) {}
void CommandHandler::Motor(const ParsedCommand&) {}
void CommandHandler::FreeConstraint(const ParsedCommand&) {}
void CommandHandler::SDA(const ParsedCommand&) {}
void CommandHandler::Line(const ParsedCommand&) {}
void CommandHandler::DisplayProperties(const ParsedCommand&) {}
void CommandHandler::AngleMode(const ParsedCommand&) {}
void CommandHandler::ArbitraryPoints(const ParsedCommand&) {}
void CommandHandler::AppStyle(const ParsedCommand&) {}
void CommandHandler::ViewBox(const ParsedCommand&) {}
void CommandHandler::DefaultDisplayProperties(const ParsedCommand&) {}
void CommandHandler::Animate(const ParsedCommand&) {}
void CommandHandler::Simulate(const ParsedCommand&) {}
void CommandHandler::DefineFunction(const ParsedCommand&) {}
void CommandHandler::Title(const ParsedCommand&) {}
void CommandHandler::Caption(const ParsedCommand&) {}

// The self-test blocks are registered ("test", "end"); they write no file until built.
