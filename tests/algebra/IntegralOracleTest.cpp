// Integrals and sums against outside oracles: sympy checks every
// antiderivative of a random corpus by differentiation and every closed form
// of a sum by its difference; Maxima evaluates our Maxima texts of integrals
// and sums; GSL's adaptive quadrature checks the Simpson values.

#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "../frontend/ProcessRunner.h"
#include "IntegrandCorpus.h"
#include "RValueTestSupport.h"
#include "algebra/RValueIntegral.h"
#include "algebra/RValueUnevaluatedSum.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_integration.h>
#endif

using namespace rvtest;

namespace {

// True when the file exists and this user may execute it. The oracle tests skip themselves
// otherwise.
bool Installed(char const* path) { return access(path, X_OK) == 0; }

// Finding the interpreter does not prove that the module is there, so a short process tries the
// import. A failed import ends Python with a nonzero status.
bool HasSympy() {
    if (!Installed("/usr/bin/python3")) return false;
    return RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus == 0;
}

// Lines "OK i" or "BAD i text" from the checker; the failures.
std::vector<std::string> Failures(std::string const& output, int expected, std::string& summary) {
    // An empty result means that exactly the expected number of rows was confirmed. The summary is
    // filled in either way.
    std::vector<std::string> bad;
    int ok = 0;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // Searching backwards from position 0 can match just at the start of the line, so this is
        // a prefix test. Lines with neither prefix are ignored.
        if (line.rfind("OK ", 0) == 0) ++ok;
        else if (line.rfind("BAD ", 0) == 0) bad.push_back(line);
    }
    summary = std::to_string(ok) + " of " + std::to_string(expected) + " confirmed";
    // Catches a checker that stopped early. With 10 rows expected, 7 OK and 1 BAD account for 8,
    // so the start of the raw output is added as one more failure.
    if (ok + static_cast<int>(bad.size()) != expected) bad.push_back("checker output: " + output.substr(0, 2000));
    return bad;
}

// Reads pairs of lines (expression, expression) on standard input; each pair
// must differ by an expression that simplifies to 0 after the check's
// transformation.
char const* const kSympyChecker = R"(
import sys
from sympy import *
from sympy.parsing.sympy_parser import parse_expr, standard_transformations, convert_xor
T = standard_transformations + (convert_xor,)
x, k, n = symbols('x k n')
names = {'x': x, 'k': k, 'n': n, 'arctan': atan, 'arcsin': asin, 'arccos': acos, 'ln': log}
mode = sys.argv[1]
rows = sys.stdin.read().split('\n')
for i in range(0, len(rows) - 1, 3):
    try:
        f = parse_expr(rows[i], transformations=T, local_dict=names)
        F = parse_expr(rows[i + 1], transformations=T, local_dict=names)
        if mode == 'integral':
            d = diff(F, x) - f
        else:
            d = F - F.subs(n, n - 1) - f.subs(k, n)
        # Cheapest first: trigonometric and hyperbolic forms cancel once
        # written with exponentials.
        z = expand(d)
        if z != 0:
            z = cancel(expand(d.rewrite(exp)))
        if z != 0:
            z = simplify(d)
        if z != 0:
            z = simplify(expand_log(expand_trig(d), force=True))
        if z == 0:
            print('OK', i // 3)
        else:
            print('BAD', i // 3, rows[i], '|', rows[i + 1], '|', z)
    except Exception as e:
        print('BAD', i // 3, rows[i], '|', rows[i + 1], '| error', e)
)";

// With -c, Python puts the next argument in sys.argv[1], where the script reads its mode. The
// expressions go through standard input.
std::string RunSympy(std::string const& mode, std::string const& input) {
    // simplify() over the whole corpus can take minutes on a loaded machine.
    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kSympyChecker, mode}, input, false, 600);
    // Non-fatal checks are needed in a function that returns a value. After a timeout the partial
    // output is still returned, and Failures reports the missing rows.
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    return result.out;
}

} // namespace

TEST(IntegralOracles, SympyConfirmsEveryAntiderivativeOfTheCorpus) {
    if (!HasSympy()) GTEST_SKIP() << "python3-sympy not installed";
    SymScalar x = Var("x", 0.3);
    integrand_corpus::Corpus corpus(x, 2718);
    std::string input;
    int done = 0, total = 0;
    // total advances for refused integrands as well, while done counts the rows sent to the
    // checker.
    for (; total < 200; ++total) {
        SymScalar f = corpus.Next();
        SymScalar F = IndefiniteIntegralRValue::IntegralOf(f, x, 0)->Evaluate();
        if (F.Contains(rv_indefinite_integral)) continue;
        // Two lines and a blank one make a record. The script steps through its input three lines
        // at a time and numbers a record by its line index divided by 3.
        input += Utf8(f.AsString(15)) + "\n" + Utf8(F.AsString(15)) + "\n\n";
        ++done;
    }
    // Only the zero-discriminant roots refuse among these shapes.
    EXPECT_GT(done, total * 9 / 10);
    std::string summary;
    std::vector<std::string> bad = Failures(RunSympy("integral", input), done, summary);
    std::string shown;
    // At most five failures are printed, to keep the message readable. The summary carries the
    // full count.
    for (size_t i = 0; i < bad.size() && i < 5; ++i) shown += bad[i] + "\n";
    EXPECT_TRUE(bad.empty()) << summary << "\n" << shown;
}

TEST(IntegralOracles, SympyConfirmsEveryClosedFormOfASum) {
    if (!HasSympy()) GTEST_SKIP() << "python3-sympy not installed";
    SymScalar k = Var("k", 1), n = Var("n", 20);
    // The fixed seed gives the same rows on every run with one standard library. The mapping done
    // by uniform_int_distribution may differ between libraries.
    std::mt19937 random(31);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::string input;
    int rows = 0;
    for (int i = 0; i < 24; ++i) {
        // The slope is at least 1, so u really depends on k, and c is between 1 and 5 in size with
        // either sign, so no summand vanishes.
        SymScalar slope(pick(1, 3)), shift(pick(-2, 2)), c(pick(1, 5) * (pick(0, 1) ? 1 : -1));
        SymScalar u = slope * k + shift;
        SymScalar f;
        // Twenty-four rounds over eight shapes give three random samples of each shape.
        switch (i % 8) {
        case 0: f = c * pow(k, SymScalar(pick(1, 7))); break;
        case 1: f = c * pow(SymScalar(pick(2, 5)), u); break;
        case 2: f = c * exp(u); break;
        case 3: f = c * sin(u); break;
        case 4: f = c * cos(u); break;
        case 5: f = c * sinh(u); break;
        case 6: f = c * cosh(u); break;
        default: f = c * pow(k, SymScalar(pick(1, 3))) + pow(SymScalar(pick(2, 3)), k); break;
        }
        f = f->Evaluate();
        // The checker tests S(n) - S(n-1) = f(n), which does not involve the lower limit, so any
        // start from 0 to 2 can be used. For f = k, n(n+1)/2 - (n-1)n/2 = n.
        SymScalar node(new UnevaluatedSumRValue(f, k, SymScalar(pick(0, 2)), n));
        SymScalar S = As<UnevaluatedSumRValue>(node.GetRValue())->DoSum();
        // Unlike the integral corpus, no refusal is accepted here: every shape must have a closed
        // form.
        ASSERT_FALSE(S.Contains(rv_unevaluated_sum)) << Text(f);
        input += Utf8(f.AsString(15)) + "\n" + Utf8(S.AsString(15)) + "\n\n";
        ++rows;
    }
    std::string summary;
    std::vector<std::string> bad = Failures(RunSympy("sum", input), rows, summary);
    std::string shown;
    for (size_t i = 0; i < bad.size() && i < 5; ++i) shown += bad[i] + "\n";
    EXPECT_TRUE(bad.empty()) << summary << "\n" << shown;
}

TEST(IntegralOracles, MaximaEvaluatesTheMaximaTexts) {
    if (!Installed("/usr/bin/maxima")) GTEST_SKIP() << "maxima not installed";
    // The value 1.3 is repeated in the Maxima commands below. Both have to change together.
    SymScalar x = Var("x", 1.3), k = Var("k", 1);
    std::vector<SymScalar> nodes = {
        SymScalar(new IntegralRValue(pow(x, SymScalar(2)), x, SymScalar(0), SymScalar(2))),
        SymScalar(new IntegralRValue(sin(x) * exp(x), x, SymScalar(-1), SymScalar(1))),
        SymScalar(new IntegralRValue(pow(x + SymScalar(1), SymScalar(-1)), x, SymScalar(0), SymScalar(3))),
        SymScalar(new IntegralRValue(x * log(x), x, SymScalar(1), SymScalar(2))),
        SymScalar(new IndefiniteIntegralRValue(cos(x) * x, x)),
        SymScalar(new IndefiniteIntegralRValue(exp(SymScalar(2) * x), x)),
        SymScalar(new UnevaluatedSumRValue(pow(k, SymScalar(3)), k, SymScalar(1), SymScalar(30))),
        SymScalar(new UnevaluatedSumRValue(sin(k) / k, k, SymScalar(1), SymScalar(50))),
        SymScalar(new UnevaluatedSumRValue(pow(x, k), k, SymScalar(0), SymScalar(12))),
    };
    // Turns off two-dimensional output, so a result stays on one line and can be parsed.
    std::string batch = "display2d:false$\n";
    std::vector<double> ours;
    for (SymScalar const& node : nodes) {
        // A new pass number makes Refresh compute the value afresh instead of keeping a cached
        // one.
        RValue::m_current_evaluation++;
        node->Refresh();
        ours.push_back(node->CachedValue().AsDouble());
        std::string text = Utf8(node->AsMaximaString(false));
        // Our value of an antiderivative is the integral from 0 to x, so Maxima's own value at 0
        // is subtracted. For x cos(x) that gives 1.3 sin(1.3) + cos(1.3) - 1, about 0.520.
        if (node.type() == rv_indefinite_integral)
            batch += "I:" + text + "$ print(\"R\", float(ev(I, x=1.3) - limit(I, x, 0)))$\n";
        else if (node.type() == rv_integral) batch += "print(\"R\", float(" + text + "))$\n";
        else batch += "print(\"R\", float(ev(" + text + ", x=1.3, nouns)))$\n";
    }
    ProcessResult result = RunProcess("/usr/bin/maxima", {"--very-quiet"}, batch, false, 600);
    std::vector<double> theirs;
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        // The marker may follow other text on the line. Parsing starts two characters after it and
        // stops where the number ends.
        auto at = line.find("R ");
        if (at != std::string::npos) theirs.push_back(std::strtod(line.c_str() + at + 2, nullptr));
    }
    // Results are paired with nodes by position alone, so a missing or extra line would shift the
    // comparisons after it. The test stops here instead.
    ASSERT_EQ(theirs.size(), ours.size()) << result.out << result.err;
    // The tolerance is relative for large values and absolute below 1. The cubes up to 30 sum to
    // 216225, which allows about 0.2.
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(ours[i], theirs[i], 1e-6 * std::max(1.0, std::fabs(theirs[i])))
            << Utf8(nodes[i]->AsMaximaString(false));
}

#ifdef LUMBRA_HAVE_GSL
TEST(IntegralOracles, SimpsonValuesAgreeWithGslQags) {
    SymScalar x = Var("x", 0.5);
    // The integrand is given twice, as an expression and as a plain function. The lambdas capture
    // nothing, so they convert to the function pointer that GSL expects.
    struct Row {
        SymScalar integrand;
        double (*f)(double, void*);
        double lower, upper;
    } rows[] = {
        {sin(x * x), [](double t, void*) { return std::sin(t * t); }, 0, 1},
        {exp(SymScalar(0) - x * x), [](double t, void*) { return std::exp(-t * t); }, -2, 2},
        {pow(x * x + SymScalar(1), SymScalar(-1)), [](double t, void*) { return 1 / (t * t + 1); }, 0, 5},
        {sqrt(x) * cos(x), [](double t, void*) { return std::sqrt(t) * std::cos(t); }, 1, 4},
        {log(x + SymScalar(2)) * sinh(x), [](double t, void*) { return std::log(t + 2) * std::sinh(t); }, -1, 1.5},
    };
    // Allocated for 200 intervals, which must cover the limit of 200 passed to the quadrature
    // below. It is freed by hand after the loop, and the checks in the loop are non-fatal so that
    // this point is reached.
    gsl_integration_workspace* workspace = gsl_integration_workspace_alloc(200);
    for (Row const& row : rows) {
        SymScalar node(new IntegralRValue(row.integrand->Evaluate(), x, SymScalar(SCReal(row.lower)),
                                          SymScalar(SCReal(row.upper))));
        RValue::m_current_evaluation++;
        node->Refresh();
        gsl_function function{row.f, nullptr};
        double value = 0, error = 0;
        // The requested accuracy of 1e-12 is far below the 2e-6 allowed next, so the difference
        // measured is practically that of the Simpson value.
        gsl_integration_qags(&function, row.lower, row.upper, 1e-12, 1e-12, 200, workspace, &value, &error);
        // Simpson's error with 40 panels: (b - a) h^4 max|f''''| / 180, a few 1e-6 here.
        EXPECT_NEAR(node->CachedValue().AsDouble(), value, 2e-6) << Text(row.integrand);
    }
    gsl_integration_workspace_free(workspace);
}
#endif
