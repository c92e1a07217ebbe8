/*
 * Binds the words of the input language to the CommandHandler methods that carry them out and
 * hands these bindings to the parser. A single macro list is the source: it expands row by row
 * into a vector of entries, built on first use and shared by later calls. registerCommands walks
 * that vector in order and wraps each entry in a closure on this handler, which runs the method
 * only for a line that TakesWholeLine accepts. Words may share a method and differ by a fixed
 * argument, as "inside" and "outside" do, so a new word needs a row and perhaps no new method.
 */
#include <vector>

#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "geometry/coregeom.h"

namespace {

// Every registration in table order: word, kind, handler, and the handler's argument list.
// A later row with the same word replaces an earlier one in the parser ("outside").
#define LUMBRA_COMMAND_TABLE(X)                                           \
    X("invalidcommand", Command, InvalidCommand, (command))               \
    X("point", Command, Point, (command))                                 \
    X("pointonsegment", Command, PointOnSegment, (command))               \
    X("polygon", Command, Polygon, (command))                             \
    X("cyclicpolygon", Command, CyclicPolygon, (command))                 \
    X("triangle", Command, Polygon, (command))                            \
    X("incircle", Command, Incircle, (command))                           \
    X("excircle", Command, Excircle, (command))                           \
    X("circumcircle", Command, Circumcircle, (command))                   \
    X("intersection", Command, Intersection, (command))                   \
    X("anglebisector", Command, AngleBisector, (command))                 \
    X("perpendicularbisector", Command, PerpendicularBisector, (command)) \
    X("midpoint", Command, Midpoint, (command))                           \
    X("segment", Command, Segment, (command))                             \
    X("vector", Command, Vector, (command))                               \
    X("outside", Command, Inside, (command, false))                       \
    X("altitude", Command, Altitude, (command))                           \
    X("median", Command, Median, (command))                               \
    X("congruent", Command, Congruent, (command))                         \
    X("parallel", Command, Parallel, (command))                           \
    X("perpendicular", Command, Perpendicular, (command))                 \
    X("sameside", Command, SameSide, (command))                           \
    X("oppositeside", Command, OppositeSide, (command))                   \
    X("inside", Command, Inside, (command, true))                         \
    X("outside", Command, Inside, (command, false))                       \
    X("project", Command, Project, (command))                             \
    X("measure", Command, Measure, (command))                             \
    X("value", Command, VariableValue, (command))                         \
    X("reflection", Command, Reflection, (command))                       \
    X("reflectiontransform", Command, ReflectionTransform, (command))     \
    X("dilationtransform", Command, DilationTransform, (command))         \
    X("rotationtransform", Command, RotationTransform, (command))         \
    X("translationtransform", Command, TranslationTransform, (command))   \
    X("transformimage", Command, TransformImage, (command))               \
    X("transformcurve", Command, TransformImage, (command))               \
    X("circleinside", Command, CircleInside, (command))                   \
    X("circleoutside", Command, CircleOutside, (command))                 \
    X("circleoverlaps", Command, CircleOverlaps, (command))               \
    X("insidetriangle", Command, InsideTriangle, (command))               \
    X("between", Command, BetweenPoints, (command))                       \
    X("clockwise", Command, Clockwise, (command, true))                   \
    X("counterclockwise", Command, Clockwise, (command, false))           \
    X("convex", Command, Convex, (command))                               \
    X("concave", Command, Concave, (command))                             \
    X("acute", Command, Acute, (command))                                 \
    X("obtuse", Command, Obtuse, (command))                               \
    X("angle", Command, Angle, (command))                                 \
    X("distance", Command, Distance, (command))                           \
    X("parametric", Command, Parametric, (command))                       \
    X("radius", Command, Radius, (command))                               \
    X("coordinates", Command, Coordinates, (command))                     \
    X("coefficients", Command, Coefficients, (command))                   \
    X("slope", Command, Slope, (command))                                 \
    X("direction", Command, Direction, (command))                         \
    X("equation", Command, Equation, (command))                           \
    X("incident", Command, Incident, (command))                           \
    X("tangent", Command, Tangent, (command))                             \
    X("curvetangent", Command, CurveTangent, (command))                   \
    X("circle", Command, Circle, (command))                               \
    X("locus", Command, Locus, (command))                                 \
    X("envelope", Command, Envelope, (command))                           \
    X("function", Command, Function, (command))                           \
    X("polarfunction", Command, PolarFunction, (command))                 \
    X("parametriccurve", Command, ParametricCurve, (command))             \
    X("ellipse", Command, CentralConic, (command, ellipse_type))          \
    X("hyperbola", Command, CentralConic, (command, hyperbola_type))      \
    X("parabola", Command, Parabola, (command))                           \
    X("family", Command, Family, (command))                               \
    X("mass", Command, Mass, (command))                                   \
    X("motor", Command, Motor, (command))                                 \
    X("freeconstraint", Command, FreeConstraint, (command))               \
    X("spring", Command, SDA, (command))                                  \
    X("line", Command, Line, (command))                                   \
    X("test", Command, Test, (command))                                   \
    X("end", Command, EndTest, (command))                                 \
    X("mechanicstest", Command, MechanicsTest, ())                        \
    X("displayproperties", Command, DisplayProperties, (command))         \
    X("anglemode", Meta, AngleMode, (command))                            \
    X("arbitrarypoints", Meta, ArbitraryPoints, (command))                \
    X("appstyle", Meta, AppStyle, (command))                              \
    X("viewbox", Meta, ViewBox, (command))                                \
    X("defaultproperties", Meta, DefaultDisplayProperties, (command))     \
    X("animate", Meta, Animate, (command))                                \
    X("simulate", Meta, Simulate, (command))                              \
    X("definefunction", Meta, DefineFunction, (command))                  \
    X("title", Meta, Title, (command))                                    \
    X("caption", Meta, Caption, (command))

// Expands one row into an entry plus a comma. The argument list sits in its own parentheses, so
// its commas do not split the row, and pasted after the handler's name it forms the call. The
// "outside" row gives the word, false, the texts "Inside" and "(command, false)", and a lambda
// that runs h.Inside(command, false). The lambda captures nothing and gets its handler as a
// parameter, so the table belongs to no one CommandHandler. The maybe_unused mark is for
// "mechanicstest", whose empty list leaves the command unread.
#define LUMBRA_COMMAND_ROW(word, kind, handler, arguments) \
    CommandTableEntry{word, kind, #handler, #arguments,    \
                      [](CommandHandler& h, [[maybe_unused]] const ParsedCommand& command) { h.handler arguments; }},

// The table's second column is one of these two names, which become the entry's meta flag. They
// may stand after the macros because the rows expand only inside CommandTable, where both names
// are already declared.
constexpr bool Command = false;
// A member of CommandHandler called Command or Meta would hide these constants, since the rows
// expand in a member function and class scope is searched first.
constexpr bool Meta = true;

} // namespace

// Gives out a reference to the one shared table, so callers must not expect a copy of their own.
// The rows expand inside a member function, which lets their lambdas call handlers that are not
// public.
const std::vector<CommandTableEntry>& CommandHandler::CommandTable() {
    // A function-local static is filled on the first call, whichever code makes it, and needs no
    // start-up order between source files. The comma that ends the last row is allowed in a braced
    // list.
    static const std::vector<CommandTableEntry> table{LUMBRA_COMMAND_TABLE(LUMBRA_COMMAND_ROW)};
    return table;
}

#undef LUMBRA_COMMAND_ROW
#undef LUMBRA_COMMAND_TABLE

// Registers the whole table with one parser. The closures keep a plain pointer to this handler, so
// the handler must outlive the parser's last use of them and must not be moved or copied elsewhere
// in the meantime.
void CommandHandler::registerCommands(CommandParser& parser) {
    // Table order matters here: the parser keeps the later of two rows with the same word, so
    // sorting or regrouping rows can change which one wins.
    for (const CommandTableEntry& entry : CommandTable()) {
        // The entry's callable is copied into the closure as run, so the closure holds no
        // reference to the loop variable, which is gone after each pass.
        CommandParser::Handler call = [this, run = entry.call](const ParsedCommand& command) {
            // The test runs when a line is dispatched, not at registration. It stands in front of
            // every handler, so a line it turns down never reaches the model through the table.
            if (TakesWholeLine(command)) run(*this, command);
        };
        // Only the registration differs between the two kinds; the closure is the same and is
        // moved because it is not needed again here.
        if (entry.meta) parser.registerMetaCommand(entry.word, std::move(call));
        else parser.registerCommand(entry.word, std::move(call));
    }
}
