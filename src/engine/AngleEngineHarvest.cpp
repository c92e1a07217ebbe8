// Reading the angle facts of a solved figure into the direction graph.

#include <algorithm>
#include <cmath>

#include "algebra/RValueArithmetic.h"
#include "base/Downcast.h"
#include "engine/AngleEngine.h"
#include "geometry/gbisector.h"
#include "geometry/gcongruence.h"
#include "geometry/geometry_type.h"
#include "geometry/gngon.h"
#include "geometry/gtransform.h"
#include "numeric/SymGauss.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

// The edges at an object, copied so that nested walks do not share a cursor.
std::vector<edge*> EdgesAt(gobject* g) {
    std::vector<edge*> edges;
    for (edge* e = g->adjacent_head(); e; e = g->adjacent_next()) edges.push_back(e);
    return edges;
}

// The list is taken before a pass begins, so the pass does not depend on an open walk over the
// figure while it looks up other objects.
std::vector<gobject*> Objects(constraint_engine& figure) {
    std::vector<gobject*> objects;
    for_each_live(figure.members(), [&objects](gobject* g) { objects.push_back(g); });
    return objects;
}

bool IsLineLike(gobject* g) { return g && g->ce_type() == kCeLine; }

// This goes by type() and counts vectors in, whereas IsLineLike goes by ce_type() and
// IsLineOrSegment further down leaves vectors out.
bool IsStraight(gobject* g) {
    int t = g ? g->type() : 0;
    return t == kTypeLine || t == kTypeSegment || t == kTypeVector;
}

// Null stands for a carrier that is neither a circle nor a regular polygon, or that has no centre
// to give; callers then skip the fact.
gpoint* CentreOf(gobject* carrier) {
    if (auto* circle = dynamic_cast<gcircle*>(carrier)) return circle->centre_point();
    if (auto* ngon = dynamic_cast<gngon*>(carrier)) return ngon->center();
    return nullptr;
}

// A zero dot product counts as -1. The result is never 0, because the steps test for -1 and read
// anything else as agreement.
int SignOf(double dot) { return dot > 0 ? 1 : -1; }

double DotOf(s_vector const& a, s_vector const& b) {
    return a.x.AsDouble() * b.x.AsDouble() + a.y.AsDouble() * b.y.AsDouble();
}

// An edge without a symbolic value falls back to its numeric one, so comparisons on it are as
// exact as that number.
SymScalar ExactValueOf(edge* e) {
    auto* s = dynamic_cast<SymEdge*>(e);
    return s ? s->SymValue() : SymScalar(e->value());
}

SymScalar ParameterFromModel(SymGeomModel* model, SCReal value) {
    if (model) return model->CreateAngle(value);
    return SymScalar(CEString("theta"), value, false);
}

} // namespace

AngleEngine::AngleEngine(SymGeometryConstructor* solver, SymGeomModel* model, bool use_matrix)
    : m_solver(solver), m_model(model), m_use_matrix(use_matrix) {
    // The default is installed only when no factory is set, so one chosen earlier stays in force.
    if (!GetAngleParameterFactory()) SetAngleParameterFactory(&ParameterFromModel);
}

AngleEngine::~AngleEngine() {
    // The relations let go of their dependencies while all graph members still exist; clearing the
    // graph comes after that.
    for_each_live(m_graph.members(), [](gobject* g) {
        if (g->type() == kTypeAEIsosceles) As<AEIsosceles>(g)->release_dependencies();
        else if (g->type() == kTypeAEBisector) As<AEBisector>(g)->release_dependencies();
    });
    m_graph.clear();
}

void AngleEngine::Add(gobject* g) { m_graph.add_no_display(g, true, true); }

void AngleEngine::CreateModel(constraint_engine& figure) {
    // Lines have to come first. The later passes look line vertices up and do not create them, so
    // a line missing at that point would silently lose its relations. Segment vertices, in
    // contrast, are added on demand.
    AddLines(figure);
    AddAngles(figure);
    AddIncidenceBasedConstraints(figure);
    AddTangencyBasedConstraints(figure);
    AddCongruenceBasedConstraints(figure);
    AddImplicitCongruenceBasedConstraints(figure);
    AddTransformBasedConstraints(figure);
    AddCircleBasedConstraints(figure);
    AddNgonBasedConstraints(figure);
    AddAngleBisectorBasedConstraints(figure);
}

// A linear search through the graph. Null is an ordinary answer, for a null object as well as for
// one without a line vertex; the functions that add relations drop the fact when they receive it.
AELine* AngleEngine::CorrespondingVertex(gobject* object) {
    if (!object) return nullptr;
    AELine* found = nullptr;
    gob_list_iterator it(m_graph.members());
    while (gobject* g = it.next())
        if (g->type() == kTypeAELine && As<AELine>(g)->line() == object) {
            found = As<AELine>(g);
            break;
        }
    return found;
}

// The segment found may be stored with its ends the other way round. Callers whose value depends
// on the orientation compare first_point() before using it.
AESegment* AngleEngine::CorrespondingSegment(gobject* p, gobject* q) {
    gob_list_iterator it(m_graph.members());
    while (gobject* g = it.next())
        if (g->type() == kTypeAESegment && As<AESegment>(g)->CorrespondsTo(p, q)) return As<AESegment>(g);
    return nullptr;
}

// Keeping one vertex per pair of points is what links the facts: a chord met through a circle and
// again through a line must be the same vertex, or no direction could pass between the two
// relations. Both arguments must be points, and callers see to it that they differ.
AESegment* AngleEngine::FindOrAddSegment(gobject* p, gobject* q) {
    if (AESegment* s = CorrespondingSegment(p, q)) return s;
    auto* s = new AESegment(m_solver, &m_unknowns, As<gpoint>(p), As<gpoint>(q));
    Add(s);
    return s;
}

// The relation holds up to a half turn. Neither the caller nor this function has to match
// orientations, since the step that uses the edge reads them from the drawing.
void AngleEngine::AddSameDirectionConstraint(AEVertex* v1, AEVertex* v2, AEDirection relation) {
    if (v1 && v2) Add(new AESameDirection(v1, v2, relation));
}

void AngleEngine::AddIsoscelesConstraint(AESegment* side1, AESegment* side2, AESegment* base) {
    if (side1 && side2 && base) Add(new AEIsosceles(m_solver, &m_unknowns, side1, side2, base));
}

void AngleEngine::AddBisectorConstraint(AEVertex* line1, AEVertex* line2, AEVertex* bisector) {
    if (!line1 || !line2 || !bisector) return;
    s_vector u1 = line1->as_vector(), u2 = line2->as_vector(), u3 = bisector->as_vector();
    // The signs record how the three drawn vectors lie to one another, so that the steps can turn
    // a line stored backwards. For a bisector at 45 degrees, a line stored at 10 agrees and gives
    // 1, while the same line stored at 190 gives -1.
    Add(new AEBisector(m_solver, &m_unknowns, line1, line2, bisector, SignOf(DotOf(u2, u3)), SignOf(DotOf(u1, u3)),
                       SignOf(DotOf(u1, u2))));
}

// With sense set, the direction of v2 is that of v1 plus the value; with it clear, minus the
// value. A set agreement adds a further pi. Swapping v1 and v2 therefore reverses the turn.
void AngleEngine::AddAngleConstraint(AEVertex* v1, AEVertex* v2, SymScalar const& value, int agreement, int sense) {
    if (!v1 || !v2) return;
    auto* e = new SymAngle(v1, v2, SymScalarAngle(value, false, false), 1, 1, false);
    e->ResetRealValues();
    e->set_flag_bits((agreement ? gangle::kSameDirection : 0u) | (sense ? gangle::kTurningSense : 0u));
    Add(e);
}

void AngleEngine::AddLines(constraint_engine& figure) {
    for (gobject* g : Objects(figure))
        if (IsLineLike(g)) Add(new AELine(m_solver, &m_unknowns, g));
}

void AngleEngine::AddAngles(constraint_engine& figure) {
    for (gobject* g : Objects(figure)) {
        if (g->type() == kTypeAngle) {
            auto* a = dynamic_cast<SymAngle*>(g);
            if (!a) continue;
            AELine* v1 = CorrespondingVertex(a->first());
            AELine* v2 = CorrespondingVertex(a->second());
            if (!v1 || !v2) continue;
            // The figure's angle is not moved but restated between the two line vertices. Its
            // flags are copied too, because they decide the turning sense and the extra half turn
            // when the angle is used.
            auto* e = new SymAngle(v1, v2, SymScalarAngle(a->SymValue(), false, false), 1, 1, false);
            e->ResetRealValues();
            e->set_flag_bits(a->flags());
            Add(e);
        } else if (g->type() == kTypeDirection) {
            auto* d = dynamic_cast<SymDirection*>(g);
            // Directions given by a slope are left out; only those that hold an angle are taken
            // over.
            if (!d || d->HaveSlope()) continue;
            AELine* v = CorrespondingVertex(d->first());
            if (!v) continue;
            // One-ended, on the vertex: the line's own direction angle.
            SymScalar value = d->SymValue();
            value.RefreshRealValue();
            Add(new SymDirection(v, value, false));
        }
    }
}

namespace {

// Appends a point once: a point found twice (directly and through a bisector)
// would otherwise pair with itself.
void AppendPoint(std::vector<gpoint*>& points, gobject* p) {
    if (p && p->type() == kTypePoint && std::find(points.begin(), points.end(), p) == points.end())
        points.push_back(As<gpoint>(p));
}

} // namespace

// Appends to the list without clearing it, as the other collectors do, so several sources can be
// gathered into one vector.
void AngleEngine::GetAdjacentObjects(gobject* object, std::vector<edge*>& edges, int type_code) {
    for (edge* e : EdgesAt(object))
        if (e->type() == type_code) edges.push_back(e);
}

void AngleEngine::GetDirectIncidentPoints(gobject* object, std::vector<gpoint*>& points, int edge_type) {
    for (edge* e : EdgesAt(object))
        if (e->type() == edge_type) AppendPoint(points, e->other_vertex(object));
}

void AngleEngine::GetIndirectIncidentPoints(gobject* object, std::vector<gpoint*>& points) {
    for (edge* e : EdgesAt(object)) {
        if (e->type() != kTypeDependency) continue;
        auto* b = dynamic_cast<gangle_bisector*>(e->other_vertex(object));
        // The common point of the two lines lies on their bisector even when no incidence edge
        // says so. The comparison is needed because the dependency may concern another line of the
        // same construction, to which this rule does not apply.
        if (b && b->bisector() == object) AppendPoint(points, b->common_point());
    }
}

void AngleEngine::GetIncidentPoints(gobject* carrier, std::vector<gpoint*>& points, int edge_type) {
    GetDirectIncidentPoints(carrier, points, edge_type);
    GetIndirectIncidentPoints(carrier, points);
}

void AngleEngine::GetFixedLineImages(gobject* reflection, std::vector<gpoint*>& points) {
    gobject* mirror = As<gtransform>(reflection)->definition_object();
    // Only a line can hold points that a reflection leaves in place in this sense; for any other
    // defining object the list stays as it was.
    if (IsLineLike(mirror)) GetIncidentPoints(mirror, points, kTypeIncidence);
}

// Both kinds of carrier share one walk over pairs of points, and the creator decides what a pair
// means: an isosceles triangle on a circle, a perpendicular relation on a line.
void AngleEngine::AddIncidenceBasedConstraints(constraint_engine& figure) {
    CircleIncidenceConstraintCreator circles;
    LineIncidenceConstraintCreator lines;
    for (gobject* g : Objects(figure)) {
        if (g->type() == kTypeCircle) AddIncidenceBasedConstraints(g, circles, kTypeIncidence);
        else if (IsStraight(g)) AddIncidenceBasedConstraints(g, lines, kTypeIncidence);
    }
}

void AngleEngine::AddIncidenceBasedConstraints(gobject* carrier, IncidenceBasedConstraintCreator& creator,
                                               int edge_type) {
    std::vector<gpoint*> points;
    GetIncidentPoints(carrier, points, edge_type);
    // Each unordered pair is visited once, so four points on a carrier give six calls. Fewer than
    // two points give none.
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j) creator.CreateConstraint(*this, carrier, points[i], points[j]);
}

namespace {

// The isosceles triangle of a centre and two points on its circle; a
// point at the centre itself gives no triangle.
void CentredIsosceles(AngleEngine& engine, gobject* carrier, gpoint* p, gpoint* q) {
    gpoint* centre = CentreOf(carrier);
    if (!centre || p == centre || q == centre) return;
    // The two radii are the equal sides and the chord is the base, so the order of the arguments
    // matters.
    engine.AddIsoscelesConstraint(engine.FindOrAddSegment(centre, p), engine.FindOrAddSegment(centre, q),
                                  engine.FindOrAddSegment(p, q));
}

} // namespace

void CircleIncidenceConstraintCreator::CreateConstraint(AngleEngine& engine, gobject* carrier, gpoint* p, gpoint* q) {
    CentredIsosceles(engine, carrier, p, q);
}

void NgonIncidenceConstraintCreator::CreateConstraint(AngleEngine& engine, gobject* carrier, gpoint* p, gpoint* q) {
    CentredIsosceles(engine, carrier, p, q);
}

void LineIncidenceConstraintCreator::CreateConstraint(AngleEngine& engine, gobject* carrier, gpoint* p, gpoint* q) {
    AESegment* s = engine.FindOrAddSegment(p, q);
    // The vertex of a line stands for its normal, while a segment's vertex runs along its points.
    // A segment lying on the line is therefore perpendicular to the line's vertex, and one at
    // right angles to the line has the same direction as it.
    if (AELine* line = engine.CorrespondingVertex(carrier)) engine.AddSameDirectionConstraint(s, line, AEPerpendicular);
}

void AngleEngine::AddTangencyBasedConstraints(constraint_engine& figure) {
    for (gobject* g : Objects(figure)) {
        if (g->type() != kTypeTangency) continue;
        auto* t = As<edge>(g);
        // The circle can be at either end of the tangency. If both ends are circles, l is a circle
        // as well and the next test skips the edge.
        gobject* c = t->first() && t->first()->type() == kTypeCircle ? t->first() : t->second();
        gobject* l = c == t->first() ? t->second() : t->first();
        if (!IsLineLike(l) || !c || c->type() != kTypeCircle) continue;
        gpoint* centre = CentreOf(c);
        AELine* v = CorrespondingVertex(l);
        if (!centre || !v) continue;
        for (edge* e : EdgesAt(l)) {
            if (e->type() != kTypeIncidence) continue;
            gobject* p = e->other_vertex(l);
            // A point on both the line and the circle is the point of contact. The radius to it is
            // at right angles to the tangent, and so has the direction of the line's vertex.
            if (p && p->type() == kTypePoint && p != centre && c->is_incident_to(p))
                AddSameDirectionConstraint(v, FindOrAddSegment(centre, p), AESame);
        }
    }
}

void AngleEngine::AddCongruenceBasedConstraints(constraint_engine& figure) {
    for (gobject* g : Objects(figure)) {
        if (g->type() == kTypeCongruence3) {
            auto* k = As<gcongruence3>(g);
            gpoint* a = k->shared();
            gpoint* b = k->far1();
            gpoint* c = k->far2();
            // If two of the three points coincide, one segment would have no length and hence no
            // direction.
            if (!a || !b || !c || b == c || a == b || a == c) continue;
            AddIsoscelesConstraint(FindOrAddSegment(a, b), FindOrAddSegment(a, c), FindOrAddSegment(b, c));
        } else if (g->type() == kTypeCongruence4) {
            AddParallellogramBasedConstraints(As<gcongruence4>(g));
        }
    }
}

// Equal opposite sides alone also fit a crossed quadrilateral. So one pair must be parallel in the
// drawing, while the other pair must be stated as congruent by a second constraint.
bool AngleEngine::HaveParallellogram(gcongruence4* k) {
    gpoint* a = k->end(0);
    gpoint* b = k->end(1);
    gpoint* c = k->end(2);
    gpoint* d = k->end(3);
    if (!a || !b || !c || !d) return false;
    s_vector ab = b->as_point() - a->as_point();
    s_vector cd = d->as_point() - c->as_point();
    // If AB and CD point the same way, the far ends are listed crosswise. With A (0, 0), B (2, 0),
    // C (1, 1) and D (3, 1) the dot product is 4, and the swap makes the order A, B, (3, 1), (1,
    // 1) run round the figure.
    if (DotOf(ab, cd) > 0) std::swap(c, d); // so that A, B, C, D are the corners in order
    double cross = ab.x.AsDouble() * cd.y.AsDouble() - ab.y.AsDouble() * cd.x.AsDouble();
    // Written as a negation so that a cross product that is not a number is refused too.
    if (!(std::fabs(cross) < 1e-8)) return false;
    std::vector<edge*> distances;
    // The second congruence must cover the side DA, so looking among the distance edges at A is
    // enough. The constraint k itself is passed over.
    GetAdjacentObjects(a, distances, kTypeDistance);
    for (edge* e : distances) {
        auto* other = dynamic_cast<gcongruence4*>(e->other_vertex(a));
        if (other && other != k && other->constrains_segment(b, c) && other->constrains_segment(d, a)) return true;
    }
    return false;
}

void AngleEngine::AddParallellogramBasedConstraints(gcongruence4* k) {
    if (HaveParallellogram(k))
        AddSameDirectionConstraint(FindOrAddSegment(k->end(0), k->end(1)), FindOrAddSegment(k->end(2), k->end(3)),
                                   AESame);
}

void AngleEngine::AddImplicitCongruenceBasedConstraints(constraint_engine& figure) {
    for (gobject* p : Objects(figure)) {
        if (p->type() != kTypePoint) continue;
        std::vector<edge*> distances;
        for (edge* e : EdgesAt(p)) {
            gobject* o = e->other_vertex(p);
            // Distance edges can also lead to congruence constraints, as the parallelogram search
            // shows; only those between two points give a length to compare.
            if (e->type() == kTypeDistance && o && o->type() == kTypePoint && o != p) distances.push_back(e);
        }
        for (size_t i = 0; i < distances.size(); ++i)
            for (size_t j = i + 1; j < distances.size(); ++j) {
                gobject* b = distances[i]->other_vertex(p);
                gobject* c = distances[j]->other_vertex(p);
                // Two distances to the same point span no triangle.
                if (b == c) continue;
                SymScalar diff = ExactValueOf(distances[i]) - ExactValueOf(distances[j]);
                bool equal = false;
                // Equality is decided on the evaluated difference. If the algebra cannot evaluate
                // it, the lengths count as different: that costs one relation, whereas assuming
                // equality could add a false one.
                try {
                    diff.OwnContents();
                    equal = diff->Evaluate().IsZero();
                } catch (AlgebraException const&) {
                    equal = false;
                }
                if (equal)
                    AddIsoscelesConstraint(FindOrAddSegment(p, b), FindOrAddSegment(p, c), FindOrAddSegment(b, c));
            }
    }
}

namespace {

// Every source and image of a transformation once, from the source's image edge.
std::vector<AngleEngine::ImagePair> ImagePairs(gobject* t) {
    std::vector<AngleEngine::ImagePair> pairs;
    for (edge* e : EdgesAt(t)) {
        if (e->type() != kTypeImage) continue;
        auto* image = As<gimage>(e);
        // A pair has an edge at each of its two ends. Taking only the source's edge keeps it from
        // being listed a second time in reverse.
        if (!image->is_source() || !image->partner()) continue;
        gobject* source = image->other_vertex(t);
        gobject* target = image->partner()->other_vertex(t);
        if (source && target) pairs.push_back({source, target});
    }
    return pairs;
}

bool IsLineOrSegment(gobject* g) { return g && (g->type() == kTypeLine || g->type() == kTypeSegment); }
bool IsPointPair(AngleEngine::ImagePair const& pair) {
    return pair.source->type() == kTypePoint && pair.image->type() == kTypePoint;
}

// A point joins the pairing list once, whichever way it was met.
void AddPointPair(std::vector<AngleEngine::ImagePair>& points, AngleEngine::ImagePair const& pair) {
    // The source alone decides, since a transformation gives a point one image. A point on the
    // mirror that is already paired with itself is thus not added again.
    if (std::none_of(points.begin(), points.end(),
                     [&pair](AngleEngine::ImagePair const& p) { return p.source == pair.source; }))
        points.push_back(pair);
}

// The angle from s1 to s2 for a turn of theta from the segment at a to the segment at b;
// a segment found stored the other way round points back by pi.
SymScalar TurnBetween(AESegment* s1, gobject* a, AESegment* s2, gobject* b, SymScalar const& theta) {
    // With theta at 60 degrees, s1 stored from a and s2 stored towards b, the stored direction of
    // s2 is 240 degrees on from s1; the result is 60 - 180 = -120, the same turn. If both are
    // stored backwards, the half turns cancel and theta stands.
    const bool flip = (s1->first_point() == a) != (s2->first_point() == b);
    return flip ? theta - SymPi() : theta;
}

} // namespace

void AngleEngine::AddTransformBasedConstraints(constraint_engine& figure) {
    for (gobject* t : Objects(figure)) {
        switch (t->type()) {
        // Both kinds map a line to a parallel one. A dilatation may reverse it, which does no
        // harm, because the relation used ignores orientation.
        case kTypeTranslation:
        case kTypeDilatation: AddTranslationBasedConstraints(t); break;
        case kTypeReflection: AddReflectionBasedConstraints(t); break;
        case kTypeRotation: AddRotationBasedConstraints(t); break;
        default: break;
        }
    }
}

void AngleEngine::AddTransformBasedConstraints(gobject*, std::vector<ImagePair>& points,
                                               TransformBasedConstraintCreator& creator) {
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j) {
            // A point paired with itself would make a segment of zero length.
            if (points[i].source == points[j].source || points[i].image == points[j].image) continue;
            creator.CreateConstraint(*this, points[i].source, points[j].source, points[i].image, points[j].image);
        }
}

void AngleEngine::AddLineTranslationBasedConstraints(gobject* line, gobject* image) {
    AddSameDirectionConstraint(CorrespondingVertex(line), CorrespondingVertex(image), AESame);
}

void AngleEngine::AddTranslationBasedConstraints(gobject* translation) {
    std::vector<ImagePair> points;
    for (ImagePair const& pair : ImagePairs(translation)) {
        // Pairs of lines give their relation at once, while pairs of points are collected first,
        // because it takes two of them to make a segment.
        if (IsLineOrSegment(pair.source) && IsLineOrSegment(pair.image))
            AddLineTranslationBasedConstraints(pair.source, pair.image);
        else if (IsPointPair(pair)) AddPointPair(points, pair);
    }
    TranslationBasedConstraintCreator creator;
    AddTransformBasedConstraints(translation, points, creator);
}

void TranslationBasedConstraintCreator::CreateConstraint(AngleEngine& engine, gobject* p, gobject* q, gobject* p_image,
                                                         gobject* q_image) {
    engine.AddSameDirectionConstraint(engine.FindOrAddSegment(p, q), engine.FindOrAddSegment(p_image, q_image), AESame);
}

void AngleEngine::AddLineReflectionBasedConstraints(gobject* line, gobject* image, gobject* mirror) {
    // The vertices stand for normals, but turning all three lines by a quarter turn leaves the
    // bisector relation intact.
    AddBisectorConstraint(CorrespondingVertex(line), CorrespondingVertex(image), CorrespondingVertex(mirror));
}

void AngleEngine::AddPointReflectionBasedConstraints(gobject* point, gobject* image, gobject* mirror) {
    // A point on the mirror is its own image, and the two would make no segment. Otherwise the
    // segment crosses the mirror at right angles, which is the direction of the mirror's vertex.
    if (point == image) return;
    AESegment* s = FindOrAddSegment(point, image);
    if (AELine* m = CorrespondingVertex(mirror)) AddSameDirectionConstraint(s, m, AESame);
}

void AngleEngine::AddReflectionBasedConstraints(gobject* reflection) {
    gobject* mirror = As<gtransform>(reflection)->definition_object();
    if (!mirror) return;
    std::vector<ImagePair> points;
    for (ImagePair const& pair : ImagePairs(reflection)) {
        if (IsLineOrSegment(pair.source) && IsLineOrSegment(pair.image))
            AddLineReflectionBasedConstraints(pair.source, pair.image, mirror);
        else if (IsPointPair(pair)) {
            AddPointPair(points, pair);
            AddPointReflectionBasedConstraints(pair.source, pair.image, mirror);
        }
    }
    // Points on the mirror are their own images; each joins the pairs once.
    std::vector<gpoint*> fixed;
    GetFixedLineImages(reflection, fixed);
    // With a fixed point x and a point p with image p', the pairs yield the segments xp and xp',
    // which the mirror bisects.
    for (gpoint* x : fixed) AddPointPair(points, {x, x});
    ReflectionBasedConstraintCreator creator(mirror);
    AddTransformBasedConstraints(reflection, points, creator);
}

void ReflectionBasedConstraintCreator::CreateConstraint(AngleEngine& engine, gobject* p, gobject* q, gobject* p_image,
                                                        gobject* q_image) {
    // If both points are fixed, the segment lies on the mirror and is its own image, so there is
    // nothing to bisect. A single fixed point is still useful.
    if (p == p_image && q == q_image) return;
    AELine* mirror = engine.CorrespondingVertex(m_mirror);
    if (!mirror || p == q || p_image == q_image) return;
    // The segments are taken along their points, but the mirror by its normal. That is consistent:
    // the mirror and its perpendicular both bisect the pair of lines formed by a segment and its
    // image.
    engine.AddBisectorConstraint(engine.FindOrAddSegment(p, q), engine.FindOrAddSegment(p_image, q_image), mirror);
}

void AngleEngine::AddLineRotationBasedConstraints(gobject* line, gobject* image, SymScalar const& theta) {
    AddAngleConstraint(CorrespondingVertex(line), CorrespondingVertex(image), theta, 0, 1);
}

void AngleEngine::AddPointRotationBasedConstraints(gobject* point, gobject* image, SymScalar const& theta,
                                                   gpoint* centre) {
    // The centre stays where it is, and a segment from it to itself would have no direction.
    if (point == centre || image == centre) return;
    AESegment* s1 = FindOrAddSegment(centre, point);
    AESegment* s2 = FindOrAddSegment(centre, image);
    AddAngleConstraint(s1, s2, TurnBetween(s1, centre, s2, centre, theta), 0, 1);
}

void AngleEngine::AddRotationBasedConstraints(gobject* rotation) {
    auto* symbolic = dynamic_cast<SymGRotation*>(rotation);
    gobject* definer = As<gtransform>(rotation)->definition_object();
    // Without a symbolic angle or a point as centre, the whole rotation is passed over, including
    // its pairs of lines.
    if (!symbolic || !definer || definer->type() != kTypePoint) return;
    const SymScalar theta = symbolic->SymbolicQuantity();
    gpoint* centre = As<gpoint>(definer);
    std::vector<ImagePair> points;
    for (ImagePair const& pair : ImagePairs(rotation)) {
        if (IsLineOrSegment(pair.source) && IsLineOrSegment(pair.image))
            AddLineRotationBasedConstraints(pair.source, pair.image, theta);
        else if (IsPointPair(pair)) {
            AddPointPair(points, pair);
            AddPointRotationBasedConstraints(pair.source, pair.image, theta, centre);
        }
    }
    RotationBasedConstraintCreator creator(theta);
    AddTransformBasedConstraints(rotation, points, creator);
}

void RotationBasedConstraintCreator::CreateConstraint(AngleEngine& engine, gobject* p, gobject* q, gobject* p_image,
                                                      gobject* q_image) {
    // The segments correspond from p to p_image, so these two are named as the starting ends when
    // the stored orientations are compared.
    AESegment* s1 = engine.FindOrAddSegment(p, q);
    AESegment* s2 = engine.FindOrAddSegment(p_image, q_image);
    engine.AddAngleConstraint(s1, s2, TurnBetween(s1, p, s2, p_image, m_theta), 0, 1);
}

void AngleEngine::AddCircleBasedConstraints(constraint_engine& figure) {
    for (gobject* c : Objects(figure)) {
        if (c->type() != kTypeCircle) continue;
        gpoint* centre = CentreOf(c);
        if (!centre) continue;
        std::vector<gobject*> tangents;
        for (edge* e : EdgesAt(c))
            if (e->type() == kTypeTangency && IsStraight(e->other_vertex(c))) tangents.push_back(e->other_vertex(c));
        // Every two tangents of a circle are tried together; three tangents give three pairs.
        for (size_t i = 0; i < tangents.size(); ++i)
            for (size_t j = i + 1; j < tangents.size(); ++j) AddCommonTangentConstraints(c, tangents[i], tangents[j]);
    }
}

void AngleEngine::AddCommonTangentConstraints(gobject* circle, gobject* first, gobject* second) {
    gpoint* centre = CentreOf(circle);
    if (!centre) return;
    gpoint* common = nullptr;
    for (edge* e : EdgesAt(first)) {
        gobject* p = e->other_vertex(first);
        // The line from the centre to the meeting point of two tangents bisects the angle between
        // them. The point must already be in the figure: if none is incident to both lines, no
        // relation is added.
        if (e->type() == kTypeIncidence && p && p->type() == kTypePoint && p != centre && second->is_incident_to(p)) {
            common = As<gpoint>(p);
            break;
        }
    }
    if (common)
        AddBisectorConstraint(CorrespondingVertex(first), CorrespondingVertex(second),
                              FindOrAddSegment(common, centre));
}

void AngleEngine::AddNgonBasedConstraints(constraint_engine& figure) {
    for (gobject* g : Objects(figure)) {
        if (g->type() != kTypeNgon) continue;
        auto* ngon = As<gngon>(g);
        gpoint* centre = ngon->center();
        gpoint* first = ngon->first_vertex();
        int n = ngon->side_count();
        if (!centre || !first || !ngon->has_valid_side_count()) continue;
        NgonIncidenceConstraintCreator creator;
        // The corners lie at equal distances from the centre, so each two of them form an
        // isosceles triangle with it, just as points on a circle do.
        AddIncidenceBasedConstraints(g, creator, kTypeNgonPoint);
        for (edge* e : EdgesAt(g)) {
            if (e->type() != kTypeNgonPoint) continue;
            int k = As<gngon_point>(e)->vertex_index();
            gobject* p = e->other_vertex(g);
            // Index 0 is the corner the angles are measured from. It would give a zero angle
            // between a segment and itself.
            if (k == 0 || !p || p->type() != kTypePoint || p == first || p == centre) continue;
            // The central angle to corner k is k full turns divided by n. For a hexagon and k = 2
            // this is 4 pi / 6, or 120 degrees.
            SymScalar value = SymScalar(2 * k) * SymPi() / SymScalar(n);
            AESegment* s1 = FindOrAddSegment(centre, first);
            AESegment* s2 = FindOrAddSegment(centre, p);
            // If just one of the two segments is stored towards the centre, the stored directions
            // differ by a further half turn, which is taken off here.
            if ((s1->first_point() == centre) != (s2->first_point() == centre)) value = value - SymPi();
            AddAngleConstraint(s1, s2, value, 0, 0);
        }
    }
}

void AngleEngine::AddAngleBisectorBasedConstraints(constraint_engine& figure) {
    for (gobject* g : Objects(figure)) {
        if (g->type() != kTypeAngleBisector) continue;
        auto* b = dynamic_cast<gangle_bisector*>(g);
        if (!b) continue;
        // All three lines need a vertex in the graph; if one is missing, the lookup gives null and
        // the relation is not added.
        AddBisectorConstraint(CorrespondingVertex(b->first_line()), CorrespondingVertex(b->second_line()),
                              CorrespondingVertex(b->bisector()));
    }
}
