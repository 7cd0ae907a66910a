// Square-wave tones for the desktop window, played by the SDL audio callback.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/tone_queue.h"

namespace sr {

class SdlAudio {
public:
    // Opens the default output device; when there is none, SDL's dummy driver, so that the
    // queue still drains in real time. Never fails: without any device the tones are dropped.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio();

    void QueueTone(int hz, double seconds);

private:
    SdlAudio() = default;
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    std::string driver_;
    std::unique_ptr<ToneQueue> queue_;
};

}  // namespace sr
