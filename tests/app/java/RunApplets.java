// Runs each named applet without a screen (compiled with the headless
// stand-ins of the applet, button and label classes): init, one paint on an image,
// one animation step and one drag; prints the recorded drawing calls of
// the first paint, each line after the applet's name.
import java.awt.Graphics;
import java.awt.image.BufferedImage;
import java.lang.reflect.Field;
import java.lang.reflect.Method;

public class RunApplets {
    public static void main(String[] args) throws Exception {
        for (String name : args) {
            Applet applet = (Applet) Class.forName(name).getDeclaredConstructor().newInstance();
            applet.init();
            Field canvasField = applet.getClass().getDeclaredField("UICanvas");
            canvasField.setAccessible(true);
            RealCanvas canvas = (RealCanvas) canvasField.get(applet);
            BufferedImage image = new BufferedImage(400, 400, BufferedImage.TYPE_INT_RGB);
            Graphics g = image.createGraphics();
            RealCanvas.log.clear();
            canvas.paint(g);
            for (String line : RealCanvas.log) System.out.println(name + " " + line);
            Method step = applet.getClass().getDeclaredMethod("DoIncrement");
            step.setAccessible(true);
            step.invoke(applet);
            applet.mouseDrag(null, 0, 0);
            canvas.paint(g);
            for (String caption : Label.captions) System.out.println(name + " caption " + caption.replace("\n", "\\n"));
            Label.captions.clear();
            System.out.println(name + " done");
        }
    }
}
