// An animated drawing played by a browser: headless chromium renders it at two
// moments and shows two different frames.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "../frontend/ProcessRunner.h"
#include "SvgReadback.h"

namespace {

TEST(SvgAnimationBrowser, TwoMomentsShowDifferentFrames) {
    const std::string chromium = Which("chromium");
    if (chromium.empty()) GTEST_SKIP() << "chromium not installed";
    const ProcessResult r = RunProcess(LUMBRA_BIN, {"noresolve", "seed=1"},
                                       "point P\ncoordinates P t 1\nanimate t 0 2 duration=3 style=toandfro\n");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::string& svg = r.out;
    // Thirty frames played forth and back: every list holds 2 * 30 - 2 values.
    EXPECT_EQ(Count(svg, "<animate attributeName=\"display\" dur=\"3.000000s\""), 30);
    const std::regex values("values=\"([^\"]*)\"");
    int lists = 0;
    for (std::sregex_iterator it(svg.begin(), svg.end(), values), end; it != end; ++it, ++lists)
        EXPECT_EQ(Count((*it)[1], ";") + 1, 58) << (*it)[1];
    EXPECT_EQ(lists, 30);

    // Each moment is set through the drawing's own clock, paused there: a virtual time budget
    // left the moment to how soon the browser started the timeline, and on a loaded machine the
    // two shots once came out alike. Both moments lie inside a frame, away from its ends.
    const std::size_t end = svg.rfind("</svg>");
    ASSERT_NE(end, std::string::npos);
    std::string shots[2];
    int i = 0;
    for (const char* moment : {"0.25", "1.45"}) {
        const std::string path = std::string(LUMBRA_TEST_TMPDIR) + "/animation_at_" + moment + ".svg";
        std::ofstream(path, std::ios::binary)
            << svg.substr(0, end)
            << "<script>document.documentElement.pauseAnimations();document.documentElement.setCurrentTime(" << moment
            << ");</script>" << svg.substr(end);
        shots[i] = path + ".png";
        const ProcessResult c = RunProcess(chromium,
                                           {"--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                                            "--window-size=500,500", "--screenshot=" + shots[i], "file://" + path},
                                           "");
        ASSERT_EQ(c.exitStatus, 0) << c.err;
        ++i;
    }
    const std::string python = "/usr/bin/python3";
    if (RunProcess(python, {"-c", "import PIL"}, "").exitStatus != 0) GTEST_SKIP() << "no python3 with PIL";
    // Both moments draw something, and not the same thing.
    const ProcessResult p = RunProcess(python,
                                       {"-c",
                                        "import sys\nfrom PIL import Image\n"
                                        "a, b = (Image.open(f).convert('RGB') for f in sys.argv[1:])\n"
                                        "ink = lambda im: sum(1 for px in im.getdata() if px != (255, 255, 255))\n"
                                        "diff = sum(1 for x, y in zip(a.getdata(), b.getdata()) if x != y)\n"
                                        "print('ink', ink(a), ink(b), 'differing', diff)\n"
                                        "sys.exit(0 if ink(a) and ink(b) and diff else 1)\n",
                                        shots[0], shots[1]},
                                       "");
    EXPECT_EQ(p.exitStatus, 0) << p.out << p.err;
}

} // namespace
