#pragma once

// The node factory of the byte-stream readers.

#include <vector>

#include "algebra/RValueKinds.h"

// Makes nodes as RValueFactory does, and keeps every node it made alive for
// its own lifetime. The reader's object table refers to nodes by index for
// the whole read: a node that reads a field and drops it (a variable's
// constant value that does not matter) must not leave the table pointing at a
// freed node, which a damaged stream may name again.
class RValueReadFactory : public RValueFactory {
public:
    RValueReadFactory() = default;
    RValueReadFactory(RValueReadFactory const&) = delete;
    RValueReadFactory& operator=(RValueReadFactory const&) = delete;
    ~RValueReadFactory() override;

    SCSequenceableObject* CreateObjectOfType(int code) override;

private:
    std::vector<RValue*> m_made;
};
