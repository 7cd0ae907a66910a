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
// takes a screenshot with that key after the picture and compares the downloaded file.
const kCases = [
  { name: "main menu", keys: "wait:1", via: "keyboard", server: true },
  { name: "help page F1", keys: "F1 wait:1", via: "keyboard" },
  { name: "colour page", keys: "f wait:1", via: "keyboard" },
  { name: "main menu in scheme w", keys: "f w wait:1.5", via: "keyboard" },
  { name: "M1, α = 34°", keys: "1 wait:2 wait:0.3 Right*4 wait:1", via: "keyboard" },
  { name: "M1, chapter end", keys: "1 wait:2 Enter wait:1", via: "keyboard" },
  { name: "B2H, α = 40°, answers shown", keys: "2 wait:2 Down wait:0.3 Left*5 F9 wait:1",
    via: "keyboard" },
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
    keys: "f s wait:1.5 4 wait:3 Right wait:0.05 Right*14 wait:1", via: "keyboard" },
  { name: "M3C, α = 0° (blinking hint)", keys: "4 wait:3 Left wait:0.05 Left*59 wait:1",
    via: "keyboard" },
  { name: "B6U, manual simulation at position 50, answers",
    keys: "5 wait:3 Right wait:0.05 Right*49 F9 wait:1", via: "keyboard" },
  { name: "B6C, α = 95°, answers shown", keys: "6 wait:3 Up wait:0.05 Up*64 F9 wait:1",
    via: "keyboard" },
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
    download: "button" },
  { name: "on-screen keys: B6C, α = 20°, F9", keys: "6 wait:3 Down wait:0.3 Down*9 F9 wait:1",
    via: "click" },
  { name: "on-screen keys: M3C, α = 57°", keys: "4 wait:3 Left wait:0.3 Left*2 wait:1",
    via: "tap" },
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
// that ends the program: the program is gone before the shot's time) and the tones of its
// trace.
function nativeRun(native, keys, dir, name, ends) {
  const base = path.join(dir, name.replace(/[^A-Za-z0-9]+/g, "-"));
  execFileSync(native, ["--headless", "--keys", `${keys} shot:${base}.png`,
                        "--trace", `${base}.trace`], { stdio: "inherit" });
  const shot = ends ? null : decodePalettePng(fs.readFileSync(`${base}.png`));
  const tones = fs.readFileSync(`${base}.trace`, "utf8").split("\n")
    .map(l => l.split(" ")).filter(f => f[1] === "tone" || f[1] === "beep")
    .map(f => f[1] === "beep" ? [800, 0.247] : [Number(f[2]), Number(f[3]) / 18.2065]);
  return { shot, tones, base };
}

// ------------------------------------------------------------------ the page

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
    const rgba = document.getElementById("screen").getContext("2d")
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

async function runCase(browser, c, opts) {
  const problems = [];
  const native = nativeRun(opts.native, c.keys, opts.dir, c.name, c.ends);
  const context = await browser.newContext({
    viewport: { width: 1300, height: 1100 }, hasTouch: c.via === "tap", acceptDownloads: true });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", e => errors.push(e.message));
  page.on("console", m => { if (m.type() === "error") errors.push(m.text()); });
  try {
    await page.goto(c.server ? opts.serverUrl : opts.fileUrl);
    await page.waitForFunction(() => window.stromrichterPage && window.stromrichterPage.started);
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
      const url = await page.evaluate(() => document.getElementById("screen").toDataURL());
      fs.writeFileSync(`${native.base}.browser.png`, Buffer.from(url.split(",")[1], "base64"));
      problems.push(`native: ${native.base}.png, browser: ${native.base}.browser.png`);
    }

    if (c.download) {
      const [download] = await Promise.all([
        page.waitForEvent("download", { timeout: 5000 }),
        c.download === "button" ? page.click("#shot") : page.keyboard.press("Alt+g"),
      ]);
      const name = download.suggestedFilename();
      if (!/^stromrichter-\d{8}-\d{6}(-\d+)?\.png$/.test(name))
        problems.push(`screenshot download named '${name}'`);
      const saved = `${native.base}.download.png`;
      await download.saveAs(saved);
      if (!sameShot(decodePalettePng(fs.readFileSync(saved)), native.shot))
        problems.push("the downloaded screenshot differs from the native one");
    }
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
    }
  } finally {
    await context.close();
  }
  for (const e of errors) problems.push(`page error: ${e}`);
  return problems;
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
  for (const f of [html, native])
    if (!fs.existsSync(f)) throw new Error(`missing ${f}`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "stromrichter-web-"));
  const server = await serve(path.dirname(html));
  const opts = {
    native, dir,
    fileUrl: "file://" + html,
    serverUrl: `http://127.0.0.1:${server.address().port}/${path.basename(html)}`,
  };
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  let failed = 0, ran = 0;
  try {
    for (const c of kCases) {
      if (only && !c.name.includes(only)) continue;
      const t0 = Date.now();
      const problems = await runCase(browser, c, opts);
      ran++;
      const where = c.server ? "server" : "file";
      if (problems.length) {
        failed++;
        console.log(`FAIL  ${c.name} (${c.via}, ${where})`);
        for (const p of problems) console.log(`      ${p}`);
      } else {
        console.log(`ok    ${c.name} (${c.via}, ${where}, ${((Date.now() - t0) / 1000).toFixed(1)} s)`);
      }
    }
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
