/*
 * Compares the model's error lists with those of an independent python script over many generated
 * programs. The script writes the programs and the expected errors to files; each program is run
 * line by line through a fresh model, the errors are gathered into one JSON array per program, and
 * jq compares the two files. The test is skipped where python or jq is missing.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "model/CFModel.h"

namespace {

const char* const kPython = "/usr/bin/python3";
const char* const kJq = "/usr/bin/jq";

// Splits at white space only; there is no quoting, so a name or option value cannot contain a
// blank.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// One line, handled as the command handler hands it to the model: the word's
// adding operation, then the end of the line with its style and "name" option.
void RunLine(CFModel& model, int number, const std::string& line) {
    std::vector<CEString> args;
    std::map<std::string, std::string> options;
    std::string word;
    for (const std::string& w : Split(line)) {
        // A word with '=' is an option wherever it stands. The first '=' divides it, so a=b=c
        // gives the value b=c, and a repeated key keeps its last value.
        const std::size_t eq = w.find('=');
        if (eq != std::string::npos) {
            options[w.substr(0, eq)] = w.substr(eq + 1);
        } else if (word.empty()) {
            word = w;
        } else {
            args.emplace_back(w);
        }
    }
    // The number of arguments selects the adder. The branches index args directly, so a command
    // needs at least one argument.
    if (word == "point" && args.size() == 3) {
        model.AddPointWithCoordinates(args[0], model.parseAsDouble(args[1]), model.parseAsDouble(args[2]));
    } else if (word == "point") {
        model.AddPoint(args[0]);
    } else if (word == "segment" && args.size() == 2) {
        model.AddSegment(args[0], args[1]);
    } else if (word == "segment") {
        model.AddSegmentFromName(args[0]);
    } else if (word == "circle" && args.size() == 3) {
        model.AddCircle(args[0], args[1], args[2]);
    } else if (word == "circle") {
        model.AddCircle(args[0], args[1]);
    } else if (word == "displayproperties") {
        model.SetDisplayProperties(args, CFStyle(options));
    }
    const auto name = options.find("name");
    // The line is ended even if no branch matched, so line numbers stay in step with the expected
    // list.
    model.UpdateNewConstructions(number, CEString(line), CFStyle(options),
                                 name == options.end() ? CEString() : CEString(name->second));
}

// 500 seeded programs: the "errors" of each, read back by jq, equal the list the
// python oracle works out from the name grammar (line, type, message, command).
TEST(CFModelOracle, DiagnosticsOfFiveHundredPrograms) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 not installed";
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq not installed";
    const std::string dir = LUMBRA_TEST_TMPDIR;
    const std::string programs = dir + "/model_oracle_programs.txt";
    const std::string expected = dir + "/model_oracle_expected.json";
    const std::string actual = dir + "/model_oracle_actual.json";
    // The 500 passed here must equal the count checked after the run.
    ProcessResult generated = RunProcess(
        kPython, {std::string(LUMBRA_SOURCE_DIR) + "/tests/model/model_oracle.py", "500", "7001", programs, expected},
        "", false, 120);
    ASSERT_EQ(generated.exitStatus, 0) << generated.err;

    std::ifstream in(programs);
    ASSERT_TRUE(in.good());
    CEString json(L"[");
    std::unique_ptr<CFModel> model;
    int number = 0, count = 0, diagnostics = 0;
    auto flush = [&] {
        // The first "#program" line comes before any model exists, so there is nothing to write
        // yet.
        if (!model) return;
        // Tests the old value and then counts, which puts a comma before each program but the
        // first.
        if (count++) json += L",";
        json += L"[";
        bool first = true;
        for (const auto& error : model->GetErrors()) {
            if (!first) json += L",";
            first = false;
            error->AppendJSON(json);
            ++diagnostics;
        }
        json += L"]";
    };
    for (std::string line; std::getline(in, line);) {
        if (line == "#program") {
            flush();
            model = std::make_unique<CFModel>(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180);
            // The counter is raised before use, so the first line of a program is number 1.
            number = 0;
            continue;
        }
        // The file must begin with a "#program" line, as there is no model until one has been
        // read.
        RunLine(*model, ++number, line);
    }
    // No marker follows the last program, so its errors are written here.
    flush();
    json += L"]";
    ASSERT_EQ(count, 500);
    // Guards against an agreement that means little because hardly any errors occurred.
    EXPECT_GT(diagnostics, 1000);
    {
        // The inner block closes the stream, so the file is complete before jq opens it.
        std::ofstream out(actual, std::ios::binary);
        out << toUTF8(json);
    }
    // jq reads both; on a difference it names the first program that differs.
    ProcessResult compared =
        RunProcess(kJq,
                   {"-n", "-r", "--slurpfile", "a", actual, "--slurpfile", "e", expected,
                    "($a[0] | map(map([.line, .type, .message, .command]))) as $got | $e[0] as $want | "
                    "if $got == $want then \"equal\" else "
                    "([range(0; $want | length)] | map(select($got[.] != $want[.])) | first) as $k | "
                    "{program: $k, got: $got[$k], want: $want[$k]} | tostring end"},
                   "", false, 120);
    ASSERT_EQ(compared.exitStatus, 0) << compared.err;
    EXPECT_EQ(compared.out, "equal\n");
}

} // namespace
