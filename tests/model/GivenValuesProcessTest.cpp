// A quantity written through a `value` is its number: the figure meets every line at every seed,
// with and without the fit, and is the very figure of the same program with the numbers written
// in place (two distances to a point placed before the coordinates of their ends, small figures
// whose places are value names, a direction beside a held equal length).
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

// Both coordinates start as NaN, so a point that was not read makes each distance or angle taken
// from it NaN, and the comparisons in Broken and Moved count NaN as a miss.
struct Point {
    double x = NAN, y = NAN;
};

// One solved program as read back from its XML. While failure is not empty, Broken and Moved
// return that text and measure nothing, even if places were read as well.
struct Figure {
    std::string failure;
    // Keyed by the id attribute of the element; its name attribute is matched but not kept.
    std::map<std::string, Point> points;
    // Unit normal (a, b) and c of a x + b y + c = 0.
    std::map<std::string, std::vector<double>> lines;
    // Centre and the point the circle passes through.
    std::map<std::string, std::pair<std::string, std::string>> circles;

    // A missing name gives the NaN point instead of throwing, so a relation on an absent point is
    // reported as broken and the run goes on.
    Point At(const std::string& name) const {
        const auto found = points.find(name);
        return found == points.end() ? Point{} : found->second;
    }
    // The extent of the places, or their distance from the origin where that is larger.
    double Size() const {
        // Lengths are judged relative to this size, so it must stay positive: far starts at 1e-300
        // for a figure with no points or with all of them at the origin. With no points the
        // extents are minus infinity and lose to far. A single point at (3, 4) has extent 0 and
        // size 4.
        double low_x = INFINITY, high_x = -INFINITY, low_y = INFINITY, high_y = -INFINITY, far = 1e-300;
        for (const auto& [name, p] : points) {
            low_x = std::min(low_x, p.x), high_x = std::max(high_x, p.x);
            low_y = std::min(low_y, p.y), high_y = std::max(high_y, p.y);
            far = std::max({far, std::fabs(p.x), std::fabs(p.y)});
        }
        return std::max({far, high_x - low_x, high_y - low_y});
    }
};

// Reads the longest leading number and ignores the rest, so "1/1000" gives 1 and text that does
// not begin with a number gives 0. A quotient has to be split by the caller, as WithNumbersInPlace
// does.
double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Runs the program once and turns its output into a Figure. A failed run or unreadable output
// comes back as a failure text, not as a test assertion, so the caller can run many of these in
// parallel and assert afterwards.
Figure Solve(const std::string& program, int seed, bool nooptimize) {
    std::vector<std::string> args = {"xml", "seed=" + std::to_string(seed)};
    if (nooptimize) args.push_back("nooptimize");
    const ProcessResult run = RunProcess(LUMBRA_BIN, args, program);
    Figure figure;
    if (run.exitStatus != 0) {
        figure.failure = "lumbra failed: " + run.err;
        return figure;
    }
    int status = 0;
    // jq hands back two fields: the error messages joined into one text, empty when there are
    // none, and the XML decoded from its JSON string.
    const std::vector<std::string> fields =
        JqFields(run.out, {R"jq(.errors | map("\(.line): \(.message)") | join("; "))jq", ".xml"}, &status);
    if (status != 0 || fields.size() != 2) {
        figure.failure = "invalid: " + run.out.substr(0, 300);
        return figure;
    }
    // Reported errors mark the figure as failed, but the XML is still read.
    if (!fields[0].empty()) figure.failure = "errors: " + fields[0];
    const std::string& xml = fields[1];
    // The patterns expect the attributes in exactly this order. An element written otherwise is
    // skipped, and its object then counts as missing from the figure. Being static, they are
    // compiled once and shared by all calls.
    static const std::regex kPoint("<point id='([^']+)' name='[^']*' x='([^']*)' y='([^']*)'");
    static const std::regex kLine("<line_infinite id='([^']+)' a='([^']*)' b='([^']*)' c='([^']*)'");
    static const std::regex kCircle("<circle id='([^']+)' center='([^']+)' radius='([^']+)'");
    for (std::sregex_iterator it(xml.begin(), xml.end(), kPoint), end; it != end; ++it)
        figure.points[(*it)[1]] = {Number((*it)[2]), Number((*it)[3])};
    for (std::sregex_iterator it(xml.begin(), xml.end(), kLine), end; it != end; ++it) {
        // Dividing by the length of (a, b) makes a x + b y + c a signed distance, which OnLine
        // relies on: 3x + 4y + 10 = 0 is kept as 0.6, 0.8, 2. A line with a and b both zero
        // becomes NaN and fails its relations.
        const double a = Number((*it)[2]), b = Number((*it)[3]), c = Number((*it)[4]), n = std::hypot(a, b);
        figure.lines[(*it)[1]] = {a / n, b / n, c / n};
    }
    for (std::sregex_iterator it(xml.begin(), xml.end(), kCircle), end; it != end; ++it)
        figure.circles[(*it)[1]] = {(*it)[2], (*it)[3]};
    return figure;
}

// ---- the relations of the lines, measured on the figure ----

// What a line asks, as its residual: a length (to be compared with the figure's size) or an angle.
struct Relation {
    // Only a label for the failure message; it is not parsed, so it may be shorter than the line
    // in the program. What is checked is the residual alone.
    const char* line;
    // Chooses the tolerance in Broken: an angle is held to a fixed number of radians, a length to
    // a fraction of the figure's size.
    bool angle;
    std::function<double(const Figure&)> residual;
};

double Apart(Point p, Point q) { return std::hypot(p.x - q.x, p.y - q.y); }

// The angle at b between ba and bc, 0 to pi.
double AngleAt(Point a, Point b, Point c) {
    const double ux = a.x - b.x, uy = a.y - b.y, vx = c.x - b.x, vy = c.y - b.y;
    // The cross product's size against the dot product stays accurate near 0 and pi, where an
    // arccosine loses digits. With b at the origin, a = (1, 0) and c = (-1, 1), it is atan2(1, -1)
    // = 3 pi / 4.
    return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
}

// The closure copies its arguments, because it is called long after this function has returned.
// The names are kept as pointers, so they must be string literals or live as long as the relation.
// The same holds for the makers below.
Relation Distance(const char* line, const char* a, const char* b, double value) {
    return {line, false, [=](const Figure& f) { return std::fabs(Apart(f.At(a), f.At(b)) - value); }};
}

Relation Coordinates(const char* line, const char* p, double x, double y) {
    return {line, false, [=](const Figure& f) { return Apart(f.At(p), Point{x, y}); }};
}

Relation Angle(const char* line, const char* a, const char* b, const char* c, double value) {
    return {line, true, [=](const Figure& f) { return std::fabs(AngleAt(f.At(a), f.At(b), f.At(c)) - value); }};
}

// Two undirected lines make the angle or its supplement.
Relation LineAngle(const char* line, const char* l, const char* m, double value) {
    // The absolute values make the signs of the two normals irrelevant and keep the measured angle
    // between 0 and pi/2. A value of 2 is therefore met by lines measured at pi - 2 = 1.1416,
    // through the second term. A line missing from the map throws out_of_range, which Broken
    // catches.
    return {line, true, [=](const Figure& f) {
                const auto& u = f.lines.at(l);
                const auto& v = f.lines.at(m);
                const double between =
                    std::atan2(std::fabs(u[0] * v[1] - u[1] * v[0]), std::fabs(u[0] * v[0] + u[1] * v[1]));
                return std::min(std::fabs(between - value), std::fabs(M_PI - between - value));
            }};
}

Relation OnLine(const char* line, const char* p, const char* l) {
    return {line, false, [=](const Figure& f) {
                const auto& k = f.lines.at(l);
                return std::fabs(k[0] * f.At(p).x + k[1] * f.At(p).y + k[2]);
            }};
}

Relation Radius(const char* line, const char* k, double value) {
    return {line, false, [=](const Figure& f) {
                // The circle is stored as two point names, so its radius is measured between their
                // places.
                const auto& [centre, through] = f.circles.at(k);
                return std::fabs(Apart(f.At(centre), f.At(through)) - value);
            }};
}

Relation Midpoint(const char* line, const char* m, const char* a, const char* b) {
    return {line, false, [=](const Figure& f) {
                return Apart(f.At(m), Point{(f.At(a).x + f.At(b).x) / 2, (f.At(a).y + f.At(b).y) / 2});
            }};
}

Relation Congruent(const char* line, const char* a, const char* b, const char* c, const char* d) {
    return {line, false, [=](const Figure& f) { return std::fabs(Apart(f.At(a), f.At(b)) - Apart(f.At(c), f.At(d))); }};
}

// The direction from a to b, a whole number of turns apart.
Relation Direction(const char* line, const char* a, const char* b, double value) {
    return {line, true, [=](const Figure& f) {
                const double turned = std::atan2(f.At(b).y - f.At(a).y, f.At(b).x - f.At(a).x) - value;
                // The remainder takes off the nearest whole number of turns and leaves at most pi
                // either way. For the value 72, eleven turns are 69.115, so a segment drawn at
                // 2.885 radians has residual 0.
                return std::fabs(std::remainder(turned, 2 * M_PI));
            }};
}

// The lines the figure breaks, empty when it meets them all.
std::string Broken(const Figure& figure, const std::vector<Relation>& relations) {
    if (!figure.failure.empty()) return figure.failure;
    std::string out;
    const double size = figure.Size();
    for (const Relation& relation : relations) {
        // Stays NaN when the relation throws because its line or circle is absent, so the check
        // below reports it.
        double residual = NAN;
        try {
            residual = relation.residual(figure);
        } catch (const std::out_of_range&) {
        }
        // Written as a negated "within tolerance" so that NaN counts as broken; a plain "greater
        // than" would let it pass. The length tolerance follows the scale: a figure of size 0.003
        // may be off by 3e-10, one of size 5 by 5e-7.
        if (!(residual <= (relation.angle ? 1e-6 : 1e-7 * size)))
            out += std::string(relation.line) + " off by " + std::to_string(residual) + "; ";
    }
    return out;
}

// The program with every use of a value's name written as its number (a decimal or a quotient of
// two) in place; the `value` lines stay.
std::string WithNumbersInPlace(const std::string& program) {
    // Filled as the lines are read, so a name is replaced only on lines after its own `value`
    // line. After "value s3 1/1000", the line "coordinates D 0.00102 s3" becomes "coordinates D
    // 0.00102 0.001".
    std::map<std::string, std::string> numbers;
    std::istringstream lines(program);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string word, name, text;
        words >> word;
        if (word == "value" && words >> name >> text) {
            // Handles one decimal or one quotient without spaces. Anything else, such as a product
            // or a root, would be cut off at its first number.
            const auto slash = text.find('/');
            double v = Number(text.substr(0, slash));
            if (slash != std::string::npos) v /= Number(text.substr(slash + 1));
            char digits[32];
            // Without a precision, to_chars writes the shortest digits that read back as the same
            // double, so the program with numbers in place starts from the same values and Moved
            // can compare closely.
            const auto written = std::to_chars(digits, digits + sizeof digits, v);
            numbers[name] = std::string(digits, written.ptr);
        } else {
            // The word boundaries let s1 match in "s1*cos(pi/3)" but not inside a longer name.
            // Every whole word equal to the name is replaced, so a value must not share its name
            // with a point or a keyword used later.
            for (const auto& [given, number] : numbers)
                line = std::regex_replace(line, std::regex("\\b" + given + "\\b"), number);
        }
        out += line + "\n";
    }
    return out;
}

// The points of the two figures that are not at one place.
std::string Moved(const Figure& a, const Figure& b) {
    if (!a.failure.empty() || !b.failure.empty()) return a.failure + b.failure;
    std::string out;
    // A point that b lacks comes back as NaN and is listed as moved; a point that only b has shows
    // up in the count compared afterwards. The tolerance is a hundred times tighter than the one
    // for lengths in Broken.
    for (const auto& [name, p] : a.points)
        if (!(Apart(p, b.At(name)) <= 1e-9 * a.Size())) out += name + " moved; ";
    if (a.points.size() != b.points.size()) out += "other points; ";
    return out;
}

struct Row {
    const char* what;
    std::string program;
    std::vector<Relation> relations;
};

// Each row at seeds 1 to 20, and 1 to 10 without the fit, through the value names and with the
// numbers in place.
void ExpectSolvedAsNumbers(const std::vector<Row>& rows) {
    // One seed and mode of one row, with the three texts its solves produce; an empty text means
    // success.
    struct Run {
        std::size_t row;
        int seed;
        bool nooptimize;
        std::string named, in_place, moved;
    };
    // Built in full before the parallel part, 30 entries for each row, and not resized after that.
    // Each call then writes only to its own entry and needs no lock.
    std::vector<Run> runs;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int seed = 1; seed <= 20; ++seed) runs.push_back({r, seed, false, "", "", ""});
        for (int seed = 1; seed <= 10; ++seed) runs.push_back({r, seed, true, "", "", ""});
    }
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        Run& run = runs[k];
        const Row& row = rows[run.row];
        // Both forms are solved with the same seed and mode, so any difference between the figures
        // comes from how the numbers are written.
        const Figure named = Solve(row.program, run.seed, run.nooptimize);
        const Figure in_place = Solve(WithNumbersInPlace(row.program), run.seed, run.nooptimize);
        run.named = Broken(named, row.relations);
        run.in_place = Broken(in_place, row.relations);
        run.moved = Moved(named, in_place);
    });
    // The assertions run here, after all solves are done, so that each failure carries the trace
    // with its row, seed and mode.
    for (const Run& run : runs) {
        SCOPED_TRACE(std::string(rows[run.row].what) + " at seed " + std::to_string(run.seed) +
                     (run.nooptimize ? " with nooptimize" : ""));
        EXPECT_EQ(run.named, "");
        EXPECT_EQ(run.in_place, "");
        EXPECT_EQ(run.moved, "");
    }
}

// Split from the coordinates so that a test can put further lines between the distances and the
// places of their ends. With S at (3, 0) and W at (-2, -1) the ends are 5.099 apart, between 5 - 2
// and 5 + 2, so P exists, on either side of SW.
const std::string kTwoDistances = "point S\npoint W\nvalue s 5\npoint P\ndistance W P s\ndistance P S 2\n";
const std::string kTheirEnds = "coordinates S 3 0\ncoordinates W -2 -1\n";

std::vector<Relation> TwoDistances() {
    return {Distance("distance W P s", "W", "P", 5), Distance("distance P S 2", "P", "S", 2),
            Coordinates("coordinates S 3 0", "S", 3, 0), Coordinates("coordinates W -2 -1", "W", -2, -1)};
}

} // namespace

TEST(GivenValuesBeforeCoordinates, DistancesThroughAValueMeetTheirEndsPlacedLater) {
    std::vector<Relation> with_midpoint = TwoDistances();
    with_midpoint.push_back(Midpoint("midpoint L P Q", "L", "P", "Q"));
    ExpectSolvedAsNumbers({
        {"two distances", kTwoDistances + kTheirEnds, TwoDistances()},
        {"a midpoint after them", kTwoDistances + "midpoint L P Q\n" + kTheirEnds, with_midpoint},
    });
}

TEST(GivenValuesSmallFigures, LinesAfterValuePlacesAreMet) {
    // The angle used in the coordinates of R7 in the last row. Its cosine is -7/9 and its sine is
    // negative, which puts R7 near (-0.001556, -0.001257).
    const double r7 = -std::acos(-7.0 / 9.0);
    ExpectSolvedAsNumbers({
        {"the angle of two lines",
         "coordinates M 1/500 -1/400\nvalue s3 1/1000\ncoordinates D 0.00102 s3\npoint R2\ndistance M R2 17/8000\n"
         "distance R2 D 0.003157378638911548\nline l7\nangle R2 D U1 7/6\nvalue t 5/4\nline l9\nincident l9 U1\n"
         "angle l9 l7 t\n",
         {Coordinates("coordinates M", "M", 0.002, -0.0025), Coordinates("coordinates D", "D", 0.00102, 0.001),
          Distance("distance M R2", "M", "R2", 17.0 / 8000), Distance("distance R2 D", "R2", "D", 0.003157378638911548),
          Angle("angle R2 D U1", "R2", "D", "U1", 7.0 / 6), OnLine("incident l9 U1", "U1", "l9"),
          LineAngle("angle l9 l7 t", "l9", "l7", 1.25)}},
        {"the radius of a circle about a free point",
         "value s1 1/500\ncoordinates W5 s1*cos(pi/3) s1*sin(pi/3)\ncoordinates Q4 0.00072016 -1/2000*sqrt(7)\n"
         "point P8\ndistance Q4 P8 1/400\ndistance P8 W5 3/4000*sqrt(5)\nangle Q4 P8 W3 arccos(-5/7)\ncircle k2 W3\n"
         "radius k2 0.00113233\n",
         {Coordinates("coordinates W5", "W5", 0.001, 0.002 * std::sin(M_PI / 3)),
          Coordinates("coordinates Q4", "Q4", 0.00072016, -std::sqrt(7.0) / 2000),
          Distance("distance Q4 P8", "Q4", "P8", 1.0 / 400),
          Distance("distance P8 W5", "P8", "W5", 3 * std::sqrt(5.0) / 4000),
          Angle("angle Q4 P8 W3", "Q4", "P8", "W3", std::acos(-5.0 / 7)), Radius("radius k2", "k2", 0.00113233)}},
        {"a distance to a free point",
         "point P1\nvalue s1 1/500\npoint R7\npoint Q\ndistance R7 Q 0.00317577\ndistance Q P1 1/1000*sqrt(7)\n"
         "value s3 1/500\npoint V9\ndistance Q V9 s3\ncoordinates P1 1/800*sqrt(3) 0.00287925\n"
         "coordinates R7 s1*cos(-arccos(-7/9)) s1*sin(-arccos(-7/9))\n",
         {Distance("distance R7 Q", "R7", "Q", 0.00317577), Distance("distance Q P1", "Q", "P1", std::sqrt(7.0) / 1000),
          Distance("distance Q V9 s3", "Q", "V9", 0.002),
          Coordinates("coordinates P1", "P1", std::sqrt(3.0) / 800, 0.00287925),
          Coordinates("coordinates R7", "R7", 0.002 * std::cos(r7), 0.002 * std::sin(r7))}},
    });
}

// The 72 of the direction is taken in radians. The congruent line gives S9U8 the length 2 of Q8R7,
// so U8 must lie about (-1.934, 0.508) from S9.
TEST(GivenValuesWithoutTheFit, DistancesAndADirectionBesideHeldLinesAreMet) {
    ExpectSolvedAsNumbers({
        {"two distances to a point placed before their ends",
         "value s1 2.896981454930939\npoint P\npoint U2\nvalue s2 2\npoint T5\ndistance U2 T5 s2\ndistance T5 P 5/2\n"
         "coordinates P s1 -0.0869\ncoordinates U2 1.21 -1.56\n",
         {Distance("distance U2 T5 s2", "U2", "T5", 2), Distance("distance T5 P", "T5", "P", 2.5),
          Coordinates("coordinates P s1 -0.0869", "P", 2.896981454930939, -0.0869),
          Coordinates("coordinates U2", "U2", 1.21, -1.56)}},
        {"a direction of a segment equal to another",
         "coordinates R7 3/4*sqrt(2) 0.525506\nvalue s1 2.735395946487433\ncoordinates T6 s1 1/3\npoint Q8\n"
         "distance T6 Q8 1.60473\ndistance Q8 R7 2\nvalue s6 72\ncongruent Q8 R7 S9 U8\ndirection S9U8 s6\n",
         {Coordinates("coordinates R7", "R7", 0.75 * std::sqrt(2.0), 0.525506),
          Coordinates("coordinates T6 s1 1/3", "T6", 2.735395946487433, 1.0 / 3),
          Distance("distance T6 Q8", "T6", "Q8", 1.60473), Distance("distance Q8 R7", "Q8", "R7", 2),
          Congruent("congruent Q8 R7 S9 U8", "Q8", "R7", "S9", "U8"), Direction("direction S9U8 s6", "S9", "U8", 72)}},
    });
}

#endif
