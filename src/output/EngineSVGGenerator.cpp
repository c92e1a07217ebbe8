/*
 * Writes the outer parts of the SVG page: number and text formats, the mapping from world units to
 * pixels, the title and caption bands, the document head and the closing assembly. The view fields
 * define one mapping in two forms: WorldToPixels computes it and FrameSVG writes it as transforms.
 * SetTitle and SetCaptionParagraphs wrap their text into lines from which the band heights follow,
 * so they run before Introduction, which puts the total height in the viewBox. EndMatter comes
 * last: it adds the collected definitions to the introduction, wraps the drawing in clip, zoom and
 * title shift, and appends the band text.
 */
#include "output/EngineSVGGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "algebra/SCPrimitiveReal.h"

namespace {

// Font sizes and margins are in pixels; the character width and line height are multiples of the
// font size. Text widths are estimated from the character count, so wrapping does not depend on
// installed fonts.
constexpr double kTitleFontSize = 24;
constexpr double kSmallestTitleFontSize = 14;
constexpr double kCaptionFontSize = 16;
constexpr double kSideMargin = 20;
constexpr double kCharacterWidth = 0.7;
// Applied to titles only, which are written bold and run wider than plain text.
constexpr double kTitleWidthFactor = 1.1;
constexpr double kLineHeight = 1.3;
constexpr double kBandMargin = 10;

// std::to_chars ignores the locale, so the decimal separator is a point. The digits are
// significant ones: with 10, one third gives 0.3333333333. NaN and infinity become "0" because an
// SVG attribute has no spelling for them.
CEString General(double value, int digits) {
    if (!std::isfinite(value)) return CEString(L"0");
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    if (result.ec != std::errc()) return CEString(L"0");
    return CEString(std::string(buffer, result.ptr));
}

// Blank and tab separate words; everything else, line feeds included, belongs to one.
std::vector<CEString> Words(const CEString& text) {
    std::vector<CEString> words;
    CEString word;
    for (wchar_t c : text) {
        // A NUL ends the text even if the string holds more characters.
        if (c == 0) break;
        if (c == L' ' || c == L'\t') {
            if (!word.empty()) words.push_back(std::move(word));
            // Brings the moved-from string back to a known empty state before the next word is
            // collected.
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// Runs of blanks and tabs in the source text come back as a single blank, and none is left at the
// ends.
CEString JoinWords(const std::vector<CEString>& words) {
    CEString out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) out.push_back(L' ');
        out += words[i];
    }
    return out;
}

// Greedy wrapping: a word joins the current line while the caller's test accepts the result. New
// lines are appended to those already present, so a caller that wants a fresh list clears it
// first.
template <class Fits>
void WrapWords(const std::vector<CEString>& words, Fits fits, std::vector<CEString>& lines) {
    CEString line;
    for (const CEString& w : words) {
        CEString candidate = line.empty() ? w : line + CEString(L" ") + w;
        if (fits(candidate)) {
            line = std::move(candidate);
        } else {
            if (!line.empty()) lines.push_back(line);
            // The word is not tested alone, so one that is too long gets a line of its own and
            // overflows instead of being split or lost.
            line = w;
        }
    }
    if (!line.empty()) lines.push_back(line);
}

void AppendLines(CEString& out, const std::vector<CEString>& lines, const wchar_t* cls, double size, double top,
                 bool bold, int frameWidth) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += L"<text class='";
        out += cls;
        out += L"' x='";
        out += EngineSVGGenerator::Number(frameWidth * 0.5);
        out += L"' y='";
        // Gives the middle of the line, matching dominant-baseline. With size 24 and top 0 the
        // first line is at 0.5 * 31.2 + 10 = 25.6 and the second at 56.8.
        out += EngineSVGGenerator::Number((static_cast<double>(i) + 0.5) * (kLineHeight * size) + (kBandMargin + top));
        out += L"' font-size='";
        out += EngineSVGGenerator::Number(size);
        if (bold) out += L"' font-weight='bold";
        out += L"' fill='black' text-anchor='middle' dominant-baseline='middle'>";
        out += EngineSVGGenerator::Escape(lines[i]);
        out += L"</text>\n";
    }
}

} // namespace

// ---- frame ----

void EngineSVGGenerator::WorldToPixels(double x, double y, double& px, double& py) const {
    // World y points up and pixel y down, hence the subtraction from the frame height. With the
    // default view k is 25, so (0, 0) maps to (250, 250) and (-10, 10) to (0, 0). FrameSVG writes
    // the same mapping as transforms; change both together.
    const double k = 1.0 / pixelSize;
    px = (x - viewLeft) * k;
    py = frameHeight - (y + viewTop + viewHeight) * k;
}

// Takes world coordinates but stores pixels, so bounds can be compared directly with the frame
// size. A non-finite point is dropped, as it would spoil the box.
void EngineSVGGenerator::IncludeInBounds(SvgBounds& b, double x, double y) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    double px = 0, py = 0;
    WorldToPixels(x, y, px, py);
    b.Include(px, py);
}

void EngineSVGGenerator::IncludeInBounds(SvgBounds& b, const s_point& p) const {
    if (!p.x.IsFinite() || !p.y.IsFinite()) return;
    IncludeInBounds(b, p.x.Value().Value(), p.y.Value().Value());
}

// The visible window in world units, widened by 8 percent on each side so that lines cut off at it
// end out of sight. The view's y range is negated: by default both axes run from -11.6 to 11.6.
void EngineSVGGenerator::OverdrawnWindow(double& xmin, double& ymin, double& xmax, double& ymax) const {
    xmin = viewLeft - 0.08 * viewWidth;
    xmax = viewLeft + 1.08 * viewWidth;
    ymin = -(viewTop + 1.08 * viewHeight);
    ymax = -(viewTop - 0.08 * viewHeight);
}

// Returns the pixel rectangle to show. It starts as the plain frame and only grows, so a small
// drawing is not magnified.
void EngineSVGGenerator::FitViewToDrawing(const SvgBounds& b, double& x0, double& y0, double& x1, double& y1) const {
    const double W = frameWidth, H = frameHeight;
    x0 = 0;
    y0 = 0;
    x1 = W;
    y1 = H;
    if (!fitView || !b.valid) return;
    const double padX = 0.08 * W, padY = 0.08 * H;
    // An edge moves out to 5 pixels beyond the drawing, but by no more than 8 percent of the
    // frame. With a width of 500, minX = -20 gives x0 = -25, while minX = -300 stops at -40.
    if (x0 > b.minX - 5) x0 = std::max(x0 - padX, b.minX - 5);
    if (b.maxX + 5 > x1) x1 = std::min(x1 + padX, b.maxX + 5);
    if (y0 > b.minY - 5) y0 = std::max(y0 - padY, b.minY - 5);
    if (b.maxY + 5 > y1) y1 = std::min(y1 + padY, b.maxY + 5);
    // The rectangle must keep the frame's proportions because EndMatter applies one scale to both
    // axes.
    const double a = W / H;
    const double r = (x1 - x0) / (y1 - y0);
    if (r > a) {
        const double newH = (x1 - x0) / a;
        const double c = (y0 + y1) / 2;
        // Grows the height around its centre, held within the padding. For x from -25 to 500 and y
        // from 0 to 500, newH is 525 and y runs from -12.5 to 512.5.
        y0 = std::min(H + padY - newH, std::max(-padY, c - newH / 2));
        y1 = y0 + newH;
    } else if (r < a) {
        const double newW = (y1 - y0) * a;
        const double c = (x0 + x1) / 2;
        x0 = std::min(W + padX - newW, std::max(x0 - padX, c - newW / 2));
        x1 = x0 + newW;
    }
}

// ---- text ----

CEString EngineSVGGenerator::Number(double value) { return General(value, 10); }

// Both tests are needed, since the exact value and its conversion to double are checked for
// finiteness separately.
CEString EngineSVGGenerator::Coordinate(const SCReal& value) {
    if (!value.IsFinite() || !std::isfinite(value.Value().Value())) return CEString(L"0");
    return value.AsString(15);
}

// Each character is replaced once, so text must arrive unescaped: "&lt;" passed in again would
// come out as "&amp;lt;".
CEString EngineSVGGenerator::Escape(const CEString& text) {
    CEString out;
    out.reserve(text.size() + 8);
    for (wchar_t c : text) {
        // The unsigned type turns a negative wchar_t into a huge code, which the range test below
        // then rejects.
        const auto code = static_cast<std::uint32_t>(c);
        switch (c) {
        case L'"': out += L"&quot;"; break;
        case L'&': out += L"&amp;"; break;
        case L'\'': out += L"&apos;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        default:
            // Characters XML does not allow become a blank.
            if ((code < 0x20 && c != L'\t' && c != L'\n' && c != L'\r') || (code >= 0xD800 && code <= 0xDFFF) ||
                code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF) {
                out.push_back(L' ');
            } else {
                out.push_back(c);
            }
        }
    }
    return out;
}

// ---- document frame ----

double EngineSVGGenerator::TitleBandHeight() const {
    // No lines means no band at all, margins included. Two title lines at size 24 take 2 * 24 *
    // 1.3 + 20 = 82.4 pixels.
    if (titleLines.empty()) return 0;
    return (static_cast<double>(titleLines.size()) * titleFontSize) * kLineHeight + 2 * kBandMargin;
}

double EngineSVGGenerator::CaptionBandHeight() const {
    if (captionLines.empty()) return 0;
    return (static_cast<double>(captionLines.size()) * kCaptionFontSize) * kLineHeight + 2 * kBandMargin;
}

// Replaces any earlier introduction, so whatever EndMatter added to it is gone after a second
// call.
void EngineSVGGenerator::Introduction() {
    const double total = frameHeight + TitleBandHeight() + CaptionBandHeight();
    CEString head(L"<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' viewBox='0 0 ");
    head += CEString::FromInt(frameWidth);
    head += L" ";
    // The bands add to the height only. One title line at size 24 and no caption give 500 + 51.2 =
    // 551.2.
    head += General(total, 6);
    head += L"'>\n";
    if (!titleLines.empty()) {
        head += L"<title>";
        head += Escape(JoinWords(titleLines));
        head += L"</title>\n";
    }
    if (!captionLines.empty()) {
        // The description is built from the paragraphs, not the wrapped lines, and joins them with
        // single blanks.
        std::vector<CEString> words;
        for (const CEString& paragraph : captionParagraphs) {
            for (CEString& w : Words(paragraph)) words.push_back(std::move(w));
        }
        head += L"<desc>";
        head += Escape(JoinWords(words));
        head += L"</desc>\n";
    }
    // Segment refers to the arrowhead marker by its id, so the ids here and the references must
    // stay in step. The fill context-stroke gives a marker the colour of the line that uses it.
    static const wchar_t* const kMarkers[] = {
        L"<defs>\n",
        L"<marker id = 'arrowhead'\n",
        L"markerWidth = '10'\n",
        L"markerHeight = '7'\n",
        L"refX = '10'\n",
        L"refY = '3.5'\n",
        L"orient = 'auto'\n",
        L"markerUnits = 'strokeWidth'>\n",
        L"<polygon points = '0 0, 10 3.5, 0 7' style = 'fill: context-stroke'/>\n",
        L"</marker>\n",
        L"<marker id = 'distance-arrowhead-end'\n",
        L"markerWidth = '5'\n",
        L"markerHeight = '5'\n",
        L"refX = '5'\n",
        L"refY = '2.5'\n",
        L"orient = 'auto'\n",
        L"markerUnits = 'strokeWidth'>\n",
        L"<polygon points = '0 0, 5 2.5, 0 5' style = 'fill: context-stroke'/>\n",
        L"</marker>\n",
        L"<marker id = 'distance-arrowhead-start'\n",
        L"markerWidth = '5'\n",
        L"markerHeight = '5'\n",
        L"refX = '0'\n",
        L"refY = '2.5'\n",
        L"orient = 'auto'\n",
        L"markerUnits = 'strokeWidth'>\n",
        L"<polygon points = '5 0, 0 2.5, 5 5' style = 'fill: context-stroke'/>\n",
        L"</marker>\n",
        L"</defs>\n",
    };
    for (const wchar_t* line : kMarkers) head += line;
    introduction = std::move(head);
}

// The outer group flips y and the inner one scales and shifts, so elements inside are written in
// world units. With the default view these are scale(25) and translate(10 10), the same mapping as
// WorldToPixels.
CEString EngineSVGGenerator::FrameSVG(const SvgFragment& f) const {
    CEString out;
    out += L"<g transform='translate(0 ";
    out += Number(frameHeight);
    out += L") scale(1,-1)'>\n<g transform='scale(";
    out += Number(1 / pixelSize);
    out += L") translate(";
    out += Number(-viewLeft);
    out += L" ";
    out += Number(viewTop + viewHeight);
    out += L")'>\n";
    for (int i = 0; i < 3; ++i) {
        if (f.layers[i].empty()) continue;
        out += L"<g>\n";
        out += f.layers[i];
        out += L"</g>\n";
    }
    out += L"</g>\n</g>\n";
    // Layer 3 stays outside both groups and is therefore in pixels with y down; inside the flip
    // its text would be mirrored.
    if (!f.layers[3].empty()) {
        out += L"<g>\n";
        out += f.layers[3];
        out += L"</g>\n";
    }
    return out;
}

// Replaces svg with the complete document and returns a copy of it. It extends the introduction,
// so it runs once after each Introduction, when the label definitions are complete.
CEString EngineSVGGenerator::EndMatter(CEString& svg, const SvgBounds& b) {
    if (!labelDefs.empty()) {
        introduction += L"<defs>\n";
        introduction += labelDefs;
        introduction += L"</defs>\n";
    }
    introduction += L"<defs>\n<clipPath id='view-clip'>\n<rect width='";
    introduction += Number(frameWidth);
    introduction += L"' height='";
    introduction += Number(frameHeight);
    introduction += L"'/>\n</clipPath>\n</defs>\n";
    // The clip sits outside the zoom group, so it cuts at the page frame and not at the scaled
    // drawing.
    CEString open(L"<g clip-path='url(#view-clip)'>\n");
    CEString close(L"</g>\n");
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    FitViewToDrawing(b, x0, y0, x1, y1);
    // An SVG transform list applies its last entry first: the shift brings x0, y0 to the origin,
    // then the scale fits the width. For x0 = -25 and x1 = 500 the scale is 500 / 525, about
    // 0.952.
    if (x0 < 0 || y0 < 0 || x1 > frameWidth || y1 > frameHeight) {
        const double s = frameWidth / (x1 - x0);
        open += L"<g transform='scale(";
        open += Number(s);
        open += L") translate(";
        open += Number(-x0);
        open += L" ";
        open += Number(-y0);
        open += L")'>\n";
        close.insert(0, L"</g>\n");
    }
    const double T = TitleBandHeight();
    // The title shift goes outermost, so the clip rectangle moves down together with the drawing.
    if (T > 0) {
        CEString band(L"<g transform='translate(0 ");
        band += Number(T);
        band += L")'>\n";
        band += open;
        open = std::move(band);
        close += L"</g>\n";
    }
    CEString whole;
    whole.reserve(introduction.size() + open.size() + svg.size() + close.size() + 256);
    whole += introduction;
    whole += open;
    whole += svg;
    whole += close;
    whole += TitleAndCaptionSVG();
    whole += L"</svg>";
    svg = std::move(whole);
    return svg;
}

// Only the label text decides what counts as a repeat; the line and command of the first report
// are kept.
void EngineSVGGenerator::ReportLabelParseFailure(const CEString& labelText, int line, const CEString& commandText) {
    for (const MathLabelParseFailure& f : labelParseFailures) {
        if (f.labelText == labelText) return;
    }
    labelParseFailures.push_back({labelText, line, commandText});
}

// ---- title and caption ----

void EngineSVGGenerator::SetTitle(const CEString& title) {
    titleLines.clear();
    titleFontSize = kTitleFontSize;
    const std::vector<CEString> words = Words(title);
    if (words.empty()) return;
    const double avail = frameWidth - kSideMargin;
    const double est =
        static_cast<double>(JoinWords(words).size()) * kCharacterWidth * kTitleFontSize * kTitleWidthFactor;
    // Shrinks the title to fit one line, down to the smallest size, after which it wraps. With 480
    // pixels available, 30 characters are estimated at 554.4 and get size 20.8; 60 characters
    // would need 10.4, so they stay at 14 and wrap at 44 per line.
    if (est > avail) titleFontSize = std::max(kTitleFontSize * avail / est, kSmallestTitleFontSize);
    const double size = titleFontSize;
    WrapWords(
        words,
        [&](const CEString& c) {
            return avail >= static_cast<double>(c.size()) * kCharacterWidth * size * kTitleWidthFactor;
        },
        titleLines);
}

void EngineSVGGenerator::SetCaptionParagraphs(const std::vector<CEString>& paragraphs) {
    captionParagraphs = paragraphs;
    captionLines.clear();
    const double avail = frameWidth - kSideMargin;
    for (const CEString& paragraph : paragraphs) {
        // One call per paragraph makes each start on a new line. At 11.2 pixels a character, 42
        // characters fit in 480 pixels.
        WrapWords(
            Words(paragraph),
            [&](const CEString& c) {
                return avail >= static_cast<double>(c.size()) * kCharacterWidth * kCaptionFontSize;
            },
            captionLines);
    }
}

// The caption's top includes the title band because this text is written outside the shifted
// group.
CEString EngineSVGGenerator::TitleAndCaptionSVG() const {
    CEString out;
    AppendLines(out, titleLines, L"lumbra-title", titleFontSize, 0, true, frameWidth);
    AppendLines(out, captionLines, L"lumbra-caption", kCaptionFontSize, frameHeight + TitleBandHeight(), false,
                frameWidth);
    return out;
}

// ---- segment neighbours ----

void EngineSVGGenerator::AddSegmentNeighbor(const CEString& point, const s_point& midpoint) {
    segmentNeighbors[point].push_back(midpoint);
}

// An unknown point gives an empty list and leaves the map unchanged, which operator[] would not.
std::vector<s_point> EngineSVGGenerator::GetNeighborMidpoints(const CEString& point) const {
    auto it = segmentNeighbors.find(point);
    if (it == segmentNeighbors.end()) return {};
    return it->second;
}

// ---- animation script ----

CEString EngineSVGGenerator::JSAnimationController(int frames, double duration) {
    // Turns a duration in seconds into whole milliseconds per frame: 30 frames in 2 seconds give
    // 66. No frames gives 0, which avoids the division by zero.
    const double ms = frames > 0 ? std::floor(duration / frames * 1000) : 0;
    CEString out(L"<script><![CDATA[\n");
    out += L"var __qz_frame = 0;\n";
    out += L"var __qz_total = ";
    out += CEString::FromInt(frames);
    out += L";\nvar __qz_timer = null;\nvar __qz_frameDur = ";
    out += SCReal(std::isfinite(ms) ? ms : 0).AsString(15);
    out += L";\n\n";
    // Expects groups with the ids frame0, frame1 and so on, and does nothing until resetAnimation
    // is called. That clears a running timer first, so two never advance the counter together. The
    // last frame stays visible at the end. CDATA lets the script hold a bare "<".
    out +=
        L"function __qz_showFrame(n) {\n"
        L"  for (var i = 0; i < __qz_total; i++) {\n"
        L"    var g = document.getElementById('frame' + i);\n"
        L"    if (g) g.style.display = (i === n ? 'inline' : 'none');\n"
        L"  }\n"
        L"}\n\n"
        L"function resetAnimation() {\n"
        L"  __qz_frame = 0;\n"
        L"  __qz_showFrame(0);\n"
        L"  if (__qz_timer) clearInterval(__qz_timer);\n"
        L"  __qz_timer = setInterval(function() {\n"
        L"    __qz_frame++;\n"
        L"    if (__qz_frame >= __qz_total) {\n"
        L"      clearInterval(__qz_timer);\n"
        L"    } else {\n"
        L"      __qz_showFrame(__qz_frame);\n"
        L"    }\n"
        L"  }, __qz_frameDur);\n"
        L"}\n"
        L"]]></script>\n";
    return out;
}
