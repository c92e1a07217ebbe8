#include "frontend/MacroLibrary.h"

#include <utility>

void MacroLibrary::setCommandNameChecker(WordChecker checker)
{
    commandNameChecker = std::move(checker);
}

void MacroLibrary::setMetaCommandChecker(WordChecker checker)
{
    metaCommandChecker = std::move(checker);
}

// No macro syntax is recognised yet: every line is a plain line.
bool MacroLibrary::isDefinitionStart(const std::string&) const
{
    return false;
}

void MacroLibrary::readDefinition(const std::string&, const LineReader&, int&)
{
}

bool MacroLibrary::isStructuralCall(const std::string&) const
{
    return false;
}

std::vector<std::string> MacroLibrary::expandStructural(const std::string& line, const ExpansionContext&)
{
    return {line};
}

std::string MacroLibrary::expandExpressions(const std::string& line) const
{
    return line;
}
