#include "platform/web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>
#include <deque>
#include <set>
#include <string>

#include "base/png.h"
#include "platform/box_reduction.h"
#include "platform/shot_names.h"
#include "platform/web/web_keymap.h"

// The page side (platform/web/shell.html), under Module.page.
// The picture: in colours (rgba, null when the page colours it itself), its attributes and
// its 16 colours (48 bytes R, G, B), and the rows and columns that changed.
EM_JS(void, sr_page_present,
      (const std::uint8_t* rgba, const std::uint8_t* pixels, const std::uint8_t* rgb, int firstRow,
       int lastRow, int firstColumn, int lastColumn),
      { Module.page.present(rgba, pixels, rgb, firstRow, lastRow, firstColumn, lastColumn); });
EM_JS(int, sr_page_wants_colours, (), { return Module.page.wantsColours() ? 1 : 0; });
EM_JS(void, sr_page_tone, (int hz, double seconds), { Module.page.tone(hz, seconds); });
// A screenshot to download: the picture as PNG, each pixel `scale` x `scale` (marked for
// print at `perMetre` pixels per metre when scale > 1); or an SVG document of `length` bytes.
EM_JS(void, sr_page_save,
      (const char* name, const std::uint8_t* pixels, const std::uint8_t* rgb, int scale,
       int perMetre),
      {
          Module.page.save(UTF8ToString(name), HEAPU8.slice(pixels, pixels + 640 * 480),
                           HEAPU8.slice(rgb, rgb + 48), scale, perMetre);
      });
EM_JS(void, sr_page_save_svg, (const char* name, const char* svg, int length),
      { Module.page.saveSvg(UTF8ToString(name), HEAPU8.slice(svg, svg + length)); });
EM_JS(void, sr_page_toggle_fullscreen, (), { Module.page.toggleFullscreen(); });
EM_JS(void, sr_page_wake, (), { Module.page.wake(); });
EM_JS(void, sr_page_message, (const char* utf8), { Module.page.message(UTF8ToString(utf8)); });
// Yields to the browser for ms milliseconds (ms < 0: without end), or until a key press
// arrives. The page calls back to resume the program (no promise between: each step of one
// would be another turn of the browser's microtask queue at every wait). Listed in the
// link's ASYNCIFY_IMPORTS as the one call that unwinds.
EM_JS(void, sr_page_sleep, (double ms),
      { Asyncify.handleSleep(function(resume) { Module.page.sleep(ms, resume); }); });

namespace sr {
namespace {

static_assert(Frame::kWidth == 640 && Frame::kHeight == 480, "the page's canvas is 640 x 480");

unsigned ModifierFlags(const EmscriptenKeyboardEvent& e) {
    unsigned m = 0;
    if (e.shiftKey) m |= webkeys::kModShift;
    if (e.ctrlKey) m |= webkeys::kModCtrl;
    if (e.altKey) m |= webkeys::kModAlt;
    if (e.metaKey) m |= webkeys::kModMeta;
    return m;
}

// The 16 colours as 48 bytes: R, G, B of each.
void PaletteBytes(const std::array<Rgb, 16>& palette, std::uint8_t* out) {
    for (const Rgb& c : palette) {
        *out++ = c.r;
        *out++ = c.g;
        *out++ = c.b;
    }
}

// The picture and palette the page shows, as attributes and RGB (for the page's own test).
std::array<std::uint8_t, Frame::kPixels + 48> gShownFrame{};
bool gShownAny = false;

// The columns of rows first..last in which `now` differs from `before`: the first and the
// last (first > last when none). Each row is looked at, a word of eight pixels at a time,
// only from its ends to the columns found so far.
void ChangedColumns(const std::uint8_t* now, const std::uint8_t* before, int first, int last,
                    int* from, int* to) {
    constexpr int kW = Frame::kWidth, kWords = kW / 8;
    static_assert(kW % 8 == 0 && std::endian::native == std::endian::little,
                  "a row is whole words, byte 0 of a word its first column");
    auto word = [](const std::uint8_t* row, int w) {
        std::uint64_t v;
        std::memcpy(&v, row + 8 * w, 8);
        return v;
    };
    int x0 = kW, x1 = -1;
    for (int y = first; y <= last; ++y) {
        const std::uint8_t* a = now + static_cast<std::size_t>(y) * kW;
        const std::uint8_t* b = before + static_cast<std::size_t>(y) * kW;
        for (int w = 0; 8 * w < x0; ++w)
            if (const std::uint64_t d = word(a, w) ^ word(b, w)) {
                x0 = std::min(x0, 8 * w + std::countr_zero(d) / 8);
                break;
            }
        for (int w = kWords - 1; w >= 0 && 8 * w + 7 > x1; --w)
            if (const std::uint64_t d = word(a, w) ^ word(b, w)) {
                x1 = std::max(x1, 8 * w + (63 - std::countl_zero(d)) / 8);
                break;
            }
    }
    *from = x0;
    *to = x1;
}

// The picture reduced by area where the page shows it so (on its 2D canvas): the device
// pixels, w x h x 4 bytes, kept between pictures, so that only the changed ones are redone.
BoxReduction gReduction;
std::vector<std::uint8_t> gReduced;
// A picture of the page's own (attributes and 48 bytes of colours), for its tests' patterns.
std::array<std::uint8_t, Frame::kPixels + 48> gPagePicture{};
// The device pixels the last reduction redid: how many areas, then of each its first column,
// first row, last column and last row.
std::vector<int> gReducedAreas;

class WebPlatform final : public Platform {
public:
    WebPlatform() {
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE,
                                        &WebPlatform::OnKeyDown);
    }
    ~WebPlatform() override {
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE,
                                        nullptr);
    }

    double Now() override { return (emscripten_get_now() - start_) / 1000.0; }
    PlatformEvent Poll() override;
    void WaitUntil(double t) override;
    void Show(const Frame& frame) override;
    void QueueTone(int hz, double seconds) override { sr_page_tone(hz, seconds); }
    bool WantsColours() const override { return wantsColours_; }
    bool SaveFrame(const Frame& frame, const std::string& name, std::string* error) override;
    bool SavesSvg() const override { return true; }
    bool SaveSvg(const std::string& svg, const std::string& name, std::string* error) override;

private:
    static EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* self);
    void Take(webkeys::KeyMapResult r);
    // The screenshot asked for by a page key: its name, and whether it is the print size.
    PlatformEvent Screenshot(webkeys::KeyAction kind);

    double start_ = emscripten_get_now();
    // The page colours the attributes itself where it draws with the graphics processor.
    bool wantsColours_ = sr_page_wants_colours() != 0;
    std::deque<PlatformEvent> events_;
    // The browser keeps downloads apart itself; within a run no name comes twice.
    ShotNames shotNames_;
    // The names of the PNG shots asked for in print size, until they are saved.
    std::set<std::string> printShots_;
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
    PlatformEvent pe;
    switch (r.action) {
        case webkeys::KeyAction::None:
            return;
        case webkeys::KeyAction::ToggleFullscreen:
            sr_page_toggle_fullscreen();  // inside the key event: the browser allows it
            return;
        case webkeys::KeyAction::Key:
            pe.kind = PlatformEvent::Kind::Key;
            pe.key = std::move(r.key);
            break;
        case webkeys::KeyAction::Screenshot:
        case webkeys::KeyAction::PrintScreenshot:
        case webkeys::KeyAction::SvgScreenshot:
            pe = Screenshot(r.action);  // the core confirms the shot with its tones
            break;
    }
    events_.push_back(std::move(pe));
    sr_page_wake();
}

PlatformEvent WebPlatform::Poll() {
    if (events_.empty()) return PlatformEvent{};
    PlatformEvent e = std::move(events_.front());
    events_.pop_front();
    return e;
}

// ---------------------------------------------------------------- time and pictures

void WebPlatform::WaitUntil(double t) {
    // One sleep of the page; a key pressed meanwhile ends it early (the caller loops). With
    // no end (t infinite) only a key ends it.
    if (!std::isfinite(t)) {
        sr_page_sleep(-1);
        return;
    }
    const double left = t - Now();
    if (left > 0) sr_page_sleep(left * 1000.0);
}

void WebPlatform::Show(const Frame& frame) {
    // The rows outside firstRow..lastRow are those already shown.
    // Of those, only the columns that changed are drawn again, unless the colours changed.
    std::uint8_t* rgb = gShownFrame.data() + Frame::kPixels;
    std::array<std::uint8_t, 48> colours{};
    PaletteBytes(frame.palette, colours.data());
    int firstColumn = 0, lastColumn = Frame::kWidth - 1;
    if (gShownAny && std::equal(colours.begin(), colours.end(), rgb))
        ChangedColumns(frame.pixels, gShownFrame.data(), frame.firstRow, frame.lastRow,
                       &firstColumn, &lastColumn);
    if (firstColumn > lastColumn) {  // the rows the frame names are those on the page
        firstColumn = 0;
        lastColumn = Frame::kWidth - 1;
    }
    gShownAny = true;
    const std::size_t from = static_cast<std::size_t>(frame.firstRow) * Frame::kWidth;
    const std::size_t to = static_cast<std::size_t>(frame.lastRow + 1) * Frame::kWidth;
    std::copy(frame.pixels + from, frame.pixels + to, gShownFrame.begin() + from);
    std::copy(colours.begin(), colours.end(), rgb);
    sr_page_present(frame.rgba, frame.pixels, rgb, frame.firstRow, frame.lastRow, firstColumn,
                    lastColumn);
}

// ---------------------------------------------------------------- screenshots

// The print size: each pixel 4 x 4, at 300 dpi 21.7 cm wide (as --shot-scale 4 natively).
constexpr int kPrintScale = 4;

PlatformEvent WebPlatform::Screenshot(webkeys::KeyAction kind) {
    PlatformEvent pe;
    pe.kind = PlatformEvent::Kind::Shot;
    pe.byUser = true;
    pe.path = shotNames_.Next(kind == webkeys::KeyAction::SvgScreenshot ? ".svg" : ".png");
    if (kind == webkeys::KeyAction::PrintScreenshot) printShots_.insert(pe.path);
    return pe;
}

bool WebPlatform::SaveFrame(const Frame& frame, const std::string& name, std::string*) {
    std::array<std::uint8_t, 48> rgb{};
    PaletteBytes(frame.palette, rgb.data());
    const int scale = printShots_.erase(name) != 0 ? kPrintScale : 1;
    sr_page_save(name.c_str(), frame.pixels, rgb.data(), scale, PrintPixelsPerMetre(scale));
    return true;
}

bool WebPlatform::SaveSvg(const std::string& svg, const std::string& name, std::string*) {
    sr_page_save_svg(name.c_str(), svg.data(), static_cast<int>(svg.size()));
    return true;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const std::uint8_t* sr_web_shown_frame() {
    return gShownFrame.data();
}

// The page's calls for the picture reduced by area: the device pixels for a size (prepared
// once for it), a place for a picture of its own, and the device pixels brought up to
// `pixels` (in the colours `rgb`), which may differ from the picture before in program rows
// first..last and columns x0..x1 (`all`: the device pixels are all redone, the canvas may
// have lost them). The areas redone are returned (BoxReduction::Update: one for each band
// of program rows that changed).
extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t* sr_web_reduce_to(int w, int h) {
    if (w != gReduction.Width() || h != gReduction.Height()) {
        gReduction.Prepare(w, h);
        gReduced.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    }
    return gReduced.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t* sr_web_page_picture() {
    return gPagePicture.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE const int* sr_web_reduce(const std::uint8_t* pixels,
                                                         const std::uint8_t* rgb, int first,
                                                         int last, int x0, int x1, int all) {
    if (all) gReduction.Forget();
    const std::vector<BoxReduction::Area>& areas =
        gReduction.Update(pixels, rgb, first, last, x0, x1, gReduced.data());
    gReducedAreas.assign(1, static_cast<int>(areas.size()));
    for (const BoxReduction::Area& a : areas)
        gReducedAreas.insert(gReducedAreas.end(),
                             {a.columns.from, a.rows.from, a.columns.to, a.rows.to});
    return gReducedAreas.data();
}

std::unique_ptr<Platform> MakeWebPlatform() {
    return std::make_unique<WebPlatform>();
}

void PageTextScreen::Beep() {
    sr_page_tone(800, 0.247);
}

void PageTextScreen::WriteLine(std::string_view utf8) {
    sr_page_message(std::string(utf8).c_str());
}

}  // namespace sr
