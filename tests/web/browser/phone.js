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

async function phonePage(browser) {
  const page = await browser.newPage();
  page.on("pageerror", (e) => console.log("page error:", e.message));
  await page.emulate({ viewport: PHONE, userAgent: AGENT });
  page.cdp = await page.target().createCDPSession();
  return page;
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

module.exports = { PHONE, sleep, serve, launch, phonePage, find, waitFor, touch, tap, tapAt, closeAdvert, toMainMenu, startStoryFight, fightByTouch };
