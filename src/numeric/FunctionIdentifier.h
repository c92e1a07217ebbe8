#pragma once

// Classification of a sketched function (n samples stored flat as x0, y0, x1,
// y1, ...) into the shape of its default equation, and the period, height,
// middle value and phase of a sketched wave. Neither class owns the samples.

class FunctionIdentifier {
public:
    FunctionIdentifier(double const* samples, int n);

    // Both start at y0; with no samples nothing is written.
    void FindMaxMin(double& max, double& min) const;
    double YRange(double x1, double x2) const;
    bool IsLine() const;
    // The stretch between the samples whose x values sit at these array positions.
    bool IsLine(int first, int last) const;
    // False, writing nothing, when fewer than two turning points are found.
    bool GetPeriodicParameters(double& period, double& height, double& middle, double& phase) const;
    // 0 line, 1 parabola, 2 cubic, 3 quartic, 4 quintic, 5 rise, 6 fall, 7 bell,
    // 8 step, 9 wave, 10 V shape.
    unsigned IdentifyFunction() const;

private:
    // At least two samples, all finite, and a positive x extent.
    bool Usable() const;

    double const* m_samples;
    int m_count;
    int m_length;
};

// Counts the turning points of a sketch with a hysteresis: a maximum is
// confirmed once the curve has dropped by the threshold below it, and the
// mirror image for a minimum.
class ExtremumFinder {
public:
    ExtremumFinder(double const* samples, int n, double x_extent, double y_extent);

    int CountExtrema();

    enum State { kRising = 1, kFalling = 2, kDone = 3 };
    State DoUncommitedState();
    State DoRisingState();
    State DoFallingState();

    double const* samples;
    int count;
    int length;
    int extrema = 0;
    double largest_maximum = 0;
    double smallest_minimum = 0;
    double first_x = 0;
    double last_x = 0;
    double running_maximum = 0;
    double running_minimum = 0;
    double x_at_maximum = 0;
    double x_at_minimum = 0;
    int candidate_position = 0;
    int first_position = 0;
    double start_threshold;
    double threshold;
    int cursor = 1;
    double first_maximum_x = 0;
    double first_minimum_x = 0;

private:
    // The rising state, or its mirror image when rising is false.
    State FollowRun(bool rising);
    void Confirm(bool maximum);
};
