// The headless platform: virtual program time, keys and shots from a key script, no window,
// no sound. Deterministic: the same script gives the same run on every machine.
#pragma once

#include <vector>

#include "platform/headless/key_script.h"
#include "platform/platform.h"

namespace sr {

class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(std::vector<ScriptToken> script) : script_(std::move(script)) {}

    double Now() override { return now_; }
    PlatformEvent Poll() override;
    void WaitUntil(double t) override {
        if (t > now_) now_ = t;
    }
    void WaitFrame() override { now_ += 1.0 / 60.0; }
    void Present(const Canvas&) override {}
    void QueueTone(int, double) override {}
    bool Finished() override { return next_ >= script_.size(); }

private:
    std::vector<ScriptToken> script_;
    std::size_t next_ = 0;
    double now_ = 0;
};

}  // namespace sr
