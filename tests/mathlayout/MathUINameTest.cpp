// Names laid out as text leaves and subscript nodes.

#include <gtest/gtest.h>

#include "base/CEString.h"
#include "base/SCName.h"
#include "mathlayout/MathUIObject.h"

namespace {

// Checks which layout a name turns into: a bracketed index becomes a subscript node, while plain,
// derivative and indexed names become a single text leaf. TeX output is compared with that of an
// equivalent layout built by hand.
CEString W(const char* utf8) { return CEString(utf8); }

SCName Derivative(SCName const& name, SCName const& variable) {
    return SCName(name.GetAbstractName()->CreateDerivativeName(variable));
}

SCName Indexed(SCName const& name, int index) { return SCName(new IndexedName(name, index)); }

TEST(SCName, Layout) {
    SCMUIObject sub = SCName(W("x[1]")).AsMUIObject();
    EXPECT_NE(dynamic_cast<MUISubscript*>(sub.get()), nullptr);
    // The trees are separate objects, so they are compared by their MathML.
    EXPECT_EQ(sub->AsMathML(), SCMUIObject(new MUISubscript(SCMUIObject(W("x")), SCMUIObject(W("1"))))->AsMathML());

    struct Row {
        SCName name;
        const char* text;
    };
    for (auto const& r : {Row{SCName(W("x")), "x"}, Row{Derivative(SCName(W("x")), SCName(W("t"))), "D_x_t"},
                          Row{Indexed(SCName(W("x")), 3), "x_3"}}) {
        SCMUIObject leaf = r.name.AsMUIObject();
        auto* text = dynamic_cast<MUIString*>(leaf.get());
        // The cast gives null for any other node type, and the assertion stops the test before the
        // pointer is used.
        ASSERT_NE(text, nullptr) << r.text;
        EXPECT_EQ(text->text, W(r.text));
    }
    // TeX goes through the layout's text leaves.
    EXPECT_EQ(SCName(W("q")).AsTex(), SCMUIObject(W("q"))->AsTex());
    EXPECT_EQ(SCName(W("q[2]")).AsTex(),
              SCMUIObject(new MUISubscript(SCMUIObject(W("q")), SCMUIObject(W("2"))))->AsTex());
}

} // namespace
