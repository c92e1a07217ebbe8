/*
 * Feeds single lines to a parser that has a few small callbacks registered, then compares two
 * things: the command it returns and the callbacks it ran. The callbacks append to a Recorder
 * instead of touching a model, so the splitting and lookup rules are seen on their own.
 * Unregistered words go to the "invalidcommand" callback if there is one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/Utility.h"
#include "frontend/CommandParser.h"

namespace {

// The callbacks hold this by reference, so it must be declared before the parser that uses it and
// outlive it.
struct Recorder {
    std::vector<std::string> calls; // "<handler>:<word>"
};

// The lambdas capture rec and not the local parser, so returning the parser by value leaves them
// valid.
CommandParser MakeParser(Recorder& rec) {
    CommandParser parser;
    parser.registerCommand("point",
                           [&rec](const ParsedCommand& c) { rec.calls.push_back("point:" + toUTF8(c.command)); });
    parser.registerCommand("invalidcommand",
                           [&rec](const ParsedCommand& c) { rec.calls.push_back("invalid:" + toUTF8(c.command)); });
    parser.registerMetaCommand("anglemode", [&rec](const ParsedCommand&) { rec.calls.push_back("anglemode"); });
    return parser;
}

TEST(CommandParser, LinesSplitIntoWordArgumentsAndOptions) {
    using Options = std::map<std::string, std::string>;
    // A registered word is removed from args, but an unknown one stays as the first argument, so
    // "frob X" hands the fallback {"frob", "X"}. Quotes group text only at the start of a token:
    // name="A B" breaks at the space into the option value "\"A" and the argument "B\"". An
    // unterminated quote is dropped with all that follows it. "#" starts a comment only at the
    // front of the line; later it is an ordinary argument.
    const struct {
        std::string line;
        std::string word;
        std::vector<std::string> args;
        Options options;
        std::string handler; // empty: no handler ran
    } cases[] = {
        {"", "", {}, {}, ""},
        {" \t ", "", {}, {}, ""},
        {"   # note", "", {}, {}, ""},
        {"`anything here", "", {}, {}, ""},
        {"point A B", "point", {"A", "B"}, {}, "point:point"},
        {"POINT A b", "point", {"A", "b"}, {}, "point:point"},
        {"point A Color=Red", "point", {"A"}, {{"color", "Red"}}, "point:point"},
        {"point A x=1 x=2", "point", {"A"}, {{"x", "2"}}, "point:point"},
        {"point A =5", "point", {"A"}, {{"", "5"}}, "point:point"},
        {"point A a=b=c", "point", {"A"}, {{"a", "b=c"}}, "point:point"},
        {"point \"A=1\"", "point", {"A=1"}, {}, "point:point"},
        {"point \"a b\" c", "point", {"a b", "c"}, {}, "point:point"},
        {"point \"a\"b", "point", {"a", "b"}, {}, "point:point"},
        {"point \"\"", "point", {""}, {}, "point:point"},
        {"point name=\"A B\"", "point", {"B\""}, {{"name", "\"A"}}, "point:point"},
        {"point A # note", "point", {"A", "#", "note"}, {}, "point:point"},
        {"point A \"unterminated", "point", {"A"}, {}, "point:point"},
        {"point A \"ends in backslash\\", "point", {"A"}, {}, "point:point"},
        {"point \"q\\\"x\\\\y\\n\" z", "point", {"q\"x\\yn", "z"}, {}, "point:point"},
        {"\"Point\" A", "point", {"A"}, {}, "point:point"},
        {"\"unterminated A", "", {}, {}, ""},
        {"\v\f", "", {}, {}, ""},
        {"\v#", "#", {"#"}, {}, "invalid:#"},
        {"frob X", "frob", {"frob", "X"}, {}, "invalid:frob"},
        {"FROB X", "frob", {"frob", "X"}, {}, "invalid:frob"},
        {"name=x", "name=x", {"name=x"}, {}, "invalid:name=x"},
        {"\xEF\xBB\xBFpoint A", "\xEF\xBB\xBFpoint", {"\xEF\xBB\xBFpoint", "A"}, {}, "invalid:\xEF\xBB\xBFpoint"},
        {"  point\tA\r", "point", {"A"}, {}, "point:point"},
        {"AngleMode degree", "anglemode", {"degree"}, {}, "anglemode"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so the recorded calls belong to this line alone.
        Recorder rec;
        CommandParser parser = MakeParser(rec);
        const ParsedCommand parsed = parser.parseLine(c.line);
        SCOPED_TRACE("line: " + c.line);
        EXPECT_EQ(toUTF8(parsed.command), c.word);
        EXPECT_EQ(parsed.args, c.args);
        EXPECT_EQ(parsed.options, c.options);
        if (c.handler.empty()) {
            EXPECT_TRUE(rec.calls.empty());
        } else {
            // Comparing the whole vector also proves that the line ran exactly one handler.
            EXPECT_EQ(rec.calls, std::vector<std::string>{c.handler});
        }
    }
}

TEST(CommandParser, RegistryLookupsIgnoreLetterCase) {
    Recorder rec;
    CommandParser parser = MakeParser(rec);
    EXPECT_TRUE(parser.isCommand("Point"));
    EXPECT_TRUE(parser.isCommand("ANGLEMODE"));
    EXPECT_FALSE(parser.isCommand("frob"));
    EXPECT_TRUE(parser.isMetaCommand("AngleMode"));
    EXPECT_FALSE(parser.isMetaCommand("point"));
    // Only ASCII letters change. The bytes C3 89 encode an accented capital and must pass through
    // intact, or the UTF-8 text would be damaged.
    EXPECT_EQ(CommandParser::toLower("AbC\xC3\x89z"), "abc\xC3\x89z");

    // A later registration replaces the handler; an upper-case registration is never found.
    parser.registerCommand("point", [&rec](const ParsedCommand&) { rec.calls.push_back("second"); });
    parser.registerCommand("Line", [&rec](const ParsedCommand&) { rec.calls.push_back("line"); });
    parser.parseLine("point A");
    parser.parseLine("line l");
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"second", "invalid:line"}));
}

// The parser neither catches nor wraps what a handler throws, so the caller of parseLine has to
// deal with it.
TEST(CommandParser, HandlerExceptionsPassThrough) {
    CommandParser parser;
    parser.registerCommand("boom", [](const ParsedCommand&) { throw std::runtime_error("boom"); });
    EXPECT_THROW(parser.parseLine("boom"), std::runtime_error);
    // Without an "invalidcommand" handler an unknown word is simply not handled.
    const ParsedCommand parsed = parser.parseLine("frob 1");
    // The unknown word is put in front of the arguments even when no fallback exists to read it.
    EXPECT_EQ(parsed.args, (std::vector<std::string>{"frob", "1"}));
}

} // namespace
