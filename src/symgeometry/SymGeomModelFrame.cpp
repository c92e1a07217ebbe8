// Free objects and the arbitrary frame: the first free point or line of a run
// takes the origin, the first angle the direction, and measurements bind
// both when nothing ties the figure to the coordinate system.

#include <cmath>
#include <unordered_set>
#include <vector>

#include "algebra/RValue.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "symgeometry/AddedVariableNotifier.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// Keeps the frame that a construction run shares and decides how far it may be bound.
// CreateArbitraryPoint and CreateArbitraryLine fill it from the first free object, and later calls
// place points relative to it by distance, angle or vector. The counting methods scan the engine's
// member list for constraints that tie the figure to coordinates or axes. HaveOrigin refuses when
// position ties exist and HaveDirection when direction ties do, so zeroing leaves a tied frame
// alone. The undo methods pass through the same two gates.
constexpr double kCoincident = 1e-8;
constexpr int kPositive = 1;

// The kind code is tested first, so the cast runs only for line equations; null counts as no axis.
bool SymGeomModelIsAxis(gobject* q) {
    if (!q || q->type() != kTypeLineEquation) return false;
    auto* equation = dynamic_cast<gline_equation*>(q);
    return equation && equation->IsAxis();
}

// The first object of an axis equation is its line.
gobject* SymGeomModelAxisLine(gobject* q) { return As<edge>(q)->first(); }

} // namespace

// ---- free objects ----

void SymGeomModel::CreateArbitraryPoint(SCGObject& obj) {
    gobject* g = obj.get();
    if (!g) return;
    SymBasicGeomObj* part = AsSymBasicGeomObj(g);
    // FindConnectedArbitraryPoint recognises free points by this bit, so it is set whichever
    // branch below places the point.
    g->set_state_bit(gobject::kBitArbitraryPoint, true);
    s_point position = g->as_point();
    SymPoint P(SymScalar(0), SymScalar(0));
    // Places the point by two free coordinates of its own, records them in the store and reports
    // them when either one is wanted.
    auto cartesian = [&] {
        P = CreatePoint(position);
        AddCoordinates(g, P);
        if (m_notifier->WantNotified(P.x()) || m_notifier->WantNotified(P.y())) m_notifier->NotifyCoordinates(obj, P);
    };
    // Only the very first free object comes here. It becomes the origin, and its constructed bit
    // keeps TranslateUnconstructedObjects and RotateUnconstructedObjects from moving it.
    if (!m_have_origin && !m_have_direction_line) {
        m_have_origin = true;
        m_origin = obj;
        m_displacement = s_vector(SCReal(0), SCReal(0));
        cartesian();
        g->set_state_bit(gobject::kBitConstructed, true);
    } else {
        SymBasicGeomObj* origin_part = AsSymBasicGeomObj(m_origin.get());
        s_point origin_position = m_origin ? m_origin->as_point() : s_point(SCReal(0), SCReal(0));
        // A point on top of the origin has no direction from it, so an angle variable would be
        // meaningless; such a point gets plain coordinates, as does one whose origin has no
        // symbolic part or is not set.
        if (!origin_part || fabs(distance(position, origin_position)) < SCReal(kCoincident)) {
            cartesian();
        } else {
            SymPoint Q = origin_part->AsPoint();
            // With the origin at (1, 1) and the point at (4, 5), w is (3, 4): the polar branch
            // creates a distance from 5 and an angle from the direction of w, the other branch a
            // vector from (3, 4).
            s_vector w(position.x - origin_position.x, position.y - origin_position.y);
            if (m_polar_arbitrary_points) {
                SymScalar d = CreateDistance(w.length());
                // The length cannot be zero here, since coincident points were taken out above, so
                // declaring the distance positive holds.
                d->SetSignCode(kPositive);
                SymScalar theta = CreateAngle(angle(w));
                P = SymPoint(Q + SymVector(new SymPolarVector(d, theta)));
                // Angle and distance are recorded between the origin and this point, so later
                // searches for either find these variables instead of deriving new ones.
                AddAngle(m_origin.get(), g, theta);
                AddDistance(m_origin.get(), g, d);
                if (m_notifier->WantNotified(theta)) m_notifier->NotifyAngle(m_origin, obj, theta);
                if (m_notifier->WantNotified(d)) m_notifier->NotifyDistance(m_origin, obj, d);
            } else {
                SymVector W = CreateVector(w);
                P = SymPoint(Q + W);
                AddCoordinates(g, P);
                if (m_notifier->WantNotified(P.x()) || m_notifier->WantNotified(P.y()))
                    m_notifier->NotifyCoordinates(obj, P);
            }
        }
    }
    if (part) part->SetCenter(P);
}

void SymGeomModel::CreateArbitraryLine(SymGeometryConstructor* k, SCGObject& line) {
    gobject* g = line.get();
    if (!g) return;
    SymBasicGeomObj* part = AsSymBasicGeomObj(g);
    s_line l = g->as_line();
    // Once any part of the frame exists the line may not define it again. It gets a free offset
    // and a free direction, and the frame flags stay as they are.
    if (m_have_origin || m_have_direction_line) {
        SymScalar constant;
        SymScalar theta;
        SymLine S = CreateLine(l, constant, theta);
        if (part) part->SetLine(S);
        g->set_state_bit(gobject::kBitConstructed, true);
        SymScalar e = S.slope_intercept_equation_as_symscalar();
        if (m_notifier->WantNotified(e)) m_notifier->NotifyEquation(line, e);
        // The line's direction and offset are free variables of their own.
        if (m_notifier->WantNotified(constant) || m_notifier->WantNotified(theta))
            m_notifier->NotifyLineCDirection(line, constant, theta);
        return;
    }
    // The foot of the perpendicular from (0, 0), which lies on the line only if the normal has
    // unit length. For normal (0, 1) and c = -2 this gives (0, 2).
    s_point f(-l.c * l.normal.x, -l.c * l.normal.y);
    // When the origin is known to lie on a second line too, the starting point moves to where the
    // two lines meet, so that it suits both.
    if (m_origin_on_second_line && m_second_line) {
        int status = 0;
        f = point_tl_tl(l, m_second_line->as_line(), status, f);
    }
    SymPoint P = CreatePoint(f);
    auto* auxiliary = new SymGPoint(k, f);
    SCGObject handle(auxiliary);
    auxiliary->SetPoint(P);
    // Neither frame flag is set at this point, so the call takes its first-object branch and the
    // auxiliary point becomes m_origin. Setting m_have_direction_line any earlier would send it
    // down the other branch.
    CreateArbitraryPoint(handle);
    m_have_direction_line = true;
    m_direction_line = line;
    // This is the angle of the normal, not of the line itself; the line below is rebuilt from it
    // as a unit normal through O.
    SymScalar theta = CreateAngle(angle(l.normal));
    // Read only after CreateArbitraryPoint, which may have given the auxiliary point a new centre;
    // the line must pass through the coordinates that were recorded.
    SymPoint O = auxiliary->AsPoint();
    // The direction, and the point unless it lies on the second line: it is
    // the foot of the perpendicular from the origin onto this line.
    if (m_notifier->WantNotified(theta)) m_notifier->NotifyLinePointDirection(line, O, theta, !m_origin_on_second_line);
    SymLine S(SymVector(new SymPolarVector(SymScalar(1), theta)), O);
    if (part) part->SetLine(S);
    // The numeric line is brought into step with the symbolic one just built, and the old value is
    // kept as the previous one before it is overwritten.
    if (auto* numeric = dynamic_cast<gbasic_geomobj*>(g)) {
        numeric->previous_value() = numeric->value();
        numeric->value().set_line(s_line(S.normal.x().RealValue(), S.normal.y().RealValue(), S.constant.RealValue()));
        numeric->set_exists_bits(true);
    }
    g->set_state_bit(gobject::kBitConstructed, true);
}

// Without an origin the point costs two free coordinates, projected onto L. With one it costs a
// single variable, the distance along L from the foot of the perpendicular dropped from the
// origin.
SymPoint SymGeomModel::CreatePointOnLine(SymGeometryConstructor* k, SymLine L, s_point h, gline* line, gpoint* point) {
    if (!m_have_origin) {
        SymPoint start = CreatePoint(h);
        if (k) return k->projectpointonline(start, L);
        // Without a solver the projection is built here the same way.
        SymScalar m = L.normal.x() * L.normal.x() + L.normal.y() * L.normal.y();
        // Dividing by the squared length of the normal lets L have a normal of any nonzero length.
        // For start (3, 4), normal (0, 2) and constant -4, m is 4 and s is 1, which gives (3, 2).
        SymScalar s = (L.normal.x() * start.x() + L.normal.y() * start.y() + L.constant) / m;
        return SymPoint(start.x() - s * L.normal.x(), start.y() - s * L.normal.y());
    }
    SCReal nx = L.normal.x().RealValue();
    SCReal ny = L.normal.y().RealValue();
    SymBasicGeomObj* origin_part = AsSymBasicGeomObj(m_origin.get());
    // The fallback to (0, 0) matches the one in ProjectOriginOnLine, so t and F are measured from
    // the same point.
    s_point o = origin_part ? origin_part->AsPoint().RealPoint() : s_point(SCReal(0), SCReal(0));
    // The component of h - o along (ny, -nx). For normal (0, 1), constant -2, origin (0, 0) and h
    // = (3, 2), t is 3; the foot F is (0, 2), and three units along the line lead back to h.
    SCReal t = (ny * (h.x - o.x) - nx * (h.y - o.y)) / sqrt(nx * nx + ny * ny);
    SymScalar d = CreateDistance(t);
    // d is the signed distance from the origin to the point along the line.
    if (line && point && m_notifier->WantNotified(d))
        m_notifier->NotifyDistanceAlongLine(m_origin, SCGObject(point), SCGObject(line), d);
    SymPoint F = ProjectOriginOnLine(L);
    // The minus sign belongs to the direction in which t was measured, so the two must be changed
    // together.
    return SymPoint(F - d * L.normal.perpendicular());
}

// The numeric counterpart of CreatePointOnLine, with the same signed distance and the same minus
// sign. With no origin to measure from, h is simply projected.
s_point SymGeomModel::CreateNumericPointOnLine(s_line l, s_point h) {
    if (!m_have_origin || !m_origin) return projectpointonline(h, l);
    SCReal nx = l.normal.x;
    SCReal ny = l.normal.y;
    s_point o = m_origin->as_point();
    SCReal t = (ny * (h.x - o.x) - nx * (h.y - o.y)) / sqrt(nx * nx + ny * ny);
    // The distance is held fixed: motion comes from the line and the origin.
    SCReal fixed(t.AsDouble());
    s_point F = projectpointonline(o, l);
    s_vector u = l.normal.perpendicular();
    return s_point(F.x - fixed * u.x, F.y - fixed * u.y);
}

SymPoint SymGeomModel::ProjectOriginOnLine(SymLine L) {
    SymBasicGeomObj* origin_part = AsSymBasicGeomObj(m_origin.get());
    SymPoint O = origin_part ? origin_part->AsPoint() : SymPoint(SymScalar(0), SymScalar(0));
    SymScalar nx = L.normal.x();
    SymScalar ny = L.normal.y();
    SymScalar c = L.constant;
    // Both coordinates divide by this one intermediate value. The division also means that L need
    // not have a unit normal: for O = (3, 4), normal (0, 2) and constant -4, the result is (3, 2).
    SymScalar m = CreateIntermediateParameter(L.normal.representation()->length_squared(), 0);
    SymScalar x = (ny * ny * O.x() - nx * ny * O.y() - nx * c) / m;
    SymScalar y = (nx * nx * O.y() - nx * ny * O.x() - ny * c) / m;
    return SymPoint(x, y);
}

// Answers only when l1 is the direction line, and p is written only on true.
bool SymGeomModel::PerhapsGetOriginOnLineAngleLine(gline* l1, gline* l2, SymPoint& p) {
    if (!m_have_origin || !m_have_direction_line || !l1 || l1 != m_direction_line.get()) return false;
    // The second line is noted before the incidence test, so the note remains even when the answer
    // is false. CreateArbitraryLine uses it only when it starts with neither an origin nor a
    // direction line.
    m_origin_on_second_line = true;
    m_second_line = SCGObject(l2);
    if (!m_origin || !m_origin->is_incident_to(m_direction_line.get())) return false;
    SymBasicGeomObj* origin_part = AsSymBasicGeomObj(m_origin.get());
    if (!origin_part) return false;
    p = origin_part->AsPoint();
    return true;
}

gobject* SymGeomModel::FindConnectedArbitraryPoint(gobject* obj) {
    if (!m_engine || !m_have_origin) return nullptr;
    gob_list_iterator it(m_engine->members());
    while (gobject* q = it.next()) {
        if (q->type() != kTypePoint || !q->state_bit(gobject::kBitArbitraryPoint)) continue;
        // Only the first free point in member order is considered: if obj sits on it the answer is
        // null, and no further point is tried. A null obj skips the comparison.
        if (obj && fabs(distance(q->as_point(), obj->as_point())) < SCReal(kCoincident)) return nullptr;
        return q;
    }
    return nullptr;
}

// ---- what ties the figure to the coordinate system ----

void SymGeomModel::FindAxes(int& n, gobject** axes) {
    // Cleared before the engine test, so that callers loop over nothing when there is no engine.
    n = 0;
    if (!m_engine) return;
    // The first two axes of the member list at one version, found once for it.
    gob_list const& members = m_engine->members();
    // The list's address is compared as well as its version, since another list could carry the
    // same version number.
    if (m_found_axes.list != &members || m_found_axes.version != members.version()) {
        FoundAxes found;
        found.list = &members;
        found.version = members.version();
        gob_list_iterator it(members);
        while (gobject* q = it.next()) {
            // The write stays within two slots because the loop stops as soon as the count reaches
            // two. Callers must likewise provide room for two.
            if (SymGeomModelIsAxis(q)) found.axes[found.count++] = SymGeomModelAxisLine(q);
            if (found.count == 2) break;
        }
        m_found_axes = found;
    }
    n = m_found_axes.count;
    for (int i = 0; i < n; ++i) axes[i] = m_found_axes.axes[i];
}

// Empty slots are skipped before comparing, so a null argument never matches an axis that was not
// found.
bool SymGeomModel::OneIsAxis(gobject* a, gobject* b) {
    gobject* axes[2] = {};
    int n = 0;
    FindAxes(n, axes);
    for (int i = 0; i < n; ++i)
        if (axes[i] && (axes[i] == a || axes[i] == b)) return true;
    return false;
}

bool SymGeomModel::ConstrainedToAxis(edge* e, int n, gobject** axes) {
    if (!e) return false;
    for (int i = 0; i < n; ++i)
        if (axes[i] && (e->first() == axes[i] || e->second() == axes[i])) return true;
    return false;
}

bool SymGeomModel::IsFixedConstraint(gobject* q) {
    if (!q) return false;
    int type = q->type();
    switch (type) {
    case kTypeVectorDifference:
    case kTypeCoordinates: return true;
    // The equation of an axis does not count as a tie; objects related to the axis are counted
    // through ConstrainedToAxis instead.
    case kTypeLineEquation: return !SymGeomModelIsAxis(q);
    case kTypeAnimation: {
        gobject* curve = As<edge>(q)->second();
        return curve && (curve->type() == kTypeLine || curve->type() == kTypeFunction);
    }
    // Relies on the numeric order of the kind codes, both ends included. A kind code inserted
    // between these two would count as fixed.
    default: return type >= kTypeCircleEquation && type <= kTypeParametricEquations;
    }
}

// Tallies both kinds of tie in one pass and keeps them until the member list or its version
// changes. The engine is dereferenced unchecked, so callers test it first.
SymGeomModel::FrameCounts const& SymGeomModel::CurrentFrameCounts() {
    gob_list const& members = m_engine->members();
    if (m_frame_counts.list == &members && m_frame_counts.version == members.version()) return m_frame_counts;
    gobject* axes[2] = {};
    int n = 0;
    FindAxes(n, axes);
    FrameCounts counts;
    counts.list = &members;
    counts.version = members.version();
    gob_list_iterator it(members);
    while (gobject* q = it.next()) {
        int type = q->type();
        // The two tallies are independent, so one object can raise both. A vector difference and
        // an incidence with an axis together give two coordinate ties and one direction tie.
        if (IsFixedConstraint(q)) ++counts.coordinates;
        else if ((type == kTypeIncidence || type == kTypeTangency || type == kTypeDistance) &&
                 ConstrainedToAxis(As<edge>(q), n, axes))
            ++counts.coordinates;
        if (type == kTypeDirection || type == kTypeVectorDifference) ++counts.directions;
        else if (type == kTypeAngle && ConstrainedToAxis(As<edge>(q), n, axes)) ++counts.directions;
        else if (type == kTypeLineEquation && !SymGeomModelIsAxis(q)) ++counts.directions;
    }
    m_frame_counts = counts;
    return m_frame_counts;
}

int SymGeomModel::CalculateNCoordinates() { return m_engine ? CurrentFrameCounts().coordinates : 0; }

int SymGeomModel::CalculateNDirections() { return m_engine ? CurrentFrameCounts().directions : 0; }

// Stops at the first match. Angles with an axis count here, although CurrentFrameCounts books them
// as direction ties only.
bool SymGeomModel::HaveConstraintsWithAxes() {
    if (!m_engine) return false;
    gobject* axes[2] = {};
    int n = 0;
    FindAxes(n, axes);
    gob_list_iterator it(m_engine->members());
    while (gobject* q = it.next()) {
        int type = q->type();
        if ((type == kTypeIncidence || type == kTypeTangency || type == kTypeDistance || type == kTypeAngle) &&
            ConstrainedToAxis(As<edge>(q), n, axes))
            return true;
    }
    return false;
}

// p is written only on true. A single position tie is enough to refuse, because the origin is then
// no longer free to be put at zero.
bool SymGeomModel::HaveOrigin(SymPoint& p) {
    if (!m_have_origin || CalculateNCoordinates() != 0) return false;
    SymBasicGeomObj* origin_part = AsSymBasicGeomObj(m_origin.get());
    if (!origin_part) return false;
    p = origin_part->AsPoint();
    return true;
}

bool SymGeomModel::HaveDirection(SymScalar& s) {
    if (!m_have_direction || CalculateNDirections() != 0) return false;
    s = m_direction_variable;
    return true;
}

namespace {

// Every node a walk of an expression into its intermediate variables reaches, as a test of
// whether it contains a value walks them: one walk answers for every value.
class ReachedNodes : public RecursiveOrSymScalarFunctional {
public:
    bool RecurseIntoIntermediateVariables() override { return true; }
    // A number equals no angle; a node met again is kept once.
    bool Test(SymScalar& handle) override {
        // Nodes are told apart by address, so equal values held in separate nodes are both kept.
        if (!handle->IsNumericType() && m_seen.insert(handle.GetRValue()).second) m_nodes.push_back(handle);
        return false;
    }
    std::vector<SymScalar> m_nodes;
    std::unordered_set<const RValue*> m_seen;
};

} // namespace

// Succeeds only when exactly one of the recorded angles occurs in m; with none or several there is
// no single variable to stand for the direction.
bool SymGeomModel::ChooseDirection(SymScalar& m) {
    // The expression is walked once, not once for each angle of the figure: a measure costs the
    // same in a figure of many parts.
    ReachedNodes reached;
    reached.ApplyRecursive(m);
    static const CanonicalComparison canonical;
    auto contains = [&](const SymScalar& angle) {
        for (const SymScalar& node : reached.m_nodes) {
            if (node.Compare(angle, canonical) == 0) return true;
        }
        return false;
    };
    bool found = false;
    // The position of this walk is held inside m_angles, so nothing in the body may start another
    // walk of the same list.
    for (SymScalar* a = m_angles.head(); a; a = m_angles.next()) {
        if (!contains(*a)) continue;
        // m_direction_variable already holds the first match here. That does no harm, because
        // HaveDirection does not read it unless m_have_direction is true.
        if (found) return false;
        found = true;
        m_direction_variable = *a;
    }
    return found;
}

// ---- binding and releasing ----

void SymGeomModel::ZeroArbitraryConstants(SymScalar& m) {
    // Must come first: the call below learns through HaveDirection whether there is a direction to
    // bind.
    m_have_direction = ChooseDirection(m);
    ZeroArbitraryConstants();
}

void SymGeomModel::ZeroArbitraryConstants() {
    ZeroArbitraryDisplacement();
    SymScalar s;
    // Two position ties can fix the rotation by themselves, as two points held on an axis do. With
    // one tie and no direction tie the origin stays as it is, but the direction is still
    // simplified.
    if (HaveDirection(s) && CalculateNCoordinates() < 2) s.MakeAngleSimple();
}

// The gates are asked again here, so the ties must be the same as when the constants were bound; a
// tie added in between would leave them bound.
void SymGeomModel::UndoZeroArbitraryConstants() {
    UndoZeroArbitraryDisplacement();
    SymScalar s;
    if (HaveDirection(s)) s.UndoMakeZero();
}

void SymGeomModel::ZeroArbitraryDisplacement() {
    SymPoint p(SymScalar(0), SymScalar(0));
    if (!HaveOrigin(p)) return;
    SymScalar x = p.x();
    SymScalar y = p.y();
    x.MakeZero();
    y.MakeZero();
}

void SymGeomModel::UndoZeroArbitraryDisplacement() {
    SymPoint p(SymScalar(0), SymScalar(0));
    if (!HaveOrigin(p)) return;
    SymScalar x = p.x();
    SymScalar y = p.y();
    x.UndoMakeZero();
    y.UndoMakeZero();
}

// ---- moving the unconstructed part ----

void SymGeomModel::TranslateUnconstructedObjects() {
    if (!m_engine) return;
    transform t = translate(m_displacement);
    gob_list_iterator it(m_engine->members());
    while (gobject* q = it.next())
        if (!q->state_bit(gobject::kBitConstructed)) q->apply_transform(t);
}

void SymGeomModel::RotateUnconstructedObjects() {
    if (!m_engine) return;
    // The centre is read once before any member moves, so all of them turn about the same point.
    s_point centre = (m_have_origin && m_origin) ? m_origin->as_point() : s_point(SCReal(0), SCReal(0));
    transform t = rotate(m_rotation, centre);
    gob_list_iterator it(m_engine->members());
    while (gobject* q = it.next())
        if (!q->state_bit(gobject::kBitConstructed)) q->apply_transform(t);
}
