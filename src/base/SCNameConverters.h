#pragma once

// Character converters between Unicode Greek letters and the forms each
// algebra system (and TeX) writes them in. Each class fills its two tables on
// first use; the objects themselves carry no state, so callers make one per
// call.

#include <map>

#include "base/CEString.h"

class AlgebraSystemUnicodeConverter {
public:
    using StringToUnicodeMap = std::map<CEString, wchar_t>;
    using UnicodeToStringMap = std::map<wchar_t, CEString>;

    virtual void InitMaps() = 0;
    virtual bool IsInit() = 0;
    virtual StringToUnicodeMap& GetStringToUnicodeMap() = 0;
    virtual UnicodeToStringMap& GetUnicodeToStringMap() = 0;

    // The character of a whole listed form, else the text unchanged.
    CEString AlgebraSystemToUnicode(CEString const& text);
    // The form of a listed character, else the character itself.
    CEString UnicodeToAlgebraSystem(wchar_t c);
    // Every character converted, the pieces joined without separator.
    CEString UnicodeToAlgebraSystem(CEString const& text);
    // The same, appended to out.
    void AppendUnicodeToAlgebraSystem(CEString& out, CEString const& text);

protected:
    ~AlgebraSystemUnicodeConverter() = default;
    void EnsureInit() {
        if (!IsInit()) InitMaps();
    }
};

#define LUMBRA_DECLARE_UNICODE_CONVERTER(Class, ToUnicode, FromUnicode)     \
    class Class final : public AlgebraSystemUnicodeConverter {                \
    public:                                                                  \
        void InitMaps() override;                                            \
        bool IsInit() override { return m_mapsInit; }                        \
        StringToUnicodeMap& GetStringToUnicodeMap() override { return ToUnicode; } \
        UnicodeToStringMap& GetUnicodeToStringMap() override { return FromUnicode; } \
                                                                             \
        static bool m_mapsInit;                                              \
        static StringToUnicodeMap ToUnicode;                                 \
        static UnicodeToStringMap FromUnicode;                               \
    }

LUMBRA_DECLARE_UNICODE_CONVERTER(MapleUnicodeConverter, m_mapleToUnicode, m_unicodeToMaple);
LUMBRA_DECLARE_UNICODE_CONVERTER(MupadUnicodeConverter, m_mupadToUnicode, m_unicodeToMupad);
LUMBRA_DECLARE_UNICODE_CONVERTER(DeriveUnicodeConverter, m_deriveToUnicode, m_unicodeToDerive);
LUMBRA_DECLARE_UNICODE_CONVERTER(MaximaUnicodeConverter, m_maximaToUnicode, m_unicodeToMaxima);
LUMBRA_DECLARE_UNICODE_CONVERTER(TexUnicodeConverter, m_texToUnicode, m_unicodeToTex);

#undef LUMBRA_DECLARE_UNICODE_CONVERTER
