#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

struct MacroParam {
    std::string name;
    bool hasDefault = false;
    std::string defaultValue;
};

// One "@macro" definition: functional ("= expression") or structural (a body).
struct MacroDef {
    std::string name;
    std::vector<MacroParam> params;
    bool functional = false;
    std::string expression;
    std::vector<std::string> body;
    std::set<std::string, std::less<>> locals; // names suffixed per expansion
    int line = 0;                              // the "@macro" line
};

// Where a structural expansion stands: the outermost call line and the chain
// of macros being expanded, outermost first.
struct ExpansionContext {
    int line = 0;
    std::vector<std::string> chain;

    std::string describe() const;
};

#include "frontend/MacroLibraryText.h"

// The macros a program defines for itself. Definitions are never removed or
// replaced; every fault throws WideError. Expansion is bounded for the whole
// life of the library, which is the run (ExpansionBudget).

class MacroLibrary {
public:
    using WordChecker = std::function<bool(const std::string&)>;
    using LineReader = std::function<bool(std::string&)>;
    using Binding = std::map<std::string, std::string, std::less<>>;

    static constexpr int MAX_BODY_LINES = 10000;
    static constexpr int MAX_OUTPUT_LINES = 10000;
    static constexpr int MAX_STRUCTURAL_NESTING = 32;
    static constexpr int MAX_IF_NESTING = 32;
    static constexpr int MAX_FUNCTIONAL_NESTING = 64;

    MacroLibrary();

    void setCommandNameChecker(WordChecker checker);
    void setMetaCommandChecker(WordChecker checker);

    bool isDefinitionStart(const std::string& line) const;
    // Reads the rest of a definition through reader; lineCounter holds the
    // number of the first line on entry and of the last line read on return.
    void readDefinition(const std::string& firstLine, const LineReader& reader, int& lineCounter);
    bool isReservedName(const std::string& name) const;

    bool isStructuralCall(const std::string& line) const;
    std::vector<std::string> expandStructural(const std::string& line, const ExpansionContext& context);

    std::string expandExpressions(const std::string& line) const;
    // Counts the lines a built-in cam macro produced against the run's bounds.
    void countProducedLines(const std::vector<std::string>& lines) const;
    std::string expandFunctional(const std::string& text, int depth, bool inString) const;
    std::string substituteFunctional(const MacroDef& def, const std::vector<std::string>& args) const;

    std::string rewriteBodyLine(const MacroDef& def, const Binding& binding, int index, const std::string& line) const;
    std::string rewriteName(const MacroDef& def, const Binding& binding, int index, const std::string& name) const;
    bool isKnownName(const MacroDef& def, const Binding& binding, const std::string& name) const;
    bool evalCondition(const MacroDef& def, const Binding& binding, const std::string& condition,
                       const ExpansionContext& context) const;

    // The definition stored under name, or null.
    const MacroDef* find(const std::string& name) const;

private:
    std::string expandFunctionalWithin(const std::string& text, int depth, bool inString,
                                       ExpansionBudget& budget) const;
    std::vector<std::string> expandStructuralWithin(const std::string& line, const ExpansionContext& context,
                                                    ExpansionBudget& budget);
    void checkCallsAreDefined(const MacroDef& def) const;
    void checkNoMetaCommands(const MacroDef& def) const;
    void collectLocals(MacroDef& def) const;

    std::map<std::string, MacroDef, std::less<>> macros;
    WordChecker commandNameChecker;
    WordChecker metaCommandChecker;
    int expansionCounter = 0;
    // Shared by every expansion of the run; const expansions charge it too.
    mutable ExpansionBudget budget;
};
