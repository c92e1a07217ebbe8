#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Utility.h"
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"

namespace {

struct Session {
    CommandHandler handler;
    CommandParser parser;
    Session() { handler.registerCommands(parser); }
    void Line(int number, const std::string& text) { handler.dispatch(number, text, parser.parseLine(text)); }
};

TEST(CommandHandler, UnknownWordsBecomeDiagnosticsOfTheirLine) {
    Session run;
    run.Line(1, "frob X Y");
    run.Line(2, "");
    run.Line(3, "# comment");
    run.Line(4, "frob X");
    run.Line(5, "invalidcommand");       // no argument: nothing
    run.Line(6, "invalidcommand Zap q"); // reports its first argument
    run.Line(7, "Frob");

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
        EXPECT_EQ(errors[k]->error->typeCode, kUnknownCommandError);
        EXPECT_EQ(static_cast<const UnknownCommandError&>(*errors[k]->error).commandWord, CEString(expected[k].word));
    }
}

TEST(CommandHandler, ErrorArrayAndResultFrame) {
    Session run;
    EXPECT_EQ(run.handler.CollectErrorJson(), CEString(L"[]"));
    std::vector<std::string> formats;
    EXPECT_EQ(toUTF8(run.handler.WrapUp(1, -7, 180, formats, false, 100, false)),
              "{\n  \"version\": \"0.3.2\",\n  \"seed\": -7,\n  \"errors\": []\n}");
    EXPECT_EQ(run.handler.GetModel().GetTimeBudget(), 180);

    Session bad;
    bad.Line(2, "a");
    bad.Line(3, "b \"\\q\"");
    const std::string first =
        "{\n  \"line\": 2,\n  \"command\": \"a\",\n  \"type\": \"unknown_command_error\",\n"
        "  \"message\": \"a does not match any known commands.\",\n  \"command_word\": \"a\"\n}";
    const std::string second =
        "{\n  \"line\": 3,\n  \"command\": \"b \\\"\\\\q\\\"\",\n  \"type\": \"unknown_command_error\",\n"
        "  \"message\": \"b does not match any known commands.\",\n  \"command_word\": \"b\"\n}";
    EXPECT_EQ(toUTF8(bad.handler.CollectErrorJson()), "[\n" + first + ",\n" + second + "\n]");
    EXPECT_EQ(toUTF8(bad.handler.WrapUp(0xFFFFFFEFu, 42, 30, formats, true, 5, false)),
              "{\n  \"version\": \"0.3.2\",\n  \"seed\": 42,\n  \"errors\": [\n" + first + ",\n" + second + "\n]\n}");
    EXPECT_EQ(bad.handler.GetModel().GetTimeBudget(), 30);
}

} // namespace
