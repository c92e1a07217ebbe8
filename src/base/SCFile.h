#pragma once

// Byte-stream serialisation. A graph of shared objects is written twice: a
// counting pass sizes the buffer, then the same writes fill it. An object met
// a second time is written as its index only, so reading back rebuilds the
// same sharing.
//
// Buffer layout: 8-byte total length (header included), 4-byte table size
// (objects indexed plus one), then the values in write order. Native byte
// order (little-endian on the supported platform).

#include <cstdint>

#include "base/RefCountObject.h"

class CEString;
class SCWriteFile;
class SCReadFile;

// Base of every object written by reference. m_index is the object's index in
// the write pass under way; 0 means not yet written in this pass.
class SCSequenceableObject {
public:
    SCSequenceableObject() = default;
    SCSequenceableObject(SCSequenceableObject const&) : m_index(0) {}
    SCSequenceableObject& operator=(SCSequenceableObject const&) { return *this; }
    virtual ~SCSequenceableObject() = default;
    virtual void Write(SCWriteFile&) {}
    virtual void Read(SCReadFile&) {}

    // The object's index in the stream being written or read: a cache of the
    // pass, so it may change on an object that is otherwise constant.
    mutable int32_t m_index = 0;
};

// On its own a writer only counts the bytes offered to it.
class SCWriteFile {
public:
    SCWriteFile() = default;
    SCWriteFile(SCWriteFile const&) = delete;
    SCWriteFile& operator=(SCWriteFile const&) = delete;
    virtual ~SCWriteFile() = default;

    virtual int WriteData(void const* data, int n);
    virtual int WriteBytes(void const* data, int n);
    virtual void WriteByte(char c);
    virtual void Realize();
    virtual int64_t FileSize() const { return m_size; }

    void WriteWord(unsigned short w);
    void WriteInt(int i);
    void WriteDouble(double d);
    void WriteString(CEString const& s);
    // 0 for null, the earlier index for an object already written in this
    // pass, else a new index followed by the object's own Write.
    void WriteObject(SCSequenceableObject* object);

    int64_t BytesWritten() const { return m_bytes_written; }
    bool IsRealized() const { return m_realized; }

protected:
    int32_t m_object_counter = 0;
    int64_t m_size = 0;
    int64_t m_bytes_written = 0;
    bool m_realized = false;
};

class SCBufObject : public RefCountObject {
public:
    explicit SCBufObject(int32_t size);
    ~SCBufObject() override;
    SCBufObject(SCBufObject const&) = delete;
    SCBufObject& operator=(SCBufObject const&) = delete;

    unsigned char* m_data = nullptr;
    int32_t m_size = 0;
};

class SCBuf {
public:
    SCBuf() = default;
    explicit SCBuf(PRefCountObject const& buffer) : m_buffer(buffer) {}
    SCBufObject* Buffer() const;
    // Replaces the held buffer by a private copy of its bytes.
    void OwnsContents();

    PRefCountObject m_buffer;
};

class SCMemWriteFile : public SCWriteFile {
public:
    SCMemWriteFile() = default;
    ~SCMemWriteFile() override = default;

    int WriteData(void const* data, int n) override;
    // Allocates the buffer at the counted size and writes the header. A
    // buffer longer than 2147483647 bytes cannot be made: the writer then
    // stays without buffer and Failed() reports it.
    void Realize() override;

    PRefCountObject const& Buffer() const { return m_buffer; }
    SCBufObject* BufferObject() const;
    // True when Realize could not allocate, or the writing pass offered more
    // bytes than the counting pass counted (the excess is dropped).
    bool Failed() const { return m_failed; }

    PRefCountObject m_buffer;

private:
    unsigned char* m_cursor = nullptr;
    unsigned char* m_end = nullptr;
    bool m_failed = false;
};

class SCObjectFactory;

// On its own a reader reads nothing. Readers never go outside their buffer or
// their object table: a read that would, an unknown object index or type code,
// a bad string length and objects nested deeper than kMaxObjectDepth put the
// reader in the failed state, after which every read delivers nothing (values
// 0, empty strings, null objects). A reference to an object still reading its
// fields resolves to it; readers of acyclic graphs refuse it (IsBeingRead).
class SCReadFile {
public:
    SCReadFile() = default;
    SCReadFile(SCReadFile const&) = delete;
    SCReadFile& operator=(SCReadFile const&) = delete;
    virtual ~SCReadFile();

    // 0 on success, -1 when the bytes are not there.
    virtual int ReadData(void* data, int n);
    virtual int ReadBytes(void* data, int n);
    virtual unsigned ReadByte();
    virtual SCSequenceableObject* ReadObject();

    unsigned short ReadWord();
    int ReadInt();
    double ReadDouble();
    CEString ReadString();

    bool Failed() const { return m_failed; }
    int64_t BytesRead() const { return m_bytes_read; }
    // True while object, returned by ReadObject, is still reading its own
    // fields: a reference to it from there closes a cycle.
    bool IsBeingRead(SCSequenceableObject const* object) const;

    // Marks the stream unreadable from here on; object readers call it on
    // contents no writer produces.
    void Fail() { m_failed = true; }

    // Records that nest records of their own kind, each counting its nesting
    // depth separately (SCReadDepthGuard).
    enum Nesting : int { nesting_name, nesting_function, nesting_object, nesting_kinds };

    // Deepest nesting of objects read by reference (an expression tree's
    // depth, intermediate-variable definitions included): above the deepest
    // tree the expression parser builds, and small enough that every
    // recursive walk of a tree that was read stays inside the stack.
    static constexpr int32_t kMaxObjectDepth = 2048;

protected:
    // Bytes still readable; readers without a bound answer a large number.
    virtual int64_t Remaining() const { return INT64_MAX; }

    SCSequenceableObject** m_objects = nullptr;
    // Per index: the object is still reading its own fields.
    bool* m_reading = nullptr;
    int32_t m_object_count = 0;
    SCObjectFactory* m_factory = nullptr;
    int64_t m_bytes_read = 0;
    bool m_failed = false;

private:
    friend class SCReadDepthGuard;
    int32_t m_depth[nesting_kinds] = {};
};

// One level of a nested record being read, counted on the stream while the
// guard lives. No writer nests names or functions deeper than kMaxReadDepth,
// nor objects deeper than SCReadFile::kMaxObjectDepth: beyond that Entered()
// is false and the reader must stop, so that a damaged stream cannot exhaust
// the stack.
class SCReadDepthGuard {
public:
    static constexpr int32_t kMaxReadDepth = 256;

    SCReadDepthGuard(SCReadFile& file, SCReadFile::Nesting nesting)
        : m_depth(file.m_depth[nesting]),
          m_limit(nesting == SCReadFile::nesting_object ? SCReadFile::kMaxObjectDepth : kMaxReadDepth) {
        ++m_depth;
    }
    ~SCReadDepthGuard() { --m_depth; }
    SCReadDepthGuard(SCReadDepthGuard const&) = delete;
    SCReadDepthGuard& operator=(SCReadDepthGuard const&) = delete;

    bool Entered() const { return m_depth <= m_limit; }

private:
    int32_t& m_depth;
    int32_t m_limit;
};

class SCMemReadFile : public SCReadFile {
public:
    // Reads a buffer written by SCMemWriteFile; its length is taken from the
    // buffer's own header.
    SCMemReadFile(unsigned char const* data, SCObjectFactory* factory);
    // The same, never reading beyond size bytes whatever the header says.
    SCMemReadFile(unsigned char const* data, int64_t size, SCObjectFactory* factory);
    ~SCMemReadFile() override = default;

    int ReadData(void* data, int n) override;

protected:
    int64_t Remaining() const override { return m_end - m_cursor; }

private:
    void Open(int64_t available);

    unsigned char const* m_start = nullptr;
    unsigned char const* m_cursor = nullptr;
    unsigned char const* m_end = nullptr;
};

// Recreates objects from their type codes.
class SCObjectFactory {
public:
    virtual SCSequenceableObject* CreateObject(SCReadFile& stream);
    virtual SCSequenceableObject* CreateObjectOfType(int code);
    virtual ~SCObjectFactory() = default;
};
