// A figure held by congruences or equal angles is solved several times (each congruence is
// tried before it is kept), and every solve takes the arbitrary frame afresh: its first free
// point is the origin the later ones are placed from. A closed form written after the last
// solve then reads that solve's own variables, and at their values gives the figure the same
// run drew, wherever the seed places it.
#include <gtest/gtest.h>

#include <string>

#include "../frontend/PlacementCheck.h"

#ifdef LUMBRA_BIN

namespace {

struct Figure {
    const char* name;
    const char* program;
};

const Figure kFigures[] = {
    {"right isosceles triangle", "polygon A B C\ncongruent AB BC\nangle A B C pi/2\nmeasure distance(A,C)\n"},
    {"congruent segments between free points",
     "point A\npoint B\npoint C\npoint D\ncongruent AB CD\nmeasure distance(A,C)\nmeasure distance(C,D)\n"},
    {"congruent and perpendicular segments",
     "point A\npoint B\npoint C\npoint D\ncongruent AB CD\nperpendicular AB CD\nmeasure distance(A,C)\n"
     "measure distance(B,D)\n"},
    {"equilateral triangle by two congruences",
     "polygon A B C\ncongruent AB BC\ncongruent BC CA\nmeasure area(A,B,C)\nmeasure distance(A,C)\n"},
    {"isosceles triangle with an apex angle", "polygon A B C\ncongruent BA BC\nangle A B C 1\nmeasure distance(A,C)\n"},
    {"square by three congruences and a right angle",
     "polygon A B C D\ncongruent AB BC\ncongruent BC CD\ncongruent CD DA\nangle A B C pi/2\n"
     "measure distance(A,C)\nmeasure area(A,B,C,D)\n"},
    {"two equal angles without a congruence",
     "polygon A B C\nangle C A B 0.8\nangle A B C 0.8\nmeasure distance(A,C)\nmeasure distance(B,C)\n"},
};

} // namespace

TEST(FrameAcrossSolves, ClosedFormsGiveTheDrawnFigureAtFiveSeeds) {
    for (const Figure& figure : kFigures) {
        SCOPED_TRACE(figure.name);
        for (int seed = 1; seed <= 5; ++seed) {
            SCOPED_TRACE("seed=" + std::to_string(seed));
            EXPECT_EQ(PlacementAgreement(figure.program, seed), "agree\n");
        }
    }
}

#endif
