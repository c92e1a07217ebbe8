// The "errors" member as a user reads it: each message once, in the order of the lines, and
// worded in the names the program wrote.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ProcessRunner.h"

namespace {

struct Diagnostic {
    int line;
    std::string message;
};

// The diagnostics of a run, in the order the result gives them.
std::vector<Diagnostic> Diagnostics(const std::string& program, int seed) {
    const ProcessResult r = RunProcess(LUMBRA_BIN, {"seed=" + std::to_string(seed), "equationformats=string"}, program);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    int read = 0;
    const std::vector<std::string> fields =
        JqFields(r.out, {".errors[] | (.line | tostring) + \" \" + .message + \"\\n\""}, &read);
    EXPECT_EQ(read, 0) << r.out.substr(0, 400);
    std::vector<Diagnostic> found;
    std::istringstream in(fields[0]);
    for (std::string text; std::getline(in, text);) {
        const std::size_t blank = text.find(' ');
        found.push_back({std::stoi(text.substr(0, blank)), text.substr(blank + 1)});
    }
    return found;
}

std::string Listed(const std::vector<Diagnostic>& diagnostics) {
    std::string text;
    for (const Diagnostic& d : diagnostics) text += std::to_string(d.line) + " " + d.message + "\n";
    return text;
}

constexpr int kSeeds = 5;

} // namespace

// Diagnostics raised while the lines are read and those found after the solve (a constraint
// dropped as redundant, a mechanical element refused, a measure) come in line order, and a line
// whose constraint the engine holds twice is reported once.
TEST(DiagnosticsProcess, EachMessageOnceInLineOrder) {
    struct Row {
        const char* fault;
        const char* program;
        std::vector<int> lines;
    };
    const Row rows[] = {
        {"a tangency held as two constraints, said twice after the line above",
         "function f x^2\nline s\npoint T\ncoordinates T 5 5\nincident T s\ndistance T T 1\ncurvetangent f s T\n",
         {6, 7}},
        {"a redundant constraint after a line that is read wrongly",
         "point A\npoint B\ndistance A B 1\ndistance A B 2\ntitle Two circles\n",
         {4, 5}},
        {"a measure that gives no result before an unknown word",
         "measure \"implicitize(exp(t)+t, t^2, t)\"\nbogus\n",
         {1, 2}},
        {"a refused motor before a line that is read wrongly", "point A\nmotor q 1\npoint a\n", {2, 3}},
        {"a simulation of missing constraints before a line that is read wrongly",
         "point A\npoint B\nsimulate swing duration=1 AB\npoint b\n",
         {3, 3, 4}},
    };
    std::vector<std::string> faults(std::size(rows) * kSeeds);
    ForEachInParallel(faults.size(), [&](std::size_t k) {
        const Row& row = rows[k / kSeeds];
        const std::vector<Diagnostic> found = Diagnostics(row.program, int(k % kSeeds) + 1);
        std::vector<int> lines;
        std::set<std::pair<int, std::string>> said;
        bool once = true;
        for (const Diagnostic& d : found) {
            lines.push_back(d.line);
            once = said.emplace(d.line, d.message).second && once;
        }
        if (lines != row.lines || !once) faults[k] = Listed(found);
    });
    for (std::size_t k = 0; k < faults.size(); ++k)
        EXPECT_EQ(faults[k], "") << rows[k / kSeeds].fault << " at seed " << k % kSeeds + 1;
}

// A message names what the line gave: the constraint, point or value that is missing or wrong,
// never a name the run made up for the line's own object (free_constraint_q, motor_q, mass_P,
// the segment AA of a repeated vertex).
TEST(DiagnosticsProcess, MessagesNameTheProgramsObjects) {
    struct Row {
        const char* program;
        std::vector<std::string> messages; // line and message of each diagnostic, in order
    };
    const Row rows[] = {
        {"point A\npoint B\nsimulate swing duration=1 AB\n", {"3 swing does not exist.", "3 AB does not exist."}},
        {"point A\nmotor q 1\n", {"2 q does not exist."}},
        {"point A\nfreeconstraint q name=f\n", {"2 q does not exist."}},
        {"mass Z 1\n", {"1 Z does not exist."}},
        {"line l\nmass l 1\n", {"2 l is a Line. Valid types: Point."}},
        {"point A\nmass A zz(\n", {"2 zz( could not be parsed as Double."}},
        {"line l\npoint A\nspring A l springconstant=1\n", {"3 l is a Line. Valid types: Point."}},
        {"point A\npoint B\nspring A B springconstant=(\n", {"3 ( could not be parsed as Double."}},
        {"point A\npoint B\nmotor A 1\n", {"3 A is a Point. Valid types: Constraint."}},
        {"polygon A B A\n", {"1 Duplicate name A in polygon."}},
        {"angle A A B 1\n", {"1 A appears twice in angle name."}},
    };
    std::vector<std::string> found(std::size(rows) * kSeeds);
    ForEachInParallel(found.size(), [&](std::size_t k) {
        found[k] = Listed(Diagnostics(rows[k / kSeeds].program, int(k % kSeeds) + 1));
    });
    for (std::size_t k = 0; k < found.size(); ++k) {
        std::string expected;
        for (const std::string& message : rows[k / kSeeds].messages) expected += message + "\n";
        EXPECT_EQ(found[k], expected) << rows[k / kSeeds].program << "at seed " << k % kSeeds + 1;
    }
}
