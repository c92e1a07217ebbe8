#pragma once

// Texts the Lua writers put into the generated script: names, numbers and
// string literals, each in the one form every section of the script uses.

#include "base/CEString.h"

class SCReal;
class SymScalar;

// The scalar as Lua script text, through the Lua code generator: a variable
// whose name is a Lua keyword or a global of the script is mangled exactly
// as in the generated recalculation code.
CEString LuaScriptName(SymScalar const& scalar);

// SCReal::AsString with the format word; the special values as
// math.huge, -math.huge and (0/0), which Lua reads as numbers.
CEString LuaScriptNumber(SCReal const& value, int format = 15);

// "%f" of the value, whatever the locale; non-finite values as LuaScriptNumber.
CEString LuaScriptFixed(double value);

// printf-like "%.<digits>g" or "%.<digits>f" of the value; non-finite values
// as LuaScriptNumber.
CEString LuaScriptFormatted(double value, int digits, bool fixed);

// The text between double quotes, with backslash, quote and control
// characters escaped, so that no text can end the literal; code points above
// 127 are written as their UTF-8 bytes in \ddd form.
CEString LuaStringLiteral(CEString const& text);
