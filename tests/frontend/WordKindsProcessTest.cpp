// Every word of the language against every kind of object in each of its argument places: the
// table is scripts/sweep_word_kinds.py's, one program a row. Each run builds what the word
// means for the kind it is given, or says on the word's own line which kinds it takes (never
// an overconstraint, a placement that could not be met, or nothing at all); the other lines
// are built as before. The few figures the table names as the solver's known limits may be
// refused, on their own line only. CTest runs a sample of the rows and every row of the kinds that were
// once said wrongly; LUMBRA_TEST_SEEDS=all runs every row at seeds 1 to 20, and with nooptimize
// at seeds 1 to 10.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

// The sweep's run: its faults, one line each, then the count of runs and faults. It exits 1 on a
// fault, and on a table without rows.
ProcessResult Sweep(const std::vector<std::string>& options) {
    std::vector<std::string> args = {std::string(LUMBRA_SOURCE_DIR) + "/scripts/sweep_word_kinds.py", LUMBRA_BIN, "-j",
                                     "3"};
    args.insert(args.end(), options.begin(), options.end());
    return RunProcess("/usr/bin/python3", args, "");
}

} // namespace

TEST(WordKinds, EachWordBuildsTheKindsItTakesAndSaysTheOthersOnItsLine) {
    const char* seeds = std::getenv("LUMBRA_TEST_SEEDS");
    const bool all = seeds && std::strcmp(seeds, "all") == 0;
    for (const bool nooptimize : {false, true}) {
        if (nooptimize && !all) continue;
        std::vector<std::string> options = {"--sample", "96"};
        if (all) options = {"--seeds", nooptimize ? "1-10" : "1-20"};
        if (nooptimize) options.push_back("--nooptimize");
        const ProcessResult r = Sweep(options);
        EXPECT_EQ(r.exitStatus, 0) << (nooptimize ? "nooptimize\n" : "") << r.out << r.err;
        EXPECT_NE(r.out.find(" runs, 0 faults"), std::string::npos) << r.out;
    }
}

// A vector where a line is taken stands for its carrier line, running from its start to its
// end: its direction puts its end where it points, a line parallel to it, a point at a distance
// from it and a circle touching it are built, and the sides of it are the search's to place.
// Each row at seeds 1 to 20, and 1 to 10 with nooptimize (a sample; LUMBRA_TEST_SEEDS=all runs
// every seed).
TEST(WordKinds, AVectorIsItsLineWhereALineIsTaken) {
    struct Row {
        const char* what;
        const char* program;
        std::vector<std::string> filters;
        std::vector<std::string> expected;
    };
    const std::string errors = R"jq(.errors | map("\(.line) \(.message)") | join("; "))jq";
    const std::string measures = R"jq([.equations[].string] | join(" "))jq";
    const std::vector<Row> rows = {
        {"a direction, a parallel, a distance and a tangent circle",
         "vector v A B\ncoordinates A 1 1\ndistance A B 2\ndirection v pi/2\nline l\nparallel l v\npoint K\n"
         "distance K v 2\ncircle c G\nradius c 1\ntangent c v\nmeasure direction(A,B)\nmeasure distance(K,v)\n"
         "measure distance(G,v)\n",
         {errors, measures, R"jq(.xml | test("name='B' x='1' y='3'"))jq"},
         {"", "(π*1/2) 2 1", "true"}},
        {"points on either side of a vector, close together",
         "coordinates K1 0 0\npoint K2\ndistance K1 K2 0.5\nvector v V W\noppositeside K1 K2 v\n",
         {errors},
         {""}},
    };
    struct Run {
        const Row* row;
        std::vector<std::string> args;
        std::vector<std::string> fields;
    };
    std::vector<Run> runs;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int seed : RowSeeds(r, 20, 4)) runs.push_back({&rows[r], {"seed=" + std::to_string(seed)}, {}});
        for (int seed : RowSeeds(r, 10, 2))
            runs.push_back({&rows[r], {"nooptimize", "seed=" + std::to_string(seed)}, {}});
    }
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        Run& run = runs[k];
        std::vector<std::string> args = run.args;
        args.insert(args.end(), {"xml", "equationformats=string"});
        const ProcessResult r = RunProcess(LUMBRA_BIN, args, run.row->program);
        run.fields = r.exitStatus == 0 ? JqFields(r.out, run.row->filters) : std::vector<std::string>{"exit"};
    });
    for (const Run& run : runs) EXPECT_EQ(run.fields, run.row->expected) << run.row->what << " at " << run.args[0];
}

#endif
