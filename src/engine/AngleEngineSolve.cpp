// Solving the direction graph exactly and measuring angles from it.

#include <cmath>
#include <memory>

#include "algebra/RValueArithmetic.h"
#include "base/Downcast.h"
#include "engine/AngleEngine.h"
#include "engine/GeometryEngine.h"
#include "geometry/geometry_type.h"
#include "numeric/SymGauss.h"
#include "numeric/SymMatrix.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

// Each segment or line is one unknown direction and so one column. IndexElements, CreateSeedMatrix
// and ExtractSolutions must share this test, because the last two read the matrix_index that the
// first assigns.
bool IsColumn(gobject* g) { return g->type() == kTypeAESegment || g->type() == kTypeAELine; }

// CountMatrixRows sizes the matrix with this test and CreateMatrix fills it with the same one, so
// the two agree on the row count. An object with the angle code that is not a SymAngle gives no
// row.
bool GivesRow(gobject* g) {
    int code = g->ce_basic_type();
    if (code == kCeAngle) return dynamic_cast<SymAngle*>(g) != nullptr;
    if (g->type() == kTypeAESameDirection) return true;
    return g->type() == kTypeAEIsosceles || g->type() == kTypeAEBisector;
}

// Works in doubles because the callers use only the sign, to tell which way two drawn directions
// run relative to each other.
double DotOf(s_vector const& a, s_vector const& b) {
    return a.x.AsDouble() * b.x.AsDouble() + a.y.AsDouble() * b.y.AsDouble();
}

SymScalar HalfPi() { return SymPi() / SymScalar(2); }

// The generators below mostly accumulate with += and -=, so the row must start at zero.
void ClearRow(IntegerMatrix& M, int row) {
    for (int j = 0; j < M.NCols(); ++j) M(row, j) = 0;
}

} // namespace

// ---- row generators ----------------------------------------------------------------

class AEAngleMatrixLineGenerator : public AEMatrixLineGenerator {
public:
    // The row states direction(v2) - direction(v1) = value, with the right side adjusted by whole
    // half turns and by the turning sense.
    AEAngleMatrixLineGenerator(SymAngle* e, AEVertex* v1, AEVertex* v2)
        : m_sense((e->flags() & gangle::kTurningSense) ? 1 : 0), m_edge(e), m_v1(v1), m_v2(v2) {}
    void generateRow(IntegerMatrix& M, DenseMatrix& R, int row) override {
        ClearRow(M, row);
        // Accumulating rather than assigning lets the two entries cancel to 0 if both lines share
        // a column.
        M(row, m_v1->matrix_index()) -= 1;
        M(row, m_v2->matrix_index()) += 1;
        auto* e = As<SymAngle>(m_edge.get());
        bool reversed = m_v1->orientation_sign() * m_v2->orientation_sign() < 0;
        bool agree = (e->flags() & gangle::kSameDirection) != 0;
        SymScalar value = e->SymValue();
        // A half turn is added when exactly one of reversed and agree holds. With a value of pi/3
        // and only agree true, the right side is 4*pi/3, or -4*pi/3 when the turning sense is not
        // set.
        if (reversed != agree) value = value + SymPi();
        if (!m_sense) value = -value;
        R(row, 0) = value;
    }

private:
    int m_sense;
    SCGObject m_edge;
    AEVertex* m_v1;
    AEVertex* m_v2;
};

// Ties two lines as parallel or perpendicular. The edge alone leaves a half turn open, so the
// constructor settles it from the drawn vectors and generateRow then writes an exact constant.
class AESameDirectionMatrixLineGenerator : public AEMatrixLineGenerator {
public:
    AESameDirectionMatrixLineGenerator(AESameDirection* e, AEVertex* v1, AEVertex* v2)
        : m_perpendicular(e->relation() == AEPerpendicular), m_v1(v1), m_v2(v2) {
        s_vector u = v1->as_vector();
        // A quarter turn counterclockwise makes the perpendicular case comparable by a dot
        // product. With v1 along (1, 0), u becomes (0, 1); a v2 along (0, -1) gives -1, so
        // m_reversed is set and the row's right side is -pi/2.
        if (m_perpendicular) u = s_vector(-u.y, u.x);
        m_reversed = DotOf(u, v2->as_vector()) < 0;
    }
    void generateRow(IntegerMatrix& M, DenseMatrix& R, int row) override {
        ClearRow(M, row);
        M(row, m_v1->matrix_index()) -= 1;
        M(row, m_v2->matrix_index()) += 1;
        if (m_perpendicular) R(row, 0) = m_reversed ? -HalfPi() : HalfPi();
        else R(row, 0) = m_reversed ? SymPi() : SymScalar(0);
    }

private:
    bool m_perpendicular;
    bool m_reversed = false;
    AEVertex* m_v1;
    AEVertex* m_v2;
};

// Writes 2*bisector - line1 - line2 = 0 or pi, which keeps the coefficients integers instead of
// halving the sum.
class AEBisectorMatrixLineGenerator : public AEMatrixLineGenerator {
public:
    explicit AEBisectorMatrixLineGenerator(AEBisector* b) : m_b(b) {}
    void generateRow(IntegerMatrix& M, DenseMatrix& R, int row) override {
        ClearRow(M, row);
        M(row, m_b->line1()->matrix_index()) -= 1;
        M(row, m_b->line2()->matrix_index()) -= 1;
        M(row, m_b->bisector()->matrix_index()) += 2;
        // A half turn here moves the bisector by a quarter turn, so it chooses between the two
        // perpendicular bisectors. For lines at 0 and pi/2 the answer is pi/4; with the second
        // stored reversed at 3*pi/2, adding pi gives (3*pi/2 + pi)/2 = 5*pi/4, which is the same
        // line.
        R(row, 0) = m_b->line2_against_bisector() * m_b->line1_against_bisector() < 0 ? SymPi() : SymScalar(0);
    }

private:
    AEBisector* m_b;
};

// Equal base angles give 2*base - side1 - side2 = d*pi for a whole number d, which is found from
// the current numeric directions.
class AEIsoscelesMatrixLineGenerator : public AEMatrixLineGenerator {
public:
    explicit AEIsoscelesMatrixLineGenerator(AEIsosceles* i) : m_i(i) {}
    void generateRow(IntegerMatrix& M, DenseMatrix& R, int row) override {
        AESegment* s1 = m_i->side1();
        AESegment* s2 = m_i->side2();
        AESegment* b = m_i->base();
        ClearRow(M, row);
        M(row, s1->matrix_index()) -= 1;
        M(row, s2->matrix_index()) -= 1;
        M(row, b->matrix_index()) += 2;
        gpoint* apex = s1->CommonPoint(s2);
        // k runs from 1 to 3: one, plus one for each side whose direction sign at the apex is
        // negative.
        int k = 1 + (s1->SegmentDirectionSign(apex) < 0 ? 1 : 0) + (s2->SegmentDirectionSign(apex) < 0 ? 1 : 0);
        // The row's own left side, measured in half turns. A base at 0 with sides at pi/3 and
        // 2*pi/3 gives t = -1. Rounding in t stays out of the system, since only the integer d
        // chosen from t and k reaches R.
        double t = (2 * b->direction().RealValue().AsDouble() - s1->direction().RealValue().AsDouble() -
                    s2->direction().RealValue().AsDouble()) /
                   M_PI;
        int d = AEIsoscelesParity(t, k);
        R(row, 0) = SymScalar(d) * SymPi();
    }

private:
    AEIsosceles* m_i;
};

AEDirectionMatrixLineGenerator::AEDirectionMatrixLineGenerator(AEVertex* vertex, gdirection* direction)
    : m_direction(direction), m_vertex(vertex) {
    const s_vector d = direction->as_vector();
    // Compares the line with the direction turned by a quarter turn, so the direction is treated
    // as the line's normal. A dot product of exactly 0 counts as -1.
    m_sign = DotOf(vertex->as_vector(), s_vector(-d.y, d.x)) > 0 ? 1 : -1;
}

void AEDirectionMatrixLineGenerator::generateRow(IntegerMatrix& M, DenseMatrix& R, int row) {
    auto* v = As<AEVertex>(m_vertex.get());
    ClearRow(M, row);
    M(row, v->matrix_index()) = 1;
    gobject* d = m_direction.get();
    SymVector w(SymScalar(0), SymScalar(0), false);
    // An edge supplies its symbolic angle as a unit polar vector, so the right side stays exact;
    // any other direction object contributes its current numeric components.
    if (auto* e = dynamic_cast<SymEdge*>(d)) w = SymVector(new SymPolarVector(SymScalar(1), e->SymValue()));
    else w = SymVector(SymScalar(d->as_vector().x), SymScalar(d->as_vector().y), false);
    SymScalar value = angle(w.perpendicular());
    // A sign product of 1 keeps the value; a lower one, such as -1, means opposite senses and adds
    // a half turn.
    if (v->orientation_sign() * m_sign < 1) value = value + SymPi();
    R(row, 0) = value;
}

// ---- solving ---------------------------------------------------------------------------

int AngleEngine::IndexElements() {
    // Indices run from 0 without gaps in member order. This must come before anything that reads
    // matrix_index, and it also resets the orientation signs that the row generators read.
    int columns = 0;
    gob_list_iterator it(m_graph.members());
    while (gobject* g = it.next())
        if (IsColumn(g)) {
            As<AEVertex>(g)->set_matrix_index(columns++);
            As<AEVertex>(g)->set_orientation_sign(1);
        }
    return columns;
}

int AngleEngine::CountMatrixRows() {
    int rows = 0;
    gob_list_iterator it(m_graph.members());
    while (gobject* g = it.next())
        if (GivesRow(g)) ++rows;
    return rows;
}

// Fills a single row with the present directions, one per column, which the elimination receives
// along with the system. It needs the indices from IndexElements.
void AngleEngine::CreateSeedMatrix(DenseMatrix& S) {
    gob_list_iterator it(m_graph.members());
    while (gobject* g = it.next())
        if (IsColumn(g)) S(0, As<AEVertex>(g)->matrix_index()) = As<AEVertex>(g)->direction();
}

// On true the caller owns the three matrices; on false all three pointers are null and nothing was
// allocated.
bool AngleEngine::CreateMatrix(IntegerMatrix*& M, DenseMatrix*& R, DenseMatrix*& S) {
    M = nullptr;
    R = nullptr;
    S = nullptr;
    int columns = IndexElements();
    int rows = CountMatrixRows();
    if (rows < 1 || columns < 1) return false;
    M = new IntegerMatrix(rows, columns);
    R = new DenseMatrix(rows, 1);
    S = new DenseMatrix(1, columns);
    CreateSeedMatrix(*S);
    int row = 0;
    gob_list_iterator it(m_graph.members());
    while (gobject* g = it.next()) {
        if (!GivesRow(g)) continue;
        std::unique_ptr<AEMatrixLineGenerator> generator;
        if (auto* a = dynamic_cast<SymAngle*>(g))
            generator =
                std::make_unique<AEAngleMatrixLineGenerator>(a, As<AEVertex>(a->first()), As<AEVertex>(a->second()));
        else if (g->type() == kTypeAESameDirection) {
            auto* e = As<AESameDirection>(g);
            generator = std::make_unique<AESameDirectionMatrixLineGenerator>(e, As<AEVertex>(e->first()),
                                                                             As<AEVertex>(e->second()));
        } else if (g->type() == kTypeAEBisector)
            generator = std::make_unique<AEBisectorMatrixLineGenerator>(As<AEBisector>(g));
        else generator = std::make_unique<AEIsoscelesMatrixLineGenerator>(As<AEIsosceles>(g));
        // The row number advances only here, after members without a row were skipped, so rows
        // fill from 0 with no gaps.
        generator->generateRow(*M, *R, row++);
    }
    return true;
}

void AngleEngine::ExtractSolutions(DenseMatrix& X) {
    gob_list_iterator it(m_graph.members());
    while (gobject* g = it.next())
        if (IsColumn(g)) {
            auto* v = As<AEVertex>(g);
            SymScalar value = X.Element(v->matrix_index(), 0);
            // The number is brought up to date with the solved expression before the vertex takes
            // and normalises it.
            value.RefreshRealValue();
            v->SetAndNormaliseDirection(value);
        }
}

// Answers 0 when the directions were written, 1 when the elimination gave up, leaving them
// unwritten, and 3 when there is no system to solve. ResolveModel falls back to the planner on 3
// only.
int AngleEngine::ResolveModelUsingMatrix() {
    IntegerMatrix* m = nullptr;
    DenseMatrix* r = nullptr;
    DenseMatrix* s = nullptr;
    if (!CreateMatrix(m, r, s)) return 3;
    // Ownership is taken at once, so an early return or an exception frees the matrices. The
    // solver holds raw pointers to them and is declared later, so it is destroyed first.
    std::unique_ptr<IntegerMatrix> M(m);
    std::unique_ptr<DenseMatrix> R(r), S(s);
    DenseMatrix X(M->NCols(), 1);
    AngleGauss gauss(m_model, &m_unknowns, M.get(), R.get(), S.get());
    // False when an elimination step would overflow the machine integers: not settled.
    if (!gauss.Solve(X)) return 1;
    ExtractSolutions(X);
    return 0;
}

int AngleEngine::ResolveModel() {
    if (m_resolved) return m_resolve_result;
    // Set before the attempt, so a failure is remembered like a success and later calls repeat the
    // stored result. Targets marked after the first call therefore no longer influence it.
    m_resolved = true;
    try {
        if (m_use_matrix) {
            int r = ResolveModelUsingMatrix();
            if (r != 3) return m_resolve_result = r;
        }
        // No rows: the planner builds every direction from its relations.
        m_graph.set_replan(true);
        m_resolve_result = m_graph.resolve_constraints();
    } catch (AlgebraException const&) {
        // An algebra failure becomes code 2. MeasureAngle accepts only 0, so it counts as
        // unsettled.
        m_resolve_result = 2;
    }
    return m_resolve_result;
}

// Passes a target mark across same-direction edges, from whichever end has it to the other.
// Perpendicular relations use the same edge type and are included. MeasureAngle runs it before the
// resolve.
void AngleEngine::SpreadTargets() {
    gob_list_iterator it(m_graph.members());
    while (gobject* g = it.next()) {
        if (g->type() != kTypeAESameDirection) continue;
        auto* e = As<AESameDirection>(g);
        auto* a = As<AEVertex>(e->first());
        auto* b = As<AEVertex>(e->second());
        if (a->target()) b->set_target(true);
        else if (b->target()) a->set_target(true);
    }
}

// Finding any unknown means the value still depends on a direction the constraints leave free, so
// the measurements reject it.
bool AngleEngine::ContainsUnknowns(SymScalar& s) {
    for (int i = 0; i < m_unknowns.Count(); ++i)
        if (s.Contains(*m_unknowns[i])) return true;
    return false;
}

SymScalar AngleEngine::Simplify(SymScalar const& s) {
    SymScalar value = s;
    // Each assignment happens only if its step succeeds. If the expansion throws, the evaluated
    // form is kept; if the evaluation throws, the unevaluated one is, so a failed simplification
    // does not lose the value.
    try {
        value.OwnContents();
        value = value->Evaluate();
        value = value.ExpandTop();
    } catch (AlgebraException const&) {
    }
    value.RefreshRealValue();
    return value;
}

// Does not resolve the model itself; it reads the direction as it stands.
bool AngleEngine::MeasureDirection(gobject* line, SymScalar& result) {
    AELine* v = CorrespondingVertex(line);
    if (!v) return false;
    result = Simplify(v->direction());
    return !ContainsUnknowns(result);
}

bool AngleEngine::MeasureAngle(gobject* first, gobject* second, SymScalar& result) {
    AELine* v1 = CorrespondingVertex(first);
    AELine* v2 = CorrespondingVertex(second);
    if (!v1 || !v2) return false;
    // Marking the targets, spreading them and resolving must stay in this order, because the model
    // is resolved only once.
    v1->set_target(true);
    v2->set_target(true);
    SpreadTargets();
    if (ResolveModel() != 0) return false;
    // Written even when the answer is false because unknowns remain, which is why
    // MeasureAngleChecked passes a local value.
    result = Simplify(v2->Angle(v1));
    return !ContainsUnknowns(result);
}

// ---- checked measurement and the engine's entry ----------------------------------------

namespace {

// Distance between two angles modulo pi.
double DistanceModPi(double a, double b) {
    // The result lies between 0 and pi/2. For 0.1 and 3.1 the remainder is 3.0, and the shorter
    // way round is pi - 3.0, about 0.14.
    double d = std::fmod(std::fabs(a - b), M_PI);
    return std::min(d, M_PI - d);
}

} // namespace

// Accepts the exact angle only when it agrees with the figure's number; result is left alone on
// refusal.
bool AngleEngine::MeasureAngleChecked(gobject* first, gobject* second, SCReal numeric_angle, SymScalar& result) {
    SymScalar value;
    if (!MeasureAngle(first, second, value)) return false;
    double v = value.RealValue().AsDouble();
    double n = numeric_angle.AsDouble();
    if (!std::isfinite(v) || !std::isfinite(n)) return false;
    // Absolute for small angles and growing with larger ones: n = 1.5 allows 2.5e-7.
    double tolerance = 1e-7 * (1 + std::fabs(n));
    // The supplement is accepted too: v = 2*pi/3 against n = pi/3 misses the first test by pi/3
    // but meets the second exactly. The result keeps the engine's own value, so a caller may
    // receive the supplement of numeric_angle.
    if (DistanceModPi(v, n) > tolerance && DistanceModPi(v, M_PI - n) > tolerance) return false;
    result = value;
    return true;
}

// A new angle engine for each call means that the stored resolve result never carries over from
// one measurement to another.
bool AngleEngineMeasureAngle(GeometryEngine& engine, gobject* p, gobject* q, SCReal numeric_angle, SymScalar& result) {
    try {
        AngleEngine angles(engine.SymbolicConstructor(), &engine.SymbolicModel(), true);
        angles.CreateModel(engine.ConstraintEngine());
        return angles.MeasureAngleChecked(p, q, numeric_angle, result);
    } catch (AlgebraException const&) {
        return false;
    }
}
