/*
 * Converts text between UTF-8, 16-bit units and one-code-point-per-element wide strings, and
 * supplies the string edits and the owning string list built on them. Incoming text goes through a
 * decoding constructor; AsCharString and AsUShort copy it out again into bounded buffers. Index
 * and length arguments are clamped or ignored when out of range, so callers need not check them
 * first. The list holds heap strings behind untyped links, frees them itself, and walks them
 * through one cursor that head() creates and next() advances.
 */
#include "base/CEString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cwchar>
#include <vector>

namespace {

// Stands in for each malformed piece of UTF-8, so bad input stays visible in the text instead of
// ending the decoding.
constexpr wchar_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) { return b >= 0x80 && b <= 0xBF; }

} // namespace

// Decodes up to the terminating zero; null gives an empty string. The bytes E2 82 AC start with
// value 2, become 130 after the second byte and 8364 (0x20AC) after the third.
CEString::CEString(const char* utf8) {
    if (!utf8) return;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    // The byte count is an upper bound, since every stored character uses up at least one byte;
    // the surplus is given back at the end.
    reserve(std::char_traits<char>::length(utf8));
    while (*p) {
        const unsigned char b = *p;
        if (b < 0x80) {
            push_back(static_cast<wchar_t>(b));
            ++p;
            continue;
        }
        int more;
        std::uint32_t value;
        // The least value that needs this sequence length. C0 80 decodes to 0, below 0x80, and so
        // becomes a replacement character rather than a hidden zero.
        std::uint32_t smallest;
        if (b >= 0xC0 && b <= 0xDF) {
            more = 1;
            value = b & 0x1F;
            smallest = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            value = b & 0x0F;
            smallest = 0x800;
        } else if (b >= 0xF0 && b <= 0xF7) {
            more = 3;
            value = b & 0x07;
            smallest = 0x10000;
        } else {
            push_back(kReplacement);
            ++p;
            continue;
        }
        ++p;
        bool complete = true;
        for (int k = 0; k < more; ++k) {
            // The offending byte is not consumed: C3 41 yields a replacement and then 'A'. The
            // terminating zero also fails this test, so a cut-off sequence cannot carry the
            // pointer past the end.
            if (!IsContinuation(*p)) {
                complete = false;
                break;
            }
            value = (value << 6) | (*p & 0x3F);
            ++p;
        }
        if (!complete || value < smallest || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            push_back(kReplacement);
        else push_back(static_cast<wchar_t>(value));
    }
    shrink_to_fit();
}

// Each unit becomes one character; surrogate pairs are not joined.
CEString::CEString(const unsigned short* units) {
    if (!units) return;
    const int n = UShortStrlen(units);
    reserve(static_cast<size_type>(n));
    for (int k = 0; k < n; ++k) push_back(static_cast<wchar_t>(units[k]));
}

int CEString::UShortStrlen(const unsigned short* units) {
    if (!units) return 0;
    int n = 0;
    while (units[n]) ++n;
    return n;
}

CEString CEString::FromInt(int value) { return CEString(std::to_wstring(value)); }

// With three characters, index 7 reads the last one and index -1 the first.
wchar_t CEString::operator[](int index) const {
    if (empty()) return 0;
    if (index < 0) index = 0;
    if (static_cast<size_type>(index) >= size()) index = static_cast<int>(size()) - 1;
    // The base operator must be named: an unqualified call would come back to this overload.
    return std::wstring::operator[](static_cast<size_type>(index));
}

void CEString::SetChar(int index, wchar_t c) {
    if (index >= 0 && static_cast<size_type>(index) < size())
        std::wstring::operator[](static_cast<size_type>(index)) = c;
}

// Only ASCII letters change: the "C" locale's byte-oriented case mapping.
void CEString::ToUpper() {
    for (wchar_t& c : *this) {
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
}

void CEString::ToLower() {
    for (wchar_t& c : *this) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
}

bool CEString::allDigits() const {
    if (empty()) return false;
    for (wchar_t c : *this) {
        if (c < L'0' || c > L'9') return false;
    }
    return true;
}

// Writes at most size - 1 characters plus a terminator and returns the count without it. Only the
// low byte survives, so 0x0141 comes out as 0x41.
int CEString::AsCharString(char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    int n = 0;
    const int limit = size - 1;
    for (; n < limit && static_cast<size_type>(n) < this->size(); ++n)
        buffer[n] = static_cast<char>(static_cast<unsigned char>(at(static_cast<size_type>(n)) & 0xFF));
    buffer[n] = 0;
    return n;
}

int CEString::AsUShort(unsigned short* buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    int n = 0;
    const int limit = size - 1;
    for (; n < limit && static_cast<size_type>(n) < this->size(); ++n)
        buffer[n] = static_cast<unsigned short>(at(static_cast<size_type>(n)) & 0xFFFF);
    buffer[n] = 0;
    return n;
}

void CEString::quickFormat(const wchar_t* format, ...) {
    constexpr std::size_t kLimit = 254;
    wchar_t buffer[256];
    va_list args;
    va_start(args, format);
    // The first formatting attempt uses up args, so a second copy is kept for the larger buffers.
    va_list retry;
    va_copy(retry, args);
    const int written = std::vswprintf(buffer, 255, format, args);
    va_end(args);
    if (written >= 0) {
        assign(buffer);
        va_end(retry);
        return;
    }
    // Too long for the buffer (or an encoding error): keep the first 254 characters of the
    // full text when a bounded larger buffer can hold it.
    clear();
    // Capacity grows from 1024 by fours up to 1048576. If every attempt fails, the string stays
    // empty, as cleared above.
    for (std::size_t cap = 1024; cap <= (std::size_t{1} << 20); cap *= 4) {
        std::vector<wchar_t> big(cap);
        va_list attempt;
        // Each attempt needs its own copy, leaving retry unread for the next.
        va_copy(attempt, retry);
        const int n = std::vswprintf(big.data(), cap, format, attempt);
        va_end(attempt);
        if (n >= 0) {
            assign(big.data(), std::min<std::size_t>(static_cast<std::size_t>(n), kLimit));
            break;
        }
    }
    va_end(retry);
}

wchar_t CEString::Pop() {
    if (empty()) return 0;
    const wchar_t c = back();
    pop_back();
    return c;
}

int CEString::FindFirstCharPos(wchar_t c) const {
    const size_type pos = find(c);
    return pos == npos ? -1 : static_cast<int>(pos);
}

int CEString::FindLastCharPos(wchar_t c) const {
    const size_type pos = rfind(c);
    return pos == npos ? -1 : static_cast<int>(pos);
}

CEString CEString::Left(int n) const {
    if (n <= 0) return CEString();
    return CEString(substr(0, static_cast<size_type>(n)));
}

CEString CEString::Mid(int start) const {
    if (start < 0) start = 0;
    // This test comes first because substr throws for a start beyond the end.
    if (static_cast<size_type>(start) >= size()) return CEString();
    return CEString(substr(static_cast<size_type>(start)));
}

// Splits at the first match and drops the separator: "a=b=c" at '=' gives "a" and "b=c". Without a
// match the outputs are left as they were.
bool CEString::BreakOnChar(wchar_t c, CEString& before, CEString& after) {
    const int pos = FindFirstCharPos(c);
    if (pos < 0) return false;
    // Build both before assigning, in case an output aliases this string.
    CEString head = Left(pos);
    CEString rest = Mid(pos + 1);
    before = std::move(head);
    after = std::move(rest);
    return true;
}

void CEString::Invert() { std::reverse(begin(), end()); }

CEString CEString::ReplaceCharacterForWeb(wchar_t c) {
    if (c == L'\'') return CEString(L"\\'");
    return CEString(1, c);
}

CEString CEString::CleanForWeb(CEString& text) {
    CEString out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\'') out.push_back(L'\\');
        out.push_back(c);
    }
    return out;
}

void CEString::ReduceLength(int n) {
    if (n <= 0) return;
    if (static_cast<size_type>(n) >= size()) clear();
    else resize(size() - static_cast<size_type>(n));
}

CEString operator+(const CEString& a, const CEString& b) {
    CEString out;
    out.reserve(a.size() + b.size());
    out.append(a);
    out.append(b);
    return out;
}

// A null pointer compares equal to an empty string.
bool operator==(const wchar_t* text, const CEString& s) {
    if (!text) return s.empty();
    return s.compare(text) == 0;
}

// ---- CEStringList ----

CEStringList::CEStringList(const CEStringList& other) : SCList() { *this += other; }

// The self test is essential, since clear() would destroy the source. The cursor goes first
// because it refers to links about to be removed.
CEStringList& CEStringList::operator=(const CEStringList& other) {
    if (this == &other) return *this;
    delete m_cursor;
    m_cursor = nullptr;
    clear();
    *this += other;
    return *this;
}

CEStringList::~CEStringList() {
    delete m_cursor;
    clear();
}

// The list gives up the string: its text moves into out and the emptied object is deleted. On an
// empty list, out is unchanged.
bool CEStringList::pop(CEString& out) {
    auto* s = static_cast<CEString*>(Pop());
    if (!s) return false;
    out = std::move(*s);
    delete s;
    return true;
}

// Starts a new walk and discards the previous cursor, so a list supports one head()/next() walk at
// a time; separate iterators allow more.
CEString* CEStringList::head() {
    delete m_cursor;
    m_cursor = new SCListIterator(*this);
    return next();
}

CEString* CEStringList::next() {
    if (!m_cursor || !m_cursor->m_current || !m_tail) return nullptr;
    // A fresh cursor sits on the tail, so its first step lands on the first string.
    return static_cast<CEString*>(m_cursor->Next());
}

CEString* CEStringList::tail() { return static_cast<CEString*>(Tail()); }

// The links form a ring with the tail pointing at the first, so the walk ends after comparing the
// tail. The returned string still belongs to the list.
CEString* CEStringList::find(const CEString& s) const {
    if (!m_tail) return nullptr;
    slink* at = m_tail->m_next;
    while (true) {
        auto* item = static_cast<CEString*>(at->m_item);
        if (static_cast<const std::wstring&>(*item) == static_cast<const std::wstring&>(s)) return item;
        if (at == m_tail) return nullptr;
        at = at->m_next;
    }
}

bool CEStringList::contains(const CEString& s) const { return find(s) != nullptr; }

// Takes out the first match only; later duplicates stay. The link goes before the string it points
// to is deleted.
void CEStringList::remove(const CEString& s) {
    CEString* item = find(s);
    if (!item) return;
    Remove(item);
    delete item;
}

void CEStringList::clear() {
    while (void* item = Get()) delete static_cast<CEString*>(item);
}

CEStringList& CEStringList::operator+=(const CEStringList& other) {
    // Count first so that appending a list to itself terminates.
    const int n = other.Count();
    // Starts at the first link. Each string is copied, so the two lists never own the same object.
    slink* at = other.m_tail ? other.m_tail->m_next : nullptr;
    for (int k = 0; k < n; ++k) {
        Append(new CEString(*static_cast<CEString*>(at->m_item)));
        at = at->m_next;
    }
    return *this;
}

CEString* CEStringListIterator::Next() { return static_cast<CEString*>(SCListIterator::Next()); }

CEString* CEStringListIterator::Head() { return static_cast<CEString*>(SCListIterator::Head()); }
