// Chapter B2: the two-pulse bridge, uncontrolled (upper half) and B2C/B2H (lower half).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "diagrams/diagrams.h"

namespace sr {

// A rectangle given by two corners (filled boxes that erase, formula boxes).
struct B2Area {
    float x1, y1, x2, y2;
};

class B2Chapter {
public:
    explicit B2Chapter(Program& p) : p_(p), g_(p.g), d_(p), shell_(p) {}
    ~B2Chapter() { *self_ = nullptr; }
    B2Chapter(const B2Chapter&) = delete;
    B2Chapter& operator=(const B2Chapter&) = delete;

    // The chapter driver (menu key 2).
    void Run();

    // The bridge cut into the load circuit at (circuitX, circuitY).
    void DrawB2Bridge();

    // Upper half: the uncontrolled bridge.
    void DrawB2UPage();
    void DrawB2UFormulas();
    void ShowB2UAnswers();   // F9: the answers of the current-path exercise

    // Lower half: the controlled bridge, fully (B2C) or half (B2H) controlled.
    void DrawB2CStatic();
    void DrawB2CFormulas();
    void RunB2CPage();
    void DrawB2CPulses();
    void DrawB2CKeyHelp();
    void SelectB2C();   // handler of the up arrow
    void SelectB2H();   // handler of the down arrow

    // Chapter globals.
    float bridgeControlled = 0;   // 0: diodes, 1: thyristors (diodes with gate leads)
    float b2Variant = 0;          // 0: B2C, 1: B2H
    float beta = 0;
    float udeffRel = 0, udiRel = 0;
    float yUdeff = 0, yUdi = 0;
    std::string alphaText, betaText, udeffText, udiText;

private:
    void DrawJunctionDot(float x, float y);
    void DrawValve(float x, float y, int colour, bool gate);
    void DrawFiringFlanks();   // the three jump flanks at xFire
    void ComputeB2CMeans();
    void SelectVariantParts();
    bool Conducts(float t) const;   // the controlled bridge at angle t for the current alpha
    // A handler that calls a member function of this chapter (of a fresh one once this one
    // is gone: handlers outlive the page until the next trap reset).
    Runtime::Handler Bound(void (B2Chapter::*member)());

    Program& p_;
    GlobalState& g_;
    Diagrams d_;
    Shell shell_;
    std::shared_ptr<B2Chapter*> self_ = std::make_shared<B2Chapter*>(this);
};

// Mean values of the controlled two-pulse bridge relative to the peak, for alpha in degrees
// (pi as the program's single-precision constant).
float B2UdiRel(float alphaDeg, float pi);
float B2UdeffRel(float alphaDeg, float pi);

}  // namespace sr
