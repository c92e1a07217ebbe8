// The procedures, modules and programs of the algebra-system generators,
// byte for byte: name lines, parameter lists, local declarations and their
// separators, code lines and footers.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../codegen/CodeGenTestSupport.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValuePrint.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/Utility.h"
#include "codegen/CodeGenerator.h"
#include "symgeometry/SymCoregeom.h"

namespace {

using namespace codegen_test;

// a, b free; t1 = a*b, t2 = t1+b, t3 = t2+a.
struct Figure {
    SymScalar a = Var("a", 2.5);
    SymScalar b = Var("b", -1.0);
    SymScalar t1 = Intermediate("t1", MakeProduct(a, b));
    SymScalar t2 = Intermediate("t2", MakeSum(t1, b));
    SymScalar t3 = Intermediate("t3", MakeSum(t2, a));
};

using Factory = std::function<std::unique_ptr<CodeGenerator>()>;

template <class G>
Factory Make() {
    return [] { return std::make_unique<G>(); };
}

std::string Scalar(Factory const& make, char const* name, SymScalar e) {
    std::unique_ptr<CodeGenerator> generator = make();
    codefragment fragment;
    generator->CodeGenerator::GenerateFunction(CEString(name), e, fragment);
    return Narrow(fragment.text);
}

std::string Vector(Factory const& make, char const* name, SymVector v) {
    std::unique_ptr<CodeGenerator> generator = make();
    codefragment fragment;
    generator->GenerateFunction(CEString(name), v, fragment);
    return Narrow(fragment.text);
}

struct Row {
    char const* label;
    Factory make;
    std::function<std::string(Factory const&, Figure const&)> generate;
    char const* expected;
};

std::string TwoLocals(Factory const& make, Figure const& f) { return Scalar(make, "", MakeProduct(f.t2, f.t1)); }
std::string OneLocal(Factory const& make, Figure const& f) { return Scalar(make, "", MakeSum(f.t1, f.b)); }
std::string ThreeLocals(Factory const& make, Figure const& f) { return Scalar(make, "", MakeProduct(f.t3, f.t1)); }
std::string Named(Factory const& make, Figure const& f) { return Scalar(make, "f", MakeSum(f.t1, f.b)); }
std::string Plane(Factory const& make, Figure const& f) {
    return Vector(make, "", SymVector(MakeSum(f.t1, f.a), f.t2, false));
}
// Intermediate variables of constants only: a procedure without inputs.
std::string NoInputs(Factory const& make, Figure const&) {
    SymScalar c = Intermediate("c", SymScalar(3));
    return Scalar(make, "", MakeSum(c, SymScalar(1)));
}
std::string PlaneNoInputs(Factory const& make, Figure const&) {
    SymScalar c = Intermediate("c", SymScalar(3));
    return Vector(make, "", SymVector(MakeSum(c, SymScalar(1)), c, false));
}

std::vector<Row> const& Rows() {
    static std::vector<Row> const rows = {
        // Two locals: the first name closes its line with ",", the ";" begins
        // the first code line.
        {"maple, two locals", Make<MapleCodeGenerator>(), TwoLocals,
         "proc(\na, b )    local t1,\n    t2\n;    t1 := (a*b);\n    t2 := (t1+b);\n    (t2*t1);\nend;\n"},
        {"mupad, two locals", Make<MupadCodeGenerator>(), TwoLocals,
         "proc(\na, b )    local t1,\n    t2\n;begin \n    t1 := (a*b);\n    t2 := (t1+b);\n    (t2*t1);\n"
         "end_proc;\n"},
        {"maxima, two locals", Make<MaximaCodeGenerator>(), TwoLocals,
         "proc(\na, b ) := (     t1 : (a*b),\n    t2 : (t1+b),\n    (t2*t1)\n)\n"},
        {"mathematica, two locals", Make<MathematicaCodeGenerator>(), TwoLocals,
         "    Module[ {\nt1, t2},    t1 = (a*b);\n    t2 = (t1+b);\n    (t2*t1)\n    ]\n"},
        {"derive, two locals", Make<DeriveCodeGenerator>(), TwoLocals,
         "Func(\na, b    , t1 := 0,\n t2 := 0\n) := Prog(        t1 := (a*b), \n    t2 := (t1+b), \n"
         "    RETURN (t2*t1))\n"},
        {"nspire, two locals", Make<NSpireCodeGenerator>(), TwoLocals,
         "define function(a, b) = Func\n:Local t1,t2\n:t1 := 0\r\n:t2 := 0\n:t1 := (a*b) \n:t2 := (t1+b) \n"
         ":RETURN (t2*t1)\n:EndFunc"},
        // One local: one declaration line ending in ";".
        {"maple, one local", Make<MapleCodeGenerator>(), OneLocal,
         "proc(\na, b )    local t1;\n    t1 := (a*b);\n    (t1+b);\nend;\n"},
        {"mupad, one local", Make<MupadCodeGenerator>(), OneLocal,
         "proc(\na, b )    local t1;\nbegin \n    t1 := (a*b);\n    (t1+b);\nend_proc;\n"},
        {"derive, one local", Make<DeriveCodeGenerator>(), OneLocal,
         "Func(\na, b    , t1 := 0\n) := Prog(        t1 := (a*b), \n    RETURN (t1+b))\n"},
        {"nspire, one local", Make<NSpireCodeGenerator>(), OneLocal,
         "define function(a, b) = Func\n:Local t1\n:t1 := 0\n:t1 := (a*b) \n:RETURN (t1+b)\n:EndFunc"},
        // Three locals: each later "," begins the following line.
        {"maple, three locals", Make<MapleCodeGenerator>(), ThreeLocals,
         "proc(\na, b )    local t1,\n    t2\n,    t3\n;    t1 := (a*b);\n    t2 := (t1+b);\n    t3 := (t2+a);\n"
         "    (t3*t1);\nend;\n"},
        {"derive, three locals", Make<DeriveCodeGenerator>(), ThreeLocals,
         "Func(\na, b    , t1 := 0,\n t2 := 0\n, t3 := 0\n) := Prog(        t1 := (a*b), \n    t2 := (t1+b), \n"
         "    t3 := (t2+a), \n    RETURN (t3*t1))\n"},
        {"nspire, three locals", Make<NSpireCodeGenerator>(), ThreeLocals,
         "define function(a, b) = Func\n:Local t1,t2,t3\n:t1 := 0\r\n:t2 := 0\r\n:t3 := 0\n:t1 := (a*b) \n"
         ":t2 := (t1+b) \n:t3 := (t2+a) \n:RETURN (t3*t1)\n:EndFunc"},
        // Named.
        {"maple, named", Make<MapleCodeGenerator>(), Named,
         "f := proc(\na, b )    local t1;\n    t1 := (a*b);\n    (t1+b);\nend;\n"},
        {"maxima, named", Make<MaximaCodeGenerator>(), Named, "f(\na, b ) := (     t1 : (a*b),\n    (t1+b)\n)\n"},
        {"derive, named", Make<DeriveCodeGenerator>(), Named,
         "f(\na, b    , t1 := 0\n) := Prog(        t1 := (a*b), \n    RETURN (t1+b))\n"},
        {"nspire, named", Make<NSpireCodeGenerator>(), Named,
         "define f(a, b) = Func\n:Local t1\n:t1 := 0\n:t1 := (a*b) \n:RETURN (t1+b)\n:EndFunc"},
        // A named module takes its inputs as patterns, which close the name.
        {"mathematica, named", Make<MathematicaCodeGenerator>(), Named,
         "f[\na_, b_]:=    Module[ {\nt1},    t1 = (a*b);\n    (t1+b)\n    ]\n"},
        // Vectors: outputs "_x" and "_y", assigned after the locals, returned
        // as a list, never declared.
        {"maple, vector", Make<MapleCodeGenerator>(), Plane,
         "proc(\na, b )    local t1,\n    t2\n;    t1 := (a*b);\n    t2 := (t1+b);\n    _x := (t1+a);\n"
         "    _y := t2;\n    [_x, _y];\nend;\n"},
        {"mupad, vector", Make<MupadCodeGenerator>(), Plane,
         "proc(\na, b )    local t1,\n    t2\n;begin \n    t1 := (a*b);\n    t2 := (t1+b);\n    _x := (t1+a);\n"
         "    _y := t2;\n    [_x, _y];\nend_proc;\n"},
        {"maxima, vector", Make<MaximaCodeGenerator>(), Plane,
         "proc(\na, b ) := (     t1 : (a*b),\n    t2 : (t1+b),\n    _x : (t1+a),\n    _y : t2,\n    [_x, _y]\n)\n"},
        // "_" is pattern syntax in Mathematica: the outputs take the
        // system's mangling, the same in the assignments and the list.
        {"mathematica, vector", Make<MathematicaCodeGenerator>(), Plane,
         "    Module[ {\nt1, t2},    t1 = (a*b);\n    t2 = (t1+b);\n    uQQ05fQx = (t1+a);\n    uQQ05fQy = t2;\n"
         "    {uQQ05fQx, uQQ05fQy}\n    ]\n"},
        // The Derive program returns the list and closes its Prog.
        {"derive, vector", Make<DeriveCodeGenerator>(), Plane,
         "Func(\na, b    , t1 := 0,\n t2 := 0\n) := Prog(        t1 := (a*b), \n    t2 := (t1+b), \n"
         "    _x := (t1+a), \n    _y := t2, \n    RETURN [_x, _y])\n"},
        // TI-Nspire reads "_x" as a unit.
        {"nspire, vector", Make<NSpireCodeGenerator>(), Plane,
         "define function(a, b) = Prgm\n:Local t1,t2\n:t1 := 0\r\n:t2 := 0\n:t1 := (a*b) \n:t2 := (t1+b) \n"
         ":u____x := (t1+a) \n:u____y := t2 \n:[u____x, u____y];\n:EndPrgm"},
        // Without inputs the name line is closed at once; a vector's is
        // closed after it (its outputs count as parameters of the driver).
        {"maple, no inputs", Make<MapleCodeGenerator>(), NoInputs,
         "proc()\n    local c;\n    c := 3;\n    (c+1);\nend;\n"},
        {"maxima, no inputs", Make<MaximaCodeGenerator>(), NoInputs, "proc() := (\n    c : 3,\n    (c+1)\n)\n"},
        {"derive, no inputs", Make<DeriveCodeGenerator>(), NoInputs,
         "Func(\n    c := 0\n) := Prog(        c := 3, \n    RETURN (c+1))\n"},
        {"nspire, no inputs", Make<NSpireCodeGenerator>(), NoInputs,
         "define function() = Func\n:Local c\n:c := 0\n:c := 3 \n:RETURN (c+1)\n:EndFunc"},
        {"maple, vector without inputs", Make<MapleCodeGenerator>(), PlaneNoInputs,
         "proc(\n)    local c;\n    c := 3;\n    _x := (c+1);\n    _y := c;\n    [_x, _y];\nend;\n"},
        {"mupad, vector without inputs", Make<MupadCodeGenerator>(), PlaneNoInputs,
         "proc(\n)    local c;\nbegin \n    c := 3;\n    _x := (c+1);\n    _y := c;\n    [_x, _y];\nend_proc;\n"},
        {"maxima, vector without inputs", Make<MaximaCodeGenerator>(), PlaneNoInputs,
         "proc(\n) := (    c : 3,\n    _x : (c+1),\n    _y : c,\n    [_x, _y]\n)\n"},
    };
    return rows;
}

TEST(AlgebraSystemGenerator, WritesEachSystemsFrameByteForByte) {
    for (Row const& row : Rows()) {
        Figure f;
        EXPECT_EQ(row.generate(row.make, f), row.expected) << row.label;
    }
}

// A value that is itself an intermediate variable has no locals: its own
// code line computes it, and the module's symbol list is still closed.
TEST(AlgebraSystemGenerator, ModuleWithoutLocalsClosesItsSymbolList) {
    Figure f;
    SymScalar value = Intermediate("v", MakeProduct(f.a, f.b));
    EXPECT_EQ(Scalar(Make<MathematicaCodeGenerator>(), "", value), "    Module[ {\n},    v = (a*b);\n    v\n    ]\n");
    EXPECT_EQ(Scalar(Make<MapleCodeGenerator>(), "", value), "proc(\na, b )    v := (a*b);\n    v;\nend;\n");
}

// The page's dynamic module: inputs with their current values, locals and
// outputs continuing the variable list, every assignment dynamic, and the
// outputs' lines last.
TEST(AlgebraSystemGenerator, DynamicModuleListsValuesAndMakesAssignmentsDynamic) {
    Figure f;
    SymScalar out = Intermediate("o", MakeSum(f.t1, f.a));
    SymScalarList outputs;
    outputs.add(out);
    outputs.add(f.b);
    MathematicaDynamicModuleCodeGenerator generator;
    codefragment fragment;
    codefragment extra;
    extra.text = CEString("(*extra*)");
    generator.GenerateCode(CEString(), outputs, fragment, extra, false);
    EXPECT_EQ(Narrow(fragment.text), "a=2.5, t1, o, b},(*extra*)    t1 =Dynamic@ (a*b);\n    o =Dynamic@ (t1+a);\n");
}

// The printers choose the generator only with intermediate variables, and
// pass the empty name.
TEST(AlgebraSystemGenerator, PrintersUseTheGeneratorOnlyForIntermediateVariables) {
    Figure f;
    SymScalar plain = MakeProduct(f.a, f.b);
    EXPECT_EQ(Narrow(plain.AsMaple()), Narrow(plain->AsMapleString(true)));
    SymScalar with = MakeSum(f.t1, f.b);
    EXPECT_EQ(Narrow(with.AsMaxima()), "proc(\na, b ) := (     t1 : (a*b),\n    (t1+b)\n)\n");
    SymVector v(MakeSum(f.t1, f.a), f.b, false);
    EXPECT_EQ(Narrow(v.AsNSpire()).substr(0, 24), "define function(a, b) = ");
}

// Names that are no identifiers of the system, or its reserved words, are
// written as identifiers of their own, the same in every place they occur.
TEST(AlgebraSystemGenerator, HostileNamesBecomeIdentifiersOfTheSystem) {
    struct Case {
        char const* label;
        Factory make;
        wchar_t const* name;
        char const* expected;
    };
    Case const cases[] = {
        {"maple keyword", Make<MapleCodeGenerator>(), L"end",
         "proc(\nb, u__end )    local t1;\n    t1 := (u__end*b);\n    (t1+b);\nend;\n"},
        {"mupad keyword", Make<MupadCodeGenerator>(), L"end_proc",
         "proc(\nb, u__end__proc )    local t1;\nbegin \n    t1 := (u__end__proc*b);\n    (t1+b);\nend_proc;\n"},
        {"maxima keyword", Make<MaximaCodeGenerator>(), L"block",
         "proc(\nb, u__block ) := (     t1 : (u__block*b),\n    (t1+b)\n)\n"},
        {"maple, a quote and a blank", Make<MapleCodeGenerator>(), L"a' b",
         "proc(\nu__a_x27__x20_b, b )    local t1;\n    t1 := (u__a_x27__x20_b*b);\n    (t1+b);\nend;\n"},
        {"mathematica, a quote and a blank", Make<MathematicaCodeGenerator>(), L"a' b",
         "    Module[ {\nt1},    t1 = (uQaQ027QQ020Qb*b);\n    (t1+b)\n    ]\n"},
        {"mathematica, pattern syntax", Make<MathematicaCodeGenerator>(), L"a_",
         "    Module[ {\nt1},    t1 = (uQaQ05fQ*b);\n    (t1+b)\n    ]\n"},
        {"mathematica built-in", Make<MathematicaCodeGenerator>(), L"N",
         "    Module[ {\nt1},    t1 = (uQN*b);\n    (t1+b)\n    ]\n"},
        {"derive, upper case", Make<DeriveCodeGenerator>(), L"Atan",
         "Func(\nu___atan, b    , t1 := 0\n) := Prog(        t1 := (u___atan*b), \n    RETURN (t1+b))\n"},
        {"nspire, a unit", Make<NSpireCodeGenerator>(), L"_m",
         "define function(u____m, b) = Func\n:Local t1\n:t1 := 0\n:t1 := (u____m*b) \n:RETURN (t1+b)\n:EndFunc"},
        {"nspire keyword", Make<NSpireCodeGenerator>(), L"local",
         "define function(b, u__local) = Func\n:Local t1\n:t1 := 0\n:t1 := (u__local*b) \n:RETURN (t1+b)\n:EndFunc"},
    };
    for (Case const& c : cases) {
        SymScalar hostile(CEString(c.name), SCReal(1.0), false);
        SymScalar b = Var("b");
        SymScalar t1 = Intermediate("t1", MakeProduct(hostile, b));
        EXPECT_EQ(Scalar(c.make, "", MakeSum(t1, b)), c.expected) << c.label;
    }
}

// The rule of each system over names built to collide: every result is an
// identifier of the system and no reserved word of it, distinct names stay
// distinct (in Derive and TI-Nspire also when case is ignored), and the
// result does not depend on the generator that writes it.
TEST(AlgebraSystemGenerator, IdentifierRuleGivesDistinctValidNames) {
    struct System {
        char const* label;
        Factory make;
        Notation notation;
        char const* identifier;
        bool ignores_case;
    };
    System const systems[] = {
        {"maple", Make<MapleCodeGenerator>(), Notation::Maple, "[A-Za-z_][A-Za-z0-9_]*", false},
        {"mupad", Make<MupadCodeGenerator>(), Notation::Mupad, "[A-Za-z_][A-Za-z0-9_]*", false},
        {"maxima", Make<MaximaCodeGenerator>(), Notation::Maxima, "[A-Za-z_][A-Za-z0-9_]*", false},
        {"mathematica", Make<MathematicaCodeGenerator>(), Notation::Mathematica, "[A-Za-z][A-Za-z0-9$]*", false},
        {"derive", Make<DeriveCodeGenerator>(), Notation::Derive, "[a-z_][a-z0-9_]*", true},
        {"nspire", Make<NSpireCodeGenerator>(), Notation::NSpire, "[a-z][a-z0-9_]*", true},
    };
    wchar_t const* const names[] = {
        L"a",     L"A",     L"_a",  L"a_",  L"_",      L"__",     L"u__a",    L"U__a",   L"u___a",    L"uQa",
        L"uQQ",   L"Q",     L"QQ",  L"Q0",  L"q",      L"a b",    L"a'b",     L"a$b",    L"a$$b",     L"$a",
        L"1a",    L"a1",    L"Sin", L"sin", L"SIN",    L"N",      L"n",       L"ln",     L"LN",       L"end",
        L"local", L"Local", L"_x",  L"_X",  L"\u00e9", L"\u00c9", L"x\u03b1", L"uQ0e9Q", L"u___0e9_", L"a\U0001F600",
    };
    for (System const& system : systems) {
        std::unique_ptr<CodeGenerator> generator = system.make();
        std::regex const identifier(system.identifier);
        std::map<std::string, std::string> seen;
        for (wchar_t const* name : names) {
            CEString written = generator->IdentifierName(CEString(name));
            std::string text = Narrow(written);
            std::string label = std::string(system.label) + " " + toUTF8(CEString(name));
            EXPECT_TRUE(std::regex_match(text, identifier)) << label << " -> " << text;
            EXPECT_FALSE(generator->IsReservedWord(written)) << label << " -> " << text;
            EXPECT_EQ(written, system.make()->IdentifierName(CEString(name))) << label;
            EXPECT_EQ(written, AlgebraSystemIdentifierName(system.notation, CEString(name))) << label;
            std::string key = text;
            if (system.ignores_case)
                for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            auto [it, fresh] = seen.emplace(key, label);
            EXPECT_TRUE(fresh) << label << " and " << it->second << " both give " << text;
        }
    }
}

// Without intermediate variables the printers write the expression without a
// generator: its names follow the same rule. A subscripted name keeps its
// index form while its flat form is kept.
TEST(AlgebraSystemGenerator, NamesOutsideProceduresFollowTheRule) {
    SymScalar hostile = Var("a b", 1.0);
    SymScalar sum = MakeSum(hostile, Var("x[A]", 2.0));
    struct Case {
        char const* label;
        std::function<CEString()> print;
        char const* expected;
    };
    Case const cases[] = {
        {"maple", [&] { return sum.AsMaple(); }, "(u__a_x20_b+x[A])"},
        {"mathematica", [&] { return sum.AsMathematica(); }, "(uQaQ020Qb+Subscript[x,A])"},
        // Derive and TI-Nspire ignore case: x[A] is mangled, and flat.
        {"derive", [&] { return sum.AsDerive(); }, "(u__a_020_b+u__x___a)"},
        {"nspire", [&] { return sum.AsNSpire(); }, "(u__a_020_b+u__x_____a)"},
        {"mathematica vector", [&] { return SymVector(hostile, Var("Pi"), false).AsMathematica(); },
         "{uQaQ020Qb,uQPi}"},
    };
    for (Case const& c : cases) EXPECT_EQ(Narrow(c.print()), c.expected) << c.label;
}

} // namespace
