// The numbers with their two time derivatives in the byte stream.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "algebra/SCPrimitiveReal.h"
#include "base/SCFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The two-pass protocol: count, realise, write.
Bytes Serialize(std::function<void(SCWriteFile&)> const& write) {
    // The callback runs once on the fresh file and once more after Realize(), so it has to write
    // the same bytes both times.
    SCMemWriteFile file;
    write(file);
    file.Realize();
    write(file);
    EXPECT_FALSE(file.Failed());
    SCBufObject* buf = file.BufferObject();
    EXPECT_NE(buf, nullptr);
    return Bytes(buf->m_data, buf->m_data + buf->m_size);
}

Bytes Le32(int32_t v) {
    Bytes b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}

TEST(SCFile, SCRealRoundTripsAllSixFields) {
    const SCReal values[] = {
        SCReal(SCPrimitiveReal(1.25), SCPrimitiveReal(-2.5), SCPrimitiveReal(1e300)),
        SCReal(SCPrimitiveReal(nt_plus_infinity), SCPrimitiveReal(nt_minus_infinity),
               SCPrimitiveReal(nt_indeterminate)),
        SCReal(SCPrimitiveReal(7.0, nt_plus_infinity)), // a special kind with an unusual double
    };
    for (SCReal const& v : values) {
        Bytes bytes = Serialize([&](SCWriteFile& f) { v.Write(f); });
        // Three numbers follow the first 12 bytes, each a 4-byte kind and an 8-byte double: 3 * (4
        // + 8) = 36. So the first kind is read at offset 12 and its double at offset 16.
        ASSERT_EQ(bytes.size(), 12u + 36u);
        int32_t kind = 0;
        std::memcpy(&kind, &bytes[12], 4);
        EXPECT_EQ(kind, v.Kind());
        double value = 0;
        std::memcpy(&value, &bytes[16], 8);
        EXPECT_EQ(value, v.AsDouble());

        SCMemReadFile reader(bytes.data(), nullptr);
        SCReal back;
        back.Read(reader);
        EXPECT_FALSE(reader.Failed());
        // Kinds and doubles are compared exactly, without a tolerance. The third row carries 7.0
        // beside an infinite kind: its double has to come back as well, although the kind alone
        // already says what the number is.
        for (auto [a, b] : {std::pair{back.Value(), v.Value()}, std::pair{back.FirstDerivative(), v.FirstDerivative()},
                            std::pair{back.SecondDerivative(), v.SecondDerivative()}}) {
            EXPECT_EQ(a.Kind(), b.Kind());
            EXPECT_EQ(a.Value(), b.Value());
        }
    }
    // A kind no writer produces reads as indeterminate and fails the stream.
    Bytes bytes = Serialize([](SCWriteFile& f) { SCReal(2.0).Write(f); });
    // Only the kind at offset 12 is overwritten. The double 2.0 behind it stays intact, so the
    // kind alone must make the read fail.
    std::memcpy(&bytes[12], Le32(9).data(), 4);
    SCMemReadFile reader(bytes.data(), nullptr);
    SCReal back;
    back.Read(reader);
    EXPECT_TRUE(back.IsIndeterminate());
    EXPECT_TRUE(reader.Failed());
}

} // namespace
