// Figures that exist are built at every seed, fitted or not, with no diagnostic, and where the
// program determines a point it stands where it must. Each row was once refused at some seeds
// or at all of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <regex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kJq = "/usr/bin/jq";

// The points of the drawing by name, and its infinite lines as a x + b y + c = 0.
struct Points : std::map<std::string, std::pair<double, double>> {
    std::map<std::string, std::vector<double>> lines;
};

struct Row {
    const char* what;
    std::string program;
    // What the built figure must show, "" when it does; checked on the points of the drawing.
    std::function<std::string(const Points&)> check;
    // Whether the row also runs with the fit; a figure too large for the fit to be brief runs
    // with "nooptimize" alone.
    bool fitted = true;
};

// A number of the model document; a value written as none ("indeterminate") is not a number.
double DocumentNumber(const std::string& text) {
    char* end = nullptr;
    const double x = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' ? x : std::nan("");
}

// The points of the model document, by name.
Points ReadPoints(const std::string& xml) {
    static const std::regex point(R"(<point id='[^']*' name='([^']*)' x='([^']*)' y='([^']*)')");
    Points found;
    for (std::sregex_iterator m(xml.begin(), xml.end(), point), end; m != end; ++m)
        found[(*m)[1]] = {DocumentNumber((*m)[2]), DocumentNumber((*m)[3])};
    static const std::regex line(R"(<line_infinite id='([^']*)' a='([^']*)' b='([^']*)' c='([^']*)')");
    for (std::sregex_iterator m(xml.begin(), xml.end(), line), end; m != end; ++m)
        found.lines[(*m)[1]] = {DocumentNumber((*m)[2]), DocumentNumber((*m)[3]), DocumentNumber((*m)[4])};
    return found;
}

// Writes a length of the unit-size figure as the figure at this scale has it, to full precision.
std::function<std::string(double)> ScaledNumber(double scale) {
    return [scale](double x) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", x * scale);
        return std::string(text);
    };
}

// "" when the point is within 1e-6 of (x, y).
std::string At(const Points& points, const std::string& name, double x, double y) {
    const auto found = points.find(name);
    if (found == points.end()) return name + " missing";
    if (std::hypot(found->second.first - x, found->second.second - y) <= 1e-6) return "";
    return name + " at (" + std::to_string(found->second.first) + ", " + std::to_string(found->second.second) + ")";
}

// Twice the signed area of p, q, r.
double Turn(const std::pair<double, double>& p, const std::pair<double, double>& q,
            const std::pair<double, double>& r) {
    return (q.first - p.first) * (r.second - p.second) - (q.second - p.second) * (r.first - p.first);
}

// "" when the point stands at one of the places.
std::string AtOneOf(const Points& points, const std::string& name,
                    const std::vector<std::pair<double, double>>& places) {
    std::string last;
    for (const auto& [x, y] : places) {
        last = At(points, name, x, y);
        if (last.empty()) return "";
    }
    return last;
}

// Copies of a square held by constraints alone, each with a point at a given distance and
// direction from a corner and a tangent through it to a circle about another corner, each copy on
// its own names.
std::string SquareTangentCopies(int copies) {
    std::string program = "anglemode degrees\n";
    for (int k = 1; k <= copies; ++k) {
        const std::string s = "_" + std::to_string(k);
        const std::string a = "A" + s, b = "B" + s, c = "C" + s, d = "D" + s, e = "E" + s;
        program += "polygon " + a + " " + b + " " + c + " " + d + "\ndistance " + a + " " + b + " s" + s +
                   "\ncongruent " + a + b + " " + b + c + "\nperpendicular " + a + b + " " + b + c + "\ncongruent " +
                   a + b + " " + c + d + "\nangle " + b + " " + c + " " + d + " 90\nslope " + a + b + " 0\npoint " + e +
                   "\ndistance " + a + " " + e + " 3\ndirection " + a + e + " 30\nline n" + s + "\nincident n" + s +
                   " " + e + "\nparallel n" + s + " " + c + d + "\ncircle k" + s + " " + c + "\nradius k" + s +
                   " 2\nline t" + s + "\nincident " + e + " t" + s + "\ntangent t" + s + " k" + s + "\n";
    }
    return program;
}

// "" when every copy of SquareTangentCopies stands as it must: a square on a level side, the
// point 3 from its corner at 30 degrees, outside the circle of radius 2 its tangent touches.
std::string SquareTangentCopiesHold(const Points& at, int copies) {
    for (int k = 1; k <= copies; ++k) {
        const std::string s = "_" + std::to_string(k);
        for (const char* base : {"A", "B", "C", "D", "E"})
            if (!at.count(base + s)) return base + s + " missing";
        const auto &a = at.at("A" + s), &b = at.at("B" + s), &c = at.at("C" + s), &d = at.at("D" + s),
                   &e = at.at("E" + s);
        auto length = [](const std::pair<double, double>& p, const std::pair<double, double>& q) {
            return std::hypot(q.first - p.first, q.second - p.second);
        };
        const double side = length(a, b);
        const bool square = side > 1e-6 && std::fabs(a.second - b.second) <= 1e-6 &&
                            std::fabs(length(b, c) - side) <= 1e-6 && std::fabs(length(c, d) - side) <= 1e-6 &&
                            std::fabs(Turn(b, a, c)) > side * side * (1 - 1e-6) &&
                            std::fabs(length(a, c) - side * std::sqrt(2.0)) <= 1e-6 &&
                            std::fabs(length(b, d) - side * std::sqrt(2.0)) <= 1e-6;
        if (!square) return "A" + s + " B" + s + " C" + s + " D" + s + " is no level square";
        if (const std::string off = At(at, "E" + s, a.first + 1.5 * std::sqrt(3.0), a.second + 1.5); !off.empty())
            return off;
        if (!(length(c, e) >= 2 - 1e-6)) return "E" + s + " inside the circle about C" + s;
    }
    return "";
}

// "" when the point lies within the tolerance on the parabola of that focus and vertex: as far
// from the focus as from the directrix, the focus mirrored in the vertex on the axis.
std::string OnParabola(const Points& at, const std::string& name, const std::string& focus, const std::string& vertex,
                       double tolerance) {
    for (const std::string& n : {name, focus, vertex})
        if (!at.count(n)) return n + " missing";
    const auto &p = at.at(name), &f = at.at(focus), &v = at.at(vertex);
    const double focal = std::hypot(f.first - v.first, f.second - v.second);
    if (!(focal > 0)) return focus + " and " + vertex + " at one place";
    const double ux = (f.first - v.first) / focal, uy = (f.second - v.second) / focal;
    const double to_focus = std::hypot(p.first - f.first, p.second - f.second);
    const double to_directrix = (p.first - v.first) * ux + (p.second - v.second) * uy + focal;
    if (std::fabs(to_focus - to_directrix) > tolerance) return name + " is off the parabola";
    return "";
}

// "" when the line touches the conic at the point: the point on both, the line across the
// conic's gradient there. The conic is "ellipse" or "hyperbola" of foci f, g through on, or
// "parabola" of focus f and vertex g; the line is an infinite line's name or two points on it.
std::string TouchesAt(const Points& at, const std::string& kind, const std::vector<std::string>& conic,
                      const std::string& contact, const std::vector<std::string>& line) {
    std::vector<std::string> names = conic;
    names.push_back(contact);
    if (line.size() == 2) names.insert(names.end(), line.begin(), line.end());
    for (const std::string& n : names)
        if (!at.count(n)) return n + " missing";
    const auto &x = at.at(contact), &f = at.at(conic[0]), &g = at.at(conic[1]);
    auto unit = [](double dx, double dy) {
        const double n = std::hypot(dx, dy);
        return std::pair<double, double>{dx / n, dy / n};
    };
    const auto from_f = unit(x.first - f.first, x.second - f.second);
    double gap = 0, gx = 0, gy = 0;
    if (kind == "parabola") {
        const double p = std::hypot(f.first - g.first, f.second - g.second);
        const auto axis = unit(f.first - g.first, f.second - g.second);
        gap = std::hypot(x.first - f.first, x.second - f.second) -
              ((x.first - g.first) * axis.first + (x.second - g.second) * axis.second + p);
        gx = from_f.first - axis.first;
        gy = from_f.second - axis.second;
    } else {
        const auto& on = at.at(conic[2]);
        const double sign = kind == "ellipse" ? 1 : -1;
        auto level = [&](const std::pair<double, double>& q) {
            return std::fabs(std::hypot(q.first - f.first, q.second - f.second) +
                             sign * std::hypot(q.first - g.first, q.second - g.second));
        };
        gap = level(x) - level(on);
        const auto from_g = unit(x.first - g.first, x.second - g.second);
        gx = from_f.first + sign * from_g.first;
        gy = from_f.second + sign * from_g.second;
    }
    if (std::fabs(gap) > 1e-6) return contact + " is off the " + kind;
    double dx = 0, dy = 0;
    if (line.size() == 2) {
        const auto &a = at.at(line[0]), &b = at.at(line[1]);
        dx = b.first - a.first;
        dy = b.second - a.second;
        if (std::fabs(Turn(a, b, x)) > 1e-6 * std::hypot(dx, dy)) return contact + " is off the line";
    } else {
        const auto found = at.lines.find(line[0]);
        if (found == at.lines.end()) return line[0] + " missing";
        const std::vector<double>& abc = found->second;
        const double norm = std::hypot(abc[0], abc[1]);
        if (std::fabs(abc[0] * x.first + abc[1] * x.second + abc[2]) > 1e-6 * norm) return contact + " is off the line";
        dx = -abc[1];
        dy = abc[0];
    }
    if (std::fabs(dx * gx + dy * gy) > 1e-6 * std::hypot(dx, dy) * std::hypot(gx, gy))
        return "the line crosses the " + kind + " at " + contact;
    return "";
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    // A point put on a conic and on a line tangent to it is where the line touches. The ellipse
    // has foci (+-4, 0) through (0, 3): a = 5, b = 3; the hyperbola foci (+-5, 0) and vertex
    // (4, 0); the parabola focus (0, 1) and vertex (0, 0), x^2 = 4y.
    {
        const std::string ellipse = "coordinates F1 -4 0\ncoordinates F2 4 0\ncoordinates Q 0 3\nellipse e F1 F2 Q\n";
        const std::string hyperbola =
            "coordinates F1 -5 0\ncoordinates F2 5 0\ncoordinates Q 4 0\nhyperbola e F1 F2 Q\n";
        const std::string parabola = "coordinates F1 0 1\ncoordinates F2 0 0\nparabola e F1 F2\n";
        const std::string contact = "point T\nincident T e\nincident T t\n";
        const double a = 5, b = std::sqrt(a * a - 16);
        // Where the tangents from (d, 0) touch the ellipse: on its polar x = a^2 / d.
        auto polar = [=](double d) {
            const double x = a * a / d, y = b * std::sqrt(1 - x * x / (a * a));
            return std::vector<std::pair<double, double>>{{x, y}, {x, -y}};
        };
        // Where the tangent of slope k touches the ellipse: the normal (k, -1) along the gradient.
        auto of_slope = [=](double k) {
            const double r = std::sqrt(a * a * k * k + b * b), x = a * a * k / r, y = -b * b / r;
            return std::vector<std::pair<double, double>>{{x, y}, {-x, -y}};
        };
        struct Contact {
            const char* what;
            std::string program;
            const char* kind;
            std::vector<std::string> conic;
            // Each contact with its line: an infinite line's name or two points on it.
            std::vector<std::pair<std::string, std::vector<std::string>>> touches;
            // Where the first contact must stand, when the figure fixes it.
            std::vector<std::pair<double, double>> places;
        };
        const std::vector<std::string> foci = {"F1", "F2", "Q"};
        const std::vector<Contact> contacts = {
            {"an ellipse", ellipse + "line t\ntangent t e\n" + contact, "ellipse", foci, {{"T", {"t"}}}, {}},
            {"an ellipse, the line level",
             ellipse + "line t\ntangent t e\n" + contact + "slope t 0\n",
             "ellipse",
             foci,
             {{"T", {"t"}}},
             {{0, b}, {0, -b}}},
            {"an ellipse, the line upright before the tangent",
             ellipse + "line t\ndirection t pi/2\ntangent t e\n" + contact,
             "ellipse",
             foci,
             {{"T", {"t"}}},
             {{a, 0}, {-a, 0}}},
            {"an ellipse, the line parallel to y = x",
             ellipse + "line m\ncoefficients m 1 -1 0\nline t\nparallel t m\ntangent t e\n" + contact,
             "ellipse",
             foci,
             {{"T", {"t"}}},
             of_slope(1)},
            {"an ellipse, the line through (10, 0)",
             ellipse + "line t\ntangent t e\n" + contact + "coordinates A 10 0\nincident A t\n",
             "ellipse",
             foci,
             {{"T", {"t"}}},
             polar(10)},
            {"an ellipse, the point the line passes through given first",
             ellipse + "coordinates A 10 0\nline t\nincident A t\ntangent t e\n" + contact,
             "ellipse",
             foci,
             {{"T", {"t"}}},
             polar(10)},
            {"an ellipse, the words' objects the other way round",
             ellipse + "line t\ntangent e t\npoint T\nincident e T\nincident t T\n",
             "ellipse",
             foci,
             {{"T", {"t"}}},
             {}},
            {"an ellipse, a segment touching it",
             ellipse + "point A\npoint B\ntangent AB e\npoint T\nincident T e\nincident T AB\n",
             "ellipse",
             foci,
             {{"T", {"A", "B"}}},
             {}},
            {"an ellipse, a vector touching it",
             ellipse + "point A\npoint B\nvector v A B\ntangent v e\npoint T\nincident T e\nincident T v\n",
             "ellipse",
             foci,
             {{"T", {"A", "B"}}},
             {}},
            {"an ellipse, two more points on the line",
             ellipse + "line t\ntangent t e\n" + contact + "point U\nincident U t\ncoordinates A 10 0\nincident A t\n",
             "ellipse",
             foci,
             {{"T", {"t"}}, {"T", {"A", "U"}}},
             polar(10)},
            {"an ellipse, both tangents from (10, 0)",
             ellipse +
                 "coordinates A 10 0\nline t\nline u\n"
                 "tangent t e\ntangent u e\nincident A t\nincident A u\npoint T\nincident T e\nincident T t\npoint S\n"
                 "incident S e\nincident S u\n",
             "ellipse",
             foci,
             {{"T", {"t"}}, {"S", {"u"}}},
             polar(10)},
            {"a free ellipse",
             "point F1\npoint F2\npoint Q\nellipse e F1 F2 Q\nline t\ntangent t e\n" + contact,
             "ellipse",
             foci,
             {{"T", {"t"}}},
             {}},
            {"an ellipse turned a quarter about its centre, the line level",
             ellipse + "coordinates O 0 0\nrotationtransform r O pi/2\ntransformimage e2 r e\nline t\n"
                       "tangent t e2\npoint T\nincident T e2\nincident T t\nslope t 0\n",
             "ellipse",
             {"F10", "F20", "Q0"},
             {{"T", {"t"}}},
             {{0, a}, {0, -a}}},
            // Lines that touch by their numbers alone, met by intersection: rounding leaves them a
            // hair from touching either way.
            {"an ellipse, its tangent at a vertex by coefficients",
             ellipse + "line t\ncoefficients t 1 0 -5\nintersection T t e\n",
             "ellipse",
             foci,
             {{"T", {"t"}}},
             {{a, 0}}},
            {"an ellipse, its tangent through two points",
             ellipse + "coordinates A 5*(cos(0.7)-sin(0.7)) 3*(sin(0.7)+cos(0.7))\n"
                       "coordinates B 5*(cos(0.7)+sin(0.7)) 3*(sin(0.7)-cos(0.7))\nline t\nincident A t\n"
                       "incident B t\nintersection T t e\n",
             "ellipse",
             foci,
             {{"T", {"t"}}},
             {{a * std::cos(0.7), b * std::sin(0.7)}}},
            {"a hyperbola, its tangent through two points",
             hyperbola + "coordinates A 4*cosh(0.6)+4*sinh(0.6) 3*sinh(0.6)+3*cosh(0.6)\n"
                         "coordinates B 4*cosh(0.6)-4*sinh(0.6) 3*sinh(0.6)-3*cosh(0.6)\nline t\nincident A t\n"
                         "incident B t\nintersection T t e\n",
             "hyperbola",
             foci,
             {{"T", {"t"}}},
             {{4 * std::cosh(0.6), 3 * std::sinh(0.6)}}},
            {"a hyperbola", hyperbola + "line t\ntangent t e\n" + contact, "hyperbola", foci, {{"T", {"t"}}}, {}},
            {"a hyperbola, the line through (0, 2)",
             hyperbola + "line t\ntangent t e\n" + contact + "coordinates A 0 2\nincident A t\n",
             "hyperbola",
             foci,
             {{"T", {"t"}}, {"T", {"A", "T"}}},
             {}},
            {"a parabola", parabola + "line t\ntangent t e\n" + contact, "parabola", {"F1", "F2"}, {{"T", {"t"}}}, {}},
            {"a parabola, the line of slope 1",
             parabola + "line t\ntangent t e\n" + contact + "slope t 1\n",
             "parabola",
             {"F1", "F2"},
             {{"T", {"t"}}},
             {{2, 1}}},
        };
        for (const Contact& c : contacts)
            rows.push_back({c.what, c.program, [c](const Points& at) -> std::string {
                                for (const auto& [point, line] : c.touches)
                                    if (std::string off = TouchesAt(at, c.kind, c.conic, point, line); !off.empty())
                                        return off;
                                if (!c.places.empty())
                                    if (std::string off = AtOneOf(at, c.touches[0].first, c.places); !off.empty())
                                        return off;
                                // Two tangents from one point touch at two places.
                                const std::string &first = c.touches.front().first, &last = c.touches.back().first;
                                if (first != last && At(at, first, at.at(last).first, at.at(last).second).empty())
                                    return "both tangents touch at one place";
                                return "";
                            }});
    }
    // Two points the figure itself puts at one place, not corners of one polygon.
    // A segment's parameter runs from the first end point of its name as the line writes it,
    // whichever order the segment was made in. The segments from (w, 0) to (0, 1 - w) touch
    // sqrt(x) + sqrt(y) = 1, which meets y = x at (1/4, 1/4).
    const std::string unit_corners = "coordinates A 0 0\ncoordinates B 1 0\ncoordinates C 0 1\n";
    rows.push_back(
        {"points a share of the way along segments named in either order",
         unit_corners + "segment AC\nparametric Q CA 1/4\nparametric R C A w\nvalue w 1/4\nparametric S AC 1/4\n",
         [](const Points& at) -> std::string {
             for (auto [name, y] : {std::pair{"Q", 0.75}, std::pair{"R", 0.75}, std::pair{"S", 0.25}})
                 if (std::string off = At(at, name, 0, y); !off.empty()) return off;
             return "";
         }});
    rows.push_back({"a point on the envelope of segments whose ends run towards each other",
                    unit_corners + "parametric P AB w\nparametric Q CA w\nsegment PQ\nenvelope E PQ w 0 1\nline m\n"
                                   "coefficients m 1 -1 0\npoint X sketch=(30,-20)\nincident X E\nincident X m\n",
                    [](const Points& at) { return At(at, "X", 0.25, 0.25); }});
    rows.push_back({"a point inside a triangle beside two midpoints of one side",
                    "triangle A B C\ncoordinates A 0 0\ncoordinates B 14 0\ncoordinates C 5 12\npoint P\n"
                    "insidetriangle P A B C\nmidpoint M A B\nmidpoint N B A\n",
                    [](const Points& at) -> std::string {
                        for (const char* name : {"A", "B", "C", "P"})
                            if (!at.count(name)) return std::string(name) + " missing";
                        const auto &a = at.at("A"), &b = at.at("B"), &c = at.at("C"), &p = at.at("P");
                        if (!(Turn(a, b, p) > 0 && Turn(b, c, p) > 0 && Turn(c, a, p) > 0)) return "P is not inside";
                        const std::string m = At(at, "M", 7, 0);
                        return m.empty() ? At(at, "N", 7, 0) : m;
                    }});
    // Feet of altitudes from free points, each asked to lie across a line through its own free
    // point: only a re-solve moves a foot with its point, so the search must hand the placement to
    // the phases that re-solve. U lies past B from A, V past A from B, and A, B, N turn the way
    // "clockwise" reads three points: left, with the y axis up.
    rows.push_back({"feet of altitudes from free points across lines through those points",
                    "coordinates A 5 5\ncoordinates B -5 -5\npoint N\naltitude U N A B\noppositeside U A NB\n"
                    "point M\naltitude V M A B\noppositeside V B MA\nclockwise A B N\n",
                    [](const Points& at) -> std::string {
                        for (const char* name : {"A", "B", "N", "U", "M", "V"})
                            if (!at.count(name)) return std::string(name) + " missing";
                        const auto &a = at.at("A"), &b = at.at("B");
                        const double dx = b.first - a.first, dy = b.second - a.second, ab2 = dx * dx + dy * dy;
                        for (auto [from, foot, past_b] : {std::tuple{"N", "U", true}, std::tuple{"M", "V", false}}) {
                            const auto &p = at.at(from), &f = at.at(foot);
                            // The foot's share of the way from A to B, and its distance from the line.
                            const double t = ((p.first - a.first) * dx + (p.second - a.second) * dy) / ab2;
                            if (std::hypot(f.first - a.first - t * dx, f.second - a.second - t * dy) > 1e-6)
                                return std::string(foot) + " is not the foot from " + from;
                            if (past_b ? !(t > 1) : !(t < 0)) return std::string(foot) + " is not past its end";
                        }
                        if (!(Turn(a, b, at.at("N")) > 0)) return "A, B, N do not turn as asked";
                        return "";
                    }});
    // The ellipse with foci (-4, 0) and (4, 0) through (0, 3): semi-axes 5 and 3.
    const std::string ellipse = "coordinates F1 -4 0\ncoordinates F2 4 0\ncoordinates P 0 3\nellipse e F1 F2 P\n";
    const std::string hyperbola = "coordinates F1 -5 0\ncoordinates F2 5 0\ncoordinates P 4 0\nhyperbola h F1 F2 P\n";
    rows.push_back({"a tangent of given slope to an ellipse", ellipse + "line t\ncurvetangent e t T\nslope t 0\n",
                    [](const Points& at) {
                        return AtOneOf(at, "T", {{0, 3}, {0, -3}});
                    }});
    rows.push_back({"a tangent of given slope to an ellipse, its contact on the side a location line names",
                    ellipse + "line t\ncurvetangent e t T\nslope t 0\ncoordinates Q 0 10\nsameside T Q F1F2\n",
                    [](const Points& at) { return At(at, "T", 0, 3); }});
    // x^2/25 + y^2/9 = 1 runs along (1, 1) where y = -9x/25.
    rows.push_back({"a tangent of given direction to an ellipse",
                    ellipse + "line t\ncurvetangent e t T\ndirection t pi/4\n", [](const Points& at) {
                        const double x = 25 / std::sqrt(34.0);
                        return AtOneOf(at, "T", {{x, -0.36 * x}, {-x, 0.36 * x}});
                    }});
    // A tangent at a given angle to a fixed line runs one of the two ways the angle turns from it,
    // whichever way the curve runs there: y = x^2/4, a parabola or a graph, has slope k at (2k, k^2)
    // and no upright tangent. The line is a x + b y + c = 0.
    const std::string parabola = "parabola p F V\ncoordinates F 0 1\ncoordinates V 0 0\nline s\ncurvetangent p s T\n";
    const std::string graph = "function p x^2/4\nline s\ncurvetangent p s T\n";
    struct AngledTangent {
        const std::string* curve;
        double a, b, c;
        const char* angle;
        double turn;
    };
    for (auto const& row : std::vector<AngledTangent>{{&parabola, 1, -1, 0, "pi/4", std::numbers::pi / 4},
                                                      {&parabola, 0, 1, 0, "pi/4", std::numbers::pi / 4},
                                                      {&parabola, 1, 1, 0, "pi/4", std::numbers::pi / 4},
                                                      {&parabola, 1, 2, 3, "pi/6", std::numbers::pi / 6},
                                                      {&graph, 1, -1, 0, "2*pi/3", 2 * std::numbers::pi / 3},
                                                      {&graph, 0, 1, 0, "2*pi/3", 2 * std::numbers::pi / 3}}) {
        std::vector<std::pair<double, double>> places;
        const double along = std::atan2(row.a, -row.b);
        for (double way : {along + row.turn, along - row.turn}) {
            if (std::fabs(std::cos(way)) < 1e-9) continue;
            const double k = std::tan(way);
            places.push_back({2 * k, k * k});
        }
        char line[64];
        std::snprintf(line, sizeof line, "%g %g %g", row.a, row.b, row.c);
        rows.push_back({"a tangent to a curve at a given angle to a line",
                        *row.curve + "line m\ncoefficients m " + line + "\nangle s m " + row.angle + "\n",
                        [places](const Points& at) { return AtOneOf(at, "T", places); }});
    }
    // A tangent parallel or perpendicular to a segment takes the segment's direction or its normal;
    // a free segment is placed before the contact.
    const std::string diagonal = "coordinates A 0 0\ncoordinates B 1 1\nline t\ncurvetangent e t T\n";
    rows.push_back(
        {"a tangent to an ellipse parallel to a segment", ellipse + diagonal + "parallel t AB\n", [](const Points& at) {
             const double x = 25 / std::sqrt(34.0);
             return AtOneOf(at, "T", {{x, -0.36 * x}, {-x, 0.36 * x}});
         }});
    rows.push_back({"a tangent to an ellipse perpendicular to a segment", ellipse + diagonal + "perpendicular t AB\n",
                    [](const Points& at) {
                        const double x = 25 / std::sqrt(34.0);
                        return AtOneOf(at, "T", {{x, 0.36 * x}, {-x, -0.36 * x}});
                    }});
    rows.push_back({"a tangent to a graph parallel to a free segment",
                    "function f x^2/4\npoint A\npoint B\ndistance A B 2\nline t\ncurvetangent f t T\nparallel t AB\n",
                    [](const Points& at) -> std::string {
                        for (const char* name : {"A", "B", "T"})
                            if (!at.count(name)) return std::string(name) + " missing";
                        const auto &a = at.at("A"), &b = at.at("B"), &t = at.at("T");
                        // The graph's slope at T, x/2, is the segment's.
                        const double dx = b.first - a.first, dy = b.second - a.second;
                        if (std::fabs(t.first / 2 * dx - dy) > 1e-6 * std::hypot(dx, dy))
                            return "T is not where AB's slope is";
                        return std::fabs(t.second - t.first * t.first / 4) <= 1e-6 ? "" : "T is off the graph";
                    }});
    // x^2/16 - y^2/9 = 1 runs along (1, 2) at (32, 9)/sqrt(55) and its opposite.
    rows.push_back({"a tangent of given slope to a hyperbola", hyperbola + "line t\ncurvetangent h t T\nslope t 2\n",
                    [](const Points& at) {
                        const double r = std::sqrt(55.0);
                        return AtOneOf(at, "T", {{32 / r, 9 / r}, {-32 / r, -9 / r}});
                    }});
    // The same hyperbola through foci a program constructs: the contact is sought on the conic as
    // solved, not as first sketched.
    rows.push_back({"a tangent of given slope to a hyperbola through constructed foci",
                    "coordinates A -10 0\ncoordinates B 0 0\ncoordinates C 10 0\nmidpoint F1 A B\nmidpoint F2 B C\n"
                    "coordinates P 4 0\nhyperbola h F1 F2 P\nline t\ncurvetangent h t T\nslope t 2\n",
                    [](const Points& at) {
                        const double r = std::sqrt(55.0);
                        return AtOneOf(at, "T", {{32 / r, 9 / r}, {-32 / r, -9 / r}});
                    }});
    // Turned a quarter turn about its centre, x^2/9 - y^2/16 = 1 is y^2/9 - x^2/16 = 1, level at
    // (0, 3) and (0, -3); moved by (1, 0), it runs at slope 2 at (1 +- 9/sqrt(5), +-8/sqrt(5)).
    const std::string image =
        "coordinates F1 -5 0\ncoordinates F2 5 0\ncoordinates Q 3 0\nhyperbola e F1 F2 Q\n"
        "coordinates O 0 0\ncoordinates W 1 0\nvector v O W\n";
    rows.push_back({"a tangent of given slope to a turned hyperbola",
                    image + "rotationtransform h O pi/2\ntransformcurve g h e\nline t\ncurvetangent g t T\nslope t 0\n",
                    [](const Points& at) {
                        return AtOneOf(at, "T", {{0, 3}, {0, -3}});
                    }});
    rows.push_back({"a tangent of given slope to a moved hyperbola",
                    image + "translationtransform h v\ntransformcurve g h e\nline t\ncurvetangent g t T\nslope t 2\n",
                    [](const Points& at) {
                        const double r = std::sqrt(5.0);
                        return AtOneOf(at, "T", {{1 + 9 / r, 8 / r}, {1 - 9 / r, -8 / r}});
                    }});
    // y = x^2/4 has slope 1 at x = 2.
    rows.push_back({"a tangent of given slope to a parabola",
                    "coordinates F 0 1\ncoordinates V 0 0\nparabola p F V\nline t\ncurvetangent p t T\nslope t 1\n",
                    [](const Points& at) { return At(at, "T", 2, 1); }});
    // A tangent through a given point to a sampled curve touches where the curve's tangent there
    // passes through the point. x = cos t, y = 2 sin t seen from (3, 0): its polar line x = 1/3.
    rows.push_back({"a tangent through a given point to a parametric curve",
                    "parametriccurve s cos(t) 2*sin(t) 0 6.2831853\ncoordinates A 3 0\nline l\nincident A l\n"
                    "curvetangent s l T\n",
                    [](const Points& at) {
                        const double y = 2 * std::sqrt(1 - 1.0 / 9);
                        return AtOneOf(at, "T", {{1.0 / 3, y}, {1.0 / 3, -y}});
                    }});
    rows.push_back(
        {"a tangent through a given point to a parametric curve, its contact on the side a location "
         "line names",
         "parametriccurve s cos(t) 2*sin(t) 0 6.2831853\ncoordinates A 3 0\nline l\nincident A l\n"
         "curvetangent s l T\ncoordinates B -5 0\ncoordinates Q 0 10\nsameside T Q AB\n",
         [](const Points& at) { return At(at, "T", 1.0 / 3, 2 * std::sqrt(1 - 1.0 / 9)); }});
    // The tangent to y = x^2/4 at x0 meets x = 0 at -x0^2/4.
    rows.push_back({"a tangent through a given point to a graph",
                    "function f x^2/4\ncoordinates A 0 -1\nline l\nincident A l\ncurvetangent f l T\n",
                    [](const Points& at) {
                        return AtOneOf(at, "T", {{2, 1}, {-2, 1}});
                    }});
    // r = 2 + cos(theta): at T the radius is the curve's, and its direction
    // (r' cos - r sin, r' sin + r cos) with r' = -sin(theta) runs through A.
    rows.push_back({"a tangent through a given point to a polar curve",
                    "polarfunction r 2+cos(theta) 0 6.2831853\ncoordinates A 4 1\nline l\nincident A l\n"
                    "curvetangent r l T\n",
                    [](const Points& at) -> std::string {
                        if (!at.count("T")) return "T missing";
                        const auto& t = at.at("T");
                        const double theta = std::atan2(t.second, t.first), r = std::hypot(t.first, t.second);
                        if (std::fabs(r - (2 + std::cos(theta))) > 1e-6) return "T is off the curve";
                        const double dr = -std::sin(theta);
                        const double dx = dr * std::cos(theta) - r * std::sin(theta),
                                     dy = dr * std::sin(theta) + r * std::cos(theta);
                        const double cross = (t.first - 4) * dy - (t.second - 1) * dx;
                        return std::fabs(cross) <= 1e-6 * std::hypot(dx, dy) ? "" : "the tangent at T misses A";
                    }});
    // y = s (sin(x/s) + x/(3 s)) has slope 1/2 where cos(x/s) = 1/6: a graph, or the same curve
    // traced by its parameter, that waves many times over a wide range, and a small graph that waves
    // many times over the span an unranged graph is sought in. The contact is judged on the curve's
    // own bending, not on a step of the range's width.
    for (auto const& [size, curve] :
         std::vector<std::pair<double, std::string>>{{1, "function c \"sin(x)+x/3\" -40 40"},
                                                     {1, "parametriccurve c t \"sin(t)+t/3\" -40 40"},
                                                     {0.001, "function c \"0.001*(sin(x/0.001)+x/(3*0.001))\""}}) {
        rows.push_back({"a tangent of given slope to a curve that waves many times",
                        curve + "\nline s\ncurvetangent c s T\nslope s 0.5\n", [size](const Points& at) -> std::string {
                            if (!at.count("T")) return "T missing";
                            const auto& [x, y] = at.at("T");
                            if (std::fabs(y - size * (std::sin(x / size) + x / (3 * size))) > 1e-9)
                                return "T is off the graph";
                            return std::fabs(std::cos(x / size) - 1.0 / 6) <= 1e-6 ? "" : "the slope at T is not 1/2";
                        }});
    }
    // Two lines through one point, each touching one curve, are the two tangents from that point.
    // Each curve's tangency is read from its equation, for the line a x + b y + c = 0: the circle
    // of radius 3 about the origin, x^2/25 + y^2/9 = 1, x^2/16 - y^2/9 = 1 and x^2 = 4y (where
    // the line meets the parabola twice over, b c = a^2), x^2 + y^2/4 = 1 for x = cos t,
    // y = 2 sin t, and the circle r = 2.
    {
        struct FromPoint {
            const char* what;
            std::string curve;
            double ax, ay;
            // Naught when the line of unit normal (a, b) and offset c touches the curve.
            std::function<double(double, double, double)> miss;
            // Whether the lines touch by "curvetangent", at contacts T and S, or by "tangent".
            bool contacts;
        };
        auto central = [](double p, double q) {
            return [=](double a, double b, double c) { return p * a * a + q * b * b - c * c; };
        };
        auto circle = [](double r) { return [=](double, double, double c) { return std::fabs(c) - r; }; };
        const std::vector<FromPoint> from_points = {
            {"both tangents from a point to a circle, no contact named", "coordinates O 0 0\ncircle e O\nradius e 3\n",
             5, 0, circle(3), false},
            {"both tangents from a point to an ellipse, no contact named", ellipse, 10, 0, central(25, 9), false},
            {"both tangents from a point to a hyperbola, no contact named",
             "coordinates F1 -5 0\ncoordinates F2 5 0\ncoordinates Q 4 0\nhyperbola e F1 F2 Q\n", 0, 2, central(16, -9),
             false},
            {"both tangents from a point to a parabola, no contact named",
             "coordinates F1 0 1\ncoordinates F2 0 0\nparabola e F1 F2\n", 0, -1,
             [](double a, double b, double c) { return b * c - a * a; }, false},
            {"both tangents from a point to a parametric curve", "parametriccurve e cos(t) 2*sin(t) 0 6.2831853\n", 3,
             0, central(1, 4), true},
            {"both tangents from a point to a polar curve", "polarfunction e 2 0 6.2831853\n", 4, 0, circle(2), true},
        };
        for (const FromPoint& f : from_points) {
            auto number = [](double x) { return std::to_string(static_cast<int>(x)); };
            const std::string touch =
                f.contacts ? "curvetangent e t T\ncurvetangent e u S\n" : "tangent t e\ntangent u e\n";
            rows.push_back({f.what,
                            f.curve + "coordinates A " + number(f.ax) + " " + number(f.ay) + "\nline t\nline u\n" +
                                touch + "incident A t\nincident A u\n",
                            [f](const Points& at) -> std::string {
                                std::vector<std::vector<double>> unit;
                                for (const char* name : {"t", "u"}) {
                                    const auto found = at.lines.find(name);
                                    if (found == at.lines.end()) return std::string(name) + " missing";
                                    const std::vector<double>& l = found->second;
                                    const double n = std::hypot(l[0], l[1]);
                                    const double a = l[0] / n, b = l[1] / n, c = l[2] / n;
                                    if (std::fabs(a * f.ax + b * f.ay + c) > 1e-6)
                                        return std::string(name) + " misses A";
                                    if (std::fabs(f.miss(a, b, c)) > 1e-6)
                                        return std::string(name) + " does not touch the curve";
                                    unit.push_back({a, b, c});
                                }
                                // One line either way round is one tangent.
                                const double along = unit[0][0] * unit[1][0] + unit[0][1] * unit[1][1];
                                if (std::fabs(along) > 1 - 1e-9 && std::fabs(along * unit[0][2] - unit[1][2]) < 1e-6)
                                    return "t and u are one tangent";
                                return "";
                            }});
        }
        // The same with segments and vectors from the point: AB and AC are the two tangents.
        struct FromEnd {
            const char* what;
            std::string curve;
            double ax, ay;
            std::function<double(double, double, double)> miss;
            bool vectors;
        };
        const std::vector<FromEnd> segments = {
            {"both tangents from a point to a circle, as segments", "coordinates O 0 0\ncircle e O\nradius e 3\n", 5, 0,
             circle(3), false},
            {"both tangents from a point to an ellipse, as segments", ellipse, 10, 0, central(25, 9), false},
            {"both tangents from a point to an ellipse, as vectors", ellipse, 10, 0, central(25, 9), true},
        };
        for (const FromEnd& f : segments) {
            const std::string touch =
                f.vectors ? "vector v A B\nvector w A C\ntangent v e\ntangent w e\n" : "tangent AB e\ntangent AC e\n";
            rows.push_back(
                {f.what,
                 f.curve + "coordinates A " + std::to_string(static_cast<int>(f.ax)) + " 0\npoint B\npoint C\n" + touch,
                 [f](const Points& at) -> std::string {
                     std::vector<std::vector<double>> unit;
                     for (const char* end : {"B", "C"}) {
                         if (!at.count(end)) return std::string(end) + " missing";
                         const auto& q = at.at(end);
                         const double dx = q.first - f.ax, dy = q.second - f.ay, n = std::hypot(dx, dy);
                         if (!(n > 1e-9)) return std::string(end) + " stands on A";
                         const double a = -dy / n, b = dx / n, c = -(a * f.ax + b * f.ay);
                         if (std::fabs(f.miss(a, b, c)) > 1e-6)
                             return std::string("A") + end + " does not touch the curve";
                         unit.push_back({a, b});
                     }
                     return std::fabs(unit[0][0] * unit[1][1] - unit[0][1] * unit[1][0]) > 1e-6
                                ? ""
                                : "AB and AC are one tangent";
                 }});
        }
        // A line through a point on the curve itself, touching the curve, is the tangent there: the
        // contact equation's double root at the point.
        struct OnCurve {
            const char* what;
            std::string curve;
            double ax, ay;
            std::function<double(double, double, double)> miss;
            std::string touch;
        };
        const std::string tangent = "line t\ntangent t e\nincident A t\n";
        const std::string at_contact = "line t\ncurvetangent e t T\nincident A t\n";
        std::vector<OnCurve> on_curves = {
            {"a tangent through a point on an ellipse", ellipse, 3, 2.4, central(25, 9), tangent},
            {"a tangent through a point on an ellipse, the point on the line first", ellipse, 3, 2.4, central(25, 9),
             "line t\nincident A t\ntangent t e\n"},
            {"a tangent through a point on a hyperbola",
             "coordinates F1 -5 0\ncoordinates F2 5 0\ncoordinates Q 4 0\nhyperbola e F1 F2 Q\n", 5, 2.25,
             central(16, -9), tangent},
            {"a tangent through a point on a parabola", "coordinates F1 0 1\ncoordinates F2 0 0\nparabola e F1 F2\n", 2,
             1, [](double a, double b, double c) { return b * c - a * a; }, tangent},
            {"a tangent through a point on a graph", "function e x^2/4\n", 2, 1,
             [](double a, double b, double c) { return b * c - a * a; }, at_contact},
            {"a tangent through a point on a parametric curve", "parametriccurve e cos(t) 2*sin(t) 0 6.2831853\n", 0.6,
             1.6, central(1, 4), at_contact},
            {"a tangent through a point on a polar curve", "polarfunction e 2 0 6.2831853\n", 1.2, 1.6, circle(2),
             at_contact},
        };
        // The same lines with the contact named as a point put on the conic and on the line, in
        // any order: the contact's meeting with the line is the same double root.
        const std::vector<OnCurve> conics = {
            {"an ellipse", ellipse, 0, 3, central(25, 9), ""},
            {"a hyperbola", "coordinates F1 -5 0\ncoordinates F2 5 0\ncoordinates Q 4 0\nhyperbola e F1 F2 Q\n", 5,
             2.25, central(16, -9), ""},
            {"a parabola", "coordinates F1 0 1\ncoordinates F2 0 0\nparabola e F1 F2\n", 2, 1,
             [](double a, double b, double c) { return b * c - a * a; }, ""},
        };
        const std::vector<std::pair<const char*, std::string>> named_orders = {
            {"", "line t\ntangent t e\nincident A t\npoint T\nincident T e\nincident T t\n"},
            {", the contact first", "line t\npoint T\nincident T t\nincident T e\ntangent t e\nincident A t\n"},
            {", the tangent last", "point T\nincident T e\nline t\nincident T t\nincident A t\ntangent t e\n"},
        };
        // The rows keep their names for the whole run.
        static const std::vector<std::string> named_whats = [&] {
            std::vector<std::string> whats;
            for (const OnCurve& conic : conics)
                for (const auto& order : named_orders)
                    whats.push_back("a tangent through a point on " + std::string(conic.what) + ", its contact named" +
                                    order.first);
            return whats;
        }();
        std::vector<OnCurve> named_on_curves;
        for (const OnCurve& conic : conics)
            for (const auto& order : named_orders)
                named_on_curves.push_back({named_whats[named_on_curves.size()].c_str(), conic.curve, conic.ax, conic.ay,
                                           conic.miss, order.second});
        on_curves.insert(on_curves.end(), named_on_curves.begin(), named_on_curves.end());
        for (const OnCurve& o : on_curves) {
            char place[64];
            std::snprintf(place, sizeof place, "coordinates A %g %g\n", o.ax, o.ay);
            rows.push_back({o.what, o.curve + place + o.touch, [o](const Points& at) -> std::string {
                                const auto found = at.lines.find("t");
                                if (found == at.lines.end()) return "t missing";
                                const std::vector<double>& l = found->second;
                                const double n = std::hypot(l[0], l[1]);
                                const double a = l[0] / n, b = l[1] / n, c = l[2] / n;
                                if (std::fabs(a * o.ax + b * o.ay + c) > 1e-6) return "t misses A";
                                if (std::fabs(o.miss(a, b, c)) > 1e-6) return "t does not touch the curve";
                                // The contact, where one is named, is the point itself.
                                const bool named = o.touch.find(" T") != std::string::npos;
                                return named ? At(at, "T", o.ax, o.ay) : "";
                            }});
        }
        // A free point sketched inside the conic, which no tangent passes through: the plan
        // builds the line touching the conic and puts the point on it, in either order.
        static const std::vector<std::string> inside_whats = [&] {
            std::vector<std::string> whats;
            for (const OnCurve& conic : conics)
                for (const char* order : {"", ", the tangency first"})
                    whats.push_back("a tangent through a free point sketched inside " + std::string(conic.what) +
                                    order);
            return whats;
        }();
        const std::vector<std::pair<double, double>> inside = {{1, 0.5}, {5, 0.5}, {0.5, 2}};
        for (std::size_t k = 0; k < conics.size(); ++k)
            for (bool tangency_first : {false, true}) {
                char place[64];
                std::snprintf(place, sizeof place, "point A sketch=(%g,%g)\nline t\n", inside[k].first,
                              inside[k].second);
                const OnCurve& o = conics[k];
                rows.push_back(
                    {inside_whats[2 * k + (tangency_first ? 1 : 0)].c_str(),
                     o.curve + place + (tangency_first ? "tangent t e\nincident A t\n" : "incident A t\ntangent t e\n"),
                     [o](const Points& at) -> std::string {
                         const auto found = at.lines.find("t");
                         if (found == at.lines.end()) return "t missing";
                         if (!at.count("A")) return "A missing";
                         const std::vector<double>& l = found->second;
                         const double n = std::hypot(l[0], l[1]);
                         const double a = l[0] / n, b = l[1] / n, c = l[2] / n;
                         const auto& p = at.at("A");
                         if (std::fabs(a * p.first + b * p.second + c) > 1e-6) return "t misses A";
                         return std::fabs(o.miss(a, b, c)) > 1e-6 ? "t does not touch the curve" : "";
                     }});
            }
        // A normal of a given slope: the line through the contact across the tangent there. The
        // slope reaches the tangent across the right angle as the angle it runs at.
        std::vector<OnCurve> normal_to = conics;
        normal_to.push_back({"a circle", "coordinates O 0 0\ncircle e O\nradius e 2\n", 0, 0, circle(2), ""});
        static const std::vector<std::string> normal_whats = [&] {
            std::vector<std::string> whats;
            for (const OnCurve& curve : normal_to)
                for (const char* slope : {"1", "-1/2"})
                    whats.push_back("a normal of slope " + std::string(slope) + " to " + curve.what);
            return whats;
        }();
        for (std::size_t k = 0; k < normal_to.size(); ++k)
            for (int s = 0; s < 2; ++s) {
                const OnCurve& o = normal_to[k];
                const double slope = s == 0 ? 1 : -0.5;
                rows.push_back({normal_whats[2 * k + s].c_str(),
                                o.curve +
                                    "line t\nline n\ncurvetangent e t T\nincident T n\nperpendicular n t\nslope n " +
                                    (s == 0 ? "1" : "-1/2") + "\n",
                                [o, slope](const Points& at) -> std::string {
                                    if (!at.lines.count("t") || !at.lines.count("n")) return "t or n missing";
                                    if (!at.count("T")) return "T missing";
                                    auto unit = [](const std::vector<double>& l) {
                                        const double n = std::hypot(l[0], l[1]);
                                        return std::vector<double>{l[0] / n, l[1] / n, l[2] / n};
                                    };
                                    const std::vector<double> t = unit(at.lines.at("t")), n = unit(at.lines.at("n"));
                                    const auto& p = at.at("T");
                                    if (std::fabs(o.miss(t[0], t[1], t[2])) > 1e-6) return "t does not touch the curve";
                                    if (std::fabs(t[0] * p.first + t[1] * p.second + t[2]) > 1e-6) return "t misses T";
                                    if (std::fabs(n[0] * p.first + n[1] * p.second + n[2]) > 1e-6) return "n misses T";
                                    if (std::fabs(t[0] * n[0] + t[1] * n[1]) > 1e-6) return "n is not across t";
                                    // The normal runs along (1, slope).
                                    return std::fabs(n[0] + n[1] * slope) > 1e-6 ? "n has another slope" : "";
                                }});
            }
    }
    rows.push_back({"a point inside a triangle beside a point given on one of its corners",
                    "triangle A B C\ncoordinates A 0 0\ncoordinates B 14 0\ncoordinates C 5 12\npoint P\n"
                    "insidetriangle P A B C\ncoordinates U 0 0\n",
                    [](const Points& at) -> std::string {
                        for (const char* name : {"A", "B", "C", "P", "U"})
                            if (!at.count(name)) return std::string(name) + " missing";
                        const auto &a = at.at("A"), &b = at.at("B"), &c = at.at("C"), &p = at.at("P");
                        if (!(Turn(a, b, p) > 0 && Turn(b, c, p) > 0 && Turn(c, a, p) > 0)) return "P is not inside";
                        return At(at, "U", 0, 0);
                    }});
    // A free variable two distances read is fixed by the figure where a point on a line stands
    // as far from one object as from the other: on the perpendicular bisector of two points, or
    // on the parabola of a focus and a directrix (here y = x^2/4).
    const std::string on_line = "line m\ncoefficients m 1 0 -2\npoint P\nincident P m\n";
    rows.push_back({"a point on a line at a free distance from two points",
                    "coordinates F 0 1\ncoordinates G 0 -3\n" + on_line + "distance P F s\ndistance P G s\n",
                    [](const Points& at) { return At(at, "P", 2, -1); }});
    rows.push_back({"a point on a line at a free distance from a focus and a directrix",
                    "coordinates F 0 1\nline d\ncoefficients d 0 1 1\n" + on_line + "distance P F s\ndistance P d s\n",
                    [](const Points& at) { return At(at, "P", 2, 1); }});
    // From two lines the point stands on a bisector of their angles, or midway between them
    // where they are parallel; three sides of a triangle put a free point at the incentre or an
    // excentre.
    const std::string axes = "line l1\ncoefficients l1 0 1 0\nline l2\ncoefficients l2 1 0 0\n";
    rows.push_back({"a point on a line at a free distance from two lines",
                    axes + "line m\ncoefficients m 1 1 -6\npoint P\nincident P m\ndistance P l1 s\ndistance P l2 s\n",
                    [](const Points& at) { return At(at, "P", 3, 3); }});
    rows.push_back({"a point on a circle at a free distance from two lines",
                    axes + "coordinates O 4 0\ncircle c O\nradius c 3\npoint P\nincident P c\ndistance P l1 s\n"
                           "distance P l2 s\n",
                    [](const Points& at) {
                        const double near = 2 - std::sqrt(0.5), far = 2 + std::sqrt(0.5);
                        return AtOneOf(at, "P", {{near, near}, {far, far}, {near, -near}, {far, -far}});
                    }});
    rows.push_back({"a point on a line at a free distance from two parallel lines",
                    "line l1\ncoefficients l1 0 1 -1\nline l2\ncoefficients l2 0 1 3\nline m\ncoefficients m 1 -1 0\n"
                    "point P\nincident P m\ndistance P l1 s\ndistance P l2 s\n",
                    [](const Points& at) { return At(at, "P", -1, -1); }});
    // From a circle and a line, outside the circle on its side of the line, the point stands on
    // the parabola about the circle's centre whose directrix is the line moved the radius away.
    const std::string circle_and_line = "coordinates O 0 0\ncircle c O\nradius c 1\nline l\ncoefficients l 0 1 3\n";
    rows.push_back({"a point on a line at a free distance from a circle and a line",
                    circle_and_line + "line m\ncoefficients m 1 0 -2\npoint P\nincident P m\ndistance P c s\n"
                                      "distance P l s\n",
                    [](const Points& at) { return At(at, "P", 2, -1.5); }});
    rows.push_back({"a point on a circle at a free distance from a line and a circle",
                    circle_and_line + "circle k O\nradius k 3\npoint P\nincident P k\ndistance P l s\ndistance P c s\n",
                    [](const Points& at) {
                        return AtOneOf(at, "P", {{2 * std::sqrt(2.0), -1}, {-2 * std::sqrt(2.0), -1}});
                    }});
    // From a circle and a point, or from two circles, the point stands on a conic with the centres
    // as foci: outside the circles (or inside both) on the branch of the hyperbola where
    // |PO1| - |PO2| = r1 - r2, not on its mirror; inside one circle only on the ellipse where
    // |PO1| + |PO2| = r1 + r2. Here the hyperbola has foci (0, 0) and (5, 0), |PO1| - |PO2| = 1,
    // and y = 4*sqrt(3) meets its branches at (4, 4*sqrt(3)) and (1, 4*sqrt(3)); the ellipse has
    // foci (0, 0) and (3, 0), |PO1| + |PO2| = 5, and meets x = 0 at (0, 1.6) and (0, -1.6).
    struct Foci {
        const char* what;
        std::string program;
        std::vector<std::pair<double, double>> places;
    };
    const double h = 4 * std::sqrt(3.0), t = 12 * (5 + std::sqrt(2.0)) / 23;
    const std::string unit_circle = "coordinates O 0 0\ncircle c O\nradius c 1\ncoordinates F 5 0\n";
    const std::string on_branch_line = "line m\ncoefficients m 0 1 -4*sqrt(3)\npoint P\nincident P m\n";
    const std::string on_y_axis = "line m\ncoefficients m 1 0 0\npoint P\nincident P m\n";
    const std::vector<Foci> focal_rows = {
        {"a point on a line across both branches at a free distance from a circle and a point",
         unit_circle + on_branch_line + "distance P c s\ndistance P F s\n",
         {{4, h}}},
        {"a point on a circle at a free distance from a point and a circle",
         unit_circle + "circle k O\nradius k 4\npoint P\nincident P k\ndistance P F s\ndistance P c s\n",
         {{3.2, 2.4}, {3.2, -2.4}}},
        {"a point on a line at a free distance from a circle and a point inside it",
         "coordinates O 0 0\ncircle c O\nradius c 5\ncoordinates F 3 0\n" + on_y_axis +
             "distance P c s\ndistance P F s\n",
         {{0, 1.6}, {0, -1.6}}},
        {"a point on a line across both branches at a free distance from two circles",
         "coordinates O1 0 0\ncircle c1 O1\nradius c1 3\ncoordinates O2 5 0\ncircle c2 O2\nradius c2 2\n" +
             on_branch_line + "distance P c1 s\ndistance P c2 s\n",
         {{4, h}}},
        {"a point on a line at a free distance from two circles, inside one of them",
         "coordinates O1 0 0\ncircle c1 O1\nradius c1 4\ncoordinates O2 3 0\ncircle c2 O2\nradius c2 1\n" + on_y_axis +
             "distance P c1 s\ndistance P c2 s\n",
         {{0, 1.6}, {0, -1.6}}},
        // Equal radii leave the perpendicular bisector of the centres.
        {"a point on a line at a free distance from two circles of one radius",
         "coordinates O1 0 0\ncircle c1 O1\nradius c1 1\ncoordinates O2 4 0\ncircle c2 O2\nradius c2 1\n"
         "line m\ncoefficients m 0 1 -1\npoint P\nincident P m\ndistance P c1 s\ndistance P c2 s\n",
         {{2, 1}}},
        // Circles that cut each other hold points of the equality on the ellipse and on the
        // branch (here the bisector 4x + 3y = 5.5); this line misses the ellipse, wherever the
        // point is sketched.
        {"a point on a line at a free distance from two circles that cut each other",
         "coordinates O1 -1 -1\ncircle c1 O1\nradius c1 4\ncoordinates O2 3 2\ncircle c2 O2\nradius c2 4\n"
         "line m\ncoefficients m 2 1 8\npoint P\nincident P m\ndistance P c2 s\ndistance P c1 s\n",
         {{-14.75, 21.5}}},
        // About one centre the point stands on the circle midway between the two, radius 2 between
        // radii 1 and 3, and radius 2 between a circle of radius 4 and its centre.
        {"a point on a line at a free distance from two circles about one centre",
         "coordinates O 0 0\ncircle c O\nradius c 1\ncircle k O\nradius k 3\nline m\ncoefficients m 1 0 -1\n"
         "point P\nincident P m\ndistance P k s\ndistance P c s\n",
         {{1, std::sqrt(3.0)}, {1, -std::sqrt(3.0)}}},
        {"a point on a line at a free distance from a circle and its centre",
         "coordinates O 0 0\ncircle c O\nradius c 4\nline m\ncoefficients m 0 1 -1\npoint P\nincident P m\n"
         "distance P O s\ndistance P c s\n",
         {{std::sqrt(3.0), 1}, {-std::sqrt(3.0), 1}}},
        // A third distance from a point: the point stands where the conic meets the perpendicular
        // bisector of the two points, y = x, at x = 12 (5 + sqrt(2)) / 23, whichever line comes first.
        {"a free point at a free distance from a circle and two points",
         unit_circle + "coordinates G 0 5\npoint P\ndistance P c s\ndistance P F s\ndistance P G s\n",
         {{t, t}}},
        {"a free point at a free distance from two points and a circle",
         unit_circle + "coordinates G 0 5\npoint P\ndistance P F s\ndistance P G s\ndistance P c s\n",
         {{t, t}}},
    };
    for (const Foci& row : focal_rows)
        rows.push_back(
            {row.what, row.program, [places = row.places](const Points& at) { return AtOneOf(at, "P", places); }});
    // About a free centre the figure is as free as the centre: the point stands as far from the
    // circle as from the two points, on their perpendicular bisector y = x.
    rows.push_back({"a free point at a free distance from a circle about a free centre and two points",
                    "point O\ncircle c O\nradius c 1\ncoordinates F 5 0\ncoordinates G 0 5\npoint P\n"
                    "distance P c s\ndistance P F s\ndistance P G s\n",
                    [](const Points& at) -> std::string {
                        for (const char* name : {"O", "P"})
                            if (!at.count(name)) return std::string(name) + " missing";
                        const auto &o = at.at("O"), &p = at.at("P");
                        const double from_f = std::hypot(p.first - 5, p.second),
                                     from_g = std::hypot(p.first, p.second - 5);
                        const double from_c = std::fabs(std::hypot(p.first - o.first, p.second - o.second) - 1);
                        if (std::fabs(from_f - from_g) > 1e-6 || std::fabs(from_c - from_f) > 1e-6)
                            return "P is " + std::to_string(from_c) + ", " + std::to_string(from_f) + " and " +
                                   std::to_string(from_g) + " away";
                        return "";
                    }});
    // On an ellipse, x^2/25 + y^2/9 = 1, at equal distances from (1, 0) and (1, 4): where the
    // ellipse meets their perpendicular bisector y = 2.
    rows.push_back({"a point on an ellipse at a free distance from two points",
                    "coordinates F1 -4 0\ncoordinates F2 4 0\ncoordinates Q 0 3\nellipse e F1 F2 Q\ncoordinates F 1 0\n"
                    "coordinates G 1 4\npoint P\nincident P e\ndistance P F s\ndistance P G s\n",
                    [](const Points& at) {
                        const double x = 5 * std::sqrt(5.0) / 3;
                        return AtOneOf(at, "P", {{x, 2}, {-x, 2}});
                    }});
    rows.push_back({"a free point at a free distance from the three sides of a triangle",
                    "coordinates A 0 0\ncoordinates B 4 0\ncoordinates C 0 3\nsegment A B\nsegment B C\nsegment C A\n"
                    "point P\ndistance P AB s\ndistance P BC s\ndistance P CA s\n",
                    [](const Points& at) {
                        return AtOneOf(at, "P", {{1, 1}, {6, 6}, {-2, 2}, {3, -3}});
                    }});
    // A free variable a radius reads beside another radius or a distance: the radius is the
    // distance of the circle's centre from its point, and the two lengths are equal. Below, the
    // second circle stands beside the first on the line, or under it across the line.
    auto apart = [](const Points& at, const char* from, const char* to, double length) -> std::string {
        if (!at.count(from) || !at.count(to)) return std::string(from) + " or " + to + " missing";
        const auto &p = at.at(from), &q = at.at(to);
        const double d = std::hypot(p.first - q.first, p.second - q.second);
        return std::fabs(d - length) <= 1e-6 ? "" : std::string(from) + to + " is " + std::to_string(d);
    };
    rows.push_back({"two circles of one free radius tangent to a line and to each other",
                    "line l\ncoefficients l 0 1 0\npoint A\npoint B\ncircle c A\nradius c s\ncircle d B\nradius d s\n"
                    "tangent c l\ntangent d l\ntangent c d\ncoordinates A 0 2\n",
                    [=](const Points& at) {
                        for (const std::string& off : {AtOneOf(at, "B", {{4, 2}, {-4, 2}, {0, -2}}),
                                                       apart(at, "A", "A_r", 2), apart(at, "B", "B_r", 2)})
                            if (!off.empty()) return off;
                        return std::string();
                    }});
    // About fixed centres 6 apart the two touch outside, midway: the radius is 3 at every start.
    rows.push_back({"two circles of one free radius about fixed centres, tangent to each other",
                    "coordinates A 0 0\ncoordinates B 6 0\ncircle c A\ncircle d B\nradius c s\nradius d s\n"
                    "tangent c d\n",
                    [=](const Points& at) {
                        const std::string off = apart(at, "A", "A_r", 3);
                        return off.empty() ? apart(at, "B", "B_r", 3) : off;
                    }});
    rows.push_back({"a circle whose free radius is the length of a given segment",
                    "coordinates A 0 0\ncoordinates B 3 4\ndistance A B s\ncoordinates O 10 0\ncircle c O\n"
                    "radius c s\n",
                    [=](const Points& at) { return apart(at, "O", "O_r", 5); }});
    // The point on the circle is as far from its centre as the radius: it stands on the
    // perpendicular bisector of the centre and the point, whatever else the figure holds.
    for (const std::string& beside : {std::string(), std::string("coordinates Z 20 0\n")})
        rows.push_back({beside.empty() ? "a point on a line and on a circle of free radius, that radius from a point"
                                       : "a point on a line and on a circle of free radius, that radius from a point, "
                                         "beside a fixed point",
                        "coordinates O 0 0\ncircle c O\nradius c s\nline m\ncoefficients m 0 1 0\npoint P\n"
                        "incident P m\nincident P c\ncoordinates F 4 0\ndistance P F s\n" +
                            beside,
                        [=](const Points& at) {
                            const std::string off = At(at, "P", 2, 0);
                            return off.empty() ? apart(at, "O", "O_r", 2) : off;
                        }});
    // Two angles of one free variable: equal angles at two corners of a triangle make it
    // isosceles, its third corner on the perpendicular bisector of the base (here C 5 from A
    // over the base (0, 0) to (4, 0), at (2, +-sqrt(21))), in radians and in degrees; two equal
    // angles at one vertex sharing a side make that side the bisector of the other two (here
    // y = x, met by x = 1 at (1, 1), and by the circle of radius 2 about the vertex on either ray).
    const std::string isosceles =
        "coordinates A 0 0\ncoordinates B 4 0\npoint C\ndistance A C 5\nangle C A B s\nmeasure s\nangle A B C s\n";
    const std::string equilateral =
        "coordinates A 0 0\ncoordinates B 4 0\npoint C\nangle C A B s\nangle A B C s\nangle B C A s\n";
    const double apex = std::sqrt(21.0), ray = std::sqrt(2.0), height = 2 * std::sqrt(3.0);
    const std::string corners = "coordinates O 0 0\ncoordinates A 4 0\ncoordinates B 0 4\npoint X\n";
    const std::vector<Foci> angle_rows = {
        {"an isosceles triangle by its base and two angles of one free variable", isosceles, {{2, apex}, {2, -apex}}},
        {"an isosceles triangle by its base and two angles of one free variable in degrees",
         "anglemode degrees\n" + isosceles,
         {{2, apex}, {2, -apex}}},
        {"a bisector by two angles of one free variable",
         corners + "line m\ncoefficients m 1 0 -1\nincident X m\nangle A O X s\nangle X O B s\n",
         {{1, 1}}},
        {"a bisector by two angles of one free variable, on a circle about the vertex",
         corners + "distance O X 2\nangle A O X s\nangle X O B s\n",
         {{ray, ray}, {-ray, -ray}}},
        // The three angles of a triangle of one free variable make it equilateral: the third
        // corner stands on the circle about a placed corner through the other.
        {"an equilateral triangle by its base and three angles of one free variable",
         equilateral,
         {{2, height}, {2, -height}}},
        {"an equilateral triangle by its base and three angles of one free variable in degrees",
         "anglemode degrees\n" + equilateral,
         {{2, height}, {2, -height}}},
    };
    for (const Foci& row : angle_rows) {
        const std::string name = row.program.find("point C") != std::string::npos ? "C" : "X";
        rows.push_back({row.what, row.program,
                        [name, places = row.places](const Points& at) { return AtOneOf(at, name, places); }});
    }
    // Two angles at one vertex of one free variable whose shared side is held on a given line
    // through the vertex: the far point of another side stands on the ray from the vertex through
    // the mirror image in that line of the third side's far point (here A in y = x), 2 from the
    // vertex, whichever angle comes first and whichever ray of the line the shared side takes.
    const std::string held_side =
        "coordinates O 0 0\ncoordinates A 2 0\nline m\ncoefficients m 1 -1 0\npoint X\n"
        "incident X m\npoint Y\ndistance O Y 2\n";
    const std::vector<std::pair<const char*, std::string>> held_side_rows = {
        {"two angles of one free variable at one vertex, the shared side on a given line",
         held_side + "angle A O X s\nangle X O Y s\n"},
        {"two angles of one free variable at one vertex, the shared side on a given line, the free side first",
         held_side + "angle Y O X s\nangle X O A s\n"},
        {"two angles of one free variable at one vertex, the shared side on a given line, in degrees",
         "anglemode degrees\n" + held_side + "angle A O X s\nangle X O Y s\n"},
    };
    for (const auto& [what, program] : held_side_rows)
        rows.push_back({what, program, [](const Points& at) -> std::string {
                            if (!at.count("X")) return "X missing";
                            const auto& x = at.at("X");
                            if (std::hypot(x.first, x.second) <= 1e-6) return "X at the vertex";
                            if (std::fabs(x.first - x.second) > 1e-6) return "X off m";
                            // A = (2, 0) mirrored in the line along u = (1, 1) / sqrt(2): 2 (A.u) u - A.
                            const double u = 1 / std::sqrt(2.0), ax = 2, ay = 0, dot = ax * u + ay * u;
                            const double mx = 2 * dot * u - ax, my = 2 * dot * u - ay, reach = std::hypot(mx, my);
                            return At(at, "Y", 2 * mx / reach, 2 * my / reach);
                        }});
    // Two angles of lines of one free variable that share a line: it runs along a bisector of the
    // other two, through the point it is given; where the shared line is given, a line free to
    // turn runs along the other's mirror image in it (here y = 0 in y = x: the line x = 0).
    struct Runs {
        const char* what;
        std::string program;
        std::vector<double> directions; // in degrees, each the line's run either way
        double x, y;                    // a point the line passes through
        const char* line = "n";
    };
    const std::string two_lines =
        "line l\ncoefficients l 0 1 0\nline m\ncoefficients m 1 -1 0\nline n\n"
        "coordinates O 0 0\nincident O n\n";
    const std::vector<Runs> line_rows = {
        {"a line through a point at one free angle from two fixed lines",
         "line l\ncoefficients l 0 1 0\nline m\ncoefficients m 1 0 0\nline n\ncoordinates Q 1 1\nincident Q n\n"
         "angle l n s\nangle n m s\nmeasure s\n",
         {45, 135},
         1,
         1},
        {"a bisector of two lines by two angles of one free variable",
         two_lines + "angle l n s\nangle n m s\n",
         {22.5, 112.5},
         0,
         0},
        {"a bisector of two lines by two angles of one free variable in degrees",
         "anglemode degrees\n" + two_lines + "angle l n s\nangle n m s\n",
         {22.5, 112.5},
         0,
         0},
        {"a bisector of two segments by two angles of one free variable",
         "coordinates A 0 0\ncoordinates B 4 0\ncoordinates C 0 3\nsegment A B\nsegment A C\nline n\n"
         "incident A n\nangle AB n s\nangle n AC s\n",
         {45, 135},
         0,
         0},
        {"a line the mirror image of another in a given line by two angles of one free variable",
         "line l\ncoefficients l 0 1 0\nline n\ncoefficients n 1 -1 0\nline m\ncoordinates Q 0 3\nincident Q m\n"
         "angle l n s\nangle n m s\n",
         {90},
         0,
         3,
         "m"},
    };
    for (const Runs& row : line_rows)
        rows.push_back({row.what, row.program, [row](const Points& at) -> std::string {
                            const auto found = at.lines.find(row.line);
                            if (found == at.lines.end()) return std::string(row.line) + " missing";
                            const double a = found->second[0], b = found->second[1], c = found->second[2];
                            const double norm = std::hypot(a, b);
                            if (!(norm > 0) || std::fabs(a * row.x + b * row.y + c) > 1e-6 * norm)
                                return std::string(row.line) + " misses its point";
                            for (double degrees : row.directions) {
                                const double t = degrees * std::acos(-1.0) / 180;
                                if (std::fabs(a * std::cos(t) + b * std::sin(t)) <= 1e-6 * norm) return std::string();
                            }
                            return std::string(row.line) + " runs along (" + std::to_string(b) + ", " +
                                   std::to_string(-a) + ")";
                        }});
    // The parameter of a point on a line is the distance along it from its point nearest the
    // origin, whether an equation or two points give the line.
    rows.push_back({"points on lines at a parameter",
                    "line l\ncoefficients l 1 -1 0\nvalue t 2\nparametric P l t\ncoordinates A 1 1\n"
                    "coordinates B 3 2\nline m\nincident A m\nincident B m\nparametric Q m 1\n",
                    [](const Points& at) -> std::string {
                        const std::string p = At(at, "P", -std::sqrt(2.0), -std::sqrt(2.0));
                        return p.empty() ? At(at, "Q", -0.2 + 2 / std::sqrt(5.0), 0.4 + 1 / std::sqrt(5.0)) : p;
                    }});
    // Among many copies each copy is built as it is alone.
    rows.push_back({"eight copies of a square held by constraints with a tangent from a point", SquareTangentCopies(8),
                    [](const Points& at) { return SquareTangentCopiesHold(at, 8); }});
    rows.push_back({"32 copies of a square held by constraints with a tangent from a point", SquareTangentCopies(32),
                    [](const Points& at) { return SquareTangentCopiesHold(at, 32); }, false});
    // The point on the parabola may be placed at its vertex, where the dilation about the vertex
    // leaves it: two corners of the concave pentagon then stand at one place.
    rows.push_back({"a concave pentagon through the image of a point on a parabola under a dilation about its vertex",
                    "value s1 2.73478\npoint P7\npoint U7\npointonsegment Q9 U7P7\npointonsegment R5 P7Q9\n"
                    "parabola p2 R5 Q9\npoint U\nincident U p2\npoint J\npoint R7\nangle R7 P7 U 3*pi/8\n"
                    "distance P7 R7 1/2*sqrt(2)\ndilationtransform d3 Q9 sqrt(3)\ntransformimage R d3 U\n"
                    "concave R7 P7 R U J\npoint W2\ncongruent U7J R5W2\ndirection R5W2 0\npoint T4\n"
                    "congruent P7 Q9 U7 T4\n",
                    [](const Points& at) -> std::string {
                        const std::vector<std::string> corners = {"R7", "P7", "R", "U", "J"};
                        for (const std::string& name : corners)
                            if (!at.count(name)) return name + " missing";
                        for (std::size_t i = 0; i < corners.size(); ++i)
                            for (std::size_t j = i + 1; j < corners.size(); ++j) {
                                const auto &p = at.at(corners[i]), &q = at.at(corners[j]);
                                if (std::hypot(p.first - q.first, p.second - q.second) <= 1e-6)
                                    return corners[i] + " and " + corners[j] + " at one place";
                            }
                        return "";
                    }});
    // A point at a given distance from an end of its segment: the placement makes the segment at
    // least that long, whether its other end is free or the figure puts it on one of two places
    // (here R8, 3/2 from T2 on a line of slope -1, where only the one away from L is far enough).
    auto on_segment_at = [](const char* point, const char* from, const char* to, double x, double y, double distance) {
        return [=](const Points& at) -> std::string {
            for (const char* name : {point, from, to})
                if (!at.count(name)) return std::string(name) + " missing";
            const auto &p = at.at(point), &a = at.at(from), &b = at.at(to);
            if (const std::string off = At(at, from, x, y); !off.empty()) return off;
            const double length = std::hypot(b.first - a.first, b.second - a.second);
            if (std::fabs(std::hypot(p.first - a.first, p.second - a.second) - distance) > 1e-6)
                return std::string(point) + " is not at its distance";
            if (std::fabs(Turn(a, b, p)) > 1e-6 * length ||
                (p.first - a.first) * (b.first - a.first) + (p.second - a.second) * (b.second - a.second) < 0 ||
                length < distance - 1e-6)
                return std::string(point) + " is off its segment";
            return "";
        };
    };
    rows.push_back({"a point at a given distance from the fixed end of a segment whose other end is free",
                    "coordinates L 2.06 -2\nvalue s1 2\npoint T2\ndistance L T2 s1\npointonsegment T8 LR8\n"
                    "distance L T8 11/4\ndirection T8R6 3*pi/7\n",
                    on_segment_at("T8", "L", "R8", 2.06, -2, 2.75)});
    rows.push_back({"a point at a given distance from an end of a segment whose other end has two places",
                    "coordinates L 2.06 -2\nvalue s1 2\npoint T2\ndistance L T2 s1\ndirection LT2 4*pi/5\npoint Q6\n"
                    "angle T2 L Q6 pi/5\ndistance L Q6 3/2*sqrt(3)\nvalue s2 3/2\npoint R8\nsegment T2 R8\n"
                    "distance R8T2 s2\nslope R8T2 -1\nline l3\ncoefficients l3 -2 -0.84 1/2*sqrt(3)\n"
                    "pointonsegment T8 LR8\ndistance L T8 11/4\nline l4\nincident L l4\nangle l4 R8T2 3*pi/8\n"
                    "excircle k5 V5 U3 Q6 T8 T2\npoint R6\ndistance T8 R6 1\ndirection T8R6 3*pi/7\n"
                    "pointonsegment Q7 T2L\ndistance T2 Q7 3/4*sqrt(3)\npoint C\ndistance L C 8/3\ndirection LC -2\n",
                    on_segment_at("T8", "L", "R8", 2.06, -2, 2.75)});
    // The far end of a segment whose line is placed before it, on the side of its fixed end that a
    // later point needs: the segment is parallel to a segment or a vector (either way round), or
    // at an angle to a line through a given point, which the segment's line then reads against
    // its run. The later point P is 3/2 from C (6, 3) and from the end B, which only B = (4, 3)
    // allows; by the angle, P is 5/2 from W and 4.35 from B, which only the lower end allows.
    {
        const std::string end = "coordinates A 0 0\npoint B\ndistance A B 5\n";
        const std::string later = "coordinates C 6 3\npoint P\ndistance C P 3/2\ndistance P B 3/2\n";
        auto apart = [](const Points& at, const char* a, const char* b) {
            return std::hypot(at.at(a).first - at.at(b).first, at.at(a).second - at.at(b).second);
        };
        auto parallel_end = [apart](const Points& at) -> std::string {
            if (!at.count("P")) return "P missing";
            std::string wrong = At(at, "B", 4, 3);
            if (std::fabs(apart(at, "P", "C") - 1.5) > 1e-6 || std::fabs(apart(at, "P", "B") - 1.5) > 1e-6)
                wrong += " P is not 3/2 from C and B";
            return wrong;
        };
        rows.push_back({"the far end of a segment parallel to a segment, on the side a later point needs",
                        end + "coordinates D -1 -2\ncoordinates E -5 -5\nparallel BA DE\n" + later, parallel_end});
        rows.push_back({"the far end of a segment a vector is parallel to, on the side a later point needs",
                        end + "coordinates D -1 -2\ncoordinates E -5 -5\nvector w D E\nparallel w BA\n" + later,
                        parallel_end});
        const double drop = 3 / std::sqrt(2.0);
        // The line l through W (wx, wy) at `angle` to the segment's line, of direction (ax, ay), either of the
        // two angles the lines make.
        auto at_angle = [](const Points& at, double wx, double wy, double ax, double ay, double angle) {
            if (!at.lines.count("l")) return std::string(" l missing");
            const std::vector<double>& l = at.lines.at("l");
            const double norm = std::hypot(l[0], l[1]);
            std::string wrong;
            if (std::fabs(l[0] * wx + l[1] * wy + l[2]) > 1e-6 * norm) wrong += " l misses W";
            if (std::fabs(std::fabs(l[1] * ax - l[0] * ay) / (std::hypot(ax, ay) * norm) - std::fabs(std::cos(angle))) >
                1e-6)
                wrong += " l is not at the angle to AB";
            return wrong;
        };
        auto slope_end = [apart, drop, at_angle](const Points& at) -> std::string {
            if (!at.count("P")) return "P missing";
            std::string wrong = At(at, "B", -1.5 - drop, -2.5 - drop);
            if (std::fabs(apart(at, "P", "W") - 2.5) > 1e-6 || std::fabs(apart(at, "P", "B") - 4.35) > 1e-6)
                wrong += " P is not 5/2 from W and 4.35 from B";
            return wrong + at_angle(at, 0.5, 0, 1, 1, 1.2);
        };
        const std::string slope =
            "coordinates A -3/2 -5/2\ncoordinates W 1/2 0\npoint B\ndistance A B 3\nslope BA 1\n"
            "line l\nincident W l\nangle l BA 6/5";
        const std::string slope_later = "\npoint P\ndistance W P 5/2\ndistance P B 4.35\n";
        rows.push_back(
            {"the far end of a segment of given slope at an angle to a line, on the side a later point needs",
             slope + slope_later, slope_end});
        // A line with no direction of its own runs either way: an angle asked in a quadrant names
        // the same figure whichever side of A the end B falls.
        struct InQuadrant {
            const char* quadrant;
            const char* slope_what;
            const char* parallel_what;
        };
        for (const InQuadrant& row :
             {InQuadrant{"0", "the far end of a segment of given slope at an angle of quadrant 0 to a free line",
                         "the far end of a segment parallel to a segment, at an angle of quadrant 0 to a free line"},
              InQuadrant{"1", "the far end of a segment of given slope at an angle of quadrant 1 to a free line",
                         "the far end of a segment parallel to a segment, at an angle of quadrant 1 to a free line"}}) {
            const std::string q = std::string(" quadrant=") + row.quadrant;
            rows.push_back({row.slope_what, slope + q + slope_later, slope_end});
            rows.push_back({row.parallel_what,
                            end +
                                "coordinates D -1 -2\ncoordinates E -5 -5\nparallel BA DE\nline l\ncoordinates W 1 2\n"
                                "incident W l\nangle l BA 1.1" +
                                q + "\n" + later,
                            [parallel_end, at_angle](const Points& at) {
                                return parallel_end(at) + at_angle(at, 1, 2, 4, 3, 1.1);
                            }});
        }
    }
    // A point on a segment as far from an end as two other points are apart, one of them free and
    // declared first: the placement makes the segment at least that long, or the other pair that
    // much closer where the segment's length is given.
    {
        struct Congruent {
            const char* what;
            std::string program;
            // The point on the segment, its ends, and the other pair; the first end is the one
            // the point is measured from.
            const char *point, *from, *to, *first, *second;
        };
        const std::vector<Congruent> congruent = {
            {"a point on a fixed segment as far from its end as a free point from the other end",
             "point W\ncoordinates A 0 0\ncoordinates B 1/10 0\npointonsegment P AB\ncongruent A P B W\n", "P", "A",
             "B", "B", "W"},
            {"a point on a segment of given length as far from its free end as a point on a line from a free point",
             "point H\ncoordinates R4 1/5 0\npoint S2\ndistance S2 R4 1/5\npointonsegment R1 S2R4\n"
             "coordinates I 6 6\npoint C\nslope CI -1\ncongruent S2 R1 C H\ndirection CH 2\n",
             "R1", "S2", "R4", "C", "H"},
        };
        for (const Congruent& c : congruent)
            rows.push_back({c.what, c.program, [c](const Points& at) -> std::string {
                                for (const char* name : {c.point, c.from, c.to, c.first, c.second})
                                    if (!at.count(name)) return std::string(name) + " missing";
                                const auto &p = at.at(c.point), &a = at.at(c.from), &b = at.at(c.to);
                                const auto &u = at.at(c.first), &v = at.at(c.second);
                                const double length = std::hypot(b.first - a.first, b.second - a.second);
                                const double apart = std::hypot(v.first - u.first, v.second - u.second);
                                if (std::fabs(std::hypot(p.first - a.first, p.second - a.second) - apart) > 1e-6)
                                    return std::string(c.point) + " is not as far as the other pair";
                                if (std::fabs(Turn(a, b, p)) > 1e-6 * length || apart > length + 1e-6 ||
                                    (p.first - a.first) * (b.first - a.first) +
                                            (p.second - a.second) * (b.second - a.second) <
                                        -1e-9)
                                    return std::string(c.point) + " is off its segment";
                                return "";
                            }});
    }
    // A point inside or outside a conic drawn from points, wherever the figure lets the search move
    // it: free, on a line or a ray, on an image of the conic, or fixed with the conic free. Inside
    // is the side of the centre (between a hyperbola's branches) or of a parabola's focus. The
    // check reads the side from the focal distances of the point, X unless the row names another.
    struct Sided {
        const char* what;
        std::string program;
        const char* kind; // "ellipse", "hyperbola" or "parabola"
        bool inside;
        // The conic's defining points as the drawing names them: the foci and a point, or the
        // focus and the vertex.
        std::vector<std::string> conic;
        // X taken back to the conic where the line names its image: a turn about (cx, cy).
        double turn = 0.0, cx = 0.0, cy = 0.0;
    };
    const std::string sided_ellipse = "coordinates F1 -4 0\ncoordinates F2 4 0\ncoordinates P 0 3\nellipse e F1 F2 P\n";
    const std::string sided_hyperbola =
        "coordinates F1 -5 0\ncoordinates F2 5 0\ncoordinates P 4 0\nhyperbola h F1 F2 P\n";
    const std::vector<std::string> foci = {"F1", "F2", "P"};
    const std::vector<Sided> sided = {
        {"a free point inside an ellipse", sided_ellipse + "point X\ninside X e\n", "ellipse", true, foci},
        {"a point on a ray in degrees inside an ellipse",
         "anglemode degrees\n" + sided_ellipse + "point X\ncoordinates Y 0 0\ndirection YX 30\ninside X e\n", "ellipse",
         true, foci},
        {"a point outside a line's ellipse",
         sided_ellipse + "point X\nline l\ncoefficients l 1 -2 3\nincident X l\n"
                         "outside X e\n",
         "ellipse", false, foci},
        {"a fixed point outside an ellipse through a free point",
         "coordinates F1 -4 0\ncoordinates F2 4 0\ncoordinates X 2 1\nellipse e F1 F2 P\noutside X e\n", "ellipse",
         false, foci},
        {"a free point inside the image of an ellipse",
         sided_ellipse +
             "coordinates O 10 0\nrotationtransform r O pi/3\ntransformimage e2 r e\npoint X\ninside X e2\n",
         "ellipse", true, foci, M_PI / 3, 10, 0},
        {"a fixed point between the branches of a hyperbola through a free point",
         "coordinates F1 -5 0\ncoordinates F2 5 0\ncoordinates X 4.5 1\nhyperbola h F1 F2 P\ninside X h\n", "hyperbola",
         true, foci},
        {"a free point beyond the branches of a hyperbola", sided_hyperbola + "point X\noutside X h\n", "hyperbola",
         false, foci},
        {"a fixed point outside a free parabola",
         "coordinates X 3 1\nparabola p F V\noutside X p\n",
         "parabola",
         false,
         {"F", "V"}},
        {"a point on a line outside a parabola",
         "coordinates F 0 1\ncoordinates V 0 0\nparabola p F V\npoint X\nline l\ncoefficients l 0 1 -2\nincident X l\n"
         "outside X p\n",
         "parabola",
         false,
         {"F", "V"}},
    };
    for (const Sided& row : sided) {
        rows.push_back(
            {row.what, row.program, [row](const Points& at) -> std::string {
                 for (const std::string& name : row.conic)
                     if (!at.count(name)) return name + " missing";
                 if (!at.count("X")) return "X missing";
                 auto length = [](std::pair<double, double> p, std::pair<double, double> q) {
                     return std::hypot(q.first - p.first, q.second - p.second);
                 };
                 // X turned back onto the conic the program draws it against.
                 const auto& placed = at.at("X");
                 const double dx = placed.first - row.cx, dy = placed.second - row.cy;
                 const std::pair<double, double> x = {row.cx + dx * std::cos(row.turn) + dy * std::sin(row.turn),
                                                      row.cy - dx * std::sin(row.turn) + dy * std::cos(row.turn)};
                 const auto& f = at.at(row.conic[0]);
                 const auto& g = at.at(row.conic[1]);
                 double level = 0.0;
                 if (std::string(row.kind) == "parabola") {
                     // As far from the focus as from the directrix, the vertex midway.
                     const double p = length(f, g);
                     const double to_directrix =
                         ((x.first - g.first) * (f.first - g.first) + (x.second - g.second) * (f.second - g.second)) /
                             p +
                         p;
                     level = length(x, f) / to_directrix;
                     if (!(to_directrix > 0)) level = 2;
                 } else {
                     const auto& on = at.at(row.conic[2]);
                     level = std::string(row.kind) == "ellipse"
                                 ? (length(x, f) + length(x, g)) / (length(on, f) + length(on, g))
                                 : std::fabs(length(x, f) - length(x, g)) / std::fabs(length(on, f) - length(on, g));
                 }
                 if (row.inside ? level < 1 - 1e-9 : level > 1 + 1e-9) return "";
                 return std::string("X is not ") + (row.inside ? "inside" : "outside") + " at level " +
                        std::to_string(level);
             }});
    }
    // A figure a thousandth across whose point, placed from a point on a graph by an angle and a
    // distance, must lie inside a small circle about a point on the graph's image: the search below
    // the whole model may not spend the re-solves the whole model needs to meet it.
    rows.push_back({"a point placed from a graph inside a small circle about a point on its image",
                    "anglemode degrees\ncoordinates R4 0.00195352*cos(arccos(6/7)) 0.00195352*sin(arccos(6/7))\n"
                    "point T9\ndistance R4 T9 1/2000*sqrt(3)\nslope T9R4 0\n"
                    "function f1 -1/4*(x*1000)^2/1000-4*x-1/1000 -0.001285 0.0001131\npoint A\nincident A f1\n"
                    "value s2 0.00172\npoint P7\nangle T9 A P7 45\ndistance A P7 s2\nconvex P7 R4 T9 A\n"
                    "dilationtransform d3 P7 -sqrt(2)\ntransformcurve g4 d3 f1\npoint T4\nincident g4 T4\n"
                    "circle k5 T4\nradius k5 1/800\ninside P7 k5\ndilationtransform d6 T4 3/2\n"
                    "transformcurve g7 d6 f1\npoint T2\nincident g7 T2\nbetween P7 T9 A\npoint R5\n"
                    "angle T2 R4 R5 arccos(4/7)\ndistance R4 R5 0.001053131066537216\nvalue s8 82.905563\npoint V6\n"
                    "angle V6 R5 T2 s8\ndistance R5 V6 1/800*sqrt(2)\npoint T6\ndistance R4 T6 0.00203\n"
                    "distance T6 T9 1/1500*sqrt(5)\n",
                    [](const Points& at) -> std::string {
                        if (!at.count("P7") || !at.count("T4")) return "P7 or T4 missing";
                        const auto &p = at.at("P7"), &c = at.at("T4");
                        if (std::hypot(p.first - c.first, p.second - c.second) < 1.0 / 800) return "";
                        return "P7 is not inside k5";
                    }});
    // An angle against an altitude, with a segment from its foot or any other: the altitude is the
    // segment its name gives, and the angle is built where it was said to overconstrain the figure.
    // The check reads the angle between the lines, whichever way each runs.
    struct AltitudeAngle {
        const char* what;
        std::string lines;
        const char *from, *to; // the segment at the angle to the altitude
        double length, angle;
    };
    const std::string altitude = "coordinates P2 0 3\ncoordinates W6 -2 0\ncoordinates V3 4 0\naltitude I P2 W6 V3\n";
    for (const AltitudeAngle& row : std::vector<AltitudeAngle>{
             {"an angle between an altitude and a segment from its foot",
              "angle IP2 IP5 2.307 quadrant=0\ndistance I P5 2\n", "I", "P5", 2, 2.307},
             {"an angle between an altitude and another segment",
              "segment A B\ncoordinates A 5 5\ndistance A B 1\nangle IP2 AB 1\n", "A", "B", 1, 1}}) {
        rows.push_back({row.what, altitude + row.lines, [row](const Points& at) -> std::string {
                            for (const char* name : {"I", "P2", "W6", "V3", row.from, row.to})
                                if (!at.count(name)) return std::string(name) + " missing";
                            const auto &i = at.at("I"), &p = at.at("P2"), &a = at.at(row.from), &b = at.at(row.to);
                            const auto &w = at.at("W6"), &v = at.at("V3");
                            const double ux = p.first - i.first, uy = p.second - i.second;
                            const double vx = b.first - a.first, vy = b.second - a.second;
                            if (std::fabs(ux * (v.first - w.first) + uy * (v.second - w.second)) > 1e-9)
                                return "the altitude is not perpendicular to W6V3";
                            const double length = std::hypot(vx, vy);
                            if (std::fabs(length - row.length) > 1e-9) return "the segment is not its length";
                            const double cosine = std::fabs(ux * vx + uy * vy) / (std::hypot(ux, uy) * length);
                            if (std::fabs(cosine - std::fabs(std::cos(row.angle))) > 1e-9)
                                return "the segment is not at its angle to the altitude";
                            return "";
                        }});
    }
    // An angle against a side a construction holds at a right angle to another: the right angle
    // is the same either way round, but the side's run, which the angle reads, is not. The side
    // ends at the foot from T1 on R6V7, V7 the image of R6 turned about T1; the line through V7
    // makes the angle with it, whichever way the line runs.
    const std::string turned =
        "value s1 21/8\ncoordinates T1 -1/2 s1\nvalue s2 1.39\npoint R6\ndistance T1 R6 s2\n"
        "direction T1R6 1.108\nrotationtransform r3 T1 pi/8\ntransformimage V7 r3 R6\n";
    for (auto [what, lines] : std::vector<std::pair<const char*, std::string>>{
             {"an angle against an altitude onto the side from a turned point",
              "altitude Y T1 V7 R6\nline l4\nincident l4 V7\nangle l4 T1Y 8*pi/9\nanglebisector b5 R6 V7 T1\n"},
             {"an angle against a segment perpendicular to a side from a turned point",
              "point Y\nincident Y R6V7\nperpendicular T1Y R6V7\nline l4\nincident l4 V7\nangle l4 T1Y 8*pi/9\n"}}) {
        rows.push_back(
            {what, turned + lines, [](const Points& at) -> std::string {
                 // The segment T1R6 runs in the order of its name, from R6 to T1.
                 const double tx = -0.5, ty = 21.0 / 8, rx = tx - 1.39 * std::cos(1.108),
                              ry = ty - 1.39 * std::sin(1.108);
                 const double c = std::cos(std::numbers::pi / 8), s = std::sin(std::numbers::pi / 8);
                 const double vx = tx + c * (rx - tx) - s * (ry - ty), vy = ty + s * (rx - tx) + c * (ry - ty);
                 const double dx = rx - vx, dy = ry - vy, t = ((tx - vx) * dx + (ty - vy) * dy) / (dx * dx + dy * dy);
                 const double fx = vx + t * dx, fy = vy + t * dy;
                 for (auto [name, x, y] : {std::tuple{"R6", rx, ry}, {"V7", vx, vy}, {"Y", fx, fy}})
                     if (std::string off = At(at, name, x, y); !off.empty()) return off;
                 const auto found = at.lines.find("l4");
                 if (found == at.lines.end()) return "l4 missing";
                 const std::vector<double>& l = found->second;
                 if (std::fabs(l[0] * vx + l[1] * vy + l[2]) > 1e-9) return "l4 misses V7";
                 const double cosine = std::fabs(-l[1] * (fx - tx) + l[0] * (fy - ty)) / std::hypot(fx - tx, fy - ty);
                 if (std::fabs(cosine - std::cos(std::numbers::pi / 9)) > 1e-9) return "l4 is not at its angle to T1Y";
                 return "";
             }});
    }
    // A line meeting a parabola, the figure at three sizes: both meetings are built, on the line and
    // on the parabola (as far from the focus as from the directrix), and apart.
    for (double scale : {1e-3, 1.0, 1e3}) {
        const auto number = ScaledNumber(scale);
        const double fx = 2 * scale, fy = 0.5 * scale, vx = -1.25 * std::sqrt(5.0) * scale,
                     vy = -2.235709185131253 * scale, c = 3.5877301 * scale;
        rows.push_back({"a line meeting a parabola at both places, the figure at any size",
                        "coordinates T6 " + number(2) + " " + number(0.5) + "\ncoordinates U8 " + number(-1.25) +
                            "*sqrt(5) " + number(-2.235709185131253) +
                            "\nparabola p1 T6 U8\nline l6\ncoefficients l6 0.955387 0.295358 " + number(3.5877301) +
                            "\nintersection P8 p1 l6\nintersection W1 l6 p1 other=P8\n",
                        [=](const Points& at) -> std::string {
                            const double p = std::hypot(fx - vx, fy - vy), ux = (fx - vx) / p, uy = (fy - vy) / p;
                            const double tolerance = 1e-6 * scale;
                            for (const char* name : {"P8", "W1"}) {
                                if (!at.count(name)) return std::string(name) + " missing";
                                const auto& x = at.at(name);
                                if (std::fabs(0.955387 * x.first + 0.295358 * x.second + c) > tolerance)
                                    return std::string(name) + " is off the line";
                                const double to_focus = std::hypot(x.first - fx, x.second - fy);
                                const double to_directrix = (x.first - vx) * ux + (x.second - vy) * uy + p;
                                if (std::fabs(to_focus - to_directrix) > tolerance)
                                    return std::string(name) + " is off the parabola";
                            }
                            const auto &a = at.at("P8"), &b = at.at("W1");
                            if (std::hypot(a.first - b.first, a.second - b.second) < 0.1 * scale)
                                return "P8 and W1 at one place";
                            return "";
                        }});
    }
    // A figure a thousandth of a unit across whose parabola has its focus and vertex close: its
    // point is placed on it by its offset from the axis, as the same figure at unit size is.
    rows.push_back({"a figure a thousandth across with a narrow parabola",
                    "value s1 0.00273478\npoint P7\npoint U7\npointonsegment Q9 U7P7\npointonsegment R5 P7Q9\n"
                    "parabola p2 R5 Q9\npoint U\nincident U p2\npoint J\npoint R7\nangle R7 P7 U 3*pi/8\n"
                    "distance P7 R7 1/2000*sqrt(2)\ndilationtransform d3 Q9 sqrt(3)\ntransformimage R d3 U\n"
                    "concave R7 P7 R U J\npoint W2\ncongruent U7J R5W2\ndirection R5W2 0\npoint T4\n"
                    "congruent P7 Q9 U7 T4\ndirection U7T4 -arccos(-5/7)\ncircle k4 T4\nradius k4 1/500\n"
                    "anglebisector b5 R7 P7 W2\nline l6\nincident l6 W2\nslope l6 1.901959611406959\n"
                    "parabola p7 R R7\npoint W8\nincident W8 p7\ncoordinates P7 0.000359 s1\n"
                    "coordinates U7 3/1000*cos(2.64058210772465) 3/1000*sin(2.64058210772465)\n"
                    "coordinates J 2/875 -1/4000\n",
                    [](const Points& at) { return OnParabola(at, "U", "R5", "Q9", 1e-12); }});
    // A point on a narrow parabola from its sketch, the figure at three sizes: it keeps the sketch's
    // offset from the axis.
    struct NarrowParabola {
        double fx, fy, vx, vy, sx, sy;
    };
    auto narrow_parabola = [&rows](const NarrowParabola& parabola) {
        for (double scale : {1e-3, 1.0, 1e3}) {
            const auto number = ScaledNumber(scale);
            const double fx = parabola.fx * scale, fy = parabola.fy * scale, vx = parabola.vx * scale,
                         vy = parabola.vy * scale;
            const double sx = parabola.sx * scale, sy = parabola.sy * scale;
            rows.push_back(
                {"a point on a narrow parabola from its sketch, the figure at any size",
                 "coordinates R5 " + number(parabola.fx) + " " + number(parabola.fy) + "\ncoordinates Q9 " +
                     number(parabola.vx) + " " + number(parabola.vy) + "\nparabola p2 R5 Q9\npoint U sketch=(" +
                     number(parabola.sx) + "," + number(parabola.sy) + ")\nincident U p2\n",
                 [=](const Points& at) -> std::string {
                     if (std::string off = OnParabola(at, "U", "R5", "Q9", 1e-9 * scale); !off.empty()) return off;
                     const double focal = std::hypot(fx - vx, fy - vy), nx = -(fy - vy) / focal, ny = (fx - vx) / focal;
                     const auto& u = at.at("U");
                     const double offset = (u.first - vx) * nx + (u.second - vy) * ny;
                     const double sketched = (sx - vx) * nx + (sy - vy) * ny;
                     if (std::fabs(offset - sketched) > 1e-9 * scale) return "U left the sketch's offset from the axis";
                     return "";
                 },
                 false});
        }
    };
    narrow_parabola({-1.60642, 1.88438, -1.63038, 1.87401, 4.52543, -1.51016});
    // A free point on a locus, which no closed form gives, and on the line through a given point
    // that a foot and an equal length read: the point stays free along the locus and the line is
    // built through it, whichever free point is declared first. The locus is the circle about the
    // midpoint of W2 and S5 of half k3's radius.
    for (const char* points : {"point W sketch=(-2.7,-0.35)\npoint X sketch=(0.3,-0.7)\n",
                               "point X sketch=(0.3,-0.7)\npoint W sketch=(-2.7,-0.35)\n"}) {
        rows.push_back(
            {"a free point on a locus and on a line through a given point, the points in either order",
             std::string(points) + "value t4 3\ncoordinates S5 -0.564385 -5/2\ncoordinates W2 0.13 0.57\ncircle k3 W2\n"
                                   "radius k3 1.04\nparametric U8 k3 t4\nmidpoint U3 U8 S5\nlocus L5 U3 t4 0 360\n"
                                   "incident L5 X\naltitude Q6 S5 W2 X\ncongruent Q6 W2 S5 W\n",
             [](const Points& at) -> std::string {
                 for (const char* name : {"W", "X", "Q6"})
                     if (!at.count(name)) return std::string(name) + " missing";
                 const auto &w = at.at("W"), &x = at.at("X"), &q = at.at("Q6");
                 const double s5x = -0.564385, s5y = -2.5, w2x = 0.13, w2y = 0.57;
                 if (std::fabs(std::hypot(x.first - (s5x + w2x) / 2, x.second - (s5y + w2y) / 2) - 0.52) > 1e-9)
                     return "X is off the locus";
                 const double dx = x.first - w2x, dy = x.second - w2y;
                 if (std::fabs((q.first - w2x) * dy - (q.second - w2y) * dx) > 1e-9 * std::hypot(dx, dy))
                     return "Q6 is off the line W2X";
                 if (std::fabs((q.first - s5x) * dx + (q.second - s5y) * dy) > 1e-9 * std::hypot(dx, dy))
                     return "S5Q6 is not perpendicular to W2X";
                 if (std::fabs(std::hypot(q.first - w2x, q.second - w2y) - std::hypot(w.first - s5x, w.second - s5y)) >
                     1e-9)
                     return "Q6W2 and S5W differ";
                 return "";
             }});
    }
    // A point on a given segment and a free point at a given distance from a given point, the angle
    // at that point between them given: the point on the segment stays free along it and the other
    // follows, whether the free point is declared first or where it is first used.
    // A segment from a given point outside a conic to its own point of contact, the given point
    // placed before or after: the contact is on the conic and the segment is the tangent there.
    struct ConicCase {
        const char* name;
        const char* conic;
        const char* point;
        double (*on)(double, double);                      // zero on the conic
        double (*tangent)(double, double, double, double); // zero when the tangent at (x, y) passes through (a, b)
    };
    const ConicCase conics[] = {
        {"a tangent segment from a given point to its contact with a parabola",
         "coordinates F 0 1\ncoordinates V 0 0\nparabola c F V\n", "coordinates A 1 -2\n",
         [](double x, double y) { return x * x - 4 * y; },
         [](double x, double y, double a, double b) { return a * x / 2 - b - y; }},
        {"a tangent segment from a given point to its contact with an ellipse",
         "coordinates F1 -2 0\ncoordinates F2 2 0\ncoordinates P 0 1\nellipse c F1 F2 P\n", "coordinates A 3 3\n",
         [](double x, double y) { return x * x / 5 + y * y - 1; },
         [](double x, double y, double a, double b) { return a * x / 5 + b * y - 1; }},
        {"a tangent segment from a given point to its contact with a hyperbola",
         "coordinates G1 -2 0\ncoordinates G2 2 0\ncoordinates Q 1 0\nhyperbola c G1 G2 Q\n", "coordinates A 0 3\n",
         [](double x, double y) { return x * x - y * y / 3 - 1; },
         [](double x, double y, double a, double b) { return a * x - b * y / 3 - 1; }},
    };
    for (const ConicCase& conic : conics) {
        for (const bool point_first : {false, true}) {
            const std::string given(conic.point);
            rows.push_back({conic.name,
                            std::string(conic.conic) + (point_first ? given : "") + "curvetangent c AT T\n" +
                                (point_first ? "" : given),
                            [conic](const Points& at) -> std::string {
                                for (const char* name : {"A", "T"})
                                    if (!at.count(name)) return std::string(name) + " missing";
                                const auto &t = at.at("T"), &a = at.at("A");
                                if (std::fabs(conic.on(t.first, t.second)) > 1e-9) return "T is off the conic";
                                if (std::fabs(conic.tangent(t.first, t.second, a.first, a.second)) > 1e-9)
                                    return "AT is not the tangent at T";
                                return "";
                            }});
        }
    }
    for (const char* order : {"point N\npoint R5\n", ""}) {
        const std::string declared(order);
        rows.push_back(
            {"a point on a segment that an angle at a given point relates to a free point, declared "
             "first or at its use",
             declared + "coordinates W9 -5/4*sqrt(2) 1\ncoordinates P8 1 2\npointonsegment P5 P8W9\n" +
                 (declared.empty() ? "point N\n" : "") + "coordinates N sqrt(2) -1\n" +
                 (declared.empty() ? "point R5\n" : "") + "angle R5 N P5 arccos(-2/3)\ndistance N R5 0.520384\n",
             [](const Points& at) -> std::string {
                 for (const char* name : {"P5", "R5", "N"})
                     if (!at.count(name)) return std::string(name) + " missing";
                 const auto &p = at.at("P5"), &r = at.at("R5"), &n = at.at("N");
                 const double ax = -1.25 * std::sqrt(2.0), ay = 1, bx = 1, by = 2;
                 const double along = ((p.first - ax) * (bx - ax) + (p.second - ay) * (by - ay)) /
                                      ((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
                 if (std::fabs((p.first - ax) * (by - ay) - (p.second - ay) * (bx - ax)) > 1e-9 || along < -1e-9 ||
                     along > 1 + 1e-9)
                     return "P5 is off the segment P8W9";
                 const double rx = r.first - n.first, ry = r.second - n.second;
                 const double px = p.first - n.first, py = p.second - n.second;
                 if (std::fabs(std::hypot(rx, ry) - 0.520384) > 1e-9) return "NR5 is not the distance given";
                 if (std::fabs((rx * px + ry * py) / (std::hypot(rx, ry) * std::hypot(px, py)) + 2.0 / 3.0) > 1e-9)
                     return "the angle at N is not the one given";
                 return "";
             }});
    }
    // The locus of the midpoint of a contact point of an inscribed circle and a point running round
    // another circle, at three sizes: the contact point's root of a difference of squares that
    // cancels is 0 in the figure's unit, and the point asked to lie on the locus lies on it, the
    // circle about the midpoint of the contact point and the running circle's centre.
    for (double scale : {1e-3, 1.0, 1e3}) {
        const auto number = ScaledNumber(scale);
        rows.push_back({"a locus through an inscribed circle's contact point, the figure at any size",
                        "coordinates R7 " + number(0.75 * std::sqrt(7.0)) + " " + number(-0.25) + "\ncoordinates V4 " +
                            number(-0.472) + " " + number(-4.0 / 3.0 * std::sqrt(5.0)) + "\npoint Q9\ndistance R7 Q9 " +
                            number(1.84427) +
                            "\ndirection R7Q9 arccos(-5/9)\nincircle k1 B Q8 R7 Q9 V4\ncircle k2 Q9\n"
                            "distance k1 k2 " +
                            number(0.5) +
                            "\nparametric S4 k2 t5\nmidpoint R6 S4 Q8\nlocus L6 R6 t5 0 6.2831853\npoint T4\n"
                            "incident T4 L6\n",
                        [=](const Points& at) -> std::string {
                            for (const char* name : {"Q8", "Q9", "R6", "S4", "T4"})
                                if (!at.count(name)) return std::string(name) + " missing";
                            const auto &q8 = at.at("Q8"), &q9 = at.at("Q9"), &r6 = at.at("R6"), &s4 = at.at("S4"),
                                       &t4 = at.at("T4");
                            const double mx = (q8.first + q9.first) / 2, my = (q8.second + q9.second) / 2;
                            const double radius = std::hypot(r6.first - mx, r6.second - my);
                            if (std::fabs(2 * radius - std::hypot(s4.first - q9.first, s4.second - q9.second)) >
                                1e-9 * scale)
                                return "R6 is not the midpoint of S4 and Q8";
                            if (std::fabs(std::hypot(t4.first - mx, t4.second - my) - radius) > 1e-9 * scale)
                                return "T4 is off the locus";
                            return "";
                        }});
    }
    // A point on a locus at a given distance from a point: the locus traces the midpoint of R9, a
    // meeting of a turned ellipse with a line, and a point running round k7, so each of its many
    // samples in each rebuild of the search once computed R9 anew. It is the circle about the
    // midpoint of W and R9 of half k7's radius.
    rows.push_back({"a point on a locus of a turned ellipse's meeting at a distance from a point",
                    "anglemode degrees\ncoordinates U 3/4*sqrt(7) 0\ncoordinates R 12/5*cos(arccos(3/4)) "
                    "12/5*sin(arccos(3/4))\ncoordinates W cos(-57.703723) sin(-57.703723)\nellipse e1 U W R\n"
                    "circle k7 W U\nline l10\ncoefficients l10 -0.679351 -0.733813 2.624623\n"
                    "intersection P6 l10 e1\nintersection U5 e1 l10 other=P6\nrotationtransform r11 P6 -75\n"
                    "transformimage g12 r11 e1\npoint R9\nincident R9 g12\nincident R9 l10\nparametric B k7 t13\n"
                    "midpoint S6 B R9\nlocus L14 S6 t13 0 360\npoint T7\nincident T7 L14\ndistance U5 T7 3.29\n",
                    [](const Points& at) -> std::string {
                        for (const char* name : {"U", "W", "R9", "U5", "T7"})
                            if (!at.count(name)) return std::string(name) + " missing";
                        const auto &u = at.at("U"), &w = at.at("W"), &r9 = at.at("R9"), &u5 = at.at("U5"),
                                   &t7 = at.at("T7");
                        const double mx = (w.first + r9.first) / 2, my = (w.second + r9.second) / 2;
                        const double radius = std::hypot(u.first - w.first, u.second - w.second) / 2;
                        if (std::fabs(std::hypot(t7.first - mx, t7.second - my) - radius) > 1e-9)
                            return "T7 is off the locus";
                        if (std::fabs(std::hypot(t7.first - u5.first, t7.second - u5.second) - 3.29) > 1e-9)
                            return "U5T7 is not 3.29";
                        return "";
                    }});
    // A point on a parabola or a graph that a line of location sends past a line across the curve
    // near its vertex: moved across the line, the point is taken back by the solve to the curve's
    // place nearest it, by the vertex again, so the search has to carry it along the curve. The
    // curve is x^2 = 4 f y; the point must lie on it above the line y = f / 2.
    const auto past_the_line = [](const std::string& name, double f) {
        return [name, f](const Points& at) -> std::string {
            if (!at.count(name)) return name + " missing";
            const auto& [x, y] = at.at(name);
            if (std::fabs(x * x - 4 * f * y) > 1e-6 * (1 + x * x)) return name + " is off the curve";
            return y > f / 2 ? "" : name + " is below the line";
        };
    };
    const std::string focus_vertex = "coordinates F 0 2\ncoordinates V 0 0\nparabola p F V\n";
    rows.push_back({"a point on a parabola beyond the bisector of its focus and vertex",
                    focus_vertex + "point S\nincident S p\nperpendicularbisector m F V\ncoordinates A 0 0\n"
                                   "oppositeside S A m\n",
                    past_the_line("S", 2)});
    rows.push_back({"a point on a graph across a bisector from a point by its vertex",
                    "function c x^2/8\npoint S\nincident S c\ncoordinates U 0 0\ncoordinates W 0 2\n"
                    "perpendicularbisector m U W\ncoordinates B 0 0.1\noppositeside S B m\n",
                    past_the_line("S", 2)});
    rows.push_back({"a point on a parabola across its bisector from a free point inside it",
                    "coordinates F 0 3.07\ncoordinates V 0 0\nparabola p F V\npoint S\nincident S p\n"
                    "perpendicularbisector m F V\npoint R\ndistance V R 1.52\ninside R p\noppositeside S R m\n",
                    [past = past_the_line("S", 3.07)](const Points& at) -> std::string {
                        if (!at.count("R")) return "R missing";
                        const auto& [x, y] = at.at("R");
                        if (std::fabs(std::hypot(x, y) - 1.52) > 1e-6) return "R is not at 1.52 from V";
                        if (!(x * x < 4 * 3.07 * y)) return "R is outside the parabola";
                        return past(at);
                    }});
    // A point on a parabola whose focus the search moves (a free point at a given distance from the
    // fixed vertex), on a line through the vertex that parts the curve's two meetings with a given
    // line: the point is carried along the curve as it stands after each move of the focus. Each
    // row gives the distance of the focus and the line a x + b y + c = 0.
    struct MovedFocus {
        const char *distance, *line;
    };
    for (const MovedFocus& row : {MovedFocus{"1", "1 -2 1.5"}, MovedFocus{"2.5", "-0.651465 -0.758679 0.76532639"},
                                  MovedFocus{"1", "1 1 -0.5"}}) {
        rows.push_back({"a point on a parabola of a moved focus across the line from its vertex parting its meetings",
                        std::string("coordinates S 0.559 0.25\npoint R\ndistance S R ") + row.distance +
                            "\nparabola c R S\npoint M\nincident M c\nline l\ncoefficients l " + row.line +
                            "\nintersection N c l\nintersection V l c other=N\noppositeside N V MS\n",
                        [row](const Points& at) -> std::string {
                            double a = 0, b = 0, c = 0;
                            if (std::sscanf(row.line, "%lf %lf %lf", &a, &b, &c) != 3) return "no line";
                            const double distance = std::stod(row.distance);
                            if (const std::string off = At(at, "S", 0.559, 0.25); !off.empty()) return off;
                            if (!at.count("R")) return "R missing";
                            const auto &s = at.at("S"), &r = at.at("R");
                            if (std::fabs(std::hypot(r.first - s.first, r.second - s.second) - distance) > 1e-6)
                                return "R is not at the distance from S";
                            for (const char* name : {"M", "N", "V"})
                                if (const std::string off = OnParabola(at, name, "R", "S", 1e-6); !off.empty())
                                    return off;
                            const double norm = std::hypot(a, b);
                            for (const char* name : {"N", "V"}) {
                                const auto& p = at.at(name);
                                if (std::fabs(a * p.first + b * p.second + c) > 1e-6 * norm)
                                    return std::string(name) + " is off the line";
                            }
                            const auto &m = at.at("M"), &n = at.at("N"), &v = at.at("V");
                            if (std::hypot(n.first - v.first, n.second - v.second) < 1e-6)
                                return "N and V at one place";
                            if (!(Turn(s, m, n) * Turn(s, m, v) < 0)) return "N and V on one side of MS";
                            return "";
                        }});
    }
    // A line of location beside a bisector drawn from a free point: the search meets it by moving
    // the point the line is drawn from. Each row gives the angle (first, vertex, second), the
    // bisector's kind and whether M and Q are asked on one side of it.
    struct Bisected {
        const char *first, *vertex, *second;
        bool external, same;
    };
    for (const Bisected& b : {Bisected{"A", "P", "M", true, false}, Bisected{"A", "P", "M", false, true},
                              Bisected{"P", "A", "M", true, false}, Bisected{"P", "A", "M", false, true}}) {
        const std::string program =
            std::string("coordinates M 2.807 1.875\ncoordinates A -0.53 -2.6\npoint P\nanglebisector b ") + b.first +
            " " + b.vertex + " " + b.second + (b.external ? " external=true" : "") + "\ncoordinates Q -2.5 -0.695\n" +
            (b.same ? "sameside" : "oppositeside") + " M Q b\n";
        rows.push_back({b.external ? "two points across an external bisector drawn from a free point"
                                   : "two points on one side of a bisector drawn from a free point",
                        program, [b](const Points& at) -> std::string {
                            for (const char* name : {"A", "P", "M", "Q"})
                                if (!at.count(name)) return std::string(name) + " missing";
                            const auto &f = at.at(b.first), &v = at.at(b.vertex), &g = at.at(b.second);
                            const double lf = std::hypot(f.first - v.first, f.second - v.second);
                            const double lg = std::hypot(g.first - v.first, g.second - v.second);
                            if (lf < 1e-6 || lg < 1e-6) return "the angle has an arm of no length";
                            const double sign = b.external ? -1.0 : 1.0;
                            const double dx = (f.first - v.first) / lf + sign * (g.first - v.first) / lg;
                            const double dy = (f.second - v.second) / lf + sign * (g.second - v.second) / lg;
                            auto side = [&](const std::pair<double, double>& p) {
                                return dx * (p.second - v.second) - dy * (p.first - v.first);
                            };
                            const double m = side(at.at("M")), q = side(at.at("Q"));
                            if (m == 0.0 || q == 0.0) return "a point on the bisector";
                            return (m * q > 0) == b.same ? "" : "M and Q on the wrong sides of the bisector";
                        }});
    }
    // The same bisector and parabola in a larger figure, where a fresh placement builds the rest
    // only on the right branches of the points it fixes by two distances: the search must try
    // many placements, each solved, and take the first that meets every line.
    rows.push_back({"a point on a parabola across its bisector, the rest of the figure built on some branches",
                    "coordinates U9 2.59431 -1.05802\nvalue s1 7/3\ncoordinates Q5 s1 2\n"
                    "perpendicularbisector m2 U9 Q5\nparabola p3 U9 Q5\npoint S4\nincident S4 p3\n"
                    "value s4 arccos(-5/6)\npoint R5\nangle R5 Q5 S4 s4\ndistance Q5 R5 1.52\nacute Q5 U9 R5\n"
                    "circle k5 Q5\nradius k5 2.17\nvalue s6 7/5\npoint V4\nincident k5 V4\ndistance U9 V4 s6\n"
                    "value s7 1.13065\ncoordinates P4 s7 -5/2\ncircle k8 P4\ndistance m2 k8 5/2\n"
                    "oppositeside S4 R5 m2\npoint T3\ndistance P4 T3 8/3\ndistance T3 V4 0.32403\ninside P4 p3\n"
                    "line l9\ncoefficients l9 -0.299103 0.954221 0.83253344\nintersection V7 l9 p3\n"
                    "intersection Q9 p3 l9 other=V7\ncircle k10 Q5 U9\nparametric N k5 t11\nmidpoint U3 N T3\n"
                    "locus L12 U3 t11 0 6.2831853\npoint J\nincident L12 J\ncircle k13 V4\n"
                    "distance k8 k13 2/3*sqrt(5)\ninside R5 p3\npoint U5\ncongruent R5 Q9 U9 U5\n"
                    "direction U9U5 1/4\npoint W2\nangle T3 Q9 W2 arccos(-4/9)\ndistance Q9 W2 1.27546\n"
                    "point R2\ndistance W2 R2 7.24993\ndistance R2 V7 9/2\n",
                    [](const Points& at) -> std::string {
                        for (const char* name : {"U9", "Q5", "S4", "R5"})
                            if (!at.count(name)) return std::string(name) + " missing";
                        const auto &u = at.at("U9"), &q = at.at("Q5"), &r = at.at("R5");
                        if (std::fabs(std::hypot(r.first - q.first, r.second - q.second) - 1.52) > 1e-6)
                            return "R5 is not at 1.52 from Q5";
                        // The bisector of U9 and Q5 parts the points by the side of their midpoint.
                        auto side = [&](const char* name) {
                            const auto& p = at.at(name);
                            return (p.first - 0.5 * (u.first + q.first)) * (q.first - u.first) +
                                   (p.second - 0.5 * (u.second + q.second)) * (q.second - u.second);
                        };
                        return side("S4") * side("R5") < 0 ? "" : "S4 and R5 on one side of m2";
                    }});
    // A point kept on the other side of a segment from another: where the pass whose fit met every
    // line is taken back and its placement solves to another figure, the other solutions and the
    // other starts are searched as they are where no pass met every line.
    rows.push_back(
        {"a point on the other side of a segment, the pass that met it taken back",
         "point R9\npoint P7\ndistance R9 P7 1/4*sqrt(7)\nslope P7R9 0.63\nvalue s1 1\npoint U8\n"
         "angle P7R9 P7U8 pi/2 quadrant=0\ndistance P7 U8 s1\npoint P3\nsegment U8 P3\ndistance P3U8 3/2\n"
         "direction U8P3 15/8\nvalue s2 5/3*sqrt(7)\npoint R3\ndistance U8 R3 s2\npoint W3\n"
         "angle R9W3 P7R9 2.737022023351498 quadrant=1\ndistance R9 W3 5/2\npointonsegment W7 P3R3\n"
         "oppositeside R3 U8 P3P7\nmedian W P7 P3 W3\npoint U2\ndistance U8 U2 2\nslope U2U8 -0.689\n"
         "median P2 R9 W3 R3\npoint D\nangle D P3 W7 3/4\ndistance P3 D 5/2\npoint W5\n"
         "distance W3 W5 1.287439232499848\ndistance W5 U8 2*sqrt(2)\nline l3\n"
         "coefficients l3 -2/3*sqrt(3) 1 0.09937323774128387\nmedian S2 W5 P3 R3\ncoordinates R9 0.345496 2\n",
         [](const Points& at) -> std::string {
             for (const char* name : {"R9", "P7", "U8", "P3", "R3", "W3", "W7"})
                 if (!at.count(name)) return std::string(name) + " missing";
             auto length = [&](const char* a, const char* b) {
                 return std::hypot(at.at(b).first - at.at(a).first, at.at(b).second - at.at(a).second);
             };
             const struct {
                 const char *a, *b;
                 double length;
             } given[] = {{"R9", "P7", std::sqrt(7.0) / 4},
                          {"P7", "U8", 1.0},
                          {"P3", "U8", 1.5},
                          {"U8", "R3", 5 * std::sqrt(7.0) / 3},
                          {"R9", "W3", 2.5}};
             for (const auto& g : given)
                 if (std::fabs(length(g.a, g.b) - g.length) > 1e-6)
                     return std::string(g.a) + g.b + " is not its length";
             const auto &p3 = at.at("P3"), &p7 = at.at("P7");
             if (!(Turn(p3, p7, at.at("R3")) * Turn(p3, p7, at.at("U8")) < 0)) return "R3 and U8 on one side of P3P7";
             if (std::fabs(length("P3", "W7") + length("W7", "R3") - length("P3", "R3")) > 1e-6)
                 return "W7 is off P3R3";
             return "";
         }});
    // A perpendicular bisector held by a point: two free points at one place meet the bisector's
    // equations too, and the fit, rebuilding the figure at each step, may solve to them; the figure
    // keeps its two points apart. A point declared before the bisector and placed on it chooses
    // between two lines through it: the rebuild takes the one its start had.
    {
        auto bisector = [](std::function<std::string(const Points&, const std::vector<double>&)> held) {
            return [held](const Points& at) -> std::string {
                for (const char* name : {"K", "A", "B"})
                    if (!at.count(name)) return std::string(name) + " missing";
                if (!at.lines.count("l2")) return "l2 missing";
                const auto &a = at.at("A"), &b = at.at("B");
                const std::vector<double>& l = at.lines.at("l2");
                const double norm = std::hypot(l[0], l[1]), ab = std::hypot(b.first - a.first, b.second - a.second);
                if (!(ab > 1e-6)) return "A and B at one place";
                if (!(norm > 0)) return "l2 has no direction";
                const double mid = l[0] * 0.5 * (a.first + b.first) + l[1] * 0.5 * (a.second + b.second) + l[2];
                if (std::fabs(mid) > 1e-6 * norm) return "l2 misses the midpoint of AB";
                if (std::fabs(l[0] * (b.second - a.second) - l[1] * (b.first - a.first)) > 1e-6 * norm * ab)
                    return "l2 is not perpendicular to AB";
                return held(at, l);
            };
        };
        rows.push_back({"a perpendicular bisector at a distance from a fixed point",
                        "coordinates K 0 0\nperpendicularbisector l2 A B\ndistance K l2 2\n",
                        bisector([](const Points& at, const std::vector<double>& l) -> std::string {
                            const double norm = std::hypot(l[0], l[1]);
                            const auto& k = at.at("K");
                            if (std::fabs(std::fabs(l[0] * k.first + l[1] * k.second + l[2]) - 2 * norm) > 1e-6 * norm)
                                return "K is not 2 from l2";
                            return "";
                        })});
        rows.push_back({"a point declared before the perpendicular bisector it is placed on",
                        "point K\nperpendicularbisector l2 A B\nparametric K l2 0.5\ncoordinates Z 1 2\n",
                        bisector([](const Points& at, const std::vector<double>& l) -> std::string {
                            const double norm = std::hypot(l[0], l[1]);
                            const auto& k = at.at("K");
                            if (std::fabs(l[0] * k.first + l[1] * k.second + l[2]) > 1e-6 * norm) return "K is off l2";
                            // The foot of the origin on l2; K is half a unit from it along the line.
                            const double fx = -l[0] * l[2] / (norm * norm), fy = -l[1] * l[2] / (norm * norm);
                            if (std::fabs(std::hypot(k.first - fx, k.second - fy) - 0.5) > 1e-6)
                                return "K is not half a unit from the foot of the origin";
                            return "";
                        })});
    }
    // A circle touching a free triangle's sides that other lines fix: the plan draws the circle
    // first and the corners by tangents to it, and a corner sketched beside the circle gives the
    // tangents of another of the four circles touching them. The figure has the circle the word
    // names, wherever the fixed parts are.
    {
        static const struct {
            const char *what, *word, *lines;
        } tritangents[] = {
            {"an incircle given by its equation beside a fixed point", "incircle",
             "equation c \"x^2+y^2=4\"\ncoordinates Z 1 2\n"},
            {"an incircle given by its equation away from the origin", "incircle",
             "equation c \"(x-1)^2+(y-1)^2=4\"\n"},
            {"an incircle given by its centre and contact", "incircle", "coordinates I 10 1\ncoordinates T 10 3\n"},
            {"an incircle given by its centre and a corner", "incircle", "coordinates I 10 1\ncoordinates A 10 6\n"},
            {"an excircle given by its centre and contact", "excircle", "coordinates I 10 1\ncoordinates T 10 3\n"},
            {"an excircle given by its centre and a contact on its left", "excircle",
             "coordinates I 10 1\ncoordinates T 12 1\n"},
            {"an excircle given by its centre and a corner", "excircle", "coordinates I 10 1\ncoordinates A 10 6\n"},
        };
        for (const auto& t : tritangents) {
            const bool inner = std::string(t.word) == "incircle";
            rows.push_back(
                {t.what, std::string(t.word) + " c I T A B C\n" + t.lines, [inner](const Points& at) -> std::string {
                     for (const char* name : {"A", "B", "C", "I", "T"})
                         if (!at.count(name)) return std::string(name) + " missing";
                     const auto &a = at.at("A"), &b = at.at("B"), &c = at.at("C"), &i = at.at("I");
                     const double la = std::hypot(c.first - b.first, c.second - b.second),
                                  lb = std::hypot(a.first - c.first, a.second - c.second),
                                  lc = std::hypot(b.first - a.first, b.second - a.second);
                     if (!(std::fabs(Turn(a, b, c)) > 1e-6 * (la + lb + lc) * (la + lb + lc)))
                         return "the triangle is flat";
                     // The incentre weighs the corners by their opposite sides; the
                     // excentre beyond BC takes A's weight negative.
                     const double wa = inner ? la : -la, sum = wa + lb + lc;
                     const double x = (wa * a.first + lb * b.first + lc * c.first) / sum,
                                  y = (wa * a.second + lb * b.second + lc * c.second) / sum;
                     const double size = la + lb + lc;
                     if (std::hypot(x - i.first, y - i.second) > 1e-6 * size)
                         return inner ? "I is not the incentre" : "I is not the excentre beyond BC";
                     const auto& t = at.at("T");
                     if (std::fabs(Turn(b, c, t)) > 1e-6 * size * size) return "T is off BC";
                     const double bt =
                         (t.first - b.first) * (c.first - b.first) + (t.second - b.second) * (c.second - b.second);
                     const double it =
                         (i.first - t.first) * (c.first - b.first) + (i.second - t.second) * (c.second - b.second);
                     if (!(bt > 0 && bt < la * la)) return "T is not between B and C";
                     if (std::fabs(it) > 1e-6 * size * la) return "IT is not perpendicular to BC";
                     return "";
                 }});
        }
    }
    // A circle touching a free triangle's sides that other lines fix, with a side given many
    // times the circle's size: the corners are sketched about the circle in the shape the side's
    // length asks, where the triangle sketched about the contact has a side of some two radii.
    // The figure has the circle the word names, at its radius, and the side its length.
    {
        static const struct {
            const char *what, *word, *lines;
            double radius, side;
        } shaped[] = {
            {"an excircle of given radius about a given centre, its side BC six radii long", "excircle",
             "radius c 1/2\ncoordinates I 0 0\ndistance B C 3\n", 0.5, 3},
            {"an excircle given by its centre and contact, its side BC twenty radii long", "excircle",
             "coordinates I 0 0\ncoordinates T 0 -1/2\ndistance B C 10\n", 0.5, 10},
            {"an excircle given by its equation, its side BC ten radii long", "excircle",
             "equation c \"x^2+y^2=1/4\"\ndistance B C 5\n", 0.5, 5},
        };
        for (const auto& t : shaped) {
            const bool inner = std::string(t.word) == "incircle";
            const double radius = t.radius, side = t.side;
            rows.push_back({t.what, std::string(t.word) + " c I T A B C\n" + t.lines,
                            [inner, radius, side](const Points& at) -> std::string {
                                for (const char* name : {"A", "B", "C", "I", "T"})
                                    if (!at.count(name)) return std::string(name) + " missing";
                                const auto &a = at.at("A"), &b = at.at("B"), &c = at.at("C"), &i = at.at("I"),
                                           &touch = at.at("T");
                                const double la = std::hypot(c.first - b.first, c.second - b.second),
                                             lb = std::hypot(a.first - c.first, a.second - c.second),
                                             lc = std::hypot(b.first - a.first, b.second - a.second);
                                if (std::fabs(la - side) > 1e-6 * side) return "BC is not of its length";
                                const double wa = inner ? la : -la, sum = wa + lb + lc, size = la + lb + lc;
                                if (!(std::fabs(sum) > 1e-6 * size)) return "the triangle is flat";
                                const double x = (wa * a.first + lb * b.first + lc * c.first) / sum,
                                             y = (wa * a.second + lb * b.second + lc * c.second) / sum;
                                if (std::hypot(x - i.first, y - i.second) > 1e-6 * size)
                                    return inner ? "I is not the incentre" : "I is not the excentre beyond BC";
                                // The centre at the radius from BC, its foot the contact between B and C.
                                if (std::fabs(std::fabs(Turn(b, c, i)) - radius * la) > 1e-6 * size * la)
                                    return "the circle is not of its radius";
                                const double bt = (touch.first - b.first) * (c.first - b.first) +
                                                  (touch.second - b.second) * (c.second - b.second);
                                if (std::fabs(Turn(b, c, touch)) > 1e-6 * size * la || !(bt > 0 && bt < la * la))
                                    return "T is not on BC between B and C";
                                return "";
                            }});
        }
    }
    // A triangle about a circle that other lines fix, with two lines asked of the triangle (two
    // sides, a side and the angle at A, a side and a right angle at A): the circle and the two
    // lines leave the triangle free only to turn about the circle, or fix it where the contact is
    // given. Each is the 3-4-5 triangle, whose incircle has radius 1 and whose excircle beyond BC
    // has radius 6. The figure has the circle the word names, at its radius, and what the lines ask.
    {
        static const struct {
            const char *what, *word, *lines;
            double radius;
            std::vector<std::tuple<char, char, double>> lengths;
            bool right_at_a;
        } asked[] = {
            {"an excircle of given radius about a given centre, two of its sides given",
             "excircle",
             "radius c 6\ncoordinates I 0 0\ndistance B C 5\ndistance C A 4\n",
             6,
             {{'B', 'C', 5}, {'C', 'A', 4}},
             false},
            {"an incircle given by its equation, the two sides at A given",
             "incircle",
             "equation c \"x^2+y^2=1\"\ndistance A B 3\ndistance C A 4\n",
             1,
             {{'A', 'B', 3}, {'C', 'A', 4}},
             false},
            {"an excircle of given radius, a side and the angle at A given",
             "excircle",
             "radius c 6\ndistance B C 5\nangle B A C pi/2\n",
             6,
             {{'B', 'C', 5}},
             true},
            {"an incircle given by its centre and contact, a side and a right angle at A given",
             "incircle",
             "coordinates I 0 0\ncoordinates T 0 -1\ndistance B C 5\nperpendicular AB AC\n",
             1,
             {{'B', 'C', 5}},
             true},
            {"an incircle given by its centre and contact, a side and the angle at A given",
             "incircle",
             "coordinates I 0 0\ncoordinates T 0 -1\ndistance B C 5\nangle B A C pi/2\n",
             1,
             {{'B', 'C', 5}},
             true},
        };
        for (const auto& t : asked) {
            const bool inner = std::string(t.word) == "incircle";
            rows.push_back(
                {t.what, std::string(t.word) + " c I T A B C\n" + t.lines,
                 [inner, radius = t.radius, lengths = t.lengths,
                  right = t.right_at_a](const Points& at) -> std::string {
                     for (const char* name : {"A", "B", "C", "I", "T"})
                         if (!at.count(name)) return std::string(name) + " missing";
                     const auto &a = at.at("A"), &b = at.at("B"), &c = at.at("C"), &i = at.at("I");
                     const double la = std::hypot(c.first - b.first, c.second - b.second),
                                  lb = std::hypot(a.first - c.first, a.second - c.second),
                                  lc = std::hypot(b.first - a.first, b.second - a.second);
                     const double wa = inner ? la : -la, sum = wa + lb + lc, size = la + lb + lc;
                     if (!(std::fabs(sum) > 1e-6 * size)) return "the triangle is flat";
                     const double x = (wa * a.first + lb * b.first + lc * c.first) / sum,
                                  y = (wa * a.second + lb * b.second + lc * c.second) / sum;
                     if (std::hypot(x - i.first, y - i.second) > 1e-6 * size)
                         return inner ? "I is not the incentre" : "I is not the excentre beyond BC";
                     if (std::fabs(std::fabs(Turn(b, c, i)) - radius * la) > 1e-6 * size * la)
                         return "the circle is not of its radius";
                     for (auto const& [p, q, length] : lengths) {
                         const auto &u = at.at(std::string(1, p)), &v = at.at(std::string(1, q));
                         if (std::fabs(std::hypot(v.first - u.first, v.second - u.second) - length) > 1e-6 * size)
                             return std::string(1, p) + q + " is not of its length";
                     }
                     const double dot =
                         (b.first - a.first) * (c.first - a.first) + (b.second - a.second) * (c.second - a.second);
                     if (right && std::fabs(dot) > 1e-6 * size * size) return "the angle at A is not right";
                     return "";
                 }});
        }
    }
    // A triangle about a circle with one line asked of it, the triangle keeping one freedom: the
    // circle fixed by its centre and its contact with BC, a wide angle asked at a corner (beside
    // the excircle, at B or C, the other corner on BC then stands within a short way of the
    // contact); or its centre and the corner A fixed, the angle at A or the side BC asked (the
    // 3-4-5 triangle with its right angle at A), which the plan does not construct. The engine
    // reads an angle in the sense of turn the corners had when it was made, and a solve that left
    // them turned the other way must not give the triangle sketched about the circle that sense:
    // from it the plan draws the other side's tangent on the far side of the circle. The figure
    // has the circle the word names, of its radius where the lines fix it, touching BC at the
    // contact between B and C, and what the line asks.
    {
        static const struct {
            const char *what, *word, *lines;
            double radius; // 0 where the lines leave it free
            char vertex;   // 0 where no angle is asked
            double angle, side;
        } one_asked[] = {
            {"an incircle given by its centre and contact, a wide angle at A given", "incircle",
             "coordinates I 2 1\ncoordinates T 5 5\nangle B A C 5*pi/6\n", 5, 'A', 5 * M_PI / 6, 0},
            {"an incircle given by its centre and a contact above it, a wide angle at A given", "incircle",
             "coordinates I 1 1\ncoordinates T 1 3\nangle B A C 5*pi/6\n", 2, 'A', 5 * M_PI / 6, 0},
            {"an incircle given by its centre and contact, a wide angle at B given", "incircle",
             "coordinates I 2 1\ncoordinates T 5 5\nangle A B C 5*pi/6\n", 5, 'B', 5 * M_PI / 6, 0},
            {"an excircle given by its centre and contact, a wide angle at A given", "excircle",
             "coordinates I 2 1\ncoordinates T 5 5\nangle B A C 5*pi/6\n", 5, 'A', 5 * M_PI / 6, 0},
            {"an excircle given by its centre and a contact below it, a wide angle at A given", "excircle",
             "coordinates I 0 0\ncoordinates T 0 -1\nangle B A C 5*pi/6\n", 1, 'A', 5 * M_PI / 6, 0},
            {"an incircle given by its centre and a corner, the angle at that corner given", "incircle",
             "coordinates I 1 1\ncoordinates A 0 0\nangle B A C pi/2\n", 1, 'A', M_PI / 2, 0},
            {"an incircle given by its centre and a corner, the side across given", "incircle",
             "coordinates I 1 1\ncoordinates A 0 0\ndistance B C 5\n", 0, 0, 0, 5},
            {"an excircle given by its centre and a corner, the angle at that corner given", "excircle",
             "coordinates I 6 6\ncoordinates A 0 0\nangle B A C pi/2\n", 6, 'A', M_PI / 2, 0},
            {"an excircle given by its centre and a corner, the side it touches given", "excircle",
             "coordinates I 6 6\ncoordinates A 0 0\ndistance B C 5\n", 0, 0, 0, 5},
            {"an excircle given by its centre and contact, a wide angle at C given", "excircle",
             "coordinates I 2 1\ncoordinates T 5 5\nangle A C B 9*pi/10\n", 5, 'C', 9 * M_PI / 10, 0},
            {"an excircle given by its centre and contact, a wide angle at B given", "excircle",
             "coordinates I 2 1\ncoordinates T 5 5\nangle A B C 5*pi/6\n", 5, 'B', 5 * M_PI / 6, 0},
            {"an excircle given by its centre and a contact on its right, a wider angle at B given", "excircle",
             "coordinates I 10 1\ncoordinates T 12 1\nangle A B C 11*pi/12\n", 2, 'B', 11 * M_PI / 12, 0},
        };
        for (const auto& t : one_asked) {
            const bool inner = std::string(t.word) == "incircle";
            rows.push_back({t.what, std::string(t.word) + " c I T A B C\n" + t.lines,
                            [inner, radius = t.radius, vertex = t.vertex, angle = t.angle,
                             side = t.side](const Points& at) -> std::string {
                                for (const char* name : {"A", "B", "C", "I", "T"})
                                    if (!at.count(name)) return std::string(name) + " missing";
                                const auto &a = at.at("A"), &b = at.at("B"), &c = at.at("C"), &i = at.at("I"),
                                           &touch = at.at("T");
                                const double la = std::hypot(c.first - b.first, c.second - b.second),
                                             lb = std::hypot(a.first - c.first, a.second - c.second),
                                             lc = std::hypot(b.first - a.first, b.second - a.second);
                                const double wa = inner ? la : -la, sum = wa + lb + lc, size = la + lb + lc;
                                if (!(std::fabs(sum) > 1e-6 * size)) return "the triangle is flat";
                                const double x = (wa * a.first + lb * b.first + lc * c.first) / sum,
                                             y = (wa * a.second + lb * b.second + lc * c.second) / sum;
                                if (std::hypot(x - i.first, y - i.second) > 1e-6 * size)
                                    return inner ? "I is not the incentre" : "I is not the excentre beyond BC";
                                if (radius > 0 && std::fabs(std::fabs(Turn(b, c, i)) - radius * la) > 1e-6 * size * la)
                                    return "the circle is not of its radius";
                                if (side > 0 && std::fabs(la - side) > 1e-6 * side) return "BC is not of its length";
                                const double bt = (touch.first - b.first) * (c.first - b.first) +
                                                  (touch.second - b.second) * (c.second - b.second);
                                if (std::fabs(Turn(b, c, touch)) > 1e-6 * size * la || !(bt > 0 && bt < la * la))
                                    return "T is not on BC between B and C";
                                if (vertex == 0) return "";
                                const auto& v = at.at(std::string(1, vertex));
                                const auto& p = vertex == 'A' ? b : a;
                                const auto& q = vertex == 'C' ? b : c;
                                const double ux = p.first - v.first, uy = p.second - v.second, wx = q.first - v.first,
                                             wy = q.second - v.second;
                                const double arms = std::atan2(std::fabs(ux * wy - uy * wx), ux * wx + uy * wy);
                                if (std::fabs(arms - angle) > 1e-6)
                                    return std::string("the angle at ") + vertex + " is not asked";
                                return "";
                            }});
        }
    }
    // A point on a line at a distance from a circle and at a distance from its centre that agree:
    // the distance from the circle is the one from the centre less the radius, whichever comes
    // first and whatever the line's direction.
    {
        const double h = 3 / std::sqrt(2.0);
        const std::vector<std::tuple<const char*, const char*, std::vector<std::pair<double, double>>>> lines = {
            {"0 1 0", "distance X c 1\ndistance X O 3\n", {{3, 0}, {-3, 0}}},
            {"0 1 0", "distance X O 3\ndistance X c 1\n", {{3, 0}, {-3, 0}}},
            {"1 -1 0", "distance X O 3\ndistance X c 1\n", {{h, h}, {-h, -h}}},
        };
        for (auto const& [coefficients, distances, places] : lines)
            rows.push_back({"a point on a line at agreeing distances from a circle and its centre",
                            std::string("coordinates O 0 0\ncircle c O\nradius c 2\nline m\ncoefficients m ") +
                                coefficients + "\npoint X\nincident X m\n" + distances,
                            [places](const Points& at) { return AtOneOf(at, "X", places); }});
    }
    // A polygon inscribed in a circle about the end of a level segment, at three sizes: the fit
    // weighs a point's distance from the figure in the figure's unit, so that a large copy is
    // placed as the copy at unit size is, and met.
    // A free variable that one line reads alone, where the other lines fix its quantity: the
    // line says only what the variable is, and the point stands where the rest puts it.
    {
        struct Curve {
            const char* what;
            std::string lines;
            std::function<double(double, double)> gap; // zero on the curve
        };
        const std::vector<Curve> curves = {
            {"a circle", "coordinates O 0 0\ncircle c O\nradius c 2\n",
             [](double x, double y) { return std::hypot(x, y) - 2; }},
            {"an ellipse", "coordinates F1 -4 0\ncoordinates F2 4 0\ncoordinates Q 0 3\nellipse c F1 F2 Q\n",
             [](double x, double y) { return x * x / 25 + y * y / 9 - 1; }},
            {"a graph", "function c x^2/4\n", [](double x, double y) { return y - x * x / 4; }},
            {"a polar curve", "polarfunction c 3\n", [](double x, double y) { return std::hypot(x, y) - 3; }},
            {"a locus",
             "coordinates O 0 0\ncircle k O\nradius k 3\nparametric A k t\ncoordinates Z 4 0\nmidpoint M A Z\n"
             "locus c M t\n",
             [](double x, double y) { return std::hypot(x - 2, y) - 1.5; }},
        };
        for (const Curve& curve : curves)
            for (bool coordinates_first : {false, true}) {
                const std::string on = "incident P c\n", at = "coordinates P 1 y\n";
                rows.push_back({curve.what, curve.lines + "point P\n" + (coordinates_first ? at + on : on + at),
                                [gap = curve.gap](const Points& points) -> std::string {
                                    if (!points.count("P")) return "P missing";
                                    const auto& p = points.at("P");
                                    if (std::fabs(p.first - 1) > 1e-9) return "P is not at x = 1";
                                    if (std::fabs(gap(p.first, p.second)) > 1e-8) return "P is off the curve";
                                    return "";
                                }});
            }
    }
    // A free circle, of a given radius or none, meeting a curve that its sketch may miss (a small
    // curve, one reflected away from where the circle is sketched): the free points move until
    // the circle crosses the curve, and the meeting is found on both.
    {
        struct Met {
            const char* what;
            std::string lines;
            std::function<double(double, double)> gap; // zero on the curve
        };
        // Each curve is reflected in x = 3: a point of the image mirrors back onto the source.
        const std::string mirror = "line m\ncoefficients m 1 0 -3\nreflectiontransform q m\n";
        const std::vector<Met> curves = {
            {"a reflected polar curve", "polarfunction r \"1 + cos(theta)/2\"\n" + mirror + "transformcurve c q r\n",
             [](double x, double y) { return std::hypot(6 - x, y) - (1 + std::cos(std::atan2(y, 6 - x)) / 2); }},
            {"a reflected parabola",
             "coordinates F 0 1\ncoordinates V 0 0\nparabola p F V\n" + mirror + "transformimage c q p\n",
             [](double x, double y) { return ((6 - x) * (6 - x) - 4 * y) / 4; }},
            {"a small parametric curve", "parametriccurve c cos(t)+1 sin(2*t) 0 6.2831853\n",
             [](double x, double y) { return y * y - 4 * (1 - (x - 1) * (x - 1)) * (x - 1) * (x - 1); }},
        };
        for (const Met& curve : curves)
            for (const char* radius : {"radius k 1/2\n", ""})
                rows.push_back({curve.what, curve.lines + "circle k C D\n" + radius + "intersection X c k\n",
                                [gap = curve.gap](const Points& points) -> std::string {
                                    for (const char* name : {"X", "C", "D"})
                                        if (!points.count(name)) return std::string(name) + " missing";
                                    const auto &x = points.at("X"), &c = points.at("C"), &d = points.at("D");
                                    const double r = std::hypot(d.first - c.first, d.second - c.second);
                                    if (std::fabs(std::hypot(x.first - c.first, x.second - c.second) - r) > 1e-8)
                                        return "X is off the circle";
                                    if (std::fabs(gap(x.first, x.second)) > 1e-8) return "X is off the curve";
                                    return "";
                                }});
    }
    {
        auto at = [](const Points& points, const char* name, double x, double y) -> std::string {
            if (!points.count(name)) return std::string(name) + " missing";
            const auto& p = points.at(name);
            return std::hypot(p.first - x, p.second - y) <= 1e-9 ? "" : std::string(name) + " is misplaced";
        };
        rows.push_back({"a distance of two given points read as a free variable",
                        "coordinates A 0 0\ncoordinates B 3 4\ndistance A B d\nmeasure d\n",
                        [at](const Points& points) { return at(points, "B", 3, 4); }});
        rows.push_back({"the radius of a circumcircle of given points read as a free variable",
                        "coordinates A 0 0\ncoordinates B 4 0\ncoordinates C 0 3\ncircumcircle k O A B C\n"
                        "radius k r\nmeasure r\n",
                        [at](const Points& points) { return at(points, "O", 2, 1.5); }});
        for (const char* mode : {"", "anglemode degrees\n"})
            rows.push_back(
                {"an angle at a point the other lines place, read as a free variable",
                 std::string(mode) + "coordinates A 0 0\ncoordinates B 2 0\nline m\ncoefficients m 1 0 -1\npoint C\n"
                                     "incident C m\ndistance A C 2\nangle B A C a\nmeasure a\n",
                 [](const Points& points) -> std::string {
                     if (!points.count("C")) return "C missing";
                     const auto& c = points.at("C");
                     return std::fabs(c.first - 1) <= 1e-9 && std::fabs(std::hypot(c.first, c.second) - 2) <= 1e-9
                                ? ""
                                : "C is not on m at 2 from A";
                 }});
        rows.push_back({"a point given by two free coordinates where a line meets a circle",
                        "coordinates O 0 0\ncircle c O\nradius c 2\nline m\ncoefficients m 1 -1 0\npoint P\n"
                        "incident P c\nincident P m\ncoordinates P x y\nmeasure x+y\n",
                        [](const Points& points) -> std::string {
                            if (!points.count("P")) return "P missing";
                            const auto& p = points.at("P");
                            return std::fabs(p.first - p.second) <= 1e-9 &&
                                           std::fabs(std::hypot(p.first, p.second) - 2) <= 1e-9
                                       ? ""
                                       : "P is not where the line meets the circle";
                        }});
        // A coordinate given of a point the other lines build from a free point, its other
        // coordinate a free variable: the free point moves to meet it.
        const double root3 = std::sqrt(3.0);
        const std::vector<std::tuple<const char*, std::string, const char*, std::vector<std::pair<double, double>>>>
            built = {
                {"the midpoint of a point on a circle",
                 "coordinates A 0 0\npoint B\ndistance A B 2\nmidpoint M A B\n"
                 "coordinates M 0.5 yy\n",
                 "M",
                 {{0.5, root3 / 2}, {0.5, -root3 / 2}}},
                {"the midpoint of a point on a circle, the coordinate given first",
                 "coordinates A 0 0\npoint B\nmidpoint M A B\ncoordinates M 0.5 yy\ndistance A B 2\n",
                 "M",
                 {{0.5, root3 / 2}, {0.5, -root3 / 2}}},
                {"the mirror of a point on a ray",
                 "coordinates A 0 0\ncoordinates C 4 0\npoint B\nangle C A B pi/3\ndistance A B d\n"
                 "reflectiontransform r AC\ntransformimage K r B\ncoordinates K xx -1\n",
                 "K",
                 {{1 / root3, -1}}},
                {"a point on a circle turned a quarter",
                 "coordinates A 0 0\npoint T\ndistance A T 1\nrotationtransform r A pi/2\ntransformimage K r T\n"
                 "coordinates K 0.6 yy\n",
                 "K",
                 {{0.6, 0.8}, {0.6, -0.8}}},
            };
        for (auto const& [what, program, point, places] : built)
            rows.push_back({what, program, [point, places](const Points& at) { return AtOneOf(at, point, places); }});
        // A slope, a direction or an angle of lines the other lines fix, read as a free variable:
        // the lines stand where the rest puts them, in radians and in degrees.
        auto along = [](const Points& points, const char* name, double a, double b, double c) -> std::string {
            if (!points.lines.count(name)) return std::string(name) + " missing";
            const std::vector<double>& l = points.lines.at(name);
            const double n = std::hypot(l[0], l[1]), m = std::hypot(a, b);
            if (!(n > 0)) return std::string(name) + " has no direction";
            const double cross = (l[0] * b - l[1] * a) / (n * m), sense = l[0] * a + l[1] * b < 0 ? -1.0 : 1.0;
            return std::fabs(cross) <= 1e-9 && std::fabs(l[2] / n - sense * c / m) <= 1e-9
                       ? ""
                       : std::string(name) + " is misplaced";
        };
        const std::string given = "coordinates A 0 0\ncoordinates B 3 4\n";
        const std::vector<std::tuple<const char*, std::string, std::function<std::string(const Points&)>>> readings = {
            {"the slope of a line through two given points", given + "line l\nincident A l\nincident B l\nslope l k\n",
             [along](const Points& points) { return along(points, "l", 4, -3, 0); }},
            {"the direction of a given segment", given + "segment AB\ndirection AB th\nmeasure th\n",
             [at](const Points& points) { return at(points, "B", 3, 4); }},
            {"the direction of a tangent at a given point of a circle",
             "coordinates O 0 0\ncircle c O\nradius c 2\ncoordinates P 0 2\nline t\nincident P t\ntangent t c\n"
             "direction t th\nmeasure th\n",
             [along](const Points& points) { return along(points, "t", 0, 1, -2); }},
            {"the slope of a line through two given points of an ellipse",
             "coordinates F 4 0\ncoordinates G -4 0\ncoordinates V 5 0\nellipse e F G V\nparametric P e pi/2\n"
             "parametric Q e 0\nline l\nincident P l\nincident Q l\nslope l k\nmeasure k\n",
             [along](const Points& points) -> std::string {
                 // The curve's parameter may run either way round: the line joins P and Q wherever
                 // they stand.
                 if (!points.count("P") || !points.count("Q")) return "P or Q missing";
                 const auto &p = points.at("P"), &q = points.at("Q");
                 const double a = q.second - p.second, b = p.first - q.first;
                 return along(points, "l", a, b, -(a * p.first + b * p.second));
             }},
            {"the direction of a perpendicular through a given point",
             given + "coordinates C 1 0\nline n\nincident C n\nperpendicular n AB\ndirection n th\nmeasure th\n",
             [along](const Points& points) { return along(points, "n", 3, 4, -3); }},
            {"the slope and direction of a parallel through a given point",
             given + "coordinates C 1 0\nline n\nincident C n\nparallel n AB\nslope n k\ndirection n th\n",
             [along](const Points& points) { return along(points, "n", 4, -3, -4); }},
            {"the angle of two given segments",
             given + "coordinates C 1 0\nsegment AB\nsegment AC\nangle AB AC a quadrant=1\nmeasure a\n",
             [at](const Points& points) { return at(points, "C", 1, 0); }},
        };
        for (const char* mode : {"", "anglemode degrees\n"})
            for (auto const& [what, program, check] : readings) rows.push_back({what, mode + program, check});
        rows.push_back({"a point at a given height on a circle, its x a free variable",
                        "coordinates O 0 0\ncircle c O\nradius c 2\npoint P\nincident P c\ncoordinates P x 1\n",
                        [](const Points& points) -> std::string {
                            if (!points.count("P")) return "P missing";
                            const auto& p = points.at("P");
                            return std::fabs(p.second - 1) <= 1e-9 &&
                                           std::fabs(std::hypot(p.first, p.second) - 2) <= 1e-9
                                       ? ""
                                       : "P is not on the circle at y = 1";
                        }});
        // A point's parameter along its object read as a free variable, where a second line puts
        // the point on the object: the point stands where the object meets that line (on a
        // segment, between its ends), at a place of the object's own parametrisation.
        const std::string level = "line m\ncoefficients m 0 1 -4\n", upright = "line m\ncoefficients m 1 0 -1\n";
        const double r3 = std::sqrt(3.0);
        const std::vector<std::tuple<const char*, std::string, std::vector<std::pair<double, double>>>> parameters = {
            {"the parameter of a point on a circle",
             "coordinates O 0 0\ncircle k O\nradius k 2\n" + upright + "parametric S k t\nincident S m\n",
             {{1, r3}, {1, -r3}}},
            {"the parameter of a point on a circle in degrees",
             "anglemode degrees\ncoordinates O 0 0\ncircle k O\nradius k 2\n" + upright +
                 "parametric S k t\nincident S m\nmeasure t\n",
             {{1, r3}, {1, -r3}}},
            {"the parameter of a point on a line through two given points",
             "coordinates A 0 0\ncoordinates B 2 2\nline l\nincident A l\nincident B l\n" + upright +
                 "parametric S l t\nincident S m\nmeasure t\n",
             {{1, 1}}},
            {"the parameter of a point on a segment",
             "coordinates A 0 0\ncoordinates B 4 4\nsegment AB\n" + upright + "parametric S AB t\nincident S m\n",
             {{1, 1}}},
            {"the parameter of a point on a segment named from its second end, held by a distance",
             "coordinates A 0 0\ncoordinates B 4 0\nsegment AB\nparametric S B A t\ndistance A S 1\nmeasure t\n",
             {{1, 0}}},
            {"the parameter of a point on an ellipse",
             "coordinates F 4 0\ncoordinates G -4 0\ncoordinates V 5 0\nellipse e F G V\nline m\ncoefficients m 1 0 "
             "-3\n"
             "parametric S e t\nincident S m\nmeasure t\n",
             {{3, 2.4}, {3, -2.4}}},
            {"the parameter of a point on a hyperbola",
             "coordinates H 5 0\ncoordinates K -5 0\ncoordinates W 3 0\nhyperbola h H K W\nline m\n"
             "coefficients m 1 0 -5\nparametric S h t\nincident S m\n",
             {{5, 16.0 / 3}, {5, -16.0 / 3}}},
            {"the parameter of a point on a graph",
             "function f x^2\n" + level + "parametric S f t\nincident S m\nmeasure t\n",
             {{2, 4}, {-2, 4}}},
            {"the parameter of a point on a parametric curve",
             "parametriccurve s t t^2 -3 3\n" + level + "parametric S s u\nincident S m\n",
             {{2, 4}, {-2, 4}}},
            {"the parameter of a point on a polar curve",
             "polarfunction p 3\n" + upright + "parametric S p t\nincident S m\n",
             {{1, std::sqrt(8.0)}, {1, -std::sqrt(8.0)}}},
            {"the parameter of a point on a circle, held by a distance from a given point",
             "coordinates O 0 0\ncircle k O\nradius k 2\ncoordinates Q 2 0\nparametric S k t\ndistance S Q 2\n",
             {{1, r3}, {1, -r3}}},
        };
        for (auto const& [what, program, places] : parameters)
            rows.push_back({what, program, [places](const Points& at) { return AtOneOf(at, "S", places); }});
        // A direction or a slope read as a free variable, of a line through a given point that
        // turns with a side ending at a point free on a segment: the point stays on its segment
        // and the line keeps its relation to the side.
        const std::string sliding =
            "coordinates A 0 0\ncoordinates B 4 0\nsegment AB\npointonsegment R AB\n"
            "coordinates P 1 3\ncoordinates T 5 5\nline l\nincident T l\n";
        const std::vector<std::tuple<const char*, std::string, bool>> turned = {
            {"a direction of a line parallel to a side ending on a segment",
             sliding + "parallel l RP\ndirection l th\n", true},
            {"a direction in degrees of a line parallel to a side ending on a segment",
             "anglemode degrees\n" + sliding + "parallel l RP\ndirection l th\nmeasure th\n", true},
            {"a slope of a line perpendicular to a side ending on a segment",
             sliding + "perpendicular l RP\nslope l k\nmeasure k\n", false},
        };
        for (auto const& [what, program, parallel] : turned)
            rows.push_back({what, program, [parallel](const Points& points) -> std::string {
                                if (!points.count("R") || !points.lines.count("l")) return "R or l missing";
                                const auto& r = points.at("R");
                                if (std::fabs(r.second) > 1e-9 || r.first < -1e-9 || r.first > 4 + 1e-9)
                                    return "R is off its segment";
                                const std::vector<double>& l = points.lines.at("l");
                                const double n = std::hypot(l[0], l[1]), dx = r.first - 1, dy = r.second - 3;
                                if (!(n > 0) || std::fabs(l[0] * 5 + l[1] * 5 + l[2]) > 1e-8 * n) return "l misses T";
                                const double off = parallel ? l[0] * dx + l[1] * dy : l[0] * dy - l[1] * dx;
                                return std::fabs(off) <= 1e-8 * n * std::hypot(dx, dy) ? "" : "l does not turn with RP";
                            }});
    }
    for (double scale : {1e-3, 1.0, 1e3}) {
        const auto number = ScaledNumber(scale);
        rows.push_back(
            {"a polygon inscribed in a circle about a segment's end, the figure at any size",
             "point P8\npoint V6\ndistance P8 V6 " + number(1) +
                 "\nslope V6P8 0\nline l1\nincident V6 l1\ndirection l1 -7*pi/11\n"
                 "cyclicpolygon k2 V6 S8 W7 S3 P7\nradius k2 " +
                 number(2) + "\nvalue s4 " + number(4) +
                 "\nline l3\ncoefficients l3 -4/3*sqrt(2) 0.5716705019973192 s4\n"
                 "intersection R7 k2 V6P8\npointonsegment V8 S8S3\ncoordinates P8 " +
                 number(1.25) + "*sqrt(3) " + number(2.34753) + "\n",
             [=](const Points& at) -> std::string {
                 for (const char* name : {"P8", "V6", "S8", "W7", "S3", "P7", "R7", "V8"})
                     if (!at.count(name)) return std::string(name) + " missing";
                 const double tolerance = 1e-8 * scale;
                 const auto &p8 = at.at("P8"), &v6 = at.at("V6");
                 if (std::hypot(p8.first - 1.25 * std::sqrt(3.0) * scale, p8.second - 2.34753 * scale) > tolerance)
                     return "P8 is not where its coordinates put it";
                 if (std::fabs(v6.second - p8.second) > tolerance ||
                     std::fabs(std::fabs(v6.first - p8.first) - scale) > tolerance)
                     return "V6 is not a unit from P8 on its level";
                 auto on_circle = [&](const char* name) {
                     const auto& x = at.at(name);
                     return std::fabs(std::hypot(x.first - v6.first, x.second - v6.second) - 2 * scale) <= tolerance;
                 };
                 for (const char* corner : {"S8", "W7", "S3", "P7"})
                     if (!on_circle(corner)) return std::string(corner) + " is off the circle";
                 const auto& r7 = at.at("R7");
                 if (!on_circle("R7") || std::fabs(r7.second - p8.second) > tolerance)
                     return "R7 is not where the circle meets the segment's line";
                 const auto &s8 = at.at("S8"), &s3 = at.at("S3"), &v8 = at.at("V8");
                 if (std::fabs(std::hypot(v8.first - s8.first, v8.second - s8.second) +
                               std::hypot(v8.first - s3.first, v8.second - s3.second) -
                               std::hypot(s3.first - s8.first, s3.second - s8.second)) > tolerance)
                     return "V8 is off S8S3";
                 return "";
             }});
    }
    // A point placed where a location line asks, as the mirror of a free point in a fixed one: the
    // mirror moves the other way from the point it is made from, through a midpoint, a half turn
    // or a translation by a vector that ends at it. Each way with another location line; the last
    // two with the free point on a parabola (x^2 = 4y), whose mirror lies outside it only once
    // the point is beyond the focus's level.
    {
        struct Mirror {
            const char* what;
            const char* made;
            std::string where;
            std::function<bool(double, double)> holds;
            bool on_parabola;
        };
        const std::string side = "coordinates A 3 0\ncoordinates B 3 1\nline l\nincident A l\nincident B l\n";
        const Mirror mirrors[] = {
            {"a point's mirror in a fixed point inside a circle", "reflection X W F\n",
             "coordinates O 3 0\ncircle c O\nradius c 1\ninside X c\n",
             [](double x, double y) { return std::hypot(x - 3, y) < 1; }, false},
            {"a fixed point moved by the vector to it from a free point, across a line",
             "vector u W F\ntranslationtransform t u\ntransformimage X t F\n", side + "oppositeside X F l\n",
             [](double x, double) { return x > 3; }, false},
            {"the far end of a segment about a fixed midpoint, inside a triangle", "midpoint F W X\n",
             "coordinates A 1 1\ncoordinates B 2 1\ncoordinates C 1 2\ninsidetriangle X A B C\n",
             [](double x, double y) { return x > 1 && y > 1 && x + y < 3; }, false},
            {"a free point turned half round a fixed one, in the strip between two points",
             "rotationtransform r F pi\ntransformimage X r W\n",
             "coordinates A 4 0\ncoordinates B 5 0\nbetween X A B\n", [](double x, double) { return x > 4 && x < 5; },
             false},
            {"a fixed point moved by the vector to it from a point on a parabola, outside the parabola",
             "vector u W F\ntranslationtransform t u\ntransformimage X t F\n", "outside X p\n",
             [](double x, double y) { return y < x * x / 4; }, true},
            {"a point on a parabola mirrored in the focus, outside the parabola", "reflection X W F\n", "outside X p\n",
             [](double x, double y) { return y < x * x / 4; }, true},
        };
        for (const Mirror& m : mirrors) {
            const double fy = m.on_parabola ? 1 : 0;
            const std::string start =
                m.on_parabola ? "coordinates F 0 1\ncoordinates V 0 0\nparabola p F V\npoint W\nincident W p\n"
                              : "coordinates F 0 0\npoint W\n";
            rows.push_back({m.what, start + m.made + m.where, [m, fy](const Points& at) -> std::string {
                                for (const char* name : {"F", "W", "X"})
                                    if (!at.count(name)) return std::string(name) + " missing";
                                const auto &w = at.at("W"), &x = at.at("X");
                                if (std::hypot(w.first + x.first, w.second + x.second - 2 * fy) > 1e-6)
                                    return "X is not W's mirror in F";
                                if (m.on_parabola && std::fabs(w.second - w.first * w.first / 4) > 1e-6)
                                    return "W is off the parabola";
                                if (!m.holds(x.first, x.second)) return "X is not where its location line asks";
                                return "";
                            }});
        }
    }
    // A point placed from a free point and fixed ones where a location line asks: the search moves
    // the free point T4 it is made from, by what the map asks of it (the foot of a median from T1
    // or a midpoint, half the way to M; an image turned a quarter round M or drawn to a third of
    // its distance from M; the meeting of two medians or two altitudes of T1 K T4, through the
    // points their lines are drawn from). In a large triangle, a corner of a convex polygon, a
    // small triangle near (3, 1) or a small circle about it.
    {
        using XY = std::pair<double, double>;
        auto inside = [](const Points& at, const char* a, const char* b, const char* c) -> std::string {
            const XY &f = at.at("F"), &p = at.at(a), &q = at.at(b), &r = at.at(c);
            const double u = Turn(p, q, f), v = Turn(q, r, f), w = Turn(r, p, f);
            return (u > 0 && v > 0 && w > 0) || (u < 0 && v < 0 && w < 0) ? "" : "F is not inside its triangle";
        };
        const std::string small = "coordinates O 3 1\ncoordinates D 3.5 1\ncoordinates E 3 1.6\n";
        struct Placed {
            const char* what;
            std::string made;
            std::string where;
            // Where F stands for T4 at (x, y), M at (9, 4).
            std::function<XY(double, double)> map;
            std::function<std::string(const Points&)> holds;
        };
        auto half = [](double x, double y) { return XY{(x + 9) / 2, (y + 4) / 2}; };
        const Placed placed[] = {
            {"the foot of a median from a free point, inside a triangle", "median F T1 T4 M\n",
             "insidetriangle F T1 K T7\n", half, [&](const Points& at) { return inside(at, "T1", "K", "T7"); }},
            {"the foot of a median from a free point, a corner of a convex polygon", "median F T1 T4 M\n",
             "convex M T1 F T7\n", half,
             [](const Points& at) -> std::string {
                 const XY p[] = {at.at("M"), at.at("T1"), at.at("F"), at.at("T7")};
                 int positive = 0, negative = 0;
                 for (int i = 0; i < 4; ++i) {
                     const double t = Turn(p[i], p[(i + 1) % 4], p[(i + 2) % 4]);
                     // A straight corner is allowed.
                     positive += t > -1e-6;
                     negative += t < 1e-6;
                 }
                 return positive == 4 || negative == 4 ? "" : "M T1 F T7 is not convex";
             }},
            {"the midpoint of a free point and a fixed one, inside a small triangle", "midpoint F T4 M\n",
             small + "insidetriangle F O D E\n", half, [&](const Points& at) { return inside(at, "O", "D", "E"); }},
            {"a free point turned a quarter round a fixed one, inside a small circle",
             "rotationtransform r M pi/2\ntransformimage F r T4\n",
             "coordinates O 3 1\ncircle c O\nradius c 0.3\ninside F c\n",
             [](double x, double y) {
                 return XY{9 - (y - 4), 4 + (x - 9)};
             },
             [](const Points& at) -> std::string {
                 const XY& f = at.at("F");
                 return std::hypot(f.first - 3, f.second - 1) < 0.3 ? "" : "F is not inside c";
             }},
            {"a free point drawn to a third of its distance from a fixed one, inside a small triangle",
             "dilationtransform d M 1/3\ntransformimage F d T4\n", small + "insidetriangle F O D E\n",
             [](double x, double y) {
                 return XY{9 + (x - 9) / 3, 4 + (y - 4) / 3};
             },
             [&](const Points& at) { return inside(at, "O", "D", "E"); }},
            {"the meeting of two medians of a free corner's triangle, inside a small triangle",
             "median P T1 T4 K\nmedian Q K T4 T1\nintersection F T1P KQ\n", small + "insidetriangle F O D E\n",
             [](double x, double y) {
                 return XY{(x + 6) / 3, y / 3};
             },
             [&](const Points& at) { return inside(at, "O", "D", "E"); }},
            {"the meeting of two altitudes of a free corner's triangle, inside a small circle",
             "altitude P T1 T4 K\naltitude Q K T4 T1\nintersection F T1P KQ\n",
             "coordinates O 3 1\ncircle c O\nradius c 0.3\ninside F c\n",
             [](double x, double y) {
                 return XY{x, x * (6 - x) / y};
             },
             [](const Points& at) -> std::string {
                 const XY& f = at.at("F");
                 return std::hypot(f.first - 3, f.second - 1) < 0.3 ? "" : "F is not inside c";
             }},
        };
        for (const Placed& m : placed)
            rows.push_back({m.what,
                            "coordinates T1 0 0\ncoordinates K 6 0\ncoordinates T7 2 5\ncoordinates M 9 4\npoint T4\n" +
                                m.made + m.where,
                            [m](const Points& at) -> std::string {
                                for (const char* name : {"T1", "K", "T7", "M", "T4", "F"})
                                    if (!at.count(name)) return std::string(name) + " missing";
                                const XY &f = at.at("F"), &t4 = at.at("T4");
                                const XY to = m.map(t4.first, t4.second);
                                if (std::hypot(f.first - to.first, f.second - to.second) > 1e-6)
                                    return "F is not where its map puts T4";
                                return m.holds(at);
                            }});
    }
    // The other meeting of a circle with a circle or a line through a point on it, where one of
    // the ways the angles that place a centre or the line's point turn would make the two touch
    // there: the figure takes a way in which they cross and the other meeting stands apart.
    {
        const std::string start =
            "coordinates R 0 0\ncoordinates A 1 0\npoint Q\ndistance R Q 1\n"
            "angle A R Q 3*pi/8\npoint P\nangle A R P 5*pi/8\ncircle k1 R Q\n";
        struct Other {
            const char* what;
            const char* rest;
            bool circles;
        };
        const Other meetings[] = {
            {"the other meeting of two circles through a point, whose centres may line up with it",
             "distance R P 2\ncircle k2 P Q\nintersection X k1 k2 other=Q\n", true},
            {"the other meeting of a circle and a line through a point on it, which may touch the circle there",
             "distance R P sqrt(2)\nintersection X k1 PQ other=Q\n", false},
        };
        for (const Other& o : meetings)
            rows.push_back({o.what, start + o.rest, [o](const Points& at) -> std::string {
                                for (const char* name : {"R", "Q", "P", "X"})
                                    if (!at.count(name)) return std::string(name) + " missing";
                                const auto &q = at.at("Q"), &p = at.at("P"), &x = at.at("X");
                                if (std::fabs(std::hypot(x.first, x.second) - 1) > 1e-6) return "X is off k1";
                                if (o.circles && std::fabs(std::hypot(x.first - p.first, x.second - p.second) -
                                                           std::hypot(q.first - p.first, q.second - p.second)) > 1e-6)
                                    return "X is off k2";
                                if (!o.circles && std::fabs(Turn(p, q, x)) > 1e-6) return "X is off PQ";
                                if (!(std::hypot(x.first - q.first, x.second - q.second) > 1e-6))
                                    return "X stands on Q";
                                return "";
                            }});
    }
    // A point on a parabola whose mirror in the focus is to lie outside it, the mirror tied to other
    // points by lengths and angles: the search moves the mirror's group, and the point on the
    // curve goes along it, far enough out on a branch, where a shift across the curve would be
    // put back by the re-solve.
    rows.push_back(
        {"a point on a parabola whose mirror in the focus lies outside it",
         "coordinates S8 3000*cos(-4*pi/11) 3000*sin(-4*pi/11)\n"
         "point S2\n"
         "distance S8 S2 2000\n"
         "slope S2S8 -2/3\n"
         "parabola p1 S8 S2\n"
         "point W2\n"
         "incident W2 p1\n"
         "inside S8 p1\n"
         "vector u3 W2 S8\n"
         "translationtransform t2 u3\n"
         "transformimage V9 t2 S8\n"
         "outside V9 p1\n"
         "value s4 2500\n"
         "point B\n"
         "distance S8 B 2475.15\n"
         "distance B S2 s4\n"
         "inside B p1\n"
         "point X\n"
         "angle S8X S8W2 arccos(8/9) quadrant=0\n"
         "distance S8 X 2237.250214636432\n"
         "point U5\n"
         "congruent V9 S8 X U5\n"
         "direction XU5 pi/12\n"
         "altitude P7 S2 B S8\n"
         "pointonsegment J S2X\n"
         "circle k5 U5\n"
         "radius k5 500*sqrt(2)\n"
         "inside X p1\n"
         "outside X k5\n"
         "point R8\n"
         "distance S8 R8 2000\n"
         "distance R8 P7 5500/3\n"
         "inside B p1\n",
         [](const Points& at) -> std::string {
             for (const char* name : {"S8", "S2", "W2", "V9"})
                 if (!at.count(name)) return std::string(name) + " missing";
             if (std::string off = OnParabola(at, "W2", "S8", "S2", 1e-6 * 3000); !off.empty()) return off;
             const auto &f = at.at("S8"), &v = at.at("S2"), &w = at.at("W2"), &m = at.at("V9");
             if (std::hypot(m.first - (2 * f.first - w.first), m.second - (2 * f.second - w.second)) > 1e-6 * 3000)
                 return "V9 is no mirror of W2 in S8";
             const double p = std::hypot(f.first - v.first, f.second - v.second);
             const double to_directrix =
                 ((m.first - v.first) * (f.first - v.first) + (m.second - v.second) * (f.second - v.second)) / p + p;
             if (!(std::hypot(m.first - f.first, m.second - f.second) > to_directrix))
                 return "V9 is inside the parabola";
             return "";
         }});
    // A circle touching the sides of a triangle of free corners, with a point the program puts on
    // it: the placement puts the point anywhere, and the circle drawn through it from the sides is
    // another of the four that touch them unless the point starts on the circle the word names.
    {
        struct Tritangent {
            const char* what;
            std::string program;
            bool incircle;
            std::vector<std::string> riders;
            // Whether the program puts K at (1, 2).
            bool given;
        };
        const std::string incircle = "incircle c I T A B C\n", excircle = "excircle c I T A B C\n";
        const std::vector<Tritangent> tritangents = {
            {"an incircle through a free point",
             "point K\n" + incircle + "incident K c\ncoordinates Z 1 2\n",
             true,
             {"K"},
             false},
            {"an incircle through two free points",
             "point K\npoint L\n" + incircle + "incident K c\nincident L c\ncoordinates Z 1 2\n",
             true,
             {"K", "L"},
             false},
            {"an incircle through a given point",
             "point K\n" + incircle + "incident K c\ncoordinates K 1 2\n",
             true,
             {"K"},
             true},
            {"an excircle through a given point",
             "point K\n" + excircle + "incident K c\ncoordinates K 1 2\n",
             false,
             {"K"},
             true},
        };
        for (const Tritangent& t : tritangents)
            rows.push_back(
                {t.what, t.program, [t](const Points& at) -> std::string {
                     for (const char* name : {"A", "B", "C", "I", "T"})
                         if (!at.count(name)) return std::string(name) + " missing";
                     const auto &a = at.at("A"), &b = at.at("B"), &c = at.at("C"), &i = at.at("I"), &touch = at.at("T");
                     const double r = std::hypot(touch.first - i.first, touch.second - i.second);
                     if (!(r > 1e-6)) return "no radius";
                     // Each side's line at the radius from the centre, the centre on the
                     // side of it the word names: inside every side, or beyond BC alone.
                     const std::pair<double, double>* sides[3][3] = {{&b, &c, &a}, {&c, &a, &b}, {&a, &b, &c}};
                     for (int k = 0; k < 3; ++k) {
                         const auto &p = *sides[k][0], &q = *sides[k][1], &o = *sides[k][2];
                         const double length = std::hypot(q.first - p.first, q.second - p.second);
                         if (std::fabs(std::fabs(Turn(p, q, i)) - r * length) > 1e-6 * (1 + length))
                             return "I is not at the radius from a side";
                         const bool same = Turn(p, q, i) * Turn(p, q, o) > 0;
                         if (same != (t.incircle || k != 0)) return "c is another circle touching the sides";
                     }
                     for (const std::string& rider : t.riders) {
                         if (!at.count(rider)) return rider + " missing";
                         const auto& k = at.at(rider);
                         if (std::fabs(std::hypot(k.first - i.first, k.second - i.second) - r) > 1e-6)
                             return rider + " is off c";
                     }
                     return t.given ? At(at, "K", 1, 2) : "";
                 }});
    }
    // A direction given to the image of AB (A at (1, 0), B at 2 from it) under a map of fixed angle,
    // beside the source's own length: the map carries AB onto a line of that direction. The map
    // is applied here to the figure's A and B, and the image of AB must run along the x-axis (to
    // the right where a direction is given).
    {
        using Map = std::function<std::pair<double, double>(std::pair<double, double>)>;
        const Map quarter = [](auto p) { return std::pair{-p.second, p.first}; };
        const Map sixth = [](auto p) {
            const double c = std::cos(std::numbers::pi / 3), s = std::sin(std::numbers::pi / 3);
            return std::pair{c * p.first - s * p.second, s * p.first + c * p.second};
        };
        const Map shift = [](auto p) { return std::pair{p.first + 3, p.second + 1}; };
        const Map shrink = [](auto p) { return std::pair{-2 * p.first, -2 * p.second}; };
        const Map mirror = [](auto p) { return std::pair{p.second, p.first}; };
        const std::string start = "coordinates O 0 0\ncoordinates A 1 0\npoint B\n";
        const std::string turn = "rotationtransform r O pi/2\n";
        const std::string segment = "segment A B\n" + turn + "transformimage JK r AB\n";
        struct Image {
            const char* what;
            std::string program;
            Map map;
            bool sensed;
        };
        const Image images[] = {
            {"a slope of a turned segment after its source's length", start + segment + "distance A B 2\nslope JK 0\n",
             quarter, false},
            {"a slope of a turned segment before its source's length", start + segment + "slope JK 0\ndistance A B 2\n",
             quarter, false},
            {"a direction of a turned segment", start + segment + "distance A B 2\ndirection JK 0\n", quarter, true},
            {"a direction of a turned vector",
             start + "vector v A B\nrotationtransform r O pi/3\ntransformimage w r v\ndistance A B 2\ndirection w 0\n",
             sixth, true},
            {"a slope of a triangle's turned side",
             "coordinates O 0 0\ntriangle A B C\ncoordinates A 1 0\ncoordinates C 5 5\n" + turn +
                 "transformimage JK r AB\ndistance A B 2\nslope JK 0\n",
             quarter, false},
            {"a slope of a moved segment",
             start + "segment A B\ncoordinates C 3 1\nvector t O C\ntranslationtransform r t\n"
                     "transformimage JK r AB\ndistance A B 2\nslope JK 0\n",
             shift, false},
            {"a direction of a segment stretched by a negative factor",
             start + "segment A B\ndilationtransform r O -2\ntransformimage JK r AB\ndistance A B 2\ndirection JK 0\n",
             shrink, true},
            {"a slope of a segment reflected in a segment between given points",
             start + "coordinates M 1 1\nsegment A B\nsegment O M\nreflectiontransform r OM\n"
                     "transformimage JK r AB\ndistance A B 2\nslope JK 0\n",
             mirror, false},
            {"a slope of a segment reflected in a line of given coefficients",
             start + "segment A B\nline n\ncoefficients n 1 -1 0\nreflectiontransform r n\n"
                     "transformimage JK r AB\ndistance A B 2\nslope JK 0\n",
             mirror, false},
            {"a turned segment parallel to a line of given coefficients",
             start + segment + "line l\ncoefficients l 0 1 -3\ndistance A B 2\nparallel JK l\n", quarter, false},
            {"a line of given coefficients perpendicular to a turned segment",
             start + segment + "line l\ncoefficients l 1 0 -3\ndistance A B 2\nperpendicular l JK\n", quarter, false},
        };
        for (const Image& image : images)
            rows.push_back({image.what, image.program, [image](const Points& at) -> std::string {
                                if (!at.count("A") || !at.count("B")) return "A or B missing";
                                const auto &a = at.at("A"), &b = at.at("B");
                                if (std::fabs(std::hypot(b.first - a.first, b.second - a.second) - 2) > 1e-6)
                                    return "AB is not 2 long";
                                const auto j = image.map(a), k = image.map(b);
                                if (std::fabs(k.second - j.second) > 1e-6) return "the image of AB is not level";
                                if (image.sensed && !(k.first > j.first)) return "the image of AB runs leftwards";
                                return "";
                            }});
    }
    // The same through a chain of maps, by a given variable, a mirror the figure fixes only through
    // other lines, or beside another line of given direction: the maps taken in turn carry AB
    // (A at (1, 0), B at 2 from it) onto a line of that direction. Where a pair of images is
    // related, the second image (EF, of CD with C at (0, 2) and D at 1 from it) must stand as its
    // map puts it and meet the first at the angle the line gives.
    {
        using P = std::pair<double, double>;
        using Map = std::function<P(P)>;
        const auto turn = [](double angle, P about) {
            return Map([angle, about](P p) {
                const double c = std::cos(angle), s = std::sin(angle), x = p.first - about.first,
                             y = p.second - about.second;
                return P{about.first + c * x - s * y, about.second + s * x + c * y};
            });
        };
        const auto then = [](Map first, Map second) { return Map([first, second](P p) { return second(first(p)); }); };
        const Map level_mirror = [](P p) { return P{p.first, -p.second}; };
        // The turn about O that a free angle makes, read from where the image puts J.
        const auto turn_to_j = [=](const Points& at) {
            const P j = at.count("J") ? at.at("J") : P{1, 0};
            return turn(std::atan2(j.second, j.first), {0, 0});
        };
        // The reflection in a line through the origin at that angle.
        const auto mirror = [](double angle) {
            return Map([angle](P p) {
                const double c = std::cos(2 * angle), s = std::sin(2 * angle);
                return P{c * p.first + s * p.second, s * p.first - c * p.second};
            });
        };
        const double pi = std::numbers::pi;
        const Map quarter = turn(pi / 2, {0, 0});
        const std::string start = "coordinates O 0 0\ncoordinates A 1 0\npoint B\nsegment A B\ndistance A B 2\n";
        const std::string turned = start + "rotationtransform r O pi/2\ntransformimage JK r AB\n";
        const std::string level = "line x\ncoefficients x 0 1 0\nreflectiontransform s x\n";
        const std::string second = "coordinates C 0 2\npoint D\nsegment C D\ndistance C D 1\n";
        const std::string free_mirror =
            start + "direction AB 1\npoint G\npoint H\nsegment G H\nreflectiontransform r GH\ntransformimage JK r AB\n";
        struct Chain {
            const char* what;
            std::string program;
            Map map;
            // The direction of AB's image, up to a half turn where not sensed.
            double wanted;
            bool sensed;
            // For a pair of images: EF's map, and the angle EF makes with the first image; NaN for
            // none.
            Map second_map = nullptr;
            double between = std::nan("");
            // Where a map reflects in a mirror the figure turns: the chain as the figure's mirror
            // makes it, in place of `map`, and the points of AB's last image.
            std::function<Map(const Points&)> figure_map = nullptr;
            std::pair<const char*, const char*> ends = {nullptr, nullptr};
        };
        // The reflection in the mirror through two of the figure's points, or in a line of it.
        const auto mirror_through = [](const P& p, const P& q) {
            return Map([p, q](P x) {
                const double dx = q.first - p.first, dy = q.second - p.second, n = dx * dx + dy * dy;
                const double t = ((x.first - p.first) * dx + (x.second - p.second) * dy) / n;
                return P{2 * (p.first + t * dx) - x.first, 2 * (p.second + t * dy) - x.second};
            });
        };
        const auto mirror_line = [](const Points& at, const char* name) {
            const std::vector<double> l = at.lines.count(name) ? at.lines.at(name) : std::vector<double>{1, 0, 0};
            return Map([l](P x) {
                const double d = (l[0] * x.first + l[1] * x.second + l[2]) / (l[0] * l[0] + l[1] * l[1]);
                return P{x.first - 2 * l[0] * d, x.second - 2 * l[1] * d};
            });
        };
        const auto mirror_gh = [mirror_through](const Points& at) {
            return at.count("G") && at.count("H") ? mirror_through(at.at("G"), at.at("H")) : Map([](P p) { return p; });
        };
        const Chain chains[] = {
            {"a turned segment of a direction a given variable holds", turned + "value a pi/4\ndirection JK a\n",
             quarter, pi / 4, true},
            {"a segment turned by a given variable",
             start + "value t pi/3\nrotationtransform r O t\n"
                     "transformimage JK r AB\ndirection JK 0\n",
             turn(pi / 3, {0, 0}), 0, true},
            {"a segment turned by a given variable in degrees",
             "anglemode degrees\n" + start +
                 "value t 60\nrotationtransform r O t\ntransformimage JK r AB\n"
                 "direction JK 30\n",
             turn(pi / 3, {0, 0}), pi / 6, true},
            {"a segment stretched by a given variable of negative range",
             start + "value k -2\ndilationtransform d O k\ntransformimage JK d AB\ndirection JK 0\n",
             [](P p) {
                 return P{-2 * p.first, -2 * p.second};
             },
             0, true},
            {"a segment reflected in a line through two given points on it",
             start + "line m\npoint U\npoint W\ncoordinates U 0 0\ncoordinates W 1 1\nincident U m\n"
                     "incident W m\nreflectiontransform r m\ntransformimage JK r AB\nslope JK 0\n",
             [](P p) {
                 return P{p.second, p.first};
             },
             0, false},
            {"a segment reflected in a segment of given direction",
             start + "point M\nsegment O M\ndirection OM pi/4\nreflectiontransform r OM\ntransformimage JK r AB\n"
                     "direction JK 0\n",
             [](P p) {
                 return P{p.second, p.first};
             },
             0, true},
            {"a segment reflected in the mirror image of a line of given coefficients",
             start + "line n\ncoefficients n 1 -1 0\n" + level +
                 "transformimage m s n\nreflectiontransform r m\ntransformimage JK r AB\ndirection JK 0\n",
             [](P p) {
                 return P{-p.second, -p.first};
             },
             0, true},
            {"a turned segment reflected", turned + level + "transformimage LM s JK\ndirection LM 0\n",
             then(quarter, level_mirror), 0, true},
            {"a turned segment turned again",
             turned + "rotationtransform q O pi/3\ntransformimage LM q JK\nslope LM 0\n",
             then(quarter, turn(pi / 3, {0, 0})), 0, false},
            {"a turned segment reflected to a direction a given variable holds",
             turned + "value a 1\n" + level + "transformimage LM s JK\ndirection LM a\n", then(quarter, level_mirror),
             1, true},
            {"a segment reflected in a segment of given direction and then turned, in degrees",
             "anglemode degrees\n" + start +
                 "point G\nsegment O G\ndirection OG 100\nreflectiontransform r OG\ntransformimage JK r AB\n"
                 "rotationtransform q O 90\ntransformimage LM q JK\ndirection LM 30\n",
             then(mirror(5 * pi / 9), quarter), pi / 6, true},
            {"a segment reflected three times",
             start + "line n\ncoefficients n 1 1 0\nreflectiontransform r n\ntransformimage JK r AB\n" + level +
                 "transformimage LM s JK\npoint G\nsegment O G\ndirection OG pi/5\nreflectiontransform q OG\n"
                 "transformimage NP q LM\ndirection NP 0\n",
             then(then(mirror(3 * pi / 4), level_mirror), mirror(pi / 5)), 0, true},
            {"a segment stretched and then turned",
             start + "dilationtransform d O -3\ntransformimage JK d AB\nrotationtransform q O 1\n"
                     "transformimage LM q JK\nslope LM 2\n",
             then(
                 [](P p) {
                     return P{-3 * p.first, -3 * p.second};
                 },
                 turn(1, {0, 0})),
             std::atan(2.0), false},
            {"a vector moved and then turned",
             "coordinates O 0 0\ncoordinates A 1 0\npoint B\nvector u A B\ndistance A B 2\ncoordinates Q 2 1\n"
             "vector v O Q\ntranslationtransform t v\ntransformimage w t u\nrotationtransform q O pi/3\n"
             "transformimage z q w\ndirection z 0\n",
             then(
                 [](P p) {
                     return P{p.first + 2, p.second + 1};
                 },
                 turn(pi / 3, {0, 0})),
             0, true},
            {"a turned segment parallel to a free line of given slope", turned + "line l\nslope l 1\nparallel JK l\n",
             quarter, pi / 4, false},
            {"a turned segment perpendicular to a segment of given direction",
             turned + "point P\npoint Q\nsegment P Q\ndirection PQ pi/6\nperpendicular JK PQ\n", quarter,
             pi / 6 + pi / 2, false},
            {"a segment of a direction a given variable holds perpendicular to a turned segment",
             turned + "value a 0.4\npoint P\npoint Q\nsegment P Q\ndirection PQ a\nperpendicular PQ JK\n", quarter,
             0.4 + pi / 2, false},
            {"a turned segment parallel to a turned given segment",
             turned + "coordinates C 0 2\ncoordinates D 1 4\nsegment C D\nrotationtransform q O pi/3\n"
                      "transformimage EF q CD\nparallel JK EF\n",
             quarter, std::atan2(2.0, 1.0) + pi / 3, false},
            {"a reflected segment perpendicular to a turned segment of given slope",
             turned + "slope AB 1\n" + second + level + "transformimage EF s CD\nperpendicular JK EF\n", quarter,
             3 * pi / 4, false, level_mirror, pi / 2},
            {"a turned segment parallel to another's image under the same turn",
             turned + second + "transformimage EF r CD\nparallel JK EF\n", quarter, std::nan(""), false, quarter, 0},
            {"a turned segment perpendicular to another's half turn",
             turned + second + "rotationtransform q C pi\ntransformimage EF q CD\nperpendicular JK EF\n", quarter,
             std::nan(""), false, turn(pi, {0, 2}), pi / 2},
            // Maps that turn alike by other angles: the sources stand at the angle they leave.
            {"a turned segment parallel to another turned by another angle",
             start + second +
                 "rotationtransform r O 0.4\ntransformimage JK r AB\nrotationtransform q C 1.2\n"
                 "transformimage EF q CD\nparallel JK EF\n",
             turn(0.4, {0, 0}), std::nan(""), false, turn(1.2, {0, 2}), 0},
            {"a reflected segment perpendicular to another reflected and turned",
             start + second + level +
                 "transformimage JK s AB\nline n\ncoefficients n 1 -1 0\nreflectiontransform q n\n"
                 "transformimage GH q CD\nrotationtransform p O 0.7\ntransformimage EF p GH\nperpendicular JK EF\n",
             level_mirror, std::nan(""), false, then(mirror(pi / 4), turn(0.7, {0, 0})), pi / 2},
            // A free angle turns the image: the run moves it, the source's direction reading it.
            {"a segment turned by a free angle to a given direction",
             start + "rotationtransform r O w\ntransformimage JK r AB\ndirection JK 1.5\n",
             nullptr,
             1.5,
             true,
             nullptr,
             std::nan(""),
             turn_to_j,
             {"J", "K"}},
            {"a segment of given direction turned by a free angle to a given direction",
             start + "direction AB 0.4\nrotationtransform r O w\ntransformimage JK r AB\ndirection JK 1.5\n",
             nullptr,
             1.5,
             true,
             nullptr,
             std::nan(""),
             turn_to_j,
             {"J", "K"}},
            // A source and a mirror both free in direction: the figure turns one of them.
            {"a segment free in direction reflected in a free mirror to a given direction",
             start + "point G\npoint H\nsegment G H\nreflectiontransform r GH\ntransformimage JK r AB\n"
                     "direction JK 0.7\n",
             nullptr,
             0.7,
             true,
             nullptr,
             std::nan(""),
             mirror_gh,
             {"J", "K"}},
            {"a segment free in direction reflected in a free mirror and moved, to a given slope",
             start + "point G\npoint H\nsegment G H\nreflectiontransform r GH\ntransformimage JK r AB\n"
                     "point E\npoint F\nvector v E F\ntranslationtransform t v\ntransformimage LM t JK\n"
                     "slope LM -2\n",
             nullptr,
             std::atan(-2.0),
             false,
             nullptr,
             std::nan(""),
             [=](const Points& at) {
                 const P e = at.count("E") ? at.at("E") : P{0, 0}, f = at.count("F") ? at.at("F") : P{0, 0};
                 return then(mirror_gh(at), Map([e, f](P p) {
                                 return P{p.first + f.first - e.first, p.second + f.second - e.second};
                             }));
             },
             {"L", "M"}},
            // One map flips and the other turns: the figure turns the free sources to meet the line.
            {"a reflected segment parallel to another turned",
             start + second + level +
                 "transformimage JK s AB\nrotationtransform q C 1.2\ntransformimage EF q CD\n"
                 "parallel JK EF\n",
             level_mirror, std::nan(""), false, turn(1.2, {0, 2}), 0},
            {"a turned segment perpendicular to another reflected",
             start + second + level +
                 "transformimage EF s CD\nrotationtransform q C 1.2\ntransformimage JK q AB\n"
                 "perpendicular EF JK\n",
             turn(1.2, {0, 2}), std::nan(""), false, level_mirror, pi / 2},
            // The figure turns a mirror it leaves free to meet the image's direction.
            {"a segment of given direction reflected in a free mirror",
             free_mirror + "direction JK 0.3\n",
             nullptr,
             0.3,
             true,
             nullptr,
             std::nan(""),
             mirror_gh,
             {"J", "K"}},
            {"a segment of given direction turned, reflected in a free line and turned again, in degrees",
             "anglemode degrees\n" + start +
                 "direction AB 40\nrotationtransform q O 25\ntransformimage JK q AB\nline m\n"
                 "reflectiontransform s m\ntransformimage LM s JK\nrotationtransform p O 70\n"
                 "transformimage NQ p LM\nslope NQ 0.5\n",
             nullptr,
             std::atan(0.5),
             false,
             nullptr,
             std::nan(""),
             [=](const Points& at) {
                 return then(then(turn(25 * pi / 180, {0, 0}), mirror_line(at, "m")), turn(70 * pi / 180, {0, 0}));
             },
             {"N", "Q"}},
            {"a segment reflected in a free mirror parallel to a turned segment of given direction",
             free_mirror + second +
                 "direction CD 0.9\nrotationtransform q O 0.7\ntransformimage EF q CD\nparallel JK EF\n",
             nullptr,
             std::nan(""),
             false,
             turn(0.7, {0, 0}),
             0,
             mirror_gh,
             {"J", "K"}},
        };
        for (const Chain& chain : chains)
            rows.push_back({chain.what, chain.program, [chain](const Points& at) -> std::string {
                                if (!at.count("A") || !at.count("B")) return "A or B missing";
                                if (chain.second_map && (!at.count("C") || !at.count("D"))) return "C or D missing";
                                const auto &a = at.at("A"), &b = at.at("B");
                                if (std::fabs(std::hypot(b.first - a.first, b.second - a.second) - 2) > 1e-6)
                                    return "AB is not 2 long";
                                const Map map = chain.figure_map ? chain.figure_map(at) : chain.map;
                                const auto j = map(a), k = map(b);
                                if (chain.ends.first)
                                    if (const std::string away = At(at, chain.ends.first, j.first, j.second) +
                                                                 At(at, chain.ends.second, k.first, k.second);
                                        !away.empty())
                                        return away;
                                const double run = std::atan2(k.second - j.second, k.first - j.first);
                                const double period = chain.sensed ? 2 * std::numbers::pi : std::numbers::pi;
                                const auto off = [period](double angle) {
                                    return std::fabs(std::remainder(angle, period)) > 1e-6;
                                };
                                if (!std::isnan(chain.wanted) && off(run - chain.wanted))
                                    return "the image of AB runs at " + std::to_string(run);
                                if (!chain.second_map) return "";
                                const auto &c = at.at("C"), &d = at.at("D");
                                if (std::fabs(std::hypot(d.first - c.first, d.second - c.second) - 1) > 1e-6)
                                    return "CD is not 1 long";
                                const auto e = chain.second_map(c), f = chain.second_map(d);
                                if (const std::string away =
                                        At(at, "E", e.first, e.second) + At(at, "F", f.first, f.second);
                                    !away.empty())
                                    return away;
                                const double other = std::atan2(f.second - e.second, f.first - e.first);
                                if (std::fabs(std::remainder(other - run - chain.between, std::numbers::pi)) > 1e-6)
                                    return "the images meet at " + std::to_string(other - run);
                                return "";
                            }});
        // An angle given between AB's image and a segment between given points, or between the
        // images of two segments of free direction, in each quadrant: the lines meet it as the
        // angle word reads it (the directions that far apart, or the supplement in quadrants 0 and
        // 3), each image where its map puts it.
        struct Angled {
            const char* what;
            std::string program;
            Map first_map;
            // The second line's map of CD, or null where it is PQ.
            Map second_map;
            double value;
            int quadrant;
        };
        const std::string pq = "coordinates P 3 3\ncoordinates Q 4 5\nsegment P Q\n";
        const Angled angled[] = {
            {"a turned segment at an angle to a given segment", turned + pq + "angle JK PQ 0.5 quadrant=1\n", quarter,
             nullptr, 0.5, 1},
            {"a given segment at an angle to a reflected segment, in degrees",
             "anglemode degrees\n" + start + level + "transformimage JK s AB\n" + pq + "angle PQ JK 70 quadrant=0\n",
             level_mirror, nullptr, 70 * pi / 180, 0},
            {"a turned segment at an angle to another's image under another turn",
             turned + second + "rotationtransform q C 0.4\ntransformimage EF q CD\nangle JK EF 1 quadrant=2\n", quarter,
             turn(0.4, {0, 2}), 1.0, 2},
            {"a reflected segment at an angle to another reflected and turned",
             start + second + level +
                 "transformimage JK s AB\nline n\ncoefficients n 1 -1 0\nreflectiontransform q n\n"
                 "transformimage GH q CD\nrotationtransform p O 0.7\ntransformimage EF p GH\nangle JK EF 0.3 "
                 "quadrant=3\n",
             level_mirror, then(mirror(pi / 4), turn(0.7, {0, 0})), 0.3, 3},
            {"a reflected segment at an angle to another turned",
             start + second + level +
                 "transformimage JK s AB\nrotationtransform q C 1.2\ntransformimage EF q CD\nangle JK EF 0.5 "
                 "quadrant=1\n",
             level_mirror, turn(1.2, {0, 2}), 0.5, 1},
            {"a reflected segment at an angle to another turned, in the fourth quadrant",
             start + second + level +
                 "transformimage JK s AB\nrotationtransform q C 1.2\ntransformimage EF q CD\nangle JK EF 1 "
                 "quadrant=3\n",
             level_mirror, turn(1.2, {0, 2}), 1.0, 3},
        };
        for (const Angled& angle : angled)
            rows.push_back(
                {angle.what, angle.program, [angle](const Points& at) -> std::string {
                     const std::vector<const char*> needed = angle.second_map
                                                                 ? std::vector<const char*>{"A", "B", "C", "D"}
                                                                 : std::vector<const char*>{"A", "B", "P", "Q"};
                     for (const char* name : needed)
                         if (!at.count(name)) return std::string(name) + " missing";
                     const auto &a = at.at("A"), &b = at.at("B");
                     if (std::fabs(std::hypot(b.first - a.first, b.second - a.second) - 2) > 1e-6)
                         return "AB is not 2 long";
                     const auto j = angle.first_map(a), k = angle.first_map(b);
                     std::string away = At(at, "J", j.first, j.second) + At(at, "K", k.first, k.second);
                     std::pair<P, P> other = angle.second_map ? std::pair<P, P>{} : std::pair{at.at("P"), at.at("Q")};
                     if (angle.second_map) {
                         other = {angle.second_map(at.at("C")), angle.second_map(at.at("D"))};
                         away += At(at, "E", other.first.first, other.first.second) +
                                 At(at, "F", other.second.first, other.second.second);
                     }
                     if (!away.empty()) return away;
                     const double apart = std::fabs(std::remainder(
                         std::atan2(other.second.second - other.first.second, other.second.first - other.first.first) -
                             std::atan2(k.second - j.second, k.first - j.first),
                         2 * std::numbers::pi));
                     const double read = angle.quadrant == 0 || angle.quadrant == 3 ? std::numbers::pi - apart : apart;
                     if (std::fabs(read - angle.value) > 1e-6) return "the lines make " + std::to_string(read);
                     return "";
                 }});
    }
    // A quantity whose value divides by a given variable, alone or in a sum, or reads it through
    // functions; in radians (a = 2, b = 1/2) and in degrees (a = 30, b = 15). Each word's value v
    // is in the program's unit; the figure shows it.
    {
        const double pi = std::numbers::pi;
        struct Shape {
            const char* text;
            bool degrees;
            double value;
        };
        const std::vector<Shape> shapes = {
            {"1/a", false, 1 / 2.0},
            {"tan(arctan(a)-pi/2)+5/4", false, std::tan(std::atan(2.0) - pi / 2) + 1.25},
            {"6/a+3/b", true, 6 / 30.0 + 3 / 15.0},
        };
        using Check = std::function<std::string(const Points&, double)>;
        // The distance of two points, and the direction from the first to the second.
        auto length = [](const Points& at, const std::string& from, const std::string& to, double v) -> std::string {
            if (!at.count(from) || !at.count(to)) return from + " or " + to + " missing";
            const double d = std::hypot(at.at(to).first - at.at(from).first, at.at(to).second - at.at(from).second);
            return std::fabs(d - v) <= 1e-6 ? "" : to + " is " + std::to_string(d) + " from " + from;
        };
        auto run = [](const Points& at, const std::string& from, const std::string& to) {
            return std::atan2(at.at(to).second - at.at(from).second, at.at(to).first - at.at(from).first);
        };
        struct Word {
            const char* what;
            std::string program;
            bool angle;
            Check check;
        };
        const std::vector<Word> words = {
            {"the distance of two points", "coordinates A 0 0\npoint B\ndistance A B {v}\n", false,
             [=](const Points& at, double v) { return length(at, "A", "B", v); }},
            {"the distance of a point from a line", "line l\ncoordinates A 1 1\ndistance A l {v}\n", false,
             [](const Points& at, double v) -> std::string {
                 if (!at.lines.count("l")) return "l missing";
                 const std::vector<double>& l = at.lines.at("l");
                 const double d = std::fabs(l[0] + l[1] + l[2]) / std::hypot(l[0], l[1]);
                 return std::fabs(d - v) <= 1e-6 ? "" : "A is " + std::to_string(d) + " from l";
             }},
            {"a radius", "coordinates O 0 0\ncircle c O\nradius c {v}\n", false,
             [=](const Points& at, double v) { return length(at, "O", "O_r", v); }},
            {"a slope", "segment AB\ncoordinates A 0 0\ndistance A B 1\nslope AB {v}\n", false,
             [=](const Points& at, double v) -> std::string {
                 if (std::string off = length(at, "A", "B", 1); !off.empty()) return off;
                 const double k = std::tan(run(at, "A", "B"));
                 return std::fabs(k - v) <= 1e-6 ? "" : "AB has slope " + std::to_string(k);
             }},
            {"a direction", "segment AB\ncoordinates A 0 0\ndistance A B 1\ndirection AB {v}\n", true,
             [=](const Points& at, double v) -> std::string {
                 if (std::string off = length(at, "A", "B", 1); !off.empty()) return off;
                 return At(at, "B", std::cos(v), std::sin(v));
             }},
            {"a three-point angle", "coordinates B 0 0\ncoordinates C 1 0\npoint A\ndistance B A 1\nangle A B C {v}\n",
             true,
             [=](const Points& at, double v) -> std::string {
                 if (std::string off = length(at, "B", "A", 1); !off.empty()) return off;
                 const double angle = std::fabs(run(at, "B", "A"));
                 return std::fabs(angle - v) <= 1e-6 ? "" : "the angle at B is " + std::to_string(angle);
             }},
            {"an angle of two lines", "line l\nline m\nangle l m {v} quadrant=0\n", true,
             [=](const Points& at, double v) -> std::string {
                 if (!at.lines.count("l") || !at.lines.count("m")) return "l or m missing";
                 const std::vector<double>&l = at.lines.at("l"), &m = at.lines.at("m");
                 const double between = std::fabs(std::remainder(std::atan2(l[1], l[0]) - std::atan2(m[1], m[0]), pi));
                 return std::fabs(between - v) <= 1e-6 || std::fabs(between - (pi - v)) <= 1e-6
                            ? ""
                            : "the lines meet at " + std::to_string(between);
             }},
            {"an x coordinate", "coordinates P {v} 1\n", false,
             [](const Points& at, double v) { return At(at, "P", v, 1); }},
            {"a y coordinate", "coordinates P 1 {v}\n", false,
             [](const Points& at, double v) { return At(at, "P", 1, v); }},
            {"a share of a segment", "coordinates A 0 0\ncoordinates B 4 0\nsegment AB\nparametric P AB {v}\n", false,
             [](const Points& at, double v) { return At(at, "P", 4 * v, 0); }},
            {"a place on a circle", "coordinates O 0 0\ncircle k O\nradius k 2\nparametric P k {v}\n", true,
             [](const Points& at, double v) { return At(at, "P", 2 * std::cos(v), 2 * std::sin(v)); }},
        };
        // The rows' names; a deque keeps each in place as more come.
        static std::deque<std::string> labels;
        for (const Word& word : words)
            for (const Shape& shape : shapes) {
                std::string program =
                    shape.degrees ? "anglemode degrees\nvalue a 30\nvalue b 15\n" : "value a 2\nvalue b 1/2\n";
                std::string body = word.program;
                body.replace(body.find("{v}"), 3, shape.text);
                const double v = word.angle && shape.degrees ? shape.value * pi / 180 : shape.value;
                labels.push_back(std::string(word.what) + " of " + shape.text);
                rows.push_back({labels.back().c_str(), program + body,
                                [check = word.check, v](const Points& at) { return check(at, v); }});
            }
        // A dilation's factor reads its functions in the program's angle unit.
        rows.push_back({"a dilation by a factor in degrees",
                        "anglemode degrees\nvalue a 30\ncoordinates O 0 0\ncoordinates A 1 1\n"
                        "dilationtransform d O sin(a)\ntransformimage B d A\n",
                        [=](const Points& at) { return At(at, "B", std::sin(pi / 6), std::sin(pi / 6)); }});
    }
    {
        // A free quantity that several lines read is one unknown for them all: a share of the way
        // along two segments or a segment and a circle, which another line fixes; a free factor or
        // angle of a transformation that an image's given place fixes; a variable given at a
        // length that also takes part in an expression; and a free variable whose expression has a
        // pole where a new variable starts (1/(d-1) at 1). Each check reads the lines themselves
        // on the drawing: the shares, factors and places they give, and the lengths.
        auto length = [](const Points& at, const std::string& a, const std::string& b) {
            if (!at.count(a) || !at.count(b)) return std::nan("");
            return std::hypot(at.at(a).first - at.at(b).first, at.at(a).second - at.at(b).second);
        };
        auto off = [](double got, double want) { return !(std::fabs(got - want) <= 1e-6); };
        // P at the share s = P.x / 2 of O (0, 0) to A (2, 0), Q at s of O to B (0, 4).
        auto shared = [=](const Points& at) -> std::string {
            if (!at.count("P")) return "P missing";
            const double s = at.at("P").first / 2;
            if (std::fabs(s) <= 1e-6) return "P at O";
            std::string wrong = At(at, "P", 2 * s, 0) + At(at, "Q", 0, 4 * s);
            if (at.count("R")) wrong += At(at, "R", 6 * s, 6 * s);
            return wrong;
        };
        const std::string shares =
            "coordinates O 0 0\ncoordinates A 2 0\ncoordinates B 0 4\n"
            "parametric P O A s\nparametric Q O B s\n";
        const std::string dilation =
            "coordinates O 0 0\ndilationtransform d O k\ncoordinates P 1 1\n"
            "transformimage Q d P\n";
        const double t = 0.5, reach = std::hypot(2 * std::cos(t) - 4 * t, 2 * std::sin(t));
        const std::vector<Row> unknowns = {
            {"two points at one free share of two segments, a given distance apart", shares + "distance P Q sqrt(5)\n",
             [=](const Points& at) { return shared(at) + (off(length(at, "P", "Q"), std::sqrt(5)) ? "PQ" : ""); }},
            {"two points at one free share of two segments, one a given distance from their end",
             shares + "distance O P 1\n",
             [=](const Points& at) { return shared(at) + (off(length(at, "O", "P"), 1) ? "OP" : ""); }},
            {"three points at one free share of three segments",
             shares + "coordinates C 6 6\nparametric R O C s\ndistance Q R sqrt(13)\n",
             [=](const Points& at) { return shared(at) + (off(length(at, "Q", "R"), std::sqrt(13)) ? "QR" : ""); }},
            {"two points at one free share of two segments, one a given distance from a given point",
             shares + "coordinates F 5 0\ndistance Q F sqrt(29)\n",
             [=](const Points& at) { return shared(at) + (off(length(at, "Q", "F"), std::sqrt(29)) ? "QF" : ""); }},
            {"two points at one free share of two segments, one on a given line",
             "coordinates A 1 1\ncoordinates B 3 1\ncoordinates C 1 5\ncoordinates D 3 5\nparametric P A B s\n"
             "parametric Q C D s\nline m\ncoefficients m 1 0 -2\nincident P m\n",
             [=](const Points& at) { return At(at, "P", 2, 1) + At(at, "Q", 2, 5); }},
            {"a free parameter of a circle and a share of a segment, their points a given distance apart",
             "coordinates O 0 0\ncoordinates A 4 0\ncircle k O\nradius k 2\nparametric P k t\nparametric Q O A t\n"
             "distance P Q sqrt((2*cos(1/2)-2)^2+(2*sin(1/2))^2)\n",
             [=](const Points& at) -> std::string {
                 if (!at.count("Q")) return "Q missing";
                 const double u = at.at("Q").first / 4;
                 return At(at, "Q", 4 * u, 0) + At(at, "P", 2 * std::cos(u), 2 * std::sin(u)) +
                        (off(length(at, "P", "Q"), reach) ? "PQ" : "");
             }},
            {"a free dilation factor fixed by its image's place", dilation + "coordinates Q 3 3\n",
             [=](const Points& at) { return At(at, "Q", 3, 3); }},
            {"a free dilation factor about a given centre fixed by its image's place",
             "coordinates O 1 1\ndilationtransform d O k\ncoordinates P 2 3\ntransformimage Q d P\n"
             "coordinates Q -1 -3\n",
             [=](const Points& at) { return At(at, "Q", -1, -3); }},
            {"a free dilation factor fixed by its image's distance from a given point",
             dilation + "coordinates R 3 0\ndistance Q R sqrt(10)\n",
             [=](const Points& at) -> std::string {
                 if (!at.count("Q")) return "Q missing";
                 const double k = at.at("Q").first;
                 return At(at, "Q", k, k) + (off(length(at, "Q", "R"), std::sqrt(10)) ? "QR" : "");
             }},
            {"a free dilation factor fixed by its image on a given segment",
             "coordinates O 0 0\ndilationtransform d O k\ncoordinates P 2 1\ntransformimage Q d P\n"
             "coordinates A 4 0\ncoordinates B 0 4\nsegment A B\nincident Q AB\n",
             [=](const Points& at) { return At(at, "Q", 8.0 / 3, 4.0 / 3); }},
            // A value the program gives is its number to the search that moves the share: given
            // before or after the distance, with a slider's range, or read in an expression.
            {"two points at one free share of two segments, a given value apart",
             "value d 3\n" + shares + "distance P Q d\n",
             [=](const Points& at) { return shared(at) + (off(length(at, "P", "Q"), 3) ? "PQ" : ""); }},
            {"two points at one free share of two segments, a value with a range given after apart",
             shares + "distance P Q d\nvalue d 3 1 5\n",
             [=](const Points& at) { return shared(at) + (off(length(at, "P", "Q"), 3) ? "PQ" : ""); }},
            {"two points at one free share of two segments, an expression of values apart",
             "value a 1.5\nvalue b 2\n" + shares + "distance P Q a*b-a\n",
             [=](const Points& at) { return shared(at) + (off(length(at, "P", "Q"), 1.5) ? "PQ" : ""); }},
            {"a free rotation angle fixed by its image's place",
             "coordinates O 0 0\nrotationtransform r O th\ncoordinates P 1 0\ntransformimage Q r P\n"
             "coordinates Q 0 1\n",
             [=](const Points& at) { return At(at, "Q", 0, 1); }},
            {"a free rotation angle in degrees fixed by its image's place",
             "anglemode degrees\ncoordinates O 1 0\nrotationtransform r O th\ncoordinates P 3 0\n"
             "transformimage Q r P\ncoordinates Q 1 2\n",
             [=](const Points& at) { return At(at, "Q", 1, 2); }},
            // Free points of a transformation (a centre, the ends of a vector) that its image's
            // place fixes: each image where the figure's own centre or vector puts it.
            {"a free centre of a rotation fixed by its image's place",
             "coordinates A 1 0\npoint Z\nrotationtransform r Z 0.5\ntransformimage J r A\ncoordinates J 3 4\n",
             [=](const Points& at) -> std::string {
                 if (!at.count("Z")) return "Z missing";
                 const auto [x, y] = at.at("Z");
                 const double c = std::cos(0.5), s = std::sin(0.5);
                 return At(at, "J", 3, 4) + At(at, "J", x + c * (1 - x) + s * y, y + s * (1 - x) - c * y);
             }},
            {"a free centre and a free angle of a rotation fixed by its image's place",
             "coordinates A 1 0\npoint Z\nrotationtransform r Z w\ntransformimage J r A\ncoordinates J 3 4\n",
             [=](const Points& at) -> std::string {
                 return At(at, "J", 3, 4) + (off(length(at, "Z", "J"), length(at, "Z", "A")) ? "ZJ" : "");
             }},
            {"the free ends of a vector fixed by its translation's image's place",
             "coordinates A 1 0\npoint E\npoint F\nvector v E F\ntranslationtransform t v\ntransformimage J t A\n"
             "coordinates J 3 4\n",
             [=](const Points& at) -> std::string {
                 if (!at.count("E") || !at.count("F")) return "E or F missing";
                 const auto [ex, ey] = at.at("E");
                 const auto [fx, fy] = at.at("F");
                 return At(at, "J", 3, 4) + At(at, "J", 1 + fx - ex, fy - ey);
             }},
            {"the free start of a vector to a given point fixed by its translation's image's place",
             "coordinates A 1 0\npoint E\ncoordinates F 0 0\nvector v E F\ntranslationtransform t v\n"
             "transformimage J t A\ncoordinates J 3 4\n",
             [=](const Points& at) { return At(at, "J", 3, 4) + At(at, "E", -2, -4); }},
            {"a free centre of a quarter turn fixed by its image on a given line and its distance from its source",
             "coordinates A 1 0\npoint Z\nrotationtransform r Z pi/2\ntransformimage J r A\nline m\n"
             "coefficients m 1 -1 0\nincident J m\ndistance J A 3\n",
             [=](const Points& at) -> std::string {
                 if (!at.count("Z") || !at.count("J")) return "Z or J missing";
                 const auto [x, y] = at.at("Z");
                 const auto [jx, jy] = at.at("J");
                 return At(at, "J", x + y, y + 1 - x) + (std::fabs(jx - jy) > 1e-6 ? "J off m" : "") +
                        (off(length(at, "J", "A"), 3) ? "JA" : "");
             }},
            {"a variable a distance of given points gives, in an expression of another distance",
             "coordinates A 0 0\ncoordinates C 3 0\ndistance A C d\npoint B\ndistance A B d/2\n",
             [=](const Points& at) { return off(length(at, "A", "B"), 1.5) ? std::string("AB") : std::string(); }},
            {"a variable a distance of given points gives, in an expression with a pole at 1",
             "coordinates A 0 0\ncoordinates C 3 0\ndistance A C d\npoint B\ndistance A B 1/(d-1)\n",
             [=](const Points& at) { return off(length(at, "A", "B"), 0.5) ? std::string("AB") : std::string(); }},
            {"a variable a distance of given points gives, in a radius with a pole at 1",
             "coordinates O 0 0\ncircle c O\nradius c 1/(r-1)\ncoordinates R 3 0\ndistance O R r\npoint P\n"
             "incident P c\n",
             [=](const Points& at) { return off(length(at, "O", "P"), 0.5) ? std::string("OP") : std::string(); }},
            {"a free variable of a distance with a pole at 1", "coordinates A 0 0\npoint B\ndistance A B 1/(d-1)\n",
             [=](const Points& at) { return length(at, "A", "B") > 0 ? std::string() : std::string("AB"); }},
            {"a free variable of a distance with a pole at 1, its point on a given line",
             "coordinates A 0 0\nline m\ncoefficients m 0 1 0\npoint B\nincident B m\ndistance A B 1/(d-1)\n",
             [=](const Points& at) {
                 return length(at, "A", "B") > 0 && std::fabs(at.at("B").second) <= 1e-6 ? std::string()
                                                                                         : std::string("B");
             }},
            {"a free variable of a radius with a pole at 1",
             "coordinates O 0 0\ncircle c O\nradius c 1/(r-1)\npoint P\nincident P c\n",
             [=](const Points& at) { return length(at, "O", "P") > 0 ? std::string() : std::string("OP"); }},
        };
        rows.insert(rows.end(), unknowns.begin(), unknowns.end());
    }
    // A value that measures what its own line moves: a side a share of its polygon's perimeter, a
    // radius a share of its circle's area, the foci of an ellipse a share of its area apart; and an
    // ellipse's area in a distance. Checked on the figure drawn.
    {
        using Pair = std::pair<double, double>;
        auto length = [](const Points& at, const std::string& a, const std::string& b) {
            if (!at.count(a) || !at.count(b)) return std::nan("");
            return std::hypot(at.at(a).first - at.at(b).first, at.at(a).second - at.at(b).second);
        };
        auto perimeter = [=](const Points& at, const std::vector<std::string>& corners) {
            double sum = 0;
            for (std::size_t i = 0; i < corners.size(); ++i)
                sum += length(at, corners[i], corners[(i + 1) % corners.size()]);
            return sum;
        };
        // "" when got is want, relatively; NaN is never.
        auto miss = [](const char* what, double got, double want) -> std::string {
            if (std::fabs(got - want) <= 1e-6 * std::max(1.0, std::fabs(want)) && got > 1e-6) return "";
            return std::string(what) + " is " + std::to_string(got) + ", not " + std::to_string(want);
        };
        // A simple quadrilateral: its opposite sides do not cross.
        auto simple = [](const Points& at) -> std::string {
            for (const char* name : {"A", "B", "C", "D"})
                if (!at.count(name)) return std::string(name) + " missing";
            auto crosses = [](Pair p, Pair q, Pair r, Pair s) {
                return Turn(p, q, r) * Turn(p, q, s) < 0 && Turn(r, s, p) * Turn(r, s, q) < 0;
            };
            const Pair a = at.at("A"), b = at.at("B"), c = at.at("C"), d = at.at("D");
            return crosses(a, b, c, d) || crosses(b, c, d, a) ? "the sides cross" : "";
        };
        // The ellipse about the foci F and G through P: pi a b, a half the sum of P's distances
        // from the foci and b the half minor axis.
        const std::string ellipse = "coordinates F 0 0\ncoordinates P 0 2\nellipse e F G P\n";
        auto area = [=](const Points& at) {
            const double a = (length(at, "P", "F") + length(at, "P", "G")) / 2, c = length(at, "F", "G") / 2;
            return std::numbers::pi * a * std::sqrt(a * a - c * c);
        };
        const std::vector<Row> own = {
            {"a free triangle's side a quarter of its perimeter", "triangle A B C\ndistance A B perimeter(A,B,C)/4\n",
             [=](const Points& at) {
                 return miss("4 AB", 4 * length(at, "A", "B"), perimeter(at, {"A", "B", "C"}));
             }},
            {"a triangle on a given side, another side a third of its perimeter",
             "triangle A B C\ncoordinates A 0 0\ncoordinates B 4 0\ndistance A C perimeter(A,B,C)/3\n",
             [=](const Points& at) {
                 return miss("3 AC", 3 * length(at, "A", "C"), perimeter(at, {"A", "B", "C"}));
             }},
            {"a free quadrilateral's side a quarter of its perimeter",
             "polygon A B C D\ndistance A B perimeter(A,B,C,D)/4\n",
             [=](const Points& at) {
                 return simple(at) + miss("4 AB", 4 * length(at, "A", "B"), perimeter(at, {"A", "B", "C", "D"}));
             }},
            // r = pi r^2 / 4 at r = 4 / pi.
            {"a circle's radius a quarter of its area",
             "coordinates O 0 0\npoint P\ncircle c O P\ndistance O P area(c)/4\n",
             [=](const Points& at) { return miss("OP", length(at, "O", "P"), 4 / std::numbers::pi); }},
            {"a distance an eighth of a given ellipse's area",
             ellipse + "coordinates G 2 0\npoint H\ncoordinates K 5 5\ndistance K H area(e)/8\n",
             [=](const Points& at) { return miss("8 KH", 8 * length(at, "K", "H"), area(at)); }},
            {"an ellipse's foci an eighth of its area apart", ellipse + "point G\ndistance F G area(e)/8\n",
             [=](const Points& at) { return miss("8 FG", 8 * length(at, "F", "G"), area(at)); }},
            // The angle t at B is |BC| sin t / 4, which a triangle meets with t not naught where
            // |BC| > 4; folded flat it meets it too, with no triangle drawn.
            {"a triangle on a given side, the angle at its end an eighth of its area",
             "triangle A B C\ncoordinates A 0 0\ncoordinates B 4 0\nangle A B C area(A,B,C)/8\n",
             [=](const Points& at) {
                 for (const char* name : {"A", "B", "C"})
                     if (!at.count(name)) return std::string(name) + " missing";
                 const Pair a = at.at("A"), b = at.at("B"), c = at.at("C");
                 const double angle =
                     std::atan2(std::fabs(Turn(b, a, c)), (a.first - b.first) * (c.first - b.first) +
                                                              (a.second - b.second) * (c.second - b.second));
                 return miss("8 ABC", 8 * angle, std::fabs(Turn(a, b, c)) / 2);
             }},
        };
        rows.insert(rows.end(), own.begin(), own.end());
        // Lines that read the figure, met only at another shape than the one drawn: BC = 4 area /
        // AB = 2 BC sin B at B of 30 or 150 degrees; the angle at B twice that at C and that at C
        // half that at A at C of 36 degrees. Each at three sizes, and free beside other parts.
        auto angle = [](const Points& at, const char* p, const char* q, const char* r) {
            const Pair a = at.at(p), b = at.at(q), c = at.at(r);
            return std::atan2(std::fabs(Turn(b, a, c)), (a.first - b.first) * (c.first - b.first) +
                                                            (a.second - b.second) * (c.second - b.second));
        };
        // "" when got is want to a share of it.
        auto off = [](const char* what, double got, double want) -> std::string {
            if (std::fabs(got - want) <= 1e-7 * std::fabs(want)) return "";
            return std::string(what) + " is " + std::to_string(got) + ", not " + std::to_string(want);
        };
        auto corners = [](const Points& at) {
            return at.count("A") && at.count("B") && at.count("C") ? "" : std::string("a corner missing");
        };
        auto area_share = [=](const Points& at) {
            if (!corners(at).empty()) return corners(at);
            const double ab = length(at, "A", "B");
            return off("BC", length(at, "B", "C"), 2 * std::fabs(Turn(at.at("A"), at.at("B"), at.at("C"))) / ab);
        };
        auto half = [=](const Points& at) {
            return area_share(at) + off("2 AB", 2 * length(at, "A", "B"), length(at, "B", "C"));
        };
        struct Sizes {
            const char* area_what;
            const char* angle_what;
            double size;
        };
        const std::vector<Sizes> sizes = {
            {"a triangle on a given side, another four times its area over the first",
             "a triangle on a given side, its angles read from each other", 1},
            {"a triangle on a given side a thousand times as long, another four times its area over the first",
             "a triangle on a given side a thousand times as long, its angles read from each other", 1000},
            {"a triangle on a given side a thousand times as short, another four times its area over the first",
             "a triangle on a given side a thousand times as short, its angles read from each other", 0.001},
        };
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const double side = 3 * sizes[i].size;
            rows.push_back(
                {sizes[i].area_what,
                 "polygon A B C\ndistance A B " + std::to_string(side) + "\ndistance B C 4*area(A,B,C)/distance(A,B)\n",
                 [=](const Points& at) {
                     return area_share(at) + (corners(at).empty() ? off("AB", length(at, "A", "B"), side) : "");
                 }});
            rows.push_back({sizes[i].angle_what,
                            "triangle A B C\ndistance A B " + std::to_string(side) +
                                "\nangle A B C 2*angle(B,C,A)\nangle B C A angle(C,A,B)/2\n",
                            [=](const Points& at) {
                                if (!corners(at).empty()) return corners(at);
                                return off("AB", length(at, "A", "B"), side) +
                                       off("ABC", angle(at, "A", "B", "C"), 2 * std::numbers::pi / 5) +
                                       off("BCA", angle(at, "B", "C", "A"), std::numbers::pi / 5);
                            }});
        }
        rows.push_back({"a side four times its triangle's area over another, the other half as long, beside a circle",
                        "polygon A B C\ndistance B C 4*area(A,B,C)/distance(A,B)\ndistance A B distance(B,C)/2\n"
                        "circle k M\nradius k 2\n",
                        half});
        rows.push_back(
            {"a side four times its triangle's area over another, the other half as long, beside a triangle "
             "whose side reads another",
             "polygon A B C\ndistance B C 4*area(A,B,C)/distance(A,B)\ndistance A B distance(B,C)/2\n"
             "triangle P Q R\ndistance P Q 2\npoint S\ndistance R S distance(P,Q)\n",
             [=](const Points& at) { return half(at) + off("RS", length(at, "R", "S"), 2); }});
        // A free figure with no given length asked a value of its own size: the angle at B is
        // met by a figure not flat only once the figure is large enough (about its circle, once
        // the radius times the sine at C passes 2), at whatever size the seed draws it; a side
        // asked as a share of the square of the radius or of the perimeter, once the figure is
        // small enough, the side growing slower than the value. Each measure of the corners, and
        // the corners on the circle about W where there is one.
        struct Sized {
            const char* what;
            std::string program;
            const char* times;
            double share;
            std::vector<std::string> round;
            const char* of = "area";
        };
        const std::vector<Sized> sized = {
            {"a triangle about its circle, the angle at B an eighth of its area",
             "cyclicpolygon w W A B C\nangle A B C area(A,B,C)/8\n",
             "angle",
             8,
             {"A", "B", "C"}},
            {"a quadrilateral about its circle, the angle at B an eighth of the area of ABC",
             "cyclicpolygon w W A B C D\nangle A B C area(A,B,C)/8\n",
             "angle",
             8,
             {"A", "B", "C", "D"}},
            {"a free triangle, the angle at B an eighth of its area",
             "triangle A B C\nangle A B C area(A,B,C)/8\n",
             "angle",
             8,
             {}},
            {"a free triangle, the side AB a quarter of its area",
             "triangle A B C\ndistance A B area(A,B,C)/4\n",
             "AB",
             4,
             {}},
            {"a free triangle, the side AB a twentieth of the square of its perimeter",
             "triangle A B C\ndistance A B perimeter(A,B,C)^2/20\n",
             "AB",
             20,
             {},
             "perimeter^2"},
            {"a triangle about its circle, the side AB a third of the square of its radius",
             "cyclicpolygon w W A B C\ndistance A B radius(w)^2/3\n",
             "AB",
             3,
             {"A", "B", "C"},
             "radius^2"},
            {"a quadrilateral about its circle, the side AB a third of the square of its radius",
             "cyclicpolygon w W A B C D\ndistance A B radius(w)^2/3\n",
             "AB",
             3,
             {"A", "B", "C", "D"},
             "radius^2"},
            {"a free quadrilateral, the side AB a thirtieth of the square of its perimeter",
             "polygon A B C D\ndistance A B perimeter(A,B,C,D)^2/30\n",
             "AB",
             30,
             {},
             "perimeter^2"},
            {"a triangle and its circle, the side AB a third of the square of the radius",
             "triangle A B C\ncircumcircle w W A B C\ndistance A B radius(w)^2/3\n",
             "AB",
             3,
             {"A", "B", "C"},
             "radius^2"},
        };
        for (const Sized& row : sized)
            rows.push_back({row.what, row.program, [=](const Points& at) {
                                for (const char* name : {"A", "B", "C"})
                                    if (!at.count(name)) return std::string(name) + " missing";
                                const Pair a = at.at("A"), b = at.at("B"), c = at.at("C");
                                const double measure =
                                    std::string(row.times) == "AB"
                                        ? length(at, "A", "B")
                                        : std::atan2(std::fabs(Turn(b, a, c)),
                                                     (a.first - b.first) * (c.first - b.first) +
                                                         (a.second - b.second) * (c.second - b.second));
                                for (const std::string& corner : row.round)
                                    if (!(std::fabs(length(at, "W", corner) - length(at, "W", "A")) <=
                                          1e-6 * length(at, "W", "A")))
                                        return corner + " is off the circle";
                                const std::string of = row.of;
                                if (of == "radius^2")
                                    return miss(row.times, row.share * measure, std::pow(length(at, "W", "A"), 2));
                                if (of == "perimeter^2") {
                                    std::vector<std::string> corners = {"A", "B", "C"};
                                    if (at.count("D")) corners.push_back("D");
                                    return miss(row.times, row.share * measure, std::pow(perimeter(at, corners), 2));
                                }
                                if (std::string(row.times) == "AB")
                                    return miss(row.times, row.share * measure, std::fabs(Turn(a, b, c)) / 2);
                                // The angle is read as a turn, whole turns aside, one beyond a half
                                // turn being the angle the other way round.
                                double turn = std::fmod(std::fabs(Turn(a, b, c)) / 2 / row.share, 2 * M_PI);
                                if (turn > M_PI) turn = 2 * M_PI - turn;
                                return miss(row.times, measure, turn);
                            }});
    }
    // A line through a given point in a direction left free, meeting a curve twice, where most
    // directions through the point meet it once: a cubic's graph near its bend, a sine's, a
    // cusp's parametric curve. Both meetings on the curve, apart, in a line with the point.
    {
        using Pair = std::pair<double, double>;
        struct Curve {
            const char* what;
            std::string program;
            // How far a place is from the curve, as its coordinates tell.
            std::function<double(Pair)> off;
        };
        const std::vector<Curve> curves = {
            {"a cubic's graph", "function k x^3 -1.5 1.5\ncoordinates A 0.05 0.3\n",
             [](Pair p) {
                 return std::fabs(p.first) <= 1.5 ? std::fabs(p.first * p.first * p.first - p.second) : 1.0;
             }},
            {"a sine's graph", "function k sin(x) -3 3\ncoordinates A 0.1 0.5\n",
             [](Pair p) { return std::fabs(p.first) <= 3 ? std::fabs(std::sin(p.first) - p.second) : 1.0; }},
            {"a parametric curve with a cusp", "parametriccurve k t^2 t^3 -1.5 1.5\ncoordinates A 0.05 0.1\n",
             [](Pair p) {
                 // The cube root of an end's y may round past the end of the range.
                 const double t = std::cbrt(p.second);
                 return std::fabs(t) <= 1.5 * (1 + 1e-12) ? std::fabs(t * t - p.first) : 1.0;
             }},
        };
        static std::deque<std::string> labels;
        for (const Curve& curve : curves) {
            labels.push_back(std::string("a line through a given point meeting ") + curve.what + " twice");
            rows.push_back({labels.back().c_str(),
                            curve.program + "line l\nincident A l\nintersection S l k\nintersection T l k other=S\n",
                            [off = curve.off](const Points& at) -> std::string {
                                for (const char* name : {"A", "S", "T"})
                                    if (!at.count(name)) return std::string(name) + " missing";
                                const Pair a = at.at("A"), p = at.at("S"), q = at.at("T");
                                if (off(p) > 1e-6 || off(q) > 1e-6) return "a meeting off the curve";
                                const double apart = std::hypot(q.first - p.first, q.second - p.second);
                                if (!(apart > 1e-6)) return "the meetings at one place";
                                return std::fabs(Turn(a, p, q)) <= 1e-6 * apart ? "" : "A off the line of the meetings";
                            }});
        }
    }
    // A quantity whose value measures free objects of the figure: the line holds the value the
    // solved figure measures, not the one its sketch did. Each word against each measurement.
    {
        const double pi = std::numbers::pi;
        using Pair = std::pair<double, double>;
        // A point the drawing lacks stands nowhere: every measure of it is no number.
        auto Of = [](const Points& at, const char* name) {
            const auto found = at.find(name);
            const double none = std::numeric_limits<double>::quiet_NaN();
            return found == at.end() ? Pair{none, none} : found->second;
        };
        auto apart = [](Pair p, Pair q) { return std::hypot(q.first - p.first, q.second - p.second); };
        auto run = [](Pair p, Pair q) { return std::atan2(q.second - p.second, q.first - p.first); };
        const std::string figure =
            "coordinates A 1 0\npoint B\npoint C\nsegment A B\ndistance A B 2\nsegment B C\n"
            "point D\ncircle k B\nincident D k\n";
        struct Measurement {
            const char* text;
            std::function<double(const Points&)> value;
        };
        const std::vector<Measurement> measurements = {
            {"direction(AB)",
             [=](const Points& at) {
                 const double d = run(Of(at, "A"), Of(at, "B"));
                 return d < 0 ? d + 2 * pi : d;
             }},
            {"area(A,B,C)",
             [=](const Points& at) { return std::fabs(Turn(Of(at, "A"), Of(at, "B"), Of(at, "C"))) / 2; }},
            {"radius(k)", [=](const Points& at) { return apart(Of(at, "B"), Of(at, "D")); }},
        };
        struct Word {
            const char* what;
            std::string program;
            // How far the figure is from the value v the line gives.
            std::function<double(const Points&, double)> off;
        };
        const std::vector<Word> words = {
            {"a distance", "point G\npoint H\ndistance G H {m}+1\n",
             [=](const Points& at, double v) { return apart(Of(at, "G"), Of(at, "H")) - 1 - v; }},
            {"a direction", "point G\npoint H\nsegment G H\ndirection GH {m}\n",
             [=](const Points& at, double v) { return std::remainder(run(Of(at, "G"), Of(at, "H")) - v, 2 * pi); }},
            {"a slope", "point G\npoint H\nsegment G H\nslope GH {m}\n",
             [=](const Points& at, double v) { return std::tan(run(Of(at, "G"), Of(at, "H"))) - v; }},
            {"a radius", "point O\ncircle c O\nradius c {m}/2\n",
             [=](const Points& at, double v) { return 2 * apart(Of(at, "O"), Of(at, "O_r")) - v; }},
            // The angle at H reads its value once round, either way.
            {"a three-point angle", "point G\npoint H\npoint K\nangle G H K {m}/8+0.3\n",
             [=](const Points& at, double v) {
                 const double turn = std::fabs(std::remainder(v / 8 + 0.3, 2 * pi));
                 const double g = run(Of(at, "H"), Of(at, "G")), k = run(Of(at, "H"), Of(at, "K"));
                 return std::fabs(std::remainder(g - k, 2 * pi)) - turn;
             }},
        };
        static std::deque<std::string> labels;
        for (const Word& word : words)
            for (const Measurement& measurement : measurements) {
                std::string body = word.program;
                body.replace(body.find("{m}"), 3, measurement.text);
                labels.push_back(std::string(word.what) + " of " + measurement.text);
                rows.push_back({labels.back().c_str(), figure + body,
                                [off = word.off, value = measurement.value](const Points& at) -> std::string {
                                    const double v = value(at), miss = off(at, v);
                                    if (std::fabs(miss) <= 1e-6 * std::max(1.0, std::fabs(v))) return "";
                                    return "the figure is " + std::to_string(miss) + " off the measured " +
                                           std::to_string(v);
                                }});
            }
    }
    // Points put on a conic that are declared before the conic's own points: the conic goes
    // through them and its foci, vertex and point follow, a conic of the kind the line names.
    struct Declared {
        const char* what;
        const char* kind;
        std::string program;
        int points;
    };
    auto declared_first = [](int count, const std::string& conic_line) {
        std::string program;
        for (int i = 1; i <= count; ++i) program += "point A" + std::to_string(i) + "\n";
        program += conic_line;
        for (int i = 1; i <= count; ++i) program += "incident A" + std::to_string(i) + " e\n";
        return program;
    };
    static const std::vector<Declared> declared_rows = {
        {"two points on a parabola declared before it", "parabola", declared_first(2, "parabola e F P\n"), 2},
        {"three points on a parabola declared before it", "parabola", declared_first(3, "parabola e F P\n"), 3},
        {"three points on an ellipse declared before its foci", "ellipse",
         declared_first(3, "point F\npoint G\npoint P\nellipse e F G P\n"), 3},
        {"three points on a hyperbola declared before it", "hyperbola", declared_first(3, "hyperbola e F G P\n"), 3},
    };
    for (const Declared& row : declared_rows)
        rows.push_back(
            {row.what, row.program, [kind = std::string(row.kind), count = row.points](const Points& at) {
                 for (int i = 1; i <= count; ++i) {
                     const std::string name = "A" + std::to_string(i);
                     if (kind == "parabola") {
                         if (std::string off = OnParabola(at, name, "F", "P", 1e-6); !off.empty()) return off;
                         continue;
                     }
                     for (const std::string& n : {name, std::string("F"), std::string("G"), std::string("P")})
                         if (!at.count(n)) return n + " missing";
                     auto span = [&](const std::string& n) {
                         const auto &x = at.at(n), &f = at.at("F"), &g = at.at("G");
                         const double d1 = std::hypot(x.first - f.first, x.second - f.second),
                                      d2 = std::hypot(x.first - g.first, x.second - g.second);
                         return kind == "ellipse" ? d1 + d2 : std::fabs(d1 - d2);
                     };
                     if (std::fabs(span(name) - span("P")) > 1e-6 * std::max(1.0, span("P")))
                         return name + " is off the " + kind;
                 }
                 return std::string();
             }});
    // A free point sketched out of reach of a meeting that reads a point made from it: the sketch
    // is only where it starts, and the figure moves it until the circles meet. A meets C at 1.5
    // and M at 0.5, or C lies on y = -3 at 0.5 from M; where gives the place M must have from B.
    using XY = std::pair<double, double>;
    struct Made {
        const char* on_circles;
        const char* on_line;
        const char* lines;
        std::function<XY(const XY&)> where;
        const char* sketch_for_circles;
    };
    static const std::vector<Made> made = {
        {"circles meeting at a midpoint of a free point out of reach",
         "a line meeting a circle about a midpoint of a free point out of reach", "midpoint M A B\n",
         [](const XY& b) {
             return XY{b.first / 2, b.second / 2};
         },
         "(6,1)"},
        {"circles meeting at a foot of a free point out of reach",
         "a line meeting a circle about a foot of a free point out of reach",
         "coordinates D 1 1\nline l\nincident l A\nincident l D\nproject M B l\n",
         [](const XY& b) {
             return XY{(b.first + b.second) / 2, (b.first + b.second) / 2};
         },
         "(6,1)"},
        {"circles meeting at a turned image of a free point out of reach",
         "a line meeting a circle about a turned image of a free point out of reach",
         "rotationtransform r A pi/2\ntransformimage M r B\n",
         [](const XY& b) {
             return XY{-b.second, b.first};
         },
         "(6,1)"},
        {"circles meeting at a share of a segment to a free point out of reach",
         "a line meeting a circle about a share of a segment to a free point out of reach", "parametric M A B 1/4\n",
         [](const XY& b) {
             return XY{b.first / 4, b.second / 4};
         },
         "(20,3)"},
    };
    for (const Made& m : made)
        for (bool circles : {true, false}) {
            const std::string meeting =
                circles ? "point C\ndistance A C 1.5\ndistance M C 0.5\n"
                        : "coordinates E 0 -3\ncoordinates F 1 -3\nline k\nincident k E\nincident k F\npoint C\n"
                          "incident C k\ndistance M C 0.5\n";
            rows.push_back(
                {circles ? m.on_circles : m.on_line,
                 "coordinates A 0 0\npoint B sketch=" + std::string(circles ? m.sketch_for_circles : "(6,1)") + "\n" +
                     m.lines + meeting,
                 [where = m.where, circles](const Points& at) -> std::string {
                     for (const char* name : {"A", "B", "M", "C"})
                         if (!at.count(name)) return std::string(name) + " missing";
                     const XY m = where(at.at("B"));
                     if (std::string off = At(at, "M", m.first, m.second); !off.empty()) return off;
                     auto apart = [&](const char* p, const char* q) {
                         return std::hypot(at.at(p).first - at.at(q).first, at.at(p).second - at.at(q).second);
                     };
                     if (std::fabs(apart("M", "C") - 0.5) > 1e-6) return "MC is " + std::to_string(apart("M", "C"));
                     if (circles && std::fabs(apart("A", "C") - 1.5) > 1e-6)
                         return "AC is " + std::to_string(apart("A", "C"));
                     if (!circles && std::fabs(at.at("C").second + 3) > 1e-6) return "C is off y = -3";
                     return At(at, "A", 0, 0);
                 }});
        }
    {
        // A distance a hair above 0, between two points, a point and a line, a point and a circle,
        // a line and a circle, two circles: the figure stands where the two would touch or
        // coincide, each given as a number and through a value. The circles are about O (0, 0)
        // of radius 1.3 and about C of radius 0.6.
        auto apart = [](const Points& at, const char* p, const char* q) {
            if (!at.count(p) || !at.count(q)) return std::nan("");
            return std::hypot(at.at(p).first - at.at(q).first, at.at(p).second - at.at(q).second);
        };
        auto from_line = [](const Points& at, const char* p) {
            if (!at.count(p) || !at.lines.count("l")) return std::nan("");
            const std::vector<double>& l = at.lines.at("l");
            return std::fabs(l[0] * at.at(p).first + l[1] * at.at(p).second + l[2]) / std::hypot(l[0], l[1]);
        };
        auto near = [](double got, double want, const char* what) {
            return std::fabs(got - want) <= 1e-9 ? std::string() : std::string(what) + " is " + std::to_string(got);
        };
        struct Kind {
            const char* what;
            const char* program;
            std::function<std::string(const Points&, double)> check;
        };
        const std::vector<Kind> kinds = {
            {"two points", "point M sketch=(2,0)\npoint Q\ndistance M Q 1.7\npoint S\ndistance Q S {v}\n",
             [=](const Points& at, double v) {
                 return near(apart(at, "M", "Q"), 1.7, "MQ") + near(apart(at, "Q", "S"), v, "QS");
             }},
            {"a point and a line",
             "point A\npoint B\ndistance A B 1.5\nline l\npoint P\ndistance A P 1.2\ndistance P l {v}\n",
             [=](const Points& at, double v) {
                 return near(apart(at, "A", "P"), 1.2, "AP") + near(from_line(at, "P"), v, "P from l");
             }},
            {"a point and a circle",
             "coordinates O 0 0\ncircle c O\nradius c 1.3\npoint P\npoint A\ndistance A P 1.1\ndistance P c {v}\n",
             [=](const Points& at, double v) { return near(std::fabs(apart(at, "O", "P") - 1.3), v, "P from c"); }},
            {"a line and a circle",
             "coordinates O 0 0\ncircle c O\nradius c 1.3\nline l\npoint A\ndistance A l 0.7\ndistance l c {v}\n",
             [=](const Points& at, double v) {
                 return near(from_line(at, "A"), 0.7, "A from l") + near(from_line(at, "O") - 1.3, v, "l from c");
             }},
            {"two circles",
             "coordinates O 0 0\ncircle c O\nradius c 1.3\npoint C\ncircle k C\nradius k 0.6\ndistance c k {v}\n",
             [=](const Points& at, double v) {
                 const double d = apart(at, "O", "C");
                 return near(d - 1.9, v, "the gap outside").empty() ? "" : near(0.7 - d, v, "the gap within");
             }},
        };
        // The rows' names; a deque keeps each in place as more come.
        static std::deque<std::string> hair_labels;
        for (const Kind& kind : kinds)
            for (auto [given, v] : {std::pair<const char*, double>{"1e-13", 1e-13}, {"s", 1e-15}}) {
                std::string program = std::string(given) == "s" ? "value s 1e-15\n" : "";
                std::string body = kind.program;
                body.replace(body.find("{v}"), 3, given);
                hair_labels.push_back(std::string("a distance of ") + (given[0] == 's' ? "1e-15 by a value" : given) +
                                      " between " + kind.what);
                rows.push_back({hair_labels.back().c_str(), program + body,
                                [check = kind.check, v](const Points& at) { return check(at, v); }});
            }
        // A sketched point asked a hair from a fixed point away from the origin, below what the
        // numbers tell apart there: it stands on the fixed point, as when it is asked none.
        for (auto [given, v] : {std::pair<const char*, double>{"1e-14", 1e-14}, {"s", 1e-16}}) {
            const std::string program = std::string(given) == "s" ? "value s 1e-16\n" : "";
            hair_labels.push_back(std::string("a distance of ") + (given[0] == 's' ? "1e-16 by a value" : given) +
                                  " from a fixed point away from the origin to a sketched one");
            rows.push_back({hair_labels.back().c_str(),
                            program + "coordinates A 0.2 0.1\npoint B sketch=(1.3,0.4)\ndistance A B " + given + "\n",
                            [=](const Points& at) { return near(apart(at, "A", "B"), v, "AB"); }});
        }
    }
    // A contact on a line its own lines already hold: by its equation, through two placed points,
    // or by its slope through a placed point, set before the contact's line. The contact is where
    // that line touches the curve. Each line is a x + b y + c = 0 through the two points, of
    // slope -a/b, and touches its curve at the contact.
    struct HeldTangent {
        const char* curve;
        std::string program;
        double a, b, c;
        double p[2], q[2];
        const char* slope;
        double contact[2];
    };
    const std::vector<HeldTangent> held = {
        {"an ellipse",
         "coordinates F1 -4 0\ncoordinates F2 4 0\ncoordinates P 0 3\nellipse e F1 F2 P\n",
         9,
         20,
         -75,
         {-5, 6},
         {15, -3},
         "-9/20",
         {3, 2.4}},
        {"a hyperbola",
         "coordinates F1 -5 0\ncoordinates F2 5 0\ncoordinates P 4 0\nhyperbola e F1 F2 P\n",
         5,
         -4,
         -16,
         {0, -4},
         {8, 6},
         "5/4",
         {5, 2.25}},
        {"a parabola",
         "coordinates F 0 1\ncoordinates V 0 0\nparabola e F V\n",
         1,
         -1,
         -1,
         {0, -1},
         {4, 3},
         "1",
         {2, 1}},
        {"a graph", "function e x^2/4\n", 2, 1, 4, {0, -4}, {-1, -2}, "-2", {-4, 4}},
    };
    for (const HeldTangent& h : held) {
        auto number = ScaledNumber(1);
        const std::string points = "coordinates A " + number(h.p[0]) + " " + number(h.p[1]) + "\ncoordinates B " +
                                   number(h.q[0]) + " " + number(h.q[1]) + "\n";
        const std::vector<std::pair<const char*, std::string>> ways = {
            {"its equation", "line l\ncoefficients l " + number(h.a) + " " + number(h.b) + " " + number(h.c) + "\n"},
            {"two placed points", points + "line l\nincident A l\nincident B l\n"},
            {"its slope and a placed point", points + "line l\nslope l " + h.slope + "\nincident A l\n"},
        };
        const double x = h.contact[0], y = h.contact[1];
        for (const auto& [way, line] : ways) {
            std::vector<const char*> words = {"curvetangent e l T\n"};
            // A conic's tangency with its contact named takes the same path.
            if (std::string(h.curve) != "a graph" && std::string(way) == "its equation")
                words.push_back("point T\nincident T e\nincident T l\ntangent l e\n");
            for (const char* word : words) {
                static std::deque<std::string> labels;
                labels.push_back(std::string("a contact on ") + h.curve + "'s tangent held by " + way +
                                 (word[0] == 'p' ? ", by tangent" : ""));
                rows.push_back({labels.back().c_str(), h.program + line + word,
                                [x, y](const Points& at) { return At(at, "T", x, y); }});
            }
        }
    }
    // A given point inside or outside a circle of given radius about a point on a segment from a
    // given end, the figure at three sizes: the point is met only near the segment's far end, with
    // the segment turned to within a few degrees of one direction.
    static const char* const reach_whats[2][3] = {
        {"a given point inside a circle about a point on a segment, just within reach, a thousandth across",
         "a given point inside a circle about a point on a segment, just within reach, at unit size",
         "a given point inside a circle about a point on a segment, just within reach, a thousand across"},
        {"a given point outside a circle about a point on a segment, just beyond it, a thousandth across",
         "a given point outside a circle about a point on a segment, just beyond it, at unit size",
         "a given point outside a circle about a point on a segment, just beyond it, a thousand across"}};
    for (int size = 0; size < 3; ++size)
        for (bool inside : {true, false}) {
            const double scale = size == 0 ? 1e-3 : size == 1 ? 1.0 : 1e3;
            const auto number = ScaledNumber(scale);
            // Inside: P 2.45 from A, within reach of H on AB of length 2 by 0.05; outside: P 1 from
            // A, and H must be 2.95 from it of at most 3.
            const double px = inside ? 1.45 : 0.0, py = 1.0, radius = inside ? 0.5 : 2.95;
            rows.push_back(
                {reach_whats[inside ? 0 : 1][size],
                 "point A\npoint B\ndistance A B " + number(2) + "\npointonsegment H AB\ncircle k H\nradius k " +
                     number(radius) + "\npoint P\n" + (inside ? "inside" : "outside") + " P k\ncoordinates A " +
                     number(-1) + " " + number(1) + "\ncoordinates P " + number(px) + " " + number(py) + "\n",
                 [=](const Points& at) -> std::string {
                     for (const char* name : {"A", "B", "H", "P"})
                         if (!at.count(name)) return std::string(name) + " missing";
                     const auto &a = at.at("A"), &b = at.at("B"), &h = at.at("H"), &p = at.at("P");
                     auto apart = [](const std::pair<double, double>& u, const std::pair<double, double>& v) {
                         return std::hypot(u.first - v.first, u.second - v.second);
                     };
                     if (std::fabs(apart(a, b) - 2 * scale) > 1e-6 * scale)
                         return "AB is " + std::to_string(apart(a, b));
                     if (std::fabs(apart(a, h) + apart(h, b) - apart(a, b)) > 1e-6 * scale) return "H is off AB";
                     const double d = apart(h, p);
                     if (inside ? !(d < radius * scale) : !(d > radius * scale)) return "HP is " + std::to_string(d);
                     if (std::string off = At(at, "P", px * scale, py * scale); !off.empty()) return off;
                     return At(at, "A", -scale, scale);
                 }});
        }
    // A line that its own lines put where it is, touching a circle or a conic that its own lines
    // fix, with the contact named as the curve's tangent point or as a point of both beside the
    // tangency: by its equation, by its slope through a placed point, through two placed points or
    // through the placed contact and another placed point; the tangency written after those lines
    // or before them; the ellipse a thousand across too. The contact is where the line touches.
    // Each line is a x + b y + c = 0 through p and q, of slope -a/b.
    struct Touching {
        const char* curve;
        std::string program, equation, p, q, slope, placed_contact;
        double contact[2];
    };
    const std::vector<Touching> touching = {
        {"a circle", "coordinates O 0 0\ncircle e O\nradius e 5\n", "3 4 -25", "7 1", "-1 7", "-3/4", "3 4", {3, 4}},
        {"an ellipse",
         "coordinates F1 -4 0\ncoordinates F2 4 0\ncoordinates P 5 0\nellipse e F1 F2 P\n",
         "4 5 -25",
         "0 5",
         "5 1",
         "-4/5",
         "4 1.8",
         {4, 1.8}},
        {"an ellipse a thousand across",
         "coordinates F1 -4000 0\ncoordinates F2 4000 0\ncoordinates P 5000 0\nellipse e F1 F2 P\n",
         "4 5 -25000",
         "0 5000",
         "5000 1000",
         "-4/5",
         "4000 1800",
         {4000, 1800}},
        {"a hyperbola",
         "coordinates F1 -5 0\ncoordinates F2 5 0\ncoordinates P 3 0\nhyperbola e F1 F2 P\n",
         "5 -3 -9",
         "0 -3",
         "3 2",
         "5/3",
         "5 16/3",
         {5, 16.0 / 3}},
        {"a parabola",
         "coordinates F 0 1\ncoordinates V 0 0\nparabola e F V\n",
         "1 -1 -1",
         "0 -1",
         "3 2",
         "1",
         "2 1",
         {2, 1}},
    };
    const std::string curve_word = "curvetangent e l T\n",
                      both_word = "point T\nincident T e\nincident T l\ntangent l e\n";
    for (const Touching& t : touching) {
        const bool circle = std::string(t.curve) == "a circle";
        const double x = t.contact[0], y = t.contact[1];
        struct Way {
            const char* what;
            std::string fixing;
            std::vector<std::string> words;
            std::vector<bool> orders = {true, false};
        };
        std::vector<Way> ways;
        if (circle) {
            ways.push_back({"its equation", "coefficients l " + t.equation + "\n", {curve_word, both_word}});
            ways.push_back({"its slope and a placed point",
                            "coordinates A " + t.p + "\nslope l " + t.slope + "\nincident A l\n",
                            {curve_word, both_word},
                            {true}});
        } else {
            ways.push_back({"two placed points",
                            "coordinates A " + t.p + "\ncoordinates B " + t.q + "\nincident A l\nincident B l\n",
                            {both_word}});
            ways.push_back(
                {"the placed contact and a placed point",
                 "coordinates C " + t.placed_contact + "\ncoordinates B " + t.q + "\nincident C l\nincident B l\n",
                 {both_word}});
        }
        for (const Way& way : ways)
            for (const std::string& word : way.words)
                for (bool after : way.orders) {
                    static std::deque<std::string> labels;
                    labels.push_back(std::string("a tangent its lines fix to ") + t.curve + " its lines fix, by " +
                                     way.what + (word == both_word ? ", a point of both" : ", its tangent point") +
                                     (after ? "" : ", the tangency first"));
                    rows.push_back({labels.back().c_str(),
                                    t.program + "line l\n" + (after ? way.fixing + word : word + way.fixing),
                                    [x, y](const Points& at) { return At(at, "T", x, y); }});
                }
    }
    // A point only put on a conic and on a line that touches it, after the lines that put the line
    // where it is: its equation, its slope through a placed point, two placed points, or the placed
    // contact and another placed point; the figure at three sizes. The point is at the contact to
    // rounding of the figure's lengths, not a hair off it along the conic nor refused. Each line is
    // a x + b y + c = 0 through p and q, of slope -a/b; the ways at a size are those where the point
    // once missed the contact (by the placed contact alone, at some sizes).
    struct OnBoth {
        const char* curve;
        std::function<std::string(const std::function<std::string(double)>&)> program;
        double a, b, c, p[2], q[2], contact[2];
        std::vector<double> every_way, contact_only;
    };
    // "" when T is at (x, y) to rounding of the figure's lengths.
    auto at_contact = [](double x, double y, double scale) {
        return [x, y, scale](const Points& at) -> std::string {
            const auto found = at.find("T");
            if (found == at.end()) return "T missing";
            const double off = std::hypot(found->second.first - x, found->second.second - y);
            if (off <= 1e-9 * scale) return "";
            return "T is " + std::to_string(off / scale) + " of the figure's unit off";
        };
    };
    const std::vector<OnBoth> on_both = {
        {"an ellipse",
         [](const auto& n) {
             return "coordinates F1 " + n(-4) + " 0\ncoordinates F2 " + n(4) + " 0\ncoordinates P " + n(5) +
                    " 0\nellipse e F1 F2 P\n";
         },
         4,
         5,
         -25,
         {0, 5},
         {5, 1},
         {4, 1.8},
         {1, 1e3, 1e-3},
         {}},
        {"a hyperbola",
         [](const auto& n) {
             return "coordinates F1 " + n(-5) + " 0\ncoordinates F2 " + n(5) + " 0\ncoordinates P " + n(3) +
                    " 0\nhyperbola e F1 F2 P\n";
         },
         5,
         -3,
         -9,
         {0, -3},
         {3, 2},
         {5, 16.0 / 3},
         {1e-3},
         {1, 1e3}},
        {"a parabola",
         [](const auto& n) { return "coordinates F 0 " + n(1) + "\ncoordinates V 0 0\nparabola e F V\n"; },
         1,
         -1,
         -1,
         {0, -1},
         {3, 2},
         {2, 1},
         {1, 1e-3},
         {1e3}},
    };
    for (const OnBoth& t : on_both)
        for (double scale : {1.0, 1e3, 1e-3}) {
            const bool every = std::find(t.every_way.begin(), t.every_way.end(), scale) != t.every_way.end();
            const bool contact =
                every || std::find(t.contact_only.begin(), t.contact_only.end(), scale) != t.contact_only.end();
            if (!contact) continue;
            const auto n = ScaledNumber(scale), exact = ScaledNumber(1);
            auto point = [&n](const char* name, const double(&at)[2]) {
                return "coordinates " + std::string(name) + " " + n(at[0]) + " " + n(at[1]) + "\n";
            };
            const std::vector<std::pair<const char*, std::string>> ways = {
                {"its equation", "coefficients l " + exact(t.a) + " " + exact(t.b) + " " + n(t.c) + "\n"},
                {"its slope and a placed point", point("A", t.p) + "slope l " + exact(-t.a / t.b) + "\nincident A l\n"},
                {"two placed points", point("A", t.p) + point("B", t.q) + "incident A l\nincident B l\n"},
                {"the placed contact and a placed point",
                 point("C", t.contact) + point("B", t.q) + "incident C l\nincident B l\n"},
            };
            for (const auto& [what, fixing] : ways) {
                if (!every && std::string(what) != "the placed contact and a placed point") continue;
                static std::deque<std::string> labels;
                labels.push_back(std::string("a point only on ") + t.curve + " and a tangent its lines fix, by " +
                                 what + ", the figure " + n(1) + " times its size");
                const double x = t.contact[0] * scale, y = t.contact[1] * scale;
                rows.push_back({labels.back().c_str(),
                                t.program(n) + "line l\n" + fixing + "point T\nincident T e\nincident T l\n",
                                at_contact(x, y, scale)});
            }
        }
    // The same touching pair in other words: the line by its direction, the point put on the line
    // before the conic, a segment between the placed points, or the point at a share of it.
    const std::string wide_ellipse = "coordinates F1 -4 0\ncoordinates F2 4 0\ncoordinates P 5 0\nellipse e F1 F2 P\n",
                      ends = "coordinates A 0 5\ncoordinates B 5 1\nsegment A B\n";
    const std::pair<const char*, std::string> other_words[] = {
        {"a point on a tangent to an ellipse by its direction through a placed point, then on the ellipse",
         "line l\ncoordinates A 0 5\ndirection l -arctan(4/5)\nincident A l\npoint T\nincident T l\nincident T e\n"},
        {"a point on an ellipse and on a segment between placed points that touches it",
         ends + "point T\nincident T e\nincident T AB\n"},
        {"a point on a segment between placed points that touches an ellipse, then on the ellipse",
         ends + "point T\nincident T AB\nincident T e\n"},
        {"a point at a share of a segment between placed points that touches an ellipse, on the ellipse",
         ends + "pointonsegment T AB\nincident T e\n"},
    };
    for (const auto& [what, words] : other_words) rows.push_back({what, wide_ellipse + words, at_contact(4, 1.8, 1)});
    {
        auto length = [](const Points& at, const std::string& a, const std::string& b) {
            if (!at.count(a) || !at.count(b)) return std::nan("");
            return std::hypot(at.at(a).first - at.at(b).first, at.at(a).second - at.at(b).second);
        };
        auto off = [](double got, double want) { return !(std::fabs(got - want) <= 1e-6); };
        // A free angle or factor that only its image's line reads, where the number it starts at
        // leaves that line's reading flat: the image of A (2, 0) turned to the top of its circle
        // about O, held on the level line through y = 1 or opposite its start, or the image of
        // A (2, 1) stretched twice, held at a distance from a point it is nearest there.
        const std::string turning = "coordinates O 0 0\ncoordinates A 2 0\n";
        const std::string image = "transformimage B r A\n";
        const std::string stretching =
            "coordinates O 0 0\ncoordinates A 2 1\ndilationtransform r O k\ntransformimage B r A\n";
        auto turned = [=](const Points& at) {
            return off(length(at, "O", "B"), 2) ? std::string("OB") : std::string();
        };
        auto stretched = [=](const Points& at) -> std::string {
            if (!at.count("B")) return "B missing";
            return std::fabs(at.at("B").first - 2 * at.at("B").second) > 1e-6 ? "B off OA" : "";
        };
        auto level = [=](const Points& at) {
            return turned(at) + (at.count("B") && !off(at.at("B").second, 1) ? "" : "B off y = 1");
        };
        auto from = [=](const char* p, double x, double y, double d) {
            return [=](const Points& at) {
                return at.count("B") && !off(std::hypot(at.at("B").first - x, at.at("B").second - y), d)
                           ? std::string()
                           : std::string("B") + p;
            };
        };
        const std::string on_level = "line m\ncoefficients m 0 1 -1\nincident B m\n";
        const std::vector<Row> flat = {
            {"a free rotation angle its image's line alone fixes, the image on a level line",
             turning + "rotationtransform r O a\n" + image + on_level, level},
            {"a free rotation angle in degrees its image's line alone fixes, the image on a level line",
             "anglemode degrees\n" + turning + "rotationtransform r O a\n" + image + on_level, level},
            {"a free rotation angle twice a variable, the image on a level line",
             turning + "rotationtransform r O 2*a\n" + image + on_level, level},
            {"a free rotation angle its image's place opposite the start fixes",
             turning + "rotationtransform r O a\n" + image + "coordinates B 0 -2\n",
             [=](const Points& at) { return At(at, "B", 0, -2); }},
            {"a free rotation angle its image's distance from a point below fixes",
             turning + "rotationtransform r O a\n" + image + "coordinates U 0 -5\ndistance B U 4\n",
             [=](const Points& at) { return turned(at) + from("U", 0, -5, 4)(at); }},
            {"a free dilation factor its image's distance from a point beside fixes",
             stretching + "coordinates C 5 0\ndistance B C 3\n",
             [=](const Points& at) { return stretched(at) + from("C", 5, 0, 3)(at); }},
            {"a free dilation factor its image's distance from a point above fixes",
             stretching + "coordinates C 0 10\ndistance B C 9\n",
             [=](const Points& at) { return stretched(at) + from("C", 0, 10, 9)(at); }},
        };
        rows.insert(rows.end(), flat.begin(), flat.end());
    }
    {
        // A place given to an image on a line before the image's own line: the map's free part
        // (a centre or an end placed by a variable, an angle or a factor) meets it as it does
        // where the place comes after.
        struct ImagePlace {
            const char* what;
            std::string map;   // the lines before the image's place
            double bx, by;     // the image's place
            const char* point; // the map's point the place fixes, where there is one
            double x, y;
        };
        const std::string source = "coordinates A 2 0\n";
        const std::vector<ImagePlace> places = {
            {"a rotation's centre placed by a variable", source + "coordinates O u 0\nrotationtransform r O pi/2\n", 1,
             1, "O", 1, 0},
            {"a rotation's centre placed by a variable, in degrees",
             "anglemode degrees\n" + source + "coordinates O u 0\nrotationtransform r O 90\n", 1, 1, "O", 1, 0},
            {"a rotation's free angle", source + "coordinates O 0 0\nrotationtransform r O a\n", 0, 2, "", 0, 0},
            {"a dilation's centre placed by a variable", source + "coordinates O u 0\ndilationtransform r O 2\n", 3, 0,
             "O", 1, 0},
            {"a dilation's free factor", source + "coordinates O 0 0\ndilationtransform r O k\n", 8, 0, "", 0, 0},
            {"a translation's vector end placed by a variable",
             source + "coordinates P 0 0\ncoordinates Q u 1\nvector v P Q\ntranslationtransform r v\n", 5, 1, "Q", 3,
             1},
            {"a mirror through points placed by a variable",
             source + "coordinates U u 0\ncoordinates W u 1\nsegment U W\nreflectiontransform r UW\n", 6, 0, "U", 4, 0},
        };
        const auto number = ScaledNumber(1);
        for (const ImagePlace& row : places) {
            const double bx = row.bx, by = row.by, x = row.x, y = row.y;
            const std::string point = row.point;
            rows.push_back(
                {row.what, row.map + "coordinates B " + number(bx) + " " + number(by) + "\ntransformimage B r A\n",
                 [=](const Points& at) { return At(at, "B", bx, by) + (point.empty() ? "" : At(at, point, x, y)); }});
        }
    }
    {
        // An angle, a right angle, a parallel, a slope or a direction at an image, which fixes
        // what the map leaves free: the image of A (3, 1) turned about O (1, 1) to where AB is at
        // right angles to BQ, Q (0, 3), is (-0.2, 2.6) (the other meeting of the circles is A
        // itself), and where AB runs as OQ does it is (2.2, 2.6).
        const std::string turning =
            "coordinates O 1 1\ncoordinates A 3 1\ncoordinates Q 0 3\nrotationtransform r O a\ntransformimage B r A\n";
        auto at = [](double x, double y) { return [=](const Points& points) { return At(points, "B", x, y); }; };
        const std::vector<Row> angles = {
            {"a free rotation angle fixed by a right angle at the image", turning + "perpendicular AB BQ\n",
             at(-0.2, 2.6)},
            {"a free rotation angle in degrees fixed by a right angle at the image",
             "anglemode degrees\n" + turning + "perpendicular AB BQ\n", at(-0.2, 2.6)},
            {"a free rotation angle in degrees fixed by an angle at the image",
             "anglemode degrees\n" + turning + "angle A B Q 90\n", at(-0.2, 2.6)},
            {"a free rotation angle fixed by a side parallel to a line", turning + "parallel AB OQ\n", at(2.2, 2.6)},
            {"a free rotation angle fixed by a side's slope", turning + "slope AB -2\n", at(2.2, 2.6)},
            {"a free rotation angle fixed by a side's direction", turning + "direction AB 2.0344439357957027\n",
             at(2.2, 2.6)},
            {"a mirror through points placed by a variable, fixed by a right angle at the image",
             "coordinates U u 0\ncoordinates W u 1\nsegment U W\nreflectiontransform r UW\ncoordinates A 1 2\n"
             "coordinates Q 0 0\ntransformimage B r A\nperpendicular AQ QB\n",
             at(-4, 2)},
            {"a rotation's centre placed by a variable, fixed by a right angle at the image",
             "coordinates O u 1\ncoordinates A 3 1\ncoordinates Q 0 3\nrotationtransform r O pi/2\n"
             "transformimage B r A\nperpendicular AB BQ\n",
             at(0.5, 3.5)},
            {"a free dilation factor fixed by a right angle at the image",
             "coordinates O 0 0\ncoordinates A 2 1\ncoordinates Q 5 0\ndilationtransform r O k\n"
             "transformimage B r A\nperpendicular AB BQ\n",
             at(4, 2)},
            {"a translation's vector end placed by a variable, fixed by a right angle at the image",
             "coordinates P 0 0\ncoordinates Q u 1\nvector v P Q\ntranslationtransform t v\ncoordinates A 2 0\n"
             "coordinates C 0 3\ntransformimage B t A\nperpendicular AB BC\n",
             // B is A moved by PQ, at (2 + u, 1) with u = -1 +- sqrt 3.
             [](const Points& points) {
                 return AtOneOf(points, "B", {{1 + std::sqrt(3.0), 1}, {1 - std::sqrt(3.0), 1}});
             }},
        };
        rows.insert(rows.end(), angles.begin(), angles.end());
    }
    {
        // An image's place met by a variable of its map in a figure hundreds of units across: the
        // variable's slopes, counted in the figure's size, come out small, and the search must still
        // step. A point M on a mirror stands as far from the source as from the image.
        auto mirrored = [](const Points& at) -> std::string {
            if (!at.count("M") || !at.count("A") || !at.count("B")) return "M, A or B missing";
            auto from = [&](const char* p) {
                return std::hypot(at.at("M").first - at.at(p).first, at.at("M").second - at.at(p).second);
            };
            if (std::fabs(from("A") - from("B")) <= 1e-6 * from("A")) return "";
            return "MA " + std::to_string(from("A")) + ", MB " + std::to_string(from("B"));
        };
        auto mirror = [](const char* coefficients, const char* a, const char* b) {
            return std::string("line m\ncoefficients m ") + coefficients + "\nreflectiontransform r m\ncoordinates A " +
                   a + "\ncoordinates B " + b + "\ntransformimage B r A\npoint M\nincident M m\n";
        };
        const std::vector<Row> large = {
            {"a large figure's upright mirror placed by a variable", mirror("1 0 -u", "100 200", "500 200"),
             [=](const Points& at) { return At(at, "B", 500, 200) + mirrored(at); }},
            {"a large figure's level mirror placed by a variable", mirror("0 1 -u", "30 10", "30 90"),
             [=](const Points& at) { return At(at, "B", 30, 90) + mirrored(at); }},
            {"a large figure's slanted mirror placed by a variable", mirror("1 1 -u", "0 0", "40 40"),
             [=](const Points& at) { return At(at, "B", 40, 40) + mirrored(at); }},
            {"a large figure's dilation centre placed by a variable",
             "coordinates A 2 0\ncoordinates O u 0\ndilationtransform r O 2\ncoordinates B 300 0\ntransformimage B r "
             "A\n",
             [](const Points& at) { return At(at, "B", 300, 0) + At(at, "O", -296, 0); }},
            {"a large figure's free dilation factor",
             "coordinates A 2000 0\ncoordinates O 0 0\ndilationtransform r O k\ncoordinates B 8000 0\n"
             "transformimage B r A\n",
             [](const Points& at) { return At(at, "B", 8000, 0); }},
            {"a large figure's rotation centre placed by a variable",
             "coordinates A 2000 0\ncoordinates O u 0\nrotationtransform r O pi/2\ncoordinates B 1000 1000\n"
             "transformimage B r A\n",
             [](const Points& at) { return At(at, "B", 1000, 1000) + At(at, "O", 1000, 0); }},
        };
        rows.insert(rows.end(), large.begin(), large.end());
    }
    {
        // A length, direction, slope or parallel between a point and its image through a placed
        // centre W (1, 1), or in the placed mirror x = y through it: the line holds the point to a
        // circle about W or a line through it, whichever order the relation and the line come in.
        const double pi = std::numbers::pi;
        struct Relation {
            const char* what;
            std::string before, after;
            // Where the image of a point stands.
            std::function<std::pair<double, double>(double, double)> image;
            // The asks by their index below, and the direction they give the side.
            std::vector<int> asks;
            double turn = 0.5;
        };
        const std::string place = "coordinates W 1 1\n";
        auto half_turn = [](double x, double y) { return std::pair{2 - x, 2 - y}; };
        const std::vector<int> every = {0, 1, 2, 3, 4}, turned = {1, 2, 3, 4};
        const std::vector<Relation> relations = {
            {"the ends of a midpoint", "point U\npoint V\n", "midpoint W U V\n" + place, half_turn, every},
            {"the ends of a midpoint given later", "point U\npoint V\n{ask}midpoint W V U\n" + place, "", half_turn,
             every},
            {"a point and its reflection in a point", "point U\npoint W\n", "reflection U V W\n" + place, half_turn,
             every},
            {"a point and its half turn", "point U\n", "dilationtransform h W -1\ntransformimage V h U\n" + place,
             half_turn, turned},
            {"a point and its image by a dilation", "point U\n",
             "dilationtransform h W 3\ntransformimage V h U\n" + place,
             [](double x, double y) {
                 return std::pair{3 * x - 2, 3 * y - 2};
             },
             turned},
            {"a point and its image by a rotation", "point U\n",
             "rotationtransform h W pi/3\ntransformimage V h U\n" + place,
             [pi](double x, double y) {
                 const double c = std::cos(pi / 3), s = std::sin(pi / 3);
                 return std::pair{1 + c * (x - 1) - s * (y - 1), 1 + s * (x - 1) + c * (y - 1)};
             },
             turned},
            {"a point and its mirror image", "line m\ncoefficients m 1 -1 0\npoint U\n",
             "reflectiontransform h m\ntransformimage V h U\n" + place,
             [](double x, double y) {
                 return std::pair{y, x};
             },
             turned, -pi / 4},
        };
        struct Ask {
            const char* what;
            std::function<std::string(double)> lines;
            bool length, direction, slope, parallel;
        };
        auto number = [](double x) {
            char text[40];
            std::snprintf(text, sizeof text, "%.17g", x);
            return std::string(text);
        };
        const std::vector<Ask> asks = {
            {"a length", [](double) { return std::string("distance U V 3\n"); }, true, false, false, false},
            {"a direction", [=](double t) { return "segment U V\ndirection UV " + number(t) + "\n"; }, false, true,
             false, false},
            {"a slope", [=](double t) { return "segment U V\nslope UV " + number(std::tan(t)) + "\n"; }, false, false,
             true, false},
            {"a length and a direction",
             [=](double t) { return "segment U V\ndirection UV " + number(t) + "\ndistance U V 3\n"; }, true, true,
             false, false},
            {"a parallel to a placed line",
             [=](double t) {
                 return "segment U V\nline n\ncoefficients n " + number(std::sin(t)) + " " + number(-std::cos(t)) +
                        " 5\nparallel UV n\n";
             },
             false, false, false, true},
        };
        static std::deque<std::string> labels;
        for (const Relation& relation : relations)
            for (int k : relation.asks) {
                const Ask& ask = asks[std::size_t(k)];
                std::string program = relation.before + relation.after;
                if (const auto at = program.find("{ask}"); at != std::string::npos)
                    program.replace(at, 5, ask.lines(relation.turn));
                else program += ask.lines(relation.turn);
                labels.push_back(std::string(ask.what) + " between " + relation.what);
                rows.push_back(
                    {labels.back().c_str(), program,
                     [ask, image = relation.image, turn = relation.turn, pi](const Points& at) -> std::string {
                         if (!at.count("U") || !at.count("V")) return "U or V missing";
                         const auto &u = at.at("U"), &v = at.at("V");
                         const auto [x, y] = image(u.first, u.second);
                         std::string wrong = At(at, "W", 1, 1) + At(at, "V", x, y);
                         const double dx = v.first - u.first, dy = v.second - u.second;
                         const double off = std::atan2(dy, dx) - turn;
                         if (ask.length && !(std::fabs(std::hypot(dx, dy) - 3) <= 1e-6))
                             wrong += " UV is " + std::to_string(std::hypot(dx, dy));
                         if (ask.direction && !(std::fabs(std::remainder(off, 2 * pi)) <= 1e-6))
                             wrong += " UV turns " + std::to_string(std::atan2(dy, dx));
                         if ((ask.slope || ask.parallel) && !(std::fabs(std::remainder(off, pi)) <= 1e-6))
                             wrong += " UV runs at " + std::to_string(std::atan2(dy, dx));
                         return wrong;
                     }});
            }
    }
    // The narrow parabola's point again, the focal distance some hundred-thousandths of the unit:
    // the point's parameter on it is its offset from the axis over twice that distance, however
    // short the distance is beside the unit.
    narrow_parabola({-1.60642, 1.88438, -1.60646, 1.88435, -1.5, 1.75});
    // An ellipse by its equation, its quadratic terms at magnitude 1, some hundred-thousandths
    // across in a figure a thousandth of the unit: the value of its equation at its centre is then
    // some billionths, which is not naught in the figure's unit, and the conic is no pair of lines.
    rows.push_back({"an ellipse by its equation some hundred-thousandths across, a point on it",
                    "ellipse c1 F1 G1 H1\nequation c1 \"x^2+4*y^2=(0.00004)^2\"\npoint X\nincident X c1\n"
                    "coordinates P 0.0001 0.0003\n",
                    [](const Points& at) -> std::string {
                        for (const char* name : {"F1", "G1", "X"})
                            if (!at.count(name)) return std::string(name) + " missing";
                        const double c = std::sqrt(3.0) * 2e-5;
                        const auto &f = at.at("F1"), &g = at.at("G1"), &x = at.at("X");
                        if (!(std::fabs(std::fabs(f.first) - c) <= 1e-12 && std::fabs(f.second) <= 1e-12 &&
                              std::fabs(f.first + g.first) <= 1e-12 && std::fabs(g.second) <= 1e-12))
                            return "the foci are not those of the equation";
                        const double level = x.first * x.first + 4 * x.second * x.second;
                        if (!(std::fabs(level - 1.6e-9) <= 1e-9 * 1.6e-9)) return "X is off the ellipse";
                        return "";
                    }});
    return rows;
}

// A figure of a hundred lines whose first solve takes other solutions than it asks at several
// places, unrelated but for the objects they share: the search of other solutions mends it
// within its allowance, trying only the steps the lines it leaves unmet are made from.
static Row LargeFigureRow() {
    auto length = [](const Points& at, const char* from, const char* to) {
        if (!at.count(from) || !at.count(to)) return std::numeric_limits<double>::quiet_NaN();
        const auto &p = at.at(from), &q = at.at(to);
        return std::hypot(p.first - q.first, p.second - q.second);
    };
    return Row{"a large figure needing other solutions at several places at once",
               "anglemode degrees\npoint P9\npoint U3\npoint P4\ndistance U3 P4 2483.78\nslope P4U3 5/4\n"
               "circle k1 U3 P4\ncircle k2 P9 P4\nintersection R8 k1 k2 other=P4\nexcircle k3 R4 U6 P4 R8 U3\n"
               "line l4\nincident l4 R4\nangle l4 R8P9 900/11\naltitude U2 P9 U6 R8\naltitude T7 R4 P9 P4\n"
               "pointonsegment T3 R4P4\ncircle k5 U6\ndistance k1 k5 250\npoint P\nangle P4 T7 P arccos(0)\n"
               "distance T7 P 1250*sqrt(2)\ncircle k6 T7\ndistance k2 k6 1720\nline l7\nincident P4 l7\n"
               "slope l7 -0.698\nvalue s8 836.273\npoint W3\ndistance R4 W3 s8\ndirection R4W3 124\npoint P8\n"
               "point W4\nincident W4 l4\ndistance W4 l7 1277.7\npoint Y\nincident Y l4\ndistance Y k3 1000\n"
               "line l9\ncoefficients l9 -0.43 -2 3460\npoint X\ndistance R4 X 500\ndistance X U3 2220\n"
               "point P5\nangle W3 R4 P5 1167/8\ndistance R4 P5 1720\npoint V9\nangle W4 W3 V9 157/3\n"
               "distance W3 V9 2000\npoint R1\nvalue s10 1922.45\npoint M\ndistance W3 M s10\n"
               "direction W3M -315/2\ncircle k11 W3 T3\npoint W2\ndistance Y W2 2500\n"
               "distance W2 R1 4000/3*sqrt(5)\npoint R6\ndistance U2 R6 3000\ndistance k5 R6 1000/3*sqrt(7)\n"
               "value s12 1088.603097794034\npoint Q4\nsegment P4 Q4\ndistance P4Q4 s12\nslope Q4P4 1\n"
               "line l13\ncoefficients l13 0.4499149415309639 sqrt(3) 3000\npoint S1\nangle T7 P S1 75\n"
               "distance P S1 2993.498167719116\nvector u15 U6 M\ntranslationtransform t14 u15\n"
               "transformimage R5 t14 M\npoint R7\nincident R7 k2\npoint C\nincident C k2\nmedian V7 T3 R7 P8\n"
               "value s16 54\npoint P7\nangle R7 U2 P7 s16\ndistance U2 P7 2000\npoint S\ndistance R8 S 1840\n"
               "distance k6 S 1437.5\nvalue s17 743\npoint V\nvector u19 T3 Q4\ntranslationtransform t18 u19\n"
               "transformimage P3 t18 U3\npoint W8\ndistance Y W8 2000\ndistance W8 M 1000*sqrt(2)\n"
               "circle k20 U2\nradius k20 2500\ncircle k21 T7\ntangent k21 l4\ntransformimage S3 t14 W2\n"
               "value s22 468.8276312876116\npoint D\ndistance T7 D s22\ndistance D W8 4000\ncircle k23 U6\n"
               "distance k23 k1 410\nline l24\ncoefficients l24 3/2 1/2 12000/7\nintersection S2 k1 k20\n"
               "line l25\nincident l25 R1\ntangent k5 l25\npoint S8\nincident S8 l25\ndistance S8 k2 835.729\n"
               "point R\nincident R k2\ncircle k26 P5\ndistance l9 k26 500*sqrt(3)\npoint U9\n"
               "coordinates P9 1500 -1000\ncoordinates U3 2500 750*sqrt(2)\ncoordinates R1 -2000/3 -8500/3\n"
               "coordinates V 2000 s17\n",
               [=](const Points& at) {
                   for (auto [from, to, expected] :
                        {std::tuple{"R8", "S", 1840.0}, std::tuple{"Y", "W8", 2000.0}, std::tuple{"D", "W8", 4000.0}})
                       if (!(std::fabs(length(at, from, to) - expected) <= 1e-9 * expected))
                           return std::string(from) + to + " is " + std::to_string(length(at, from, to));
                   return std::string();
               }};
}

// Each row at seeds 1 to 20 where it runs with the fit and 1 to 10 without: a run that says
// nothing must give a figure whose check, read from its model document, is "".
template <typename Rows, typename Fitted, typename Check>
void ExpectBuiltAtEverySeed(const Rows& rows, Fitted fitted, Check check) {
    struct Run {
        std::size_t row;
        int seed;
        bool nooptimize;
    };
    std::vector<Run> plan;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (fitted(r))
            for (int seed : RowSeeds(r, 20, 2)) plan.push_back({r, seed, false});
        for (int seed : RowSeeds(r, 10, 1)) plan.push_back({r, seed, true});
    }
    std::vector<std::string> answers(plan.size());
    ForEachInParallel(plan.size(), [&](std::size_t k) {
        const Run& run = plan[k];
        std::vector<std::string> args = {"xml", "seed=" + std::to_string(run.seed)};
        if (run.nooptimize) args.push_back("nooptimize");
        const ProcessResult result = RunProcess(LUMBRA_BIN, args, rows[run.row].program, false, 300);
        if (result.exitStatus != 0) {
            answers[k] = "lumbra failed: " + result.err;
            return;
        }
        const std::vector<std::string> members =
            JqFields(result.out, {R"jq(.errors | map("\(.line): \(.message)") | join("; "))jq", ".xml"});
        answers[k] = members[0];
        if (answers[k].empty()) answers[k] = check(run.row, members[1]);
    });
    for (std::size_t k = 0; k < plan.size(); ++k)
        EXPECT_EQ(answers[k], "") << rows[plan[k].row].what << " at seed=" << plan[k].seed
                                  << (plan[k].nooptimize ? " nooptimize" : "");
}

TEST(BuiltFigures, BuiltAtEverySeedFittedOrNot) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const std::vector<Row> rows = Rows();
    ExpectBuiltAtEverySeed(
        rows, [&](std::size_t r) { return rows[r].fitted; },
        [&](std::size_t r, const std::string& xml) { return rows[r].check(ReadPoints(xml)); });
}
// Seeds 1 to 20 with the fit and 1 to 10 without it, every one: the plan of a row whose fault
// shows at a few seeds that a sample would miss.
static std::vector<std::pair<int, bool>> EverySeedPlan() {
    std::vector<std::pair<int, bool>> plan;
    for (int seed = 1; seed <= 20; ++seed) plan.push_back({seed, false});
    for (int seed = 1; seed <= 10; ++seed) plan.push_back({seed, true});
    return plan;
}

// Runs the program at each seed of the plan, with "nooptimize" where its flag is set: each run must
// say nothing and give a figure whose check, read from its model document, is "".
static void ExpectBuiltAtSeeds(const std::string& program, const std::vector<std::pair<int, bool>>& plan,
                               const std::function<std::string(const Points&)>& check) {
    std::vector<std::string> answers(plan.size());
    ForEachInParallel(plan.size(), [&](std::size_t k) {
        std::vector<std::string> args = {"xml", "seed=" + std::to_string(plan[k].first)};
        if (plan[k].second) args.push_back("nooptimize");
        const ProcessResult result = RunProcess(LUMBRA_BIN, args, program, false, 300);
        if (result.exitStatus != 0) {
            answers[k] = "lumbra failed: " + result.err;
            return;
        }
        const std::vector<std::string> members =
            JqFields(result.out, {R"jq(.errors | map("\(.line): \(.message)") | join("; "))jq", ".xml"});
        answers[k] = members[0].empty() ? check(ReadPoints(members[1])) : members[0];
    });
    for (std::size_t k = 0; k < plan.size(); ++k)
        EXPECT_EQ(answers[k], "") << "seed=" << plan[k].first << (plan[k].second ? " nooptimize" : "");
}

// The large figure at the seeds where the search of other solutions spent its allowance before it
// tried only the steps the unmet lines are made from (plain 6 and 16, 6 without the fit), and where
// it still did before its sets of moves were tried from the figure the single moves reached, not
// only from the first solve's (plain 19, 3 without the fit).
TEST(BuiltFigures, ALargeFigureNeedingOtherSolutionsAtSeveralPlaces) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const Row row = LargeFigureRow();
    ExpectBuiltAtSeeds(row.program, {{6, false}, {16, false}, {19, false}, {3, true}, {6, true}}, row.check);
}

// A distance of none or a hair, given by a value before the length that sets the figure's size,
// from the midpoint of a fixed point and a sketched one to a free point: the sketched end must
// move for the free point to stand on the midpoint at the length from the fixed point. The
// figure is scaled to meet that length as it is added; the value still asks its own length, not
// the one the sketch had, at every size of the figure and at every seed.
TEST(BuiltFigures, ALengthOfNoneOrAHairByAValueKeepsItWhenTheFigureIsScaled) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    // The figure at a size, its lengths written as numbers, and the value asked.
    struct Case {
        double k;
        const char* sketch;
        const char* length;
        const char* value;
        double v;
    };
    for (const Case& c :
         {Case{1e-3, "-0.0015,0.0008", "0.0016", "0", 0.0}, Case{1.0, "-1.5,0.8", "1.6", "1e-13", 1e-13},
          Case{1e3, "-1500,800", "1600", "1e-11", 1e-11}}) {
        SCOPED_TRACE("size " + std::to_string(c.k) + ", value " + c.value);
        const std::string program = std::string("value s ") + c.value + "\ncoordinates A 0 0\npoint B sketch=(" +
                                    c.sketch + ")\nmidpoint M A B\npoint D\ndistance M D s\ndistance D A " + c.length +
                                    "\n";
        ExpectBuiltAtSeeds(program, EverySeedPlan(), [&](const Points& at) {
            for (const char* name : {"A", "M", "D"})
                if (!at.count(name)) return std::string(name) + " missing";
            const double md = std::hypot(at.at("M").first - at.at("D").first, at.at("M").second - at.at("D").second);
            const double da = std::hypot(at.at("D").first - at.at("A").first, at.at("D").second - at.at("A").second);
            if (!(std::fabs(md - c.v) <= 1e-9 * c.k)) return "MD is " + std::to_string(md / c.k) + " of the unit";
            if (!(std::fabs(da - 1.6 * c.k) <= 1e-9 * c.k)) return "DA is " + std::to_string(da / c.k) + " of the unit";
            return std::string();
        });
    }
}

// An end of a segment given a direction, where a circle about the other end meets the segment's
// line and an angle read before the end has its other side placed already: at these seeds that
// side stands where the angle turns round at the meeting the direction names. The end still takes
// that meeting, and the search of other solutions turns the angle's other side; the meeting behind
// U9, which meets no direction, had the direction said.
TEST(BuiltFigures, AnEndGivenADirectionTakesItsSideOverAnAngleReadTheOtherWay) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const std::string program =
        "anglemode degrees\ncoordinates U9 3/4*cos(-165) 3/4*sin(-165)\npoint R3\nsegment U9 R3\n"
        "distance R3U9 0.920055\ndirection U9R3 arccos(-8/9)\npoint T5\nangle T5 U9 R3 713/6\n"
        "distance U9 T5 1.65636\nanglebisector b1 T5 U9 R3\nline l2\n"
        "coefficients l2 -sqrt(3) -2/3*sqrt(3) 5/2\npoint U2\n"
        "coordinates U2 7/3*sqrt(2)*cos(-arccos(-8/9)) 7/3*sqrt(2)*sin(-arccos(-8/9))\n"
        "parabola p3 U9 T5\npoint W3\nincident W3 p3\nincident W3 b1\nvalue s4 45\npoint Q8\n"
        "angle Q8 U9 R3 s4\ndistance U9 Q8 2\ninside U2 p3\nrotationtransform r5 U2 682/5\n"
        "transformcurve g6 r5 p3\npoint P\nincident P g6\ndistance Q8 P 4.35773\n"
        "excircle k7 W G Q8 R3 P\ncircle k8 P\ndistance b1 k8 3/2\ninside U2 p3\nline l9\n"
        "incident l9 W3\nslope l9 -1/2\naltitude S3 G U2 T5\npointonsegment Y T5Q8\ncircle k10 R3\n"
        "distance l9 k10 19/4\n";
    // The segment R3U9 runs from R3 to U9, at arccos(-8/9) degrees.
    auto on_its_side = [](const Points& at) -> std::string {
        if (!at.count("R3") || !at.count("U9")) return "R3 or U9 missing";
        const double ux = -8.0 / 9.0, uy = std::sqrt(17.0) / 9.0;
        const double dx = at.at("U9").first - at.at("R3").first, dy = at.at("U9").second - at.at("R3").second;
        if (std::fabs(dx * uy - dy * ux) > 1e-6 * std::hypot(dx, dy) || dx * ux + dy * uy <= 0)
            return "R3U9 does not run along its direction";
        return "";
    };
    ExpectBuiltAtSeeds(program, {{1, false}, {6, false}, {23, false}, {1, true}, {9, true}}, on_its_side);
}

// Two large figures whose first solve takes other solutions than they ask at several places, and
// whose search of other solutions spent its allowance on sets of moves that made again figures it
// had reached: sets grown from a move that changes nothing (a point turned that its step puts back)
// or from one of two moves that leave one figure. The first meets a circle with the bisector of an
// angle whose arm an angle turned the other way moves; the second, drawn at a thousandth of its
// size, asks distances between points that circles and angles place.
TEST(BuiltFigures, LargeFiguresWhoseSetsOfMovesReachOneFigureTwice) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    auto length = [](const Points& at, const char* from, const char* to) {
        if (!at.count(from) || !at.count(to)) return std::numeric_limits<double>::quiet_NaN();
        const auto &p = at.at(from), &q = at.at(to);
        return std::hypot(p.first - q.first, p.second - q.second);
    };
    const std::string meeting =
        R"(coordinates U6 1/4 -1.58
point T9
segment U6 T9
distance T9U6 2/3*sqrt(3)
slope T9U6 -1.57
point P1
)"
        R"(angle P1 T9 U6 pi/3
distance T9 P1 2
point Y
distance U6 Y 2.11641
direction U6Y -2.5836355
point P2
)"
        R"(segment Y P2
distance P2Y 4/3
direction YP2 0.626127058630868
vector u2 P1 T9
translationtransform t1 u2
transformimage P9 t1 T9
)"
        R"(line l3
incident l3 P1
incident P9 l3
circle k4 P2 T9
pointonsegment W6 U6P1
distance U6 W6 0.993013
)"
        R"(anglebisector b5 U6 Y P9
value s7 4/3
circle k6 P2
distance k6 k4 s7
circle k8 T9 P9
circle k9 P2 P9
)"
        R"(intersection P k8 k9 other=P9
point Q5
distance P9 Q5 9/2
point P7
angle P7 P9 Q5 0.92324086
distance P9 P7 2.1296
)"
        R"(point V2
incident V2 b5
distance k6 V2 0.641
circle k10 P2
distance k10 k4 2.597631848201923
intersection V1 k4 l3 other=T9
)"
        R"(perpendicularbisector m11 U6 V2
point U
distance V1 U 3/4*sqrt(5)
distance k6 U 0.573
point W3
distance Y W3 1
)"
        R"(distance W3 U6 1.809570175958338
line l12
coefficients l12 1 -1 1/2
point S9
incident S9 k6
circle k13 T9
)"
        R"(distance k13 k10 1/4
coordinates W1 1/4*sqrt(3) -9/4
circle k14 P2
distance k14 k6 1/4*sqrt(7)
point J
coordinates J 5/4*sqrt(5) 2.929103437383841
)"
        R"(circle k15 P U6
circle k16 W1 U6
intersection W7 k15 k16 other=U6
point T2
distance J T2 2.827650554233572
point R
)"
        R"(angle R P9 J 4*pi/11
angle P9 J R arccos(5/9)
coordinates V4 -3/4*sqrt(5) 2.44585
pointonsegment Q6 W3P
distance W3 Q6 2.77013
circle k17 V2
)"
        R"(distance k17 k16 3.96
intersection S2 l3 k14
circle k18 P2
distance k18 k16 1.18882
coordinates P8 9/4*sqrt(2)*cos(arccos(1/3)) 9/4*sqrt(2)*sin(arccos(1/3))
circle k19 U6
)"
        R"(distance m11 k19 2
circle k20 P
radius k20 1.512871836485998
median Q9 J V4 Q5
value s22 1.8340767
line l21
)"
        R"(incident Q6 l21
angle l21 RS2 s22
point W5
distance J W5 4
distance W5 W7 3
point S4
)"
        R"(intersection Q k16 b5
midpoint W9 V4 P1
point P4
angle P4 W9 V1 10*pi/11
distance W9 P4 3/4*sqrt(5)
point Q7
)"
        R"(congruent W7 Q5 Q6 Q7
direction Q6Q7 -1.602
circle k23 P
distance k23 k15 2/3
point S5
distance Q9 S5 2.24
)"
        R"(direction Q9S5 0.22365833
point W2
congruent S5 P1 V4 W2
direction V4W2 -2.635380457124749
circle k24 U6
distance k19 k24 1/2*sqrt(7)
)"
        R"(value s25 2.475433915843665
point U1
incident U1 k4
distance U U1 s25
line l26
coefficients l26 -2/3*sqrt(2) 1/2 3/2
)"
        R"(anglebisector b27 U S2 U6
point Q3
incident Q3 k18
)";
    ExpectBuiltAtSeeds(meeting, {{1, false}}, [&](const Points& at) {
        for (const char* name : {"Q", "W1", "U6", "Y", "P9"}) {
            if (!at.count(name)) return std::string("no point ") + name;
        }
        // Q lies on the circle about W1 through U6 and on the bisector of the angle U6 Y P9.
        const double radius = length(at, "W1", "U6"), off = length(at, "W1", "Q");
        if (!(std::fabs(off - radius) <= 1e-9 * radius))
            return "W1Q " + std::to_string(off) + ", W1U6 " + std::to_string(radius);
        auto turn = [&](const char* to) {
            return std::atan2(at.at(to).second - at.at("Y").second, at.at(to).first - at.at("Y").first);
        };
        const double first = std::remainder(turn("Q") - turn("U6"), 2 * std::numbers::pi),
                     second = std::remainder(turn("P9") - turn("Q"), 2 * std::numbers::pi);
        const double apart = std::fabs(std::remainder(first - second, std::numbers::pi));
        if (!(apart <= 1e-9)) return "Q is off the bisector by " + std::to_string(apart);
        return std::string();
    });
    const std::string small =
        R"(value s1 0.000872098
point V6
coordinates V6 -0.000962988 s1
point S5
segment V6 S5
distance S5V6 0.001052560270357912
)"
        R"(slope S5V6 -4/3*sqrt(2)
value s2 1.4253721
point B
angle B V6 S5 s2
angle V6 S5 B arccos(5/9)
excircle k3 R V7 S5 B V6
)"
        R"(point A
congruent S5R BA
direction BA 4*pi/9
midpoint S6 V7 R
coordinates S 0.00113 1/600
altitude P6 S5 R V6
)"
        R"(line l4
incident S6 l4
angle l4 S5B pi/2
circle k5 S5
radius k5 3/7000
circle k6 S A
)"
        R"(circle k7 P6 A
intersection V2 k6 k7 other=A
point V1
angle S5 V2 V1 pi/6
distance V2 V1 0.002952266142189927
value s8 19/8000
)"
        R"(point R3
angle R3 A V7 0.8
distance A R3 s8
circle k9 S6
distance k7 k9 0.0001774
point W3
)"
        R"(distance S6 W3 3/2000
distance W3 k7 1/1000
point Q4
incident Q4 l4
distance Q4 k7 1/1000
point T1
)"
        R"(distance B T1 0.001134299179784922
distance k3 T1 0.00094
line l10
coefficients l10 1 2 -0.00427126
altitude D V6 A T1
point Q8
)"
        R"(congruent V1 V2 B Q8
direction BQ8 6*pi/11
point T5
incident T5 k3
point R9
incident R9 l10
)"
        R"(distance R9 l4 1/800
circle k11 P6
distance l4 k11 1/1000
excircle k12 T4 I V2 V6 R3
circle k13 B W3
point S7
)"
        R"(angle S7 I W3 arccos(2/7)
angle I W3 S7 0.8227
point Q
incident Q l4
distance Q k9 1/750
line l14
)"
        R"(incident I l14
slope l14 -1
circle k15 S5
distance k3 k15 0.000821322
point P
distance D P 0.001824997198623913
)"
        R"(distance P V6 1/1750
circle k16 P6
tangent k16 l10
point H
incident H l14
distance k13 H 1/1000
)"
        R"(circle k17 S5 S6
circle k18 R9 S6
intersection U8 k17 k18 other=S6
circle k19 Q
distance k19 k5 0.000624379
point U4
)"
        R"(congruent RS7 U8U4
direction U8U4 2/3
point R2
incident R2 k6
pointonsegment T6 QD
distance Q T6 0.000427
)"
        R"(value s20 0.00329123
point E
distance S5 E 0.00145
distance E W3 s20
point W6
congruent V7 A H W6
)"
        R"(direction HW6 arccos(1/6)
point J
incident J k17
point P2
distance Q P2 0.00142297
distance P2 P6 1/4000*sqrt(5)
)"
        R"(circle k21 T1 S
circle k22 V6 S
intersection Q9 k21 k22 other=S
point U9
incident U9 k22
anglebisector b23 l4 l14
)"
        R"(pointonsegment P1 T6R2
circle k24 T6 P
line l25
incident l25 H
tangent k11 l25
circumcircle k26 V B S7 P6
)"
        R"(line l27
incident T6 l27
direction l27 -20/7
point R8
angle R8 R2 V7 3/5
angle R2 V7 R8 7/4
)"
        R"(line l28
incident l28 Q4
angle l28 P2R8 2*pi/3
)";
    ExpectBuiltAtSeeds(small, {{3, false}, {9, false}, {3, true}, {9, true}}, [&](const Points& at) {
        // The distances its refused lines asked, each within a millionth of itself.
        const std::tuple<const char*, const char*, double> asked[] = {
            {"D", "P", 0.001824997198623913}, {"Q", "P2", 0.00142297}, {"P2", "P6", std::sqrt(5.0) / 4000}};
        for (const auto& [from, to, wanted] : asked) {
            const double got = length(at, from, to);
            if (!(std::fabs(got - wanted) <= 1e-6 * wanted))
                return std::string(from) + to + " " + std::to_string(got) + " for " + std::to_string(wanted);
        }
        return std::string();
    });
}

// A large figure whose first solve puts a point at two distances from others on the branch where
// the circles about them miss, so that the point at two lengths from it and from its foot on a
// line is not made, nor the point of a line through that one at a length from another: only the
// moves of that chain of meetings together make the figure, one move more than the sets held.
TEST(BuiltFigures, ALargeFigureWhoseChainOfMeetingsMovesTogether) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const std::string program =
        R"(anglemode degrees
coordinates R7 -3/4*sqrt(7) -1/4
point Y
distance R7 Y 2.97
slope YR7 1/3*sqrt(2)
point U2
angle U2 Y R7 360/7
distance Y U2 2/3*sqrt(7)
vector u2 R7 Y
translationtransform t1 u2
transformimage V9 t1 Y
point T7
segment U2 T7
distance T7U2 1
direction U2T7 arccos(2/5)
pointonsegment R2 R7T7
value s3 1.9545
point V3
angle V3 V9 T7 360/7
distance V9 V3 s3
point U4
distance V9 U4 6.451521392701209
point R6
value s4 1
point S6
)"
        R"(distance U2 S6 2.25
distance S6 Y s4
altitude S2 R2 U4 Y
point W2
congruent R7 V3 S6 W2
direction S6W2 -80
line l5
coefficients l5 0.6947441547985695 1/2*sqrt(2) 1/4
point T4
distance R6 T4 3/2
point G
distance S6 G 3/2
distance G T7 1.2
altitude Q5 V9 U4 T4
pointonsegment R U4G
median F R7 R2 V9
anglebisector b6 R6 Y W2
altitude U7 G R7 Y
line l7
incident l7 F
parallel l7 b6
dilationtransform d8 S2 -5/3
transformimage W5 d8 F
value s9 3.51
point Z
)"
        R"(distance W2 Z 4/3*sqrt(7)
distance Z R7 s9
circle k10 G
tangent k10 l7
point P9
distance G P9 7/2
distance P9 U7 2
point Q
distance S6 Q 5/4*sqrt(3)
direction S6Q 165
value s11 arccos(-6/7)
point L
congruent R2R7 R6L
direction R6L s11
line l12
incident l12 P9
parallel l5 l12
line l13
incident L l13
slope l13 sqrt(2)
line l14
incident R2 l14
perpendicular l14 l5
line l15
incident l15 U4
)"
        R"(direction l15 70.79048638494437
line l16
coefficients l16 3/2 1 6/7
incircle k17 V Q4 W2 T4 Y
altitude S4 S2 T7 U4
point V8
incident V8 k10
point Q7
distance R7 Q7 20/7
slope Q7R7 -1/3
value s18 4.44201052485617
point V5
incident l12 V5
distance W2 V5 s18
circumcircle k19 A Q7 U4 W2
coordinates W6 -2*sqrt(2) -1
circle k20 V
radius k20 1.34
point R4
distance Z R4 1
distance R4 U2 4.32
point T1
angle T1 Q7 R6 45
angle Q7 R6 T1 720/7
)";
    ExpectBuiltAtSeeds(program, {{2, false}, {4, false}, {20, false}}, [](const Points& at) {
        const std::tuple<const char*, const char*, double> asked[] = {{"G", "P9", 3.5}, {"P9", "U7", 2.0}};
        for (const auto& [from, to, wanted] : asked) {
            if (!at.count(from) || !at.count(to)) return std::string(from) + " or " + to + " missing";
            const auto &p = at.at(from), &q = at.at(to);
            const double got = std::hypot(p.first - q.first, p.second - q.second);
            if (!(std::fabs(got - wanted) <= 1e-6 * wanted))
                return std::string(from) + to + " " + std::to_string(got) + " for " + std::to_string(wanted);
        }
        return std::string();
    });
}

// A triangle's excircle through a free point: the fit rebuilds the figure at every step, and a
// rebuild that solves the triangle flat leaves it no figure that holds to improve on. It keeps the
// one it started from, a triangle with no angle near zero. Where the start itself solves to another
// circle touching the three sides, the fit starts from the solution that meets the line, and no
// step takes a figure that misses a line its start met: the passes refuse such a fit, and the
// figure mended after them is not fitted (a triangle flattened to under a degree).
TEST(BuiltFigures, AFitWhoseRebuildsFlattenTheTriangleKeepsItsStart) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const std::string program = "point K1\nexcircle c2 Ic2 Tc2 Ac2 Bc2 Cc2\nincident K1 c2\ncoordinates Zend 1 2\n";
    std::vector<std::pair<int, bool>> plan = {{1, false}, {3, false}, {6, false}};
    for (int seed : RowSeeds(0, 20, 2)) {
        if (seed != 1 && seed != 3 && seed != 6) plan.push_back({seed, false});
    }
    // The fit keeps the triangle's corners wider than 5 degrees; without it the first placement
    // puts the free triangle anywhere, and only its circle through K1 is asked.
    auto check = [](double least_angle) {
        return [least_angle](const Points& at) {
            for (const char* name : {"Ac2", "Bc2", "Cc2", "Ic2", "Tc2", "K1"})
                if (!at.count(name)) return std::string(name) + " missing";
            const std::pair<double, double> corners[3] = {at.at("Ac2"), at.at("Bc2"), at.at("Cc2")};
            double smallest = 180;
            for (int i = 0; i < 3; ++i) {
                const auto &p = corners[i], &q = corners[(i + 1) % 3], &r = corners[(i + 2) % 3];
                const double dot =
                    (q.first - p.first) * (r.first - p.first) + (q.second - p.second) * (r.second - p.second);
                smallest = std::min(smallest, std::fabs(std::atan2(Turn(p, q, r), dot)) * 180 / std::numbers::pi);
            }
            if (!(smallest > least_angle)) return "smallest angle " + std::to_string(smallest) + " degrees";
            const auto &centre = at.at("Ic2"), &contact = at.at("Tc2"), &k = at.at("K1");
            const double radius = std::hypot(contact.first - centre.first, contact.second - centre.second);
            const double off = std::hypot(k.first - centre.first, k.second - centre.second) - radius;
            if (!(std::fabs(off) <= 1e-9 * std::max(1.0, radius))) return "K1 off the circle by " + std::to_string(off);
            return std::string();
        };
    };
    ExpectBuiltAtSeeds(program, plan, check(5.0));
    std::vector<std::pair<int, bool>> unfitted;
    for (int seed : RowSeeds(0, 10, 1)) unfitted.push_back({seed, true});
    ExpectBuiltAtSeeds(program, unfitted, check(0.0));
}

// A fit that gives up after it took a step ends on the figure it started from. Each step it takes
// writes the solved figure into the model, the points the fit does not move too, and a rebuild's
// solve starts from those: at the start's own entries it may solve to another figure (here the
// circumcentre next to a corner, the incircle and excircle with it). Its start is a dragged form of
// a figure of circles, every point sketched where a solve had put it.
TEST(BuiltFigures, AFitThatGivesUpEndsOnTheFigureItStartedFrom) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const std::string program =
        "point A sketch=(-18.425783675249583,26.009442037053272)\n"
        "point B sketch=(18.460684105410394,12.110566621351733)\n"
        "point C sketch=(57.616340054756165,-18.37071918117175)\n"
        "point D sketch=(0.2262025318155807,-0.16930502526019886)\n"
        "point F sketch=(-1.999263937540107,2.871220343437674)\n"
        "point G sketch=(-1.7161834068955244,2.5262882299264238)\n"
        "point H sketch=(-0.4941364133745054,0.9052117196158349)\n"
        "point K sketch=(18.19221610250991,0.9969077352715026)\n"
        "point O sketch=(-35.53889159739488,-9.10424877248337)\n"
        "point P sketch=(-48.90473840391299,-45.808252425592116)\n"
        "point U sketch=(-51.85522316077276,-118.60578789838567)\n"
        "point W sketch=(-25.05376298704506,-16.337881795854607)\n"
        "circle c O A\n"
        "circle d K\n"
        "point P\n"
        "incident P c\n"
        "line t sketch=(0.3421711903786189,0.9396376304059342,59.77695031704212)\n"
        "tangent t c\n"
        "incident t P\n"
        "triangle A B C\n"
        "circumcircle u U A B C\n"
        "incircle i I T A B C\n"
        "excircle e E S A B C\n"
        "cyclicpolygon w W D F G H\n"
        "radius d 49.95543530964687\n";
    std::vector<std::pair<int, bool>> plan = {{10, false}};
    for (int seed : RowSeeds(0, 20, 2)) {
        if (seed != 10) plan.push_back({seed, false});
    }
    for (int seed : RowSeeds(0, 10, 1)) plan.push_back({seed, true});
    ExpectBuiltAtSeeds(program, plan, [](const Points& at) {
        for (const char* name : {"A", "B", "C", "U"}) {
            if (!at.count(name)) return std::string("no point ") + name;
        }
        auto length = [&](const char* a, const char* b) {
            return std::hypot(at.at(b).first - at.at(a).first, at.at(b).second - at.at(a).second);
        };
        // The circumcentre is as far from each corner.
        const double ua = length("U", "A"), ub = length("U", "B"), uc = length("U", "C");
        if (!(std::fabs(ua - ub) <= 1e-9 * ua && std::fabs(ua - uc) <= 1e-9 * ua))
            return "UA " + std::to_string(ua) + ", UB " + std::to_string(ub) + ", UC " + std::to_string(uc);
        return std::string();
    });
}

// A placement the passes keep is given back as the figure it was. Here every pass's search draws
// the polygon inscribed about Q5 a million times the figure, farther out than a fit moves a point,
// and only the first passes' figures meet every line: the one kept is taken back at the end with
// its points where they were, and the sketch it was read with, from which its rebuild solves.
TEST(BuiltFigures, APlacementKeptByThePassesIsGivenBackAsItWas) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const std::string program =
        "anglemode degrees\ncoordinates S1 -1000*1.646650784146254 -1000*sqrt(7)\npoint E\n"
        "distance ES1 1000*2.152419150004372\nslope ES1 1\nvalue s1 1000*5/3*sqrt(3)\n"
        "angle H E S1 403/7\ndistance E H s1\nangle Q5 H E arccos(-2/7)\ndistance H Q5 1000*1.02\n"
        "line l2\nincident H l2\nperpendicular EQ5 l2\nproject R6 E Q5S1\n"
        "coordinates P6 -1000*2.44 -1000*0.5\ncyclicpolygon k3 Q5 W8 T9 W6\npointonsegment U5 Q5E\n"
        "distance Q5 U5 1000*0.5\ncounterclockwise W8 H U5\nintersection K T9W6 l2\nvalue s4 1000*1.75\n"
        "coordinates P 1000*2.4 s4\nvalue s5 1000*0.9653986218861027\npoint V2\ndistance U5 V2 1000*3.5\n"
        "distance V2 S1 s5\ncounterclockwise S1 K W6\npoint V6\ndistance E V6 1000*3.226437174248129\n"
        "median S6 P6 V6 K\npoint W7\n";
    std::vector<std::pair<int, bool>> plan = {{15, false}};
    for (int seed : RowSeeds(0, 20, 2)) {
        if (seed != 15) plan.push_back({seed, false});
    }
    for (int seed : RowSeeds(0, 10, 1)) plan.push_back({seed, true});
    ExpectBuiltAtSeeds(program, plan, [](const Points& at) {
        for (const char* name : {"Q5", "W8", "T9", "W6", "K", "E", "H"}) {
            if (!at.count(name)) return std::string("no point ") + name;
        }
        auto length = [&](const char* a, const char* b) {
            return std::hypot(at.at(b).first - at.at(a).first, at.at(b).second - at.at(a).second);
        };
        const double r = length("Q5", "W8");
        for (const char* vertex : {"T9", "W6"})
            if (!(std::fabs(length("Q5", vertex) - r) <= 1e-9 * r))
                return std::string("Q5") + vertex + " is " + std::to_string(length("Q5", vertex)) + ", Q5W8 " +
                       std::to_string(r);
        // K on the side T9W6, within rounding of the circle's size.
        if (!(std::fabs(Turn(at.at("T9"), at.at("W6"), at.at("K"))) <= 1e-9 * r * r))
            return std::string("K is off T9W6");
        const double eh = 5000.0 / 3.0 * std::sqrt(3.0);
        if (!(std::fabs(length("E", "H") - eh) <= 1e-9 * eh)) return "EH is " + std::to_string(length("E", "H"));
        return std::string();
    });
}

// A pass that met every line, kept while later passes miss one, is taken back as it was solved. Here
// the fit of that pass gives up and the next pass's search misses a side; the figure is rebuilt
// between passes, and its placement alone solves to another figure, with corners of the polygon
// unmade (plain 17 and 29).
TEST(BuiltFigures, APassThatMetEveryLineIsTakenBackAsSolved) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const std::string program =
        "point T3\nangle PS6 S6T3 18.71 quadrant=0\ndistance S6 T3 1\nrotationtransform r2 P -1260/11\n"
        "transformimage W5 r2 S6\ncyclicpolygon k3 T3 M U4 Q7 Q1\npoint T2\ndistance S6 T2 2.330247723594855\n"
        "angle MS5 MS6 162 quadrant=2\ndistance M S5 0.939\ndirection T2T4 -arccos(4/9)\nintersection R S5Q7 U4T2\n"
        "line l4\nincident T2 l4\naltitude R7 T2 Q1 R\nangle MQ7 Q7W6 360/11 quadrant=0\ndistance Q7 W6 0.639604\n"
        "oppositeside R7 W6 l4\n";
    std::vector<std::pair<int, bool>> plan = {{17, false}, {29, false}};
    for (int seed : RowSeeds(0, 20, 2)) {
        if (seed != 17 && seed != 29) plan.push_back({seed, false});
    }
    for (int seed : RowSeeds(0, 10, 1)) plan.push_back({seed, true});
    ExpectBuiltAtSeeds(program, plan, [](const Points& at) {
        for (const char* name : {"T3", "M", "U4", "Q7", "Q1", "S5", "S6", "T2", "R", "R7", "W6"}) {
            if (!at.count(name)) return std::string("no point ") + name;
        }
        auto length = [&](const char* a, const char* b) {
            return std::hypot(at.at(b).first - at.at(a).first, at.at(b).second - at.at(a).second);
        };
        const double r = length("T3", "M");
        for (const char* corner : {"U4", "Q7", "Q1"})
            if (!(std::fabs(length("T3", corner) - r) <= 1e-9 * r))
                return std::string("T3") + corner + " is " + std::to_string(length("T3", corner)) + ", T3M " +
                       std::to_string(r);
        if (!(std::fabs(length("S6", "T3") - 1) <= 1e-9)) return "S6T3 is " + std::to_string(length("S6", "T3"));
        if (!(std::fabs(length("Q7", "W6") - 0.639604) <= 1e-9)) return "Q7W6 is " + std::to_string(length("Q7", "W6"));
        // R where S5Q7 meets U4T2, R7 the foot of T2 on Q1R.
        const double size = std::max({r, length("S5", "Q7"), length("U4", "T2"), length("Q1", "R")});
        if (!(std::fabs(Turn(at.at("S5"), at.at("Q7"), at.at("R"))) <= 1e-9 * size * size &&
              std::fabs(Turn(at.at("U4"), at.at("T2"), at.at("R"))) <= 1e-9 * size * size))
            return std::string("R is off S5Q7 or U4T2");
        if (!(std::fabs(Turn(at.at("Q1"), at.at("R"), at.at("R7"))) <= 1e-9 * size * size))
            return std::string("R7 is off Q1R");
        const auto &q = at.at("Q1"), &p = at.at("R"), &t = at.at("T2"), &f = at.at("R7");
        if (!(std::fabs((p.first - q.first) * (t.first - f.first) + (p.second - q.second) * (t.second - f.second)) <=
              1e-9 * size * size))
            return std::string("R7T2 is not square to Q1R");
        return std::string();
    });
}

// A pass that met every line is taken back with the starts its meetings of a curve and a line had:
// later passes move the starts of the meetings of h4 and l11, and from those the pass's placement
// solves to another figure, on which U7 misses its distance from k9 (plain 1, 4 without the fit).
TEST(BuiltFigures, APassTakenBackKeepsTheStartsOfItsMeetings) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const std::string program =
        "coordinates W9 2416.34*cos(3*pi/4) 2416.34*sin(3*pi/4)\nvalue s1 2930\npoint P\n"
        "coordinates P 500*sqrt(3) s1\nvalue s2 2.3086964\n"
        "coordinates E 3446.582244555498*cos(s2) 3446.582244555498*sin(s2)\nline l3\nincident l3 P\n"
        "slope l3 1\npoint K\nsegment W9 K\ndistance KW9 600\ndirection W9K arccos(-5/7)\n"
        "hyperbola h4 E P K\npoint T3\nincident T3 h4\nincident T3 l3\nrotationtransform r5 T3 arccos(8/9)\n"
        "transformimage R5 r5 P\ncircumcircle k6 V2 R5 T3 E\ncircle k7 V2\ndistance k7 k6 935.098\nline l8\n"
        "incident l8 E\ndirection l8 -3/7\nexcircle k9 S6 N W9 V2 E\ndilationtransform d10 P 0.667\n"
        "transformimage P2 d10 S6\nline l11\ncoefficients l11 0.996679 0.0814267 1251.3108\n"
        "intersection T6 h4 l11\nintersection Q l11 h4 other=T6\naltitude R4 N S6 Q\n"
        "value s12 717.560153784208\npoint U7\ndistance P U7 s12\ndistance k9 U7 500*sqrt(7)\n";
    ExpectBuiltAtSeeds(program, {{1, false}, {4, true}}, [](const Points& at) {
        for (const char* name : {"E", "P", "K", "T6", "Q", "S6", "N", "U7"}) {
            if (!at.count(name)) return std::string("no point ") + name;
        }
        auto length = [&](const char* a, const char* b) {
            return std::hypot(at.at(b).first - at.at(a).first, at.at(b).second - at.at(a).second);
        };
        const double size = 1e4;
        const double focal = std::fabs(length("K", "E") - length("K", "P"));
        for (const char* meeting : {"T6", "Q"}) {
            const auto& m = at.at(meeting);
            if (!(std::fabs(0.996679 * m.first + 0.0814267 * m.second + 1251.3108) <= 1e-9 * size))
                return std::string(meeting) + " is off l11";
            if (!(std::fabs(std::fabs(length(meeting, "E") - length(meeting, "P")) - focal) <= 1e-9 * size))
                return std::string(meeting) + " is off h4";
        }
        if (!(length("T6", "Q") > 1e-6 * size)) return std::string("Q is T6");
        if (!(std::fabs(length("P", "U7") - 717.560153784208) <= 1e-9 * size))
            return "PU7 is " + std::to_string(length("P", "U7"));
        // U7 from the excircle about S6 through its contact N.
        const double from_circle = std::fabs(length("S6", "U7") - length("S6", "N"));
        if (!(std::fabs(from_circle - 500 * std::sqrt(7.0)) <= 1e-9 * size))
            return "U7 is " + std::to_string(from_circle) + " from k9";
        return std::string();
    });
}

// The slope of Q2 from U7, the turn V9 U7 Q2 and the sides of Q2Q4 that V9 and T6 stand on, as the
// two programs below ask them (a turn about the middle of a line, a side no placement clears).
static std::string SlopeTurnAndSidesOfQ2Met(const Points& at) {
    for (const char* name : {"U7", "Q4", "V9", "Q2", "T6"}) {
        if (!at.count(name)) return std::string("no point ") + name;
    }
    const auto &u7 = at.at("U7"), &q2 = at.at("Q2"), &q4 = at.at("Q4"), &v9 = at.at("V9"), &t6 = at.at("T6");
    if (!(std::fabs((q2.second - u7.second) + 1.5 * (q2.first - u7.first)) <= 1e-9)) return "Q2U7 slope";
    // The layout's counterclockwise turns the other way from the plane's.
    if (!(Turn(v9, u7, q2) < 0)) return "V9 U7 Q2 turn clockwise";
    if (!(Turn(q2, q4, v9) * Turn(q2, q4, t6) < 0)) return "V9 and T6 on one side of Q2Q4";
    return std::string();
}

// A turn whose last point a direction holds to a line through its middle point: the search's
// mirror of that point in the line of the other two is taken back to the same side by the solve
// that holds it to its line, and a half turn about the middle reverses the turn on that line. A
// side of a line through the point asks for the point on the other half of its line too.
TEST(BuiltFigures, ATurnWhoseEndIsHeldToALineThroughItsMiddle) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const std::string program =
        "anglemode degrees\ncoordinates U7 11/4 -0.405\nvalue s1 1/4*sqrt(5)\ncoordinates Q4 s1 7/4\n"
        "pointonsegment V9 Q4U7\ndistance Q4 V9 2\nslope Q2U7 -3/2\ncounterclockwise V9 U7 Q2\n"
        "coordinates X 2*cos(-360/11) 2*sin(-360/11)\nangle Q4 Q2 C 72\ncyclicpolygon k3 Q4 T6 S3 D\n"
        "radius k3 2.15\noppositeside V9 T6 Q2Q4\npoint R4\ndistance Q2 R4 4/3*sqrt(3)\n"
        "distance R4 U7 0.9377945662873944\ncircle k5 R4\nradius k5 9/5\nangle W1 C Q2 arccos(7/9)\n"
        "angle C Q2 W1 arccos(1/3)\n";
    const std::vector<std::pair<int, bool>> plan = EverySeedPlan();
    ExpectBuiltAtSeeds(program, plan, SlopeTurnAndSidesOfQ2Met);
}

// A point held to a line that runs nearly through two others sees them at a slighter turn than
// the search's margin of turns wherever it stands: no attempt meets the side asked with that
// margin, and the attempt kept must be one the figure meets, not one whose miss is a true one
// (the middle point's turn the wrong way, or the sides alike).
TEST(BuiltFigures, ASideNoPlacementClearsByTheMarginIsKeptAsTheFigureMeetsIt) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const std::string program =
        "coordinates U7 11/4 -0.405\nvalue s1 1/4*sqrt(5)\ncoordinates Q4 s1 7/4\n"
        "pointonsegment V9 Q4U7\ndistance Q4 V9 2\nslope Q2U7 -3/2\n"
        "counterclockwise V9 U7 Q2\noppositeside V9 T6 Q2Q4\n";
    const std::vector<std::pair<int, bool>> plan = EverySeedPlan();
    ExpectBuiltAtSeeds(program, plan, SlopeTurnAndSidesOfQ2Met);
}

// A point held by a slope to a line through another point, at a given distance from it: its two
// places lie half a turn apart about that point, and only one meets the turn that a crossing of
// circles drawn about it makes (the crossing is the mirror of the other point in the line of the
// ends). The search's moves of the point, taken back to its line by the re-solve, stay on the
// half they left: the point is also turned half round. The free objects change the draws so that
// the search starts on the wrong half at some seeds.
TEST(BuiltFigures, APointHeldToALineThroughAnotherIsTurnedHalfRoundIt) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const std::string program =
        "coordinates R7 -1/3000*sqrt(7) -0.00193\npoint W7\ndistance R7 W7 0.00295\ndirection R7W7 -7/8\n"
        "point R5\ndistance W7 R5 0.00250154\nslope R5W7 2/3*sqrt(3)\nbetween W7 R7 R5\nline l1\n"
        "incident l1 R7\nangle l1 R5W7 s2\ncircle k3 R5 W7\ncircle k4 R7 W7\nintersection T4 k3 k4 other=W7\n"
        "counterclockwise R7 R5 T4\nline l5\npoint K\nincircle k7 S3 Q5 R7 R5 W7\nline l8\npoint I\n"
        "point Q6\npoint W\nincident W l1\ndistance k4 W 1/2000*sqrt(3)\nvalue s9 0.000941554\npoint C\n"
        "distance W C s9\ndirection WC -25/8\n";
    const std::vector<std::pair<int, bool>> plan = EverySeedPlan();
    ExpectBuiltAtSeeds(program, plan, [](const Points& at) {
        for (const char* name : {"R7", "W7", "R5", "T4"}) {
            if (!at.count(name)) return std::string("no point ") + name;
        }
        const auto &r7 = at.at("R7"), &w7 = at.at("W7"), &r5 = at.at("R5"), &t4 = at.at("T4");
        const double dx = r5.first - w7.first, dy = r5.second - w7.second;
        if (!(std::fabs(std::hypot(dx, dy) - 0.00250154) <= 1e-12)) return std::string("W7R5 length");
        if (!(std::fabs(dy - 2.0 / std::sqrt(3.0) * dx) <= 1e-12)) return std::string("R5W7 slope");
        // The layout's counterclockwise turns the other way from the plane's.
        if (!(Turn(r7, r5, t4) < 0)) return std::string("R7 R5 T4 turn clockwise");
        return std::string();
    });
}

// A point outside a circle about a point on a segment, the segment's length given from a fixed
// end, the circle a little less wide than the point's distance from that end and the segment's
// length together: the point lies outside only where the segment runs nearly straight away from
// it. The point on the segment slides along it at each move, which never turns the segment; the
// search turns the free end about the fixed one. Rows at several sides of the fixed end and at
// three sizes.
TEST(BuiltFigures, ACircleAboutAPointOnASegmentLeavesAPointOutsideByTurningTheSegment) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    struct Case {
        double scale;
        const char *length, *radius, *a, *p;
    };
    const Case cases[] = {
        {1.0, "2", "2.95", "-1 1", "-1.416146837 1.909297427"},
        {1.0, "2", "2.95", "-1 1", "-1.936456687 0.649216772"},
        {1.0, "2", "2.95", "-1 1", "-1.989992497 1.141120008"},
        {1000.0, "2000", "2950", "-1000 1000", "-1210.795799431 22.469882335"},
        {0.001, "0.002", "0.00295", "-0.001 0.001", "-0.00029133 0.00029446"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("P at ") + c.p);
        const std::string program = std::string("point A\npoint B\ndistance A B ") + c.length +
                                    "\npointonsegment H AB\ncircle k H\nradius k " + c.radius +
                                    "\npoint P\noutside P k\ncoordinates A " + c.a + "\ncoordinates P " + c.p + "\n";
        const double length = std::stod(c.length), radius = std::stod(c.radius), hair = 1e-9 * c.scale;
        ExpectBuiltAtSeeds(program, EverySeedPlan(), [&](const Points& at) {
            for (const char* name : {"A", "B", "H", "P"}) {
                if (!at.count(name)) return std::string("no point ") + name;
            }
            const auto &a = at.at("A"), &b = at.at("B"), &h = at.at("H"), &p = at.at("P");
            auto distance = [](const std::pair<double, double>& u, const std::pair<double, double>& v) {
                return std::hypot(u.first - v.first, u.second - v.second);
            };
            if (!(std::fabs(distance(a, b) - length) <= hair)) return std::string("AB length");
            if (!(std::fabs(distance(a, h) + distance(h, b) - length) <= hair)) return std::string("H off AB");
            if (!(distance(p, h) > radius)) return std::string("P not outside k");
            return std::string();
        });
    }
}

// A triangle about a circle whose contact with BC alone is placed, thousands of units from the
// origin: the circle through the contact touching BC there is a double root of the general
// solve of a circle at three distances, which the rounding of a side through coordinates that
// large can take for no circle at all, the figure then refused. A wide angle asked of the
// triangle leaves a narrow cone of corners from which the circle through the contact touching
// the arms exists, and a first solve from a corner outside it draws no circle at all. The figure
// has the circle the word names through the contact, touching BC there between B and C, and the
// angle asked at its corner.
TEST(BuiltFigures, ACircleAboutATriangleByItsContactFarFromTheOrigin) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    static const struct {
        const char *word, *place;
        double x, y;
        const char* angle; // the line asking it, empty for none
        double value;
        char corner; // where the angle is asked
    } rows[] = {
        {"incircle", "-5000 2000", -5000, 2000, "", 0, 'C'},
        {"incircle", "5000 5000", 5000, 5000, "angle B C A 5*pi/6\n", 5 * M_PI / 6, 'C'},
        {"excircle", "50000 20000", 50000, 20000, "", 0, 'C'},
        {"incircle", "40000 -900", 40000, -900, "angle C A B 5*pi/6\n", 5 * M_PI / 6, 'A'},
        {"incircle", "40000 -900", 40000, -900, "angle C B A 5*pi/6\n", 5 * M_PI / 6, 'B'},
        {"incircle", "-30000 40000", -30000, 40000, "angle C A B 5*pi/6\n", 5 * M_PI / 6, 'A'},
        {"incircle", "480 140", 480, 140, "angle C A B 11*pi/12\n", 11 * M_PI / 12, 'A'},
        {"incircle", "480000000 140000000", 480000000, 140000000, "angle C A B pi/12\n", M_PI / 12, 'A'},
    };
    const std::vector<std::pair<int, bool>> plan = EverySeedPlan();
    for (const auto& row : rows) {
        const bool inner = std::string(row.word) == "incircle";
        const std::string program =
            std::string(row.word) + " c I T A B C\ncoordinates T " + row.place + "\n" + row.angle;
        SCOPED_TRACE(program);
        ExpectBuiltAtSeeds(program, plan, [&](const Points& at) -> std::string {
            for (const char* name : {"A", "B", "C", "I", "T"})
                if (!at.count(name)) return std::string(name) + " missing";
            const auto &a = at.at("A"), &b = at.at("B"), &c = at.at("C"), &i = at.at("I"), &t = at.at("T");
            const double la = std::hypot(c.first - b.first, c.second - b.second),
                         lb = std::hypot(a.first - c.first, a.second - c.second),
                         lc = std::hypot(b.first - a.first, b.second - a.second);
            const double wa = inner ? la : -la, sum = wa + lb + lc, size = la + lb + lc;
            // Lengths are told apart at a billionth of the coordinates' size.
            const double close = 1e-9 * (std::fabs(row.x) + std::fabs(row.y));
            if (!(std::fabs(sum) > 1e-6 * size)) return "the triangle is flat";
            const double x = (wa * a.first + lb * b.first + lc * c.first) / sum,
                         y = (wa * a.second + lb * b.second + lc * c.second) / sum;
            if (!(std::hypot(x - i.first, y - i.second) <= close))
                return inner ? "I is not the incentre" : "I is not the excentre beyond BC";
            if (!(std::hypot(t.first - row.x, t.second - row.y) <= close)) return "T is not where it is placed";
            const double along =
                (t.first - b.first) * (c.first - b.first) + (t.second - b.second) * (c.second - b.second);
            if (!(std::fabs(Turn(b, c, t)) <= close * la) || !(along > 0 && along < la * la))
                return "T is not on BC between B and C";
            if (!(std::fabs(std::fabs(Turn(b, c, i)) - std::hypot(t.first - i.first, t.second - i.second) * la) <=
                  close * la))
                return "the circle through T does not touch BC";
            if (row.value == 0) return "";
            const auto &v = at.at(std::string(1, row.corner)), &p = at.at(row.corner == 'A' ? "B" : "A"),
                       &q = at.at(row.corner == 'C' ? "B" : "C");
            const double ux = p.first - v.first, uy = p.second - v.second, wx = q.first - v.first,
                         wy = q.second - v.second;
            if (!(std::fabs(std::atan2(std::fabs(ux * wy - uy * wx), ux * wx + uy * wy) - row.value) <= 1e-6))
                return std::string("the angle at ") + row.corner + " is not asked";
            return "";
        });
    }
}

// Programs whose every length is written as k times its value at unit size, drawn at k = 1e-3, 1
// and 1e3: at each seed the runs are one figure, the lines said (by line and kind) the same at
// every size and, where it is built, each point the copy at unit size scaled by k. Without the fit
// the copies agree to rounding; the fit reads its score to a fixed share of it, so that rounding
// moves its steps only where a score lies at a step of that share, and its figures agree to a
// thousandth of the figure's extent.
TEST(BuiltFigures, OneFigureAtEverySize) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    struct Sized {
        const char* what;
        std::string program; // "k" stands for the size
        // Seeds run always, besides the sampled ones.
        std::vector<int> plain_seeds, nooptimize_seeds;
    };
    const std::vector<Sized> rows = {
        {"a point on the other side of a segment from another, kept clear of it",
         "point R9\npoint P7\ndistance R9 P7 k*1/4*sqrt(7)\nslope P7R9 0.63\nvalue s1 k*1\npoint U8\n"
         "angle P7R9 P7U8 pi/2 quadrant=0\ndistance P7 U8 s1\npoint P3\nsegment U8 P3\ndistance P3U8 k*3/2\n"
         "direction U8P3 15/8\nvalue s2 k*5/3*sqrt(7)\npoint R3\ndistance U8 R3 s2\npoint W3\n"
         "angle R9W3 P7R9 2.737022023351498 quadrant=1\ndistance R9 W3 k*5/2\npointonsegment W7 P3R3\n"
         "oppositeside R3 U8 P3P7\nmedian W P7 P3 W3\npoint U2\ndistance U8 U2 k*2\nslope U2U8 -0.689\n"
         "median P2 R9 W3 R3\npoint D\nangle D P3 W7 3/4\ndistance P3 D k*5/2\npoint W5\n"
         "distance W3 W5 k*1.287439232499848\ndistance W5 U8 k*2*sqrt(2)\nline l3\n"
         "coefficients l3 -2/3*sqrt(3) 1 k*0.09937323774128387\nmedian S2 W5 P3 R3\n"
         "coordinates R9 k*0.345496 k*2\n",
         {},
         {}},
        {"a polygon inscribed in a circle about a segment's end",
         "point P8\npoint V6\ndistance P8 V6 k*1\nslope V6P8 0\nline l1\nincident V6 l1\ndirection l1 -7*pi/11\n"
         "cyclicpolygon k2 V6 S8 W7 S3 P7\nradius k2 k*2\nvalue s4 k*4\nline l3\n"
         "coefficients l3 -4/3*sqrt(2) 0.5716705019973192 s4\nintersection R7 k2 V6P8\n"
         "pointonsegment V8 S8S3\ncoordinates P8 k*5/4*sqrt(3) k*2.34753\n",
         {},
         {}},
        {"an incircle's centre whose foot on a side is an end of a segment, and free points on circles",
         "point T6\ncoordinates T6 -k*3/4 -k*3\ncoordinates P4 k*1.94 -k*1/2\nperpendicularbisector m1 T6 P4\n"
         "line l2\nincident P4 l2\nperpendicular m1 l2\nparabola p3 P4 T6\npoint Q7\nincident Q7 p3\n"
         "distance P4 Q7 k*5\ncircle k4 T6\ntangent k4 m1\nperpendicularbisector m5 Q7 P4\n"
         "incircle k6 S7 P5 T6 Q7 P4\nline l7\ncoefficients l7 -0.778528 -0.62761 -k*0.00020347989\n"
         "intersection Q6 p3 l7\nintersection W4 l7 p3 other=Q6\npoint U6\ndistance Q7 U6 k*1.42134978943071\n"
         "slope U6Q7 sqrt(2)\npoint S4\nangle P5S4 P4P5 2 quadrant=2\ndistance P5 S4 k*7/6\npoint P1\n"
         "segment P4 P1\ndistance P1P4 k*2.02442\ndirection P4P1 -18/7\ncircle k8 Q6\ndistance k8 l2 k*4*sqrt(2)\n"
         "circle k9 P5\ndistance l2 k9 k*1/4*sqrt(3)\ncoordinates V1 k*4/3*sqrt(2) -k*1.01338\ninside S4 p3\n",
         {},
         {}},
        {"a point at a distance and a slope from a point placed by coordinates, beside a line by coefficients",
         "point W3\nline l4\ncoefficients l4 -1/2*sqrt(2) 0 -k*0.114177\npoint P6\ndistance W3 P6 k*12/7\n"
         "slope P6W3 -2/3*sqrt(3)\nline l5\ncoordinates Q4 k*3 k*0.893\n"
         "coordinates W3 k*2.58*cos(0.7176) k*2.58*sin(0.7176)\n",
         {},
         {2, 3}},
        {"an excircle of a triangle so flat that the circle is a thousand times the figure, a point of it first "
         "pushed along its circle till the circles about two others meet",
         "coordinates P9 -k*2/3*sqrt(7) -k*0.07830369543755067\ncoordinates W8 k*1/3*sqrt(5) -k*1/3*sqrt(5)\n"
         "point W7\ndistance P9 W7 k*1\npoint S6\ndistance W7 S6 k*1.966058958999443\n"
         "coordinates T3 k*1.77529 k*0.97802\npoint W3\ndistance T3 W3 k*4.06\ndistance W3 W7 k*1/3\n"
         "pointonsegment M S6P9\nangle P2 W7 W8 arccos(-1/4)\ndistance W7 P2 k*3/4\n"
         "rotationtransform r2 T3 17/7\ntransformimage T6 r2 W7\npoint D\ndistance W3 D k*21/4\n"
         "excircle k3 V7 P3 M D T3\n",
         {},
         {1, 2, 7, 8}},
        {"the radius points of three circles about a point, one touching a line",
         "coordinates I k*3*cos(-arccos(-2/3)) k*3*sin(-arccos(-2/3))\npoint Z\ndistance I Z k*sqrt(7)\n"
         "direction IZ -2.949\nline l1\nincident l1 Z\ndirection l1 pi/6\ncircle k3 I\ntangent k3 l1\n"
         "circle k4 I\nradius k4 k*5/2\nperpendicularbisector m5 I Z\ncircle k6 I\ndistance k4 k6 k*sqrt(3)\n"
         "point R1\ndistance I R1 k*1.467089265367812\ndistance R1 Z k*1.97147\n",
         {1},
         {}},
        {"a free point at a distance from where two circles meet again, the first meeting between two points",
         "coordinates S5 k*1.79 k*3\ncoordinates Q7 k*4/3*sqrt(2) k*1\npoint P1\ndistance P1Q7 k*2\nslope P1Q7 1\n"
         "circle k2 S5 P1\ncircle k3 Q7 P1\nintersection N k2 k3 other=P1\nbetween P1 S5 N\npoint Q\n"
         "distance N Q k*1\n",
         {3, 12, 13},
         {3, 4}},
        {"a point sliding on a segment, a corner of a concave polygon of points at distances",
         "coordinates P8 -k*2.48 k*1\ncoordinates E k*3 k*0.3926887705949333\nline l2\nincident l2 E\npoint V1\n"
         "distance E V1 k*9/2\ndistance V1 P8 k*1.38573\npointonsegment U7 EV1\npoint Y\ndistance E Y k*4\n"
         "distance Y P8 k*2\npoint W5\ndistance Y W5 k*2.21754\ndistance W5 E k*sqrt(5)\ncircle k5 E\n"
         "concave Y U7 W5 V1 P8\nline l6\n",
         {1, 8},
         {1, 3}},
        {"a segment a two-thousandth of the unit long, and a segment at a right angle to it",
         "coordinates A k*1 k*2\npoint B\ndistance A B k*0.0005\nslope AB 1\npoint C\ndistance A C k*3\n"
         "perpendicular AB AC\n",
         {5, 6},
         {3, 8}},
        {"a point on a parabola about a fixed point, its midpoint with another kept on a side of a line",
         "anglemode degrees\nvalue s1 k*5/4\ncoordinates N k*0.801072 s1\npoint D\ndistance N D k*1\n"
         "direction ND 172.76922\nparabola p2 D N\npoint W3\nincident W3 p2\nvalue s3 k*2\nvalue s4 75\n"
         "coordinates H s3*cos(s4) s3*sin(s4)\ncoordinates U k*5/2 k*1\nmidpoint R6 H W3\nsameside N D R6U\n"
         "angle W6 R6 W3 360/7\npoint P5\npoint T3\n",
         {1, 15},
         {1}},
        {"a point on a parabola of free points, its midpoint with another kept on a side of a line",
         "anglemode degrees\ndirection ND 172.76922\nparabola p2 D N\npoint W3\nincident W3 p2\nvalue s3 k*2\n"
         "value s4 75\ncoordinates H s3*cos(s4) s3*sin(s4)\ncoordinates U k*5/2 k*1\ninside U p2\n"
         "midpoint R6 H W3\nsameside N D R6U\nangle W6 R6 W3 360/7\npoint P5\npoint T3\n",
         {19},
         {1}},
        {"a point between a fixed point and where two circles through it meet again, and a point on a ray from there",
         "value s1 k*3\ncoordinates S5 k*1.79 s1\ncoordinates Q7 k*4/3*sqrt(2) k*1\npoint P1\ndistance P1Q7 k*2\n"
         "slope P1Q7 1\ncircle k2 S5 P1\ncircle k3 Q7 P1\nintersection N k2 k3 other=P1\nbetween P1 S5 N\nline l4\n"
         "line l5\npoint W5\nangle NQ7 NQ arccos(-1/5) quadrant=2\npoint R7\nvalue s7 k*2.552519448282553\n"
         "coordinates V4 s7 -k*sqrt(3)\n",
         {1, 14},
         {1}},
        {"a point on a hyperbola through a fixed point, its segment to that point kept between two points, "
         "beside a lone free point",
         "point T8\ndirection R1Y -3*pi/11\npoint F\nangle W4 Q8 U5 2.04\ndistance Q8 W4 k*sqrt(2)\n"
         "hyperbola h2 U5 Q8 R1\npoint U9\nincident h2 U9\npoint R7\ndistance R1 R7 k*1/2\ndistance R7 W4 k*17/5\n"
         "circle k3 Y\noppositeside F Y U9R1\ncoordinates R1 k*2.35*cos(pi/5) k*2.35*sin(pi/5)\n"
         "coordinates Q8 k*1/4 k*sqrt(7)\n",
         {4},
         {1}},
        {"a point on a hyperbola through a fixed point, its segment to that point kept between two points placed "
         "by angles",
         "point R1\nangle H Q8 T8 9/8\npoint Y\ndistance R1 Y k*1.09087\ndirection R1Y -3*pi/11\n"
         "angle R1 Q8 F pi/11\ndistance Q8 F k*1/2*sqrt(2)\nvalue s1 k*5/2\nangle Y H U5 3*pi/11\n"
         "distance H U5 s1\nangle W4 Q8 U5 2.04\nhyperbola h2 U5 Q8 R1\npoint U9\nincident h2 U9\npoint R7\n"
         "circle k3 Y\noppositeside F Y U9R1\ncoordinates R1 k*2.35*cos(pi/5) k*2.35*sin(pi/5)\n"
         "coordinates H k*3.749912384944976*cos(3*pi/4) k*3.749912384944976*sin(3*pi/4)\n"
         "coordinates Q8 k*1/4 k*sqrt(7)\n",
         {1, 3, 10},
         {1}},
        {"a cyclic polygon with a corner at an angle from the next, which the solve may put on it",
         "angle PS6 S6T3 18.71 quadrant=0\ncyclicpolygon k3 T3 M U4 Q7 Q1\nintersection R S5Q7 U4T2\nline l4\n"
         "incident T2 l4\naltitude R7 T2 Q1 R\nangle MQ7 Q7W6 360/11 quadrant=0\ndistance Q7 W6 k*0.639604\n"
         "oppositeside R7 W6 l4\n",
         {},
         {2, 4, 7}},
        {"the foot on a side a few ten-millionths long, and where its line meets another, away from the origin",
         "point A\ncoordinates A k*19 k*29\npoint B\n"
         "coordinates B k*(19+4/10000000*cos(3/10)) k*(29+4/10000000*sin(3/10))\npoint C\ncoordinates C k*18 k*28\n"
         "altitude F C A B\npoint D\ncoordinates D k*20 k*28\nintersection X AB CD\n",
         {},
         {}},
        {"a point inside a triangle, beside a point on one of its corners",
         "triangle A B C\ncoordinates A k*0 k*0\ncoordinates B k*14 k*0\ncoordinates C k*5 k*12\npoint P\n"
         "insidetriangle P A B C\ncoordinates U k*0 k*0\n",
         {5, 11},
         {5}},
        {"a foot on a side of a cyclic polygon that the solve makes short",
         "point T3\nangle PS6 S6T3 18.71 quadrant=0\ndistance S6 T3 k*1\nrotationtransform r2 P -1260/11\n"
         "transformimage W5 r2 S6\ncyclicpolygon k3 T3 M U4 Q7 Q1\npoint T2\ndistance S6 T2 k*2.330247723594855\n"
         "angle MS5 MS6 162 quadrant=2\ndistance M S5 k*0.939\ndirection T2T4 -arccos(4/9)\nintersection R S5Q7 U4T2\n"
         "line l4\nincident T2 l4\naltitude R7 T2 Q1 R\nangle MQ7 Q7W6 360/11 quadrant=0\ndistance Q7 W6 k*0.639604\n"
         "oppositeside R7 W6 l4\n",
         {1, 4, 7, 8, 20, 29},
         {1, 4, 5, 6}},
        {"a point at equal distances from two points, a hair more than half their distance, so that its "
         "circles meet a ten-thousandth of their size apart",
         "coordinates A 0 0\ncoordinates B k*2 0\npoint P\ndistance A P k*1.000000005\ndistance B P k*1.000000005\n",
         {},
         {}},
        {"an ellipse's tangent at a vertex by coefficients and at another point through two points, and a "
         "parabola's through two points, each met by intersection",
         "coordinates F1 -k*4 0\ncoordinates F2 k*4 0\ncoordinates P 0 k*3\nellipse e F1 F2 P\nline l\n"
         "coefficients l 1 0 -k*5\nintersection X l e\ncoordinates A k*5*(cos(0.7)-sin(0.7)) k*3*(sin(0.7)+cos(0.7))\n"
         "coordinates B k*5*(cos(0.7)+sin(0.7)) k*3*(sin(0.7)-cos(0.7))\nline m\nincident A m\nincident B m\n"
         "intersection Y m e\ncoordinates G 0 k*1\ncoordinates V 0 0\nparabola p G V\n"
         "coordinates C k*(1.3-2) k*(1.3*1.3/4-1.3)\ncoordinates D k*(1.3+3) k*(1.3*1.3/4+1.5*1.3)\nline n\n"
         "incident C n\nincident D n\nintersection Z n p\n",
         {},
         {}},
        {"circles through two points, given a radius a hair more than half their distance, by a circle "
         "through one and on the other, a circle on both and a circumcircle",
         "coordinates A 0 0\ncoordinates B k*2 0\npoint U\ncircle c U A\nincident B c\nradius c k*1.000000005\n"
         "point V\ncircle d V\nradius d k*1.000000005\nincident A d\nincident B d\n"
         "circumcircle e W A B P\nradius e k*1.000000005\n",
         {},
         {}},
        {"two points a ten-billionth of the unit apart, beside a length of the unit",
         "point M sketch=(k*2,0)\npoint Q\ndistance M Q k*1.7\npoint S\ndistance Q S k*1e-10\n",
         {},
         {}},
        {"a line a hundred-billionth of the unit from a circle, by a value",
         "coordinates O 0 0\ncircle c O\nradius c k*1.3\nline l\npoint A\ndistance A l k*0.7\nvalue s k*1e-11\n"
         "distance l c s\n",
         {6},
         {2}},
        {"a line a hundred-millionth of the unit from a circle, by its number",
         "coordinates O 0 0\ncircle c O\nradius c k*1.3\nline l\npoint A\ndistance A l k*0.7\ndistance l c k*1e-8\n",
         {6, 7},
         {2, 6}},
        {"a line touching a circle at a length from a point, beside two points a billionth of the unit apart",
         "coordinates O 0 0\ncircle c O\nradius c k*1.3\nline l\npoint A\ndistance A l k*0.7\ndistance l c 0\n"
         "point Z\npoint W\ndistance Z W k*2e-9\n",
         {3, 10},
         {1, 2}},
        {"a midpoint a hundred-millionth of the unit from a point placed at a length from its fixed end, the "
         "other end sketched",
         "coordinates A 0 0\npoint B sketch=(-k*1.5,k*0.8)\nmidpoint M A B\npoint D\ndistance M D k*1e-8\n"
         "distance D A k*1.6\n",
         {3, 6},
         {}},
        {"a circle by its equation meeting a graph, one point placed",
         "circle c1 O1\nequation c1 \"(x-k*0.151)^2+(y+k*0.428)^2=(k*1.189)^2\"\n"
         "function c2 (x+k*0.442)^2/(k*1.443)-k*0.802\nintersection X c1 c2\ncoordinates P -k*1.85 -k*0.265\n",
         {3, 9},
         {}},
        {"a conic by its equation meeting a parametric curve, one point placed",
         "ellipse c1 F1 G1 H1\nequation c1 \"(x-k*0.457)^2/(k*1.578)^2+(y+k*0.304)^2/(k*1.172)^2=1\"\n"
         "parametriccurve c2 k*0.878*cos(t)-k*0.167 k*1.307*sin(t)-k*0.128\nintersection X c1 c2\n"
         "coordinates P k*1.259 -k*1.267\n",
         {},
         {}},
        {"a line's graph meeting a parametric curve twice, one point placed",
         "function c1 -0.855*x-k*0.161\nparametriccurve c2 k*0.813*cos(t)-k*0.382 k*0.712*sin(t)-k*0.189\n"
         "intersection X c1 c2\ncoordinates P k*0.974 -k*1.857\n",
         {},
         {}},
        {"a graph meeting a polar curve, one point placed",
         "function c1 (x+k*0.225)^2/(k*1.567)-k*0.428\npolarfunction c2 k*1.684*(1+cos(theta)/2)\n"
         "intersection X c1 c2\ncoordinates P -k*0.312 -k*1.881\n",
         {6, 8},
         {8}},
        {"a line's graph meeting a polar curve, one point placed",
         "function c1 0.877*x-k*0.198\npolarfunction c2 k*1.031*(1+cos(theta)/2)\nintersection X c1 c2\n"
         "coordinates P k*1.494 -k*1.57\n",
         {6, 7},
         {6}},
        {"a point on a polar curve of three petals in degrees, one point placed",
         "anglemode degrees\npolarfunction c k*1.546*(1.5+cos(3*theta))/2\npoint X\nincident X c\n"
         "coordinates P -k*1.254 k*0.743\n",
         {1, 2},
         {8}},
        {"two ellipses by their equations meeting, one point placed, beside two points a hundred-millionth of "
         "the unit apart",
         "ellipse c1 F1 G1 H1\nequation c1 \"(x+k*0.165)^2/(k*1.018)^2+(y+k*0.302)^2/(k*1.128)^2=1\"\n"
         "ellipse c2 F2 G2 H2\nequation c2 \"(x+k*0.02)^2/(k*1.387)^2+(y+k*0.042)^2/(k*0.943)^2=1\"\n"
         "intersection X c1 c2\ncoordinates P -k*0.942 -k*0.985\npoint Z\npoint W\ndistance Z W k*1e-8\n",
         {5, 6},
         {2}},
        {"an incircle of a free triangle whose contact is placed hundreds of units out, one angle given",
         "incircle c I T A B C\ncoordinates T k*480 k*140\nangle C A B pi/3\n",
         {1, 2},
         {}},
        {"an incircle of a free triangle whose contact is placed hundreds of units out, a wide angle given, so "
         "that its shape is sketched along a shallow valley of the asks",
         "incircle c I T A B C\ncoordinates T k*480 k*140\nangle C A B 11*pi/12\n",
         {},
         {2, 6}},
        {"a circle through a point of a line by coefficients that it touches, and touching another line, each "
         "line's coefficients a product the exact numbers of the size make",
         "line l\ncoefficients l 0 1 -k*140\ncoordinates T k*480 k*140\nincident T l\nline m\n"
         "coefficients m 1 1 -k*700\ncircle c O\ntangent c l\ntangent c m\nincident T c\n",
         {},
         {2, 3}},
        {"that circle at a thousandth of the size, the point on the line by its numbers alone",
         "line l\ncoefficients l 0 1 -k*1/1000*140\ncoordinates T k*1/1000*480 k*1/1000*140\nincident T l\nline m\n"
         "coefficients m 1 1 -k*1/1000*700\ncircle c O\ntangent c l\ntangent c m\nincident T c\n",
         {},
         {2}},
        {"an incircle of a free triangle whose contact is placed tens of thousands of units out, a wide angle "
         "given at B, so that the circle is drawn again through the contact at the radius it stands at",
         "incircle c I T A B C\ncoordinates T k*40000 -k*900\nangle C B A 5*pi/6\n",
         {7, 11},
         {7}},
        {"an incircle of a free triangle whose contact alone is placed, thousands of units out",
         "incircle c I T A B C\ncoordinates T -k*5000 k*2000\n",
         {15, 16},
         {}},
        {"an incircle of a free triangle whose contact is placed tens of millions of units out, a wide angle "
         "given at A, the circle through the contact touching the arms solved in a frame of its own size",
         "incircle c I T A B C\ncoordinates T k*40000000 -k*900000\nangle C A B 5*pi/6\n",
         {2, 12, 14},
         {}},
        {"an excircle of a free triangle whose contact is placed tens of thousands of units out, a wide angle "
         "given at A",
         "excircle c I T A B C\ncoordinates T k*48000 k*14000\nangle C A B 5*pi/6\n",
         {4, 5, 7},
         {}},
        {"an excircle of a free triangle whose contact is placed tens of units out, a wide angle given at A, "
         "whose fit runs some tens of steps along the asks before it stops",
         "excircle c I T A B C\ncoordinates T k*48 k*14\nangle C A B 5*pi/6\n",
         {3},
         {}},
        {"that excircle at a thousandth of the size, whose fit at the smallest size steps where an arm of the "
         "angle given is under a millionth long",
         "excircle c I T A B C\ncoordinates T k*1/1000*48 k*1/1000*14\nangle C A B 5*pi/6\n",
         {5, 15},
         {}},
        {"a triangle so flat that its excircle beyond the long side is thousands of times the figure, with its "
         "incircle and circumcircle, at a thousandth of the size",
         "coordinates A 0 0\ncoordinates B k*1/1000*3 0\ncoordinates C k*1/1000*1 k*1/1000*0.0005\n"
         "excircle e J U C A B\nincircle i I T A B C\ncircumcircle c O A B C\n",
         {},
         {}},
        {"a circle through a point of a line that it touches, touching another line at a narrow angle",
         "coordinates A 0 0\ncoordinates B k*3 0\ncoordinates C k*3 k*0.5\nline l\nincident A l\nincident B l\n"
         "line m\nincident A m\nincident C m\ncoordinates P k*2 0\ncircle c O\nincident P c\ntangent c l\n"
         "tangent c m\npoint Q\ndistance O Q k*1\n",
         {},
         {}},
        {"the excircle pushed along its circle at a thousandth of the size: a point kept between the ends of a "
         "segment a millionth long, and where two circles a millionth across meet",
         "coordinates P9 -k*1/1000*2/3*sqrt(7) -k*1/1000*0.07830369543755067\n"
         "coordinates W8 k*1/1000*1/3*sqrt(5) -k*1/1000*1/3*sqrt(5)\npoint W7\ndistance P9 W7 k*1/1000*1\npoint S6\n"
         "distance W7 S6 k*1/1000*1.966058958999443\ncoordinates T3 k*1/1000*1.77529 k*1/1000*0.97802\npoint W3\n"
         "distance T3 W3 k*1/1000*4.06\ndistance W3 W7 k*1/1000*1/3\npointonsegment M S6P9\n"
         "angle P2 W7 W8 arccos(-1/4)\ndistance W7 P2 k*1/1000*3/4\nrotationtransform r2 T3 17/7\n"
         "transformimage T6 r2 W7\npoint D\ndistance W3 D k*1/1000*21/4\nexcircle k3 V7 P3 M D T3\n",
         {8, 9, 13},
         {4, 9}},
        {"a free point at a distance from the centre of the excircle beyond the long side of a triangle so flat "
         "that the circle is a thousand times the triangle, at a thousandth of the size",
         "coordinates A 0 0\ncoordinates B k*1/1000*3 0\ncoordinates C k*1/1000*1 k*1/1000*0.001\n"
         "excircle e J U C A B\npoint Q\ndistance J Q k*1/1000*2\n",
         {},
         {2}},
        {"that foot on a short side of a cyclic polygon at a thousandth of the size, whose solve runs lines "
         "through corners a hair apart",
         "point T3\nangle PS6 S6T3 18.71 quadrant=0\ndistance S6 T3 k*1/1000*1\nrotationtransform r2 P -1260/11\n"
         "transformimage W5 r2 S6\ncyclicpolygon k3 T3 M U4 Q7 Q1\npoint T2\n"
         "distance S6 T2 k*1/1000*2.330247723594855\nangle MS5 MS6 162 quadrant=2\ndistance M S5 k*1/1000*0.939\n"
         "direction T2T4 -arccos(4/9)\nintersection R S5Q7 U4T2\nline l4\nincident T2 l4\naltitude R7 T2 Q1 R\n"
         "angle MQ7 Q7W6 360/11 quadrant=0\ndistance Q7 W6 k*1/1000*0.639604\noppositeside R7 W6 l4\n",
         {5, 6, 7, 15, 20, 114},
         {2, 5, 6}},
        {"the free point beside the flat triangle's excircle two rows above, the triangle half as high: the "
         "excircle's weights' sum is a ten-millionth of the sides",
         "coordinates A 0 0\ncoordinates B k*1/1000*3 0\ncoordinates C k*1/1000*1 k*1/1000*0.0005\n"
         "excircle e J U C A B\npoint Q\ndistance J Q k*1/1000*2\n",
         {},
         {1}},
        {"that free point, the triangle a tenth as high: the lines through its sides place the excircle's corners "
         "no nearer than a ten-millionth of the circle",
         "coordinates A 0 0\ncoordinates B k*1/1000*3 0\ncoordinates C k*1/1000*1 k*1/1000*0.0001\n"
         "excircle e J U C A B\npoint Q\ndistance J Q k*1/1000*2\n",
         {1},
         {1}},
        // A point on a curve starts at the foot of a random place well away from it, where the
        // distance hardly changes along the curve: the foot is found by the rate of that change.
        {"a point on a polar curve of one loop, one point placed",
         "polarfunction c k*1.2*(1+cos(theta)/2)\npoint X\nincident X c\ncoordinates P -k*1.254 k*0.743\n",
         {},
         {6}},
        // Each focus point goes to the focus on its side of the sketch's centre; that side is judged by the
        // angle between the two, whatever the size.
        {"the foci of an ellipse given by its equation, with a free point on it",
         "ellipse c1 F1 G1 H1\nequation c1 \"x^2+4*y^2=(k*0.04)^2\"\npoint X\nincident X c1\n"
         "coordinates P k*0.1 k*0.3\n",
         {},
         {1, 7, 10}},
        // The coefficients of a large conic are tiny, and so are the quantities its tangent of a
        // given direction is found from: they must not read as nought.
        {"a tangent of a given slope to each kind of conic, and where they cross",
         "coordinates F1 -k*4 0\ncoordinates F2 k*4 0\ncoordinates P 0 k*3\nellipse e F1 F2 P\nline t1\n"
         "tangent t1 e\nslope t1 0.5\ncoordinates F k*1 k*1\ncoordinates V k*1 0\nparabola p F V\nline t2\n"
         "tangent t2 p\nslope t2 0.5\ncoordinates H1 -k*5 0\ncoordinates H2 k*5 0\ncoordinates Q k*3 0\n"
         "hyperbola h H1 H2 Q\nline t3\ntangent t3 h\nslope t3 2\nintersection X t1 t3\nintersection Y t2 t3\n",
         {},
         {}},
        // A tangent through a point meets the conic on the point's polar, whose normal is as tiny as the
        // coefficients of a large conic: the chord is cut in the figure's unit.
        {"a tangent through a point to each kind of conic, where one touches and where they cross",
         "coordinates F1 -k*4 0\ncoordinates F2 k*4 0\ncoordinates P 0 k*3\nellipse e F1 F2 P\ncoordinates A k*6 k*2\n"
         "line t1\ntangent t1 e\nincident A t1\ncoordinates F k*1 k*1\ncoordinates V k*1 0\nparabola p F V\n"
         "coordinates B k*6 -k*2\nline t2\ntangent t2 p\nincident B t2\ncoordinates H1 -k*5 0\ncoordinates H2 k*5 0\n"
         "coordinates Q k*3 0\nhyperbola h H1 H2 Q\ncoordinates C k*1 k*4\nline t3\ntangent t3 h\nincident C t3\n"
         "intersection T t1 e\nintersection X t1 t2\nintersection Y t2 t3\n",
         {},
         {}},
        // Of the two tangents from a point, the one a line takes is read off its sketch: the other,
        // placed already, is told apart in the figure's unit, not by the length of the normal the
        // line through the point and its contact was made with.
        {"both tangents from a point to an ellipse, to a parabola and to a hyperbola by its equation, and "
         "their contacts",
         "coordinates F1 -k*4 0\ncoordinates F2 k*4 0\ncoordinates P 0 k*3\nellipse e F1 F2 P\ncoordinates A k*6 k*2\n"
         "line t1\ntangent t1 e\nincident A t1\nline t2\ntangent t2 e\nincident A t2\nintersection T1 t1 e\n"
         "intersection T2 t2 e\ncoordinates F k*1 k*1\ncoordinates V k*1 0\nparabola p F V\ncoordinates B k*6 -k*2\n"
         "line t3\ntangent t3 p\nincident B t3\nline t4\ntangent t4 p\nincident B t4\nintersection T3 t3 p\n"
         "intersection T4 t4 p\nhyperbola h H1 H2 Q\nequation h \"x^2/(k*3)^2-y^2/(k*4)^2=1\"\ncoordinates C k*1 k*1\n"
         "line t5\ntangent t5 h\nincident C t5\nline t6\ntangent t6 h\nincident C t6\nintersection T5 t5 h\n"
         "intersection T6 t6 h\n",
         {},
         {}},
        // Each other point of a tangent is to lie outside the circle; its point of contact lies on
        // it, off only by rounding, which must not make the search take another tangent at
        // another size.
        {"the tangent from a point to a circle by its centre and a point, and a circle touching a line, with "
         "their contacts",
         "coordinates O 0 0\ncoordinates A k*2 0\ncircle c1 O A\ncoordinates P k*5 k*1\nline t\ntangent t c1\n"
         "incident t P\npoint T\nincident T t\nincident T c1\ncoordinates B -k*4 -k*3\nline l\nincident B l\n"
         "direction l 0.3\npoint K\npoint X\ncircle c2 K X\ndistance K X k*1.5\ndirection KX 2\ndistance B K k*2\n"
         "tangent l c2\npoint U\nincident U l\nincident U c2\n",
         {},
         {}},
    };
    const std::vector<std::pair<const char*, double>> sizes = {{"1/1000", 1e-3}, {"1", 1.0}, {"1000", 1e3}};
    struct Run {
        std::size_t row;
        int seed;
        bool nooptimize;
    };
    std::vector<Run> plan;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (bool nooptimize : {false, true}) {
            std::vector<int> seeds = nooptimize ? RowSeeds(r, 10, 1) : RowSeeds(r, 20, 2);
            for (int seed : nooptimize ? rows[r].nooptimize_seeds : rows[r].plain_seeds)
                if (std::find(seeds.begin(), seeds.end(), seed) == seeds.end()) seeds.push_back(seed);
            for (int seed : seeds) plan.push_back({r, seed, nooptimize});
        }
    }
    std::vector<std::string> answers(plan.size());
    ForEachInParallel(plan.size(), [&](std::size_t k) {
        const Run& run = plan[k];
        std::vector<std::string> args = {"xml", "seed=" + std::to_string(run.seed)};
        if (run.nooptimize) args.push_back("nooptimize");
        std::vector<Points> figures;
        std::vector<std::string> said;
        for (const auto& [text, size] : sizes) {
            const std::string program =
                std::regex_replace(rows[run.row].program, std::regex(R"(\bk\*)"), std::string(text) + "*");
            const ProcessResult result = RunProcess(LUMBRA_BIN, args, program, false, 300);
            const std::vector<std::string> members =
                JqFields(result.out, {R"jq(.errors | map("\(.line) \(.type)") | join("; "))jq", ".xml"});
            if (result.exitStatus != 0 || members.size() != 2) {
                answers[k] = std::string("at size ") + text + ": lumbra failed: " + result.err;
                return;
            }
            said.push_back(members[0]);
            Points scaled;
            for (const auto& [name, at] : ReadPoints(members[1])) scaled[name] = {at.first / size, at.second / size};
            figures.push_back(scaled);
        }
        const Points& unit = figures[1];
        double extent = 1.0;
        for (const auto& [name, at] : unit) extent = std::max({extent, std::fabs(at.first), std::fabs(at.second)});
        const double tolerance = (run.nooptimize ? 1e-9 : 1e-3) * extent;
        for (std::size_t f : {std::size_t{0}, std::size_t{2}}) {
            if (said[f] != said[1]) {
                answers[k] = std::string("said \"") + said[f] + "\" at size " + sizes[f].first + " and \"" + said[1] +
                             "\" at size 1";
                return;
            }
            if (!said[1].empty()) continue;
            for (const auto& [name, at] : unit) {
                const auto other = figures[f].find(name);
                if (other == figures[f].end()) {
                    answers[k] = name + " missing at size " + sizes[f].first;
                    return;
                }
                if (std::hypot(other->second.first - at.first, other->second.second - at.second) > tolerance) {
                    answers[k] = name + " at size " + sizes[f].first + " is not where the copy at unit size puts it";
                    return;
                }
            }
        }
    });
    for (std::size_t k = 0; k < plan.size(); ++k)
        EXPECT_EQ(answers[k], "") << rows[plan[k].row].what << " at seed=" << plan[k].seed
                                  << (plan[k].nooptimize ? " nooptimize" : "");
}

// The lines of the model document, by name: the unit normal (a, b) and c of a x + b y + c = 0.
struct Line {
    double a, b, c;
};
std::map<std::string, Line> ReadLines(const std::string& xml) {
    static const std::regex line(R"(<line_infinite id='([^']*)' a='([^']*)' b='([^']*)' c='([^']*)')");
    std::map<std::string, Line> found;
    for (std::sregex_iterator m(xml.begin(), xml.end(), line), end; m != end; ++m) {
        const double a = std::stod((*m)[2]), b = std::stod((*m)[3]), c = std::stod((*m)[4]);
        const double n = std::hypot(a, b);
        if (n > 0) found[(*m)[1]] = {a / n, b / n, c / n};
    }
    return found;
}

using XY = std::pair<double, double>;

double Apart(const XY& p, const XY& q) { return std::hypot(q.first - p.first, q.second - p.second); }

// The semi-axis a of an ellipse or hyperbola of foci f and g through on, and its half focal
// distance.
void SemiAxes(const XY& f, const XY& g, const XY& on, bool hyperbola, double& a, double& half_focal) {
    a = 0.5 * (hyperbola ? std::fabs(Apart(on, f) - Apart(on, g)) : Apart(on, f) + Apart(on, g));
    half_focal = 0.5 * Apart(f, g);
}

// "" when the line touches the conic drawn from the named points: a parabola from its focus and
// vertex (the focus's foot on the line lies on the tangent at the vertex), an ellipse or a
// hyperbola from its foci and a point (the product of the foci's signed distances from the line
// is a^2 - c^2).
std::string Touches(const Points& at, const Line& l, const std::string& kind, const std::vector<std::string>& conic) {
    for (const std::string& n : conic)
        if (!at.count(n)) return n + " missing";
    auto signed_distance = [&](const XY& p) { return l.a * p.first + l.b * p.second + l.c; };
    const XY &f = at.at(conic[0]), &g = at.at(conic[1]);
    if (kind == "parabola") {
        const double d = signed_distance(f);
        const XY foot = {f.first - d * l.a, f.second - d * l.b};
        const double p = Apart(f, g);
        const double off =
            ((foot.first - g.first) * (f.first - g.first) + (foot.second - g.second) * (f.second - g.second)) / p;
        return std::fabs(off) <= 1e-6 * std::max(1.0, p) ? ""
                                                         : "the line misses the parabola by " + std::to_string(off);
    }
    double a = 0, c = 0;
    SemiAxes(f, g, at.at(conic[2]), kind == "hyperbola", a, c);
    const double product = signed_distance(f) * signed_distance(g), wanted = a * a - c * c;
    if (std::fabs(product - wanted) <= 1e-6 * std::max(1.0, a * a + c * c)) return "";
    return "the line does not touch the " + kind + ": " + std::to_string(product) + " for " + std::to_string(wanted);
}

// The point of parameter t on the ellipse or hyperbola, its transverse axis run either way.
std::vector<XY> AtParameter(const Points& at, bool hyperbola, double t) {
    const XY &f = at.at("F1"), &g = at.at("F2");
    double a = 0, c = 0;
    SemiAxes(f, g, at.at("P"), hyperbola, a, c);
    const double b = std::sqrt(std::fabs(a * a - c * c));
    const double x = hyperbola ? a / std::cos(t) : a * std::cos(t), y = hyperbola ? b * std::tan(t) : b * std::sin(t);
    std::vector<XY> places;
    for (double way : {1.0, -1.0}) {
        const double ux = way * (g.first - f.first) / (2 * c), uy = way * (g.second - f.second) / (2 * c);
        places.push_back({0.5 * (f.first + g.first) + x * ux - y * uy, 0.5 * (f.second + g.second) + x * uy + y * ux});
    }
    return places;
}

// "" when the point lies on the circle about the origin and the line touches it there.
std::string TouchesCircleAt(const Points& at, const std::map<std::string, Line>& lines, double radius) {
    if (!at.count("T") || !lines.count("s")) return "T or s missing";
    const XY& t = at.at("T");
    const Line& s = lines.at("s");
    if (std::fabs(Apart(t, {0, 0}) - radius) > 1e-6) return "T is off the envelope";
    if (std::fabs(s.a * t.first + s.b * t.second + s.c) > 1e-6) return "s misses T";
    if (std::fabs(s.a * t.second - s.b * t.first) > 1e-6) return "s crosses the envelope at T";
    return "";
}

// A free conic made after the points put on it, a free line touching a free conic, through a
// point of its own or made before the conic, and a line touching an envelope at a point: each
// built at every seed, fitted or not, and the figure what the lines say.
TEST(BuiltFigures, FreeConicsTakeTheirPointsAndTangentsAndEnvelopesTheirTangents) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    using Check = std::function<std::string(const Points&, const std::map<std::string, Line>&)>;
    struct FigureRow {
        const char* what;
        std::string program;
        Check check;
    };
    const std::string conic_points = "point Q\npoint F1\npoint F2\npoint P\n";
    // On the conic, or on its image turned by an angle about (1, 1).
    auto at_parameter = [](bool hyperbola, double t, double turn = 0) -> Check {
        return [=](const Points& at, const std::map<std::string, Line>&) -> std::string {
            for (const char* n : {"Q", "F1", "F2", "P"})
                if (!at.count(n)) return std::string(n) + " missing";
            std::vector<XY> places = AtParameter(at, hyperbola, t);
            for (XY& p : places) {
                const double dx = p.first - 1, dy = p.second - 1;
                p = {1 + dx * std::cos(turn) - dy * std::sin(turn), 1 + dx * std::sin(turn) + dy * std::cos(turn)};
            }
            return AtOneOf(at, "Q", places);
        };
    };
    auto touching = [](const std::string& kind, std::vector<std::string> conic, const char* through) -> Check {
        return [=](const Points& at, const std::map<std::string, Line>& lines) -> std::string {
            if (!lines.count("l")) return "l missing";
            const Line& l = lines.at("l");
            if (through) {
                if (!at.count(through)) return std::string(through) + " missing";
                const XY& p = at.at(through);
                if (std::fabs(l.a * p.first + l.b * p.second + l.c) > 1e-6) return std::string("l misses ") + through;
            }
            return Touches(at, l, kind, conic);
        };
    };
    const std::string envelope = "coordinates O 0 0\ncircle k O\nradius k 2\nparametric P k t\n";
    // Each named point on the conic of foci F and G through P (a parabola: focus F, vertex V), and
    // the foci at (-c, 0) and (c, 0) where c is not 0.
    auto on_conic = [](const std::string& kind, std::vector<std::string> names, double c) -> Check {
        return [=](const Points& at, const std::map<std::string, Line>&) -> std::string {
            const bool parabola = kind == "parabola";
            for (const char* n :
                 parabola ? std::vector<const char*>{"F", "V"} : std::vector<const char*>{"F", "G", "P"})
                if (!at.count(n)) return std::string(n) + " missing";
            const XY& f = at.at("F");
            // How far a place is from the curve, in the lengths the figure reads.
            auto off = [&](const XY& q) {
                if (parabola) {
                    const XY& v = at.at("V");
                    const double d = Apart(f, v), ux = (v.first - f.first) / d, uy = (v.second - f.second) / d;
                    const double to_directrix = 2 * d - ((q.first - f.first) * ux + (q.second - f.second) * uy);
                    return Apart(q, f) - to_directrix;
                }
                const XY &g = at.at("G"), &p = at.at("P");
                const double sign = kind == "hyperbola" ? -1 : 1;
                return std::fabs(Apart(q, f) + sign * Apart(q, g)) - std::fabs(Apart(p, f) + sign * Apart(p, g));
            };
            for (const std::string& n : names) {
                if (!at.count(n)) return n + " missing";
                if (std::fabs(off(at.at(n))) > 1e-6) return n + " is off the " + kind;
            }
            if (c == 0) return "";
            return AtOneOf(at, "F", {{-c, 0}, {c, 0}}) + AtOneOf(at, "G", {{-c, 0}, {c, 0}});
        };
    };
    // The named points on the conic as on_conic has it, and each line through two named points
    // touching it, at its contact where one is named for it.
    auto on_and_touching = [&](const std::string& kind, std::vector<std::string> names,
                               std::vector<std::pair<std::string, std::string>> lines,
                               std::vector<std::string> contacts = {}) -> Check {
        names.insert(names.end(), contacts.begin(), contacts.end());
        const Check on = on_conic(kind, names, 0);
        return [=](const Points& at, const std::map<std::string, Line>& drawn) -> std::string {
            if (std::string off = on(at, drawn); !off.empty()) return off;
            const std::vector<std::string> conic =
                kind == "parabola" ? std::vector<std::string>{"F", "V"} : std::vector<std::string>{"F", "G", "P"};
            for (const auto& [from, to] : lines) {
                if (!at.count(from) || !at.count(to)) return from + to + " missing";
                const XY &p = at.at(from), &q = at.at(to);
                const double length = Apart(p, q);
                const Line l{(p.second - q.second) / length, (q.first - p.first) / length,
                             (p.first * q.second - q.first * p.second) / length};
                if (std::string off = Touches(at, l, kind, conic); !off.empty()) return from + to + ": " + off;
            }
            for (std::size_t k = 0; k < contacts.size() && k < lines.size(); ++k) {
                const XY &p = at.at(lines[k].first), &q = at.at(lines[k].second);
                const XY& c = at.at(contacts[k]);
                if (std::fabs(Turn(p, q, c)) > 1e-6 * Apart(p, q)) return contacts[k] + " is off its line";
            }
            return "";
        };
    };
    // x^2/25 + y^2/9 = 1, touching y = 3 and y = -3; x^2/9 - y^2/16 = 1, touching 5x/9 - y/3 = 1
    // at (5, 16/3); x^2 = 4y, touching y = -2x - 4 at (-4, 4).
    const std::string ellipse_points =
        "coordinates P 5 0\ncoordinates Q -5 0\ncoordinates R 3 2.4\ncoordinates S -3 -2.4\n"
        "coordinates A 0 3\ncoordinates B 1 3\n";
    const std::string ellipse_given =
        "coordinates P 5 0\ncoordinates Q -5 0\ncoordinates R 3 2.4\ncoordinates S -3 -2.4\n";
    // A at (0, 3) and B at (1, 3), as midpoints.
    const std::string ellipse_midpoints =
        "coordinates A1 -1 2\ncoordinates A2 1 4\ncoordinates B1 0 5\ncoordinates B2 2 1\nmidpoint A A1 A2\n"
        "midpoint B B1 B2\nincident A t\nincident B t\n";
    const std::vector<FigureRow> rows = {
        {"an ellipse with free foci through four given points touching a given line",
         ellipse_points + "ellipse e F G P\nincident Q e\nincident R e\nincident S e\nline t\nincident A t\n"
                          "incident B t\ntangent t e\n",
         on_and_touching("ellipse", {"Q", "R", "S"}, {{"A", "B"}})},
        {"an ellipse with free foci through four given points touching a given segment",
         ellipse_points + "ellipse e F G P\nincident Q e\nincident R e\nincident S e\ntangent AB e\n",
         on_and_touching("ellipse", {"Q", "R", "S"}, {{"A", "B"}})},
        {"an ellipse with free foci through four given points touching a given line at a point of it",
         ellipse_points + "ellipse e F G P\nincident Q e\nincident R e\nincident S e\nline t\nincident A t\n"
                          "incident B t\ncurvetangent e t T\n",
         on_and_touching("ellipse", {"Q", "R", "S", "T"}, {{"A", "B"}})},
        {"an ellipse with free foci through three given points touching two given lines",
         ellipse_points + "coordinates C 0 -3\ncoordinates D 1 -3\nellipse e F G P\nincident R e\nincident S e\n"
                          "line t\nincident A t\nincident B t\ntangent t e\nline u\nincident C u\nincident D u\n"
                          "tangent u e\n",
         on_and_touching("ellipse", {"R", "S"}, {{"A", "B"}, {"C", "D"}})},
        {"a hyperbola with free foci through four given points touching a given line",
         "coordinates P 3 0\ncoordinates Q -3 0\ncoordinates R 5 16/3\ncoordinates S -5 -16/3\n"
         "coordinates A 0 -3\ncoordinates B 9/5 0\nhyperbola e F G P\nincident Q e\nincident R e\nincident S e\n"
         "line t\nincident A t\nincident B t\ntangent t e\n",
         on_and_touching("hyperbola", {"Q", "R", "S"}, {{"A", "B"}})},
        {"a parabola with free focus and vertex through three given points touching a given line",
         "coordinates P1 2 1\ncoordinates P2 -2 1\ncoordinates P3 4 4\ncoordinates A 0 -4\ncoordinates B -2 0\n"
         "parabola e F V\nincident P1 e\nincident P2 e\nincident P3 e\nline t\nincident A t\nincident B t\n"
         "tangent t e\n",
         on_and_touching("parabola", {"P1", "P2", "P3"}, {{"A", "B"}})},
        // The contact one of the given points: the line through it and one more, the point the
        // conic's own, held on it, or put there by the tangent at it.
        {"a hyperbola with free foci through four given points touching a given line at one of them",
         "coordinates P 3 0\ncoordinates Q -3 0\ncoordinates R 5 16/3\ncoordinates S -5 -16/3\n"
         "coordinates A 0 -3\nhyperbola e F G P\nincident Q e\nincident R e\nincident S e\n"
         "line t\nincident A t\nincident R t\ntangent t e\n",
         on_and_touching("hyperbola", {"Q", "R", "S"}, {{"A", "R"}})},
        {"a hyperbola with free foci through three given points, the tangent at a fourth through a given point",
         "coordinates P 3 0\ncoordinates Q -3 0\ncoordinates R 5 16/3\ncoordinates S -5 -16/3\n"
         "coordinates A 0 -3\nhyperbola e F G P\nincident Q e\nincident S e\nline t\nincident A t\n"
         "curvetangent e t R\n",
         on_and_touching("hyperbola", {"Q", "R", "S"}, {{"A", "R"}})},
        {"a hyperbola with free foci, the tangent at a given point before its other points and the line's",
         "coordinates P 3 0\ncoordinates Q -3 0\ncoordinates R 5 16/3\ncoordinates S -5 -16/3\n"
         "coordinates A 0 -3\nhyperbola e F G P\nline t\ncurvetangent e t R\nincident A t\nincident Q e\n"
         "incident S e\n",
         on_and_touching("hyperbola", {"Q", "R", "S"}, {{"A", "R"}})},
        {"an ellipse with free foci through three given points, the tangent at a fourth through a given point",
         ellipse_points + "coordinates U 0 3.75\nellipse e F G P\nincident Q e\nincident S e\nline t\n"
                          "incident U t\ncurvetangent e t R\n",
         on_and_touching("ellipse", {"Q", "R", "S"}, {{"U", "R"}})},
        {"a parabola with free focus and vertex through three given points touching a given line at one of them",
         "coordinates P1 2 1\ncoordinates P2 -2 1\ncoordinates P3 4 4\ncoordinates A 0 -4\n"
         "parabola e F V\nincident P1 e\nincident P2 e\nincident P3 e\nline t\nincident A t\nincident P3 t\n"
         "tangent t e\n",
         on_and_touching("parabola", {"P1", "P2", "P3"}, {{"A", "P3"}})},
        {"a parabola with free focus and vertex through two given points, the tangent at a third through a given point",
         "coordinates P1 2 1\ncoordinates P2 -2 1\ncoordinates P3 4 4\ncoordinates A 0 -4\n"
         "parabola e F V\nincident P1 e\nincident P2 e\nline t\nincident A t\ncurvetangent e t P3\n",
         on_and_touching("parabola", {"P1", "P2", "P3"}, {{"A", "P3"}})},
        // The same with each contact written out as a point of the line and of the conic.
        {"an ellipse with free foci through four given points touching a given line at a point of both",
         ellipse_points + "ellipse e F G P\nincident Q e\nincident R e\nincident S e\nline t\nincident A t\n"
                          "incident B t\ntangent t e\npoint T\nincident T t\nincident T e\n",
         on_and_touching("ellipse", {"Q", "R", "S"}, {{"A", "B"}}, {"T"})},
        {"an ellipse with free foci through three given points touching two given lines at points of both",
         ellipse_points + "coordinates C 0 -3\ncoordinates D 1 -3\nellipse e F G P\nincident R e\nincident S e\n"
                          "line t\nincident A t\nincident B t\ntangent t e\nline u\nincident C u\nincident D u\n"
                          "tangent u e\npoint T\nincident T t\nincident T e\npoint U\nincident U u\nincident U e\n",
         on_and_touching("ellipse", {"R", "S"}, {{"A", "B"}, {"C", "D"}}, {"T", "U"})},
        {"a parabola with free focus and vertex through three given points touching a given line at a point of both",
         "coordinates P1 2 1\ncoordinates P2 -2 1\ncoordinates P3 4 4\ncoordinates A 0 -4\ncoordinates B -2 0\n"
         "parabola e F V\nincident P1 e\nincident P2 e\nincident P3 e\nline t\nincident A t\nincident B t\n"
         "tangent t e\npoint T\nincident T t\nincident T e\n",
         on_and_touching("parabola", {"P1", "P2", "P3"}, {{"A", "B"}}, {"T"})},
        // The tangent at a named contact written before the points that put its line where it is,
        // given or the midpoints of given points.
        {"an ellipse with free foci, its tangent at a point of it written before the midpoints on its line",
         ellipse_given + "ellipse e F G P\nincident Q e\nincident R e\nincident S e\nline t\ncurvetangent e t T\n" +
             ellipse_midpoints,
         on_and_touching("ellipse", {"Q", "R", "S", "T"}, {{"A", "B"}})},
        {"an ellipse with free foci, its tangent at a point of both written before the midpoints on its line",
         ellipse_given +
             "ellipse e F G P\nincident Q e\nincident R e\nincident S e\nline t\ntangent t e\npoint T\n"
             "incident T t\nincident T e\n" +
             ellipse_midpoints,
         on_and_touching("ellipse", {"Q", "R", "S"}, {{"A", "B"}}, {"T"})},
        {"a hyperbola with free foci, its tangent at a point of it written before the given points on its line",
         "coordinates P 3 0\ncoordinates Q -3 0\ncoordinates R 5 16/3\ncoordinates S -5 -16/3\nhyperbola e F G P\n"
         "incident Q e\nincident R e\nincident S e\nline t\ncurvetangent e t T\ncoordinates A 0 -3\n"
         "coordinates B -1.8 0\nincident A t\nincident B t\n",
         on_and_touching("hyperbola", {"Q", "R", "S", "T"}, {{"A", "B"}})},
        {"a parabola with free focus and vertex, its tangent at a point of both written before the midpoints on "
         "its line",
         "coordinates P1 2 1\ncoordinates P2 -2 1\ncoordinates P3 4 4\nparabola e F V\nincident P1 e\nincident P2 e\n"
         "incident P3 e\nline t\ntangent t e\npoint T\nincident T t\nincident T e\ncoordinates A1 -1 -5\n"
         "coordinates A2 1 -3\ncoordinates B1 -3 2\ncoordinates B2 -1 -2\nmidpoint A A1 A2\nmidpoint B B1 B2\n"
         "incident A t\nincident B t\n",
         on_and_touching("parabola", {"P1", "P2", "P3"}, {{"A", "B"}}, {"T"})},
        {"a free point made before a free ellipse, on it at a free parameter",
         conic_points + "ellipse e F1 F2 P\nparametric Q e t\n",
         [](const Points& at, const std::map<std::string, Line>&) -> std::string {
             for (const char* n : {"Q", "F1", "F2", "P"})
                 if (!at.count(n)) return std::string(n) + " missing";
             const double q = Apart(at.at("Q"), at.at("F1")) + Apart(at.at("Q"), at.at("F2"));
             const double p = Apart(at.at("P"), at.at("F1")) + Apart(at.at("P"), at.at("F2"));
             return std::fabs(q - p) <= 1e-6 * p ? "" : "Q is off the ellipse";
         }},
        {"a free point made before a free ellipse, on it at parameter 0.3",
         conic_points + "ellipse e F1 F2 P\nparametric Q e 0.3\n", at_parameter(false, 0.3)},
        {"a free point made before a free hyperbola, on it at parameter 0.3",
         conic_points + "hyperbola e F1 F2 P\nparametric Q e 0.3\n", at_parameter(true, 0.3)},
        {"a free point made before a free ellipse, on its turned image at parameter 0.3",
         conic_points + "ellipse e F1 F2 P\ncoordinates O 1 1\nrotationtransform r O 1\ntransformimage e2 r e\n"
                        "parametric Q e2 0.3\n",
         at_parameter(false, 0.3, 1)},
        {"a free line made before a free hyperbola it touches",
         "line l\npoint F1\npoint F2\npoint P\nhyperbola e F1 F2 P\ntangent l e\n",
         touching("hyperbola", {"F1", "F2", "P"}, nullptr)},
        {"a free line through a free point touching a free ellipse",
         "point A\nline l\nincident A l\npoint F1\npoint F2\npoint P\nellipse e F1 F2 P\ntangent l e\n",
         touching("ellipse", {"F1", "F2", "P"}, "A")},
        {"a free line through a free point touching a free hyperbola",
         "point F1\npoint F2\npoint P\nhyperbola e F1 F2 P\npoint A\nline l\nincident A l\ntangent l e\n",
         touching("hyperbola", {"F1", "F2", "P"}, "A")},
        {"a free line through a free point touching a free parabola",
         "point A\nline l\nincident A l\npoint F\npoint V\nparabola e F V\ntangent l e\n",
         touching("parabola", {"F", "V"}, "A")},
        // Free foci that the given points fix together, which no single step places: the points
        // lie on the conic the foci make, and a central conic's foci are where its points put them.
        {"an ellipse with free foci through five given points",
         "coordinates P 0 3\ncoordinates Q 5 0\ncoordinates R -5 0\ncoordinates S 3 2.4\ncoordinates U -3 -2.4\n"
         "point F\npoint G\nellipse e F G P\nincident Q e\nincident R e\nincident S e\nincident U e\n",
         on_conic("ellipse", {"Q", "R", "S", "U"}, 4)},
        {"a hyperbola with free foci through five given points",
         "coordinates P 3 0\ncoordinates Q -3 0\ncoordinates R 5 16/3\ncoordinates S -5 16/3\n"
         "coordinates U 5 -16/3\npoint F\npoint G\nhyperbola h F G P\nincident Q h\nincident R h\nincident S h\n"
         "incident U h\n",
         on_conic("hyperbola", {"Q", "R", "S", "U"}, 5)},
        // Free points made before a central conic: a conic of its kind through those kept where
        // they were sketched, or the points moved onto one.
        {"an ellipse with free foci through four free points made before it",
         "point A\npoint B\npoint C\npoint D\nellipse e F G P\nincident A e\nincident B e\nincident C e\n"
         "incident D e\n",
         on_conic("ellipse", {"A", "B", "C", "D"}, 0)},
        {"an ellipse with free foci through five free points made before it",
         "point A\npoint B\npoint C\npoint D\npoint E\nellipse e F G P\nincident A e\nincident B e\n"
         "incident C e\nincident D e\nincident E e\n",
         on_conic("ellipse", {"A", "B", "C", "D", "E"}, 0)},
        // Its own point free as well: the five given points fix the hyperbola, wherever that point
        // was sketched.
        {"a hyperbola with free foci and a free point of it through five given points",
         "coordinates A 2.162145 0.410752\ncoordinates B 2.866173 -1.026517\ncoordinates C -3.621311 1.509461\n"
         "coordinates D -2.040134 0.201336\ncoordinates E 4.704819 2.129279\nhyperbola e F G P\nincident A e\n"
         "incident B e\nincident C e\nincident D e\nincident E e\n",
         on_conic("hyperbola", {"A", "B", "C", "D", "E"}, 0)},
        {"a parabola with free focus and vertex through four given points",
         "coordinates A 2 1\ncoordinates B -2 1\ncoordinates C 4 4\ncoordinates D -6 9\npoint F\npoint V\n"
         "parabola p F V\nincident A p\nincident B p\nincident C p\nincident D p\n",
         on_conic("parabola", {"A", "B", "C", "D"}, 0)},
        // Free points made before the parabola: four or five of them hold it, and they move onto it.
        {"a parabola with free focus and vertex through four free points made before it",
         "point A\npoint B\npoint C\npoint D\nparabola p F V\nincident A p\nincident B p\nincident C p\n"
         "incident D p\n",
         on_conic("parabola", {"A", "B", "C", "D"}, 0)},
        {"a parabola with free focus and vertex through five free points made before it",
         "point A\npoint B\npoint C\npoint D\npoint E\nparabola p F V\nincident A p\nincident B p\n"
         "incident C p\nincident D p\nincident E p\n",
         on_conic("parabola", {"A", "B", "C", "D", "E"}, 0)},
        // On three points a parabola keeps the direction of its axis free.
        {"a parabola with free focus and vertex through three given points",
         "coordinates A 2 1\ncoordinates B -2 1\ncoordinates C 4 4\nparabola p F V\nincident A p\nincident B p\n"
         "incident C p\n",
         on_conic("parabola", {"A", "B", "C"}, 0)},
        {"a parabola with free focus and vertex through three given points touching a free line at a point of it",
         "coordinates A 2 1\ncoordinates B -2 1\ncoordinates C 4 4\nparabola p F V\nincident A p\nincident B p\n"
         "incident C p\nline l\ncurvetangent p l T\n",
         [&](const Points& at, const std::map<std::string, Line>& lines) {
             return on_conic("parabola", {"A", "B", "C", "T"}, 0)(at, lines) +
                    touching("parabola", {"F", "V"}, "T")(at, lines);
         }},
        {"a line touching the envelope of a circle's tangents at a point of it",
         envelope + "line g\nincident P g\nperpendicular g OP\nenvelope E g t\nline s\ncurvetangent E s T\n",
         [](const Points& at, const std::map<std::string, Line>& lines) { return TouchesCircleAt(at, lines, 2); }},
        {"a line touching the envelope of circles about a circle's points at a point of it",
         envelope + "circle m P\nradius m 1\nenvelope E m t\nline s\ncurvetangent E s T\n",
         [](const Points& at, const std::map<std::string, Line>& lines) { return TouchesCircleAt(at, lines, 3); }},
    };
    ExpectBuiltAtEverySeed(
        rows, [](std::size_t) { return true; },
        [&](std::size_t r, const std::string& xml) { return rows[r].check(ReadPoints(xml), ReadLines(xml)); });
}

// A point on a parabola held on a line through another point, which the run places first: the
// solve of the point along the parabola finds the meeting nearest where it starts, and a later
// distance asks for the other, far out along the line.
TEST(BuiltFigures, APointOnAConicHeldOnALineTakesTheOtherMeetingALaterLineAsks) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    // The line through the focus of slope 1/3 meets y^2 = 4(x + 1) at x = 2/(sqrt(10)/3 - 1) and
    // at x near -0.97; only from the first is the line of slope -1/2 ten from A(3, 1).
    const double far_x = 2 / (std::sqrt(10.0) / 3 - 1);
    // The angle and its bisector leave two places of the parabola's vertex; of the bisector's two
    // meetings with the parabola the near one lies too near the circle's centre for both.
    const std::string bisected =
        "anglemode degrees\ncoordinates U 3/4*cos(-165) 3/4*sin(-165)\npoint R\nsegment U R\n"
        "distance RU 0.920055\ndirection UR arccos(-8/9)\npoint T\nangle T U R 713/6\ndistance U T 1.65636\n"
        "anglebisector b T U R\nparabola p U T\npoint W\nincident W p\nincident W b\nline l\nincident l W\n"
        "slope l -1/2\ncircle k R\ndistance l k 19/4\n";
    const std::vector<Row> rows = {
        {"a line through the focus of a parabola",
         "coordinates F 0 0\ncoordinates V -1 0\ncoordinates A 3 1\nline b\nincident b F\nslope b 1/3\n"
         "parabola p F V\npoint W\nincident W p\nincident W b\nline l\nincident l W\nslope l -1/2\n"
         "circle k A\ndistance l k 10\n",
         [far_x](const Points& at) { return At(at, "W", far_x, far_x / 3); }},
        {"the bisector of an angle at the focus of a parabola", bisected,
         [](const Points& at) {
             return AtOneOf(at, "W",
                            {{-1.114688541163846, 6.538598896305376}, {-6.434277424985782, -3.782919622687277}});
         }},
    };
    ExpectBuiltAtEverySeed(
        rows, [](std::size_t) { return true; },
        [&](std::size_t r, const std::string& xml) { return rows[r].check(ReadPoints(xml)); });
}

// A point on a hyperbola held on a line, and the foot of an altitude that the solve may take to
// the other side of its vertex, so that the right angle no longer holds on its sides: the solve
// that looks for a figure whose angles hold on their sides may find one where a later point, at
// given distances from a point and from a circle, is no longer made. The figure it started from
// is kept then, and the point is made at every seed, at every size.
TEST(BuiltFigures, ARightAngleOnItsSidesIsNotBoughtWithAPointLeftUnmade) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    for (double k : {1e-3, 1.0, 1e3}) {
        const auto length = ScaledNumber(k);
        const std::string program =
            "coordinates W9 " + length(2.41634) + "*cos(3*pi/4) " + length(2.41634) + "*sin(3*pi/4)\nvalue s1 " +
            length(2.93) + "\npoint P\ncoordinates P " + length(0.5) + "*sqrt(3) s1\nvalue s2 2.3086964\n" +
            "coordinates E " + length(3.446582244555498) + "*cos(s2) " + length(3.446582244555498) +
            "*sin(s2)\nline l3\nincident l3 P\nslope l3 1\npoint K\nsegment W9 K\ndistance KW9 " + length(0.6) +
            "\ndirection W9K arccos(-5/7)\nhyperbola h4 E P K\npoint T3\nincident T3 h4\nincident T3 l3\n"
            "rotationtransform r5 T3 arccos(8/9)\ntransformimage R5 r5 P\ncircumcircle k6 V2 R5 T3 E\n"
            "circle k7 V2\ndistance k7 k6 " +
            length(0.935098) +
            "\nline l8\nincident l8 E\ndirection l8 -3/7\nexcircle k9 S6 N W9 V2 E\n"
            "dilationtransform d10 P 0.667\ntransformimage P2 d10 S6\nline l11\ncoefficients l11 0.996679 "
            "0.0814267 " +
            length(1.2513108) +
            "\nintersection T6 h4 l11\nintersection Q l11 h4 other=T6\naltitude R4 N S6 Q\nvalue s12 " +
            length(0.717560153784208) + "\npoint U7\ndistance P U7 s12\ndistance k9 U7 " + length(0.5) + "*sqrt(7)\n";
        SCOPED_TRACE("size " + length(1));
        // At unit size every seed; at the other sizes the plain seeds that showed it.
        std::vector<std::pair<int, bool>> plan = EverySeedPlan();
        if (k != 1.0) plan = {{16, false}, {17, false}, {18, false}, {19, false}, {20, false}};
        ExpectBuiltAtSeeds(program, plan, [k](const Points& at) {
            for (const char* name : {"P", "U7", "S6", "N"})
                if (!at.count(name)) return std::string(name) + " missing";
            auto apart = [&at](const char* a, const char* b) {
                return std::hypot(at.at(a).first - at.at(b).first, at.at(a).second - at.at(b).second);
            };
            if (!(std::fabs(apart("P", "U7") - 0.717560153784208 * k) <= 1e-9 * k))
                return std::string("PU7 is not asked");
            // The excircle k9 is about S6 and touches its side at N.
            if (!(std::fabs(std::fabs(apart("U7", "S6") - apart("S6", "N")) - 0.5 * std::sqrt(7.0) * k) <= 1e-9 * k))
                return std::string("U7 is not at the distance asked from k9");
            return std::string();
        });
    }
}

// An angle whose arm or vertex is a point a relation makes (a midpoint, a meeting of two lines
// or of a segment and a circle, a foot, a circle's centre, a reflection, an image under a
// transformation): the sides are read from where that point
// starts, which must be where the relation puts it, not where the point was first made at
// random. The free end keeps the side of the arm its sketch is on, here above the arm that runs
// from the first named point to the second, at every seed.
TEST(BuiltFigures, AnAngleAtAMadePointKeepsTheSideOfItsSketch) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    struct Case {
        const char* what;
        std::string program;
        const char* from; // the arm's points, the sketched end above the run from `from` to `to`
        const char* to;
    };
    const std::string ends = "coordinates V3 0 0\npoint U sketch=(-2,0)\n";
    const std::string free_end = "point R8 sketch=(1,1)\n";
    // A mirror through two points, nearly upright at x = 0.55, that takes V3 to about (1.1, 0).
    const std::string mirror = "coordinates P 0.5 5\ncoordinates Q 0.6 -5\nline m\nincident P m\nincident Q m\n";
    // An upright segment at x = -1, and the meeting of the segment UX with it.
    const std::string crossing = "coordinates P -1 5\ncoordinates Q -1 -5\nsegment PQ\nintersection W8 UX PQ\n";
    // A circle of radius 1 about C, and its meeting with the segment UV3.
    const std::string centred = "circle k C\nradius k 1\nsegment UV3\nintersection W8 UV3 k\n";
    const std::vector<Case> cases = {
        {"a midpoint on the first arm", ends + "midpoint W8 U V3\n" + free_end + "angle W8 U R8 0.23\n", "U", "W8"},
        {"a midpoint on the second arm", ends + "midpoint W8 U V3\n" + free_end + "angle R8 U W8 0.23\n", "U", "W8"},
        {"a point's reflection on the first arm",
         ends + "coordinates M -0.5 0\nreflection V3 W8 M\n" + free_end + "angle W8 U R8 0.23\n", "U", "W8"},
        {"a midpoint at the vertex",
         "coordinates V3 0 0\ncoordinates A -4 0\nmidpoint W8 A V3\n" + free_end + "angle V3 W8 R8 0.4\n", "W8", "V3"},
        {"the meeting of two segments on the first arm",
         ends + "coordinates P -1 5\ncoordinates Q -1 -5\nsegment UV3\nsegment PQ\nintersection W8 UV3 PQ\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of two lines, each through two points, on the first arm",
         ends +
             "coordinates P -1 5\ncoordinates Q -1 -5\nline a\nincident U a\nincident V3 a\nline b\nincident P b\n"
             "incident Q b\nintersection W8 a b\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"a point's reflection in a line through two points",
         ends + mirror + "reflection V3 W8 m\n" + free_end + "angle W8 U R8 0.23\n", "U", "W8"},
        {"a point's image under a reflection in a line through two points",
         ends + mirror + "reflectiontransform f m\ntransformimage W8 f V3\n" + free_end + "angle W8 U R8 0.23\n", "U",
         "W8"},
        {"a point's image under a rotation",
         ends + "rotationtransform r U 0.2\ntransformimage W8 r V3\n" + free_end + "angle W8 U R8 0.23\n", "U", "W8"},
        {"a point's image under a dilation",
         ends + "dilationtransform d U 0.5\ntransformimage W8 d V3\n" + free_end + "angle W8 U R8 0.23\n", "U", "W8"},
        {"a point's image under a translation",
         ends +
             "coordinates A 0 0\ncoordinates B 0.5 0.1\nvector v A B\ntranslationtransform t v\n"
             "transformimage W8 t V3\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the foot of a point on a segment",
         ends + "coordinates P -1 5\nproject W8 P UV3\n" + free_end + "angle W8 U R8 0.23\n", "U", "W8"},
        {"the foot of a point on a line through two points",
         ends + "coordinates P -1 5\ncoordinates Q -1 -5\nline b\nincident P b\nincident Q b\nproject W8 V3 b\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of a segment and a circle through a point",
         ends + "coordinates C -1 0.5\ncoordinates P -1 1.5\ncircle k C P\nsegment UV3\nintersection W8 UV3 k\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the centre of a circle through three points",
         ends + "coordinates P -1 1\ncoordinates Q -1 -1\ncircumcircle k W8 P Q V3\n" + free_end +
             "angle W8 U R8 0.23\n",
         "U", "W8"},
        // Inputs a later line gives their numbers.
        {"the meeting of a segment and a circle whose radius a later line gives",
         ends + "coordinates C -1 0.5\ncircle k C\nradius k 1\nsegment UV3\nintersection W8 UV3 k\n" + free_end +
             "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"a point's image under a rotation whose angle a later value gives",
         ends + "rotationtransform r U th\ntransformimage W8 r V3\nvalue th 0.2\n" + free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"a point's image under a dilation whose factor a later value gives",
         ends + "dilationtransform d U f\ntransformimage W8 d V3\nvalue f 0.5\n" + free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of a segment and a circle through a free point a distance from its centre",
         ends + "coordinates C -1 0.5\ncircle k C P\ndistance C P 1\nsegment UV3\nintersection W8 UV3 k\n" + free_end +
             "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of a segment and a line through a point whose slope a later line gives",
         ends + "coordinates P -1 5\nsegment UV3\nline b\nincident P b\nintersection W8 UV3 b\nslope b 100\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"a point's reflection in a line through a point whose direction a line gives",
         ends + "coordinates P 0.55 5\nline m\nincident P m\ndirection m 1.5607\nreflection V3 W8 m\n" + free_end +
             "angle W8 U R8 0.23\n",
         "U", "W8"},
        // Inputs a later line places, which the lines inserted before it may move.
        {"the meeting of a segment and a circle whose centre a later line gives",
         ends + "circle k C\nradius k 1\nsegment UV3\nintersection W8 UV3 k\ncoordinates C -1 0.5\n" + free_end +
             "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of a segment and a circle whose centre a later line gives through a later value",
         ends + "circle k C\nradius k 1\nsegment UV3\nintersection W8 UV3 k\ncoordinates C a 0.5\nvalue a -1\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of a segment and a circle through a free point a distance from the centre a later line gives",
         ends + "circle k C P\ndistance C P 1\nsegment UV3\nintersection W8 UV3 k\ncoordinates C -1 0.5\n" + free_end +
             "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of a segment and a circle whose sketched centre is on a line at a distance from a given point",
         ends +
             "point C sketch=(-1.2,0.6)\ncircle k C\nradius k 1\nsegment UV3\nintersection W8 UV3 k\nline m\n"
             "coefficients m 0 1 -0.5\nincident C m\ncoordinates A -2 0.5\ndistance A C 1\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of two segments, one to a point a distance and a direction put from its sketched end",
         "point U sketch=(-2,0)\npoint X\ndistance U X 2\ndirection UX 0.01\nsegment UX\n" + crossing + free_end +
             "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of two segments, one to a point a distance and a direction in degrees put from its end",
         "anglemode degrees\npoint U sketch=(-2,0)\npoint X\ndistance U X 2\ndirection UX 0.5\nsegment UX\n" +
             crossing + free_end + "angle W8 U R8 13\n",
         "U", "W8"},
        {"the meeting of two segments, one to a point put so from a point put so",
         "point U sketch=(-2,0)\npoint V\npoint X\ndistance U V 1\ndirection UV 0.01\ndistance V X 1\n"
         "direction VX 0.02\nsegment UX\n" +
             crossing + free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"a midpoint of a point and a circle's centre a later line gives",
         ends + "circle k C\nradius k 1\nmidpoint W8 U C\ncoordinates C 0 0.1\n" + free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the foot on a segment of a circle's centre a later line gives",
         ends + "circle k C\nradius k 1\nproject W8 C UV3\ncoordinates C -1 0.5\n" + free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the image under a rotation of a circle's centre a later line gives",
         ends + "circle k C\nradius k 1\nrotationtransform r U 0.2\ntransformimage W8 r C\ncoordinates C 0 0\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the centre of a circle through a circle's centre a later line gives",
         ends + "circle k C\nradius k 1\ncoordinates P -1 1\ncircumcircle q W8 P C V3\ncoordinates C -1 -1\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of a segment and a circle about a point put so from the end a later line gives",
         "coordinates V3 0 0\npoint U\npoint X\ndistance U X 2\ndirection UX 0.01\ncircle k X\nradius k 1\n"
         "segment UV3\nintersection W8 UV3 k\ncoordinates U -2 0\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of two segments, one to a point put so from the end a later line gives",
         "point U\npoint X\ndistance U X 2\ndirection UX 0.01\nsegment UX\n" + crossing + "coordinates U -2 0\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        // A point the lines put, without a sketch: sketched there, of two places on the right.
        {"the meeting of a segment and a circle whose centre is on a line with a slope at a distance from a point",
         ends + centred + "coordinates A -2 0.5\nline m\nincident A m\nslope m 0\nincident C m\ndistance A C 1\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of a segment and a circle whose centre is on a line running left at a distance from a point",
         ends + centred + "coordinates A -2 0.5\nline m\nincident A m\ndirection m pi\nincident C m\ndistance A C 1\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of a segment and a circle whose centre is on a line through two points at a distance from one",
         ends + centred +
             "coordinates A -2 0.5\ncoordinates P 0.5 0.5\nline m\nincident A m\nincident P m\nincident C m\n"
             "distance A C 1\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of a segment and a circle whose centre is on a segment at a distance from its end",
         ends + centred + "coordinates A -2 0.5\ncoordinates P 0.5 0.5\nsegment AP\nincident C AP\ndistance A C 1\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of a segment and a circle whose centre is on a line its coefficients give at a distance from a "
         "point",
         ends + centred + "coordinates A -2 0.5\nline m\ncoefficients m 0 1 -0.5\nincident C m\ndistance A C 1\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"the meeting of a segment and a circle whose centre is on a line at a distance from a point off it",
         ends + centred +
             "coordinates A -2 0.5\ncoordinates Q -2 1\nline m\nincident A m\nslope m 0\nincident C m\n"
             "distance Q C 1.118033988749895\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"a midpoint of a point and one a distance and a direction put from it",
         "point U sketch=(-2,0)\npoint X\ndistance U X 2\ndirection UX 0.01\nmidpoint W8 U X\n" + free_end +
             "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"a midpoint of a point and one a distance and a direction put from it, the first end of the segment's name",
         "point U sketch=(-2,0)\npoint A\ndistance U A 2\ndirection AU pi+0.01\nmidpoint W8 U A\n" + free_end +
             "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"a midpoint of a point and one a distance and a slope put from it",
         "point U sketch=(-2,0)\npoint X\ndistance U X 2\nslope UX 0.01\nmidpoint W8 U X\n" + free_end +
             "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"a midpoint of a point and one a distance and a falling slope put from it",
         "point U sketch=(-2,0)\npoint X\ndistance U X 2\nslope UX -0.01\nmidpoint W8 U X\n" + free_end +
             "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"a midpoint of a point and one a distance and a slope put from it, the first end of the segment's name",
         "point U sketch=(-2,0)\npoint A\ndistance U A 2\nslope AU 0.01\nmidpoint W8 U A\n" + free_end +
             "angle W8 U R8 0.23\n",
         "U", "W8"},
        {"a midpoint of a point and one a distance and a steep slope put from it, above it",
         "point U sketch=(-2,0)\npoint X\ndistance U X 2\nslope UX 100\nmidpoint W8 U X\n" + free_end +
             "angle W8 U R8 0.23\n",
         "W8", "U"},
        {"a midpoint of a point and one on a line through it with a slope at a distance",
         "point U sketch=(-2,0)\npoint X\nline l\nincident U l\nincident X l\nslope l 0.01\ndistance U X 2\n"
         "midpoint W8 U X\n" +
             free_end + "angle W8 U R8 0.23\n",
         "U", "W8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectBuiltAtSeeds(c.program, EverySeedPlan(), [&](const Points& at) -> std::string {
            for (const char* name : {c.from, c.to, "R8"})
                if (!at.count(name)) return std::string(name) + " missing";
            if (!(Turn(at.at(c.from), at.at(c.to), at.at("R8")) > 0))
                return std::string("R8 is not on its sketch's side of ") + c.from + c.to;
            return "";
        });
    }
}

// A figure whose ellipse has a free focus, the other its foot on a line, and runs through the
// meeting of two lines, one its coefficients fix: the solve holds that point and the points asked
// to lie outside where the fixed objects put them. The search's shift of the whole ellipse off
// them is partly undone by each re-solve and asks again, further each time; at these seeds it took
// the free focus a billion times the figure away, where the rules read rounding and the figure was
// refused. The figure a thousandth across and a thousand across, its numbers as each is written.
TEST(BuiltFigures, AConicShiftedOffPointsTheSolveHoldsStaysNearTheFigure) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    struct Size {
        const char *s1, *q9, *u3, *s3, *q2, *q2_u3, *w1, *w1_k4, *q1;
    };
    for (const Size& size :
         {Size{"0.0004306612078294832", "1/1500*sqrt(3)", "3/2000", "0.00230657", "0.002651908110281668", "7/4000",
               "0.00217319", "0.0013264", "0.001314600257303145 -1/750"},
          Size{"430.6612078294831", "2000/3*sqrt(3)", "1500", "2306.57", "2651.908110281668", "1750", "2173.19",
               "1326.4", "1314.600257303145 -4000/3"}}) {
        const std::string program =
            std::string("anglemode degrees\nvalue s1 ") + size.s1 + "\ncoordinates Q9 s1 " + size.q9 +
            "\npoint U3\ndistance Q9 U3 " + size.u3 + "\ndirection Q9U3 arccos(1/6)\nvalue s3 " + size.s3 +
            "\nline l2\ncoefficients l2 1 sqrt(3) s3\nintersection S7 Q9U3 l2\ncircle k4 U3\ntangent k4 l2\n"
            "point Q2\ndistance Q9 Q2 " +
            size.q2 + "\ndistance Q2 U3 " + size.q2_u3 + "\npoint U\naltitude R7 U3 Q9 Q2\npoint W1\ndistance Q9 W1 " +
            size.w1 + "\ndistance W1 k4 " + size.w1_k4 +
            "\ninside W1 k4\nrotationtransform r5 Q9 -30\ntransformimage P r5 S7\nproject W9 U PW1\n"
            "coordinates Q1 " +
            size.q1 +
            "\nellipse e6 W9 U S7\npoint P2\nincident P2 e6\noutside W1 e6\ncircle k7 Q9 Q2\ncircle k8 S7 Q2\n"
            "intersection V9 k7 k8 other=Q2\ncircle k9 U3\noutside Q2 e6\nvector u11 Q2 W1\n"
            "translationtransform t10 u11\ntransformimage g12 t10 e6\npoint Z\nincident g12 Z\n";
        // W1 and Q2 farther from the foci W9 and U, together, than S7 on the ellipse is.
        auto outside = [](const Points& at) -> std::string {
            for (const char* name : {"W1", "Q2", "W9", "U", "S7"})
                if (!at.count(name)) return std::string(name) + " missing";
            auto sum = [&](const char* name) {
                const auto &p = at.at(name), &f = at.at("W9"), &g = at.at("U");
                return std::hypot(p.first - f.first, p.second - f.second) +
                       std::hypot(p.first - g.first, p.second - g.second);
            };
            for (const char* name : {"W1", "Q2"})
                if (!(sum(name) > sum("S7"))) return std::string(name) + " is not outside e6";
            return "";
        };
        SCOPED_TRACE(size.s1);
        ExpectBuiltAtSeeds(program, {{9, false}, {2, true}}, outside);
    }
}

// A point on a segment whose far end rides a parabola, asked to stand beyond a point from the
// midpoint the segment's near end is drawn with, in a figure at a thousandth of its size: the
// search turned the segment about its near end, which left the far end off the parabola, and the
// re-solve that put it back undid what the trial had judged. The far end goes along the parabola.
TEST(BuiltFigures, APointOnASegmentWhoseEndRidesAParabolaIsTakenAlongIt) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const std::string program =
        "coordinates T6 1/1000 -1/2000*sqrt(3)\npoint R2\ndistance T6 R2 3/1000\ndirection T6R2 -arccos(2/7)\n"
        "point T9\ndistance T6 T9 0.002375848494498751\nslope T9T6 -1.120622585114876\ncongruent T9R2 T6Q6\n"
        "direction T6Q6 -3/2\nclockwise Q6 T6 T9\nmedian D R2 Q6 T6\nparabola p1 T9 T6\npoint R\n"
        "incident R p1\nmedian R1 Q6 T6 R2\npointonsegment S2 RR2\nbetween Q6 R1 S2\nline l2\n"
        "coefficients l2 0.675317 -0.737528 -0.0025059737\nintersection V6 l2 p1\n"
        "intersection L p1 l2 other=V6\nline l3\nincident l3 T6\ncongruent DL R2F\ncircle k4 T9\n"
        "tangent k4 l3\npoint S4\nincident S4 l2\npoint W4\nincident W4 k4\npoint S9\ndistance D S9 3/2000\n";
    auto check = [](const Points& at) -> std::string {
        for (const char* name : {"T6", "T9", "R", "R2", "R1", "S2", "Q6"})
            if (!at.count(name)) return std::string(name) + " missing";
        auto x = [&](const char* n) { return at.at(n).first; };
        auto y = [&](const char* n) { return at.at(n).second; };
        // R as far from the focus T9 as from the directrix, across the vertex T6 from it.
        const double fx = x("T9") - x("T6"), fy = y("T9") - y("T6"), f = std::hypot(fx, fy);
        const double to_directrix = ((x("R") - x("T6")) * fx + (y("R") - y("T6")) * fy) / f + f;
        if (std::fabs(std::hypot(x("R") - x("T9"), y("R") - y("T9")) - to_directrix) > 1e-9) return "R is not on p1";
        const double ux = x("R") - x("R2"), uy = y("R") - y("R2");
        const double vx = x("S2") - x("R2"), vy = y("S2") - y("R2");
        const double along = (ux * vx + uy * vy) / (ux * ux + uy * uy);
        if (std::fabs(ux * vy - uy * vx) > 1e-9 * std::hypot(ux, uy) || along < 0 || along > 1)
            return "S2 is not on RR2";
        const double sx = x("S2") - x("R1"), sy = y("S2") - y("R1");
        const double share = ((x("Q6") - x("R1")) * sx + (y("Q6") - y("R1")) * sy) / (sx * sx + sy * sy);
        if (!(share > 0 && share < 1)) return "Q6 is not between R1 and S2";
        return "";
    };
    ExpectBuiltAtSeeds(program, EverySeedPlan(), check);
}

// A right angle at the image of a point in a mirror that a variable places: the sense the right
// angle takes from the figure as it starts may be one no place of the mirror gives (the image
// keeps its height above the origin, so it reaches only one side of QA), and the figure is met
// the other way round, as a right angle either way is one.
TEST(BuiltFigures, ARightAngleAtAMirrorImageIsMetEitherWayRound) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    struct Case {
        const char* what;
        std::string program;
        double x, y;
    };
    auto mirrored = [](const char* a, const char* right) {
        return std::string("line m\ncoefficients m 1 0 -u\nreflectiontransform r m\ncoordinates A ") + a +
               "\ncoordinates Q 0 0\ntransformimage B r A\n" + right + "\n";
    };
    const std::vector<Case> cases = {
        {"the source's side first", mirrored("1 2", "perpendicular AQ QB"), -4, 2},
        {"the image's side first", mirrored("1 2", "perpendicular QB AQ"), -4, 2},
        {"a steeper source", mirrored("1 5", "perpendicular AQ QB"), -25, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectBuiltAtSeeds(c.program, EverySeedPlan(), [&c](const Points& at) { return At(at, "B", c.x, c.y); });
    }
}

// A triangle on a circle about a point two lengths place, with an excircle of a triangle through
// one of its corners kept outside it: the placement search may leave the corners bunched on one
// line, which the final check refuses as a polygon that encloses nothing. The search takes such a
// polygon for one folded onto itself and looks on.
TEST(BuiltFigures, APolygonOnACircleIsNotLeftWithItsCornersOnOneLine) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const std::string program =
        "coordinates S2 2*cos(-arccos(-1/8)) 2*sin(-arccos(-1/8))\nvalue s1 5/4*sqrt(3)\npoint F\n"
        "distance S2 F s1\ndirection S2F -pi/12\nvalue s3 1/4*sqrt(2)\nline l2\ncoefficients l2 1 1 s3\n"
        "intersection R2 FS2 l2\npoint Z\nangle R2Z R2S2 2.3828882 quadrant=0\ndistance R2 Z 2.00139\n"
        "perpendicularbisector m4 Z S2\npointonsegment U S2Z\nperpendicularbisector m5 R2 U\n"
        "insidetriangle U F R2 Z\npoint W5\ndistance R2 W5 3.015016417561815\ndistance W5 Z sqrt(5)\n"
        "parabola p6 U Z\npoint T2\nincident T2 p6\npoint U6\nangle W5Z U6W5 7*pi/10 quadrant=1\n"
        "distance W5 U6 1.09969\noutside W5 p6\ncyclicpolygon k7 W5 R3 W S5\nexcircle k8 P9 U2 R3 T2 F\n"
        "acute U Z S2\nmidpoint W2 Z U\noutside U6 p6\ncircleoutside k8 k7\n";
    ExpectBuiltAtSeeds(program, EverySeedPlan(), [](const Points& at) {
        for (const char* name : {"W5", "R3", "W", "S5"})
            if (!at.count(name)) return std::string(name) + " missing";
        auto from_centre = [&at](const char* p) {
            return std::hypot(at.at(p).first - at.at("W5").first, at.at(p).second - at.at("W5").second);
        };
        const double radius = from_centre("R3");
        for (const char* name : {"W", "S5"})
            if (!(std::fabs(from_centre(name) - radius) <= 1e-9 * radius)) return std::string(name) + " off k7";
        // The corner off the longest side stands off its line by more than the check's band.
        auto apart = [&at](const char* a, const char* b) {
            return std::hypot(at.at(a).first - at.at(b).first, at.at(a).second - at.at(b).second);
        };
        const double longest = std::max({apart("R3", "W"), apart("W", "S5"), apart("S5", "R3")});
        if (!(std::fabs(Turn(at.at("R3"), at.at("W"), at.at("S5"))) > 1e-6 * longest))
            return std::string("R3 W S5 on one line");
        return std::string();
    });
}

// A point outside an ellipse and another inside it, where both ends the ellipse is drawn from (a
// focus and its point) are placed and only the other focus is free, alone or riding a line through
// the ellipse's point: the search's moves shifted the whole ellipse, which the placed points undid,
// and none moved the free focus alone.
TEST(BuiltFigures, AnEllipseWhoseOneFocusIsFreeTakesItsPointsToTheirSides) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const std::string start =
        "coordinates V4 1/2000 -1/1500*sqrt(5)\npoint S9\ndistance V4 S9 3/1000\n"
        "direction V4S9 -5*pi/7\npoint V7\nreflection V4 P S9\nellipse e1 S9 V7 P\n";
    const std::string end =
        "midpoint V8 V7 P\npoint S\ncoordinates S -0.00230553 1/1000\nvalue s3 1/2000*sqrt(7)\npoint V3\n"
        "distance V8 V3 s3\nslope V3V8 -1/2*sqrt(3)\noutside S e1\npoint S6\nangle S6 V3 P 4*pi/5\n"
        "distance V3 S6 1/1400\npointonsegment T8 S6V3\ninside S6 e1\n";
    // S farther from the foci S9 and V7, together, than P on the ellipse is, and S6 nearer.
    auto sides = [](const Points& at) -> std::string {
        for (const char* name : {"S", "S6", "S9", "V7", "P"})
            if (!at.count(name)) return std::string(name) + " missing";
        auto sum = [&](const char* name) {
            const auto &p = at.at(name), &f = at.at("S9"), &g = at.at("V7");
            return std::hypot(p.first - f.first, p.second - f.second) +
                   std::hypot(p.first - g.first, p.second - g.second);
        };
        if (!(sum("S") > sum("P"))) return "S is not outside e1";
        if (!(sum("S6") < sum("P"))) return "S6 is not inside e1";
        return "";
    };
    for (const char* rider : {"", "point W2\nincident W2 e1\nline l2\nincident P l2\nincident V7 l2\n"}) {
        SCOPED_TRACE(rider);
        ExpectBuiltAtSeeds(start + rider + end, EverySeedPlan(), sides);
    }
}

// A point on a graph, a polar or a parametric curve at a distance from a line that only the far
// side of the line's parallels meets: where the point starts on the near side, the curve's
// meetings on the far side must still be found (nooptimize 6 started every one near).
TEST(BuiltFigures, APointOnATracedCurveAtADistanceMetOnlyAcrossTheLine) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    struct Case {
        const char* curve;
        double distance;
        // How far (x, y) misses the curve.
        std::function<double(double, double)> off;
    };
    const std::vector<Case> cases = {
        {"function X (x^2/3-1) -3 3\n", 4.43154294628986,
         [](double x, double y) { return std::fabs(x) <= 3 ? std::fabs(y - (x * x / 3 - 1)) : 1.0; }},
        {"polarfunction X 2+cos(theta)/2\n", 1.8376369920766753,
         [](double x, double y) { return std::fabs(std::hypot(x, y) - (2 + std::cos(std::atan2(y, x)) / 2)); }},
        {"parametriccurve X 2*cos(t)+0.5*cos(2*t) 1.5*sin(t) 0 6.2831853\n", 2.441760769343305,
         [](double x, double y) {
             const double t = std::asin(std::max(-1.0, std::min(1.0, y / 1.5)));
             return std::min(std::fabs(x - (2 * std::cos(t) + 0.5 * std::cos(2 * t))),
                             std::fabs(x - (-2 * std::cos(t) + 0.5 * std::cos(2 * t))));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curve);
        for (const char* order : {"incident P X\ndistance P m %.17g\n", "distance P m %.17g\nincident P X\n"}) {
            char lines[80];
            std::snprintf(lines, sizeof lines, order, c.distance);
            const std::string program = std::string(c.curve) +
                                        "coordinates A 3 2.5\ncoordinates B -2 3\nline m\ncoefficients m 0.3 1 -4\n"
                                        "point P\n" +
                                        lines;
            ExpectBuiltAtSeeds(program, EverySeedPlan(), [&](const Points& at) -> std::string {
                if (!at.count("P")) return "P missing";
                const auto [x, y] = at.at("P");
                if (!(c.off(x, y) <= 1e-6)) return "P off its curve by " + std::to_string(c.off(x, y));
                const double gap = std::fabs(std::fabs(0.3 * x + y - 4) / std::sqrt(1.09) - c.distance);
                return gap <= 1e-6 ? "" : "P misses its distance from m by " + std::to_string(gap);
            });
        }
    }
}

} // namespace

#endif
