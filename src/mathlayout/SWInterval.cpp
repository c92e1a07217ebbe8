#include "mathlayout/SWInterval.h"

#include <initializer_list>

SWInterval SWInterval::operator*(const SCReal& factor) const {
    const SCReal half = (m_high - m_low) * SCReal(0.5) * factor;
    const SCReal centre = (m_high + m_low) * SCReal(0.5);
    return SWInterval(centre - half, centre + half);
}

bool SWInterval::FindMember(SCReal step, SCReal& member) const {
    const SCReal reciprocal = step.inverse();
    const SCReal high_multiples = floor(m_high * reciprocal);
    const SCReal top = step * high_multiples;
    if (!(top > m_low)) return false;
    const SCReal count = high_multiples - floor(m_low * reciprocal);
    const SCReal k = floor((count - SCReal(1)) * SCReal(2).inverse());
    member = top - k * step;
    return true;
}

SCReal SWInterval::CleanestMember() const {
    const SCReal width = m_high - m_low;
    SCReal step(1);
    if (width > SCReal(1)) {
        for (int i = 0; i < 5 && width > step; ++i) step = step * SCReal(10);
    } else {
        for (int i = 0; i < 5 && width < step; ++i) step = step * SCReal(0.1);
        step = step * SCReal(10);
    }
    SCReal member;
    for (double fraction : {1.0, 0.5, 0.25, 0.1}) {
        const SCReal candidate = fraction == 1.0 ? step : step * SCReal(fraction);
        if (FindMember(candidate, member)) return member;
    }
    return (m_low + m_high) * SCReal(0.5);
}

SWInterval Union(const SWInterval& a, const SWInterval& b) {
    SCReal low = a.Low();
    if (b.Low() < low) low = b.Low();
    SCReal high = a.High();
    if (b.High() > high) high = b.High();
    return SWInterval(low, high);
}

SWInterval Intersection(const SWInterval& a, const SWInterval& b) {
    SCReal low = a.Low();
    if (b.Low() > low) low = b.Low();
    SCReal high = a.High();
    if (b.High() < high) high = b.High();
    if (high < low) high = low;
    return SWInterval(low, high);
}
