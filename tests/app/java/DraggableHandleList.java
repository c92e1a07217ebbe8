// Stand-in: a drag moves the first handle by the mouse offset, in world units.
import java.awt.*;
import java.util.*;

public class DraggableHandleList {
    final java.util.List<DraggableHandle> handles = new ArrayList<>();
    public DraggableHandleList() {}
    public void AddHandle(DraggableHandle h) { handles.add(h); }
    public boolean OnMouseDown(int x, int y) { return !handles.isEmpty(); }
    public boolean OnMouseUp(int x, int y) { return !handles.isEmpty(); }
    public boolean OnMouseDrag(int x, int y) {
        if (handles.isEmpty()) return false;
        handles.get(0).x += x;
        handles.get(0).y += y;
        return true;
    }
    public void Draw(Graphics g) {}
    public void OnMappingChanged() {}
}
