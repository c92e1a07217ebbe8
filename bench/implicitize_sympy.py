# sympy timings of the curves of bench/implicitize.cpp, in w = tan(t/2), for comparison.
import time
from sympy import symbols, resultant, together, numer, expand
X, Y, w = symbols('X Y w')
c = (1 - w**2) / (1 + w**2)
s = 2 * w / (1 + w**2)
curves = {
    'parabola': (w, w**2), 'circle': (c, s), 'root': (w, w**2), 'line': (2*w + 1, 3*w),
    'cubic': (w**2 + 1, w**3 - w), 'lissajous23': (2*c*c - 1, 3*s - 4*s**3),
    'lissajous34': (4*c**3 - 3*c, 4*s*c*(2*c*c - 1)),
}
for name, (x, y) in curves.items():
    n = 0
    start = time.perf_counter()
    while True:
        f = expand(numer(together(X - x)))
        g = expand(numer(together(Y - y)))
        r = expand(resultant(f, g, w))
        n += 1
        if time.perf_counter() - start > 1.0:
            break
    print(f'{name}: {(time.perf_counter() - start) / n * 1e6:.0f} us')
