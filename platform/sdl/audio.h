// Square-wave tones for the desktop window, played by the SDL audio callback.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace sr {

// The tone queue in samples; filled by the drawing thread, drained by the audio callback.
// Not locked by itself: SdlAudio holds the device lock around every call.
class ToneQueue {
public:
    static constexpr std::size_t kMaxTones = 256;

    explicit ToneQueue(int sampleRate) : sampleRate_(sampleRate) {}

    // Appends a tone; a full queue drops it (the program never waits for a tone).
    void Push(int hz, double seconds);
    // Writes count samples of the wave (silence when the queue is empty).
    void Render(std::int16_t* out, int count);
    bool Empty() const { return tones_.empty(); }

private:
    struct Tone {
        int hz;
        std::int64_t samplesLeft;
    };
    int sampleRate_;
    std::deque<Tone> tones_;
    std::int64_t phase_ = 0;   // samples into the current tone's period
};

class SdlAudio {
public:
    // Opens the default output device; when there is none, SDL's dummy driver, so that the
    // queue still drains in real time. Never fails: without any device the tones are dropped.
    static std::unique_ptr<SdlAudio> Open();
    ~SdlAudio();

    void QueueTone(int hz, double seconds);
    const std::string& DriverName() const { return driver_; }

private:
    SdlAudio() = default;
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    std::string driver_;
    std::unique_ptr<ToneQueue> queue_;
};

}  // namespace sr
