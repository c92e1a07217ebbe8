/*
 * Checks how a FunctionWalker steps a triple of points across an interval, and how it rescales its
 * step on the way. Advance moves the triple, evaluates the function there and returns false once
 * the walk is finished. Subclasses override ScaleChangeDirection to dictate the rescaling, with +1
 * to double the step, -1 to halve it and 0 to keep it. The tests then read the walker's points,
 * values and step directly.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "CountingFunction.h"
#include "mathlayout/SWInterval.h"
#include "numeric/FunctionWalker.h"

namespace {

using Triple = std::array<double, 3>;

Triple Points(FunctionWalker const& w) {
    return {w.m_points[0].AsDouble(), w.m_points[1].AsDouble(), w.m_points[2].AsDouble()};
}

// A walker that always asks for the same change of scale.
class FixedDirectionWalker : public FunctionWalker {
public:
    FixedDirectionWalker(SCFunction* f, SWInterval const& interval, SCReal step, int direction)
        : FunctionWalker(f, interval, step, true), m_direction(direction) {}
    // The answer never changes, so only the walker's own step limits can end the rescaling inside
    // Advance.
    int ScaleChangeDirection() override { return m_direction; }
    int m_direction;
};

TEST(FunctionWalker, VisitsTriplesWholeAndShifted) {
    CountingFunction square([](SCReal x) { return x * x; });
    struct Row {
        bool whole;
        std::vector<Triple> expected;
        bool finishes_after;
    };
    // Whole triples start where the previous one ended; shifted ones drop the first point and add
    // one step at the end. The walk finishes when the first point reaches 1, so the last whole
    // triple still extends to 1.5, outside the interval, while the shifted walk is at 0.75 after
    // five calls and goes on.
    Row const rows[] = {
        {true, {{0, 0.25, 0.5}, {0.5, 0.75, 1}, {1, 1.25, 1.5}}, true},
        {false, {{0, 0, 0.25}, {0, 0.25, 0.5}, {0.25, 0.5, 0.75}, {0.5, 0.75, 1}, {0.75, 1, 1.25}}, false},
    };
    for (Row const& row : rows) {
        FunctionWalker walker(&square, SWInterval(SCReal(0), SCReal(1)), SCReal(0.25), row.whole);
        for (size_t i = 0; i < row.expected.size(); ++i) {
            bool more = walker.Advance();
            EXPECT_EQ(Points(walker), row.expected[i]) << "whole " << row.whole << " step " << i;
            bool last = i + 1 == row.expected.size();
            EXPECT_EQ(more, !(last && row.finishes_after)) << "whole " << row.whole << " step " << i;
            for (int k = 0; k < 3; ++k) {
                // Without whole triples the first value is the leftover 0.
                double expected = (!row.whole && i == 0 && k == 0) ? 0 : row.expected[i][k] * row.expected[i][k];
                EXPECT_DOUBLE_EQ(walker.m_values[k].AsDouble(), expected) << i << "," << k;
            }
        }
    }
}

TEST(FunctionWalker, DoublingAndHalvingStopAtTheirLimits) {
    CountingFunction line([](SCReal x) { return x; });
    struct Row {
        double step;
        int direction;
        double final_step;
        Triple triple;
    };
    // The limit is tested before the step changes, so the final step lands past it: 0.02, 0.04,
    // 0.08, 0.16 going up, and 1, 0.5, 0.25, 0.125, 0.0625 going down.
    Row const rows[] = {
        // 0.16 is not below the maximum 0.1.
        {0.02, +1, 0.16, {0, 0.16, 0.32}},
        // 0.0625 is not above the minimum 0.1.
        {1, -1, 0.0625, {0, 0.0625, 0.125}},
    };
    for (Row const& row : rows) {
        FixedDirectionWalker walker(&line, SWInterval(SCReal(0), SCReal(1)), SCReal(row.step), row.direction);
        walker.Advance();
        EXPECT_DOUBLE_EQ(walker.m_step.AsDouble(), row.final_step) << row.direction;
        Triple p = Points(walker);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], row.triple[k], 1e-15) << row.direction;
        // The function is the identity, so equal values and points show that the values belong to
        // the final step.
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(walker.m_values[k].AsDouble(), p[k]);
    }
}

TEST(FunctionWalker, FinishedAtTheHighEndWithinItsMargin) {
    CountingFunction line([](SCReal x) { return x; });
    FunctionWalker walker(&line, SWInterval(SCReal(0), SCReal(1)), SCReal(0.25), true);
    // The point is set by hand to test the margin without walking; 2e-8 short of the end is still
    // outside it.
    walker.m_points[0] = SCReal(1 - 2e-8);
    EXPECT_FALSE(walker.Finished());
    walker.m_points[0] = SCReal(1);
    EXPECT_TRUE(walker.Finished());
}

// A reversed direction undoes a doubling but keeps a halving.
class ScriptedWalker : public FunctionWalker {
public:
    ScriptedWalker(SCFunction* f, std::vector<int> script)
        : FunctionWalker(f, SWInterval(SCReal(0), SCReal(10)), SCReal(1), true), m_script(std::move(script)) {}
    // Each query uses up one entry; past the end of the script the step is kept.
    int ScaleChangeDirection() override { return m_next < m_script.size() ? m_script[m_next++] : 0; }
    std::vector<int> m_script;
    size_t m_next = 0;
};

TEST(FunctionWalker, ReversalRestoresOnlyADoubling) {
    CountingFunction line([](SCReal x) { return x; });
    ScriptedWalker doubled(&line, {+1, -1, 0});
    doubled.Advance();
    // The step goes from 1 to 2, giving the triple 0, 2, 4, and the -1 then takes it back to 1.
    EXPECT_DOUBLE_EQ(doubled.m_step.AsDouble(), 1);
    EXPECT_EQ(Points(doubled), (Triple{0, 1, 2}));
    // The values of the abandoned doubled triple stay.
    EXPECT_DOUBLE_EQ(doubled.m_values[2].AsDouble(), 4);
    EXPECT_EQ(doubled.m_next, 3u);

    ScriptedWalker halved(&line, {-1, +1, 0});
    halved.Advance();
    // The +1 after the halving ends the rescaling without returning the step to 1.
    EXPECT_DOUBLE_EQ(halved.m_step.AsDouble(), 0.5);
    EXPECT_EQ(Points(halved), (Triple{0, 0.5, 1}));
}

} // namespace
