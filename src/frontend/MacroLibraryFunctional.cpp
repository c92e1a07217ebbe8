/*
 * Expands functional macros, the kind that stand for an expression, inside a line of text.
 * expandExpressions is the entry for a whole line and adds the built-in phase and displacement
 * macros afterwards. The recursive scanner copies text through until it meets a call, expands the
 * arguments, has substituteFunctional put them into the expression, and scans the result again.
 * Depth, growth and total work are all limited, the last through the budget shared by the whole
 * run.
 */
#include "frontend/MacroExpander.h"
#include "frontend/MacroLibrary.h"
#include "frontend/MacroLibraryText.h"

using namespace macrotext;

std::string MacroLibrary::expandExpressions(const std::string& line) const {
    // User macros go first, so their output may contain built-in macros, which the next two steps
    // expand.
    const std::string functional = macros.empty() ? line : expandFunctional(line, 0, false);
    std::string out = MacroExpander::expandDisplacementMacros(MacroExpander::expandPhaseMacro(functional));
    // Only growth is charged: a line going from 40 to 65 characters costs 25 bytes. The comparison
    // also keeps the unsigned subtraction from wrapping when the line got shorter.
    if (out.size() > line.size()) budget.produce(out.size() - line.size(), 0);
    return out;
}

void MacroLibrary::countProducedLines(const std::vector<std::string>& lines) const {
    std::size_t bytes = 0;
    for (const std::string& line : lines) bytes += line.size();
    budget.produce(bytes, lines.size());
}

std::string MacroLibrary::expandFunctional(const std::string& text, int depth, bool inString) const {
    return expandFunctionalWithin(text, depth, inString, budget);
}

std::string MacroLibrary::expandFunctionalWithin(const std::string& text, int depth, bool inString,
                                                 ExpansionBudget& budget) const {
    // Depth 64 is still allowed and 65 fails. This ends a chain of functional macros that lead
    // back to each other, which the check at definition does not rule out.
    if (depth > MAX_FUNCTIONAL_NESTING) {
        fail("macro expansion is nested more than " + std::to_string(MAX_FUNCTIONAL_NESTING) + " deep");
    }
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '"' && !inString) {
            out += c;
            const std::size_t close = stringEnd(text, i);
            const std::size_t stop = close == npos ? n : close;
            // Calls inside a string are expanded too. With inString set, a backslash and the
            // character after it are copied as a pair, so an escaped quote stays intact.
            out += expandFunctionalWithin(text.substr(i + 1, stop - i - 1), depth, true, budget);
            checkGrowth(out.size(), n);
            // An unterminated string runs to the end of the text and gets no closing quote added.
            if (stop >= n) break;
            out += '"';
            i = stop + 1;
            continue;
        }
        if (c == '\\' && inString && i + 1 < n) {
            out.append(text, i, 2);
            i += 2;
            continue;
        }
        const std::size_t p = (c == '@') ? i + 1 : i;
        if (p >= n || !isIdentStart(text[p])) {
            out += c;
            ++i;
            continue;
        }
        const std::size_t idEnd = wordEnd(text, p);
        std::size_t open = idEnd;
        while (open < n && isSpace(text[open])) ++open;
        const MacroDef* def = nullptr;
        if (open < n && text[open] == '(') {
            def = find(text.substr(p, idEnd - p));
            // A structural macro's name is treated like any unknown word here and copied, along
            // with its '@' if it has one.
            if (def && !def->functional) def = nullptr;
        }
        if (!def) {
            out.append(text, i, idEnd - i);
            i = idEnd;
            continue;
        }
        const std::size_t close = matchParen(text, open);
        if (close == npos) fail("the call to macro '" + def->name + "' has an unterminated argument list");
        std::vector<std::string> args = splitTopLevel(std::string_view(text).substr(open + 1, close - open - 1));
        // Arguments are expanded before substitution, and the substituted text is scanned once
        // more so that calls written in the macro's own expression are expanded as well.
        for (std::string& arg : args) arg = expandFunctionalWithin(arg, depth + 1, false, budget);
        const std::string substituted = substituteFunctional(*def, args);
        const std::string result = expandFunctionalWithin(substituted, depth + 1, false, budget);
        if (!budget.charge(substituted.size() + result.size())) {
            fail("macro expansion does too much work (more than " + std::to_string(kMaxExpansionWork) +
                 " steps and bytes in all)");
        }
        // The result needs parentheses to keep its value next to other operators: a+b placed after
        // "2*" must become 2*(a+b). Matching outer characters are not enough to skip this: in
        // "(a)+(b)" the first parenthesis closes at 2, not 6, so the text is still wrapped.
        if (result.size() > 1 && result.front() == '(' && result.back() == ')' &&
            matchParen(result, 0) == result.size() - 1) {
            out += result;
        } else {
            out += '(';
            out += result;
            out += ')';
        }
        checkGrowth(out.size(), n);
        i = close + 1;
    }
    return out;
}

std::string MacroLibrary::substituteFunctional(const MacroDef& def, const std::vector<std::string>& args) const {
    const std::size_t n = args.size();
    const std::size_t p = def.params.size();
    std::size_t required = 0;
    for (const MacroParam& param : def.params) required += param.hasDefault ? 0 : 1;
    // With three parameters, one of them with a default, two or three arguments pass.
    if (n != p && (n < required || n > p)) {
        fail("macro '" + def.name + "' takes " + std::to_string(p) + " argument(s) but got " + std::to_string(n));
    }
    Binding binding;
    for (std::size_t k = 0; k < p; ++k) {
        const MacroParam& param = def.params[k];
        // An empty argument counts as not given and falls back to the default. The count alone
        // does not settle it: for (a=1, b) one argument passes the test above, but goes to a and
        // leaves b without a value.
        if (k < n && !args[k].empty()) {
            binding[param.name] = substituteArg(args[k]);
        } else if (param.hasDefault) {
            binding[param.name] = substituteArg(param.defaultValue);
        } else {
            fail("macro '" + def.name + "' is missing a value for '" + param.name + "'");
        }
    }
    const std::string replaced = rewriteIdentifiers(def.expression, [&](const std::string& id) -> std::string {
        const auto it = binding.find(id);
        return it == binding.end() ? id : it->second;
    });
    return squeezeSpaces(replaced);
}
