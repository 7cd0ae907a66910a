#include "platform/tone_queue.h"

#include <algorithm>
#include <cmath>

namespace sr {

void ToneQueue::Push(int hz, double seconds) {
    if (hz <= 0 || seconds <= 0 || tones_.size() >= kMaxTones) return;
    auto samples = static_cast<std::int64_t>(std::llround(seconds * sampleRate_));
    if (samples > 0) tones_.push_back(Tone{hz, samples});
}

void ToneQueue::Render(std::int16_t* out, int count) {
    int i = 0;
    while (i < count && !tones_.empty()) {
        Tone& tone = tones_.front();
        // The phase runs in steps of hz per sample through one period of sampleRate_, so
        // the frequency is exact on average for any rate.
        while (i < count && tone.samplesLeft > 0) {
            out[i++] =
                phase_ < sampleRate_ / 2 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
            phase_ += tone.hz;
            if (phase_ >= sampleRate_) phase_ %= sampleRate_;
            --tone.samplesLeft;
        }
        if (tone.samplesLeft == 0) {
            tones_.pop_front();
            phase_ = 0;
        }
    }
    std::fill(out + i, out + count, std::int16_t{0});
}

}  // namespace sr
