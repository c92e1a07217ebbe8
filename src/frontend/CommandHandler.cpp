#include "frontend/CommandHandler.h"

#include <clocale>

#include "base/CFError.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/NameBasedInterfaceTester.h"
#include "frontend/CommandParser.h"
#include "frontend/LumbraProgramVisitor.h"
#include "model/CFModel.h"
#include "model/CFStyle.h"

namespace {

CEString CutAtNul(CEString text) {
    const std::size_t nul = text.find(L'\0');
    if (nul != CEString::npos) text.resize(nul);
    return text;
}

} // namespace

CommandHandler::CommandHandler() { CreateOwnedObjects(); }

CommandHandler::~CommandHandler() {
    DestroyOwnedObjects();
    if (testFile) std::fclose(testFile);
}

void CommandHandler::CreateOwnedObjects() {
    model = std::make_unique<CFModel>(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180);
    engine = std::make_unique<GeometryEngine>();
    nameBasedInterface = std::make_unique<GeometryEngineNameBasedInterface>(engine.get());
    // The model parses the expressions of the commands through the interface.
    model->SetNameBasedInterface(nameBasedInterface.get());
    InstallLumbraProgramWriter();
}

// The interface goes before its engine: its mechanics engine detaches itself from the
// geometry engine when destroyed, which must still exist then.
void CommandHandler::DestroyOwnedObjects() {
    model.reset();
    nameBasedInterface.reset();
    engine.reset();
}

void CommandHandler::Clear() {
    DestroyOwnedObjects();
    CreateOwnedObjects();
}

void CommandHandler::dispatch(std::int32_t line, const std::string& text, const ParsedCommand& command) {
    const CFStyle style(command.options);
    model->UpdateNewConstructions(line, CEString(text), style, GetName(command));
}

void CommandHandler::InvalidCommand(const ParsedCommand& command) {
    if (command.args.empty()) return;
    model->AddError(new UnknownCommandError(CEString(command.args.front())));
}

void CommandHandler::MechanicsTest() {
    NameBasedInterfaceTester tester;
    tester.TestMechanicsPendulum();
    // The scratch engine took the evaluator role and dropped it when it went away.
    engine->MakeActive();
}

CEString CommandHandler::GenerateXML() { return CutAtNul(model->CreateXML(*nameBasedInterface)); }

CEString CommandHandler::GenerateSVG() { return CutAtNul(model->CreateSVG(*nameBasedInterface)); }

CEString CommandHandler::GenerateApp() { return CutAtNul(model->CreateApp(*nameBasedInterface, appStyle)); }

CEString CommandHandler::DoSmoketest() const { return CEString(resolveStatus == 0 ? L"pass" : L"fail"); }

void CommandHandler::CreateModel() {
    model->CreateNameBasedModel(*nameBasedInterface);
    model->HoldLengthCycles(*nameBasedInterface);
}

void CommandHandler::FindFeasibleModel(bool resolve) {
    resolveStatus = resolve ? model->PlaceUnfitted(*nameBasedInterface)
                            : model->EstablishInitialFeasibility(*nameBasedInterface, resolve, false, nullptr);
    model->UpdateModel(*nameBasedInterface);
}

void CommandHandler::FitModel(std::int32_t iterationLimit) {
    model->m_max_iterations = iterationLimit;
    model->OptimizeClarity(*nameBasedInterface);
    // Once the budget is spent, the solve that completes the model is the one that counts.
    if (model->LayoutOutOfTime()) return;
    resolveStatus = engine->ResolveConstraints(false);
}

void CommandHandler::CompleteModel() {
    resolveStatus = engine->ResolveConstraints(false);
    if (resolveStatus != 0) model->RemoveRedundantConstraints(*nameBasedInterface);
    std::setlocale(LC_NUMERIC, "C");
}

void CommandHandler::PrepareForOutput() {
    // A figure that failed its solve has lost its redundant constraints since and is solved again.
    model->PrepareForOutput(*nameBasedInterface, resolveStatus == 0);
}

CEString CommandHandler::GenerateLumbraProgram() {
    lumbraProgramVisitor visitor;
    visitor.reserveModelNames(*model);
    visitor.createModel(nameBasedInterface->GetGeometryEngine(), nameBasedInterface->GetMechanicsEngine());
    visitor.addModelLines(*model, *nameBasedInterface, animationCommand);
    return visitor.generateProgramString();
}

CEString CommandHandler::GenerateDXF() { return model->CreateDXF(*nameBasedInterface); }

bool CommandHandler::GenerateEquations(const std::vector<std::string>& formats, bool allFormats,
                                       std::vector<std::string>& out) {
    return model->GetCodeOutputs(*nameBasedInterface, formats, allFormats, out);
}
