#include "frontend/MacroExpander.h"

#include "base/WideError.h"

// No built-in macro is recognised yet.
bool MacroExpander::isMacro(const std::string&)
{
    return false;
}

std::vector<std::string> MacroExpander::expandMacro(const std::string&)
{
    throw WideError(L"Unknown macro");
}
