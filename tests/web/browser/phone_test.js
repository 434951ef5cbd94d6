// Plays the web build in Debian's Chromium (headless) under the emulation of a
// Spanish phone, as a player would, by touch: the page's own texts in Spanish before
// any choice, the first start's consent and choice of English, a story fight won with
// one finger on the joystick while another presses a move button, the result, a
// purchase in the shop; a reload keeps the coins and the purchase, and the page's
// texts in English; a reload with no network still starts; a second tab is refused,
// in English. Sound starts at the first touch and follows the options' switches; game
// pads play the menus and a training fight; upright or hidden, the page pauses the
// fight. Screenshots of the menu, the fights and the shop go to SHOTS.
//   node phone_test.js WEB_FOLDER SERVE_JS SHOTS
"use strict";
const assert = require("assert");
const fs = require("fs");
const path = require("path");
const P = require("./phone.js");

const [webFolder, serveScript, shots] = process.argv.slice(2);
const step = (what) => console.log("-- " + what);
const UPRIGHT = { ...P.PHONE, width: P.PHONE.height, height: P.PHONE.width, isLandscape: false };
// What the page's own pages say in a language, from the game's language files.
const pageTextsIn = (file) => {
  const t = JSON.parse(fs.readFileSync(path.join(__dirname, "../../../assets/languages", file), "utf8")).texts;
  return { turn: [t.pageTurnTitle, t.pageTurnMessage], loading: [t.pageLoading], refused: [t.pageAlreadyOpenTitle, t.pageAlreadyOpenMessage] };
};
// Upright while the game loads: the page to turn the phone in front of the one loading.
const uprightLoading = ({ turn, loading }) => ({ turn, loading, refused: null, top: "turn" });

(async () => {
  fs.mkdirSync(shots, { recursive: true });
  const { server, url } = await P.serve(serveScript, webFolder);
  const browser = await P.launch();
  let failed = false;
  try {
    const page = await P.phonePage(browser, "es-ES");
    const shot = (name) => page.screenshot({ path: path.join(shots, name + ".png") });
    const game = (what, ...args) => page.evaluate((w, a) => window.brawlnova[w](...a), what, args);
    await P.emulatePadsAndSound(page);
    // Links would leave 127.0.0.1: the page's window.open is recorded instead.
    await page.evaluateOnNewDocument(() => {
      window.openedLinks = [];
      window.open = (...args) => { window.openedLinks.push(args); return null; };
    });
    step("a Spanish phone held upright: the page asks in Spanish to turn it, and loads in Spanish");
    await page.setViewport(UPRIGHT);
    await page.goto(url, { waitUntil: "load" });
    const spanish = pageTextsIn("spanish.json"), english = pageTextsIn("english.json");
    assert.deepStrictEqual(await P.pageTexts(page), uprightLoading(spanish));
    await page.setViewport(P.PHONE);

    step("first start: the consent (its link opens a new tab), then the main menu");
    await P.waitFor(page, "Your privacy", true, 30000, shots);
    assert.deepStrictEqual(await P.audioLog(page), { contexts: 0, started: 0, state: "none" }, "sound before the first touch");
    await P.tap(page, "PrivacyPolicy", false, shots);
    await P.sleep(300);
    const opened = await page.evaluate(() => window.openedLinks);
    assert.strictEqual(opened.length, 1, "the privacy policy did not open");
    assert.match(opened[0][0], /^https:\/\/.*privacy/);
    assert.strictEqual(opened[0][1], "_blank");
    assert.ok(await P.find(page, "Accept", true), "the link counted as consent");
    await P.toMainMenu(page, shots, true);
    await P.until(page, "the game's sound playing", () => window.audioLog.context.state === "running" && window.audioLog.started > 0);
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

    step("a reload upright shows the page in the English chosen at the first start, and keeps the coins and the purchase");
    await page.setViewport(UPRIGHT);
    await page.reload({ waitUntil: "load" });
    assert.deepStrictEqual(await P.pageTexts(page), uprightLoading(english));
    await page.setViewport(P.PHONE);
    await P.toMainMenu(page, shots, false);
    assert.strictEqual(await page.evaluate(() => window.brawlnova.status()), bought);

    step("with no network a reload still starts the game");
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 10000 });
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: "load" });
    await P.toMainMenu(page, shots, false);
    assert.strictEqual(await page.evaluate(() => window.brawlnova.status()), bought);

    step("a second tab is refused while the first plays, in the language chosen in the game");
    const second = await P.phonePage(browser, "es-ES");
    await second.setOfflineMode(true);
    await second.goto(url, { waitUntil: "load" });
    await second.waitForFunction(() => document.getElementById("refused").classList.contains("shown"), { timeout: 10000 });
    assert.strictEqual(await second.evaluate(() => window.brawlnova.stats.frames), 0, "the second tab ran the game");
    assert.deepStrictEqual(await P.pageTexts(second), { turn: null, loading: null, refused: english.refused, top: "refused" });
    // The refused tab closed, the first is in view again and plays on (hidden behind it, it drew nothing).
    await second.close();
    await page.bringToFront();
    const shown = await page.evaluate(() => window.brawlnova.stats.frames);
    await P.until(page, "the first tab drawing again", (n) => window.brawlnova.stats.frames > n + 5, shown);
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

    step("muted in the options, the page plays no sound, touched or not; unmuted it plays again");
    await P.tap(page, "Options", true, shots);
    await P.tap(page, "MusicToggle", false, shots);
    await P.tap(page, "SoundToggle", false, shots);
    await P.until(page, "the sound stops", () => window.audioLog.context.state === "suspended");
    const muted = await P.audioLog(page);
    await P.tap(page, "MusicCaption", false, shots);
    await P.sleep(500);
    assert.deepStrictEqual(await P.audioLog(page), muted, "sound while muted");
    await P.tap(page, "SoundToggle", false, shots);
    await P.until(page, "the sound plays again", (n) => window.audioLog.context.state === "running" && window.audioLog.started > n, muted.started);
    await P.tap(page, "MusicToggle", false, shots);

    step("a game pad: B leaves the options, the D-pad and A open training");
    await P.padPress(page, 1);
    await P.waitFor(page, "StoryButton", false, 10000, shots);
    await P.until(page, "an option of the menu highlighted", () => window.brawlnova.selected() !== "");
    const highlighted = await game("selected");
    await P.padButton(page, 13, true);  // held down: one step, however long
    await P.sleep(500);
    const below = await game("selected");
    assert.notStrictEqual(below, highlighted, "the d-pad moved nothing");
    await P.padButton(page, 13, false);
    await P.sleep(150);
    await P.padPress(page, 12);
    assert.strictEqual(await game("selected"), highlighted, "held down, the d-pad went on past " + below);
    // Up, then down, to the training button.
    for (const [button, tries] of [[12, 6], [13, 6]]) {
      for (let i = 0; i < tries && (await game("selected")) !== "TrainingButton"; i++) await P.padPress(page, button);
    }
    assert.strictEqual(await game("selected"), "TrainingButton");
    await P.padPress(page, 0);
    // A picks both fighters and the stage.
    for (let i = 0; i < 12 && !(await P.find(page, "Ring")); i++) { await P.padPress(page, 0); await P.sleep(300); }
    await P.waitFor(page, "Ring", false, 30000, shots);
    await P.until(page, "the fight under way", () => window.brawlnova.facing() !== 0);

    step("in the fight a held D-pad or stick walks on until let go, and the pads' buttons play moves");
    // From the first step it makes (the round's opening holds the fighters a moment).
    const walk = async (hold, release) => {
      const start = await game("gap");
      await hold();
      await P.until(page, "the fighter walking", (g) => Math.abs(window.brawlnova.gap() - g) > 0.05, start);
      const from = await game("gap");
      await P.sleep(1200);
      await release();
      await P.sleep(200);
      const to = await game("gap");
      await P.sleep(400);
      assert.ok(Math.abs((await game("gap")) - to) < 0.02, "the fighter walked on once let go");
      return to - from;
    };
    // Away from the facing opponent, then back with the stick: far more than one press's burst.
    const away = await game("facing") > 0 ? 14 : 15;
    const back = await walk(() => P.padButton(page, away, true), () => P.padButton(page, away, false));
    assert.ok(back > 1.5, "held away from the opponent, the fighter walked " + back.toFixed(2));
    const stickX = away === 14 ? 0.9 : -0.9;
    const closer = await walk(() => page.evaluate((x) => { window.testPads[0].axes[0] = x; }, stickX),
      () => page.evaluate(() => { window.testPads[0].axes[0] = 0; }));
    assert.ok(closer < -1.5, "with the stick held towards the opponent, the fighter walked " + closer.toFixed(2));
    const movesBefore = (await game("movesStarted")).length;
    await P.padPress(page, 2);
    await P.until(page, "X plays a move", (n) => window.brawlnova.movesStarted().length === n + 1, movesBefore);
    // A second pad plays too, and one unplugged while held lets go.
    await page.evaluate(() => window.plugPad(1));
    await P.sleep(500);
    await P.padPress(page, 3, 1);
    await P.until(page, "the second pad's Y plays a move", (n) => window.brawlnova.movesStarted().length === n + 2, movesBefore);
    await P.padButton(page, away, true, 1);
    await P.sleep(300);
    await page.evaluate(() => window.unplugPad(1));
    await P.sleep(200);
    const unplugged = await game("gap");
    await P.sleep(400);
    assert.ok(Math.abs((await game("gap")) - unplugged) < 0.02, "the fighter walked on after its pad was unplugged");
    await shot("pad fight");

    step("turned upright and back, the fight waits paused; Start plays on");
    assert.strictEqual(await game("paused"), false);
    await page.setViewport({ ...P.PHONE, width: P.PHONE.height, height: P.PHONE.width, isLandscape: false });
    await P.sleep(300);
    await page.setViewport(P.PHONE);
    await P.until(page, "the fight paused", () => window.brawlnova.paused());
    await P.padPress(page, 9);
    await P.until(page, "the fight playing on", () => !window.brawlnova.paused());

    step("hidden, the page pauses the fight and stops its sound; shown again, the sound plays, the fight waits");
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    await P.until(page, "paused and silent", () => window.brawlnova.paused() && window.audioLog.context.state === "suspended");
    await setHidden(false);
    await P.until(page, "the sound back", () => window.audioLog.context.state === "running");
    assert.strictEqual(await game("paused"), true);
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
