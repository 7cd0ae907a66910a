// The two number formats of the pages, rounded half away from zero like a printed table.
#include <cmath>
#include <cstdio>

#include "diagrams/diagrams.h"

namespace sr {

std::string FormatMean(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    if (r == 0.0) r = 0.0;   // no "-0.000"
    char buf[32];
    std::snprintf(buf, sizeof buf, "%5.3f", r);
    return buf;
}

std::string FormatWhole(double v, int width) {
    double r = std::round(v);
    if (r == 0.0) r = 0.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*.0f", width, r);
    return buf;
}

}  // namespace sr
