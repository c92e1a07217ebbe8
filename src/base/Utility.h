#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "base/CEString.h"

// Code of a geometric kind (the type code of a graph object).
using geometry_type = std::int32_t;

// Lets the allocator keep large blocks: printed formulas and the result text are built and
// dropped repeatedly, and returning them to the system each time costs a page fault per page.
void KeepLargeAllocations();

std::string toUTF8(const std::wstring& text);
// Writes toUTF8 of text to the stream a piece at a time, never holding the whole UTF-8 copy.
void writeUTF8(std::ostream& out, const std::wstring& text);
std::string expressionToUTF8(const std::wstring& text);
// The next three append to UTF-8 text and answer false when a character of the text had no
// UTF-8 form (a surrogate, or past U+10FFFF) and was written as U+FFFD.
bool appendUTF8(std::string& out, const std::wstring& text);
// The length of jsonEscape of text in UTF-8.
std::size_t jsonEscapedUTF8Size(const std::wstring& text);
// Appends jsonEscape of text to out, in UTF-8.
bool appendJsonEscapedUTF8(std::string& out, const std::wstring& text);
// Appends quoteField of key and value to out, in UTF-8.
bool appendQuoteFieldUTF8(std::string& out, const CEString& key, const CEString& value);
// Appends the jsonEscape of UTF-8 text to out: the UTF-8 of jsonEscape of its characters.
void appendJsonEscapedBytes(std::string& out, const std::string& utf8);

CEString implode(const std::vector<CEString>& items, const CEString& separator);
CEString implode(const CEStringList& items, const CEString& separator);

CEString GetTypeString(geometry_type type);

CEString jsonEscape(const CEString& text);
// Appends jsonEscape of text to out.
void appendJsonEscaped(CEString& out, const CEString& text);
// "  \"key\": \"value\"" with the value escaped; the key is written as it stands.
CEString quoteField(const CEString& key, const CEString& value);
// "  \"key\": value".
CEString intField(const CEString& key, std::int32_t value);
CEString xmlEscape(const CEString& text);
// Text for HTML element content or a quoted attribute: & < > " ' become entity references.
CEString htmlEscape(const CEString& text);
// The body of a JavaScript (or TypeScript) string literal in either quote, safe inside a
// <script> element: backslash, both quotes, line ends, U+2028/U+2029 and other controls are
// escaped, and < is written \u003c so that "</script>" cannot close the element.
CEString scriptStringEscape(const CEString& text);

// Object-name formats of the input language.
bool CFIsUppercaseLetter(wchar_t c);
bool CFIsAllowedTrailingChar(wchar_t c);
bool CFIsValidPointNameFormat(const CEString& text);
bool CFIsValidSegmentNameFormat(const CEString& text, CEString& first, CEString& second);
void splitPointName(const CEString& name, CEString& letters, int& number);
CEString CFnormalizeSegmentName(const CEString& text);
bool CFIsValidCircleNameFormat(const CEString& text);
