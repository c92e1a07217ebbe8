#pragma once

#include <string>

#include "base/SCList.h"

// Defined in base/CEStringRegex.h, so that this widely included header does
// not pull in <regex>.
class CEStringRegex;

static_assert(sizeof(wchar_t) == 4, "CEString holds one code point per wchar_t");

// A string of 32-bit code points. Narrow text is decoded from UTF-8 by our own
// decoder, never through the locale.
class CEString : public std::wstring {
public:
    using std::wstring::basic_string;

    CEString() = default;
    CEString(const std::wstring& text) : std::wstring(text) {}
    CEString(std::wstring&& text) noexcept : std::wstring(std::move(text)) {}
    CEString(const char* utf8);
    explicit CEString(const std::string& utf8) : CEString(utf8.c_str()) {}
    CEString(const unsigned short* units);

    static int UShortStrlen(const unsigned short* units);
    static CEString FromInt(int value);

    // A copy of the character, with the index clamped into the string; 0 when empty.
    wchar_t operator[](int index) const;

    void SetChar(int index, wchar_t c);
    void ToUpper();
    void ToLower();
    bool allDigits() const;
    int AsCharString(char* buffer, int size);
    int AsUShort(unsigned short* buffer, int size) const;
    void quickFormat(const wchar_t* format, ...);
    wchar_t Pop();
    int FindFirstCharPos(wchar_t c) const;
    int FindLastCharPos(wchar_t c) const;
    CEString Left(int n) const;
    CEString Mid(int start) const;
    bool BreakOnChar(wchar_t c, CEString& before, CEString& after);
    void Invert();
    static CEString ReplaceCharacterForWeb(wchar_t c);
    static CEString CleanForWeb(CEString& text);
    void ReduceLength(int n);
    using std::wstring::replace;
    // Rewrites every match of the pattern by the format ($1, $2, ... for the
    // groups); true when the pattern matched somewhere.
    bool replace(const CEStringRegex& pattern, const CEString& format);
};

// CEString is an ordered-map key already; this lets it key hash maps too.
template <>
struct std::hash<CEString> : std::hash<std::wstring> {};

CEString operator+(const CEString& a, const CEString& b);
bool operator==(const wchar_t* text, const CEString& s);

class CEStringListIterator;

// Owning list of heap-allocated strings.
class CEStringList : public SCList {
public:
    CEStringList() = default;
    CEStringList(const CEStringList& other);
    CEStringList& operator=(const CEStringList& other);
    ~CEStringList() override;

    bool pop(CEString& out);
    CEString* head();
    CEString* next();
    CEString* tail();
    CEString* find(const CEString& s) const;
    bool contains(const CEString& s) const;
    void remove(const CEString& s);
    void clear();
    CEStringList& operator+=(const CEStringList& other);

private:
    SCListIterator* m_cursor = nullptr;
};

class CEStringListIterator : public SCListIterator {
public:
    explicit CEStringListIterator(const CEStringList& list) : SCListIterator(list) {}
    virtual ~CEStringListIterator() = default;
    virtual CEString* Next();
    virtual CEString* Head();
};
