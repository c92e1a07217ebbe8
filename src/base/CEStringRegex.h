#pragma once

// Regular expressions over CEString text (ECMAScript syntax, wide
// characters). Kept out of CEString.h: <regex> is costly to compile.

#include <regex>

#include "base/CEString.h"

// The pattern type of CEString::replace: a std::wregex under a name that
// CEString.h can declare without opening namespace std.
class CEStringRegex : public std::wregex {
public:
    using std::wregex::basic_regex;
    CEStringRegex(const std::wregex& pattern) : std::wregex(pattern) {}
};
