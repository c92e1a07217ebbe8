// Headless stand-in for java.awt.Label: keeps the caption for the test to read.
public class Label extends java.awt.Canvas {
    private static final long serialVersionUID = 1L;
    public static final java.util.List<String> captions = new java.util.ArrayList<>();
    public Label(String text) { captions.add(text); }
}
