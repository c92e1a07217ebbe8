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

std::vector<gobject*> Objects(constraint_engine& figure) {
    std::vector<gobject*> objects;
    for_each_live(figure.members(), [&objects](gobject* g) { objects.push_back(g); });
    return objects;
}

bool IsLineLike(gobject* g) { return g && g->ce_type() == kCeLine; }

bool IsStraight(gobject* g) {
    int t = g ? g->type() : 0;
    return t == kTypeLine || t == kTypeSegment || t == kTypeVector;
}

gpoint* CentreOf(gobject* carrier) {
    if (auto* circle = dynamic_cast<gcircle*>(carrier)) return circle->centre_point();
    if (auto* ngon = dynamic_cast<gngon*>(carrier)) return ngon->center();
    return nullptr;
}

int SignOf(double dot) { return dot > 0 ? 1 : -1; }

double DotOf(s_vector const& a, s_vector const& b) {
    return a.x.AsDouble() * b.x.AsDouble() + a.y.AsDouble() * b.y.AsDouble();
}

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
    if (!GetAngleParameterFactory()) SetAngleParameterFactory(&ParameterFromModel);
}

AngleEngine::~AngleEngine() {
    for_each_live(m_graph.members(), [](gobject* g) {
        if (g->type() == kTypeAEIsosceles) As<AEIsosceles>(g)->release_dependencies();
        else if (g->type() == kTypeAEBisector) As<AEBisector>(g)->release_dependencies();
    });
    m_graph.clear();
}

void AngleEngine::Add(gobject* g) { m_graph.add_no_display(g, true, true); }

void AngleEngine::CreateModel(constraint_engine& figure) {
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

AESegment* AngleEngine::CorrespondingSegment(gobject* p, gobject* q) {
    gob_list_iterator it(m_graph.members());
    while (gobject* g = it.next())
        if (g->type() == kTypeAESegment && As<AESegment>(g)->CorrespondsTo(p, q)) return As<AESegment>(g);
    return nullptr;
}

AESegment* AngleEngine::FindOrAddSegment(gobject* p, gobject* q) {
    if (AESegment* s = CorrespondingSegment(p, q)) return s;
    auto* s = new AESegment(m_solver, &m_unknowns, As<gpoint>(p), As<gpoint>(q));
    Add(s);
    return s;
}

void AngleEngine::AddSameDirectionConstraint(AEVertex* v1, AEVertex* v2, AEDirection relation) {
    if (v1 && v2) Add(new AESameDirection(v1, v2, relation));
}

void AngleEngine::AddIsoscelesConstraint(AESegment* side1, AESegment* side2, AESegment* base) {
    if (side1 && side2 && base) Add(new AEIsosceles(m_solver, &m_unknowns, side1, side2, base));
}

void AngleEngine::AddBisectorConstraint(AEVertex* line1, AEVertex* line2, AEVertex* bisector) {
    if (!line1 || !line2 || !bisector) return;
    s_vector u1 = line1->as_vector(), u2 = line2->as_vector(), u3 = bisector->as_vector();
    Add(new AEBisector(m_solver, &m_unknowns, line1, line2, bisector, SignOf(DotOf(u2, u3)), SignOf(DotOf(u1, u3)),
                       SignOf(DotOf(u1, u2))));
}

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
            auto* e = new SymAngle(v1, v2, SymScalarAngle(a->SymValue(), false, false), 1, 1, false);
            e->ResetRealValues();
            e->set_flag_bits(a->flags());
            Add(e);
        } else if (g->type() == kTypeDirection) {
            auto* d = dynamic_cast<SymDirection*>(g);
            if (!d || d->HaveSlope()) continue;
            AELine* v = CorrespondingVertex(d->first());
            if (v) m_directions.push_back({v, d->SymValue()});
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
        if (b && b->bisector() == object) AppendPoint(points, b->common_point());
    }
}

void AngleEngine::GetIncidentPoints(gobject* carrier, std::vector<gpoint*>& points, int edge_type) {
    GetDirectIncidentPoints(carrier, points, edge_type);
    GetIndirectIncidentPoints(carrier, points);
}

void AngleEngine::GetFixedLineImages(gobject* reflection, std::vector<gpoint*>& points) {
    gobject* mirror = As<gtransform>(reflection)->definition_object();
    if (IsLineLike(mirror)) GetIncidentPoints(mirror, points, kTypeIncidence);
}

void AngleEngine::AddIncidenceBasedConstraints(constraint_engine& figure) {
    for (gobject* g : Objects(figure)) {
        bool circle = g->type() == kTypeCircle;
        if (!circle && !IsStraight(g)) continue;
        std::vector<gpoint*> points;
        GetIncidentPoints(g, points, kTypeIncidence);
        gpoint* centre = circle ? CentreOf(g) : nullptr;
        if (circle && !centre) continue;
        AELine* line = circle ? nullptr : CorrespondingVertex(g);
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = i + 1; j < points.size(); ++j) {
                gpoint* p = points[i];
                gpoint* q = points[j];
                if (circle) {
                    if (p == centre || q == centre) continue;
                    AddIsoscelesConstraint(FindOrAddSegment(centre, p), FindOrAddSegment(centre, q),
                                           FindOrAddSegment(p, q));
                } else {
                    AESegment* s = FindOrAddSegment(p, q);
                    if (line) AddSameDirectionConstraint(s, line, AEPerpendicular);
                }
            }
    }
}

void AngleEngine::AddTangencyBasedConstraints(constraint_engine& figure) {
    for (gobject* g : Objects(figure)) {
        if (g->type() != kTypeTangency) continue;
        auto* t = As<edge>(g);
        gobject* c = t->first() && t->first()->type() == kTypeCircle ? t->first() : t->second();
        gobject* l = c == t->first() ? t->second() : t->first();
        if (!IsLineLike(l) || !c || c->type() != kTypeCircle) continue;
        gpoint* centre = CentreOf(c);
        AELine* v = CorrespondingVertex(l);
        if (!centre || !v) continue;
        for (edge* e : EdgesAt(l)) {
            if (e->type() != kTypeIncidence) continue;
            gobject* p = e->other_vertex(l);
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
            if (!a || !b || !c || b == c || a == b || a == c) continue;
            AddIsoscelesConstraint(FindOrAddSegment(a, b), FindOrAddSegment(a, c), FindOrAddSegment(b, c));
        } else if (g->type() == kTypeCongruence4) {
            AddParallellogramBasedConstraints(As<gcongruence4>(g));
        }
    }
}

bool AngleEngine::HaveParallellogram(gcongruence4* k) {
    gpoint* a = k->end(0);
    gpoint* b = k->end(1);
    gpoint* c = k->end(2);
    gpoint* d = k->end(3);
    if (!a || !b || !c || !d) return false;
    s_vector ab = b->as_point() - a->as_point();
    s_vector cd = d->as_point() - c->as_point();
    if (DotOf(ab, cd) > 0) std::swap(c, d); // so that A, B, C, D are the corners in order
    double cross = ab.x.AsDouble() * cd.y.AsDouble() - ab.y.AsDouble() * cd.x.AsDouble();
    if (!(std::fabs(cross) < 1e-8)) return false;
    std::vector<edge*> distances;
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
            if (e->type() == kTypeDistance && o && o->type() == kTypePoint && o != p) distances.push_back(e);
        }
        for (size_t i = 0; i < distances.size(); ++i)
            for (size_t j = i + 1; j < distances.size(); ++j) {
                gobject* b = distances[i]->other_vertex(p);
                gobject* c = distances[j]->other_vertex(p);
                if (b == c) continue;
                SymScalar diff = ExactValueOf(distances[i]) - ExactValueOf(distances[j]);
                bool equal = false;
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

struct ImagePair {
    gobject* source;
    gobject* image;
};

// Every source and image of a transformation once, from the source's image edge.
std::vector<ImagePair> ImagePairs(gobject* t) {
    std::vector<ImagePair> pairs;
    for (edge* e : EdgesAt(t)) {
        if (e->type() != kTypeImage) continue;
        auto* image = As<gimage>(e);
        if (!image->is_source() || !image->partner()) continue;
        gobject* source = image->other_vertex(t);
        gobject* target = image->partner()->other_vertex(t);
        if (source && target) pairs.push_back({source, target});
    }
    return pairs;
}

bool IsLineOrSegment(gobject* g) { return g && (g->type() == kTypeLine || g->type() == kTypeSegment); }

} // namespace

void AngleEngine::AddTransformBasedConstraints(constraint_engine& figure) {
    for (gobject* t : Objects(figure)) {
        int type = t->type();
        if (type != kTypeTranslation && type != kTypeDilatation && type != kTypeReflection && type != kTypeRotation)
            continue;
        gobject* definer = As<gtransform>(t)->definition_object();
        AELine* mirror = type == kTypeReflection ? CorrespondingVertex(definer) : nullptr;
        if (type == kTypeReflection && !definer) continue;
        SymScalar theta;
        gpoint* centre = nullptr;
        if (type == kTypeRotation) {
            auto* rotation = dynamic_cast<SymGRotation*>(t);
            if (!rotation || !definer || definer->type() != kTypePoint) continue;
            theta = rotation->SymbolicQuantity();
            centre = As<gpoint>(definer);
        }
        std::vector<ImagePair> points;
        for (ImagePair const& pair : ImagePairs(t)) {
            if (IsLineOrSegment(pair.source) && IsLineOrSegment(pair.image)) {
                AELine* a = CorrespondingVertex(pair.source);
                AELine* b = CorrespondingVertex(pair.image);
                if (type == kTypeRotation) AddAngleConstraint(a, b, theta, 0, 1);
                else if (type == kTypeReflection) AddBisectorConstraint(a, b, mirror);
                else AddSameDirectionConstraint(a, b, AESame);
            } else if (pair.source->type() == kTypePoint && pair.image->type() == kTypePoint) {
                if (std::none_of(points.begin(), points.end(),
                                 [&pair](ImagePair const& p) { return p.source == pair.source; }))
                    points.push_back(pair);
                if (type == kTypeReflection && pair.source != pair.image && mirror)
                    AddSameDirectionConstraint(FindOrAddSegment(pair.source, pair.image), mirror, AESame);
                if (type == kTypeRotation && pair.source != centre && pair.image != centre) {
                    AESegment* s1 = FindOrAddSegment(centre, pair.source);
                    AESegment* s2 = FindOrAddSegment(centre, pair.image);
                    bool flip = (s1->first_point() == centre) != (s2->first_point() == centre);
                    AddAngleConstraint(s1, s2, flip ? theta - SymPi() : theta, 0, 1);
                }
            }
        }
        // Points on the mirror are their own images; each joins the pairs once.
        if (type == kTypeReflection) {
            std::vector<gpoint*> fixed;
            GetFixedLineImages(t, fixed);
            for (gpoint* x : fixed)
                if (std::none_of(points.begin(), points.end(), [x](ImagePair const& p) { return p.source == x; }))
                    points.push_back({x, x});
        }
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = i + 1; j < points.size(); ++j) {
                gobject* p = points[i].source;
                gobject* q = points[j].source;
                gobject* p2 = points[i].image;
                gobject* q2 = points[j].image;
                if (p == q || p2 == q2) continue;
                if (type == kTypeReflection) {
                    if (p == p2 && q == q2) continue;
                    if (mirror) AddBisectorConstraint(FindOrAddSegment(p, q), FindOrAddSegment(p2, q2), mirror);
                } else if (type == kTypeRotation) {
                    AESegment* s1 = FindOrAddSegment(p, q);
                    AESegment* s2 = FindOrAddSegment(p2, q2);
                    // A segment found stored the other way round points back by pi.
                    bool flip = (s1->first_point() == p) != (s2->first_point() == p2);
                    AddAngleConstraint(s1, s2, flip ? theta - SymPi() : theta, 0, 1);
                } else {
                    AddSameDirectionConstraint(FindOrAddSegment(p, q), FindOrAddSegment(p2, q2), AESame);
                }
            }
    }
}

void AngleEngine::AddCircleBasedConstraints(constraint_engine& figure) {
    for (gobject* c : Objects(figure)) {
        if (c->type() != kTypeCircle) continue;
        gpoint* centre = CentreOf(c);
        if (!centre) continue;
        std::vector<gobject*> tangents;
        for (edge* e : EdgesAt(c))
            if (e->type() == kTypeTangency && IsStraight(e->other_vertex(c))) tangents.push_back(e->other_vertex(c));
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
        std::vector<gpoint*> vertices;
        GetIncidentPoints(g, vertices, kTypeNgonPoint);
        for (size_t i = 0; i < vertices.size(); ++i)
            for (size_t j = i + 1; j < vertices.size(); ++j)
                if (vertices[i] != centre && vertices[j] != centre)
                    AddIsoscelesConstraint(FindOrAddSegment(centre, vertices[i]), FindOrAddSegment(centre, vertices[j]),
                                           FindOrAddSegment(vertices[i], vertices[j]));
        for (edge* e : EdgesAt(g)) {
            if (e->type() != kTypeNgonPoint) continue;
            int k = As<gngon_point>(e)->vertex_index();
            gobject* p = e->other_vertex(g);
            if (k == 0 || !p || p->type() != kTypePoint || p == first || p == centre) continue;
            SymScalar value = SymScalar(2 * k) * SymPi() / SymScalar(n);
            AESegment* s1 = FindOrAddSegment(centre, first);
            AESegment* s2 = FindOrAddSegment(centre, p);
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
        AddBisectorConstraint(CorrespondingVertex(b->first_line()), CorrespondingVertex(b->second_line()),
                              CorrespondingVertex(b->bisector()));
    }
}
