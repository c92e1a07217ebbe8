// Figures that exist are built at every seed, fitted or not, with no diagnostic, and where the
// program determines a point it stands where it must. Each row was once refused at some seeds
// or at all of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kJq = "/usr/bin/jq";

using Points = std::map<std::string, std::pair<double, double>>;

struct Row {
    const char* what;
    std::string program;
    // What the built figure must show, "" when it does; checked on the points of the drawing.
    std::function<std::string(const Points&)> check;
    // Whether the row also runs with the fit; a figure too large for the fit to be brief runs
    // with "nooptimize" alone.
    bool fitted = true;
};

// The points of the model document, by name.
Points ReadPoints(const std::string& xml) {
    static const std::regex point(R"(<point id='[^']*' name='([^']*)' x='([^']*)' y='([^']*)')");
    Points found;
    for (std::sregex_iterator m(xml.begin(), xml.end(), point), end; m != end; ++m)
        found[(*m)[1]] = {std::stod((*m)[2]), std::stod((*m)[3])};
    return found;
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

std::vector<Row> Rows() {
    std::vector<Row> rows;
    // Two points the figure itself puts at one place, not corners of one polygon.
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
    // y = x^2/4 has slope 1 at x = 2.
    rows.push_back({"a tangent of given slope to a parabola",
                    "coordinates F 0 1\ncoordinates V 0 0\nparabola p F V\nline t\ncurvetangent p t T\nslope t 1\n",
                    [](const Points& at) { return At(at, "T", 2, 1); }});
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
    rows.push_back({"a circle whose free radius is the length of a given segment",
                    "coordinates A 0 0\ncoordinates B 3 4\ndistance A B s\ncoordinates O 10 0\ncircle c O\n"
                    "radius c s\n",
                    [=](const Points& at) { return apart(at, "O", "O_r", 5); }});
    rows.push_back({"a point on a line and on a circle of free radius, that radius from a point",
                    "coordinates O 0 0\ncircle c O\nradius c s\nline m\ncoefficients m 0 1 0\npoint P\nincident P m\n"
                    "incident P c\ncoordinates F 4 0\ndistance P F s\n",
                    [=](const Points& at) {
                        const std::string off = At(at, "P", 2, 0);
                        return off.empty() ? apart(at, "O", "O_r", 2) : off;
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
    // A line meeting a parabola, the figure at three sizes: both meetings are built, on the line and
    // on the parabola (as far from the focus as from the directrix), and apart.
    for (double scale : {1e-3, 1.0, 1e3}) {
        auto number = [scale](double x) {
            char text[40];
            std::snprintf(text, sizeof text, "%.17g", x * scale);
            return std::string(text);
        };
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
    return rows;
}

TEST(BuiltFigures, BuiltAtEverySeedFittedOrNot) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    struct Run {
        std::size_t row;
        int seed;
        bool nooptimize;
    };
    const std::vector<Row> rows = Rows();
    std::vector<Run> plan;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].fitted)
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
        if (answers[k].empty()) answers[k] = rows[run.row].check(ReadPoints(members[1]));
    });
    for (std::size_t k = 0; k < plan.size(); ++k)
        EXPECT_EQ(answers[k], "") << rows[plan[k].row].what << " at seed=" << plan[k].seed
                                  << (plan[k].nooptimize ? " nooptimize" : "");
}

} // namespace

#endif
