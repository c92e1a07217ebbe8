"""Finds a drawn pixel at every point marker of "svg" drawings.

Each line of standard input is a JSON object, either {"svg": path, "points": [[x, y], ...]}
with world coordinates, or {"answer": path} naming a saved lumbra answer whose "xml" member
gives the visible points and whose "svg" member is the drawing. Every drawing is rendered
with rsvg-convert; the world position of each point is taken through the drawing's own frame
groups to a pixel, and some pixel within two of it must differ from the background.
Prints one line per failure and exits 1 when there is any.
"""

import json
import re
import subprocess
import sys

from PIL import Image

NUMBER = r"(-?[0-9.eE+-]+)"


def frame_mapping(svg):
    """The function from world coordinates to document pixels."""
    # The y-flipping frame group; math label definitions may flip too, so match it whole.
    anchor = re.search(r"<g transform='translate\(0 [^)]*\) scale\(1,-1\)'>", svg).start()
    frame = re.search(r"<g transform='scale" r"\(" + NUMBER + r"\) translate\(" + NUMBER + " " + NUMBER + r"\)'>\n",
                      svg[anchor:])
    s, tx, ty = (float(v) for v in frame.groups())
    height = float(re.search(r"<g transform='translate\(0 " + NUMBER + r"\) scale\(1,-1\)'>", svg).group(1))
    head = svg[:anchor]
    fit = re.search(r"<g clip-path='url\(#view-clip\)'>\n<g transform='scale\(" + NUMBER + r"\) translate\(" +
                    NUMBER + " " + NUMBER + r"\)'>", head)
    band = re.search(r"^<g transform='translate\(0 " + NUMBER + r"\)'>\n<g clip-path", head, re.M)

    def to_pixels(x, y):
        u, v = s * (x + tx), height - s * (y + ty)
        if fit:
            k, a, b = (float(g) for g in fit.groups())
            u, v = k * (u + a), k * (v + b)
        if band:
            v += float(band.group(1))
        return u, v

    return to_pixels


def visible_points(xml):
    points = []
    for m in re.finditer(r"<point id='[^']*' name='[^']*' x='([^']*)' y='([^']*)'>(.*?)</point>", xml, re.S):
        if "false" in m.group(3):
            continue
        points.append((float(m.group(1)), float(m.group(2))))
    return points


def check(svg_path, svg, points, failures):
    png = svg_path + ".png"
    subprocess.run(["rsvg-convert", "-b", "white", "-o", png, svg_path], check=True)
    if not points:
        return
    image = Image.open(png).convert("RGB")
    to_pixels = frame_mapping(svg)
    for x, y in points:
        px, py = to_pixels(x, y)
        found = False
        for dx in range(-2, 3):
            for dy in range(-2, 3):
                i, j = int(round(px)) + dx, int(round(py)) + dy
                if 0 <= i < image.width and 0 <= j < image.height and image.getpixel((i, j)) != (255, 255, 255):
                    found = True
        if not found:
            failures.append("%s: nothing drawn at (%g, %g), pixel (%.1f, %.1f)" % (svg_path, x, y, px, py))


def main():
    failures = []
    for line in sys.stdin:
        if not line.strip():
            continue
        item = json.loads(line)
        if "answer" in item:
            with open(item["answer"], encoding="utf-8") as f:
                answer = json.load(f)
            svg_path = item["answer"] + ".svg"
            with open(svg_path, "w", encoding="utf-8") as f:
                f.write(answer["svg"])
            check(svg_path, answer["svg"], visible_points(answer.get("xml", "")), failures)
        else:
            with open(item["svg"], encoding="utf-8") as f:
                svg = f.read()
            check(item["svg"], svg, item["points"], failures)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
