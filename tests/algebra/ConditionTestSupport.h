#pragma once

// Printing a node in a notation named by a short word, for the tables of the
// condition, piecewise, derivative and assumption tests.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RValueTestSupport.h"
#include "algebra/MathMLWriter.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

namespace rvtest {

// "text", "c", "c#", "java", "vb", "vba", "mathematica", "maple", "mupad",
// "derive", "maxima", "nspire", "code" (the C generator), "python", "vbcode"
// (the Visual Basic generator), "layout" (the layout's plain text), "mathml".
inline std::string Printed(SymScalar const& e, std::string const& notation) {
    RValue* n = e.GetRValue();
    if (notation == "text") return Utf8(n->AsString(15));
    if (notation == "c") return Utf8(n->AsCString());
    if (notation == "c#") return Utf8(n->AsCSharpString());
    if (notation == "java") return Utf8(n->AsJavaString(false));
    if (notation == "vb") return Utf8(n->AsVBString(static_cast<VBStyle>(0)));
    if (notation == "vba") return Utf8(n->AsVBString(static_cast<VBStyle>(1)));
    if (notation == "mathematica") return Utf8(n->AsMathematicaString(false));
    if (notation == "maple") return Utf8(n->AsMapleString(false));
    if (notation == "mupad") return Utf8(n->AsMupadString(false));
    if (notation == "derive") return Utf8(n->AsDeriveString(false));
    if (notation == "maxima") return Utf8(n->AsMaximaString(false));
    if (notation == "nspire") return Utf8(n->AsNSpireString(false));
    if (notation == "code") {
        CCodeGenerator generator;
        return Utf8(n->AsCodeString(generator));
    }
    if (notation == "python") {
        PythonCodeGenerator generator;
        return Utf8(n->AsCodeString(generator));
    }
    if (notation == "vbcode") {
        VBCodeGenerator generator;
        return Utf8(n->AsCodeString(generator));
    }
    if (notation == "layout") {
        MathDisplayStyle style;
        return Utf8(n->AsMUIObject(style)->AsString());
    }
    if (notation == "mathml") {
        MathMLWriter writer;
        return Utf8(n->AsMathML(&writer));
    }
    return "unknown notation " + notation;
}

// One expected text of a table: the node printed in the notation.
struct TextRow {
    char const* name;
    SymScalar node;
    char const* notation;
    std::string expected;
};

inline void CheckTexts(std::vector<TextRow> const& rows) {
    for (TextRow const& row : rows)
        EXPECT_EQ(Printed(row.node, row.notation), row.expected) << row.name << " in " << row.notation;
}

// The value after every cache is made stale and the tree refreshed.
inline SCReal Refreshed(SymScalar const& e) {
    ++RValue::m_current_evaluation;
    e->Refresh();
    return e->CachedValue();
}

} // namespace rvtest
