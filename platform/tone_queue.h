// Square-wave tones as samples: the queue that a backend's audio callback drains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace sr {

// The tone queue in samples; filled by the drawing thread, drained by the audio callback.
// Not locked by itself: a backend that plays it from another thread holds its lock
// around every call.
class ToneQueue {
public:
    static constexpr std::size_t kMaxTones = 256;
    // A square wave at full scale is harsh; about an eighth of it is a moderate level.
    static constexpr std::int16_t kAmplitude = 4000;

    explicit ToneQueue(int sampleRate) : sampleRate_(sampleRate) {}

    // Appends a tone; a full queue drops it (the program never waits for a tone).
    void Push(int hz, double seconds);
    // Writes count samples of the wave (silence when the queue is empty).
    void Render(std::int16_t* out, int count);
    bool Empty() const { return tones_.empty(); }
    int SampleRate() const { return sampleRate_; }

private:
    struct Tone {
        int hz;
        std::int64_t samplesLeft;
    };
    int sampleRate_;
    std::deque<Tone> tones_;
    std::int64_t phase_ = 0;  // samples into the current tone's period
};

}  // namespace sr
