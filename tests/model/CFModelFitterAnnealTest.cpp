// The construction model's annealing variant: its limits, its proposals that
// shrink as the run cools, and its driver on a small figure.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FitterColumns.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFModel.h"
#include "model/ModelFitter.h"
#include "numeric/random_number_generator.h"

namespace {

// Cost |p0 - 1|; never feasible, which the variant must not ask.
class InfeasibleFitter : public ModelFitter {
public:
    // The count must match the length of the column given to the annealing step, which is 3 in
    // this test.
    explicit InfeasibleFitter(int n) { m_parameter_count = n; }
    SCMatrix CreateW() override { return SCMatrix(new DenseSCMatrix(1, 1)); }
    SCMatrix GetJ() override { return SCMatrix(new DenseSCMatrix(1, m_parameter_count)); }
    SCMatrix GetDY(SCReal const&) override { return SCMatrix(new DenseSCMatrix(1, 1)); }
    void UpdateParameters(SCMatrix const&) override {}
    // Only the first entry counts, so the start {3, 3, 3} costs 2 and moves of the other two
    // entries leave the cost alone.
    SCReal Cost(SCMatrix const& p, bool) override { return SCReal(std::fabs(p->Element(0, 0).AsDouble() - 1)); }
    bool Feasible(SCMatrix const&) override {
        ++feasibility_asked;
        return false;
    }
    int feasibility_asked = 0;
};

TEST(CFModelFitterAnneal, LimitsAndProposalsShrinkingWithTemperature) {
    InfeasibleFitter fitter(3);
    CFModelFitterAnnealStep step(&fitter, Column({3, 3, 3}), SCReal(2.0));
    int attempts = 0, accepted = 0;
    step.get_limits(attempts, accepted);
    EXPECT_EQ(attempts, 300);
    EXPECT_EQ(accepted, 30);
    EXPECT_EQ(step.m_step_scale, 8.0);

    annealer run(&step);
    // The step draws its random numbers from the annealer's generator, so this must be set before
    // the first proposal. The annealer's own loop is not started; the test makes each attempt
    // itself.
    step.m_generator = &run.generator;
    // At T = T0 / 2 a proposal moves one entry by at most 8 * 1/2 = 4; at
    // T = T0 / 1000 by at most 0.008.
    for (double T : {1.0, 0.002}) {
        for (int k = 0; k < 50; ++k) {
            double const cost = step.attempt_rearrangement(T);
            // Both columns are read before the commit, which makes the trial the current one and
            // would hide the change.
            std::vector<double> const trial = Values(step.m_trial), current = Values(step.m_current);
            int moved = 0;
            for (std::size_t i = 0; i < 3; ++i) {
                double const change = std::fabs(trial[i] - current[i]);
                EXPECT_LE(change, 8 * T / 2 + 1e-12);
                moved += change > 0;
            }
            // At most one, not exactly one, since a drawn change may be zero.
            EXPECT_LE(moved, 1);
            EXPECT_EQ(cost, std::fabs(trial[0] - 1));
            // Accepts each proposal, also the worse ones, so the current column may drift away
            // while the best one must not.
            step.commit_rearrangement();
        }
    }
    EXPECT_EQ(fitter.feasibility_asked, 0);
    // Two temperatures with 50 proposals each.
    EXPECT_EQ(step.m_attempts, 100);
    // The best only improves on the start.
    EXPECT_LE(step.m_best_cost.AsDouble(), 2.0);
    // The stored cost and the stored column must describe the same state.
    EXPECT_EQ(step.m_best_cost.AsDouble(), std::fabs(Values(step.m_best)[0] - 1));

    // A zero start temperature proposes no move at all.
    CFModelFitterAnnealStep cold(&fitter, Column({3, 3, 3}), SCReal(0.0));
    cold.m_generator = &run.generator;
    // Here T / T0 would be 0 / 0; the resulting NaN must not reach the parameters.
    cold.attempt_rearrangement(0.0);
    EXPECT_EQ(Values(cold.m_trial), (std::vector<double>{3, 3, 3}));
}

TEST(CFModelFitterAnneal, DriverOnASmallFigure) {
    // Builds model, engine and fitter anew in each run, so two runs share only the global random
    // generator, which is reseeded first.
    auto run = [](std::vector<double>& best, double& start_cost, double& best_cost, double& T) {
        seedRand(97);
        CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};
        GeometryEngine engine;
        GeometryEngineNameBasedInterface nbi{&engine};
        for (wchar_t const* p : {L"A", L"B", L"C"}) model.AddPoint(CEString(p));
        model.AddPolygon({CEString(L"A"), CEString(L"B"), CEString(L"C")});
        // The figure has to be in the engine before constraints are resolved, and the sizes below
        // are measured on the resolved figure.
        model.CreateNameBasedModel(nbi);
        nbi.NumericalResolveConstraints();
        model.EstablishInitialFeasibility(nbi, true, false, nullptr);
        model.CreateWeights(0.85, 1.15);
        SCReal radius(0.0);
        model.m_model_centre = model.ModelCenter(nbi, radius);
        model.m_model_size = 2.0 * radius.AsDouble();
        // The separations follow the spread of the points: a bounds radius of 10 gives 2 and a
        // half separation of 1.
        model.m_preferred_separation = 0.2 * model.PointBoundsRadius(nbi);
        model.m_half_separation = 0.5 * model.m_preferred_separation;
        CFModelFitter fitter(&model, &engine, &nbi, 30);
        DenseSCMatrix start(fitter.m_parameter_count, 1);
        fitter.GetParameters(start);
        SCMatrix const p(new DenseSCMatrix(start));
        start_cost = fitter.Cost(p, false).AsDouble();
        SCReal temperature(0.0);
        SCMatrix const same = fitter.InitializeSimulatedAnnealing(p, temperature);
        // Initialising only works out the temperature; the column comes back as the same object,
        // not a copy.
        EXPECT_EQ(same.Body(), p.Body());
        T = temperature.AsDouble();
        SCMatrix const found = fitter.DoSimulatedAnnealing(p);
        best = Values(found);
        best_cost = fitter.Cost(found, false).AsDouble();
    };
    std::vector<double> first, second;
    double c0 = 0, c1 = 0, T = 0, c0b = 0, c1b = 0, Tb = 0;
    run(first, c0, c1, T);
    // Three free points with two coordinates each.
    ASSERT_EQ(first.size(), 6u);
    // A start cost of zero would make the ratio below meaningless. For a cost of 1 the temperature
    // is 1 / -ln 0.4, about 1.09.
    EXPECT_GT(c0, 0);
    // A rise of the start score is accepted with probability 0.4 at T.
    EXPECT_NEAR(std::exp(-c0 / T), 0.4, 1e-12);
    EXPECT_LE(c1, c0 + 1e-12);
    run(second, c0b, c1b, Tb);
    // Compared exactly, since the same seed must repeat each step.
    EXPECT_EQ(first, second);
}

} // namespace
