// The audit of the solved figure: every command word has the relation its line asks of the
// figure, and every kind of element has a figure that meets its relation and a change of that
// figure that misses it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CommandWordsSession.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/vertex.h"
#include "model/CFConstructionDerived.h"
#include "model/CFLocationConstraint.h"
#include "model/CFModel.h"
#include "model/FigureAudit.h"
#include "model/LocationEngine.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::set<std::string> Words(const char* list) {
    std::set<std::string> words;
    std::istringstream in(list);
    for (std::string word; in >> word;) words.insert(word);
    return words;
}

TEST(FigureAudit, EveryCommandWordHasItsRelationOrSaysWhyItHasNone) {
    std::set<std::string> related, unrelated, commands;
    for (const AuditRow& row : AuditTable()) {
        EXPECT_NE(std::string(row.relation), "") << row.name;
        for (const std::string& word : Words(row.words)) related.insert(word);
    }
    for (const WordWithoutRelation& word : WordsWithoutRelation()) {
        EXPECT_NE(std::string(word.why), "") << word.word;
        unrelated.insert(word.word);
    }
    for (const CommandTableEntry& entry : CommandHandler::CommandTable()) {
        commands.insert(entry.word);
        EXPECT_TRUE(related.count(entry.word) + unrelated.count(entry.word) == 1)
            << entry.word << " needs exactly one of a row of the audit's table and a reason for none";
    }
    for (const std::string& word : related) EXPECT_TRUE(commands.count(word)) << word << " is no command word";
    for (const std::string& word : unrelated) EXPECT_TRUE(commands.count(word)) << word << " is no command word";
    // The rows follow the kinds, so that a kind cannot lose its row.
    for (std::size_t k = 0; k < AuditTable().size(); ++k)
        EXPECT_EQ(static_cast<std::size_t>(AuditTable()[k].kind), k + 1) << AuditTable()[k].name;
}

// A change of the solved figure, made without solving again: a point moved by (dx, dy) or set to
// (x, y) or onto another point, or shrunk to dx from it along the side they make; a line shifted
// by dx along its normal and turned by dy; both numbers NaN take the object's numbers away.
struct Change {
    const char* name;
    double dx, dy;
    bool absolute = false;
    const char* onto = nullptr;
    bool shrink = false;
};

struct KindCase {
    AuditKind kind;
    // The figure; the element of the kind is made on its last line, or by `made` after it.
    std::string program;
    std::vector<Change> miss;
    std::function<void(CFModel&)> made = nullptr;
};

// Every kind: a figure that meets its relation and the change that misses it. Kinds whose
// lines ask nothing of the figure or that the audit does not measure have no change.
const std::vector<KindCase>& Cases() {
    const std::string circle_at_origin = "coordinates O 0 0\ncircle c O\nradius c 1\n";
    const std::string square = "coordinates A 0 0\ncoordinates B 2 0\ncoordinates C 2 2\ncoordinates D 0 2\n";
    const std::string moving = "coordinates O 0 0\ncircle k O\nradius k 2\nparametric P k t\n";
    static const std::vector<KindCase> cases = {
        {AuditKind::point, "point P\n", {{"P", kNaN, kNaN, true}}},
        {AuditKind::line, "line l\n", {{"l", kNaN, kNaN}}},
        {AuditKind::segment, "coordinates A 0 0\ncoordinates B 1 0\nsegment A B\n", {{"A", kNaN, kNaN, true}}},
        {AuditKind::vector, "coordinates A 0 0\ncoordinates B 1 0\nvector v A B\n", {{"A", kNaN, kNaN, true}}},
        {AuditKind::circle, "coordinates O 0 0\ncoordinates P 1 0\ncircle c O P\n", {{"P", 0.5, 0}}},
        {AuditKind::central_conic,
         "coordinates F 0 0\ncoordinates G 4 0\ncoordinates P 2 3\nellipse e F G P\n",
         {{"P", 0, 0.5}}},
        {AuditKind::parabola, "coordinates F 0 1\ncoordinates V 0 0\nparabola p F V\n", {{"V", 0.5, 0}}},
        {AuditKind::polygon,
         "coordinates A 0 0\ncoordinates B 2 0\ncoordinates C 0 2\ntriangle A B C\n",
         {{"A", kNaN, kNaN, true}}},
        {AuditKind::function, "function f x^2\n", {}},
        {AuditKind::function_definition, "definefunction g x x^2+1\n", {}},
        {AuditKind::variable, "value a 2\n", {}},
        {AuditKind::measurement, "measure 1+1\n", {}},
        {AuditKind::midpoint_of,
         "coordinates A 0 0\ncoordinates B 2 0\ncoordinates C 1 3\nmedian M C A B\n",
         {{"M", 0.1, 0}}},
        {AuditKind::altitude,
         "coordinates A 0 0\ncoordinates B 4 0\ncoordinates C 1 3\naltitude H C A B\n",
         {{"H", 0.1, 0}}},
        {AuditKind::angle_bisector,
         "coordinates A 0 3\ncoordinates B 0 0\ncoordinates C 3 0\nanglebisector b A B C\n",
         {{"b", 0, 0.1}}},
        {AuditKind::angle_bisector_of_lines,
         "line l\ncoefficients l 0 1 0\nline m\ncoefficients m 1 0 0\nanglebisector b l m\n",
         {{"b", 0, 0.1}}},
        {AuditKind::perpendicular_bisector,
         "coordinates A 0 0\ncoordinates B 2 0\nperpendicularbisector m A B\n",
         {{"m", 0.1, 0}}},
        {AuditKind::point_on_segment, "coordinates A 0 0\ncoordinates B 4 0\npointonsegment P AB\n", {{"P", 5, 0}}},
        {AuditKind::point_on_circle,
         circle_at_origin,
         {{"P", 0.1, 0}},
         [](CFModel& model) {
             model.AddConstruction(new CFConstructPointOnCircle(CEString(L"P"), CEString(L"c"), 1));
         }},
        {AuditKind::tritangent_circle,
         "coordinates A 0 0\ncoordinates B 4 0\ncoordinates C 0 3\nincircle k I T A B C\n",
         {{"I", 0.1, 0}}},
        {AuditKind::intersection,
         "line l\ncoefficients l 0 1 0\nline m\ncoefficients m 1 0 -1\nintersection X l m\n",
         {{"X", 0.1, 0}}},
        {AuditKind::other_intersection,
         "coordinates O 0 0\ncircle c O\nradius c 2\nline l\ncoefficients l 0 1 0\nintersection X l c\n"
         "intersection Y l c other=X\n",
         {{"Y", 0, 0, false, "X"}}},
        {AuditKind::reflection_transform, "line m\ncoefficients m 0 1 -1\nreflectiontransform F m\n", {{"m", 0.1, 0}}},
        {AuditKind::translation_transform,
         "coordinates A 0 0\ncoordinates B 1 1\nvector v A B\ntranslationtransform T v\n",
         {{"B", 0.1, 0}}},
        {AuditKind::rotation_transform, "coordinates O 1 0\nrotationtransform R O 1\n", {{"O", 0.1, 0}}},
        {AuditKind::dilation_transform, "coordinates O 1 0\ndilationtransform K O 2\n", {{"O", 0.1, 0}}},
        {AuditKind::transform_image,
         "coordinates O 0 0\nrotationtransform R O 1\ncoordinates A 1 0\ntransformimage P R A\n",
         {{"P", 0.1, 0}}},
        // The centre moved after the solve: the image is no longer the rotation's about it.
        {AuditKind::transformed_curve,
         "function f x^2\ncoordinates O 0 0\nrotationtransform R O 1\ntransformcurve g R f\n",
         {{"O", 0.1, 0}}},
        {AuditKind::transformed_curve,
         "coordinates C0 0 0\ncircle k C0\nradius k 1\nparametric Pk k t\nlocus L Pk t 0 6.2831853\n"
         "line m\ncoefficients m 1 -1 1\nreflectiontransform F m\ntransformcurve g F L\n",
         {{"m", 0.1, 0}}},
        {AuditKind::locus, moving + "locus L P t 0 6.2831853\n", {{"P", 0.1, 0}}},
        {AuditKind::family, moving + "segment OP\nfamily F OP t 0 6.2831853 count=6\n", {}},
        // The moving line or circle changed after the solve: the envelope, traced from the
        // line's or circle's expressions, no longer touches it.
        {AuditKind::envelope, moving + "line g\nincident P g\nperpendicular g OP\nenvelope E g t\n", {{"g", 0.1, 0}}},
        {AuditKind::circle_envelope, moving + "circle d P\nradius d 1\nenvelope E d t\n", {{"P_r", 0.1, 0.1}}},
        {AuditKind::mechanism, "coordinates B 0 0\nmass B 2\n", {}},
        {AuditKind::incident, circle_at_origin + "point P\nincident P c\n", {{"P", 0.1, 0.1}}},
        {AuditKind::tangent, circle_at_origin + "line l\ntangent l c\n", {{"l", 0.1, 0}}},
        // A tangent turned about its contact W by a small angle still passes through W on the
        // circle; its gap from touching is of the second order in the turn.
        {AuditKind::tangent,
         "coordinates O 0 1\ncircle c O\nradius c 1\ncoordinates W 0 0\nline l\nincident W l\ntangent l c\n",
         {{"l", 0, 1e-7}}},
        {AuditKind::tangent,
         "coordinates F 0 1\ncoordinates V 0 0\nparabola p F V\nline s\nincident V s\ntangent s p\n",
         {{"s", 0, 1e-7}}},
        {AuditKind::curve_tangent,
         "coordinates F 0 1\ncoordinates V 0 0\nparabola p F V\nline s\ncurvetangent p s T\n",
         {{"s", 0, 0.1}}},
        // A conic drawn from its points is judged as drawn: its vertex, focus or point moved after
        // the solve, the line no longer touches it.
        {AuditKind::tangent,
         "coordinates F 0 1\ncoordinates V 0 0\nparabola p F V\nline s\ntangent s p\n",
         {{"V", 0.1, 0.1}}},
        {AuditKind::tangent,
         "coordinates F 0 1\ncoordinates V 0 0\nparabola p F V\nline s\ntangent s p\n",
         {{"F", 0.1, 0.1}}},
        {AuditKind::tangent,
         "coordinates F 0 1\ncoordinates G 4 0\ncoordinates Q 2 3\nhyperbola h F G Q\nline s\ntangent s h\n",
         {{"Q", 0.1, 0.1}}},
        {AuditKind::tangent,
         "coordinates F 0 1\ncoordinates G 4 0\ncoordinates Q 2 3\nellipse h F G Q\nline s\ntangent s h\n",
         {{"G", 0.1, 0.1}}},
        // A curve's tangent turned about its contact by a small angle: the point still lies on both.
        {AuditKind::curve_tangent, "function f x^2 -3 3\nline s\nslope s 0\ncurvetangent f s T\n", {{"s", 0, 1e-7}}},
        {AuditKind::curve_tangent,
         "parametriccurve q t t^2 -2 2\nline s\nslope s 0\ncurvetangent q s T\n",
         {{"s", 0, 1e-7}}},
        {AuditKind::perpendicular,
         "coordinates A 0 0\ncoordinates B 2 0\ncoordinates C 1 -1\npoint D\ndistance C D 1\nperpendicular AB CD\n",
         {{"D", 0.1, 0}}},
        {AuditKind::parallel,
         "coordinates A 0 0\ncoordinates B 2 0\ncoordinates C 1 -1\npoint D\ndistance C D 1\nparallel AB CD\n",
         {{"D", 0, 0.1}}},
        // A side shrunk to a point has no direction, whatever way its ends still lie apart.
        {AuditKind::perpendicular,
         "coordinates A 0 0\ncoordinates B 2 0\ncoordinates C 1 -1\npoint D\ndistance C D 1\nperpendicular AB CD\n",
         {{"D", 1e-10, 0, false, "C", true}}},
        {AuditKind::congruent,
         "coordinates A 0 0\ncoordinates B 2 0\ncoordinates C 0 1\ncoordinates D 2 1\ncongruent AB CD\n",
         {{"D", 0.1, 0.1}}},
        {AuditKind::midpoint, "coordinates A 0 0\ncoordinates B 2 0\nmidpoint M A B\n", {{"M", 0.1, 0}}},
        {AuditKind::perpendicular_bisector_of,
         "coordinates A 0 0\ncoordinates B 2 0\nline m\n",
         {{"m", 0.1, 0}},
         [](CFModel& model) {
             model.AddPerpendicularBisectorConstraint(CEString(L"A"), CEString(L"B"), CEString(L"m"));
         }},
        {AuditKind::distance, "coordinates A 0 0\npoint B\ndistance A B 2\n", {{"B", 0.1, 0.1}}},
        {AuditKind::angle,
         "coordinates A 1 0\ncoordinates B 0 0\npoint C\ndistance B C 1\nangle A B C 1\n",
         {{"C", 0.1, 0.1}}},
        {AuditKind::angle_of_lines,
         "coordinates A 0 0\ncoordinates B 1 0\nline m\nincident A m\nangle AB m 1\n",
         {{"m", 0, 0.1}}},
        // A side shrunk to a point has no direction.
        {AuditKind::angle_of_lines, "point A\npoint B\nline m\nangle AB m 1\n", {{"B", 1e-10, 0, false, "A", true}}},
        {AuditKind::radius, "coordinates O 0 0\ncircle c O\nradius c 2\n", {{"O_r", 0.1, 0}}},
        {AuditKind::parametric, "coordinates A 0 0\ncoordinates B 4 0\nparametric P A B 0.25\n", {{"P", 0.1, 0}}},
        {AuditKind::direction, "coordinates A 0 0\npoint B\ndistance A B 1\ndirection AB 1\n", {{"B", 0, 0.1}}},
        {AuditKind::slope, "coordinates A 0 0\npoint B\ndistance A B 1\nslope AB 2\n", {{"B", 0, 0.1}}},
        {AuditKind::coordinates, "coordinates A 1 2\n", {{"A", 0.1, 0}}},
        {AuditKind::equation, "line l\ncoefficients l 1 -1 2\n", {{"l", 0.1, 0}}},
        {AuditKind::same_side,
         "coordinates A 0 0\ncoordinates B 4 0\ncoordinates P 1 1\ncoordinates Q 3 2\nsameside P Q AB\n",
         {{"Q", 3, -2, true}}},
        {AuditKind::clockwise,
         "coordinates A 0 0\ncoordinates B 1 0\ncoordinates C 1 1\nclockwise A B C\n",
         {{"C", 1, -1, true}}},
        {AuditKind::clockwise,
         "coordinates A 0 0\ncoordinates B 1 0\ncoordinates C 1 1\nclockwise A B C\n",
         {{"C", 1e-10, 0, false, "B", true}}},
        {AuditKind::inside_curve,
         "coordinates O 0 0\ncircle c O\nradius c 2\ncoordinates P 1 0\ninside P c\n",
         {{"P", 3, 0, true}}},
        // The point stays where it was; the conic drawn from its moved vertex or point leaves it
        // outside.
        {AuditKind::inside_curve,
         "coordinates F 0 1\ncoordinates V 0 0\nparabola p F V\ncoordinates P 0 0.5\ninside P p\n",
         {{"V", 0, 0.7, true}}},
        {AuditKind::inside_curve,
         "coordinates F -1 0\ncoordinates G 1 0\ncoordinates Q 0 1\nellipse e F G Q\ncoordinates P 1.2 0\n"
         "inside P e\n",
         {{"Q", 0, 0.5, true}}},
        {AuditKind::angle_kind,
         "coordinates A 1 0\ncoordinates B 0 0\ncoordinates C 1 1\nacute A B C\n",
         {{"C", -1, 1, true}}},
        {AuditKind::angle_kind,
         "coordinates A 1 0\ncoordinates B 0 0\ncoordinates C 1 1\nacute A B C\n",
         {{"A", 1e-10, 0, false, "B", true}}},
        {AuditKind::inside_triangle,
         "coordinates A 0 0\ncoordinates B 4 0\ncoordinates C 0 4\ncoordinates P 1 1\ninsidetriangle P A B C\n",
         {{"P", 5, 5, true}}},
        {AuditKind::between,
         "coordinates A 0 0\ncoordinates B 4 0\ncoordinates P 2 1\nbetween P A B\n",
         {{"P", 5, 1, true}}},
        {AuditKind::convex, square + "convex A B C D\n", {{"D", 1.5, 0.5, true}}},
        // Two corners at one place make no polygon, concave or not.
        {AuditKind::convex,
         "coordinates A 0 0\ncoordinates B 2 0\ncoordinates C 1 0.5\ncoordinates D 0 2\nconcave A B C D\n",
         {{"C", 0, 0, false, "B"}}},
        {AuditKind::simple_polygon, square + "polygon A B C D\n", {{"B", 2, 2, true}, {"C", 2, 0, true}}},
        {AuditKind::circle_outside,
         "coordinates O 0 0\ncircle c O\nradius c 1\ncoordinates Q 3 0\ncircle d Q\nradius d 1\ncircleoutside c d\n",
         {{"Q_r", 3, 2.5, true}}},
        {AuditKind::circle_inside,
         "coordinates O 0 0\ncircle c O\nradius c 1\ncoordinates Q 0.5 0\ncircle d Q\nradius d 3\ncircleinside c d\n",
         {{"Q_r", 0.7, 0, true}}},
        {AuditKind::circle_overlaps,
         "coordinates O 0 0\ncircle c O\nradius c 2\ncoordinates Q 3 0\ncircle d Q\nradius d 2\ncircleoverlaps c d\n",
         {{"Q_r", 13, 0, true}}},
    };
    return cases;
}

// The program run as the command line runs it, without the fit.
struct AuditedRun {
    WordSession session;
    std::string result;

    explicit AuditedRun(const KindCase& row) {
        std::istringstream lines(row.program);
        for (std::string text; std::getline(lines, text);) session.Run(text);
        if (row.made) {
            row.made(session.Model());
            session.Model().UpdateNewConstructions(++session.line, CEString(L"made"), CEString());
        }
        std::vector<std::string> formats;
        result = toUTF8(session.handler.WrapUp(0, 1, 60, formats, true, 0, false));
    }
    CFModel& Model() { return session.Model(); }
    GeometryEngineNameBasedInterface& Interface() { return session.handler.GetNameBasedInterface(); }
    FigureView View() { return ViewOf(session.handler.GetEngine(), Model().GetConstructions()); }

    // The verdicts on the last line's elements and location lines of the kind; none when the
    // line made nothing of that kind.
    std::vector<AuditVerdict> Verdicts(AuditKind kind) {
        std::vector<AuditVerdict> found;
        const FigureView view = View();
        for (CFConstruction* element : Model().GetConstructions())
            if (element->GetLine() == session.line && element->FigureRelation() == kind && !element->IsDisabled())
                found.push_back(AuditElement(*element, view));
        for (CFLocationConstraint* location : Model().GetLocationConstraints().All())
            if (location->GetLine() == session.line && location->FigureRelation() == kind)
                found.push_back(AuditLocation(*location, view));
        return found;
    }
    bool LastLineFound() {
        for (const CFModel::FigureFinding& finding : Model().AuditFigure(Interface()))
            if (finding.line == session.line) return true;
        return false;
    }
    void Apply(const Change& change) {
        GeometryEngine& engine = session.handler.GetEngine();
        auto* object = dynamic_cast<gbasic_geomobj*>(engine.LookupObject(CEString(change.name)).get());
        ASSERT_TRUE(object) << change.name;
        if (object->type() == kTypePoint) {
            s_point p = object->as_point();
            if (change.shrink) {
                const s_point q = engine.LookupObject(CEString(change.onto))->as_point();
                const double ux = (p.x - q.x).AsDouble(), uy = (p.y - q.y).AsDouble(),
                             k = change.dx / std::hypot(ux, uy);
                p = s_point(q.x + SCReal(k * ux), q.y + SCReal(k * uy));
            } else if (change.onto) {
                p = engine.LookupObject(CEString(change.onto))->as_point();
            } else if (change.absolute) {
                p = s_point(SCReal(change.dx), SCReal(change.dy));
            } else {
                p = s_point(p.x + SCReal(change.dx), p.y + SCReal(change.dy));
            }
            object->value().set_point(p);
            return;
        }
        s_line l = object->as_line();
        l.normalise();
        const double turn = change.dy, a = l.normal.x.AsDouble(), b = l.normal.y.AsDouble();
        object->value().set_line(s_line(SCReal(a * std::cos(turn) - b * std::sin(turn)),
                                        SCReal(a * std::sin(turn) + b * std::cos(turn)), l.c + SCReal(change.dx)));
    }
};

TEST(FigureAudit, EveryKindHasAFigureThatMeetsItAndOneThatMissesIt) {
    std::set<AuditKind> covered;
    for (const KindCase& row : Cases()) {
        const AuditRow* audit = AuditRowOf(row.kind);
        ASSERT_TRUE(audit);
        SCOPED_TRACE(audit->name);
        covered.insert(row.kind);
        AuditedRun run(row);
        // Every element the figure made names its row.
        for (CFConstruction* element : run.Model().GetConstructions())
            EXPECT_NE(element->FigureRelation(), AuditKind::unlisted) << toUTF8(element->GetCommand());
        for (CFLocationConstraint* location : run.Model().GetLocationConstraints().All())
            EXPECT_NE(location->FigureRelation(), AuditKind::unlisted) << toUTF8(location->GetCommand());
        EXPECT_NE(run.result.find("\"errors\": []"), std::string::npos) << run.result.substr(0, 600);
        const std::vector<AuditVerdict> verdicts = run.Verdicts(row.kind);
        ASSERT_FALSE(verdicts.empty()) << "the last line makes no element of the kind";
        const AuditVerdict asked =
            audit->reach == AuditReach::unmeasured ? AuditVerdict::unmeasured : AuditVerdict::met;
        for (AuditVerdict verdict : verdicts) EXPECT_EQ(verdict, asked);
        EXPECT_FALSE(run.LastLineFound());
        // A row that measures its relation misses the changed figure; the others have no change.
        EXPECT_EQ(row.miss.empty(), audit->reach != AuditReach::measured);
        if (row.miss.empty()) continue;
        for (const Change& change : row.miss) run.Apply(change);
        for (AuditVerdict verdict : run.Verdicts(row.kind)) EXPECT_EQ(verdict, AuditVerdict::missed);
        EXPECT_TRUE(run.LastLineFound());
    }
    for (const AuditRow& row : AuditTable())
        EXPECT_TRUE(covered.count(row.kind)) << row.name << " has no figure that meets it and none that misses it";
}

// An object of each kind a row may name, as a program that makes it and the object's name.
struct ObjectFixture {
    std::string program;
    std::string name;
};

// Each crosses the line y = 1/2 (twice where it is a curve), and the circle and the conics have a
// tangent of any direction.
ObjectFixture FixtureOf(ObjectKind kind) {
    const std::string ends = "coordinates A -2 -2\ncoordinates B 2 2\n";
    const std::string foci = "coordinates F1 -1 0\ncoordinates F2 1 0\n";
    // A point going round the unit circle as w runs.
    const std::string circle = "circle k O\nradius k 1\nparametric P k w\n";
    switch (kind) {
    case ObjectKind::line: return {"line o\ncoefficients o 1 -1 0\n", "o"};
    case ObjectKind::segment: return {ends + "segment AB\n", "AB"};
    case ObjectKind::vector: return {ends + "vector o A B\n", "o"};
    case ObjectKind::circle: return {"coordinates O 0 0\ncircle o O\nradius o 1\n", "o"};
    case ObjectKind::ellipse: return {foci + "coordinates Q 0 1\nellipse o F1 F2 Q\n", "o"};
    case ObjectKind::hyperbola:
        return {"coordinates F1 -2 0\ncoordinates F2 2 0\ncoordinates Q 1 0\nhyperbola o F1 F2 Q\n", "o"};
    case ObjectKind::parabola: return {"coordinates F 0 0.25\ncoordinates V 0 0\nparabola o F V\n", "o"};
    case ObjectKind::graph: return {"function o x^2-1 -3 3\n", "o"};
    case ObjectKind::parametric_curve: return {"parametriccurve o cos(t) sin(t) 0 6.2831853\n", "o"};
    case ObjectKind::polar_curve: return {"polarfunction o 1+0*theta 0 6.2831853\n", "o"};
    case ObjectKind::locus:
        return {"coordinates C0 0 0\ncircle k C0\nradius k 1\nparametric Pk k t\nlocus o Pk t 0 6.2831853\n", "o"};
    case ObjectKind::transformed_image:
        return {foci +
                    "coordinates Q 0 1\nellipse e F1 F2 Q\ncoordinates Z 0 0\nrotationtransform R Z 0.3\n"
                    "transformimage o R e\n",
                "o"};
    case ObjectKind::graph_image:
        return {"function f x^2-1 -3 3\ncoordinates Z 0 0\nrotationtransform R Z 0.3\ntransformimage o R f\n", "o"};
    case ObjectKind::locus_image:
        return {
            "coordinates C0 0 0\ncircle k C0\nradius k 1\nparametric Pk k t\nlocus L Pk t 0 6.2831853\n"
            "coordinates Z 0.2 0\nrotationtransform R Z 0.3\ntransformimage o R L\n",
            "o"};
    case ObjectKind::polygon_side: return {ends + "coordinates C 2 -3\npolygon A B C\n", "AB"};
    case ObjectKind::line_envelope:
        return {"coordinates O 0 0\n" + circle +
                    "line g\nincident P g\n"
                    "perpendicular g OP\nenvelope o g w\n",
                "o"};
    case ObjectKind::circle_envelope:
        return {"coordinates O 0 0\n" + circle + "circle g P\nradius g 0.5\nenvelope o g w\n", "o"};
    case ObjectKind::equation_conic: return {"ellipse o F1 F2 Q\nequation o \"x^2/4+y^2=1\"\n", "o"};
    case ObjectKind::reflected_conic:
        return {
            "coordinates F 0 0.25\ncoordinates V 0 0\nparabola p F V\nline k\ncoefficients k 1 0 -0.3\n"
            "reflectiontransform s k\ntransformimage o s p\n",
            "o"};
    case ObjectKind::translated_conic:
        return {
            "coordinates F1 -2 0\ncoordinates F2 2 0\ncoordinates Q 1 0\nhyperbola h F1 F2 Q\n"
            "coordinates A 0 0\ncoordinates B 0.5 0\nvector v A B\ntranslationtransform s v\n"
            "transformimage o s h\n",
            "o"};
    case ObjectKind::dilated_circle:
        return {
            "coordinates O 0 0\ncircle c O\nradius c 1\ncoordinates Z 0.2 0\ndilationtransform s Z 1.5\n"
            "transformimage o s c\n",
            "o"};
    case ObjectKind::polar_image:
        return {
            "polarfunction r 1+0*theta 0 6.2831853\ncoordinates Z 0.2 0\nrotationtransform s Z 0.3\n"
            "transformcurve o s r\n",
            "o"};
    case ObjectKind::parametric_image:
        return {
            "parametriccurve r cos(t) sin(t) 0 6.2831853\nline k\ncoefficients k 1 0 -0.2\n"
            "reflectiontransform s k\ntransformcurve o s r\n",
            "o"};
    case ObjectKind::envelope_image:
        return {"coordinates O 0 0\n" + circle +
                    "line g\nincident P g\nperpendicular g OP\nenvelope E g w\ncoordinates A 0 0\n"
                    "coordinates B 0.2 0\nvector v A B\ntranslationtransform s v\ntransformcurve o s E\n",
                "o"};
    case ObjectKind::circumcircle:
        return {"coordinates A -1 0\ncoordinates B 1 0\ncoordinates C 0 1\ncircumcircle o O A B C\n", "o"};
    case ObjectKind::incircle:
        return {"coordinates A 0 3\ncoordinates B -2 -1\ncoordinates C 2 -1\nincircle o I T A B C\n", "o"};
    case ObjectKind::excircle:
        return {"coordinates A 0 -2\ncoordinates B 2 0\ncoordinates C -2 0\nexcircle o E T A B C\n", "o"};
    case ObjectKind::angle_bisector:
        return {"coordinates A 1 0\ncoordinates V 0 0\ncoordinates C 0 1\nanglebisector o A V C\n", "o"};
    case ObjectKind::perpendicular_bisector:
        return {"coordinates A -1 1\ncoordinates B 1 -1\nperpendicularbisector o A B\n", "o"};
    case ObjectKind::median: return {ends + "coordinates C 2 3\ncoordinates D 2 1\nmedian M A C D\n", "AM"};
    case ObjectKind::altitude: return {ends + "coordinates C 0 4\ncoordinates D 4 0\naltitude H A C D\n", "AH"};
    // x + y = 0 and its ends reflected in y = 0, and a vector moved along it by (1, 1).
    case ObjectKind::turned_line:
        return {"line k\ncoefficients k 1 1 0\ncoordinates Zr 0 0\nrotationtransform R Zr pi/2\ntransformimage o R k\n",
                "o"};
    case ObjectKind::reflected_segment:
        return {
            "coordinates A -2 2\ncoordinates B 2 -2\nsegment AB\nline k\ncoefficients k 0 1 0\n"
            "reflectiontransform R k\ntransformimage JK R AB\n",
            "JK"};
    case ObjectKind::translated_vector:
        return {
            "coordinates A -3 -3\ncoordinates B 1 1\nvector w A B\ncoordinates C 0 0\ncoordinates D 1 1\n"
            "vector s C D\ntranslationtransform R s\ntransformimage o R w\n",
            "o"};
    // The unit circle about the origin, reached from another place.
    case ObjectKind::turned_circle:
        return {
            "coordinates C0 0.4 0\ncircle k C0\nradius k 1\ncoordinates Zr 0.2 0\nrotationtransform R Zr pi\n"
            "transformimage o R k\n",
            "o"};
    case ObjectKind::reflected_circle:
        return {
            "coordinates C0 0 0.4\ncircle k C0\nradius k 1\nline q\ncoefficients q 0 1 -0.2\n"
            "reflectiontransform R q\ntransformimage o R k\n",
            "o"};
    case ObjectKind::twice_moved_circle:
        return {
            "coordinates C0 1 0\ncircle k C0\nradius k 1\ncoordinates Zr 0 0\nrotationtransform R Zr pi\n"
            "transformimage k2 R k\ncoordinates Cv 0 0\ncoordinates Dv 1 0\nvector s Cv Dv\n"
            "translationtransform S s\ntransformimage o S k2\n",
            "o"};
    }
    return {};
}

// The lines of a row that name the object, the row's element on the last, and the change of the
// solved figure that misses it; empty for a row the walk has no figure for.
KindCase RowOn(AuditKind row, const ObjectFixture& object) {
    const std::string& o = object.name;
    const std::string across = "line m\ncoefficients m 0 1 -0.5\n";
    switch (row) {
    case AuditKind::incident: return {row, object.program + "point X\nincident X " + o + "\n", {{"X", 0.05, -0.1}}};
    case AuditKind::intersection:
        return {row, object.program + across + "intersection X " + o + " m\n", {{"X", 0.1, 0}}};
    case AuditKind::other_intersection:
        return {row,
                object.program + across + "intersection X " + o + " m\nintersection Y " + o + " m other=X\n",
                {{"Y", 0, 0, false, "X"}}};
    case AuditKind::tangent: return {row, object.program + "line m\ntangent m " + o + "\n", {{"m", 0.1, 0}}};
    case AuditKind::distance:
        return {row, object.program + "point X\ndistance X " + o + " 0.25\n", {{"X", 0.05, -0.1}}};
    case AuditKind::angle_of_lines:
        return {row,
                object.program + "coordinates Z 0 3\nline m\nincident Z m\nangle " + o + " m 1 quadrant=0\n",
                {{"m", 0, 0.1}}};
    case AuditKind::curve_tangent:
        return {row, object.program + "line m\ncurvetangent " + o + " m T\n", {{"m", 0, 0.1}}};
    case AuditKind::parallel:
    case AuditKind::perpendicular:
        return {row,
                object.program + "coordinates Z 0 3\nline m\nincident Z m\n" +
                    (row == AuditKind::parallel ? "parallel " : "perpendicular ") + o + " m\n",
                {{"m", 0, 0.1}}};
    case AuditKind::parametric: return {row, object.program + "parametric X " + o + " 0.3\n", {{"X", 0.05, -0.1}}};
    // Every line of the walk is y = x: the two points put on its two sides break the one side.
    case AuditKind::same_side:
        return {row,
                object.program + "point X\npoint Y\nsameside X Y " + o + "\n",
                {{"X", 1, -1, true}, {"Y", -1, 1, true}}};
    // Far below and to the right lies outside every curve of the walk.
    case AuditKind::inside_curve:
        return {row, object.program + "point X\ninside X " + o + "\n", {{"X", 100, -100, true}}};
    case AuditKind::congruent:
        return {row, object.program + "coordinates Pc 3 0\npoint Qc\ncongruent " + o + " PcQc\n", {{"Qc", 0.05, -0.1}}};
    // Every circle of the walk lies about the origin within a unit or two: inside the circle of
    // radius 50 about it, apart from the circle about (100, 100), and crossed by a small circle
    // about a point of it. The other circle grown or shrunk breaks each.
    case AuditKind::circle_inside:
        return {row,
                object.program + "coordinates Qi 0 0\ncircle di Qi\nradius di 50\ncircleinside " + o + " di\n",
                {{"Qi_r", 0.01, 0, true}}};
    case AuditKind::circle_outside:
        return {row,
                object.program + "coordinates Qi 100 100\ncircle di Qi\nradius di 1\ncircleoutside " + o + " di\n",
                {{"Qi_r", 0, 0, true}}};
    case AuditKind::circle_overlaps:
        return {row,
                object.program + "point Qi\nincident Qi " + o + "\ncircle di Qi\nradius di 0.3\ncircleoverlaps " + o +
                    " di\n",
                {{"Qi_r", 1000, 1000, true}}};
    case AuditKind::transform_image:
    case AuditKind::transformed_curve: {
        // The image under a turn about Zt, named as its source is (a segment by its two ends): Zt
        // moved, the image is no longer the turned source.
        const bool ends = o.size() == 2 && std::isupper(o[0]) && std::isupper(o[1]);
        return {row,
                object.program + "coordinates Zt 0.3 0.1\nrotationtransform Rt Zt 0.4\ntransformimage " +
                    (ends ? "UW" : "Xt") + " Rt " + o + "\n",
                {{"Zt", 0.05, -0.1}}};
    }
    default: return {AuditKind::unlisted, "", {}};
    }
}

// Every row that takes an object of several kinds, on each kind it takes: the row measures its
// relation there (and a changed figure misses it) or says it cannot. The walk reads the kinds
// from the audit's table, so that a kind or a row added there needs a figure here.
TEST(FigureAudit, EveryRowJudgesEveryKindOfObjectItTakes) {
    std::vector<std::string> unmeasured;
    for (const AuditRowObjects& row : AuditTableObjects()) {
        const AuditRow* audit = AuditRowOf(row.kind);
        ASSERT_TRUE(audit);
        EXPECT_EQ(audit->reach, AuditReach::measured) << audit->name;
        for (ObjectKind kind : row.objects) {
            SCOPED_TRACE(std::string(audit->name) + " on a " + ObjectKindName(kind));
            const KindCase figure = RowOn(row.kind, FixtureOf(kind));
            ASSERT_EQ(figure.kind, row.kind) << "the walk has no figure for the row";
            AuditedRun run(figure);
            EXPECT_NE(run.result.find("\"errors\": []"), std::string::npos) << run.result.substr(0, 600);
            const std::vector<AuditVerdict> verdicts = run.Verdicts(row.kind);
            ASSERT_FALSE(verdicts.empty()) << "the last line makes no element of the row";
            // A row measures every kind it takes: one that passes a kind unjudged would pass a
            // wrong figure of it.
            const bool measured = verdicts.front() != AuditVerdict::unmeasured;
            EXPECT_TRUE(measured) << "passed unjudged";
            for (AuditVerdict verdict : verdicts)
                EXPECT_EQ(verdict, measured ? AuditVerdict::met : AuditVerdict::unmeasured);
            if (!measured) {
                unmeasured.push_back(std::string(audit->name) + " on a " + ObjectKindName(kind));
                continue;
            }
            for (const Change& change : figure.miss) run.Apply(change);
            for (AuditVerdict verdict : run.Verdicts(row.kind)) EXPECT_EQ(verdict, AuditVerdict::missed);
        }
    }
    // Every kind of object has its figure and some row that takes it.
    for (ObjectKind kind : AllObjectKinds()) {
        EXPECT_FALSE(FixtureOf(kind).program.empty()) << ObjectKindName(kind) << " has no figure";
        EXPECT_TRUE(std::any_of(AuditTableObjects().begin(), AuditTableObjects().end(),
                                [kind](const AuditRowObjects& row) {
                                    return std::find(row.objects.begin(), row.objects.end(), kind) != row.objects.end();
                                }))
            << ObjectKindName(kind) << " is taken by no row";
    }
    // What the rows say they cannot measure, for the reader of the log.
    for (const std::string& pair : unmeasured) std::cout << "unmeasured: " << pair << "\n";
}

// A curve without points (expressions of no value anywhere, the envelope of parallel lines)
// gives no foot to a point, no meeting with a line and no contact: every row on it misses, wherever
// the point was left.
TEST(FigureAudit, NoRowPassesOnACurveWithoutPoints) {
    const std::string parallel =
        "coordinates A 0 0\ncoordinates B 1 0\ncoordinates C 0 1\nparametric P AB w\n"
        "parametric Q AC w\nsegment PQ\nenvelope E PQ w 0 1\n";
    const KindCase rows[] = {
        {AuditKind::incident, "function f sqrt(-1-x^2)\npoint X sketch=(2,3)\nincident X f\n", {}},
        {AuditKind::incident, "parametriccurve g sqrt(-1-t^2) t 0 1\npoint X\nincident X g\n", {}},
        {AuditKind::incident, parallel + "point X sketch=(2,3)\nincident X E\n", {}},
        {AuditKind::intersection, "polarfunction r sqrt(-1-theta^2)\nline m\nintersection W r m\n", {}},
        {AuditKind::curve_tangent, "function f sqrt(-1-x^2) -2 2\nline m\ncurvetangent f m T\n", {}},
        // Circles about one centre, growing or standing still, touch no curve: the envelope's one
        // point, their centre, lies on none of them.
        {AuditKind::circle_envelope, "coordinates O 1 1\ncircle g O\nradius g w\nenvelope E g w 1 2\n", {}},
        {AuditKind::circle_envelope, "coordinates O 1 1\ncircle g O\nradius g 1\nenvelope E g w\n", {}},
    };
    for (const KindCase& row : rows) {
        SCOPED_TRACE(row.program);
        AuditedRun run(row);
        const std::vector<AuditVerdict> verdicts = run.Verdicts(row.kind);
        ASSERT_FALSE(verdicts.empty()) << "the last line makes no element of the row";
        for (AuditVerdict verdict : verdicts) EXPECT_EQ(verdict, AuditVerdict::missed);
    }
}

// The same overconstraint may have four causes, and a location line one: each is kept with its
// diagnostic.
TEST(FigureAudit, EachSaidLineKeepsItsCause) {
    struct Said {
        const char* program;
        std::int32_t line;
        LineFailure cause;
    };
    const Said rows[] = {
        {"point A\npoint B\ndistance A B 1\ndistance A B 2\n", 4, LineFailure::refused},
        {"coordinates A 0 0\ncoordinates B 4 0\ndistance A B 4\n", 3, LineFailure::dropped},
        {"coordinates O 0 0\ncircle c O\nradius c 2\ncoordinates P 5 1\nline l\nincident P l\ndirection l pi-0.25\n"
         "intersection C l c\n",
         8, LineFailure::not_made},
        {"coordinates A 0 0\ncoordinates B 4 0\npointonsegment P AB\ndistance A P 6\n", 3, LineFailure::missed},
        {"coordinates A 0 0\ncoordinates B 1 0\ncoordinates C 0 1\nclockwise A C B\n", 4, LineFailure::misplaced},
    };
    for (const Said& row : rows) {
        SCOPED_TRACE(row.program);
        AuditedRun run(KindCase{AuditKind::unlisted, row.program, {}});
        EXPECT_EQ(run.Model().FailureOfLine(row.line), row.cause);
        EXPECT_EQ(run.Model().FailureOfLine(1), LineFailure::none);
    }
}

// One tolerance relative to the figure's size: the same figure at sizes 1e-3, 1 and 1e3 meets its
// lines, and a change of 1e-7 of its size misses them.
TEST(FigureAudit, TheToleranceFollowsTheFigureSize) {
    for (double size : {1e-3, 1.0, 1e3}) {
        SCOPED_TRACE(size);
        auto n = [&](double k) {
            std::ostringstream text;
            text.precision(17);
            text << k * size;
            return text.str();
        };
        KindCase row{AuditKind::tritangent_circle,
                     "coordinates A 0 0\ncoordinates B " + n(4) + " 0\npoint C\ndistance A C " + n(3) +
                         "\ndistance B C " + n(5) + "\nincircle k I T A B C\n",
                     {{"I", 1e-7 * size, 0}}};
        AuditedRun run(row);
        EXPECT_NE(run.result.find("\"errors\": []"), std::string::npos) << run.result.substr(0, 600);
        EXPECT_FALSE(run.LastLineFound());
        run.Apply(row.miss[0]);
        EXPECT_TRUE(run.LastLineFound());
    }
}

// A triangle whose third corner stands d off the line of the other two, l apart, and with a fourth
// corner, a little way near above the first, that triangle's quadrilateral: the placement search
// takes it for one laid flat or folded onto itself exactly where the figure's check refuses it, at
// every size of the figure, so that the search neither gives the check a polygon it refuses nor
// passes over a placement it would take.
TEST(FigureAudit, ThePlacementSearchRefusesAPolygonOnOneLineAsTheCheckDoes) {
    struct Row {
        double l, d;
        bool flat;
        double near = 0.0;
    };
    // The check's band is a hundred of its lengths, l / 10^7 here, whatever unit the program's
    // sizes give the figure; two corners are at one place within one length, l / 10^9.
    const Row rows[] = {{1.0, 5e-7, false},       {20.0, 1.5e-6, true},       {0.05, 1e-7, false},
                        {1e3, 5e-4, false},       {20.0, 20.0, true, 1.5e-8}, {0.05, 0.05, false, 2e-10},
                        {1e3, 1e3, false, 1.2e-6}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.l << " " << row.near);
        auto n = [](double k) {
            std::ostringstream text;
            text.precision(17);
            text << k;
            return text.str();
        };
        AuditedRun run(
            {AuditKind::polygon,
             "coordinates A 0 0\ncoordinates B " + n(row.l) + " 0\ncoordinates C " + n(row.l / 2) + " " + n(row.d) +
                 (row.near > 0 ? "\ncoordinates D 0 " + n(row.near) + "\npolygon A B C D\n" : "\npolygon A B C\n"),
             {}});
        const std::vector<AuditVerdict> verdicts = run.Verdicts(AuditKind::polygon);
        ASSERT_EQ(verdicts.size(), 1u) << run.result.substr(0, 600);
        EXPECT_EQ(verdicts[0] == AuditVerdict::missed, row.flat);
        LocationEngine engine;
        std::vector<const wchar_t*> names = {L"A", L"B", L"C"};
        if (row.near > 0) names.push_back(L"D");
        for (const wchar_t* name : names) {
            basic_geomobj corner;
            corner.set_point(CFModel::GetCoordinates(run.Interface(), CEString(name)));
            engine.AddObject(corner, true);
        }
        engine.polygon_corners = {row.near > 0 ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{0, 1, 2}};
        EXPECT_EQ(engine.FoldedPolygon(), verdicts[0] == AuditVerdict::missed);
    }
}

} // namespace
