#include "diagrams/diagrams.h"

// Placeholder until the toolkit lands.
namespace sr {
std::string FormatMean(double) { return {}; }
std::string FormatWhole(double) { return {}; }
}  // namespace sr
