/*
 * Replaces one line holding a cam macro call with the list of geometry lines it stands for.
 * expandMacro picks the macro by its prefix, a parse method has readCamArgs split the call into
 * numbers and texts and packs them into a record, and the matching expand method writes the lines
 * from that record. The reciprocating forms extend a common opening from recipFrame, while the
 * oscillating forms first derive the base circle radius and then build their whole list. Nothing
 * is kept between calls, and a malformed call ends in fail.
 */
#include <cerrno>
#include <charconv>
#include <cmath>
#include <string_view>

#include "frontend/MacroExpander.h"
#include "frontend/MacroLibraryText.h"

using macrotext::fail;

namespace {

// These names serve both as line prefixes and as the macro name in error messages, so they leave
// out the opening parenthesis. None is a prefix of another, so the order of the tests does not
// matter.
constexpr const char* kRecipRoller = "@recip_roller";
constexpr const char* kRecipFlat = "@recip_flat";
constexpr const char* kOscRoller = "@osc_roller";
constexpr const char* kOscFlat = "@osc_flat";

// The value as C "%f" writes it, independent of the process locale.
std::string formatFixed(double x) {
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // is 317 characters, so the conversion fits and res.ec needs no test.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 6);
    // to_chars writes no terminating null, so the end pointer sets the length. 0.5 becomes
    // "0.500000".
    return std::string(buf, res.ptr);
}

// The arguments of a cam macro call: numbers first, then texts.
struct CamArgs {
    std::vector<double> numbers;
    std::vector<std::string> texts;
};

// Strips one pair of equal quotes: 'outside' becomes outside. The size test keeps a lone quote
// from matching itself, and mismatched quotes stay in the text.
std::string unquote(const std::string& piece) {
    if (piece.size() >= 2 && (piece.front() == '"' || piece.front() == '\'') && piece.back() == piece.front()) {
        return piece.substr(1, piece.size() - 2);
    }
    return piece;
}

// Reads a leading number the way strtod does; a piece that does not begin
// with a number or overflows a double is refused rather than read as zero.
double readNumber(const std::string& piece, const std::string& macro, std::size_t index) {
    const char* begin = piece.c_str();
    char* end = nullptr;
    // The range test below reads errno, so a value left by an earlier call has to be cleared
    // first.
    errno = 0;
    const double value = macrotext::cStrtod(begin, &end);
    const std::string where = macro + " argument " + std::to_string(index + 1);
    // Only a piece with no leading number fails here. Text after the number is ignored, so "12mm"
    // reads as 12.
    if (end == begin) fail(where + " is not a number: '" + piece + "'");
    // ERANGE can also report underflow; the isinf test limits the refusal to overflow and keeps
    // tiny values.
    if (errno == ERANGE && std::isinf(value)) fail(where + " is out of range: '" + piece + "'");
    return value;
}

// count is the total number of arguments and numbers is how many of the first ones are numeric. On
// return both vectors have exactly the sizes asked for, which lets the parse methods index them
// unchecked.
CamArgs readCamArgs(const std::string& line, const std::string& macro, std::size_t count, std::size_t numbers) {
    // Taking the first "(" and the last ")" keeps nested parentheses inside the arguments.
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || open == std::string::npos || open > close) {
        fail("Malformed " + macro + " macro");
    }
    std::vector<std::string> pieces;
    const std::string_view args = std::string_view(line).substr(open + 1, close - open - 1);
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = args.find(',', from);
        // Every comma splits, even inside quotes or parentheses, so "f(a,b)" counts as two
        // arguments. Empty pieces count too.
        pieces.push_back(macrotext::trim(args.substr(from, comma == std::string_view::npos ? comma : comma - from)));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    if (pieces.size() != count) fail(macro + " requires " + std::to_string(count) + " arguments");
    CamArgs out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i < numbers) {
            out.numbers.push_back(readNumber(pieces[i], macro, i));
        } else {
            out.texts.push_back(unquote(pieces[i]));
        }
    }
    return out;
}

// Only the exact text "outside" selects position=negative; any other side, even an empty one,
// gives position=positive.
std::string envelopeOfRoll(const std::string& side) {
    return side == "outside" ? "envelope cam roll theta 0 6.2832 position=negative"
                             : "envelope cam roll theta 0 6.2832 position=positive";
}

// Lines 1 to 18 of the reciprocating followers; the roller shows its centre B.
std::vector<std::string> recipFrame(double baseRadius, double offset, bool showB) {
    return {"point O",
            "coordinates O 0 0",
            "line ln visible=false",
            "incident O ln",
            "direction ln theta",
            "line perp visible=false",
            "perpendicular perp ln",
            "incident O perp",
            "point A visible=false",
            "distance A ln " + formatFixed(offset),
            "incident A perp",
            showB ? "point B" : "point B visible=false",
            "segment A B visible=false",
            "direction AB theta",
            "circle base O",
            "radius base " + formatFixed(baseRadius),
            "point C visible=false",
            "segment B C"};
}

} // namespace

bool MacroExpander::startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Looks at the prefix only, from the first character of the line. A bare "@osc_flat" is therefore
// a macro here and fails later in readCamArgs.
bool MacroExpander::isMacro(const std::string& line) {
    return startsWith(line, kRecipRoller) || startsWith(line, kRecipFlat) || startsWith(line, kOscRoller) ||
           startsWith(line, kOscFlat);
}

std::vector<std::string> MacroExpander::expandMacro(const std::string& line) {
    if (startsWith(line, kRecipRoller)) return expandRecipRoller(parseRecipRollerArgs(line));
    if (startsWith(line, kRecipFlat)) return expandRecipFlat(parseRecipFlatArgs(line));
    if (startsWith(line, kOscRoller)) return expandOscRoller(parseOscRollerArgs(line));
    if (startsWith(line, kOscFlat)) return expandOscFlat(parseOscFlatArgs(line));
    fail("Unknown macro");
}

RecipFlatArgs MacroExpander::parseRecipFlatArgs(const std::string& line) {
    CamArgs a = readCamArgs(line, kRecipFlat, 3, 2);
    // The braces fill the record in declaration order, so reordering its double fields would still
    // compile but swap values. "@recip_flat(50, 10, 'f')" gives baseRadius 50, offset 10 and text
    // f.
    return {a.numbers[0], a.numbers[1], std::move(a.texts[0])};
}

RecipRollerArgs MacroExpander::parseRecipRollerArgs(const std::string& line) {
    CamArgs a = readCamArgs(line, kRecipRoller, 5, 3);
    return {a.numbers[0], a.numbers[1], a.numbers[2], std::move(a.texts[0]), std::move(a.texts[1])};
}

OscFlatArgs MacroExpander::parseOscFlatArgs(const std::string& line) {
    CamArgs a = readCamArgs(line, kOscFlat, 5, 3);
    return {a.numbers[0], a.numbers[1], a.numbers[2], std::move(a.texts[0]), std::move(a.texts[1])};
}

OscRollerArgs MacroExpander::parseOscRollerArgs(const std::string& line) {
    CamArgs a = readCamArgs(line, kOscRoller, 7, 4);
    return {a.numbers[0],          a.numbers[1],          a.numbers[2],         a.numbers[3],
            std::move(a.texts[0]), std::move(a.texts[1]), std::move(a.texts[2])};
}

std::vector<std::string> MacroExpander::expandRecipFlat(const RecipFlatArgs& args) {
    std::vector<std::string> lines = recipFrame(args.baseRadius, args.offset, false);
    const std::string base = formatFixed(args.baseRadius);
    // The halves are written as expressions, not computed: radius 50 gives "distance B C
    // 50.000000/2".
    lines.insert(lines.end(), {"distance B C " + base + "/2", "incident C AB", "point E visible=false",
                               "point F visible=false", "segment E F", "incident B EF", "between B E F",
                               "distance B E " + base + "/2", "distance E F " + base, "perpendicular EF AB",
                               "envelope cam EF theta 0 6.2832 position=negative", "value theta 1.5708"});
    return lines;
}

std::vector<std::string> MacroExpander::expandRecipRoller(const RecipRollerArgs& args) {
    std::vector<std::string> lines = recipFrame(args.baseRadius, args.offset, true);
    lines.insert(lines.end(),
                 {"distance B C  " + formatFixed(args.baseRadius), "incident C AB", "circle roll B",
                  "radius roll " + formatFixed(args.rollerRadius), envelopeOfRoll(args.side), "value theta 1.5708"});
    return lines;
}

std::vector<std::string> MacroExpander::expandOscFlat(const OscFlatArgs& args) {
    // armAngle is in radians. With an angle of pi/6, a centre distance of 100 and a face offset of
    // 10, the radius is 0.5*100-10 = 40.
    const double baseRadius = std::sin(args.armAngle) * args.centreDistance - args.faceOffset;
    const std::string d = formatFixed(args.centreDistance);
    return {"point A visible=false", "point B visible=false",
            "point C visible=false", "point D visible=false",
            "point E visible=false", "point F visible=false",
            "coordinates A 0 0",     "distance A B " + d,
            "distance B C " + d,     "segment A B",
            "segment B C",           "direction AB theta",
            "circle base A",         "radius base " + formatFixed(baseRadius),
            "segment C D",           "segment D E",
            "segment E F",           "midpoint F B C",
            "parallel EF CD",        "distance CB DE " + formatFixed(args.faceOffset),
            "segment C D",           "segment D E",
            "segment E F",           "perpendicular BC CD",
            "clockwise A B C",       "clockwise B C D",
            "clockwise C D E",       "envelope cam DE theta 0 6.2832",
            "value theta 0"};
}

std::vector<std::string> MacroExpander::expandOscRoller(const OscRollerArgs& args) {
    const double d = args.centreDistance;
    const double l = args.armLength;
    // Law of cosines for the distance from A to the roller centre C, less the roller radius. With
    // d = 80, l = 30, an angle of pi/3 and a roller of 10: sqrt(6400+900-2400) = 70, so the base
    // radius is 60.
    const double baseRadius = std::sqrt((d * d + l * l) - ((d + d) * l) * std::cos(args.armAngle)) - args.rollerRadius;
    return {"point A visible=false",
            "point B visible=false",
            "point C visible=false",
            "coordinates A 0 0",
            "distance A B " + formatFixed(d),
            "distance B C " + formatFixed(l),
            "segment A B",
            "segment B C",
            "direction AB theta",
            "circle base A ",
            "radius base " + formatFixed(baseRadius),
            "circle roll C",
            "radius roll " + formatFixed(args.rollerRadius),
            envelopeOfRoll(args.side),
            "value theta 0"};
}
