#pragma once

#include <string>
#include <vector>

// Built-in macros of the input language.
class MacroExpander {
public:
    static bool isMacro(const std::string& line);
    // Throws WideError for a line it cannot expand.
    static std::vector<std::string> expandMacro(const std::string& line);
};
