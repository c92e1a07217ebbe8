#pragma once

// Applet models of Lumbra programs for the Java and Mathematica targets:
// the program runs as `lumbra xml seed=1` runs it, then the app builder
// makes the model that the page would show.

#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#include "app/AppCreationVisitor.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "frontend/ConsoleQZ.h"
#include "frontend/MacroLibrary.h"
#include "mechanics/MechanicsEngine.h"

namespace app_test {

struct ProgramModel {
    std::unique_ptr<CommandHandler> handler = std::make_unique<CommandHandler>();
    std::unique_ptr<AppCreationVisitor> visitor;
    // The run's result, as `lumbra xml seed=1` writes it.
    std::string result;

    GeometryEngine* Engine() const { return handler->GetNameBasedInterface().GetGeometryEngine(); }
    GeometryAppletModel* Model() const { return visitor->Model(); }

    ~ProgramModel() { visitor.reset(); }
};

inline std::unique_ptr<ProgramModel> ModelOf(std::string const& program) {
    auto built = std::make_unique<ProgramModel>();
    RunSettings settings;
    std::ostringstream out, err;
    ReadArguments({"xml", "seed=1"}, settings, out, err);
    CommandParser parser;
    MacroLibrary macros;
    built->handler->registerCommands(parser);
    macros.setCommandNameChecker([&parser](std::string const& word) { return parser.isCommand(word); });
    macros.setMetaCommandChecker([&parser](std::string const& word) { return parser.isMetaCommand(word); });
    std::istringstream in(program);
    RunLines(settings, in, out, err, *built->handler, parser, macros);
    built->result = out.str();
    GeometryEngineNameBasedInterface& nbi = built->handler->GetNameBasedInterface();
    MechanicsEngine* mechanics = nbi.GetMechanicsEngine();
    bool const simulate = mechanics && mechanics->CountFreeAccelerations() > 0;
    built->visitor = std::make_unique<AppCreationVisitor>(nbi.GetGeometryEngine(), mechanics, nbi.PropertyCallback(),
                                                          built->handler->GetAppStyle(), simulate, -10.0, 10.0);
    built->visitor->CreateModel();
    return built;
}

// Point id -> (x, y) of the xml output.
inline std::map<std::string, std::pair<double, double>> XmlPoints(std::string const& result) {
    std::map<std::string, std::pair<double, double>> points;
    std::regex const point("<point id='([^']*)' name='[^']*' x='([^']*)' y='([^']*)'");
    for (std::sregex_iterator it(result.begin(), result.end(), point), end; it != end; ++it)
        points[(*it)[1]] = {std::stod((*it)[2]), std::stod((*it)[3])};
    return points;
}

} // namespace app_test
