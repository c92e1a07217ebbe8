/*
 * Serialises graphs of shared objects into one memory buffer and rebuilds them from it. Until
 * Realize a writer only adds up sizes; Realize then allocates the buffer and writes the header,
 * and repeating the same writes fills it. Typed writes go through WriteBytes, which either counts
 * or hands the bytes to WriteData; typed reads go through ReadData, which moves a bounded cursor.
 * The writer numbers objects from 1 in the order first met, and the reader uses those numbers as
 * slots in its object table. A reader's failure lasts, so callers can check Failed() once after a
 * group of reads.
 */
#include "base/SCFile.h"

#include <cstring>
#include <vector>

#include "base/CEString.h"
#include "base/Downcast.h"

// ---- SCWriteFile ------------------------------------------------------------------

int SCWriteFile::WriteData(void const*, int n) { return n; }

int SCWriteFile::WriteBytes(void const* data, int n) {
    if (m_realized) return WriteData(data, n);
    m_size += n;
    return n;
}

void SCWriteFile::WriteByte(char c) { WriteBytes(&c, 1); }

void SCWriteFile::WriteWord(unsigned short w) { WriteBytes(&w, 2); }

void SCWriteFile::WriteInt(int i) {
    int32_t v = i;
    WriteBytes(&v, 4);
}

void SCWriteFile::WriteDouble(double d) { WriteBytes(&d, 8); }

void SCWriteFile::WriteString(CEString const& s) {
    static_assert(sizeof(wchar_t) == 4, "strings are written as 32-bit characters");
    int n = static_cast<int>(s.size());
    WriteInt(n);
    if (n > 0) WriteBytes(s.data(), n * 4);
}

void SCWriteFile::WriteObject(SCSequenceableObject* object) {
    if (object == nullptr) {
        WriteInt(0);
        return;
    }
    if (object->m_index != 0) {
        WriteInt(object->m_index);
        return;
    }
    // Numbered before its fields are written, so a reference back to it from within them becomes a
    // plain index and the recursion ends. If A holds B twice, the stream has 1, A's fields up to
    // B, 2, B's fields, then 2 alone.
    object->m_index = ++m_object_counter;
    WriteInt(object->m_index);
    object->Write(*this);
}

// Numbering restarts for the second pass, but the m_index marks on the objects are not touched
// here. They must be 0 again before the writes are repeated, or WriteObject emits bare indices
// without fields.
void SCWriteFile::Realize() {
    if (m_realized) return;
    m_realized = true;
    m_bytes_written = 0;
    m_object_counter = 0;
}

// ---- buffers ------------------------------------------------------------------------

SCBufObject::SCBufObject(int32_t size) : m_data(new unsigned char[size > 0 ? size : 0]()), m_size(size) {}

SCBufObject::~SCBufObject() { delete[] m_data; }

SCBufObject* SCBuf::Buffer() const { return As<SCBufObject>(m_buffer.GetObject()); }

void SCBuf::OwnsContents() {
    SCBufObject* old = Buffer();
    if (old == nullptr || old->m_data == nullptr || old->m_size <= 0) return;
    auto* copy = new SCBufObject(old->m_size);
    std::memcpy(copy->m_data, old->m_data, static_cast<size_t>(old->m_size));
    // This assignment may delete the old buffer, so the bytes are copied before it and old must
    // not be used after it.
    m_buffer = PRefCountObject(copy);
}

// ---- SCMemWriteFile -----------------------------------------------------------------

SCBufObject* SCMemWriteFile::BufferObject() const { return As<SCBufObject>(m_buffer.GetObject()); }

int SCMemWriteFile::WriteData(void const* data, int n) {
    if (n <= 0) return n;
    // A write that does not fit is dropped whole and the cursor stays where it was.
    if (m_cursor == nullptr || m_end - m_cursor < n) {
        m_failed = true;
        return 0;
    }
    std::memcpy(m_cursor, data, static_cast<size_t>(n));
    m_cursor += n;
    m_bytes_written += n;
    return n;
}

void SCMemWriteFile::Realize() {
    if (m_realized) return;
    // The 12 bytes are the length and the table size. Both figures are taken before the base
    // Realize sets the counter to 0. An int and the text "ab" count 4 + 4 + 8 = 16, so total is
    // 28.
    int64_t total = m_size + 12;
    int32_t table_size = m_object_counter + 1;
    SCWriteFile::Realize();
    if (total > INT32_MAX) {
        // Without a buffer every write of the second pass is dropped.
        m_failed = true;
        return;
    }
    auto* buffer = new SCBufObject(static_cast<int32_t>(total));
    m_buffer = PRefCountObject(buffer);
    m_cursor = buffer->m_data;
    m_end = buffer->m_data + total;
    std::memcpy(m_cursor, &total, 8);
    m_cursor += 8;
    m_bytes_written += 8;
    WriteInt(table_size);
}

// ---- SCReadFile -------------------------------------------------------------------

SCReadFile::~SCReadFile() {
    // Only the arrays are freed; the objects created by ReadObject outlive the reader.
    delete[] m_objects;
    delete[] m_reading;
}

int SCReadFile::ReadData(void*, int) { return 0; }

int SCReadFile::ReadBytes(void* data, int n) { return ReadData(data, n); }

unsigned SCReadFile::ReadByte() {
    // A failed read leaves its target untouched, so this starting zero is what the caller then
    // gets. The other typed reads rely on the same.
    unsigned char c = 0;
    ReadBytes(&c, 1);
    return c;
}

unsigned short SCReadFile::ReadWord() {
    unsigned short w = 0;
    ReadBytes(&w, 2);
    return w;
}

int SCReadFile::ReadInt() {
    int32_t i = 0;
    ReadBytes(&i, 4);
    return i;
}

double SCReadFile::ReadDouble() {
    double d = 0;
    ReadBytes(&d, 8);
    return d;
}

CEString SCReadFile::ReadString() {
    int n = ReadInt();
    // Checked before allocating, so a damaged length cannot request more than the remaining bytes
    // could fill: with 20 bytes left, 5 characters pass and 6 fail.
    if (n < 0 || n > Remaining() / 4) {
        Fail();
        return CEString();
    }
    if (n == 0 || m_failed) return CEString();
    std::vector<wchar_t> chars(static_cast<size_t>(n) + 1, L'\0');
    ReadBytes(chars.data(), n * 4);
    // Up to the first zero character, as a terminated text.
    return CEString(std::wstring(chars.data()));
}

SCSequenceableObject* SCReadFile::ReadObject() {
    int index = ReadInt();
    if (index == 0 || m_failed) return nullptr;
    if (index < 0 || index >= m_object_count || m_objects == nullptr || m_reading == nullptr) {
        Fail();
        return nullptr;
    }
    if (m_objects[index] != nullptr) return m_objects[index];
    // Only the first occurrence of an object nests; a repeated reference has returned above and
    // costs no depth.
    SCReadDepthGuard guard(*this, nesting_object);
    if (!guard.Entered()) {
        Fail();
        return nullptr;
    }
    SCSequenceableObject* object = m_factory != nullptr ? m_factory->CreateObject(*this) : nullptr;
    m_objects[index] = object;
    if (object == nullptr) {
        // The object's fields cannot be skipped: nothing after them is readable.
        Fail();
        return nullptr;
    }
    // Set before the object reads itself, so a reference back to it resolves;
    // the index on the object answers IsBeingRead while it reads.
    m_reading[index] = true;
    object->m_index = index;
    object->Read(*this);
    object->m_index = 0;
    m_reading[index] = false;
    // If the fields failed to read, the partly filled object is still returned, so a non-null
    // result alone does not prove success.
    return object;
}

bool SCReadFile::IsBeingRead(SCSequenceableObject const* object) const {
    if (object == nullptr || m_reading == nullptr) return false;
    const int32_t index = object->m_index;
    // Comparing the table entry as well rejects an object whose m_index was set by some other
    // stream.
    return index > 0 && index < m_object_count && m_objects[index] == object && m_reading[index];
}

// ---- SCMemReadFile ----------------------------------------------------------------

SCMemReadFile::SCMemReadFile(unsigned char const* data, SCObjectFactory* factory)
    : m_start(data), m_cursor(data), m_end(data) {
    m_factory = factory;
    Open(INT64_MAX);
}

SCMemReadFile::SCMemReadFile(unsigned char const* data, int64_t size, SCObjectFactory* factory)
    : m_start(data), m_cursor(data), m_end(data) {
    m_factory = factory;
    Open(size);
}

void SCMemReadFile::Open(int64_t available) {
    if (m_start == nullptr || available < 12) {
        Fail();
        return;
    }
    int64_t total = 0;
    std::memcpy(&total, m_start, 8);
    if (total < 12) {
        Fail();
        return;
    }
    m_end = m_start + (total < available ? total : available);
    m_cursor = m_start + 8;
    m_bytes_read = 8;
    // Goes through the bounded cursor, so m_end must be set first. Slot 0 stands for null, hence
    // the extra one in the check: 8 body bytes allow at most 3 slots.
    int n = ReadInt();
    // Every indexed object costs at least its index in the body.
    if (n > Remaining() / 4 + 1) {
        Fail();
        return;
    }
    if (n > 0) {
        m_objects = new SCSequenceableObject*[n]();
        m_reading = new bool[n]();
        m_object_count = n;
    }
}

int SCMemReadFile::ReadData(void* data, int n) {
    if (n <= 0) return 0;
    if (m_failed || m_end - m_cursor < n) {
        Fail();
        return -1;
    }
    std::memcpy(data, m_cursor, static_cast<size_t>(n));
    m_cursor += n;
    m_bytes_read += n;
    return 0;
}

// ---- SCObjectFactory ---------------------------------------------------------------

SCSequenceableObject* SCObjectFactory::CreateObject(SCReadFile& stream) { return CreateObjectOfType(stream.ReadInt()); }

// Null makes ReadObject fail the stream. The type code is already consumed at this point, and
// ReadObject calls Read for the fields afterwards, so an override only has to construct the
// object.
SCSequenceableObject* SCObjectFactory::CreateObjectOfType(int) { return nullptr; }
