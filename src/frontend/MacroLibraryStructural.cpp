/*
 * Expands structural macros, the kind that produce whole lines. expandStructural checks the call,
 * binds arguments to parameters and walks the body, keeping a stack of open conditions to decide
 * which lines are emitted. Nested calls have their arguments rewritten in the caller's names first
 * and then recurse, with the context chain recording the path for messages and the depth limit.
 * Each expansion takes a fresh number from expansionCounter, which rewriteName appends to the
 * body's local names. The budget is shared across the run, so earlier expansions count against
 * later ones.
 */
#include "frontend/MacroLibrary.h"
#include "frontend/MacroLibraryText.h"

using namespace macrotext;

namespace {

// One open "@if" of a structural expansion.
struct Condition {
    // Whether the lines around the "@if" were being emitted. If not, neither of its branches may
    // be.
    bool enclosingActive;
    // Set once a branch has been chosen, so that "@else" runs only when the "@if" did not.
    bool taken;
    // Whether the branch now being walked is emitted. The top entry alone decides this for a line,
    // as enclosing conditions are already folded into it.
    bool current;
    bool elseSeen;
};

std::size_t skipBlanks(std::string_view s, std::size_t i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return i;
}

// Quotes and backslashes are escaped again, so a substituted value that contains a quote cannot
// end the string early: a"b is written as "a\"b".
std::string quoteToken(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace

// Up to six names are listed in full. Beyond that the outermost and the last six remain: a chain
// of nine shows the first, "(2 more)" and six others.
std::string ExpansionContext::describe() const {
    std::string out = "line " + std::to_string(line);
    constexpr std::size_t kShown = 6;
    if (chain.size() <= kShown) {
        for (const std::string& name : chain) out += ", in expansion of @" + name;
        return out;
    }
    out += ", in expansion of @" + chain.front() + " (" + std::to_string(chain.size() - 7) + " more)";
    for (std::size_t k = chain.size() - kShown; k < chain.size(); ++k) out += ", in expansion of @" + chain[k];
    return out;
}

// Needs a known structural macro followed by '('. The closing parenthesis is not looked for, so an
// unterminated call still counts and is reported by whoever parses its arguments.
bool MacroLibrary::isStructuralCall(const std::string& line) const {
    const std::string t = trim(line);
    if (t.size() <= 1 || t[0] != '@' || !isIdentStart(t[1])) return false;
    const std::size_t idEnd = wordEnd(t, 1);
    const MacroDef* def = find(t.substr(1, idEnd - 1));
    if (!def || def->functional) return false;
    const std::size_t open = skipBlanks(t, idEnd);
    return open < t.size() && t[open] == '(';
}

std::vector<std::string> MacroLibrary::expandStructural(const std::string& line, const ExpansionContext& context) {
    return expandStructuralWithin(line, context, budget);
}

std::vector<std::string> MacroLibrary::expandStructuralWithin(const std::string& line, const ExpansionContext& context,
                                                              ExpansionBudget& budget) {
    const std::string t = trim(line);
    const std::size_t nameBegin = (!t.empty() && t[0] == '@') ? 1 : 0;
    const std::size_t nameEnd = wordEnd(t, nameBegin);
    const std::string name = t.substr(nameBegin, nameEnd - nameBegin);
    const MacroDef* found = find(name);
    // Describes context rather than here, because the name has not joined the chain yet.
    if (!found || found->functional) fail("no structural macro named '" + name + "' (" + context.describe() + ")");
    const MacroDef& def = *found;
    // The chain holds the macros already open around this call, so the outermost call sees 0 and
    // one inside 32 others is refused.
    if (context.chain.size() >= std::size_t(MAX_STRUCTURAL_NESTING)) {
        fail("macro expansion is nested more than " + std::to_string(MAX_STRUCTURAL_NESTING) + " deep (" +
             context.describe() + ")");
    }
    ExpansionContext here = context;
    here.chain.push_back(name);
    const std::string ctx = " (" + here.describe() + ")";

    const std::size_t open = skipBlanks(t, nameEnd);
    const std::size_t close = (open < t.size() && t[open] == '(') ? matchParen(t, open) : npos;
    if (close == npos) fail("@" + name + " has an unterminated argument list" + ctx);
    const std::string after = trim(std::string_view(t).substr(close + 1));
    if (!after.empty()) {
        fail("unexpected text after @" + name + "(...): '" + after +
             "'. A macro invocation must be a line of its own." + ctx);
    }
    const std::vector<std::string> args = splitTopLevel(std::string_view(t).substr(open + 1, close - open - 1));
    if (args.size() > def.params.size()) {
        fail("@" + name + " takes " + std::to_string(def.params.size()) + " argument(s) but got " +
             std::to_string(args.size()) + ctx);
    }
    Binding binding;
    for (std::size_t k = 0; k < def.params.size(); ++k) {
        const MacroParam& param = def.params[k];
        // An empty argument takes the default, as does one left off the end, so "@m(,5)" can skip
        // the first parameter if that has a default.
        if (k < args.size() && !args[k].empty()) {
            binding[param.name] = args[k];
        } else if (param.hasDefault) {
            binding[param.name] = param.defaultValue;
        } else {
            fail("@" + name + " is missing a value for '" + param.name + "'" + ctx);
        }
    }
    // Kept in a local because nested expansions advance the counter. All lines of this expansion
    // share the number, so a local P becomes P_m4 throughout the fourth expansion.
    const int index = ++expansionCounter;

    std::vector<std::string> output;
    const auto charge = [&](std::size_t bytes) {
        if (!budget.charge(bytes)) {
            fail("@" + name + " does too much work to expand (more than " + std::to_string(kMaxExpansionWork) +
                 " steps and bytes in all)" + ctx);
        }
    };
    // The limit covers this expansion's whole output, lines from nested calls included: 10000
    // lines pass, one more fails.
    const auto append = [&](std::string produced) {
        output.push_back(std::move(produced));
        if (output.size() > std::size_t(MAX_OUTPUT_LINES)) {
            fail("@" + name + " expanded to more than " + std::to_string(MAX_OUTPUT_LINES) + " lines" + ctx);
        }
    };

    std::vector<Condition> conditions;
    for (const std::string& raw : def.body) {
        // Charged for each body line, even one in a branch that is not taken, so long skipped
        // bodies also use up the work allowance.
        charge(0);
        const bool active = conditions.empty() || conditions.back().current;
        const std::string bodyTrim = trim(raw);
        if (!bodyTrim.empty() && bodyTrim[0] == '@') {
            const std::size_t wordStop = wordEnd(bodyTrim, 1);
            const std::string word = bodyTrim.substr(1, wordStop - 1);
            if (word == "if") {
                if (conditions.size() >= std::size_t(MAX_IF_NESTING)) fail("@if nesting is too deep in @" + name + ctx);
                // The condition is evaluated only where lines are being emitted, so a faulty
                // comparison in a skipped branch raises no error. The entry is pushed either way,
                // to keep "@endif" paired.
                const bool value = active && evalCondition(def, binding, bodyTrim.substr(wordStop), here);
                conditions.push_back({active, value, value, false});
            } else if (word == "else") {
                if (conditions.empty()) fail("@else without @if in @macro " + name + ctx);
                Condition& top = conditions.back();
                if (top.elseSeen) fail("@if has more than one @else in @macro " + name + ctx);
                top.elseSeen = true;
                // Without the enclosingActive test, the "@else" of an "@if" inside a skipped
                // branch would start emitting lines.
                if (top.enclosingActive && !top.taken) {
                    top.taken = top.current = true;
                } else {
                    top.current = false;
                }
            } else if (word == "endif") {
                if (conditions.empty()) fail("@endif without @if in @macro " + name + ctx);
                conditions.pop_back();
            } else {
                // Comes before the active test, so a malformed or unknown call fails even in a
                // skipped branch.
                if (!isStructuralCall(bodyTrim)) {
                    fail("'@" + word + "' is neither a directive (@if, @else, @endif) nor a macro defined before @" +
                         name + ctx);
                }
                if (!active) continue;
                const std::size_t argOpen = skipBlanks(bodyTrim, wordStop);
                const std::size_t argClose = matchParen(bodyTrim, argOpen);
                if (argClose == npos) fail("@" + word + " has an unterminated argument list" + ctx);
                std::string call = "@" + word + "(";
                bool first = true;
                for (const std::string& arg :
                     splitTopLevel(std::string_view(bodyTrim).substr(argOpen + 1, argClose - argOpen - 1))) {
                    if (!first) call += ',';
                    first = false;
                    // Arguments are put into the caller's terms before the call: its parameters
                    // become their values and its locals get its own suffix. The callee has other
                    // bindings and another index and could not resolve them.
                    call += rewriteIdentifiers(
                        arg, [&](const std::string& id) { return rewriteName(def, binding, index, id); });
                    checkGrowth(call.size(), bodyTrim.size());
                }
                call += ')';
                charge(call.size());
                for (std::string& produced : expandStructuralWithin(call, here, budget)) append(std::move(produced));
            }
            continue;
        }
        if (!active) continue;
        // Blank and '#' lines are passed on untouched, but they still count as output.
        const bool verbatim = bodyTrim.empty() || bodyTrim[0] == '#';
        std::string produced = verbatim ? raw : rewriteBodyLine(def, binding, index, raw);
        charge(produced.size());
        // Counted for the run where it is made; calls that enclose this one
        // only hand it on.
        budget.produce(produced.size(), 1);
        append(std::move(produced));
    }
    // A body has to close its own conditions; an open "@if" cannot carry over into the calling
    // macro.
    if (!conditions.empty()) fail("@if is missing its @endif in @macro " + name + ctx);
    return output;
}

// Rebuilds a line token by token while copying the gaps between tokens, so spacing survives. What
// gets renamed depends on the token: the command word is left alone, quoted and plain words go
// through rewriteName, and key=value is handled by its key.
std::string MacroLibrary::rewriteBodyLine(const MacroDef& def, const Binding& binding, int index,
                                          const std::string& line) const {
    const std::vector<Token> tokens = tokenize(line);
    if (tokens.empty()) return line;
    const auto rn = [&](std::string_view text) {
        return rewriteIdentifiers(text, [&](const std::string& id) { return rewriteName(def, binding, index, id); });
    };
    std::string out;
    std::size_t prev = 0;
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& tok = tokens[k];
        out.append(line, prev, tok.begin - prev);
        prev = tok.end;
        if (k == 0) {
            out.append(line, tok.begin, tok.end - tok.begin);
        } else if (tok.quoted) {
            out += quoteToken(rn(tok.text));
        } else if (const std::size_t eq = tok.text.find('='); eq != npos) {
            const std::string_view key = std::string_view(tok.text).substr(0, eq);
            const std::string_view value = std::string_view(tok.text).substr(eq + 1);
            out += key;
            out += '=';
            std::string lowered(key);
            for (char& c : lowered) c = lowerAscii(c);
            // Only the value of "name" has locals renamed, whatever the case of the key. For other
            // keys just the parameters are replaced, and a local's name stays as written;
            // collectLocals draws the same line.
            if (lowered == "name") {
                out += rn(value);
            } else {
                out += rewriteIdentifiers(value, [&](const std::string& id) -> std::string {
                    const auto it = binding.find(id);
                    return it == binding.end() ? id : substituteArg(it->second);
                });
            }
        } else {
            out += rn(tok.text);
        }
        checkGrowth(out.size(), line.size());
    }
    // Copies what follows the last token, such as trailing blanks.
    out.append(line, prev, npos);
    return out;
}

// The order matters: a parameter wins over everything, reserved names stay as they are, a two-part
// name is rebuilt from its parts, and only then does a local get its suffix. Other names are
// returned unchanged and so refer to the program outside the macro.
std::string MacroLibrary::rewriteName(const MacroDef& def, const Binding& binding, int index,
                                      const std::string& name) const {
    if (const auto it = binding.find(name); it != binding.end()) return substituteArg(it->second);
    if (isReservedName(name)) return name;
    std::string a, b;
    if (splitSegmentName(name, a, b)) {
        // Both halves must be known. If only one is, the name is treated as a single word.
        if (isKnownName(def, binding, a) && isKnownName(def, binding, b)) {
            return rewriteName(def, binding, index, a) + rewriteName(def, binding, index, b);
        }
    }
    if (def.locals.count(name)) return name + "_m" + std::to_string(index);
    return name;
}

bool MacroLibrary::isKnownName(const MacroDef& def, const Binding& binding, const std::string& name) const {
    return binding.count(name) > 0 || def.locals.count(name) > 0;
}

bool MacroLibrary::evalCondition(const MacroDef& def, const Binding& binding, const std::string& condition,
                                 const ExpansionContext& context) const {
    (void)def;
    const std::string ctx = " (" + context.describe() + ")";
    const std::vector<Token> tokens = tokenize(condition);
    if (tokens.size() != 3) {
        fail("@if takes exactly three words - a value, a comparison and a value - but got '" + trim(condition) + "'" +
             ctx);
    }
    const auto value = [&](const Token& tok) -> std::string {
        // A quoted word is taken literally, so a parameter name inside quotes is not replaced
        // here.
        if (tok.quoted) return tok.text;
        std::string v = trim(rewriteIdentifiers(tok.text, [&](const std::string& id) -> std::string {
            const auto it = binding.find(id);
            return it == binding.end() ? id : it->second;
        }));
        // Strips one pair of matching quotes from the value, so a parameter bound to "abc" with
        // its quotes equals the plain word abc.
        if (v.size() > 1 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\''))) {
            v = v.substr(1, v.size() - 2);
        }
        return v;
    };
    const std::string left = value(tokens[0]);
    const std::string& op = tokens[1].text;
    const std::string right = value(tokens[2]);
    const bool known = op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
    if (!known) {
        fail("'" + op + "' is not a comparison @if understands (use == != < <= > >=)" + ctx);
    }
    double a = 0, b = 0;
    // Compared as numbers only if both sides are numbers, so 1.0 == 1 holds. If either side is
    // not, == and != compare the text exactly and the ordering operators fail.
    if (readsWholeAsNumber(left, &a) && readsWholeAsNumber(right, &b)) {
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == "<=") return a <= b;
        if (op == ">") return a > b;
        return a >= b;
    }
    if (op == "==") return left == right;
    if (op == "!=") return left != right;
    fail("@if cannot compare '" + left + "' " + op + " '" + right + "' because they are not both numbers" + ctx);
}
