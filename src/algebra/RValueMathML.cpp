// Content MathML of the nodes with operands: an apply element whose first
// child names the operation, followed by the operands in order.

#include "algebra/MathMLWriter.h"
#include "algebra/RValueBases.h"
#include "algebra/RValueKinds.h"
#include "base/CEString.h"

CEString MathMLWriter::SingleTag(CEString const& name) { return CEString("<") + name + CEString("/>"); }

namespace {

// Name of the csymbol that stands for a kind without a content-MathML
// element of its own.
char const* SymbolName(int code) {
    switch (code) {
    case rv_evaluate_at: return "evaluateat";
    case rv_inert: return "inert";
    case rv_cartesian_vector: return "vector";
    case rv_implicit_equation: return "implicitequation";
    case rv_parametric_equations: return "parametricequations";
    case rv_scalar_plus_count: return "count";
    case rv_distance: return "distance";
    case rv_binary_slope:
    case rv_unary_slope: return "slope";
    case rv_binary_direction:
    case rv_unary_direction: return "direction";
    case rv_binary_angle:
    case rv_ternary_angle: return "angle";
    case rv_length: return "length";
    case rv_radius: return "radius";
    case rv_area: return "area";
    case rv_perimeter: return "perimeter";
    case rv_coordinates: return "coordinates";
    case rv_coefficients: return "coefficients";
    case rv_moment: return "moment";
    case rv_centroid: return "centroid";
    case rv_velocity: return "velocity";
    case rv_angular_velocity: return "angularvelocity";
    case rv_acceleration: return "acceleration";
    case rv_angular_acceleration: return "angularacceleration";
    case rv_reaction_force: return "reactionforce";
    case rv_resultant_acceleration: return "resultantacceleration";
    case rv_force_on_pin: return "forceonpin";
    case rv_sqrt: return "sqrt";
    case rv_atan2: return "arctan2";
    case rv_either_or: return "eitheror";
    case rv_function_application: return "applyfunction";
    default: return "operation";
    }
}

// The first child of the apply element. An empty tag would make "</>",
// which is not well-formed: the two-operand sum and product use the real
// elements, every other such kind a named csymbol.
CEString Head(RValue* node, CEString const& tag) {
    if (!tag.empty()) return MathMLWriter::SingleTag(tag);
    int code = node->type();
    if (code == rv_binary_sum) return MathMLWriter::SingleTag(CEString("plus"));
    if (code == rv_binary_product) return MathMLWriter::SingleTag(CEString("times"));
    return CEString("<csymbol>") + CEString(SymbolName(code)) + CEString("</csymbol>");
}

CEString Apply(CEString const& body) { return CEString("<apply>") + body + CEString("</apply>"); }

template <class Node>
CEString FixedForm(Node* node, CEString const& tag, MathMLWriter* writer) {
    CEString body = Head(node, tag);
    for (int i = 0; i < node->Length(); ++i) body += node->Operand(i)->AsMathML(writer);
    return Apply(body);
}

}  // namespace

CEString UnaryRValue::AsMathML(MathMLWriter* writer) { return FixedForm(this, MathMLTag(), writer); }
CEString BinaryRValue::AsMathML(MathMLWriter* writer) { return FixedForm(this, MathMLTag(), writer); }
CEString TernaryRValue::AsMathML(MathMLWriter* writer) { return FixedForm(this, MathMLTag(), writer); }
CEString QuaternaryRValue::AsMathML(MathMLWriter* writer) { return FixedForm(this, MathMLTag(), writer); }

CEString NaryRValue::AsMathML(MathMLWriter* writer) {
    CEString body = Head(this, MathMLTag());
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next()) body += operand->GetRValue()->AsMathML(writer);
    return Apply(body);
}
