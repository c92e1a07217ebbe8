/*
 * Checks the diagnostics classes against texts and JSON written out in full. Json wraps a
 * heap-built error in a CFErrorWithContext, which supplies the line and the command, and the
 * result is compared with the opening that Head builds plus the members peculiar to that error.
 * The budget error is tested through Message() alone, since its sentence is put together from the
 * cuts it is given. The last test looks at the wrapper itself and reads the error back through it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/CFError.h"
#include "base/Utility.h"

namespace {

// Takes ownership of error: the pointer goes into a unique_ptr held by entry, so the error is gone
// when this function returns. Pass a fresh heap object, and do not read it afterwards. The UTF-8
// text is made while entry is still alive.
std::string Json(CFErrorBase* error, int line = 4, const wchar_t* command = L"segment A") {
    CFErrorWithContext entry(std::unique_ptr<CFErrorBase>(error), line, CEString(command));
    return toUTF8(entry.toJSON());
}

// Builds the four members that open each expected object and stops with the object still open,
// without a comma or brace. The caller adds ",\n" and further members, or just "\n}" when the
// error has none, as for DuplicateAnimationError. Command and message are pasted in as they are,
// so text with quotes or backslashes must arrive already escaped for JSON.
std::string Head(int line, const std::string& command, const std::string& type, const std::string& message) {
    return "{\n  \"line\": " + std::to_string(line) + ",\n  \"command\": \"" + command + "\",\n  \"type\": \"" + type +
           "\",\n  \"message\": \"" + message + "\"";
}

// The comparison is of whole strings, so a changed space, line break or member order fails it. The
// numeric type codes are checked through the names they print: 7 gives Point, 8 gives Line, 12
// gives Segment, while ParseError prints Double for 1 and Unknown Type for 9.
TEST(Diagnostics, MessagesAndJsonOfEveryClass) {
    const std::string h = ",\n";
    // Several classes appear twice or more because their wording depends on the values.
    // TooManyArgsError writes "1 argument" but "2 arguments"; UnknownOptionError lists the
    // options, or says "which takes none" when the list is empty. TypeError takes one type or a
    // vector of them, and a single type still prints as a list of one.
    const struct {
        // An owning raw pointer: the loop below hands it to Json once, which deletes it. A second
        // use of the same case would read a dead object.
        CFErrorBase* error;
        std::string expected;
    } cases[] = {
        {new InsufficientArgsError(2, 1),
         Head(4, "segment A", "insufficient_arguments_error", " Expected 2 arguments, got 1 .") + h +
             "  \"expected_args\": 2,\n  \"received_args\": 1\n}"},
        {new InsufficientArgsError(1, 0),
         Head(4, "segment A", "insufficient_arguments_error", " Expected 1 arguments, got 0 .") + h +
             "  \"expected_args\": 1,\n  \"received_args\": 0\n}"},
        {new TooManyArgsError(1, 3, CEString(L"Quote text that contains spaces.")),
         Head(4, "segment A", "too_many_arguments_error",
              "Expected 1 argument, got 3. Quote text that contains spaces.") +
             h + "  \"expected_args\": 1,\n  \"received_args\": 3\n}"},
        {new TooManyArgsError(2, 3), Head(4, "segment A", "too_many_arguments_error", "Expected 2 arguments, got 3.") +
                                         h + "  \"expected_args\": 2,\n  \"received_args\": 3\n}"},
        {new UnknownCommandError(CEString(L"frob")),
         Head(4, "segment A", "unknown_command_error", "frob does not match any known commands.") + h +
             "  \"command_word\": \"frob\"\n}"},
        {new ParseError(1, CEString(L"abc")),
         Head(4, "segment A", "parse_error", "abc could not be parsed as Double.") + h +
             "  \"received\": \"abc\",\n  \"target_type\": \"Double\"}"},
        {new ParseError(9, CEString(L"x")),
         Head(4, "segment A", "parse_error", "x could not be parsed as Unknown Type.") + h +
             "  \"received\": \"x\",\n  \"target_type\": \"Unknown Type\"}"},
        {new InvalidNameError(CEString(L"a1"), 7),
         Head(4, "segment A", "invalid_identifier_error", "a1 is not a valid Point identifier.") + h +
             "  \"identifier\": \"a1\",\n  \"target_type\": \"Point\"\n}"},
        {new DuplicateNameError(CEString(L"P")),
         Head(4, "segment A", "duplicate_identifier_error",
              "P has already been declared, and is not a legal redeclaration.") +
             h + "  \"identifier\": \"P\"\n}"},
        {new DuplicateNameInConstructionError(CEString(L"A"), CEString(L"polygon")),
         Head(4, "segment A", "duplicate_name_in_construction_error", "Duplicate name A in polygon.") + h +
             "  \"identifier\": \"A\",\n  \"construction\": \"polygon\"\n}"},
        {new NonexistentError(CEString(L"P")),
         Head(4, "segment A", "nonexistent_identifier_error", "P does not exist.") + h + "  \"identifier\": \"P\"\n}"},
        {new TypeError(CEString(L"k"), 7, std::vector<geometry_type>{8, 12}),
         Head(4, "segment A", "type_error", "k is a Point. Valid types: Line, Segment.") + h +
             "  \"identifier\": \"k\",\n  \"received_type\": \"Point\",\n  \"valid_types\": [\"Line\", "
             "\"Segment\"]\n}"},
        {new TypeError(CEString(L"A"), 7, 8),
         Head(4, "segment A", "type_error", "A is a Point. Valid types: Line.") + h +
             "  \"identifier\": \"A\",\n  \"received_type\": \"Point\",\n  \"valid_types\": [\"Line\"]\n}"},
        {new TypeError(CEString(L"A"), 7, std::vector<geometry_type>{}),
         Head(4, "segment A", "type_error", "A is a Point. Valid types: .") + h +
             "  \"identifier\": \"A\",\n  \"received_type\": \"Point\",\n  \"valid_types\": []\n}"},
        {new InvalidAngleError(CEString(L"A")),
         Head(4, "segment A", "invalid_angle_error", "A appears twice in angle name.") + h +
             "  \"identifier\": \"A\"\n}"},
        {new InvalidGeometryCategoryError(CEString(L"blob")),
         Head(4, "segment A", "invalid_geometry_category_error", "blob is not a recognized geometry category.") + h +
             "  \"identifier\": \"blob\"\n}"},
        {new ConstraintError(CEString(L"x=1"), CEString(L"c1")),
         Head(4, "segment A", "overconstraint_error", "c1 causes an overconstraint.") + h +
             "  \"constraint\": \"c1\",\n  \"equation\": \"x=1\"\n}"},
        {new PlacementError(CEString(L"clockwise A B C")),
         Head(4, "segment A", "placement_error",
              "clockwise A B C could not be met: the placement search found no figure that meets it.") +
             h + "  \"constraint\": \"clockwise A B C\"\n}"},
        {new NotationLengthError(CEString(L"svg, c"), 70000),
         Head(4, "segment A", "notation_length_error",
              "The notations svg, c would be longer than 70000 characters, out of proportion to the closed form, "
              "and read \\\"error\\\".") +
             h + "  \"notations\": \"svg, c\"\n}"},
        {new UnevaluatedFunctionError(CEString(L"implicitize(t,sin(t),t)"), CEString(L"no reason")),
         Head(4, "segment A", "unevaluated_function_error",
              "implicitize(t,sin(t),t) gives no result: no reason, and the closed form reads \\\"error\\\".") +
             h + "  \"received\": \"implicitize(t,sin(t),t)\"\n}"},
        {new UnknownOptionError(CEString(L"skech"), CEString(L"point"), {CEString(L"sketch"), CEString(L"name")}),
         Head(4, "segment A", "unknown_option_error", "skech is not an option of point. Its options: sketch, name.") +
             h +
             "  \"received\": \"skech\",\n  \"command_word\": \"point\",\n  \"valid_values\": [\"sketch\", "
             "\"name\"]\n}"},
        {new UnknownOptionError(CEString(L"color"), CEString(L"anglemode"), {}),
         Head(4, "segment A", "unknown_option_error", "color is not an option of anglemode, which takes none.") + h +
             "  \"received\": \"color\",\n  \"command_word\": \"anglemode\",\n  \"valid_values\": []\n}"},
        {new DuplicateAnimationError(),
         Head(4, "segment A", "duplicate_animation_error", "Only one variable can be animated at a time.") + "\n}"},
        {new InvalidValueError(CEString(L"grad"), {CEString(L"degree"), CEString(L"radian")}),
         Head(4, "segment A", "invalid_value_error", "grad is not a valid value. Valid values: degree, radian.") + h +
             "  \"received\": \"grad\",\n  \"valid_values\": [\"degree\", \"radian\"]\n}"},
    };
    for (const auto& c : cases) {
        // Read before Json runs. The failure message is put together after the comparison, when
        // the error has already been destroyed, so c.error->typeCode could not be used there.
        const int code = c.error->typeCode;
        EXPECT_EQ(Json(c.error), c.expected) << "code " << code;
    }
}

TEST(Diagnostics, TextsAreJsonEscaped) {
    // Message, command and list elements are all escaped; an unescaped quote inside
    // "valid_values" would break the JSON of the whole result.
    const std::string json = Json(new InvalidValueError(CEString(L"a\"b"), {CEString(L"x\"y"), CEString(L"p\\q\n")}), 7,
                                  L"anglemode \"a\\\"b\"");
    EXPECT_EQ(json, Head(7, "anglemode \\\"a\\\\\\\"b\\\"", "invalid_value_error",
                         "a\\\"b is not a valid value. Valid values: x\\\"y, p\\\\q\\n.") +
                        ",\n  \"received\": \"a\\\"b\",\n  \"valid_values\": [\"x\\\"y\", \"p\\\\q\\n\"]\n}");
}

// The budget's message names the first thing it cut, then what each cut left: the search, the
// measurements, the page's draggable points or its freed coordinates' motion, or the clock alone.
TEST(Diagnostics, TheBudgetSaysWhatItCut) {
    // Opens the messages in which time ran out, except the one for the clock. What follows names
    // the earliest stage cut: the search, then the measurements, then the page.
    const std::string head = "The time budget ran out before ";
    const std::string figure = "the figure is the best one found";
    // The quotes round error are bare here because Message() is compared directly; in the JSON
    // cases above the same words carry backslashes.
    const std::string measure = "a measurement left without time reads \"error\"";
    const std::string page = "the page lets the reader drag only the points it had time to re-solve";
    const std::string still = "the page's freed coordinates stand still";
    // Each row sets the cuts and gives the sentence they lead to. One consequence stands alone,
    // two are joined by ", and ", and three take a comma first and ", and " before the last. With
    // no flag set the text is that of a cut search. A cut page and cut motion share the words "the
    // page was written" but differ in the consequence. In the last row clock is set with all the
    // others, and its sentence replaces theirs.
    const struct {
        bool clock, search, measurements, page, motion;
        std::string message;
    } cases[] = {
        {false, true, false, false, false, head + "the search was done: " + figure + "."},
        {false, false, false, false, false, head + "the search was done: " + figure + "."},
        {false, false, true, false, false, head + "the measurements were simplified: " + measure + "."},
        {false, true, true, false, false, head + "the search was done: " + figure + ", and " + measure + "."},
        {false, false, false, true, false, head + "the page was written: " + page + "."},
        {false, true, false, true, false, head + "the search was done: " + figure + ", and " + page + "."},
        {false, false, true, true, false,
         head + "the measurements were simplified: " + measure + ", and " + page + "."},
        {false, true, true, true, false,
         head + "the search was done: " + figure + ", " + measure + ", and " + page + "."},
        {false, false, false, false, true, head + "the page was written: " + still + "."},
        {false, false, false, true, true, head + "the page was written: " + page + ", and " + still + "."},
        {false, true, false, false, true, head + "the search was done: " + figure + ", and " + still + "."},
        {true, true, true, true, true,
         "The clock ran out before the time budget did: the results were cut short where they stood."},
    };
    for (const auto& c : cases) {
        // A fresh Cuts for each row, so nothing carries over from the row before. The fields are
        // set by name, which keeps the table independent of the order in which Cuts declares them;
        // memory and unmet stay at their defaults.
        BudgetError::Cuts cuts;
        cuts.clock = c.clock;
        cuts.search = c.search;
        cuts.measurements = c.measurements;
        cuts.page = c.page;
        cuts.motion = c.motion;
        // No ownership passes here, so the error can be a local. The first argument, 5 here and 2
        // in the cases for unmet lines, does not show in the expected texts.
        const BudgetError error(5, cuts);
        EXPECT_EQ(toUTF8(error.Message()), c.message);
    }
    // The lines a cut search left unmet are named, four at most, the rest counted.
    const std::vector<std::pair<std::int32_t, CEString>> lines = {{6, CEString(L"cyclicpolygon c1 O P1 P2 P3")},
                                                                  {10, CEString(L"congruent P4P5 P5P1")},
                                                                  {11, CEString(L"incident A l")},
                                                                  {12, CEString(L"distance A B 2")},
                                                                  {13, CEString(L"tangent k l")},
                                                                  {14, CEString(L"incident B k")}};
    const std::string first = "\"cyclicpolygon c1 O P1 P2 P3\" (line 6)";
    // count is how many of the six lines above are handed over. One is named alone, and two are
    // joined by "or". With six, the first four are named and the rest are counted: 6 - 4 = 2,
    // hence "or 2 more lines". When a measurement was cut too, the unmet lines become the middle
    // item of the list and lose their "and".
    const struct {
        std::size_t count;
        bool measurements;
        std::string message;
    } unmet_cases[] = {
        {1, false, head + "the search was done: " + figure + ", and it had not yet met " + first + "."},
        {2, false,
         head + "the search was done: " + figure + ", and it had not yet met " + first +
             " or \"congruent P4P5 P5P1\" (line 10)."},
        {6, false,
         head + "the search was done: " + figure + ", and it had not yet met " + first +
             ", \"congruent P4P5 P5P1\" (line 10), \"incident A l\" (line 11), \"distance A B 2\" (line 12) or 2 "
             "more lines."},
        {1, true, head + "the search was done: " + figure + ", it had not yet met " + first + ", and " + measure + "."},
    };
    for (const auto& c : unmet_cases) {
        BudgetError::Cuts cuts;
        cuts.search = true;
        cuts.measurements = c.measurements;
        // Copies the first count entries in order, which decides which four are named. count must
        // not exceed the size of lines, or the end iterator would run past the vector. The cast is
        // there because iterator offsets are signed.
        cuts.unmet.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(c.count));
        EXPECT_EQ(toUTF8(BudgetError(2, cuts).Message()), c.message);
    }
    // A measurement that outgrew the memory its share allows: said alone, the memory is what ran
    // out; beside a cut of time, the time's message says it too.
    const std::string memory = "a measurement that outgrew the memory its share allows reads \"error\"";
    // The first row sets neither flag, yet must not read like the row without flags in the first
    // table: memory alone has an opening of its own and no mention of the search. In the other two
    // rows the usual time message comes first and the memory sentence is its last item.
    const struct {
        bool search, measurements;
        std::string message;
    } memory_cases[] = {
        {false, false,
         "The memory the time budget allows ran out before the measurements were simplified: " + memory + "."},
        {false, true, head + "the measurements were simplified: " + measure + ", and " + memory + "."},
        {true, false, head + "the search was done: " + figure + ", and " + memory + "."},
    };
    for (const auto& c : memory_cases) {
        BudgetError::Cuts cuts;
        // Set for each row, since this loop is about what memory adds; the table varies only what
        // was cut beside it.
        cuts.memory = true;
        cuts.search = c.search;
        cuts.measurements = c.measurements;
        EXPECT_EQ(toUTF8(BudgetError(5, cuts).Message()), c.message);
    }
}

TEST(Diagnostics, WrappedErrorIsOwnedByItsContext) {
    // The derived unique_ptr converts to the base pointer the wrapper takes, so from here on the
    // wrapper destroys the error. No raw pointer is kept.
    auto entry = std::make_unique<CFErrorWithContext>(std::make_unique<NonexistentError>(CEString(L"P")), 3,
                                                      CEString(L"incident P l"));
    EXPECT_EQ(entry->line, 3);
    // Both reads go through the base pointer, so they show that the error kept its own code and
    // its own text when it was wrapped.
    EXPECT_EQ(entry->error->typeCode, kNonexistentError);
    EXPECT_EQ(entry->error->Message(), CEString(L"P does not exist."));
}

} // namespace
