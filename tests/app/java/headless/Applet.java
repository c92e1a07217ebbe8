// Headless stand-in for java.applet.Applet, which refuses to exist without a
// screen: compiled beside the applets, it takes the place of the imported one.
public class Applet extends java.awt.Panel {
    private static final long serialVersionUID = 1L;
    public void init() {}
    public void start() {}
    public void stop() {}
}
