#pragma once

#include <functional>
#include <string>
#include <vector>

// Where a structural expansion runs: the input line of the outermost call and the
// chain of structural macros being expanded, outermost first.
struct ExpansionContext {
    int line = 0;
    std::vector<std::string> chain;
};

// User-defined macros: definitions, structural calls and expression expansion.
class MacroLibrary {
public:
    using WordChecker = std::function<bool(const std::string&)>;
    using LineReader = std::function<bool(std::string&)>;

    MacroLibrary() = default;

    void setCommandNameChecker(WordChecker checker);
    void setMetaCommandChecker(WordChecker checker);

    bool isDefinitionStart(const std::string& line) const;
    void readDefinition(const std::string& firstLine, const LineReader& reader, int& lineCounter);

    bool isStructuralCall(const std::string& line) const;
    std::vector<std::string> expandStructural(const std::string& line, const ExpansionContext& context);

    std::string expandExpressions(const std::string& line) const;

private:
    WordChecker commandNameChecker;
    WordChecker metaCommandChecker;
};
