/*
 * Reads a program's own "@macro" definitions and keeps those that pass every check in the macros
 * map. A caller tests a line with isDefinitionStart and hands it to readDefinition, which parses
 * the header, takes in a body if there is one, runs the name and content checks and stores the
 * result last. The two optional checker callbacks are consulted while a definition is being read,
 * so they have to be set before the first one. Expansion later looks definitions up through find
 * and relies on the locals worked out here.
 */
#include "frontend/MacroLibrary.h"

#include "frontend/MacroLibraryText.h"

using namespace macrotext;

namespace {

// expandStructuralWithin tests for if, else and endif before it looks for a macro, so a macro with
// one of those names could not be reached.
bool isDirectiveName(std::string_view name) {
    return name == "if" || name == "else" || name == "endif" || name == "macro";
}

bool isExpressionMacroName(std::string_view name) {
    return name == "mh" || name == "cyc" || name == "p345" || name == "p4567" || name == "phase";
}

// Refused only as macro names. isReservedName does not consult this list, so a parameter may still
// be called osc_flat.
bool isCamMacroName(std::string_view name) {
    return name == "recip_roller" || name == "recip_flat" || name == "osc_roller" || name == "osc_flat";
}

std::string locationSuffix(int line) { return " (line " + std::to_string(line) + ")"; }

} // namespace

MacroLibrary::MacroLibrary() = default;

// Optional: while no checker is set, no name counts as a command, neither in a definition nor when
// rewriteName asks isReservedName.
void MacroLibrary::setCommandNameChecker(WordChecker checker) { commandNameChecker = std::move(checker); }

void MacroLibrary::setMetaCommandChecker(WordChecker checker) { metaCommandChecker = std::move(checker); }

// The pointer stays good while more macros are defined, because inserting into a std::map does not
// move its existing nodes.
const MacroDef* MacroLibrary::find(const std::string& name) const {
    const auto it = macros.find(name);
    return it == macros.end() ? nullptr : &it->second;
}

// The character after "@macro" decides, so "@macros" is not a definition. A bare "@macro" does
// count, which lets readDefinition report the absent name.
bool MacroLibrary::isDefinitionStart(const std::string& line) const {
    const std::string t = trim(line);
    if (t.compare(0, 6, "@macro") != 0) return false;
    return t.size() == 6 || isSpace(t[6]) || t[6] == '(';
}

// The answer can change as definitions are added, since functional macros count. Structural ones
// do not: they are called with '@' on a line of their own, so the same word elsewhere is an
// ordinary name.
bool MacroLibrary::isReservedName(const std::string& name) const {
    if (algebraBuiltins().count(name)) return true;
    if (commandNameChecker && commandNameChecker(name)) return true;
    if (isExpressionMacroName(name)) return true;
    const MacroDef* def = find(name);
    return def && def->functional;
}

// Nothing is stored until the last check has passed, so a failed definition leaves the map as it
// was. The lines already taken from reader are not given back.
void MacroLibrary::readDefinition(const std::string& firstLine, const LineReader& reader, int& lineCounter) {
    // Copied now because lineCounter moves on with each body line, while the messages must name
    // the "@macro" line.
    const int defLine = lineCounter;
    const std::string loc = locationSuffix(defLine);
    const std::string t = trim(firstLine);
    const std::string rest = t.size() > 6 ? trim(std::string_view(t).substr(6)) : std::string();
    if (rest.empty()) fail("@macro needs a name" + loc);

    MacroDef def;
    def.line = defLine;
    // For "f(a, b=2) = a*b", nameEnd and open are both 1 and close is 8. That leaves parameters a
    // and b (default 2), the tail "= a*b" and the expression "a*b".
    const std::size_t nameEnd = wordEnd(rest, 0);
    def.name = rest.substr(0, nameEnd);
    const std::string& name = def.name;
    if (name.empty() || isDigit(name[0])) fail("'" + name + "' is not a valid macro name" + loc);

    std::size_t open = nameEnd;
    while (open < rest.size() && (rest[open] == ' ' || rest[open] == '\t')) ++open;
    if (open >= rest.size() || rest[open] != '(') {
        fail("@macro " + name + " needs a parameter list in parentheses" + loc);
    }
    const std::size_t close = matchParen(rest, open);
    if (close == npos) fail("@macro " + name + " has an unterminated parameter list" + loc);

    for (const std::string& item : splitTopLevel(std::string_view(rest).substr(open + 1, close - open - 1))) {
        MacroParam param;
        // The first '=' divides name from default, so a default may contain further '=' signs.
        // "b=" still sets hasDefault, with an empty value.
        const std::size_t eq = item.find('=');
        if (eq == npos) {
            param.name = trim(item);
        } else {
            param.name = trim(std::string_view(item).substr(0, eq));
            param.hasDefault = true;
            param.defaultValue = trim(std::string_view(item).substr(eq + 1));
        }
        if (!isIdentifier(param.name)) {
            fail("'" + param.name + "' is not a valid parameter name in @macro " + name + loc);
        }
        for (const MacroParam& earlier : def.params) {
            if (earlier.name == param.name) fail("@macro " + name + " declares '" + param.name + "' twice" + loc);
        }
        // rewriteName looks at the bindings before the reserved names, so a parameter called like
        // a built-in function would replace that function throughout the body.
        if (isReservedName(param.name)) {
            fail("@macro " + name + " cannot use the reserved name '" + param.name + "' as a parameter" + loc);
        }
        def.params.push_back(std::move(param));
    }

    const std::string tail = trim(std::string_view(rest).substr(close + 1));
    // The tail picks the kind of macro: '=' starts an expression on the same line, and a lone "{"
    // opens a body on the following lines.
    if (tail.empty()) {
        fail("@macro " + name + " needs either '= <expression>' or '{' at the end of the line" + loc);
    } else if (tail[0] == '=') {
        def.functional = true;
        def.expression = trim(std::string_view(tail).substr(1));
        if (def.expression.empty()) fail("@macro " + name + " has nothing after '='" + loc);
    } else if (tail == "{") {
        std::string bodyLine;
        for (;;) {
            // A false result from reader is the end of input. Only lines really read are counted,
            // the closing one included.
            if (!reader(bodyLine)) fail("@macro " + name + " is missing its closing '}'" + loc);
            ++lineCounter;
            if (trim(bodyLine) == "}") break;
            // Stored untrimmed, because rewriteBodyLine carries the original spacing over to the
            // output.
            def.body.push_back(bodyLine);
            if (def.body.size() > std::size_t(MAX_BODY_LINES)) fail("@macro " + name + " body is too long" + loc);
        }
    } else {
        fail("unexpected text after the parameter list of @macro " + name + ": '" + tail +
             "'. The opening '{' must be the last thing on the line." + loc);
    }

    // A second definition never replaces the first. The checks from here on run after the body was
    // read, and their order decides which message a name with several clashes gets.
    if (macros.count(name)) fail("macro '" + name + "' is already defined" + loc);
    if (isDirectiveName(name)) fail("'" + name + "' is a macro directive and cannot be used as a macro name" + loc);
    if (commandNameChecker && commandNameChecker(name)) {
        fail("macro '" + name + "' would shadow the command of the same name" + loc);
    }
    if (algebraBuiltins().count(name)) {
        fail("macro '" + name + "' would shadow the built-in function of the same name" + loc);
    }
    if (isExpressionMacroName(name)) {
        fail("macro '" + name + "' would shadow the built-in expression macro of the same name" + loc);
    }
    if (isCamMacroName(name)) fail("macro '" + name + "' would shadow the built-in cam macro of the same name" + loc);

    // The new macro is not in the map yet, so find cannot see it. That is why self-calls are
    // caught by comparing names.
    checkCallsAreDefined(def);
    if (!def.functional) {
        checkNoMetaCommands(def);
        collectLocals(def);
    }
    // The key needs its own copy, since def, and def.name with it, is moved away in the same call.
    std::string key = def.name;
    macros.emplace(std::move(key), std::move(def));
}

// A functional macro is scanned for calls inside its expression, a structural one for body lines
// that start with '@'. Only the structural scan insists that the callee already exists.
void MacroLibrary::checkCallsAreDefined(const MacroDef& def) const {
    const std::string loc = locationSuffix(def.line);
    const std::string& name = def.name;
    if (def.functional) {
        const std::string& e = def.expression;
        std::size_t i = 0;
        while (i < e.size()) {
            std::size_t p = i;
            const bool at = e[p] == '@';
            if (at) ++p;
            // Without '@', a name only counts if no identifier character stands right before it,
            // so the scan does not pick up the tail of a longer word.
            if (p >= e.size() || !isIdentStart(e[p]) || (!at && p > 0 && isIdentChar(e[p - 1]))) {
                ++i;
                continue;
            }
            const std::size_t idEnd = wordEnd(e, p);
            std::size_t q = idEnd;
            while (q < e.size() && isSpace(e[q])) ++q;
            if (q < e.size() && e[q] == '(') {
                const std::string callee = e.substr(p, idEnd - p);
                if (callee == name) fail("@macro " + name + " may not invoke itself" + loc);
                // An unknown callee is accepted, as it may be an ordinary function. Functional
                // nesting is bounded during expansion by MAX_FUNCTIONAL_NESTING.
                const MacroDef* target = find(callee);
                if (target && !target->functional) {
                    fail("@macro " + name + " invokes '" + callee +
                         "', which is a structural macro. A structural macro builds lines and cannot be used "
                         "inside an expression." +
                         loc);
                }
            }
            i = idEnd;
        }
        return;
    }
    for (const std::string& raw : def.body) {
        const std::string t = trim(raw);
        if (t.empty() || t[0] != '@') continue;
        // For "@foo(x)" wordEnd gives 4, so three characters are taken from position 1. A "@macro"
        // line inside a body is not exempted below and is refused as an unknown callee.
        const std::string callee = t.substr(1, wordEnd(t, 1) - 1);
        if (callee == "if" || callee == "else" || callee == "endif") continue;
        if (callee == name) fail("@macro " + name + " may not invoke itself" + loc);
        const MacroDef* target = find(callee);
        if (!target) {
            fail("@macro " + name + " invokes '@" + callee +
                 "'. A macro can only invoke macros defined before it, which is what makes recursion impossible. '@" +
                 callee + "' is not a directive (@if, @else, @endif) either." + loc);
        }
        if (target->functional) {
            fail("@macro " + name + " invokes '@" + callee +
                 "', which is a functional macro. Use it inside an expression rather than on a line of its own." + loc);
        }
    }
}

// Lines starting with '@' need no look inside: a called macro went through this check when it was
// defined itself.
void MacroLibrary::checkNoMetaCommands(const MacroDef& def) const {
    if (!metaCommandChecker) return;
    for (const std::string& raw : def.body) {
        const std::string t = trim(raw);
        if (t.empty() || t[0] == '#' || t[0] == '@') continue;
        const std::string word = t.substr(0, wordEnd(t, 0));
        if (metaCommandChecker(word)) {
            fail("@macro " + def.name + " uses the command '" + word +
                 "', which configures the program as a whole and is meant to be used once, outside any macro." +
                 locationSuffix(def.line));
        }
    }
}

// Finds the names a body introduces itself, which rewriteName then suffixes so that two expansions
// do not share them. The places searched must match those where rewriteBodyLine applies
// rewriteName, or a name would be renamed in one spot and not in another.
void MacroLibrary::collectLocals(MacroDef& def) const {
    std::set<std::string, std::less<>> params;
    for (const MacroParam& p : def.params) params.insert(p.name);

    std::set<std::string, std::less<>> candidates;
    // Returns the name unchanged: rewriteIdentifiers serves only to visit each identifier here,
    // and its result is dropped.
    const auto record = [&](const std::string& id) {
        if (!params.count(id) && !isReservedName(id)) candidates.insert(id);
        return id;
    };
    for (const std::string& raw : def.body) {
        const std::string t = trim(raw);
        if (t.empty() || t[0] == '#') continue;
        if (t[0] == '@') {
            if (!isStructuralCall(t)) continue;
            std::size_t open = wordEnd(t, 1);
            while (open < t.size() && (t[open] == ' ' || t[open] == '\t')) ++open;
            const std::size_t close = matchParen(t, open);
            if (close == npos) continue;
            for (const std::string& arg : splitTopLevel(std::string_view(t).substr(open + 1, close - open - 1))) {
                rewriteIdentifiers(arg, record);
            }
            continue;
        }
        const std::vector<Token> tokens = tokenize(raw);
        // Starts at 1 because the first token is the command word, which rewriteBodyLine copies as
        // it stands.
        for (std::size_t k = 1; k < tokens.size(); ++k) {
            const Token& tok = tokens[k];
            // Quoted text adds no locals, yet a local found elsewhere in the body is still renamed
            // inside quotes.
            if (tok.quoted) continue;
            const std::size_t eq = tok.text.find('=');
            if (eq == npos) {
                rewriteIdentifiers(tok.text, record);
                continue;
            }
            std::string key = tok.text.substr(0, eq);
            for (char& c : key) c = lowerAscii(c);
            if (key == "name") rewriteIdentifiers(std::string_view(tok.text).substr(eq + 1), record);
        }
    }

    // A two-point name whose points are both known is rewritten point by point.
    for (const std::string& candidate : candidates) {
        std::string a, b;
        // If AB splits into A and B and both are known, AB is left out. With A and B local and
        // index 3, rewriteName then yields "A_m3B_m3", which still matches the renamed points,
        // where "AB_m3" would not.
        if (splitSegmentName(candidate, a, b) && (params.count(a) || candidates.count(a)) &&
            (params.count(b) || candidates.count(b))) {
            continue;
        }
        def.locals.insert(candidate);
    }
}
