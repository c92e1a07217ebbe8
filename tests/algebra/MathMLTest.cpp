// Content MathML of nodes with operands; every output is checked to be
// well-formed XML by xmllint.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "RValueTestSupport.h"
#include "algebra/MathMLWriter.h"
#include "algebra/RValueArithmetic.h"

// Builds expression nodes over the variables x and y, writes each through a MathMLWriter and
// compares the text with an exact expected string. A table pairs the nodes with their markup; a
// loop checks it row by row and gathers the same texts into one document. That document is saved
// in the test's temporary directory and handed to an xmllint child process. The string comparison
// pins which markup is chosen, while xmllint catches tags that do not nest or close.
extern char** environ;

using namespace rvtest;

namespace {

// Same as writing SymScalar(node); the table uses it for nodes built from an operand list alone.
SymScalar Nary(RValue* node) { return SymScalar(node); }

// Keeps the order of the items, which the expected strings rely on when they place x before y. An
// empty vector gives an empty list, as the empty sum row needs.
SymScalarList ListOf(std::vector<SymScalar> const& items) {
    SymScalarList list;
    for (SymScalar const& s : items) list.add(s);
    return list;
}

// Each call makes its own writer, so no writer state passes from one expression to the next.
std::string ML(SymScalar const& x) {
    MathMLWriter writer;
    return Utf8(x->AsMathML(&writer));
}

// 0 when xmllint accepts the file as well-formed.
int XmlLint(std::string const& path) {
    std::string out = std::string(LUMBRA_TEST_TMPDIR) + "/xmllint_out.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order added: descriptor 1 is opened on the file,
    // then 2 becomes a copy of it, so output and error messages land in one file. In the other
    // order, descriptor 2 would stay on the standard output inherited from the parent. O_TRUNC
    // drops the text of an earlier run.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    char const* argv[] = {"xmllint", "--noout", path.c_str(), nullptr};
    pid_t pid = 0;
    // The program is looked up through PATH, and an error comes back as the return value rather
    // than in errno.
    int rc = posix_spawnp(&pid, "xmllint", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // pid means nothing unless the spawn succeeded, so the wait must not be reached after an
    // error. The -1 differs from the 0 the test expects, so a machine without xmllint fails the
    // test instead of skipping the check.
    if (rc != 0) return -1;
    return WaitOrKill(pid, 600);
}

TEST(ContentMathML, NodesWithOperands) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    // The operands' own markup comes from the writer, so the rows pin only what a node puts around
    // its operands and in which order.
    std::string vx = ML(x);
    std::string vy = ML(y);
    // Compared character by character: the spaces around the equals sign and the single quotes are
    // part of the expected output, though XML would allow other spellings.
    std::string zero = "<cn type = 'integer'>0</cn>";
    std::string one = "<cn type = 'integer'>1</cn>";
    std::string two = "<cn type = 'integer'>2</cn>";
    struct Row {
        char const* name;
        SymScalar expression;
        std::string expected;
    };
    // Negative exponents turn into divisions: x to the -2 is written as 1 divided by x to the 2,
    // and x times y to the -1 as x divided by y. The relation codes belong to each class: 0 is
    // less-than for InequalityRValue but greater-than for RVAssumption. A code outside the known
    // ones, such as 8 or 3, still has to give a named csymbol.
    std::vector<Row> rows = {
        {"sum", Nary(new SumRValue(ListOf({x, y}))), "<apply><plus/>" + vx + vy + "</apply>"},
        {"empty sum", Nary(new SumRValue(ListOf({}))), "<apply><plus/></apply>"},
        {"product", Nary(new ProductRValue(ListOf({x, y}))), "<apply><times/>" + vx + vy + "</apply>"},
        {"product with a reciprocal", Nary(new ProductRValue(ListOf({x, SymScalar(new PowerRValue(y, Int(-1)))}))),
         "<apply><divide/>" + vx + vy + "</apply>"},
        {"power", SymScalar(new PowerRValue(x, Int(2))), "<apply><power/>" + vx + two + "</apply>"},
        {"reciprocal", SymScalar(new PowerRValue(x, Int(-1))), "<apply><divide/>" + one + vx + "</apply>"},
        {"reciprocal square", SymScalar(new PowerRValue(x, Int(-2))),
         "<apply><divide/>" + one + "<apply><power/>" + vx + two + "</apply></apply>"},
        {"square root", SymScalar(new PowerRValue(x, Frac(1, 2))), "<apply><root/>" + vx + "</apply>"},
        {"reciprocal square root", SymScalar(new PowerRValue(x, Frac(-1, 2))),
         "<apply><divide/>" + one + "<apply><root/>" + vx + "</apply></apply>"},
        {"reciprocal real power", SymScalar(new PowerRValue(x, Real(-2.5))),
         "<apply><divide/>" + one + "<apply><power/>" + vx + "<cn type = 'real'>2.5</cn></apply></apply>"},
        {"quotient", SymScalar(new DivideRValue(x, y)), "<apply><divide/>" + vx + vy + "</apply>"},
        {"less than", SymScalar(new InequalityRValue(x, y, 0)), "<apply><lt/>" + vx + vy + "</apply>"},
        {"unary minus", SymScalar(new UMinusRValue(x)), "<apply><minus/>" + vx + "</apply>"},
        {"difference", SymScalar(new DifferenceRValue(x, y)), "<apply><minus/>" + vx + vy + "</apply>"},
        {"sine", SymScalar(new SinRValue(x)), "<apply><sin/>" + vx + "</apply>"},
        {"list", Nary(new ListRValue(ListOf({x, Int(2)}))), "<apply><list/>" + vx + two + "</apply>"},
        // Kinds without an element of their own still write well-formed MathML.
        {"two-operand sum", SymScalar(new BinarySumRValue(x, y)), "<apply><plus/>" + vx + vy + "</apply>"},
        {"two-operand product", SymScalar(new BinaryProductRValue(x, y)), "<apply><times/>" + vx + vy + "</apply>"},
        {"evaluate at", SymScalar(new EvaluateAtRValue(x, y)),
         "<apply><csymbol>evaluateat</csymbol>" + vx + vy + "</apply>"},
        {"inert", SymScalar(new InertRValue(x)), "<apply><csymbol>inert</csymbol>" + vx + "</apply>"},
        {"vector", SymScalar(new CartesianVectorRValue(x, y)),
         "<apply><csymbol>vector</csymbol>" + vx + vy + "</apply>"},
        {"distance", SymScalar(new DistanceRValue(x, y)), "<apply><csymbol>distance</csymbol>" + vx + vy + "</apply>"},
        {"area", SymScalar(new AreaRValue(x)), "<apply><csymbol>area</csymbol>" + vx + "</apply>"},
        // Conditions and conditional values.
        {"and", SymScalar(new LogicalAndRValue(x, y)), "<apply><and/>" + vx + vy + "</apply>"},
        {"or", SymScalar(new LogicalOrRValue(x, y)), "<apply><or/>" + vx + vy + "</apply>"},
        {"not", SymScalar(new LogicalNotRValue(x)), "<apply><not/>" + vx + "</apply>"},
        {"equation", SymScalar(new EqualRValue(x, y)), "<apply><eq/>" + vx + vy + "</apply>"},
        {"at most", SymScalar(new InequalityRValue(x, y, 1)), "<apply><leq/>" + vx + vy + "</apply>"},
        {"at least", SymScalar(new InequalityRValue(x, y, 2)), "<apply><geq/>" + vx + vy + "</apply>"},
        {"greater", SymScalar(new InequalityRValue(x, y, 3)), "<apply><gt/>" + vx + vy + "</apply>"},
        {"relation of a stray code", SymScalar(new InequalityRValue(x, y, 8)),
         "<apply><csymbol>operation</csymbol>" + vx + vy + "</apply>"},
        {"if-zero", SymScalar(new IfZeroRValue(x, Int(1), y, true)), vy},
        {"either-or", SymScalar(new EitherOrRValue(Nary(new SumRValue(ListOf({x, y}))), y)), vy},
        {"piecewise",
         Nary(new PiecewiseRValue(ListOf({SymScalar(new PieceRValue(Int(1), SymScalar(new InequalityRValue(x, y, 0)))),
                                          SymScalar(new OtherwiseRValue(Int(2)))}))),
         "<piecewise><piece>" + one + "<apply><lt/>" + vx + vy + "</apply></piece><otherwise>" + two +
             "</otherwise></piecewise>"},
        {"derivative", SymScalar(new DerivativeRValue(x, y)), "<apply><diff/>" + vx + vy + "</apply>"},
        {"delayed derivative", SymScalar(new DelayedEvaluationDerivativeRValue(x, y)),
         "<apply><diff/>" + vx + vy + "</apply>"},
        {"assumption", SymScalar(new RVAssumption(x, 0)), "<apply><gt/>" + vx + zero + "</apply>"},
        {"assumption of a stray sense", SymScalar(new RVAssumption(x, 3)),
         "<apply><csymbol>relation</csymbol>" + vx + zero + "</apply>"},
        {"expression with assumptions",
         SymScalar(new RVExpressionWithAssumptions(y, ListOf({SymScalar(new RVAssumption(x, 1))}))),
         "<list>" + vy + "<apply><lt/>" + vx + zero + "</apply></list>"},
    };
    // An XML document has exactly one root element, so the rows' math elements share this one and
    // inherit its default namespace.
    std::string document = "<root xmlns=\"http://www.w3.org/1998/Math/MathML\">\n";
    for (Row const& row : rows) {
        std::string text = ML(row.expression);
        // A mismatch is reported under the row's name and the loop goes on, so the remaining rows
        // are still checked and xmllint sees the text of every row.
        EXPECT_EQ(text, row.expected) << row.name;
        // An element written with an empty name would end in a nameless closing tag.
        EXPECT_EQ(text.find("</>"), std::string::npos) << row.name;
        document += "<math>" + text + "</math>\n";
    }
    document += "</root>\n";
    // Outside the checked document: the infinity's entity is an HTML one.
    EXPECT_EQ(ML(SymScalar(new PowerRValue(x, Infinity(-1)))),
              "<apply><divide/>" + one + "<apply><power/>" + vx + "<cn type = 'constant'>&#8734;</cn></apply></apply>");
    std::string path = std::string(LUMBRA_TEST_TMPDIR) + "/content_mathml.xml";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before xmllint opens it. A named stream would need an explicit close here.
    std::ofstream(path) << document;
    EXPECT_EQ(XmlLint(path), 0) << document;
}

// Called without a writer object: the bare name becomes an element that closes itself.
TEST(ContentMathML, SingleTag) { EXPECT_EQ(Utf8(MathMLWriter::SingleTag(CEString("eq"))), "<eq/>"); }

} // namespace
