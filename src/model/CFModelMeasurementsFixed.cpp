// Which placement variables of the symbolic model the figure fixes. The plan leaves them free;
// a constraint it could not construct, held outside its graph and met by the numeric solve, may
// take up their freedom, and then a closed form in them stands for no figure but the solved one.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarList.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/conengn.h"
#include "geometry/gcongruence.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "model/CFConstructionMeasurement.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymGeomModel.h"

namespace {

bool SymbolicPoint(gobject* g, SymPoint& p) {
    SymBasicGeomObj* part = g ? SymGeomModel::AsSymBasicGeomObj(g) : nullptr;
    if (!part) return false;
    p = part->AsPoint();
    return p.x().GetRValue() && p.y().GetRValue();
}

// The squared length of a segment in the placement variables.
bool SquaredLength(gobject* g, SymScalar& out) {
    auto* segment = dynamic_cast<gsegment*>(g);
    SymPoint a(SymScalar(0), SymScalar(0)), b = a;
    if (!segment || !SymbolicPoint(segment->point1(), a) || !SymbolicPoint(segment->point2(), b)) return false;
    const SymScalar dx = b.x() - a.x(), dy = b.y() - a.y();
    out = dx * dx + dy * dy;
    return true;
}

// The curves whose implicit equation the engine writes at once, without an elimination.
bool HasDirectEquation(gobject* g) {
    switch (g->actual_type()) {
    case kTypeCircle:
    case kTypeBasicCircle:
    case kTypeArc:
    case kTypeLine:
    case kTypeSegment:
    case kTypeEllipse:
    case kTypeCentralConic:
    case kTypeFunction: return true;
    default: return false;
    }
}

// The residuals of a held constraint in the placement variables, each vanishing where the
// constraint is met: the difference of the squared lengths of two equal segments; a point's
// offsets from a point it lies on; a curve's equation at a point on it. False where the
// constraint has no such form here.
bool HeldResiduals(GeometryEngine& engine, constraint_engine::held_view const& held, std::vector<SymScalar>& rows) {
    if (!held.object) return false;
    if (auto* congruence = dynamic_cast<gcongruence*>(held.object)) {
        SymScalar first, second;
        if (!SquaredLength(congruence->l0(), first) || !SquaredLength(congruence->l1(), second)) return false;
        rows.push_back(first - second);
        return true;
    }
    if (held.object->type() != kTypeDistance) return false;
    gobject* a = held.first;
    gobject* b = held.second;
    if (!a || !b) return false;
    if (b->actual_type() == kTypePoint) std::swap(a, b);
    SymPoint p(SymScalar(0), SymScalar(0));
    if (a->actual_type() != kTypePoint || !SymbolicPoint(a, p)) return false;
    // A distance the line gives a length: the squared length against the length's square; of
    // none, the point lies on the other.
    auto* quantity = dynamic_cast<QuantitativeSymEdge*>(held.object);
    SymScalar length = quantity ? quantity->SymbolicQuantity() : SymScalar(0);
    if (!length.GetRValue()) return false;
    bool const apart = length.RealValue().AsDouble() != 0;
    if (b->actual_type() == kTypePoint) {
        SymPoint q = p;
        if (!SymbolicPoint(b, q)) return false;
        if (apart) {
            const SymScalar dx = p.x() - q.x(), dy = p.y() - q.y();
            rows.push_back(dx * dx + dy * dy - length * length);
            return true;
        }
        rows.push_back(p.x() - q.x());
        rows.push_back(p.y() - q.y());
        return true;
    }
    if (apart) return false;
    SymScalar equation;
    if (!HasDirectEquation(b) || !engine.ImplicitCurveEquation(SCGObject(b), equation, 0, true) ||
        !equation.GetRValue())
        return false;
    if (equation.type() == rv_equal) equation = equation->First() - equation->Second();
    SymScalar X(CEString("X"), SCReal(0), false), Y(CEString("Y"), SCReal(0), false);
    SymScalar x = p.x(), y = p.y();
    equation = equation.EvaluateAt(X, x, false);
    equation = equation.EvaluateAt(Y, y, false);
    rows.push_back(equation);
    return true;
}

// The stem of a generated name: "θ" of "θ[12]".
CEString Stem(const CEString& name) {
    const std::size_t bracket = name.find(L'[');
    return bracket == CEString::npos ? name : CEString(name.substr(0, bracket));
}

// Whether a placement variable counts an angle, whose step is a share of a turn rather than of
// the figure's size.
bool IsAngleVariable(const CEString& name) {
    const CEString stem = Stem(name);
    return stem == CEString(std::wstring(1, wchar_t(0x03B8))) || stem == CEString(std::wstring(1, wchar_t(0x03C6))) ||
           stem == CEString(std::wstring(1, wchar_t(0x03C8)));
}

// p/q times unit with the least q up to 60 that is x to the digits a refined root holds.
bool NearestFraction(double x, double unit, long& p, long& q) {
    for (q = 1; q <= 60; ++q) {
        const double n = std::round(x / unit * static_cast<double>(q));
        if (std::fabs(n) > 1e6) return false;
        if (std::fabs(n / static_cast<double>(q) * unit - x) <= 1e-12 * std::max(1.0, std::fabs(x))) {
            p = static_cast<long>(n);
            return true;
        }
    }
    return false;
}

// The number a fixed variable stands at, as the held constants of the figure are read: 0 within
// the digits of the figure's size (unit), a rational multiple of pi or a rational where one is the
// refined value to its last digits, else the value to twelve significant digits, which the seed's
// start does not reach.
SymScalar StandingValue(double x, double unit) {
    if (std::fabs(x) <= 1e-12 * unit) return SymScalar(0);
    long p = 0, q = 1;
    if (NearestFraction(x, std::acos(-1.0), p, q))
        return ((SymScalar(static_cast<int>(p)) * SymPi()) / SymScalar(static_cast<int>(q)))->Evaluate();
    if (NearestFraction(x, 1.0, p, q))
        return (SymScalar(static_cast<int>(p)) / SymScalar(static_cast<int>(q)))->Evaluate();
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", x);
    return SymScalar(SCReal(std::strtod(text, nullptr)));
}

// The values the symbolic model gives its placement variables at the solved figure, by name,
// read from the symbolic parts of the points, lines and circles; a name that two parts give
// different values is left out.
std::map<CEString, SCReal> PlacementValues(GeometryEngineNameBasedInterface& nbi, GeometryEngine& engine) {
    std::map<CEString, SCReal> values;
    std::vector<CEString> torn;
    auto take = [&](SymScalar s) {
        if (!s.GetRValue()) return;
        SymScalarList variables;
        s.DeepVarList(&variables, false);
        SymScalarListIterator it(variables);
        for (SymScalar* v = it.Head(); v; v = it.Next()) {
            if (!(*v)->IsVariable() || nbi.HoldsEveryVariableOf(SymExpression(*v))) continue;
            const CEString name = (*v)->AsString(15);
            const double value = v->RealValue().AsDouble();
            const auto [at, fresh] = values.emplace(name, v->RealValue());
            if (!fresh && at->second.AsDouble() != value) torn.push_back(name);
        }
    };
    gob_list_iterator walk(engine.ConstraintEngine().members());
    while (gobject* g = walk.next()) {
        if (g->marked_for_deletion()) continue;
        SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(g);
        if (!part) continue;
        switch (g->actual_type()) {
        case kTypePoint: {
            const SymPoint p = part->AsPoint();
            take(p.x());
            take(p.y());
            break;
        }
        case kTypeLine:
        case kTypeSegment:
        case kTypeRay: {
            const SymLine l = part->AsLine();
            take(l.normal.x());
            take(l.normal.y());
            take(l.constant);
            break;
        }
        case kTypeCircle:
        case kTypeArc: {
            const SymCircle c = part->AsCircle();
            take(c.center.x());
            take(c.center.y());
            take(c.radius);
            break;
        }
        default: break;
        }
    }
    for (const CEString& name : torn) values.erase(name);
    return values;
}

// Gives each placement variable of a form the value by its name; false where one has none.
class GiveValues : public RecurseFirstSymScalarFunctional {
public:
    GiveValues(GeometryEngineNameBasedInterface& nbi, const std::map<CEString, SCReal>& values)
        : m_nbi(nbi), m_values(values) {}
    void Apply(SymScalar& s) override {
        if (!s.GetRValue() || !s->IsVariable() || m_nbi.HoldsEveryVariableOf(SymExpression(s))) return;
        const auto found = m_values.find(s.AsString(15));
        if (found == m_values.end()) {
            all = false;
            return;
        }
        s.SetRealValue(found->second);
    }
    bool all = true;

private:
    GeometryEngineNameBasedInterface& m_nbi;
    const std::map<CEString, SCReal>& m_values;
};

} // namespace

bool CFConstructMeasurement::GivePlacementValues(GeometryEngineNameBasedInterface& nbi, const SymExpression& form,
                                                 SymExpression& valued) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || form.IsEmpty()) return false;
    const std::map<CEString, SCReal> values = PlacementValues(nbi, *engine);
    GiveValues walk(nbi, values);
    // On a copy of its own nodes: the form written out keeps its variables as they were read.
    if (form.ExpressionType() == 1) {
        SymScalar s = form.GetObject()->AsScalar();
        s.DeepOwnContents();
        walk.ApplyRecursive(s);
        valued = SymExpression(s);
    } else {
        SymVector v = form.GetObject()->AsVector();
        SymScalar x = v.x(), y = v.y();
        x.DeepOwnContents();
        y.DeepOwnContents();
        walk.ApplyRecursive(x);
        walk.ApplyRecursive(y);
        valued = SymExpression(SymVector(x, y, false));
    }
    return walk.all;
}

bool CFConstructMeasurement::VariablesTheFigureFixes(GeometryEngineNameBasedInterface& nbi,
                                                     const std::vector<CEString>& names, double size,
                                                     std::vector<CEString>& fixed, std::vector<SymScalar>& fixed_values,
                                                     bool only_named) {
    fixed.clear();
    fixed_values.clear();
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || names.empty()) return true;
    const std::vector<constraint_engine::held_view> held = engine->ConstraintEngine().held_constraints();
    if (held.empty()) return true;
    std::vector<SymScalar> rows;
    for (const auto& view : held)
        if (!HeldResiduals(*engine, view, rows)) return false;
    // Each row on its own nodes, its intermediate variables written out, so that a variable's value
    // reaches every node that reads it.
    std::map<CEString, SCReal> values;
    for (SymScalar& row : rows) {
        row.DeepOwnContents();
        row = row.SubstituteIntermediateVariables();
        SymScalarList variables;
        row.DeepVarList(&variables, false);
        SymScalarListIterator it(variables);
        for (SymScalar* v = it.Head(); v; v = it.Next()) {
            if (!(*v)->IsVariable()) continue;
            const bool named = std::find(names.begin(), names.end(), (*v)->AsString(15)) != names.end();
            if (only_named ? !named : nbi.HoldsEveryVariableOf(SymExpression(*v))) continue;
            values.emplace((*v)->AsString(15), v->RealValue());
        }
    }
    std::vector<CEString> order;
    std::vector<SymScalar> instances;
    std::vector<SCReal> at;
    for (const auto& [name, value] : values) {
        order.push_back(name);
        instances.emplace_back(name, value, false);
        at.push_back(value);
    }
    for (SymScalar& row : rows)
        for (const SymScalar& instance : instances) row.UseVariableInstance(instance);
    const std::size_t n = order.size();
    if (n == 0) return true;
    const double scale = size > 0 && std::isfinite(size) ? size : 1.0;
    // A step of a variable as a share of its value or of the figure's size (of a turn for an angle).
    auto step = [&](std::size_t j, double share) {
        return share * std::max(std::fabs(at[j].AsDouble()), IsAngleVariable(order[j]) ? 1.0 : scale);
    };
    std::vector<SCReal> moved = at;
    auto value_of = [&](SymScalar& row) {
        return row.EvaluateAtReals(instances.data(), moved.data(), static_cast<int>(n)).AsDouble();
    };
    // A constraint the plan's constructions meet by themselves (a point on the circle about the
    // midpoint of its diameter) leaves a residual that vanishes at every placement: a step of a
    // hundredth of the figure moves it no more than one of a millionth, by its rounding alone,
    // where a residual that holds anything moves a hundred times more at least. Its differences
    // are rounding and tell nothing of the figure: it is left out.
    auto met_by_construction = [&](SymScalar& row) {
        const double here = value_of(row);
        double near = 0, far = 0;
        bool finite = std::isfinite(here);
        for (std::size_t j = 0; j < n && finite; ++j) {
            for (const double sign : {1.0, -1.0}) {
                moved[j] = SCReal(at[j].AsDouble() + sign * step(j, 1e-6));
                const double close_by = value_of(row);
                moved[j] = SCReal(at[j].AsDouble() + sign * step(j, 1e-2));
                const double away = value_of(row);
                moved[j] = at[j];
                finite = finite && std::isfinite(close_by) && std::isfinite(away);
                near = std::max(near, std::fabs(close_by - here));
                far = std::max(far, std::fabs(away - here));
            }
        }
        return finite && far <= 100 * near && std::fabs(here) <= 100 * std::max(near, far);
    };
    std::vector<SymScalar> holding;
    for (SymScalar& row : rows)
        if (!met_by_construction(row)) holding.push_back(row);
    rows = std::move(holding);
    const std::size_t m = rows.size();
    auto evaluate = [&](std::size_t k) { return value_of(rows[k]); };
    // The Jacobian at the solved values by central differences, each column for a step of its
    // variable in proportion to its value or to the figure's size (a share of a turn for an angle).
    std::vector<std::vector<double>> jacobian(m, std::vector<double>(n, 0.0));
    std::vector<double> residual(m);
    for (std::size_t k = 0; k < m; ++k) residual[k] = evaluate(k);
    for (std::size_t j = 0; j < n; ++j) {
        const double z = at[j].AsDouble();
        const double h = step(j, 1e-6);
        for (std::size_t k = 0; k < m; ++k) {
            moved[j] = SCReal(z + h);
            const double up = evaluate(k);
            moved[j] = SCReal(z - h);
            const double down = evaluate(k);
            moved[j] = at[j];
            jacobian[k][j] = (up - down) / 2;
        }
    }
    // A residual the solved values do not make vanish, to first order within a millionth of the
    // figure's size, is not of this figure: nothing can be told.
    for (std::size_t k = 0; k < m; ++k) {
        double slope = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const double h = step(j, 1e-6);
            slope = std::max(slope, std::fabs(jacobian[k][j]) / h / (IsAngleVariable(order[j]) ? scale : 1.0));
        }
        if (!std::isfinite(residual[k]) || !std::isfinite(slope)) return false;
        if (slope > 0 && std::fabs(residual[k]) / slope > 1e-6 * scale) return false;
    }
    // An orthonormal basis of the space the rows span; a variable is fixed where its own direction
    // lies in it, so that no move within what the held constraints leave free changes it alone.
    std::vector<std::vector<double>> basis;
    for (std::size_t k = 0; k < m; ++k) {
        std::vector<double> row = jacobian[k];
        double norm = 0;
        for (double e : row) norm += e * e;
        norm = std::sqrt(norm);
        if (!(norm > 0)) continue;
        for (double& e : row) e /= norm;
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& q : basis) {
                double dot = 0;
                for (std::size_t j = 0; j < n; ++j) dot += row[j] * q[j];
                for (std::size_t j = 0; j < n; ++j) row[j] -= dot * q[j];
            }
        }
        double left = 0;
        for (double e : row) left += e * e;
        left = std::sqrt(left);
        if (left < 1e-6) continue;
        for (double& e : row) e /= left;
        basis.push_back(std::move(row));
    }
    // The values the held constraints give: from the solve's, steps of least size within the span
    // of the rows (in the columns' own steps) that take the residuals to the digits a double holds,
    // the Jacobian kept from the solved values.
    std::vector<double> steps(n);
    for (std::size_t j = 0; j < n; ++j) steps[j] = step(j, 1e-6);
    const std::size_t rank = basis.size();
    std::vector<std::vector<double>> c(m, std::vector<double>(rank, 0.0));
    for (std::size_t k = 0; k < m; ++k)
        for (std::size_t i = 0; i < rank; ++i)
            for (std::size_t j = 0; j < n; ++j) c[k][i] += jacobian[k][j] * basis[i][j];
    std::vector<double> refined(n);
    for (std::size_t j = 0; j < n; ++j) refined[j] = at[j].AsDouble();
    for (int pass = 0; pass < 4 && rank > 0; ++pass) {
        for (std::size_t j = 0; j < n; ++j) moved[j] = SCReal(refined[j]);
        std::vector<double> r(m);
        for (std::size_t k = 0; k < m; ++k) r[k] = evaluate(k);
        // The normal equations of the least squares C y = -r, solved with partial pivoting.
        std::vector<std::vector<double>> a(rank, std::vector<double>(rank + 1, 0.0));
        for (std::size_t i = 0; i < rank; ++i) {
            for (std::size_t l = 0; l < rank; ++l)
                for (std::size_t k = 0; k < m; ++k) a[i][l] += c[k][i] * c[k][l];
            for (std::size_t k = 0; k < m; ++k) a[i][rank] -= c[k][i] * r[k];
        }
        bool solved = true;
        for (std::size_t i = 0; i < rank && solved; ++i) {
            std::size_t pivot = i;
            for (std::size_t l = i + 1; l < rank; ++l)
                if (std::fabs(a[l][i]) > std::fabs(a[pivot][i])) pivot = l;
            std::swap(a[i], a[pivot]);
            if (!(std::fabs(a[i][i]) > 0)) solved = false;
            for (std::size_t l = i + 1; l < rank && solved; ++l) {
                const double f = a[l][i] / a[i][i];
                for (std::size_t q = i; q <= rank; ++q) a[l][q] -= f * a[i][q];
            }
        }
        if (!solved) break;
        std::vector<double> y(rank);
        for (std::size_t i = rank; i-- > 0;) {
            double sum = a[i][rank];
            for (std::size_t l = i + 1; l < rank; ++l) sum -= a[i][l] * y[l];
            y[i] = sum / a[i][i];
        }
        std::vector<double> next = refined;
        for (std::size_t j = 0; j < n; ++j)
            for (std::size_t i = 0; i < rank; ++i) next[j] += steps[j] * y[i] * basis[i][j];
        bool finite = true;
        for (double v : next) finite = finite && std::isfinite(v);
        if (!finite) break;
        refined = next;
    }
    for (const CEString& name : names) {
        const auto found = std::find(order.begin(), order.end(), name);
        if (found == order.end()) continue;
        const std::size_t j = static_cast<std::size_t>(found - order.begin());
        double share = 0;
        for (const auto& q : basis) share += q[j] * q[j];
        if (share <= 1 - 1e-6) continue;
        fixed.push_back(name);
        // A refinement that went astray keeps the solve's value.
        const double solved = at[j].AsDouble();
        const bool near = std::fabs(refined[j] - solved) <= 1e-6 * std::max(std::fabs(solved), scale);
        fixed_values.push_back(near ? StandingValue(refined[j], IsAngleVariable(name) ? 1.0 : scale)
                                    : SymScalar(at[j]));
    }
    return true;
}

namespace {

// Each variable of the names given as its number.
class VariablesAsNumbers : public RecurseFirstSymScalarFunctional {
public:
    VariablesAsNumbers(const std::vector<CEString>& names, const std::vector<SymScalar>& values)
        : m_names(names), m_values(values) {}
    void Apply(SymScalar& s) override {
        if (!s.GetRValue() || !s->IsVariable()) return;
        const auto found = std::find(m_names.begin(), m_names.end(), s.AsString(15));
        if (found != m_names.end()) s = m_values[static_cast<std::size_t>(found - m_names.begin())];
    }

private:
    const std::vector<CEString>& m_names;
    const std::vector<SymScalar>& m_values;
};

// The simplification knows its functions in radians: in degrees, arctan(1) would become the
// quarter turn's radians where the form reads 45.
SymScalar AsNumbers(SymScalar s, VariablesAsNumbers& walk, bool degrees) {
    s.DeepOwnContents();
    walk.ApplyRecursive(s);
    if (!degrees) return s->Evaluate();
    SymExpression radians = SymExpression(s).GetObject()->ConvertTrigsToRadians();
    if (radians.IsEmpty() || radians.ExpressionType() != 1) return s->Evaluate();
    SymScalar r = radians.GetObject()->AsScalar();
    r = r->Evaluate();
    const SymExpression back = SymExpression(r).GetObject()->ConvertTrigsToDegrees();
    return back.IsEmpty() || back.ExpressionType() != 1 ? s->Evaluate() : back.GetObject()->AsScalar();
}

} // namespace

SymExpression CFConstructMeasurement::WithVariablesAsNumbers(const SymExpression& form,
                                                             const std::vector<CEString>& names,
                                                             const std::vector<SymScalar>& values, bool degrees) {
    if (form.IsEmpty() || names.empty()) return form;
    VariablesAsNumbers walk(names, values);
    if (form.ExpressionType() == 1) return SymExpression(AsNumbers(form.GetObject()->AsScalar(), walk, degrees));
    const SymVector v = form.GetObject()->AsVector();
    return SymExpression(SymVector(AsNumbers(v.x(), walk, degrees), AsNumbers(v.y(), walk, degrees), false));
}
