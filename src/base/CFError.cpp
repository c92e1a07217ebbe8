/*
 * Turns diagnostics about parsing, the model, commands and exhausted budgets into readable
 * sentences and JSON objects. Each diagnostic class passes its type code to the base on
 * construction, keeps the values it was given, and composes its sentence only when Message() is
 * called. CFErrorWithContext owns one diagnostic together with its source line and command text.
 * Its JSON path uses the type code twice, to look up a type name and to choose the class whose
 * fields are written, so code, name table and class must agree.
 */
#include "base/CFError.h"

#include <algorithm>
#include <utility>
#include <vector>

CFErrorBase::~CFErrorBase() = default;

// ---- ParseError ----

ParseError::ParseError(std::int32_t kind, CEString text)
    : CFErrorBase(kParseError), targetKind(kind), received(std::move(text)) {}

ParseError::~ParseError() = default;

// Serves both the sentence and the JSON "target_type" field, so the two always name a kind alike.
// A number outside 0 to 4 gives "Unknown Type".
CEString ParseError::KindName(std::int32_t kind) {
    switch (kind) {
    case 0: return CEString(L"Scalar Expression");
    case 1: return CEString(L"Double");
    case 2: return CEString(L"Integer");
    case 3: return CEString(L"Vector Expression");
    case 4: return CEString(L"Variable");
    default: return CEString(L"Unknown Type");
    }
}

// For received text "x+" and kind 1 this reads "x+ could not be parsed as Double."
CEString ParseError::Message() const {
    return received + CEString(L" could not be parsed as ") + KindName(targetKind) + CEString(L".");
}

// ---- model diagnostics ----

InvalidNameError::InvalidNameError(CEString name, geometry_type type, CEString advice)
    : CFErrorBase(kInvalidNameError), identifier(std::move(name)), targetType(type), hint(std::move(advice)) {}

CEString InvalidNameError::Message() const {
    CEString out = identifier + CEString(L" is not a valid ") + GetTypeString(targetType) + CEString(L" identifier.");
    // The hint is optional; the space is added only with it, so a message without one has no
    // trailing blank.
    if (!hint.empty()) {
        out += L" ";
        out += hint;
    }
    return out;
}

DuplicateNameError::DuplicateNameError(CEString name) : CFErrorBase(kDuplicateNameError), identifier(std::move(name)) {}

CEString DuplicateNameError::Message() const {
    return identifier + CEString(L" has already been declared, and is not a legal redeclaration.");
}

DuplicateNameInConstructionError::DuplicateNameInConstructionError(CEString name, CEString where)
    : CFErrorBase(kDuplicateNameInConstructionError), identifier(std::move(name)), construction(std::move(where)) {}

CEString DuplicateNameInConstructionError::Message() const {
    return CEString(L"Duplicate name ") + identifier + CEString(L" in ") + construction + CEString(L".");
}

NonexistentError::NonexistentError(CEString name) : CFErrorBase(kNonexistentError), identifier(std::move(name)) {}

CEString NonexistentError::Message() const { return identifier + CEString(L" does not exist."); }

// Wraps the single accepted type in a one-element list, so that the message and the JSON handle
// one shape whichever constructor was used.
TypeError::TypeError(CEString name, geometry_type received, geometry_type valid)
    : CFErrorBase(kTypeError), identifier(std::move(name)), validTypes{valid}, receivedType(received) {}

TypeError::TypeError(CEString name, geometry_type received, std::vector<geometry_type> valid)
    : CFErrorBase(kTypeError), identifier(std::move(name)), validTypes(std::move(valid)), receivedType(received) {}

CEString TypeError::Message() const {
    CEString out = identifier + CEString(L" is a ") + GetTypeString(receivedType) + CEString(L". Valid types: ");
    for (std::size_t k = 0; k < validTypes.size(); ++k) {
        // The separator precedes every entry but the first, so one valid type is listed without a
        // comma.
        if (k) out += L", ";
        out += GetTypeString(validTypes[k]);
    }
    out += L".";
    return out;
}

InvalidAngleError::InvalidAngleError(CEString name) : CFErrorBase(kInvalidAngleError), identifier(std::move(name)) {}

CEString InvalidAngleError::Message() const { return identifier + CEString(L" appears twice in angle name."); }

InvalidGeometryCategoryError::InvalidGeometryCategoryError(CEString name)
    : CFErrorBase(kInvalidGeometryCategoryError), identifier(std::move(name)) {}

CEString InvalidGeometryCategoryError::Message() const {
    return identifier + CEString(L" is not a recognized geometry category.");
}

ConstraintError::ConstraintError(CEString eq, CEString label)
    : CFErrorBase(kConstraintError), equation(std::move(eq)), constraint(std::move(label)) {}

// Names only the constraint; the equation is kept for the JSON members.
CEString ConstraintError::Message() const { return constraint + CEString(L" causes an overconstraint."); }

DuplicateAnimationError::DuplicateAnimationError() : CFErrorBase(kDuplicateAnimationError) {}

CEString DuplicateAnimationError::Message() const { return CEString(L"Only one variable can be animated at a time."); }

UnusableValueError::UnusableValueError(CEString text) : CFErrorBase(kUnusableValueError), received(std::move(text)) {}

CEString UnusableValueError::Message() const {
    return received + CEString(L" cannot be used as a value: it is infinite, not a number, or too large.");
}

// The seconds do not appear in the sentence; they are written to JSON as "timeout". The cuts work
// the other way round and shape only the sentence.
BudgetError::BudgetError(std::int32_t given, Cuts what) : CFErrorBase(kBudgetError), seconds(given), cuts(what) {}

CEString BudgetError::Message() const {
    // An early clock stop overrides everything else: no stage, unmet line or other cut is
    // mentioned.
    if (cuts.clock)
        return CEString(L"The clock ran out before the time budget did: the results were cut short where they stood.");
    // The first thing cut names the moment; each thing cut then says what it left. With nothing
    // else named, the search was cut.
    const bool page = cuts.page || cuts.motion;
    // Running out of memory counts as a cut in the measurement stage, just as running out of time
    // there does.
    const bool measurements = cuts.measurements || cuts.memory;
    // Every combination of flags marks at least one stage, so at least one clause follows below.
    // With only motion set, page is true and this is false, and the sentence says the budget ran
    // out before the page was written.
    const bool cut_search = cuts.search || (!measurements && !page);
    // Only the memory a measurement may take ran out: the budget's time did not.
    const bool memory_alone = cuts.memory && !cuts.search && !cuts.measurements && !page;
    CEString out(memory_alone ? L"The memory the time budget allows ran out before "
                              : L"The time budget ran out before ");
    // The stages are tested in order, so the earliest one cut is named even when later ones were
    // cut too.
    out += cut_search     ? L"the search was done"
           : measurements ? L"the measurements were simplified"
                          : L"the page was written";
    // Holds bare pointers to literals and to the text of unmet_clause, which must therefore live,
    // unchanged, until the clauses are joined.
    std::vector<const wchar_t*> clauses;
    if (cut_search) clauses.push_back(L"the figure is the best one found");
    // The lines it left unmet, a few by name: the search had not yet judged them.
    constexpr std::size_t kNamed = 4;
    // With six unmet lines the first four are quoted with their line numbers and a fifth entry
    // reads "2 more lines".
    std::vector<CEString> unmet;
    for (std::size_t i = 0; i < cuts.unmet.size() && i < kNamed; ++i)
        unmet.push_back(CEString(L"\"") + cuts.unmet[i].second + CEString(L"\" (line ") +
                        CEString::FromInt(cuts.unmet[i].first) + CEString(L")"));
    if (cuts.unmet.size() > kNamed)
        unmet.push_back(CEString::FromInt(static_cast<int>(cuts.unmet.size() - kNamed)) + CEString(L" more lines"));
    CEString unmet_clause(L"it had not yet met ");
    for (std::size_t i = 0; i < unmet.size(); ++i)
        unmet_clause += (i == 0 ? CEString() : CEString(i + 1 == unmet.size() ? L" or " : L", ")) + unmet[i];
    // Depends only on there being unmet lines, not on which stage was cut. The pointer is taken
    // after the last append, since growing the string could move its text.
    if (!unmet.empty()) clauses.push_back(unmet_clause.c_str());
    if (cuts.measurements) clauses.push_back(L"a measurement left without time reads \"error\"");
    if (cuts.memory) clauses.push_back(L"a measurement that outgrew the memory its share allows reads \"error\"");
    if (cuts.page) clauses.push_back(L"the page lets the reader drag only the points it had time to re-solve");
    if (cuts.motion) clauses.push_back(L"the page's freed coordinates stand still");
    // The first clause follows a colon, the last ", and ", those between a comma. Testing for the
    // first one first gives a lone clause its colon.
    for (std::size_t i = 0; i < clauses.size(); ++i) {
        out += i == 0 ? L": " : i + 1 == clauses.size() ? L", and " : L", ";
        out += clauses[i];
    }
    out += L".";
    return out;
}

PlacementError::PlacementError(CEString line) : CFErrorBase(kPlacementError), constraint(std::move(line)) {}

CEString PlacementError::Message() const {
    return constraint + CEString(L" could not be met: the placement search found no figure that meets it.");
}

NotationLengthError::NotationLengthError(CEString names, std::int64_t most)
    : CFErrorBase(kNotationLengthError), notations(std::move(names)), limit(most) {}

CEString NotationLengthError::Message() const {
    // The names arrive as one text, so a comma in it is what marks several; the choice sets noun
    // and verb together.
    const bool several = notations.find(L',') != CEString::npos;
    // The 64-bit limit is capped at INT32_MAX before narrowing, because FromInt takes an int; a
    // larger limit prints as 2147483647.
    return CEString(several ? L"The notations " : L"The notation ") + notations + CEString(L" would be longer than ") +
           CEString::FromInt(static_cast<int>(std::min<std::int64_t>(limit, INT32_MAX))) +
           CEString(several ? L" characters, out of proportion to the closed form, and read \"error\"."
                            : L" characters, out of proportion to the closed form, and reads \"error\".");
}

UnevaluatedFunctionError::UnevaluatedFunctionError(CEString text, CEString why)
    : CFErrorBase(kUnevaluatedFunctionError), call(std::move(text)), reason(std::move(why)) {}

CEString UnevaluatedFunctionError::Message() const {
    return call + CEString(L" gives no result: ") + reason + CEString(L", and the closed form reads \"error\".");
}

// ---- command diagnostics ----

UnknownOptionError::UnknownOptionError(CEString key, CEString word, std::vector<CEString> valid)
    : CFErrorBase(kUnknownOptionError),
      option(std::move(key)),
      commandWord(std::move(word)),
      validOptions(std::move(valid)) {}

// An empty option list gets its own ending, "which takes none", instead of a heading with nothing
// after it.
CEString UnknownOptionError::Message() const {
    CEString out = option + CEString(L" is not an option of ") + commandWord;
    if (validOptions.empty()) return out + CEString(L", which takes none.");
    out += L". Its options: ";
    for (std::size_t k = 0; k < validOptions.size(); ++k) {
        if (k) out += L", ";
        out += validOptions[k];
    }
    out += L".";
    return out;
}

InvalidValueError::InvalidValueError(CEString value, std::vector<CEString> valid)
    : CFErrorBase(kInvalidValueError), receivedValue(std::move(value)), validValues(std::move(valid)) {}

CEString InvalidValueError::Message() const {
    return receivedValue + CEString(L" is not a valid value. Valid values: ") + implode(validValues, CEString(L", ")) +
           CEString(L".");
}

InsufficientArgsError::InsufficientArgsError(std::int32_t expected, std::int32_t received, CEString advice)
    : CFErrorBase(kInsufficientArgsError), expectedArgs(expected), receivedArgs(received), hint(std::move(advice)) {}

CEString InsufficientArgsError::Message() const {
    CEString out = CEString(L" Expected ") + CEString::FromInt(expectedArgs) + CEString(L" arguments, got ") +
                   CEString::FromInt(receivedArgs) + CEString(L" .");
    if (!hint.empty()) {
        out += L" ";
        out += hint;
    }
    return out;
}

UnknownCommandError::UnknownCommandError(CEString word)
    : CFErrorBase(kUnknownCommandError), commandWord(std::move(word)) {}

CEString UnknownCommandError::Message() const { return commandWord + CEString(L" does not match any known commands."); }

TooManyArgsError::TooManyArgsError(std::int32_t expected, std::int32_t received, CEString advice)
    : CFErrorBase(kTooManyArgsError), expectedArgs(expected), receivedArgs(received), hint(std::move(advice)) {}

// Only an expected count of exactly 1 takes the singular: "Expected 1 argument, got 3." A count of
// 0 reads "0 arguments".
CEString TooManyArgsError::Message() const {
    CEString out = CEString(L"Expected ") + CEString::FromInt(expectedArgs);
    out += expectedArgs == 1 ? L" argument, got " : L" arguments, got ";
    out += CEString::FromInt(receivedArgs);
    out += L".";
    if (!hint.empty()) {
        out += L" ";
        out += hint;
    }
    return out;
}

// ---- CFErrorWithContext ----

CFErrorWithContext::CFErrorWithContext(std::unique_ptr<CFErrorBase> e, std::int32_t lineNumber, CEString text)
    : error(std::move(e)), line(lineNumber), command(std::move(text)) {}

namespace {

// "  \"key\": [\"a\", \"b\"]" with every element escaped like any other JSON string.
CEString ArrayField(const wchar_t* key, const std::vector<CEString>& items) {
    // The key goes in unescaped, so it must be a plain literal that needs no escaping. An empty
    // list gives a valid empty array.
    CEString out(L"  \"");
    out += key;
    out += L"\": [";
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k) out += L", ";
        out += L"\"";
        out += jsonEscape(items[k]);
        out += L"\"";
    }
    out += L"]";
    return out;
}

// Yields null when the object is not of class T, so a wrong type code leads to missing members
// rather than to a bad cast.
template <class T>
const T* As(const CFErrorBase* e) {
    return dynamic_cast<const T*>(e);
}

// Indexed directly by type code, so the order here must follow the codes exactly. A new diagnostic
// needs its name at the position of its code, or every later type is reported under the wrong
// name.
const wchar_t* const kTypeNames[] = {
    L"parse_error",
    L"invalid_identifier_error",
    L"invalid_value_error",
    L"duplicate_identifier_error",
    L"duplicate_name_in_construction_error",
    L"nonexistent_identifier_error",
    L"type_error",
    L"invalid_angle_error",
    L"invalid_geometry_category_error",
    L"insufficient_arguments_error",
    L"unknown_command_error",
    L"too_many_arguments_error",
    L"overconstraint_error",
    L"duplicate_animation_error",
    L"unusable_value_error",
    L"budget_error",
    L"placement_error",
    L"notation_length_error",
    L"unevaluated_function_error",
    L"unknown_option_error",
};

// Lets the callers below pass a literal key; the value goes to quoteField as a string field.
CEString Quote(const wchar_t* key, const CEString& value) { return quoteField(CEString(key), value); }

CEString Int(const wchar_t* key, std::int32_t value) { return intField(CEString(key), value); }

// The members after "message" for the class of the diagnostic. The type code names the
// class; a diagnostic whose class does not match its code gets no members.
std::vector<CEString> ClassMembers(const CFErrorBase* error) {
    // The pointer must not be null; AppendJSON checks that before calling. In each case a failed
    // cast breaks out of the switch to the empty result at the end.
    switch (error->typeCode) {
    case kParseError:
        if (auto* e = As<ParseError>(error))
            return {Quote(L"received", e->received), Quote(L"target_type", ParseError::KindName(e->targetKind))};
        break;
    case kInvalidNameError:
        if (auto* e = As<InvalidNameError>(error))
            return {Quote(L"identifier", e->identifier), Quote(L"target_type", GetTypeString(e->targetType))};
        break;
    case kInvalidValueError:
        if (auto* e = As<InvalidValueError>(error))
            return {Quote(L"received", e->receivedValue), ArrayField(L"valid_values", e->validValues)};
        break;
    case kDuplicateNameError:
        if (auto* e = As<DuplicateNameError>(error)) return {Quote(L"identifier", e->identifier)};
        break;
    case kDuplicateNameInConstructionError:
        if (auto* e = As<DuplicateNameInConstructionError>(error))
            return {Quote(L"identifier", e->identifier), Quote(L"construction", e->construction)};
        break;
    case kNonexistentError:
        if (auto* e = As<NonexistentError>(error)) return {Quote(L"identifier", e->identifier)};
        break;
    case kTypeError:
        if (auto* e = As<TypeError>(error)) {
            // ArrayField takes strings, so the types are first turned into the same names that the
            // message uses.
            std::vector<CEString> names;
            names.reserve(e->validTypes.size());
            for (geometry_type t : e->validTypes) names.push_back(GetTypeString(t));
            return {Quote(L"identifier", e->identifier), Quote(L"received_type", GetTypeString(e->receivedType)),
                    ArrayField(L"valid_types", names)};
        }
        break;
    case kInvalidAngleError:
        if (auto* e = As<InvalidAngleError>(error)) return {Quote(L"identifier", e->identifier)};
        break;
    case kInvalidGeometryCategoryError:
        if (auto* e = As<InvalidGeometryCategoryError>(error)) return {Quote(L"identifier", e->identifier)};
        break;
    case kInsufficientArgsError:
        // The counts are written as integer fields; the hint appears only inside the message.
        if (auto* e = As<InsufficientArgsError>(error))
            return {Int(L"expected_args", e->expectedArgs), Int(L"received_args", e->receivedArgs)};
        break;
    case kUnknownCommandError:
        if (auto* e = As<UnknownCommandError>(error)) return {Quote(L"command_word", e->commandWord)};
        break;
    case kTooManyArgsError:
        if (auto* e = As<TooManyArgsError>(error))
            return {Int(L"expected_args", e->expectedArgs), Int(L"received_args", e->receivedArgs)};
        break;
    case kUnusableValueError:
        if (auto* e = As<UnusableValueError>(error)) return {Quote(L"received", e->received)};
        break;
    case kBudgetError:
        if (auto* e = As<BudgetError>(error)) return {Int(L"timeout", e->seconds)};
        break;
    case kPlacementError:
        if (auto* e = As<PlacementError>(error)) return {Quote(L"constraint", e->constraint)};
        break;
    case kNotationLengthError:
        // The length limit is not a member of its own and can be read only from the message. The
        // same holds for the reason of an unevaluated function.
        if (auto* e = As<NotationLengthError>(error)) return {Quote(L"notations", e->notations)};
        break;
    case kUnevaluatedFunctionError:
        if (auto* e = As<UnevaluatedFunctionError>(error)) return {Quote(L"received", e->call)};
        break;
    case kUnknownOptionError:
        // The accepted options go out under "valid_values", the key also used for an invalid
        // value, so a reader can handle both lists alike.
        if (auto* e = As<UnknownOptionError>(error))
            return {Quote(L"received", e->option), Quote(L"command_word", e->commandWord),
                    ArrayField(L"valid_values", e->validOptions)};
        break;
    case kConstraintError:
        if (auto* e = As<ConstraintError>(error))
            return {Quote(L"constraint", e->constraint), Quote(L"equation", e->equation)};
        break;
    // Codes without a case end here, among them the duplicate animation diagnostic, which carries
    // no data beyond its message.
    default: break;
    }
    return {};
}

} // namespace

// Builds one object in a fresh string; AppendJSON instead adds to text the caller already holds,
// which avoids an extra copy when several are gathered.
CEString CFErrorWithContext::toJSON() const {
    CEString out;
    AppendJSON(out);
    return out;
}

void CFErrorWithContext::AppendJSON(CEString& out) const {
    // A missing diagnostic gets -1, which still produces a complete object: type "unknown_error",
    // an empty message and no members.
    const std::int32_t code = error ? error->typeCode : -1;
    // Guards the table lookup below. It relies on kUnknownOptionError being the highest code, so a
    // code added after it must replace it here and gain a name in the table.
    const bool known = code >= 0 && code <= kUnknownOptionError;
    const wchar_t* const sep = L",\n";

    out += L"{\n";
    out += Int(L"line", line);
    out += sep;
    // The command text may be long: escaped straight into the result.
    out += L"  \"command\": \"";
    appendJsonEscaped(out, command);
    out += L"\"";
    out += sep;
    out += Quote(L"type", CEString(known ? kTypeNames[code] : L"unknown_error"));
    out += sep;
    out += Quote(L"message", error ? error->Message() : CEString());
    // Kept in a variable because its being empty matters again at the end: a parse diagnostic
    // whose class did not match has no members and closes like the others.
    const std::vector<CEString> members = error ? ClassMembers(error.get()) : std::vector<CEString>();
    // Each member brings its separator in front, so no comma is left dangling before the closing
    // brace, however many there are.
    for (const CEString& member : members) {
        out += sep;
        out += member;
    }
    // A parse diagnostic closes its object right after "target_type".
    if (!(code == kParseError && !members.empty())) out += L"\n";
    out += L"}";
}
