/*
 * Builds mass, spring, motor and free-constraint elements from a line's arguments and options and
 * hands each to the model as a new object. Texts stay unparsed here, though value texts pass
 * through the model's check first. A line without a name gets one made from a prefix and the
 * objects it refers to.
 */
#include "base/CFError.h"
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFConstructionMechanical.h"
#include "model/CFModel.h"

// The mechanical words build their elements here; the model inserts them at output time,
// when their texts are parsed and their objects looked up.

namespace {

// An empty name counts as not given, so the fallback also replaces a name written as empty text.
CEString NameOr(const CEString& given, const CEString& fallback) { return given.empty() ? fallback : given; }

} // namespace

void CommandHandler::Mass(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    const CEString point = Arg(command, 0);
    // For point A without a name option this gives "mass_A". Two unnamed masses on the same point
    // therefore get the same name.
    const CEString name = NameOr(GetName(command), CEString(L"mass_") + point);
    model->checkUsableValueText(Arg(command, 1));
    // The raw pointer is handed over at once and never deleted here; the same holds for the other
    // elements in these methods.
    model->AddConstruction(new CFConstructMass(name, point, Arg(command, 1)));
}

void CommandHandler::SDA(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    const CEString first = Arg(command, 0);
    const CEString second = Arg(command, 1);
    // A spring, a damper and an actuator each come from their option: without one the line
    // would make nothing, and says so (a third argument, an option, is missing).
    if (GetParameterValue(command, "springconstant").empty() &&
        GetParameterValue(command, "dampingcoefficient").empty() &&
        GetParameterValue(command, "actuatorforce").empty()) {
        // The refusal comes before the element is allocated, so returning here leaves nothing to
        // free.
        model->AddError(new InsufficientArgsError(3, 2,
                                                  CEString(L"A spring needs springconstant=, dampingcoefficient= or "
                                                           L"actuatorforce=: without one it has no part.")));
        return;
    }
    // Both object names go into the default, in line order: A and B give "SDA_AB", while B and A
    // give "SDA_BA".
    auto* element = new CFConstructSDA(NameOr(GetName(command), CEString(L"SDA_") + first + second));
    element->m_first = first;
    element->m_second = second;
    // Options that the line leaves out stay as empty texts in the element. At least one of the
    // spring, damping and actuator texts is filled by now.
    element->m_spring_constant = GetParameterValue(command, "springconstant");
    element->m_natural_length = GetParameterValue(command, "naturallength");
    element->m_damping_coefficient = GetParameterValue(command, "dampingcoefficient");
    element->m_actuator_force = GetParameterValue(command, "actuatorforce");
    element->m_velocity = GetParameterValue(command, "velocity");
    element->m_acceleration = GetParameterValue(command, "acceleration");
    // The loop also passes on the empty texts of absent options. A new value field belongs in this
    // list too, or its text goes unchecked.
    for (const CEString* value :
         {&element->m_spring_constant, &element->m_natural_length, &element->m_damping_coefficient,
          &element->m_actuator_force, &element->m_velocity, &element->m_acceleration})
        model->checkUsableValueText(*value);
    model->AddConstruction(element);
}

void CommandHandler::Motor(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    const CEString object = Arg(command, 0);
    // The third argument is optional and falls back to zero acceleration. The default goes through
    // the same check as a given text.
    const CEString acceleration = command.args.size() > 2 ? Arg(command, 2) : CEString(L"0");
    const CEString name = NameOr(GetName(command), CEString(L"motor_") + object);
    model->checkUsableValueText(Arg(command, 1));
    model->checkUsableValueText(acceleration);
    model->AddConstruction(new CFConstructMotor(name, object, Arg(command, 1), acceleration));
}

void CommandHandler::FreeConstraint(const ParsedCommand& command) {
    if (!HasArguments(command, 1, 1)) return;
    const CEString constraint = Arg(command, 0);
    // For a constraint c1 the default name is "fc_c1". There is no value text on this line, so no
    // check is needed.
    const CEString name = NameOr(GetName(command), CEString(L"fc_") + constraint);
    model->AddConstruction(new CFConstructFreeConstraint(name, constraint));
}
