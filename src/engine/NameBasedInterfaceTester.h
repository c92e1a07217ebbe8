#pragma once

// Built-in scenarios that drive a geometry engine of their own through the name-based
// interface. Only the pendulum is reachable from the input language ("mechanicstest").
class NameBasedInterfaceTester {
public:
    // Builds a pendulum in a scratch engine and interface, derives its equations of motion,
    // simplifies them under a time limit and takes everything down.
    // Writes nothing and touches no other engine; the scratch engine is the process-wide
    // evaluator while it exists, and the caller makes its own engine active again.
    bool TestMechanicsPendulum();
};
