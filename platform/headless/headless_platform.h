// The headless platform: virtual program time, no window, no sound; screenshots are files.
// Deterministic: the same key script gives the same run on every machine.
#pragma once

#include "platform/interrupt.h"
#include "platform/platform.h"

namespace sr {

class HeadlessPlatform final : public Platform {
public:
    // `shotScale`: every PNG shot enlarged that many times by whole pixels (1 to 8).
    explicit HeadlessPlatform(int shotScale = 1) : shotScale_(shotScale) {}

    double Now() override { return now_; }
    // Nothing arrives from outside but a signal that ends the run (see interrupt.h).
    PlatformEvent Poll() override {
        PlatformEvent e;
        if (CaughtSignal()) e.kind = PlatformEvent::Kind::Quit;
        return e;
    }
    void WaitUntil(double t) override {
        if (t > now_) now_ = t;
    }
    void Show(const Frame&) override {}
    void QueueTone(int, double) override {}
    bool SaveFrame(const Frame& frame, const std::string& name, std::string* error) override;
    bool SaveSvg(const std::string& svg, const std::string& name, std::string* error) override;
    bool SavesSvg() const override { return true; }
    bool VirtualClock() const override { return true; }
    bool Displays() const override { return false; }

private:
    double now_ = 0;
    int shotScale_ = 1;
};

}  // namespace sr
