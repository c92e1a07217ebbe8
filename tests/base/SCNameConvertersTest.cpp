/*
 * Checks converters that turn Greek characters into the spelling of one algebra system or of TeX,
 * and whole texts back into characters. The fixture holds one converter of each kind, and the
 * tests run rows of input and expected text through the common base class pointer. The two
 * directions are not inverses: several characters can share one spelling, and some spellings are
 * read but not written. The last test checks the sizes of the lookup tables and that objects of
 * one class share them.
 */
#include "base/SCNameConverters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

CEString W(const char* utf8) { return CEString(utf8); }
CEString Ch(wchar_t c) { return CEString(1, c); }

// kSlot is the unassigned code point between capital rho and capital sigma; the converters write
// it like capital sigma.
constexpr wchar_t kCapitalPi = 0x03A0, kCapitalChi = 0x03A7, kSmallPi = 0x03C0, kAlpha = 0x03B1, kBeta = 0x03B2,
                  kEpsilon = 0x03B5, kCapitalAlpha = 0x0391, kCapitalGamma = 0x0393, kSigma = 0x03C3,
                  kFinalSigma = 0x03C2, kCapitalSigma = 0x03A3, kSlot = 0x03A2, kOmicron = 0x03BF, kCapitalEta = 0x0397,
                  kOmega = 0x03C9;

class UnicodeConverters : public testing::Test {
protected:
    struct Row {
        const char* what;
        // Points at a converter in the same fixture, so a row must not outlive its test.
        AlgebraSystemUnicodeConverter* conv;
        CEString in;
        CEString out;
    };
    MapleUnicodeConverter maple;
    MupadUnicodeConverter mupad;
    DeriveUnicodeConverter derive;
    MaximaUnicodeConverter maxima;
    TexUnicodeConverter tex;
};

TEST_F(UnicodeConverters, CharacterToText) {
    // Maple swaps the pis: small pi is Pi, the constant, and capital pi is pi. A character with no
    // entry, such as Derive's capital pi, comes back unchanged.
    const std::vector<Row> rows = {
        {"maple joins without separator", &maple, Ch(kAlpha) + Ch(kBeta), W("alphabeta")},
        {"maple leaves latin text", &maple, W("x2"), W("x2")},
        {"maple small pi", &maple, Ch(kSmallPi), W("Pi")},
        {"maple capital pi", &maple, Ch(kCapitalPi), W("pi")},
        {"maple capital chi", &maple, Ch(kCapitalChi), W("CHI")},
        {"maple final sigma", &maple, Ch(kFinalSigma), W("sigma")},
        {"maple slot", &maple, Ch(kSlot), W("Sigma")},
        {"maple empty", &maple, W(""), W("")},
        {"derive capital pi has no form", &derive, Ch(kCapitalPi), Ch(kCapitalPi)},
        {"derive small pi", &derive, Ch(kSmallPi), W("Pi")},
        {"derive capital chi", &derive, Ch(kCapitalChi), W("Chi")},
        {"maxima alpha", &maxima, Ch(kAlpha), W("%alpha")},
        {"maxima capital pi", &maxima, Ch(kCapitalPi), W("%Pi")},
        {"maxima final sigma", &maxima, Ch(kFinalSigma), W("%sigma")},
        {"mupad capital alpha", &mupad, Ch(kCapitalAlpha), W("Alpha")},
        {"mupad capital gamma", &mupad, Ch(kCapitalGamma), W("`&Gamma;`")},
        {"mupad epsilon", &mupad, Ch(kEpsilon), W("`&epsiv;`")},
        {"mupad final sigma", &mupad, Ch(kFinalSigma), W("`&sigmav;`")},
        {"mupad slot", &mupad, Ch(kSlot), W("`&Sigma;`")},
        {"mupad capital chi", &mupad, Ch(kCapitalChi), W("Chi")},
        {"mupad small pi", &mupad, Ch(kSmallPi), W("`&pi;`")},
        {"tex alpha", &tex, Ch(kAlpha), W("\\alpha")},
        {"tex capital gamma", &tex, Ch(kCapitalGamma), W("\\Gamma")},
        {"tex capital pi", &tex, Ch(kCapitalPi), W("\\Pi")},
        {"tex omega", &tex, Ch(kOmega), W("\\omega")},
        {"tex final sigma", &tex, Ch(kFinalSigma), W("\\sigma")},
        {"tex slot", &tex, Ch(kSlot), W("\\Sigma")},
        // LaTeX has no commands for Greek capitals that look Latin, nor \omicron.
        {"tex capital alpha", &tex, Ch(kCapitalAlpha), W("A")},
        {"tex capital eta", &tex, Ch(kCapitalEta), W("H")},
        {"tex capital chi", &tex, Ch(kCapitalChi), W("X")},
        {"tex omicron", &tex, Ch(kOmicron), W("o")},
    };
    for (auto const& r : rows) EXPECT_EQ(r.conv->UnicodeToAlgebraSystem(r.in), r.out) << r.what;
    // The overload for a single character gives the same texts as the one for strings.
    EXPECT_EQ(maple.UnicodeToAlgebraSystem(kSmallPi), W("Pi"));
    EXPECT_EQ(maple.UnicodeToAlgebraSystem(L'q'), W("q"));
}

TEST_F(UnicodeConverters, TextToCharacterTakesWholeTextsOnly) {
    // The lookup takes the whole text or nothing: alpha1 comes back as it was, with no search for
    // alpha inside. Where two characters share a spelling one of them wins, so sigma gives the
    // usual sigma and not the final one. TeX A stays Latin although capital alpha is written as A.
    const std::vector<Row> rows = {
        {"maple Pi", &maple, W("Pi"), Ch(kSmallPi)},
        {"maple pi", &maple, W("pi"), Ch(kCapitalPi)},
        {"maple CHI", &maple, W("CHI"), Ch(kCapitalChi)},
        {"maple Chi is not a form", &maple, W("Chi"), W("Chi")},
        {"maple whole texts only", &maple, W("alpha1"), W("alpha1")},
        {"derive Pi reads as small pi", &derive, W("Pi"), Ch(kSmallPi)},
        {"maxima needs the percent", &maxima, W("alpha"), W("alpha")},
        {"maxima percent form", &maxima, W("%alpha"), Ch(kAlpha)},
        {"mupad sigmav stays", &mupad, W("`&sigmav;`"), W("`&sigmav;`")},
        {"mupad sigma entity", &mupad, W("`&sigma;`"), Ch(kSigma)},
        {"maple sigma reads as sigma, not final sigma", &maple, W("sigma"), Ch(kSigma)},
        {"maple Sigma reads as capital sigma", &maple, W("Sigma"), Ch(kCapitalSigma)},
        {"tex command still reads back", &tex, W("\\Alpha"), Ch(kCapitalAlpha)},
        {"tex latin letter is not greek", &tex, W("A"), W("A")},
    };
    for (auto const& r : rows) EXPECT_EQ(r.conv->AlgebraSystemToUnicode(r.in), r.out) << r.what;
}

TEST_F(UnicodeConverters, TablesAreBuiltOncePerClass) {
    // Derive lists "Pi" for both pis; the later small pi wins, so one text fewer.
    EXPECT_EQ(derive.GetStringToUnicodeMap().size(), 47u);
    EXPECT_EQ(derive.GetUnicodeToStringMap().count(kCapitalPi), 0u);
    EXPECT_EQ(maxima.GetStringToUnicodeMap().size(), 48u);
    // 50 characters give 48 texts because sigma and final sigma share one, and capital sigma and
    // the slot another.
    EXPECT_EQ(maxima.GetUnicodeToStringMap().size(), 50u);
    // Every object of a class shares the one pair of tables.
    MaximaUnicodeConverter other;
    // Addresses are compared, since equal contents would not prove sharing.
    EXPECT_EQ(&other.GetUnicodeToStringMap(), &maxima.GetUnicodeToStringMap());
    EXPECT_EQ(&other.GetStringToUnicodeMap(), &maxima.GetStringToUnicodeMap());
    EXPECT_NE(&maple.GetUnicodeToStringMap(), &maxima.GetUnicodeToStringMap());
}

} // namespace
