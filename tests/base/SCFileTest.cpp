/*
 * Checks a binary stream that writes values and object graphs into a memory buffer and reads them
 * back. Serialize runs a write function twice: the first pass counts bytes, Realize allocates the
 * buffer, the second pass fills it. Le32, Header and Cat build expected bytes by hand, so the
 * layout itself is pinned and not just the round trip. Node and NodeFactory supply the objects:
 * the stream asks the factory for an instance by type code, then the instance reads its own
 * fields. The later tests damage buffers and count nesting depth with guards.
 */
#include "base/SCFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "base/CEString.h"

namespace {

// A small DAG node: type code 7, an int payload and two shared children.
struct Node : SCSequenceableObject {
    static constexpr int kCode = 7;
    int value = 0;
    Node* left = nullptr;
    Node* right = nullptr;

    void Write(SCWriteFile& f) override {
        // The code goes first because the factory consumes it to choose the type; Read therefore
        // starts at value.
        f.WriteInt(kCode);
        f.WriteInt(value);
        f.WriteObject(left);
        f.WriteObject(right);
    }
    void Read(SCReadFile& f) override {
        value = f.ReadInt();
        left = static_cast<Node*>(f.ReadObject());
        right = static_cast<Node*>(f.ReadObject());
    }
};

struct NodeFactory : SCObjectFactory {
    std::vector<std::unique_ptr<Node>> made; // owns whatever a read creates
    SCSequenceableObject* CreateObjectOfType(int code) override {
        if (code != Node::kCode) return nullptr;
        // Nodes live on the heap, so the raw pointers handed out stay valid when the vector grows;
        // they die with the factory.
        made.push_back(std::make_unique<Node>());
        return made.back().get();
    }
};

using Bytes = std::vector<unsigned char>;

// The two-pass protocol: clear indices, count, realise, clear, write.
Bytes Serialize(std::function<void(SCWriteFile&)> const& write, std::vector<Node*> const& graph = {}) {
    SCMemWriteFile file;
    // m_index marks an object as already written. Left set from the first pass, it would reduce
    // the object to a bare index in the second, and the bytes would no longer match the count.
    for (Node* n : graph) n->m_index = 0;
    write(file);
    file.Realize();
    for (Node* n : graph) n->m_index = 0;
    write(file);
    EXPECT_FALSE(file.Failed());
    SCBufObject* buf = file.BufferObject();
    EXPECT_NE(buf, nullptr);
    EXPECT_EQ(file.BytesWritten(), buf->m_size);
    return Bytes(buf->m_data, buf->m_data + buf->m_size);
}

Bytes Le32(int32_t v) {
    Bytes b(4);
    std::memcpy(b.data(), &v, 4);
    return b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (auto const& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The total takes 8 bytes and includes the 12 header bytes; the table size is one more than the
// number of objects, so 1 with none and 3 with two.
Bytes Header(int64_t total, int32_t table) {
    Bytes b(8);
    std::memcpy(b.data(), &total, 8);
    return Cat({b, Le32(table)});
}

TEST(SCFile, EmptyBufferIsTheHeaderAlone) {
    Bytes bytes = Serialize([](SCWriteFile&) {});
    EXPECT_EQ(bytes, Header(12, 1));
    NodeFactory factory;
    SCMemReadFile reader(bytes.data(), &factory);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(reader.ReadObject(), nullptr); // nothing left to read
    EXPECT_TRUE(reader.Failed());
}

TEST(SCFile, ValuesAreWrittenByteExact) {
    Bytes bytes = Serialize([](SCWriteFile& f) {
        f.WriteInt(1);
        f.WriteDouble(0.5);
        f.WriteString(CEString("ab"));
    });
    Bytes half(8);
    double h = 0.5;
    std::memcpy(half.data(), &h, 8);
    // 12 header + 4 int + 8 double + 4 length + 2 characters of 4 bytes = 36.
    EXPECT_EQ(bytes, Cat({Header(36, 1), Le32(1), half, Le32(2), Le32(0x61), Le32(0x62)}));

    SCMemReadFile reader(bytes.data(), nullptr);
    EXPECT_EQ(reader.ReadInt(), 1);
    EXPECT_EQ(reader.ReadDouble(), 0.5);
    EXPECT_EQ(reader.ReadString(), CEString("ab"));
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(reader.BytesRead(), 36);
}

TEST(SCFile, BytesWordsAndStrings) {
    CEString greek;
    greek.push_back(0x03B1);
    greek.push_back(0x1F600); // outside the 16-bit range
    Bytes bytes = Serialize([&](SCWriteFile& f) {
        // Where char is signed this is -2; reading it back must give 0xFE, not a sign-extended
        // value.
        f.WriteByte('\xFE');
        f.WriteWord(0xBEEF);
        f.WriteString(CEString());
        f.WriteString(greek);
    });
    // No padding: an empty string is its 4-byte length alone, and the character beyond 16 bits
    // takes one 4-byte unit like the other.
    EXPECT_EQ(bytes.size(), 12u + 1 + 2 + 4 + 4 + 8);
    SCMemReadFile reader(bytes.data(), nullptr);
    EXPECT_EQ(reader.ReadByte(), 0xFEu);
    EXPECT_EQ(reader.ReadWord(), 0xBEEF);
    EXPECT_EQ(reader.ReadString(), CEString());
    EXPECT_EQ(reader.ReadString(), greek);
    EXPECT_FALSE(reader.Failed());
}

TEST(SCFile, SharedObjectsAreWrittenOnceAndReadBackShared) {
    Node leaf;
    leaf.value = 42;
    Node root;
    root.value = 1;
    root.left = &leaf;
    root.right = &leaf;
    std::vector<Node*> graph = {&root, &leaf};
    auto write = [&](SCWriteFile& f) { f.WriteObject(&root); };
    Bytes bytes = Serialize(write, graph);
    // root: index 1, code, value, left = new index 2 (code, value, nulls), right = index 2 only.
    EXPECT_EQ(bytes, Cat({Header(12 + 4 * 9, 3), Le32(1), Le32(7), Le32(1), Le32(2), Le32(7), Le32(42), Le32(0),
                          Le32(0), Le32(2)}));

    NodeFactory factory;
    SCMemReadFile reader(bytes.data(), &factory);
    auto* copy = static_cast<Node*>(reader.ReadObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(reader.Failed());
    EXPECT_EQ(factory.made.size(), 2u);
    EXPECT_EQ(copy->value, 1);
    ASSERT_NE(copy->left, nullptr);
    EXPECT_EQ(copy->left, copy->right);
    EXPECT_EQ(copy->left->value, 42);
    EXPECT_EQ(copy->left->left, nullptr);

    // Each pass starts from cleared indices, so a second serialisation is identical.
    EXPECT_EQ(Serialize(write, graph), bytes);
}

TEST(SCFile, ReferenceToAnObjectStillBeingReadResolvesToIt) {
    Node loop;
    loop.value = 5;
    // The node points at itself, so the reader has to enter a new object in its table before
    // reading its fields, or the inner index would find nothing.
    loop.left = &loop;
    Bytes bytes = Serialize([&](SCWriteFile& f) { f.WriteObject(&loop); }, {&loop});
    NodeFactory factory;
    SCMemReadFile reader(bytes.data(), &factory);
    auto* copy = static_cast<Node*>(reader.ReadObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->left, copy);
    EXPECT_EQ(copy->right, nullptr);
}

TEST(SCFile, WriterCountsThenRealizesOnce) {
    SCMemWriteFile file;
    file.WriteInt(3);
    // The count leaves out the header: 4 here, 12 written after Realize, 16 once the int is really
    // stored.
    EXPECT_EQ(file.FileSize(), 4);
    EXPECT_FALSE(file.IsRealized());
    EXPECT_EQ(file.BufferObject(), nullptr);
    file.Realize();
    SCBufObject* first = file.BufferObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(file.BytesWritten(), 12);
    file.Realize(); // a second Realize changes nothing
    EXPECT_EQ(file.BufferObject(), first);
    EXPECT_EQ(file.BytesWritten(), 12);
    file.WriteInt(3);
    EXPECT_EQ(file.BytesWritten(), 16);
    EXPECT_FALSE(file.Failed());
    // Writing more than was counted is dropped, not written past the buffer.
    file.WriteInt(4);
    EXPECT_TRUE(file.Failed());
    EXPECT_EQ(file.BytesWritten(), 16);
}

TEST(SCFile, BufferOutlivesTheWriterAndCopiesOnRequest) {
    PRefCountObject held;
    {
        SCMemWriteFile file;
        file.WriteInt(9);
        file.Realize();
        file.WriteInt(9);
        // The handle keeps the buffer alive after file is destroyed at the end of the block.
        held = file.Buffer();
    }
    SCBuf a(held), b(held);
    ASSERT_NE(a.Buffer(), nullptr);
    EXPECT_EQ(a.Buffer(), b.Buffer());
    // a, b and held share one buffer; this gives b its own copy, so the change to b below cannot
    // reach a.
    b.OwnsContents();
    ASSERT_NE(b.Buffer(), a.Buffer());
    EXPECT_EQ(b.Buffer()->m_size, 16);
    EXPECT_EQ(std::memcmp(a.Buffer()->m_data, b.Buffer()->m_data, 16), 0);
    b.Buffer()->m_data[12] = 0;
    EXPECT_EQ(a.Buffer()->m_data[12], 9);
    SCBuf empty;
    empty.OwnsContents();
    EXPECT_EQ(empty.Buffer(), nullptr);
}

// A reader given a damaged or foreign buffer fails cleanly: it never reads
// outside the buffer or its table and delivers zeros, empty text and nulls.
TEST(SCFile, MalformedBuffersFailCleanly) {
    Node leaf;
    leaf.value = 3;
    // Layout: header 0 to 11, index at 12, code at 16, value at 20, children at 24 and 28, string
    // length at 32, characters from 36 to 47.
    Bytes good = Serialize(
        [&](SCWriteFile& f) {
            f.WriteObject(&leaf);
            f.WriteString(CEString("xyz"));
        },
        {&leaf});

    struct Damage {
        const char* what;
        std::function<void(Bytes&)> apply;
        // True when the damage lies behind the node, which ends at byte 32.
        bool object_survives;
    };
    // In the row with 1 << 30, that many characters of 4 bytes come to 2^32 bytes; a length check
    // done in 32 bits would see 0 and let it pass.
    const std::vector<Damage> damages = {
        {"index beyond the table", [](Bytes& b) { std::memcpy(&b[12], Le32(5).data(), 4); }, false},
        {"negative index", [](Bytes& b) { std::memcpy(&b[12], Le32(-1).data(), 4); }, false},
        {"unknown type code", [](Bytes& b) { std::memcpy(&b[16], Le32(99).data(), 4); }, false},
        {"negative string length", [](Bytes& b) { std::memcpy(&b[32], Le32(-4).data(), 4); }, true},
        {"string longer than the buffer", [](Bytes& b) { std::memcpy(&b[32], Le32(1 << 30).data(), 4); }, true},
        {"header shorter than the data",
         [](Bytes& b) {
             // Byte 34 cuts into the string length, so the node reads whole and the string fails.
             int64_t t = 34;
             std::memcpy(&b[0], &t, 8);
         },
         true},
        {"header shorter than itself",
         [](Bytes& b) {
             int64_t t = 4;
             std::memcpy(&b[0], &t, 8);
         },
         false},
        {"huge table size", [](Bytes& b) { std::memcpy(&b[8], Le32(0x7FFFFFFF).data(), 4); }, false},
    };
    for (auto const& d : damages) {
        Bytes bytes = good;
        d.apply(bytes);
        NodeFactory factory;
        SCMemReadFile reader(bytes.data(), static_cast<int64_t>(bytes.size()), &factory);
        auto* node = static_cast<Node*>(reader.ReadObject());
        EXPECT_EQ(node != nullptr, d.object_survives) << d.what;
        EXPECT_EQ(reader.ReadString(), CEString()) << d.what;
        // Failure sticks: the reads after it deliver zeros even where bytes are left.
        EXPECT_TRUE(reader.Failed()) << d.what;
        EXPECT_EQ(reader.ReadInt(), 0) << d.what;
        EXPECT_EQ(reader.ReadDouble(), 0.0) << d.what;
    }

    // A truncated copy read with its true length stops at the cut.
    Bytes cut(good.begin(), good.begin() + 30);
    NodeFactory factory;
    SCMemReadFile reader(cut.data(), static_cast<int64_t>(cut.size()), &factory);
    reader.ReadObject();
    EXPECT_TRUE(reader.Failed());

    // Too short for a header at all.
    SCMemReadFile tiny(good.data(), 5, &factory);
    EXPECT_TRUE(tiny.Failed());
    EXPECT_EQ(tiny.ReadInt(), 0);
}

// Read depth is counted per stream and per kind of nested record, and comes
// back down as the guards go.
TEST(SCFile, ReadDepthIsCountedPerStreamAndPerNesting) {
    Bytes bytes = Serialize([](SCWriteFile& f) { f.WriteInt(1); });
    SCMemReadFile a(bytes.data(), static_cast<int64_t>(bytes.size()), nullptr);
    SCMemReadFile b(bytes.data(), static_cast<int64_t>(bytes.size()), nullptr);
    {
        std::vector<std::unique_ptr<SCReadDepthGuard>> levels;
        for (int i = 0; i < SCReadDepthGuard::kMaxReadDepth; ++i) {
            levels.push_back(std::make_unique<SCReadDepthGuard>(a, SCReadFile::nesting_name));
            ASSERT_TRUE(levels.back()->Entered()) << i;
        }
        SCReadDepthGuard too_deep(a, SCReadFile::nesting_name);
        EXPECT_FALSE(too_deep.Entered());
        // Another kind of record or another stream has its own count, so both enter although names
        // on a are full.
        EXPECT_TRUE(SCReadDepthGuard(a, SCReadFile::nesting_function).Entered());
        EXPECT_TRUE(SCReadDepthGuard(b, SCReadFile::nesting_name).Entered());
    }
    // The guard itself never fails the stream: its reader decides.
    EXPECT_FALSE(a.Failed());
    EXPECT_TRUE(SCReadDepthGuard(a, SCReadFile::nesting_name).Entered());
}

TEST(SCFile, FactoryReadsTheCodeFirst) {
    Bytes bytes = Serialize([](SCWriteFile& f) { f.WriteInt(Node::kCode); });
    NodeFactory factory;
    SCMemReadFile reader(bytes.data(), &factory);
    // CreateObject takes the int off the stream and passes it to CreateObjectOfType; the base
    // class makes nothing for it.
    EXPECT_NE(factory.CreateObject(reader), nullptr);
    SCObjectFactory base;
    EXPECT_EQ(base.CreateObjectOfType(Node::kCode), nullptr);
}

} // namespace
