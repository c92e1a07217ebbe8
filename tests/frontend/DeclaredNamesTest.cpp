// A name the program declares is the name its expressions read: declared and used by every word
// that takes a name or an expression, it gives the figure, the values and the page's sliders of
// the same program under a plain name, or the declaring line says how expressions would read it
// and what to write instead. Each row runs at seeds 1 to 5 (a sample of them in CI).
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kJq = "/usr/bin/jq";

// "@" stands for the name. A value used by distance, radius, angle and measure, with the slider
// the page gives it. The figure is determined: only the point a circle
// is drawn through is free, and the side the angle puts C on is the side of its sketch.
const char* const kValueProgram =
    "value @ 0.7 0.1 1\ncoordinates O 0 0\npoint A\ndistance O A @\ndirection OA 0.5\ncircle k O\nradius k @+1\n"
    "coordinates B 2 0\npoint C sketch=(0.8,0.6)\ndistance O C 1\nangle B O C @\nmeasure @\n"
    "measure 2*@+distance(O,A)\n";
// A value that places points: dragging them moves it, so it has no slider.
const char* const kDraggedProgram =
    "value @ 0.7 0.1 1\ncoordinates O 0 0\ncircle k O\nradius k 2\nparametric Q k @\n"
    "coordinates P @ 1\nmeasure x(P)\nmeasure y(Q)\n";
// A function of the program's own, called by coordinates and measure.
const char* const kFunctionProgram = "definefunction @ u u^2+1\ncoordinates P @(1.5) 1\nmeasure @(3)\n";
// The parameter of a function.
const char* const kParameterProgram = "definefunction f @ 2*@+1\ncoordinates P f(1.5) 1\nmeasure f(3)\n";
// Objects named in measure functions.
const char* const kPointProgram = "coordinates @ 3 4\ncoordinates O 0 0\nmeasure distance(@,O)\nmeasure x(@)\n";
const char* const kCircleProgram =
    "coordinates O 0 0\ncircle @ O\nradius @ 2\nmeasure radius(@)\nmeasure 3*radius(@)\n";

std::string WithName(const std::string& program, const std::string& name) {
    std::string out;
    for (const char c : program) {
        if (c == '@') out += name;
        else out += c;
    }
    return out;
}

// What a run gives: its diagnostics, the program's points (not the made ones, whose names hold
// "_"), its measured values and its sliders.
struct Outcome {
    std::string errors, points, values, sliders;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* out) {
    *out << "errors [" << o.errors << "] points [" << o.points << "] values [" << o.values << "] sliders " << o.sliders;
}

Outcome RunLumbraOn(const std::string& program, int seed) {
    const ProcessResult r =
        RunProcess(LUMBRA_BIN, {"seed=" + std::to_string(seed), "equationformats=tex", "xml", "app"}, program);
    const std::vector<std::string> fields = JqFields(
        r.out,
        {R"jq([.errors[] | "\(.line) \(.type) \(.message)"] | join("\n"))jq",
         R"jq(.xml | [match("<point id='([^'_]*)' name='[^']*' x='([^']*)' y='([^']*)'"; "g") | .captures | map(.string) | join(" ")] | join(";"))jq",
         R"jq([.equations[]?.valueRealAsTex] | join(" "))jq", R"jq(.app | [match("type=\"range\""; "g")] | length)jq"});
    return {fields[0], fields[1], fields[2], fields[3]};
}

// A name and how each program reads it: empty when whole, else the hint the declaring line ends
// with after "<name> is not a valid <kind> identifier. ".
struct Row {
    const char* name;
    const char* asValue;    // value and parameter
    const char* asFunction; // definefunction's name
};

const char* const kUnreadable =
    "Expressions cannot read it: a name is a Latin letter or _ followed by Latin letters, "
    "digits, _ and Greek letters, or one Greek letter.";
const char* const kNumber = "Expressions read it as a number; choose another name.";

const std::vector<Row>& Names() {
    static const std::vector<Row> rows = {
        // Read whole.
        {"x2", "", ""},
        {"\u03b1", "", ""},
        {"alpha", "", ""},
        {"Omega", "", ""},
        {"x\u03bb", "", ""},
        {"e", "", ""},
        {"g", "", ""},
        {"x", "", ""},
        {"X", "", ""},
        {"Y", "", ""},
        {"t", "", ""},
        {"tau", "", ""},
        {"sin", "", "It is a function of the expression language; choose another name."},
        // Greek letters that a word goes on from, and runs of them, are split.
        {"\u03bb2", "Expressions read it as \u03bb*2; write lambda2 instead.", nullptr},
        {"\u03b81", "Expressions read it as \u03b8*1; write theta1 instead.", nullptr},
        {"\u03bbB", "Expressions read it as \u03bb*B; write lambdaB instead.", nullptr},
        {"\u03bcSlider", "Expressions read it as \u03bc*Slider; write muSlider instead.", nullptr},
        {"\u03b1_1", "Expressions read it as \u03b1*_1; write alpha_1 instead.", nullptr},
        {"\u03b1\u03b2", "Expressions read it as \u03b1*\u03b2; write alphabeta instead.", nullptr},
        {"\u03b1\u03b2\u03b3", "Expressions read it as \u03b1*\u03b2*\u03b3; write alphabetagamma instead.", nullptr},
        // Letters of other scripts, and words the readers of numbers take.
        {"\u0436", kUnreadable, nullptr},
        {"\u0416a", kUnreadable, nullptr},
        {"x\u0436", kUnreadable, nullptr},
        {"\u4e2d", kUnreadable, nullptr},
        {"NaN", kNumber, nullptr},
        {"Infinity", kNumber, nullptr},
        {"pi", "Expressions read it as \u03c0; choose another name.", nullptr},
    };
    return rows;
}

class DeclaredNames : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    }

    // The run of the program under the plain name, once per program and seed.
    Outcome Plain(const std::string& program, const std::string& plain, int seed) {
        const std::string key = program + "#" + std::to_string(seed);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (auto it = m_plain.find(key); it != m_plain.end()) return it->second;
        }
        const Outcome outcome = RunLumbraOn(WithName(program, plain), seed);
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_plain.emplace(key, outcome).first->second;
    }

    // The program under the name either gives what it gives under the plain name, with no
    // diagnostic, or says the declaring line (line 1, or the line the name first appears on)
    // with the hint.
    void Check(const std::string& program, const std::string& plain, const std::string& name, int seed,
               const std::string& kind, const std::string& hint, int declaringLine) {
        SCOPED_TRACE(name + " at seed " + std::to_string(seed) + " in\n" + program);
        Outcome got = RunLumbraOn(WithName(program, name), seed);
        if (hint.empty()) {
            // An object's name is written with its point.
            for (std::size_t at = got.points.find(name); at != std::string::npos; at = got.points.find(name, at))
                got.points.replace(at, name.size(), plain);
            const Outcome want = Plain(program, plain, seed);
            EXPECT_EQ(want.errors, "");
            EXPECT_EQ(got, want) << got.errors;
            return;
        }
        const std::string said = std::to_string(declaringLine) + " invalid_identifier_error " + name +
                                 " is not a valid " + kind + " identifier. " + hint;
        EXPECT_EQ(got.errors.substr(0, got.errors.find('\n')), said) << got.errors;
    }

    std::mutex m_mutex;
    std::map<std::string, Outcome> m_plain;
};

TEST_F(DeclaredNames, AValueIsReadWholeOrItsLineSaysHow) {
    EXPECT_EQ(Plain(kValueProgram, "qq", 1).sliders, "1");
    const std::vector<Row>& rows = Names();
    ForEachInParallel(rows.size(), [&](std::size_t i) {
        for (const int seed : RowSeeds(i, 5, 1)) {
            Check(kValueProgram, "qq", rows[i].name, seed, "Variable", rows[i].asValue, 1);
            Check(kDraggedProgram, "qq", rows[i].name, seed, "Variable", rows[i].asValue, 1);
        }
    });
}

TEST_F(DeclaredNames, AFunctionAndItsParameterAreReadWholeOrTheirLineSaysHow) {
    const std::vector<Row>& rows = Names();
    ForEachInParallel(rows.size(), [&](std::size_t i) {
        const char* asFunction = rows[i].asFunction ? rows[i].asFunction : rows[i].asValue;
        for (const int seed : RowSeeds(i, 5, 1)) {
            Check(kFunctionProgram, "qq", rows[i].name, seed, "Function", asFunction, 1);
            Check(kParameterProgram, "qq", rows[i].name, seed, "Variable", rows[i].asValue, 1);
        }
    });
}

// An object's name follows the grammar of its kind; one that a measure function would read as a
// product is said where the object is made.
TEST_F(DeclaredNames, AnObjectMeasuredByNameIsReadWholeOrItsLineSaysHow) {
    struct ObjectRow {
        const char* program;
        const char* plain;
        const char* kind;
        const char* name;
        const char* hint;
        int line;
    };
    const std::vector<ObjectRow> rows = {
        {kPointProgram, "Pq", "Point", "P2", "", 1},
        {kPointProgram, "Pq", "Point", "\u03a9", "", 1},
        {kPointProgram, "Pq", "Point", "\u039b2", "Expressions read it as \u039b*2; write Lambda2 instead.", 1},
        {kPointProgram, "Pq", "Point", "\u039bb", "Expressions read it as \u039b*b; write Lambdab instead.", 1},
        {kPointProgram, "Pq", "Point", "\u0394_1", "Expressions read it as \u0394*_1; write Delta_1 instead.", 1},
        {kCircleProgram, "kq", "Circle", "k2", "", 2},
        {kCircleProgram, "kq", "Circle", "\u03ba", "", 2},
        {kCircleProgram, "kq", "Circle", "\u03bb2", "Expressions read it as \u03bb*2; write lambda2 instead.", 2},
        {kCircleProgram, "kq", "Circle", "\u03b1\u03b2",
         "Expressions read it as \u03b1*\u03b2; write alphabeta instead.", 2},
    };
    ForEachInParallel(rows.size(), [&](std::size_t i) {
        for (const int seed : RowSeeds(i, 5, 1))
            Check(rows[i].program, rows[i].plain, rows[i].name, seed, rows[i].kind, rows[i].hint, rows[i].line);
    });
}

} // namespace

#endif
