/*
 * Macros that generate a class's printer definitions as calls to the NaryRValue overloads of the
 * same names, with the opening, separating and closing text added. One macro covers a single
 * printer that takes a bool; the other invokes it seven times and writes out the five printers
 * whose parameters differ. The class must already declare these members, since the expansion
 * supplies only their out-of-class definitions.
 */
#pragma once

// Defines every text and code printer of an n-ary kind as the n-ary join
// with the kind's delimiters, passing the printer's own argument through.
// Used by the source files of the kinds, after their includes.

#define LUMBRA_JOINED_FLAG_PRINTER(Class, Name, open, separator, close)                  \
    CEString Class::Name(bool index_form) {                                               \
        return NaryRValue::Name(index_form, CEString(open), CEString(separator), CEString(close)); \
    }

// The NaryRValue:: qualifier is needed to reach the longer base overload, because the class's own
// member of the same name hides it. The three delimiters are pasted into each body, so each must
// be able to initialise a CEString. The expansion ends with a closing brace, so a use needs no
// semicolon. When a line is added at the end, the line before it must gain a backslash.
#define LUMBRA_JOINED_PRINTERS(Class, open, separator, close)                                              \
    CEString Class::AsString(int format) {                                                                 \
        return NaryRValue::AsString(format, CEString(open), CEString(separator), CEString(close));          \
    }                                                                                                      \
    CEString Class::AsCString() { return NaryRValue::AsCString(CEString(open), CEString(separator), CEString(close)); } \
    CEString Class::AsCSharpString() {                                                                     \
        return NaryRValue::AsCSharpString(CEString(open), CEString(separator), CEString(close));            \
    }                                                                                                      \
    CEString Class::AsCodeString(CodeGenerator& generator) {                                               \
        return NaryRValue::AsCodeString(generator, CEString(open), CEString(separator), CEString(close));   \
    }                                                                                                      \
    CEString Class::AsVBString(VBStyle style) {                                                            \
        return NaryRValue::AsVBString(style, CEString(open), CEString(separator), CEString(close));         \
    }                                                                                                      \
    LUMBRA_JOINED_FLAG_PRINTER(Class, AsMathematicaString, open, separator, close)                         \
    LUMBRA_JOINED_FLAG_PRINTER(Class, AsJavaString, open, separator, close)                                \
    LUMBRA_JOINED_FLAG_PRINTER(Class, AsMapleString, open, separator, close)                               \
    LUMBRA_JOINED_FLAG_PRINTER(Class, AsMupadString, open, separator, close)                               \
    LUMBRA_JOINED_FLAG_PRINTER(Class, AsDeriveString, open, separator, close)                              \
    LUMBRA_JOINED_FLAG_PRINTER(Class, AsMaximaString, open, separator, close)                              \
    LUMBRA_JOINED_FLAG_PRINTER(Class, AsNSpireString, open, separator, close)
