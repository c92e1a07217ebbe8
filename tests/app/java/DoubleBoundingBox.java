// Stand-in: the box the objects' bounds code widens.
public class DoubleBoundingBox {
    public double xmin = Double.POSITIVE_INFINITY, xmax = Double.NEGATIVE_INFINITY;
    public double ymin = Double.POSITIVE_INFINITY, ymax = Double.NEGATIVE_INFINITY;
    public DoubleBoundingBox() {}
    public void Extend(double x, double y) {
        xmin = Math.min(xmin, x); xmax = Math.max(xmax, x);
        ymin = Math.min(ymin, y); ymax = Math.max(ymax, y);
    }
}
