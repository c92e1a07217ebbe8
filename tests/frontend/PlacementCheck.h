#pragma once

// Checks the closed forms of a run against the figure the same run drew.

#include <string>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

// Runs the program at the seed with the outputs the check reads, and the closed forms' text.
inline ProcessResult PlacementRun(const std::string& program, int seed) {
    return RunProcess(LUMBRA_BIN, {"xml", "app", "equationformats=string,python", "seed=" + std::to_string(seed)},
                      program, false, 900);
}

// Checks every closed form of a run made by PlacementRun against the figure it drew: "agree\n" when each
// agrees, otherwise what went wrong.
inline std::string PlacementAgreementOf(const ProcessResult& run) {
    if (run.exitStatus != 0) return "lumbra failed: " + run.err;
    const ProcessResult check =
        RunProcess("/usr/bin/python3", {std::string(LUMBRA_SOURCE_DIR) + "/tests/frontend/placement_check.py"}, run.out,
                   false, 300);
    return check.out == "agree\n" ? check.out : check.out + check.err;
}

// Runs the program at the seed and checks every closed form against the drawn figure.
inline std::string PlacementAgreement(const std::string& program, int seed) {
    return PlacementAgreementOf(PlacementRun(program, seed));
}

#endif
