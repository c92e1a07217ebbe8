// The whole program with every output and every equation format: standard
// input text in, one JSON object or the report of a fatal error out. Beyond
// the JSON, each output is read as its reader would: every number finite, the
// documents well-formed XML whose objects and references are unambiguous, the
// drawing a sound DXF, and the listing a program that runs again. Each output
// asked alone is the output asked beside all the others, and a listing of a
// run without a diagnostic re-runs without one to the same points. Self-test
// blocks ("test", "end") write files into the working directory: run the
// harness in a directory of its own.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DxfCheck.h"
#include "JsonCheck.h"
#include "XmlCheck.h"
#include "frontend/ConsoleQZ.h"

namespace {

[[noreturn]] void Finding(char const* what, std::string const& detail) {
    std::fprintf(stderr, "fuzz_program: %s: %.400s\n", what, detail.c_str());
    std::abort();
}

// A small budget: the harness runs thousands of programs a minute. The
// listing runs again with the default output only.
std::vector<std::string> const kOptions = {"seed=1", "all", "allformats", "timeout=2", "maxiterations=10"};
std::vector<std::string> const kListingOptions = {"seed=1", "timeout=2", "maxiterations=10"};
// The outputs compared alone and beside the others, by option and member.
std::vector<std::pair<std::string, std::string>> const kOutputs = {
    {"dxf", "dxf"}, {"xml", "xml"}, {"svg", "svg"}, {"app", "app"}, {"lumbra_export_test", "lmb"}};
// The round trip of the listing: a layout search with a small budget stops where its budget
// ends, so both runs place their figures without one.
std::vector<std::string> const kRoundTripOptions = {"seed=1",    "nooptimize",      "xml", "lumbra_export_test",
                                                    "timeout=2", "maxiterations=10"};

// The string members of one run's answer, and "errors" as "[]" when the run said nothing;
// empty when it is no sound JSON object. cut says whether the run ran out of its budget, whose
// cut falls where the clock says.
std::map<std::string, std::string> Answer(std::vector<std::string> const& options, std::string const& program,
                                          bool& cut) {
    std::istringstream in(program);
    std::ostringstream out, err;
    cut = true;
    if (RunLumbra(options, in, out, err) != 0) return {};
    const std::string result = out.str();
    if (result.empty() || result.back() != '\n') return {};
    fuzzjson::Checker json(std::string_view(result).substr(0, result.size() - 1));
    if (!json.WholeValue()) return {};
    cut = result.find("\"budget_error\"") != std::string::npos;
    std::map<std::string, std::string> members = json.Members();
    if (result.find("\n  \"errors\": []") != std::string::npos) members["errors"] = "[]";
    return members;
}

// The visible points of a model document by id: x and y.
std::map<std::string, std::pair<double, double>> VisiblePoints(std::string const& text) {
    fuzzxml::Checker xml(text);
    std::map<std::string, std::pair<double, double>> points;
    if (!xml.WellFormed()) return points;
    std::vector<fuzzxml::Element> const& elements = xml.Elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].name != "visible_properties") continue;
        std::string const* visible = elements[i].Attribute("visible");
        if (!visible || *visible != "1" || elements[i].parent < 0) continue;
        fuzzxml::Element const& point = elements[std::size_t(elements[i].parent)];
        std::string const *id = point.Attribute("id"), *x = point.Attribute("x"), *y = point.Attribute("y");
        if (point.name == "point" && id && x && y)
            points[*id] = {std::strtod(x->c_str(), nullptr), std::strtod(y->c_str(), nullptr)};
    }
    return points;
}

// Each output asked alone is the output the run asked for every output gave.
void CheckOutputsAlone(std::map<std::string, std::string> const& every, std::string const& program) {
    for (auto const& [option, member] : kOutputs) {
        const auto given = every.find(member);
        if (given == every.end()) continue;
        bool cut = false;
        const auto alone = Answer({"seed=1", "timeout=2", "maxiterations=10", option}, program, cut);
        if (cut) continue;
        const auto found = alone.find(member);
        if (found == alone.end() || found->second != given->second)
            Finding(member.c_str(), "differs asked alone and beside the others");
    }
}

// A run without a diagnostic lists a program that re-runs without one to the same points, to
// 1e-9 of the figure's size.
void CheckRoundTrip(std::string const& program) {
    bool cut = false;
    const auto first = Answer(kRoundTripOptions, program, cut);
    const auto errors = first.find("errors");
    if (cut || errors == first.end() || errors->second != "[]") return;
    const auto listing = first.find("lmb");
    if (listing == first.end()) return;
    const auto second = Answer(kRoundTripOptions, listing->second, cut);
    if (cut) return;
    const auto said = second.find("errors");
    if (said == second.end()) Finding("lmb", "the listing's run gives a diagnostic: " + listing->second);
    const auto before = VisiblePoints(first.at("xml"));
    const auto after = VisiblePoints(second.count("xml") ? second.at("xml") : std::string());
    double size = 1;
    for (auto const& [id, p] : before) size = std::max({size, std::fabs(p.first), std::fabs(p.second)});
    for (auto const& [id, p] : before) {
        const auto moved = after.find(id);
        if (moved == after.end()) Finding("lmb", "the listing's run has no visible point " + id);
        if (!(std::fabs(moved->second.first - p.first) <= 1e-9 * size) ||
            !(std::fabs(moved->second.second - p.second) <= 1e-9 * size))
            Finding("lmb", "the listing's run moves " + id);
    }
}

fuzzxml::Checker ReadXml(char const* member, std::string const& text) {
    fuzzxml::Checker xml(text);
    if (!xml.WellFormed()) Finding(member, "not well-formed XML");
    return xml;
}

// Each object of a document is written once; the constraint elements all
// carry the id "foo" and objects name their parents by id, so only the
// document's own children with another id are counted.
void CheckModelDocument(std::string const& text) {
    fuzzxml::Checker xml = ReadXml("xml", text);
    std::vector<fuzzxml::Element> const& elements = xml.Elements();
    std::map<int, std::set<std::string>> ids_of_document;
    for (fuzzxml::Element const& e : elements) {
        if (e.parent < 0 || elements[std::size_t(e.parent)].name != "document") continue;
        std::string const* id = e.Attribute("id");
        if (!id || *id == "foo") continue;
        if (!ids_of_document[e.parent].insert(*id).second) Finding("xml", "two objects of id '" + *id + "'");
    }
}

// Frames and family members repeat the ids of what they draw, and marks carry
// the id of their kind; what the drawing refers to (url(#id), href="#id") must
// name exactly one element, and the definitions are distinct.
void CheckDrawing(std::string const& text) {
    fuzzxml::Checker xml = ReadXml("svg", text);
    std::vector<fuzzxml::Element> const& elements = xml.Elements();
    std::map<std::string, int> count;
    std::set<std::string> defined;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        std::string const* id = elements[i].Attribute("id");
        if (!id) continue;
        ++count[*id];
        bool in_defs = false;
        for (int p = elements[i].parent; p >= 0 && !in_defs; p = elements[std::size_t(p)].parent)
            in_defs = elements[std::size_t(p)].name == "defs";
        if (in_defs && !defined.insert(*id).second) Finding("svg", "two definitions of id '" + *id + "'");
    }
    for (fuzzxml::Element const& e : elements) {
        for (auto const& [key, value] : e.attributes) {
            std::vector<std::string> targets;
            if ((key == "href" || key == "xlink:href") && !value.empty() && value[0] == '#')
                targets.push_back(value.substr(1));
            for (std::size_t at = value.find("url(#"); at != std::string::npos; at = value.find("url(#", at + 1)) {
                const std::size_t end = value.find(')', at);
                if (end == std::string::npos) Finding("svg", "unclosed url( in " + value);
                targets.push_back(value.substr(at + 5, end - at - 5));
            }
            for (std::string const& target : targets)
                if (count[target] != 1) Finding("svg", "reference to '" + target + "' does not name one element");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    const int status = RunLumbra(kOptions, in, out, err);
    const std::string result = out.str();
    if (status != 0) {
        // A fatal error writes nothing on standard output and reports the line
        // (after the warnings about options, if any).
        const std::string report = err.str();
        const std::size_t at = report.find("Error:\n(Line ");
        if (status != 1 || !result.empty() || at == std::string::npos || (at > 0 && report[at - 1] != '\n'))
            Finding("fatal report", "status " + std::to_string(status) + ", " + report);
        return 0;
    }
    // One JSON object and a newline, every number finite.
    if (result.empty() || result.back() != '\n' || result.front() != '{') Finding("json", result);
    fuzzjson::Checker json(std::string_view(result).substr(0, result.size() - 1));
    if (!json.WholeValue()) Finding("json", "not one JSON value with finite numbers");
    std::map<std::string, std::string> const& members = json.Members();
    if (auto it = members.find("xml"); it != members.end()) CheckModelDocument(it->second);
    if (auto it = members.find("svg"); it != members.end()) CheckDrawing(it->second);
    if (auto it = members.find("dxf"); it != members.end()) {
        const std::string problem = fuzzdxf::Problem(it->second);
        if (!problem.empty()) Finding("dxf", problem);
    }
    if (auto it = members.find("lmb"); it != members.end()) {
        // The listing is a program; it runs again without a fatal error.
        std::istringstream listing(it->second);
        std::ostringstream again, again_err;
        if (RunLumbra(kListingOptions, listing, again, again_err) != 0)
            Finding("lmb", "the listing does not run again: " + again_err.str());
    }
    // Outputs that depend on their neighbours, and listings that re-run to another figure.
    if (result.find("\"budget_error\"") == std::string::npos) CheckOutputsAlone(members, in.str());
    CheckRoundTrip(in.str());
    return 0;
}
