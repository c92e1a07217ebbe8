// The expression layer's side of name generation: name spaces over the
// symbolic registries, and the generator of new variable names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "algebra/RValue.h"
#include "algebra/SymLookupMap.h"
#include "algebra/SymLookupMapNameSpace.h"
#include "base/namegen.h"

namespace {

// Checks that views over the variable and function registries report the names held there but
// never alter them, and that a generator drawing names skips those taken in either registry. A
// second test follows the static generator pointer of RValue as generators are destroyed.
CEString W(const char* utf8) { return CEString(utf8); }

// Keeps one char per wide character, which is enough for the ASCII names used here.
std::string Narrow(CEString const& s) {
    std::string out;
    for (wchar_t c : s) out.push_back(static_cast<char>(c));
    return out;
}

// Advances the generator, so a second call on it would continue rather than repeat.
std::vector<std::string> Draw(NameGenerator& g, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(Narrow(g.NewName().AsString()));
    return out;
}

using Names = std::vector<std::string>;

TEST(NameSpaces, RegistryViewsAnswerFromTheRegistriesAndChangeNothing) {
    SymScalarLookupMap variables;
    SymFunctionLookupMap functions;
    for (char const* name : {"L0", "L2"}) variables.Register(SymScalar(W(name), SCReal(0), false));
    variables.Register(SymScalar(SCName(W("f"), W("a")), SCReal(0), false));
    functions.Register(SymFunction(new SymGenericFunction(SCName(W("L3")))));

    NameSpaceArray array(3);
    int owner = 0;
    array.AddNameSpace(new SymScalarLookupMapNameSpace(&variables));
    array.AddNameSpace(new SymFunctionLookupMapNameSpace(&functions));
    array.AddNameSpace(new SimpleNameSpace(&owner));
    EXPECT_TRUE(array.HasName(SCName(W("f"), W("a")))) << "display text f[a]";
    EXPECT_FALSE(array.HasName(SCName(W("f"))));

    SimpleNameGenerator g(&array, W("L"));
    // L0 and L2 are taken by variables and L3 by a function, so the first two free names are L1
    // and L4. Without the function view the second would be L3.
    EXPECT_EQ(Draw(g, 2), (Names{"L1", "L4"}));

    SymScalarLookupMapNameSpace view(&variables);
    SymFunctionLookupMapNameSpace function_view(&functions);
    // Both views get the same calls, including the release of a name that only the other registry
    // holds.
    for (NameSpace* space : std::initializer_list<NameSpace*>{&view, &function_view}) {
        space->RegisterName(SCName(W("L9")), &owner);
        EXPECT_FALSE(space->ForceRegisterName(SCName(W("L9")), &owner));
        EXPECT_FALSE(space->HasName(SCName(W("L9"))));
        space->ReleaseName(SCName(W("L0")), &owner);
        space->ReleaseName(SCName(W("L3")), &owner);
        space->Clear();
    }
    // Still L0, L2 and f[a]: L9 was not added, and neither the releases nor Clear removed
    // anything.
    EXPECT_EQ(variables.Count(), 3);
    EXPECT_EQ(functions.Count(), 1);
    EXPECT_TRUE(view.HasName(SCName(W("L0"))));
    EXPECT_TRUE(function_view.HasName(SCName(W("L3"))));
    // A view without a registry has no names.
    EXPECT_FALSE(SymScalarLookupMapNameSpace(nullptr).HasName(SCName(W("L0"))));
}

TEST(NameGenerators, DestroyedGeneratorNoLongerNamesExpressionVariables) {
    // The pointer is static and shared with other tests, so it is put back at the end.
    NameGenerator* before = RValue::m_name_generator;
    SimpleNameGenerator other(nullptr, W("w"));
    {
        SimpleNameGenerator g(nullptr, W("u"));
        // g is destroyed at the closing brace while still installed, which must reset the pointer
        // to null rather than leave it dangling.
        RValue::m_name_generator = &g;
    }
    EXPECT_EQ(RValue::m_name_generator, nullptr);
    {
        SimpleNameGenerator g(nullptr, W("u"));
        RValue::m_name_generator = &other;
    }
    EXPECT_EQ(RValue::m_name_generator, &other); // another generator's end leaves it alone
    // Must come before other is destroyed, whose end would otherwise clear the pointer.
    RValue::m_name_generator = before;
}

} // namespace
