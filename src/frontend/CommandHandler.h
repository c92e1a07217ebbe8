#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/CEString.h"
#include "frontend/CommandParser.h"
#include "numeric/random_number_generator.h"

class CFModel;
class CommandParser;
class GeometryEngine;
class GeometryEngineNameBasedInterface;
enum conic_type : int;
enum circle_envelope_position : int;

class CommandHandler;

// One row of the command table: the word, its kind, and the handler it runs.
struct CommandTableEntry {
    const char* word;
    bool meta;
    const char* handler;   // the handler operation's name
    const char* arguments; // the call's argument list as written, e.g. "(command, false)"
    void (*call)(CommandHandler& handler, const ParsedCommand& command);
};

// Appends each token to the positional output, or, when it holds "=", maps the text before
// the first "=" to the rest (one enclosing pair of double quotes removed; a later key wins).
void SplitArgs(const std::vector<std::string>& tokens, std::vector<std::string>& positional,
               std::map<std::string, std::string>& options);

// True when the whole text is one JSON value (RFC 8259), white space around it allowed.
// Iterative, so deep nesting costs no stack.
bool isJsonValue(const CEString& text);

// The command layer: owns the run's model, engine and name-based interface, registers the
// command words and builds the result.
class CommandHandler {
public:
    CommandHandler();
    ~CommandHandler();

    CommandHandler(const CommandHandler&) = delete;
    CommandHandler& operator=(const CommandHandler&) = delete;

    // Replaces the model, the engine and the interface by fresh ones; the self-test state stays.
    void Clear();

    // The registrations in order; "outside" appears twice.
    static const std::vector<CommandTableEntry>& CommandTable();
    void registerCommands(CommandParser& parser);

    // Called once per line, after the parser ran the line's handler.
    void dispatch(std::int32_t line, const std::string& text, const ParsedCommand& command);

    // ---- arguments ----
    // False, after reporting it, when the line gives its word more positional arguments than
    // it reads, or an option it does not take: such a line adds nothing.
    bool TakesWholeLine(const ParsedCommand& command);
    // Whether the word has a row in the table of what each word takes; the options it takes.
    static bool HasArgumentRule(const std::string& word);
    static std::vector<CEString> OptionsTaken(const std::string& word);
    CEString GetParameterValue(const ParsedCommand& command, std::string key) const;
    CEString GetName(const ParsedCommand& command) const;
    bool HasSingleTextArgument(const ParsedCommand& command);
    // "(" x "," y ")"; each number is stored as soon as it is read, an unreached output keeps
    // its value. Text after ")" is ignored. Independent of the global locale.
    static bool ParsePoint(const std::string& text, double& x, double& y);
    static bool ParseLine(const std::string& text, double& a, double& b, double& c);
    // The two above applied to the "sketch" option; false, outputs untouched, without it.
    bool GetCoordinates(const ParsedCommand& command, double& x, double& y) const;
    bool GetCoefficients(const ParsedCommand& command, double& a, double& b, double& c) const;

    // Starts the clock that guards the whole run at the budget's seconds, before the first line.
    void StartClock(std::int32_t timeBudget);

    // ---- wrap-up ----
    // The whole result text after the last line, written to out in UTF-8 once every member is
    // made (nothing is written when making one throws).
    // readAgain reads the program's lines once more into a cleared handler: a figure laid out
    // beside lines that have no figure is laid out again without them.
    void WrapUpTo(std::ostream& out, std::uint32_t outputFlags, std::int32_t seed, std::int32_t timeBudget,
                  std::vector<std::string>& equationFormats, bool noOptimize, std::int32_t maxIterations,
                  bool noResolve, std::function<void()> const& readAgain = nullptr);
    // The same text whole.
    CEString WrapUp(std::uint32_t outputFlags, std::int32_t seed, std::int32_t timeBudget,
                    std::vector<std::string>& equationFormats, bool noOptimize, std::int32_t maxIterations,
                    bool noResolve);
    CEString CollectErrorJson() const;
    CEString GenerateXML();
    CEString GenerateSVG();
    CEString GenerateApp();
    CEString DoSmoketest() const;
    void CreateModel();
    void FindFeasibleModel(bool resolve);
    void FitModel(std::int32_t iterationLimit);
    void CompleteModel();
    void PrepareForOutput();

    // ---- the words of the program's own operation ----
    void InvalidCommand(const ParsedCommand& command);
    void MechanicsTest();
    void Test(const ParsedCommand& command);
    void EndTest(const ParsedCommand& command);
    void NextTest();

    // ---- figure and setting words ----
    void Point(const ParsedCommand& command);
    void PointOnSegment(const ParsedCommand& command);
    void Polygon(const ParsedCommand& command);
    void CyclicPolygon(const ParsedCommand& command);
    void Incircle(const ParsedCommand& command);
    void Excircle(const ParsedCommand& command);
    void Circumcircle(const ParsedCommand& command);
    void Intersection(const ParsedCommand& command);
    void AngleBisector(const ParsedCommand& command);
    void PerpendicularBisector(const ParsedCommand& command);
    void Midpoint(const ParsedCommand& command);
    void Segment(const ParsedCommand& command);
    void Vector(const ParsedCommand& command);
    void Inside(const ParsedCommand& command, bool inside);
    void Altitude(const ParsedCommand& command);
    void Median(const ParsedCommand& command);
    void Congruent(const ParsedCommand& command);
    void Parallel(const ParsedCommand& command);
    void Perpendicular(const ParsedCommand& command);
    void SameSide(const ParsedCommand& command);
    void OppositeSide(const ParsedCommand& command);
    void Project(const ParsedCommand& command);
    void Measure(const ParsedCommand& command);
    void VariableValue(const ParsedCommand& command);
    void Reflection(const ParsedCommand& command);
    void ReflectionTransform(const ParsedCommand& command);
    void DilationTransform(const ParsedCommand& command);
    void RotationTransform(const ParsedCommand& command);
    void TranslationTransform(const ParsedCommand& command);
    void TransformImage(const ParsedCommand& command);
    void CircleInside(const ParsedCommand& command);
    void CircleOutside(const ParsedCommand& command);
    void CircleOverlaps(const ParsedCommand& command);
    void InsideTriangle(const ParsedCommand& command);
    void BetweenPoints(const ParsedCommand& command);
    void Clockwise(const ParsedCommand& command, bool clockwise);
    void Convex(const ParsedCommand& command);
    void Concave(const ParsedCommand& command);
    void Acute(const ParsedCommand& command);
    void Obtuse(const ParsedCommand& command);
    void Angle(const ParsedCommand& command);
    void Distance(const ParsedCommand& command);
    void Parametric(const ParsedCommand& command);
    void Radius(const ParsedCommand& command);
    void Coordinates(const ParsedCommand& command);
    void Coefficients(const ParsedCommand& command);
    void Slope(const ParsedCommand& command);
    void Direction(const ParsedCommand& command);
    void Equation(const ParsedCommand& command);
    void Incident(const ParsedCommand& command);
    void Tangent(const ParsedCommand& command);
    void CurveTangent(const ParsedCommand& command);
    void Circle(const ParsedCommand& command);
    void Locus(const ParsedCommand& command);
    void Envelope(const ParsedCommand& command);
    void Function(const ParsedCommand& command);
    void PolarFunction(const ParsedCommand& command);
    void ParametricCurve(const ParsedCommand& command);
    void CentralConic(const ParsedCommand& command, conic_type type);
    void Parabola(const ParsedCommand& command);
    void Family(const ParsedCommand& command);
    void Mass(const ParsedCommand& command);
    void Motor(const ParsedCommand& command);
    void FreeConstraint(const ParsedCommand& command);
    void SDA(const ParsedCommand& command);
    void Line(const ParsedCommand& command);
    void DisplayProperties(const ParsedCommand& command);
    void AngleMode(const ParsedCommand& command);
    void ArbitraryPoints(const ParsedCommand& command);
    void AppStyle(const ParsedCommand& command);
    void ViewBox(const ParsedCommand& command);
    void DefaultDisplayProperties(const ParsedCommand& command);
    void Animate(const ParsedCommand& command);
    void Simulate(const ParsedCommand& command);
    void KeepAnimationText(const ParsedCommand& command);
    void DefineFunction(const ParsedCommand& command);
    void Title(const ParsedCommand& command);
    void Caption(const ParsedCommand& command);
    // The "position" option of "envelope": negative for exactly "negative", else positive.
    circle_envelope_position GetPosition(const ParsedCommand& command) const;
    // The end of a parameter range a line does not give: one turn, in degrees or radians.
    static CEString Turn(bool degrees);
    // The i-th positional argument, decoded from UTF-8.
    static CEString Arg(const ParsedCommand& command, std::size_t i);
    // The positional arguments from the i-th on, decoded, in input order.
    static std::vector<CEString> Args(const ParsedCommand& command, std::size_t from);

    CFModel& GetModel() { return *model; }
    GeometryEngine& GetEngine() { return *engine; }
    GeometryEngineNameBasedInterface& GetNameBasedInterface() { return *nameBasedInterface; }
    std::int32_t GetResolveStatus() const { return resolveStatus; }
    std::int32_t GetAppStyle() const { return appStyle; }

private:
    // The "lmb", "dxf" and "equations" texts, each through the model or the interface.
    CEString GenerateLumbraProgram();
    CEString GenerateDXF();
    // The array appended to out in UTF-8 pieces; false when it is no JSON value as it stands.
    bool GenerateEquations(const std::vector<std::string>& formats, bool allFormats, std::vector<std::string>& out);
    void CreateOwnedObjects();
    void DestroyOwnedObjects();
    // False, after adding one InsufficientArgsError (expected, the count), when the line has
    // fewer than `least` positional arguments.
    bool HasArguments(const ParsedCommand& command, std::size_t least, std::int32_t expected);

    std::unique_ptr<CFModel> model;
    std::unique_ptr<GeometryEngine> engine;
    std::unique_ptr<GeometryEngineNameBasedInterface> nameBasedInterface;
    std::int32_t resolveStatus = 0;
    std::string testFilePrefix;
    std::int32_t testIndex = 0;
    std::FILE* testFile = nullptr;
    std::int32_t appStyle = 0;
    // The run's "animate" or "simulate" line as read, for the listing: the model keeps only
    // its numbers.
    ParsedCommand animationCommand;
    // The program-wide draws as they stood when the program was first read.
    ProgramRandomState startDraws;
};
