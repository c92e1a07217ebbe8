#pragma once

#include <string>
#include <vector>

// Argument records of the cam profile macros, in call order.
struct RecipFlatArgs {
    double baseRadius = 0;
    double offset = 0;
    std::string text;
};

struct RecipRollerArgs {
    double baseRadius = 0;
    double rollerRadius = 0;
    double offset = 0;
    std::string text;
    std::string side;
};

struct OscFlatArgs {
    double armAngle = 0;
    double centreDistance = 0;
    double faceOffset = 0;
    std::string firstText;
    std::string secondText;
};

struct OscRollerArgs {
    double armAngle = 0;
    double centreDistance = 0;
    double armLength = 0;
    double rollerRadius = 0;
    std::string firstText;
    std::string secondText;
    std::string side;
};

// The macros built into the language: expression macros ("@phase(" and the
// displacement laws) rewritten inside a line, and the cam macros that replace
// a whole line. Static and stateless.
class MacroExpander {
public:
    MacroExpander() = delete;

    static const char* const MH_TEMPLATE;
    static const char* const CYC_TEMPLATE;
    static const char* const P345_TEMPLATE;
    static const char* const P4567_TEMPLATE;

    static std::string expandPhaseMacro(const std::string& text);
    static std::string expandDisplacementPrimitive(const std::string& text, const std::string& name,
                                                   const std::string& tmpl);
    static std::string expandDisplacementMacros(const std::string& text);

    static bool startsWith(const std::string& text, const std::string& prefix);
    static bool isMacro(const std::string& line);
    // Throws WideError for a line it cannot read.
    static std::vector<std::string> expandMacro(const std::string& line);

    static RecipFlatArgs parseRecipFlatArgs(const std::string& line);
    static RecipRollerArgs parseRecipRollerArgs(const std::string& line);
    static OscFlatArgs parseOscFlatArgs(const std::string& line);
    static OscRollerArgs parseOscRollerArgs(const std::string& line);

    static std::vector<std::string> expandRecipFlat(const RecipFlatArgs& args);
    static std::vector<std::string> expandRecipRoller(const RecipRollerArgs& args);
    static std::vector<std::string> expandOscFlat(const OscFlatArgs& args);
    static std::vector<std::string> expandOscRoller(const OscRollerArgs& args);
};
