// Every run gives the figure the program asks for or says, against the program's own line,
// what it could not give: nothing is drawn where an object does not exist, and no value the
// program writes is dropped or read in part. One row per program, each at seeds 1 to 10.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kJq = "/usr/bin/jq";

// The jq filter's raw output, or "invalid" with jq's complaint.
std::string Query(const std::string& filter, const std::string& json) {
    const ProcessResult r = RunProcess(kJq, {"-r", filter}, json);
    return r.exitStatus == 0 ? r.out : "invalid: " + r.err;
}

// The diagnostics as "line type message" lines.
const std::string kErrors = R"jq((.errors[] | "\(.line) \(.type) \(.message)"))jq";

// Whether a member draws or lists the named point: its mark and label in the drawing, its
// label in the page, its point in the model document.
std::string Shows(const std::string& name) {
    return "(.svg | test(\"id='" + name + "'|>" + name + "<\")), (.app | test(\", \\\"" + name +
           "\\\", \")), (.xml | test(\"name='" + name + "'\"))";
}

// About one centre a point is as far from both circles only on the circle midway between them,
// of radius 2 here, which the line x = 5 misses: outside both, no point is as far from the two.
const std::string kConcentricCircles =
    "coordinates O 0 0\ncircle c O\nradius c 1\ncircle k O\nradius k 3\nline m\ncoefficients m 1 0 -5\n"
    "point P\nincident P m\ndistance P k s\ndistance P c s\n";

// A figure a thousandth of a unit across whose search may leave a segment's ends at one place.
const std::string kSegmentOfNoLength =
    "value s1 0.00273478\npointonsegment Q9 U7P7\npointonsegment R5 P7Q9\nparabola p2 R5 Q9\npoint U\n"
    "incident U p2\nangle R7 P7 U 3*pi/8\ndistance P7 R7 1/2000*sqrt(2)\n"
    "dilationtransform d3 Q9 sqrt(3)\ntransformimage R d3 U\nconcave R7 P7 R U J\ncongruent U7J R5W2\n"
    "congruent P7 Q9 U7 T4\ncircle k4 T4\nradius k4 1/500\nline l6\nincident l6 W2\npoint W8\n"
    "coordinates P7 0.000359 s1\n"
    "coordinates U7 3/1000*cos(2.64058210772465) 3/1000*sin(2.64058210772465)\n"
    "coordinates J 2/875 -1/4000\n";
// Where P7Q9 has no length, the point asked to lie on it is said against on its line.
const std::string kPointOnNoSegmentSaid =
    "(.xml | [match(\"name='(P7|Q9)' x='([^']*)' y='([^']*)'\"; \"g\") | .captures | map(.string) | "
    "{(.[0]): [(.[1] | tonumber), (.[2] | tonumber)]}] | add) as $p | (($p.P7[0] - $p.Q9[0]) as $x | "
    "($p.P7[1] - $p.Q9[1]) as $y | $x * $x + $y * $y | sqrt) > 1e-12 or any(.errors[]; .line == 3)";

// A parabola refused on its line, drawn from its focus and vertex beside a point asked to lie on
// it.
const std::string kPointOnRefusedParabola =
    "value s1 0.00273478\npointonsegment Q9 U7P7\npointonsegment R5 P7Q9\nparabola p2 R5 Q9\npoint U\n"
    "incident U p2\nangle R7 P7 U 3*pi/8\ndistance P7 R7 1/2000*sqrt(2)\n"
    "dilationtransform d3 Q9 sqrt(3)\ntransformimage R d3 U\nconcave R7 P7 R U J\ncongruent U7J R5W2\n"
    "congruent P7 Q9 U7 T4\ncircle k4 T4\nradius k4 1/500\nanglebisector b5 R7 P7 W2\nline l6\n"
    "incident l6 W2\nparabola p7 R R7\npoint W8\nincident W8 p7\ncoordinates P7 0.000359 s1\n"
    "coordinates U7 3/1000*cos(2.64058210772465) 3/1000*sin(2.64058210772465)\n"
    "coordinates J 2/875 -1/4000\n";
// U lies on the parabola of focus R5 and vertex Q9 as the model document draws it, or its line
// is said against.
const std::string kPointOnDrawnParabolaOrSaid =
    "any(.errors[]; .line == 6) or ((.xml | [match(\"name='(U|R5|Q9)' x='([^']*)' y='([^']*)'\"; \"g\") | .captures | "
    "map(.string) | "
    "{(.[0]): [(.[1] | tonumber), (.[2] | tonumber)]}] | add) as $p | ($p.R5[0] - $p.Q9[0]) as $wx | "
    "($p.R5[1] - $p.Q9[1]) as $wy | ($wx * $wx + $wy * $wy | sqrt) as $f | (($p.U[0] - $p.R5[0]) as "
    "$x | ($p.U[1] - $p.R5[1]) as $y | $x * $x + $y * $y | sqrt) as $to_focus | ((($p.U[0] - 2 * "
    "$p.Q9[0] + $p.R5[0]) * $wx + ($p.U[1] - 2 * $p.Q9[1] + $p.R5[1]) * $wy) / $f | fabs) as "
    "$to_directrix | (($to_focus - $to_directrix) | fabs) < 1e-9)";

// Angles at two corners of a triangle and at a point off it: no step copies the one to the other.
const std::string kEqualAngles =
    "coordinates A 0 0\ncoordinates B 4 0\ncoordinates D 9 1\npoint C\ndistance A C 5\nangle C A B s\n"
    "measure s\nangle A D C s\n";
const std::string kEqualAnglesLimit =
    "angle A D C s and angle C A B s fix s together, and no construction step makes the angle A D C equal to the "
    "angle C A B: angle A D C s is left out and s is free.";

// A line turning about O with the variable u meets the curve c at P, a point found by a search:
// P has no closed form in u. The loci of P, of a midpoint and an image of it, the envelopes of a
// line and of a circle that P carries, a point put on the locus of P and its equation.
const std::string kTracedWithoutClosedForm =
    "coordinates O 0.1 0.05\nline g\nincident O g\ndirection g u\nintersection P g c\nlocus L P u 1 1.4\n"
    "coordinates Q 5 1\nmidpoint M P Q\nlocus L2 M u 1 1.4\nline h\ncoefficients h 0 1 -3\n"
    "reflectiontransform w h\ntransformimage P2 w P\nlocus L3 P2 u 1 1.4\nline n\nincident P n\n"
    "direction n u+1\nenvelope E n u 1 1.4\ncircle k P\nradius k 1\nenvelope F k u 1 1.4\npoint X\n"
    "incident X L\nmeasure equation(L)\n";
// The lines said against, by their commands.
const std::string kSaidCommands = "[.errors[] | .command] | join(\"; \")";
const std::string kTracedSaid =
    "locus L P u 1 1.4; locus L2 M u 1 1.4; locus L3 P2 u 1 1.4; envelope E n u 1 1.4; envelope F k u 1 1.4; "
    "incident X L; measure equation(L)\n";

struct Row {
    const char* item;
    std::string program;
    std::vector<std::string> args;
    std::string filter;
    std::string expected;
    // The seeds a CTest run takes of the ten, evenly spaced; every seed with LUMBRA_TEST_SEEDS=all.
    int sample = 10;
};

const std::vector<Row>& FirstRows() {
    static const std::vector<Row> rows = {
        // A line that passes 2.2 from the centre of a circle of radius 2 meets it nowhere.
        {"a line that misses a circle",
         "coordinates O 0 0\ncircle c O\nradius c 2\ncoordinates P 5 1\nline l\nincident P l\n"
         "direction l pi-0.25\nintersection C l c\nintersection D l c other=C\nmeasure distance(O,C)\n",
         {"svg", "app", "xml"},
         kErrors + ", " + Shows("C") + ", " + Shows("D") + ", " + Shows("P"),
         "8 overconstraint_error C causes an overconstraint.\n9 overconstraint_error D causes an overconstraint.\n"
         "false\nfalse\nfalse\nfalse\nfalse\nfalse\ntrue\ntrue\ntrue\n"},
        // Objects that cross once at the known point have no other meeting: a line along a
        // parabola's axis, a line along a hyperbola's asymptote through its vertex, a line across a
        // graph turned a quarter turn, each said on the meeting's line, not drawn on the known point.
        {"the other meeting of a parabola and a line along its axis",
         "coordinates F 0 1\ncoordinates V 0 0\nparabola c F V\nline l\ncoefficients l 1 0 0\n"
         "intersection X l c other=V\n",
         {},
         "[.errors[] | .line | tostring] | join(\" \")",
         "6\n"},
        {"the other meeting of a hyperbola and a line along an asymptote through its vertex",
         "coordinates F1 -5 0\ncoordinates F2 5 0\ncoordinates P 3 0\nhyperbola h F1 F2 P\nline l\nincident P l\n"
         "slope l 4/3\nintersection X l h other=P\n",
         {},
         "[.errors[] | .line | tostring] | join(\" \")",
         "8\n"},
        {"the other meeting of a turned graph and a line it meets once",
         "coordinates C 0 1\nfunction f x^2-1 -3 3\nrotationtransform r C pi/2\ntransformcurve g r f\nline l\n"
         "coefficients l 0 1 -1.5\nintersection X g l\nintersection Y g l other=X\n",
         {},
         "[.errors[] | .line | tostring] | join(\" \")",
         "8\n"},
        // Where the objects touch at the known point, the other meeting is the point of contact.
        {"the other meeting of a parabola and its tangent at the vertex",
         "coordinates F 0 1\ncoordinates V 0 0\nparabola c F V\nline l\ncoefficients l 0 1 0\n"
         "intersection X l c other=V\n",
         {"xml"},
         "(.errors | length), (.xml | [match(\"name='X' x='([^']*)' y='([^']*)'\") | .captures[].string | tonumber | "
         "fabs < 1e-9] | all)",
         "0\ntrue\n"},
        // A line at an ellipse's vertex touches it, though rounding leaves it a hair from touching;
        // one beyond it by a hundred-thousandth misses.
        {"a line touching an ellipse at a vertex and one a hair beyond",
         "coordinates F1 -4 0\ncoordinates F2 4 0\ncoordinates P 0 3\nellipse e F1 F2 P\nline l\n"
         "coefficients l 1 0 -5\nline m\ncoefficients m 1 0 -5.00001\nintersection X l e\nintersection Y m e\n",
         {"xml"},
         kErrors + ", (.xml | [match(\"name='X' x='([^']*)' y='([^']*)'\") | .captures[].string | tonumber] | "
                   "(.[0] - 5 | fabs) < 1e-9 and (.[1] | fabs) < 1e-9)",
         "10 overconstraint_error Y causes an overconstraint.\ntrue\n"},
        // A line touches a line by lying on it: one of slope 2 cannot lie on a level segment, and
        // the touching is said against on its own line.
        {"a line of one slope asked to touch a line of another",
         "coordinates A 0 0\ncoordinates B 3 0\nsegment AB\nline l\nslope l 2\ntangent l AB\n",
         {},
         "any(.errors[]; .line == 6)",
         "true\n"},
        // Circles about one centre touch no curve: their envelope and a point put on it are said
        // against, not drawn at the centre.
        {"the envelope of circles about one centre",
         "coordinates O 1 1\ncircle g O\nradius g w\nenvelope E g w 1 2\npoint X\nincident X E\n",
         {},
         "[.errors[] | .line | tostring] | join(\" \")",
         "4 6\n"},
        // A line or a segment that its variable does not move touches no curve, as circles about
        // one centre do: the envelope and a point put on it are said against.
        {"the envelopes of a line and a segment their variables do not move",
         "coordinates A 0 0\ncoordinates B 1 1\nline g\nincident g A\nincident g B\nenvelope E g w 0 1\n"
         "point X\nincident X E\nsegment AB\nenvelope F AB s\n",
         {},
         "[.errors[] | .line | tostring] | join(\" \")",
         "6 8 10\n"},
        // What moves with a point found by a search, which has no closed form in the variable, is
        // said against: no curve is drawn as the point's one place.
        {"the loci and envelopes of a point where a turning line meets a graph",
         "function c x^2-1\n" + kTracedWithoutClosedForm,
         {"equationformats=string"},
         kSaidCommands,
         kTracedSaid,
         3},
        {"the loci and envelopes of a point where a turning line meets a polar curve",
         "polarfunction c 1+cos(theta)/2\n" + kTracedWithoutClosedForm,
         {"equationformats=string"},
         kSaidCommands,
         kTracedSaid,
         3},
        {"the loci and envelopes of a point where a turning line meets a parametric curve",
         "parametriccurve c 2*cos(t)+0.3 sin(t)+0.2 0 6.2831853\n" + kTracedWithoutClosedForm,
         {"equationformats=string"},
         kSaidCommands,
         kTracedSaid,
         3},
        {"the loci and envelopes of a point where a turning line meets a reflected graph",
         "function f x^2-1\nline m\ncoefficients m 1 1 -3\nreflectiontransform r m\ntransformcurve c r f\n" +
             kTracedWithoutClosedForm,
         {"equationformats=string"},
         kSaidCommands,
         kTracedSaid,
         3},
        // The variable's value beyond the curve's range (given so, or where a family over it
        // leaves it) is no value the curve is drawn at: it is followed to the range's end and
        // judged there.
        {"the locus and envelope without a closed form of a variable given a value beyond their range",
         "function c x^2-1\ncoordinates O 0.1 0.05\nvalue u 3\nline g\nincident O g\ndirection g u\n"
         "intersection P g c\nlocus L P u 1 1.4\nline n\nincident P n\ndirection n u+1\nenvelope E n u 1 1.4\n",
         {"equationformats=string"},
         kSaidCommands,
         "locus L P u 1 1.4; envelope E n u 1 1.4\n",
         3},
        {"the locus without a closed form of a variable a family runs over",
         "function c x^2-1\ncoordinates O 0.1 0.05\nline g\nincident O g\ndirection g u\nintersection P g c\n"
         "locus L P u 1 1.4\nfamily F c u\n",
         {"equationformats=string"},
         kSaidCommands,
         "locus L P u 1 1.4\n",
         3},
        // A point put on such a locus at a value of its parameter, and the lines on an image of
        // it, down a chain of images, stand on the one place it is drawn at: they are said too.
        {"a point at a parameter of a locus without a closed form, and lines on its images",
         "function c x^2-1\ncoordinates O 0.1 0.05\nline g\nincident O g\ndirection g u\nintersection P g c\n"
         "locus L P u 1 1.4\nparametric Y L 1.2\nrotationtransform r Z 1\ntransformcurve L2 r L\npoint W\n"
         "incident W L2\nline m\nreflectiontransform s m\ntransformcurve L3 s L2\nline n\nintersection V L3 n\n",
         {"equationformats=string"},
         kSaidCommands,
         "locus L P u 1 1.4; parametric Y L 1.2; transformcurve L2 r L; incident W L2; transformcurve L3 s L2; "
         "intersection V L3 n\n",
         3},
        // Points put on a graph, the one free and the one a tangent touches there, lie on its range.
        {"points of a graph and its range",
         "function f x^2/4-1 -3 3\npoint Q\nincident Q f\nline t\ncurvetangent f t P\n",
         {"xml"},
         "(.errors | length), (.xml | [match(\"name='([QP])' x='([^']*)'\"; \"g\") | .captures | "
         "\"\\(.[0].string) \\((.[1].string | tonumber) as $x | $x >= -3 and $x <= 3)\"] | join(\" \"))",
         "0\nQ true P true\n"},
        // A value that only measurements use reaches them.
        {"a value only measurements use",
         "value a 2\nmeasure \"a^2 + 1\"\nmeasure a\n",
         {"equationformats=tex"},
         "(.errors | length), ([.equations[].valueRealAsTex] | join(\" \"))",
         "0\n5 2\n"},
        // The constants are no variables: a value for them is reported, not dropped.
        {"a value for a constant",
         "value pi 3\nvalue Pi 4\nmeasure pi\n",
         {"equationformats=tex"},
         kErrors + ", ([.equations[].valueRealAsTex] | join(\" \"))",
         "1 invalid_identifier_error pi is not a valid Variable identifier. Expressions read it as π; choose "
         "another name.\n"
         "2 invalid_identifier_error Pi is not a valid Variable identifier. Expressions read it as π; choose "
         "another name.\n3.141593\n"},
        // A value is read whole: a number, or an expression of numbers; anything else is said.
        {"a value read whole",
         "value v 1/3\nvalue w 10^2\nvalue u 2cm\nmeasure v\nmeasure w\n",
         {"equationformats=tex"},
         kErrors + ", ([.equations[].valueRealAsTex] | join(\" \"))",
         "3 parse_error 2cm could not be parsed as Double.\n0.3333333 100\n"},
        // A name is taken once, whichever declaration comes first.
        {"a function named as a point",
         "point A\ndefinefunction A x x^2\n",
         {},
         kErrors,
         "2 duplicate_identifier_error A has already been declared, and is not a legal redeclaration.\n"},
        // Two free points with a direction: the second lies on the side the direction points to.
        {"a direction of two free points",
         "slope AB 1/2\ndirection CD pi/6\n",
         {"xml"},
         "(.errors | length), (.xml | [match(\"name='([CD])' x='([^']*)'\"; \"g\") | .captures[1].string | "
         "tonumber] | .[1] > .[0])",
         "0\ntrue\n"},
        // The tangent of slope 3 to y = x^2/4 touches at x = 6, the end of the range.
        {"a tangent at the end of a graph's range",
         "function f \"x^2/4\" -6 6\nline t\nslope t 3\ncurvetangent f t P\n",
         {"xml"},
         "(.errors | length), (.xml | match(\"name='P' x='([^']*)'\") | .captures[0].string | tonumber | "
         ". * 1000000 | round)",
         "0\n6000000\n"},
        // The hyperbola with foci (-3, -4) and (3, 4) through (9/5, 12/5) has an asymptote along
        // the x axis: no tangent runs that way, and the contact is not put at some huge distance.
        {"a tangent along a turned hyperbola's asymptote",
         "coordinates F1 -3 -4\ncoordinates F2 3 4\ncoordinates Q 1.8 2.4\nhyperbola e F1 F2 Q\nline t\n"
         "curvetangent e t T\nslope t 0\n",
         {"xml"},
         "(.errors | map(.line | tostring) | join(\" \")), (.xml | match(\"name='T' x='([^']*)'\") | "
         ".captures[0].string | tonumber | fabs < 10000)",
         "6\ntrue\n"},
        // Distances and a radius far below a unit are still distances: drawn, and not refused.
        {"distances far below a unit",
         "coordinates A 0 0\npoint B\ndistance A B 0.0000001\npoint C\ndistance A C 0.0000005\npoint D\n"
         "distance A D 0.000000001\ncircle c A\nradius c 0.0000001\n",
         {"xml"},
         "(.errors | length), (.xml | [match(\"name='([BCD])' x='([^']*)' y='([^']*)'\"; \"g\") | .captures | "
         "map(.string) | \"\\(.[0]) \\((.[1] | tonumber) as $x | (.[2] | tonumber) as $y | $x * $x + $y * $y | "
         "sqrt * 1e10 | round)\"] | join(\" \"))",
         "0\nB 1000 C 5000 D 10\n"},
        {"a point outside two circles about one centre as far from both",
         kConcentricCircles,
         {},
         "[.errors[] | select(.type == \"overconstraint_error\") | .line] | any(. == 9 or . == 11)",
         "true\n"},
        {"a point outside two circles about one centre as far from both without the fit",
         kConcentricCircles,
         {"nooptimize"},
         "[.errors[] | select(.type == \"overconstraint_error\") | .line] | any(. == 9 or . == 11)",
         "true\n"},
        // From a circle, a point and a line the point lies on a hyperbola and on a parabola, and
        // stands where they meet: as far from all three.
        {"a free point as far from a circle as from a point and a line",
         "coordinates O 0 0\ncircle c O\nradius c 1\ncoordinates F 5 0\nline l\ncoefficients l 0 1 10\npoint P\n"
         "distance P c s\ndistance P F s\ndistance P l s\n",
         {"xml"},
         kErrors + ", (.xml | match(\"name='P' x='([^']*)' y='([^']*)'\") | .captures | map(.string | tonumber) | "
                   "((.[0] * .[0] + .[1] * .[1] | sqrt) - 1) as $c | ((.[0] - 5) * (.[0] - 5) + .[1] * .[1] | sqrt) "
                   "as $f | (.[1] + 10) as $l | ($c - $f | fabs) < 1e-9 and ($c - $l | fabs) < 1e-9)",
         "true\n"},
        // Two angles that fix their free variable together, of no shape a step makes (angles at
        // two corners of one triangle, or two at one vertex sharing a side): the second is left
        // out and says so, in radians and in degrees.
        {"two angles of one free variable at a corner and at a point off the triangle",
         kEqualAngles,
         {},
         kErrors,
         "8 overconstraint_error " + kEqualAnglesLimit + "\n"},
        {"two angles of one free variable at a corner and at a point off the triangle in degrees without the fit",
         "anglemode degrees\n" + kEqualAngles,
         {"nooptimize"},
         kErrors,
         "9 overconstraint_error " + kEqualAnglesLimit + "\n"},
        // Three angles of one free variable at one vertex that split a right angle in three: the
        // first two are built (the middle ray bisects the other two), and the third, which would
        // trisect the angle, says that no step makes it.
        {"three angles of one free variable splitting a given angle",
         "coordinates O 0 0\ncoordinates A 4 0\ncoordinates B 0 4\npoint X\npoint Y\ndistance O X 2\n"
         "distance O Y 2\nangle A O X s\nangle X O Y s\nangle Y O B s\n",
         {"xml"},
         kErrors + ", (.xml | [match(\"name='([XY])' x='([^']*)' y='([^']*)'\"; \"g\") | .captures | "
                   "map(.string) | {(.[0]): [(.[1] | tonumber), (.[2] | tonumber)]}] | add) as $p | "
                   "(($p.X[0] / 2 | acos) - (($p.X[0] * $p.Y[0] + $p.X[1] * $p.Y[1]) / 4 | acos) | fabs) < 1e-9",
         "10 overconstraint_error angle Y O B s and angle A O X s fix s together, and no construction step makes "
         "the angle Y O B equal to the angle A O X: angle Y O B s is left out.\ntrue\n"},
        // Three angles of lines of one free variable: the line two of them share bisects the other
        // two, and the third, which shares no line with the first, says that no step makes it.
        {"three angles of lines of one free variable, one sharing no line with the first",
         "line l\ncoefficients l 0 1 0\nline m\ncoefficients m 1 -1 0\nline n\nline k\ncoordinates Q 1 1\n"
         "incident Q n\ncoordinates R 0 3\nincident R k\nangle l k s\nangle n m s\nangle k n s\n",
         {"xml"},
         kErrors + ", (.xml | [match(\"line_infinite id='([lkn])' a='([^']*)' b='([^']*)'\"; \"g\") | .captures | "
                   "map(.string) | {(.[0]): [(.[1] | tonumber), (.[2] | tonumber)]}] | add) as $l | "
                   "def apart(p; q): (p[0] * q[1] - p[1] * q[0] | fabs) as $c | (p[0] * q[0] + p[1] * q[1] | fabs) "
                   "as $d | atan2($c; $d); (apart($l.l; $l.k) - apart($l.k; $l.n) | fabs) < 1e-9",
         "12 overconstraint_error angle n m s and angle l k s fix s together, and no construction step makes the "
         "angle of n and m equal to the angle of l and k: angle n m s is left out.\ntrue\n"},
        // No step makes a point's distance from a line equal to a circle's radius: the distance is
        // met by moving the free radius, which puts P (on x = 0) at (0, 5/2), as far from y = 5 as
        // from O.
        {"a point on a circle of free radius that radius from a line",
         "coordinates O 0 0\ncircle c O\nradius c s\nline l\ncoefficients l 0 1 -5\nline m\ncoefficients m 1 0 0\n"
         "point P\nincident P m\nincident P c\ndistance P l s\nmeasure s\n",
         {"equationformats=tex"},
         kErrors + ", ([.equations[].valueRealAsTex] | join(\" \"))",
         "2.5\n"},
        // Equal distances from points have a step: where the figure cannot take them (the point
        // on a circle besides), no line says that no step makes them.
        {"a point on a circle at a free distance from three points",
         "coordinates O 0 0\ncircle k O\nradius k 1\ncoordinates F 3 0\ncoordinates G 0 3\ncoordinates H -3 1\n"
         "point P\nincident P k\ndistance P F s\ndistance P G s\ndistance P H s\n",
         {},
         "[.errors[] | select(.line == 10 or .line == 11) | .message | test(\"no construction step\")] | "
         "\"\\(length) \\(any)\"",
         "2 false\n"},
        // A curve with no points: the envelope of parallel lines, a graph, a parametric and a polar
        // curve whose expressions have no value anywhere. The envelope, which touches nothing, is
        // said against on its own line, and a point asked to lie on one is said against, wherever
        // the solve left it.
        {"a point on curves without points",
         "coordinates A 0 0\ncoordinates B 1 0\ncoordinates C 0 1\nparametric P AB w\nparametric Q AC w\n"
         "segment PQ\nenvelope E PQ w 0 1\npoint X sketch=(2,3)\nincident X E\nfunction f sqrt(-1-x^2)\n"
         "point Y\nincident Y f\nparametriccurve g sqrt(-1-t^2) t 0 1\npoint Z\nincident Z g\n"
         "polarfunction r sqrt(-1-theta^2)\nline m\nintersection W r m\n",
         {},
         "[.errors[] | \"\\(.line) \\(.type)\"] | join(\" \")",
         "7 overconstraint_error 9 overconstraint_error 12 overconstraint_error 15 overconstraint_error 18 "
         "overconstraint_error\n",
         3},
        // A coordinate read as a free variable of a point another line places whole: the other
        // coordinate holds or is said against its own line, and the variable takes the figure's.
        {"a coordinate of a point another line places",
         "coordinates A 2 3\ncoordinates A x 3\ncoordinates B 1 1\ncoordinates B y 2\nmeasure x\n",
         {"equationformats=tex"},
         kErrors + ", (.equations[0].valueRealAsTex)",
         "4 overconstraint_error coordinates B y 2 causes an overconstraint.\n2\n"},
        // Two points of a circle of radius 10 asked farther apart than its diameter: the length is
        // the line that cannot be met, and the figure without it keeps the point on the circle.
        {"a chord of a cyclic polygon asked longer than the diameter",
         "cyclicpolygon w O A B C\nradius w 10\ndistance A B radius(w)^2/3\nmeasure distance(O,B)\n",
         {"equationformats=tex"},
         kErrors + ", (.equations[0].valueRealAsTex)",
         "3 overconstraint_error distance A B radius(w)^2/3 causes an overconstraint.\n10\n"},
        {"a point put on a circle asked farther than its diameter from the circle's point",
         "circle w O A\nradius w 10\npoint B\nincident B w\ndistance A B 33\nmeasure distance(O,B)\n",
         {"equationformats=tex"},
         kErrors + ", (.equations[0].valueRealAsTex)",
         "5 overconstraint_error distance A B 33 causes an overconstraint.\n10\n"},
        // A slope, a direction and an angle of lines that the other lines fix, each read as a free
        // variable: the variable is what the measure of its quantity reads, in its sense.
        {"a slope, a direction and an angle of lines read as free variables",
         "coordinates A 0 0\ncoordinates B 3 4\ncoordinates C 1 0\nline l\nincident A l\nincident B l\nslope l k\n"
         "line n\nincident C n\nperpendicular n l\ndirection n th\nsegment AC\nangle l AC a quadrant=1\n"
         "measure k-slope(l)\nmeasure th-direction(n)\nmeasure a-pi+angle(l,AC)\nmeasure k*th*a\n",
         {"equationformats=tex"},
         kErrors + ", ([.equations[].valueRealAsTex | tonumber] | (.[0:3] | map(fabs < 1e-12) | all), "
                   "(.[3] | fabs > 0))",
         "true\ntrue\n"},
        // A point on a segment whose ends coincide has no share of the way along it.
        {"a point on a segment of no length", kSegmentOfNoLength, {"xml"}, kPointOnNoSegmentSaid, "true\n", 3},
        // The point is judged on the parabola drawn, not on numbers the engine kept for it.
        {"a point on a parabola its line refused",
         kPointOnRefusedParabola,
         {"xml"},
         kPointOnDrawnParabolaOrSaid,
         "true\n",
         3},
    };
    return rows;
}

// A polygon whose lines leave it no figure but one folded onto a line, with and without the fit:
// its corners all on one line enclose nothing, and the polygon's line is said.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> all = FirstRows();
        const std::string side = "coordinates A 0 0\ncoordinates B 4 0\n";
        const std::string triangle = "1 overconstraint_error triangle A B C causes an overconstraint.\n";
        struct Folded {
            const char* item;
            std::string program, expected;
        };
        std::vector<Folded> folded = {
            {"a triangle with an angle of naught", "triangle A B C\n" + side + "angle A B C 0\n", triangle},
            {"a triangle with a straight angle", "triangle A B C\n" + side + "angle A B C pi\n", triangle},
            {"a triangle with a straight angle in degrees",
             "anglemode degrees\ntriangle A B C\n" + side + "angle A B C 180\n",
             "2 overconstraint_error triangle A B C causes an overconstraint.\n"},
            // With |BC| = 3 the angle t at B would be 3 sin t / 4, less than t unless t is naught:
            // the angle's line, which no figure but the folded one meets, is said.
            {"a triangle whose angle an eighth of its area has no value but naught",
             "triangle A B C\n" + side + "angle A B C area(A,B,C)/8\ndistance B C 3\n",
             "4 overconstraint_error angle A B C area(A,B,C)/8 causes an overconstraint.\n"},
            {"a quadrilateral folded onto one line", "polygon A B C D\n" + side + "angle A B C 0\nangle B C D 0\n",
             "1 overconstraint_error polygon A B C D causes an overconstraint.\n"},
            // Sides that close only a flat triangle, whatever their length: the polygon is said.
            {"a triangle whose side is the next less the third",
             "polygon A B C\ndistance A B distance(B,C)-1\ndistance C A 1\n",
             "1 overconstraint_error polygon A B C causes an overconstraint.\n"},
        };
        // A value that reads its own line's measure has no figure (but one of two points made one):
        // its line, which cannot be met, is said, not the polygon or the circle beside it.
        const std::string doubled = "distance G H 2*distance(G,H)";
        const std::vector<Folded> self_read = {
            {"a distance twice itself beside a triangle and a circle",
             "polygon A B C\ncircle k M\nradius k 2\npoint G\npoint H\n" + doubled + "\n",
             "6 overconstraint_error " + doubled + " causes an overconstraint.\n"},
            {"a side of a triangle twice itself", "polygon A B C\ndistance A B 2*distance(A,B)\n",
             "2 overconstraint_error distance A B 2*distance(A,B) causes an overconstraint.\n"},
        };
        folded.insert(folded.end(), self_read.begin(), self_read.end());
        // Values that read each other back have no figure but one whose lengths or angles are
        // naught, or none: the lines of the cycle are said, not the polygon or the circle beside.
        auto said = [](std::vector<std::string> const& lines) {
            std::string all;
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (!lines[i].empty())
                    all += std::to_string(i + 1) + " overconstraint_error " + lines[i] + " causes an overconstraint.\n";
            return all;
        };
        const std::string twice =
            "distance A B 2*distance(B,C)\ndistance B C 2*distance(C,D)\n"
            "distance C D 2*distance(D,E)\ndistance D E 2*distance(A,B)\n";
        const std::string halves =
            "distance A B distance(B,C)/2\ndistance B C distance(C,D)/2\n"
            "distance C D distance(A,B)/2\n";
        const std::string area = "distance A B area(A,B,C)/distance(B,C)\n";
        const std::vector<Folded> read_back = {
            {"four lengths each twice the next beside their pentagon and a fixed point",
             "polygon A B C D E\n" + twice + "coordinates P 1 0\n",
             said({"", "distance A B 2*distance(B,C)", "distance B C 2*distance(C,D)", "distance C D 2*distance(D,E)",
                   "distance D E 2*distance(A,B)"})},
            {"three lengths each half the next beside their quadrilateral and a circle",
             "polygon A B C D\ncircle k A\nradius k 1\n" + halves,
             said({"", "", "", "distance A B distance(B,C)/2", "distance B C distance(C,D)/2",
                   "distance C D distance(A,B)/2"})},
            {"two lengths each a third of the other beside a side and a circle",
             "polygon A B C\nsegment BC\ndistance A B distance(B,C)/3\ndistance B C distance(A,B)/3\ncircle k M\n"
             "radius k 3\n",
             said({"", "", "distance A B distance(B,C)/3", "distance B C distance(A,B)/3"})},
            {"a side its triangle's area over another, the other as long",
             "polygon A B C\n" + area + "distance B C distance(A,B)\n",
             said({"", "distance A B area(A,B,C)/distance(B,C)", "distance B C distance(A,B)"})},
            // A triangle beside the cycle whose side reads another is made: its line is not said.
            {"three lengths each half the next beside a triangle whose side reads another",
             "polygon A B C D\n" + halves + "triangle P Q R\nangle Q P R 1\ndistance P Q distance(Q,R)*2/3\n",
             said(
                 {"", "distance A B distance(B,C)/2", "distance B C distance(C,D)/2", "distance C D distance(A,B)/2"})},
        };
        folded.insert(folded.end(), read_back.begin(), read_back.end());
        // Points a line puts on a circle of radius 10, two of them asked farther apart than its
        // diameter: the length alone is said, whichever point the solve left off the circle.
        const std::vector<Folded> past_diameter = {
            {"a chord of a circumcircle past its diameter", "circumcircle k O A B C\nradius k 10\ndistance A B 33\n",
             said({"", "", "distance A B 33"})},
            {"a chord of a triangle's circumcircle past its diameter",
             "polygon A B C\ncircumcircle k O A B C\nradius k 10\ndistance A C 33\n",
             said({"", "", "", "distance A C 33"})},
            {"a side of a cyclic triangle just past the diameter",
             "cyclicpolygon w O A B C\nradius w 10\nsegment PQ\ndistance B C 21\n",
             said({"", "", "", "distance B C 21"})},
            {"two points put on a circle about a fixed centre just past its diameter apart",
             "coordinates M 0 0\ncircle k M\nradius k 10\npoint A\npoint B\nincident A k\nincident B k\n"
             "distance B A 21\n",
             said({"", "", "", "", "", "", "", "distance B A 21"})},
        };
        folded.insert(folded.end(), past_diameter.begin(), past_diameter.end());
        static std::deque<std::string> items;
        // A line through a fixed point inside a conic asked to touch the conic: no tangent runs
        // through the point, and that is said once, on the tangency's line, in either order, as
        // for a point inside a circle.
        const std::vector<std::pair<const char*, std::string>> conics = {
            {"an ellipse",
             "coordinates F 4 0\ncoordinates G -4 0\ncoordinates V 5 0\nellipse e F G V\ncoordinates P 1 0.5\n"},
            {"a hyperbola",
             "coordinates F -5 0\ncoordinates G 5 0\ncoordinates V 3 0\nhyperbola e F G V\ncoordinates P 5 0.5\n"},
            {"a parabola", "coordinates F 0 1\ncoordinates V 0 0\nparabola e F V\ncoordinates P 0.5 2\n"},
        };
        for (const auto& [kind, conic] : conics)
            for (bool tangency_first : {false, true})
                for (bool fitted : {true, false}) {
                    const std::string head = conic + "line t\n";
                    const std::string program =
                        head + (tangency_first ? "tangent t e\nincident P t\n" : "incident P t\ntangent t e\n");
                    const auto line = std::count(head.begin(), head.end(), '\n') + (tangency_first ? 1 : 2);
                    items.push_back(std::string("a tangent through a point inside ") + kind +
                                    (tangency_first ? ", the tangency first" : "") + (fitted ? "" : ", nooptimize"));
                    all.push_back(
                        {items.back().c_str(), program,
                         fitted ? std::vector<std::string>{} : std::vector<std::string>{"nooptimize"}, kErrors,
                         std::to_string(line) + " overconstraint_error tangent t e causes an overconstraint.\n",
                         fitted ? 10 : 5});
                }
        // The same with the contact named, and about a circle through a point, whose radius the
        // plan reads only once it solves: said once, on the tangency's line, in either order.
        std::vector<std::pair<std::string, std::string>> touching;
        for (const auto& [kind, conic] : conics) touching.emplace_back(kind, conic);
        touching.emplace_back("a circle through a point",
                              "coordinates O 0 0\ncoordinates V 2 0\ncircle e O V\ncoordinates P 0.5 0.3\n");
        for (const auto& [kind, curve] : touching)
            for (const char* touch : {"tangent t e", "curvetangent e t T"}) {
                const bool named = std::string(touch) != "tangent t e";
                if (!named && kind != "a circle through a point") continue;
                for (bool tangency_first : {false, true})
                    for (bool fitted : {true, false}) {
                        // With the point put on the line first, a conic's named contact is
                        // said on its line as the unnamed one is.
                        if (named && !tangency_first && kind != "a circle through a point") continue;
                        const std::string head = curve + "line t\n";
                        const std::string word = std::string(touch) + "\n";
                        const std::string program =
                            head + (tangency_first ? word + "incident P t\n" : "incident P t\n" + word);
                        const auto line = std::count(head.begin(), head.end(), '\n') + (tangency_first ? 1 : 2);
                        items.push_back(std::string("a tangent through a point inside ") + kind +
                                        (named ? ", its contact named" : "") +
                                        (tangency_first ? ", the tangency first" : "") +
                                        (fitted ? "" : ", nooptimize"));
                        all.push_back(
                            {items.back().c_str(), program,
                             fitted ? std::vector<std::string>{} : std::vector<std::string>{"nooptimize"}, kErrors,
                             std::to_string(line) + " overconstraint_error " + touch + " causes an overconstraint.\n",
                             fitted ? 10 : 5});
                    }
            }
        // A contact on a line its own lines hold a hair off touching the curve: by its equation or
        // through two placed points. The contact has no place; its tangency is said, and the
        // contact is not drawn somewhere on the curve the line misses.
        const std::vector<std::pair<const char*, std::string>> held_off = {
            {"an ellipse, by its equation",
             "coordinates F1 -4 0\ncoordinates F2 4 0\ncoordinates P 0 3\nellipse e F1 F2 P\nline l\n"
             "coefficients l 9 20 -75.00001\n"},
            {"a graph, by its equation", "function e x^2/4\nline l\ncoefficients l 1 -1 -1.00001\n"},
            {"a parabola, through two points",
             "coordinates F 0 1\ncoordinates V 0 0\nparabola e F V\ncoordinates A 0 -1.00001\ncoordinates B 4 3\n"
             "line l\nincident A l\nincident B l\n"},
        };
        for (const auto& [kind, head] : held_off)
            for (bool fitted : {true, false}) {
                const auto line = std::count(head.begin(), head.end(), '\n') + 1;
                items.push_back(std::string("a contact on a held line a hair off ") + kind +
                                (fitted ? "" : ", nooptimize"));
                all.push_back({items.back().c_str(), head + "curvetangent e l T\n",
                               fitted ? std::vector<std::string>{"svg"} : std::vector<std::string>{"svg", "nooptimize"},
                               kErrors + ", (.svg | test(\"id='T'|>T<\"))",
                               std::to_string(line) +
                                   " overconstraint_error curvetangent e l T causes an overconstraint.\nfalse\n",
                               fitted ? 10 : 5});
            }
        // A tangency with no contact named, written before the lines that put its line where it
        // touches the curve, fixed by its own lines: by the line's equation, through two placed
        // points, or by its slope through a placed point in a figure a thousand across. Nothing is
        // said.
        const std::vector<std::pair<const char*, std::string>> touching_first = {
            {"a circle, by its equation",
             "coordinates O 0 0\ncircle e O\nradius e 5\nline l\ntangent l e\n"
             "coefficients l 3 4 -25\n"},
            {"an ellipse, by its equation",
             "coordinates F1 -4 0\ncoordinates F2 4 0\ncoordinates P 5 0\nellipse e F1 F2 P\nline l\ntangent l e\n"
             "coefficients l 4 5 -25\n"},
            {"a hyperbola, through two points",
             "coordinates F1 -5 0\ncoordinates F2 5 0\ncoordinates P 3 0\nhyperbola e F1 F2 P\nline l\n"
             "tangent l e\ncoordinates A 0 -3\ncoordinates B 3 2\nincident A l\nincident B l\n"},
            {"a parabola, through two points",
             "coordinates F 0 1\ncoordinates V 0 0\nparabola e F V\nline l\ntangent l e\ncoordinates A 0 -1\n"
             "coordinates B 3 2\nincident A l\nincident B l\n"},
            {"an ellipse a thousand across, by its slope",
             "coordinates F1 -4000 0\ncoordinates F2 4000 0\ncoordinates P 5000 0\nellipse e F1 F2 P\nline l\n"
             "tangent l e\ncoordinates A 0 5000\nslope l -4/5\nincident A l\n"},
        };
        for (const auto& [kind, program] : touching_first)
            for (bool fitted : {true, false}) {
                items.push_back(std::string("a tangency before the lines that fix its touching line, ") + kind +
                                (fitted ? "" : ", nooptimize"));
                all.push_back({items.back().c_str(), program,
                               fitted ? std::vector<std::string>{} : std::vector<std::string>{"nooptimize"}, kErrors,
                               "", fitted ? 10 : 5});
            }
        // A line asked to touch a conic in a direction no tangent of it runs: the line runs that
        // way, and the tangency alone is said, in either order.
        const std::vector<std::pair<const char*, std::string>> no_tangent_ways = {
            {"a hyperbola, level",
             "coordinates F -5 0\ncoordinates G 5 0\ncoordinates V 3 0\nhyperbola e F G V\nline t\nslope t 0\n"},
            {"a hyperbola, along a segment between its asymptotes",
             "coordinates F -5 0\ncoordinates G 5 0\ncoordinates V 3 0\nhyperbola e F G V\nline t\n"
             "coordinates M 7 7\ncoordinates N 8 8\nparallel t MN\n"},
            {"a parabola, along its axis",
             "coordinates F 0 1\ncoordinates V 0 0\nparabola e F V\nline t\ndirection t pi/2\n"},
        };
        for (const auto& [kind, way] : no_tangent_ways)
            for (const char* touch : {"tangent t e", "curvetangent e t T"})
                for (bool tangency_first : {false, true}) {
                    // The tangency goes in before the direction's lines, or after them.
                    const std::size_t split = way.find("line t\n") + 7;
                    const std::string head = way.substr(0, split), rest = way.substr(split);
                    const std::string word = std::string(touch) + "\n";
                    const std::string program = tangency_first ? head + word + rest : way + word;
                    const auto line = std::count(head.begin(), head.end(), '\n') + 1 +
                                      (tangency_first ? 0 : std::count(rest.begin(), rest.end(), '\n'));
                    items.push_back(std::string("a tangent to ") + kind +
                                    (tangency_first ? ", the tangency first" : "") +
                                    (std::string(touch) == "tangent t e" ? "" : ", its contact named"));
                    all.push_back(
                        {items.back().c_str(),
                         program,
                         {},
                         kErrors,
                         std::to_string(line) + " overconstraint_error " + touch + " causes an overconstraint.\n"});
                }
        // A normal of a conic in a direction no normal of it runs (across a hyperbola's
        // asymptotes, level to a parabola): the contact has no place, and its tangency alone is
        // said; the normal and the tangent keep their directions. The direction before the
        // normal's lines, or after them.
        const std::vector<std::pair<const char*, std::string>> no_normal_ways = {
            {"a hyperbola, of slope 1",
             "coordinates F -5 0\ncoordinates G 5 0\ncoordinates V 3 0\nhyperbola e F G V\n|slope n 1\n"},
            {"a hyperbola, upright",
             "coordinates F -5 0\ncoordinates G 5 0\ncoordinates V 3 0\nhyperbola e F G V\n|direction n pi/2\n"},
            {"a parabola, level", "coordinates F 0 1\ncoordinates V 0 0\nparabola e F V\n|slope n 0\n"},
        };
        for (const auto& [kind, parts] : no_normal_ways)
            for (bool way_first : {false, true})
                for (bool fitted : {true, false}) {
                    const std::size_t split = parts.find('|');
                    const std::string head = parts.substr(0, split) + "line t\nline n\n", way = parts.substr(split + 1);
                    const std::string normal = "curvetangent e t T\nincident T n\nperpendicular n t\n";
                    const std::string program = head + (way_first ? way + normal : normal + way);
                    const auto line = std::count(head.begin(), head.end(), '\n') + (way_first ? 2 : 1);
                    items.push_back(std::string("a normal to ") + kind + (way_first ? ", the direction first" : "") +
                                    (fitted ? "" : ", nooptimize"));
                    all.push_back(
                        {items.back().c_str(), program,
                         fitted ? std::vector<std::string>{} : std::vector<std::string>{"nooptimize"}, kErrors,
                         std::to_string(line) + " overconstraint_error curvetangent e t T causes an overconstraint.\n",
                         fitted ? 10 : 5});
                }
        // Three sides as long, one of them the area over another: only lines of the cycle are said,
        // which of them as the figure folds or not.
        for (bool fitted : {true, false}) {
            items.push_back(std::string("a side its triangle's area over another, the three as long") +
                            (fitted ? "" : ", nooptimize"));
            all.push_back({items.back().c_str(),
                           "polygon A B C\n" + area + "distance B C distance(C,A)\ndistance C A distance(A,B)\n",
                           fitted ? std::vector<std::string>{} : std::vector<std::string>{"nooptimize"},
                           "[.errors[] | .line] | "
                           "(length > 0 and all(. >= 2 and . <= 4)) and (.[0] == 2)",
                           "true\n", fitted ? 10 : 5});
        }
        // A part of the figure beside a cycle that has no figure, sharing no point with it, whose
        // own values read it: the part is made, and only the lines of the cycle are said.
        const std::vector<Folded> beside_cycle = {
            {"three lengths each half the next beside a triangle with two angles as large",
             "polygon A B C D\n" + halves + "triangle P Q R\ndistance P Q 2\nangle P Q R angle(Q,R,P)\n",
             said(
                 {"", "distance A B distance(B,C)/2", "distance B C distance(C,D)/2", "distance C D distance(A,B)/2"})},
            // The part's own search settles it where its angle is the one it reads, so that the
            // whole figure, built again there, leaves the quadrilateral as the search placed it.
            {"a quadrilateral with an angle as large as the next beside three lengths each half the next",
             "polygon P Q R S\ndistance P Q 3\nangle P Q R angle(Q,R,S)\npolygon A B C D\n" + halves,
             said({"", "", "", "", "distance A B distance(B,C)/2", "distance B C distance(C,D)/2",
                   "distance C D distance(A,B)/2"})},
            // Where the part's own line is missed beside the cycle, and nothing else, it is still
            // a part of its own: it is made, not said with the cycle.
            {"a triangle with two angles as large before four lengths each twice the next",
             "triangle P Q R\ndistance P Q 2\nangle P Q R angle(Q,R,P)\npolygon A B C D E\n" + twice,
             said({"", "", "", "", "distance A B 2*distance(B,C)", "distance B C 2*distance(C,D)",
                   "distance C D 2*distance(D,E)", "distance D E 2*distance(A,B)"})},
        };
        for (const Folded& f : beside_cycle) {
            items.push_back(f.item);
            all.push_back({items.back().c_str(), f.program, {}, kErrors, f.expected, 10});
        }
        // Such a part that the layout search made beside the cycle lays flat is made where it
        // stood before that search, at the first feasible figure too.
        const std::vector<Folded> beside_cycle_unfitted = {
            {"three lengths each half the next beside a triangle with two angles as large, nooptimize",
             "polygon A B C D\n" + halves + "triangle P Q R\ndistance P Q 2\nangle P Q R angle(R,P,Q)\n",
             said(
                 {"", "distance A B distance(B,C)/2", "distance B C distance(C,D)/2", "distance C D distance(A,B)/2"})},
            // Where the first search lays the triangle flat and every placement misses the cycle,
            // the placement that misses fewest lines is made.
            {"four lengths each twice the next beside a triangle with two angles as large, nooptimize",
             "polygon A B C D E\n" + twice + "triangle P Q R\ndistance P Q 2\nangle P Q R angle(Q,R,P)\n",
             said({"", "distance A B 2*distance(B,C)", "distance B C 2*distance(C,D)", "distance C D 2*distance(D,E)",
                   "distance D E 2*distance(A,B)"})},
            // A quadrilateral whose two angles each read the next, which the search beside the
            // cycle leaves unmet, is placed again as it would be without the cycle.
            {"a quadrilateral with two angles each as large as the next beside three lengths each half the next, "
             "nooptimize",
             "polygon P Q R S\nangle S P Q angle(P,Q,R)\nangle Q R S angle(R,S,P)\npolygon A B C D\n" + halves,
             said({"", "", "", "", "distance A B distance(B,C)/2", "distance B C distance(C,D)/2",
                   "distance C D distance(A,B)/2"})},
        };
        for (const Folded& f : beside_cycle_unfitted) {
            items.push_back(f.item);
            all.push_back({items.back().c_str(), f.program, {"nooptimize"}, kErrors, f.expected, 10});
        }
        // The rounds that read a cycle run the points that only its lines place far off: with
        // those lines left out, the points are placed anew, within the ten units about the origin
        // that the program's own points are first placed in (each corner of the pentagon nearer
        // the origin than twice that), beside the triangle made as before.
        const std::string pentagon_near =
            "(.xml | [match(\"name='[A-E]' x='([^']*)' y='([^']*)'\"; \"g\") | .captures | "
            "map(.string | tonumber) | .[0] * .[0] + .[1] * .[1] | sqrt] | length == 5 and all(. < 20))";
        const std::string isosceles = "triangle P Q R\ndistance P Q 2\nangle P Q R angle(Q,R,P)\n";
        const std::vector<Folded> runaway = {
            {"four lengths each twice the next after a triangle with two angles as large, placed anew",
             isosceles + "polygon A B C D E\n" + twice,
             said({"", "", "", "", "distance A B 2*distance(B,C)", "distance B C 2*distance(C,D)",
                   "distance C D 2*distance(D,E)", "distance D E 2*distance(A,B)"})},
            {"four lengths each twice the next before a triangle with two angles as large, placed anew",
             "polygon A B C D E\n" + twice + isosceles,
             said({"", "distance A B 2*distance(B,C)", "distance B C 2*distance(C,D)", "distance C D 2*distance(D,E)",
                   "distance D E 2*distance(A,B)"})},
        };
        for (const Folded& f : runaway)
            for (bool fitted : {true, false}) {
                items.push_back(std::string(f.item) + (fitted ? "" : ", nooptimize"));
                all.push_back({items.back().c_str(), f.program,
                               fitted ? std::vector<std::string>{"xml"} : std::vector<std::string>{"nooptimize", "xml"},
                               kErrors + ", " + pentagon_near, f.expected + "true\n", 10});
            }
        // The part put back and searched again beside the cycle: the run ends, and says only lines
        // of the cycle.
        items.push_back(
            "three lengths each half the next before a quadrilateral with two angles each as large as "
            "the next, nooptimize");
        all.push_back(
            {items.back().c_str(),
             "polygon A B C D\n" + halves + "polygon P Q R S\nangle S P Q angle(P,Q,R)\nangle Q R S angle(R,S,P)\n",
             {"nooptimize"},
             "[.errors[] | .line] | length > 0 and all(. >= 2 and . <= 4)",
             "true\n",
             10});
        // The cycle's own quadrilateral beside a convex one: only the lines of the cycle are said,
        // and the quadrilateral drawn has no corner on a side it does not close, nor two crossing
        // sides, or its line is said too.
        const std::string simple_or_said =
            "(.xml | [match(\"name='([ABCD])' x='([^']*)' y='([^']*)'\"; \"g\") | .captures | map(.string) | "
            "{(.[0]): [(.[1] | tonumber), (.[2] | tonumber)]}] | add) as $p | "
            "def cr($o; $a; $b): ($a[0] - $o[0]) * ($b[1] - $o[1]) - ($a[1] - $o[1]) * ($b[0] - $o[0]); "
            "def off($q; $a; $b): [$b[0] - $a[0], $b[1] - $a[1]] as $s | ($s[0] * $s[0] + $s[1] * $s[1]) as $l | "
            "([0, ([1, (($q[0] - $a[0]) * $s[0] + ($q[1] - $a[1]) * $s[1]) / $l] | min)] | max) as $t | "
            "[$q[0] - $a[0] - $t * $s[0], $q[1] - $a[1] - $t * $s[1]] | .[0] * .[0] + .[1] * .[1] | sqrt; "
            "def apart($a; $b; $c; $d): (cr($a; $b; $c) * cr($a; $b; $d) > 0 or cr($c; $d; $a) * cr($c; $d; $b) > 0) "
            "and ([off($a; $c; $d), off($b; $c; $d), off($c; $a; $b), off($d; $a; $b)] | min) > 1e-9; "
            "any(.errors[]; .line == 4) or (apart($p.A; $p.B; $p.C; $p.D) and apart($p.B; $p.C; $p.D; $p.A))";
        items.push_back("three lengths each half the next beside their quadrilateral and a convex one, nooptimize");
        all.push_back({items.back().c_str(),
                       "polygon P Q R S\ndistance R S distance(P,Q)\nconvex P Q R S\n"
                       "polygon A B C D\n" +
                           halves,
                       {"nooptimize", "xml"},
                       kErrors + ", " + simple_or_said,
                       said({"", "", "", "", "distance A B distance(B,C)/2", "distance B C distance(C,D)/2",
                             "distance C D distance(A,B)/2"}) +
                           "true\n",
                       10});
        for (const Folded& f : folded)
            for (bool fitted : {true, false}) {
                items.push_back(std::string(f.item) + (fitted ? "" : ", nooptimize"));
                all.push_back({items.back().c_str(), f.program,
                               fitted ? std::vector<std::string>{} : std::vector<std::string>{"nooptimize"}, kErrors,
                               f.expected, fitted ? 10 : 5});
            }
        // A map its numbers fix wholly, and a place given to the image, before the image's line or
        // after it: the place is the line said, as the map already puts the point, where the place
        // agrees and where it does not, and the image stands where the map puts it.
        struct FixedMap {
            const char* kind;
            std::string lines; // ending with the source A's place
            std::string x, y, other_x;
            std::string at; // the image's place as jq numbers
        };
        const std::vector<FixedMap> fixed_maps = {
            {"a rotation", "coordinates O 1 1\nrotationtransform r O pi/2\ncoordinates A 3 1\n", "1", "3", "2", "1, 3"},
            {"a rotation in degrees",
             "anglemode degrees\ncoordinates O 0 0\nrotationtransform r O 30\ncoordinates A 2 0\n", "sqrt(3)", "1",
             "sqrt(3)+1", "(3 | sqrt), 1"},
            {"a reflection in a line of given equation",
             "line m\ncoefficients m 1 0 -2\nreflectiontransform r m\ncoordinates A 1 2\n", "3", "2", "4", "3, 2"},
            {"a reflection in a segment between placed points",
             "coordinates P 0 0\ncoordinates R 1 1\nsegment P R\nreflectiontransform r PR\ncoordinates A 2 0\n", "0",
             "2", "1", "0, 2"},
            {"a translation",
             "coordinates P 0 0\ncoordinates R 1 2\nvector v P R\ntranslationtransform r v\ncoordinates A 1 0\n", "2",
             "2", "3", "2, 2"},
            {"a dilation", "coordinates O 0 0\ndilationtransform r O 3\ncoordinates A 1 1\n", "3", "3", "4", "3, 3"},
        };
        for (const FixedMap& map : fixed_maps)
            for (bool after : {true, false})
                for (bool agrees : {true, false}) {
                    const std::string place = "coordinates B " + (agrees ? map.x : map.other_x) + " " + map.y;
                    const std::string image = "transformimage B r A";
                    const auto line = std::count(map.lines.begin(), map.lines.end(), '\n') + (after ? 2 : 1);
                    items.push_back(std::string(map.kind) + "'s image, placed " + (after ? "after" : "before") +
                                    " its line where " + (agrees ? "it stands" : "it does not stand"));
                    all.push_back(
                        {items.back().c_str(),
                         map.lines + (after ? image + "\n" + place : place + "\n" + image) + "\n",
                         {"xml"},
                         kErrors + ", ([" + map.at +
                             "] as $at | .xml | [match(\"name='B' x='([^']*)' y='([^']*)'\") | .captures[].string "
                             "| tonumber] | length == 2 and ((.[0] - $at[0]) | fabs) < 1e-9 and "
                             "((.[1] - $at[1]) | fabs) < 1e-9)",
                         std::to_string(line) + " overconstraint_error " + place + " causes an overconstraint.\ntrue\n",
                         3});
                }
        // Angles at corners of a polygon each a multiple of the next round a cycle: a line's value
        // is an angle anywhere in the full turn, while the angle it reads lies within the half
        // turn. Where the multiples meet (each twice the next at two thirds of a half turn), the
        // figure is made, each angle as large as its multiple taken within the half turn.
        struct ReadAngle {
            const char *at, *factor, *read, *plus; // plus: the constant added, in radians
        };
        struct AngleCycle {
            const char* item;
            std::string program;
            std::vector<ReadAngle> lines;
        };
        const std::vector<AngleCycle> angle_cycles = {
            {"two angles of a quadrilateral each twice the other",
             "polygon A B C D\nangle A B C 2*angle(B,C,D)\nangle B C D 2*angle(A,B,C)\ndistance A B 1\n",
             {{R"("A"; "B"; "C")", "2", R"("B"; "C"; "D")", "0"}, {R"("B"; "C"; "D")", "2", R"("A"; "B"; "C")", "0"}}},
            {"two angles of a quadrilateral each twice the other, in degrees",
             "anglemode degrees\npolygon A B C D\nangle A B C 2*angle(B,C,D)\nangle B C D 2*angle(A,B,C)\n"
             "distance A B 1\n",
             {{R"("A"; "B"; "C")", "2", R"("B"; "C"; "D")", "0"}, {R"("B"; "C"; "D")", "2", R"("A"; "B"; "C")", "0"}}},
            {"three angles of a pentagon each twice the next",
             "polygon A B C D E\nangle A B C 2*angle(B,C,D)\nangle B C D 2*angle(C,D,E)\n"
             "angle C D E 2*angle(A,B,C)\ndistance A B 1\n",
             {{R"("A"; "B"; "C")", "2", R"("B"; "C"; "D")", "0"},
              {R"("B"; "C"; "D")", "2", R"("C"; "D"; "E")", "0"},
              {R"("C"; "D"; "E")", "2", R"("A"; "B"; "C")", "0"}}},
            {"two angles of a quadrilateral each three times the other",
             "polygon A B C D\nangle A B C 3*angle(B,C,D)\nangle B C D 3*angle(A,B,C)\ndistance A B 1\n",
             {{R"("A"; "B"; "C")", "3", R"("B"; "C"; "D")", "0"}, {R"("B"; "C"; "D")", "3", R"("A"; "B"; "C")", "0"}}},
            // A line's value below naught (a negative multiple of another angle and a constant):
            // it turns the lines as its value a full turn above does.
            {"two angles of a quadrilateral, one a constant less half the other, the other a constant "
             "less the first",
             "polygon A B C D\nangle A B C -1/2*angle(B,C,D)+119*pi/360\nangle B C D -angle(A,B,C)+5*pi/6\n",
             {{R"("A"; "B"; "C")", "-0.5", R"("B"; "C"; "D")", "119 * $pi / 360"},
              {R"("B"; "C"; "D")", "-1", R"("A"; "B"; "C")", "5 * $pi / 6"}}},
            {"the same in degrees",
             "anglemode degrees\npolygon A B C D\nangle A B C -1/2*angle(B,C,D)+59.5\n"
             "angle B C D -angle(A,B,C)+150\n",
             {{R"("A"; "B"; "C")", "-0.5", R"("B"; "C"; "D")", "59.5 * $pi / 180"},
              {R"("B"; "C"; "D")", "-1", R"("A"; "B"; "C")", "150 * $pi / 180"}}},
            // One angle's value past the half turn while the other's is within it, where the
            // search starts them on the same side of it.
            {"two angles of a quadrilateral, one three halves of the other, the other twice the first",
             "polygon A B C D\nangle A B C 3/2*angle(B,C,D)\nangle B C D 2*angle(A,B,C)\n",
             {{R"("A"; "B"; "C")", "1.5", R"("B"; "C"; "D")", "0"},
              {R"("B"; "C"; "D")", "2", R"("A"; "B"; "C")", "0"}}},
            {"two angles of a quadrilateral each twice the other, one less a constant, in degrees",
             "anglemode degrees\npolygon A B C D\nangle C B A -2*angle(B,C,D)+590\nangle D C B 2*angle(A,B,C)-100\n",
             {{R"("C"; "B"; "A")", "-2", R"("B"; "C"; "D")", "590 * $pi / 180"},
              {R"("D"; "C"; "B")", "2", R"("A"; "B"; "C")", "-100 * $pi / 180"}}},
            // Two angles of a triangle, each read by the other's line: their sum stays below the
            // half turn, and the search may start them where one is about naught.
            {"two angles of a triangle, one three halves of the other, the other a constant less the first",
             "polygon A B C\nangle A B C 3/2*angle(B,C,A)\nangle B C A -angle(A,B,C)+5*pi/12\n",
             {{R"("A"; "B"; "C")", "1.5", R"("B"; "C"; "A")", "0"},
              {R"("B"; "C"; "A")", "-1", R"("A"; "B"; "C")", "5 * $pi / 12"}}},
            {"two angles of a triangle, one thrice the other and a constant, the other a constant less "
             "twice the first, in degrees",
             "anglemode degrees\npolygon A B C\nangle C B A 3*angle(A,C,B)+97\nangle A C B -2*angle(A,B,C)+299\n",
             {{R"("C"; "B"; "A")", "3", R"("A"; "C"; "B")", "97 * $pi / 180"},
              {R"("A"; "C"; "B")", "-2", R"("A"; "B"; "C")", "299 * $pi / 180"}}},
            // A reading below naught is the angle the other way round: the figure keeps its turn.
            {"two angles of a triangle, each a constant less a multiple of the other, one read below naught",
             "polygon A B C\nangle A B C -2*angle(A,C,B)+59*pi/90\nangle B C A -1/2*angle(C,B,A)+61*pi/120\n",
             {{R"("A"; "B"; "C")", "-2", R"("A"; "C"; "B")", "59 * $pi / 90"},
              {R"("B"; "C"; "A")", "-1/2", R"("C"; "B"; "A")", "61 * $pi / 120"}}},
        };
        // The corner's angle within the half turn, from the model document's places.
        const std::string corners =
            "(1 | atan * 4) as $pi | "
            "def turn: . - 2 * $pi * ((. / (2 * $pi)) | floor) | if . > $pi then 2 * $pi - . else . end; "
            "(.xml | [match(\"name='([A-E])' x='([^']*)' y='([^']*)'\"; \"g\") | .captures | map(.string) | "
            "{(.[0]): [(.[1] | tonumber), (.[2] | tonumber)]}] | add) as $p | "
            "def at($a; $b; $c): [$p[$a][0] - $p[$b][0], $p[$a][1] - $p[$b][1]] as $u | "
            "[$p[$c][0] - $p[$b][0], $p[$c][1] - $p[$b][1]] as $v | "
            "[($u[0] * $v[1] - $u[1] * $v[0]) | fabs, $u[0] * $v[0] + $u[1] * $v[1]] | atan2(.[0]; .[1]); ";
        for (const AngleCycle& cycle : angle_cycles) {
            std::string met = "[";
            for (const ReadAngle& line : cycle.lines) {
                if (met.size() > 1) met += ", ";
                met += std::string("((at(") + line.at + ") - (" + line.factor + " * at(" + line.read + ") + " +
                       line.plus + " | turn)) | fabs) < 1e-6";
            }
            met += "] | all";
            for (bool fitted : {true, false}) {
                items.push_back(std::string(cycle.item) + (fitted ? "" : ", nooptimize"));
                all.push_back({items.back().c_str(), cycle.program,
                               fitted ? std::vector<std::string>{"xml"} : std::vector<std::string>{"nooptimize", "xml"},
                               kErrors + ", " + corners + met, "true\n", fitted ? 10 : 5});
            }
        }
        // Lengths each given by another with a constant added round a cycle that meets them
        // together: one whose factors multiply to 1 and whose constants cancel leaves a length
        // free, one whose factors multiply to other than 1 fixes them all, and the same relation
        // given both ways round is one, and a chain of them without a cycle leaves the length it
        // ends in free. The figure is made and every line holds on it.
        struct ReadLength {
            const char *from, *factor, *read, *offset;
        };
        struct LengthCycle {
            const char* item;
            std::string program;
            std::vector<ReadLength> lines;
        };
        const std::string four = "point A\npoint B\npoint C\npoint D\n";
        const std::vector<LengthCycle> length_cycles = {
            {"three lengths each a multiple of the next whose factors multiply to 1, a fourth given",
             four + "distance A B 2*distance(B,C)\ndistance B C 3*distance(C,D)\ndistance C D distance(A,B)/6\n"
                    "distance D A 1\n",
             {{R"("A"; "B")", "2", R"("B"; "C")", "0"},
              {R"("B"; "C")", "3", R"("C"; "D")", "0"},
              {R"("C"; "D")", "1/6", R"("A"; "B")", "0"}}},
            {"a length one more than another, given both ways round, the third side one",
             "point A\npoint B\npoint C\ndistance A B distance(B,C)+1\ndistance B C distance(A,B)-1\n"
             "distance C A 1\n",
             {{R"("A"; "B")", "1", R"("B"; "C")", "1"}, {R"("B"; "C")", "1", R"("A"; "B")", "-1"}}},
            {"four lengths each a multiple of the next with a constant added that the others cancel",
             four + "point E\ndistance A B 2/3*distance(B,C)+16/3\ndistance B C 2*distance(C,D)-5\n"
                    "distance C D 3*distance(D,E)-12\ndistance D E distance(A,B)/4+7/2\ndistance E A 3/2\n",
             {{R"("A"; "B")", "2/3", R"("B"; "C")", "16/3"},
              {R"("B"; "C")", "2", R"("C"; "D")", "-5"},
              {R"("C"; "D")", "3", R"("D"; "E")", "-12"},
              {R"("D"; "E")", "1/4", R"("A"; "B")", "7/2"}}},
            {"four sides of a pentagon each a multiple of the next, one with a constant that fixes them",
             "polygon A B C D E\ndistance A B 2*distance(B,C)\ndistance B C 2/3*distance(C,D)\n"
             "distance C D 3*distance(D,E)\ndistance D E 3*distance(A,B)-11\ndistance E A 1\n",
             {{R"("A"; "B")", "2", R"("B"; "C")", "0"},
              {R"("B"; "C")", "2/3", R"("C"; "D")", "0"},
              {R"("C"; "D")", "3", R"("D"; "E")", "0"},
              {R"("D"; "E")", "3", R"("A"; "B")", "-11"}}},
            {"three sides of a quadrilateral round a cycle that leaves one free, the fourth short",
             "polygon A B C D\ndistance A B 3/2*distance(B,C)-3\ndistance B C distance(C,D)-1\n"
             "distance C D 2/3*distance(A,B)+3\ndistance D A 6/5\n",
             {{R"("A"; "B")", "3/2", R"("B"; "C")", "-3"},
              {R"("B"; "C")", "1", R"("C"; "D")", "-1"},
              {R"("C"; "D")", "2/3", R"("A"; "B")", "3"}}},
            // A tree of such lines from one length no line gives, the rest given: the figure
            // measures that length as the tree gives it.
            {"two lengths each a multiple of the next along a chain, a fourth given",
             four + "distance A B 2*distance(B,C)\ndistance B C 3*distance(C,D)\ndistance D A 1\n",
             {{R"("A"; "B")", "2", R"("B"; "C")", "0"}, {R"("B"; "C")", "3", R"("C"; "D")", "0"}}},
            {"two sides of a quadrilateral along a chain, each with a constant added",
             "polygon A B C D\ndistance A B 3*distance(B,C)-7\ndistance B C 2*distance(C,D)-6\ndistance D A 63/5\n",
             {{R"("A"; "B")", "3", R"("B"; "C")", "-7"}, {R"("B"; "C")", "2", R"("C"; "D")", "-6"}}},
            // A side of a triangle by another, the third given: the free length closes the
            // triangle only between two values, and not at every angle the start has.
            {"a side of a triangle twice the next less a constant, the third given",
             "polygon A B C\ndistance A B 2*distance(B,C)-4\ndistance C A 2\n",
             {{R"("A"; "B")", "2", R"("B"; "C")", "-4"}}},
            {"a side of a triangle thrice the next and a constant, the third given",
             "polygon A B C\ndistance A B 3*distance(B,C)+3\ndistance C A 5\n",
             {{R"("A"; "B")", "3", R"("B"; "C")", "3"}}},
            {"a side of a triangle twice the next and a constant, the third given",
             "polygon A B C\ndistance A B 2*distance(B,C)+1\ndistance C A 2\n",
             {{R"("A"; "B")", "2", R"("B"; "C")", "1"}}},
            {"three sides of a pentagon in a tree from a fourth",
             "polygon A B C D E\ndistance A B 3*distance(B,C)-6\ndistance B C 3*distance(D,E)-3\n"
             "distance C D 2*distance(D,E)\ndistance E A 24/5\n",
             {{R"("A"; "B")", "3", R"("B"; "C")", "-6"},
              {R"("B"; "C")", "3", R"("D"; "E")", "-3"},
              {R"("C"; "D")", "2", R"("D"; "E")", "0"}}},
        };
        // The length between two points, from the model document's places.
        const std::string lengths =
            "(.xml | [match(\"name='([A-E])' x='([^']*)' y='([^']*)'\"; \"g\") | .captures | map(.string) | "
            "{(.[0]): [(.[1] | tonumber), (.[2] | tonumber)]}] | add) as $p | "
            "def len($a; $b): [$p[$a][0] - $p[$b][0], $p[$a][1] - $p[$b][1]] | (.[0] * .[0] + .[1] * .[1]) | sqrt; ";
        for (const LengthCycle& cycle : length_cycles) {
            std::string met = "[";
            for (const ReadLength& line : cycle.lines) {
                if (met.size() > 1) met += ", ";
                met += std::string("((len(") + line.from + ") - (" + line.factor + " * len(" + line.read + ") + " +
                       line.offset + ")) | fabs) < 1e-9 * (1 + len(" + line.from + "))";
            }
            met += "] | all";
            for (bool fitted : {true, false}) {
                items.push_back(std::string(cycle.item) + (fitted ? "" : ", nooptimize"));
                all.push_back({items.back().c_str(), cycle.program,
                               fitted ? std::vector<std::string>{"xml"} : std::vector<std::string>{"nooptimize", "xml"},
                               kErrors + ", " + lengths + met, "true\n", fitted ? 10 : 5});
            }
        }
        return all;
    }();
    return rows;
}

// The rows are cut into shards that CTest runs side by side, each a few minutes on one core
// under the sanitizers.
constexpr int kShards = 8;

class MadeOrSaid : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    }
};

// Every row of the shard at its sample of seeds 1 to 10.
TEST_P(MadeOrSaid, EveryProgramAtSeedsOneToTen) {
    constexpr int kSeeds = 10;
    const std::vector<Row>& rows = Rows();
    std::vector<std::pair<std::size_t, int>> plan;
    for (std::size_t r = static_cast<std::size_t>(GetParam()); r < rows.size(); r += kShards)
        for (int seed : RowSeeds(r, kSeeds, rows[r].sample)) plan.emplace_back(r, seed);
    std::vector<std::string> answers(plan.size());
    // The runs are independent processes: a few at a time keep the test short.
    ForEachInParallel(plan.size(), [&](std::size_t k) {
        const Row& row = rows[plan[k].first];
        std::vector<std::string> args = row.args;
        args.push_back("seed=" + std::to_string(plan[k].second));
        const ProcessResult r = RunProcess(LUMBRA_BIN, args, row.program);
        answers[k] = r.exitStatus == 0 ? Query(row.filter, r.out) : "exit " + std::to_string(r.exitStatus) + r.err;
    });
    for (std::size_t k = 0; k < plan.size(); ++k)
        EXPECT_EQ(answers[k], rows[plan[k].first].expected)
            << rows[plan[k].first].item << " at seed=" << plan[k].second;
}

INSTANTIATE_TEST_SUITE_P(Shards, MadeOrSaid, ::testing::Range(0, kShards));

// Lines that read each other back to no figure are said, and the figure beside them is the one the
// program without them makes: each point where that program puts it, the parts the lines do not
// reach at their size and place and the points only they place where that program places them
// freely, with the fit and without it. One row per program: the lines before the cycle, the
// cycle's, and those after.
TEST(MadeOrSaidBesideACycle, TheFigureIsTheProgramsWithoutTheCycle) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    // The seeds of each row, with the fit and without, are seeds where the figure beside the
    // cycle once stood elsewhere; every seed 1 to 20 with the fit and 1 to 10 without it with
    // LUMBRA_TEST_SEEDS=all.
    struct Beside {
        const char* item;
        std::string before, cycle, after;
        std::vector<int> fitted, unfitted;
    };
    const std::string twice =
        "distance A B 2*distance(B,C)\ndistance B C 2*distance(C,D)\n"
        "distance C D 2*distance(D,E)\ndistance D E 2*distance(A,B)\n";
    const std::string halves =
        "distance A B distance(B,C)/2\ndistance B C distance(C,D)/2\ndistance C D distance(A,B)/2\n";
    const std::string isosceles = "triangle P Q R\ndistance P Q 2\nangle P Q R angle(Q,R,P)\n";
    const std::vector<Beside> rows = {
        {"a triangle with two angles as large before four lengths each twice the next",
         isosceles + "polygon A B C D E\n",
         twice,
         "",
         {1, 5, 13},
         {2, 5}},
        {"four lengths each twice the next before a triangle with two angles as large",
         "polygon A B C D E\n",
         twice,
         isosceles,
         {3, 10, 17},
         {4, 8}},
        {"a quadrilateral with an angle as large as the next before three lengths each half the next",
         "polygon P Q R S\ndistance P Q 3\nangle P Q R angle(Q,R,S)\npolygon A B C D\n",
         halves,
         "",
         {4, 11, 16},
         {7, 10}},
        // The quadrilateral was once run off far beyond its size.
        {"three lengths each half the next before a quadrilateral with two angles each as large as the next",
         "polygon A B C D\n",
         halves,
         "polygon P Q R S\nangle S P Q angle(P,Q,R)\nangle Q R S angle(R,S,P)\n",
         {11, 19},
         {7, 10}},
        {"two lengths each a third of the other beside a side and a circle",
         "polygon A B C\nsegment BC\n",
         "distance A B distance(B,C)/3\ndistance B C distance(A,B)/3\n",
         "circle k M\nradius k 3\n",
         {2, 9},
         {1, 6}},
        // The view of the figure beside the cycle once reached the lengths left out.
        {"a quadrilateral with two angles each as large as the next before three lengths each half the next",
         "polygon P Q R S\nangle S P Q angle(P,Q,R)\nangle Q R S angle(R,S,P)\npolygon A B C D\n",
         halves,
         "",
         {5},
         {}},
        {"a convex quadrilateral with a side as long as another before three lengths each half the next",
         "polygon P Q R S\ndistance R S distance(P,Q)\nconvex P Q R S\npolygon A B C D\n",
         halves,
         "",
         {17},
         {}},
        // Lengths whose factors round their cycle multiply to other than 1, known from the lines
        // alone: a length twice itself, two lengths each a multiple of the other, longer cycles
        // beside a side given small and large, and radii among them.
        {"a length twice itself in a triangle with a given side",
         "polygon A B C\n",
         "distance A B 2*distance(A,B)\n",
         "distance C A 1\n",
         {3, 12},
         {6}},
        {"a length twice another that is three times the first in a triangle with a given side",
         "polygon A B C\n",
         "distance A B 2*distance(B,C)\ndistance B C 3*distance(A,B)\n",
         "distance C A 1\n",
         {1, 14},
         {2, 7}},
        {"three lengths each a multiple of the next, twice, three times and a half, beside a small side",
         "polygon A B C D\n",
         "distance A B 2*distance(B,C)\ndistance B C 3*distance(C,D)\ndistance C D distance(A,B)/2\n",
         "distance D A 1/1000\n",
         {4, 18},
         {3}},
        {"four lengths each a multiple of the next beside a large side",
         "polygon A B C D E\n",
         "distance A B 2*distance(B,C)\ndistance B C 3*distance(C,D)\ndistance C D distance(D,E)/2\n"
         "distance D E 5*distance(A,B)\n",
         "distance E A 1000\n",
         {5, 16},
         {6}},
        {"a radius twice another that is three times the first",
         "circle k M\ncircle m N\n",
         "radius k 2*radius(m)\nradius m 3*radius(k)\n",
         "distance M N 1\n",
         {2, 9},
         {4}},
        {"a radius as long as a side that is twice the radius",
         "polygon A B C\ncircle k C\n",
         "radius k distance(A,B)\ndistance A B 2*radius(k)\n",
         "distance C A 1\n",
         {6, 20},
         {9}},
        // Lengths each another with a constant added, round a cycle whose constants do not cancel.
        {"two lengths each the other with a constant added, beside a large side",
         "polygon A B C\n",
         "distance A B distance(B,C)+1000\ndistance B C distance(A,B)+500\n",
         "distance C A 1000\n",
         {4, 17},
         {2}},
        // Lengths each another with a constant added round a cycle whose factors multiply to other
        // than 1: the one value that meets them has a length below naught.
        {"four lengths each a multiple of the next with a constant added, whose one value has a length below naught",
         "point A\npoint B\npoint C\npoint D\npoint E\n",
         "distance A B distance(B,C)+5\ndistance B C distance(C,D)/3+1/3\ndistance C D 3/2*distance(D,E)-5/2\n"
         "distance D E 3*distance(A,B)-14\n",
         "distance E A 1\n",
         {3, 5, 8},
         {3, 5}},
        {"three lengths each the next with a constant added that the others do not cancel, beside a small side",
         "polygon A B C D\n",
         "distance A B distance(B,C)+1/1000\ndistance B C distance(C,D)+1/2000\ndistance C D distance(A,B)-1/500\n",
         "distance D A 1/1000\n",
         {2, 13},
         {5, 8}},
    };
    // The lines said, and every point's place as the model document writes it.
    const std::string filter =
        kErrors + R"jq(, (.xml | [match("name='[^']*' x='[^']*' y='[^']*'"; "g") | .string] | join(" ")))jq";
    struct Run {
        std::size_t row;
        bool fitted;
        int seed;
    };
    std::vector<Run> plan;
    const char* all = std::getenv("LUMBRA_TEST_SEEDS");
    const bool every = all && std::string(all) == "all";
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (bool fitted : {true, false}) {
            std::vector<int> seeds = fitted ? rows[r].fitted : rows[r].unfitted;
            if (every) {
                seeds.clear();
                for (int seed = 1; seed <= (fitted ? 20 : 10); ++seed) seeds.push_back(seed);
            }
            for (int seed : seeds) plan.push_back({r, fitted, seed});
        }
    std::vector<std::string> with(plan.size()), without(plan.size()), said(plan.size());
    ForEachInParallel(plan.size(), [&](std::size_t k) {
        const Beside& row = rows[plan[k].row];
        std::vector<std::string> args = {"xml", "seed=" + std::to_string(plan[k].seed)};
        if (!plan[k].fitted) args.push_back("nooptimize");
        auto answer = [&](const std::string& program) {
            const ProcessResult r = RunProcess(LUMBRA_BIN, args, program);
            return r.exitStatus == 0 ? Query(filter, r.out) : "exit " + std::to_string(r.exitStatus) + r.err;
        };
        with[k] = answer(row.before + row.cycle + row.after);
        without[k] = answer(row.before + row.after);
        const auto first = std::count(row.before.begin(), row.before.end(), '\n') + 1;
        std::size_t at = 0;
        for (auto line = first; at < row.cycle.size(); ++line) {
            const std::size_t end = row.cycle.find('\n', at);
            said[k] += std::to_string(line) + " overconstraint_error " + row.cycle.substr(at, end - at) +
                       " causes an overconstraint.\n";
            at = end + 1;
        }
    });
    for (std::size_t k = 0; k < plan.size(); ++k)
        EXPECT_EQ(with[k], said[k] + without[k])
            << rows[plan[k].row].item << (plan[k].fitted ? "" : ", nooptimize") << " at seed=" << plan[k].seed;
}

} // namespace

#endif
