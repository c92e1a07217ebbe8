/*
 * Turns the transformation words into model calls, mostly by passing the arguments straight on.
 * Reflection is the exception: it works out from the current model whether its names are points or
 * lines, rejects bad mixes, and then builds the image from a transformation or a midpoint
 * constraint.
 */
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

namespace {

// A line, or failing that a segment.
bool IsLineLike(CFModel& model, const CEString& name) {
    // Filled by GeneratesSegment and dropped, as the answer alone matters here.
    CEString end1, end2;
    return model.GeneratesLine(name) || model.GeneratesSegment(name, end1, end2);
}

} // namespace

void CommandHandler::Reflection(const ParsedCommand& command) {
    if (!HasArguments(command, 3, 3)) return;
    const CEString object = Arg(command, 0);
    const CEString image = Arg(command, 1);
    const CEString mirror = Arg(command, 2);
    // All six answers are taken before AddLine or AddPoint runs, since !imagePoint further down
    // has to tell whether the image was a point before this command.
    const bool objectLine = IsLineLike(*model, object);
    const bool imageLine = IsLineLike(*model, image);
    const bool mirrorLine = IsLineLike(*model, mirror);
    const bool objectPoint = model->GeneratesPoint(object);
    const bool imagePoint = model->GeneratesPoint(image);
    const bool mirrorPoint = model->GeneratesPoint(mirror);

    // Every misuse is found before the model changes, so a throw leaves it as it was.
    auto fail = [](const CEString& message) { throw WideError(static_cast<const std::wstring&>(message)); };
    if (!mirrorPoint && !mirrorLine) fail(mirror + CEString(L" is not an existing point or line."));
    const CEString unusable(L" is not a point, line, or unused variable name.");
    // A name not yet in use passes here and takes its kind from its partner: with an existing line
    // as image, an unused object becomes a line too. If both are unused they become points.
    if (!objectPoint && !objectLine && model->HaveObject(object)) fail(object + unusable);
    if (!imagePoint && !imageLine && model->HaveObject(image)) fail(image + unusable);
    if ((objectLine || imageLine) && (objectPoint || imagePoint))
        fail(CEString(L"reflection cannot reflect a point into a line."));

    if (objectLine || imageLine) {
        model->AddLine(object);
        model->AddLine(image);
        if (mirrorLine) {
            const CEString t = model->uniqueName(CEString(L"reflection"));
            model->AddReflectionTransform(t, mirror);
            model->AddTransformImage(t, image, object);
        } else {
            // Dilation by -1 about a point is a half turn, which is reflection in that point:
            // about (1, 0), the point (3, 2) goes to (-1, -2).
            const CEString t = model->uniqueName(CEString(L"dilation"));
            model->AddDilationTransform(t, mirror, CEString(L"-1"));
            model->AddTransformImage(t, image, object);
        }
        return;
    }
    model->AddPoint(object);
    model->AddPoint(image);
    // For points no transformation is needed: the mirror point is simply the midpoint of object
    // and image. The last argument is true when the image was not a point beforehand.
    if (mirrorPoint) {
        model->AddMidpointConstraint(object, image, mirror, !imagePoint);
        return;
    }
    // The generated name keeps this transformation apart from those of other reflections in the
    // same program.
    const CEString t = model->uniqueName(CEString(L"reflection"));
    model->AddReflectionTransform(t, mirror);
    model->AddTransformImage(t, image, object, !imagePoint);
}
