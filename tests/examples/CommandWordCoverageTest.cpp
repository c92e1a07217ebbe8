// Every command word of the table is used by at least one example program. The words are
// read through a parser that only records which registered word ran, fed by the program's
// own line loop, so macros and the "invalidcommand" fallback count as they do in a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "frontend/ConsoleQZ.h"
#include "frontend/MacroLibrary.h"

namespace {

// Covered by the self-test blocks of the program writer's round trip, not by the examples.
const std::set<std::string> kNotInExamples{"test", "end"};

struct RecordingRun {
    CommandHandler handler;
    CommandParser parser;
    MacroLibrary macros;
    std::set<std::string> used;

    RecordingRun() {
        for (const CommandTableEntry& entry : CommandHandler::CommandTable()) {
            const std::string word = entry.word;
            CommandParser::Handler record = [this, word](const ParsedCommand&) { used.insert(word); };
            if (entry.meta) parser.registerMetaCommand(word, std::move(record));
            else parser.registerCommand(word, std::move(record));
        }
        macros.setCommandNameChecker([this](const std::string& w) { return parser.isCommand(w); });
        macros.setMetaCommandChecker([this](const std::string& w) { return parser.isMetaCommand(w); });
    }

    int Run(const std::string& program) {
        RunSettings settings;
        settings.outputSelection = 0x1;
        settings.seed = 1;
        settings.noOptimize = true;
        std::istringstream in(program);
        std::ostringstream out, err;
        return RunLines(settings, in, out, err, handler, parser, macros);
    }
};

std::vector<std::filesystem::path> ExamplePrograms() {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(LUMBRA_SOURCE_DIR) + "/examples"))
        if (entry.path().extension() == ".lmb") found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The example programs of a Markdown document: the fenced blocks marked "lumbra".
std::vector<std::string> DocumentExamples(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream lines(text);
    std::string line, program;
    bool inside = false;
    while (std::getline(lines, line)) {
        if (!inside && line == "```lumbra") {
            inside = true;
            program.clear();
        } else if (inside && line == "```") {
            inside = false;
            found.push_back(program);
        } else if (inside) {
            program += line + "\n";
        }
    }
    return found;
}

// The words of the command table that the programs do not use, in table order.
std::string MissingWords(const std::set<std::string>& used, const std::set<std::string>& exempt) {
    std::string list;
    std::set<std::string> seen;
    for (const CommandTableEntry& entry : CommandHandler::CommandTable()) {
        const std::string word = entry.word;
        if (!exempt.count(word) && !used.count(word) && seen.insert(word).second) list += " " + word;
    }
    return list;
}

} // namespace

TEST(CommandWordCoverage, RecorderSeesTheWordsOfAProgram) {
    RecordingRun run;
    ASSERT_EQ(run.Run("# comment\ntriangle A B C\nfrobnicate x\nanglemode degrees\n"), 0);
    EXPECT_EQ(run.used, (std::set<std::string>{"anglemode", "invalidcommand", "triangle"}));
}

TEST(CommandWordCoverage, EveryRegisteredWordAppearsInAnExample) {
    const std::vector<std::filesystem::path> programs = ExamplePrograms();
    ASSERT_FALSE(programs.empty());
    std::set<std::string> used;
    for (const std::filesystem::path& path : programs) {
        RecordingRun run;
        EXPECT_EQ(run.Run(ReadFile(path)), 0) << path;
        used.insert(run.used.begin(), run.used.end());
    }
    const std::string missing = MissingWords(used, kNotInExamples);
    EXPECT_TRUE(missing.empty()) << "command words used by no example:" << missing;
}

// A word added to the table without a reference entry fails here: every word, "test" and
// "end" included, runs in an example program of the language reference.
TEST(CommandWordCoverage, EveryRegisteredWordHasAnExampleInTheLanguageReference) {
    const std::string text = ReadFile(std::string(LUMBRA_SOURCE_DIR) + "/docs/language.md");
    const std::vector<std::string> programs = DocumentExamples(text);
    ASSERT_FALSE(programs.empty());
    std::set<std::string> used;
    for (const std::string& program : programs) {
        RecordingRun run;
        EXPECT_EQ(run.Run(program), 0) << program;
        used.insert(run.used.begin(), run.used.end());
    }
    const std::string missing = MissingWords(used, {});
    EXPECT_TRUE(missing.empty()) << "command words with no example in docs/language.md:" << missing;
}

TEST(CommandWordCoverage, DocumentExamplesAreTheLumbraBlocks) {
    const std::vector<std::string> programs =
        DocumentExamples("text\n```lumbra\npoint A\n```\n```sh\nlumbra\n```\n```lumbra\nline l\nline m\n```\n");
    EXPECT_EQ(programs, (std::vector<std::string>{"point A\n", "line l\nline m\n"}));
}
