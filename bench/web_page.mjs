// Measures the browser page in headless Chromium: file size, load time, the cost of one
// redraw pass of the M1C page measured in the page, and the CPU use of the browser (all its
// processes) on about:blank, on the waiting menu, on the waiting M1 page and during the B6U
// simulation; whether the audio context sleeps once its tones have ended; and with the
// picture whole (1300 x 1100) and reduced to its room (1280 x 800): one redraw of the whole
// picture, what putting a picture on the canvas costs (a blink of the menu's prompt, the M1C
// and B6C passes, the B6U simulation), the M1C and B6C passes driven by keys, a B6C picture
// with the 2D canvas's raster work, and the CPU use of the waiting menu and the B6U
// simulation. Beside about:blank, a plain canvas that blinks
// a box at the prompt's rhythm shows what the browser itself takes for such a picture. With
// the native benchmark at hand (build/stromrichter-bench, or the second argument), the
// page's passes are also given as multiples of the native passes, measured right after.
//
//   node bench/web_page.mjs [build-web/stromrichter.html [build/stromrichter-bench]]
//
// The pass cost is the time the program runs between its sleeps, over the number of passes
// (a pass of a redrawn page ends in two waited frames), while arrow keys change α on the M1C
// page (a waiting page sleeps: only a key makes it draw). Compare it with the same keys in
// the window (bench/window_cpu.sh: "M1C pass, arrow keys"), measured in the same session: both
// draw, put the picture out and sleep. The drawing alone (build-web/bench/web/web_pass*.html,
// built with the page) compares with the native M1CRedrawPass of build/stromrichter-bench.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "..", "tests", "web", "package.json"));
const { chromium } = require("playwright-core");

const html = path.resolve(process.argv[2] || "build-web/stromrichter.html");
const nativeBench = path.resolve(process.argv[3] || "build/stromrichter-bench");
const clockTicks = 100;   // USER_HZ of /proc/<pid>/stat

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const p = path.join(dir, "chromium");
    if (fs.existsSync(p)) return p;
  }
  throw new Error("no chromium on PATH");
}

// CPU seconds of all descendants of a process (the browser playwright started for us).
function treeCpuSeconds(rootPid) {
  const procs = new Map();
  for (const d of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, "utf8");
      const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      procs.set(Number(d), { ppid: Number(f[1]), cpu: (Number(f[11]) + Number(f[12])) / clockTicks });
    } catch { /* gone */ }
  }
  const inTree = pid => {
    for (let p = pid, n = 0; p > 1 && n < 64; p = procs.get(p)?.ppid ?? 0, n++)
      if (p === rootPid) return true;
    return false;
  };
  let sum = 0;
  for (const [pid, p] of procs) if (pid !== rootPid && inTree(pid)) sum += p.cpu;
  return sum;
}

async function cpuShare(pid, page, seconds) {
  const c0 = treeCpuSeconds(pid), t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  return (treeCpuSeconds(pid) - c0) / ((Date.now() - t0) / 1000);
}

const us = ms => `${(ms * 1000).toFixed(0)} µs`;

// The page's own figures over what `during` does: the program's time between its sleeps
// per pass (a pass of a redrawn page ends in two waited frames), and the time to put a
// picture on the canvas per picture.
async function pageFigures(page, during) {
  const stats = () => page.evaluate(() => ({ ...window.stromrichterPage.stats }));
  const s0 = await stats();
  await during();
  const s1 = await stats();
  const passes = (s1.waits - s0.waits) / 2, presents = s1.presents - s0.presents;
  return { passes, busyMs: s1.busyMs - s0.busyMs, passMs: (s1.busyMs - s0.busyMs) / Math.max(1, passes), presents,
           presentMs: (s1.presentMs - s0.presentMs) / Math.max(1, presents) };
}

// Arrow keys 150 ms apart, left and right (or up and down) in turn: each changes α, and the
// page redraws until it has settled.
async function arrowPasses(page, keys, there, back) {
  const f = await pageFigures(page, async () => {
    for (let i = 0; i < keys; i++) {
      await page.keyboard.press(i % 2 ? back : there);
      await page.waitForTimeout(150);
    }
  });
  return { ...f, keys, keyMs: f.busyMs / keys };
}

// A chapter from the menu, by its key, once the picture's label names it and its page is
// drawn; and back to the menu (Enter ends the page, the next key leaves it).
async function enter(page, key, name) {
  await page.keyboard.press(key);
  await page.waitForFunction(n => document.getElementById("screen").getAttribute("aria-label")
    .includes(n), name, { timeout: 10000 });
  await page.waitForTimeout(3000);
}
async function backToMenu(page) {
  await page.keyboard.press("Enter");
  await page.waitForTimeout(1500);
  await page.keyboard.press("x");
  await page.waitForFunction(() => document.getElementById("screen").getAttribute("aria-label")
    .includes("Hauptmenü"), null, { timeout: 10000 });
  await page.waitForTimeout(500);
}

// On the 2D canvas, what a picture costs with the canvas's own raster work: each picture put
// on the canvas is followed by a read of one of its pixels, which makes the browser carry
// out the drawing it would otherwise do later (the drawing of the whole factor's enlargement
// among it). Arrow keys as for the passes; microseconds per picture.
async function flushedPresents(page, there, back) {
  const ok = await page.evaluate(() => {
    const p = window.stromrichterPage, c = document.getElementById("screen").getContext("2d");
    if (!c) return false;
    const present = p.present;
    p.flushed = { ms: 0, n: 0, present };
    p.present = function () {
      const t = performance.now();
      present.apply(this, arguments);
      c.getImageData(0, 0, 1, 1);
      p.flushed.ms += performance.now() - t;
      p.flushed.n++;
    };
    return true;
  });
  if (!ok) return NaN;
  for (let i = 0; i < 30; i++) {
    await page.keyboard.press(i % 2 ? back : there);
    await page.waitForTimeout(150);
  }
  return page.evaluate(() => {
    const p = window.stromrichterPage, f = p.flushed;
    p.present = f.present;
    return f.ms / Math.max(1, f.n);
  });
}

async function measureAt(browser, pid, viewport, draw) {
  // German, whatever the browser's language, as the labels the steps wait for are.
  const page = await browser.newPage({ viewport, locale: "de-DE" });
  if (draw) await page.addInitScript(d => { window.stromrichterDraw = d; }, draw);
  await page.goto("file://" + html);
  await page.waitForFunction(() => window.stromrichterPage.firstPictureMs !== null);
  await page.waitForTimeout(12000);
  const m = await page.evaluate(() => {
    const p = window.stromrichterPage, t0 = performance.now();
    for (let i = 0; i < 20; i++) p.redraw();
    return { scale: p.scale().shown, redrawMs: (performance.now() - t0) / 20,
             drawnBy: p.drawnBy ? p.drawnBy() : "2d" };
  });
  m.viewport = viewport;
  let menuCpu = 0;
  m.blink = await pageFigures(page, async () => { menuCpu = await cpuShare(pid, page, 10); });
  m.menuCpu = menuCpu;
  await enter(page, "1", "M1");
  m.M1C = await arrowPasses(page, 60, "ArrowRight", "ArrowLeft");
  await backToMenu(page);
  await enter(page, "6", "B6C");
  m.B6C = await arrowPasses(page, 60, "ArrowUp", "ArrowDown");
  m.B6CFlushedMs = await flushedPresents(page, "ArrowUp", "ArrowDown");
  await backToMenu(page);
  await enter(page, "5", "B6U");
  await page.keyboard.press("F3");
  await page.waitForTimeout(1000);
  let b6uCpu = 0;
  m.b6u = await pageFigures(page, async () => { b6uCpu = await cpuShare(pid, page, 10); });
  m.b6uCpu = b6uCpu;
  await page.close();
  return m;
}

async function main() {
  const size = fs.statSync(html).size;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  const pid = process.pid;
  const page = await browser.newPage({ viewport: { width: 1300, height: 1100 } });

  // The same browser on an empty page first: what the browser costs by itself.
  await page.goto("about:blank");
  await page.waitForTimeout(2000);
  const blankCpu = await cpuShare(pid, page, 10);
  // What the browser itself costs for a picture that changes like the menu's prompt: a plain
  // canvas of the page's size (desynchronized, as the page's) on which a box of one
  // character cell changes at the prompt's rhythm. The prompt shows three pictures a cycle:
  // the empty cell for a frame, then "?" for 0.2 s and "¿" for 0.2 s.
  await page.setContent(`<body style="margin:0"><canvas width="1280" height="960"></canvas><script>
    const c = document.querySelector("canvas").getContext("2d", { alpha: false, desynchronized: true });
    let i = 0;
    (function step() {
      c.fillStyle = ["#000", "#ff0", "#0ff"][i % 3];
      c.fillRect(600, 700, 16, 28);
      setTimeout(step, [17, 200, 200][i++ % 3]);
    })();
  </script></body>`);
  await page.waitForTimeout(2000);
  const blinkCpu = await cpuShare(pid, page, 10);

  // Load: from the start of the navigation to the first picture on the canvas.
  const loads = [];
  for (let i = 0; i < 5; i++) {
    await page.goto("file://" + html);
    await page.waitForFunction(() => window.stromrichterPage.firstPictureMs !== null);
    loads.push(await page.evaluate(() => window.stromrichterPage.firstPictureMs));
  }
  loads.sort((a, b) => a - b);

  await page.waitForTimeout(12000);
  const menuCpu = await cpuShare(pid, page, 10);

  await page.keyboard.press("1");
  // Some seconds after the start the browser compiles the program's hot code once more, in
  // the background: the waiting page is measured after that.
  await page.waitForTimeout(12000);
  const m1Cpu = await cpuShare(pid, page, 20);
  // Passes driven by keys: each arrow changes α, and the page redraws until it has settled.
  const stats = () => page.evaluate(() => ({ ...window.stromrichterPage.stats }));
  const s0 = await stats();
  for (let i = 0; i < 60; i++) {
    await page.keyboard.press(i % 2 ? "ArrowLeft" : "ArrowRight");
    await page.waitForTimeout(150);
  }
  const s1 = await stats();
  const passes = (s1.waits - s0.waits) / 2;
  const passMs = (s1.busyMs - s0.busyMs) / passes;
  const presentMs = (s1.presentMs - s0.presentMs) / Math.max(1, s1.presents - s0.presents);

  // Back to the menu (Enter ends the page, the next key leaves it), then the B6U run (F3).
  await page.keyboard.press("Enter");
  await page.keyboard.press("x");
  await page.waitForTimeout(1000);
  await page.keyboard.press("5");
  await page.waitForTimeout(3000);
  await page.keyboard.press("F3");
  await page.waitForTimeout(1000);
  const simCpu = await cpuShare(pid, page, 10);
  // The run's beeps and the program label's tones have ended by now: the context sleeps.
  await page.keyboard.press("F12");
  await page.waitForTimeout(3000);
  const audioState = await page.evaluate(() => (window.stromrichterPage.audioState || (() => "not reported"))());

  // The picture whole (1300 x 1100: twice) and reduced to its room (1280 x 800), each in a
  // page of its own (the first page closed): a whole redraw, a blink of the menu's prompt
  // (the changed rows put on the canvas) and the waiting menu's CPU use, the M1C and B6C
  // passes driven by keys, and the B6U simulation (what each picture costs to put on the
  // canvas, and the CPU use).
  await page.close();
  // As the page chooses (here, without a graphics processor: the 2D canvas), and drawn by
  // WebGL 2 whatever renders it.
  const drawings = {};
  for (const draw of ["as chosen", "webgl2"]) {
    const at = drawings[draw] = {};
    for (const [name, viewport] of [["whole", { width: 1300, height: 1100 }],
                                    ["reduced", { width: 1280, height: 800 }]])
      at[name] = await measureAt(browser, pid, viewport, draw === "webgl2" ? draw : undefined);
  }

  // The drawing of the pass alone, in the browser's WebAssembly (as the page's code, and
  // without the wait mechanism): compare with the native M1CRedrawPass.
  const drawn = {};
  for (const variant of ["web_pass", "web_pass_plain"]) {
    const benchPage = await browser.newPage();
    const lines = [];
    benchPage.on("console", m => lines.push(m.text()));
    await benchPage.goto("file://" + path.join(path.dirname(html), "bench", "web", variant + ".html"));
    for (let i = 0; i < 600 && !lines.includes("done"); i++) await benchPage.waitForTimeout(100);
    const pass = lines.map(l => /^M1C pass drawn ([\d.]+) us/.exec(l)).find(Boolean);
    drawn[variant] = pass ? Number(pass[1]) : NaN;
    await benchPage.close();
  }

  await browser.close();
  // The native passes, on the same machine right after: nanoseconds per pass.
  let native = null;
  if (fs.existsSync(nativeBench)) {
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "stromrichter-bench-")), "native.json");
    execFileSync(nativeBench, ["--benchmark_filter=^(M1CRedrawPass|B6CRedrawPass)$",
                               `--benchmark_out=${file}`, "--benchmark_out_format=json"],
                 { stdio: "ignore" });
    const json = JSON.parse(fs.readFileSync(file, "utf8"));
    fs.rmSync(path.dirname(file), { recursive: true, force: true });
    native = Object.fromEntries(json.benchmarks.map(b => [b.name.replace("RedrawPass", ""),
                                                          b.real_time / 1e6]));   // ns to ms
  }
  console.log(`file size            ${(size / 1024).toFixed(0)} KiB (${size} bytes)`);
  console.log(`load to first picture ${loads[2].toFixed(0)} ms (median of 5; ${loads.map(l => l.toFixed(0)).join(", ")})`);
  if (passes >= 10)
    console.log(`M1C pass in the page  ${(passMs * 1000).toFixed(0)} µs (${passes} passes driven by 60 arrow keys; the picture put on the canvas ${(presentMs * 1000).toFixed(0)} µs a picture)`);
  else
    console.log(`M1C pass in the page  not measured: the arrow keys made ${passes} passes`);
  console.log(`M1C pass drawn alone   ${drawn.web_pass.toFixed(0)} µs in the page's WebAssembly, ${drawn.web_pass_plain.toFixed(0)} µs built without the wait mechanism (no waits, no pictures)`);
  const share = c => `${(c * 100).toFixed(2)} % of one core (${(c / blankCpu).toFixed(1)} x about:blank)`;
  console.log(`CPU, about:blank      ${(blankCpu * 100).toFixed(2)} % of one core (all Chromium processes)`);
  console.log(`CPU, a blinking box   ${share(blinkCpu)} (a plain canvas, the prompt's rhythm)`);
  console.log(`CPU, waiting menu     ${share(menuCpu)}, ${(menuCpu / blinkCpu).toFixed(1)} x the blinking box`);
  console.log(`CPU, waiting M1 page  ${share(m1Cpu)}`);
  console.log(`CPU, B6U simulation   ${share(simCpu)}`);
  console.log(`audio context after the tones: ${audioState}`);
  for (const [draw, at] of Object.entries(drawings)) {
  console.log(`drawn ${draw}:`);
  for (const [name, m] of Object.entries(at)) {
    console.log(`${name} at ${m.scale.toFixed(3)} (${m.viewport.width} x ${m.viewport.height}, drawn by ${m.drawnBy}):`);
    console.log(`  whole redraw ${m.redrawMs.toFixed(2)} ms, a blink of the prompt ${us(m.blink.presentMs)} on the canvas, ` +
                `waiting menu ${share(m.menuCpu)}`);
    // M1C redraws its pass until it has settled (two waited frames a pass); B6C redraws its
    // lower panel once a key.
    for (const [pass, per, ms] of [["M1C", "pass", m.M1C.passMs], ["B6C", "key", m.B6C.keyMs]])
      console.log(`  ${pass} pass in the page ${us(ms)} a ${per} (${m[pass].passes} passes driven by ${m[pass].keys} arrow keys), ` +
                  `${us(m[pass].presentMs)} a picture put on the canvas` +
                  (native ? `; ${(ms / native[pass]).toFixed(1)} x the native pass (${us(native[pass])})` : ""));
    console.log(`  B6U simulation: ${us(m.b6u.presentMs)} a picture put on the canvas (${m.b6u.presents} pictures), CPU ${share(m.b6uCpu)}`);
    if (!Number.isNaN(m.B6CFlushedMs))
      console.log(`  B6C, a picture put on the canvas with the canvas's raster work (a pixel read after it): ${us(m.B6CFlushedMs)}`);
  }
  console.log(`a picture put on the canvas, reduced over whole: blink ${(at.reduced.blink.presentMs / at.whole.blink.presentMs).toFixed(2)}, ` +
              `M1C ${(at.reduced.M1C.presentMs / at.whole.M1C.presentMs).toFixed(2)}, ` +
              `B6C ${(at.reduced.B6C.presentMs / at.whole.B6C.presentMs).toFixed(2)}, ` +
              `B6U ${(at.reduced.b6u.presentMs / at.whole.b6u.presentMs).toFixed(2)}` +
              (Number.isNaN(at.whole.B6CFlushedMs) ? "" :
                `, B6C with the raster work ${(at.reduced.B6CFlushedMs / at.whole.B6CFlushedMs).toFixed(2)}`));
  }
}

main().catch(e => { console.error(e); process.exit(1); });
