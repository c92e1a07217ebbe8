// Odd and hostile programs found by fuzzing the whole program, each run with every output:
// the diagnostics the run reports, and outputs that a reader can use: no two objects of the
// "xml" member with one id, and no number in any drawing that is infinite or not a number.
// Each row also lies in the fuzz replay corpus.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kPython = "/usr/bin/python3";

// Reads the JSON result and prints one line: the diagnostics as line:type, the ids of two
// objects of the model document, the drawings holding a non-finite number, and the number of animation frames.
const char* const kCheck = R"PY(
import json, re, sys
import xml.etree.ElementTree as ET
doc = json.load(sys.stdin)
errors = ",".join("%s:%s" % (e["line"], e["type"]) for e in doc["errors"])
seen = {}
for document in ET.fromstring(doc["xml"].encode()).iter("document"):
    for element in document:
        i = element.get("id")
        if i is not None:
            seen[i] = seen.get(i, 0) + 1
twice = [i for i, n in sorted(seen.items()) if n > 1]
word = re.compile(r"(?<![A-Za-z_])[-+]?(inf|infinity|nan)(?![A-Za-z_(])", re.I)
bad = [m for m in ("xml", "svg", "dxf", "lmb") if m in doc and word.search(doc[m])]
if "dxf" in doc:
    lines = doc["dxf"].split("\n")
    for code, value in zip(lines[0::2], lines[1::2]):
        if code.strip().isdigit() and 10 <= int(code) <= 59:
            try:
                v = float(value)
            except ValueError:
                continue
            if v != v or abs(v) == float("inf"):
                bad.append("dxf:" + code.strip())
frames = doc.get("svg", "").count('<g id="frame')
print("errors=%s twice=%s nonfinite=%s frames=%d" % (errors, ",".join(twice), ",".join(bad), frames))
)PY";

struct Case {
    const char* name;
    const char* program;
    const char* options; // blank-separated, besides seed and every output
    const char* errors;  // line:type of each diagnostic, in order
    int frames;
};

const Case kCases[] = {
    // A name that the same line gives to one of its own points is already declared.
    {"circle named as its centre", "circle K K A\n", "", "1:duplicate_identifier_error", 0},
    {"circle named as its point", "circle K A K\n", "", "1:duplicate_identifier_error", 0},
    {"circle by its centre named as it", "circle K K\n", "", "1:duplicate_identifier_error", 0},
    {"circle named as an existing centre", "point K\ncircle K K A\n", "", "2:duplicate_identifier_error", 0},
    {"hidden point of a circle skips the circle's name", "circle K_r K\n", "", "", 0},
    {"vector named as its end", "vector V V B\n", "", "1:duplicate_identifier_error", 0},
    {"tritangent circle named as its centre", "incircle I I T A B C\n", "", "1:duplicate_identifier_error", 0},
    {"point on a segment named as its end", "pointonsegment A AB\n", "", "1:duplicate_identifier_error", 0},
    {"intersection named as an end", "intersection A AB CD\n", "",
     "1:duplicate_identifier_error,1:nonexistent_identifier_error,1:nonexistent_identifier_error", 0},
    // A number that no figure can be built with is reported on its line.
    {"infinite distance", "point A\npoint B\ndistance A B inf\n", "", "3:unusable_value_error", 0},
    {"distance not a number", "point A\npoint B\ndistance A B NaN\n", "", "3:unusable_value_error", 0},
    {"huge distance", "point A\npoint B\ndistance A B 1e308\n", "", "3:unusable_value_error", 0},
    {"infinite radius", "circle C O A\nradius C -inf\n", "", "2:unusable_value_error", 0},
    {"infinite angle", "angle A O B infinity\n", "", "1:unusable_value_error", 0},
    {"infinite coordinate", "point A\ncoordinates A 1 inf\n", "", "2:unusable_value_error", 0},
    {"huge coordinate", "point A\ncoordinates A 1e308 2\n", "", "2:unusable_value_error", 0},
    {"infinite mass", "point B\nmass B inf\n", "", "2:unusable_value_error", 0},
    {"animation to infinity", "point A\nvalue t 1\nanimate t 0 inf\n", "", "3:unusable_value_error", 50},
    {"infinite view box side", "point A\nviewbox 0 0 inf 1\n", "", "2:unusable_value_error", 0},
    // Exponent notation in an expression is a product with a variable (1*e5): no diagnostic.
    {"exponent notation in an expression", "point A\npoint B\ndistance A B 1e5\n", "", "", 0},
    // Huge corners of the view box, or huge sketches, would make the drawings' extent infinite.
    {"view box of huge corners", "point A\nviewbox 1e308 1e308 1e308 1e308\n", "", "2:unusable_value_error", 0},
    {"figure of huge extent",
     "point A sketch=(1e308,1e308)\npoint B sketch=(-1e308,-1e308)\nline l sketch=(1,1,1e308)\n", "",
     "1:unusable_value_error,2:unusable_value_error,3:unusable_value_error", 0},
    // A simulation whose accelerations are not numbers: every frame is drawn, at a cost set by
    // the frames and the figure.
    {"stuck simulation", "point B\nangle A O B 0.8 name=crank\nmass B 2\nsimulate crank\n", "", "", 50},
};

class HostileInputProcess : public ::testing::TestWithParam<Case> {};

TEST_P(HostileInputProcess, ReportsOnItsLineAndWritesUsableOutputs) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    const Case& c = GetParam();
    std::vector<std::string> args{"seed=7", "all", "allformats", "maxiterations=5"};
    std::istringstream extra(c.options);
    for (std::string option; extra >> option;) args.push_back(option);
    const ProcessResult run = RunProcess(LUMBRA_BIN, args, c.program);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const ProcessResult check = RunProcess(kPython, {"-c", kCheck}, run.out);
    ASSERT_EQ(check.exitStatus, 0) << check.err;
    EXPECT_EQ(check.out,
              "errors=" + std::string(c.errors) + " twice= nonfinite= frames=" + std::to_string(c.frames) + "\n");
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fuzzed, HostileInputProcess, ::testing::ValuesIn(kCases), CaseName);

} // namespace

#endif
