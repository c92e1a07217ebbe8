/*
 * Checks that location rules give the same answer when a whole figure is rigidly moved or
 * mirrored, without needing the right answer for any single figure. A table of rule kinds tells
 * how many objects each rule takes, how to build it and how it responds to a mirror. For each
 * kind, random figures are drawn and measured three times: as drawn, after a rotation with a
 * shift, and after a reflection with a shift. Verdict and energy must agree across the three, and
 * the verdicts are counted so that a kind that always or never holds fails the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "model/LocationRule.h"

namespace {

struct RuleKind {
    char const* name;
    // Must equal the number of indexes the rule built by make reads, because it sets both the
    // figure's size and the index list.
    int objects;
    int line_position; // -1 when every object is a point
    std::function<std::unique_ptr<LocationRule>(std::vector<int>, bool)> make;
    // When true, the rule must hold exactly when its energy is zero; when false, that link is not
    // checked.
    bool relation;
    // True for a rule that reads the turning direction itself. The turn (0,0), (1,0), (1,1)
    // mirrors to (0,0), (-1,0), (-1,1), which turns the other way, so the opposite sense must then
    // give the original verdict.
    bool mirror_swaps_sense;
};

std::vector<RuleKind> Kinds() {
    // Gives each row's lambda the same callable type; the pointer to the concrete rule converts to
    // a base pointer on return. Factories with an unnamed bool ignore the sense.
    auto make = [](auto factory) {
        return std::function<std::unique_ptr<LocationRule>(std::vector<int>, bool)>(factory);
    };
    return {
        {"SimplePolygon", 6, -1,
         make([](std::vector<int> i, bool) { return std::make_unique<SimplePolygonLocationRule>(i); }), false, false},
        {"ConvexPolygon", 5, -1,
         make([](std::vector<int> i, bool s) { return std::make_unique<ConvexPolygonLocationRule>(i, s); }), false,
         false},
        {"DistinctPoints", 6, -1, make([](std::vector<int> i, bool) { return std::make_unique<DistinctPoints>(i); }),
         false, false},
        {"SidednessPoints", 4, -1,
         make([](std::vector<int> i, bool s) { return std::make_unique<SidednessPoints>(i, s); }), true, false},
        {"SidednessPointsLine", 3, 2,
         make([](std::vector<int> i, bool s) { return std::make_unique<SidednessPointsLine>(i, s); }), true, false},
        {"BetweenPoints", 3, -1, make([](std::vector<int> i, bool) { return std::make_unique<BetweenPoints>(i); }),
         true, false},
        {"InsideTriangle", 4, -1, make([](std::vector<int> i, bool) { return std::make_unique<InsideTriangle>(i); }),
         true, false},
        {"InsideCircle", 3, -1,
         make([](std::vector<int> i, bool s) { return std::make_unique<InsideCircleLocationRule>(i, s); }), true,
         false},
        {"CircleInsideCircle", 4, -1,
         make([](std::vector<int> i, bool) { return std::make_unique<CircleInsideCircleLocationRule>(i); }), true,
         false},
        {"CircleOutsideCircle", 4, -1,
         make([](std::vector<int> i, bool) { return std::make_unique<CircleOutsideCircleLocationRule>(i); }), true,
         false},
        {"CircleCrossesCircle", 4, -1,
         make([](std::vector<int> i, bool) { return std::make_unique<CircleCrossesCircleLocationRule>(i); }), true,
         false},
        {"InsideEllipse", 4, -1,
         make([](std::vector<int> i, bool s) { return std::make_unique<InsideConicLocationRule>(i, ellipse_type, s); }),
         true, false},
        {"InsideHyperbola", 4, -1, make([](std::vector<int> i, bool s) {
             return std::make_unique<InsideConicLocationRule>(i, hyperbola_type, s);
         }),
         true, false},
        {"InsideParabola", 3, -1, make([](std::vector<int> i, bool s) {
             // Three objects suffice here: the tested point, the focus and the vertex. The other
             // conics take two foci and a point on the curve.
             return std::make_unique<InsideConicLocationRule>(i, parabola_type, s);
         }),
         true, false},
        {"Clockwise", 3, -1,
         make([](std::vector<int> i, bool s) { return std::make_unique<ClockwiseLocationRule>(i, s); }), true, true},
        {"ObtuseAngle", 3, -1,
         make([](std::vector<int> i, bool s) { return std::make_unique<ObtuseAngleLocationRule>(i, s); }), true, false},
    };
}

LocationObjects RandomObjects(std::mt19937& random, RuleKind const& kind) {
    std::uniform_real_distribution<double> coordinate(-2.0, 2.0), unit(0.0, 1.0);
    LocationObjects objects;
    for (int k = 0; k < kind.objects; ++k) {
        basic_geomobj value;
        if (k == kind.line_position) {
            double angle = 2 * M_PI * unit(random);
            // The normal has unit length, and the offset keeps the line within 2 of the origin,
            // among the points.
            value.set_line(s_line(std::cos(angle), std::sin(angle), coordinate(random)));
        } else if (std::string(kind.name) == "DistinctPoints" && k > 0 && unit(random) < 0.3) {
            // Near-copies of an earlier point, far below the distance the rule resolves. Other
            // rules read a side shorter than 1e-6 as the fixed direction (1, 0), which no
            // rotation turns.
            s_point earlier = objects[std::uniform_int_distribution<int>(0, k - 1)(random)].as_point();
            double angle = 2 * M_PI * unit(random);
            value.set_point(earlier + s_vector(1e-7 * std::cos(angle), 1e-7 * std::sin(angle)));
        } else {
            value.set_point(s_point(coordinate(random), coordinate(random)));
        }
        objects.push_back(value);
    }
    return objects;
}

LocationObjects Transformed(LocationObjects objects, transform const& t) {
    // The parameter is a copy, so the caller's figure stays unmoved and can serve for the mirror
    // as well.
    for (basic_geomobj& value : objects) value.apply_transform(t);
    return objects;
}

// Fresh rules per geometry, since the shape rules keep their survey.
void Measure(RuleKind const& kind, bool sense, LocationObjects const& objects, bool& holds, double& energy) {
    std::vector<int> indexes;
    // Index k names objects[k], so a kind's line_position is also the rule's own position for the
    // line.
    for (int k = 0; k < kind.objects; ++k) indexes.push_back(k);
    auto rule = kind.make(indexes, sense);
    holds = rule->Holds(objects);
    energy = rule->Energy(objects);
}

TEST(LocationRuleMetamorphic, RigidMotionsKeepAndMirrorsSwapOnlyTheTurningSense) {
    for (RuleKind const& kind : Kinds()) {
        // Reseeding for each kind keeps its figures independent of the rows before it.
        std::mt19937 random(8100);
        std::uniform_real_distribution<double> angle(0.0, 2 * M_PI), shift(-50.0, 50.0);
        int held = 0;
        for (int trial = 0; trial < 1000; ++trial) {
            LocationObjects objects = RandomObjects(random, kind);
            bool sense = trial % 2 == 0;
            // Shifts reach 50 while coordinates stay within 2, so a rule that depended on absolute
            // position would show up.
            transform motion = translate(s_vector(shift(random), shift(random))) * rotate(angle(random));
            transform mirror = translate(s_vector(shift(random), shift(random))) * reflect_in_y_axis();
            bool holds = false, moved_holds = false, mirrored_holds = false;
            double energy = 0, moved_energy = 0, mirrored_energy = 0;
            Measure(kind, sense, objects, holds, energy);
            Measure(kind, sense, Transformed(objects, motion), moved_holds, moved_energy);
            bool mirror_sense = kind.mirror_swaps_sense ? !sense : sense;
            Measure(kind, mirror_sense, Transformed(objects, mirror), mirrored_holds, mirrored_energy);
            EXPECT_EQ(moved_holds, holds) << kind.name << " trial " << trial;
            // Exact comparison suits energies that count defects, such as 0, 1 or 2. An energy
            // that varied smoothly with the coordinates would differ by rounding after the motion.
            EXPECT_EQ(moved_energy, energy) << kind.name << " trial " << trial;
            EXPECT_EQ(mirrored_holds, holds) << kind.name << " trial " << trial;
            EXPECT_EQ(mirrored_energy, energy) << kind.name << " trial " << trial;
            if (kind.relation) {
                EXPECT_EQ(holds, energy == 0.0) << kind.name << " trial " << trial;
            }
            held += holds ? 1 : 0;
        }
        // The configurations exercise both answers.
        EXPECT_GT(held, 0) << kind.name;
        // DistinctPoints relies on its near-copies here: five later points each escape copying
        // with chance 0.7, so about 0.17 of its figures have none, and the rest should fail the
        // rule.
        EXPECT_LT(held, 1000) << kind.name;
    }
}

} // namespace
