// End-to-end test of the browser build in headless Chromium: types key scripts into the page
// (on the keyboard, and on the on-screen keys) and compares the picture with the native
// headless screenshot of the same script, attribute for attribute and colour for colour.
//
//   node tests/web/browser_test.mjs --html build-web/stromrichter.html --native build/stromrichter
//
// Chromium is the one on PATH (or CHROMIUM=/path); playwright-core drives it, and never
// downloads a browser of its own. To add a page: append a case to kCases.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { decodePalettePng } from "./png.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

const W = 640, H = 480;
const kSettleMs = 8000;   // how long a picture may take to appear after the last key

// Every case: the keys that reach a picture (key script tokens), and how they are typed:
// "keyboard" (key presses), "click" (the on-screen keys with the mouse), "tap" (the same
// by touch). `tones` also compares the tones played with the native trace; `download`
// takes a screenshot after the picture, in a way of kShotWays, and compares the downloaded
// file with the native shot of the same keys.
const kCases = [
  { name: "main menu", keys: "wait:1", via: "keyboard", server: true },
  { name: "help page F1", keys: "F1 wait:1", via: "keyboard" },
  { name: "colour page", keys: "f wait:1", via: "keyboard" },
  { name: "main menu in scheme w", keys: "f w wait:1.5", via: "keyboard" },
  { name: "M1, α = 34°", keys: "1 wait:2 wait:0.3 Right*4 wait:1", via: "keyboard",
    download: "menu-keys:print" },
  { name: "M1, chapter end", keys: "1 wait:2 Enter wait:1", via: "keyboard" },
  { name: "B2H, α = 40°, answers shown", keys: "2 wait:2 Down wait:0.3 Left*5 F9 wait:1",
    via: "keyboard", download: "Ctrl+PrintScreen" },
  { name: "B2C in scheme s, α = 48°", keys: "f s wait:1.5 2 wait:2 wait:0.3 Right*3 wait:1",
    via: "keyboard", download: "Alt+g" },
  { name: "F12 on M1 (program label, melody)", keys: "1 wait:2 F12 wait:1", via: "keyboard",
    tones: true },
  { name: "exit question answered j", keys: "Enter wait:1 j wait:1", via: "keyboard",
    tones: true, ends: true },
  // The three-phase chapters: every page, its keys, and what they draw over the page.
  { name: "M3U, answers and B6U comparison (F9, F6)", keys: "3 wait:3 F9 wait:0.5 F6 wait:1",
    via: "keyboard" },
  { name: "M3U simulation, → three times (no pause left), F9 during the run",
    keys: "3 wait:3 F3 wait:0.3 Right*3 wait:0.5 F9 wait:4", via: "keyboard" },
  { name: "M3C in scheme s, α = 75°",
    keys: "f s wait:1.5 4 wait:3 Right wait:0.05 Right*14 wait:1", via: "keyboard",
    download: "menu-keys:svg" },
  { name: "M3C, α = 0° (blinking hint)", keys: "4 wait:3 Left wait:0.05 Left*59 wait:1",
    via: "keyboard" },
  { name: "B6U, manual simulation at position 50, answers",
    keys: "5 wait:3 Right wait:0.05 Right*49 F9 wait:1", via: "keyboard" },
  { name: "B6C, α = 95°, answers shown", keys: "6 wait:3 Up wait:0.05 Up*64 F9 wait:1",
    via: "keyboard", download: "Shift+PrintScreen" },
  { name: "B6C, α = 90°, manual simulation in the current gap (position 70)",
    keys: "6 wait:3 Up wait:0.05 Up*59 wait:1 Right wait:0.05 Right*69 wait:1", via: "keyboard" },
  // The on-screen keys give the same pictures as the real keys.
  { name: "on-screen keys: M1, α = 27°, F9", keys: "1 wait:2 wait:0.3 Left*3 F9 wait:1",
    via: "click" },
  { name: "on-screen keys: help page F2, back, B2H, α = 47°",
    keys: "F2 wait:1 x wait:1 2 wait:2 Down wait:0.3 Right*2 wait:1", via: "tap" },
  { name: "on-screen keys: F12 on B2", keys: "2 wait:2 F12 wait:1", via: "click",
    tones: true },
  { name: "on-screen keys: F1, then the letter field: colour page, scheme w",
    keys: "F1 wait:1 x wait:1 f wait:1 w wait:1.5", via: "click" },
  { name: "on-screen screenshot button", keys: "1 wait:2 wait:1", via: "click",
    download: "menu:png" },
  { name: "on-screen screenshot button: B2C as SVG", keys: "2 wait:2 wait:1", via: "click",
    download: "menu:svg" },
  { name: "on-screen keys: B6C, α = 20°, F9", keys: "6 wait:3 Down wait:0.3 Down*9 F9 wait:1",
    via: "click" },
  { name: "on-screen keys: M3C, α = 57°", keys: "4 wait:3 Left wait:0.3 Left*2 wait:1",
    via: "tap", download: "menu:print" },
  { name: "on-screen keys: B6C, α = 40°, as SVG", keys: "6 wait:3 Down wait:0.3 Down*19 wait:1",
    via: "tap", download: "menu:svg" },
];

// ------------------------------------------------------------------ the key script

const kNamed = {
  Enter: "Enter", Esc: "Escape", Space: " ", Tab: "Tab", Backspace: "Backspace",
  Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight",
};
for (let i = 1; i <= 12; i++) kNamed[`F${i}`] = `F${i}`;

// Tokens with their due times, as the program's key script has them: `wait:S` sets the gap
// before the next token (0.5 s by default), `TOKEN*N` presses N times with that gap each.
function parseScript(text) {
  const out = [];
  let due = 0, gap = 0.5;
  for (const token of text.split(/\s+/).filter(Boolean)) {
    if (token.startsWith("wait:")) { gap = Number(token.slice(5)); continue; }
    let name = token, repeat = 1;
    const star = token.lastIndexOf("*");
    if (star > 0 && star + 1 < token.length) {
      repeat = Number(token.slice(star + 1));
      name = token.slice(0, star);
    }
    for (let r = 0; r < repeat; r++) {
      due += gap;
      out.push({ due, name });
    }
    gap = 0.5;
  }
  return { tokens: out, end: due + gap };
}

function keyboardKey(name) {
  const m = /^(Shift|Ctrl|Alt)\+(.+)$/.exec(name);
  if (m) return `${m[1] === "Ctrl" ? "Control" : m[1]}+${kNamed[m[2]]}`;
  if (kNamed[name]) return kNamed[name];
  if ([...name].length === 1) return name;
  throw new Error(`the test cannot type the token '${name}'`);
}

async function typeToken(page, via, name) {
  if (via === "keyboard") return page.keyboard.press(keyboardKey(name));
  const button = `#keys button[data-key="${kNamed[name]}"]`;
  if (kNamed[name] && (await page.$(button))) {
    if (via === "tap") return page.tap(button);
    return page.click(button);
  }
  if ([...name].length === 1) return page.fill("#typed", name);   // the letter field
  throw new Error(`no on-screen key for the token '${name}'`);
}

// ------------------------------------------------------------------ native pictures

// The native headless run of the same script: its screenshot at the end (none for a script
// that ends the program: the program is gone before the shot's time, and a shot left over
// would make the run fail) and the tones of its trace.
function nativeRun(native, keys, dir, name, ends) {
  const base = path.join(dir, name.replace(/[^A-Za-z0-9]+/g, "-"));
  execFileSync(native, ["--headless", "--keys", ends ? keys : `${keys} shot:${base}.png`,
                        "--trace", `${base}.trace`], { stdio: "inherit" });
  const shot = ends ? null : decodePalettePng(fs.readFileSync(`${base}.png`));
  const tones = fs.readFileSync(`${base}.trace`, "utf8").split("\n")
    .map(l => l.split(" ")).filter(f => f[1] === "tone" || f[1] === "beep")
    .map(f => f[1] === "beep" ? [800, 0.247] : [Number(f[2]), Number(f[3]) / 18.2065]);
  return { shot, tones, base };
}

// The native headless shot of the same keys in the form a download takes: "png" the
// picture (of the run above), "print" the PNG of --shot-scale 4 (decoded), "svg" the SVG
// document (its bytes).
function nativeShot(native, keys, run, kind) {
  if (kind === "png") return run.shot;
  const file = `${run.base}.native.${kind === "svg" ? "svg" : "x4.png"}`;
  execFileSync(native, [...(kind === "print" ? ["--shot-scale", "4"] : []), "--headless",
                        "--keys", `${keys} shot:${file}`], { stdio: "inherit" });
  const bytes = fs.readFileSync(file);
  return kind === "svg" ? bytes : decodePalettePng(bytes);
}

// ------------------------------------------------------------------ the page

// The viewport of the cases that type into the page and hold its keys (CSS pixels).
const kRoomy = { width: 1300, height: 1100 };

// Loads the page and waits until the program has started: its runtime is up, or with
// `picture` its first picture is shown.
async function load(page, url, picture = false) {
  await page.goto(url);
  await page.waitForFunction(picture
    ? () => window.stromrichterPage.firstPictureMs !== null
    : () => window.stromrichterPage && window.stromrichterPage.started);
}

// Opens the page in a new browser context (the browser's own viewport unless one is given,
// device pixel ratio `dpr`, `touch`), runs `body` on it once the program has started and
// closes the context. `errors`, if given, gathers the page's uncaught errors from the start,
// with `consoleErrors` also the errors it writes to its console.
async function withPage(browser, url, how, body) {
  const { viewport, dpr, touch = false, mobile = false, draw, picture, errors,
          consoleErrors } = how;
  // The page follows the browser's language: German unless a case says otherwise, as the
  // native headless runs it is compared with speak.
  const { locale = "de-DE" } = how;
  const context = await browser.newContext({
    viewport, deviceScaleFactor: dpr, hasTouch: touch || mobile, isMobile: mobile,
    acceptDownloads: true, locale });
  // "2d": as a browser without WebGL 2; "webgl2": WebGL 2 whatever renders it.
  if (draw === "2d") await context.addInitScript(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return type === "webgl2" ? null : get.call(this, type, ...rest);
    };
  });
  if (draw === "webgl2") await context.addInitScript(() => { window.stromrichterDraw = "webgl2"; });
  try {
    const page = await context.newPage();
    if (errors) page.on("pageerror", e => errors.push(e.message));
    if (errors && consoleErrors)
      page.on("console", m => { if (m.type() === "error") errors.push(m.text()); });
    await load(page, url, picture);
    return await body(page);
  } finally {
    await context.close();
  }
}

// Compares the page's picture with the expected one, inside the page: the attributes and
// palette the page shows, and the canvas pixels as the browser has them.
function comparePicture() {
  const e = window.__expected;
  const ptr = Module._sr_web_shown_frame();
  if (!ptr) return { shown: false };
  const frame = Module.HEAPU8.subarray(ptr, ptr + 640 * 480 + 48);
  let attrDiff = 0, x0 = 640, y0 = 480, x1 = -1, y1 = -1;
  for (let i = 0; i < 640 * 480; i++) {
    if (frame[i] === e.pixels[i]) continue;
    attrDiff++;
    const x = i % 640, y = (i / 640) | 0;
    x0 = Math.min(x0, x); x1 = Math.max(x1, x); y0 = Math.min(y0, y); y1 = Math.max(y1, y);
  }
  let paletteDiff = 0;
  for (let i = 0; i < 48; i++) if (frame[640 * 480 + i] !== e.palette[i]) paletteDiff++;
  let canvasDiff = -1;
  if (attrDiff === 0 && paletteDiff === 0) {
    const rgba = window.stromrichterPage.frame.getContext("2d")
      .getImageData(0, 0, 640, 480).data;
    canvasDiff = 0;
    for (let i = 0; i < 640 * 480; i++) {
      const c = 3 * (e.pixels[i] & 15);
      if (rgba[4 * i] !== e.palette[c] || rgba[4 * i + 1] !== e.palette[c + 1] ||
          rgba[4 * i + 2] !== e.palette[c + 2] || rgba[4 * i + 3] !== 255) canvasDiff++;
    }
  }
  return { shown: true, attrDiff, paletteDiff, canvasDiff, box: [x0, y0, x1, y1] };
}

async function waitForPicture(page, expected) {
  await page.evaluate(([p, pal]) => {
    const bytes = s => Uint8Array.from(atob(s), c => c.charCodeAt(0));
    window.__expected = { pixels: bytes(p), palette: bytes(pal) };
  }, [Buffer.from(expected.pixels).toString("base64"),
      Buffer.from(expected.palette).toString("base64")]);
  const until = Date.now() + kSettleMs;
  let last = null;
  // Pages that blink show the expected picture once per blink: wait for it.
  while (Date.now() < until) {
    last = await page.evaluate(comparePicture);
    if (last.shown && last.attrDiff === 0 && last.paletteDiff === 0) return last;
    await page.waitForTimeout(40);
  }
  return last;
}

function sameShot(a, b) {
  return a.width === b.width && a.height === b.height &&
    Buffer.compare(Buffer.from(a.pixels), Buffer.from(b.pixels)) === 0 &&
    Buffer.compare(Buffer.from(a.palette), Buffer.from(b.palette)) === 0;
}

function sameTones(browser, native) {
  if (browser.length !== native.length) return false;
  return browser.every((t, i) => t[0] === native[i][0] && Math.abs(t[1] - native[i][1]) < 1e-6);
}

// The ways to take a screenshot: a key of the page, or a choice of the "Bild" menu, taken
// with the pointer of the case (mouse or touch) or, once the menu is open, with the keys.
const kShotWays = {
  "Alt+g": { kind: "png", keys: ["Alt+g"] },
  "Ctrl+PrintScreen": { kind: "print", keys: ["Control+PrintScreen"] },
  "Shift+PrintScreen": { kind: "svg", keys: ["Shift+PrintScreen"] },
  "menu:png": { kind: "png", choice: "png" },
  "menu:print": { kind: "print", choice: "print" },
  "menu:svg": { kind: "svg", choice: "svg" },
  "menu-keys:print": { kind: "print", menuKeys: ["ArrowDown", "Enter"] },
  "menu-keys:svg": { kind: "svg", menuKeys: ["End", "ArrowUp", "Tab", " "] },
};

async function askForShot(page, c, way) {
  const press = sel => c.via === "tap" ? page.tap(sel) : page.click(sel);
  if (way.keys) {
    for (const k of way.keys) await page.keyboard.press(k);
    return;
  }
  await press("#shot");
  if (way.choice) return press(`#shotmenu [data-shot=${way.choice}]`);
  for (const k of way.menuKeys) await page.keyboard.press(k);
}

// The screenshot download of a case against the native shot of its keys: the PNG picture
// for picture, the print-size PNG (2560 x 1920) with the native pHYs too, the SVG byte for
// byte; the menu closed again.
async function downloadProblems(page, c, native, opts) {
  const problems = [];
  const way = kShotWays[c.download];
  const [download] = await Promise.all([
    page.waitForEvent("download", { timeout: 10000 }), askForShot(page, c, way)]);
  const name = download.suggestedFilename();
  const ext = way.kind === "svg" ? "svg" : "png";
  if (!new RegExp(`^stromrichter-\\d{8}-\\d{6}(-\\d+)?\\.${ext}$`).test(name))
    problems.push(`screenshot download named '${name}'`);
  const saved = `${native.base}.download.${ext}`;
  await download.saveAs(saved);
  const expected = nativeShot(opts.native, c.keys, native, way.kind);
  const got = fs.readFileSync(saved);
  if (way.kind === "svg") {
    if (Buffer.compare(got, expected) !== 0)
      problems.push(`the downloaded SVG (${got.length} bytes) differs from the native one ` +
                    `(${expected.length} bytes): ${saved}`);
  } else {
    const shot = decodePalettePng(got);
    if (!sameShot(shot, expected))
      problems.push(`the downloaded ${way.kind} screenshot (${shot.width} x ${shot.height}) ` +
                    `differs from the native one (${expected.width} x ${expected.height})`);
    if (JSON.stringify(shot.phys) !== JSON.stringify(expected.phys))
      problems.push(`print size ${JSON.stringify(shot.phys)}, native ${JSON.stringify(expected.phys)}`);
    if (way.kind === "print" && shot.width !== 4 * W)
      problems.push(`the print size is ${shot.width} pixels wide`);
  }
  const menu = await page.evaluate(() => [document.getElementById("shotmenu").hidden,
    document.getElementById("shot").getAttribute("aria-expanded")]);
  if (!menu[0] || menu[1] !== "false") problems.push(`after the shot the menu is ${JSON.stringify(menu)}`);
  return problems;
}

async function runCase(browser, c, opts) {
  const problems = [];
  const native = nativeRun(opts.native, c.keys, opts.dir, c.name, c.ends);
  const errors = [];
  const how = { viewport: kRoomy, touch: c.via === "tap", errors, consoleErrors: true };
  await withPage(browser, c.server ? opts.serverUrl : opts.fileUrl, how, async page => {
    const start = Date.now();
    const script = parseScript(c.keys);
    for (const t of script.tokens) {
      const wait = start + t.due * 1000 - Date.now();
      if (wait > 0) await page.waitForTimeout(wait);
      await typeToken(page, c.via, t.name);
    }
    const rest = start + script.end * 1000 - Date.now();
    if (rest > 0) await page.waitForTimeout(rest);

    const r = native.shot ? await waitForPicture(page, native.shot) : null;
    if (!native.shot) { /* the program has ended: no picture to compare */ }
    else if (!r || !r.shown) problems.push("the page shows no picture");
    else if (r.attrDiff || r.paletteDiff)
      problems.push(`picture differs from the native one: ${r.attrDiff} attributes in ` +
                    `[${r.box}], ${r.paletteDiff} palette bytes`);
    else if (r.canvasDiff !== 0)
      problems.push(`canvas pixels differ from the displayed colours: ${r.canvasDiff}`);
    if (problems.length) {
      const url = await page.evaluate(() => window.stromrichterPage.frame.toDataURL());
      fs.writeFileSync(`${native.base}.browser.png`, Buffer.from(url.split(",")[1], "base64"));
      problems.push(`native: ${native.base}.png, browser: ${native.base}.browser.png`);
    }

    if (c.download) problems.push(...await downloadProblems(page, c, native, opts));
    if (c.tones) {
      const played = await page.evaluate(() => window.stromrichterPage.tonesQueued);
      if (!sameTones(played, native.tones))
        problems.push(`tones ${JSON.stringify(played)}, native ${JSON.stringify(native.tones)}`);
    }
    if (c.ends) {
      const state = await page.evaluate(() => ({
        running: window.stromrichterPage.running, status: window.stromrichterPage.exitStatus,
        notice: getComputedStyle(document.getElementById("ended")).display }));
      if (state.running || state.status !== 0 || state.notice === "none")
        problems.push(`after the exit: ${JSON.stringify(state)}`);
      // The program's last drawing (the prompt erased) is what the page shows at the end.
      await page.waitForTimeout(300);
      const last = await page.evaluate(() => {
        const shown = Module.HEAPU8.subarray(Module._sr_web_shown_frame(), Module._sr_web_shown_frame() + 640 * 480);
        const ptr = Module._sr_web_last_canvas();
        if (!ptr) return -1;
        const canvas = Module.HEAPU8.subarray(ptr, ptr + 640 * 480);
        let diff = 0;
        for (let i = 0; i < 640 * 480; i++) if (shown[i] !== canvas[i]) diff++;
        return diff;
      });
      if (last !== 0) problems.push(last < 0 ? "the page kept no last canvas"
                                             : `the end picture is ${last} pixels off the program's last drawing`);
    }
  });
  for (const e of errors) problems.push(`page error: ${e}`);
  return problems;
}

// ------------------------------------------------------------------ the page on screens

// Viewport (CSS pixels) x device pixel ratio, and how the picture must be shown there: at a
// whole factor ("whole", crisp), or enlarged to a whole factor and reduced smoothly to fill
// ("reduced"), per the scale rule (room = viewport less the key panel, in device pixels).
const kViewports = [
  { w: 1920, h: 1080, dpr: 1, mode: "whole", whole: 2 },      // desktop: fit 2.1
  { w: 1280, h: 800, dpr: 1, mode: "reduced", whole: 2 },     // laptop: fit 1.57
  { w: 1366, h: 768, dpr: 1, mode: "reduced", whole: 2 },     // laptop: fit 1.5
  { w: 1024, h: 768, dpr: 1, mode: "reduced", whole: 2 },     // projector: fit 1.5
  { w: 800, h: 600, dpr: 1, mode: "whole", whole: 1 },        // fit 1.15
  { w: 600, h: 450, dpr: 1, mode: "reduced", whole: 1 },      // below one: fit 0.83
  { w: 1280, h: 800, dpr: 2, mode: "whole", whole: 3 },       // dense laptop: fit 3.1
  { w: 1024, h: 768, dpr: 1.5, mode: "whole", whole: 2 },     // fit 2.26
  { w: 844, h: 390, dpr: 3, mode: "whole", whole: 2 },        // phone held sideways: fit 2.0x
  { w: 390, h: 844, dpr: 3, mode: "reduced", whole: 2 },      // phone upright: fit 1.83
  // The same on a phone's browser (its layout viewport grows to the widest content, and
  // the browser zooms out to show it all) and on touch alone.
  { w: 390, h: 844, dpr: 3, mode: "reduced", whole: 2, mobile: true },     // fit 1.83
  { w: 360, h: 740, dpr: 3, mode: "reduced", whole: 2, mobile: true },     // fit 1.69
  { w: 412, h: 915, dpr: 2.625, mode: "reduced", whole: 2, mobile: true }, // fit 1.69
  { w: 820, h: 1180, dpr: 2, mode: "whole", whole: 2, mobile: true },      // tablet upright: fit 2.56
  { w: 844, h: 390, dpr: 3, mode: "whole", whole: 2, mobile: true },       // phone sideways
  { w: 1180, h: 820, dpr: 2, mode: "whole", whole: 3, mobile: true },      // tablet sideways: fit 3.2
  // Drawn by WebGL 2 (here in software, where the page would take the 2D canvas) and on a 2D
  // canvas (a browser without WebGL 2): the same pictures.
  { w: 1280, h: 800, dpr: 1, mode: "reduced", whole: 2, draw: "webgl2" },
  { w: 600, h: 450, dpr: 1, mode: "reduced", whole: 1, draw: "webgl2" },
  { w: 1920, h: 1080, dpr: 1, mode: "whole", whole: 2, draw: "webgl2" },
  { w: 1280, h: 800, dpr: 2, mode: "whole", whole: 3, draw: "webgl2" },
  { w: 412, h: 915, dpr: 2.625, mode: "reduced", whole: 2, mobile: true, draw: "webgl2" },
  { w: 1280, h: 800, dpr: 1, mode: "reduced", whole: 2, draw: "2d" },
  { w: 600, h: 450, dpr: 1, mode: "reduced", whole: 1, draw: "2d" },
  { w: 1920, h: 1080, dpr: 1, mode: "whole", whole: 2, draw: "2d" },
];

// Devices turned from sideways to upright and back, and a desktop window resized, in one
// page: each way the picture follows (the sizes as in kViewports).
const kTurns = [
  { dpr: 1, desktop: true, ways: [[1920, 1080, "whole", 2], [1280, 800, "reduced", 2],
                                  [800, 600, "whole", 1]] },
  { dpr: 3, ways: [[844, 390, "whole", 2], [390, 844, "reduced", 2], [844, 390, "whole", 2]] },
  { dpr: 2, ways: [[1180, 820, "whole", 3], [820, 1180, "whole", 2], [1180, 820, "whole", 3]] },
];

function inside(r, vw, vh) {
  return r && r.width > 0 && r.height > 0 && r.left >= 0 && r.top >= 0 &&
    r.right <= vw + 0.5 && r.bottom <= vh + 0.5;
}

// How the page shows itself now: the scale, the keys' and the picture's boxes, and the
// visual viewport (what the user sees, in CSS pixels, and the browser's zoom).
function pageOnScreen() {
  const vv = window.visualViewport;
  return {
    scale: window.stromrichterPage.scale(),
    keys: Array.from(document.querySelectorAll("#keys button, #keys input"),
                     b => ({ name: b.textContent || b.placeholder,
                             r: b.getBoundingClientRect().toJSON() })),
    canvas: document.getElementById("screen").getBoundingClientRect().toJSON(),
    seen: { w: vv.width, h: vv.height, zoom: vv.scale },
  };
}

// The problems of a page shown at `mode` with whole factor `whole`: the scale the rule gives
// for the room, the picture above the keys and both inside what the user sees, unzoomed.
function placementProblems(at, mode, whole) {
  const problems = [];
  const { scale, keys, canvas, seen } = at;
  const shownMode = scale.whole === scale.shown ? "whole" : "reduced";
  if (shownMode !== mode || scale.whole !== whole)
    problems.push(`shown ${shownMode} at ${scale.shown.toFixed(3)} (whole factor ${scale.whole}), ` +
                  `expected ${mode} with whole factor ${whole}`);
  const fill = Math.min(scale.roomW / 640, scale.roomH / 480);
  if (shownMode === "reduced" && Math.abs(scale.shown - fill) > 1e-9)
    problems.push(`reduced to ${scale.shown}, the room fits ${fill}`);
  if (Math.abs(seen.zoom - 1) > 1e-3) problems.push(`the browser zoomed the page to ${seen.zoom}`);
  for (const k of keys)
    if (!inside(k.r, seen.w, seen.h)) problems.push(`key ${k.name} outside the viewport`);
  const keysTop = Math.min(...keys.map(k => k.r.top));
  if (!inside(canvas, seen.w, seen.h) || canvas.bottom > keysTop + 0.5)
    problems.push(`picture ${JSON.stringify(canvas)} not above the keys (top ${keysTop}) ` +
                  `in ${seen.w} x ${seen.h}`);
  return problems;
}

// The weight of each program column on the screen: the picture is replaced by lit columns
// every 8th column (offsets 0..7 in turn), the screen photographed in device pixels, and the
// light of each column summed across the middle row. Every column must weigh as much as the
// scale says, whether shown whole or reduced.
async function columnWeights(page, scale) {
  const worst = { dev: 0, column: -1 };
  for (let offset = 0; offset < 8; offset++) {
    await page.evaluate(o => {
      const f = window.stromrichterPage.frame.getContext("2d");
      f.fillStyle = "#000";
      f.fillRect(0, 0, 640, 480);
      f.fillStyle = "#fff";
      for (let x = o; x < 640; x += 8) f.fillRect(x, 0, 1, 480);
      window.stromrichterPage.redraw();
    }, offset);
    const shot = await page.screenshot({ type: "png" });
    const row = await page.evaluate(async ([png, y, x0, w]) => {
      const bytes = Uint8Array.from(atob(png), c => c.charCodeAt(0));
      const bmp = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
      const c = new OffscreenCanvas(bmp.width, bmp.height).getContext("2d");
      c.drawImage(bmp, 0, 0);
      return Array.from(c.getImageData(x0, y, w, 1).data.filter((_, i) => i % 4 === 0));
    }, [shot.toString("base64"), Math.floor(scale.top + scale.h / 2), scale.left, scale.w]);
    const s = scale.w / 640;
    for (let x = offset; x < 640; x += 8) {
      let sum = 0;
      for (let d = Math.max(0, Math.floor((x - 3) * s)); d < Math.min(row.length, Math.ceil((x + 4) * s)); d++)
        sum += row[d] / 255;
      const dev = Math.abs(sum - s) / s;
      if (dev > worst.dev) Object.assign(worst, { dev, column: x, sum, s });
    }
  }
  return worst;
}

// Every device pixel of the picture on the screen against the box filter worked out here,
// pixel by pixel: the picture is replaced by a pattern of 16 colours (single pixels and
// runs), the screen photographed in device pixels. Device pixel (dx, dy) of a w x h picture
// covers [dx/w, (dx+1)/w) x [dy/h, (dy+1)/h) of it, program pixel (x, y) covers
// [x/640, (x+1)/640) x [y/480, (y+1)/480): its colour weighs by the area they share. Returns
// how many device pixels are off and the first of them.
async function filterOffBy(page, scale) {
  await page.evaluate(() => {
    const f = window.stromrichterPage.frame.getContext("2d");
    const img = f.createImageData(640, 480);
    let seed = 12345;
    const next = () => (seed = (seed * 1103515245 + 12345) >>> 0) >>> 16;
    let colour = 0;
    for (let i = 0; i < 640 * 480; i++) {
      if (next() % 3 === 0) colour = next() % 16;   // runs of one colour, and single pixels
      img.data.set([(colour & 4 ? 170 : 0) + (colour & 8 ? 85 : 0), (colour & 2 ? 170 : 0) + (colour & 8 ? 85 : 0),
                    (colour & 1 ? 170 : 0) + (colour & 8 ? 85 : 0), 255], 4 * i);
    }
    f.putImageData(img, 0, 0);
    window.stromrichterPage.redraw();
  });
  await page.waitForTimeout(100);
  const shot = await page.screenshot({ type: "png" });
  return page.evaluate(async ([png, s]) => {
    const bytes = Uint8Array.from(atob(png), c => c.charCodeAt(0));
    const bmp = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const c = new OffscreenCanvas(bmp.width, bmp.height).getContext("2d");
    c.drawImage(bmp, 0, 0);
    const seen = c.getImageData(s.left, s.top, s.w, s.h).data;
    const src = window.stromrichterPage.frame.getContext("2d").getImageData(0, 0, 640, 480).data;
    // In whole numbers: lengths across in 1/(640 w), down in 1/(480 h).
    const overlap = (a0, a1, b0, b1) => Math.max(0, Math.min(a1, b1) - Math.max(a0, b0));
    let off = 0, firstOff = null;
    for (let dy = 0; dy < s.h; dy++) {
      const y0 = Math.floor(dy * 480 / s.h), y1 = Math.min(479, Math.floor(((dy + 1) * 480 - 1) / s.h));
      for (let dx = 0; dx < s.w; dx++) {
        const x0 = Math.floor(dx * 640 / s.w), x1 = Math.min(639, Math.floor(((dx + 1) * 640 - 1) / s.w));
        for (let ch = 0; ch < 3; ch++) {
          let sum = 0;
          for (let y = y0; y <= y1; y++)
            for (let x = x0; x <= x1; x++)
              sum += overlap(dx * 640, (dx + 1) * 640, x * s.w, (x + 1) * s.w) *
                     overlap(dy * 480, (dy + 1) * 480, y * s.h, (y + 1) * s.h) * src[4 * (y * 640 + x) + ch];
          const expected = Math.floor((sum + 640 * 480 / 2) / (640 * 480));
          const got = seen[4 * (dy * s.w + dx) + ch];
          if (got !== expected) {
            off++;
            if (!firstOff) firstOff = { dx, dy, ch, got, expected };
            break;
          }
        }
      }
    }
    return { off, firstOff };
  }, [shot.toString("base64"), scale]);
}

async function viewportCase(browser, v, opts) {
  const problems = [];
  const errors = [];
  const how = { viewport: { width: v.w, height: v.h }, dpr: v.dpr, mobile: v.mobile,
                draw: v.draw, picture: true, errors };
  await withPage(browser, opts.fileUrl, how, async page => {
    // A phone's browser settles its zoom after the first layout.
    if (v.mobile) await page.waitForTimeout(300);
    problems.push(...placementProblems(await page.evaluate(pageOnScreen), v.mode, v.whole));
    // Ended: the notice in the viewport, the keys gone.
    await page.keyboard.press("Enter");
    await page.waitForTimeout(700);
    await page.keyboard.press("j");
    await page.waitForFunction(() => !window.stromrichterPage.running, null, { timeout: 5000 });
    await page.waitForTimeout(300);
    const after = await page.evaluate(() => ({
      notice: document.getElementById("ended").getBoundingClientRect().toJSON(),
      keys: getComputedStyle(document.getElementById("keys")).display,
      label: document.getElementById("screen").getAttribute("aria-label") }));
    if (!/beendet/.test(after.label)) problems.push(`picture labelled '${after.label}' after the end`);
    if (!inside(after.notice, v.w, v.h)) problems.push(`end notice outside the viewport: ${JSON.stringify(after.notice)}`);
    if (after.keys !== "none") problems.push("on-screen keys still shown after the end");
    const ended = await page.evaluate(() => window.stromrichterPage.scale());
    const worst = await columnWeights(page, {
      left: ended.left, top: ended.top, w: ended.w, h: ended.h });
    if (worst.dev > 0.04)
      problems.push(`program column ${worst.column} weighs ${worst.sum.toFixed(3)} device ` +
                    `pixels, not ${worst.s.toFixed(3)}`);
    const filter = await filterOffBy(page, { left: ended.left, top: ended.top, w: ended.w, h: ended.h });
    if (filter.off)
      problems.push(`${filter.off} device pixels off the box filter, first ${JSON.stringify(filter.firstOff)}`);
    const drawnBy = await page.evaluate(() => window.stromrichterPage.drawnBy());
    if (v.draw && drawnBy !== v.draw) problems.push(`drawn by ${drawnBy}, not ${v.draw}`);
  });
  for (const e of errors) problems.push(`page error: ${e}`);
  return problems;
}

async function turnCase(browser, t, opts) {
  const problems = [];
  const [w0, h0] = t.ways[0];
  const how = { viewport: { width: w0, height: h0 }, dpr: t.dpr, mobile: !t.desktop,
                picture: true };
  await withPage(browser, opts.fileUrl, how, async page => {
    for (const [w, h, mode, whole] of t.ways) {
      await page.setViewportSize({ width: w, height: h });
      await page.waitForTimeout(400);
      for (const p of placementProblems(await page.evaluate(pageOnScreen), mode, whole))
        problems.push(`${w} x ${h}: ${p}`);
    }
  });
  return problems;
}

// Holding an on-screen key: only the arrows repeat (after 500 ms, every 50 ms). A held key is
// let go when the page loses the focus or is hidden.
const kHolds = [
  { key: "ArrowRight", ms: 200, presses: [1, 1] },
  { key: "ArrowRight", ms: 1000, presses: [6, 12] },
  { key: "ArrowUp", ms: 1000, presses: [6, 12] },
  { key: "Enter", ms: 1000, presses: [1, 1] },
  { key: "F9", ms: 1000, presses: [1, 1] },
  { key: "F3", ms: 1000, presses: [1, 1] },
  { key: "F12", ms: 1000, presses: [1, 1] },
  { key: "ArrowLeft", ms: 1500, then: "blur", presses: [6, 12] },
  { key: "ArrowDown", ms: 1500, then: "hidden", presses: [6, 12] },
];

async function holdCase(browser, h, opts) {
  return withPage(browser, opts.fileUrl, { viewport: kRoomy }, async page => {
    await page.evaluate(() => {
      window.__presses = {};
      document.addEventListener("keydown", e => {
        window.__presses[e.key] = (window.__presses[e.key] || 0) + 1; }, true);
    });
    const box = await page.locator(`#keys button[data-key="${h.key}"]`).boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    // With a "then", the page loses the focus (or is hidden) 700 ms into the hold: the
    // presses counted then must be all there are.
    const cut = h.then ? 700 : h.ms;
    await page.waitForTimeout(cut);
    if (h.then === "blur") await page.evaluate(() => window.dispatchEvent(new Event("blur")));
    if (h.then === "hidden") await page.evaluate(() => {
      Object.defineProperty(document, "hidden", { value: true, configurable: true });
      document.dispatchEvent(new Event("visibilitychange"));
    });
    const atCut = await page.evaluate(k => window.__presses[k] || 0, h.key);
    await page.waitForTimeout(h.ms - cut);
    await page.mouse.up();
    await page.waitForTimeout(200);
    const n = await page.evaluate(k => window.__presses[k] || 0, h.key);
    const problems = [];
    const [lo, hi] = h.then ? [1, 6] : h.presses;
    if (n < lo || n > hi) problems.push(`${n} presses, expected ${lo}..${hi}`);
    if (h.then && n !== atCut) problems.push(`still repeating after ${h.then}: ${atCut} -> ${n}`);
    const down = await page.evaluate(() => document.querySelectorAll("#keys .down").length);
    if (h.then && down) problems.push(`key still shown held after ${h.then}`);
    return problems;
  });
}

// The keys the README says the page takes while it runs: each must reach the page and be
// kept from the browser (its default action prevented).
function readmeTakenKeys(readme) {
  const section = readme.split("\n## ").find(s => s.startsWith("In a web browser"));
  const rows = section.split("\n").filter(l => /^\| .* \| the page \|/.test(l));
  return rows.flatMap(l => l.split("|")[1].split(",").map(k => k.trim().replace(/`/g, "")))
    .filter(Boolean);
}

async function takenKeysCase(browser, opts) {
  const keys = readmeTakenKeys(fs.readFileSync(opts.readme, "utf8"));
  const problems = keys.length ? [] : ["the README lists no keys the page takes"];
  const listen = page => page.evaluate(() => {
    window.__taken = [];
    window.addEventListener("keydown", e => window.__taken.push([e.key, e.defaultPrevented]));
  });
  await withPage(browser, opts.fileUrl, { viewport: kRoomy }, async page => {
    await listen(page);
    for (const k of keys) {
      await page.evaluate(() => { window.__taken.length = 0; });
      await page.keyboard.press(k.replace(/^Ctrl\+/, "Control+").replace(/^Esc$/, "Escape")
        .replace(/^(.*\+)?(Up|Down|Left|Right)$/, "$1Arrow$2"));
      const seen = await page.evaluate(() => window.__taken.slice());
      const main = seen.filter(([key]) => !["Control", "Shift", "Alt"].includes(key));
      if (main.length !== 1 || !main[0][1]) problems.push(`${k}: ${JSON.stringify(seen)}`);
      // Back to the main menu whatever the key did (a help page, the exit question).
      await load(page, opts.fileUrl);
      await listen(page);
    }
  });
  return problems;
}

// What the page tells a reader who does not see the picture: its title, the picture's label
// naming the page shown, after each key (the menu, the help pages, the colour page, the exit
// question, a chapter with its load), and the end, announced in a status region.
const kLabelSteps = [
  ["", "Hauptmenü"],
  ["F1", "Hinweise zum Programm"], ["x", "Hauptmenü"],
  ["F2", "Hinweise zum Drucken"], ["x", "Hauptmenü"],
  ["f", "Farbauswahl"], ["w", "Hauptmenü"],
  ["4", "Kapitel M3C, ohmsche Last"], ["F5", "Kapitel M3C, eingeprägter Strom"],
  ["F5", "Kapitel M3C, Gleichstrommaschine"],
  ["x", "Kapitel M3C, Gleichstrommaschine"], ["x", "Hauptmenü"],
  ["6", "Kapitel B6C, ohmsche Last"], ["F5", "Kapitel B6C, eingeprägter Strom"],
  ["F5", "Kapitel B6C, Gleichstrommaschine"], ["F5", "Kapitel B6C, ohmsche Last"],
  ["x", "Kapitel B6C, ohmsche Last"], ["x", "Hauptmenü"],
  ["1", "Kapitel M1, ohmsche Last"], ["x", "Kapitel M1, ohmsche Last"], ["x", "Hauptmenü"],
  ["Enter", "Frage: Programm verlassen?"], ["n", "Hauptmenü"],
  ["Enter", "Frage: Programm verlassen?"], ["j", "Programm beendet"],
];

async function labelsCase(browser, opts) {
  const problems = [];
  await withPage(browser, opts.fileUrl, {}, async page => {
    const label = () => page.evaluate(() => {
      const c = document.getElementById("screen");
      return `${c.getAttribute("role")}: ${c.getAttribute("aria-label")}`;
    });
    const title = await page.title();
    if (title !== "Stromrichter – Lehrprogramm Leistungselektronik") problems.push(`title '${title}'`);
    const status = () => page.evaluate(() => {
      const s = document.querySelector("[role=status]");
      return s ? s.textContent : null;
    });
    const before = await status();
    if (before !== "") problems.push(`no empty status region while the program runs: '${before}'`);
    for (const [key, name] of kLabelSteps) {
      if (key) await page.keyboard.press(key);
      await page.waitForTimeout(key ? 1500 : 300);
      const got = await label(), expected = `img: Lehrprogramm Stromrichter, ${name}`;
      if (got !== expected) problems.push(`after '${key}': '${got}', expected '${expected}'`);
    }
    const after = await status();
    if (!/beendet/.test(after || "")) problems.push(`the end is not announced: '${after}'`);
  });
  return problems;
}

// Without JavaScript: the text that says so, and nothing of the page that would need it (no
// key captions).
async function withoutScriptCase(browser, opts) {
  const problems = [];
  const context = await browser.newContext({ javaScriptEnabled: false, viewport: kRoomy });
  try {
    const page = await context.newPage();
    await page.goto(opts.fileUrl);
    const seen = await page.evaluate(() => ({
      notice: document.querySelector("noscript p")?.getBoundingClientRect().height || 0,
      text: document.body.innerText,
      keys: Array.from(document.querySelectorAll("#keys button, #keys input"))
        .filter(b => b.getBoundingClientRect().height > 0).length,
    }));
    if (!seen.notice || !/JavaScript/.test(seen.text)) problems.push("no text without JavaScript");
    if (seen.keys) problems.push(`${seen.keys} key captions shown without JavaScript`);
  } finally {
    await context.close();
  }
  return problems;
}

// The language: ?lang= wins over the browser's, which the page follows otherwise; the
// language button starts the page again in the other one. Seen in the picture's label and
// the button's name.
async function languageCase(browser, opts) {
  const problems = [];
  const state = page => page.evaluate(() => [
    document.getElementById("lang").textContent,
    document.getElementById("screen").getAttribute("aria-label")]);
  const cases = [["?lang=en", "de-DE", "Deutsch", "Chapter M1, resistive load"],
                 ["", "en-US", "Deutsch", "Chapter M1, resistive load"],
                 ["?lang=de", "en-US", "English", "Kapitel M1, ohmsche Last"],
                 ["", "de-AT", "English", "Kapitel M1, ohmsche Last"]];
  for (const [query, locale, button, chapter] of cases) {
    await withPage(browser, opts.fileUrl + query, { locale }, async page => {
      await page.waitForTimeout(300);
      await page.keyboard.press("1");
      await page.waitForTimeout(2500);
      const [b, label] = await state(page);
      if (b !== button || !label.endsWith(chapter))
        problems.push(`${query || "no ?lang="}, ${locale}: button '${b}', label '${label}'`);
      if (query === "?lang=en") {
        await page.click("#lang");
        await page.waitForLoadState("load");
        await page.waitForTimeout(1000);
        await page.keyboard.press("1");
        await page.waitForTimeout(2500);
        const [b2, label2] = await state(page);
        if (b2 !== "English" || !label2.endsWith("Kapitel M1, ohmsche Last"))
          problems.push(`after the button: button '${b2}', label '${label2}'`);
      }
    });
  }
  return problems;
}

// The page's own texts in English (?lang=en): the title, the picture's label from the
// start to the end, the names and captions of the on-screen keys and of the picture menu's
// choices, the end notice; none of
// them German. Without JavaScript the notice says it in both languages.
const kGermanInPage = /Lehrprogramm|Hauptmenü|Pfeil|Bild|Vollbild|Buchstaben|beendet|Programm /;
async function englishPageCase(browser, opts) {
  const problems = [];
  const texts = page => page.evaluate(() => ({
    title: document.title,
    htmlLang: document.documentElement.lang,
    label: document.getElementById("screen").getAttribute("aria-label"),
    keys: Array.from(document.querySelectorAll("#keys button:not(#lang), #keys input, #shotmenu button")).map(b =>
      `${b.textContent}|${b.getAttribute("aria-label") || ""}|${b.placeholder || ""}`),
    ended: document.getElementById("ended").textContent,
  }));
  await withPage(browser, opts.fileUrl + "?lang=en", {}, async page => {
    await page.waitForTimeout(300);
    const start = await texts(page);
    if (start.title !== "Stromrichter – Power Electronics Course") problems.push(`title '${start.title}'`);
    if (start.htmlLang !== "en") problems.push(`document language '${start.htmlLang}'`);
    if (start.label !== "Stromrichter rectifier course, Main menu")
      problems.push(`label at the start '${start.label}'`);
    for (const k of start.keys)
      if (kGermanInPage.test(k)) problems.push(`German in an on-screen key: '${k}'`);
    for (const k of ["#shot", "#shotmenu", "#full", "[data-key=ArrowUp]"]) {
      const name = await page.getAttribute(k, "aria-label");
      if (!/^[A-Z a-z]+$/.test(name || "") || kGermanInPage.test(name)) problems.push(`${k}: '${name}'`);
    }
    await page.keyboard.press("Enter");
    await page.waitForTimeout(1500);
    await page.keyboard.press("y");
    await page.waitForTimeout(1500);
    const end = await texts(page);
    if (end.ended !== "The program has ended. Reload the page to start it again.")
      problems.push(`end notice '${end.ended}'`);
    if (end.label !== "Stromrichter rectifier course, Program ended") problems.push(`label at the end '${end.label}'`);
  });
  const context = await browser.newContext({ javaScriptEnabled: false, viewport: kRoomy });
  try {
    const page = await context.newPage();
    await page.goto(opts.fileUrl + "?lang=en");
    const notice = await page.evaluate(() => document.body.innerText);
    if (!/needs JavaScript/.test(notice) || !/braucht JavaScript/.test(notice))
      problems.push(`without JavaScript, not both languages: '${notice}'`);
  } finally {
    await context.close();
  }
  return problems;
}

// A held arrow key, by mouse or by touch: once the pointer slides off the key the repeat
// stops, though the pointer is still down.
async function slideOffCase(browser, how, opts) {
  return withPage(browser, opts.fileUrl, { viewport: kRoomy, touch: how === "touch" }, async page => {
    await page.evaluate(() => {
      window.__presses = 0;
      document.addEventListener("keydown", e => { if (e.key === "ArrowRight") window.__presses++; }, true);
    });
    const box = await page.locator('#keys button[data-key="ArrowRight"]').boundingBox();
    const on = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    const off = { x: on.x, y: box.y - 100 };   // on the picture, above the keys
    const cdp = how === "touch" ? await page.context().newCDPSession(page) : null;
    const touch = (type, p) => cdp.send("Input.dispatchTouchEvent", {
      type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1 }] : [] });
    if (cdp) await touch("touchStart", on);
    else { await page.mouse.move(on.x, on.y); await page.mouse.down(); }
    await page.waitForTimeout(800);   // repeating by now
    if (cdp) await touch("touchMove", off);
    else await page.mouse.move(off.x, off.y, { steps: 4 });
    await page.waitForTimeout(100);
    const atSlide = await page.evaluate(() => window.__presses);
    await page.waitForTimeout(700);
    const later = await page.evaluate(() => window.__presses);
    if (cdp) await touch("touchEnd");
    else await page.mouse.up();
    const problems = [];
    if (atSlide < 2) problems.push(`${atSlide} presses before the slide: the key did not repeat`);
    if (later !== atSlide) problems.push(`still repeating off the key: ${atSlide} -> ${later}`);
    const down = await page.evaluate(() => document.querySelectorAll("#keys .down").length);
    if (down) problems.push("the key still shown held");
    return problems;
  });
}

// Screenshots typed faster than the browser takes downloads: every one arrives.
async function burstOfShotsCase(browser, opts) {
  return withPage(browser, opts.fileUrl, {}, async page => {
    const names = [];
    page.on("download", d => names.push(d.suggestedFilename()));
    await page.waitForTimeout(300);
    for (let i = 0; i < 20; i++) await page.keyboard.press("PrintScreen");
    await page.waitForTimeout(20 * 250 + 2000);
    const problems = [];
    if (names.length !== 20 || new Set(names).size !== 20)
      problems.push(`20 screenshots gave ${names.length} downloads (${new Set(names).size} names)`);
    const link = await page.evaluate(() => document.getElementById("shotlink").textContent);
    if (link !== names[names.length - 1]) problems.push(`the page names '${link}' as the last`);
    return problems;
  });
}

// ------------------------------------------------------------------ main

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      try { fs.accessSync(p, fs.constants.X_OK); return p; } catch { /* next */ }
    }
  }
  throw new Error("no chromium on PATH (set CHROMIUM to its path)");
}

function serve(dir) {
  const server = http.createServer((req, res) => {
    const file = path.join(dir, path.basename(decodeURIComponent(req.url.split("?")[0])));
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
      res.end(data);
    });
  });
  return new Promise(resolve => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function main() {
  const args = process.argv.slice(2);
  const arg = name => { const i = args.indexOf(name); return i >= 0 ? args[i + 1] : undefined; };
  const html = path.resolve(arg("--html") || "build-web/stromrichter.html");
  const native = path.resolve(arg("--native") || "build/stromrichter");
  const only = arg("--only");
  const readme = path.resolve(arg("--readme") || path.join(path.dirname(html), "..", "README.md"));
  for (const f of [html, native])
    if (!fs.existsSync(f)) throw new Error(`missing ${f}`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "stromrichter-web-"));
  const server = await serve(path.dirname(html));
  const opts = {
    native, dir, readme,
    fileUrl: "file://" + html,
    serverUrl: `http://127.0.0.1:${server.address().port}/${path.basename(html)}`,
  };
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  let failed = 0, ran = 0;
  // Runs one case unless --only leaves it out, and says how it went: its name, the `tags`
  // after it, and the time it took when it passed.
  const run = async (name, test, tags = []) => {
    if (only && !name.includes(only)) return;
    const t0 = Date.now();
    const problems = await test();
    ran++;
    if (problems.length) {
      failed++;
      console.log(`FAIL  ${name}${tags.length ? ` (${tags.join(", ")})` : ""}`);
      for (const p of problems) console.log(`      ${p}`);
    } else {
      const took = `${((Date.now() - t0) / 1000).toFixed(1)} s`;
      console.log(`ok    ${name} (${[...tags, took].join(", ")})`);
    }
  };
  try {
    for (const v of kViewports)
      await run(`viewport ${v.w} x ${v.h} at ${v.dpr}x${v.mobile ? " (phone or tablet)" : ""}` +
                `${v.draw ? ` (${v.draw})` : ""}: ` +
                `${v.mode}, whole factor ${v.whole}`, () => viewportCase(browser, v, opts));
    for (const t of kTurns)
      await run(`${t.desktop ? "resized" : "turned"} ${t.ways.map(([w, h]) => `${w} x ${h}`).join(" -> ")} at ${t.dpr}x`,
                () => turnCase(browser, t, opts));
    for (const h of kHolds)
      await run(`holding ${h.key} for ${h.ms} ms${h.then ? `, ${h.then} after 700 ms` : ""}`,
                () => holdCase(browser, h, opts));
    for (const [name, test] of [["the keys the README says the page takes", takenKeysCase],
                                ["20 screenshots at once, 20 downloads", burstOfShotsCase],
                                ["title, the picture's label on every page, the end announced",
                                 labelsCase],
                                ["without JavaScript: the text, no key captions",
                                 withoutScriptCase],
                                ["the language: ?lang=, the browser's, the button",
                                 languageCase],
                                ["the page's own texts in English", englishPageCase]])
      await run(name, () => test(browser, opts));
    for (const how of ["mouse", "touch"])
      await run(`a held arrow key slid off by ${how} stops`, () => slideOffCase(browser, how, opts));
    for (const c of kCases)
      await run(c.name, () => runCase(browser, c, opts), [c.via, c.server ? "server" : "file"]);
  } finally {
    await browser.close();
    server.close();
  }
  if (ran === 0) { console.log("no case ran"); process.exit(1); }
  console.log(`${ran - failed} of ${ran} browser cases passed`);
  if (failed) { console.log(`files kept in ${dir}`); process.exit(1); }
  fs.rmSync(dir, { recursive: true, force: true });
}

main().catch(e => { console.error(e); process.exit(1); });
