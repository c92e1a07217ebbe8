#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/CEString.h"
#include "base/Utility.h"

// A problem found in the input. Collected by the construction model; processing goes on.
class CFErrorBase {
public:
    explicit CFErrorBase(std::int32_t code) : typeCode(code) {}
    virtual CEString Message() const = 0;
    virtual ~CFErrorBase();

    CFErrorBase(const CFErrorBase&) = delete;
    CFErrorBase& operator=(const CFErrorBase&) = delete;

    const std::int32_t typeCode;
};

// Type codes; each selects the JSON type name and the members after "message".
enum CFErrorCode : std::int32_t {
    kParseError = 0,
    kInvalidNameError = 1,
    kInvalidValueError = 2,
    kDuplicateNameError = 3,
    kDuplicateNameInConstructionError = 4,
    kNonexistentError = 5,
    kTypeError = 6,
    kInvalidAngleError = 7,
    kInvalidGeometryCategoryError = 8,
    kInsufficientArgsError = 9,
    kUnknownCommandError = 10,
    kTooManyArgsError = 11,
    kConstraintError = 12,
    kDuplicateAnimationError = 13,
    kUnusableValueError = 14,
    kBudgetError = 15,
    kPlacementError = 16,
    kNotationLengthError = 17,
    kUnevaluatedFunctionError = 18,
    kUnknownOptionError = 19,
};

// A text that does not read as the value a command needed. Target kinds: 0 scalar
// expression, 1 double, 2 integer, 3 vector expression, 4 variable.
class ParseError : public CFErrorBase {
public:
    ParseError(std::int32_t targetKind, CEString received);
    ~ParseError() override;
    CEString Message() const override;
    static CEString KindName(std::int32_t targetKind);

    std::int32_t targetKind;
    CEString received;
};

class InvalidNameError : public CFErrorBase {
public:
    // The hint, when given, follows the sentence and says how expressions read the name and
    // what to write instead.
    InvalidNameError(CEString identifier, geometry_type targetType, CEString hint = CEString());
    CEString Message() const override;

    CEString identifier;
    geometry_type targetType;
    CEString hint;
};

class InvalidValueError : public CFErrorBase {
public:
    InvalidValueError(CEString receivedValue, std::vector<CEString> validValues);
    CEString Message() const override;

    CEString receivedValue;
    std::vector<CEString> validValues;
};

class DuplicateNameError : public CFErrorBase {
public:
    explicit DuplicateNameError(CEString identifier);
    CEString Message() const override;

    CEString identifier;
};

class DuplicateNameInConstructionError : public CFErrorBase {
public:
    DuplicateNameInConstructionError(CEString identifier, CEString construction);
    CEString Message() const override;

    CEString identifier;
    CEString construction;
};

class NonexistentError : public CFErrorBase {
public:
    explicit NonexistentError(CEString identifier);
    CEString Message() const override;

    CEString identifier;
};

class TypeError : public CFErrorBase {
public:
    TypeError(CEString identifier, geometry_type receivedType, geometry_type validType);
    TypeError(CEString identifier, geometry_type receivedType, std::vector<geometry_type> validTypes);
    CEString Message() const override;

    CEString identifier;
    std::vector<geometry_type> validTypes;
    geometry_type receivedType;
};

class InvalidAngleError : public CFErrorBase {
public:
    explicit InvalidAngleError(CEString identifier);
    CEString Message() const override;

    CEString identifier;
};

class InvalidGeometryCategoryError : public CFErrorBase {
public:
    explicit InvalidGeometryCategoryError(CEString identifier);
    CEString Message() const override;

    CEString identifier;
};

class InsufficientArgsError : public CFErrorBase {
public:
    // The hint, when given, follows the counts and says what the line lacks.
    InsufficientArgsError(std::int32_t expectedArgs, std::int32_t receivedArgs, CEString hint = CEString());
    CEString Message() const override;

    std::int32_t expectedArgs;
    std::int32_t receivedArgs;
    CEString hint;
};

class UnknownCommandError : public CFErrorBase {
public:
    explicit UnknownCommandError(CEString commandWord);
    CEString Message() const override;

    CEString commandWord;
};

class TooManyArgsError : public CFErrorBase {
public:
    TooManyArgsError(std::int32_t expectedArgs, std::int32_t receivedArgs, CEString hint = CEString());
    CEString Message() const override;

    std::int32_t expectedArgs;
    std::int32_t receivedArgs;
    CEString hint;
};

class ConstraintError : public CFErrorBase {
public:
    ConstraintError(CEString equation, CEString constraint);
    CEString Message() const override;

    CEString equation;
    CEString constraint;
};

// Lines that fix a free variable together where no construction step makes what they ask: said
// on the line left out, as an overconstraint is, with what cannot be solved.
class SharedVariableLimit : public ConstraintError {
public:
    SharedVariableLimit(CEString equation, CEString constraint, CEString text)
        : ConstraintError(std::move(equation), std::move(constraint)), m_text(std::move(text)) {}
    CEString Message() const override { return m_text; }

private:
    CEString m_text;
};

class DuplicateAnimationError : public CFErrorBase {
public:
    DuplicateAnimationError();
    CEString Message() const override;
};

// A number the user wrote that no figure can be built with: infinite, not a number, or so
// large that sums and squares of such values overflow.
class UnusableValueError : public CFErrorBase {
public:
    explicit UnusableValueError(CEString received);
    CEString Message() const override;

    CEString received;
};

// The time budget ended a search before it was done or left a measurement no time, or the wall
// clock, the last guard for work the budget does not count, cut the run short: reported once,
// against the program.
class BudgetError : public CFErrorBase {
public:
    // What the budget or the clock cut.
    struct Cuts {
        // The wall clock's guard passed while a step it bounds was still to run or running: the
        // results may differ from run to run.
        bool clock = false;
        // The counted budget cut the placement search short.
        bool search = false;
        // The budget was spent before a measurement's turn, which reads "error".
        bool measurements = false;
        // A measurement's simplification outgrew the memory its share of the budget allows, and
        // reads "error".
        bool memory = false;
        // The page was written before it had re-solved every point the reader could drag.
        bool page = false;
        // The page was written before the free coordinates' accelerations were derived.
        bool motion = false;
        // The lines, by number and text, that the figure the cut search left does not meet: the
        // search never finished judging them.
        std::vector<std::pair<std::int32_t, CEString>> unmet;
    };
    BudgetError(std::int32_t seconds, Cuts cuts);
    CEString Message() const override;

    std::int32_t seconds;
    Cuts cuts;
};

// A location line (an orientation, a side, an inside) that no placement the search found
// meets: nothing contradicts it in the constraints, the search did not find the figure.
class PlacementError : public CFErrorBase {
public:
    explicit PlacementError(CEString constraint);
    CEString Message() const override;

    CEString constraint;
};

// A measurement notation whose text would be out of proportion to the closed form (more than
// limit characters): it is written as "error".
class NotationLengthError : public CFErrorBase {
public:
    NotationLengthError(CEString notations, std::int64_t limit);
    CEString Message() const override;

    // The names of the notations left out, separated by ", ".
    CEString notations;
    std::int64_t limit;
};

// A function of a measurement that cannot give its result (a curve whose parameter cannot be
// eliminated): the closed form reads "error".
class UnevaluatedFunctionError : public CFErrorBase {
public:
    UnevaluatedFunctionError(CEString call, CEString reason);
    CEString Message() const override;

    CEString call;
    CEString reason;
};

// A key=value option that the line's command word does not take: the line adds nothing.
class UnknownOptionError : public CFErrorBase {
public:
    UnknownOptionError(CEString option, CEString commandWord, std::vector<CEString> validOptions);
    CEString Message() const override;

    CEString option;
    CEString commandWord;
    std::vector<CEString> validOptions;
};

// One entry of the model's error list: a diagnostic with the line it belongs to.
struct CFErrorWithContext {
    CFErrorWithContext(std::unique_ptr<CFErrorBase> error, std::int32_t line, CEString command);

    // The JSON object of the entry, without a trailing newline.
    CEString toJSON() const;
    // Appends toJSON() to out without building it apart.
    void AppendJSON(CEString& out) const;

    std::unique_ptr<CFErrorBase> error;
    std::int32_t line;
    CEString command;
    // Why the reporter said it, in the reporter's own code (0 for none): the same message may
    // stand for several causes. Never written out.
    std::int32_t cause = 0;
};
