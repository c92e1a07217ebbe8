#include "algebra/RValueReadFactory.h"

RValueReadFactory::~RValueReadFactory() {
    // In the order made, a node's parents go before it: no release frees a
    // whole subtree at once.
    for (RValue* node : m_made) ReleaseRValue(node);
}

SCSequenceableObject* RValueReadFactory::CreateObjectOfType(int code) {
    SCSequenceableObject* made = RValueFactory::CreateObjectOfType(code);
    if (!made) return nullptr;
    RValue* node = As<RValue>(made);
    node->AddReference();
    m_made.push_back(node);
    return made;
}
