// Symbolic determinants and Bezout resultants of random inputs checked against
// sympy's det and resultant: determinants must agree exactly, resultants up
// to a nonzero constant factor.

#include <gtest/gtest.h>

#include <unistd.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "algebra/polynomial.h"
#include "base/CEString.h"
#include "base/Utility.h"
#include "numeric/SymMatrix.h"
#include "numeric/sparsematrix.h"

namespace {

char const* const kPython = "/usr/bin/python3";

SymScalar Var(char const* name) { return SymScalar(CEString(name), SCReal(0.0), false); }

std::string Python(SymScalar e) { return toUTF8(e.AsPythonString(CEString())); }

// Runs the script's checks; each prints "<tag> <index> <True|False>". The
// verdicts by tag and index, or an empty map with the reason in skip.
struct Verdicts {
    std::vector<std::pair<std::string, bool>> lines;
    std::string skip;
};

Verdicts RunSympy(std::string const& checks) {
    Verdicts v;
    if (access(kPython, X_OK) != 0) {
        v.skip = "python3 not installed";
        return v;
    }
    // Our texts print integers as floats: read them back as exact numbers.
    std::string script =
        "try:\n    from sympy import *\nexcept ImportError:\n    print('no-sympy')\n    exit(0)\n"
        "x, y, z, t = symbols('x y z t')\n"
        "def E(text):\n    return sympify(text, rational=True)\n" +
        checks;
    ProcessResult r = RunProcess(kPython, {"-"}, script, false, 600);
    EXPECT_EQ(r.exitStatus, 0) << r.err << "\n" << script;
    if (r.out.rfind("no-sympy", 0) == 0) {
        v.skip = "sympy not installed";
        return v;
    }
    std::istringstream in(r.out);
    std::string tag, verdict;
    while (in >> tag >> verdict) v.lines.emplace_back(tag, verdict == "True");
    return v;
}

// A Python string literal of the text, read by E.
std::string Quoted(std::string const& text) { return "E('" + text + "')"; }

// c0 + c1 x + c2 y + c3 z with small random integers.
SymScalar RandomEntry(std::mt19937& rng, std::vector<SymScalar> const& symbols) {
    std::uniform_int_distribution<int> coefficient(-3, 3);
    SymScalar e(coefficient(rng));
    for (SymScalar const& s : symbols) e = e + SymScalar(coefficient(rng)) * s;
    return e;
}

TEST(SympyOracle, DeterminantsAgreeWithSympy) {
    std::mt19937 rng(8121);
    std::vector<SymScalar> const symbols = {Var("x"), Var("y"), Var("z")};
    std::string checks;
    std::vector<std::string> texts;
    for (int n = 2; n <= 4; ++n)
        for (int trial = 0; trial < 4; ++trial) {
            DenseMatrix m(n, n);
            std::string rows = "[";
            for (int i = 0; i < n; ++i) {
                rows += "[";
                for (int j = 0; j < n; ++j) {
                    m(i, j) = RandomEntry(rng, symbols);
                    rows += Python(m.Element(i, j)) + ",";
                }
                rows += "],";
            }
            rows += "]";
            std::string ours = Python(m.Determinant());
            texts.push_back(rows + " -> " + ours);
            // Berkowitz: division free, and another algorithm than ours.
            checks += "print('D" + std::to_string(texts.size() - 1) + "', expand(" + Quoted(ours) + " - Matrix(" +
                      Quoted(rows) + ").det(method='berkowitz')) == 0)\n";
        }
    Verdicts v = RunSympy(checks);
    if (!v.skip.empty()) GTEST_SKIP() << v.skip;
    ASSERT_EQ(v.lines.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_TRUE(v.lines[i].second) << texts[i];
}

// An integer polynomial in t whose lower coefficients may hold x, of the given
// degree (a nonzero integer leading coefficient), as an expression.
SymScalar RandomPolynomial(std::mt19937& rng, SymScalar const& t, SymScalar const& x, int degree) {
    std::uniform_int_distribution<int> coefficient(-4, 4);
    std::uniform_int_distribution<int> lead(1, 3);
    SymScalar e = SymScalar(lead(rng) * (coefficient(rng) < 0 ? -1 : 1)) * pow(t, SymScalar(degree));
    for (int p = degree - 1; p >= 0; --p) {
        SymScalar c = SymScalar(coefficient(rng)) + SymScalar(coefficient(rng) % 2) * x;
        e = e + c * pow(t, SymScalar(p));
    }
    return e;
}

TEST(SympyOracle, BezoutResultantsAgreeWithSympyUpToAFactor) {
    std::mt19937 rng(8122);
    SymScalar t = Var("t");
    SymScalar x = Var("x");
    struct Pair {
        SymScalar p, q;
    };
    std::vector<Pair> pairs;
    for (int dp = 1; dp <= 4; ++dp)
        for (int dq = 1; dq <= 4; ++dq)
            pairs.push_back({RandomPolynomial(rng, t, x, dp), RandomPolynomial(rng, t, x, dq)});
    // A shared factor t - 2 (or t - x): the resultant vanishes identically.
    SymScalar common = t - SymScalar(2);
    pairs.push_back({common * RandomPolynomial(rng, t, x, 2), common * RandomPolynomial(rng, t, x, 1)});
    common = t - x;
    pairs.push_back({common * RandomPolynomial(rng, t, x, 3), common * SymScalar(3)});

    std::string checks;
    std::vector<std::string> texts;
    for (Pair const& pair : pairs) {
        Polynomial P(pair.p->Evaluate(), t);
        Polynomial Q(pair.q->Evaluate(), t);
        std::string ours = Python(SparseMatrix(P, Q).Determinant());
        std::string p = Python(pair.p);
        std::string q = Python(pair.q);
        std::string index = std::to_string(texts.size());
        texts.push_back("resultant(" + p + ", " + q + ") -> " + ours);
        // Equal up to a nonzero number: both zero, or a quotient free of symbols.
        checks += "r = resultant(" + Quoted(p) + ", " + Quoted(q) + ", t)\nours = expand(" + Quoted(ours) + ")\n";
        checks += "print('R" + index + "', (expand(r) == 0 and ours == 0) or (ours != 0 and r != 0 and ";
        checks += "len(cancel(ours / r).free_symbols) == 0))\n";
    }
    Verdicts v = RunSympy(checks);
    if (!v.skip.empty()) GTEST_SKIP() << v.skip;
    ASSERT_EQ(v.lines.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) EXPECT_TRUE(v.lines[i].second) << texts[i];
}

} // namespace
