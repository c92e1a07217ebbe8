/*
 * Drives the command front end from raw text to recorded diagnostics and checks the result text
 * built from them. Tests that run lines build a Session: the parser splits the text and runs the
 * bound handler, then dispatch receives the line number, the raw text and the parsed command, and
 * the outcome is read back from the handler's model. The argument helpers and the JSON check are
 * also called directly, with output variables preset so that untouched ones can be seen. The C
 * locale and the evaluator pointer belong to the whole process rather than to a Session, so the
 * code that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "algebra/GeometryEvaluator.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineEvaluator.h"
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"

namespace {

// Members are destroyed in reverse order, so the parser, which holds the callbacks the handler
// registered, goes before the handler. Keep this declaration order; the constructor also relies on
// both members being complete when it binds them.
struct Session {
    CommandHandler handler;
    CommandParser parser;
    Session() { handler.registerCommands(parser); }
    // parseLine is evaluated as an argument, so the word's handler has finished before dispatch
    // starts. Dispatch can therefore attach the line number and text to whatever the handler has
    // just left in the model.
    void Line(int number, const std::string& text) { handler.dispatch(number, text, parser.parseLine(text)); }
};

// Upper-cases every other letter: "outside" -> "OuTsIdE".
std::string MixedCase(const std::string& word) {
    // Works on a copy, so the table word itself stays in lower case for the trace output. Words
    // must be plain ASCII letters, which keeps each char within the range toupper accepts.
    std::string out(word);
    for (std::size_t k = 0; k < out.size(); k += 2) out[k] = static_cast<char>(std::toupper(out[k]));
    return out;
}

// One expected registration, kept as text so that the call's argument list can be compared too.
// This is what separates words sharing a handler: "inside" and "outside" both name Inside and
// differ only in the true or false of the arguments column.
struct Row {
    const char* word;
    bool meta;
    const char* handler;
    const char* arguments;
};

// The command table of the language, in registration order.
const Row kTable[] = {
    {"invalidcommand", false, "InvalidCommand", "(command)"},
    {"point", false, "Point", "(command)"},
    {"pointonsegment", false, "PointOnSegment", "(command)"},
    {"polygon", false, "Polygon", "(command)"},
    {"cyclicpolygon", false, "CyclicPolygon", "(command)"},
    {"triangle", false, "Polygon", "(command)"},
    {"incircle", false, "Incircle", "(command)"},
    {"excircle", false, "Excircle", "(command)"},
    {"circumcircle", false, "Circumcircle", "(command)"},
    {"intersection", false, "Intersection", "(command)"},
    {"anglebisector", false, "AngleBisector", "(command)"},
    {"perpendicularbisector", false, "PerpendicularBisector", "(command)"},
    {"midpoint", false, "Midpoint", "(command)"},
    {"segment", false, "Segment", "(command)"},
    {"vector", false, "Vector", "(command)"},
    {"outside", false, "Inside", "(command, false)"},
    {"altitude", false, "Altitude", "(command)"},
    {"median", false, "Median", "(command)"},
    {"congruent", false, "Congruent", "(command)"},
    {"parallel", false, "Parallel", "(command)"},
    {"perpendicular", false, "Perpendicular", "(command)"},
    {"sameside", false, "SameSide", "(command)"},
    {"oppositeside", false, "OppositeSide", "(command)"},
    {"inside", false, "Inside", "(command, true)"},
    {"outside", false, "Inside", "(command, false)"},
    {"project", false, "Project", "(command)"},
    {"measure", false, "Measure", "(command)"},
    {"value", false, "VariableValue", "(command)"},
    {"reflection", false, "Reflection", "(command)"},
    {"reflectiontransform", false, "ReflectionTransform", "(command)"},
    {"dilationtransform", false, "DilationTransform", "(command)"},
    {"rotationtransform", false, "RotationTransform", "(command)"},
    {"translationtransform", false, "TranslationTransform", "(command)"},
    {"transformimage", false, "TransformImage", "(command)"},
    {"transformcurve", false, "TransformImage", "(command)"},
    {"circleinside", false, "CircleInside", "(command)"},
    {"circleoutside", false, "CircleOutside", "(command)"},
    {"circleoverlaps", false, "CircleOverlaps", "(command)"},
    {"insidetriangle", false, "InsideTriangle", "(command)"},
    {"between", false, "BetweenPoints", "(command)"},
    {"clockwise", false, "Clockwise", "(command, true)"},
    {"counterclockwise", false, "Clockwise", "(command, false)"},
    {"convex", false, "Convex", "(command)"},
    {"concave", false, "Concave", "(command)"},
    {"acute", false, "Acute", "(command)"},
    {"obtuse", false, "Obtuse", "(command)"},
    {"angle", false, "Angle", "(command)"},
    {"distance", false, "Distance", "(command)"},
    {"parametric", false, "Parametric", "(command)"},
    {"radius", false, "Radius", "(command)"},
    {"coordinates", false, "Coordinates", "(command)"},
    {"coefficients", false, "Coefficients", "(command)"},
    {"slope", false, "Slope", "(command)"},
    {"direction", false, "Direction", "(command)"},
    {"equation", false, "Equation", "(command)"},
    {"incident", false, "Incident", "(command)"},
    {"tangent", false, "Tangent", "(command)"},
    {"curvetangent", false, "CurveTangent", "(command)"},
    {"circle", false, "Circle", "(command)"},
    {"locus", false, "Locus", "(command)"},
    {"envelope", false, "Envelope", "(command)"},
    {"function", false, "Function", "(command)"},
    {"polarfunction", false, "PolarFunction", "(command)"},
    {"parametriccurve", false, "ParametricCurve", "(command)"},
    {"ellipse", false, "CentralConic", "(command, ellipse_type)"},
    {"hyperbola", false, "CentralConic", "(command, hyperbola_type)"},
    {"parabola", false, "Parabola", "(command)"},
    {"family", false, "Family", "(command)"},
    {"mass", false, "Mass", "(command)"},
    {"motor", false, "Motor", "(command)"},
    {"freeconstraint", false, "FreeConstraint", "(command)"},
    {"spring", false, "SDA", "(command)"},
    {"line", false, "Line", "(command)"},
    {"test", false, "Test", "(command)"},
    {"end", false, "EndTest", "(command)"},
    {"mechanicstest", false, "MechanicsTest", "()"},
    {"displayproperties", false, "DisplayProperties", "(command)"},
    {"anglemode", true, "AngleMode", "(command)"},
    {"arbitrarypoints", true, "ArbitraryPoints", "(command)"},
    {"appstyle", true, "AppStyle", "(command)"},
    {"viewbox", true, "ViewBox", "(command)"},
    {"defaultproperties", true, "DefaultDisplayProperties", "(command)"},
    {"animate", true, "Animate", "(command)"},
    {"simulate", true, "Simulate", "(command)"},
    {"definefunction", true, "DefineFunction", "(command)"},
    {"title", true, "Title", "(command)"},
    {"caption", true, "Caption", "(command)"},
};

// Pins the registration table row by row, so that adding, moving or rebinding a word needs a
// matching edit in kTable.
TEST(CommandTable, RowsInOrderWithTheirKindsAndHandlers) {
    const auto& table = CommandHandler::CommandTable();
    // Must be an ASSERT: the loop runs to table.size() and indexes kTable with the same k, so a
    // longer table would read past its end.
    ASSERT_EQ(table.size(), std::size(kTable));
    for (std::size_t k = 0; k < table.size(); ++k) {
        SCOPED_TRACE(kTable[k].word);
        // STREQ compares the characters; EXPECT_EQ on two const char pointers would compare
        // addresses.
        EXPECT_STREQ(table[k].word, kTable[k].word);
        EXPECT_EQ(table[k].meta, kTable[k].meta);
        EXPECT_STREQ(table[k].handler, kTable[k].handler);
        EXPECT_STREQ(table[k].arguments, kTable[k].arguments);
    }
    // Sets drop repeated words, so the counts below are of distinct words. The table has 87 rows,
    // and the repeated "outside" brings that down to 86.
    std::set<std::string> words, meta;
    for (const Row& row : kTable) {
        words.insert(row.word);
        if (row.meta) meta.insert(row.word);
    }
    EXPECT_EQ(words.size(), 86u); // "outside" twice
    EXPECT_EQ(meta.size(), 10u);
}

// Types each table word in mixed case, checks that the parser knows it and its kind, then runs it
// bare. A word in the table without a working binding would fall through to the unknown-word
// report and fail here.
TEST(CommandTable, EveryWordInAnyCaseReachesARegisteredHandler) {
    Session run;
    int line = 1;
    for (const Row& row : kTable) {
        SCOPED_TRACE(row.word);
        const std::string word = MixedCase(row.word);
        // Lookup must ignore case: "point" arrives here as "PoInT".
        EXPECT_TRUE(run.parser.isCommand(word));
        EXPECT_EQ(run.parser.isMetaCommand(word), row.meta);
        // "test" and "end" move the process's standard output to a file; their own
        // process tests run them.
        if (std::string(row.word) == "test" || std::string(row.word) == "end") continue;
        // Without arguments no registered handler reports an unknown word.
        run.Line(line++, word);
    }
    // The figure and setting words report their missing arguments, never an unknown word.
    const auto& errors = run.handler.GetModel().GetErrors();
    // Handlers may well have recorded other errors for their missing arguments; only the
    // unknown-word code is ruled out.
    for (const auto& e : errors) EXPECT_NE(e->error->typeCode, kUnknownCommandError);
    // One extra letter is enough to miss, so lookup matches whole words and not prefixes. The next
    // check shows that a registered but ordinary word is not a meta command.
    EXPECT_FALSE(run.parser.isCommand("outsides"));
    EXPECT_FALSE(run.parser.isMetaCommand("point"));

    // The first row runs InvalidCommand itself: its argument is reported as the word.
    const std::size_t before = errors.size();
    // The command word matches in any case, but arguments keep theirs, so the report must say
    // "Zap" and not "zap".
    run.Line(line, "InVaLiDcOmMaNd Zap");
    // errors is a reference to the model's live list and has grown by now, which is why the
    // earlier size was copied into before.
    ASSERT_EQ(errors.size(), before + 1);
    EXPECT_EQ(static_cast<const UnknownCommandError&>(*errors.back()->error).commandWord, CEString(L"Zap"));
}

// Eight lines go in and four diagnostics come out. Blank lines, comment lines and a bare
// "invalidcommand" add none, yet they still take up a line number, so the reported numbers are 1,
// 4, 6 and 7.
TEST(CommandHandler, UnknownWordsBecomeDiagnosticsOfTheirLine) {
    Session run;
    run.Line(1, "frob X Y");
    run.Line(2, "");
    run.Line(3, "# comment");
    run.Line(4, "frob X");
    run.Line(5, "invalidcommand");       // no argument: nothing
    run.Line(6, "invalidcommand Zap q"); // reports its first argument
    run.Line(7, "Frob");
    run.Line(8, "mechanicstest"); // leaves the model alone
    // The scratch engine of the check gave the evaluator role back to the run's engine.
    EXPECT_EQ(GeometryEvaluator::m_evaluator, static_cast<GeometryEvaluator*>(run.handler.GetEngine().Evaluator()));

    const auto& errors = run.handler.GetModel().GetErrors();
    ASSERT_EQ(errors.size(), 4u);
    const struct {
        int line;
        const wchar_t* command;
        const wchar_t* word;
    } expected[] = {{1, L"frob X Y", L"frob"},
                    {4, L"frob X", L"frob"},
                    {6, L"invalidcommand Zap q", L"Zap"},
                    {7, L"Frob", L"frob"}};
    for (std::size_t k = 0; k < errors.size(); ++k) {
        EXPECT_EQ(errors[k]->line, expected[k].line);
        EXPECT_EQ(errors[k]->command, CEString(expected[k].command));
        // The type code tells which concrete error class is held, and the static_cast on the next
        // line depends on it.
        EXPECT_EQ(errors[k]->error->typeCode, kUnknownCommandError);
        EXPECT_EQ(static_cast<const UnknownCommandError&>(*errors[k]->error).commandWord, CEString(expected[k].word));
    }
}

// Checks the error array alone and then inside the full result, once without errors and once with
// two.
TEST(CommandHandler, ErrorArrayAndResultFrame) {
    Session run;
    // An empty list is written as "[]" with no line breaks, unlike the filled form further down.
    EXPECT_EQ(run.handler.CollectErrorJson(), CEString(L"[]"));
    std::vector<std::string> formats;
    const std::string empty = toUTF8(run.handler.WrapUp(1, -7, 180, formats, false, 100, false));
    // rfind with start position 0 can only match at the very beginning, so a result of 0 means
    // that the text starts with this prefix. Everything after the opening of the "xml" value is
    // left unchecked.
    EXPECT_EQ(empty.rfind("{\n  \"version\": \"0.3.2\",\n  \"seed\": -7,\n  \"errors\": [],\n  \"xml\": \"", 0), 0u)
        << empty;
    // The third argument of WrapUp ends up as the model's time budget; the second is the seed
    // printed in the result, sign included.
    EXPECT_EQ(run.handler.GetModel().GetTimeBudget(), 180);

    Session bad;
    bad.Line(2, "a");
    // The C++ literal stands for the text b "\q". Its quotes and backslash have to be escaped
    // again in the JSON, which is why the expected text below carries so many backslashes.
    bad.Line(3, "b \"\\q\"");
    // Objects are expected with their members in this exact order and indentation, since the
    // comparison is on text and not on parsed JSON.
    const std::string first =
        "{\n  \"line\": 2,\n  \"command\": \"a\",\n  \"type\": \"unknown_command_error\",\n"
        "  \"message\": \"a does not match any known commands.\",\n  \"command_word\": \"a\"\n}";
    const std::string second =
        "{\n  \"line\": 3,\n  \"command\": \"b \\\"\\\\q\\\"\",\n  \"type\": \"unknown_command_error\",\n"
        "  \"message\": \"b does not match any known commands.\",\n  \"command_word\": \"b\"\n}";
    // Elements are joined by a comma and a line break, and the brackets stand on lines of their
    // own.
    EXPECT_EQ(toUTF8(bad.handler.CollectErrorJson()), "[\n" + first + ",\n" + second + "\n]");
    // With these arguments the member after "errors" is "smoketest" where the first call had
    // "xml". The error array is embedded unchanged, without further indentation.
    const std::string all = toUTF8(bad.handler.WrapUp(0xFFFFFFEFu, 42, 30, formats, true, 5, false));
    EXPECT_EQ(all.rfind("{\n  \"version\": \"0.3.2\",\n  \"seed\": 42,\n  \"errors\": [\n" + first + ",\n" + second +
                            "\n],\n  \"smoketest\": \"",
                        0),
              0u)
        << all;
    EXPECT_EQ(bad.handler.GetModel().GetTimeBudget(), 30);
}

// Elements gain their line, command text and style when the line ends, not when they are created.
// Points are added to the model directly here to separate the two moments.
TEST(CommandHandler, DispatchStampsTheLinesNewElementsWithStyleAndName) {
    Session run;
    CFModel& model = run.handler.GetModel();
    model.AddPoint(CEString(L"A"));
    run.Line(3, "point A Color=red name=P");
    model.AddPoint(CEString(L"B"));
    run.Line(4, "# a comment line still ends the line");
    run.Line(5, "point A name=B"); // a name taken by an earlier line

    // The walk visits constructions in the order they were added, so the first is A and the second
    // is B. The ASSERT on both pointers comes before any of them is dereferenced.
    CFConstructionList::Walk walk(model.GetConstructions());
    CFConstruction* a = walk.next();
    CFConstruction* b = walk.next();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetLine(), 3);
    // The stored command is the whole raw line, options included and with the capital of "Color"
    // intact.
    EXPECT_EQ(a->GetCommand(), CEString(L"point A Color=red name=P"));
    EXPECT_TRUE(a->Style().color_set);
    EXPECT_EQ(a->Style().color, CEString(L"red"));
    EXPECT_EQ(b->GetLine(), 4);
    EXPECT_FALSE(b->Style().color_set);
    const auto& errors = model.GetErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->line, 5);
    EXPECT_EQ(errors[0]->error->typeCode, kDuplicateNameError);

    // Clear starts a fresh model, engine and interface; the parser's bindings stay valid.
    run.handler.Clear();
    // The model is fetched from the handler again, because the references model and errors were
    // taken from the one that Clear replaced.
    EXPECT_TRUE(run.handler.GetModel().GetErrors().empty());
    EXPECT_FALSE(run.handler.GetModel().HaveObject(CEString(L"A")));
    // An error landing in the new model shows that the bindings reach the handler's current model
    // and not the one present when they were registered.
    run.Line(1, "frob");
    EXPECT_EQ(run.handler.GetModel().GetErrors().size(), 1u);
}

// Both parsers write each number as soon as it is read, so a failed call can leave some outputs
// changed. Callers must go by the return value and not by the outputs.
TEST(CommandArguments, ParsePointAndParseLine) {
    // The value 77 occurs in none of the texts, so finding it afterwards proves that the output
    // was never written.
    const double kUnset = 77.0;
    // Text after the closing bracket is ignored, while a missing opening bracket stops the parse
    // before anything is stored. For "(1;2)" x becomes 1, then ";" stands where "," is due, so the
    // call fails with y still 77. An exponent without digits fails like any other bad number and
    // stores 0. A number too large for a double also fails, but leaves the largest finite double
    // in x.
    const struct {
        const char* text;
        bool ok;
        double x, y;
    } points[] = {
        {"( 1.5 , -2 )", true, 1.5, -2},
        {"(1,2", false, 1, 2},       // both stored before the missing ")"
        {"(1;2)", false, 1, kUnset}, // y never reached
        {"(1,2)junk", true, 1, 2},
        {"", false, kUnset, kUnset},
        {"1,2)", false, kUnset, kUnset},
        {"(x,2)", false, 0, kUnset}, // a failed number read stores 0
        {"(+.5e1,\t-3.)", true, 5, -3},
        {"(1e,2)", false, 0, kUnset},
        {"(1e999,2)", false, 1.7976931348623157e308, kUnset},
        {" \n( 0x10 , 2 )", false, 0, kUnset}, // "0" then "x" where "," belongs
    };
    for (const auto& c : points) {
        SCOPED_TRACE(c.text);
        // Reset for every case, so that a value from the previous text cannot pass as a result of
        // this one.
        double x = kUnset, y = kUnset;
        EXPECT_EQ(CommandHandler::ParsePoint(c.text, x, y), c.ok);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }

    // Same rules with three numbers. In "(1,0)" the bracket comes where the second comma is due,
    // so a and b are stored and the third output keeps 77.
    const struct {
        const char* text;
        bool ok;
        double a, b, c;
    } lines[] = {
        {"(1, 0, -3)", true, 1, 0, -3},
        {"(1,0,-3", false, 1, 0, -3},
        {"(1,0)", false, 1, 0, kUnset},
        {"(1,2,3) tail", true, 1, 2, 3},
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.text);
        double a = kUnset, b = kUnset, k = kUnset;
        EXPECT_EQ(CommandHandler::ParseLine(c.text, a, b, k), c.ok);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(k, c.c);
    }
}

// Checks how the helpers pick values out of the parsed options, first with commands from the
// parser and then with one filled in by hand.
TEST(CommandArguments, SketchOptionAndNames) {
    Session run;
    CommandHandler& h = run.handler;
    double x = 9, y = 9, a = 9, b = 9, c = 9;
    const ParsedCommand none = run.parser.parseLine("frob A");
    EXPECT_FALSE(h.GetCoordinates(none, x, y));
    EXPECT_FALSE(h.GetCoefficients(none, a, b, c));
    // All five variables started at 9, so a sum of 45 shows that a missing sketch option leaves
    // the outputs alone.
    EXPECT_EQ(x + y + a + b + c, 45);

    const ParsedCommand point = run.parser.parseLine("frob A sketch=(3,4) Name=d1 Color=red");
    EXPECT_TRUE(h.GetCoordinates(point, x, y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    EXPECT_FALSE(h.GetCoefficients(point, a, b, c)); // "(3,4)" lacks the third number
    // The failed read has already overwritten a and b; only c still holds its starting 9.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(c, 9);
    // The parser lower-cases option keys, so "Name" is the "name" option.
    EXPECT_EQ(h.GetName(point), CEString(L"d1"));
    EXPECT_EQ(h.GetParameterValue(point, "color"), CEString(L"red"));
    // Asking for an option that was not given yields an empty string and not an error.
    EXPECT_EQ(h.GetParameterValue(point, "absent"), CEString());

    ParsedCommand raw;
    // Filling the map directly skips the parser's lower-casing. The lookup for "name" is exact, so
    // the key "Name" is not found.
    raw.options["Name"] = "x";
    // Option bytes are decoded as UTF-8: C3 A9 becomes one accented letter, and FF, which can
    // never occur in UTF-8, becomes the replacement character U+FFFD.
    raw.options["label"] = "caf\xC3\xA9\xFF";
    EXPECT_EQ(h.GetName(raw), CEString());
    EXPECT_EQ(h.GetParameterValue(raw, "label"), CEString(L"caf\u00e9\ufffd"));
}

TEST(CommandArguments, SplitArgs) {
    // Both containers start with content to show that SplitArgs adds to what the caller passes in:
    // "first" survives, and the option k is overwritten.
    std::vector<std::string> positional{"first"};
    std::map<std::string, std::string> options{{"k", "caller"}};
    // The first "=" divides key from value, so "f=a=b" gives f the value "a=b". Quotes come off
    // only when the value both starts and ends with one, which a lone quote does, so b becomes
    // empty while "\"q" and "p\"" keep theirs. For a repeated key the last one wins: k goes from
    // "caller" to 1 to 2.
    SplitArgs({"A", "a=\"x y\"", "b=\"", "c=\"\"", "k=1", "k=2", "=v", "d=\"q", "e=p\"", "f=a=b", "g="}, positional,
              options);
    EXPECT_EQ(positional, (std::vector<std::string>{"first", "A"}));
    const std::map<std::string, std::string> expected{{"a", "x y"}, {"b", ""},    {"c", ""},    {"k", "2"}, {"", "v"},
                                                      {"d", "\"q"}, {"e", "p\""}, {"f", "a=b"}, {"g", ""}};
    EXPECT_EQ(options, expected);
}

// The check itself reports a wrong count: none and three arguments each leave one error, and the
// accepted single argument leaves none.
TEST(CommandArguments, SingleTextArgument) {
    Session run;
    CommandHandler& h = run.handler;
    ParsedCommand line;
    EXPECT_FALSE(h.HasSingleTextArgument(line));
    h.dispatch(1, "title", line);
    // One argument containing a space still counts as one; the count is of arguments, not of
    // words.
    line.args = {"Hello World"};
    EXPECT_TRUE(h.HasSingleTextArgument(line));
    line.args = {"Hello", "big", "World"};
    EXPECT_FALSE(h.HasSingleTextArgument(line));
    h.dispatch(2, "title Hello big World", line);
    const auto& errors = h.GetModel().GetErrors();
    ASSERT_EQ(errors.size(), 2u);
    // Too few and too many have separate codes and wordings. Only the second hints at quoting,
    // since unquoted spaces are what turn one title into several arguments.
    EXPECT_EQ(errors[0]->error->typeCode, kInsufficientArgsError);
    EXPECT_EQ(errors[0]->error->Message(), CEString(L" Expected 1 arguments, got 0 ."));
    EXPECT_EQ(errors[1]->error->typeCode, kTooManyArgsError);
    EXPECT_EQ(errors[1]->error->Message(), CEString(L"Expected 1 argument, got 3. Quote text that contains spaces."));
}

// isJsonValue has to accept exactly one complete JSON value, with white space allowed around it.
TEST(CommandJson, ValuesAcceptedAndRejected) {
    // A bare string is accepted, so the top level need not be an array or object. Rejected are,
    // among others, a trailing comma, a leading zero, a point without digits after it, a raw tab
    // inside a string, an unpaired surrogate, and anything following the first value.
    const struct {
        const wchar_t* text;
        bool ok;
    } cases[] = {
        {L"[]", true},
        {L" [\n{\"c\": \"x\\n\\u00e9\", \"tex\": [1, -0.5e+3, true, null, {}]}\n] ", true},
        {L"{\"a\":{\"b\":[[]]}}", true},
        {L"\"text\"", true},
        {L"", false},
        {L"[", false},
        {L"[1,]", false},
        {L"[01]", false},
        {L"[1.]", false},
        {L"{\"a\" 1}", false},
        {L"{1: 2}", false},
        {L"[x*y+1]", false},
        {L"[\"a\tb\"]", false},
        {L"[\"\\q\"]", false},
        {L"[\"\\u12G4\"]", false},
        {L"[] []", false},
        {L"[\"\xD800\"]", false},
        {L"[tru]", false},
        {L"{\"a\":1}}", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isJsonValue(CEString(c.text)), c.ok) << toUTF8(c.text);

    // Nesting far past any stack depth.
    const std::size_t depth = 1000000;
    // A checker that called itself once per bracket would overflow the stack at a million levels,
    // so nesting has to be tracked without recursion.
    EXPECT_TRUE(isJsonValue(CEString(std::wstring(depth, L'[') + std::wstring(depth, L']'))));
    // With no closing brackets the fault shows only at the end of the text, after all the levels
    // have been opened.
    EXPECT_FALSE(isJsonValue(CEString(std::wstring(depth, L'['))));
}

// Runs a whole session and returns the result text.
std::string RunProgram(const std::vector<std::string>& lines, std::uint32_t flags, bool noOptimize = true) {
    Session run;
    int number = 1;
    for (const std::string& line : lines) run.Line(number++, line);
    std::vector<std::string> formats;
    // Seed, budget and count are fixed, so two calls with the same lines and flags can differ only
    // through their surroundings, such as the locale.
    return toUTF8(run.handler.WrapUp(flags, 5, 180, formats, noOptimize, 10, false));
}

// A locale that writes 0.5 as "0,5", or none when none is installed.
const char* CommaLocale() {
    // setlocale returns null and changes nothing for a name that is not installed. On success the
    // locale is already in force when this returns, so the caller has to set it back. The returned
    // name is a string literal and outlives the loop's list.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_ALL, name)) return name;
    }
    return nullptr;
}

// Runs the same lines under "C" and under a locale with a decimal comma, and expects the same
// bytes.
TEST(CommandHandler, ResultIndependentOfTheGlobalLocale) {
    const std::vector<std::string> program{"frob sketch=(1.5,2.25)", "invalidcommand 0.5"};
    std::setlocale(LC_ALL, "C");
    const std::string classic = RunProgram(program, 0xFFFFFFEFu);
    const char* comma = CommaLocale();
    // The skip leaves the test at once. The locale is still "C" then, because each failed attempt
    // left it unchanged.
    if (!comma) GTEST_SKIP() << "no comma-decimal locale installed";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    double x = 0, y = 0;
    // A number reader that followed the locale would stop at the point, take 1 from "1.5", and
    // then find "." where "," belongs.
    EXPECT_TRUE(CommandHandler::ParsePoint("(1.5, 2.25)", x, y));
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, 2.25);
    const std::string local = RunProgram(program, 0xFFFFFFEFu);
    // Restored before the comparison, so the tests that follow run under "C" even when the texts
    // differ.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(local, classic);
}

} // namespace
