// Seeded random systems of linear and quadratic expressions, each with a real
// solution, solved by the variable engine and checked against sympy.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "algebra/RValueVariables.h"
#include "base/Downcast.h"
#include "geometry/VariableEngine.h"
#include "geometry/gvariable.h"

namespace {

// Generates systems from their answers: solution values are drawn first and the targets computed
// from them in double arithmetic, so the right variable values are known without solving anything.
// RandomSystem holds each expression as an engine object, as text and as a target number, matched
// by index. The test hands expressions and targets to the engine, compares the resolved values
// with the known ones and collects one text record per system. A single Python run then judges all
// the records. Numbers are written with 17 significant digits so that a double survives the trip
// through text.
std::string decimal(double x) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    return buffer;
}

// A system whose k-th expression is linear in x_k and quadratic in the
// variables before it, so it has exactly one real solution.
struct RandomSystem {
    std::vector<SymScalar> variables;
    std::vector<double> solution;
    std::vector<SymScalar> expressions;
    std::vector<std::string> texts;
    std::vector<double> targets;

    RandomSystem(std::mt19937& random, int n) {
        std::uniform_int_distribution<int> coefficient(-4, 4);
        std::uniform_int_distribution<int> coin(0, 1);
        std::uniform_real_distribution<double> value(0.5, 3.0);
        // Draws a non-zero numerator and hands it back, so the text and the target use the same
        // coefficient as the engine expression. A zero would drop x_k from its own expression and
        // leave it undetermined.
        auto half = [&](int& numerator) {
            do numerator = coefficient(random);
            while (numerator == 0);
            return SymScalar(SCReal(numerator / 2.0));
        };
        for (int k = 0; k < n; ++k) {
            std::string name = "x" + std::to_string(k);
            solution.push_back(value(random));
            // Every variable starts away from its solution.
            variables.push_back(SymScalar(CEString(name.c_str()), SCReal(1.0 + k), false));
        }
        for (int k = 0; k < n; ++k) {
            int c = 0;
            SymScalar e = half(c) * variables[k];
            std::string text = "(" + std::to_string(c) + "/2)*x" + std::to_string(k);
            // The target grows in step with the expression and its text. With c = 3, solution 2
            // and constant -1 it is 1.5 * 2 - 1 = 2, and the text is "(3/2)*x0+(-1)".
            double t = c / 2.0 * solution[k];
            if (k > 0 && coin(random)) {
                // The solved variable times an earlier one: still linear in x_k.
                int j = std::uniform_int_distribution<int>(0, k - 1)(random);
                e = e * variables[j];
                text += "*x" + std::to_string(j);
                t *= solution[j];
            }
            // Both factors come from variables before x_k (j <= i < k), so x_k stays linear; j ==
            // i gives a square.
            for (int i = 0; i < k; ++i) {
                if (!coin(random)) continue;
                int j = std::uniform_int_distribution<int>(0, i)(random);
                e = e + half(c) * variables[i] * variables[j];
                text += "+(" + std::to_string(c) + "/2)*x" + std::to_string(i) + "*x" + std::to_string(j);
                t += c / 2.0 * solution[i] * solution[j];
            }
            int constant = coefficient(random);
            e = e + SymScalar(constant);
            text += "+(" + std::to_string(constant) + ")";
            t += constant;
            expressions.push_back(e);
            texts.push_back(text);
            targets.push_back(t);
        }
    }
};

// Relies on the engine storing its result in the same variable object that this handle refers to.
double value_of(SymScalar const& variable) { return As<RVVariable>(variable.GetRValue())->Value().AsDouble(); }

TEST(VariableSympy, RandomSystemsAreSolvedToTheirTargets) {
    std::mt19937 random(20261214);
    std::ostringstream input;
    int const systems = 24;
    for (int s = 0; s < systems; ++s) {
        // Sizes cycle through 1 to 5, so the smallest systems have a single linear expression.
        int n = 1 + s % 5;
        RandomSystem system(random, n);
        VariableEngine engine;
        std::vector<SCGObject> vertices(n);
        for (int k = 0; k < n; ++k) {
            ASSERT_TRUE(engine.AddExpression(system.expressions[k], vertices[k], true));
            // All targets must be in place before ResolveVariableValues runs, which reports
            // success as 0.
            engine.SetRealValue(vertices[k], SCReal(system.targets[k]));
        }
        ASSERT_EQ(engine.ResolveVariableValues(), 0) << "system " << s;
        std::string values;
        for (int k = 0; k < n; ++k) {
            auto* e = As<gexpression>(vertices[k].get());
            EXPECT_NEAR(e->scalar().RealValue().AsDouble(), system.targets[k], 1e-8)
                << "system " << s << ": " << system.texts[k];
            EXPECT_NEAR(value_of(system.variables[k]), system.solution[k], 1e-8) << "system " << s << " x" << k;
            values += (k ? ";x" : "x") + std::to_string(k) + "=" + decimal(value_of(system.variables[k]));
        }
        // Record layout: id|expressions|targets|values, with ";" between entries, for example
        // "0|(3/2)*x0+(-1)|2|x0=2".
        input << s << "|";
        for (int k = 0; k < n; ++k) input << (k ? ";" : "") << system.texts[k];
        input << "|";
        for (int k = 0; k < n; ++k) input << (k ? ";" : "") << decimal(system.targets[k]);
        input << "|" << values << "\n";
    }

    char const* python = "/usr/bin/python3";
    // Skipping here leaves the engine checks above in force; only the sympy comparison is lost.
    if (access(python, X_OK) != 0) GTEST_SKIP() << "python3 not installed";
    ProcessResult result = RunProcess(python, {std::string(LUMBRA_SOURCE_DIR) + "/tests/geometry/variable_oracle.py"},
                                      input.str(), false, 600);
    if (result.exitStatus == 3) GTEST_SKIP() << "sympy not installed";
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    int answered = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string id, residual, distance;
        fields >> id >> residual >> distance;
        // Has to come before std::stod, which throws on the word "error". The third field then
        // holds the first word of the message.
        ASSERT_NE(residual, "error") << "system " << id << ": " << distance;
        EXPECT_LT(std::stod(residual), 1e-8) << "system " << id;
        EXPECT_LT(std::stod(distance), 1e-8) << "system " << id;
        ++answered;
    }
    // Catches a script that exits with 0 after answering only some of the systems.
    EXPECT_EQ(answered, systems);
}

} // namespace
