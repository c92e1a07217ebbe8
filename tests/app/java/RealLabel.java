// Stand-in: a value display.
import java.awt.*;

public class RealLabel extends Panel {
    private static final long serialVersionUID = 1L;
    double value;
    public RealLabel(double value) { this.value = value; }
    public void SetValue(double value) { this.value = value; }
}
