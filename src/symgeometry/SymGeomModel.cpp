/*
 * Creates the free and intermediate variables that symbolic objects are built from, taking names
 * from nine generators and values from the matching numeric quantities. Creating a free variable
 * marks the model changed, while creating an intermediate does not. That flag and the hold count
 * decide whether Clear resets names, angles, stored records and the frame before the next run.
 * Random numbers come from a seeded sequence that repeats exactly, and RunTally with DrawAsRun
 * lets a run be left out while names and random numbers still advance as if it had taken place.
 */
#include "symgeometry/SymGeomModel.h"

#include "algebra/RValueVariables.h"
#include "base/CEString.h"
#include "base/namegen.h"
#include "geometry/ParallelLineCongruenceClass.h"
#include "symgeometry/AddedVariableNotifier.h"
#include "symgeometry/StoreAddedVariablesNotifier.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymTransform.h"

namespace {

constexpr wchar_t kTheta = 0x03B8;
constexpr wchar_t kPhi = 0x03C6;
constexpr wchar_t kPsi = 0x03C8;
constexpr wchar_t kXi = 0x03BE;
constexpr int64_t kRandModulus = 32768;
// Odd, while the modulus is a power of two, so an odd seed stays odd and never becomes 0. From
// seed 1 the first draws are 15987 and 26537.
constexpr int64_t kRandMultiplier = 15987;

} // namespace

SymGeomModel::SymGeomModel(NameSpaceArray* names, constraint_engine* engine)
    : m_notifier(new StoreAddedVariablesNotifier),
      m_animation_time(CEString(std::wstring{0x00ED, L'y'}), SCReal(0.5), false),
      m_engine(engine) {
    InstallSymAngleMaker();
    NameSpace* space = names;
    auto subscripted = [space](CEString const& stem) { return new SubscriptNameGenerator(space, stem); };
    m_generators[symnamegen_u] = subscripted(CEString("u"));
    m_generators[symnamegen_v] = subscripted(CEString("v"));
    m_generators[symnamegen_theta] = subscripted(CEString(std::wstring(1, kTheta)));
    m_generators[symnamegen_d] = subscripted(CEString("d"));
    m_generators[symnamegen_r] = subscripted(CEString("r"));
    m_generators[symnamegen_c] = subscripted(CEString("c"));
    m_generators[symnamegen_phi] = subscripted(CEString(std::wstring(1, kPhi)));
    m_generators[symnamegen_psi] = subscripted(CEString(std::wstring(1, kPsi)));
    m_generators[symnamegen_dummy] =
        new SymbolsThenSubscriptsNameGenerator(CEString(std::wstring{L'x', kXi}), L'x', space);
}

SymGeomModel::~SymGeomModel() {
    // Has to precede the deletions, because Clear uses both the generators and the notifier. It
    // returns early on an unchanged or held model, so the deletions below do not rely on it.
    Clear();
    for (NameGenerator*& generator : m_generators) {
        delete generator;
        generator = nullptr;
    }
    delete m_notifier;
}

// ---- name generators ----

NameGenerator* SymGeomModel::GetNameGenerator(int type) const {
    if (type < 0 || type >= kGenerators) return nullptr;
    return m_generators[type];
}

void SymGeomModel::SetNameGenerator(int type, NameGenerator* generator) {
    // Installing the generator already in place must stop here, or the delete below would destroy
    // the object about to be stored.
    if (type < 0 || type >= kGenerators || generator == m_generators[type]) return;
    delete m_generators[type];
    m_generators[type] = generator;
}

// ---- notifier ----

void SymGeomModel::SetAddedVariableNotifier(AddedVariableNotifier* notifier) {
    if (notifier == m_notifier) return;
    delete m_notifier;
    m_notifier = notifier;
}

// Unlike SetAddedVariableNotifier, this deletes nothing, so a caller who wants the old notifier
// has to take it from Notifier() beforehand. The returned store still belongs to the model, which
// deletes it when it is replaced or when the model goes.
StoreAddedVariablesNotifier* SymGeomModel::DetatchAddedVariableNotifier() {
    auto* store = new StoreAddedVariablesNotifier;
    m_notifier = store;
    return store;
}

void SymGeomModel::ClearAddedVariables() { m_notifier->Clear(); }

// ---- resets ----

void SymGeomModel::Clear() {
    if (!m_changed || m_hold_count > 0) return;
    // The psi generator is left out on purpose of the list: its names run on across resets until
    // ClearPersistentParameters restarts them.
    for (int type : {symnamegen_u, symnamegen_v, symnamegen_theta, symnamegen_d, symnamegen_r, symnamegen_c,
                     symnamegen_phi, symnamegen_dummy})
        if (m_generators[type]) m_generators[type]->Reset();
    m_stored_values.clear();
    m_store_index.reset();
    m_changed = false;
    ClearFrame();
    m_direction_angle_created = false;
    m_angles.clear();
    m_frame_counts = FrameCounts{};
    m_found_axes = FoundAxes{};
    m_notifier->Clear();
    m_polar_arbitrary_points = true;
}

void SymGeomModel::ClearFrame() {
    if (m_hold_count > 0) return;
    // While the flags still describe the last run's frame.
    UndoZeroArbitraryConstants();
    // m_rotation and m_direction_angle_created are not reset here. CreateAngle zeroes the rotation
    // when an angle next takes the direction, and Clear drops the other flag itself.
    m_have_direction = false;
    m_have_origin = false;
    m_have_direction_line = false;
    m_displacement = s_vector(SCReal(0), SCReal(0));
}

void SymGeomModel::ClearStoredValues() {
    m_stored_values.clear();
    // The index describes the list just emptied, so the two are dropped together. Neither a hold
    // nor the changed flag matters here.
    m_store_index.reset();
}

void SymGeomModel::ClearAngles() { m_angles.clear(); }

void SymGeomModel::ClearPersistentParameters() {
    if (m_hold_count > 0) return;
    if (m_generators[symnamegen_psi]) m_generators[symnamegen_psi]->Reset();
}

// ---- free variables ----

SymScalar SymGeomModel::CreateFreeVariable(int type, SCReal value) {
    m_changed = true;
    // The generator is used without a null test, so one must be installed for the requested type.
    // The final true is given for free variables, whereas the names of intermediates pass false.
    return SymScalar(m_generators[type]->NewName(), value, true);
}

SymScalar SymGeomModel::CreateParameter(SCReal value) { return CreateFreeVariable(symnamegen_phi, value); }
SymScalar SymGeomModel::CreateDummyIntegrand(SCReal value) { return CreateFreeVariable(symnamegen_dummy, value); }
SymScalar SymGeomModel::CreateDistance(SCReal value) { return CreateFreeVariable(symnamegen_d, value); }

SymScalar SymGeomModel::CreateRadius(SCReal value) {
    constexpr int kPositive = 1;
    SymScalar radius = CreateFreeVariable(symnamegen_r, value);
    radius->SetSignCode(kPositive);
    return radius;
}

SymEllipse SymGeomModel::CreateEllipse(SymGeometryConstructor* constructor, s_ellipse const& e) {
    SCReal c[6];
    e.get_coefficients(c[0], c[1], c[2], c[3], c[4], c[5]);
    // Saved because each CreateFreeVariable call below sets the flag. Only the flag is put back;
    // the six phi names remain drawn.
    bool const changed = m_changed;
    SymScalar v[6];
    for (int i = 0; i < 6; ++i) v[i] = CreateFreeVariable(symnamegen_phi, c[i]);
    m_changed = changed;
    return SymEllipse(constructor, v[0], v[1], v[2], v[3], v[4], v[5]);
}

SymScalar SymGeomModel::CreateAngle(SCReal value) {
    SymScalar angle = CreateFreeVariable(symnamegen_theta, value);
    // Only an angle created while no direction is held becomes the direction variable; later ones
    // just join m_angles. ClearFrame releases the direction, so the next angle after it can take
    // it again.
    if (!m_have_direction) {
        m_have_direction = true;
        m_rotation = SCReal(0);
        m_direction_variable = angle;
        m_direction_angle_created = true;
    }
    m_angles.add(angle);
    return angle;
}

// Draws one u and one v, as CreateVector and CreateIntermediateVector do, so the two name
// sequences advance in step.
SymPoint SymGeomModel::CreatePoint(s_point const& p) {
    SymScalar x = CreateFreeVariable(symnamegen_u, p.x);
    SymScalar y = CreateFreeVariable(symnamegen_v, p.y);
    return SymPoint(x, y);
}

SymVector SymGeomModel::CreateVector(s_vector const& w) {
    SymScalar x = CreateFreeVariable(symnamegen_u, w.x);
    SymScalar y = CreateFreeVariable(symnamegen_v, w.y);
    return SymVector(x, y, false);
}

SymLine SymGeomModel::CreateLine(s_line& l, SymScalar& constant, SymScalar& angle) {
    // Must come before the angle and constant are read, and it alters the caller's line. For a
    // normal (3, 4) with constant 10, the unit normal (0.6, 0.8) goes with constant 2.
    l.normalise();
    m_changed = true;
    angle = CreateAngle(::angle(l.normal));
    constant = CreateFreeVariable(symnamegen_c, l.c);
    // The polar vector has the exact length 1, so the normal stays a unit vector whatever value
    // the angle variable takes.
    return SymLine(SymVector(new SymPolarVector(SymScalar(1), angle)), constant);
}

// ---- intermediate variables ----

bool SymGeomModel::ShouldCreateIntermediateVariable(SymScalar const& e) const { return !e.IsZero() && !e.IsOne(); }

SymScalar SymGeomModel::CreateIntermediate(int type, SymScalar const& e, int stickiness) {
    // Tested before a name is drawn, so an exact 0 or 1 comes back unchanged and uses up no name.
    if (!ShouldCreateIntermediateVariable(e)) return e;
    SymScalar name_variable(m_generators[type]->NewName(), e.RealValue(), false);
    return SymScalar(new RVIntermediateVariable(name_variable, e, stickiness), e.RealValue());
}

SymScalar SymGeomModel::CreateIntermediateParameter(SymScalar const& e, int stickiness) {
    return CreateIntermediate(symnamegen_phi, e, stickiness);
}

SymScalar SymGeomModel::CreatePersistentIntermediateParameter(SymScalar const& e, int stickiness) {
    return CreateIntermediate(symnamegen_psi, e, stickiness);
}

SymScalar SymGeomModel::CreateIntermediateDistance(SymScalar const& e, int stickiness) {
    return CreateIntermediate(symnamegen_d, e, stickiness);
}

SymScalar SymGeomModel::CreateIntermediateRadius(SymScalar const& e, int stickiness) {
    return CreateIntermediate(symnamegen_r, e, stickiness);
}

SymScalar SymGeomModel::CreateIntermediateAngle(SymScalar const& e, int stickiness) {
    return CreateIntermediate(symnamegen_theta, e, stickiness);
}

void SymGeomModel::CreateIntermediateVector(SymVector& w, int stickiness) {
    SymScalar x = w.x();
    SymScalar y = w.y();
    // Both names are drawn before either component is tested, unlike in CreateIntermediate. For
    // (0, e) the u name goes unused, but u and v stay in step.
    SymScalar x_name(m_generators[symnamegen_u]->NewName(), x.RealValue(), false);
    SymScalar y_name(m_generators[symnamegen_v]->NewName(), y.RealValue(), false);
    if (ShouldCreateIntermediateVariable(x))
        x = SymScalar(new RVIntermediateVariable(x_name, x, stickiness), x.RealValue());
    if (ShouldCreateIntermediateVariable(y))
        y = SymScalar(new RVIntermediateVariable(y_name, y, stickiness), y.RealValue());
    w.setxy(x, y);
}

// ---- random numbers ----

int64_t SymGeomModel::Rand() {
    m_seed = (kRandMultiplier * m_seed) % kRandModulus;
    ++m_rand_draws;
    return m_seed;
}

// Gives ten entries: names issued, at the index of each generator's code, then the random draws at
// index 9. A null generator contributes 0 so that the later positions do not shift.
std::vector<int64_t> SymGeomModel::RunTally() const {
    std::vector<int64_t> tally;
    for (NameGenerator* generator : m_generators) tally.push_back(generator ? generator->Issued() : 0);
    tally.push_back(m_rand_draws);
    return tally;
}

void SymGeomModel::DrawAsRun(std::vector<int64_t> const& drawn) {
    for (int type = 0; type < kGenerators && type < static_cast<int>(drawn.size()); ++type)
        if (m_generators[type]) m_generators[type]->SkipNames(drawn[type]);
    if (drawn.size() > kGenerators) {
        // Replayed one by one, because each seed follows from the one before and m_rand_draws must
        // count these draws too. The entry is a number of further draws, not a total to reach. A
        // tally too short to hold it skips this part.
        for (int64_t k = 0; k < drawn[kGenerators]; ++k) Rand();
    }
}

int SymGeomModel::Random(int a, int b) {
    // Widened before the subtraction, so that extreme int bounds cannot overflow.
    int64_t buckets = static_cast<int64_t>(b) - a + 1;
    if (buckets < 1 || buckets > kRandModulus - 1) return a;
    // Splits the draws into equal buckets and rejects the remainder, which would favour some
    // results. For Random(1, 6) the width is 5461: a draw of 15987 gives 15987 / 5461 + 1 = 3,
    // while 32767 gives 7 and is drawn again. The loop ends because the seeds cycle back to 1,
    // which always falls within range.
    int64_t width = (kRandModulus - 1) / buckets;
    for (;;) {
        int64_t value = Rand() / width + a;
        if (value <= b) return static_cast<int>(value);
    }
}

// Forward and inverse entries get separate variables, even where their values agree. An identity
// transform with exact entries passes through unchanged and draws no names.
void SymGeomModel::CreateIntermediateTransform(SymTransform& t) {
    for (int i = 0; i < 9; ++i) {
        if (ShouldCreateIntermediateVariable(t.forward_matrix[i]))
            t.forward_matrix[i] = CreateIntermediateParameter(t.forward_matrix[i], 0);
        if (ShouldCreateIntermediateVariable(t.inverse_matrix[i]))
            t.inverse_matrix[i] = CreateIntermediateParameter(t.inverse_matrix[i], 0);
    }
}
