// Which keys a real browser window gives to the page: Chromium with a window on a virtual
// X display (Xvfb), keys typed as X key events (xdotool), the page's key-downs recorded.
// Keys injected by a test driver bypass the browser's own shortcuts, so this is the one way
// to see what a student's browser keeps for itself.
//
//   node bench/web_keys.mjs [build-web/stromrichter.html]     (needs Xvfb and xdotool)
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, "..", "tests", "web", "package.json"));
const { chromium } = require("playwright-core");

const html = path.resolve(process.argv[2] || "build-web/stromrichter.html");
let display = "";   // the virtual X server's, chosen by the server itself (startXvfb)

// xdotool names; the harmful ones last (they close the tab or the browser).
const kKeys = [
  "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
  "Up", "Down", "Left", "Right", "Return", "KP_Enter", "Escape", "Tab", "BackSpace", "space",
  "Print", "alt+g", "alt+Return", "shift+F1", "ctrl+Right",
  "ctrl+r", "ctrl+l", "ctrl+f", "ctrl+d", "ctrl+p", "ctrl+s", "ctrl+o", "ctrl+h", "ctrl+j",
  "ctrl+u", "ctrl+e", "ctrl+k", "ctrl+shift+i", "ctrl+shift+j", "alt+f", "alt+e", "alt+Left",
  "alt+Home", "ctrl+plus", "ctrl+minus", "ctrl+0", "ctrl+Next", "ctrl+Tab",
  "ctrl+t", "ctrl+n", "ctrl+shift+n", "ctrl+w", "ctrl+shift+w", "ctrl+shift+q",
];

const sleep = ms => new Promise(r => setTimeout(r, ms));
const xdo = (...a) => execFileSync("xdotool", a, { env: { ...process.env, DISPLAY: display } })
  .toString().trim();

function findChromium() {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const p = path.join(dir, "chromium");
    if (fs.existsSync(p)) return p;
  }
  throw new Error("no chromium on PATH");
}

// A virtual X server on a display no other server uses: Xvfb picks the first free one and
// writes its number to the pipe it is given (-displayfd). Resolves once it is up.
function startXvfb() {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1400x1100x24", "-nolisten",
                              "tcp"], { stdio: ["ignore", "ignore", "pipe", "pipe"] });
  let said = "";
  xvfb.stderr.on("data", d => { said += d; });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      xvfb.kill();
      reject(new Error("Xvfb did not start in 10 s"));
    }, 10000);
    xvfb.on("error", e => { clearTimeout(timer); reject(new Error(`Xvfb: ${e.message}`)); });
    xvfb.on("exit", code => {
      clearTimeout(timer);
      reject(new Error(`Xvfb ended at once (status ${code}): ${said.trim().split("\n").pop()}`));
    });
    let number = "";
    xvfb.stdio[3].on("data", d => {
      number += d;
      if (!number.includes("\n")) return;
      clearTimeout(timer);
      xvfb.removeAllListeners("exit");
      display = ":" + number.trim();
      resolve(xvfb);
    });
  });
}

async function openChromium(profile) {
  // Chromium picks a free port for its remote debugging and names it in the profile.
  const portFile = path.join(profile, "DevToolsActivePort");
  fs.rmSync(portFile, { force: true });
  const args = [`--user-data-dir=${profile}`, "--remote-debugging-port=0", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-quic", "--disable-gpu", "--window-position=0,0",
                "--window-size=1300,1000", "file://" + html];
  if (process.getuid?.() === 0) args.unshift("--no-sandbox");   // Chromium refuses root otherwise
  const proc = spawn(findChromium(), args, { env: { ...process.env, DISPLAY: display },
                                              stdio: "ignore" });
  for (let i = 0; i < 100; i++) {
    try {
      const port = fs.readFileSync(portFile, "utf8").split("\n")[0];
      return { proc, browser: await chromium.connectOverCDP(`http://127.0.0.1:${port}`) };
    } catch { await sleep(200); }
  }
  throw new Error("chromium did not start");
}

async function ourPage(browser) {
  for (let i = 0; i < 50; i++) {
    for (const c of browser.contexts())
      for (const p of c.pages()) if (p.url().endsWith("stromrichter.html")) return p;
    await sleep(100);
  }
  return null;
}

async function prepare(page) {
  await page.waitForLoadState("load").catch(() => {});
  await page.waitForFunction(() => window.stromrichterPage && window.stromrichterPage.started,
                             null, { timeout: 10000 });
  await page.evaluate(() => {
    window.__seen = [];
    window.__marker = true;
    // Last in the event's path: what reached the page, and whether the program took it.
    window.addEventListener("keydown", e => window.__seen.push(
      (e.key === " " ? "Space" : e.key) + (e.defaultPrevented ? "" : " (not taken)")));
  });
  await page.bringToFront();
  // A click into the page gives it the keyboard focus.
  xdo("mousemove", "400", "400", "click", "1");
  await sleep(300);
}

async function main() {
  const xvfb = await startXvfb();
  console.log(`Xvfb on display ${display}`);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "stromrichter-keys-"));
  let { proc, browser } = await openChromium(profile);
  let page = await ourPage(browser);
  await prepare(page);
  const results = [];
  try {
    for (const key of kKeys) {
      if (!page || page.isClosed()) {
        try { await browser.close(); } catch { /* gone */ }
        proc.kill();
        await sleep(500);
        ({ proc, browser } = await openChromium(profile));
        page = await ourPage(browser);
        await prepare(page);
      }
      // Each key on a fresh program at the main menu (Enter would open the exit question,
      // and the next Enter end the program).
      await page.goto("file://" + html).catch(() => {});
      await prepare(page);
      const pagesBefore = browser.contexts().reduce((n, c) => n + c.pages().length, 0);
      xdo("key", "--clearmodifiers", key);
      await sleep(700);
      let what;
      if (page.isClosed()) what = "browser: tab or window closed";
      else {
        let seen = null, marker = false;
        try {
          ({ seen, marker } = await page.evaluate(() => ({ seen: window.__seen,
                                                          marker: window.__marker === true })));
        } catch { what = "browser: page gone"; }
        const pagesAfter = browser.contexts().reduce((n, c) => n + c.pages().length, 0);
        if (!what) {
          const keys = (seen || []).filter(k => !/^(Control|Shift|Alt)\b/.test(k)).join(", ");
          const saw = keys ? `page saw ${keys}` : "the page saw no key-down";
          if (!marker) what = `browser: page reloaded or left (${saw})`;
          else if (pagesAfter > pagesBefore) what = `browser: new tab or window (${saw})`;
          else if (keys) what = saw;
          else what = `browser: ${saw}`;
        }
        for (const c of browser.contexts())
          for (const p of c.pages()) if (p !== page) await p.close().catch(() => {});
        if (pagesAfter > pagesBefore) await page.bringToFront().catch(() => {});
      }
      results.push([key, what]);
      console.log(`${key.padEnd(14)} ${what}`);
    }
  } finally {
    try { await browser.close(); } catch { /* gone */ }
    proc.kill();
    xvfb.kill();
  }
}

main().catch(e => { console.error(e); process.exit(1); });
