// Random piecewise, if-zero, logical and relational expressions printed as C
// and as generated Python, run by gcc and python3: at every point the reader's
// value must be lumbra's own numeric value. The points lie on a grid of
// halves, so every relation compares exact numbers and every zero test is
// exactly zero or at least 1/4 away from it, outside the band between the
// numeric tolerance (1e-8) and the printed one (1.0e-7).

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "CodeGenTestSupport.h"
#include "algebra/RValueKinds.h"
#include "codegen/CodeGenerator.h"

using namespace codegen_test;

namespace {

std::string FindProgram(char const* name) {
    char const* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::filesystem::path candidate = std::filesystem::path(dir) / name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::string();
}

// Expressions in x and y whose conditionals sit where neither reader needs
// brackets around them: an if-zero node only at the top, piecewise nodes
// (which bracket themselves) at the top or as branch values.
class ConditionalGenerator {
public:
    ConditionalGenerator(SymScalar x, SymScalar y, unsigned seed) : m_x(x), m_y(y), m_random(seed) {}

    SymScalar Top() {
        if (Pick(3) == 0) {
            SymScalar test = Pick(2) == 0 ? m_x - Half() : m_x * m_y - SymScalar(Pick(3));
            return SymScalar(new IfZeroRValue(test, Value(1), Value(1), true));
        }
        return Piecewise(2);
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    // A multiple of 1/2 from -2 to 2, exact in both readers.
    SymScalar Half() { return SymScalar(Pick(9) - 4) / SymScalar(2); }

    SymScalar Arithmetic(int depth) {
        switch (depth <= 0 ? Pick(3) : Pick(6)) {
        case 0: return m_x;
        case 1: return m_y;
        case 2: return Half();
        case 3: return Arithmetic(depth - 1) + Arithmetic(depth - 1);
        case 4: return Arithmetic(depth - 1) * Arithmetic(depth - 1);
        default: return Arithmetic(depth - 1) - Arithmetic(depth - 1);
        }
    }

    SymScalar Condition(int depth) {
        switch (depth <= 0 ? 0 : Pick(5)) {
        case 0:
        case 1: return SymScalar(new InequalityRValue(Arithmetic(1), Arithmetic(1), Pick(4)));
        case 2: return SymScalar(new LogicalAndRValue(Condition(depth - 1), Condition(depth - 1)));
        case 3: return SymScalar(new LogicalOrRValue(Condition(depth - 1), Condition(depth - 1)));
        default: return SymScalar(new LogicalNotRValue(Condition(depth - 1)));
        }
    }

    SymScalar Value(int depth) { return depth > 0 && Pick(3) == 0 ? Piecewise(depth - 1) : Arithmetic(1); }

    SymScalar Piecewise(int depth) {
        SymScalarList items;
        int pieces = 1 + Pick(3);
        for (int i = 0; i < pieces; ++i) items.add(SymScalar(new PieceRValue(Value(depth), Condition(1))));
        if (Pick(4) != 0) items.add(SymScalar(new OtherwiseRValue(Value(depth))));
        return SymScalar(new PiecewiseRValue(items));
    }

    SymScalar m_x;
    SymScalar m_y;
    std::mt19937 m_random;
};

// Which branch the top node took in the last refresh: for an if-zero node 0
// (zero value) or 1, for a piecewise node the index of the branch.
int TopBranch(SymScalar const& e) {
    if (e.type() == rv_if_zero) return std::fabs(e->First()->CachedValue().AsDouble()) < 1e-8 ? 0 : 1;
    int branch = 0;
    SymScalarListIterator it(As<PiecewiseRValue>(e.GetRValue())->Operands());
    for (SymScalar* item = it.Head(); item; item = it.Next(), ++branch)
        if (item->type() != rv_piece || (*item)->Second()->CachedValue() > SCReal(0)) break;
    return branch;
}

std::vector<double> Numbers(std::string const& text) {
    std::vector<double> values;
    std::istringstream in(text);
    std::string word;
    while (in >> word) values.push_back(std::strtod(word.c_str(), nullptr));
    return values;
}

TEST(ConditionalCodeReaders, CAndPythonAgreeWithTheNumericValue) {
    std::string gcc = FindProgram("gcc");
    std::string python = FindProgram("python3");
    if (gcc.empty() || python.empty()) GTEST_SKIP() << "gcc and python3 are needed";

    SymScalar x = Var("x"), y = Var("y");
    ConditionalGenerator generator(x, y, 2206);
    std::vector<SymScalar> expressions;
    for (int i = 0; i < 40; ++i) expressions.push_back(generator.Top());
    std::vector<std::pair<double, double>> points;
    for (double px = -2.5; px <= 2.5; px += 1.0)
        for (double py = -2; py <= 2; py += 0.5) points.push_back({px, py});
    points.push_back({0.5, 1});
    points.push_back({1, 2});

    // Lumbra's values, point by point.
    std::vector<double> expected;
    int indeterminate = 0;
    // Branches taken: if-zero zero value and otherwise value, piecewise
    // first branch and later ones.
    int taken[4] = {0, 0, 0, 0};
    for (auto const& [px, py] : points) {
        x.SetRealValue(SCReal(px));
        y.SetRealValue(SCReal(py));
        for (SymScalar const& e : expressions) {
            ++RValue::m_current_evaluation;
            e->Refresh();
            SCReal value = e->CachedValue();
            int branch = TopBranch(e);
            ++taken[e.type() == rv_if_zero ? branch : 2 + (branch > 0 ? 1 : 0)];
            // No branch applies: the printed chain ends in 0.
            if (value.IsIndeterminate()) ++indeterminate;
            expected.push_back(value.IsIndeterminate() ? 0.0 : value.AsDouble());
        }
    }

    std::string c_source = "#include <math.h>\n#include <stdio.h>\n";
    std::string py_source = "import math\nfunctions = [\n";
    for (std::size_t i = 0; i < expressions.size(); ++i) {
        RValue* node = expressions[i].GetRValue();
        c_source += "static double e" + std::to_string(i) + "(double x, double y) { return " +
                    Narrow(node->AsCString()) + "; }\n";
        PythonCodeGenerator python_generator;
        py_source += "    lambda x, y: " + Narrow(node->AsCodeString(python_generator)) + ",\n";
    }
    c_source += "static double (*const functions[])(double, double) = {";
    for (std::size_t i = 0; i < expressions.size(); ++i) c_source += "e" + std::to_string(i) + ",";
    c_source += "};\nstatic const double points[][2] = {";
    py_source += "]\npoints = [";
    for (auto const& [px, py] : points) {
        c_source += "{" + std::to_string(px) + "," + std::to_string(py) + "},";
        py_source += "(" + std::to_string(px) + "," + std::to_string(py) + "),";
    }
    c_source +=
        "};\nint main(void) {\n"
        "    for (unsigned p = 0; p < sizeof points / sizeof points[0]; ++p)\n"
        "        for (unsigned f = 0; f < sizeof functions / sizeof functions[0]; ++f)\n"
        "            printf(\"%.17g\\n\", (double)functions[f](points[p][0], points[p][1]));\n"
        "    return 0;\n}\n";
    py_source += "]\nfor px, py in points:\n    for f in functions:\n        print(repr(float(f(px, py))))\n";

    std::filesystem::path dir = std::filesystem::path(LUMBRA_TEST_TMPDIR) / "conditional_readers";
    std::filesystem::create_directories(dir);
    std::string source = (dir / "conditions.c").string();
    std::string program = (dir / "conditions").string();
    std::ofstream(source) << c_source;
    ProcessResult compiled = RunProcess(gcc, {"-std=c99", "-O0", "-o", program, source, "-lm"}, "");
    ASSERT_EQ(compiled.exitStatus, 0) << compiled.err << c_source;
    ProcessResult c_run = RunProcess(program, {}, "");
    ASSERT_EQ(c_run.exitStatus, 0) << c_run.err;
    ProcessResult py_run = RunProcess(python, {"-"}, py_source);
    ASSERT_EQ(py_run.exitStatus, 0) << py_run.err << py_source;

    std::vector<double> c_values = Numbers(c_run.out);
    std::vector<double> py_values = Numbers(py_run.out);
    ASSERT_EQ(c_values.size(), expected.size());
    ASSERT_EQ(py_values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::size_t e = i % expressions.size();
        std::size_t p = i / expressions.size();
        double tolerance = 1e-9 * std::max(1.0, std::fabs(expected[i]));
        std::string where = "expression " + std::to_string(e) + " at (" + std::to_string(points[p].first) + ", " +
                            std::to_string(points[p].second) + ")";
        EXPECT_NEAR(c_values[i], expected[i], tolerance) << where << ": " << Narrow(expressions[e]->AsCString());
        PythonCodeGenerator python_generator;
        EXPECT_NEAR(py_values[i], expected[i], tolerance)
            << where << ": " << Narrow(expressions[e]->AsCodeString(python_generator));
    }
    // The points reach both sides of the conditions, including chains where
    // no branch applies.
    for (int count : taken) EXPECT_GT(count, 0);
    EXPECT_GT(indeterminate, 0);
}

} // namespace
