#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <set>

#include "platform/interrupt.h"
#include "platform/png_file.h"
#include "platform/scale_rule.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/drawable_size.h"
#include "platform/sdl/driver_guard.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/screen_read.h"
#include "platform/sdl/signal_wake.h"
#include "platform/shot_names.h"
#include "platform/smooth_reduction.h"

namespace sr {

// The key map speaks SDL's numbers without including SDL; hold it to them.
static_assert(sdlkeys::scan::kA == SDL_SCANCODE_A && sdlkeys::scan::kG == SDL_SCANCODE_G &&
              sdlkeys::scan::kZ == SDL_SCANCODE_Z);
static_assert(sdlkeys::scan::kReturn == SDL_SCANCODE_RETURN &&
              sdlkeys::scan::kEscape == SDL_SCANCODE_ESCAPE &&
              sdlkeys::scan::kBackspace == SDL_SCANCODE_BACKSPACE &&
              sdlkeys::scan::kTab == SDL_SCANCODE_TAB &&
              sdlkeys::scan::kSpace == SDL_SCANCODE_SPACE);
static_assert(sdlkeys::scan::kF1 == SDL_SCANCODE_F1 && sdlkeys::scan::kF12 == SDL_SCANCODE_F12 &&
              SDL_SCANCODE_F12 - SDL_SCANCODE_F1 == 11);
static_assert(sdlkeys::scan::kPrintScreen == SDL_SCANCODE_PRINTSCREEN);
static_assert(sdlkeys::scan::kUp == SDL_SCANCODE_UP && sdlkeys::scan::kDown == SDL_SCANCODE_DOWN &&
              sdlkeys::scan::kLeft == SDL_SCANCODE_LEFT &&
              sdlkeys::scan::kRight == SDL_SCANCODE_RIGHT);
static_assert(sdlkeys::scan::kKpPlus == SDL_SCANCODE_KP_PLUS &&
              sdlkeys::scan::kKpMinus == SDL_SCANCODE_KP_MINUS);
static_assert(sdlkeys::scan::kKpEnter == SDL_SCANCODE_KP_ENTER &&
              sdlkeys::scan::kKp2 == SDL_SCANCODE_KP_2 &&
              sdlkeys::scan::kKp4 == SDL_SCANCODE_KP_4 &&
              sdlkeys::scan::kKp6 == SDL_SCANCODE_KP_6 && sdlkeys::scan::kKp8 == SDL_SCANCODE_KP_8);
static_assert(sdlkeys::keycode::kUp == SDLK_UP && sdlkeys::keycode::kDown == SDLK_DOWN &&
              sdlkeys::keycode::kLeft == SDLK_LEFT && sdlkeys::keycode::kRight == SDLK_RIGHT);
static_assert(SDLK_a == 'a' && SDLK_g == 'g' && SDLK_z == 'z');

namespace {

constexpr int kW = Frame::kWidth;
constexpr int kH = Frame::kHeight;

// Video drivers that show a window to a person. SDL would otherwise fall back to its
// offscreen driver when no display is there, and the program would run unseen.
constexpr std::array<const char*, 5> kDisplayDrivers = {"x11", "wayland", "kmsdrm", "cocoa",
                                                        "windows"};

// Drivers whose event wait blocks in the system; on the others (dummy, offscreen) SDL would
// poll every millisecond, so the window sleeps plainly instead.
constexpr std::array<const char*, 4> kBlockingDrivers = {"x11", "wayland", "cocoa", "windows"};

bool DriverCompiledIn(const char* name) {
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (const char* d = SDL_GetVideoDriver(i); d && std::string_view(d) == name) return true;
    return false;
}

bool InList(const char* name, const auto& list) {
    if (!name) return false;
    return std::any_of(list.begin(), list.end(),
                       [&](const char* d) { return std::string_view(d) == name; });
}

unsigned ModifierFlags(Uint16 mod) {
    unsigned m = 0;
    if (mod & KMOD_SHIFT) m |= sdlkeys::kModShift;
    if (mod & KMOD_CTRL) m |= sdlkeys::kModCtrl;
    if (mod & KMOD_LALT) m |= sdlkeys::kModLeftAlt;
    if (mod & (KMOD_RALT | KMOD_MODE)) m |= sdlkeys::kModRightAlt;
    if (mod & KMOD_NUM) m |= sdlkeys::kModNumLock;
    return m;
}

class SdlPlatform final : public Platform, public WindowProbe {
public:
    ~SdlPlatform() override;

    bool Open(const WindowOptions& options, std::string* error);

    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    PlatformEvent Poll() override;
    void WaitUntil(double t) override;
    void Show(const Frame& frame) override;
    void QueueTone(int hz, double seconds) override {
        if (audio_) audio_->QueueTone(hz, seconds);
    }
    bool SaveFrame(const Frame& frame, const std::string& name, std::string* error) override {
        return WriteFramePng(frame, name, error, shotScale_);
    }
    bool SavesSvg() const override { return true; }
    bool SaveSvg(const std::string& svg, const std::string& name, std::string* error) override {
        return WriteSvgFile(name, svg, error);
    }
    bool SaveNewFrame(const Frame& frame, std::string& name, std::string* error) override {
        return WriteNewFramePng(frame, name, error, shotScale_);
    }
    bool SaveNewSvg(const std::string& svg, std::string& name, std::string* error) override {
        return WriteNewSvgFile(name, svg, error);
    }

    // WindowProbe
    void Resize(int w, int h) override {
        SDL_SetWindowSize(window_, w, h);
        Pump();
    }
    void ToggleFullscreen() override;
    bool Fullscreen() const override {
        return coversByItself_ ||
               (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    bool Read(WindowPicture& out) override;
    bool ReadAsShown(WindowPicture& out) override;
    bool ReadFromScreen(WindowPicture& out) override { return ReadWindowFromScreen(window_, out); }
    void RealSize(int* w, int* h) override { RealWindowSize(window_, w, h); }
    std::string RendererName() const override {
        SDL_RendererInfo info{};
        return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
    }

private:
    bool InitVideo(std::string* error);
    int FittingScale() const;
    void Pump();
    void Handle(const SDL_Event& e);
    // The rows first..last of the frame on screen into the texture.
    void Upload(int first = 0, int last = kH - 1);
    void Render(bool present = true);
    // Only the rows first..last of the picture drawn again and put out; false when the
    // window must be drawn whole instead.
    bool RenderRows(int first, int last);
    // The texture with the picture reduced for the plan, its rows from..to brought up to
    // date; null when there is none (no memory for it).
    SDL_Texture* Reduced(const ScalePlan& plan, int from, int to);
    void EnterFullscreen();
    void LeaveFullscreen();
    void RestoreWindow();
    // Whether the window now covers its display (as the window system has it).
    bool CoversDisplay();

    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    bool videoUp_ = false;
    bool blockingWait_ = true;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* reduced_ = nullptr;  // the picture reduced smoothly to the room
    SmoothReduction reduction_;
    // The software renderer draws straight into the window's surface, which keeps what was
    // drawn: a change of a few rows can then go out alone. The size it was last drawn whole
    // at (0 x 0 until then).
    bool drawsIntoSurface_ = false;
    int drawnW_ = 0, drawnH_ = 0;
    // Full screen made by the window itself (no window manager to ask), and where the window
    // was before full screen.
    bool coversByItself_ = false;
    SDL_Rect windowed_{0, 0, 0, 0};
    std::unique_ptr<SdlAudio> audio_;
    SignalWake signalWake_;

    std::deque<PlatformEvent> events_;
    sdlkeys::KeyMapState keyState_;

    // The frame on screen (its memory belongs to the core's presenter and stays valid until
    // the next Show: the window draws it again from there when exposed, resized or reduced);
    // none before the program presents its first picture.
    Frame shown_;

    // Never over an existing file, nor over one this run has named but not yet written.
    int shotScale_ = 1;
    ShotNames shotNames_{[](const std::string& name) { return std::filesystem::exists(name); }};
};

SdlPlatform::~SdlPlatform() {
    signalWake_.Stop();
    if (reduced_) SDL_DestroyTexture(reduced_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    audio_.reset();
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

bool SdlPlatform::InitVideo(std::string* error) {
    // A driver named in the environment wins (SDL_VIDEODRIVER=dummy for measurements).
    if (const char* forced = std::getenv("SDL_VIDEODRIVER"); forced && *forced) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return videoUp_ = true;
        *error = std::string("no display: video driver \"") + forced +
                 "\" cannot start: " + SDL_GetError();
        return false;
    }
    // Every driver tried, with the reason it gave: a machine with only a Wayland display
    // must learn why Wayland failed, not only that X11 did.
    std::string tried;
    auto note = [&](std::string_view name, const std::string& why) {
        tried += (tried.empty() ? "" : "; ") + std::string(name) + ": " + why;
    };
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    const bool haveWayland = wl && *wl;
    for (const char* name : kDisplayDrivers) {
        const bool wayland = std::string_view(name) == "wayland";
        if (!DriverCompiledIn(name)) {
            if (wayland && haveWayland) note(name, "not built into this SDL library");
            continue;
        }
        // Without a compositor named, the Wayland client library only complains on stderr.
        if (wayland && !haveWayland) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return videoUp_ = true;
        note(name, SDL_GetError());
    }
    std::string where;
    if (x && *x) where = std::string("DISPLAY=") + x;
    if (haveWayland) where += (where.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wl;
    if (where.empty())
        *error =
            "no display: DISPLAY and WAYLAND_DISPLAY are not set (use --headless to run "
            "without a window)";
    else
        *error = "no display: cannot connect to " + where;
    if (!tried.empty()) *error += " (tried " + tried + ")";
    return false;
}

int SdlPlatform::FittingScale() const {
    // The largest whole factor that leaves room for the window frame and title bar inside
    // the usable area (at least 1); 0 when the screen does not say its size.
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return 0;
    return std::max(1, std::min((r.w - 32) / kW, (r.h - 64) / kH));
}

bool SdlPlatform::Open(const WindowOptions& options, std::string* error) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The program catches the signals that end it itself, SIGHUP and SIGQUIT too.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!InitVideo(error)) return false;
    blockingWait_ = InList(SDL_GetCurrentVideoDriver(), kBlockingDrivers);
    // Without it a signal would wait for the next event; the run still ends by it then.
    if (blockingWait_) signalWake_.Start();

    // The largest whole factor that fits the screen, unless a smaller one is asked for: a
    // window larger than the screen would hide its title and status bars.
    const int fits = FittingScale();
    int scale = options.scale > 0 ? options.scale : std::max(1, fits);
    if (fits > 0 && scale > fits && !options.fullscreen) {
        std::fprintf(stderr, "stromrichter: --scale %d does not fit the screen: using %d\n", scale,
                     fits);
        scale = fits;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, kW * scale, kH * scale, flags);
    if (!window_) {
        *error = std::string("window cannot be created: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kW, kH);
    if (options.fullscreen) SDL_ShowCursor(SDL_DISABLE);

    // Whole-factor scaling only looks right without smoothing; the hint must come before the
    // texture exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // SDL's own software renderer straight into the window first: a 640 x 480 picture that
    // changes at most 60 times a second needs no graphics driver, and it holds a sixth of
    // the memory (no OpenGL library, none of its failures under a memory limit); the
    // accelerated renderer is the fallback. SDL_RENDER_DRIVER in the environment still
    // chooses.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    {
        DriverGuard guard;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (guard.TakeWindowSystemError() && renderer_) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        drawsIntoSurface_ = renderer_ != nullptr;
        if (!renderer_) {
            const std::string software = SDL_GetError();
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
            renderer_ = SDL_CreateRenderer(window_, -1, 0);
            if (!renderer_ || guard.TakeWindowSystemError()) {
                const std::string why =
                    renderer_ ? "the X server refused its context" : SDL_GetError();
                const char* forced = std::getenv("SDL_RENDER_DRIVER");
                if (forced && *forced)
                    *error = std::string("window cannot be created: renderer \"") + forced +
                             "\" (SDL_RENDER_DRIVER) cannot start: " + why;
                else
                    *error = "window cannot be created: no renderer (software: " + software +
                             "; accelerated: " + why + ")";
                return false;
            }
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     kW, kH);
        if (!texture_) {
            *error = std::string("window cannot be created: no texture: ") + SDL_GetError();
            return false;
        }
        // The first picture goes through the driver before the guard ends.
        Render();
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);

    SDL_StartTextInput();
    if (!options.mute) audio_ = SdlAudio::Open();
    shotScale_ = options.shotScale;

    // Black until the program presents its first picture.
    Render();
    start_ = std::chrono::steady_clock::now();
    return true;
}

// ---------------------------------------------------------------- events

void SdlPlatform::Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void SdlPlatform::Handle(const SDL_Event& e) {
    sdlkeys::KeyEvent k;
    switch (e.type) {
        case SDL_QUIT: {
            PlatformEvent q;
            q.kind = PlatformEvent::Kind::Quit;
            events_.push_front(std::move(q));
            return;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Render();
            return;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            Upload();
            Render();
            return;
        case SDL_KEYDOWN:
            k.kind = sdlkeys::KeyEvent::Kind::KeyDown;
            k.keycode = e.key.keysym.sym;
            k.scancode = e.key.keysym.scancode;
            k.modifiers = ModifierFlags(e.key.keysym.mod);
            k.repeat = e.key.repeat != 0;
            break;
        case SDL_TEXTINPUT:
            k.kind = sdlkeys::KeyEvent::Kind::Text;
            k.text = e.text.text;
            break;
        case SDL_KEYUP:
        case SDL_TEXTEDITING:
            k.kind = sdlkeys::KeyEvent::Kind::Other;
            break;
        default:
            return;  // mouse and the like: not part of the keyboard's sequence
    }

    sdlkeys::KeyMapResult r = sdlkeys::MapKeyEvent(keyState_, k);
    keyState_ = r.state;
    switch (r.action) {
        case sdlkeys::KeyAction::None:
            break;
        case sdlkeys::KeyAction::Keys:
            for (KeyPress& key : r.keys) {
                PlatformEvent pe;
                pe.kind = PlatformEvent::Kind::Key;
                pe.key = std::move(key);
                events_.push_back(std::move(pe));
            }
            break;
        case sdlkeys::KeyAction::ToggleFullscreen:
            ToggleFullscreen();
            break;
        case sdlkeys::KeyAction::Screenshot:
        case sdlkeys::KeyAction::SvgScreenshot: {
            PlatformEvent pe;
            pe.kind = PlatformEvent::Kind::Shot;
            pe.path =
                shotNames_.Next(r.action == sdlkeys::KeyAction::SvgScreenshot ? ".svg" : ".png");
            pe.byUser = true;
            events_.push_back(std::move(pe));
            break;
        }
    }
}

PlatformEvent SdlPlatform::Poll() {
    // A signal that ends the run (see interrupt.h) closes the window as closing it would.
    if (CaughtSignal()) {
        PlatformEvent q;
        q.kind = PlatformEvent::Kind::Quit;
        return q;
    }
    Pump();
    if (events_.empty()) return PlatformEvent{};
    PlatformEvent e = std::move(events_.front());
    events_.pop_front();
    return e;
}

void SdlPlatform::ToggleFullscreen() {
    if (Fullscreen())
        LeaveFullscreen();
    else
        EnterFullscreen();
    // SDL's idea of the size may differ from the window's: the picture goes by the real one.
    int w = 0, h = 0, rw = 0, rh = 0;
    RealWindowSize(window_, &w, &h);
    SDL_GetRendererOutputSize(renderer_, &rw, &rh);
    if (w != rw || h != rh) {
        SDL_SetWindowSize(window_, w, h);
        Pump();
    }
    SDL_ShowCursor(Fullscreen() ? SDL_DISABLE : SDL_ENABLE);
    Render();
}

bool SdlPlatform::CoversDisplay() {
    SDL_Rect d{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &d) != 0)
        return false;
    // A window manager answers with a resize: a moment is given for it.
    for (int i = 0; i < 30; ++i) {
        Pump();
        int w = 0, h = 0;
        RealWindowSize(window_, &w, &h);
        if (w >= d.w && h >= d.h) return true;
        SDL_Delay(10);
    }
    return false;
}

void SdlPlatform::EnterFullscreen() {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0 && CoversDisplay())
        return;
    // No full screen from the window system (an X server without a window manager): SDL's
    // request is taken back and the window itself covers the display, without a border.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_Rect d{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &d) == 0) {
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, d.x, d.y);
        SDL_SetWindowSize(window_, d.w, d.h);
        coversByItself_ = CoversDisplay();
    }
    // Nor that: the window stays as it was.
    if (!coversByItself_) RestoreWindow();
}

void SdlPlatform::LeaveFullscreen() {
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP)
        SDL_SetWindowFullscreen(window_, 0);
    RestoreWindow();
}

void SdlPlatform::RestoreWindow() {
    coversByItself_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    if (windowed_.w > 0) {
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    Pump();
}

// ---------------------------------------------------------------- time

void SdlPlatform::WaitUntil(double until) {
    // What has arrived since the last look is queued for Poll and ends the wait; SDL's own
    // queue is then empty, so that its wait below blocks until something new comes.
    const std::size_t queued = events_.size();
    Pump();
    if (events_.size() != queued) return;
    const double now = Now();
    // A sound device left open after its last tone wakes its thread for every buffer: it is
    // closed when it has been silent for a while, so a long wait wakes once for that.
    if (audio_) until = std::min(until, audio_->Rest(now));
    const double left = until - now;
    if (left <= 0) return;
    // Without end (until infinite): until the next event.
    const int ms = left < 3600 ? static_cast<int>(std::ceil(left * 1000.0)) : -1;
    if (blockingWait_) {
        SDL_WaitEventTimeout(nullptr, ms);  // wakes early for an event
    } else {
        // No keyboard behind these drivers: only a quit signal can arrive meanwhile.
        SDL_Delay(static_cast<Uint32>(ms < 0 ? 50 : std::min(ms, 50)));
    }
}

// ---------------------------------------------------------------- presenting

void SdlPlatform::Show(const Frame& frame) {
    shown_ = frame;
    Upload(frame.firstRow, frame.lastRow);
    if (!RenderRows(frame.firstRow, frame.lastRow)) Render();
}

bool SdlPlatform::RenderRows(int first, int last) {
    // A blinking prompt changes one text row: scaling and sending the whole window for it
    // would cost the most of a waiting menu. The rows' part of the window is drawn exactly
    // as drawing the whole would draw it: at a whole factor the rows scaled, reduced the
    // reduced rows that read them.
    if (!drawsIntoSurface_ || (first == 0 && last == kH - 1)) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w != drawnW_ || h != drawnH_) return false;
    const ScalePlan plan = PlanScale(w, h);
    if (plan.smooth && (!reduced_ || !reduction_.PreparedFor(plan.whole, plan.w, plan.h)))
        return false;
    SDL_Rect src{0, first, kW, last - first + 1};
    SDL_Rect dst{plan.x, plan.y + first * plan.whole, plan.w, src.h * plan.whole};
    SDL_Texture* from = texture_;
    if (plan.smooth) {
        int top = 0, bottom = 0;
        reduction_.ReducedRows(first, last, &top, &bottom);
        if (top > bottom) return true;  // no reduced row reads them
        from = Reduced(plan, top, bottom);
        if (!from) return false;
        src = SDL_Rect{0, top, plan.w, bottom - top + 1};
        dst = SDL_Rect{plan.x, plan.y + top, plan.w, src.h};
    }
    return SDL_RenderCopy(renderer_, from, &src, &dst) == 0 && SDL_RenderFlush(renderer_) == 0 &&
           SDL_UpdateWindowSurfaceRects(window_, &dst, 1) == 0;
}

void SdlPlatform::Upload(int first, int last) {
    if (!shown_.rgba) return;
    const SDL_Rect rows{0, first, kW, last - first + 1};
    SDL_UpdateTexture(texture_, &rows, shown_.rgba + static_cast<std::size_t>(first) * kW * 4,
                      kW * 4);
}

SDL_Texture* SdlPlatform::Reduced(const ScalePlan& plan, int from, int to) {
    // Kept from picture to picture; made again, and reduced whole, when the plan changes.
    if (!reduction_.PreparedFor(plan.whole, plan.w, plan.h) || !reduced_) {
        if (reduced_) SDL_DestroyTexture(reduced_);
        reduced_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     plan.w, plan.h);
        if (!reduced_) return nullptr;
        SDL_SetTextureBlendMode(reduced_, SDL_BLENDMODE_NONE);
        reduction_.Prepare(plan.whole, plan.w, plan.h);
        from = 0;
        to = plan.h - 1;
    }
    const SDL_Rect rows{0, from, plan.w, to - from + 1};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(reduced_, &rows, &pixels, &pitch) != 0) return nullptr;
    reduction_.Reduce(shown_.rgba, from, to, static_cast<std::uint8_t*>(pixels), pitch);
    SDL_UnlockTexture(reduced_);
    return reduced_;
}

void SdlPlatform::Render(bool present) {
    // The scale rule in the drawable's real size; the bars around in the background colour.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const ScalePlan plan = PlanScale(w, h);
    const SDL_Rect dst{plan.x, plan.y, plan.w, plan.h};
    const Rgb bg = shown_.rgba ? shown_.palette[0] : Rgb{0, 0, 0};
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    if (shown_.rgba) {
        SDL_Texture* reduced = plan.smooth ? Reduced(plan, 0, plan.h - 1) : nullptr;
        if (reduced) {
            SDL_RenderCopy(renderer_, reduced, nullptr, &dst);
        } else {
            // At a whole factor; reduced without the memory for it, smoothly from 1.
            if (plan.smooth) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
            SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
            SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        }
    }
    drawnW_ = w;
    drawnH_ = h;
    if (present) SDL_RenderPresent(renderer_);
}

bool SdlPlatform::Read(WindowPicture& out) {
    Pump();
    Render(false);
    const bool ok = ReadAsShown(out);
    SDL_RenderPresent(renderer_);
    return ok;
}

bool SdlPlatform::ReadAsShown(WindowPicture& out) {
    SDL_GetRendererOutputSize(renderer_, &out.w, &out.h);
    out.rgb.assign(static_cast<std::size_t>(out.w) * out.h * 3, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, out.rgb.data(),
                                out.w * 3) == 0;
}

}  // namespace

WindowProbe* ProbeWindow(Platform& window) {
    return dynamic_cast<SdlPlatform*>(&window);
}

std::unique_ptr<Platform> MakeSdlPlatform(const WindowOptions& options, std::string* error) {
    auto platform = std::make_unique<SdlPlatform>();
    std::string why;
    if (!platform->Open(options, &why)) {
        if (error) *error = why;
        return nullptr;
    }
    return platform;
}

}  // namespace sr
