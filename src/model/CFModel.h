#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/CEString.h"
#include "base/CFError.h"
#include "geometry/PointGenerator.h"
#include "geometry/coregeom.h"
#include "model/CFConstruction.h"
#include "model/CFLocationConstraint.h"
#include "model/CFStyle.h"
#include "model/FigureAudit.h"
#include "numeric/LayoutWork.h"

class CFConstructPoint;
class CFConstrainDistance;
class CFConstrainTransformImage;
class CFConstrainAngle;
class CFConstrainAngleBetweenLines;
class CFConstrainParametric;
class EngineSVGGenerator;
class GeometryEngine;
class gobject;
class figure_state;
struct CFRatedValue;
class gpoint;
class EngineXMLGenerator;
class SCGObject;
class SCMatrix;
class LayoutPointSource;
class MechanicsIntegrator;
class SymScalar;
class SymExpression;
class TimedChildServer;

// The pending name of a transform image: set before the engine is asked for the
// image, read by the engine's transform callback. Empty at start.
extern CEString theImageName;

// The construction model of one run, built command by command.
class CFModel : private CFNameIndex {
public:
    // The largest magnitude a number of the program may have: sums, differences and squares of
    // numbers up to this size stay finite, so every length, extent and centre made from them
    // can be computed.
    static constexpr double kLargestUsableValue = 1e150;

    // The single animation or simulation of the run; empty variable when there is none.
    struct Animation {
        CEString variable;
        double start = 0.0;
        double end = 0.0;
        std::int32_t style = 2; // AnimationStyle code, 0 to 2
        std::int32_t frameCount = 50;
        double duration = 10.0;
        std::int32_t repeats = 0;
        bool simulation = false;
        std::vector<CEString> freeConstraints;
    };

    struct Variable {
        CEString name;
        double value = 0.0;
        double lower = 0.0;
        double upper = 0.0;
        bool locked = false;
    };

    CFModel(double scale, double separation, double quarterSeparation, double halfSeparation, double spare1,
            double spare2, int timeBudget);
    ~CFModel();

    CFModel(const CFModel&) = delete;
    CFModel& operator=(const CFModel&) = delete;

    // ---- adding, with the error policy: while the current line holds a diagnostic,
    // elements and location constraints are deleted and names ignored ----
    void AddConstruction(CFConstruction* element);
    void AddLocationConstraint(CFLocationConstraint* constraint);
    void AddInput(const CEString& name);
    void AddOutput(const CEString& name);
    // Takes ownership. A diagnostic whose message equals one already pending for the
    // current line is dropped.
    void AddError(CFErrorBase* error);
    // A diagnostic of an element's own line, raised while the outputs are made.
    void AddLineError(std::unique_ptr<CFErrorBase> error, std::int32_t line, const CEString& command);

    // ---- lookups: the first element in command order that answers decides ----
    bool HaveObject(const CEString& name);
    CFConstruction* ConstructionFor(const CEString& name);
    // 0 when no element creates the name; a two-point name is read in either order.
    geometry_type GeneratesType(const CEString& name);
    bool GeneratesPoint(const CEString& name);
    bool GeneratesLine(const CEString& name);
    bool GeneratesSegment(const CEString& name, CEString& end1, CEString& end2);
    bool GeneratesVector(const CEString& name, CEString& from, CEString& to);
    bool GeneratesCircle(const CEString& name, CEString& a, CEString& b);
    bool GeneratesCentralConic(const CEString& name, CEString& a, CEString& b, CEString& c, conic_type& type);
    bool GeneratesParabola(const CEString& name, CEString& a, CEString& b);
    bool IsTransformImage(const CEString& name);
    bool IsVisibleAndExists(const CEString& name);
    bool SetCoordinatesFixed(const CEString& name);
    bool SetFixedLocation(const CEString& name, double x, double y);
    // A line an equation of given numbers fixes, a X + b Y + c = 0, is placed there as a point at
    // given coordinates is: the search and the sketch take it where it stands. False for any
    // object but a line, or for no line (a and b both 0).
    bool SetFixedLine(const CEString& name, double a, double b, double c);
    // The three numbers of a line's "coefficients" equation, as the program gives them; false for
    // any other text. Constants alone where asked.
    bool ReadLineCoefficients(std::wstring const& text, double& a, double& b, double& c, bool constants_only = false);

    // Ends one input line: stamps the line's new elements, lays the line's style over
    // them, names their constraints, and wraps the line's diagnostics with the line.
    void UpdateNewConstructions(int line, const CEString& text, const CFStyle& style, const CEString& name);
    void UpdateNewConstructions(int line, const CEString& text, const CEString& name);

    // ---- insertion into the engine ----
    void CreateNameBasedModel(GeometryEngineNameBasedInterface& nbi);
    // Marks each tangent of a line to a conic whose program puts one point on both with that
    // point as the contact, and the incidence of the point on the line as held by the tangent.
    // Reads the enabled elements afresh at each call.
    void MarkTangentContacts();
    // Marks each meeting whose curves, and each centre of a circle through three points whose
    // points, are placed by points given before them alone; with what any line of the program
    // gives in numbers: the radius a meeting reads a circle at, the direction a free line
    // starts at, and whether a rotation's turn or a dilation's factor is known before the
    // figure is solved.
    void MarkGivenMeetings();
    // Puts each tangent with a contact after the incidences that place the contact, and the
    // other points put on its line before it after it; with after_lines, a tangent whose line
    // two points or more fix goes after those points, as a conic's tangent at a named point does.
    static void OrderTangentsAfterTheirContacts(std::vector<CFConstruction*>& order, bool after_lines = false);
    // Puts each conic's tangent at a named point after the incidences that put two or more other
    // points on its line; on the program's order, before the other reorderings.
    static void OrderCurveTangentsAfterTheirLines(std::vector<CFConstruction*>& order);
    // The elements up to the phase; with hold (at the whole model's phase), the relations the plan
    // cannot construct are held as the whole insertion holds them. The searches' rebuilds leave them out.
    void CreateNameBasedModelPhase(GeometryEngineNameBasedInterface& nbi, std::int32_t phase, bool hold = false);
    // The elements in the order they go into the engine: command order, or with equal
    // lengths and incidences after the rest when that order took more of the figure.
    std::vector<CFConstruction*> InsertionOrder() const;
    // Reports the element's line as causing an overconstraint and disables it with what
    // refers to it; the cause stays with the diagnostic. The redundancy check's drops name none.
    void OverconstraintError(GeometryEngineNameBasedInterface& nbi, CFConstruction* element,
                             LineFailure cause = LineFailure::dropped);
    // Why the line was last said against, none when it was not.
    LineFailure FailureOfLine(std::int32_t line) const;
    // Disables the element and, transitively, every element that refers to it.
    void DisableConstruction(CFConstruction* element);
    void UpdateModel(GeometryEngineNameBasedInterface& nbi);
    void UpdateVariables(GeometryEngineNameBasedInterface& nbi);
    void OnUpdateVariable(const CEString& name, double value, double lower, double upper, bool locked);
    void SetVariableValues(GeometryEngineNameBasedInterface& nbi);
    CEString CreateApp(GeometryEngineNameBasedInterface& nbi, std::int32_t style);
    void AddMechanicsToNameBasedModel(GeometryEngineNameBasedInterface& nbi);
    bool RestoreSketchedPoints(GeometryEngineNameBasedInterface& nbi);
    // The sketched points back at their sketches and the figure solved again, unless there it
    // misses a line the figure as solved met: a sketch is only where a point starts, and a point
    // the search moved into reach of what the lines ask keeps that place.
    void RestoreSketchesWhereLinesHold(GeometryEngineNameBasedInterface& nbi);
    void debugPrint(GeometryEngineNameBasedInterface& nbi);
    void debugPrintConstructions(GeometryEngineNameBasedInterface& nbi);

    // ---- names and argument parsing ----
    void checkPointName(const CEString& name);
    void checkLineName(const CEString& name);
    void checkNotSegmentName(const CEString& name, geometry_type type);
    void checkDuplicateName(const CEString& name);
    // Reports a name that reads as a constant (pi, e, a number): no value can be given to it.
    // A name the program's expressions must read as itself (a value, a function of the
    // program's own or its parameter): one an expression would split, cannot read, or reads as
    // a number, a constant or a built-in function is refused, with a hint.
    void checkVariableName(const CEString& name, geometry_type type = 85);
    // The hint for an object's name that expressions would read as a product (measure
    // functions name objects): a Greek letter that a word goes on from; empty otherwise.
    static CEString ObjectNameReadingHint(const CEString& name);
    // A duplicate when the name is one that the same command gives to a point it makes: a
    // name among the points, or an end point of a segment name among them.
    void checkNotAmong(const CEString& name, std::initializer_list<CEString> points);
    CEString uniqueName(const CEString& stem);
    CEString newName(const CEString& letter);
    CEString CreateSegmentName(const CEString& first, const CEString& second);
    bool isValidCircleName(const CEString& name);
    double parseAsDouble(const CEString& text);
    // parseAsDouble for a number a figure is built with: a value that is infinite, not a
    // number or too large is reported as unusable, and a failed read too sets ok false.
    double parseUsableDouble(const CEString& text, bool& ok);
    // Reports a value text that reads in full as such a number; true when it does not.
    bool checkUsableValueText(const CEString& text);
    // parseUsableDouble for a text that must be read whole: a number, or an expression of
    // numbers alone (1/3, 10^2, pi/2), whose value is taken; any other text is reported.
    double parseWholeValue(const CEString& text, bool& ok);
    // Reports the text when one of the numbers read from it is such a number.
    bool checkUsableNumbers(const CEString& text, std::initializer_list<double> values);
    std::int32_t parseAsInt(const CEString& text);
    static bool isPlainNumber(const CEString& text, double& value);
    // A number the program gives outright: a plain number, an expression of no variable
    // (1/3, sqrt(7)), or one whose variables are all `value` names, read at their numbers.
    // With `constants_only`, only a number that needs no `value` line.
    bool isGivenNumber(const CEString& text, double& value, bool constants_only = false);
    // The number of the first enabled `value` line of that name.
    bool GivenValueNamed(const CEString& name, double& value);
    // Need the interface set with SetNameBasedInterface; without one every text fails.
    SymScalar checkScalarParsing(const CEString& text);
    // Whether a vertex function of the text takes one name alone ("area(ABC)"), which a polygon
    // of any line may give: such a value is read once every line is in.
    static bool MayNamePolygon(const CEString& text);
    // The values of the lines read a polygon's name as its vertices, as measures do; a value that
    // parses with none of them is said on its line, which then asks nothing of the figure.
    void ExpandPolygonNamesInValues(GeometryEngineNameBasedInterface& nbi);
    // The variable a curve is traced over or an animation sweeps: one variable, not a number,
    // an expression or the name of an object (a point named there would be read as a variable
    // nothing follows).
    void checkParameterVariable(const CEString& parameter);
    void checkVectorParsing(const CEString& text);
    // The one order of a segment's two point names: the name of two different point
    // names joined with the smaller (code-point order) first; any other text unchanged.
    static CEString CanonicalSegmentName(const CEString& name);
    // Two names joined, the smaller in code-point order (a proper prefix first) first.
    static CEString JoinInCodePointOrder(const CEString& a, const CEString& b);
    static bool CodePointLess(const CEString& a, const CEString& b) {
        return static_cast<const std::wstring&>(a) < static_cast<const std::wstring&>(b);
    }

    // ---- points, lines, segments, vectors, circles and conics ----
    void AddPoint(const CEString& name, const CFStyle* style = nullptr);
    void AddPointWithCoordinates(const CEString& name, double x, double y);
    void AddLine(const CEString& name, const CFStyle* style = nullptr);
    void AddLineWithCoefficients(const CEString& name, double a, double b, double c);
    CEString AddSegment(const CEString& first, const CEString& second);
    CEString PerhapsAddSegment(const CEString& name);
    CEString AddSegmentFromName(const CEString& name);
    static CEString FindOrAddSegment(GeometryEngineNameBasedInterface& nbi, const CEString& first,
                                     const CEString& second, std::int32_t& orientation);
    CEString AddVector(const CEString& name, const CEString& first, const CEString& second);
    void AddCircle(const CEString& name, const CEString& centre, const CEString& point);
    void AddCircle(const CEString& name, const CEString& centre);
    void AddCentralConic(const CEString& name, const CEString& focus1, const CEString& focus2, const CEString& point,
                         conic_type type);
    void AddParabola(const CEString& name, const CEString& focus, const CEString& vertex);
    void checkAngleAddPoints(const CEString& first, const CEString& vertex, const CEString& second);
    void checkAngleAddLines(const CEString& first, const CEString& vertex, const CEString& second);

    // ---- polygons, functions, variables, derived objects, intersections and
    // location constraints ----
    void AddPolygon(std::vector<CEString> vertices);
    void AddCyclicPolygon(const CEString& circle, const CEString& centre, std::vector<CEString> vertices,
                          bool makePolygon);
    // type: 19 function graph, 20 polar function, 26 parametric curve.
    void AddFunction(geometry_type type, const CEString& name, const CEString& expression, bool& domainGiven,
                     const CEString& low, const CEString& high);
    void AddFunctionDefinition(const CEString& name, const CEString& parameter, const CEString& body);
    void AddVariableValue(const CEString& name, const CEString& value, const CEString& low, const CEString& high);
    void AddViewBox(const CEString& t1, const CEString& t2, const CEString& t3, const CEString& t4);
    void AddMidpoint(const CEString& name, const CEString& first, const CEString& second);
    void AddAltitude(const CEString& foot, const CEString& vertex, const CEString& first, const CEString& second);
    void AddMedian(const CEString& midpoint, const CEString& vertex, const CEString& first, const CEString& second);
    void AddAngleBisector(const CEString& line, const CEString& first, const CEString& vertex, const CEString& second,
                          bool external);
    void AddAngleBisectorBetweenLines(const CEString& line, const CEString& first, const CEString& second,
                                      bool external);
    void AddPerpendicularBisector(const CEString& line, const CEString& segment);
    void AddProjection(const CEString& foot, const CEString& point, const CEString& line);
    void AddPointOnSegment(const CEString& point, const CEString& segment);
    void AddIncircle(const CEString& circle, const CEString& centre, const CEString& touching, const CEString& a,
                     const CEString& b, const CEString& c);
    void AddExcircle(const CEString& circle, const CEString& centre, const CEString& touching, const CEString& a,
                     const CEString& b, const CEString& c);
    void AddIntersection(CEString point, const CEString& first, const CEString& second);
    void AddOtherIntersection(CEString point, const CEString& first, const CEString& second, const CEString& excluded);
    void AddLocationConstraintSameSide(const CEString& p1, const CEString& p2, const CEString& line);
    void AddLocationConstraintOppositeSide(const CEString& p1, const CEString& p2, const CEString& line);
    void AddLocationConstraintInsideCurve(const CEString& point, const CEString& curve);
    void AddLocationConstraintOutsideCurve(const CEString& point, const CEString& curve);
    void AddLocationConstraintInsideTrinagle(const CEString& p, const CEString& a, const CEString& b,
                                             const CEString& c);
    void AddLocationConstraintBetweenPoints(const CEString& p, const CEString& a, const CEString& b);
    void AddLocationConstraintClockwise(const CEString& p1, const CEString& p2, const CEString& p3, bool clockwise);
    void AddLocationConstraintAcuteAngle(const CEString& a, const CEString& b, const CEString& c);
    void AddLocationConstraintObtuseAngle(const CEString& a, const CEString& b, const CEString& c);
    void AddLocationConstraintConvex(std::vector<CEString> vertices);
    void AddLocationConstraintConcave(std::vector<CEString> vertices);
    void AddLocationConstraintCircleOutsideCircle(const CEString& c1, const CEString& c2);
    void AddLocationConstraintCircleInsideCircle(const CEString& c1, const CEString& c2);
    void AddLocationConstraintCircleIntersectsCircle(const CEString& c1, const CEString& c2);

    // ---- constraints of a program (CFModelConstraints.cpp); problems become
    // diagnostics and a line with one keeps no constraint ----
    void AddIncident(const CEString& first, const CEString& second);
    void AddTangent(const CEString& first, const CEString& second);
    void AddCurveTangent(const CEString& curve, const CEString& point, const CEString& line);
    void AddPerpendicularConstraint(const CEString& first, const CEString& second);
    void AddParallelConstraint(const CEString& first, const CEString& second);
    void AddCongruentConstraint(const CEString& first, const CEString& second);
    // Marks the altitude feet and lines' meetings among the points as read by an angle.
    void MarkReadByAngle(std::initializer_list<CEString> points);
    // The point made new here (the midpoint, or the second end with `second_end_made`) starts
    // where the relation puts it.
    void AddMidpointConstraint(const CEString& firstEnd, const CEString& secondEnd, const CEString& midpoint,
                               bool second_end_made = false);
    // The line made the perpendicular bisector of the two points; the names are kept
    // unchecked (no command word reaches it).
    void AddPerpendicularBisectorConstraint(const CEString& first, const CEString& second, const CEString& line);
    // Whether an element already makes the two names incident, in either order.
    bool IncidenceExists(const CEString& first, const CEString& second);
    void AddDistanceConstraint(const CEString& first, const CEString& second, const CEString& value,
                               const CEString& name);
    void AddDistanceConstraintSegment(const CEString& segment, const CEString& value, const CEString& name);
    // quadrant: the text of the "quadrant" option, empty when absent.
    void AddAngleConstraint(const CEString& first, const CEString& vertex, const CEString& third, const CEString& value,
                            const CEString& quadrant, const CEString& name);
    void AddAngleBetweenLinesConstraint(const CEString& first, const CEString& second, const CEString& value,
                                        const CEString& quadrant, const CEString& name);
    void AddRadiusConstraint(const CEString& circle, const CEString& value, const CEString& name);
    void AddParametricConstraint(const CEString& point, const CEString& object, const CEString& value,
                                 const CEString& name);
    void AddDirectionConstraint(const CEString& line, const CEString& value, const CEString& name);
    void AddSlopeConstraint(const CEString& line, const CEString& value, const CEString& name);
    void AddCoordinatesConstraint(const CEString& point, const CEString& x, const CEString& y, const CEString& name);
    void AddEquationConstraint(const CEString& object, const CEString& equation);
    void AddCoefficientsConstraint(const CEString& line, const CEString& equation);
    // The equation text of "coefficients" a b c: "(a)*X", "(b)*Y" and "(c)" for
    // each that is not "0", joined by "+", then "=0".
    static CEString CoefficientsEquation(const CEString& a, const CEString& b, const CEString& c);
    // A quadrant option text read as a base-10 integer from its start; -1 when
    // absent, unreadable, out of range or outside 0 to 3.
    static std::int32_t ParseQuadrant(const CEString& text);

    // ---- display properties and output preparation ----
    void SetDisplayProperties(const std::vector<CEString>& names, const CFStyle& style);
    void SetDefaultDisplayProperties(const std::vector<CEString>& categories, const CFStyle& style);
    void ApplyDefaultStyles();
    // solved: the figure was solved just before and nothing has moved it since.
    void PrepareForOutput(GeometryEngineNameBasedInterface& nbi, bool solved = false);
    // Lays the figure out again with the program's values held, when holding them broke a
    // location line the layout had met with the variables free.
    void PlaceWithValuesHeld(GeometryEngineNameBasedInterface& nbi);
    // Gives the variables the program's values again after a rebuild, while they are held.
    void HoldGivenValues(GeometryEngineNameBasedInterface& nbi);
    // Hands the engine the number of every `value` before anything is inserted, so that a
    // quantity written through a value's name is planned and placed as that number.
    void GiveProgramValues(GeometryEngineNameBasedInterface& nbi);

    // ---- wrap-up: placement, redundancy and the documents ----
    // The status of the last numeric resolve (0 without resolving); movable may be null.
    std::int32_t EstablishInitialFeasibility(GeometryEngineNameBasedInterface& nbi, bool resolve, bool new_geometry,
                                             bool* movable);
    // Where the solved figure misses points because their loci do not meet, moves the free points
    // until they do and takes that placement; true when it did.
    bool MeetMissingLoci(GeometryEngineNameBasedInterface& nbi);
    void OptimizeClarity(GeometryEngineNameBasedInterface& nbi);
    // The placement without the fit: the first search's, unless a line breaks on it and a search
    // from another random placement meets them all. The status of the last numeric resolve.
    std::int32_t PlaceUnfitted(GeometryEngineNameBasedInterface& nbi);
    // That placement searched again, kept where the figure then holds what holds asks; else
    // the figure before it is put back as it stood, unsolved. True when kept.
    bool PlaceUnfittedWhere(GeometryEngineNameBasedInterface& nbi, std::function<bool()> const& holds);
    // Searches from a fresh random placement that the fitting, or the placement without it, tries.
    static constexpr int kPlacementPasses = 6;
    // The places the searches of the figure's meetings found as numbers started from, each
    // meeting's in the order of the placements that searched it (a run at another value starts
    // from the first, and from the next only where the first's figure is refused); kept with the
    // meeting's point for a page.
    void NoteMeetingStarts(GeometryEngineNameBasedInterface& nbi);
    void HoldMeetingStarts(GeometryEngineNameBasedInterface& nbi);
    // A placement the passes keep: the fitter's entries, and the model's sketch as it was when
    // they were read, from which a rebuild's solve starts; from another sketch the same entries
    // may solve to another figure.
    struct Placement {
        std::vector<double> entries;
        std::vector<double> sketch;
        // The starts of the meetings of curves, which the passes rewrite outside the entries and
        // the sketch: from other starts the same entries may solve a meeting to its other point.
        std::vector<s_point> meetings;
    };
    // The placement the figure stands at, for TakePlacement to put back; no entries where the
    // fitter has none.
    Placement PlacementNow(GeometryEngineNameBasedInterface& nbi);
    // What the model holds of the figure's placement, and what a rebuild's solve starts from: per
    // point its coordinates, per free line its coefficients, in the model's order.
    std::vector<double> SketchPlacement();
    // Puts back a sketch SketchPlacement read from this model.
    void TakeSketchPlacement(std::vector<double> const& values);
    // Per meeting of curves in the model's order, the start its solve takes; and putting them back.
    std::vector<s_point> MeetingStarts();
    void TakeMeetingStarts(std::vector<s_point> const& starts);
    // Gives the model the placement's sketch, where it has one, and the fitter's entries, and
    // rebuilds the figure from them.
    void TakePlacement(GeometryEngineNameBasedInterface& nbi, Placement const& placement);
    // Solves the figure as it stands and, where a line is broken, searches it for other solutions;
    // true when it then meets every location and line.
    bool MendSolved(GeometryEngineNameBasedInterface& nbi);
    // Takes each placement in turn, the first first, until one is mended as above.
    bool MendPlacements(GeometryEngineNameBasedInterface& nbi, std::vector<Placement> const& placements);
    // Where the figure misses a location line, searches the placement again judging each turn
    // and side without the search's dead zone, and keeps it where it then meets every location
    // and line; the figure stands as it was otherwise.
    bool PlaceWithoutClearance(GeometryEngineNameBasedInterface& nbi);
    // One weight per rated element (inputs, then outputs), drawn from [low, high].
    void CreateWeights(double low, double high);

    // ---- layout fitting: the location engine bridge, feasibility, the score and the parameters ----
    void AddGeometryToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                     CEStringIntMap& map);
    void AddRulesToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& map);
    // While the rules go in: the placement search's indices of the names the engine finds as that
    // point (its own name and any further one), ascending; null for none. Read once per pass.
    std::vector<int> const* PlacedIndicesOf(gobject const* point, GeometryEngineNameBasedInterface& nbi,
                                            LocationEngine& engine, CEStringIntMap& map);
    void UpdateGeometryFromLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                          CEStringIntMap& map);
    // The names each location rule of the model reads together, a group per rule that reads two
    // or more, found without a search.
    std::vector<std::vector<CEString>> LocationRuleNames(GeometryEngineNameBasedInterface& nbi);
    void UpdateLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& map);
    // Writes the engine's placement into the model, rebuilds the geometry up to level and
    // reads the solved free points and lines back.
    void ResolveForLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine, CEStringIntMap& map,
                                  std::int32_t level);
    bool isFeasible(GeometryEngineNameBasedInterface& nbi);
    // Whether the figure meets every location constraint as the program asked it (no layout margin).
    bool LocationsHold(GeometryEngineNameBasedInterface& nbi);
    // Whether the plan made every object and the figure meets every enabled line.
    bool LinesHold(GeometryEngineNameBasedInterface& nbi);
    std::int32_t CountUnconstructible(GeometryEngineNameBasedInterface& nbi);
    // The rated elements' values as the score reads them, inputs then outputs, and per element
    // whether the program placed it.
    std::vector<CFRatedValue> RatedValues(GeometryEngineNameBasedInterface& nbi, std::vector<char>& sketched);
    // Whether two rated elements lie too close; with close, every such pair's objects are put
    // there, not only the first found, up to kMostClosePairs of them.
    bool ElementsTooClose(GeometryEngineNameBasedInterface& nbi,
                          std::vector<std::pair<gobject*, gobject*>>* close = nullptr);
    static constexpr std::size_t kMostClosePairs = 1024;
    std::set<std::wstring> SketchedObjects();
    double PointBoundsRadius(GeometryEngineNameBasedInterface& nbi);
    // How far a point's separation terms reach in a figure of many rated points: kReachSpacings
    // times the mean spacing of the rated points over their bounding box (or along its longer
    // side, for points nearly in a row), so that each point meets the few hundred others around
    // it whatever the figure's size. Infinite for fewer than s_reach_elements rated points, or
    // where the reach would pass the distance beyond which every term is 0 anyway: there every
    // pair is taken as before.
    double NeighbourhoodReach(GeometryEngineNameBasedInterface& nbi);
    static constexpr double kReachSpacings = 8.0;
    // A test lowers it to reach the bounded terms with a small figure.
    static inline std::size_t s_reach_elements = 256;
    std::vector<s_point> ElementPoints(GeometryEngineNameBasedInterface& nbi, const std::vector<CEString>& names);
    // The input names followed by the output names.
    std::vector<CEString> RatedNames() const;
    void SetAllowConcavityFlags();
    bool HavePoint(const CEString& name, s_point& point);
    static s_point GetCoordinates(GeometryEngineNameBasedInterface& nbi, const CEString& name);
    static void SetCoordinates(GeometryEngineNameBasedInterface& nbi, const CEString& name, double x, double y);
    static bool EndPointOfSegment(const SCGObject& point, const SCGObject& segment);
    static bool PointIncidentToSegment(const SCGObject& point, const SCGObject& segment);

    double ScoreModel(GeometryEngineNameBasedInterface& nbi, bool check_feasibility, bool& feasible);
    SCMatrix ScoreModelAsMatrix(GeometryEngineNameBasedInterface& nbi);
    double ScoreConstructions(GeometryEngineNameBasedInterface& nbi);
    double ScoreObject(GeometryEngineNameBasedInterface& nbi, const CEString& name, const std::vector<CEString>& names,
                       bool& feasible, const std::set<std::wstring>& sketched);
    double ScorePair(GeometryEngineNameBasedInterface& nbi, const CEString& a, const CEString& b, bool& feasible,
                     const std::set<std::wstring>& sketched);
    bool TooCloseObject(GeometryEngineNameBasedInterface& nbi, const CEString& name, const std::vector<CEString>& names,
                        const std::set<std::wstring>& sketched);
    bool TooClosePair(GeometryEngineNameBasedInterface& nbi, const CEString& a, const CEString& b,
                      const std::set<std::wstring>& sketched);
    // 1 - tanh(2 |x| / w), the width floored at 1e-12.
    static double separationPenalty(double w, double x);
    // The separation term of a point at |x| from another object within the reach: the term as it
    // is up to half the reach, fading smoothly to exactly 0 at the reach and beyond; the term
    // itself, to the bit, when the reach is infinite.
    static double reachedPenalty(double w, double x, double reach);
    static double externalSmoother(double w, double x);
    // The foot parameter of p on a (0) to b (1); 0 for ends closer than 1e-8.
    static double findT(double px, double py, double ax, double ay, double bx, double by);
    static double outsideIntervalPenalty(const s_point& p, const s_point& a, const s_point& b);
    static double bump(double a, double b, double c);
    static double const m_interval_penalty_scale;

    std::int32_t CountParameters();
    void GetParameterValues(CFModelParametersSettable& parameters);
    void UpdateFromParameters(CFModelParameters& parameters);

    // The clock of the time budget in whole seconds (the wall clock when null), and a
    // replacement of the fit of a pass; both for tests.
    std::int64_t (*m_clarity_clock)() = nullptr;
    std::int32_t (*m_clarity_fit)(CFModel& model) = nullptr;
    // Passes run by the last OptimizeClarity.
    std::int32_t m_clarity_passes = 0;
    // Each meeting point's starts, by name, as NoteMeetingStarts found them.
    std::vector<std::pair<CEString, std::vector<s_point>>> m_meeting_starts;
    // While a fit runs: the location constraints its start met, which no accepted step may break.
    std::vector<CFLocationConstraint*> m_fit_kept_locations;
    // And the angles its start meets: the plan meets the lines' angle whichever way round a side
    // runs, so a step may turn a side through its vertex and leave the supplement.
    std::vector<CFConstruction*> m_fit_kept_angles;
    static constexpr double kKeptAngleTolerance = 1e-6;
    // And every other line its start meets, judged as LinesHold judges them: a rebuild may solve
    // to another of a line's solutions (the incircle for an excircle, another meeting) whose
    // figure the fit must not take, since the passes refuse a fit that ends there.
    std::vector<CFConstruction*> m_fit_kept_lines;
    // True while the fit evaluates the score: a spent budget then abandons an evaluation midway,
    // whose cost no step of the fit may take.
    bool m_score_may_stop = false;
    // The last enabled element the engine holds without having used it, or empty.
    CEString RedundantConstraint(GeometryEngineNameBasedInterface& nbi);
    void RemoveRedundantConstraints(GeometryEngineNameBasedInterface& nbi);
    // Constraints taken as redundant may hold only on some branches of the
    // intersections the plan takes (a closed ring): the branches are searched for a
    // figure that meets them all. True when one was found; else the figure is left
    // on the branches it had.
    bool MeetByBranches(GeometryEngineNameBasedInterface& nbi, std::vector<SCGObject> const& constraints);
    // Whether the solved figure meets what the enabled element asks, within the tolerance.
    bool ElementHoldsOnFigure(GeometryEngineNameBasedInterface& nbi, CFConstruction* element, SCReal const& tolerance);
    // Solves the figure and answers whether it meets every enabled line: nothing would be
    // said against any of them.
    bool EveryLineMet(GeometryEngineNameBasedInterface& nbi);
    // Where a line has several solutions (an angle and its mirror, the two meetings of two loci,
    // inner and outer contact, the two sides of a line or of a point on it), the sketch chose
    // one. When the solved figure misses a line, the others are tried, the lines already met
    // kept: the choice that meets every line wins, among several the one nearest the figure as
    // solved. True when every line is met.
    bool MeetByOtherSolutions(GeometryEngineNameBasedInterface& nbi);
    // Whether turning the three points to the other side can change what the lines and the
    // location lines read: on the plan the engine holds, the point of them placed last is among
    // what their objects are made from. True where the plan cannot tell (a point no step places,
    // a line that names nothing the figure holds).
    bool TurnReachesLines(GeometryEngineNameBasedInterface& nbi, std::vector<CFConstruction*> const& lines,
                          std::vector<CFLocationConstraint*> const& locations, std::vector<CEString> const& points);
    // Whether the plan the engine holds places the point as a meeting of two loci (at distances
    // from two points, on two circles about them), after the centres: the point's side of the
    // line through them chooses the meeting.
    bool MeetingOfTwoLoci(GeometryEngineNameBasedInterface& nbi, const CEString& point,
                          std::vector<CEString> const& centres);
    // The enabled lines the solved figure misses (an intersection it has no point for, a
    // constraint or location not met), each put into unmet when given; their count.
    std::size_t LinesUnmet(GeometryEngineNameBasedInterface& nbi, SCReal const& tolerance,
                           std::vector<CFConstruction*>* unmet);
    // The view of the figure those lines are judged on, at that tolerance.
    FigureView LinesView(GeometryEngine& engine, SCReal const& tolerance);
    // Whether the solved figure meets an element's line, as LinesUnmet judges it.
    bool LineMet(CFConstruction& element, FigureView const& view);
    // A line whose relation the solved figure does not meet: the element or the location
    // line that asks it.
    struct FigureFinding {
        std::int32_t line;
        CFConstruction* element;
        CFLocationConstraint* location;
    };
    // Every enabled element and location line whose relation the solved figure misses, one
    // per line, in line order; a pure read of the figure.
    std::vector<FigureFinding> AuditFigure(GeometryEngineNameBasedInterface& nbi);
    // Repairs the branches the figure took, then reports against its own line, once, every
    // line of AuditFigure not said against before.
    void CheckSolvedConstraints(GeometryEngineNameBasedInterface& nbi);
    // The later length line that the missed incidence of a point on a circle cannot meet: one
    // from that point to another point the figure has on the circle, longer than its diameter,
    // so that no figure meets both. Null when there is none.
    CFConstruction* LengthBeyondCircle(GeometryEngine& engine, CFConstruction* incidence, double tolerance);
    // Where the figure misses other lines beside lines whose values read the figure, missed or
    // met only at the fold (a length of naught): the reading lines are left out and the figure
    // solved without them, and the other lines judged again on that figure. The findings then
    // hold the reading lines and what that figure misses.
    void SolveWithoutMissedReadings(GeometryEngineNameBasedInterface& nbi, std::vector<FigureFinding>& findings);
    // Puts back each part of the lines left out that shares no free point with the others, and
    // keeps it where the figure then meets it: those kept leave reading. A part left unmet
    // starts again from the places of unsearched, its points where they stood before the layout
    // search made beside the values left out.
    void TryReadingPartsBack(GeometryEngineNameBasedInterface& nbi, std::vector<FigureFinding>& reading,
                             std::map<CEString, s_point> const& unsearched);
    // The free points that the lines left out reach through the figure they name, and that no
    // constraint kept in reaches, by name: the points only those lines placed.
    std::vector<CEString> PointsOnlyReachedBy(GeometryEngine& engine, std::vector<FigureFinding> const& left);
    // Puts those points at fresh places of the figure's size, as the program's points are first
    // placed, and solves the figure there, searching the placements where it misses a line
    // beyond those of missed; where it still does, the points go back to their places.
    void PlaceAnew(GeometryEngineNameBasedInterface& nbi, std::vector<CEString> const& names,
                   std::map<CEString, s_point> const& places, std::set<std::int32_t> const& missed);
    // Adds to the audit's findings each line, not said against, that names a traced curve (a
    // locus, an envelope, a family, a graph) whose own line is said against or found, or that
    // names a curve such a line makes (an image of it).
    void AddLinesOnCurvesSaid(std::vector<FigureFinding>& findings, std::set<std::int32_t> const& said);
    // Adds to the findings each locus or envelope, not said against, whose closed form does not
    // follow its object: the figure solved again a little either side of the
    // parameter's value puts the object elsewhere than the curve's expressions do there (an
    // object held only as its present numbers). The figure is put back as it stood.
    void AddCurvesWithoutClosedForm(GeometryEngineNameBasedInterface& nbi, std::vector<FigureFinding>& findings,
                                    std::set<std::int32_t> const& said);
    // Reports, as a construction that cannot be made, every intersection the solved figure
    // has no point for, and takes the point out of the model and the engine.
    void ReportUnmadeConstructions(GeometryEngineNameBasedInterface& nbi);
    // The "equations" array, appended to out in UTF-8 pieces that read it in turn. False when
    // a character had no UTF-8 form (see appendUTF8): the text is then no JSON value as it stands.
    bool GetCodeOutputs(GeometryEngineNameBasedInterface& nbi, const std::vector<std::string>& formats, bool allFormats,
                        std::vector<std::string>& out);
    CEString CreateXML(GeometryEngineNameBasedInterface& nbi);
    CEString CreateSVG(GeometryEngineNameBasedInterface& nbi);
    CEString CreateDXF(GeometryEngineNameBasedInterface& nbi);

    // ---- the "xml" document's passes, in document order ----
    CEString PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator);
    CEString SegmentXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator);
    CEString LineXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator);
    CEString CircleXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator);
    CEString ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator);
    CEString TransformXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator);
    CEString VariablesXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator);
    CEString QueryXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator);

    // ---- the drawing extent: x min, y min, x max, y max of what is visible ----
    // The view box when one is set; else the union of the visible elements'
    // boxes, (0, 0, 0, 0) when none has one. Widens open function domains.
    void GetBounds(GeometryEngineNameBasedInterface& nbi, double& minX, double& minY, double& maxX, double& maxY);
    // The union of the extents over the animation's frames; leaves the
    // animated variable at the last frame sampled.
    void GetAnimationBounds(GeometryEngineNameBasedInterface& nbi, double& minX, double& minY, double& maxX,
                            double& maxY);
    // Widens the extent by the figure's in every recorded frame of the simulation (recording
    // it first when nothing is recorded); leaves the figure at frame 0.
    void AddSimulationBounds(GeometryEngineNameBasedInterface& nbi, double& minX, double& minY, double& maxX,
                             double& maxY);
    // The centre of the extent; halfSize the larger half side.
    s_point ModelCenter(GeometryEngineNameBasedInterface& nbi, SCReal& halfSize);
    void SetModelCenterRadius(GeometryEngineNameBasedInterface& nbi);
    // The box of a named curve traced over t0..t1 in windows grown from the
    // extent so far (given as x min, x max, y min, y max); false when no
    // window shows it, outputs then unchanged.
    static bool curveBounds(GeometryEngineNameBasedInterface& nbi, const CEString& curveName, double minX, double maxX,
                            double minY, double maxY, double t0, double t1, double& outMinX, double& outMinY,
                            double& outMaxX, double& outMaxY);
    // The same for a graph y = f(x), sampled over its domain first.
    static bool functionBounds(GeometryEngineNameBasedInterface& nbi, const CEString& curveName, double minX,
                               double maxX, double minY, double maxY, double domainStart, double domainEnd,
                               double& outMinX, double& outMinY, double& outMaxX, double& outMaxY);

    // ---- the "svg" drawing ----
    // The drawing of the model in the engine's present state.
    SvgFragment SVGSingleFrame(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator);
    // Every frame of the animation or simulation as a group shown by SMIL; widens
    // bounds by each frame's. Leaves the engine at the last frame.
    CEString CreateAnimatedSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, SvgBounds& bounds);
    // Numbers the classes of lines joined by parallel constraints, 1, 2, ... in
    // command order, and hands each parallel constraint its class.
    void SetLinesParallelClasses();
    void CollectLabelParseErrors(const EngineSVGGenerator& generator);

    // ---- state ----
    // Diagnostics raised by the line being handled, not yet wrapped.
    bool HasCurrentErrors() const { return !m_current_errors.empty(); }
    const std::vector<std::unique_ptr<CFErrorWithContext>>& GetErrors() const { return m_errors; }
    // The diagnostics as the result reports them: in line order, those of one line in the order
    // they were raised, and each message once per line.
    std::vector<const CFErrorWithContext*> ReportedErrors() const;
    CFConstructionList& GetConstructions() { return m_constructions; }
    CFLocationConstraintList& GetLocationConstraints() { return m_location_constraints; }
    CFPointGenerator& GetPointGenerator() { return m_point_generator; }
    Animation& GetAnimation() { return m_animation; }
    CFStyleMap& GetDefaultStyles() { return m_default_styles; }
    const std::vector<CEString>& GetInputs() const { return m_inputs; }
    const std::vector<CEString>& GetOutputs() const { return m_outputs; }
    const std::vector<Variable>& GetVariables() const { return m_variables; }
    // The interface the reading-time parsers use; not owned.
    void SetNameBasedInterface(GeometryEngineNameBasedInterface* nbi) { m_nbi = nbi; }

    int GetTimeBudget() const { return m_time_budget; }
    // Also starts the clock of the layout: placing and fitting stop where they stand once the
    // budget is spent, so that no figure runs past the time the user gave.
    void SetTimeBudget(int seconds);
    // The seconds left for the fitting and the measurements, the user's budget and the layout's
    // clock as they stand: a run laid out again spends what the first layout left.
    void KeepTimeLeft(int seconds) { m_time_budget = seconds; }
    // Starts the clock that guards the whole run, before its program is read.
    void StartRunClock(int seconds) { m_layout_budget.StartGuard(seconds); }
    bool LayoutOutOfTime() const { return m_layout_budget.Spent(); }
    const LayoutBudget& GetLayoutBudget() const { return m_layout_budget; }
    // The clock of a run that lays the figure out again carries on from the run before: the
    // guard bounds both.
    void TakeRunClock(LayoutBudget const& budget) { m_layout_budget = budget; }
    // A line's element, by its line and its place among the elements that line made: the same
    // element in a model read again from the same program.
    struct ElementOfLine {
        std::int32_t line;
        std::size_t nth;
    };
    // The reading lines the audit left out as having no figure (values that read each other
    // back), in line order: empty where it left none out.
    const std::vector<ElementOfLine>& ReadingsLeftOut() const { return m_readings_left_out; }
    // Leaves those lines out of a model read again before its figure is made, so that its
    // figure is laid out as the program's would be without them; the audit says them.
    void LeaveOutReadings(std::vector<ElementOfLine> const& lines);
    // The lines, in line order, that give lengths between points or radii as multiples of others
    // with constants added round a cycle that no figure meets: factors that multiply to 1 with
    // constants that do not cancel, or factors that multiply to other than 1 where the one value
    // that meets them has a length of naught or below. Known from the lines alone, before any
    // layout.
    std::vector<ElementOfLine> CyclesWithoutFigure();
    // One line that gives a length by another: length(from) = factor * length(to) + offset.
    struct LengthRelation {
        CFConstruction* element;
        std::size_t from, to;
        double factor, offset;
    };
    // A length such lines read: "distance" between two points, or the "radius" of a circle.
    struct LengthNode {
        std::wstring kind;
        std::vector<std::wstring> names;
    };
    // The enabled lines, but those of left, that give a length between two points or a radius
    // as a positive multiple of another with a constant added, in line order; nodes gets the
    // lengths they name.
    std::vector<LengthRelation> LengthRelations(std::vector<CFConstruction*> const& left,
                                                std::vector<LengthNode>& nodes);
    // Lengths that such lines give round a cycle are held at values that meet every line of it
    // together, before the layout: the values read from a sketch do not, and the rounds that
    // measure each line anew turn round such a cycle without closing it where its factors
    // multiply to 1, or run off where they multiply to more. A cycle that leaves one length
    // free takes it nearest the lengths of the figure as it stands.
    void HoldLengthCycles(GeometryEngineNameBasedInterface& nbi);
    // Whether an enabled line gives the length of the node (its names in order).
    bool GivesLength(LengthNode const& node);
    // A part of those lines closing a cycle that meets them together: each length is
    // slope * t + base for one t, fixed by the cycle or free above least.
    struct HeldLength {
        LengthNode node;
        double slope, base;
    };
    struct HeldLengthPart {
        std::vector<HeldLength> lengths;
        // Each line that gives a length, with the length's place in lengths.
        std::vector<std::pair<CFConstruction*, std::size_t>> lines;
        std::optional<double> fixed;
        double least;
        // Along a chain, the place in lengths of the one no line gives.
        std::optional<std::size_t> unset;
        // Where the unset length closes a triangle with two lengths known in t (of the chain,
        // or given as numbers): its corners (the unset length's two, then the third), its sides
        // as slope * t + base (the unset one, then from the first and from the second corner to
        // the third), and the values of t between which the three close a triangle, ends
        // included (a single value, or every one, for a triangle that is only flat).
        struct Triangle {
            std::wstring corners[3];
            double slope[3], base[3];
            double lo, hi;
        };
        std::optional<Triangle> triangle;
        // The free length the last attempt took; the one before and how far the figure missed
        // the unset length there, with the attempts since the first.
        double tried = 1.0, last_t = 1.0, last_miss = 0.0;
        int trials = 0;
    };
    // The triangle the unset length of a chain closes, where there is one.
    std::optional<HeldLengthPart::Triangle> ClosingTriangle(HeldLengthPart const& part);
    // Sets the values of the lines of every such part, at the figure as the engine holds it, on
    // attempt 0; on a later one, after a solve, moves the free length of each chain whose figure
    // missed its unset length towards one it meets: true when it moved one.
    bool HoldLengths(GeometryEngine& engine, int attempt);
    // Says once, against the program, that the budget or the clock cut a search or a
    // measurement short; nothing when neither did.
    void ReportSpentBudget();
    double GetScale() const { return m_scale; }
    // The figure's unit: the power of a thousand nearest the geometric mean of its given lengths
    // (distances, radii and the extent of its given points); 1 without any.
    double FigureUnit();
    // Lays the sketch, its scale and the separations out in the figure's unit, once, before the
    // first insertion: a figure a thousand times smaller or larger than another is then placed as
    // that figure's copy is, every step of the placement following its size.
    void TakeFigureUnit();

    // Shape measures of point sets. A set holding a non-finite point gives the neutral value (0).
    static double const m_outlier_penalty_scale;
    static double const flatness_penalty_scale;
    static double const m_triangle_symmetry_penalty_scale;
    static double const m_non_convexity_penalty_scale;

    // False at the first name that is not a point; the entries before it are written.
    static bool polygonPoints(LayoutPointSource const& source, std::vector<CEString> const& names,
                              std::vector<s_point>& points);
    static double polygonArea(std::vector<s_point> const& points);
    static double polygonPerimeter(std::vector<s_point> const& points);
    static double FlatnessPenalty(std::vector<s_point> const& points);
    // Counterclockwise from the smallest point by (x, y); non-finite points are left out.
    static std::vector<s_point> convexHull(std::vector<s_point> points);
    static double nonConvexity(std::vector<s_point> const& points);
    // The smallest sine of a turn, taken relative to the polygon's orientation:
    // positive for a convex polygon however it is listed.
    static double distanceFromNonConvexity(std::vector<s_point> const& points);
    // The crossing pairs of sides, counted up to limit.
    static std::int32_t lineCrossings(std::vector<s_point> const& points, std::vector<bool> const& flags,
                                      std::int32_t limit = INT32_MAX);
    static double triangleSymmetryPenalty(std::vector<s_point> const& points);
    static s_point Center(std::vector<s_point> const& points);
    static double TypicalRadius(std::vector<s_point> const& points, s_point const& centre);
    // Exactly: the terms summed with one rounding, as a large figure's score sums its rows, so
    // that a score by parts can replace one point's term in the base sum.
    static double OutlierPenalty(std::vector<s_point> const& points, bool exactly = false);
    // One point's term at the given distance from the centre of points whose typical radius is given.
    static double OutlierTerm(double distance, double radius);
    static bool CenterContribution(LayoutPointSource const& source, CEString const& name, s_point& point);
    // 0.5 w (1 + cos(pi x / w)) strictly inside (-w, w), else 0.
    static double internalSmoother(double w, double x);

    // ---- transformations, images, loci, families and envelopes ----
    void AddReflectionTransform(const CEString& name, const CEString& mirror);
    void AddTranslationTransform(const CEString& name, const CEString& vector);
    void AddRotationTransform(const CEString& name, const CEString& centre, const CEString& angle);
    void AddDilationTransform(const CEString& name, const CEString& centre, const CEString& factor);
    // A line of the program with no sketch or numbers, which only the points put on it (or the
    // solve) place; a circle whose own hidden point only its radius places.
    bool IsFreeLine(const CEString& name);
    bool IsCircleOfGivenRadius(const CEString& name);
    // A point image no line named before (or `image_made`) starts where the transformation takes
    // its source.
    void AddTransformImage(const CEString& transformation, const CEString& image, const CEString& source,
                           bool image_made = false);
    void AddLocus(const CEString& name, const CEString& point, const CEString& parameter, const CEString& low,
                  const CEString& high);
    void AddFamily(const CEString& name, const CEString& curve, const CEString& parameter, const CEString& low,
                   const CEString& high, const CEString& count);
    // position: 1 follows the negative side of a moving circle, anything else the positive.
    void AddEnvelope(const CEString& name, const CEString& object, const CEString& parameter, const CEString& low,
                     const CEString& high, std::int32_t position);
    // ---- measurements, animation and simulation ----
    void AddMeasurement(const CEString& expression);
    // Simplifies in a child under (remaining budget / measurement count) seconds and takes the
    // whole seconds waited from the budget; false with "error" on any failure.
    // With expand, the simplified form is multiplied out again: a measure that is one call of
    // expand keeps the expansion the simplification would factor back.
    // The text is the one the expression was read from: a child that serves many measurements
    // reads it again itself.
    bool SimplifyTimeout(GeometryEngineNameBasedInterface& nbi, const CEString& text, SymExpression& expression,
                         CEString& out, bool expand = false);
    // Runs the work with the measurements' simplifications served by one child after another
    // rather than a child each: a child's start copies the whole process, and a child for each of
    // many measurements of a large figure would cost the figure's size each time.
    void WithMeasureServer(GeometryEngineNameBasedInterface& nbi, const std::function<void()>& work);
    std::int32_t GetMeasurementCount() const { return m_measurement_count; }
    // Takes work a measurement did outside its simplification (reading its closed form back,
    // checking it against the figure, starting the child) off the measurements' budget.
    void CountMeasureWork(std::uint64_t work);
    // style: 0 to and fro, 1 cycling, 2 single shot.
    void AddAnimation(const CEString& variable, const CEString& start, const CEString& end, const CEString& duration,
                      std::int32_t style, const CEString& repeats);
    void AddSimulation(const std::vector<CEString>& names, const CEString& speed, const CEString& duration,
                       std::int32_t style, const CEString& repeats, bool vertical);
    // The simulation's frames (CFModelAnimation.cpp): frame 0 loads the integrator with the
    // free constraints' start values, every later frame advances it by one frame's share of
    // the simulated time. The caller resolves the figure numerically afterwards.
    void SimulationFrame(GeometryEngineNameBasedInterface& nbi, std::int32_t frame);
    MechanicsIntegrator* Integrator() const { return m_integrator.get(); }
    // Runs the whole simulation once, frame by frame, and keeps each frame's state, so that the
    // view can be fitted to the motion before a frame is drawn; the figure is left at frame 0.
    void RecordSimulation(GeometryEngineNameBasedInterface& nbi);
    // Puts the figure in the recorded state of the frame (recording first when nothing is
    // recorded); the caller resolves the figure numerically afterwards.
    void ShowSimulationFrame(GeometryEngineNameBasedInterface& nbi, std::int32_t frame);
    // Gives the mechanics the simulation's plane of motion before anything is measured, so
    // that measures, equations and the drawing feel the same gravity: a vertical plane has
    // the exact incline pi/2, any other plane 0 (no body force).
    void ApplySimulationIncline(GeometryEngineNameBasedInterface& nbi);
    // Free points get polar (true) or Cartesian variables; applied to the engine at every insertion.
    bool m_polar_arbitrary_points = true;

    // ---- fields, in the model's order; the layout fitting, the writers and the
    // animation commands read and set them directly ----
    CFPointGenerator m_point_generator;
    CFConstructionList m_constructions;
    CFLocationConstraintList m_location_constraints;
    Animation m_animation;
    double m_simulation_speed = 0.0;
    double m_vertical_angle = 0.0;
    // The integrator of the current simulation drawing; null until its first frame.
    std::shared_ptr<MechanicsIntegrator> m_integrator;
    // One recorded frame of the simulation: the free coordinates, the time they were reached at
    // and the figure the motion had solved there, which a frame's re-solve starts from so that
    // it stays on the branch the motion followed.
    struct SimulationState {
        std::vector<double> positions;
        double time = 0.0;
        std::shared_ptr<figure_state> figure;
    };
    std::vector<CEString> m_simulation_names;
    std::vector<SimulationState> m_simulation_frames;
    CFStyleMap m_default_styles;
    int m_time_budget;
    LayoutBudget m_layout_budget;
    // The reading lines the audit's last leaving out left out, for ReadingsLeftOut.
    std::vector<ElementOfLine> m_readings_left_out;
    // The parts HoldLengthCycles found.
    std::vector<HeldLengthPart> m_held_length_parts;
    // The elements LeaveOutReadings left out, which the audit says.
    std::vector<CFConstruction*> m_readings_said;
    // The seconds "timeout=" gave, for the report.
    int m_given_budget = 0;
    // A measurement's child was killed by the clock, not ended by its counted work.
    bool m_measure_clock_ran_out = false;
    // The budget was spent before a measurement's turn, and its value reads "error".
    bool m_measure_budget_ran_out = false;
    // A measurement's simplification outgrew the memory its share allows, and reads "error".
    bool m_measure_memory_ran_out = false;
    // What the budget leaves the measurements, in the work a simplification counts; set at the
    // first measurement's turn from the seconds the layout left.
    std::int64_t m_measure_work_left = 0;
    bool m_measure_work_set = false;
    // The child that serves the measurements' simplifications while WithMeasureServer runs.
    TimedChildServer* m_measure_server = nullptr;
    // Sets the measurements' work from the budget left, once, at the first measurement's turn.
    void StartMeasureWork();
    // The budget ran out before the page had re-solved every point the reader could drag.
    bool m_page_budget_ran_out = false;
    // The budget ran out before the page derived the free coordinates' accelerations.
    bool m_page_motion_ran_out = false;
    // The lines the figure does not meet when the budget cut the search short, by line number
    // and text: the search never finished judging them.
    std::vector<std::pair<std::int32_t, CEString>> m_lines_left_unmet;
    bool m_budget_reported = false;
    std::int32_t m_measurement_count = 0;
    double m_scale;
    bool m_unit_taken = false;
    double m_model_size;
    s_point m_model_centre;
    double m_preferred_separation;
    double m_quarter_separation;
    double m_spare1;
    double m_half_separation;
    // The reach of a point's separation terms (NeighbourhoodReach), set with the separations.
    double m_pair_reach = std::numeric_limits<double>::infinity();
    double m_pair_weight;
    double m_spare2;
    std::int32_t m_max_iterations = 0;
    double m_score_totals[3] = {0.0, 0.0, 0.0};
    double m_view_box[4] = {0.0, 0.0, 0.0, 0.0};
    bool m_view_box_set = false;
    CEString m_title;
    std::vector<CEString> m_caption;
    bool m_degrees = false;
    std::vector<double> m_weights;
    std::vector<CEString> m_inputs;
    std::vector<CEString> m_outputs;
    std::vector<Variable> m_variables;
    // Set while the clarity fit rebuilds the engine from constructions whose overconstraint
    // checks already passed: only numbers change then, so the trial plannings are not repeated.
    bool m_structure_checked = false;
    // Constraints the plan could not construct, each with the object the engine
    // holds outside its graph and meets by moving what the plan leaves free.
    std::vector<std::pair<CFConstruction*, SCGObject>> m_held_constraints;
    SCGObject HeldConstraint(CFConstruction* element) const;
    // Whether equal lengths and incidences go into the engine after the other elements.
    bool m_relations_last = false;
    // Every rebuild of the figure takes the program's values (see PlaceWithValuesHeld).
    bool m_values_held = false;
    // Whether the points that `coordinates` puts at value names were placed at their numbers.
    bool m_value_locations_placed = false;
    // Where the program's lines put points, read once from the whole program before the first
    // insertion: each point a `coordinates` line puts at numbers, and each free point a distance
    // in numbers puts from a point so placed or sketched, with a direction or slope of the run between
    // them or on a line the program places; with the lines that place it. A free point so put
    // without a sketch is sketched there; of two places (on a line, at a slope) a sketched point
    // takes the one nearer its sketch, an unsketched one the one on the right. Those put from
    // numbers alone are held there (m_fixed_places).
    struct FixedPlace {
        double x, y;
        std::vector<CFConstruction*> lines;
    };
    std::map<CEString, FixedPlace> m_fixed_places;
    std::set<CEString> m_placed_by_lines;
    bool m_line_places_taken = false;
    void TakeLinePlaces();
    // Puts each point held by numbers back where they put it, where a line inserted before theirs
    // moved it: a point made from it reads it from there when its start is made.
    void HoldFixedPlaces(GeometryEngineNameBasedInterface& nbi);
    // A point sketched at the first of the two places its lines leave it goes to the other, and
    // back again at a second turn: its sketch, its start and the place it is held at.
    void TurnToOtherPlace(CFConstructPoint& point);
    // Inserts the enabled elements in insertion order; answers those the engine refused,
    // disabled with what is built on them but not yet reported.
    std::vector<CFConstruction*> InsertElements(GeometryEngineNameBasedInterface& nbi,
                                                std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before);
    // Inserts one element at the phase, after its overconstraint check when check is set; a relation
    // the plan refuses is held. False when the element is neither in the engine nor held.
    bool InsertOrHold(GeometryEngineNameBasedInterface& nbi, CFConstruction* element, bool check, std::int32_t phase);
    // The free variables of the engine that two or more lines of the program read (a measure
    // aside), in the engine's order, then those of the value: each is one unknown for all those
    // lines, which the search meeting the held constraints moves. Given to the engine as found.
    std::vector<CEString> SharedFreeVariables(GeometryEngineNameBasedInterface& nbi,
                                              CEString const& value = CEString());
    // A place given to an image that the plan cannot take, held as the image's distance of
    // nothing from the place; false, adding nothing, for any other line.
    bool HoldImagePlace(GeometryEngineNameBasedInterface& nbi, CFConstruction* element, bool check);
    // The maps that make an image point, its own first, then those of the images it was made
    // from down the chain; empty for a point no map makes.
    std::vector<CFConstruction*> ImageMaps(const CEString& point);
    // The centre a distance measures from: a circle's centre, or the point itself; empty for a
    // circle without a named centre.
    CEString CentreOfDistanceEnd(CEString const& name);
    // Whether another distance measures the same point from about the same centre, one of the two
    // from a circle: a distance from a circle is one from its centre of the radius more or less,
    // so the two may be one condition, which the plan cannot take twice.
    bool SharesCentreWithAnotherDistance(CFConstruction* element);
    // The phase at which every element goes in.
    static constexpr std::int32_t kWholeModelPhase = 3;

    // A free variable that two distances read and nothing else: where the figure fixes the two
    // together the second is inserted as their equality (equal lengths, or the parabola of a
    // focus and a directrix through the point at both), and the first only measures the
    // variable, which takes the figure's distance.
    struct SharedVariableDistances {
        CFConstrainDistance* measuring = nullptr;
        CFConstrainDistance* equal = nullptr;
        CEString variable;
        // What a measure reads the variable as: a distance of the pair that is never negative.
        CEString reading;
        // For angles, the earlier line of the variable whose shape the second takes its step
        // with, where that is not the first (three angles at one vertex, one beside the next).
        CFConstrainDistance* partner = nullptr;
    };
    std::vector<SharedVariableDistances> m_shared_distances;
    // Whether two distances of one point from two points stand as the point on the perpendicular
    // bisector of the two, rather than as equal lengths.
    bool m_shared_bisectors = false;
    // Whether a point as far from a circle as from another circle that cuts it stands on the conic
    // its place does not tell (the ellipse for the hyperbola's branch, or the other way round).
    bool m_shared_other_conics = false;
    // Set where an insertion of such a pair found the circles cutting each other.
    bool m_shared_circles_cut = false;
    // For each such pair, whether the point's place told the ellipse at its first insertion.
    std::map<CFConstruction*, bool> m_shared_conic_ellipse;
    // The objects each pair's equality last built for itself (by the pair's second distance):
    // no line of the program makes them, so the listing leaves them out.
    std::map<CFConstruction*, std::vector<CEString>> m_shared_helpers;
    // A radius that reads a free variable stands in the pairs as the distance of its circle's
    // centre from the circle's point (its own, which the radius places, or one a line names):
    // that distance, made once for the line and stamped with it, each beside its line.
    std::vector<std::pair<CFConstruction*, std::unique_ptr<CFConstruction>>> m_shared_readings;
    // The distance a line reads its free variable as: the line itself for a distance, its
    // standing distance for a radius of a circle through a point; null for any other line.
    CFConstrainDistance* SharedReadingFor(CFConstruction* element);
    // What the pairs hold for the element: its standing distance, or the element itself. Each
    // standing distance is enabled as its line is.
    CFConstruction* SharedReading(CFConstruction* element) const;
    // Whether the length a pair holds stands for a radius.
    bool IsSharedRadius(CFConstrainDistance const& length) const;
    // Whether a pair holds a radius among its two lengths.
    bool SharedPairsReadRadius(std::vector<SharedVariableDistances> const& pairs) const;
    // The angle a length of a pair stands for, null for a distance or a radius.
    CFConstrainAngle* SharedAngle(CFConstrainDistance const* length) const;
    // What two angles of one free variable make: the point that stands as far from two points
    // (angles at two corners of a triangle, the third corner), or the point whose ray from the
    // vertex bisects the angle of the two (two angles at one vertex sharing that side); of two
    // angles of lines, the line they share and the other two.
    struct SharedAnglesShape {
        CEString point, first, second, vertex;
        bool lines = false;
    };
    // The shape of a pair of angles; false for angles of no such shape, or a pair of lengths.
    bool SharedAnglesStep(SharedVariableDistances const& pair, SharedAnglesShape& shape) const;
    // The equality of a pair of angles: the point on the perpendicular bisector of the two
    // points, or on the bisector of the angle at the vertex (or, where the shared side is held on
    // a line through the vertex, the mirror image of one side in it).
    bool BuildSharedAnglesEquality(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair);
    // The line the program holds the shared side's point on, where that line passes through the
    // vertex and cannot turn about it; empty otherwise.
    CEString SharedSideHeldLine(GeometryEngine& engine, SharedAnglesShape const& shape) const;
    // The equality of two angles at one vertex whose shared side lies along the given line: the
    // far point of one of the other sides stands on the line through the vertex and the mirror
    // image in that line of the other's far point.
    bool BuildSharedAnglesMirror(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair,
                                 SharedAnglesShape const& shape, CEString const& held);
    // Whether an enabled line of the program puts the point at its coordinates.
    bool ProgramPlaces(CEString const& point) const;
    // The image of source under a reflection made in the line, named after the shared variable with
    // a name no object has yet; the reflection and the image join helpers. Empty where either cannot
    // be made.
    CEString SharedMirrorImage(GeometryEngineNameBasedInterface& nbi, CEString const& variable, CEString const& line,
                               CEString const& source, std::vector<CEString>& helpers);
    // The angle of two lines a length of a pair stands for, null for any other.
    CFConstrainAngleBetweenLines* SharedLineAngle(CFConstrainDistance const* length) const;
    // What a length of a pair stands for: 0 a distance or a radius, 1 an angle of three points,
    // 2 an angle of two lines. Pairs take two of one kind.
    int SharedKind(CFConstrainDistance const* length) const;
    // The line whose direction no line gives: an equation, a slope or a direction.
    bool LineTurnsFree(CEString const& line) const;
    // The equality of a pair of angles of lines: the line they share bisects the other two, or
    // where that line is given, one of the others is the other's mirror image in it.
    bool BuildSharedLineAnglesEquality(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair,
                                       SharedAnglesShape const& shape);
    // The equality of a pair with a radius: equal lengths, held where no step of the plan
    // constructs them (two circles' sizes coupled through a third relation).
    bool BuildSharedLengthsEquality(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair);
    // The ways a length of a pair runs, each from the end another length may share to the end
    // across: a distance's two ways; for a radius from its circle's point, and from each point a
    // line puts on the circle, to the centre.
    std::vector<std::pair<CEString, CEString>> SharedLengthEnds(CFConstrainDistance const& length);
    // The first length's circle where both lengths are radii of circles a line makes tangent to
    // each other, about centres the program places; empty otherwise.
    CEString TouchingCircle(CFConstrainDistance const& first, CFConstrainDistance const& second);
    // The pairs whose equality no construction step makes, found where the figure does not plan
    // as the lines read: each pair's second distance is left out and says so, the variable free.
    std::vector<SharedVariableDistances> m_shared_limits;
    // Whether the kinds of the pair's objects have a step that makes their equality.
    bool SharedEqualityHasStep(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair) const;
    // Reports the element as a pair's second distance that no step solves; false for another.
    bool SaySharedEqualityLimit(GeometryEngineNameBasedInterface& nbi, CFConstruction* element);
    // Reports the element as the second of two lines that read one free variable whole where one
    // of them is no length (an angle, a slope, a direction), whose equality no step makes; false
    // for another element.
    bool SaySharedQuantityLimit(GeometryEngineNameBasedInterface& nbi, CFConstruction* element);
    // The first line of such two for the element as the second, with the variable and what each
    // measures; null where the element is no such second line.
    CFConstruction* SharedQuantityFirst(GeometryEngineNameBasedInterface& nbi, CFConstruction* element,
                                        CEString& variable, CEString& what, CEString& first_what);
    // The enabled lines that are such second lines.
    std::vector<CFConstruction*> SharedQuantitySeconds(GeometryEngineNameBasedInterface& nbi);
    // The pair a distance belongs to, null for none.
    SharedVariableDistances const* SharedDistanceOf(CFConstruction* element) const;
    // The distances that read a free variable only one earlier distance reads, each with that one.
    std::vector<SharedVariableDistances> FindSharedVariableDistances(GeometryEngineNameBasedInterface& nbi);
    // Inserts the equality of the pair's two distances; false when the engine takes no such step.
    bool InsertSharedVariableEquality(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair);
    // InsertSharedVariableEquality before its helpers take their own names.
    bool BuildSharedVariableEquality(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair);
    // The equality of two distances of one point from two lines: the point on a bisector of them.
    bool InsertEqualDistancesFromLines(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair);
    // The equality of two distances of one point from a circle and a line: the point on a parabola.
    bool InsertEqualDistancesFromCircleAndLine(GeometryEngineNameBasedInterface& nbi,
                                               SharedVariableDistances const& pair);
    // The equality of two distances of one point from a circle and a point, or from two circles:
    // the point on the branch of a conic with the centres as foci.
    bool InsertEqualDistancesFromCircles(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair);
    // The distance of the pair a measure reads for its variable: a measure of a distance from a
    // circle is negative inside it, where the distance the line gives is not.
    CEString SharedVariableReading(GeometryEngineNameBasedInterface& nbi, SharedVariableDistances const& pair) const;
    // Moves the second distance of each pair from a circle after the lines that fix that circle
    // (its radius may come later): the steps of the equality are built on the circle as given.
    void OrderSharedEqualitiesAfterTheirCircles(std::vector<CFConstruction*>& order) const;
    // A point that two pairs of one variable put on a conic each stands where the two conics meet,
    // which no step constructs: each pair after the first such has no step (and says so).
    void LimitSharedConicMeetings(GeometryEngineNameBasedInterface& nbi,
                                  std::vector<SharedVariableDistances> const& shared, std::vector<bool>& has_step);
    // The pairs LimitSharedConicMeetings found.
    std::vector<CFConstruction*> m_shared_conic_meetings;
    // Whether the figure as it stands has that conic: the circles not concentric, the point not
    // on the circle.
    bool EqualDistancesFromCirclesHaveStep(GeometryEngineNameBasedInterface& nbi,
                                           SharedVariableDistances const& pair) const;
    // The measure's text with each variable that a pair fixes read as the first distance of the
    // pair, whose closed form the figure gives.
    CEString WithSharedVariablesAsDistances(CEString const& expression) const;
    // Gives each measured variable the figure's distance.
    void MeasureSharedVariables(GeometryEngineNameBasedInterface& nbi);
    // A free variable that one line reads whole and no other line names: the line says only what
    // the variable is. Where the rest of the figure fixes that quantity already, the line goes in
    // as nothing (a coordinates line as the coordinate it gives as a number) and the variable
    // takes the figure's value, as a measure does.
    struct LoneVariableLine {
        CFConstruction* line = nullptr;
        CEString variable;
        // For a coordinates line: the variable's coordinate (0 x, 1 y), 2 where both are free
        // variables (the second then in other_variable); -1 for any other line.
        int coordinate = -1;
        CEString other_variable;
        // What a measure reads the variable as, empty where it reads the value alone.
        CEString reading;
    };
    std::vector<LoneVariableLine> m_lone_lines;
    // Whether the text names the word: a run of letters, digits and underscores.
    static bool NamesWord(CEString const& text, std::wstring const& word);
    // The lines of the program that read a lone free variable so, enabled or refused.
    std::vector<LoneVariableLine> FindLoneVariableLines(GeometryEngineNameBasedInterface& nbi,
                                                        std::vector<CFConstruction*> const& refused);
    // The lone-variable line the element is, null for none.
    LoneVariableLine const* LoneLineOf(CFConstruction const* element) const;
    // Inserts a lone-variable line: nothing, or the line of its given coordinate with the point on
    // it; false where the engine takes no such step.
    bool InsertLoneLine(GeometryEngineNameBasedInterface& nbi, LoneVariableLine const& lone);
    // Inserts a lone-variable or an image-direction line of a phase as the line that stands in for
    // it; false for any other line.
    bool InsertedAsStandIn(GeometryEngineNameBasedInterface& nbi, CFConstruction* element, std::int32_t phase);
    // Whether a second insertion refused only lines the first refused too.
    static bool RefusesOnlyLinesOf(std::vector<CFConstruction*> const& again,
                                   std::vector<CFConstruction*> const& before);
    // Where lines were refused, inserts the figure again with every lone-variable line as such;
    // kept where that refuses fewer lines and none the first insertion took.
    void TryLoneVariableLines(GeometryEngineNameBasedInterface& nbi,
                              std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before,
                              std::vector<CFConstruction*>& refused, std::function<void()> const& start_again);
    // A direction or a slope of the image of a segment, a line or a vector under a map (or a chain
    // of maps) that turns every direction by one given angle (or mirrors it in a line of known
    // direction) is that of the source, turned back: the line the source would carry stands in
    // for the image's where the engine cannot take it beside the source's other lines. A parallel
    // or a perpendicular to a line of known direction is such a direction; one between two images
    // whose maps turn alike is a parallel or a perpendicular of their sources. The program's line
    // is kept as written.
    struct ImageDirectionLine {
        CFConstruction* line = nullptr;
        std::shared_ptr<CFConstruction> stand_in;
        // The image's slope, or its direction in radians, which the figure is judged by.
        double given = 0.0;
    };
    std::vector<ImageDirectionLine> m_image_lines;
    // The lines of the program that give an image such a direction, each with its stand-in.
    std::vector<ImageDirectionLine> FindImageDirectionLines(std::vector<CFConstruction*> const& refused);
    // The image's line the element is, null for none.
    ImageDirectionLine const* ImageLineOf(CFConstruction const* element) const;
    // Inserts the stand-in of an image's line (checked first where asked); false where the
    // engine refuses it.
    bool InsertImageLine(GeometryEngineNameBasedInterface& nbi, ImageDirectionLine const& image, bool check,
                         std::int32_t phase);
    // Where lines were refused, inserts the figure again with each image's direction on its
    // source; kept where that refuses fewer lines and none the first insertion took.
    void TryImageDirectionLines(GeometryEngineNameBasedInterface& nbi,
                                std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before,
                                std::vector<CFConstruction*>& refused, std::function<void()> const& start_again);
    // Whether the element is a parallel, a perpendicular or an angle of two lines, one of them an
    // image: such a line that neither the plan nor a stand-in on the sources takes (the images of
    // sources free in direction under maps that turn and maps that flip) is held and met by
    // turning the sources or moving the maps' free parts.
    bool IsImageAngle(CFConstruction* element);
    // Whether the element is an angle, a right angle, a parallel, a direction or a slope of a side
    // one end of which is a point's image: the plan builds the image from its map, and the line
    // fixes what the map leaves free (a variable angle or factor, a centre placed by a variable),
    // which no step constructs.
    bool AsksOfImagePoint(CFConstruction* element);
    // Whether the element is a direction, a slope, a parallel, a right angle or an angle of a side
    // from a point to its own image: the side turns with the source about the map's centre, so
    // such a line holds the source to a line through the centre, which no step constructs.
    bool AsksOfOwnImage(CFConstruction* element);
    // Whether the element asks a length, an angle, a direction, a slope or a right angle of the
    // corners or sides of a triangle about a tritangent circle. With the circle fixed by other
    // lines, two such lines leave a triangle the plan does not construct although it exists, and
    // so does one with the circle's centre and a corner fixed (the radius then follows from the
    // triangle): where they are refused or the figure does not plan, the figure is inserted again holding
    // them, met from the sketch of the triangle they ask; kept where that refuses fewer lines and
    // none the first insertion took, or plans where the first did not.
    bool AsksOfTritangentTriangle(CFConstruction* element);
    bool m_hold_triangle_asks = false;
    // A tangent at a contact the program writes out, on a line that two points or more fix, goes
    // in before those points, so that a conic still to be placed is sought as the one touching
    // the line. Where the conic is fixed, the line is then built as its tangent at the sketch's
    // contact and the points are refused or held unmet: the figure is inserted again with such
    // tangents after their lines' points, kept where that refuses no line the first took and
    // none more, plans, and meets every line.
    bool m_tangents_after_lines = false;
    void TryTangentsAfterTheirLines(GeometryEngineNameBasedInterface& nbi,
                                    std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before,
                                    std::vector<CFConstruction*>& refused, std::function<void()> const& start_again);
    void TryHeldTriangleAsks(GeometryEngineNameBasedInterface& nbi,
                             std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before,
                             std::vector<CFConstruction*>& refused, std::function<void()> const& start_again);
    // Where an image angle is still refused, the figure is inserted again holding them; kept where
    // that refuses fewer lines and none the first insertion took.
    bool m_hold_image_angles = false;
    // Where a line asked of an image point leaves the figure refused or overconstrained and a map
    // reads a free variable, the figure is inserted again holding them, met by moving the maps'
    // free parts; kept as a held image angle is.
    bool m_hold_image_point_angles = false;
    // The insertions again that a figure refused or overconstrained tries after the first, in
    // turn: lone variables, images' directions, held image angles, held asks of image points and
    // of tritangent triangles, tangents after their lines.
    void TryInsertingAgain(GeometryEngineNameBasedInterface& nbi,
                           std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before,
                           std::vector<CFConstruction*>& refused, std::function<void()> const& start_again);
    // Where a line picks chooses was refused, or taken while the figure is overconstrained, and
    // worth (where given) then holds, inserts the figure again with holds set, as below; nothing
    // where holds is already set or the structure was checked.
    void TryHolding(bool& holds, std::function<bool(CFConstruction*)> const& picks, std::function<bool()> const& worth,
                    GeometryEngineNameBasedInterface& nbi,
                    std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before,
                    std::vector<CFConstruction*>& refused, std::function<void()> const& start_again);
    // Inserts the figure again with holds set (some lines held beside the plan): kept where that
    // refuses only lines the first insertion refused, and fewer, or plans where the first was
    // overconstrained (over); else the figure is inserted again as first, holds cleared.
    void InsertAgainHolding(bool& holds, bool over, GeometryEngineNameBasedInterface& nbi,
                            std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before,
                            std::vector<CFConstruction*>& refused, std::function<void()> const& start_again);
    // The points on segments that the figure as it stands puts beyond an end of theirs.
    std::size_t PointsOffTheirSegments(GeometryEngineNameBasedInterface& nbi);
    // Whether the line gives a direction or a slope to a line that another relation turns with a
    // segment ending at a point free to slide on a segment.
    bool TurnsSegmentPoint(LoneVariableLine const& lone);
    // The names of the lone variables, each once, in the program's order.
    std::vector<CEString> LoneVariableNames() const;
    // Gives each lone variable the figure's value.
    void MeasureLoneVariables(GeometryEngineNameBasedInterface& nbi);
    // A lone-variable line holds by what it measures; a coordinates line also asks its given
    // coordinate.
    AuditVerdict AuditLoneLine(LoneVariableLine const& lone, FigureView const& view);
    // The parameter at which the point of the line stands on its object, in the program's unit;
    // NaN where the point is off the object.
    double FigureParameter(GeometryEngine& engine, CFConstrainParametric const& parametric) const;
    // The element's relation on the figure, the pairs judged as the two distances being equal.
    AuditVerdict AuditLine(CFConstruction& element, FigureView const& view);

private:
    // The first element (command order) that might define the name, among those the
    // index lists for it and those that answer for other names; callers check.
    template <class Test>
    CFConstruction* FirstAnswering(const CEString& name, Test test);
    // The first image (command order) made under the name by a line still in force, or null.
    CFConstrainTransformImage* MadeImage(const CEString& name);
    // Moves the element's position from the entry of its former name to that of its new one.
    void OnNameChanged(CFConstruction* element, const CEString& before) override;
    // GeneratesType, leaving out the constraints the current line added.
    geometry_type GeneratesTypeBesideLineConstraints(const CEString& name);
    void IndexElement(CFConstruction* element, std::size_t position);

    std::vector<std::unique_ptr<CFErrorBase>> m_current_errors;
    std::vector<std::unique_ptr<CFErrorWithContext>> m_errors;

    // Lookup index: the elements in command order, the positions of the elements
    // by name field, and the positions of those that answer for other names too.
    std::vector<CFConstruction*> m_order;
    struct Positions {
        std::size_t first;
        std::vector<std::size_t> rest; // rarely used: names are mostly unique
    };
    std::unordered_map<std::wstring, Positions> m_by_name;
    std::vector<std::size_t> m_other_names;
    // The placement search's indices by the engine's point, while rules go in (lookups only).
    std::optional<std::unordered_map<gobject const*, std::vector<int>>> m_placed_indices;
    // The distance lines by the names of their ends, in command order.
    std::unordered_map<std::wstring, std::vector<CFConstrainDistance*>> m_distances_by_end;
    GeometryEngineNameBasedInterface* m_nbi = nullptr;
};

// The solved position of the named object (a point's coordinates, a circle's
// centre); (0, 0) when the engine holds no object of that name.
s_point GetPointCoordinates(GeometryEngineNameBasedInterface& nbi, const CEString& name);
// The foot of the perpendicular from p on the named line or segment; (0, 0)
// for any other name. For a segment and a non-null endOffset, the offset from
// the foot to the nearer end when the foot lies outside the segment, else
// (0, 0); endOffset is left alone otherwise.
s_point GetNearestPointOnLine(GeometryEngineNameBasedInterface& nbi, const CEString& lineName, s_point p,
                              s_vector* endOffset);

// The boxes that constructions of other units answer with (x min, y min,
// x max, y max), false when there is none:
// a distance dimension between two named objects (points, or a point and a
// line or segment), widened across by a fifth of its length;
bool DistanceBounds(GeometryEngineNameBasedInterface& nbi, const CEString& first, const CEString& second, double& minX,
                    double& minY, double& maxX, double& maxY);
// the crossing of two existing lines (for parallels, the origin projected on the first);
bool LinesCrossingBounds(GeometryEngineNameBasedInterface& nbi, const CEString& line1, const CEString& line2,
                         double& minX, double& minY, double& maxX, double& maxY);
// Whether the image is an existing curve the drawings trace (a graph, parametric or polar curve,
// a locus or an envelope), and the parameter range it is traced over: its own, else -10 to 10.
bool ImageCurveRange(GeometryEngineNameBasedInterface& nbi, const CEString& image, double& t0, double& t1);
// Tracing a curve over a range sets its parameter domain in the engine; for the life of this
// object the domain the curve had before stays, so that what a drawing traces changes no solve.
class TracedDomainKept {
public:
    TracedDomainKept(GeometryEngineNameBasedInterface& nbi, const CEString& curve);
    ~TracedDomainKept();
    TracedDomainKept(const TracedDomainKept&) = delete;
    TracedDomainKept& operator=(const TracedDomainKept&) = delete;

private:
    GeometryEngineNameBasedInterface& m_nbi;
    CEString m_curve;
    bool m_kept = false;
    double m_start = 0, m_end = 0;
};
// an existing image curve of a transformation, sampled over its parameter range
// (the extent so far given as x min, x max, y min, y max);
bool TransformedCurveBounds(GeometryEngineNameBasedInterface& nbi, const CEString& image, double minX, double maxX,
                            double minY, double maxY, double& outMinX, double& outMinY, double& outMaxX,
                            double& outMaxY);
// a function graph of kind "0", "1" or "2": an open graph y = f(x) first widens
// its domain over the extent's horizontal range;
bool FunctionCurveBounds(GeometryEngineNameBasedInterface& nbi, const CEString& name, const CEString& kind,
                         bool domainGiven, double& domainStart, double& domainEnd, double minX, double maxX,
                         double minY, double maxY, double& outMinX, double& outMinY, double& outMaxX, double& outMaxY);
// and the open graph's domain after the extent: its range widened by 5% each side.
void FunctionDomainToViewport(const CEString& kind, bool domainGiven, double& domainStart, double& domainEnd,
                              double minX, double maxX);
// the circle of that name about the centre given, with the circle's |radius|
// (1 when the name is not registered);
void GetCircleBounds(GeometryEngineNameBasedInterface& nbi, const CEString& circleName, s_point centre, double& minX,
                     double& minY, double& maxX, double& maxY);
// The pair's kinds: 1 point and point, 2 point and line, 3 point and segment,
// 4 line and point, 5 segment and point, 0 any other pair.
std::int32_t getDistanceObjectTypes(GeometryEngineNameBasedInterface& nbi, const SCGObject& first,
                                    const SCGObject& second);

// The process-wide model whose variables are being reported; set by UpdateVariables
// only while the engine reports them, null otherwise.
extern CFModel* theModel;

// Hands one variable reported by the engine to theModel.
void CFModelVariableCallBack(const wchar_t* name, double value, double lower, double upper, bool locked);
