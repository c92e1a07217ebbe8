#include "frontend/LumbraProgramVisitor.h"

#include <algorithm>
#include <cstring>
#include <locale>

#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "mechanics/MechanicsEngine.h"

namespace {

// Command words whose positional arguments may be swapped in pairs; an index
// list ends at the first negative index.
struct Symmetry {
    const char* word;
    int positions[4];
};
const Symmetry k_symmetries[] = {
    {"segment", {0, 1, -1, -1}},  {"distance", {0, 1, -1, -1}},
    {"midpoint", {1, 2, -1, -1}}, {"perpendicularbisector", {1, 2, -1, -1}},
    {"ellipse", {1, 2, -1, -1}},  {"hyperbola", {1, 2, -1, -1}},
};

bool IsBlank(char c) { return c != '\0' && std::strchr(" \t\n\v\f\r", c) != nullptr; }

bool NeedsQuotes(const std::string& argument) {
    if (argument.empty()) return true;
    for (char c : argument)
        if (c == '"' || c == '=' || c == '\\' || IsBlank(c)) return true;
    return false;
}

CEString WriteListing(GeometryEngine* engine, MechanicsEngine* mechanics) {
    lumbraProgramVisitor visitor;
    visitor.createModel(engine, mechanics);
    return visitor.generateProgramString();
}

} // namespace

void normalizePositionals(ParsedCommand& command) {
    const std::string word = toUTF8(command.command);
    for (const Symmetry& row : k_symmetries) {
        if (word != row.word) continue;
        std::vector<std::size_t> at;
        for (int index : row.positions) {
            if (index < 0) break;
            if (static_cast<std::size_t>(index) < command.args.size()) at.push_back(static_cast<std::size_t>(index));
        }
        std::vector<std::string> texts;
        for (std::size_t i : at) texts.push_back(command.args[i]);
        std::sort(texts.begin(), texts.end());
        for (std::size_t k = 0; k < at.size(); ++k) command.args[at[k]] = texts[k];
        return;
    }
}

std::string commandSignature(const ParsedCommand& command) {
    std::string signature = toUTF8(command.command);
    for (const std::string& argument : command.args) {
        signature += ' ';
        signature += argument;
    }
    return signature;
}

std::int32_t constructionCategory(const CEString& word) {
    static const wchar_t* const kLines[] = {L"line",    L"segment",  L"vector",       L"circle",
                                            L"polygon", L"triangle", L"cyclicpolygon"};
    static const wchar_t* const kCurves[] = {L"parametriccurve", L"function", L"polarfunction", L"locus",   L"envelope",
                                             L"family",          L"ellipse",  L"hyperbola",     L"parabola"};
    if (word == L"point") return 0;
    for (const wchar_t* w : kLines)
        if (word == w) return 1;
    for (const wchar_t* w : kCurves)
        if (word == w) return 2;
    return 3;
}

std::int32_t constraintCategory(const CEString& word) {
    if (word == L"animate" || word == L"simulate") return 7;
    if (word == L"mass" || word == L"motor" || word == L"spring" || word == L"freeconstraint") return 6;
    return 5;
}

namespace {

template <class Category>
bool CompareRecords(const ParsedCommand& a, const ParsedCommand& b, Category category) {
    const std::int32_t ca = category(a.command), cb = category(b.command);
    if (ca != cb) return ca < cb;
    return commandSignature(a) < commandSignature(b);
}

} // namespace

bool lumbraConstructionCompare(const ParsedCommand& a, const ParsedCommand& b) {
    return CompareRecords(a, b, constructionCategory);
}

bool lumbraConstraintCompare(const ParsedCommand& a, const ParsedCommand& b) {
    return CompareRecords(a, b, constraintCategory);
}

void addToStream(std::ostringstream& out, const ParsedCommand& command) {
    out << toUTF8(command.command);
    for (const std::string& argument : command.args) {
        out << ' ';
        if (!NeedsQuotes(argument)) {
            out << argument;
            continue;
        }
        out << '"';
        for (char c : argument) {
            if (c == '"' || c == '\\') out << '\\';
            out << c;
        }
        out << '"';
    }
    // The parser reads an option value as one token up to white space, so a
    // value never carries any.
    for (const auto& [key, value] : command.options) {
        out << ' ' << key << '=';
        for (char c : value)
            if (!IsBlank(c)) out << c;
    }
    out << '\n';
}

void lumbraProgramVisitor::createModel(GeometryEngine* engine, MechanicsEngine* mechanics) {
    if (engine) engine->Accept(*this);
    if (mechanics) mechanics->Accept(*this);
}

CEString lumbraProgramVisitor::generateProgramString() {
    // The order of lumbraConstructionCompare and lumbraConstraintCompare, with
    // each signature made once instead of at every comparison. Sorts the list
    // in place and returns the signatures in the new order.
    auto sort = [](std::vector<ParsedCommand>& list, std::int32_t (*category)(const CEString&)) {
        struct Keyed {
            std::int32_t category;
            std::string signature;
            std::size_t index;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            keyed.push_back({category(list[i].command), commandSignature(list[i]), i});
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            return a.category != b.category ? a.category < b.category : a.signature < b.signature;
        });
        std::vector<ParsedCommand> ordered;
        std::vector<std::string> signatures;
        ordered.reserve(list.size());
        signatures.reserve(list.size());
        for (Keyed& k : keyed) {
            ordered.push_back(std::move(list[k.index]));
            signatures.push_back(std::move(k.signature));
        }
        list = std::move(ordered);
        return signatures;
    };
    const std::vector<std::string> signatures[] = {sort(constructions, constructionCategory),
                                                   sort(constraints, constraintCategory)};
    const std::vector<ParsedCommand>* lists[] = {&constructions, &constraints};
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (int l = 0; l < 2; ++l)
        for (std::size_t i = 0; i < lists[l]->size(); ++i)
            if (!suppressed.count(signatures[l][i])) addToStream(out, (*lists[l])[i]);
    return CEString(out.str());
}

void lumbraProgramVisitor::addConstruction(ParsedCommand command) {
    normalizePositionals(command);
    constructions.push_back(std::move(command));
}

void lumbraProgramVisitor::addConstraint(ParsedCommand command) {
    normalizePositionals(command);
    constraints.push_back(std::move(command));
}

void lumbraProgramVisitor::suppressCommand(ParsedCommand command) {
    normalizePositionals(command);
    suppressed.insert(commandSignature(command));
}

void InstallLumbraProgramWriter() { GeometryEngineNameBasedInterface::SetLumbraProgramWriter(WriteListing); }
