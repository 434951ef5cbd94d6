// The page in Chromium under the phone's emulation (851 x 393 at pixel ratio 3):
// load to first frame from the cache over several reloads, and the paint of a
// fight frame (the canvas commands of one frame). Prints medians.
//   node page_bench.js WEB_FOLDER SERVE_JS [RELOADS]
"use strict";
const P = require("../../tests/web/browser/phone.js");
const [webFolder, serveScript, reloads = "7"] = process.argv.slice(2);

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : NaN;
};

(async () => {
  const { server, url } = await P.serve(serveScript, webFolder);
  const browser = await P.launch();
  try {
    const page = await P.phonePage(browser);
    await page.goto(url, { waitUntil: "load" });
    await P.toMainMenu(page, null, true);
    await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 20000 });
    const loads = [], boots = [];
    for (let i = 0; i < Number(reloads); i++) {
      await page.reload({ waitUntil: "load" });
      await page.waitForFunction(() => window.brawlnova.stats.firstFrameMs > 0, { timeout: 20000 });
      const s = await page.evaluate(() => window.brawlnova.stats);
      loads.push(s.firstFrameMs);
      boots.push(s.bootMs);
    }
    console.log("page load to first frame, from the cache: median " + median(loads).toFixed(0) + " ms over " +
                loads.length + " reloads (" + loads.map((x) => x.toFixed(0)).join(", ") + "); game boot median " +
                median(boots).toFixed(0) + " ms");
    await P.toMainMenu(page, null, false);
    await P.startStoryFight(page, null);
    await P.sleep(1000);
    const from = await page.evaluate(() => window.brawlnova.stats.paintMs.length);
    await P.sleep(5000);
    const paints = (await page.evaluate(() => window.brawlnova.stats.paintMs)).slice(from);
    const sorted = [...paints].sort((a, b) => a - b);
    console.log("fight frame paint at 851 x 393 x 3: median " + median(paints).toFixed(2) + " ms, 90th percentile " +
                sorted[Math.floor(sorted.length * 0.9)].toFixed(2) + " ms over " + paints.length + " frames");
  } finally {
    await browser.close().catch(() => {});
    server.kill();
  }
})().catch((e) => { console.error(e); process.exit(1); });
