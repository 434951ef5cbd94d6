// Shared by the browser tests and benchmarks: a static server for the web build,
// Debian's Chromium under a phone's emulation, and taps on what the game drew.
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const PHONE = { width: 851, height: 393, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const AGENT = "Mozilla/5.0 (Linux; Android 14; Pixel 5) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Serves the folder on 127.0.0.1 at a free port.
function serve(serveScript, folder) {
  return new Promise((resolve, reject) => {
    const server = spawn("node", [serveScript, folder, "0", "127.0.0.1"], { stdio: ["ignore", "pipe", "inherit"] });
    server.stdout.on("data", (d) => {
      const m = /on 127\.0\.0\.1:(\d+)/.exec(String(d));
      if (m) resolve({ server, url: "http://127.0.0.1:" + m[1] + "/" });
    });
    server.on("exit", (code) => reject(new Error("the server ended with " + code)));
  });
}

// Chromium on a fresh profile, talking to nothing but the test's server.
async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "brawlnova-chromium-"));
  const args = ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--user-data-dir=" + profile, "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args });
  browser.profile = profile;
  return browser;
}

// A phone's tab; with a language ("es-ES"), the phone's language (navigator.language and Accept-Language).
async function phonePage(browser, language) {
  const page = await browser.newPage();
  page.on("pageerror", (e) => console.log("page error:", e.message));
  await page.emulate({ viewport: PHONE, userAgent: AGENT });
  page.cdp = await page.target().createCDPSession();
  if (language) await page.cdp.send("Emulation.setUserAgentOverride", { userAgent: AGENT, acceptLanguage: language });
  return page;
}

// What the page's own pages say (turn the phone, loading, a second tab refused), null for a
// page not up, and which of them is on top, in the middle of the screen.
function pageTexts(page) {
  return page.evaluate(() => {
    const read = (id, selector) => (getComputedStyle(document.getElementById(id)).display === "none" ? null
      : Array.from(document.querySelectorAll(selector), (e) => e.innerText));
    const middle = document.elementFromPoint(window.innerWidth / 2, window.innerHeight / 2);
    const top = middle && middle.closest(".page");
    return { turn: read("turn", "#turn h1, #turn p"), loading: read("loading", "#loading-text"),
      refused: read("refused", "#refused h1, #refused p"), top: top ? top.id : null };
  });
}

// The box (CSS pixels) of what the last frame drew for a node name, or for a text.
function find(page, what, byText) {
  return page.evaluate((w, t) => (window.brawlnova && window.brawlnova.find ? window.brawlnova.find(w, t) : null), what, !!byText);
}

// Waits until the frame draws it, closing any advert that covers the screen meanwhile.
async function waitFor(page, what, byText, timeout = 30000, shots) {
  const end = Date.now() + timeout;
  for (;;) {
    if (await closeAdvert(page)) await sleep(300);
    const box = await find(page, what, byText);
    if (box) return box;
    if (Date.now() > end) {
      if (shots) await page.screenshot({ path: path.join(shots, "failed.png") });
      const texts = await page.evaluate(() => (window.brawlnova.texts ? window.brawlnova.texts() : ""));
      throw new Error("never drawn: " + what + "; the screen shows:\n" + texts);
    }
    await sleep(100);
  }
}

async function touch(page, type, points) {
  await page.cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tapAt(page, x, y) {
  await touch(page, "touchStart", [[x, y, 1]]);
  await sleep(50);
  await touch(page, "touchEnd", []);
  await sleep(200);
}

async function tap(page, what, byText, shots) {
  const box = await waitFor(page, what, byText, 30000, shots);
  await tapAt(page, box.x + box.w / 2, box.y + box.h / 2);
}

// Closes a full-screen advert when one is up.
async function closeAdvert(page) {
  const close = await find(page, "Close ✕", true);
  if (close) await tapAt(page, close.x + close.w / 2, close.y + close.h / 2);
  return !!close;
}

// Taps through what is between the page and the main menu: the consent on a
// first start, the title, the language, and any advert.
async function toMainMenu(page, shots, firstStart) {
  if (firstStart) await tap(page, "Accept", true, shots);
  const end = Date.now() + 60000;
  while (Date.now() < end) {
    if (await find(page, "StoryButton")) return;
    if (!(await closeAdvert(page))) {
      for (const text of ["Tap to continue", "English"]) {
        const box = await find(page, text, true);
        if (box) await tapAt(page, box.x + box.w / 2, box.y + box.h / 2);
      }
    }
    await sleep(300);
  }
  await waitFor(page, "StoryButton", false, 1000, shots);
}

// From the main menu into a story fight with the first fighter at the easy computer.
async function startStoryFight(page, shots) {
  await tap(page, "StoryButton", false, shots);
  await tap(page, "Tap to continue", true, shots);
  await tap(page, "Portrait0", false, shots);
  await tap(page, "Select", true, shots);
  await tap(page, "Easy", true, shots);
  await waitFor(page, "Ring", false, 30000, shots);
}

// Fights by touch until the fight is over: one finger holds the joystick (towards
// the opponent while it is far, up to guard when near) while another presses the
// slide tackle or the kick. Returns how many presses found the joystick still held.
async function fightByTouch(page, seconds = 240) {
  let presses = 0, heldPresses = 0;
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const ring = await find(page, "Ring"), slideButton = await find(page, "SlideButton");
    const kickButton = await find(page, "KickButton");
    if (!ring || !slideButton || !kickButton) break;  // the fight is over
    const facing = (await page.evaluate(() => window.brawlnova.facing())) || 1;
    const gap = await page.evaluate(() => window.brawlnova.gap());
    const far = gap > 1.2;
    const cx = ring.x + ring.w / 2, cy = ring.y + ring.h / 2;
    const tx = far ? cx + facing * ring.w * 0.45 : cx, ty = far ? cy : cy - ring.h * 0.45;
    await touch(page, "touchStart", [[cx, cy, 1]]);
    await touch(page, "touchMove", [[tx, ty, 1]]);
    // Close in, the kick (quick, short) is the better move; from further, the slide tackle.
    const move = gap < 1.0 ? kickButton : slideButton;
    await touch(page, "touchStart", [[tx, ty, 1], [move.x + move.w / 2, move.y + move.h / 2, 2]]);
    await sleep(60);
    presses++;
    if (await page.evaluate(() => window.brawlnova.joystickHeld())) heldPresses++;
    await touch(page, "touchMove", [[tx, ty, 1]]);
    await sleep(240);
    await touch(page, "touchEnd", []);
  }
  return { presses, heldPresses };
}

// Before the page loads: game pads the test sets by hand in place of the browser's
// (window.testPads, four places, the first plugged in with nothing pressed), and a
// count of the sound the page starts through WebAudio (window.audioLog).
async function emulatePadsAndSound(page) {
  await page.evaluateOnNewDocument(() => {
    const newPad = (index) => ({ id: "test pad " + index, index, connected: true, mapping: "standard", timestamp: 0,
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })), axes: [0, 0, 0, 0] });
    window.testPads = [newPad(0), null, null, null];
    window.plugPad = (index) => { window.testPads[index] = newPad(index); };
    window.unplugPad = (index) => { window.testPads[index].connected = false; window.testPads[index] = null; };
    navigator.getGamepads = () => window.testPads.slice();
    const log = { contexts: 0, started: 0, context: null };
    window.audioLog = log;
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        log.contexts++;
        log.context = this;
      }
      createBufferSource() {
        const source = super.createBufferSource(), start = source.start.bind(source);
        source.start = (...args) => { log.started++; return start(...args); };
        return source;
      }
    };
  });
}

// Presses or lets go of a button of a test pad (standard numbers: 0 A, 1 B, 2 X, 9 Start, 12-15 the D-pad).
function padButton(page, button, down, pad = 0) {
  return page.evaluate((b, d, p) => { window.testPads[p].buttons[b].pressed = d; window.testPads[p].buttons[b].value = d ? 1 : 0; },
    button, down, pad);
}
// A press: down for a few frames, then up.
async function padPress(page, button, pad = 0) {
  await padButton(page, button, true, pad);
  await sleep(120);
  await padButton(page, button, false, pad);
  await sleep(120);
}

// What the page's sound has done so far: contexts made, sources started, and the state.
function audioLog(page) {
  return page.evaluate(() => ({ contexts: window.audioLog.contexts, started: window.audioLog.started,
    state: window.audioLog.context ? window.audioLog.context.state : "none" }));
}

// Waits until a test of the page holds (a function of the page's window), with what it last gave.
async function until(page, what, test, arg, timeout = 10000) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await page.evaluate(test, arg);
    if (last === true) return;
    if (Date.now() > end) throw new Error("never: " + what + " (last " + JSON.stringify(last) + ")");
    await sleep(100);
  }
}

module.exports = { PHONE, sleep, serve, launch, phonePage, pageTexts, find, waitFor, touch, tap, tapAt, closeAdvert, toMainMenu, startStoryFight, fightByTouch,
  emulatePadsAndSound, padButton, padPress, audioLog, until };
