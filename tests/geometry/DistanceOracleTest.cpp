/*
 * Places chains and grids of distance triangles with the constraint engine and, where libslvs is
 * available, with that solver too. Each result is measured against the figure's lengths, never
 * against the other solver's coordinates.
 */
#include <gtest/gtest.h>

#include "DistanceFigures.h"

using namespace distance_figures;

namespace {

// Both solvers place chains and grids of distance triangles; the branches may differ.
TEST(DistanceOracle, ChainsAndGridsOfTrianglesBesideLibslvs) {
    struct Case {
        char const* what;
        Figure figure;
    };
    for (Case const& k : {Case{"chain 3", chain(3, 1)}, Case{"chain 40", chain(40, 2)}, Case{"grid 2x5", grid(2, 5, 3)},
                          Case{"grid 6x6", grid(6, 6, 4)}}) {
        EngineFigure ours(k.figure);
        ASSERT_EQ(ours.engine.resolve_constraints(), 0) << k.what;
        // The start is off by up to 0.05 in each coordinate, so a miss below 1e-9 shows that the
        // points were really solved.
        EXPECT_LT(worst_miss(
                      k.figure, [&](int i) { return ours.x(i); }, [&](int i) { return ours.y(i); }),
                  1e-9)
            << k.what;
#ifdef LUMBRA_HAVE_SLVS
        SlvsFigure peer(k.figure);
        peer.solve();
        ASSERT_EQ(peer.result, SLVS_RESULT_OKAY) << k.what;
        EXPECT_LT(worst_miss(
                      k.figure, [&](int i) { return peer.x(i); }, [&](int i) { return peer.y(i); }),
                  1e-9)
            << k.what;
#endif
    }
}

} // namespace
