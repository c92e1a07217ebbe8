// Stand-in: a number box.
import java.awt.*;

public class RealTextField extends Panel {
    private static final long serialVersionUID = 1L;
    double value;
    public RealTextField(double value) { this.value = value; }
    public double GetValue() { return value; }
}
