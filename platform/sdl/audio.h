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

    // Queues a tone; a device closed while silent is opened again for it.
    void QueueTone(int hz, double seconds);
    // Called before the window sleeps, at `now` (seconds on any steady clock): a device that
    // has had nothing to play for a while is closed, since its thread would otherwise wake
    // for every buffer of silence. Returns when to be called again (infinity once closed).
    double Rest(double now);
    bool DeviceOpen() const { return device_ != 0; }

private:
    SdlAudio() = default;
    static void Callback(void* self, std::uint8_t* stream, int bytes);
    bool OpenDevice();
    void CloseDevice();

    bool usable_ = false;  // a driver is up and a device could be opened
    std::uint32_t device_ = 0;
    std::string driver_;
    std::unique_ptr<ToneQueue> queue_;
    double silentSince_ = -1;
};

}  // namespace sr
