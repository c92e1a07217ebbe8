// Stand-in: a handle at a world position that the list can move.
public class DraggableHandle {
    double x, y;
    public DraggableHandle(RealCanvas canvas, double x, double y) { this.x = x; this.y = y; }
    public double GetXValue() { return x; }
    public double GetYValue() { return y; }
}
