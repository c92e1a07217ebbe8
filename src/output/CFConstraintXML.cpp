// The relation elements the constraints contribute to the "xml" document. Every
// element carries the id "foo"; the constraint's own name is never written.

#include "base/Utility.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstraint.h"
#include "model/CFModel.h"
#include "output/EngineXMLGenerator.h"

namespace {

// Handed to the generator as the id of the relation elements in this file. Parallel and Congruent
// are called without it and take a class number instead.
const CEString kFoo(L"foo");

} // namespace

// Decides which of the two names goes into the point's place of the incidence element. A non-empty
// m_contact settles it without asking the engine: if it equals m_first the order stays, and
// anything else is taken to mean m_second.
CEString CFConstrainIncident::ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    // The command takes its two objects in either order; the element names the point first.
    if (!m_contact.empty())
        return m_contact == m_first ? generator.Incidence(kFoo, m_first, m_second)
                                    : generator.Incidence(kFoo, m_second, m_first);
    // The names are swapped only when the engine denies the given order and confirms the reverse
    // one. If both orders hold, or neither does, the test fails and the order of the command
    // stands, so an undecided pair still gets an element.
    if (!nbi.IsIncident(m_first, m_second) && nbi.IsIncident(m_second, m_first))
        return generator.Incidence(kFoo, m_second, m_first);
    return generator.Incidence(kFoo, m_first, m_second);
}

CEString CFConstrainTangent::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    return generator.Tangency(kFoo, m_first, m_second);
}

CEString CFConstrainCurveTangent::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    return generator.CurveTangency(kFoo, m_curve, m_point, m_line);
}

CEString CFConstrainPerpendicular::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    return generator.Perpendicular(kFoo, m_first, m_second);
}

// The index is 1 whatever class the pair belongs to; the drawing numbers classes itself.
CEString CFConstrainParallel::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    return generator.Parallel(m_first, m_second, 1, Style());
}

CEString CFConstrainCongruent::ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    // The class number is worked out through nbi when the element is written, in contrast to the
    // fixed 1 that a parallel pair passes.
    return generator.Congruent(m_first, m_second, CongruenceClass(nbi), Style());
}

CEString CFConstrainMidpoint::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    return generator.Midpoint(kFoo, m_midpoint, m_first, m_second);
}

CEString CFConstrainPerpendicularBisector::ConstraintXML(GeometryEngineNameBasedInterface&,
                                                         EngineXMLGenerator& generator) {
    // The two points come first and the bisecting line last; the derived bisector construction
    // passes its own name in that last place.
    return generator.PerpendicularBisector(kFoo, m_first, m_second, m_line);
}

CEString CFConstrainDistance::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    return generator.Distance(kFoo, m_first, m_second, m_value, Style());
}

CEString CFConstrainAngle::ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    // The quadrant is worked out anew from the coordinates the three points have now, so the text
    // depends on the figure as it stands at the call. The points serve only this step: the element
    // itself names the two sides.
    const CEString quadrant =
        ThreePointAngleQuadrant(m_quadrant, GetPointCoordinates(nbi, m_first), GetPointCoordinates(nbi, m_vertex),
                                GetPointCoordinates(nbi, m_third), m_first_orientation, m_second_orientation);
    return generator.Angle(kFoo, m_first_side, m_second_side, m_value, quadrant, Style());
}

CEString CFConstrainAngleBetweenLines::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    // The quadrant is already held as a number here, so it is only turned into text and no
    // coordinates are needed.
    return generator.Angle(kFoo, m_first, m_second, m_value, CEString::FromInt(m_quadrant), Style());
}

CEString CFConstrainRadius::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    return generator.Radius(kFoo, m_circle, m_value, Style());
}

CEString CFConstrainParametric::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    // The format test needs somewhere to put two names; nothing below reads them.
    CEString first, second;
    // A segment as the line names it: the parameter runs from its first end point to the second.
    const bool named_segment =
        CFIsValidSegmentNameFormat(m_named, first, second) && CFModel::CanonicalSegmentName(m_named) == m_object;
    // Three cases, tried in order. If m_named is a segment name whose canonical form is m_object,
    // it is written as it stands, because the order of its ends sets where the parameter starts:
    // with ends B, A against a canonical A, B, it counts from B. Otherwise a segment name in
    // m_object is normalized, and any other object, such as a circle, keeps its name unchanged.
    const CEString curve = named_segment                                         ? m_named
                           : CFIsValidSegmentNameFormat(m_object, first, second) ? CFnormalizeSegmentName(m_object)
                                                                                 : m_object;
    return generator.Parametric(kFoo, curve, m_point, m_value, Style());
}

CEString CFConstrainDirection::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    // Direction and slope constraints share one generator call; the word "angle" or "slope" is
    // what tells a reader of the document how to take m_value.
    return generator.Direction(kFoo, m_line, m_value, CEString(L"angle"), Style());
}

CEString CFConstrainSlope::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    return generator.Direction(kFoo, m_line, m_value, CEString(L"slope"), Style());
}

CEString CFConstrainCoordinates::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    return generator.Coordinates(kFoo, m_point, m_x, m_y, Style());
}

CEString CFConstrainEquation::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    return generator.Equation(kFoo, m_object, m_equation, Style());
}
