// Copies of one mechanism side by side: the accelerations of their freed coordinates cost in
// proportion to the number of copies, counted in work, and each copy's come out as they do
// for the copy alone.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "algebra/AlgebraWork.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsObject.h"
#include "numeric/LayoutWork.h"
#include "symgeometry/SymEdge.h"

namespace {

CEString Text(double x) { return CEString(std::to_string(x)); }

// Copy k, 20 units to the right of copy k - 1: a mass of 0.5 hanging from a fixed point on a
// damped spring whose length is freed, beside a crank turned by a motor.
struct Copies {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    std::vector<CEString> freed;

    explicit Copies(int n) {
        bool added = false;
        for (int k = 1; k <= n; ++k) {
            double const x = 20.0 * (k - 1);
            CEString const a = nbi.AddPoint(x + 2, 0);
            nbi.AddCoordinates(a, CEString("(") + Text(x + 2) + CEString(",0)"), added);
            CEString const m = nbi.AddPoint(x + 2, -1.2);
            CEString const stretch = nbi.AddDistance(a, m, CEString("1.2"), added);
            nbi.AddDirection(nbi.AddSegment(a, m), CEString("-1.5707963267949"), added);
            nbi.AddSDA(a, m, CEString("20"), CEString("1"), CEString("0.5"), CEString(), CEString(), CEString());
            nbi.AddMass(m, CEString("0.5"));
            freed.push_back(nbi.AddFreeConstraint(stretch));
            CEString const o = nbi.AddPoint(x, 0);
            nbi.AddCoordinates(o, CEString("(") + Text(x) + CEString(",0)"), added);
            CEString const q = nbi.AddPoint(x - 0.5, 0);
            nbi.AddDistance(o, q, CEString("0.5"), added);
            CEString const crank = nbi.AddDirection(nbi.AddSegment(o, q), CEString("0"), added);
            nbi.AddMotor(crank, CEString("2"), CEString("0"));
        }
        engine.ResolveConstraints(false);
    }
    MechanicsEngine& mechanics() { return *nbi.GetMechanicsEngine(); }
    // The first copy's free constraint.
    FreeConstraint* First() {
        FreeConstraint* first = nullptr;
        for_each_live(mechanics().MechanicsObjects(), [&first](gobject* g) {
            if (!first && g->type() == kFreeConstraintType) first = static_cast<FreeConstraint*>(g);
        });
        return first;
    }
};

struct Cost {
    // The algebra's work of the exact accelerations, and the solves of the whole figure the
    // numeric ones took.
    std::uint64_t symbolic = 0;
    double solves = 0;
    double exact = 0, numeric = 0;
};

Cost Accelerations(int n) {
    Copies copies(n);
    MechanicsEngine& m = copies.mechanics();
    Cost cost;
    std::uint64_t const algebra = AlgebraWorkDone();
    EXPECT_TRUE(m.ComputeFreeAccelerations());
    cost.symbolic = AlgebraWorkDone() - algebra;
    std::uint64_t const one = LayoutWorkDone();
    m.NumericResolveConstraints();
    std::uint64_t const solve = LayoutWorkDone() - one;
    std::uint64_t const before = LayoutWorkDone();
    EXPECT_TRUE(m.NumericComputeFreeAccelerations());
    cost.solves = solve > 0 ? double(LayoutWorkDone() - before) / double(solve) : 0;
    FreeConstraint* first = copies.First();
    EXPECT_NE(first, nullptr);
    if (!first) return cost;
    cost.exact = first->Acceleration().RealValue().AsDouble();
    cost.numeric = first->NumericAcceleration().AsDouble();
    return cost;
}

// The numeric accelerations took a whole solve of the figure for every pair of freed
// coordinates, and each exact one held a determinant of all the copies: 16 copies with the page
// ran longer than 64 without it. Now each coordinate's probe is solved a few times, the exact work
// grows little faster than the copies (it more than quadrupled with their number doubled), and
// the first copy's accelerations are those it has alone.
TEST(MechanismCopies, TheirAccelerationsCostInProportionToThem) {
    Cost const alone = Accelerations(1);
    Cost const few = Accelerations(6);
    Cost const more = Accelerations(12);
    EXPECT_LE(few.solves, 5.0 * 6 + 6) << few.solves;
    EXPECT_LE(more.solves, 5.0 * 12 + 6) << more.solves;
    EXPECT_LE(double(more.symbolic), 3.0 * double(few.symbolic)) << few.symbolic << " " << more.symbolic;
    EXPECT_TRUE(std::isfinite(alone.numeric));
    for (Cost const* c : {&few, &more}) {
        EXPECT_NEAR(c->numeric, alone.numeric, 1e-12 * (1 + std::fabs(alone.numeric)));
        EXPECT_NEAR(c->exact, alone.exact, 1e-12 * (1 + std::fabs(alone.exact)));
    }
    EXPECT_NEAR(alone.exact, alone.numeric, 1e-9 * (1 + std::fabs(alone.exact)));
}

// The copies share nothing, so one solve probes a coordinate of every copy: the numeric
// accelerations of many copies take as many whole solves as those of a few (each solve of
// 12 copies their own probes, one after another, before).
TEST(MechanismCopies, TheirProbesShareTheirSolves) {
    Cost const few = Accelerations(3);
    Cost const more = Accelerations(12);
    EXPECT_GT(few.solves, 0.0);
    EXPECT_LE(more.solves, few.solves + 1.0) << few.solves << " " << more.solves;
    EXPECT_NEAR(more.numeric, few.numeric, 1e-12 * (1 + std::fabs(few.numeric)));
}

// Midway through a simulation the freed lengths move: a probe of one copy's coordinate holds the
// others still, so one solve still probes a coordinate of every copy (each copy was probed in
// solves of its own before, while the others moved), and each copy's acceleration is the one it
// has beside fewer copies.
struct Moving {
    double solves = 0;
    double first = 0;
};

Moving MovingAccelerations(int n) {
    Copies copies(n);
    MechanicsEngine& m = copies.mechanics();
    for_each_live(m.MechanicsObjects(), [](gobject* g) {
        if (g->type() != kFreeConstraintType) return;
        QuantitativeSymEdge* q =
            MechanicsEngine::AsQuantitativeSymEdge(static_cast<FreeConstraint*>(g)->Constraint().get());
        if (!q) return;
        SCReal const s = q->SymbolicQuantity().RealValue();
        q->SetQuantityRealValue(SCReal(s.Value(), 0.3, 0.0));
    });
    std::uint64_t const one = LayoutWorkDone();
    m.NumericResolveConstraints();
    std::uint64_t const solve = LayoutWorkDone() - one;
    std::uint64_t const before = LayoutWorkDone();
    EXPECT_TRUE(m.NumericComputeFreeAccelerations());
    Moving moving;
    moving.solves = solve > 0 ? double(LayoutWorkDone() - before) / double(solve) : 0;
    FreeConstraint* first = copies.First();
    EXPECT_NE(first, nullptr);
    if (first) moving.first = first->NumericAcceleration().AsDouble();
    return moving;
}

TEST(MechanismCopies, TheirMovingProbesShareTheirSolves) {
    Moving const few = MovingAccelerations(3);
    Moving const more = MovingAccelerations(12);
    EXPECT_GT(few.solves, 0.0);
    EXPECT_LE(more.solves, few.solves + 1.0) << few.solves << " " << more.solves;
    EXPECT_TRUE(std::isfinite(few.first));
    EXPECT_NEAR(more.first, few.first, 1e-12 * (1 + std::fabs(few.first)));
}

// Each mechanics object draws its names as it is added; drawn afresh for all of them at once
// they are the same names.
TEST(MechanismCopies, TheirNamesAreThoseDrawnAfresh) {
    Copies copies(4);
    MechanicsEngine& m = copies.mechanics();
    auto names = [&m]() {
        std::vector<CEString> all;
        for_each_live(m.MechanicsObjects(), [&all](gobject* g) {
            if (g->type() != 107) return;
            auto* motor = static_cast<Motor*>(g);
            all.push_back(motor->PositionName().AsString());
            all.push_back(motor->VelocityName().AsString());
        });
        return all;
    };
    std::vector<CEString> const drawn = names();
    ASSERT_EQ(drawn.size(), 8u);
    m.InitializeNames();
    EXPECT_EQ(names(), drawn);
    for (std::size_t i = 0; i < drawn.size(); ++i)
        for (std::size_t j = i + 1; j < drawn.size(); ++j) EXPECT_NE(drawn[i], drawn[j]);
}

} // namespace
