#include "base/SCNameConverters.h"

#include <cwchar>
#include <functional>

namespace {

// The Greek alphabet in code point order; capitals are U+0391.., small
// letters U+03B1.., both skipping the unassigned / final-sigma slot 0x..2.
const char* const kLetterNames[24] = {"Alpha", "Beta",  "Gamma",  "Delta",   "Epsilon", "Zeta", "Eta",     "Theta",
                                      "Iota",  "Kappa", "Lambda", "Mu",      "Nu",      "Xi",   "Omicron", "Pi",
                                      "Rho",   "Sigma", "Tau",    "Upsilon", "Phi",     "Chi",  "Psi",     "Omega"};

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

// The two tables of one notation.
struct Tables {
    AlgebraSystemUnicodeConverter::StringToUnicodeMap to_unicode;
    AlgebraSystemUnicodeConverter::UnicodeToStringMap from_unicode;
};

// Both tables: the 48 letters text-to-character in list order, the reverse
// from that table; the caller adds the characters that are written only.
Tables Fill(Form const& form) {
    Tables tables;
    for (bool capital : {true, false})
        for (int i = 0; i < 24; ++i) tables.to_unicode[form(i, capital)] = LetterCode(i, capital);
    for (auto const& [text, c] : tables.to_unicode) tables.from_unicode[c] = text;
    return tables;
}

} // namespace

// ---- base operations -------------------------------------------------------------

CEString AlgebraSystemUnicodeConverter::AlgebraSystemToUnicode(CEString const& text) {
    auto const& table = GetStringToUnicodeMap();
    auto it = table.find(text);
    if (it == table.end()) return text;
    CEString one;
    one.push_back(it->second);
    return one;
}

CEString AlgebraSystemUnicodeConverter::UnicodeToAlgebraSystem(wchar_t c) {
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
        if (it != table.end()) out += it->second;
        else out.push_back(c);
    }
}

// ---- the five notations ------------------------------------------------------------

namespace {

Tables BuildMaple() {
    Tables tables = Fill([](int i, bool capital) {
        CEString name = LetterName(i, capital);
        if (name == CEString("Pi")) return CEString("pi");
        if (name == CEString("pi")) return CEString("Pi");
        if (name == CEString("Chi")) return CEString("CHI");
        return name;
    });
    tables.from_unicode[kCapitalFinalSigmaSlot] = CEString("Sigma");
    tables.from_unicode[kFinalSigma] = CEString("sigma");
    return tables;
}

Tables BuildDerive() {
    // Capital and small pi share the form "Pi"; the small letter, listed later, wins.
    Tables tables = Fill([](int i, bool capital) {
        CEString name = LetterName(i, capital);
        return name == CEString("pi") ? CEString("Pi") : name;
    });
    tables.from_unicode[kCapitalFinalSigmaSlot] = CEString("Sigma");
    tables.from_unicode[kFinalSigma] = CEString("sigma");
    return tables;
}

Tables BuildMaxima() {
    Tables tables = Fill([](int i, bool capital) { return CEString("%") + LetterName(i, capital); });
    tables.from_unicode[kCapitalFinalSigmaSlot] = CEString("%Sigma");
    tables.from_unicode[kFinalSigma] = CEString("%sigma");
    return tables;
}

CEString MupadEntity(CEString const& entity_name) { return CEString("`&") + entity_name + CEString(";`"); }

// Capitals MuPAD writes as a plain name; these coincide with Latin letters.
bool MupadPlainCapital(int i) {
    static const bool plain[24] = {true, true,  false, false, true, true,  true, false, true,  true, false, true,
                                   true, false, true,  false, true, false, true, false, false, true, false, false};
    return plain[i];
}

Tables BuildMupad() {
    Tables tables = Fill([](int i, bool capital) {
        if (capital && MupadPlainCapital(i)) return LetterName(i, true);
        CEString name = LetterName(i, capital);
        if (name == CEString("epsilon")) name = CEString("epsiv");
        return MupadEntity(name);
    });
    tables.from_unicode[kCapitalFinalSigmaSlot] = MupadEntity(CEString("Sigma"));
    tables.from_unicode[kFinalSigma] = MupadEntity(CEString("sigmav"));
    return tables;
}

// Capitals that standard LaTeX has no command for, and the Latin letter that
// looks the same.
const wchar_t kTexLatinCapital[24] = {L'A', L'B', 0,    0, L'E', L'Z', L'H', 0, L'I', L'K', 0, L'M',
                                      L'N', 0,    L'O', 0, L'P', 0,    L'T', 0, 0,    L'X', 0, 0};
constexpr int kOmicron = 14;

Tables BuildTex() {
    Tables tables = Fill([](int i, bool capital) { return CEString("\\") + LetterName(i, capital); });
    // LaTeX defines no \Alpha, \Beta, ... or \omicron: write the Latin letter.
    // Reading the command names back still gives the Greek letter.
    for (int i = 0; i < 24; ++i)
        if (kTexLatinCapital[i] != 0) tables.from_unicode[LetterCode(i, true)] = CEString(1, kTexLatinCapital[i]);
    tables.from_unicode[LetterCode(kOmicron, false)] = CEString("o");
    tables.from_unicode[kCapitalFinalSigmaSlot] = CEString("\\Sigma");
    tables.from_unicode[kFinalSigma] = CEString("\\sigma");
    return tables;
}

} // namespace

// Each class's tables: built by the first call, constant afterwards.
#define LUMBRA_DEFINE_CONVERTER_TABLES(Class, Build)                                          \
    namespace {                                                                               \
    Tables const& Class##Tables() {                                                           \
        static Tables const tables = Build();                                                 \
        return tables;                                                                        \
    }                                                                                         \
    }                                                                                         \
    AlgebraSystemUnicodeConverter::StringToUnicodeMap const& Class::GetStringToUnicodeMap() { \
        return Class##Tables().to_unicode;                                                    \
    }                                                                                         \
    AlgebraSystemUnicodeConverter::UnicodeToStringMap const& Class::GetUnicodeToStringMap() { \
        return Class##Tables().from_unicode;                                                  \
    }

LUMBRA_DEFINE_CONVERTER_TABLES(MapleUnicodeConverter, BuildMaple)
LUMBRA_DEFINE_CONVERTER_TABLES(MupadUnicodeConverter, BuildMupad)
LUMBRA_DEFINE_CONVERTER_TABLES(DeriveUnicodeConverter, BuildDerive)
LUMBRA_DEFINE_CONVERTER_TABLES(MaximaUnicodeConverter, BuildMaxima)
LUMBRA_DEFINE_CONVERTER_TABLES(TexUnicodeConverter, BuildTex)

#undef LUMBRA_DEFINE_CONVERTER_TABLES
