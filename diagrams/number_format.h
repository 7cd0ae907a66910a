// The number formats of the pages and the composition of texts from fixed parts and
// formatted numbers.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace sr {

// A text composed of fixed parts and formatted numbers.
std::string Compose(std::initializer_list<std::string_view> parts);

// Number formats of the pages: "#.###" (mean values relative to the peak) and "###"
// (angles, volts; "##" with width 2): right-aligned, rounded.
std::string FormatMean(double v);                  // "#.###"
std::string FormatWhole(double v, int width = 3);  // "###"
// A value with `decimals` decimals and a decimal comma, not padded: "0,7797", "-0,125";
// or with the given decimal sign.
std::string FormatDecimal(double v, int decimals);
std::string FormatDecimal(double v, int decimals, std::string_view decimalSign);
// One decimal with the given decimal sign: "-2,7", "-2.7".
std::string FormatTenths(double v, std::string_view decimalSign);

}  // namespace sr
