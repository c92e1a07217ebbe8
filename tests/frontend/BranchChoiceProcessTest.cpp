// A line with several solutions takes the one the program names, or the one that meets every
// line, whatever the seed: what one seed builds, every seed builds, fitted or not, and a figure
// a thousandth or a thousand times the size is built alike. Each figure was once refused, or
// drawn with the other solution, at some seeds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kJq = "/usr/bin/jq";

struct Point {
    double x = 0, y = 0;
};

// The solved figure as the "xml" gives it: points, circles by centre and radius point, lines.
struct Figure {
    // Whether the run fitted the figure, or kept its first placement (nooptimize).
    bool fitted = true;
    std::map<std::string, Point> points;
    std::map<std::string, std::pair<std::string, std::string>> circles;
    std::map<std::string, std::vector<double>> lines;

    explicit Figure(const std::string& xml) {
        static const std::regex kPoint(R"(<point id='([^']*)' name='[^']*' x='([^']*)' y='([^']*)')");
        static const std::regex kCircle(R"(<circle id='([^']*)' center='([^']*)' radius='([^']*)')");
        static const std::regex kLine(R"(<line_infinite id='([^']*)' a='([^']*)' b='([^']*)' c='([^']*)')");
        for (std::sregex_iterator m(xml.begin(), xml.end(), kPoint), end; m != end; ++m)
            points[(*m)[1]] = {std::stod((*m)[2]), std::stod((*m)[3])};
        for (std::sregex_iterator m(xml.begin(), xml.end(), kCircle), end; m != end; ++m)
            circles[(*m)[1]] = {(*m)[2], (*m)[3]};
        for (std::sregex_iterator m(xml.begin(), xml.end(), kLine), end; m != end; ++m)
            lines[(*m)[1]] = {std::stod((*m)[2]), std::stod((*m)[3]), std::stod((*m)[4])};
    }
    Point P(const std::string& name) const {
        const auto found = points.find(name);
        return found == points.end() ? Point{NAN, NAN} : found->second;
    }
    double Distance(const std::string& a, const std::string& b) const {
        return std::hypot(P(a).x - P(b).x, P(a).y - P(b).y);
    }
    double Radius(const std::string& circle) const {
        const auto found = circles.find(circle);
        return found == circles.end() ? NAN : Distance(found->second.first, found->second.second);
    }
    // The angle at the vertex between the rays to a and b, in [0, pi].
    double Angle(const std::string& a, const std::string& vertex, const std::string& b) const {
        const Point p = P(a), v = P(vertex), q = P(b);
        const double ux = p.x - v.x, uy = p.y - v.y, wx = q.x - v.x, wy = q.y - v.y;
        return std::atan2(std::fabs(ux * wy - uy * wx), ux * wx + uy * wy);
    }
    // The angle in [0, pi/2] between the ray from the vertex to a and the line.
    double AngleToLine(const std::string& a, const std::string& vertex, const std::string& line) const {
        const auto found = lines.find(line);
        if (found == lines.end()) return NAN;
        const double ux = P(a).x - P(vertex).x, uy = P(a).y - P(vertex).y;
        const double dx = -found->second[1], dy = found->second[0];
        return std::atan2(std::fabs(ux * dy - uy * dx), std::fabs(ux * dx + uy * dy));
    }
    double DistanceToLine(const std::string& point, const std::string& line) const {
        const auto found = lines.find(line);
        if (found == lines.end()) return NAN;
        const std::vector<double>& l = found->second;
        return std::fabs(l[0] * P(point).x + l[1] * P(point).y + l[2]) / std::hypot(l[0], l[1]);
    }
    // The angle in [0, pi/2] between two lines.
    double LineAngle(const std::string& first, const std::string& second) const {
        const auto a = lines.find(first), b = lines.find(second);
        if (a == lines.end() || b == lines.end()) return NAN;
        const std::vector<double>& u = a->second;
        const std::vector<double>& w = b->second;
        return std::atan2(std::fabs(u[0] * w[1] - u[1] * w[0]), std::fabs(u[0] * w[0] + u[1] * w[1]));
    }
    double Slope(const std::string& line) const {
        const auto found = lines.find(line);
        return found == lines.end() ? NAN : -found->second[0] / found->second[1];
    }
    // The sign of the turn from a through b to c: 1 to the left, -1 to the right.
    double Turn(const std::string& a, const std::string& b, const std::string& c) const {
        const double cross = (P(b).x - P(a).x) * (P(c).y - P(a).y) - (P(b).y - P(a).y) * (P(c).x - P(a).x);
        return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
    }
    // 1 when the point's foot on the line ab lies strictly between a and b, 0 otherwise.
    double Between(const std::string& point, const std::string& a, const std::string& b) const {
        const double ux = P(b).x - P(a).x, uy = P(b).y - P(a).y;
        const double t = ((P(point).x - P(a).x) * ux + (P(point).y - P(a).y) * uy) / (ux * ux + uy * uy);
        return t > 0 && t < 1 ? 1 : 0;
    }
    // 1 when the two circles cross: the distance of their centres is between the difference and
    // the sum of their radii.
    double Cross(const std::string& first, const std::string& second) const {
        const double d = Distance(circles.at(first).first, circles.at(second).first), r = Radius(first),
                     q = Radius(second);
        return d > std::fabs(r - q) && d < r + q ? 1 : 0;
    }
    // 1 when the corners, in their order, make a convex polygon: every turn the same way and the
    // sides once round, not a star. With straight, a corner within 1e-9 of running straight on
    // counts as convex.
    double Convex(const std::vector<std::string>& corners, bool straight = false) const {
        const std::size_t n = corners.size();
        double total = 0, sign = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Point a = P(corners[i]), b = P(corners[(i + 1) % n]), c = P(corners[(i + 2) % n]);
            const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
            const double turn = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
            if (straight && std::fabs(turn) <= 1e-9) continue;
            if (!(std::fabs(turn) > 0) || (sign != 0 && turn * sign < 0)) return 0;
            sign = turn;
            total += turn;
        }
        return std::fabs(std::fabs(total) - 2 * M_PI) < 1e-6 ? 1 : 0;
    }
    // 1 when the point is strictly inside the triangle abc, 0 otherwise.
    double Inside(const std::string& point, const std::string& a, const std::string& b, const std::string& c) const {
        const double t = Turn(a, b, c);
        return t != 0 && Turn(a, b, point) == t && Turn(b, c, point) == t && Turn(c, a, point) == t ? 1 : 0;
    }
};

// One measure of the solved figure and the value the figure that exists has.
struct Measure {
    const char* what;
    std::function<double(const Figure&)> measure;
    double expected;
    // A length is judged relative to the figure's size; an angle or a slope as it stands.
    double size = 1;
};

struct Row {
    std::string what;
    std::string program;
    std::vector<Measure> measures;
};

std::string Number(double value) {
    std::ostringstream out;
    out.precision(17);
    out << value;
    return out.str();
}

// The figures, the fixture of each the program that was once refused or wrong; those whose
// tolerances depend on the size of the figure at sizes 1e-3, 1 and 1e3.
std::vector<Row> Rows() {
    std::vector<Row> rows = {
        {"the internal bisector of an angle with an irrational vertex",
         "coordinates A 0 3\ncoordinates B 0 0\ncoordinates C sqrt(2) 0\nanglebisector b A B C\n",
         {{"slope(b)", [](const Figure& f) { return f.Slope("b"); }, 1}}},
        {"an angle whose free end lies on a line",
         "coordinates A 0 0\ncoordinates B 6 0\nline k\ncoefficients k 0 1 -3\npoint C\nincident C k\n"
         "angle C A B 2\n",
         {{"angle(C,A,B)", [](const Figure& f) { return f.Angle("C", "A", "B"); }, 2},
          {"y(C)", [](const Figure& f) { return f.P("C").y; }, 3}}},
        {"a point at the far end of a graph's range",
         "function f x 0 1\npoint P\nincident P f\nline v\ncoefficients v 1 0 -1\nincident P v\n",
         {{"x(P)", [](const Figure& f) { return f.P("P").x; }, 1},
          {"y(P)", [](const Figure& f) { return f.P("P").y; }, 1}}},
        {"a point at the near end of a graph's range",
         "function f x 0 1\npoint P\nincident P f\nline v\ncoefficients v 1 0 0\nincident P v\n",
         {{"x(P)", [](const Figure& f) { return f.P("P").x; }, 0},
          {"y(P)", [](const Figure& f) { return f.P("P").y; }, 0}}},
        {"a circle through a point, tangent to a line, its centre on another line",
         "coordinates P 1 2\nline t\ncoefficients t 0 1 0\nline m\ncoefficients m 1 0 0\npoint O\nincident O m\n"
         "circle c O\nincident P c\ntangent c t\n",
         {{"radius(c)", [](const Figure& f) { return f.Radius("c"); }, 1.25},
          {"y(O)", [](const Figure& f) { return f.P("O").y; }, 1.25}}},
        {"a point on a segment whose ends are irrational",
         "coordinates W -11/4 2.36\ncoordinates V1 1/4*sqrt(7) 0.226266671786794\ncoordinates C 7/4*sqrt(2) -1.19\n"
         "line l2\npointonsegment H CV1\n",
         {{"the way from C to V1 past H, less |CV1|",
           [](const Figure& f) { return f.Distance("C", "H") + f.Distance("H", "V1") - f.Distance("C", "V1"); }, 0}}},
        {"a point on a segment at a distance from one end, its other meeting beyond that end",
         "coordinates B 1000 -1800\npoint P1\ndistance B P1 5000/3\ndirection BP1 -arccos(-1)\npoint G\n"
         "distance P1 G 7000/3\nslope GP1 1\ncongruent G P1 B V\npointonsegment Z GB\ndistance G Z 750*sqrt(7)\n",
         {{"the way from G to B past Z, less |GB|",
           [](const Figure& f) { return f.Distance("G", "Z") + f.Distance("Z", "B") - f.Distance("G", "B"); }, 0, 1e3},
          {"distance(G,Z)", [](const Figure& f) { return f.Distance("G", "Z"); }, 750 * std::sqrt(7.0), 1e3}}},
        // An angle bisector at a vertex of the triangle puts the circle's centre on it; what is
        // read from the touching point is read from where the circle touches.
        {"an angle bisector through the touching point of an incircle with a bisected vertex",
         "anglebisector b1 Z U8 A\nincircle k2 R4 C Z U8 A\nanglebisector b5 Y Z C\n",
         {{"angle(ZY,b5) less angle(ZC,b5)",
           [](const Figure& f) { return f.AngleToLine("Y", "Z", "b5") - f.AngleToLine("C", "Z", "b5"); }, 0}}},
        // The arms' sides are read from where their ends lie: the foot can pass to the other side
        // of the vertex from the sketch, and the carrier line keeps its orientation.
        {"the internal bisector of an angle at the foot of an altitude",
         "coordinates V9 -3 3/2\ncoordinates Q9 -1/4*sqrt(7) -2.112218467916382\naltitude V4 Q9 X V9\n"
         "anglebisector b3 V4 Q9 X\n",
         {{"angle(Q9V4,b3) less half angle(V4,Q9,X)",
           [](const Figure& f) { return f.AngleToLine("V4", "Q9", "b3") - f.Angle("V4", "Q9", "X") / 2; }, 0}}},
        // One solution of the earlier lines leaves a thin angle: its bisectors still exist.
        {"the external bisector of an angle a hair's breadth wide",
         "coordinates U5 -3/2*sqrt(3) -14/5\nvalue s1 11/4\npoint D\ndistance U5 D s1\ndirection U5D pi/5\n"
         "point V\ndistance U5 V 5/3\nslope VU5 1\ncoordinates P3 11/4 -7/8\nangle Q8 V P3 14/5\n"
         "anglebisector b2 V U5 Q8 external=true\npointonsegment U6 Q8D\n",
         {{"angle(U5V,b2) and half angle(V,U5,Q8), less a right angle",
           [](const Figure& f) {
               return f.AngleToLine("V", "U5", "b2") + f.Angle("V", "U5", "Q8") / 2 - std::acos(0.0);
           },
           0}}},
        // Where an incircle touches its side the exact point is only as near as the root of rounding:
        // the bisector of an angle with an arm through it is the one of the arms drawn, of three
        // points or of two lines, unfitted too.
        {"the external bisector of three points at a circumcentre, unfitted",
         "coordinates W4 0.003747867536047771*cos(-7*pi/9) 0.003747867536047771*sin(-7*pi/9)\n"
         "coordinates W8 -0.00228 -1/1000*sqrt(5)\npoint T9\ndistance W8 T9 0.00141\ndirection W8T9 -7*pi/12\n"
         "altitude V9 T9 W8 W4\nmidpoint R5 W4 T9\nincircle k2 R8 Q5 W4 R5 V9\ncircumcircle k3 S3 W8 V9 R8\n"
         "anglebisector b4 W4 S3 Q5 external=true\n",
         {{"angle(S3W4,b4) and half angle(W4,S3,Q5), less a right angle",
           [](const Figure& f) {
               return f.AngleToLine("W4", "S3", "b4") + f.Angle("W4", "S3", "Q5") / 2 - std::acos(0.0);
           },
           0}}},
        {"the bisector of two lines through a circumcentre, unfitted",
         "coordinates W4 0.003747867536047771*cos(-7*pi/9) 0.003747867536047771*sin(-7*pi/9)\n"
         "coordinates W8 -0.00228 -1/1000*sqrt(5)\npoint T9\ndistance W8 T9 0.00141\ndirection W8T9 -7*pi/12\n"
         "altitude V9 T9 W8 W4\nmidpoint R5 W4 T9\nincircle k2 R8 Q5 W4 R5 V9\ncircumcircle k3 S3 W8 V9 R8\n"
         "line l\nincident S3 l\nincident W4 l\nline m\nincident S3 m\nincident Q5 m\nanglebisector b4 l m\n",
         {{"angle(l,b4) less angle(b4,m)",
           [](const Figure& f) { return f.LineAngle("l", "b4") - f.LineAngle("b4", "m"); }, 0}}},
        // Arms along one line, on one side of the vertex or on both: each bisector is that line or
        // its perpendicular at the vertex.
        {"the bisectors of angles whose arms lie along one line",
         "coordinates B 0 0\ncoordinates A1 -1 -2\ncoordinates C1 2 4\ncoordinates A2 2 1\ncoordinates C2 4 2\n"
         "anglebisector i1 A1 B C1\nanglebisector e1 A1 B C1 external=true\nanglebisector i2 A2 B C2\n"
         "anglebisector e2 A2 B C2 external=true\n",
         {{"angle(BA1,i1)", [](const Figure& f) { return f.AngleToLine("A1", "B", "i1"); }, std::acos(0.0)},
          {"angle(BA1,e1)", [](const Figure& f) { return f.AngleToLine("A1", "B", "e1"); }, 0},
          {"angle(BA2,i2)", [](const Figure& f) { return f.AngleToLine("A2", "B", "i2"); }, 0},
          {"angle(BA2,e2)", [](const Figure& f) { return f.AngleToLine("A2", "B", "e2"); }, std::acos(0.0)}}},
        // No one other solution meets every line: two or three of them together do, such as an
        // angle turned and a meeting on its other side.
        {"a point at distances from a median's foot and a vertex, two solutions away",
         "anglemode degrees\npoint Q\npoint W5\ndistance Q W5 2.534859807791001\nangle Q W5 P4 136.2853234100905\n"
         "distance W5 P4 5/3\nline l1\npoint H\ndistance Q H 3.18\ndistance H W5 0.923579\nvalue s2 269/8\n"
         "angle B P4 H arccos(-1/5)\nangle P4 H B s2\nreflectiontransform r3 P4W5\ntransformimage U4 r3 B\n"
         "median U6 B H U4\npoint Q9\ndistance U6 Q9 3\ndistance Q9 B 1/2*sqrt(3)\n",
         {{"angle(Q,W5,P4)", [](const Figure& f) { return f.Angle("Q", "W5", "P4"); },
           136.2853234100905 * std::acos(-1.0) / 180},
          {"distance(U6,Q9)", [](const Figure& f) { return f.Distance("U6", "Q9"); }, 3},
          {"distance(Q9,B)", [](const Figure& f) { return f.Distance("Q9", "B"); }, std::sqrt(3.0) / 2}}},
        {"a point on a segment at a distance from one end, several solutions away",
         "coordinates R -750*sqrt(5) -1750*sqrt(2)\npoint W4\ndistance R W4 16000/7\nslope W4R 1\n"
         "perpendicularbisector m1 R W4\npoint J\ndistance R J 2000\ndirection RJ 6*pi/7\n"
         "value s3 2563.054178825793\npointonsegment R4 W4J\ndistance W4 R4 s3\nmidpoint H J R4\n"
         "angle Q6 R4 R pi/2\nangle R4 R Q6 1.0563228\ncircle k4 R W4\ncircle k5 Q6 W4\n"
         "intersection V3 k4 k5 other=W4\nangle S3 W4 H 1.58172785960096\ndistance W4 S3 1105.743649599535\n",
         {{"the way from W4 to J past R4, less |W4J|",
           [](const Figure& f) { return f.Distance("W4", "R4") + f.Distance("R4", "J") - f.Distance("W4", "J"); }, 0,
           1e3},
          {"distance(W4,R4)", [](const Figure& f) { return f.Distance("W4", "R4"); }, 2563.054178825793, 1e3}}},
        {"a segment from the touching point of an incircle with a bisected vertex",
         "anglebisector b1 V4 V5 R1\nincircle k3 W6 S1 V3 R1 V5\ncongruent S1V4 V3R5\n",
         {{"|S1V4| / |V3R5| less 1",
           [](const Figure& f) { return f.Distance("S1", "V4") / f.Distance("V3", "R5") - 1; }, 0}}},
        // The search that moves the free points until two loci meet steps no further than the
        // figure is wide, where a locus hardly follows them: the figure stays near its sketch.
        {"a free figure whose loci barely follow the free points",
         "anglemode degrees\npoint Q\npoint W5\ndistance Q W5 2.534859807791001\nangle Q W5 P4 136.2853234100905\n"
         "distance W5 P4 5/3\nline l1\npoint H\ndistance Q H 3.18\ndistance H W5 0.923579\nvalue s2 269/8\n"
         "angle B P4 H arccos(-1/5)\nangle P4 H B s2\nreflectiontransform r3 P4W5\ntransformimage U4 r3 B\n"
         "median U6 B H U4\npoint Q9\ndistance U6 Q9 3\ndistance Q9 B 1/2*sqrt(3)\n",
         {{"the farthest coordinate, if beyond 100",
           [](const Figure& f) {
               double farthest = 100;
               for (const auto& [name, p] : f.points)
                   farthest = std::fmax(farthest, std::fmax(std::fabs(p.x), std::fabs(p.y)));
               return farthest;
           },
           100, 100},
          {"distance(Q9,B)", [](const Figure& f) { return f.Distance("Q9", "B"); }, std::sqrt(3.0) / 2}}},
        // The other meeting of two circles through a known point stays the other one when a
        // search of other solutions moves a centre: it starts again from the known point's mirror.
        {"a point that exists only on the other meeting of a line and a circle, beside another meeting",
         "value s1 sqrt(5)\ncoordinates R7 s1 1\nvalue s2 1\ncoordinates P2 2 s2\nline l3\n"
         "incident l3 P2\nslope l3 0\ncircle k4 P2\npoint Q3\ndistance Q3R7 3/4*sqrt(7)\n"
         "direction R7Q3 -pi/3\nperpendicularbisector m5 R7 Q3\npoint Q9\nincident l3 Q9\n"
         "distance Q3 Q9 11/4\ncircle k6 Q9 Q3\ncircle k7 R7 Q3\nintersection M k6 k7 other=Q3\n"
         "coordinates Q -1 -0.08050989848233137\npoint V6\nincident V6 m5\ndistance Q9 V6 1/2*sqrt(7)\n"
         "value s8 2*pi/3\nangle M Q9 S3 s8\n",
         {{"distance(Q9,V6)", [](const Figure& f) { return f.Distance("Q9", "V6"); }, std::sqrt(7.0) / 2},
          {"distance(Q3,Q9)", [](const Figure& f) { return f.Distance("Q3", "Q9"); }, 2.75},
          {"distance(M,Q3), if under 1", [](const Figure& f) { return std::fmin(f.Distance("M", "Q3"), 1.0); }, 1}}},
        // The other meeting of a line and a conic or a graph is the other root, wherever the known
        // meeting is a point of the program or another meeting.
        {"the two meetings of a line and an ellipse, the second named as the other one",
         "coordinates F1 -4 0\ncoordinates F2 4 0\ncoordinates P 0 3\nellipse e F1 F2 P\nline l\n"
         "coefficients l 1 0 -3\nintersection X l e\nintersection Y l e other=X\n",
         {{"x(Y)", [](const Figure& f) { return f.P("Y").x; }, 3},
          {"|y(Y)|", [](const Figure& f) { return std::fabs(f.P("Y").y); }, 2.4},
          {"y(X) + y(Y)", [](const Figure& f) { return f.P("X").y + f.P("Y").y; }, 0}}},
        {"the two meetings of a function's graph and a line, the second named as the other one",
         "function f x^2-1 -3 3\nline l\ncoefficients l 1 -1 1\nintersection X f l\nintersection Y f l other=X\n",
         {{"distance(X,Y)", [](const Figure& f) { return f.Distance("X", "Y"); }, 3 * std::sqrt(2.0)},
          {"x(X) + x(Y)", [](const Figure& f) { return f.P("X").x + f.P("Y").x; }, 1}}},
        {"the other meeting of an ellipse and a line through a point the ellipse is drawn through",
         "coordinates F 1 0\ncoordinates G -1 0\ncoordinates P 0 1\nellipse e F G P\nline l\nincident P l\n"
         "slope l 1/3\nintersection X l e other=P\n",
         {{"x(X)", [](const Figure& f) { return f.P("X").x; }, -12.0 / 11},
          {"y(X)", [](const Figure& f) { return f.P("X").y; }, 7.0 / 11}}},
        // The search for a branch that meets a location line tries other solutions from the figure
        // kept: the other meeting is read on the conic or the curve image that figure has, not
        // on the one the last figure tried left (a focus or a centre on its other side).
        {"the other meeting of a line and an ellipse whose focus a location line places",
         "coordinates F1 -4 0\npoint F2\ndistance F1 F2 8\nslope F1F2 0\ncoordinates P 0 3\nellipse e F1 F2 P\n"
         "line l\ncoefficients l 1 -0.5 -1.8\nintersection X e l\nintersection Y l e other=X\n"
         "coordinates Q -10 0\noutside Q e\n",
         {{"y(X) + y(Y)", [](const Figure& f) { return f.P("X").y + f.P("Y").y; }, -16.2 / 27.25},
          {"y(X) y(Y)", [](const Figure& f) { return f.P("X").y * f.P("Y").y; }, -195.84 / 27.25}}},
        {"the other meeting of a line and a turned graph whose centre a location line places",
         "coordinates O 0 0\nline v\ncoefficients v 1 0 0\npoint C\nincident C v\ndistance O C 1\nline h\n"
         "coefficients h 0 1 0\ncoordinates K 5 5\nsameside C K h\nfunction f x^2-1 -3 3\n"
         "rotationtransform r C pi/2\ntransformcurve g r f\nline l\ncoefficients l 1 0 -1\n"
         "intersection X g l\nintersection Y g l other=X\n",
         {{"x(Y)", [](const Figure& f) { return f.P("Y").x; }, 1},
          {"y(X) + y(Y)", [](const Figure& f) { return f.P("X").y + f.P("Y").y; }, 2},
          {"distance(X,Y)", [](const Figure& f) { return f.Distance("X", "Y"); }, 2}}},
        {"the other meeting of a parabola and a line through its vertex",
         "coordinates F 0 1\ncoordinates V 0 0\nparabola c F V\nline l\nincident V l\nslope l 1\n"
         "intersection X l c other=V\n",
         {{"x(X)", [](const Figure& f) { return f.P("X").x; }, 4},
          {"y(X)", [](const Figure& f) { return f.P("X").y; }, 4}}},
        // The first fixed point moves the figure to its place: the lengths stay as asked, not
        // as the sketch had them before two circles that miss each other there are met.
        {"two circles about a point on a ray, apart in the sketch, before the first fixed point",
         "point N\npoint V3\ndistance N V3 1\nangle S1 V3 N 0.785\npoint R3\ndistance S1 R3 2.47354\n"
         "distance R3 N 0.6614378\ncoordinates N 1 1/3\n",
         {{"distance(S1,R3)", [](const Figure& f) { return f.Distance("S1", "R3"); }, 2.47354},
          {"distance(R3,N)", [](const Figure& f) { return f.Distance("R3", "N"); }, 0.6614378},
          {"angle(S1,V3,N)", [](const Figure& f) { return f.Angle("S1", "V3", "N"); }, 0.785}}},
        // A place written as expressions, of constants or of value names, is a place as plain
        // numbers are: the lines after it are planned about it.
        {"a circle touching a circle whose centre is placed through a value name",
         "coordinates U3 0.657527*cos(1) 0.657527*sin(1)\nvalue s1 4\ncoordinates I s1*cos(2*pi/9) s1*sin(2*pi/9)\n"
         "point S5\ndistance I S5 1.75\ncircle k3 I U3\ncircle k4 S5 U3\nintersection X k3 k4 other=U3\n"
         "pointonsegment T6 S5I\ncircle k7 S5\ntangent k7 k3\nangle U3 T6 R 11/4\n",
         {{"|radius(k3) - radius(k7)| less distance(I,S5)",
           [](const Figure& f) { return std::fabs(f.Radius("k3") - f.Radius("k7")) - f.Distance("I", "S5"); }, 0}}},
        // A length given by a value name, whose point is missing until another meeting takes its
        // other side, is the value's length, never the one the sketch measured as its line came.
        {"a point at a value's distance from a meeting that first lies on its wrong side",
         "coordinates Q 2.47 -1.98\ncoordinates S 1.2 -1.6\ncoordinates V 1.6 -2.16\nvalue s3 1.94\npoint G\n"
         "distance Q G s3\ndistance G S 1.75\nvalue s4 0.34\npoint P\ndistance V P 1.22\ndistance P G s4\n",
         {{"distance(P,G)", [](const Figure& f) { return f.Distance("P", "G"); }, 0.34},
          {"distance(V,P)", [](const Figure& f) { return f.Distance("V", "P"); }, 1.22},
          {"distance(Q,G)", [](const Figure& f) { return f.Distance("Q", "G"); }, 1.94}}},
        // The centre is sketched inside the fixed circle and placed outside it: the contact the
        // sketch reads (inside it) does not exist there, the others do.
        {"a circle about a point on a segment, touching a circle its centre leaves",
         "coordinates C 0 0\ncoordinates T5 2.422 2.433\ncircle k2 C\nradius k2 2\npointonsegment P4 CT5\n"
         "distance C P4 2.795\ncircle k4 P4\ntangent k4 k2\n",
         {{"distance(C,P4)", [](const Figure& f) { return f.Distance("C", "P4"); }, 2.795},
          {"the gap of the nearer contact of k4 with k2",
           [](const Figure& f) {
               const double d = f.Distance("C", "P4"), r4 = f.Radius("k4"), r2 = f.Radius("k2");
               return std::fmin(std::fabs(d - r4 - r2), std::fabs(d - std::fabs(r4 - r2)));
           },
           0}}},
        // The segments given directions are turned round on their lines while the plan is made
        // again: each length is still measured from the end it belongs to.
        {"congruent segments given directions, one end of each placed from the other",
         "coordinates T9 1/3 -16/7\ncoordinates R5 0.7707275218562089 19/8\npoint R1\ndistance R5 R1 2.72057\n"
         "congruent R5 U8 T9 V4\ndirection T9V4 pi/6\ncongruent R5 R1 V4 T1\ndirection V4T1 -pi/3\n",
         {{"|T9V4| less |R5U8|", [](const Figure& f) { return f.Distance("T9", "V4") - f.Distance("R5", "U8"); }, 0},
          {"|T1V4|", [](const Figure& f) { return f.Distance("T1", "V4"); }, 2.72057},
          {"direction(T9,V4)",
           [](const Figure& f) { return std::atan2(f.P("V4").y - f.P("T9").y, f.P("V4").x - f.P("T9").x); },
           std::acos(-1.0) / 6},
          {"direction(T1,V4)",
           [](const Figure& f) { return std::atan2(f.P("V4").y - f.P("T1").y, f.P("V4").x - f.P("T1").x); },
           -std::acos(-1.0) / 3}}},
        // Only the other side of S9 lets W6 exist, and then only the other meeting of U8 from
        // there lets P1 exist: a meeting taken after another move is read from where that move
        // left its loci.
        {"a meeting on a circle whose centre must first take its other side",
         "coordinates U1 -500 -2210\ncoordinates R2 2360*cos(-arccos(4/7)) 2360*sin(-arccos(4/7))\npoint S9\n"
         "distance U1 S9 2600\nslope S9U1 -1/2\nmidpoint Q7 R2 S9\ncircle k1 S9\nradius k1 7000/3\npoint W6\n"
         "distance U1 W6 493.831\ndistance W6 Q7 1000/3\npoint U8\nincident U8 k1\ndistance U1 U8 1330\npoint P1\n"
         "distance U8 P1 674.07\ndistance P1 Q7 1000\n",
         {{"distance(U1,W6)", [](const Figure& f) { return f.Distance("U1", "W6"); }, 493.831, 1e3},
          {"distance(W6,Q7)", [](const Figure& f) { return f.Distance("W6", "Q7"); }, 1000.0 / 3, 1e3},
          {"distance(U8,P1)", [](const Figure& f) { return f.Distance("U8", "P1"); }, 674.07, 1e3},
          {"distance(P1,Q7)", [](const Figure& f) { return f.Distance("P1", "Q7"); }, 1000, 1e3}}},
        // A side read a few units in the last place farther from the excircle's centre than its
        // radius, as a figure thousands across reads it, still touches the circle: the contact
        // exists, and so does the other meeting of a line through it.
        {"the other meeting of an excircle with a line through its contact, in a large figure",
         "coordinates D -2000 -2375\ncoordinates R3 -2258.78 2487.833967552488\npoint U2\ndistance D U2 5000/3\n"
         "direction DU2 11*pi/12\nexcircle k2 W5 Q6 D R3 U2\nintersection R4 k2 DQ6 other=Q6\n",
         {{"the gap of R4 and k2", [](const Figure& f) { return f.Distance("W5", "R4") - f.Radius("k2"); }, 0, 1e3},
          {"the distance of R4 from the line DQ6",
           [](const Figure& f) {
               const Point d = f.P("D"), q = f.P("Q6"), r = f.P("R4");
               return ((q.x - d.x) * (r.y - d.y) - (q.y - d.y) * (r.x - d.x)) / f.Distance("D", "Q6");
           },
           0, 1e3},
          {"distance(Q6,R4), if under 100", [](const Figure& f) { return std::fmin(f.Distance("Q6", "R4"), 100.0); },
           100, 1e3}}},
        // The congruence of V3P1 and NC stands on N once V3 exists: that is no point doubled.
        {"a segment congruent to one whose end exists only on the other side of a point",
         "coordinates P5 sqrt(7)*cos(5*pi/8) sqrt(7)*sin(5*pi/8)\npoint P1\ndistance P5 P1 3\nslope P1P5 -5/4\n"
         "coordinates N 1/4 0.392693\nrotationtransform r2 P1 -4*pi/11\ntransformimage V6 r2 N\n"
         "angle R4 V6 N 7*pi/12\ndistance V6 R4 1\npoint V3\ndistance R4 V3 4.410968324781003\n"
         "distance V3 P1 0.5938190335430064\ncongruent V3 P1 N C\ndirection NC -2.2916724\n",
         {{"distance(R4,V3)", [](const Figure& f) { return f.Distance("R4", "V3"); }, 4.410968324781003},
          {"distance(V3,P1)", [](const Figure& f) { return f.Distance("V3", "P1"); }, 0.5938190335430064},
          {"|NC| less |V3P1|", [](const Figure& f) { return f.Distance("N", "C") - f.Distance("V3", "P1"); }, 0}}},
        // An end placed on the arm of an angle stays on the arm's side of the vertex when the
        // search of other solutions turns the arm round or mirrors it: else it shows the supplement.
        {"a point on an arm of an angle, mirrored to reach a circle",
         "coordinates T 0 0\ncoordinates E -2.36 0\ncoordinates V -0.754 5.387\ncoordinates Q 4.921 2.319\n"
         "anglebisector b E T V\nangle R T Q 13/8\ndistance T R 1.62\npoint S\ndistance R S 1.09\n"
         "distance S V 3\npoint W\nincident W b\ndistance S W 1.32\n",
         {{"angle(R,T,Q)", [](const Figure& f) { return f.Angle("R", "T", "Q"); }, 13.0 / 8},
          {"distance(S,V)", [](const Figure& f) { return f.Distance("S", "V"); }, 3},
          {"distance(S,W)", [](const Figure& f) { return f.Distance("S", "W"); }, 1.32}}},
        {"a point on an arm of an angle whose other arm turns round with a point moved to its other side",
         "coordinates V 0 0\npoint W\ndistance V W 4/3\nslope WV 1\npoint R\ndistance RW 2.165\n"
         "direction WR 5*pi/8\npointonsegment U VW\nangle Y W V 1.2\npoint S\ndistance R S 1/3\n"
         "distance S Y 2\nangle U V P 2\ndistance V P 3\n",
         {{"angle(Y,W,V)", [](const Figure& f) { return f.Angle("Y", "W", "V"); }, 1.2},
          {"distance(S,Y)", [](const Figure& f) { return f.Distance("S", "Y"); }, 2},
          {"angle(U,V,P)", [](const Figure& f) { return f.Angle("U", "V", "P"); }, 2}}},
        // Of the contacts of a circle about a given centre with a circle, only the one inside it
        // leaves room for a tangent through the point.
        {"a circle about a given centre touching a circle and a line through a point",
         "coordinates P -2 0\ncoordinates C 0 0\ncoordinates N 0.5 0\ncircle k5 N\nradius k5 2\ncircle k7 C\n"
         "tangent k7 k5\nline l\nincident P l\ntangent k7 l\n",
         {{"radius(k7)", [](const Figure& f) { return f.Radius("k7"); }, 1.5},
          {"distance(C,l)", [](const Figure& f) { return f.DistanceToLine("C", "l"); }, 1.5}}},
        // Either bisector halves an angle of two lines; only the one far from S leaves a circle
        // about S room to keep its distance from it.
        {"a circle about a point of a line at a distance from a bisector of that line and another",
         "coordinates S 0 0\ncoordinates X 4 0\nline l2\nincident S l2\nincident X l2\nline m5\nincident X m5\n"
         "slope m5 0.36\nanglebisector b6 m5 l2\ncircle k9 S\ndistance b6 k9 2\n",
         {{"distance(b6,k9)", [](const Figure& f) { return f.DistanceToLine("S", "b6") - f.Radius("k9"); }, 2},
          {"angle(b6,l2) less angle(b6,m5)",
           [](const Figure& f) { return f.LineAngle("b6", "l2") - f.LineAngle("b6", "m5"); }, 0}}},
        // Only three other solutions taken together meet the angle at E. The sets tried together
        // are bounded; a move more that the figure offers had put that set out of reach where the
        // sets were tried in the order the moves were found.
        {"an angle met only by three other solutions at once, among many the figure offers",
         "circle k1 W4\nradius k1 1/3*sqrt(2)\nsegment E Q\ndistance EQ 5/3*sqrt(3)\nslope QE -2/3*sqrt(3)\n"
         "circle k2 Q\nangle S6 W4 E pi/7\nangle W4 E S6 0.70741276\npointonsegment V5 ES6\n"
         "distance E V5 0.338\nvalue s3 1\npoint P2\ndistance k2 P2 s3\naltitude W9 Q E V5\npoint P9\n"
         "distance E P9 1.52373919476147\ndistance k1 P9 1.49439\nline l4\nincident Q l4\n"
         "angle l4 P9V5 5*pi/7\nvalue s5 5*pi/8\nangle T7 W9 P2 s5\ncircle k6 P9\ncircle k7 S6\npoint W5\n"
         "distance S6 W5 1/2*sqrt(2)\nslope W5S6 -1\ncircle k8 P9\ndistance k8 l4 2.45\n"
         "coordinates W4 1/2*sqrt(3) 0.672\ncoordinates E 7/4 -1\n",
         {{"angle(W4,E,S6)", [](const Figure& f) { return f.Angle("W4", "E", "S6"); }, 0.70741276},
          {"angle(S6,W4,E)", [](const Figure& f) { return f.Angle("S6", "W4", "E"); }, std::acos(-1.0) / 7},
          {"distance(E,V5)", [](const Figure& f) { return f.Distance("E", "V5"); }, 0.338},
          {"distance(E,P9)", [](const Figure& f) { return f.Distance("E", "P9"); }, 1.52373919476147}}},
        // A point on a line at a distance from a circle has four places; only one lets VT meet m.
        // Each is tried in turn on the same figure, put back after the last try, and read from it.
        {"a point on a line at a distance from a circle, whose line to a point meets a circle",
         "coordinates U -0.4 -2.5\ncoordinates A 2.2 0\nangle S A U 2.25\ndistance A S 1.6\ncoordinates C 1.5 1.1\n"
         "coordinates V 1.6 1.7\ncircle k C V\ncircle m A\nradius m 0.7\nline l\nincident l S\n"
         "direction l -7*pi/10\npoint T\nincident T l\ndistance k T 0.25\nintersection P m VT\n",
         {{"angle(S,A,U)", [](const Figure& f) { return f.Angle("S", "A", "U"); }, 2.25},
          {"the gap of T and k", [](const Figure& f) { return std::fabs(f.Distance("C", "T") - f.Radius("k")); }, 0.25},
          {"distance(A,P)", [](const Figure& f) { return f.Distance("A", "P"); }, 0.7}}},
        // Only with the angle turned the other way is the circle about W large enough for k5 to
        // touch it from within, the one contact that lets S exist: a solution the figure offers
        // only after another move.
        {"a circle touching from within a circle that is large enough only with an angle turned",
         "coordinates Q 0 0\ncoordinates V 1 0\nline l\ncoefficients l 0 1 5\npoint W\nangle V Q W pi/2\n"
         "distance Q W 1\ncircle k3 W\ntangent k3 l\ncircle k5 V\ndistance k3 k5 3\npoint S\nincident k5 S\n"
         "distance W S 2\n",
         {{"y(W)", [](const Figure& f) { return f.P("W").y; }, 1},
          {"radius(k3) less distance(V,W) and radius(k5)",
           [](const Figure& f) { return f.Radius("k3") - f.Distance("V", "W") - f.Radius("k5"); }, 3},
          {"distance(W,S)", [](const Figure& f) { return f.Distance("W", "S"); }, 2},
          {"distance(V,S) less radius(k5)", [](const Figure& f) { return f.Distance("V", "S") - f.Radius("k5"); }, 0}}},
        // Of the four places of E on l1 at its distance from k, only one lets T reach Q: each is
        // tried, however the tries before left the step's reading of its sides.
        {"a point on a line at a distance from a circle, its one place of four found by the search",
         "coordinates U 500*sqrt(7) -500/3\ncoordinates V -2250 481\nline l1\n"
         "coefficients l1 sqrt(2) 1.904470520377269 2500\ncircle k V U\nline l4\nincident l4 U\n"
         "angle l4 l1 arccos(-5/7)\npoint W\nincident W l1\ndistance W l4 3000/7\npoint E\nincident E l1\n"
         "distance k E 500*sqrt(5)\npoint Q\ndistance Q U 1000\ndirection UQ 319/7*pi/180\nline l9\n"
         "incident W l9\ntangent l9 k\npoint T\ndistance E T 1000/3*sqrt(2)\ndistance T Q 1800\n",
         {{"the gap of E and k", [](const Figure& f) { return std::fabs(f.Distance("V", "E") - f.Distance("V", "U")); },
           500 * std::sqrt(5.0), 1e3},
          {"distance(E,T)", [](const Figure& f) { return f.Distance("E", "T"); }, 1000 * std::sqrt(2.0) / 3, 1e3},
          {"distance(T,Q)", [](const Figure& f) { return f.Distance("T", "Q"); }, 1800, 1e3}}},
        // Only the tangent from P far from K leaves room for a circle about K at a distance from it.
        {"a circle about a point of a circle at a distance from a tangent through a point",
         "coordinates C 0 0\ncoordinates K 0 2\ncoordinates P 4 0\ncircle k2 C K\nline l\nincident P l\n"
         "tangent l k2\ncircle k8 K\ndistance k8 l 1\n",
         {{"distance(K,l) less radius(k8)", [](const Figure& f) { return f.DistanceToLine("K", "l") - f.Radius("k8"); },
           1},
          {"distance(C,l)", [](const Figure& f) { return f.DistanceToLine("C", "l"); }, 2}}},
        // The circle c about T holds k inside it until T takes its other side: only then does c
        // stand apart from k, as U needs; neither move alone meets a line more.
        {"a circle about a point at a distance from a circle, apart from it only once the point moves",
         "coordinates V 0 0\npoint T\ndistance T V sqrt(5)/1.5\nslope TV -3/2\npoint I\ndistance T I sqrt(7)\n"
         "distance I V 2\npoint W\ndistance I W 3\ndirection IW 1163/8*pi/180\nintersection X TW IV\n"
         "circle k W\nradius k sqrt(7)/4\ncircle c T\ndistance k c 3.26\npoint U\ndistance X U 0.67\n"
         "distance c U sqrt(3)/1.5\n",
         {{"the gap of k and c", [](const Figure& f) { return f.Distance("W", "T") - f.Radius("k") - f.Radius("c"); },
           3.26},
          {"distance(X,U)", [](const Figure& f) { return f.Distance("X", "U"); }, 0.67},
          {"the gap of U and c", [](const Figure& f) { return std::fabs(f.Distance("T", "U") - f.Radius("c")); },
           std::sqrt(3.0) / 1.5}}},
        // P3 stands where two angles of the triangle W5 E P3 put it; the figure needs it mirrored in
        // W5E together with another of its other solutions. Both angles turned are one move, not two.
        {"a point of two angles mirrored in the line of their vertices, with another move",
         "coordinates E sqrt(5)*cos(2.734) sqrt(5)*sin(2.734)\npoint W4\ndistance E W4 3/4*sqrt(2)\n"
         "slope W4E 3/4\nvector u2 E W4\ntranslationtransform t1 u2\ntransformimage H t1 W4\n"
         "angle H E T8 arccos(0)\nline l3\nincident H l3\nslope l3 0.8254600517552415\npoint W5\n"
         "incident W5 l3\ndistance E W5 1\npoint V3\ndistance H V3 2.462731389981696\ndirection HV3 6*pi/11\n"
         "direction ES6 2*pi/9\nangle P3 W5 E 1.463\nangle W5 E P3 0.7444\ntransformimage T5 t1 V3\npoint S9\n"
         "distance P3 S9 7/3\ndistance S9 V3 3/8\nline l4\n",
         {{"angle(P3,W5,E)", [](const Figure& f) { return f.Angle("P3", "W5", "E"); }, 1.463},
          {"angle(W5,E,P3)", [](const Figure& f) { return f.Angle("W5", "E", "P3"); }, 0.7444},
          {"distance(E,W5)", [](const Figure& f) { return f.Distance("E", "W5"); }, 1},
          {"distance(P3,S9)", [](const Figure& f) { return f.Distance("P3", "S9"); }, 7.0 / 3},
          {"distance(S9,V3)", [](const Figure& f) { return f.Distance("S9", "V3"); }, 3.0 / 8}}},
        {"a point of two angles mirrored with a meeting's other place, thousandths across, a free point a hair "
         "from another",
         "value s1 9/4000\nvalue s2 3/4000*sqrt(3)\npointonsegment Q9 P5G\ndistance P5 Q9 1/2000\n"
         "value s4 0.00147724\nline l3\ncoefficients l3 1.733987389645775 2 s4\npoint S4\nincident S4 l3\n"
         "distance Q9 S4 0.00289665\nangle V9 P5 Q2 arccos(1/3)\nangle P5 Q2 V9 pi/3\ncongruent S4 Q2 V9 Z\n"
         "direction V9Z -4*pi/7\nvalue s5 1/600\npoint S3\ndistance Z S3 1/4000*sqrt(5)\ndistance S3 Q9 s5\n"
         "circle k6 S4 G\npoint Q4\nincident Q4 k6\ncoordinates G s1 1/4000\ncoordinates P5 s2 0.000611\n"
         "coordinates Q2 0.00102 1/2000\n",
         {{"angle(V9,P5,Q2)", [](const Figure& f) { return f.Angle("V9", "P5", "Q2"); }, std::acos(1.0 / 3)},
          {"angle(P5,Q2,V9)", [](const Figure& f) { return f.Angle("P5", "Q2", "V9"); }, std::acos(0.5)},
          {"distance(Z,S3)", [](const Figure& f) { return f.Distance("Z", "S3"); }, std::sqrt(5.0) / 4000, 1e-3},
          {"distance(S3,Q9)", [](const Figure& f) { return f.Distance("S3", "Q9"); }, 1.0 / 600, 1e-3}}},
        {"a point at a distance from a circle greater than its radius, sketched inside it",
         "coordinates P5 -500*sqrt(2) -250\nsegment P5 S9\ndistance P5S9 3000\nslope S9P5 sqrt(3)\ncircle k1 S9\n"
         "radius k1 1230\npoint U7\ndistance P5 U7 3000\ndistance k1 U7 1000*sqrt(2)\ncongruent P5U7 S9W8\n"
         "direction S9W8 pi/12\npoint R3\ndistance U7 R3 1000/3\ndistance R3 W8 925.101\npoint T9\npoint V2\n"
         "line l4\nincident R3 l4\ntangent l4 k1\nrotationtransform r5 S9 6*pi/7\n",
         {{"the gap of U7 and k1", [](const Figure& f) { return f.Distance("S9", "U7") - f.Radius("k1"); },
           1000 * std::sqrt(2.0), 1e3},
          {"distance(P5,U7)", [](const Figure& f) { return f.Distance("P5", "U7"); }, 3000, 1e3},
          {"distance(U7,R3)", [](const Figure& f) { return f.Distance("U7", "R3"); }, 1000.0 / 3, 1e3},
          {"distance(R3,W8)", [](const Figure& f) { return f.Distance("R3", "W8"); }, 925.101, 1e3}}},
        {"a meeting of a line and a circle that exists only after three other solutions",
         "value s1 sqrt(5)\npoint Q7\nvalue s2 1.395159671985568\npoint S4\nsegment Q7 S4\ndistance Q7S4 s2\n"
         "slope S4Q7 -2\npoint C\nangle S4 Q7 C 7*pi/9\ndistance Q7 C 2.26107\n"
         "anglebisector b3 C Q7 S4 external=true\nline l4\ncoefficients l4 -4/3*sqrt(2) 1.93 -4.72\n"
         "value s6 1/2*sqrt(7)\nline l5\ncoefficients l5 -0.754 -1/3*sqrt(3) s6\nvalue s7 4*sqrt(3)\n"
         "point U4\nincident l5 U4\ndistance C U4 s7\npoint J\nincident J l4\n"
         "distance U4 J 2.287070959633058\npointonsegment R6 Q7C\npoint R3\ndistance J R3 6.68\n"
         "distance R3 C sqrt(3)\npointonsegment Q4 JS4\ncoordinates Q7 s1*cos(-2.5339318) s1*sin(-2.5339318)\n",
         {{"distance(C,U4)", [](const Figure& f) { return f.Distance("C", "U4"); }, 4 * std::sqrt(3.0)},
          {"distance(U4,J)", [](const Figure& f) { return f.Distance("U4", "J"); }, 2.287070959633058},
          {"distance(J,R3)", [](const Figure& f) { return f.Distance("J", "R3"); }, 6.68},
          {"distance(R3,C)", [](const Figure& f) { return f.Distance("R3", "C"); }, std::sqrt(3.0)}}},
        {"a point at distances from two points, met by three other solutions among many",
         "value s1 sqrt(5)\ncoordinates P6 2.75 s1\npoint V6\ncoordinates V6 -1 -1.013142331807984\n"
         "circle k2 P6\nradius k2 1.45\npoint U1\nangle U1 P6 V6 3*pi/10\ndistance P6 U1 2\nvalue s3 1.382\n"
         "point V2\nangle V2 U1 P6 3/4\nangle U1 P6 V2 s3\ncircle k4 V6\ndistance k4 k2 2.18\nline l5\n"
         "incident V2 l5\nincident V6 l5\ncircle k6 P6\ndistance k4 k6 1/2*sqrt(5)\nvalue s7 1.1828484\n"
         "point P7\ndistance P6 P7 7/3\ndirection P6P7 s7\npoint T7\nincident T7 l5\ndistance T7 k6 2/3\n"
         "perpendicularbisector m8 T7 U1\npointonsegment F T7V2\npoint W5\nangle W5 P7 T7 5*pi/11\n"
         "angle P7 T7 W5 pi/8\npoint V1\ndistance T7 V1 0.894\ndistance V1 P7 1\n",
         {{"distance(T7,V1)", [](const Figure& f) { return f.Distance("T7", "V1"); }, 0.894},
          {"distance(V1,P7)", [](const Figure& f) { return f.Distance("V1", "P7"); }, 1},
          {"distance(P6,P7)", [](const Figure& f) { return f.Distance("P6", "P7"); }, 7.0 / 3},
          {"angle(W5,P7,T7)", [](const Figure& f) { return f.Angle("W5", "P7", "T7"); }, 5 * std::acos(-1.0) / 11}}},
        {"a point on a segment that the fit would bring onto its end, thousandths across",
         "anglemode degrees\npoint U1\npoint S5\ndistance U1 S5 3/4000*sqrt(5)\ndirection U1S5 -97.46\n"
         "pointonsegment R4 S5U1\nvalue s1 60\npoint B\nangle B R4 U1 540/11\nangle R4 U1 B s1\npoint T9\n"
         "congruent S5 B R4 T9\ndirection R4T9 -arccos(-8/9)\npoint Q\ndistance S5 Q 1/1000*sqrt(5)\n"
         "distance Q U1 1/1500*sqrt(5)\nvalue s2 11/4000\npoint S7\ndistance Q S7 s2\ndistance S7 U1 3/2000\n"
         "point V3\nangle R4 U1 V3 413/6\ndistance U1 V3 3/1000\npoint T3\ndistance S7 T3 1/500\n"
         "distance T3 Q 0.002381414659872823\npoint R3\npoint S\ncongruent R3V3 QS\ndirection QS -160\n"
         "line l3\nincident l3 B\nperpendicular U1V3 l3\ncoordinates U1 19/8000 -0.0002701898624491874\n"
         "coordinates R3 -1/2000*sqrt(2) -0.000791311449719653\n",
         {{"angle(B,R4,U1)", [](const Figure& f) { return f.Angle("B", "R4", "U1"); },
           540.0 / 11 * std::acos(-1.0) / 180},
          {"angle(R4,U1,B)", [](const Figure& f) { return f.Angle("R4", "U1", "B"); }, std::acos(0.5)},
          {"angle(R4,U1,V3)", [](const Figure& f) { return f.Angle("R4", "U1", "V3"); },
           413.0 / 6 * std::acos(-1.0) / 180},
          {"distance(U1,V3)", [](const Figure& f) { return f.Distance("U1", "V3"); }, 0.003, 1e-3}}},
        {"points each at a distance from the one before along a slope, two of them on their other sides",
         "value s1 1.3\ncoordinates P4 -1.027958321829541 s1\npoint Q3\ndistance P4 Q3 2\n"
         "direction P4Q3 pi/5\npoint W5\ndistance Q3 W5 2.26\nslope W5Q3 -1.469505123222358\ncircle k2 W5 Q3\n"
         "point T4\ndistance W5 T4 1/2\nslope T4W5 4/3*sqrt(2)\npoint W2\ndistance T4 W2 0.957898\n"
         "slope W2T4 1.865274649081649\npointonsegment U1 Q3W2\ndistance Q3 U1 9/7\nmidpoint I W2 T4\n"
         "anglebisector b3 W2 Q3 P4 external=true\nanglebisector b4 I P4 W5\nincircle k5 W3 D W5 U1 T4\n"
         "point T2\ndistance U1 T2 3/2*sqrt(2)\ndistance T2 W2 0.715834\n",
         {{"distance(T4,W2)", [](const Figure& f) { return f.Distance("T4", "W2"); }, 0.957898},
          {"distance(Q3,U1)", [](const Figure& f) { return f.Distance("Q3", "U1"); }, 9.0 / 7},
          {"distance(U1,T2)", [](const Figure& f) { return f.Distance("U1", "T2"); }, 1.5 * std::sqrt(2.0)},
          {"distance(T2,W2)", [](const Figure& f) { return f.Distance("T2", "W2"); }, 0.715834}}},
        {"a point at distances from a point and from a meeting placed after it, in a large figure",
         "value s1 818\ncoordinates Q6 -1250 s1\npoint R7\ndistance Q6 R7 2659.239532059756\n"
         "slope R7Q6 1.549249121439698\npoint V8\ndistance Q6 V8 2000\ndirection Q6V8 5*pi/9\nline l2\n"
         "incident V8 l2\nincident Q6 l2\nvalue s3 2480.09596938919\npoint Z\ndistance R7 Z 2250\n"
         "distance Z V8 s3\nanglebisector b4 Q6 V8 Z\npoint S2\ndistance Q6 S2 1000\ndistance S2 Z 4125\n"
         "line l5\nincident l5 Q6\nslope l5 1\npoint W2\nangle R7 V8 W2 5*pi/8\ndistance V8 W2 2750\n"
         "point U3\nincident U3 l5\ndistance U3 l2 1400\npoint V5\ncoordinates V5 3000 -1000*sqrt(5)\n"
         "point P1\ncongruent U3 W2 Z P1\ndirection ZP1 -2.8149021\n",
         {{"distance(R7,Z)", [](const Figure& f) { return f.Distance("R7", "Z"); }, 2250, 1e3},
          {"distance(Z,V8)", [](const Figure& f) { return f.Distance("Z", "V8"); }, 2480.09596938919, 1e3},
          {"distance(Q6,S2)", [](const Figure& f) { return f.Distance("Q6", "S2"); }, 1000, 1e3},
          {"distance(S2,Z)", [](const Figure& f) { return f.Distance("S2", "Z"); }, 4125, 1e3}}},
        {"a point at distances from a point and from a point left free beside a circle of free radius",
         "value s1 sqrt(5)\ncoordinates P6 2.75 s1\ncoordinates V6 -1 -1.013142331807984\ncircle k2 P6\n"
         "angle U1 P6 V6 3*pi/10\ndistance P6 U1 2\nvalue s3 1.382\nangle V2 U1 P6 3/4\nangle U1 P6 V2 s3\n"
         "circle k4 V6\ncircle k6 P6\ndistance k4 k6 1/2*sqrt(5)\nvalue s7 1.1828484\npoint P7\n"
         "distance P6 P7 7/3\ndirection P6P7 s7\npoint T7\ndistance T7 k6 2/3\nangle P7 T7 W5 pi/8\npoint V1\n"
         "distance T7 V1 0.894\ndistance V1 P7 1\n",
         {{"distance(T7,V1)", [](const Figure& f) { return f.Distance("T7", "V1"); }, 0.894},
          {"distance(V1,P7)", [](const Figure& f) { return f.Distance("V1", "P7"); }, 1},
          {"distance(P6,P7)", [](const Figure& f) { return f.Distance("P6", "P7"); }, 7.0 / 3},
          {"the gap of T7 and k6", [](const Figure& f) { return std::fabs(f.Distance("P6", "T7") - f.Radius("k6")); },
           2.0 / 3}}},
        {"an angle's arm through a point left free along a slope, on the side the later distances need",
         "coordinates Q -1.832 -1.2817\npoint S\nslope SQ -2\npoint C\nangle S Q C 7*pi/9\ndistance Q C 2.26107\n"
         "line l\ncoefficients l -4/3*sqrt(2) 1.93 -4.72\nline m\ncoefficients m -0.754 -1/3*sqrt(3) 1/2*sqrt(7)\n"
         "point U\nincident U m\ndistance C U 4*sqrt(3)\npoint J\nincident J l\ndistance U J 2.287070959633058\n",
         {{"angle(S,Q,C)", [](const Figure& f) { return f.Angle("S", "Q", "C"); }, 7 * std::acos(-1.0) / 9},
          {"distance(C,U)", [](const Figure& f) { return f.Distance("C", "U"); }, 4 * std::sqrt(3.0)},
          {"distance(U,J)", [](const Figure& f) { return f.Distance("U", "J"); }, 2.287070959633058}}},
        {"a point mirrored in the altitude from a vertex to its foot",
         "coordinates A 0 2\ncoordinates B -1 0\ncoordinates C 2 0\naltitude H A B C\ncoordinates P 1 1\nsegment A H\n"
         "reflection P Q AH\n",
         {{"x(Q)", [](const Figure& f) { return f.P("Q").x; }, -1},
          {"y(Q)", [](const Figure& f) { return f.P("Q").y; }, 1}}},
        {"the image of an altitude under a rotation",
         "coordinates A 0 2\ncoordinates B -1 0\ncoordinates C 2 0\naltitude H A B C\ncoordinates O 3 3\n"
         "rotationtransform r O pi/2\ntransformimage DE r AH\n",
         {{"x(D)", [](const Figure& f) { return f.P("D").x; }, 4},
          {"y(D)", [](const Figure& f) { return f.P("D").y; }, 0},
          {"x(E)", [](const Figure& f) { return f.P("E").x; }, 6},
          {"y(E)", [](const Figure& f) { return f.P("E").y; }, 0}}},
    };
    // Location lines that name points a construction places, every point free: the search
    // meets them where those points lie.
    const std::string free = "point U\npoint S\npoint P\npoint A\n";
    const std::vector<Row> placed = {
        {"insidetriangle with an altitude's foot as a corner",
         free + "altitude K S A P\ninsidetriangle U S P K\n",
         {{"U inside SPK", [](const Figure& f) { return f.Inside("U", "S", "P", "K"); }, 1}}},
        {"insidetriangle of free corners about a point held on a circle",
         "coordinates Z 0 0\npoint U\ndistance U Z 3\ninsidetriangle U S P K\n",
         {{"U inside SPK", [](const Figure& f) { return f.Inside("U", "S", "P", "K"); }, 1},
          {"distance(U,Z)", [](const Figure& f) { return f.Distance("U", "Z"); }, 3}}},
        {"insidetriangle with an incircle's centre and touching point as corners",
         free + "incircle k K T S A P\ninsidetriangle U S T K\n",
         {{"U inside STK", [](const Figure& f) { return f.Inside("U", "S", "T", "K"); }, 1}}},
        {"clockwise and between with an altitude's foot",
         free + "altitude K S A P\nclockwise S P K\nbetween U S K\n",
         // The turn clockwise asks for, in the coordinates the xml gives.
         {{"turn(S,P,K)", [](const Figure& f) { return f.Turn("S", "P", "K"); }, 1},
          {"U between S and K", [](const Figure& f) { return f.Between("U", "S", "K"); }, 1}}},
        {"circles crossing, the centre of one the point that draws the other",
         "circle k1 U1 V4\ncircle k3 V4\npoint R\ncircleoverlaps k1 k3\ninsidetriangle R U1 Q T1\n",
         {{"k1 crosses k3", [](const Figure& f) { return f.Cross("k1", "k3"); }, 1},
          {"R inside U1QT1", [](const Figure& f) { return f.Inside("R", "U1", "Q", "T1"); }, 1}}},
        {"a point held on an angle's arm between two points, one of them free",
         "angle J E W3 14/5\ncyclicpolygon k2 E J U9 T7\nbetween J P4 W3\ncircle k7 J\ncircleoverlaps k7 k2\n"
         "coordinates W3 -sqrt(5) -7/8\n",
         {{"J between P4 and W3", [](const Figure& f) { return f.Between("J", "P4", "W3"); }, 1},
          {"angle(J,E,W3)", [](const Figure& f) { return f.Angle("J", "E", "W3"); }, 2.8},
          {"k7 crosses k2", [](const Figure& f) { return f.Cross("k7", "k2"); }, 1}}},
    };
    rows.insert(rows.end(), placed.begin(), placed.end());
    // An angle between two segments reads each from the first end point of its name: in the
    // quadrants that keep both runs (0 and 3) an angle of 30 degrees is one whose directions are
    // 150 degrees apart, in those that turn one round (1 and 2) one whose directions are 30 apart.
    for (int quadrant = 0; quadrant < 4; ++quadrant) {
        for (bool degrees : {false, true}) {
            const double x = quadrant == 1 || quadrant == 2 ? std::sqrt(3.0) : -std::sqrt(3.0);
            rows.push_back({"an angle between two segments from a shared end, quadrant " + std::to_string(quadrant) +
                                (degrees ? ", in degrees" : ""),
                            std::string(degrees ? "anglemode degrees\n" : "") +
                                "coordinates A 0 0\ncoordinates B 1 0\nline l1\ncoefficients l1 0 1 -1\npoint C\n"
                                "incident C l1\nangle AB AC " +
                                (degrees ? "30" : "pi/6") + " quadrant=" + std::to_string(quadrant) + "\n",
                            {{"x(C)", [](const Figure& f) { return f.P("C").x; }, x},
                             {"y(C)", [](const Figure& f) { return f.P("C").y; }, 1}}});
        }
        // A value beyond a half turn is the angle the other way round: 4 is read as 2 pi - 4.
        const double x = (quadrant == 1 || quadrant == 2 ? -1 : 1) / std::tan(4.0);
        rows.push_back({"an angle of more than a half turn between two segments, quadrant " + std::to_string(quadrant),
                        "coordinates A 0 0\ncoordinates B 1 0\nline l1\ncoefficients l1 0 1 -1\npoint C\n"
                        "incident C l1\nangle AB AC 4 quadrant=" +
                            std::to_string(quadrant) + "\n",
                        {{"x(C)", [](const Figure& f) { return f.P("C").x; }, x},
                         {"y(C)", [](const Figure& f) { return f.P("C").y; }, 1}}});
    }
    // A tangent through a point on the circle touches there: its normal runs along the radius to
    // first order, not turned by the square root of a rounding step.
    rows.push_back({"a tangent through the other meeting of two circles a thousand across",
                    "coordinates O 0 0\ncircle c O\nradius c 1000\ncoordinates A 1500 200\ncircle d A\nradius d 900\n"
                    "intersection V c d\nintersection W5 c d other=V\nline t\ntangent t c\nincident W5 t\n",
                    {{"the sine of t's normal and the radius to W5",
                      [](const Figure& f) {
                          const auto found = f.lines.find("t");
                          if (found == f.lines.end()) return double(NAN);
                          const double a = found->second[0], b = found->second[1], x = f.P("W5").x, y = f.P("W5").y;
                          return std::fabs(a * y - b * x) / (std::hypot(a, b) * std::hypot(x, y));
                      },
                      0}}});
    for (const char* quadrant : {"", " quadrant=1"})
        rows.push_back({std::string("an angle of 200 degrees at a point") + quadrant,
                        std::string("anglemode degrees\ncoordinates B 0 0\ncoordinates C 1 0\nangle A B C 200") +
                            quadrant + "\ndistance B A 1\n",
                        {{"angle(A,B,C)", [](const Figure& f) { return f.Angle("A", "B", "C"); },
                          (*quadrant ? 20 : 160) * M_PI / 180}}});
    // Two points inside triangles whose corners a circumcircle, an altitude and two distances
    // hold: the search needs more re-solves than a hundred to meet both.
    rows.push_back({"two points inside triangles with corners held by a circumcircle and an altitude",
                    "coordinates Z 2204.23 -2000\ncoordinates V8 -399 -1720\nline l1\npoint A\ndistance Z A 2000\n"
                    "distance A V8 2500\nline l2\ncircumcircle k3 S5 P6 Z A\nsameside V8 S5 ZU7\n"
                    "altitude K S3 A P6\ninsidetriangle U7 S3 P6 K\nreflectiontransform r4 l1\n"
                    "transformimage V6 r4 V8\ninsidetriangle S5 A Z U7\n",
                    {{"S5 inside AZU7", [](const Figure& f) { return f.Inside("S5", "A", "Z", "U7"); }, 1},
                     {"U7 inside S3P6K", [](const Figure& f) { return f.Inside("U7", "S3", "P6", "K"); }, 1},
                     {"distance(Z,A)", [](const Figure& f) { return f.Distance("Z", "A"); }, 2000, 1e3},
                     {"distance(A,V8)", [](const Figure& f) { return f.Distance("A", "V8"); }, 2500, 1e3}}});
    // The middle point held by its distance and direction from a derived point, the end on a
    // parabola: moves of the held point alone are undone by each re-solve, and the end must move.
    rows.push_back(
        {"a point held between a fixed point and a point on a parabola",
         "anglemode degrees\ncoordinates W7 1/1000 17/8000\nvalue s1 1/2000*sqrt(3)\npoint Y\n"
         "distance W7 Y s1\nslope YW7 5/3\ndilationtransform d2 W7 -3/2\ntransformimage U d2 Y\n"
         "coordinates U1 0.003444078992000479*cos(35) 0.003444078992000479*sin(35)\n"
         "counterclockwise W7 U U1\nparabola p5 W7 U1\npoint Z\nincident Z p5\npoint V4\n"
         "distance U V4 0.001335837232449098\ndirection UV4 arccos(8/9)\nbetween V4 U1 Z\n",
         {{"V4 between U1 and Z", [](const Figure& f) { return f.Between("V4", "U1", "Z"); }, 1},
          {"distance(U,V4)", [](const Figure& f) { return f.Distance("U", "V4"); }, 0.001335837232449098, 1e-3}}});
    // A point held at a distance from a point on a hyperbola: the rule that needs it elsewhere
    // moves the two together, which the re-solve keeps.
    rows.push_back({"an acute angle at a fixed point to a point held at a distance from a point on a hyperbola",
                    "coordinates T3 1175.373238643421 -2800\npoint U\ndistance T3 U 2240\nrotationtransform r1 U "
                    "-7*pi/11\ntransformimage P4 r1 T3\nhyperbola h3 P4 U T3\npoint B\nincident h3 B\n"
                    "counterclockwise T3 P4 B\nvalue s5 2041.69\npoint W3\ndistance B W3 s5\nacute P4 T3 W3\n",
                    {{"angle(P4,T3,W3) acute",
                      [](const Figure& f) { return f.Angle("P4", "T3", "W3") < M_PI / 2 ? 1.0 : 0.0; }, 1},
                     // The turn counterclockwise asks for, in the coordinates the xml gives.
                     {"turn(T3,P4,B)", [](const Figure& f) { return f.Turn("T3", "P4", "B"); }, -1},
                     {"distance(B,W3)", [](const Figure& f) { return f.Distance("B", "W3"); }, 2041.69, 1e3}}});
    // An angle's arm from a free vertex, its end named by a location line: the search that meets
    // the line keeps the end on the side of the vertex the angle asks, not behind it.
    {
        const std::string arm = "coordinates W -2.236 -0.875\npoint J\nangle J E W 2.8\n";
        auto angle = [](const Figure& f) { return f.Angle("J", "E", "W"); };
        rows.push_back({"an angle's free arm with its end between two points",
                        arm + "between J P W\n",
                        {{"angle(J,E,W)", angle, 2.8},
                         {"J between P and W", [](const Figure& f) { return f.Between("J", "P", "W"); }, 1}}});
        rows.push_back({"an angle's free arm with its end inside a triangle",
                        arm + "insidetriangle J P W Q\n",
                        {{"angle(J,E,W)", angle, 2.8},
                         {"J inside PWQ", [](const Figure& f) { return f.Inside("J", "P", "W", "Q"); }, 1}}});
        rows.push_back({"an angle's free arm with its end a corner of a convex polygon",
                        arm + "convex J P W Q\n",
                        {{"angle(J,E,W)", angle, 2.8}}});
        rows.push_back(
            {"an angle's arm of given length, its end inside a circle of free radius",
             "coordinates W 1 0\npoint J\nangle W E J 2.8\ndistance E J 2\ncircle k W\ninside J k\n",
             {{"angle(W,E,J)", [](const Figure& f) { return f.Angle("W", "E", "J"); }, 2.8},
              {"J inside k", [](const Figure& f) { return f.Distance("J", "W") < f.Radius("k") ? 1.0 : 0.0; }, 1}}});
    }
    // A convex pentagon with two fixed corners, two free ones tied by a direction: the wrong turn
    // is often at a fixed corner, which only its neighbours can mend, and a placement that turns
    // the same way at every corner may still be a star.
    rows.push_back({"a convex pentagon with fixed corners and a direction between two free ones",
                    "direction PS9 -arccos(-1/5)\nconvex W2 P W6 S9 Z\ncoordinates Z 5/2 -4/3*sqrt(2)\n"
                    "coordinates W6 sqrt(5) 1/6\n",
                    {{"W2 P W6 S9 Z convex",
                      [](const Figure& f) {
                          return f.Convex({"W2", "P", "W6", "S9", "Z"});
                      },
                      1}}});
    // Points the construction places, named by a location line: the search's moves of a point on
    // a segment become its share of the way, and a point where a circle of free radius meets a
    // line is judged where the solve puts it. Each word meets the point in a narrow window of its
    // segment or of the line.
    {
        struct Kind {
            const char* what;
            const char* program;
            Measure on;
        };
        const std::vector<Kind> kinds = {
            {"a point on a segment",
             "coordinates M 0 0\ncoordinates V 4 0\npointonsegment R VM\n",
             {"R on VM", [](const Figure& f) { return f.Distance("M", "R") + f.Distance("R", "V") - 4; }, 0, 4}},
            {"where a circle of free radius meets a line",
             "coordinates M 0 0\npoint Q\ncircle k M Q\nline l\ncoefficients l 0 1 0\nintersection R k l\n",
             {"R on k", [](const Figure& f) { return f.Distance("M", "R") - f.Radius("k"); }, 0, 4}}};
        const std::string fixed =
            "coordinates C 3 1\ncoordinates D 3.5 1\ncoordinates A 3.4 -1\ncoordinates B 3.4 1\n"
            "coordinates E 5 0\ncoordinates F 3.6 -1\ncoordinates G 3 0\ncircle c C\nradius c 1.1\n";
        const std::vector<std::pair<std::string, Measure>> words = {
            {"between R C D", {"R between C and D", [](const Figure& f) { return f.Between("R", "C", "D"); }, 1}},
            {"insidetriangle R D F G",
             {"R inside DFG", [](const Figure& f) { return f.Inside("R", "D", "F", "G"); }, 1}},
            {"sameside R E AB",
             {"R on E's side of AB", [](const Figure& f) { return f.Turn("A", "B", "R") * f.Turn("A", "B", "E"); }, 1}},
            {"oppositeside R M AB",
             {"R across AB from M", [](const Figure& f) { return f.Turn("A", "B", "R") * f.Turn("A", "B", "M"); }, -1}},
            {"inside R c", {"R inside c", [](const Figure& f) { return f.Distance("R", "C") < 1.1 ? 1.0 : 0.0; }, 1}}};
        for (const Kind& kind : kinds) {
            for (const auto& [word, held] : words) {
                rows.push_back(
                    {std::string(kind.what) + ", " + word, kind.program + fixed + word + "\n", {held, kind.on}});
            }
        }
    }
    // Corners the figure holds: three given points that turn by less than the search's dead zone
    // keep their turn, and a corner that runs straight on by construction may stand in a polygon.
    rows.push_back({"a concave quadrilateral whose given corners turn by less than five degrees",
                    "coordinates X -2400 750*sqrt(2)\ncoordinates P5 2920 -1800\ncoordinates S8 729 -1040\n"
                    "coordinates V9 2240*cos(7*pi/8) 2240*sin(7*pi/8)\npoint T8\ndistance X T8 4000\n"
                    "concave P5 V9 X S8\nobtuse P5 T8 S8\n",
                    {{"P5 V9 X S8 concave",
                      [](const Figure& f) {
                          return 1 - f.Convex({"P5", "V9", "X", "S8"}, true);
                      },
                      1},
                     {"angle P5 T8 S8 obtuse",
                      [](const Figure& f) { return f.Angle("P5", "T8", "S8") > M_PI / 2 ? 1.0 : 0.0; }, 1}}});
    {
        struct Straight {
            const char* what;
            const char* program;
            std::vector<std::string> corners;
            // M lies between these two.
            const char* first;
            const char* last;
        };
        const std::vector<Straight> straight = {
            {"a midpoint",
             "coordinates A 0 0\ncoordinates B 4 0\npoint C\npoint D\nmidpoint M B C\nconvex A B M C D\n",
             {"A", "B", "M", "C", "D"},
             "B",
             "C"},
            {"a point on a segment",
             "coordinates A 0 0\ncoordinates B 4 0\ncoordinates C 4 3\npoint D\nsegment A C\npointonsegment M AC\n"
             "convex B C M A D\n",
             {"B", "C", "M", "A", "D"},
             "A",
             "C"}};
        for (const Straight& row : straight) {
            const std::vector<std::string> corners = row.corners;
            const std::string first = row.first, last = row.last;
            rows.push_back({std::string("a convex pentagon with ") + row.what + " for a corner",
                            row.program,
                            {{"the pentagon convex", [corners](const Figure& f) { return f.Convex(corners, true); }, 1},
                             {"M between its ends",
                              [first, last](const Figure& f) {
                                  return f.Distance(first, "M") + f.Distance("M", last) - f.Distance(first, last);
                              },
                              0}}});
        }
    }
    // A location line whose points are all given but one the construction places from free
    // points: the search moves what that point hangs on.
    rows.push_back({"oppositeside over an altitude's foot on a free line",
                    "value s2 2.04677\naltitude R2 S Q2 Q7\noppositeside E S R2W6\n"
                    "coordinates W6 -2.624589348981909 -3/2\ncoordinates S -1/2*sqrt(2) -0.9168110509159044\n"
                    "coordinates E s2*cos(2/3) s2*sin(2/3)\n",
                    {{"E across R2W6 from S",
                      [](const Figure& f) { return f.Turn("R2", "W6", "E") * f.Turn("R2", "W6", "S"); }, -1}}});
    // A line the construction places, named by a location line: the search reads it from each
    // re-solve, and moves what the placed point on its other side hangs on.
    rows.push_back({"sameside over a perpendicular bisector of an incentre",
                    "coordinates P -0.001196716528275935 0.000536\ncoordinates Q3 0.000128979 -1/500\npoint S1\n"
                    "pointonsegment H W4Q3\ncoordinates U3 -3/1000 -1/500\nincircle k2 D C S7 P U1\n"
                    "perpendicularbisector m5 D W4\nsameside H C m5\n",
                    {{"H and C on one side of m5",
                      [](const Figure& f) {
                          auto side = [&f](const char* p) { return f.Distance(p, "D") < f.Distance(p, "W4") ? 1 : -1; };
                          return side("H") * side("C");
                      },
                      1}}});
    // The incircle of a triangle with a free corner, its centre and point of contact placed by the
    // construction: given points inside and outside it.
    rows.push_back(
        {"given points inside and outside an incircle",
         "coordinates A 0 0\ncoordinates B 4 0\npoint C\nincircle k I T A B C\ncoordinates P 2 0.3\n"
         "coordinates Q 3 2.5\ninside P k\noutside Q k\n",
         {{"P inside k", [](const Figure& f) { return f.Distance("P", "I") < f.Radius("k") ? 1.0 : 0.0; }, 1},
          {"Q outside k", [](const Figure& f) { return f.Distance("Q", "I") > f.Radius("k") ? 1.0 : 0.0; }, 1}}});
    // The corners of a cyclic polygon ride its circle: the circle shrinks about its given centre
    // with them on it, and keeps clear of a point at a given distance from that centre.
    rows.push_back(
        {"a point outside a cyclic polygon's circle about a given centre",
         "coordinates K 0.002971231126352365 -3/1000\ncoordinates T9 0.00237528 -3/2000\n"
         "cyclicpolygon k1 T9 Z R1 W8 R9\nproject E R1 T9R9\ndilationtransform d2 K -1/2*sqrt(2)\n"
         "transformimage T1 d2 W8\npoint P\ndistance T9 P 1/600\ncongruent R9 R1 Z P1\n"
         "coordinates R7 -1/2000*sqrt(2) -0.0001456971442140755\npoint Q3\noutside P k1\n",
         {{"P outside k1", [](const Figure& f) { return f.Distance("P", "T9") > f.Radius("k1") ? 1.0 : 0.0; }, 1}}});
    // S3 meets a perpendicular bisector at a distance from U7, on the side the clockwise line
    // asks: the re-solve reads the meeting the search moved it to against the bisector as the
    // placement puts it, not as the model built afresh had it.
    rows.push_back({"a convex corner where a perpendicular bisector meets a circle, on the side asked",
                    "coordinates U7 -0.002982995607164693 -0.001703173494656772\n"
                    "coordinates T8 -0.0016 3/4000*sqrt(7)\nperpendicularbisector m1 T8 U7\nproject V2 T8 m1\n"
                    "pointonsegment V6 T8V2\npoint A\ndistance V6 A 1/400\npoint S3\nincident m1 S3\n"
                    "distance U7 S3 17/5000\nclockwise V2 S3 U7\npoint V\nconvex A V6 S3 V\n",
                    {{"turn(V2,S3,U7)", [](const Figure& f) { return f.Turn("V2", "S3", "U7"); }, 1},
                     {"A V6 S3 V convex",
                      [](const Figure& f) {
                          return f.Convex({"A", "V6", "S3", "V"});
                      },
                      1}}});
    // Q5 is where a circle about X meets an ellipse through a median's foot: at one of the
    // meetings the search may leave R5 and X, the circle stands clear of the ellipse. A figure
    // that lacks Q5 is no answer to the sameside line, however well it meets it.
    rows.push_back(
        {"a point where a circle meets an ellipse, beside a sameside over points the solve places",
         "coordinates P9 2476.646003766381*cos(-2*pi/7) 2476.646003766381*sin(-2*pi/7)\n"
         "coordinates Q4 -500*sqrt(7) -1827.58\n"
         "line l1\n"
         "incident l1 Q4\n"
         "slope l1 0\n"
         "point Q9\n"
         "distance P9 Q9 250*sqrt(5)\n"
         "ellipse e2 P9 Q4 Q9\n"
         "point R5\n"
         "incident R5 e2\n"
         "incident R5 l1\n"
         "point X\n"
         "distance X Q9 4000/3*sqrt(3)\n"
         "median U9 Q4 Q9 X\n"
         "ellipse e3 R5 Q9 U9\n"
         "point Q5\n"
         "incident Q5 e3\n"
         "distance X Q5 1000\n"
         "midpoint E Q9 P9\n"
         "point R7\n"
         "incident l1 R7\n"
         "distance Q9 R7 1110.92406963689\n"
         "sameside E P9 Q9R7\n",
         {{"Q5 on the circle about X", [](const Figure& f) { return f.Distance("X", "Q5") - 1000; }, 0, 1000},
          {"Q5 on e3",
           [](const Figure& f) {
               return f.Distance("Q5", "R5") + f.Distance("Q5", "Q9") - f.Distance("U9", "R5") - f.Distance("U9", "Q9");
           },
           0, 1000},
          {"E on P9's side of Q9R7", [](const Figure& f) { return f.Turn("Q9", "R7", "E") * f.Turn("Q9", "R7", "P9"); },
           1}}});
    // B lies where a line through the free centre R3 meets a parabola; it must lie between two
    // corners of the cyclic polygon about R3, an arc that a corner reaches only by moving round
    // the circle.
    rows.push_back({"between over two corners of a cyclic polygon",
                    "coordinates P4 1.481910958361743 -1/2*sqrt(5)\npoint R3\nslope R3P4 1\nline l2\n"
                    "incident R3 l2\ndirection l2 9/8\nfunction f4 -1/8*x^2+1*x-1/4 2.201 3.819\npoint B\n"
                    "incident B f4\nincident B l2\ncyclicpolygon k9 R3 R5 C P S9\nradius k9 1/4*sqrt(7)\n"
                    "between B S9 P\n",
                    {{"B between S9 and P", [](const Figure& f) { return f.Between("B", "S9", "P"); }, 1},
                     {"S9 on k9", [](const Figure& f) { return f.Distance("R3", "S9") - std::sqrt(7.0) / 4; }, 0}}});
    // A program written back: P's sketch lies on c, at the point where t's sketch touches it, as
    // far as the figure's rounding goes. The tangent through P is the one at P.
    rows.push_back({"the tangent at a point on a circle, sketched where the figure has them",
                    "point A sketch=(17.05865785811881707,17.07538037431956113)\n"
                    "point O sketch=(-4.88768098440880738,-32.82031055908317541)\n"
                    "point P sketch=(-57.11273950440435243,-17.20733438873933352)\ncircle c O A\n"
                    "line t sketch=(0.95810123864037045,-0.28642977588893853,49.79109352870199245)\n"
                    "incident P c\nincident P t\ntangent t c\n",
                    {{"P on c", [](const Figure& f) { return f.Distance("O", "P") - f.Distance("O", "A"); }, 0, 100}}});
    // A move of points the solve holds, which the re-solve puts back, is not drawn again and again:
    // the search takes the other moves of the rule.
    rows.push_back({"insidetriangle over points the solve holds, beside a between",
                    "coordinates B 1500*sqrt(3)*cos(2.406190204610427) 1500*sqrt(3)*sin(2.406190204610427)\n"
                    "point U4\nsegment B U4\ndistance BU4 1500\nslope U4B -1/2\npoint S8\ndistance U4 S8 2870\n"
                    "direction U4S8 7/5\npointonsegment R8 BU4\ndistance B R8 381.612\npoint V8\n"
                    "value s2 750*sqrt(5)\npoint Y\nangle Y V8 U4 7*pi/8\ndistance V8 Y s2\nbetween Y S8 B\n"
                    "insidetriangle U4 S8 R8 V8\n",
                    {{"U4 inside S8 R8 V8", [](const Figure& f) { return f.Inside("U4", "S8", "R8", "V8"); }, 1},
                     {"Y between S8 and B", [](const Figure& f) { return f.Between("Y", "S8", "B"); }, 1}}});
    // circleoutside in either order: the free circle is outside the fixed one, touching allowed.
    for (const char* order : {"c d", "d c"}) {
        rows.push_back(
            {std::string("circleoutside ") + order,
             std::string("coordinates O 0 0\ncircle c O\nradius c 1\ncircle d Q\nradius d 2\ncircleoutside ") + order +
                 "\n",
             {{"distance(O,Q) not below 3", [](const Figure& f) { return std::fmin(f.Distance("O", "Q"), 3.0); }, 3}}});
    }
    // Cranks side by side, each sketched with its arm against the direction it is given: every
    // one of them takes its own direction, however many there are.
    {
        constexpr int kCranks = 32;
        static const std::vector<std::string> kArms = [] {
            std::vector<std::string> arms;
            for (int k = 1; k <= kCranks; ++k)
                arms.push_back("x(Q" + std::to_string(k) + ")-x(O" + std::to_string(k) + ")");
            return arms;
        }();
        Row cranks{"32 cranks sketched against their directions", "", {}};
        for (int k = 1; k <= kCranks; ++k) {
            const std::string o = "O" + std::to_string(k), q = "Q" + std::to_string(k), x = std::to_string(20 * k);
            cranks.program += "point " + o + " sketch=(" + x + ",0)\ncoordinates " + o + " " + x + " 0\npoint " + q +
                              " sketch=(" + Number(20 * k - 0.5) + ",0)\ndistance " + o + " " + q + " 0.5\ndirection " +
                              o + q + " 0\n";
            cranks.measures.push_back({kArms[static_cast<std::size_t>(k - 1)].c_str(),
                                       [o, q](const Figure& f) { return f.P(q).x - f.P(o).x; }, 0.5, 20.0 * kCranks});
        }
        rows.push_back(std::move(cranks));
    }
    // A point on a conic of a figure thousands across, or thousandths: the conic's coefficients are
    // far from 1, and the conic was taken for another kind of conic.
    for (const char* conic : {"ellipse", "hyperbola"}) {
        const bool ellipse = std::string(conic) == "ellipse";
        auto focal = [ellipse](const Figure& f, const std::string& p) {
            const double d1 = f.Distance(p, "F"), d2 = f.Distance(p, "G");
            return ellipse ? d1 + d2 : std::fabs(d1 - d2);
        };
        rows.push_back({std::string("a point on an ") + conic + " thousands across",
                        "point U\nvalue s 2810\npoint Q\ndistance U Q s\n" + std::string(conic) +
                            " e F G P\npoint X\nincident X e\ncoordinates U -236 250\n",
                        {{"the focal distances of X less those of P",
                          [focal](const Figure& f) { return focal(f, "X") - focal(f, "P"); }, 0, 2810}}});
    }
    rows.push_back({"a point on a parabola thousandths across",
                    "point S8\npoint P\ndistance S8 P 3/2000\ncircle k1 S8\npoint W\nparabola p3 S8 P\npoint "
                    "P7\nincident P7 p3\ncoordinates S8 0.00213 3/1250\n",
                    {{"distance(P7,S8) less the distance of P7 from the directrix",
                      [](const Figure& f) {
                          // The directrix is square to the axis, as far beyond the vertex P as the focus S8 is.
                          const Point s = f.P("S8"), v = f.P("P"), x = f.P("P7");
                          const double d = f.Distance("S8", "P"), ux = (v.x - s.x) / d, uy = (v.y - s.y) / d;
                          const double beyond = (x.x - v.x) * ux + (x.y - v.y) * uy;
                          return f.Distance("P7", "S8") - std::fabs(d - beyond);
                      },
                      0, 3e-3}}});
    for (double size : {1e-3, 1.0, 1e3}) {
        const std::string s = " at size " + Number(size);
        rows.push_back(
            {"the circumcircle of a triangle" + s,
             "coordinates A 0 0\ncoordinates B " + Number(4 * size) + " 0\ncoordinates C " + Number(size) + " " +
                 Number(3 * size) + "\ncircumcircle c O A B C\n",
             {{"radius(c)", [](const Figure& f) { return f.Radius("c"); }, std::sqrt(5.0) * size, size},
              {"distance(O,C)", [](const Figure& f) { return f.Distance("O", "C"); }, std::sqrt(5.0) * size, size}}});
        // R stands at a given distance and direction from a fixed point: the figure holds it
        // there, where its turn or angle is slight, within the margin the search keeps for a
        // sense that the solve could undo. The location line over the free points beside it must
        // still be met.
        rows.push_back(
            {"a slight turn of a point the figure fixes, beside a convex polygon" + s,
             "coordinates V8 " + Number(-0.5 * size) + " " + Number(2.25 * size) + "\npoint R\ndistance V8 R " +
                 Number(2.02 * size) + "\ndirection V8R -pi/5\ncoordinates P9 " + Number(2.5 * size) + " 2/3*" +
                 Number(size) + "\nclockwise V8 P9 R\nconvex W6 V8 R P1\n",
             {{"V8 P9 R turn left", [](const Figure& f) { return f.Turn("V8", "P9", "R"); }, 1},
              {"W6 V8 R P1 convex",
               [](const Figure& f) {
                   return f.Convex({"W6", "V8", "R", "P1"});
               },
               1},
              {"distance(V8,R)", [](const Figure& f) { return f.Distance("V8", "R"); }, 2.02 * size, size}}});
        for (bool obtuse : {true, false}) {
            const double angle = (obtuse ? 23.0 : 22.0) / 45 * M_PI;
            rows.push_back({std::string(obtuse ? "an obtuse" : "an acute") +
                                " angle near a right angle at a point the figure fixes, beside a convex polygon" + s,
                            "coordinates V 0 0\ncoordinates A " + Number(2 * size) + " 0\npoint R\ndistance V R " +
                                Number(size) + "\ndirection VR -" + (obtuse ? "22" : "23") + "/45*pi\n" +
                                (obtuse ? "obtuse" : "acute") + " A V R\nconvex W V R P\n",
                            {{"angle(A,V,R)", [](const Figure& f) { return f.Angle("A", "V", "R"); }, angle},
                             {"W V R P convex",
                              [](const Figure& f) {
                                  return f.Convex({"W", "V", "R", "P"});
                              },
                              1}}});
        }
        rows.push_back({"circles crossing about two points a distance apart" + s,
                        "coordinates P 0 0\npoint T\ndistance P T " + Number(1.11 * size) +
                            "\ncircle k2 P\ncircle k3 T\ncircleoverlaps k2 k3\n",
                        {{"k2 crosses k3", [](const Figure& f) { return f.Cross("k2", "k3"); }, 1},
                         {"distance(P,T)", [](const Figure& f) { return f.Distance("P", "T"); }, 1.11 * size, size}}});
        // The centre of k6 lies inside k8 wherever the figure puts it (k6's radius is at most
        // U5P7, shorter than k8's) and k8's centre lies on k6: the circles cross all the same.
        rows.push_back({"circles crossing where each centre is held inside or on the other" + s,
                        "coordinates U5 " + Number(-1.9 * size) + " " + Number(size) + "\npoint P7\ndistance U5 P7 " +
                            Number(1.76 * size) +
                            "\npointonsegment U7 U5P7\ncyclicpolygon k6 U5 U7 S5 V8 Q8\ncyclicpolygon k8 V8 U1 S U2\n"
                            "radius k8 " +
                            Number(2 * size) + "\ncircleoverlaps k8 k6\n",
                        {{"k8 crosses k6", [](const Figure& f) { return f.Cross("k8", "k6"); }, 1},
                         {"radius(k8)", [](const Figure& f) { return f.Radius("k8"); }, 2 * size, size}}});
        // The line through F meets only the branch about F, P lies on the branch about E, and the
        // point is put on the hyperbola before the line is drawn: from a start on E's branch the
        // solve along the curve cannot reach the line.
        rows.push_back(
            {"a point on a hyperbola and a line drawn after it that meets the other branch only" + s,
             "coordinates F 0 0\ncoordinates E " + Number(2 * size) + " 0\ncoordinates P " + Number(1.42 * size) + " " +
                 Number(0.93 * size) + "\ncoordinates G " + Number(8 * size) + " " + Number(0.78 * size) +
                 "\nhyperbola h F E P\nline m\nincident m G\nincident m E\nline l\nincident l F\nperpendicular l "
                 "m\npoint Q\nincident h Q\nincident Q l\n",
             {{"the distance of Q from l", [](const Figure& f) { return f.DistanceToLine("Q", "l"); }, 0, size},
              {"how far Q is from the hyperbola",
               [](const Figure& f) {
                   return std::fabs(f.Distance("Q", "F") - f.Distance("Q", "E")) -
                          std::fabs(f.Distance("P", "F") - f.Distance("P", "E"));
               },
               0, size}}});
        // The plan holds the point's incidence on the conic and meets it numerically, the point
        // placed at its distance from the line; two distances do not place a point on a conic.
        for (const char* conic : {"ellipse h F E P", "parabola h F E", "hyperbola h F E P"}) {
            const std::string kind = std::string(conic).substr(0, std::string(conic).find(' '));
            const bool hyperbola = kind == "hyperbola";
            // x = 1.7 meets the hyperbola's branch about E; x = 0.7 and 1.3 meet the others.
            const double line = hyperbola ? 2 : 1;
            rows.push_back({"a point on " + std::string(kind == "ellipse" ? "an " : "a ") + kind +
                                " at a distance from a line" + s,
                            "coordinates F 0 0\ncoordinates E " + Number(2 * size) + " 0\ncoordinates P " +
                                Number(1.42 * size) + " " + Number(0.93 * size) + "\n" + conic +
                                "\nline l\ncoefficients l 1 0 " + Number(-line * size) +
                                "\npoint Q\nincident h Q\ndistance Q l " + Number(0.3 * size) + "\n",
                            {{"the distance of Q from l", [](const Figure& f) { return f.DistanceToLine("Q", "l"); },
                              0.3 * size, size},
                             {"how far Q is from the conic",
                              [kind, size](const Figure& f) {
                                  const double qf = f.Distance("Q", "F"), qe = f.Distance("Q", "E");
                                  const double pf = f.Distance("P", "F"), pe = f.Distance("P", "E");
                                  // The parabola's directrix is the line x = 4 across the axis from F to E.
                                  if (kind == "parabola") return qf - (4 * size - f.P("Q").x);
                                  if (kind == "ellipse") return qf + qe - pf - pe;
                                  return std::fabs(qf - qe) - std::fabs(pf - pe);
                              },
                              0, size}}});
        }
        rows.push_back(
            {"a point where two ellipses meet" + s,
             "coordinates F 0 0\ncoordinates E " + Number(2 * size) + " 0\ncoordinates P " + Number(1.42 * size) + " " +
                 Number(0.93 * size) + "\nellipse h F E P\ncoordinates G " + Number(size) + " " + Number(-size) +
                 "\ncoordinates H " + Number(size) + " " + Number(3 * size) + "\ncoordinates R " + Number(2.5 * size) +
                 " " + Number(size) + "\nellipse k G H R\npoint Q\nincident h Q\nincident k Q\n",
             {{"how far Q is from h",
               [](const Figure& f) {
                   return f.Distance("Q", "F") + f.Distance("Q", "E") - f.Distance("P", "F") - f.Distance("P", "E");
               },
               0, size},
              {"how far Q is from k",
               [](const Figure& f) {
                   return f.Distance("Q", "G") + f.Distance("Q", "H") - f.Distance("R", "G") - f.Distance("R", "H");
               },
               0, size}}});
        // A move of the fixed centre carried the corners with it and grew the circle threefold at
        // each step, to a millionfold: the fit then clamped the figure.
        rows.push_back(
            {"an angle at a corner of a polygon about a given centre, its arm's end placed by two betweens" + s,
             "coordinates W5 " + Number(3.47 * std::cos(-2.5) * size) + " " + Number(3.47 * std::sin(-2.5) * size) +
                 "\ncoordinates T7 " + Number(3 * size) + " " + Number(size) +
                 "\ncyclicpolygon k1 W5 Q9 D S6\nangle W5 Q9 S1 6*pi/11\nbetween S1 N W5\nbetween S1 T7 D\n",
             {{"angle(W5,Q9,S1)", [](const Figure& f) { return f.Angle("W5", "Q9", "S1"); }, 6 * M_PI / 11},
              {"S1 between N and W5", [](const Figure& f) { return f.Between("S1", "N", "W5"); }, 1},
              {"S1 between T7 and D", [](const Figure& f) { return f.Between("S1", "T7", "D"); }, 1},
              {"distance(W5,D) less distance(W5,Q9)",
               [](const Figure& f) { return f.Distance("W5", "D") - f.Distance("W5", "Q9"); }, 0, size},
              {"distance(W5,S6) less distance(W5,Q9)",
               [](const Figure& f) { return f.Distance("W5", "S6") - f.Distance("W5", "Q9"); }, 0, size},
              {"Q9 D S6 convex",
               [](const Figure& f) {
                   return f.Convex({"Q9", "D", "S6"});
               },
               1}}});
        // The graph y = x^2/3 - 1 on [-3, 3] at the size: how far P lies from it, along y, within
        // the range only.
        const std::string graph = "function X " + Number(size) + "*((x/" + Number(size) + ")^2/3-1) " +
                                  Number(-3 * size) + " " + Number(3 * size) + "\n";
        auto off_graph_of = [size](const std::string& point) {
            return [size, point](const Figure& f) {
                const double x = f.P(point).x / size, y = f.P(point).y / size;
                return std::fabs(x) <= 3 ? (y - (x * x / 3 - 1)) * size : NAN;
            };
        };
        const auto off_graph = off_graph_of("P");
        // Refused at every seed: an incidence on a graph that the plan cannot take could not be
        // held. Held, it is met within the graph's range, which the final check holds it to.
        const double k = 1.85 + 0.4 * (2.5 + 0.49 / 3 - 1) / 2;
        for (const bool incidence_first : {true, false}) {
            const std::string on = "point P\nincident P X\n", image = "reflection P R n\ncoordinates R " +
                                                                      Number(-0.3 * size) + " " +
                                                                      Number((0.49 / 3 - 2) * size) + "\n";
            rows.push_back({std::string("a point on a graph whose mirror image is given, ") +
                                (incidence_first ? "the incidence first" : "the incidence last") + s,
                            graph + "line n\ncoefficients n 1 1 " + Number((0.49 / 3 - 1 + 0.7 - 1) * -size) + "\n" +
                                (incidence_first ? on + image : "point P\n" + image + "incident P X\n"),
                            {{"x(P)", [](const Figure& f) { return f.P("P").x; }, 0.7 * size, size},
                             {"how far P is from the graph", off_graph, 0, size}}});
        }
        rows.push_back({"a point on a graph whose midpoint with a given point lies on a line" + s,
                        graph + "coordinates A " + Number(3 * size) + " " + Number(2.5 * size) +
                            "\nline n\ncoefficients n 1 0.4 " + Number(-k * size) +
                            "\npoint P\nmidpoint M P A\nincident M n\nincident P X\n",
                        {{"how far P is from the graph", off_graph, 0, size},
                         {"how far M is from n",
                          [k, size](const Figure& f) { return f.P("M").x + 0.4 * f.P("M").y - k * size; }, 0, size}}});
        // Refused at every fitted seed: the plan asked whether an equal length's vertex was a point
        // from the value the last run had left it, and a figure made afresh had none.
        const double reach = std::hypot(3 - 0.7, 2.5 - (0.49 / 3 - 1));
        rows.push_back({"a point on a graph at a length from a point equal to a given length, the incidence last" + s,
                        graph + "coordinates A " + Number(3 * size) + " " + Number(2.5 * size) + "\ncoordinates B " +
                            Number(-2 * size) + " " + Number(3 * size) + "\ncoordinates C " +
                            Number((reach - 2) * size) + " " + Number(3 * size) +
                            "\npoint P\ncongruent PA BC\nincident P X\n",
                        {{"distance(P,A)", [](const Figure& f) { return f.Distance("P", "A"); }, reach * size, size},
                         {"how far P is from the graph", off_graph, 0, size}}});
        // Where the line through a given point meets a hyperbola drawn first, the meeting the sketch
        // was nearer lay behind the point, and the other was not tried.
        const std::string hyperbola = "coordinates F " + Number(-2 * size) + " 0\ncoordinates G " + Number(2 * size) +
                                      " 0\ncoordinates E " + Number(size) + " 0\nhyperbola h F G E\ncoordinates A " +
                                      Number(3 * size) + " " + Number(2.5 * size) + "\npoint P\nincident P h\n";
        const double px = std::cosh(2.2), py = std::sqrt(3.0) * std::sinh(2.2);
        auto off_hyperbola = [](const Figure& f) {
            return std::fabs(f.Distance("P", "F") - f.Distance("P", "G")) - f.Distance("E", "F") + f.Distance("E", "G");
        };
        rows.push_back({"a point on a hyperbola in a given direction from a point" + s,
                        hyperbola + "direction AP " + Number(std::atan2(py - 2.5, px - 3)) + "\n",
                        {{"x(P)", [](const Figure& f) { return f.P("P").x; }, px * size, size},
                         {"y(P)", [](const Figure& f) { return f.P("P").y; }, py * size, size}}});
        const double turn = std::atan2(std::fabs((px - 3) * 0.5 - (py - 2.5) * -5), (px - 3) * -5 + (py - 2.5) * 0.5);
        rows.push_back({"a point on a hyperbola at a given angle at a point" + s,
                        hyperbola + "coordinates B " + Number(-2 * size) + " " + Number(3 * size) + "\nangle P A B " +
                            Number(turn) + "\n",
                        {{"angle(P,A,B)", [](const Figure& f) { return f.Angle("P", "A", "B"); }, turn},
                         {"how far P is from h", off_hyperbola, 0, size}}});
        // The vertex of an angle on a line or a curve, the ends of its sides given: the plan turns one
        // side about its end and meets it with the other, and the held incidence moves that turn, which
        // is no point's. The search ended where the sides make the angle's supplement, or where the
        // circle of the vertices only passes near the curve.
        auto vertex_angle = [](double ax, double ay, double vx, double vy, double bx, double by) {
            const double ux = ax - vx, uy = ay - vy, wx = bx - vx, wy = by - vy;
            return std::atan2(std::fabs(ux * wy - uy * wx), ux * wx + uy * wy);
        };
        rows.push_back({"the vertex of an angle on a line" + s,
                        "coordinates A 0 0\ncoordinates C " + Number(6 * size) + " 0\nline v\ncoefficients v 1 0 " +
                            Number(-3 * size) + "\npoint B\nincident B v\nangle A B C 2\n",
                        {{"angle(A,B,C)", [](const Figure& f) { return f.Angle("A", "B", "C"); }, 2},
                         {"x(B)", [](const Figure& f) { return f.P("B").x; }, 3 * size, size}}});
        const double hx = std::cosh(0.7), hy = std::sqrt(3.0) * std::sinh(0.7);
        const double at_hyperbola = vertex_angle(3, 2.5, hx, hy, -2, 3);
        rows.push_back({"the vertex of an angle on a hyperbola, the incidence first" + s,
                        hyperbola + "coordinates B " + Number(-2 * size) + " " + Number(3 * size) + "\nangle A P B " +
                            Number(at_hyperbola) + "\n",
                        {{"angle(A,P,B)", [](const Figure& f) { return f.Angle("A", "P", "B"); }, at_hyperbola},
                         {"how far P is from h", off_hyperbola, 0, size}}});
        const double at_graph = vertex_angle(3, 2.5, 0.7, 0.49 / 3 - 1, -2, 3);
        rows.push_back({"the vertex of an angle on a graph, the incidence first" + s,
                        graph + "coordinates A " + Number(3 * size) + " " + Number(2.5 * size) + "\ncoordinates B " +
                            Number(-2 * size) + " " + Number(3 * size) + "\npoint P\nincident P X\nangle A P B " +
                            Number(at_graph) + "\n",
                        {{"angle(A,P,B)", [](const Figure& f) { return f.Angle("A", "P", "B"); }, at_graph},
                         {"how far P is from the graph", off_graph, 0, size}}});
        // Curves traced by search (a polar curve, a locus): an incidence on one that the plan cannot
        // take was refused at every seed, also where the point was placed on the curve already.
        const std::string polar = "polarfunction X " + Number(size) + "*(2+cos(theta)/2)\n";
        auto off_polar = [size](const Figure& f) {
            const Point p = f.P("P");
            return std::hypot(p.x, p.y) - (2 + std::cos(std::atan2(p.y, p.x)) / 2) * size;
        };
        const double rho = 2 + std::cos(0.7) / 2, qx = rho * std::cos(0.7), qy = rho * std::sin(0.7);
        rows.push_back({"a point on a polar curve whose mirror image is given" + s,
                        polar + "line n\ncoefficients n 1 1 " + Number((1 - qx - qy) * size) +
                            "\npoint P\nincident P X\nreflection P R n\ncoordinates R " + Number((qx - 1) * size) +
                            " " + Number((qy - 1) * size) + "\n",
                        {{"x(P)", [](const Figure& f) { return f.P("P").x; }, qx * size, size},
                         {"how far P is from the curve", off_polar, 0, size}}});
        const std::string ends = "coordinates A " + Number(3 * size) + " " + Number(2.5 * size) + "\ncoordinates B " +
                                 Number(-2 * size) + " " + Number(3 * size) + "\npoint P\n";
        const double at_polar = vertex_angle(3, 2.5, qx, qy, -2, 3);
        rows.push_back({"the vertex of an angle on a polar curve, the incidence first" + s,
                        polar + ends + "incident P X\nangle A P B " + Number(at_polar) + "\n",
                        {{"angle(A,P,B)", [](const Figure& f) { return f.Angle("A", "P", "B"); }, at_polar},
                         {"how far P is from the curve", off_polar, 0, size}}});
        const double at_locus = vertex_angle(3, 2.5, 1 + std::cos(0.7), std::sin(0.7), -2, 3);
        rows.push_back(
            {"the vertex of an angle on a locus, the incidence last" + s,
             "coordinates O 0 0\ncircle K O\nradius K " + Number(2 * size) + "\nparametric Q K t\ncoordinates S " +
                 Number(2 * size) + " 0\nmidpoint W Q S\nlocus X W t 0 6.2831853\n" + ends + "angle A P B " +
                 Number(at_locus) + "\nincident P X\n",
             {{"angle(A,P,B)", [](const Figure& f) { return f.Angle("A", "P", "B"); }, at_locus},
              {"how far P is from the locus",
               [size](const Figure& f) { return std::hypot(f.P("P").x - size, f.P("P").y) - size; }, 0, size}}});
        // A parabola turned by a rotation is a conic of its own coefficients, which scale with the
        // figure: at size 1000 a line in a given slope was taken as running along its axis, and
        // the one meeting that leaves lay off the parabola.
        // How far a point is from the parabola x^2 = 4 size y turned about the origin, to first order.
        auto off_parabola_of = [size](const std::string& point, double turn) {
            return [size, point, turn_c = std::cos(turn), turn_s = std::sin(turn)](const Figure& f) {
                const double u = turn_c * f.P(point).x + turn_s * f.P(point).y;
                const double v = turn_c * f.P(point).y - turn_s * f.P(point).x;
                return (v - u * u / (4 * size)) / std::hypot(1.0, u / (2 * size));
            };
        };
        const double tx = std::cos(0.5) * 4.4 - std::sin(0.5) * 4.84, ty = std::sin(0.5) * 4.4 + std::cos(0.5) * 4.84;
        rows.push_back(
            {"a point on a turned parabola in a given slope from a point" + s,
             "coordinates O 0 0\ncoordinates F 0 " + Number(size) +
                 "\ncoordinates V 0 0\nparabola Y F V\nrotationtransform r O 0.5\ntransformcurve X r Y\n" + ends +
                 "incident P X\nslope PA " + Number((2.5 - ty) / (3 - tx)) + "\n",
             {{"slope(PA)", [](const Figure& f) { return (f.P("A").y - f.P("P").y) / (f.P("A").x - f.P("P").x); },
               (2.5 - ty) / (3 - tx)},
              {"how far P is from the parabola", off_parabola_of("P", 0.5), 0, size}}});
        // A circle through two given points keeps its radius from run to run: the held incidence of
        // its centre on a hyperbola had no number to move.
        rows.push_back({"a circle through two points with its centre on a hyperbola" + s,
                        "coordinates F " + Number(-2 * size) + " 0\ncoordinates G " + Number(2 * size) +
                            " 0\ncoordinates E " + Number(size) + " 0\nhyperbola h F G E\ncoordinates A " +
                            Number(3 * size) + " " + Number(2.5 * size) + "\ncoordinates B " + Number(-2 * size) + " " +
                            Number(-3 * size) + "\ncircle k O\nincident A k\nincident B k\npoint O\nincident O h\n",
                        {{"how far O is from h",
                          [](const Figure& f) {
                              return std::fabs(f.Distance("O", "F") - f.Distance("O", "G")) - f.Distance("E", "F") +
                                     f.Distance("E", "G");
                          },
                          0, size},
                         {"distance(O,A)-distance(O,B)",
                          [](const Figure& f) { return f.Distance("O", "A") - f.Distance("O", "B"); }, 0, size}}});
        // A circle of given radius through a given point keeps its centre's direction from the point:
        // the held incidence of the centre had no number to move.
        rows.push_back({"a circle of given radius through a point with its centre on a line, the incidence last" + s,
                        "line X\ncoefficients X 0 1 " + Number(-size) + "\ncoordinates A 0 " + Number(2.2 * size) +
                            "\ncircle k O\npoint O\nincident A k\nradius k " + Number(1.3 * size) + "\nincident O X\n",
                        {{"y(O)", [](const Figure& f) { return f.P("O").y; }, size, size},
                         {"distance(O,A)", [](const Figure& f) { return f.Distance("O", "A"); }, 1.3 * size, size}}});
        // A circle through a point touching a line, its radius free: from a sketch whose radius is too
        // small the loci touch, where the place tells no branch, and the search went on along the
        // branch read before, which leaves the line; the large figure was refused at every seed.
        {
            const double a = 0.3623577544766736, b = -0.9320390859672263, c = -0.5851921645997321;
            rows.push_back(
                {"a circle through a point touching a line with its centre on a line, the incidence last" + s,
                 "line X\ncoefficients X 1 -2 " + Number(size) + "\ncoordinates B " +
                     Number(1.5338411723362287 * size) + " " + Number(2.6694167758297363 * size) +
                     "\nline m\ncoefficients m " + Number(a) + " " + Number(b) + " " + Number(c * size) +
                     "\ncircle k Q\npoint Q\nincident B k\ntangent k m\nincident Q X\n",
                 {{"how far Q is from X",
                   [size](const Figure& f) { return (f.P("Q").x - 2 * f.P("Q").y + size) / std::sqrt(5.0); }, 0, size},
                  {"distance(Q,B) less radius(k)", [](const Figure& f) { return f.Distance("Q", "B") - f.Radius("k"); },
                   0, size},
                  {"how far Q is from m less radius(k)",
                   [=](const Figure& f) {
                       return std::fabs(a * f.P("Q").x + b * f.P("Q").y + c * size) - f.Radius("k");
                   },
                   0, size}}});
        }
        // A circle through a point inside a given circle, touching it: its centre lies within that
        // circle, which the sketch's centre on the parabola seldom did, and no search from the
        // sketch, nor one from a place the figure's size away, came near it.
        {
            const double ax = 4.4 + 1.3 * std::cos(0.4), ay = 4.84 + 1.3 * std::sin(0.4);
            const double wx = 4.4 + 1.1 * std::cos(1.1), wy = 4.84 + 1.1 * std::sin(1.1);
            rows.push_back(
                {"a circle through a point touching a circle from inside with its centre on a parabola" + s,
                 "coordinates F 0 " + Number(size) + "\ncoordinates V 0 0\nparabola X F V\ncoordinates A " +
                     Number(ax * size) + " " + Number(ay * size) + "\ncoordinates W " + Number(wx * size) + " " +
                     Number(wy * size) + "\ncircle w W\nradius w " + Number(2.4 * size) +
                     "\ncircle k Q\npoint Q\nincident Q X\nincident A k\ntangent k w\n",
                 {{"how far Q is from the parabola", off_parabola_of("Q", 0), 0, size},
                  {"distance(Q,A) less radius(k)", [](const Figure& f) { return f.Distance("Q", "A") - f.Radius("k"); },
                   0, size},
                  {"distance(Q,W) and radius(k) less radius(w)",
                   [size](const Figure& f) { return f.Distance("Q", "W") + f.Radius("k") - 2.4 * size; }, 0, size}}});
        }
        // A circle touching a line and a circle, its radius free: the side of the line read from the
        // sketch gave no circle of any radius, and the step gave up without reading the other.
        {
            const double qx = std::sqrt(2.0) * std::cos(-1.3), qy = std::sin(-1.3);
            const double a = std::cos(-1.2), b = std::sin(-1.2), c = -(a * qx + b * qy + 1.3);
            const double ux = qx + 1.9 * std::cos(-2.5), uy = qy + 1.9 * std::sin(-2.5);
            rows.push_back(
                {"a circle touching a line and a circle with its centre on an ellipse, the incidence first" + s,
                 "coordinates F " + Number(-size) + " 0\ncoordinates G " + Number(size) + " 0\ncoordinates E 0 " +
                     Number(size) + "\nellipse X F G E\nline m\ncoefficients m " + Number(a) + " " + Number(b) + " " +
                     Number(c * size) + "\ncoordinates U " + Number(ux * size) + " " + Number(uy * size) +
                     "\ncircle u U\nradius u " + Number(0.6 * size) +
                     "\ncircle k Q\npoint Q\nincident Q X\ntangent k m\ntangent k u\n",
                 {{"how far Q is from X",
                   [](const Figure& f) {
                       return f.Distance("Q", "F") + f.Distance("Q", "G") - f.Distance("E", "F") - f.Distance("E", "G");
                   },
                   0, size},
                  {"distance(Q,m)-radius(k)",
                   [a, b, c, size](const Figure& f) {
                       return std::fabs(a * f.P("Q").x + b * f.P("Q").y + c * size) - f.Radius("k");
                   },
                   0, size},
                  // Either contact touches.
                  {"how far k is from touching u",
                   [](const Figure& f) {
                       const double d = f.Distance("Q", "U"), rk = f.Radius("k"), ru = f.Radius("u");
                       return std::min(std::fabs(d - rk - ru), std::fabs(d - std::fabs(rk - ru)));
                   },
                   0, size}}});
        }
        // A circle through a point inside a circle and touching it, its centre on an ellipse: the
        // step keeps the centre's direction from the point, which the held incidence could not move.
        {
            const double qx = std::sqrt(2.0) * std::cos(0.7), qy = std::sin(0.7);
            const double ax = qx + 1.3 * std::cos(0.4), ay = qy + 1.3 * std::sin(0.4);
            const double wx = qx + 1.1 * std::cos(1.1), wy = qy + 1.1 * std::sin(1.1);
            rows.push_back(
                {"a circle through a point touching a circle from inside with its centre on an ellipse, the "
                 "incidence last" +
                     s,
                 "coordinates F " + Number(-size) + " 0\ncoordinates G " + Number(size) + " 0\ncoordinates E 0 " +
                     Number(size) + "\nellipse X F G E\ncoordinates A " + Number(ax * size) + " " + Number(ay * size) +
                     "\ncoordinates W " + Number(wx * size) + " " + Number(wy * size) + "\ncircle w W\nradius w " +
                     Number(2.4 * size) + "\ncircle k Q\npoint Q\nincident A k\ntangent k w\nincident Q X\n",
                 {{"how far Q is from X",
                   [](const Figure& f) {
                       return f.Distance("Q", "F") + f.Distance("Q", "G") - f.Distance("E", "F") - f.Distance("E", "G");
                   },
                   0, size},
                  {"distance(Q,A)-radius(k)", [](const Figure& f) { return f.Distance("Q", "A") - f.Radius("k"); }, 0,
                   size},
                  {"distance(Q,W)-|radius(w)-radius(k)|",
                   [](const Figure& f) { return f.Distance("Q", "W") - std::fabs(f.Radius("w") - f.Radius("k")); }, 0,
                   size}}});
        }
        // How far Q's circle k is from touching a line a x + b y + c size = 0, and a circle about W.
        auto off_line = [size](double a, double b, double c) {
            return
                [=](const Figure& f) { return std::fabs(a * f.P("Q").x + b * f.P("Q").y + c * size) - f.Radius("k"); };
        };
        // Either contact touches.
        auto off_circle = [](const std::string& centre, const std::string& circle) {
            return [=](const Figure& f) {
                const double d = f.Distance("Q", centre), rk = f.Radius("k"), r = f.Radius(circle);
                return std::min(std::fabs(d - rk - r), std::fabs(d - std::fabs(rk - r)));
            };
        };
        auto line_text = [size](const std::string& name, double a, double b, double c) {
            return "line " + name + "\ncoefficients " + name + " " + Number(a) + " " + Number(b) + " " +
                   Number(c * size) + "\n";
        };
        // A circle touching two lines, its centre on a function graph: the figure gave no point, length
        // or radius, and its sketch was laid out at unit size, a thousand times the figure. The circle
        // sweep covers the other sizes; these rows run where each failed, to keep the test short.
        if (size == 1e-3) {
            const double t = 2.2, qx = t, qy = t * t / 3 - 1;
            const double a = std::cos(-1.2), b = std::sin(-1.2), c = -(a * qx + b * qy + 1.3);
            const double a2 = std::cos(2.0), b2 = std::sin(2.0), c2 = -(a2 * qx + b2 * qy + 1.3);
            rows.push_back({"a circle touching two lines with its centre on a function graph" + s,
                            "function X " + Number(size) + "*((x/" + Number(size) + ")^2/3-1) " + Number(-3 * size) +
                                " " + Number(3 * size) + "\n" + line_text("m", a, b, c) + line_text("n", a2, b2, c2) +
                                "circle k Q\npoint Q\nincident Q X\ntangent k m\ntangent k n\n",
                            {{"how far Q is from X",
                              [size](const Figure& f) {
                                  const double x = f.P("Q").x / size;
                                  return f.P("Q").y - size * (x * x / 3 - 1);
                              },
                              0, size},
                             {"distance(Q,m)-radius(k)", off_line(a, b, c), 0, size},
                             {"distance(Q,n)-radius(k)", off_line(a2, b2, c2), 0, size}}});
        }
        // Circles touching at size 1000: the gap between two circles, one inside the other, was read
        // to an absolute 1e-12, so a circle touching from inside was read as crossing.
        if (size == 1e3) {
            const double t = -1.3, qx = 3 * std::cos(t) + 0.2, qy = 3 * std::sin(t) - 0.1;
            const double ux = qx + 1.9 * std::cos(-2.5), uy = qy + 1.9 * std::sin(-2.5);
            const double wx = qx + 1.1 * std::cos(1.1), wy = qy + 1.1 * std::sin(1.1);
            rows.push_back(
                {"a circle touching one circle from outside and one from inside with its centre on a dilated circle" +
                     s,
                 "coordinates O 0 0\ncoordinates D " + Number(0.2 / 1.5 * size) + " " + Number(-0.1 / 1.5 * size) +
                     "\ncircle Y D\nradius Y " + Number(2 * size) +
                     "\ndilationtransform d O 1.5\ntransformcurve X d Y\ncoordinates U " + Number(ux * size) + " " +
                     Number(uy * size) + "\ncircle u U\nradius u " + Number(0.6 * size) + "\ncoordinates W " +
                     Number(wx * size) + " " + Number(wy * size) + "\ncircle w W\nradius w " + Number(2.4 * size) +
                     "\ncircle k Q\npoint Q\nincident Q X\ntangent k u\ntangent k w\n",
                 {{"how far Q is from X",
                   [size](const Figure& f) {
                       return std::hypot(f.P("Q").x - 0.2 * size, f.P("Q").y + 0.1 * size) - 3 * size;
                   },
                   0, size},
                  {"how far k is from touching u", off_circle("U", "u"), 0, size},
                  {"how far k is from touching w", off_circle("W", "w"), 0, size}}});
        }
        // A circle of free radius touching two lines that are all but parallel, or a line and a circle,
        // its centre on a turned ellipse: the radius that meets the ellipse lies far from the sketch's,
        // on a side of a line the sketch's circle did not take, and a graph built again before its steps
        // ran had no ellipse to measure the held incidence on.
        if (size == 1e3) {
            const double turn = 0.5, t = 2.2, ex = std::sqrt(2.0) * std::cos(t) + 0.5, ey = std::sin(t);
            const double qx = std::cos(turn) * ex - std::sin(turn) * ey, qy = std::sin(turn) * ex + std::cos(turn) * ey;
            const double a = std::cos(-1.2), b = std::sin(-1.2), c = -(a * qx + b * qy + 1.3);
            const double a2 = std::cos(2.0), b2 = std::sin(2.0), c2 = -(a2 * qx + b2 * qy + 1.3);
            const double ux = qx + 1.9 * std::cos(-2.5), uy = qy + 1.9 * std::sin(-2.5);
            const std::string ellipse = "coordinates O 0 0\ncoordinates F1 " + Number(-0.5 * size) +
                                        " 0\ncoordinates F2 " + Number(1.5 * size) + " 0\ncoordinates E " +
                                        Number(0.5 * size) + " " + Number(size) +
                                        "\nellipse Y F1 F2 E\nrotationtransform r O 0.5\ntransformcurve X r Y\n";
            // The images of the foci are named by the transform.
            auto off_ellipse = [size](const Figure& f) {
                return f.Distance("Q", "F10") + f.Distance("Q", "F20") - 2 * std::sqrt(2.0) * size;
            };
            rows.push_back({"a circle touching two lines all but parallel with its centre on a turned ellipse" + s,
                            ellipse + line_text("m", a, b, c) + line_text("n", a2, b2, c2) +
                                "circle k Q\npoint Q\nincident Q X\ntangent k m\ntangent k n\n",
                            {{"how far Q is from X", off_ellipse, 0, size},
                             {"distance(Q,m)-radius(k)", off_line(a, b, c), 0, size},
                             {"distance(Q,n)-radius(k)", off_line(a2, b2, c2), 0, size}}});
            rows.push_back({"a circle touching a line and a circle with its centre on a turned ellipse" + s,
                            ellipse + line_text("m", a, b, c) + "coordinates U " + Number(ux * size) + " " +
                                Number(uy * size) + "\ncircle u U\nradius u " + Number(0.6 * size) +
                                "\ncircle k Q\npoint Q\nincident Q X\ntangent k m\ntangent k u\n",
                            {{"how far Q is from X", off_ellipse, 0, size},
                             {"distance(Q,m)-radius(k)", off_line(a, b, c), 0, size},
                             {"how far k is from touching u", off_circle("U", "u"), 0, size}}});
        }
        // A circle touching a circle from inside, its centre on a curve, the incidence first: the search
        // of the centre's direction from the circle's centre, or of the centre's place on the curve,
        // ended where the locus only comes near the curve, and was not made again from elsewhere.
        {
            // Either contact touches.
            auto touching = [](const Figure& f) {
                const double d = f.Distance("Q", "W"), rk = f.Radius("k"), rw = f.Radius("w");
                return std::min(std::fabs(d - rk - rw), std::fabs(d - std::fabs(rk - rw)));
            };
            const double gx = 2.2, gy = gx * gx / 3 - 1;
            rows.push_back(
                {"a circle of given radius touching a circle from inside with its centre on a graph, the incidence "
                 "first" +
                     s,
                 graph + "coordinates W " + Number((gx + 1.1 * std::cos(1.1)) * size) + " " +
                     Number((gy + 1.1 * std::sin(1.1)) * size) + "\ncircle w W\nradius w " + Number(2.4 * size) +
                     "\ncircle k Q\npoint Q\nincident Q X\ntangent k w\nradius k " + Number(1.3 * size) + "\n",
                 {{"how far Q is from the graph", off_graph_of("Q"), 0, size},
                  {"radius(k)", [](const Figure& f) { return f.Radius("k"); }, 1.3 * size, size},
                  {"how far k is from touching w", touching, 0, size}}});
            const double hx = std::cosh(2.2), hy = std::sqrt(3.0) * std::sinh(2.2);
            rows.push_back(
                {"a circle through a point touching a circle from inside with its centre on a hyperbola, the "
                 "incidence first" +
                     s,
                 hyperbola.substr(0, hyperbola.find("coordinates A")) + "coordinates A " +
                     Number((hx + 1.3 * std::cos(0.4)) * size) + " " + Number((hy + 1.3 * std::sin(0.4)) * size) +
                     "\ncoordinates W " + Number((hx + 1.1 * std::cos(1.1)) * size) + " " +
                     Number((hy + 1.1 * std::sin(1.1)) * size) + "\ncircle w W\nradius w " + Number(2.4 * size) +
                     "\ncircle k Q\npoint Q\nincident Q h\nincident A k\ntangent k w\n",
                 {{"how far Q is from h",
                   [](const Figure& f) {
                       return std::fabs(f.Distance("Q", "F") - f.Distance("Q", "G")) - f.Distance("E", "F") +
                              f.Distance("E", "G");
                   },
                   0, size},
                  {"distance(Q,A)-radius(k)", [](const Figure& f) { return f.Distance("Q", "A") - f.Radius("k"); }, 0,
                   size},
                  {"how far k is from touching w", touching, 0, size}}});
        }
        // A circle touching two lines, its centre on a graph: the sketch was laid out far larger than
        // the figure, and the radii the search was made again from were all many times the figure's.
        {
            const double qx = -1.3, qy = qx * qx / 3 - 1;
            const double ma = std::cos(-1.2), mb = std::sin(-1.2), mc = -(ma * qx + mb * qy + 1.3);
            const double na = std::cos(2.0), nb = std::sin(2.0), nc = -(na * qx + nb * qy + 1.3);
            rows.push_back({"a circle touching two lines with its centre on a graph, the incidence last" + s,
                            graph + "line m\ncoefficients m " + Number(ma) + " " + Number(mb) + " " +
                                Number(mc * size) + "\nline n\ncoefficients n " + Number(na) + " " + Number(nb) + " " +
                                Number(nc * size) + "\ncircle k Q\npoint Q\ntangent k m\ntangent k n\nincident Q X\n",
                            {{"how far Q is from the graph", off_graph_of("Q"), 0, size},
                             {"distance(Q,m)-radius(k)",
                              [ma, mb, mc, size](const Figure& f) {
                                  return std::fabs(ma * f.P("Q").x + mb * f.P("Q").y + mc * size) - f.Radius("k");
                              },
                              0, size},
                             {"distance(Q,n)-radius(k)",
                              [na, nb, nc, size](const Figure& f) {
                                  return std::fabs(na * f.P("Q").x + nb * f.P("Q").y + nc * size) - f.Radius("k");
                              },
                              0, size}}});
        }
        // A circle through a point and touching a line, its centre on a graph: the centre's search
        // stepped to a radius too small for the loci to meet, where the step keeps none, and stopped.
        rows.push_back(
            {"a circle through a point touching a line with its centre on a graph" + s,
             graph + "coordinates A " + Number(3 * size) + " " + Number(2.5 * size) + "\nline l\ncoefficients l 0 1 " +
                 Number(3 * size) + "\ncircle k O\nincident A k\ntangent k l\npoint O\nincident O X\n",
             {{"how far O is from the graph", off_graph_of("O"), 0, size},
              {"distance(O,A)-distance(O,l)",
               [size](const Figure& f) { return f.Distance("O", "A") - (f.P("O").y + 3 * size); }, 0, size}}});
        rows.push_back({"circles touching from outside" + s,
                        "coordinates O 0 0\ncircle c O\nradius c " + Number(size) + "\ncircle d Q\nradius d " +
                            Number(2 * size) + "\ncircleoutside c d\ntangent c d\n",
                        {{"distance(O,Q)", [](const Figure& f) { return f.Distance("O", "Q"); }, 3 * size, size}}});
        // A distance from a circle is the gap to its circumference, outside it or within it.
        auto gap = [](const Figure& f, const std::string& a, const std::string& b) {
            const double d = f.Distance(f.circles.at(a).first, f.circles.at(b).first), ra = f.Radius(a),
                         rb = f.Radius(b);
            return d > ra + rb ? d - ra - rb : std::fabs(ra - rb) - d;
        };
        rows.push_back(
            {"a circle about a point near the centre of a circle, at a distance from it" + s,
             "coordinates O 0 0\ncircle k2 O\nradius k2 " + Number(2 * size) + "\ncoordinates C " + Number(size / 2) +
                 " 0\ncircle k4 C\ndistance k4 k2 " + Number(size / 2) + "\n",
             {{"the gap of k4 and k2", [gap](const Figure& f) { return gap(f, "k4", "k2"); }, size / 2, size}}});
        rows.push_back(
            {"a circle touching a circle, about a point at a distance from that circle" + s,
             "coordinates P 0 0\ncircle k1 P\nradius k1 " + Number(2 * size) + "\npoint Q\ndistance k1 Q " +
                 Number(1.5 * size) + "\ncircle k4 Q\ntangent k4 k1\n",
             {{"the gap of Q and k1", [](const Figure& f) { return std::fabs(f.Distance("P", "Q") - f.Radius("k1")); },
               1.5 * size, size},
              {"how far k4 is from touching k1",
               [](const Figure& f) {
                   const double d = f.Distance("P", "Q"), r4 = f.Radius("k4"), r1 = f.Radius("k1");
                   return std::fmin(std::fabs(d - r4 - r1), std::fabs(std::fabs(r4 - r1) - d));
               },
               0, size}}});
        rows.push_back({"a point on a line at a distance from a circle it is sketched inside" + s,
                        "coordinates P 0 0\ncircle k1 P\nradius k1 " + Number(2 * size) +
                            "\nline l\ncoefficients l 0 1 " + Number(-4 * size) + "\ncoordinates O " + Number(size) +
                            " " + Number(size / 2) + "\ncircle k2 O\npoint Q\nincident Q l\ndistance Q k1 " +
                            Number(3 * size) + "\ncircle k3 Q\n",
                        {{"distance(P,Q)", [](const Figure& f) { return f.Distance("P", "Q"); }, 5 * size, size},
                         {"y(Q)", [](const Figure& f) { return f.P("Q").y; }, 4 * size, size}}});
        rows.push_back(
            {"a circle at a distance from two points and a circle" + s,
             "coordinates P 0 0\ncircle k1 P\nradius k1 " + Number(2 * size) + "\ncoordinates A " + Number(5 * size) +
                 " 0\ncoordinates B 0 " + Number(5 * size) + "\npoint Z\ncircle k Z\ndistance k A " + Number(size / 2) +
                 "\ndistance k B " + Number(size / 2) + "\ndistance k k1 " + Number(size / 2) + "\n",
             {{"the gap of A and k", [](const Figure& f) { return std::fabs(f.Distance("A", "Z") - f.Radius("k")); },
               size / 2, size},
              {"the gap of B and k", [](const Figure& f) { return std::fabs(f.Distance("B", "Z") - f.Radius("k")); },
               size / 2, size},
              {"the gap of k and k1", [gap](const Figure& f) { return gap(f, "k", "k1"); }, size / 2, size}}});
        // A point where a circle (a distance from a point, or a drawn circle) meets a conic or a
        // function graph, and where a graph meets a line.
        rows.push_back({"a point on an ellipse at a distance from a focus" + s,
                        "ellipse e F G P\ncoordinates F " + Number(-size) + " 0\ncoordinates G " + Number(size) +
                            " 0\ncoordinates P 0 " + Number(size) + "\npoint Y\nincident Y e\ndistance F Y " +
                            Number(size) + "\n",
                        {{"distance(F,Y)", [](const Figure& f) { return f.Distance("F", "Y"); }, size, size},
                         {"distance(F,Y)+distance(G,Y)",
                          [](const Figure& f) { return f.Distance("F", "Y") + f.Distance("G", "Y"); },
                          2 * std::sqrt(2.0) * size, size}}});
        rows.push_back({"a hyperbola meeting a circle" + s,
                        "hyperbola h F G P\ncoordinates F " + Number(-2 * size) + " 0\ncoordinates G " +
                            Number(2 * size) + " 0\ncoordinates P " + Number(size) +
                            " 0\ncoordinates O 0 0\ncircle c O\nradius c " + Number(2 * size) +
                            "\nintersection Y h c\n",
                        {{"distance(O,Y)", [](const Figure& f) { return f.Distance("O", "Y"); }, 2 * size, size},
                         {"|distance(F,Y)-distance(G,Y)|",
                          [](const Figure& f) { return std::fabs(f.Distance("F", "Y") - f.Distance("G", "Y")); },
                          2 * size, size}}});
        rows.push_back({"a point on a parabola at a distance from a point" + s,
                        "parabola p F V\ncoordinates F 0 " + Number(size) + "\ncoordinates V 0 0\ncoordinates A " +
                            Number(size) + " " + Number(size) + "\npoint Y\nincident Y p\ndistance A Y " +
                            Number(2 * size) + "\n",
                        {{"distance(A,Y)", [](const Figure& f) { return f.Distance("A", "Y"); }, 2 * size, size},
                         {"distance(F,Y) less the height of Y over the directrix",
                          [size](const Figure& f) { return f.Distance("F", "Y") - (f.P("Y").y + size); }, 0, size}}});
        rows.push_back(
            {"a point on a function graph at a distance from a point" + s,
             "function f x^2/" + Number(4 * size) + "-" + Number(size) + " " + Number(-3 * size) + " " +
                 Number(3 * size) + "\ncoordinates A " + Number(size) + " " + Number(size) +
                 "\npoint Y\nincident Y f\ndistance A Y " + Number(2 * size) + "\n",
             {{"distance(A,Y)", [](const Figure& f) { return f.Distance("A", "Y"); }, 2 * size, size},
              {"y(Y)-f(x(Y))",
               [size](const Figure& f) { return f.P("Y").y - (f.P("Y").x * f.P("Y").x / (4 * size) - size); }, 0,
               size}}});
        rows.push_back(
            {"a function graph meeting a line" + s,
             "line l\ncoefficients l 1 0 " + Number(-size) + "\nfunction f " + Number(2 * size) + "*sin(x*" +
                 Number(3 / size) + ")+x^2/" + Number(10 * size) + " " + Number(-2 * size) + " " + Number(5 * size) +
                 "\nintersection X f l\n",
             {{"x(X)", [](const Figure& f) { return f.P("X").x; }, size, size},
              {"y(X)", [](const Figure& f) { return f.P("X").y; }, (2 * std::sin(3.0) + 0.1) * size, size}}});
        // Sketched at unit size, the large figure's loci met only at some seeds.
        if (size != 1e3) continue;
        auto length = [size](double v) { return Number(v * size); };
        rows.push_back(
            {"two circles' other meeting, a bisector and a tangent circle" + s,
             "point U3\nvalue s1 " + length(4) + "\npoint I\nvalue s2 " + length(1.75) +
                 "\npoint S5\ndistance I S5 s2\ndirection IS5 -9*pi/10\ncircle k3 I U3\ncircle k4 S5 U3\n"
                 "intersection X k3 k4 other=U3\npointonsegment T6 S5I\ndistance S5 T6 " +
                 length(0.5) +
                 "\nanglebisector b5 U3 T6 X\npoint W4\nline l6\nincident l6 X\ndirection l6 -13/6\ncircle k7 "
                 "S5\ntangent k7 k3\npoint R\nangle U3 T6 R 11/4\ndistance T6 R " +
                 length(1) + "\ncircle k8 X\nradius k8 " + length(1.35) +
                 "\npoint T1\nangle T1 X S5 1.097473725778338\nangle X S5 T1 pi/3\ncoordinates U3 " + length(0.657527) +
                 "*cos(1) " + length(0.657527) +
                 "*sin(1)\ncoordinates I s1*cos(2*pi/9) "
                 "s1*sin(2*pi/9)\ncoordinates W4 " +
                 length(-2.37) + " " + length(2.5) + "\n",
             {{"distance(I,S5)", [](const Figure& f) { return f.Distance("I", "S5"); }, 1.75 * size, size},
              {"distance(T6,R)", [](const Figure& f) { return f.Distance("T6", "R"); }, size, size},
              {"distance(U3,I) less distance(X,I)",
               [](const Figure& f) { return f.Distance("U3", "I") - f.Distance("X", "I"); }, 0, size}}});
    }
    // Points on a circle through the two meetings of a line and a conic or a graph: the first
    // solve may bring the second meeting onto the first, the circle then without a radius; the
    // points on it start again from where they were put, not from its centre. The fit keeps them
    // a quarter apart; the first placement, which nooptimize keeps, only keeps points apart by a
    // hundred-thousandth of the unit, and puts points on the circle anywhere.
    auto apart = [](const char* what, const char* a, const char* b) {
        return Measure{what,
                       [a, b](const Figure& f) {
                           const double least = f.fitted ? 0.25 : 1e-5;
                           return std::fmin(f.Distance(a, b), least) / least;
                       },
                       1};
    };
    rows.push_back({"points on a circle about one meeting of a graph and a line through the other, in a polygon",
                    "function c x^2-1\nline l\ncoefficients l -0.5 1 -0.5\nintersection S c l\n"
                    "intersection T l c other=S\ncircle k S T\npoint V\npoint U\nincident V k\nincident U k\n"
                    "polygon T V U\n",
                    {apart("distance(T,V) over the least kept, if under it", "T", "V"),
                     apart("distance(T,U) over the least kept, if under it", "T", "U"),
                     apart("distance(V,U) over the least kept, if under it", "V", "U"),
                     {"x(S) + x(T)", [](const Figure& f) { return f.P("S").x + f.P("T").x; }, 0.5}}});
    rows.push_back({"points on a circle about one meeting of a parabola and a line through the other",
                    "coordinates F 0 1\ncoordinates W 0 0\nparabola c F W\ncoordinates A -1 1.2\n"
                    "coordinates B 1 0.8\nline l\nincident A l\nincident B l\nintersection S c l\n"
                    "intersection T l c other=S\ncircle k T S\npoint V\npoint U\nincident V k\nincident U k\n",
                    {apart("distance(S,V) over the least kept, if under it", "S", "V"),
                     apart("distance(S,U) over the least kept, if under it", "S", "U"),
                     apart("distance(V,U) over the least kept, if under it", "V", "U"),
                     {"x(S) + x(T)", [](const Figure& f) { return f.P("S").x + f.P("T").x; }, -0.8}}});
    rows.push_back({"a polygon inscribed in a circle about one meeting of an ellipse and a line through the other",
                    "coordinates F 1 0\ncoordinates G 3 0\ncoordinates P 2 1.5\nellipse e F G P\nline l6\n"
                    "coefficients l6 -0.736742 0.676174 1.473484\nintersection S8 e l6\n"
                    "intersection T9 l6 e other=S8\ncyclicpolygon k9 S8 T9 V6 U4\n",
                    {apart("distance(T9,V6) over the least kept, if under it", "T9", "V6"),
                     apart("distance(T9,U4) over the least kept, if under it", "T9", "U4"),
                     apart("distance(V6,U4) over the least kept, if under it", "V6", "U4")}});
    for (double size : {1e-3, 1.0, 1e3}) {
        const std::string s = " at size " + Number(size);
        // A line its coefficients fix, read after free points and before the first fixed one:
        // the figure built before it is not carried along to it, so that the free points keep
        // the places the search gave them about the point given after it.
        const std::string line = "line l\ncoefficients l 1 1 " + Number(-7 * size) + "\n";
        auto at = [&](double x, double y) { return Number(x * size) + " " + Number(y * size); };
        // A line through a free point meets a hyperbola where a line held on it does: of the two
        // places that meet it, only the near one gives an ellipse that comes within a quarter of
        // its focus.
        rows.push_back(
            {"a point at a quarter from a focus of an ellipse through a point between a hyperbola's meeting "
             "with a line held on it" +
                 s,
             "value s1 " + Number(17.0 / 8 * size) + "\npoint Q6\npoint V1\nsegment Q6 V1\ndistance Q6V1 " +
                 Number(2.83 * size) + "\nslope V1Q6 1\npoint S2\nsegment V1 S2\ndistance S2V1 " + Number(2 * size) +
                 "\ndirection V1S2 -11/7\nline l2\nincident Q6 l2\ndirection l2 -4*pi/9\nmedian E S2 Q6 V1\nline l3\n"
                 "incident l3 Q6\nangle l3 l2 19/8\nhyperbola h4 E V1 S2\npoint S7\nincident S7 h4\nincident S7 l2\n"
                 "pointonsegment C S2S7\ndistance S2 C " +
                 Number(1.75 * size) + "\nellipse e5 E Q6 C\npoint G\nincident e5 G\ndistance Q6 G " +
                 Number(0.25 * size) + "\nrotationtransform r6 C 6*pi/11\ntransformimage W1 r6 V1\ncoordinates Q6 s1 " +
                 Number(-std::sqrt(5.0) / 4 * size) + "\n",
             {{"distance(Q6,G)", [](const Figure& f) { return f.Distance("Q6", "G"); }, 0.25 * size, size},
              {"G's sum of distances to the foci less C's",
               [](const Figure& f) {
                   return f.Distance("G", "E") + f.Distance("G", "Q6") - f.Distance("C", "E") - f.Distance("C", "Q6");
               },
               0, size}}});
        rows.push_back({"a point given inside a triangle of free corners, beside a line its coefficients fix" + s,
                        "point A\npoint B\npoint C\ndistance A B " + Number(2 * size) + "\n" + line +
                            "point P\ninsidetriangle P A B C\ncoordinates A " + at(-1, 1) + "\ncoordinates P " +
                            at(3, 2) + "\n",
                        {{"P inside ABC", [](const Figure& f) { return f.Inside("P", "A", "B", "C"); }, 1}}});
        // So for a line or a circle an equation fixes: the first place given moves only what it
        // is given to.
        for (const std::string& fixed :
             {"line m\nequation m \"x+y=" + Number(7 * size) + "\"\n",
              "circle k O\nequation k \"(x-" + Number(7 * size) + ")^2+y^2=(" + Number(size) + ")^2\"\n"})
            rows.push_back({"a point given inside a triangle of free corners, beside " +
                                std::string(fixed[0] == 'l' ? "a line" : "a circle") + " its equation fixes" + s,
                            "point A\npoint B\npoint C\ndistance A B " + Number(2 * size) + "\n" + fixed +
                                "point P\ninsidetriangle P A B C\ncoordinates A " + at(-1, 1) + "\ncoordinates P " +
                                at(3, 2) + "\n",
                            {{"P inside ABC", [](const Figure& f) { return f.Inside("P", "A", "B", "C"); }, 1}}});
        rows.push_back({"a point given outside a hyperbola of free focus, beside a line its coefficients fix" + s,
                        "point A\npoint B\ndistance A B " + Number(3 * size) + "\nhyperbola c A B C\n" + line +
                            "outside P c\ncoordinates A " + at(-1, 1) + "\ncoordinates P " + at(4, -3) + "\n",
                        {{"P outside c",
                          [](const Figure& f) {
                              return std::fabs(f.Distance("P", "A") - f.Distance("P", "B")) >
                                             std::fabs(f.Distance("C", "A") - f.Distance("C", "B"))
                                         ? 1.0
                                         : 0.0;
                          },
                          1}}});
        // So beside a line its equation fixes, for a conic of either kind and for the image of
        // one: the first place given moves only the part it is given in, through the foci and the
        // transformation.
        const std::string equation = "line l\nequation l \"x+y=" + Number(7 * size) + "\"\n";
        struct Conic {
            std::string what, program, on;
            int sign;   // +1 an ellipse (a sum of distances), -1 a hyperbola (a difference)
            bool moved; // the image of the conic under the translation by B - A
        };
        for (const Conic& conic : {Conic{"a hyperbola", "hyperbola c A B C\n", "c", -1, false},
                                   Conic{"an ellipse", "ellipse c A B C\n", "c", 1, false},
                                   Conic{"the image of a hyperbola",
                                         "hyperbola c A B C\nvector v A B\ntranslationtransform t v\n"
                                         "transformimage d t c\n",
                                         "d", -1, true}})
            rows.push_back(
                {"a point given outside " + conic.what + " of free focus, beside a line its equation fixes" + s,
                 "point A\npoint B\ndistance A B " + Number(3 * size) + "\n" + conic.program + equation + "outside P " +
                     conic.on + "\ncoordinates A " + at(-1, 1) + "\ncoordinates P " + at(4, -3) + "\n",
                 {{"P outside the conic",
                   [conic](const Figure& f) {
                       // P is judged against the conic's own foci: taken back by the translation.
                       const Point a = f.P("A"), b = f.P("B"), c = f.P("C");
                       Point p = f.P("P");
                       if (conic.moved) p = {p.x - (b.x - a.x), p.y - (b.y - a.y)};
                       auto measure = [&](Point q) {
                           return std::hypot(q.x - a.x, q.y - a.y) + conic.sign * std::hypot(q.x - b.x, q.y - b.y);
                       };
                       return std::fabs(measure(p)) > std::fabs(measure(c)) ? 1.0 : 0.0;
                   },
                   1}}});
    }
    {
        const double size = 1e-3;
        auto at = [&](double x, double y) { return Number(x * size) + " " + Number(y * size); };
        // A graph meets a line twice: the meeting named as the other one reads where the first
        // stands, and only the far one of the two leaves a point at the two distances.
        rows.push_back(
            {"a point at distances from a given point and from a graph's meeting with a line named as the other",
             "point R8\npoint S6\nfunction f1 -5/8*sin(x/" + Number(size) + ")*" + Number(size) + "-" + Number(size) +
                 " " + Number(-2.114 * size) + " " + Number(1.925 * size) +
                 "\npoint Q3\nline l3\ncoefficients l3 0.194943 0.980815 " + Number(0.73356077 * size) +
                 "\nintersection T8 f1 l3\nintersection T2 l3 f1 other=T8\npoint N\ndistance S6 N " +
                 Number(3.107437057300691 * size) + "\ndistance N T2 " + Number(1.19 * size) +
                 "\ndirection Q3U6 arccos(1/4)\ncoordinates R8 " + at(-2, 0.9873479605545939) + "\ncoordinates S6 " +
                 at(2.710195558103911, 1.375) + "\ncoordinates W5 " + at(1.48981, -0.75 * std::sqrt(7.0)) + "\n",
             {{"distance(N,T2)", [](const Figure& f) { return f.Distance("N", "T2"); }, 1.19 * size, size},
              {"T2 off the graph",
               [size](const Figure& f) {
                   const Point p = f.P("T2");
                   return p.y + 5.0 / 8 * std::sin(p.x / size) * size + size;
               },
               0, size}}});
    }
    // The two meetings of a parabola and a line its coefficients fix, parted by the chord from a
    // point free on the parabola to its vertex: the chord turns from the meeting near the vertex
    // by under five degrees wherever the point stands.
    struct Chord {
        std::string word, vertex, focus;
        double a, b, c;
        int sign; // the product of the meetings' turns about the chord
    };
    for (const Chord& chord :
         {Chord{"oppositeside", "0.5 0.25", "1.25 3.25", -0.651465, -0.758679, 0.76532639, -1},
          Chord{"oppositeside", "-0.7 -1.4", "-1.767 -2.887", -0.239522, -0.970891, -1.7049999, -1}})
        for (double size : {1e-3, 1.0, 1e3}) {
            auto scaled = [size](const std::string& xy) {
                std::istringstream in(xy);
                double x = 0, y = 0;
                in >> x >> y;
                return Number(x * size) + " " + Number(y * size);
            };
            rows.push_back({chord.word + " over the meetings of a parabola and a line, about a chord to its vertex " +
                                chord.vertex + " at size " + Number(size),
                            "coordinates V " + scaled(chord.vertex) + "\ncoordinates F " + scaled(chord.focus) +
                                "\nparabola p F V\nline l\ncoefficients l " + Number(chord.a) + " " + Number(chord.b) +
                                " " + Number(chord.c * size) +
                                "\nintersection N p l\nintersection W l p other=N\npoint M\nincident M p\n" +
                                chord.word + " N W MV\n",
                            {{"the meetings' turns about MV",
                              [](const Figure& f) { return f.Turn("M", "V", "N") * f.Turn("M", "V", "W"); },
                              static_cast<double>(chord.sign)},
                             {"N and W apart",
                              [size](const Figure& f) { return f.Distance("N", "W") > 0.1 * size ? 1.0 : 0.0; }, 1}}});
        }
    // The fit rebuilds the figure from the model: a meeting of a line and a conic started from a
    // sketch nearer the other meeting comes to that one, the circle about it through the other
    // without a radius. The fit starts from the figure it was given, the points on the circle
    // then parted by the fit as elsewhere.
    rows.push_back({"points on a circle about one meeting of a parabola and a line through the other, fitted",
                    "coordinates F 0 1\ncoordinates W 0 0\nparabola c F W\ncoordinates A 0 1.5\n"
                    "coordinates B 2 2\nline l\nincident A l\nincident B l\nintersection S c l\n"
                    "intersection T l c other=S\ncircle k T S\npoint V\npoint U\nincident V k\nincident U k\n",
                    {apart("distance(S,V) over the least kept, if under it", "S", "V"),
                     apart("distance(S,U) over the least kept, if under it", "S", "U"),
                     apart("distance(V,U) over the least kept, if under it", "V", "U"),
                     {"x(S) + x(T)", [](const Figure& f) { return f.P("S").x + f.P("T").x; }, 1}}});
    // A point where a conic meets a line held on it, and on the ray from a given point through a
    // point at a given distance from it: only at one of the two meetings does the ellipse through
    // that point come near enough to its focus for the distance of G.
    struct Ray {
        const char *kind, *conic, *focus, *from, *q, *turn, *apart, *reach;
    };
    for (const Ray& ray :
         {Ray{"a hyperbola", "coordinates V -0.191002789171 -1.92141021853\nhyperbola h E V S2\n",
              "0.900083513618 1.42654935184", "-0.738943443211 2.53229749863", "-2.33451048442 -1.04556228546",
              "0.541554385409", "0.87396992966", "0.626699798346"},
          Ray{"an ellipse", "coordinates V 0.277450993618 2.97849439452\nellipse h E V S2\n",
              "2.59669418337 -1.7488463251", "-1.70669143762 2.06426518356", "0.0194275777455 -1.3182373498",
              "1.01682278155", "2.14198649335", "2.32380450733"},
          Ray{"a hyperbola", "coordinates V 0.187888511082 -1.71655481705\nhyperbola h E V S2\n",
              "-1.23205947742 -0.410518029647", "2.02593906302 0.650412887246", "-2.91340564223 -1.34497887637",
              "0.460904069613", "1.64402548589", "5.50300874086"},
          Ray{"a parabola",
              "coordinates V -1.29733508645 -0.233756146407\ncoordinates W -2.48939933357 2.60941690399\n"
              "parabola h V W\n",
              "-1.35739893753 1.62611552346", "-2.37806312006 -2.16503388319", "1.31776394334 0.547996148163",
              "0.142299821537", "2.04340933057", "2.04632122647"}})
        rows.push_back({std::string("a point at a distance from a focus of an ellipse through a point on the ray to ") +
                            ray.kind + "'s meeting with a line held on it, the ray from " + ray.from,
                        std::string("coordinates E ") + ray.focus + "\ncoordinates S2 " + ray.from + "\n" + ray.conic +
                            "coordinates Q " + ray.q + "\nline l\nincident Q l\ndirection l " + ray.turn +
                            "\npoint S\nincident S h\nincident S l\npointonsegment C S2S\ndistance S2 C " + ray.apart +
                            "\nellipse e E Q C\npoint G\nincident e G\ndistance Q G " + ray.reach + "\n",
                        {{"distance(Q,G)", [](const Figure& f) { return f.Distance("Q", "G"); }, std::stod(ray.reach)},
                         {"C between S2 and S", [](const Figure& f) { return f.Between("C", "S2", "S"); }, 1},
                         {"G's sum of distances to the foci less C's",
                          [](const Figure& f) {
                              return f.Distance("G", "E") + f.Distance("G", "Q") - f.Distance("C", "E") -
                                     f.Distance("C", "Q");
                          },
                          0}}});
    // A rule on a point made from the other meeting of a circle about a point at an angle with
    // a circle or a line through the meeting it is told from: the search judges the rule on
    // the figure the solve draws, with the other meeting apart from the known one.
    {
        auto on_k2 = [](const Figure& f) { return f.Distance("V", "Q6") - f.Distance("V", "S3"); };
        auto apart = [](const Figure& f) { return f.Distance("Q6", "S3") > 1e-3 * f.Distance("V", "S3") ? 1.0 : 0.0; };
        rows.push_back(
            {"a point clockwise from the other meeting of two circles through a point, about points at angles",
             "coordinates M 0.001604564820699725 11/6000\npoint P\ndistance M P 1/350\ndirection MP -arccos(-1)\n"
             "point R7\ndistance M R7 0.00140067\ndistance R7 P 11/3000\ncongruent PR7 MS3\ndirection MS3 -9/7\n"
             "angle PV MP 1.0350499 quadrant=1\ndistance P V 0.00115\ncircle k2 V S3\ncircle k3 R7 S3\n"
             "intersection Q6 k2 k3 other=S3\npoint P6\nvalue s5 0.003547754035518105\npoint I\ndistance V I s5\n"
             "angle IR7 IN 2.122154680687471 quadrant=3\ndistance I N 0.001191406002913292\ncircle k6 P\n"
             "clockwise V Q6 N\n",
             {{"turn(V,Q6,N)", [](const Figure& f) { return f.Turn("V", "Q6", "N"); }, 1},
              {"Q6 on k2", on_k2, 0, 1e-3},
              {"Q6 on k3", [](const Figure& f) { return f.Distance("R7", "Q6") - f.Distance("R7", "S3"); }, 0, 1e-3},
              {"Q6 apart from S3", apart, 1}}});
        rows.push_back(
            {"a point inside a circle from the other meeting of a line and a circle through a point at an angle",
             "coordinates M 0.6152 -0.9688\npoint P\ndistance M P 3.174\ndirection MP -2.5993\npoint R7\n"
             "distance M R7 1.1728\ndistance R7 P 2.1066\ncongruent PR7 MS3\ndirection MS3 0.949\n"
             "angle PV MP 1.9336 quadrant=2\ndistance P V 0.6296\ncircle k2 V S3\nintersection Q6 S3R7 k2 other=S3\n"
             "point I\ndistance V I 2.3359\nangle IR7 IN 1.3062 quadrant=4\ndistance I N 1.9163\ncircle k6 N V\n"
             "inside Q6 k6\n",
             {{"Q6 inside k6", [](const Figure& f) { return f.Distance("N", "Q6") < f.Distance("N", "V") ? 1.0 : 0.0; },
               1},
              {"Q6 on k2", on_k2, 0},
              {"Q6 on S3R7",
               [](const Figure& f) {
                   const Point a = f.P("S3"), b = f.P("R7"), q = f.P("Q6");
                   return ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / f.Distance("S3", "R7");
               },
               0},
              {"Q6 apart from S3", apart, 1}}});
    }
    // Rules on meetings of circles with lines and with each other, where the search places what
    // the meetings are drawn from: a line of free direction through a circle's point, whose other
    // meeting only a start that turns the line the way the rules ask places where they hold, and
    // circles about free centres, of given radii, which the search must bring onto their lines and
    // onto each other before the rules can be judged.
    {
        auto on_line = [](const char* point, const char* a, const char* b) {
            return [point, a, b](const Figure& f) {
                const Point p = f.P(a), q = f.P(b), x = f.P(point);
                return ((q.x - p.x) * (x.y - p.y) - (q.y - p.y) * (x.x - p.x)) / f.Distance(a, b);
            };
        };
        auto on_circle = [](const char* point, const char* centre, const char* through) {
            return [point, centre, through](const Figure& f) {
                return f.Distance(centre, point) - f.Distance(centre, through);
            };
        };
        auto of_radius = [](const char* point, const char* centre, double radius) {
            return [point, centre, radius](const Figure& f) { return f.Distance(centre, point) - radius; };
        };
        auto apart = [](const char* point, const char* other) {
            return [point, other](const Figure& f) { return f.Distance(point, other) > 1e-3 ? 1.0 : 0.0; };
        };
        auto on_l1 = [](const Figure& f) { return f.DistanceToLine("X0", "l1"); };
        rows.push_back({"two turns of the other meeting of a circle with a line of free direction through its point",
                        "coordinates A 3.7 2\ncoordinates B -4.3 0\ncoordinates C -3.2 1.7\ncoordinates O1 -3.2 2.6\n"
                        "circle k1 O1 A\nline l1\nincident A l1\nintersection X0 l1 k1 other=A\n"
                        "counterclockwise X0 B A\ncounterclockwise X0 B C\n",
                        {{"turn(X0,B,A)", [](const Figure& f) { return f.Turn("X0", "B", "A"); }, -1},
                         {"turn(X0,B,C)", [](const Figure& f) { return f.Turn("X0", "B", "C"); }, -1},
                         {"X0 on k1", on_circle("X0", "O1", "A"), 0},
                         {"X0 on l1", on_l1, 0},
                         {"X0 apart from A", apart("X0", "A"), 1}}});
        rows.push_back(
            {"a point between free centres where their circles meet, beside meetings of the circles with lines",
             "coordinates A 6 5.4\ncoordinates B 1.9 1\ncoordinates C -0.5 -5.2\npoint O1\ncircle k1 O1\n"
             "radius k1 4\npoint O2\ncircle k2 O2\nradius k2 1.6\nintersection X0 CA k1\n"
             "intersection X1 CA k1 other=X0\nintersection X2 AB k2\nintersection X3 AB k2 other=X2\n"
             "intersection X4 k1 k2\nintersection X5 k1 k2 other=X4\nbetween X4 O1 O2\ninside X0 k2\n"
             "clockwise X5 C O1\n",
             {{"X4 between O1 and O2", [](const Figure& f) { return f.Between("X4", "O1", "O2"); }, 1},
              {"X0 inside k2", [](const Figure& f) { return f.Distance("O2", "X0") < 1.6 ? 1.0 : 0.0; }, 1},
              {"turn(X5,C,O1)", [](const Figure& f) { return f.Turn("X5", "C", "O1"); }, 1},
              {"X0 on CA", on_line("X0", "C", "A"), 0},
              {"X0 on k1", of_radius("X0", "O1", 4), 0},
              {"X3 on AB", on_line("X3", "A", "B"), 0},
              {"X3 on k2", of_radius("X3", "O2", 1.6), 0},
              {"X5 on k1", of_radius("X5", "O1", 4), 0},
              {"X5 on k2", of_radius("X5", "O2", 1.6), 0},
              {"X5 apart from X4", apart("X5", "X4"), 1}}});
        rows.push_back({"a turn of the other meeting of a circle with a line of free direction through its point",
                        "coordinates A -2.9 1.5\ncoordinates B -4.5 -0.2\ncoordinates C -1.4 5.9\n"
                        "coordinates O1 0.2 -0.8\ncircle k1 O1 C\nline l1\nincident C l1\n"
                        "intersection X0 l1 k1 other=C\nclockwise X0 A C\n",
                        {{"turn(X0,A,C)", [](const Figure& f) { return f.Turn("X0", "A", "C"); }, 1},
                         {"X0 on k1", on_circle("X0", "O1", "C"), 0},
                         {"X0 on l1", on_l1, 0},
                         {"X0 apart from C", apart("X0", "C"), 1}}});
    }
    // Rules on a meeting of a line through one given point, its direction left free, and on a
    // point of a chord drawn to a point that rides an ellipse: only a narrow window of the line's
    // directions, or of the rider's places and the chord point's shares, meets them.
    {
        auto on_line = [](const char* point, const char* a, const char* b) {
            return [point, a, b](const Figure& f) {
                const Point p = f.P(a), q = f.P(b), x = f.P(point);
                return ((q.x - p.x) * (x.y - p.y) - (q.y - p.y) * (x.x - p.x)) / f.Distance(a, b);
            };
        };
        auto of_radius = [](const char* point, const char* centre, double radius) {
            return [point, centre, radius](const Figure& f) { return f.Distance(centre, point) - radius; };
        };
        auto on_l1 = [](const char* point) {
            return [point](const Figure& f) { return f.DistanceToLine(point, "l1"); };
        };
        auto apart = [](const char* point, const char* other) {
            return [point, other](const Figure& f) { return f.Distance(point, other) > 1e-3 ? 1.0 : 0.0; };
        };
        rows.push_back(
            {"a point between the perpendiculars at a point and a far one, on a chord to a point of "
             "an ellipse",
             "coordinates A 0 0\ncoordinates Q 0 30\ncoordinates P 0 1\ncoordinates F 0 -1\n"
             "coordinates V 0 -2\ncoordinates G 3 -2\nellipse c F V G\npoint R\nincident R c\n"
             "pointonsegment S PR\nbetween Q A S\n",
             {{"Q between A and S", [](const Figure& f) { return f.Between("Q", "A", "S"); }, 1},
              {"S between P and R", [](const Figure& f) { return f.Between("S", "P", "R"); }, 1},
              {"S on PR", on_line("S", "P", "R"), 0},
              {"R on c",
               [](const Figure& f) { return f.Distance("R", "F") + f.Distance("R", "V") - 3 - std::sqrt(10.0); }, 0}}});
        rows.push_back(
            {"a meeting of a circle with a line through a triangle's corner inside the triangle, the other turned",
             "coordinates A -2.8 -1.1\ncoordinates B 3.1 -4\ncoordinates C -5.9 3.1\ncoordinates O1 5 -3.7\n"
             "circle k1 O1\nradius k1 3.8\nline l1\nincident B l1\nintersection X0 l1 k1\n"
             "intersection X1 l1 k1 other=X0\ncoordinates O2 -4 5.6\ncircle k2 O2 C\ncounterclockwise X1 X0 O1\n"
             "insidetriangle X0 A B C\n",
             {{"X0 inside ABC", [](const Figure& f) { return f.Inside("X0", "A", "B", "C"); }, 1},
              {"turn(X1,X0,O1)", [](const Figure& f) { return f.Turn("X1", "X0", "O1"); }, -1},
              {"X0 on k1", of_radius("X0", "O1", 3.8), 0},
              {"X1 on k1", of_radius("X1", "O1", 3.8), 0},
              {"B on l1", on_l1("B"), 0},
              {"X0 on l1", on_l1("X0"), 0},
              {"X1 on l1", on_l1("X1"), 0},
              {"X1 apart from X0", apart("X1", "X0"), 1}}});
        rows.push_back({"a meeting of a segment's line with a line through a point, inside a triangle",
                        "coordinates D 0 0\ncoordinates E 4 1\nsegment DE\ncoordinates B 1 3\nline l1\n"
                        "incident B l1\nintersection X0 l1 DE\ncoordinates P -1 -1\ncoordinates Q 3 -1\n"
                        "coordinates R 2.5 1.5\ninsidetriangle X0 P Q R\n",
                        {{"X0 inside PQR", [](const Figure& f) { return f.Inside("X0", "P", "Q", "R"); }, 1},
                         {"X0 on DE", on_line("X0", "D", "E"), 0},
                         {"B on l1", on_l1("B"), 0},
                         {"X0 on l1", on_l1("X0"), 0}}});
        rows.push_back({"a meeting of a circle with a line through a point, inside a thin triangle at that point",
                        "coordinates B 0.41 -2.99\ncoordinates O1 -3.03 3.32\ncircle k O1\nradius k 3.48\n"
                        "coordinates A -3.22 13.23\ncoordinates C -2.80 15.47\nline l1\nincident B l1\n"
                        "intersection X0 l1 k\nintersection X1 l1 k other=X0\nclockwise X1 X0 O1\n"
                        "insidetriangle X0 A B C\n",
                        {{"X0 inside ABC", [](const Figure& f) { return f.Inside("X0", "A", "B", "C"); }, 1},
                         {"turn(X1,X0,O1)", [](const Figure& f) { return f.Turn("X1", "X0", "O1"); }, 1},
                         {"X0 on k", of_radius("X0", "O1", 3.48), 0},
                         {"X1 on k", of_radius("X1", "O1", 3.48), 0},
                         {"X0 on l1", on_l1("X0"), 0},
                         {"X1 on l1", on_l1("X1"), 0},
                         {"X1 apart from X0", apart("X1", "X0"), 1}}});
        rows.push_back(
            {"a point of a chord to a point of an ellipse, inside a small triangle far from the chord's "
             "given end",
             "coordinates F 1.04 1.56\ncoordinates V 0.81 0.61\ncoordinates G -3.42 -0.97\n"
             "ellipse c F V G\ncoordinates P 0.19 -3.24\npoint R\nincident R c\npointonsegment S PR\n"
             "coordinates T1 0.9 3.39\ncoordinates T2 1.09 3.41\ncoordinates T3 0.96 3.51\n"
             "insidetriangle S T1 T2 T3\n",
             {{"S inside T1T2T3", [](const Figure& f) { return f.Inside("S", "T1", "T2", "T3"); }, 1},
              {"S between P and R", [](const Figure& f) { return f.Between("S", "P", "R"); }, 1},
              {"S on PR", on_line("S", "P", "R"), 0},
              {"R on c",
               [](const Figure& f) {
                   return f.Distance("R", "F") + f.Distance("R", "V") - f.Distance("G", "F") - f.Distance("G", "V");
               },
               0}}});
    }
    // An angle of three points on the side of its first arm where the lines after it have a
    // figure (a point of an ellipse at a length from its focus, two circles that meet), beside
    // location lines that either side meets; and the same figure with the point the angle placed
    // made as the meeting of two circles about the angle's ends, or at distances from them: it
    // lies on the side of the line through the centres where the later lines have a figure.
    const struct {
        const char* what;
        const char* placed;
    } placings[] = {
        {"an angle turned to the side where a later point on an ellipse and a meeting of circles exist",
         "angle V1 I P5 9/8\ndistance I P5 4000/3*sqrt(5)\n"},
        {"the meeting of two circles on the side where a later point on an ellipse and a meeting of circles exist",
         "circle c1 V1\nradius c1 2923.444532741006\ncircle c2 I\nradius c2 4000/3*sqrt(5)\nintersection P5 c1 c2\n"},
        {"a point at distances from two points on the side where a later point on an ellipse and a meeting of "
         "circles exist",
         "point P5\ndistance V1 P5 2923.444532741006\ndistance I P5 4000/3*sqrt(5)\n"},
    };
    for (const auto& placing : placings)
        rows.push_back(
            {placing.what,
             "coordinates V1 -2559.012559305828 1000/3*sqrt(2)\npoint I\ndistance V1 I 2430.16\n"
             "direction V1I arccos(-1)\n" +
                 std::string(placing.placed) +
                 "value s1 2847.82\nangle P5Q9 P5V1 arccos(-1/9) quadrant=3\ndistance P5 Q9 s1\n"
                 "coordinates P4 3000.996535839464*cos(3*pi/10) 3000.996535839464*sin(3*pi/10)\n"
                 "ellipse e2 P4 P5 Q9\npoint S\nincident e2 S\ndistance P4 S 4900.23\nmidpoint P7 V1 I\n"
                 "pointonsegment R3 P7P5\noppositeside P5 I P4R3\npoint U2\ndistance Q9U2 3000\n"
                 "direction Q9U2 -5*pi/8\nvalue s3 4500\npoint V3\ndistance U2 V3 2049.757969394877\n"
                 "distance V3 P4 s3\ncyclicpolygon k4 I W7 V2 Q1\ninside Q1 e2\n",
             {{"turn(V1,I,P5)", [](const Figure& f) { return f.Turn("V1", "I", "P5"); }, -1},
              {"distance(P4,S)", [](const Figure& f) { return f.Distance("P4", "S"); }, 4900.23, 1e4},
              {"distance(U2,V3)", [](const Figure& f) { return f.Distance("U2", "V3"); }, 2049.757969394877, 1e4}}});
    // The same figure with its point at distances from two points beside an angle whose side is
    // free too (the ellipse's focus P4 placed by an angle at V1): either side may leave the later
    // lines without a figure, and the one that does is turned. A thousand to the right, the
    // placement falls to the wrong side of both the angle and the point at distances from two
    // points, neither turn alone meets the later lines, and the two are turned together.
    const struct {
        const char* what;
        const char* v1_x;
    } beside_an_angle[] = {
        {"a point at distances from two points beside an angle, each on the side where a later point on an "
         "ellipse and a meeting of circles exist",
         "-2559.012559305828"},
        {"a point at distances from two points beside an angle, both turned at once where the placement "
         "fell to the wrong side of each",
         "-1559.012559305828"},
        // Nine hundred and eleven hundred to the right, P5 and I stand a few degrees apart seen from
        // P4, less than the margin a turn keeps on either side of P4R3: R3 is slid along P7P5 to
        // where P4R3 bisects that turn, which only the figure's own reading of the turns tells
        // from the places of R3 where the line misses the turn.
        {"a point on a segment slid to where the line through it parts two points seen a few degrees "
         "apart, nine hundred to the right",
         "-1659.012559305828"},
        {"a point on a segment slid to where the line through it parts two points seen a few degrees "
         "apart, eleven hundred to the right",
         "-1459.012559305828"},
    };
    for (const auto& row : beside_an_angle)
        rows.push_back(
            {row.what,
             "coordinates V1 " + std::string(row.v1_x) +
                 " 1000/3*sqrt(2)\npoint I\ndistance V1 I 2430.16\n"
                 "direction V1I arccos(-1)\npoint P5\ndistance V1 P5 2923.444532741006\ndistance I P5 4000/3*sqrt(5)\n"
                 "value s1 2847.82\nangle P5Q9 P5V1 arccos(-1/9) quadrant=3\ndistance P5 Q9 s1\npoint P4\n"
                 "distance V1 P4 4745.0646915192665\nangle I V1 P4 0.4249916477634038\n"
                 "ellipse e2 P4 P5 Q9\npoint S\nincident e2 S\ndistance P4 S 4900.23\nmidpoint P7 V1 I\n"
                 "pointonsegment R3 P7P5\noppositeside P5 I P4R3\npoint U2\ndistance Q9U2 3000\n"
                 "direction Q9U2 -5*pi/8\nvalue s3 4500\npoint V3\ndistance U2 V3 2049.757969394877\n"
                 "distance V3 P4 s3\ncyclicpolygon k4 I W7 V2 Q1\ninside Q1 e2\n",
             {{"turn(V1,I,P5)", [](const Figure& f) { return f.Turn("V1", "I", "P5"); }, -1},
              {"turn(I,V1,P4)", [](const Figure& f) { return f.Turn("I", "V1", "P4"); }, -1},
              {"distance(P4,S)", [](const Figure& f) { return f.Distance("P4", "S"); }, 4900.23, 1e4},
              {"distance(U2,V3)", [](const Figure& f) { return f.Distance("U2", "V3"); }, 2049.757969394877, 1e4}}});
    // H, the foot of P4 on QW5, lies beyond W5, and B has the half-plane of P4W5 on H's side. The
    // search turns the perpendicular that meets QW5 at H for the sameside line's sake, and the
    // re-solve takes it back to QW5 from every turn: once put back, no turn of it is drawn again
    // before B's own move across P4W5.
    rows.push_back(
        {"a point at a distance from a point beside a side over a foot the solve places",
         "anglemode degrees\npoint Q\npoint W5\ndistance Q W5 2.534859807791001\n"
         "slope W5Q -1/3*sqrt(2)\npoint P4\nangle Q W5 P4 136.2853234100905\ndistance W5 P4 5/3\n"
         "project H P4 QW5\npoint B\ndistance P4 B 2*sqrt(3)\nsameside B H P4W5\n"
         "coordinates Q -2 -9/8\n",
         {{"B on H's side of P4W5", [](const Figure& f) { return f.Turn("P4", "W5", "B") * f.Turn("P4", "W5", "H"); },
           1},
          {"distance(P4,B)", [](const Figure& f) { return f.Distance("P4", "B"); }, 2 * std::sqrt(3.0), 4}}});
    // The distance and the slope put W7 right of S5 first, where W7, K, S5 turn the other way; the
    // search meets every location line with W7 at its left-hand place, and the solve puts it back
    // at the right-hand one. Only location lines miss there; beside the circle touching the sides
    // of V8 U2 Q9 the later search of other solutions did not take W7 across either.
    rows.push_back(
        {"a point at a distance and a slope from a point, three points' turn asking its other place, "
         "beside a circle touching a triangle's sides",
         "value s1 1.76794\ncoordinates S5 -3/4*sqrt(7) s1\npoint W7\ndistance S5 W7 5/2\n"
         "slope W7S5 -0.266\npointonsegment U2 W7S5\n"
         "coordinates K 1.75718*cos(-11*pi/12) 1.75718*sin(-11*pi/12)\nclockwise W7 K S5\n"
         "median V5 W7 K S5\nrotationtransform r2 V5 -5*pi/9\ntransformimage V8 r2 U2\n"
         "oppositeside W7 K S5V8\nexcircle k4 V3 Q2 V8 U2 Q9\n",
         {{"turn(W7,K,S5)", [](const Figure& f) { return f.Turn("W7", "K", "S5"); }, 1},
          {"W7 and K across S5V8", [](const Figure& f) { return f.Turn("S5", "V8", "W7") * f.Turn("S5", "V8", "K"); },
           -1},
          {"distance(S5,W7)", [](const Figure& f) { return f.Distance("S5", "W7"); }, 2.5, 4}}});
    return rows;
}

// The rows are cut into shards that CTest runs side by side, each a few minutes on one core
// under the sanitizers.
constexpr int kShards = 8;

class BranchChoice : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    }
};

// Each row of the shard at a sample of seeds 1 to 20, and without the fit at a sample of seeds
// 1 to 10 (every seed with LUMBRA_TEST_SEEDS=all).
TEST_P(BranchChoice, EveryFigureFittedAndUnfitted) {
    const std::vector<Row> rows = Rows();
    struct Run {
        std::size_t row;
        int seed;
        bool fitted;
    };
    std::vector<Run> runs;
    for (std::size_t r = static_cast<std::size_t>(GetParam()); r < rows.size(); r += kShards) {
        for (int seed : RowSeeds(r, 20, 4)) runs.push_back({r, seed, true});
        for (int seed : RowSeeds(r, 10, 2)) runs.push_back({r, seed, false});
    }
    std::vector<std::string> answers(runs.size());
    // The runs are independent processes: a few at a time keep the test short.
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        const Run& run = runs[k];
        const Row& row = rows[run.row];
        std::vector<std::string> args = {"xml", "seed=" + std::to_string(run.seed)};
        if (!run.fitted) args.push_back("nooptimize");
        const ProcessResult result = RunProcess(LUMBRA_BIN, args, row.program);
        if (result.exitStatus != 0) {
            answers[k] = "lumbra failed: " + result.err;
            return;
        }
        const std::vector<std::string> members =
            JqFields(result.out, {R"jq(.errors | map("\(.line): \(.message)") | join("; "))jq", ".xml"});
        std::string answer = members[0];
        Figure figure(members[1]);
        figure.fitted = run.fitted;
        for (const Measure& m : row.measures) {
            const double got = m.measure(figure);
            if (!(std::fabs(got - m.expected) <= 1e-9 * m.size))
                answer += std::string(answer.empty() ? "" : "; ") + m.what + " is " + Number(got) + ", not " +
                          Number(m.expected);
        }
        answers[k] = answer;
    });
    for (std::size_t k = 0; k < runs.size(); ++k)
        EXPECT_EQ(answers[k], "") << rows[runs[k].row].what << (runs[k].fitted ? "" : " with nooptimize")
                                  << " at seed=" << runs[k].seed;
}

INSTANTIATE_TEST_SUITE_P(Shards, BranchChoice, ::testing::Range(0, kShards));

} // namespace

#endif
