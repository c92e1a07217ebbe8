// Whole runs: "mechanicstest" leaves a run as it was, and the pendulum example's
// measures agree with the closed forms of the pendulum at its start state.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../frontend/ProcessRunner.h"

namespace {

constexpr char const* kPython = "/usr/bin/python3";

std::string Equations(std::string const& program) {
    // One seed for every run: the placement, and with it the form of a measure,
    // depends on it.
    ProcessResult r = RunProcess(LUMBRA_BIN, {"equationformats=python", "seed=1"}, program, false, 120);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The seed line is the same for every run; it is left out of the comparison.
    std::size_t const seed = r.out.find("\"seed\"");
    if (seed != std::string::npos) r.out.erase(seed, r.out.find('\n', seed) - seed);
    return r.out;
}

// Reads the run's JSON, evaluates each measure's python text with the velocity
// variables at 0.3 and compares with the closed form given beside it.
constexpr char const* kChecker = R"PY(
import json, math, re, sys
cases = json.loads(sys.argv[1])
d = json.load(sys.stdin)
failures = [] if d['errors'] == [] else ['errors ' + str(d['errors'])]
g, w = 9.80665, 0.3
for item in d.get('equations', []):
    text = item['python']
    names = set(re.findall(r'\bw\d+\b', text))
    env = {'math': math, 'g': g}
    env.update({n: w for n in names})
    exec(text if '_x=' in text else '_v=' + text, env)
    got = [env['_x'], env['_y']] if '_x' in env else [env['_v']]
    want = [eval(c, {'math': math, 'g': g, 'w': w}) for c in cases[item['expression']]]
    if len(names) > 1 or any(abs(a - b) > 1e-9 for a, b in zip(got, want)):
        failures.append(f"{item['expression']}: {got} vs {want}")
print('measures', len(d.get('equations', [])), 'failures', len(failures))
for f in failures: print(f)
)PY";

} // namespace

TEST(SimulationProcess, MechanicsTestLeavesTheRunAndThePendulumExampleMeasures) {
    // The built-in scenario writes nothing and reports nothing.
    ProcessResult alone = RunProcess(LUMBRA_BIN, {}, "mechanicstest\n", false, 120);
    EXPECT_EQ(alone.exitStatus, 0);
    EXPECT_EQ(alone.err, "");
    EXPECT_NE(alone.out.find("\"errors\": []"), std::string::npos) << alone.out;
    // Before a measure it changes nothing of the measure.
    std::string const figure = "point A (0,0)\npoint B (3,4)\n";
    EXPECT_EQ(Equations(figure + "mechanicstest\nmeasure distance(A,B)\n"),
              Equations(figure + "measure distance(A,B)\n"));

    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    std::ifstream file(std::string(LUMBRA_SOURCE_DIR) + "/examples/pendulum.lmb");
    std::stringstream program;
    program << file.rdbuf();
    ASSERT_FALSE(program.str().empty());
    // The rod's direction from the pivot to the bob is phi.
    std::string const phi = "(2.27079632679490-math.pi)";
    std::string const cases = "{\"velocity(B)\": [\"-w*math.sin" + phi + "\", \"w*math.cos" + phi +
                              "\"], \"reactionforce(rod)\": [\"w*w-g*math.sin" + phi +
                              "\"], \"resultantacceleration(free_constraint_theta)\": [\"-g*math.cos" + phi + "\"]}";
    ProcessResult run = RunProcess(LUMBRA_BIN, {"equationformats=python"}, program.str(), false, 120);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ProcessResult check = RunProcess(kPython, {"-c", kChecker, cases}, run.out, false, 60);
    ASSERT_EQ(check.exitStatus, 0) << check.err;
    EXPECT_EQ(check.out, "measures 3 failures 0\n") << check.out;
}

// A mechanical element the engine refuses is reported at wrap-up against its
// line; the rest of the figure still solves.
TEST(SimulationProcess, RefusedMechanicalElementsAreReported) {
    ProcessResult r = RunProcess(
        LUMBRA_BIN, {}, "point A (0,0)\npoint B (1,0)\nline l A B\nmass l 2\nmass A 2+\nmass B 1\n", false, 120);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_NE(r.out.find("mass_l does not exist."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("mass_A does not exist."), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("mass_B does not exist."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("<point id='B'"), std::string::npos);
}
