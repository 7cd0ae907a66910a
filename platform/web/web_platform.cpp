#include "platform/web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "graphics/canvas/canvas.h"
#include "platform/web/web_keymap.h"

// The page side (platform/web/shell.html) under Module.page.
EM_JS(void, sr_page_present, (const std::uint8_t* rgba), { Module.page.present(rgba); });
EM_JS(void, sr_page_tone, (int hz, double seconds), { Module.page.tone(hz, seconds); });
EM_JS(void, sr_page_save, (const char* name, const std::uint8_t* pixels, const std::uint8_t* rgb),
      {
          Module.page.save(UTF8ToString(name), HEAPU8.slice(pixels, pixels + 640 * 480),
                           HEAPU8.slice(rgb, rgb + 48));
      });
EM_JS(void, sr_page_toggle_fullscreen, (), { Module.page.toggleFullscreen(); });
EM_JS(void, sr_page_wake, (), { Module.page.wake(); });
// Yields to the browser for ms milliseconds, or until a key press arrives.
EM_ASYNC_JS(void, sr_page_sleep, (double ms), { await Module.page.sleep(ms); });

namespace sr {
namespace {

constexpr int kW = Canvas::kWidth;
constexpr int kH = Canvas::kHeight;
constexpr double kFrameHz = 60.0;

// Confirmation of a screenshot: three short rising notes, as in the desktop window.
struct Note {
    int hz;
    double seconds;
};
constexpr std::array<Note, 3> kShotTones = {{{880, 0.06}, {1175, 0.06}, {1760, 0.10}}};

unsigned ModifierFlags(const EmscriptenKeyboardEvent& e) {
    unsigned m = 0;
    if (e.shiftKey) m |= webkeys::kModShift;
    if (e.ctrlKey) m |= webkeys::kModCtrl;
    if (e.altKey) m |= webkeys::kModAlt;
    if (e.metaKey) m |= webkeys::kModMeta;
    return m;
}

class WebPlatform;
WebPlatform* gShownBy = nullptr;   // the platform whose picture the page shows

class WebPlatform final : public Platform {
public:
    WebPlatform() {
        gShownBy = this;
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                        &WebPlatform::OnKeyDown);
    }
    ~WebPlatform() override {
        if (gShownBy == this) gShownBy = nullptr;
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                        nullptr);
    }

    double Now() override { return (emscripten_get_now() - start_) / 1000.0; }
    PlatformEvent Poll() override;
    void WaitUntil(double t) override;
    void WaitFrame() override;
    void Present(const Canvas& canvas) override;
    void QueueTone(int hz, double seconds) override { sr_page_tone(hz, seconds); }

    // The picture on the page as attributes, then its 16 colours as RGB (for the page's test).
    const std::uint8_t* ShownFrame();
    bool HasShown() const { return shownValid_; }

private:
    static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self);
    void Take(webkeys::KeyMapResult r);

    static long Slot(double t) { return static_cast<long>(std::floor(t * kFrameHz)); }
    static double SlotStart(long slot) { return slot / kFrameHz; }
    void Sleep(double until);
    void Show(const Canvas& canvas, long slot);
    void ShowDeferredIfDue();
    std::string NextShotPath();

    double start_ = emscripten_get_now();
    std::deque<PlatformEvent> events_;

    const Canvas* canvas_ = nullptr;
    bool deferred_ = false;
    long shownSlot_ = -1;
    bool shownValid_ = false;
    std::array<std::uint8_t, kW * kH> shownPixels_{};
    std::array<Rgb, 16> shownPalette_{};
    std::vector<std::uint8_t> rgba_ = std::vector<std::uint8_t>(kW * kH * 4);
    std::array<std::uint8_t, kW * kH + 48> shownFrame_{};
    std::set<std::string> shotNames_;
};

// ---------------------------------------------------------------- keys

EM_BOOL WebPlatform::OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self) {
    webkeys::KeyMapResult r =
        webkeys::MapBrowserKey(e->key, e->code, ModifierFlags(*e), e->repeat != 0);
    const bool taken = r.taken;
    // No waiting here: the press is queued for the program's next wait point.
    static_cast<WebPlatform*>(self)->Take(std::move(r));
    return taken ? EM_TRUE : EM_FALSE;
}

void WebPlatform::Take(webkeys::KeyMapResult r) {
    switch (r.action) {
        case webkeys::KeyAction::None:
            return;
        case webkeys::KeyAction::ToggleFullscreen:
            sr_page_toggle_fullscreen();   // inside the key event: the browser allows it
            return;
        case webkeys::KeyAction::Key: {
            PlatformEvent pe;
            pe.kind = PlatformEvent::Kind::Key;
            pe.key = std::move(r.key);
            events_.push_back(std::move(pe));
            break;
        }
        case webkeys::KeyAction::Screenshot: {
            PlatformEvent pe;
            pe.kind = PlatformEvent::Kind::Shot;
            pe.path = NextShotPath();
            events_.push_back(std::move(pe));
            for (const Note& n : kShotTones) QueueTone(n.hz, n.seconds);
            break;
        }
    }
    sr_page_wake();
}

std::string WebPlatform::NextShotPath() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "stromrichter-%Y%m%d-%H%M%S", &local);
    // The browser keeps downloaded files apart; within one run no name is given twice.
    std::string path = std::string(stamp) + ".png";
    for (int n = 1; shotNames_.count(path); ++n)
        path = std::string(stamp) + "-" + std::to_string(n) + ".png";
    shotNames_.insert(path);
    return path;
}

PlatformEvent WebPlatform::Poll() {
    if (events_.empty()) return PlatformEvent{};
    PlatformEvent e = std::move(events_.front());
    events_.pop_front();
    return e;
}

// ---------------------------------------------------------------- time

void WebPlatform::Sleep(double until) {
    const double left = until - Now();
    sr_page_sleep(std::max(0.0, left * 1000.0));
}

void WebPlatform::WaitUntil(double t) {
    while (true) {
        if (!events_.empty()) return;
        ShowDeferredIfDue();
        const double now = Now();
        if (now >= t) return;
        double wake = t;
        if (deferred_) wake = std::min(wake, SlotStart(shownSlot_ + 1));
        Sleep(wake);
    }
}

void WebPlatform::WaitFrame() {
    // To the start of the next slot of the grid, whatever arrives meanwhile: a page that
    // redraws in a loop then runs at most 60 passes a second.
    const double next = SlotStart(Slot(Now()) + 1);
    while (Now() < next) Sleep(next);
    ShowDeferredIfDue();
}

// ---------------------------------------------------------------- presenting

void WebPlatform::Present(const Canvas& canvas) {
    canvas_ = &canvas;
    const long slot = Slot(Now());
    if (slot <= shownSlot_) {
        deferred_ = true;
        return;
    }
    Show(canvas, slot);
}

void WebPlatform::ShowDeferredIfDue() {
    if (!deferred_ || !canvas_) return;
    const long slot = Slot(Now());
    if (slot > shownSlot_) Show(*canvas_, slot);
}

void WebPlatform::Show(const Canvas& canvas, long slot) {
    deferred_ = false;
    const std::array<Rgb, 16> palette = canvas.Palette();
    const bool samePalette = std::equal(palette.begin(), palette.end(), shownPalette_.begin(),
                                        [](const Rgb& a, const Rgb& b) {
                                            return a.r == b.r && a.g == b.g && a.b == b.b;
                                        });
    if (shownValid_ && samePalette &&
        std::equal(shownPixels_.begin(), shownPixels_.end(), canvas.Pixels()))
        return;
    std::copy(canvas.Pixels(), canvas.Pixels() + kW * kH, shownPixels_.begin());
    shownPalette_ = palette;
    shownValid_ = true;
    shownSlot_ = slot;
    for (int i = 0; i < kW * kH; ++i) {
        const Rgb c = palette[shownPixels_[i] & 15];
        rgba_[4 * i + 0] = c.r;
        rgba_[4 * i + 1] = c.g;
        rgba_[4 * i + 2] = c.b;
        rgba_[4 * i + 3] = 255;
    }
    sr_page_present(rgba_.data());
}

const std::uint8_t* WebPlatform::ShownFrame() {
    std::copy(shownPixels_.begin(), shownPixels_.end(), shownFrame_.begin());
    for (int i = 0; i < 16; ++i) {
        shownFrame_[kW * kH + 3 * i] = shownPalette_[i].r;
        shownFrame_[kW * kH + 3 * i + 1] = shownPalette_[i].g;
        shownFrame_[kW * kH + 3 * i + 2] = shownPalette_[i].b;
    }
    return shownFrame_.data();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* sr_web_shown_frame() {
    return gShownBy ? gShownBy->ShownFrame() : nullptr;
}

std::unique_ptr<Platform> MakeWebPlatform() { return std::make_unique<WebPlatform>(); }

// Screenshots in the browser are downloads of the picture the page shows: a shot taken
// while the program is between two wait points must not catch a half-drawn canvas.
bool SaveCanvasDownload(const Canvas& canvas, const std::string& name) {
    if (gShownBy && gShownBy->HasShown()) {
        const std::uint8_t* frame = gShownBy->ShownFrame();
        sr_page_save(name.c_str(), frame, frame + kW * kH);
        return true;
    }
    std::array<std::uint8_t, 48> rgb{};
    const std::array<Rgb, 16> palette = canvas.Palette();
    for (int i = 0; i < 16; ++i) {
        rgb[3 * i] = palette[i].r;
        rgb[3 * i + 1] = palette[i].g;
        rgb[3 * i + 2] = palette[i].b;
    }
    sr_page_save(name.c_str(), canvas.Pixels(), rgb.data());
    return true;
}

}  // namespace sr
