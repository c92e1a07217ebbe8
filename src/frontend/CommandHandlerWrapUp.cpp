#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "LumbraVersion.h"
#include "base/Utility.h"
#include "frontend/CommandHandler.h"
#include "model/CFModel.h"

namespace {

constexpr std::uint32_t kXml = 1;
constexpr std::uint32_t kSvg = 2;
constexpr std::uint32_t kApp = 4;
constexpr std::uint32_t kSmoketest = 8;
constexpr std::uint32_t kTestSvg = 16;
constexpr std::uint32_t kAllFormats = 32;
constexpr std::uint32_t kDxf = 64;
constexpr std::uint32_t kLumbraExport = 128;

// "  \"name\": " followed by the array text.
CEString ArrayField(const wchar_t* name, const CEString& array) {
    CEString out(L"  \"");
    out += name;
    out += L"\": ";
    out += array;
    return out;
}

} // namespace

void CommandHandler::StartClock(std::int32_t timeBudget) { model->StartRunClock(timeBudget); }

CEString CommandHandler::WrapUp(std::uint32_t outputFlags, std::int32_t seed, std::int32_t timeBudget,
                                std::vector<std::string>& equationFormats, bool noOptimize, std::int32_t maxIterations,
                                bool noResolve) {
    model->SetTimeBudget(timeBudget);
    // Numbers are written with a decimal point on every path, the bare drawing included.
    std::setlocale(LC_NUMERIC, "C");
    CreateModel();
    if (noResolve) {
        FindFeasibleModel(false);
        return GenerateSVG();
    }
    if (noOptimize) FindFeasibleModel(true);
    else FitModel(maxIterations);
    CompleteModel();
    PrepareForOutput();

    if (outputFlags & kTestSvg) {
        const CEString drawing = GenerateSVG();
        model->ReportSpentBudget();
        const CEString errors = CollectErrorJson();
        if (errors != CEString(L"[]")) {
            const std::string text = toUTF8(errors) + "\n";
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fflush(stderr);
        }
        return drawing;
    }

    // "errors" is filled last, so that diagnostics raised while the outputs are made count.
    std::vector<CEString> items;
    items.push_back(quoteField(CEString(L"version"), CEString(LUMBRA_VERSION)));
    items.push_back(intField(CEString(L"seed"), seed));
    items.emplace_back();
    const std::size_t errorsItem = items.size() - 1;
    if (outputFlags & kSmoketest) items.push_back(quoteField(CEString(L"smoketest"), DoSmoketest()));
    if ((outputFlags & kAllFormats) || !equationFormats.empty()) {
        const CEString equations = GenerateEquations(equationFormats, (outputFlags & kAllFormats) != 0);
        // Written unchanged when it is JSON; anything else would break the whole result.
        items.push_back(isJsonValue(equations) ? ArrayField(L"equations", equations)
                                               : quoteField(CEString(L"equations"), equations));
    }
    // Every writer sees the solved figure: the animated drawing leaves the model at its last
    // frame, so it is made after all the others, and the members keep their order.
    // The page names the variables it computes by the run's count of them, which the drawing of
    // a family advances: it is made before the drawings that draw members.
    const CEString xml = (outputFlags & kXml) ? GenerateXML() : CEString();
    const CEString lmb = (outputFlags & kLumbraExport) ? GenerateLumbraProgram() : CEString();
    const CEString app = (outputFlags & kApp) ? GenerateApp() : CEString();
    const CEString dxf = (outputFlags & kDxf) ? GenerateDXF() : CEString();
    const CEString svg = (outputFlags & kSvg) ? GenerateSVG() : CEString();
    if (outputFlags & kXml) items.push_back(quoteField(CEString(L"xml"), xml));
    if (outputFlags & kSvg) items.push_back(quoteField(CEString(L"svg"), svg));
    if (outputFlags & kApp) items.push_back(quoteField(CEString(L"app"), app));
    if (outputFlags & kDxf) items.push_back(quoteField(CEString(L"dxf"), dxf));
    if (outputFlags & kLumbraExport) items.push_back(quoteField(CEString(L"lmb"), lmb));
    model->ReportSpentBudget();
    items[errorsItem] = ArrayField(L"errors", CollectErrorJson());

    std::size_t size = 4;
    for (const CEString& item : items) size += item.size() + 2;
    CEString out;
    out.reserve(size);
    out += L"{\n";
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) out += L",\n";
        out += items[k];
    }
    out += L"\n}";
    return out;
}

CEString CommandHandler::CollectErrorJson() const {
    const std::vector<const CFErrorWithContext*> errors = model->ReportedErrors();
    if (errors.empty()) return CEString(L"[]");
    CEString out(L"[\n");
    bool first = true;
    for (const CFErrorWithContext* entry : errors) {
        if (!first) out += L",\n";
        first = false;
        entry->AppendJSON(out);
    }
    out += L"\n]";
    return out;
}
