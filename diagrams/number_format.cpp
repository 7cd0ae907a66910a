// The two number formats of the pages, rounded half away from zero like a printed table,
// and the composition of texts from fixed parts and formatted numbers.
#include "diagrams/number_format.h"

#include <cmath>
#include <cstdio>

namespace sr {

std::string FormatMean(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    if (r == 0.0) r = 0.0;  // no "-0.000"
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

std::string FormatDecimal(double v, int decimals) {
    return FormatDecimal(v, decimals, ",");
}

std::string FormatDecimal(double v, int decimals, std::string_view decimalSign) {
    const double scale = std::pow(10.0, decimals);
    double r = std::round(v * scale) / scale;
    if (r == 0.0) r = 0.0;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    std::string out = buf;
    if (const std::size_t point = out.find('.'); point != std::string::npos)
        out.replace(point, 1, decimalSign);
    return out;
}

std::string FormatTenths(double v, std::string_view decimalSign) {
    return FormatDecimal(v, 1, decimalSign);
}

std::string Compose(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) out += part;
    return out;
}

}  // namespace sr
