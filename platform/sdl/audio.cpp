#include "platform/sdl/audio.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace sr {

namespace {

// The sound libraries that SDL tries in turn write their own complaints to stderr when
// there is no sound server or card (ALSA: "cannot find card '0'"). A missing sound device is
// no error for this program, so stderr is closed while the device is looked for.
class QuietStderr {
public:
    QuietStderr() {
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
}  // namespace

// How long the device stays open after its last tone: the tail of a tone is still in the
// device's buffers when the queue has run empty.
constexpr double kLinger = 0.5;

bool SdlAudio::OpenDevice() {
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) return false;
    if (!queue_ || queue_->SampleRate() != have.freq)
        queue_ = std::make_unique<ToneQueue>(have.freq);
    silentSince_ = -1;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::CloseDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
}

std::unique_ptr<SdlAudio> SdlAudio::Open() {
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    auto tryOpen = [&]() -> bool {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (audio->OpenDevice()) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };

    // No sound device (a server, a container, a remote session): the dummy driver consumes
    // the queue at the same pace, and the program shows no error for it.
    QuietStderr quiet;
    if (!tryOpen()) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!tryOpen()) return audio;
    }
    const char* name = SDL_GetCurrentAudioDriver();
    audio->driver_ = name ? name : "";
    audio->usable_ = true;
    return audio;
}

SdlAudio::~SdlAudio() {
    if (!usable_) return;
    if (device_ != 0) {
        // The exit melody is queued just before the end: let what is queued play out (the
        // window is already gone), for at most a second; the rest is cut. Nobody hears the
        // dummy driver, so it is not waited for.
        if (driver_ != "dummy") {
            const Uint32 start = SDL_GetTicks();
            while (SDL_GetTicks() - start < 1000) {
                SDL_LockAudioDevice(device_);
                const bool empty = queue_->Empty();
                SDL_UnlockAudioDevice(device_);
                if (empty) break;
                SDL_Delay(10);
            }
        }
        CloseDevice();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::QueueTone(int hz, double seconds) {
    if (!usable_) return;
    if (device_ == 0 && !OpenDevice()) return;
    SDL_LockAudioDevice(device_);
    queue_->Push(hz, seconds);
    SDL_UnlockAudioDevice(device_);
    silentSince_ = -1;
}

double SdlAudio::Rest(double now) {
    if (device_ == 0) return std::numeric_limits<double>::infinity();
    SDL_LockAudioDevice(device_);
    const bool empty = queue_->Empty();
    SDL_UnlockAudioDevice(device_);
    if (!empty) {
        silentSince_ = -1;
        return now + kLinger;
    }
    if (silentSince_ < 0) silentSince_ = now;
    if (now - silentSince_ >= kLinger) {
        CloseDevice();
        return std::numeric_limits<double>::infinity();
    }
    return silentSince_ + kLinger;
}

void SdlAudio::Callback(void* self, std::uint8_t* stream, int bytes) {
    // Runs on SDL's audio thread with the device lock held.
    auto* audio = static_cast<SdlAudio*>(self);
    audio->queue_->Render(reinterpret_cast<std::int16_t*>(stream),
                          bytes / static_cast<int>(sizeof(std::int16_t)));
}

}  // namespace sr
