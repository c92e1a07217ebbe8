#pragma once

// Built-in scenarios that drive a geometry engine of their own through the name-based
// interface, and the self-tests of the fitter and the matrices. Only the pendulum is
// reachable from the input language ("mechanicstest").
class NameBasedInterfaceTester {
public:
    // Builds a pendulum in a scratch engine and interface, derives its equations of motion,
    // simplifies them under a time limit and takes everything down.
    // Writes nothing and touches no other engine; the scratch engine is the process-wide
    // evaluator while it exists, and the caller makes its own engine active again.
    bool TestMechanicsPendulum();
    // Runs the fitter self-test; answers true.
    bool TestModelFitter();
    // Runs the matrix self-test (its residual is discarded).
    void TestMatrices();
    // Nothing to run; answers true.
    bool TestFusModel();
};

// The self-test of the weighted least-squares fitter base. It belongs to the layout
// fitting, which defines it; the tester above only calls it.
class ModelFitterTester {
public:
    // Fits a straight line to exact samples with the damped Gauss-Newton search from a
    // poor start and answers the largest deviation of the fitted slope and intercept
    // from the true ones, or infinity when the search failed.
    static double DoTest();
};
