// Chapter B2: the two-pulse bridge, uncontrolled (upper half) and B2C/B2H (lower half).
#pragma once

#include "diagrams/diagrams.h"

namespace sr {

class B2Chapter {
public:
    explicit B2Chapter(Program& p) : p_(p), g_(p.g), d_(p), shell_(p) {}
    // The chapter driver (menu key 2).
    void Run();

private:
    Program& p_;
    GlobalState& g_;
    Diagrams d_;
    Shell shell_;
};

}  // namespace sr
