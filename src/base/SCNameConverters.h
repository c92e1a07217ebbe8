#pragma once

// Character converters between Unicode Greek letters and the forms each
// algebra system (and TeX) writes them in. Each class's two tables are
// function-local constants, built once on first use; the objects themselves
// carry no state, so callers make one per call.

#include <map>

#include "base/CEString.h"

class AlgebraSystemUnicodeConverter {
public:
    using StringToUnicodeMap = std::map<CEString, wchar_t>;
    using UnicodeToStringMap = std::map<wchar_t, CEString>;

    virtual StringToUnicodeMap const& GetStringToUnicodeMap() = 0;
    virtual UnicodeToStringMap const& GetUnicodeToStringMap() = 0;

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
};

#define LUMBRA_DECLARE_UNICODE_CONVERTER(Class)                     \
    class Class final : public AlgebraSystemUnicodeConverter {      \
    public:                                                         \
        StringToUnicodeMap const& GetStringToUnicodeMap() override; \
        UnicodeToStringMap const& GetUnicodeToStringMap() override; \
    }

LUMBRA_DECLARE_UNICODE_CONVERTER(MapleUnicodeConverter);
LUMBRA_DECLARE_UNICODE_CONVERTER(MupadUnicodeConverter);
LUMBRA_DECLARE_UNICODE_CONVERTER(DeriveUnicodeConverter);
LUMBRA_DECLARE_UNICODE_CONVERTER(MaximaUnicodeConverter);
LUMBRA_DECLARE_UNICODE_CONVERTER(TexUnicodeConverter);

#undef LUMBRA_DECLARE_UNICODE_CONVERTER
