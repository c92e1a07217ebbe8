/*
 * Checks a parsed line against a table with a row for each known command word. RuleOf finds the
 * row, OptionsOf expands it to the full list of option keys, and TakesWholeLine tests the argument
 * count first and the keys second, adding one error to the model and returning false at the first
 * mismatch. The two lookup methods answer from the same table, so a word without a row has no
 * options listed and no limit applied. A minimum number of arguments is not tested here, so a
 * short line can pass.
 */
#include <limits>
#include <vector>

#include "base/CFError.h"
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"
#include "model/CFStyle.h"

// What each command word takes beyond its required arguments: how many positional arguments
// it reads at most, and its key=value options. A line that gives more is reported and adds
// nothing, as a line with too few arguments does; nothing a line says is dropped in silence.

namespace {

// Stands for "no upper limit" in the table. It is an ordinary int, so the count comparison needs
// no special case for it.
constexpr int kAny = std::numeric_limits<int>::max();

// The options a line takes besides its word's own: none, the style keys, or the style keys
// and "name" (every line that makes an object or a relation).
enum class Common { none, style, drawn };

// One table row. The strings are held as plain pointers, which is sound because the rows are
// filled from string literals and the file's own constants, both of which live as long as the
// program.
struct ArgumentRule {
    const char* word;
    int most;    // positional arguments read at most
    // Must stay below most to have an effect of its own, since larger counts are already refused.
    // Example: parametriccurve has most 5 and skipped 2, so one or three arguments pass and two do
    // not.
    int skipped; // a count below most that the word does not read whole (0: none)
    Common common;
    std::vector<const char*> options;
    // Extra advice for the too-many-arguments error; null means none, and TakesWholeLine then
    // passes an empty CEString.
    const wchar_t* hint;
};

const wchar_t* const kQuote = L"Quote text that contains spaces.";

// The table is built on the first call and never changes afterwards, so references and pointers
// into it stay valid until the program ends. Keeping it inside the function also avoids depending
// on the order in which globals of different files are initialised.
const std::vector<ArgumentRule>& Rules() {
    static const std::vector<ArgumentRule> rules{
        {"point", 1, 0, Common::drawn, {"sketch"}, L"Fix a point with coordinates, or start it at sketch=(x,y)."},
        {"pointonsegment", 2, 0, Common::drawn, {}, nullptr},
        {"polygon", kAny, 0, Common::drawn, {}, nullptr},
        {"cyclicpolygon", kAny, 0, Common::drawn, {}, nullptr},
        // Like polygon: four names make a quadrilateral.
        {"triangle", kAny, 0, Common::drawn, {}, nullptr},
        {"incircle", 6, 0, Common::drawn, {}, nullptr},
        {"excircle", 6, 0, Common::drawn, {}, nullptr},
        {"circumcircle", kAny, 0, Common::drawn, {}, nullptr},
        {"intersection", 3, 0, Common::drawn, {"other"}, nullptr},
        {"anglebisector", 4, 0, Common::drawn, {"external"}, nullptr},
        {"perpendicularbisector", 3, 0, Common::drawn, {}, nullptr},
        {"midpoint", 3, 0, Common::drawn, {}, nullptr},
        {"segment", 2, 0, Common::drawn, {}, nullptr},
        {"vector", 3, 0, Common::drawn, {}, nullptr},
        {"outside", 2, 0, Common::drawn, {}, nullptr},
        {"altitude", 4, 0, Common::drawn, {}, nullptr},
        {"median", 4, 0, Common::drawn, {}, nullptr},
        {"congruent", 4, 3, Common::drawn, {}, nullptr},
        {"parallel", 2, 0, Common::drawn, {}, nullptr},
        {"perpendicular", 2, 0, Common::drawn, {}, nullptr},
        {"sameside", 3, 0, Common::drawn, {}, nullptr},
        {"oppositeside", 3, 0, Common::drawn, {}, nullptr},
        {"inside", 2, 0, Common::drawn, {}, nullptr},
        {"project", 3, 0, Common::drawn, {}, nullptr},
        {"measure", 1, 0, Common::drawn, {}, kQuote},
        {"value", 4, 0, Common::drawn, {}, nullptr},
        {"reflection", 3, 0, Common::drawn, {}, nullptr},
        {"reflectiontransform", 2, 0, Common::drawn, {}, nullptr},
        {"dilationtransform", 3, 0, Common::drawn, {}, nullptr},
        {"rotationtransform", 3, 0, Common::drawn, {}, nullptr},
        {"translationtransform", 2, 0, Common::drawn, {}, nullptr},
        {"transformimage", 3, 0, Common::drawn, {}, nullptr},
        {"transformcurve", 3, 0, Common::drawn, {}, nullptr},
        {"circleinside", 2, 0, Common::drawn, {}, nullptr},
        {"circleoutside", 2, 0, Common::drawn, {}, nullptr},
        {"circleoverlaps", 2, 0, Common::drawn, {}, nullptr},
        {"insidetriangle", 4, 0, Common::drawn, {}, nullptr},
        {"between", 3, 0, Common::drawn, {}, nullptr},
        {"clockwise", 3, 0, Common::drawn, {}, nullptr},
        {"counterclockwise", 3, 0, Common::drawn, {}, nullptr},
        {"convex", kAny, 0, Common::drawn, {}, nullptr},
        {"concave", kAny, 0, Common::drawn, {}, nullptr},
        {"acute", 3, 0, Common::drawn, {}, nullptr},
        {"obtuse", 3, 0, Common::drawn, {}, nullptr},
        {"angle", 4, 0, Common::drawn, {"quadrant"}, nullptr},
        {"distance", 3, 0, Common::drawn, {}, nullptr},
        {"parametric", 4, 0, Common::drawn, {}, nullptr},
        {"radius", 2, 0, Common::drawn, {}, nullptr},
        {"coordinates", 3, 0, Common::drawn, {}, nullptr},
        {"coefficients", 4, 0, Common::drawn, {}, nullptr},
        {"slope", 2, 0, Common::drawn, {}, nullptr},
        {"direction", 2, 0, Common::drawn, {}, nullptr},
        {"equation", 2, 0, Common::drawn, {}, nullptr},
        {"incident", 2, 0, Common::drawn, {}, nullptr},
        {"tangent", 2, 0, Common::drawn, {}, nullptr},
        {"curvetangent", 3, 0, Common::drawn, {}, nullptr},
        {"circle", 3, 0, Common::drawn, {}, nullptr},
        {"locus", 5, 0, Common::drawn, {}, nullptr},
        {"envelope", 5, 0, Common::drawn, {"position"}, nullptr},
        {"function", 4, 0, Common::drawn, {}, nullptr},
        {"polarfunction", 4, 0, Common::drawn, {}, nullptr},
        // An x expression without its y expression would not be read.
        {"parametriccurve", 5, 2, Common::drawn, {}, nullptr},
        {"ellipse", 4, 0, Common::drawn, {}, nullptr},
        {"hyperbola", 4, 0, Common::drawn, {}, nullptr},
        {"parabola", 3, 0, Common::drawn, {}, nullptr},
        {"family", 5, 0, Common::drawn, {"count"}, nullptr},
        {"mass", 2, 0, Common::drawn, {}, nullptr},
        {"motor", 3, 0, Common::drawn, {}, nullptr},
        {"freeconstraint", 1, 0, Common::drawn, {}, nullptr},
        {"spring",
         2,
         0,
         Common::drawn,
         {"springconstant", "naturallength", "dampingcoefficient", "actuatorforce", "velocity", "acceleration"},
         nullptr},
        {"line", 1, 0, Common::drawn, {"sketch"}, L"Put points on a line with incident."},
        {"test", 1, 0, Common::none, {}, nullptr},
        {"end", 0, 0, Common::none, {}, nullptr},
        {"mechanicstest", 0, 0, Common::none, {}, nullptr},
        {"displayproperties", kAny, 0, Common::style, {}, nullptr},
        {"anglemode", 1, 0, Common::none, {}, nullptr},
        {"arbitrarypoints", 1, 0, Common::none, {}, nullptr},
        {"appstyle", 1, 0, Common::none, {}, nullptr},
        {"viewbox", 4, 0, Common::none, {}, nullptr},
        {"defaultproperties", kAny, 0, Common::style, {}, nullptr},
        {"animate", 3, 0, Common::none, {"style", "duration", "repeats"}, nullptr},
        {"simulate", kAny, 0, Common::none, {"style", "vertical", "speed", "duration", "repeats"}, nullptr},
        {"definefunction", 3, 0, Common::none, {}, nullptr},
        {"title", 1, 0, Common::none, {}, kQuote},
        {"caption", 1, 0, Common::none, {}, kQuote},
    };
    return rules;
}

// Linear search in which the first match wins, so a second row for the same word would have no
// effect. The result points into the static table and must not be deleted; null means the word has
// no row.
const ArgumentRule* RuleOf(const CEString& word) {
    for (const ArgumentRule& rule : Rules())
        if (word == CEString(rule.word)) return &rule;
    return nullptr;
}

// Lists the word's own options first, then "name", then the style keys. For "point" that gives
// sketch, name and the style keys; for "animate" only style, duration and repeats. The same list
// decides what is accepted and is handed to the error, so the two cannot disagree.
std::vector<CEString> OptionsOf(const ArgumentRule& rule) {
    std::vector<CEString> options;
    for (const char* option : rule.options) options.emplace_back(option);
    if (rule.common == Common::drawn) options.emplace_back(L"name");
    // Covers both style and drawn; "name" above is for drawn alone, so displayproperties takes
    // style keys but no name.
    if (rule.common != Common::none)
        for (const char* key : CFStyle::kKeys) options.emplace_back(key);
    return options;
}

} // namespace

bool CommandHandler::HasArgumentRule(const std::string& word) { return RuleOf(CEString(word)) != nullptr; }

// An empty result has two meanings: the word has no row, or its row takes no options, as with
// "test". HasArgumentRule tells them apart.
std::vector<CEString> CommandHandler::OptionsTaken(const std::string& word) {
    const ArgumentRule* rule = RuleOf(CEString(word));
    return rule ? OptionsOf(*rule) : std::vector<CEString>();
}

bool CommandHandler::TakesWholeLine(const ParsedCommand& command) {
    const ArgumentRule* rule = RuleOf(command.command);
    // A word without a row passes with no error added here.
    if (!rule) return true;
    const std::size_t n = command.args.size();
    // The comparison is made in size_t so that a huge count is not narrowed first. The test on
    // skipped being positive matters: without it, a row with 0 there would refuse a line with no
    // arguments.
    if (n > static_cast<std::size_t>(rule->most) ||
        (rule->skipped > 0 && n == static_cast<std::size_t>(rule->skipped))) {
        // For a skipped count the error names the next lower count. Example: "congruent" has most
        // 4 and skipped 3, so three arguments report 2 expected and 3 received, while five report
        // 4 expected and 5 received.
        const int expected = n > static_cast<std::size_t>(rule->most) ? rule->most : rule->skipped - 1;
        // The error takes a 32-bit count, so larger values are capped instead of wrapping to a
        // negative number.
        const std::int32_t received = n > static_cast<std::size_t>(kAny) ? std::numeric_limits<std::int32_t>::max()
                                                                         : static_cast<std::int32_t>(n);
        model->AddError(new TooManyArgsError(expected, received, rule->hint ? CEString(rule->hint) : CEString()));
        return false;
    }
    const std::vector<CEString> options = OptionsOf(*rule);
    // Stops at the first key that is not taken, so a line with two unknown options reports one of
    // them. Only keys are compared; the values are not looked at.
    for (const auto& [key, value] : command.options) {
        const CEString given(key);
        bool taken = false;
        for (const CEString& option : options) taken = taken || option == given;
        if (taken) continue;
        model->AddError(new UnknownOptionError(given, command.command, options));
        return false;
    }
    return true;
}
