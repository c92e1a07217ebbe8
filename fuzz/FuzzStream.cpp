// The expression stream reader: a byte buffer read as an expression; what
// reads must print, evaluate and survive a round trip unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "algebra/MathMLWriter.h"
#include "algebra/RValue.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/SCFile.h"

namespace {

std::vector<unsigned char> Bytes(SymExpression& e) {
    PRefCountObject buffer = e.Serialize();
    auto* object = As<SCBufObject>(buffer.GetObject());
    if (!object) return {};
    return std::vector<unsigned char>(object->m_data, object->m_data + object->m_size);
}

void PrintAll(SymScalar const& s) {
    RValue* node = s.GetRValue();
    try {
        node->AsString(15);
        node->AsMathematicaString(false);
        node->AsCString();
        node->AsJavaString(true);
        node->AsMaximaString(false);
        node->AsMapleString(true);
        node->AsVBString(static_cast<VBStyle>(1));
        MathMLWriter writer;
        node->AsMathML(&writer);
    } catch (AlgebraException const&) {
        // A tree too large to print fails cleanly.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SymExpression e;
    if (!e.FromSerialization(data, static_cast<int64_t>(size))) return 0;
    try {
        e.AsString(15);
    } catch (AlgebraException const&) {
    }
    if (e.ExpressionType() == 1) {
        // Print, evaluate, copy, compare. Not the symbolic walks (Evaluate,
        // DerivativeTop): they visit a shared node once per use.
        SymScalar s = *As<SymScalar>(e.GetObject());
        PrintAll(s);
        ++RValue::m_current_evaluation;
        s.RefreshRealValue();
        SymScalar copy = s;
        copy.DeepOwnContents();
        s.Compare(s, CanonicalComparison());
    }
    // What was read writes back; that buffer reads back and writes the same bytes.
    std::vector<unsigned char> first = Bytes(e);
    if (first.empty()) return 0;
    SymExpression again;
    if (!again.FromSerialization(first.data(), static_cast<int64_t>(first.size()))) std::abort();
    std::vector<unsigned char> second = Bytes(again);
    if (first != second) std::abort();
    return 0;
}
