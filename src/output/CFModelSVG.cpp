// The "svg" drawing of the model: the frame fitted to the drawing extent, one
// drawing or the SMIL frames of an animation, the title and caption bands.

#include <cmath>
#include <cstdio>
#include <map>

#include "base/CFError.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFModel.h"
#include "output/EngineSVGGenerator.h"

namespace {

// The model's style number is compared directly with these values. A number outside the list plays
// like Cycling, because FrameValues tests only for the other two.
enum AnimationStyle : int { ToAndFro = 0, Cycling = 1, SingleShot = 2 };

// The display values of frame i among n: "inline" for i, "none" for the others.
CEString FrameValues(int i, int n, int style) {
    auto value = [i](int j) { return CEString(j == i ? L"inline" : L"none"); };
    CEString out;
    // A single run has no separator after the last value, so the list ends on frame n - 1, which
    // the frozen animation then keeps on view. With n = 3, frame 1 gets "none;inline;none".
    if (style == SingleShot) {
        for (int j = 0; j < n; ++j) {
            if (j > 0) out += L";";
            out += value(j);
        }
        return out;
    }
    for (int j = 0; j < n; ++j) {
        out += value(j);
        out += L";";
    }
    // The way back leaves out both end frames, so neither shows twice in a row when the cycle
    // repeats: four frames play as 0, 1, 2, 3, 2, 1. Below three frames this loop adds nothing.
    if (style == ToAndFro) {
        for (int j = n - 2; j >= 1; --j) {
            out += value(j);
            if (j > 1) out += L";";
        }
    }
    return out;
}

} // namespace

CEString CFModel::CreateSVG(GeometryEngineNameBasedInterface& nbi) {
    // Must come before the drawing calls, so that each element already carries its class when its
    // SVG is requested.
    SetLinesParallelClasses();
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    // The window is worked out once and shared by all frames, so an animation asks for bounds of
    // its own instead of those of the current position.
    if (!m_animation.variable.empty()) {
        GetAnimationBounds(nbi, xmin, ymin, xmax, ymax);
    } else {
        GetBounds(nbi, xmin, ymin, xmax, ymax);
    }
    const double w = xmax - xmin, h = ymax - ymin;
    double extent = 0, left = 0, top = 0;
    // Makes the window square around the drawing, with a margin of 5 percent of the longer side
    // all round. SVG's y axis points down, so the top edge comes from -ymax. Bounds of 0 to 10 by
    // 0 to 4 give extent 10, left -0.5, top -4 - 3 - 0.5 = -7.5 and size 11, which leaves the
    // shorter side centred.
    if (w > h) {
        extent = w;
        left = xmin - 0.05 * extent;
        top = -ymax - 0.5 * (w - h) - 0.05 * extent;
    } else {
        extent = h;
        left = xmin - 0.5 * (h - w) - 0.05 * extent;
        top = -ymax - 0.05 * extent;
    }
    double size = 1.1 * extent;
    EngineSVGGenerator generator;
    // A degenerate or non-finite extent gets the window from -10 to 10.
    if (!std::isfinite(size) || !std::isfinite(left) || !std::isfinite(top) || std::fabs(size) < 1e-8) {
        size = 20;
        left = -10;
        top = -10;
        generator.pixelSize = 0.04;
    } else {
        // Model units per pixel of the 500 pixel frame: a window of 11 units gives 0.022.
        generator.pixelSize = size / 500;
    }
    generator.frameWidth = 500;
    generator.frameHeight = 500;
    generator.viewLeft = left;
    generator.viewTop = top;
    generator.viewWidth = size;
    generator.viewHeight = size;
    generator.symbolSize = 60;
    generator.degreeMode = m_degrees;
    generator.fitView = !m_view_box_set;
    generator.SetTitle(m_title);
    generator.SetCaptionParagraphs(m_caption);

    CEString result;
    SvgBounds bounds;
    generator.Introduction();
    if (!m_animation.variable.empty()) {
        result = CreateAnimatedSVG(nbi, generator, bounds);
    } else {
        SvgFragment fragment = SVGSingleFrame(nbi, generator);
        bounds = fragment.bounds;
        result = generator.FrameSVG(fragment);
    }
    // Takes the finished body and the bounds merged from everything drawn, so it has to follow the
    // frames.
    generator.EndMatter(result, bounds);
    CollectLabelParseErrors(generator);
    return result;
}

// Works in two passes: the neighbor map is filled by all visible elements before the first one is
// drawn, so the drawing does not depend on which neighbor comes earlier in the list. The map is
// cleared first because one generator serves all frames of an animation and would otherwise keep
// entries from the previous frame.
SvgFragment CFModel::SVGSingleFrame(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator) {
    generator.segmentNeighbors.clear();
    for (CFConstruction* element : m_constructions) {
        if (element->Style().visible) element->AddToNeighborMap(nbi, generator);
    }
    SvgFragment all;
    for (CFConstruction* element : m_constructions) {
        if (element->IsDisabled()) continue;
        all += element->SVG(nbi, generator, *this);
    }
    return all;
}

// Writes every frame as a group of its own, all stacked in one document, and lets an animate
// element in each group switch its display. The groups share duration and repeat count, and their
// value lists have equal length, so exactly one is inline at a time. The caller's bounds grow to
// cover all frames; with no frames the result is empty.
CEString CFModel::CreateAnimatedSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                    SvgBounds& bounds) {
    CEString result;
    const Animation& animation = m_animation;
    const int n = animation.frameCount;
    if (n < 1) return result;
    // Divides by n, not n - 1, so the end value itself is not drawn: 0 to 10 in five frames gives
    // 0, 2, 4, 6, 8.
    const double step = n == 1 ? 0.0 : (animation.end - animation.start) / n;
    char duration[64];
    std::snprintf(duration, sizeof duration, "%f", std::isfinite(animation.duration) ? animation.duration : 0.0);
    const CEString durationText(duration);
    for (int i = 0; i < n; ++i) {
        // A simulation replays the frames recorded when the view was fitted to its motion.
        if (animation.simulation) ShowSimulationFrame(nbi, i);
        else nbi.SetVariableValue(animation.variable, animation.start + i * step);
        // Constraints are solved again for the new position before anything is drawn from it.
        nbi.NumericalResolveConstraints();
        SvgFragment fragment = SVGSingleFrame(nbi, generator);
        bounds += fragment.bounds;
        result += L"<g id=\"frame";
        result += CEString::FromInt(i);
        result += L"\">\n";
        result += generator.FrameSVG(fragment);
        result += L"\n  <animate attributeName=\"display\" dur=\"";
        result += durationText;
        result += L"s\" repeatCount=\"";
        if (animation.style == SingleShot) {
            result += L"1\" ";
        } else if (animation.repeats == 0) {
            result += L"indefinite\" ";
        } else {
            result += CEString::FromInt(animation.repeats);
            result += L"\" ";
        }
        result += L"values=\"";
        result += FrameValues(i, n, animation.style);
        result += L"\" ";
        // A run that ends keeps its last display value; an endless one has no final state to hold.
        result += (animation.style == SingleShot || animation.repeats > 0) ? L"fill=\"freeze\" " : L"fill=\"remove\" ";
        result += L"/>\n</g>\n";
    }
    return result;
}

// Numbers the groups of mutually parallel lines from 1. Each round seeds a class with the first
// pair not yet known and spreads it until nothing changes. For AB-CD, EF-GH and CD-EF, the seed
// gives AB and CD class 1, the third pair passes it to EF, and the next sweep reaches GH, so all
// four share one class.
void CFModel::SetLinesParallelClasses() {
    std::map<CEString, std::int32_t> classes;
    std::int32_t k = 1;
    for (;;) {
        bool seeded = false;
        for (CFConstruction* element : m_constructions) {
            CEString a, b;
            if (!element->DefinesParallel(a, b)) continue;
            if (classes.count(a) || classes.count(b)) continue;
            classes[a] = k;
            classes[b] = k;
            seeded = true;
            break;
        }
        if (!seeded) break;
        // Sweeps repeat because a later pair can connect an earlier one. Once they settle, each
        // pair has both names classed or neither, so a new seed can never run into an existing
        // class.
        bool changed = true;
        while (changed) {
            changed = false;
            for (CFConstruction* element : m_constructions) {
                CEString a, b;
                if (!element->DefinesParallel(a, b)) continue;
                const bool hasA = classes.count(a) > 0, hasB = classes.count(b) > 0;
                if (hasA && !hasB) {
                    classes[b] = classes[a];
                    changed = true;
                } else if (hasB && !hasA) {
                    classes[a] = classes[b];
                    changed = true;
                }
            }
        }
        ++k;
    }
    // Elements that define no parallel pair are left untouched.
    for (CFConstruction* element : m_constructions) {
        CEString a, b;
        if (element->DefinesParallel(a, b)) element->SetParallelClass(classes[a]);
    }
}

// Appends to the model's errors, keeping those already there. Each failure is wrapped with the
// line and command text it came from.
void CFModel::CollectLabelParseErrors(const EngineSVGGenerator& generator) {
    for (const MathLabelParseFailure& failure : generator.labelParseFailures) {
        m_errors.push_back(std::make_unique<CFErrorWithContext>(std::make_unique<ParseError>(0, failure.labelText),
                                                                failure.line, failure.commandText));
    }
}
