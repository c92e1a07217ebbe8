/*
 * Sorts a sketched curve into a shape code and measures the wave in it, both from a count of its
 * turning points. The width and height of a sketch set the threshold of an ExtremumFinder, and the
 * extrema it confirms, with straightness and flat ends, decide the result. The finder is a state
 * machine: an opening state picks a direction, then rising and falling runs alternate, each
 * starting at the cursor the last one left. Its results can be read only after CountExtrema.
 */
#include "numeric/FunctionIdentifier.h"

#include <algorithm>
#include <climits>
#include <cmath>

// m_length is computed from m_count, so m_count must stay declared before it.
FunctionIdentifier::FunctionIdentifier(double const* samples, int n)
    // A count whose array length would not fit is treated as no samples.
    : m_samples(samples), m_count(samples && n > 0 && n <= INT_MAX / 2 ? n : 0), m_length(2 * m_count) {}

bool FunctionIdentifier::Usable() const {
    if (m_count < 2) return false;
    for (int i = 0; i < m_length; ++i)
        if (!std::isfinite(m_samples[i])) return false;
    return m_samples[m_length - 2] > m_samples[0];
}

void FunctionIdentifier::FindMaxMin(double& max, double& min) const {
    if (m_count == 0) return;
    max = min = m_samples[1];
    for (int i = 3; i < m_length; i += 2) {
        max = std::max(max, m_samples[i]);
        min = std::min(min, m_samples[i]);
    }
}

// Includes x1 and excludes x2: it starts at the first sample at or beyond x1 and stops at the
// first at or beyond x2. A stretch without samples gives 0, which IdentifyFunction reads as flat.
double FunctionIdentifier::YRange(double x1, double x2) const {
    int i = 0;
    while (i < m_length && !(m_samples[i] >= x1)) i += 2;
    if (i >= m_length || m_samples[i] >= x2) return 0;
    double max = m_samples[i + 1], min = max;
    for (i += 2; i < m_length && !(m_samples[i] >= x2); i += 2) {
        max = std::max(max, m_samples[i + 1]);
        min = std::min(min, m_samples[i + 1]);
    }
    return max - min;
}

bool FunctionIdentifier::IsLine() const { return m_count >= 2 && IsLine(0, m_length - 2); }

bool FunctionIdentifier::IsLine(int first, int last) const {
    if (first < 0 || last > m_length - 2 || first >= last) return false;
    double x1 = m_samples[first], y1 = m_samples[first + 1];
    double dx = m_samples[last] - x1, dy = m_samples[last + 1] - y1;
    // Distance below 0.05 chord, compared without dividing by the chord.
    double bound = 0.05 * (dx * dx + dy * dy);
    if (!(bound > 0)) return false;
    for (int p = first + 2; p <= last; p += 2) {
        // cross is the chord length times the point's distance from the chord. For a chord from
        // (0, 0) to (10, 0) bound is 5: a point at height 0.4 gives 4 and passes, one at 0.6 gives
        // 6 and fails.
        double cross = dx * (m_samples[p + 1] - y1) - dy * (m_samples[p] - x1);
        if (!(std::fabs(cross) < bound)) return false;
    }
    return true;
}

bool FunctionIdentifier::GetPeriodicParameters(double& period, double& height, double& middle, double& phase) const {
    if (!Usable()) return false;
    double max = 0, min = 0;
    FindMaxMin(max, min);
    ExtremumFinder finder(m_samples, m_count, m_samples[m_length - 2] - m_samples[0], max - min);
    int g = finder.CountExtrema();
    if (g <= 1) return false;
    height = finder.largest_maximum - finder.smallest_minimum;
    middle = (finder.largest_maximum + finder.smallest_minimum) / 2;
    // Consecutive turning points are half a period apart.
    period = 2 * (finder.last_x - finder.first_x) / (g - 1);
    if (std::fabs(period) < 1e-8) {
        phase = 0;
    } else {
        double t = finder.first_maximum_x;
        // Moves the first maximum back by whole periods. With turning points at x 5, 7 and 9, the
        // first a maximum, period is 2 * 4 / 2 = 4 and phase is 5 - 4 * 1 = 1.
        phase = t - period * std::floor(t / period);
    }
    return true;
}

unsigned FunctionIdentifier::IdentifyFunction() const {
    if (!Usable()) return 0;
    double x0 = m_samples[0], xl = m_samples[m_length - 2];
    double W = xl - x0;
    double max = 0, min = 0;
    FindMaxMin(max, min);
    double H = max - min;
    if (0.05 * W > H) return 0;

    ExtremumFinder finder(m_samples, m_count, W, H);
    int g = finder.CountExtrema();
    double w = 0.1 * W;
    bool left_flat = YRange(x0, x0 + w) < 0.04 * W;
    bool right_flat = YRange(xl - w, xl) < 0.04 * W;

    if (g == 0) {
        if (IsLine()) return 0;
        if (left_flat && right_flat) return 8;
        if (left_flat) return 5;
        if (right_flat) return 6;
        return 2;
    }
    if (g == 1) {
        if (left_flat && right_flat) return 7;
        if (left_flat || right_flat) return 2;
        int turn = finder.first_position;
        return IsLine(0, turn) && IsLine(turn, m_length - 2) ? 10 : 1;
    }
    if (g > 4) return 9;
    double band = 0.1 * (finder.largest_maximum - finder.smallest_minimum);
    // An end is level when flat or at most a tenth of the wave's height outside its extremes:
    // between 0 and 10 an end at 10.8 passes and one at 12 does not. If either end fails, the
    // count 2, 3 or 4 is itself the code.
    auto level = [&](bool flat, double y) {
        return flat || (y >= finder.smallest_minimum - band && y <= finder.largest_maximum + band);
    };
    if (level(left_flat, m_samples[1]) && level(right_flat, m_samples[m_length - 1])) return 9;
    return static_cast<unsigned>(g);
}

ExtremumFinder::ExtremumFinder(double const* samples, int n, double x_extent, double y_extent)
    : samples(samples), count(samples && n > 0 && n <= INT_MAX / 2 ? n : 0), length(2 * count) {
    // A sketch 10 wide and 0.3 high gets 0.5, more than its whole height, so nothing is confirmed;
    // one 4 high gets 0.4.
    double h = y_extent < 0.05 * x_extent ? 0.05 * x_extent : 0.1 * y_extent;
    start_threshold = threshold = h;
}

int ExtremumFinder::CountExtrema() {
    extrema = 0;
    State state = DoUncommitedState();
    while (state != kDone) state = state == kRising ? DoRisingState() : DoFallingState();
    return extrema;
}

// Widens a running range until it exceeds the threshold. The sample that did so is the new maximum
// or minimum, so comparing it with the middle tells the direction. The opening extreme is not
// counted as a turning point.
ExtremumFinder::State ExtremumFinder::DoUncommitedState() {
    cursor = 1;
    if (count == 0) return kDone;
    running_maximum = running_minimum = samples[1];
    x_at_maximum = x_at_minimum = samples[0];
    for (cursor = 3; cursor < length; cursor += 2) {
        double x = samples[cursor - 1], y = samples[cursor];
        if (y > running_maximum) {
            running_maximum = y;
            x_at_maximum = x;
        } else if (y < running_minimum) {
            running_minimum = y;
            x_at_minimum = x;
        }
        if (running_maximum - running_minimum > start_threshold)
            return y < (running_maximum + running_minimum) / 2 ? kFalling : kRising;
    }
    return kDone;
}

ExtremumFinder::State ExtremumFinder::DoRisingState() { return FollowRun(true); }

ExtremumFinder::State ExtremumFinder::DoFallingState() { return FollowRun(false); }

// The sample under the cursor is the extreme that started this run, so it is
// the first candidate: its x and position are taken before moving on.
ExtremumFinder::State ExtremumFinder::FollowRun(bool rising) {
    double& extreme = rising ? running_maximum : running_minimum;
    double& retreat = rising ? running_minimum : running_maximum;
    double& x_at_extreme = rising ? x_at_maximum : x_at_minimum;
    double const sign = rising ? 1 : -1;
    retreat = extreme;
    x_at_extreme = samples[cursor - 1];
    candidate_position = cursor - 1;
    for (cursor += 2; cursor < length; cursor += 2) {
        double y = samples[cursor];
        if (sign * y > sign * extreme) {
            extreme = retreat = y;
            x_at_extreme = samples[cursor - 1];
            candidate_position = cursor - 1;
        } else if (sign * y < sign * retreat) {
            retreat = y;
        }
        // One test serves both directions because extreme and retreat refer to the two running
        // values. A new extreme makes them equal, so the gap measures only the way back: at
        // threshold 1, heights 5, 10, 9.5, 8 confirm the maximum 10 on reaching 8.
        if (running_maximum - running_minimum > threshold) {
            Confirm(rising);
            return rising ? kFalling : kRising;
        }
    }
    return kDone;
}

void ExtremumFinder::Confirm(bool maximum) {
    double value = maximum ? running_maximum : running_minimum;
    double x = maximum ? x_at_maximum : x_at_minimum;
    ++extrema;
    if (extrema == 1) {
        first_x = x;
        // Both start from the first extremum; as the kinds alternate, the second one replaces the
        // value of the other kind.
        largest_maximum = smallest_minimum = value;
        first_position = candidate_position;
    } else {
        if (maximum) largest_maximum = std::max(largest_maximum, value);
        else smallest_minimum = std::min(smallest_minimum, value);
        last_x = x;
    }
    if (extrema <= 2) (maximum ? first_maximum_x : first_minimum_x) = x;
}
