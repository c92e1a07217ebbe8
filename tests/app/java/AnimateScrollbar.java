// Stand-in: a slider over a range with its play button.
import java.awt.*;

public class AnimateScrollbar extends Panel {
    private static final long serialVersionUID = 1L;
    double value;
    final Button button = new Button("Go");
    public AnimateScrollbar(int orientation, double minimum, double maximum, double value) { this.value = value; }
    public double GetValue() { return value; }
    public Button GetButton() { return button; }
}
