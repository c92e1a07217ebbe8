#include "base/SCNameConverters.h"

#include <cwchar>
#include <functional>

namespace {

// The Greek alphabet in code point order; capitals are U+0391.., small
// letters U+03B1.., both skipping the unassigned / final-sigma slot 0x..2.
const char* const kLetterNames[24] = {"Alpha", "Beta",    "Gamma", "Delta", "Epsilon", "Zeta",
                                      "Eta",   "Theta",   "Iota",  "Kappa", "Lambda",  "Mu",
                                      "Nu",    "Xi",      "Omicron", "Pi",  "Rho",     "Sigma",
                                      "Tau",   "Upsilon", "Phi",   "Chi",   "Psi",     "Omega"};

constexpr wchar_t kCapitalFinalSigmaSlot = 0x03A2;
constexpr wchar_t kFinalSigma = 0x03C2;

wchar_t LetterCode(int i, bool capital) {
    wchar_t first = capital ? 0x0391 : 0x03B1;
    return static_cast<wchar_t>(first + i + (i >= 17 ? 1 : 0));
}

CEString LetterName(int i, bool capital) {
    CEString name(kLetterNames[i]);
    if (!capital) name.ToLower();
    return name;
}

using Form = std::function<CEString(int letter, bool capital)>;

// Fills both tables: the 48 letters text-to-character in list order, the
// reverse from that table, then the two characters that are written only.
void Fill(AlgebraSystemUnicodeConverter::StringToUnicodeMap& to_unicode,
          AlgebraSystemUnicodeConverter::UnicodeToStringMap& from_unicode, Form const& form) {
    for (bool capital : {true, false})
        for (int i = 0; i < 24; ++i) to_unicode[form(i, capital)] = LetterCode(i, capital);
    for (auto const& [text, c] : to_unicode) from_unicode[c] = text;
}

}  // namespace

// ---- base operations -------------------------------------------------------------

CEString AlgebraSystemUnicodeConverter::AlgebraSystemToUnicode(CEString const& text) {
    EnsureInit();
    auto const& table = GetStringToUnicodeMap();
    auto it = table.find(text);
    if (it == table.end()) return text;
    CEString one;
    one.push_back(it->second);
    return one;
}

CEString AlgebraSystemUnicodeConverter::UnicodeToAlgebraSystem(wchar_t c) {
    EnsureInit();
    auto const& table = GetUnicodeToStringMap();
    auto it = table.find(c);
    if (it != table.end()) return it->second;
    CEString one;
    one.push_back(c);
    return one;
}

CEString AlgebraSystemUnicodeConverter::UnicodeToAlgebraSystem(CEString const& text) {
    CEString out;
    out.reserve(text.size());
    AppendUnicodeToAlgebraSystem(out, text);
    return out;
}

void AlgebraSystemUnicodeConverter::AppendUnicodeToAlgebraSystem(CEString& out, CEString const& text) {
    EnsureInit();
    auto const& table = GetUnicodeToStringMap();
    // Characters below the smallest listed one (plain ASCII names) are kept
    // without a look-up.
    wchar_t const smallest = table.empty() ? WCHAR_MAX : table.begin()->first;
    for (wchar_t c : text) {
        if (c < smallest) {
            out.push_back(c);
            continue;
        }
        auto it = table.find(c);
        if (it != table.end())
            out += it->second;
        else
            out.push_back(c);
    }
}

// ---- the five notations ------------------------------------------------------------

#define LUMBRA_DEFINE_CONVERTER_TABLES(Class, ToUnicode, FromUnicode) \
    bool Class::m_mapsInit = false;                                    \
    Class::StringToUnicodeMap Class::ToUnicode;                        \
    Class::UnicodeToStringMap Class::FromUnicode

LUMBRA_DEFINE_CONVERTER_TABLES(MapleUnicodeConverter, m_mapleToUnicode, m_unicodeToMaple);
LUMBRA_DEFINE_CONVERTER_TABLES(MupadUnicodeConverter, m_mupadToUnicode, m_unicodeToMupad);
LUMBRA_DEFINE_CONVERTER_TABLES(DeriveUnicodeConverter, m_deriveToUnicode, m_unicodeToDerive);
LUMBRA_DEFINE_CONVERTER_TABLES(MaximaUnicodeConverter, m_maximaToUnicode, m_unicodeToMaxima);
LUMBRA_DEFINE_CONVERTER_TABLES(TexUnicodeConverter, m_texToUnicode, m_unicodeToTex);

#undef LUMBRA_DEFINE_CONVERTER_TABLES

void MapleUnicodeConverter::InitMaps() {
    if (IsInit()) return;
    Fill(m_mapleToUnicode, m_unicodeToMaple, [](int i, bool capital) {
        CEString name = LetterName(i, capital);
        if (name == CEString("Pi")) return CEString("pi");
        if (name == CEString("pi")) return CEString("Pi");
        if (name == CEString("Chi")) return CEString("CHI");
        return name;
    });
    m_unicodeToMaple[kCapitalFinalSigmaSlot] = CEString("Sigma");
    m_unicodeToMaple[kFinalSigma] = CEString("sigma");
    m_mapsInit = true;
}

void DeriveUnicodeConverter::InitMaps() {
    if (IsInit()) return;
    // Capital and small pi share the form "Pi"; the small letter, listed later, wins.
    Fill(m_deriveToUnicode, m_unicodeToDerive, [](int i, bool capital) {
        CEString name = LetterName(i, capital);
        return name == CEString("pi") ? CEString("Pi") : name;
    });
    m_unicodeToDerive[kCapitalFinalSigmaSlot] = CEString("Sigma");
    m_unicodeToDerive[kFinalSigma] = CEString("sigma");
    m_mapsInit = true;
}

void MaximaUnicodeConverter::InitMaps() {
    if (IsInit()) return;
    Fill(m_maximaToUnicode, m_unicodeToMaxima,
         [](int i, bool capital) { return CEString("%") + LetterName(i, capital); });
    m_unicodeToMaxima[kCapitalFinalSigmaSlot] = CEString("%Sigma");
    m_unicodeToMaxima[kFinalSigma] = CEString("%sigma");
    m_mapsInit = true;
}

namespace {

CEString MupadEntity(CEString const& entity_name) { return CEString("`&") + entity_name + CEString(";`"); }

// Capitals MuPAD writes as a plain name; these coincide with Latin letters.
bool MupadPlainCapital(int i) {
    static const bool plain[24] = {true,  true,  false, false, true,  true,  true,  false,
                                   true,  true,  false, true,  true,  false, true,  false,
                                   true,  false, true,  false, false, true,  false, false};
    return plain[i];
}

// Capitals that standard LaTeX has no command for, and the Latin letter that
// looks the same.
const wchar_t kTexLatinCapital[24] = {L'A', L'B', 0, 0, L'E', L'Z', L'H', 0, L'I', L'K', 0, L'M',
                                      L'N', 0,    L'O', 0, L'P', 0, L'T', 0, 0, L'X', 0, 0};
constexpr int kOmicron = 14;

}  // namespace

void MupadUnicodeConverter::InitMaps() {
    if (IsInit()) return;
    Fill(m_mupadToUnicode, m_unicodeToMupad, [](int i, bool capital) {
        if (capital && MupadPlainCapital(i)) return LetterName(i, true);
        CEString name = LetterName(i, capital);
        if (name == CEString("epsilon")) name = CEString("epsiv");
        return MupadEntity(name);
    });
    m_unicodeToMupad[kCapitalFinalSigmaSlot] = MupadEntity(CEString("Sigma"));
    m_unicodeToMupad[kFinalSigma] = MupadEntity(CEString("sigmav"));
    m_mapsInit = true;
}

void TexUnicodeConverter::InitMaps() {
    if (IsInit()) return;
    Fill(m_texToUnicode, m_unicodeToTex,
         [](int i, bool capital) { return CEString("\\") + LetterName(i, capital); });
    // LaTeX defines no \Alpha, \Beta, ... or \omicron: write the Latin letter.
    // Reading the command names back still gives the Greek letter.
    for (int i = 0; i < 24; ++i)
        if (kTexLatinCapital[i] != 0) m_unicodeToTex[LetterCode(i, true)] = CEString(1, kTexLatinCapital[i]);
    m_unicodeToTex[LetterCode(kOmicron, false)] = CEString("o");
    m_unicodeToTex[kCapitalFinalSigmaSlot] = CEString("\\Sigma");
    m_unicodeToTex[kFinalSigma] = CEString("\\sigma");
    m_mapsInit = true;
}
