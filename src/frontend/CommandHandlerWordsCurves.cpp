#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionTransform.h"
#include "model/CFModel.h"

// The words that make curves or tie objects to curves and parameters. Expressions and
// bounds go to the model as text; a missing range is one turn in the program's angle unit,
// 0 to 2 pi or 0 to 360.

namespace {

const CEString kDefaultLower(L"0.0");

// The range texts of a word whose first bound is the k-th argument.
void RangeTexts(const ParsedCommand& command, std::size_t k, const CEString& turn, CEString& lower, CEString& upper) {
    const std::size_t n = command.args.size();
    lower = n > k ? CommandHandler::Arg(command, k) : kDefaultLower;
    upper = n > k + 1 ? CommandHandler::Arg(command, k + 1) : turn;
}

} // namespace

namespace {

// A function graph or polar function: name, expression and an optional range from the third argument.
void AddFunctionOfKind(CFModel& model, const ParsedCommand& command, geometry_type kind) {
    CEString lower, upper;
    // A graph's x is no angle: its drawing spans 0 to 2 pi in either unit.
    const CEString turn = CommandHandler::Turn(kind == kPolarFunctionGeometryType && model.m_degrees);
    RangeTexts(command, 2, turn, lower, upper);
    bool rangeGiven = command.args.size() > 2;
    model.AddFunction(kind, CommandHandler::Arg(command, 0), CommandHandler::Arg(command, 1), rangeGiven, lower, upper);
}

} // namespace

void CommandHandler::Function(const ParsedCommand& command) {
    if (HasArguments(command, 2, 2)) AddFunctionOfKind(*model, command, kFunctionGeometryType);
}

void CommandHandler::PolarFunction(const ParsedCommand& command) {
    if (HasArguments(command, 2, 2)) AddFunctionOfKind(*model, command, kPolarFunctionGeometryType);
}

void CommandHandler::ParametricCurve(const ParsedCommand& command) {
    if (!HasArguments(command, 1, 1)) return;
    // An x expression without its y expression is not used.
    const CEString expression =
        command.args.size() >= 3 ? CEString(L"(") + Arg(command, 1) + CEString(L",") + Arg(command, 2) + CEString(L")")
                                 : CEString();
    CEString lower, upper;
    RangeTexts(command, 3, Turn(model->m_degrees), lower, upper);
    bool rangeGiven = command.args.size() > 3;
    model->AddFunction(kParametricCurveGeometryType, Arg(command, 0), expression, rangeGiven, lower, upper);
}

void CommandHandler::Locus(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    CEString lower, upper;
    RangeTexts(command, 3, Turn(model->m_degrees), lower, upper);
    model->AddLocus(Arg(command, 0), Arg(command, 1), Arg(command, 2), lower, upper);
}

void CommandHandler::Family(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    CEString count = GetParameterValue(command, "count");
    if (count.empty()) count = CEString(L"12");
    CEString lower, upper;
    RangeTexts(command, 3, Turn(model->m_degrees), lower, upper);
    model->AddFamily(Arg(command, 0), Arg(command, 1), Arg(command, 2), lower, upper, count);
}

void CommandHandler::Envelope(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    const circle_envelope_position position = GetPosition(command);
    CEString lower, upper;
    RangeTexts(command, 3, Turn(model->m_degrees), lower, upper);
    model->AddEnvelope(Arg(command, 0), Arg(command, 1), Arg(command, 2), lower, upper, position);
}

void CommandHandler::Parametric(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    // Four or more arguments give the object as two end points joined into a segment name.
    if (command.args.size() >= 4)
        model->AddParametricConstraint(Arg(command, 0), Arg(command, 1) + Arg(command, 2), Arg(command, 3),
                                       GetName(command));
    else model->AddParametricConstraint(Arg(command, 0), Arg(command, 1), Arg(command, 2), GetName(command));
}

void CommandHandler::CurveTangent(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    // The line comes second on the command line, the point of tangency third.
    model->AddCurveTangent(Arg(command, 0), Arg(command, 2), Arg(command, 1));
}
