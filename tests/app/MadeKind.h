#pragma once

// The drawable kinds made concrete for the tests, and a builder that adds one
// to a list under a given name.

#include <vector>

#include "algebra/SymScalarList.h"
#include "app/AppletGeometryObject.h"
#include "codegen/CodeGenerator.h"

namespace app_test {

// A kind made concrete: the visibility condition and the other targets'
// writers belong to the model builder's subclasses.
template <class Kind>
class Made : public Kind {
public:
    using Kind::Kind;
    bool HasVisibility() override { return m_visible_condition; }
    void AddLuaDrawCode(codefragment&, CEString const&) override {}
    // The page variables the object needs, as the builder's subclasses give them.
    void GetGeometryOutputs(SymScalarList& outputs) override {
        for (SymScalar const& output : m_outputs) outputs.add(output);
    }
    bool m_visible_condition = false;
    std::vector<SymScalar> m_outputs;
};

template <class Kind, class... Args>
Made<Kind>& Named(AppletGeometryObjectList& list, char const* name, Args... args) {
    auto* object = new Made<Kind>(args...);
    list.add(object);
    object->m_name = CEString(name);
    return *object;
}

} // namespace app_test
