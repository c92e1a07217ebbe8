#include "base/WideError.h"
#include "frontend/CommandHandler.h"
#include "frontend/CommandParser.h"
#include "model/CFModel.h"

// The transformation words, the images under them, and the "reflection" shortcut.

void CommandHandler::ReflectionTransform(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    model->AddReflectionTransform(Arg(command, 0), Arg(command, 1));
}

void CommandHandler::RotationTransform(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    model->AddRotationTransform(Arg(command, 0), Arg(command, 1), Arg(command, 2));
}

void CommandHandler::DilationTransform(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    model->AddDilationTransform(Arg(command, 0), Arg(command, 1), Arg(command, 2));
}

void CommandHandler::TranslationTransform(const ParsedCommand& command) {
    if (!HasArguments(command, 2, 2)) return;
    model->AddTranslationTransform(Arg(command, 0), Arg(command, 1));
}

void CommandHandler::TransformImage(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    // The image comes first on the line; the model takes the transformation first.
    model->AddTransformImage(Arg(command, 1), Arg(command, 0), Arg(command, 2));
}
