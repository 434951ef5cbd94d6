// Plays the web build in Debian's Chromium (headless) under a phone's emulation,
// as a player would, by touch: the first start's consent, a story fight won with
// one finger on the joystick while another presses a move button, the result, a
// purchase in the shop; a reload keeps the coins and the purchase; a reload with
// no network still starts; a second tab is refused. Screenshots of the menu, the
// fight and the shop go to SHOTS.
//   node phone_test.js WEB_FOLDER SERVE_JS SHOTS
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const P = require("./phone.js");

const [webFolder, serveScript, shots] = process.argv.slice(2);
const step = (what) => console.log("-- " + what);

(async () => {
  fs.mkdirSync(shots, { recursive: true });
  const { server, url } = await P.serve(serveScript, webFolder);
  const browser = await P.launch();
  let failed = false;
  try {
    const page = await P.phonePage(browser);
    const shot = (name) => page.screenshot({ path: path.join(shots, name + ".png") });
    // Links would leave 127.0.0.1: the page's window.open is recorded instead.
    await page.evaluateOnNewDocument(() => {
      window.openedLinks = [];
      window.open = (...args) => { window.openedLinks.push(args); return null; };
    });
    await page.goto(url, { waitUntil: "load" });

    step("first start: the consent (its link opens a new tab), then the main menu");
    await P.waitFor(page, "Your privacy", true, 30000, shots);
    await P.tap(page, "PrivacyPolicy", false, shots);
    await P.sleep(300);
    const opened = await page.evaluate(() => window.openedLinks);
    assert.strictEqual(opened.length, 1, "the privacy policy did not open");
    assert.match(opened[0][0], /^https:\/\/.*privacy/);
    assert.strictEqual(opened[0][1], "_blank");
    assert.ok(await P.find(page, "Accept", true), "the link counted as consent");
    await P.toMainMenu(page, shots, true);
    await P.sleep(400);
    await shot("menu");
    const fresh = await page.evaluate(() => window.brawlnova.status());
    assert.match(fresh, /Experience: 0\n/);
    assert.match(fresh, /Coins: 100\n/);

    step("a story fight, won by touch");
    await P.startStoryFight(page, shots);
    await P.sleep(2500);
    await shot("fight");
    // A lost fight is fought again, paying the continue price, as a player would.
    let won = false;
    for (let attempt = 1; attempt <= 4 && !won; attempt++) {
      const { presses, heldPresses } = await P.fightByTouch(page);
      console.log("fight " + attempt + ": move presses " + presses + ", with the joystick held " + heldPresses);
      assert.ok(presses > 0 && heldPresses >= presses * 0.8, "the joystick let go when the other finger pressed a move");
      const end = Date.now() + 30000;
      while (Date.now() < end && !won) {
        won = !!(await P.find(page, "YOU'VE WON THE BATTLE", true));
        if (!won && (await P.find(page, "Do you want to continue by using 10 coins?", true))) {
          await P.tap(page, "Yes", true, shots);
          await P.waitFor(page, "Ring", false, 30000, shots);
          break;
        }
        await P.closeAdvert(page);
        await P.sleep(200);
      }
    }
    assert.ok(won, "no fight won in four tries");
    await shot("result");

    step("a purchase: a fighter unlocked with coins in the upgrade shop");
    await P.tap(page, "UPGRADE", true, shots);
    await P.waitFor(page, "UPGRADE SHOP", true, 30000, shots);
    const before = await page.evaluate(() => window.brawlnova.status());
    await P.tap(page, "Joaquín Brisamar", true, shots);
    await P.tap(page, "CoinUnlockButton", false, shots);
    await P.sleep(600);
    await shot("shop");
    const bought = await page.evaluate(() => window.brawlnova.status());
    const coinsBefore = Number(/Coins: (\d+)/.exec(before)[1]);
    assert.match(bought, new RegExp("Coins: " + (coinsBefore - 60) + "\n"), bought);
    assert.match(bought, /Joaquín Brisamar {2}unlocked/, bought);
    assert.doesNotMatch(bought, /Experience: 0\n/, "the won fight earned experience");
    await page.waitForFunction(() => window.brawlnova.synced(), { timeout: 10000 });

    step("a reload keeps the coins and the purchase");
    await page.reload({ waitUntil: "load" });
    await P.toMainMenu(page, shots, false);
    assert.strictEqual(await page.evaluate(() => window.brawlnova.status()), bought);

    step("with no network a reload still starts the game");
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 10000 });
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "load" });
    await P.toMainMenu(page, shots, false);
    assert.strictEqual(await page.evaluate(() => window.brawlnova.status()), bought);

    step("a second tab is refused while the first plays");
    const second = await P.phonePage(browser);
    await second.setOfflineMode(true);
    await second.goto(url, { waitUntil: "load" });
    await second.waitForFunction(() => document.getElementById("refused").classList.contains("shown"), { timeout: 10000 });
    assert.strictEqual(await second.evaluate(() => window.brawlnova.stats.frames), 0, "the second tab ran the game");
    await P.sleep(500);
    assert.ok((await page.evaluate(() => window.brawlnova.stats.frames)) > 0);
    step("held upright the phone is asked to turn, and the game waits");
    await page.setViewport({ ...P.PHONE, width: P.PHONE.height, height: P.PHONE.width, isLandscape: false });
    await P.sleep(500);
    assert.strictEqual(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display), "flex");
    const upright = await page.evaluate(() => window.brawlnova.stats.frames);
    await P.sleep(500);
    assert.strictEqual(await page.evaluate(() => window.brawlnova.stats.frames), upright, "the game ran while upright");
    await page.setViewport(P.PHONE);
    await P.waitFor(page, "StoryButton", false, 10000, shots);
    assert.strictEqual(await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display), "none");
    step("ok");
  } catch (e) {
    console.error(e);
    failed = true;
  } finally {
    await browser.close().catch(() => {});
    server.kill();
    fs.rmSync(browser.profile, { recursive: true, force: true });
  }
  process.exit(failed ? 1 : 0);
})();
