// Stand-in: a box holding a function's current value.
public class FunctionTextField extends RealTextField {
    private static final long serialVersionUID = 1L;
    public FunctionTextField(double value) { super(value); }
}
