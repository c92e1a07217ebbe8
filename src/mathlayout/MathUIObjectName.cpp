// The layout of names. The names sit below the layout tree and only declare
// these; the definitions live here, with the nodes they build.

#include "base/SCName.h"
#include "mathlayout/MathUIObject.h"

SCMUIObject AbstractName::AsMUIObject() const { return SCMUIObject(AsString()); }

SCMUIObject SubscriptName::AsMUIObject() const {
    return SCMUIObject(new MUISubscript(SCMUIObject(m_text), SCMUIObject(m_subscript)));
}

SCMUIObject SCName::AsMUIObject() const { return m_abstractName->AsMUIObject(); }

CEString SCName::AsTex() const {
    SCMUIObject layout = AsMUIObject();
    return layout->AsTex();
}
