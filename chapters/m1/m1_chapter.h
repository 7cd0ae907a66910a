// Chapter M1: the one-pulse midpoint rectifier, uncontrolled (upper half) and controlled.
#pragma once

#include "diagrams/diagrams.h"

namespace sr {

class M1Chapter {
public:
    explicit M1Chapter(Program& p) : p_(p), g_(p.g), d_(p), shell_(p) {}
    // The chapter driver (menu key 1).
    void Run();

private:
    Program& p_;
    GlobalState& g_;
    Diagrams d_;
    Shell shell_;
};

}  // namespace sr
