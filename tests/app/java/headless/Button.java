// Headless stand-in for java.awt.Button.
public class Button extends java.awt.Canvas {
    private static final long serialVersionUID = 1L;
    String label;
    public Button(String label) { this.label = label; }
    public void setLabel(String label) { this.label = label; }
}
