#include "base/Utility.h"

#include <malloc.h>

#include <cstdint>
#include <ostream>

namespace {

// False when the character has no UTF-8 form and was written as U+FFFD.
bool AppendUTF8(std::string& out, std::uint32_t cp) {
    // Surrogates and values beyond U+10FFFF have no UTF-8 form: write U+FFFD so that the
    // output stays valid UTF-8.
    const bool encodable = !((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF);
    if (!encodable) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return encodable;
}

// The JSON escape of one character, or null when it stands for itself.
const char* JsonEscapeOf(std::uint32_t c) {
    switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case 0x08: return "\\b";
    case 0x09: return "\\t";
    case 0x0A: return "\\n";
    case 0x0C: return "\\f";
    case 0x0D: return "\\r";
    default: return c < 0x20 ? "?" : nullptr;
    }
}

const char* const kGreekNames[25] = {
    "Alpha", "Beta",   "Gamma",   "Delta", "Epsilon", "Zeta",    "Eta",   "Theta", "Iota",
    "Kappa", "Lambda", "Mu",      "Nu",    "Xi",      "Omicron", "Pi",    "Rho",   nullptr /* U+03A2 */,
    "Sigma", "Tau",    "Upsilon", "Phi",   "Chi",     "Psi",     "Omega",
};

// ASCII spelling of a Greek or letter-like character, or null to copy it.
std::string GreekName(wchar_t c) {
    if (c >= 0x391 && c <= 0x3A9) {
        const char* name = kGreekNames[c - 0x391];
        return name ? std::string(name) : std::string();
    }
    if (c >= 0x3B1 && c <= 0x3C9) {
        const char* name = kGreekNames[c - 0x3B1];
        if (!name) name = "Sigma"; // final sigma U+03C2
        std::string lower(name);
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        return lower;
    }
    switch (c) {
    case 0x3D1: return "theta";
    case 0x3D2: return "Upsilon";
    case 0x3D5: return "phi";
    case 0x3D6: return "pi";
    case 0x3F0: return "kappa";
    case 0x3F1: return "rho";
    case 0x3F5: return "epsilon";
    case 0xB5: return "mu";
    case 0x2126: return "Omega";
    default: return std::string();
    }
}

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

} // namespace

std::string toUTF8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) AppendUTF8(out, static_cast<std::uint32_t>(c));
    return out;
}

void writeUTF8(std::ostream& out, const std::wstring& text) {
    constexpr std::size_t kPiece = std::size_t{1} << 16;
    std::string piece;
    piece.reserve(kPiece + 4);
    for (wchar_t c : text) {
        AppendUTF8(piece, static_cast<std::uint32_t>(c));
        if (piece.size() >= kPiece) {
            out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            piece.clear();
        }
    }
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
}

bool appendUTF8(std::string& out, const std::wstring& text) {
    bool encodable = true;
    for (wchar_t c : text) encodable = AppendUTF8(out, static_cast<std::uint32_t>(c)) && encodable;
    return encodable;
}

std::size_t jsonEscapedUTF8Size(const std::wstring& text) {
    std::size_t size = 0;
    for (wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if (const char* escape = JsonEscapeOf(code)) size += std::char_traits<char>::length(escape);
        // A character without a UTF-8 form is written as U+FFFD, in three bytes.
        else size += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 || code > 0x10FFFF ? 3 : 4;
    }
    return size;
}

bool appendJsonEscapedUTF8(std::string& out, const std::wstring& text) {
    // Sized first: a notation of tens of megabytes is not grown by doubling.
    const std::size_t size = out.size() + jsonEscapedUTF8Size(text);
    if (size > out.capacity()) out.reserve(size);
    bool encodable = true;
    for (wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if (const char* escape = JsonEscapeOf(code)) out += escape;
        else encodable = AppendUTF8(out, code) && encodable;
    }
    return encodable;
}

void appendJsonEscapedBytes(std::string& out, const std::string& utf8) {
    out.reserve(out.size() + utf8.size() + 8);
    // A byte of a multi-byte sequence is 0x80 or above and stands for itself.
    for (char c : utf8) {
        if (const char* escape = JsonEscapeOf(static_cast<unsigned char>(c))) out += escape;
        else out.push_back(c);
    }
}

bool appendQuoteFieldUTF8(std::string& out, const CEString& key, const CEString& value) {
    const std::size_t size = out.size() + 4 * key.size() + jsonEscapedUTF8Size(value) + 7;
    if (size > out.capacity()) out.reserve(size);
    out += "  \"";
    bool encodable = appendUTF8(out, key);
    out += "\": \"";
    encodable = appendJsonEscapedUTF8(out, value) && encodable;
    out += "\"";
    return encodable;
}

std::string expressionToUTF8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        const std::string name = GreekName(c);
        if (!name.empty()) out += name;
        else AppendUTF8(out, static_cast<std::uint32_t>(c));
    }
    return out;
}

CEString implode(const std::vector<CEString>& items, const CEString& separator) {
    CEString out;
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k) out += separator;
        out += items[k];
    }
    return out;
}

CEString implode(const CEStringList& items, const CEString& separator) {
    CEString out;
    slink* at = items.FirstLink();
    for (int k = 0; k < items.Count(); ++k, at = at->m_next) {
        if (k) out += separator;
        out += *static_cast<CEString*>(at->m_item);
    }
    return out;
}

CEString GetTypeString(geometry_type type) {
    switch (type) {
    case 0: return CEString(L"Unused Symbol");
    case 6: return CEString(L"Circle");
    case 7: return CEString(L"Point");
    case 8: return CEString(L"Line");
    case 12: return CEString(L"Segment");
    case 15: return CEString(L"Vector");
    case 19: return CEString(L"Function");
    case 20: return CEString(L"Polar Function");
    case 23: return CEString(L"Locus");
    case 24: return CEString(L"Envelope");
    case 25: return CEString(L"Circle Envelope");
    case 26: return CEString(L"Parametric Curve");
    case 28: return CEString(L"Central Conic");
    case 29: return CEString(L"Parabola");
    case 32: return CEString(L"Translation Transform");
    case 33: return CEString(L"Reflection Transform");
    case 34: return CEString(L"Rotation Transform");
    case 35: return CEString(L"Dilation Transform");
    case 42: return CEString(L"Constraint");
    case 85: return CEString(L"Variable");
    default: return CEString(L"Unknown Type");
    }
}

CEString jsonEscape(const CEString& text) {
    CEString out;
    appendJsonEscaped(out, text);
    return out;
}

void appendJsonEscaped(CEString& out, const CEString& text) {
    out.reserve(out.size() + text.size() + 8);
    for (wchar_t c : text) {
        switch (c) {
        case L'"': out += L"\\\""; break;
        case L'\\': out += L"\\\\"; break;
        case 0x08: out += L"\\b"; break;
        case 0x09: out += L"\\t"; break;
        case 0x0A: out += L"\\n"; break;
        case 0x0C: out += L"\\f"; break;
        case 0x0D: out += L"\\r"; break;
        default:
            if (static_cast<std::uint32_t>(c) < 0x20) out.push_back(L'?');
            else out.push_back(c);
        }
    }
}

// The members hold whole documents: the value is escaped straight into the field.
CEString quoteField(const CEString& key, const CEString& value) {
    CEString out;
    out.reserve(key.size() + value.size() + value.size() / 8 + 16);
    out += L"  \"";
    out += key;
    out += L"\": \"";
    appendJsonEscaped(out, value);
    out += L"\"";
    return out;
}

CEString intField(const CEString& key, std::int32_t value) {
    CEString out(L"  \"");
    out += key;
    out += L"\": ";
    out += CEString::FromInt(value);
    return out;
}

namespace {

// The five markup characters as references; controls below U+0020 become a blank when asked
// (attribute values of the model document), else stay as they are.
CEString MarkupEscape(const CEString& text, const wchar_t* apostrophe, bool blank_controls) {
    CEString out;
    out.reserve(text.size() + 8);
    for (wchar_t c : text) {
        switch (c) {
        case L'"': out += L"&quot;"; break;
        case L'&': out += L"&amp;"; break;
        case L'\'': out += apostrophe; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        default:
            if (blank_controls && static_cast<std::uint32_t>(c) < 0x20) out.push_back(L' ');
            else out.push_back(c);
        }
    }
    return out;
}

} // namespace

CEString xmlEscape(const CEString& text) { return MarkupEscape(text, L"&apos;", true); }

CEString htmlEscape(const CEString& text) { return MarkupEscape(text, L"&#39;", false); }

CEString scriptStringEscape(const CEString& text) {
    static const wchar_t kHex[] = L"0123456789abcdef";
    CEString out;
    out.reserve(text.size() + 8);
    for (wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L'"': out += L"\\\""; break;
        case L'\'': out += L"\\'"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L'\t': out += L"\\t"; break;
        default:
            if (code < 0x20 || code == 0x2028 || code == 0x2029 || c == L'<' || c == L'>' || code == 0x7F) {
                out += L"\\u";
                for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(code >> shift) & 0xF]);
            } else {
                out.push_back(c);
            }
        }
    }
    return out;
}

bool CFIsUppercaseLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= 0x391 && c <= 0x3A9); }

// Lower-case letters as the "C" locale classifies them: a to z only.
bool CFIsAllowedTrailingChar(wchar_t c) { return IsDigit(c) || (c >= L'a' && c <= L'z') || c == L'_'; }

bool CFIsValidPointNameFormat(const CEString& text) {
    if (text.empty() || !CFIsUppercaseLetter(text.front())) return false;
    for (std::size_t k = 1; k < text.size(); ++k) {
        if (!CFIsAllowedTrailingChar(text.at(k))) return false;
    }
    return true;
}

bool CFIsValidSegmentNameFormat(const CEString& text, CEString& first, CEString& second) {
    // A point name is an upper-case letter and trailing characters only, and
    // no upper-case letter is a trailing character: the second name can only
    // start at the last character that is not a trailing one. One split is
    // tried, so a long name costs its length, not its length squared.
    const int n = static_cast<int>(text.size());
    int split = n - 1;
    while (split >= 1 && CFIsAllowedTrailingChar(text.at(static_cast<std::size_t>(split)))) --split;
    if (split < 1) return false;
    CEString head = text.Left(split);
    CEString tail = text.Mid(split);
    if (!CFIsValidPointNameFormat(head) || !CFIsValidPointNameFormat(tail) || head == tail) return false;
    first = std::move(head);
    second = std::move(tail);
    return true;
}

void splitPointName(const CEString& name, CEString& letters, int& number) {
    std::size_t k = 0;
    while (k < name.size() && !IsDigit(name.at(k))) ++k;
    letters = name.Left(static_cast<int>(k));
    // Unsigned arithmetic: a long digit run wraps instead of overflowing.
    std::uint32_t value = 0;
    for (; k < name.size() && IsDigit(name.at(k)); ++k)
        value = value * 10u + static_cast<std::uint32_t>(name.at(k) - L'0');
    number = static_cast<int>(value);
}

CEString CFnormalizeSegmentName(const CEString& text) {
    CEString first, second;
    if (!CFIsValidSegmentNameFormat(text, first, second)) return text;
    CEString letters1, letters2;
    int number1 = 0, number2 = 0;
    splitPointName(first, letters1, number1);
    splitPointName(second, letters2, number2);
    // Plain code-point order with a proper prefix first: the wide string comparison.
    const int order = static_cast<const std::wstring&>(letters1).compare(letters2);
    if (order < 0) return first + second;
    if (order > 0) return second + first;
    return number1 < number2 ? first + second : second + first;
}

bool CFIsValidCircleNameFormat(const CEString& text) {
    if (text.size() < 2 || text.front() != L'C') return false;
    const CEString rest = text.Mid(1);
    // Read as a decimal int: leading white space and a sign allowed, trailing text ignored.
    std::size_t k = 0;
    while (k < rest.size() && (rest.at(k) == L' ' || (rest.at(k) >= 0x09 && rest.at(k) <= 0x0D))) ++k;
    bool negative = false;
    if (k < rest.size() && (rest.at(k) == L'+' || rest.at(k) == L'-')) {
        negative = rest.at(k) == L'-';
        ++k;
    }
    std::int64_t magnitude = 0;
    bool digits = false;
    for (; k < rest.size() && IsDigit(rest.at(k)); ++k) {
        digits = true;
        magnitude = magnitude * 10 + (rest.at(k) - L'0');
        if (magnitude > 2147483648LL) return false;
    }
    if (!digits) return false;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > 2147483647LL) return false;
    return CEString::FromInt(static_cast<int>(value)) == rest;
}

void KeepLargeAllocations() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    // No fast bins: a large figure frees and rebuilds hundreds of thousands of small nodes at a
    // time, and the fast bins' merging then costs more than the bins save.
    mallopt(M_MXFAST, 0);
#endif
}
