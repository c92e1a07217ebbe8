#include <algorithm>
#include <clocale>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "LumbraVersion.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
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

// "  \"name\": " followed by the array text, in UTF-8.
std::string ArrayField(const wchar_t* name, const CEString& array) {
    std::string out("  \"");
    appendUTF8(out, CEString(name));
    out += "\": ";
    appendUTF8(out, array);
    return out;
}

// quoteField in UTF-8; the wide value is let go once it is written.
std::string QuotedField(const wchar_t* key, CEString&& value) {
    std::string out;
    out.reserve(value.size() + value.size() / 8 + 16);
    appendQuoteFieldUTF8(out, CEString(key), value);
    CEString().swap(value);
    return out;
}

} // namespace

void CommandHandler::StartClock(std::int32_t timeBudget) {
    model->StartRunClock(timeBudget);
    startDraws = SaveProgramRandomState();
}

CEString CommandHandler::WrapUp(std::uint32_t outputFlags, std::int32_t seed, std::int32_t timeBudget,
                                std::vector<std::string>& equationFormats, bool noOptimize, std::int32_t maxIterations,
                                bool noResolve) {
    std::ostringstream text;
    WrapUpTo(text, outputFlags, seed, timeBudget, equationFormats, noOptimize, maxIterations, noResolve);
    return CEString(text.str());
}

void CommandHandler::WrapUpTo(std::ostream& result, std::uint32_t outputFlags, std::int32_t seed,
                              std::int32_t timeBudget, std::vector<std::string>& equationFormats, bool noOptimize,
                              std::int32_t maxIterations, bool noResolve, std::function<void()> const& readAgain) {
    model->SetTimeBudget(timeBudget);
    // Numbers are written with a decimal point on every path, the bare drawing included.
    std::setlocale(LC_NUMERIC, "C");
    if (engine) engine->SetWritesPage((outputFlags & kApp) != 0);
    // Lengths that read each other back round a cycle that cannot close are left out before the
    // figure is laid out, as a second reading would leave them out.
    const std::vector<CFModel::ElementOfLine> cycles =
        noResolve ? std::vector<CFModel::ElementOfLine>() : model->CyclesWithoutFigure();
    model->LeaveOutReadings(cycles);
    CreateModel();
    if (noResolve) {
        FindFeasibleModel(false);
        writeUTF8(result, GenerateSVG());
        return;
    }
    auto layOut = [&]() {
        if (noOptimize) FindFeasibleModel(true);
        else FitModel(maxIterations);
        CompleteModel();
        PrepareForOutput();
    };
    layOut();
    // Lines that read each other back to no figure were left out only once the layout had run
    // beside them, which drew its places and spent its searches on them: the program is read
    // again from the same draws with those lines left out, so that the rest of the figure is
    // laid out as the program without them lays it out, and the lines are said.
    if (readAgain && !model->ReadingsLeftOut().empty() && !model->LayoutOutOfTime()) {
        std::vector<CFModel::ElementOfLine> left = model->ReadingsLeftOut();
        for (CFModel::ElementOfLine const& line : cycles)
            if (std::none_of(left.begin(), left.end(),
                             [&](CFModel::ElementOfLine const& l) { return l.line == line.line && l.nth == line.nth; }))
                left.push_back(line);
        const LayoutBudget clock = model->GetLayoutBudget();
        const std::int32_t timeLeft = model->GetTimeBudget();
        Clear();
        RestoreProgramRandomState(startDraws);
        model->TakeRunClock(clock);
        readAgain();
        model->LeaveOutReadings(left);
        model->SetTimeBudget(timeBudget);
        model->KeepTimeLeft(timeLeft);
        std::setlocale(LC_NUMERIC, "C");
        if (engine) engine->SetWritesPage((outputFlags & kApp) != 0);
        CreateModel();
        layOut();
    }

    if (outputFlags & kTestSvg) {
        const CEString drawing = GenerateSVG();
        model->ReportSpentBudget();
        const CEString errors = CollectErrorJson();
        if (errors != CEString(L"[]")) {
            const std::string text = toUTF8(errors) + "\n";
            std::fwrite(text.data(), 1, text.size(), stderr);
            std::fflush(stderr);
        }
        writeUTF8(result, drawing);
        return;
    }

    // "errors" is filled last, so that diagnostics raised while the outputs are made count.
    // The members are held in UTF-8, each as pieces that read it in turn: the equations of a
    // long closed form in every notation run to hundreds of megabytes, four times that as wide
    // text, and are never joined.
    std::vector<std::vector<std::string>> items;
    auto item = [&](std::string&& text) { items.emplace_back().push_back(std::move(text)); };
    item(QuotedField(L"version", CEString(LUMBRA_VERSION)));
    item(toUTF8(intField(CEString(L"seed"), seed)));
    item(std::string());
    const std::size_t errorsItem = items.size() - 1;
    if (outputFlags & kSmoketest) item(QuotedField(L"smoketest", DoSmoketest()));
    if ((outputFlags & kAllFormats) || !equationFormats.empty()) {
        std::vector<std::string> equations{"  \"equations\": "};
        // Written unchanged when it is JSON; anything else would break the whole result. Only a
        // character without a UTF-8 form keeps the array from being JSON, and the array is
        // then written as one string, each such character as U+FFFD.
        if (!GenerateEquations(equationFormats, (outputFlags & kAllFormats) != 0, equations)) {
            std::string array;
            for (std::size_t k = 1; k < equations.size(); ++k) array += equations[k];
            equations.resize(1);
            equations.front() += "\"";
            appendJsonEscapedBytes(equations.front(), array);
            equations.front() += "\"";
        }
        items.push_back(std::move(equations));
    }
    // Every writer sees the solved figure: the animated drawing leaves the model at its last
    // frame, so it is made after all the others, and the members keep their order.
    // The page names the variables it computes by the run's count of them, which the drawing of
    // a family advances: it is made before the drawings that draw members.
    CEString xml = (outputFlags & kXml) ? GenerateXML() : CEString();
    CEString lmb = (outputFlags & kLumbraExport) ? GenerateLumbraProgram() : CEString();
    CEString app = (outputFlags & kApp) ? GenerateApp() : CEString();
    CEString dxf = (outputFlags & kDxf) ? GenerateDXF() : CEString();
    CEString svg = (outputFlags & kSvg) ? GenerateSVG() : CEString();
    if (outputFlags & kXml) item(QuotedField(L"xml", std::move(xml)));
    if (outputFlags & kSvg) item(QuotedField(L"svg", std::move(svg)));
    if (outputFlags & kApp) item(QuotedField(L"app", std::move(app)));
    if (outputFlags & kDxf) item(QuotedField(L"dxf", std::move(dxf)));
    if (outputFlags & kLumbraExport) item(QuotedField(L"lmb", std::move(lmb)));
    model->ReportSpentBudget();
    items[errorsItem].front() = ArrayField(L"errors", CollectErrorJson());

    result << "{\n";
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (k > 0) result << ",\n";
        for (std::string& piece : items[k]) {
            result.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            std::string().swap(piece);
        }
    }
    result << "\n}";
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
