// Stand-in for the applet's drawing base: records every drawing call in
// world coordinates, one line each, for the test to compare.
import java.awt.*;
import java.util.*;

public class RealCanvas extends Canvas {
    private static final long serialVersionUID = 1L;
    public static final java.util.List<String> log = new ArrayList<>();
    public double xmin = -1, ymin = -1, xmax = 1, ymax = 1;

    // The power the recomputation calls in applets.
    public static double safePow(double base, double exponent) { return Math.pow(base, exponent); }

    static String n(double v) { return Double.toString(v); }

    public void SetSlackBounds(double x0, double y0, double x1, double y1, double slack) {
        double dx = (x1 - x0) * slack, dy = (y1 - y0) * slack;
        xmin = x0 - dx; ymin = y0 - dy; xmax = x1 + dx; ymax = y1 + dy;
        log.add("bounds " + n(x0) + " " + n(y0) + " " + n(x1) + " " + n(y1));
    }
    public void DrawCircle(Graphics g, double x, double y, double r, int filled, int thickness) {
        log.add("circle " + n(x) + " " + n(y) + " " + n(r) + " " + filled + " " + thickness);
    }
    public void DrawString(Graphics g, double x, double y, String text) {
        log.add("string " + n(x) + " " + n(y) + " " + text.replace('\n', ' '));
    }
    public void DrawLine(Graphics g, double x0, double y0, double x1, double y1, int thickness) {
        log.add("line " + n(x0) + " " + n(y0) + " " + n(x1) + " " + n(y1) + " " + thickness);
    }
    public void DrawInfiniteLine(Graphics g, double a, double b, double c) {
        log.add("iline " + n(a) + " " + n(b) + " " + n(c));
    }
    public void DrawPolygon(Graphics g, double[] xs, double[] ys, int count, int filled) {
        StringBuilder s = new StringBuilder("polygon " + count);
        for (int i = 0; i < count; ++i) s.append(" ").append(n(xs[i])).append(" ").append(n(ys[i]));
        log.add(s.toString());
    }
}
