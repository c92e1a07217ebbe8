// The pieces a simulated interval is integrated in: at most 1/60 s each, and at most 1/64 of the
// period of the stiffest spring; a spring stiffer than the pieces can follow is said to be.

#include <gtest/gtest.h>

#include <cmath>

#include "mechanics/MechanicsEngine.h"

namespace {

TEST(StiffPieces, FollowTheTimeAndTheStiffestPeriod) {
    struct Case {
        double rate, interval;
        int pieces;
        bool too_stiff;
    };
    const double period = 2 * std::acos(-1.0);
    const Case cases[] = {
        {0, 0.1, 6, false},                             // no spring: pieces of a frame
        {0, 1.0 / 60, 1, false},                        // one frame
        {1, 0.1, 6, false},                             // a slow spring asks for less than the time
        {1000, 0.05, 510, false},                       // 64 * 0.05 / (2 pi / 1000) = 509.3
        {1e6, 0.05, 3, true},                           // beyond 512 pieces: the time's alone
        {511.5 * period / (64 * 0.1), 0.1, 512, false}, // the most pieces followed
        {0, 0, 1, false},
        {0, std::nan(""), 1, false},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(MechanicsEngine::StiffPieces(c.rate, c.interval), c.too_stiff ? std::ceil(c.interval * 60) : c.pieces)
            << c.rate << " over " << c.interval;
        EXPECT_EQ(MechanicsEngine::TooStiff(c.rate, c.interval), c.too_stiff) << c.rate << " over " << c.interval;
    }
}

} // namespace
