// The web build in headless Chromium: the splash, the title screen at 10.5 s, a click on play that
// reaches the level screen, its pixels against what bride-sim renders for the same frame, the back key
// and a finger, the settings kept across a reload (a batch left part-way finished by it), a link straight
// into an activity, whose picture at rest is not drawn again. On an emulated phone link: the splash first,
// the rest by need, a second visit offline, also after leaving early. Prints the page's sizes, its time to
// the first frame and its frame rate; BRIDE_WEB_MEASURE=1 adds the load and CPU figures.
//
// Environment: BRIDE_WEB_PAGE (the folder with index.html, bride.js, .wasm, the packs), BRIDE_SIM (bride-sim),
// BRIDE_ASSET_DIR (the assets the page was packed with).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { findOnPath, kDesign, kFramesPerSecond, launchChromium, servePage, waitForScene, waitInScene } from './helpers.mjs';

const pageDir = process.env.BRIDE_WEB_PAGE;
const simPath = process.env.BRIDE_SIM;
const assetDir = process.env.BRIDE_ASSET_DIR;

const kSplashSeconds = 10.5;
// The title screen takes touches once its entrance is over (4.22 s); play is tapped a little later.
const kTitleSettledSeconds = 5;
// The banner the page's simulated host shows at the splash's first second: a non-AdMob banner (kind 2)
// of 100 pixels on a 1136-pixel screen. The driver gets the same callback so that both squeeze alike.
const kBannerCallback = 'host bannerAdScaleGet 2 100';
const kBannerAt = 1.1;
// The driver looks for the level screen's first frame within kLevelSearchFrames of the tap; both the
// driver's shot and the page's held frame are kLevelShotFrames after it.
const kLevelSearchFrames = 60;
const kLevelShotFrames = 3 * 60;
// The banner strip along the bottom is the page's own drawing: no pixel there is compared.
const kBannerStripHeight = 60;
const kSampleStep = 16;
const kChannelTolerance = 3;
const kMatchingShare = 0.99;
const kStoreAt = 'bride/';
// The face spa settles once its first tool is in (about 2 s); at rest it draws two frames a second, far
// fewer than it runs. Its settings button is at the top left (canvas pixels), and the panel it opens moves
// for more than kPanelDrawnFrames frames.
const kSpaSettledSeconds = 3;
const kStillDrawnShare = 0.1;
const kSettingsButton = { x: 54, y: 54 };
const kPanelDrawnFrames = 8;

// Runs bride-sim on a script (lines) in a scratch folder; returns the JSON lines it printed.
function runSim(lines, folder) {
  const out = execFileSync(simPath, ['--store', path.join(folder, 'settings.db'), '--assets', assetDir], {
    input: lines.join('\n') + '\n', cwd: folder, maxBuffer: 1 << 28, env: { ...process.env, LP_NUM_THREADS: '0' },
  });
  return out.toString().trim().split('\n').filter(l => l.startsWith('{')).map(l => JSON.parse(l));
}

function centreOf(box) {
  return { x: box[0] + box[2] / 2, y: box[1] + box[3] / 2 };
}

// RGBA pixels of the page's canvas, or of a PNG file decoded by the browser, at the given points
// (canvas pixels, top-left origin).
async function pixelsAt(page, points, pngFile) {
  const png = pngFile ? 'data:image/png;base64,' + fs.readFileSync(pngFile).toString('base64') : null;
  return page.evaluate(async ({ points, png }) => {
    let source = document.getElementById('canvas');
    if (png) {
      source = new Image();
      source.src = png;
      await source.decode();
    }
    const c = document.createElement('canvas');
    c.width = source.width;
    c.height = source.height;
    const ctx = c.getContext('2d');
    ctx.drawImage(source, 0, 0);
    const data = ctx.getImageData(0, 0, c.width, c.height).data;
    return points.map(p => Array.from(data.slice((p.y * c.width + p.x) * 4, (p.y * c.width + p.x) * 4 + 4)));
  }, { points, png });
}

// The game frames run and the frames drawn over some milliseconds of the page's clock.
function framesOver(page, ms) {
  return page.evaluate(ms => new Promise(resolve => {
    const b = Module.bride, frames = b.frames, drawn = b.drawnFrames;
    setTimeout(() => resolve({ frames: b.frames - frames, drawn: b.drawnFrames - drawn }), ms);
  }), ms);
}

function samePixel(a, b) {
  return a.every((v, i) => Math.abs(v - b[i]) <= kChannelTolerance);
}

function gzipSize(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

test('the game runs in headless Chromium as it does in the driver', { timeout: 240000 }, async () => {
  assert.ok(pageDir && fs.existsSync(path.join(pageDir, 'bride.wasm')), `no web build in ${pageDir}`);
  assert.ok(simPath && fs.existsSync(simPath), `no bride-sim at ${simPath}`);
  const chromiumPath = findOnPath(['chromium', 'chromium-browser']);
  assert.ok(chromiumPath, 'chromium is not on PATH');
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'bride-web-'));

  // The driver's view of the same run: where play is on the title screen, then the frame the level screen
  // starts on after the tap, then a shot of it kLevelShotFrames later (the driver is deterministic).
  const lead = ['wait ' + kBannerAt, kBannerCallback, 'wait ' + (kSplashSeconds + kTitleSettledSeconds - kBannerAt)];
  const [title] = runSim([...lead, 'dump'], scratch);
  assert.equal(title.scene, 'Main_Screen');
  const play = centreOf(title.nodes.play_Hit_Area.box);
  const tap = `tap ${play.x} ${play.y}`;
  const afterTap = runSim([...lead, tap, 'dump', ...Array(kLevelSearchFrames).fill(['frames 1', 'dump']).flat()], scratch);
  const levelDump = afterTap.find(d => d.scene === 'Level_Screen');
  assert.ok(levelDump, `the driver shows no level screen ${kLevelSearchFrames} frames after the tap`);
  const toShot = levelDump.frame - afterTap[0].frame + kLevelShotFrames;
  const [level] = runSim([...lead, tap, `frames ${toShot}`, 'shot level.png', 'dump'], scratch);
  assert.equal(level.scene, 'Level_Screen');

  const server = await servePage(path.resolve(pageDir));
  const browser = await launchChromium(chromiumPath);
  try {
    const context = await browser.newContext({ viewport: kDesign, deviceScaleFactor: 1, hasTouch: true });
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', e => problems.push(e.message));
    // Every image, particle file and sound the game loads must load in the page as it does natively.
    page.on('console', m => { if (m.text().startsWith('asset "')) problems.push(m.text()); });
    const url = `http://127.0.0.1:${server.address().port}/`;
    await page.goto(url);

    // The splash first, then the title screen on the frame 10.5 s of game time later.
    await waitForScene(page, 'SplashScreen', 60000);
    await waitForScene(page, 'Main_Screen', 60000);
    const start = await page.evaluate(() => Module.bride);
    assert.deepEqual(start.scenes.map(s => s.scene), ['SplashScreen', 'Main_Screen']);
    assert.ok(start.scenes[0].frame <= 1, `the splash came at frame ${start.scenes[0].frame}`);
    const titleFrame = start.scenes[1].frame - start.scenes[0].frame;
    assert.ok(Math.abs(titleFrame - kSplashSeconds * kFramesPerSecond) <= 1,
              `the title screen came ${titleFrame} frames after the splash`);

    // Wait as long as the driver did before its dump, then click play where the driver found it, and hold
    // the game on the frame the driver's shot shows.
    await page.waitForFunction(f => Module.bride.frames >= f, (kSplashSeconds + kTitleSettledSeconds) * kFramesPerSecond);
    await page.mouse.click(play.x, kDesign.height - play.y);
    await waitForScene(page, 'Level_Screen', 10000);
    const entered = await page.evaluate(() => Module.bride.scenes.at(-1).frame);
    const shotFrame = entered + kLevelShotFrames;
    await page.evaluate(f => { Module.bride.holdAt = f; }, shotFrame);
    await page.waitForFunction(f => Module.bride.frames === f, shotFrame);

    // The level screen as the driver drew it, against the page's canvas, but for the banner strip.
    const points = [];
    for (let y = kSampleStep / 2; y < kDesign.height - kBannerStripHeight; y += kSampleStep)
      for (let x = kSampleStep / 2; x < kDesign.width; x += kSampleStep) points.push({ x, y });
    const sim = await pixelsAt(page, points, path.join(scratch, 'level.png'));
    const web = await pixelsAt(page, points);
    const differing = points.map((p, i) => i).filter(i => !samePixel(sim[i], web[i]));
    const share = 1 - differing.length / points.length;
    const examples = differing.slice(0, 5).map(i => `(${points[i].x},${points[i].y}) sim ${sim[i]} page ${web[i]}`);
    assert.ok(share >= kMatchingShare,
              `${differing.length} of ${points.length} pixels differ from the driver's: ${examples.join('; ')}`);
    await page.evaluate(() => { delete Module.bride.holdAt; });

    // Frames per second on the level screen, over three seconds of the page's own clock.
    const fps = await page.evaluate(() => new Promise(resolve => {
      const first = Module.bride.displayFrames, t0 = performance.now();
      setTimeout(() => resolve((Module.bride.displayFrames - first) * 1000 / (performance.now() - t0)), 3000);
    }));

    // Escape and the browser's back are the back key (the level screen goes back to the title); a finger
    // is a touch as the mouse is.
    await page.keyboard.press('Escape');
    await waitForScene(page, 'Main_Screen', 10000);
    await waitInScene(page, kTitleSettledSeconds);
    await page.touchscreen.tap(play.x, kDesign.height - play.y);
    await waitForScene(page, 'Level_Screen', 10000);
    await waitInScene(page, 1);
    await page.evaluate(() => history.back());
    await waitForScene(page, 'Main_Screen', 10000);
    assert.deepEqual((await page.evaluate(() => Module.bride.scenes)).slice(2).map(s => s.scene),
                     ['Level_Screen', 'Main_Screen', 'Level_Screen', 'Main_Screen']);

    // Every typed value the game stored is there again after a reload, before the game writes anything.
    const stored = await page.evaluate(() => Module.bride.store());
    assert.equal(start.storeAtStart && Object.keys(start.storeAtStart).length, 0, 'the first visit found settings');
    assert.ok(stored.AdScale && stored.AdScale[0] === 'float', 'the banner squeeze was not stored as a float');
    const items = await page.evaluate(p => Object.keys(localStorage).filter(k => k.startsWith(p)).length, kStoreAt);
    assert.equal(items, Object.keys(stored).length, 'not every setting is in local storage');
    // A batch is kept whole in one item until all of its settings are in: none is left after the first
    // visit, and one left by a visit closed part-way is finished by the next before anything is read.
    const batchItem = '\u0001batch ' + kStoreAt;
    assert.equal(await page.evaluate(item => localStorage.getItem(item), batchItem), null, 'a batch was left');
    await page.evaluate(item => localStorage.setItem(item, '12:Level_Lock_93:b:111:IsRivewDone3:b:1'), batchItem);
    await page.reload();
    await waitForScene(page, 'SplashScreen', 60000);
    const reloaded = await page.evaluate(() => Module.bride.storeAtStart);
    assert.deepEqual(reloaded, { ...stored, Level_Lock_9: ['bool', true], IsRivewDone: ['bool', true] });
    assert.equal(await page.evaluate(item => localStorage.getItem(item), batchItem), null, 'the batch was left');

    // A link straight into an activity, as bride-sim --start: the face spa and its particle files (with
    // their images inside) load; an unknown class ends the page with the classes there are.
    await page.goto(url + '?start=Spa_View');
    await waitForScene(page, 'Spa_View', 60000);
    await waitInScene(page, 1);
    assert.deepEqual(problems, []);

    // The face spa at rest is a still picture, not drawn again frame after frame; a tap on the settings
    // button opens its panel, which is drawn as it moves.
    await waitInScene(page, kSpaSettledSeconds);
    const rest = await framesOver(page, 2000);
    assert.ok(rest.frames >= 60 && rest.drawn <= kStillDrawnShare * rest.frames,
              `the face spa at rest drew ${rest.drawn} of ${rest.frames} frames`);
    await page.mouse.click(kSettingsButton.x, kSettingsButton.y);
    const opening = await framesOver(page, 1000);
    assert.ok(opening.drawn >= kPanelDrawnFrames, `the settings panel opened in ${opening.drawn} drawn frames`);
    await page.goto(url + '?start=No_Such_Scene');
    await page.waitForFunction(() => Module.bride && Module.bride.ended, null, { timeout: 60000 });
    const ended = await page.evaluate(() => Module.bride.ended);
    assert.match(ended, /^unknown scene class No_Such_Scene; the classes are .*\bSpa_View\b/);

    // With local storage all but full the game plays on, and the page says once that nothing is kept.
    const full = await browser.newContext({ viewport: kDesign, deviceScaleFactor: 1 });
    await full.addInitScript(() => {
      let n = 0, last = '';
      for (const size of [1 << 20, 1 << 16, 1 << 12, 256]) {
        for (;;) {
          try { localStorage.setItem('fill' + n, 'x'.repeat(size)); last = 'fill' + n++; } catch (e) { break; }
        }
      }
      localStorage.removeItem(last);  // room for the probe and a few settings, no more
    });
    const fullPage = await full.newPage();
    const settingsLines = [];
    fullPage.on('console', m => { if (m.text().startsWith('settings:')) settingsLines.push(m.text()); });
    await fullPage.goto(url);
    await waitForScene(fullPage, 'Main_Screen', 60000);
    const notice = await fullPage.evaluate(() => document.getElementById('notice').textContent);
    assert.match(notice, /^Your progress is not being saved: .*full/);
    assert.equal(settingsLines.length, 1, settingsLines.slice(0, 3).join('\n'));
    await full.close();

    const firstFrameMs = start.firstFrameAt;
    const stages = JSON.parse(fs.readFileSync(path.join(pageDir, 'assets.json'), 'utf8')).stages;
    const sizes = ['bride.wasm', 'bride.js'].map(f => `${f} ${gzipSize(path.join(pageDir, f))}`);
    console.log(`web page: gzip bytes ${sizes.join(', ')}, ${stages.length} packs of ` +
                `${stages.reduce((sum, s) => sum + s.bytes, 0)} bytes; load to first frame ${firstFrameMs.toFixed(0)} ms; ` +
                `level screen ${fps.toFixed(1)} frames/s; ${(share * 100).toFixed(1)}% of ${points.length} pixels ` +
                `as the driver drew them`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});

// A phone's link (Chrome's network emulation): bytes a second down and up, and milliseconds of latency.
const kNetworks = {
  '10 Mbit/s': { downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8, latency: 40 },
  '1.6 Mbit/s': { downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8, latency: 40 },
};
const kSplashBudgetBytes = 1 << 20;
// Level 1's button on a level screen opened by a link, and when its list takes touches.
const kLevel1 = { x: 320, y: 805 };
const kLevelListSettledSeconds = 2;
const kSplashBudgetSeconds = 1.5;

// A fresh browser context (nothing cached, no worker) with one page on an emulated network; `wire` counts
// the bytes the page received on it, `problems` gathers page errors and assets the game found missing.
async function openOnNetwork(browser, network, init) {
  const context = await browser.newContext({ viewport: kDesign, deviceScaleFactor: 1, hasTouch: true });
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', e => problems.push(e.message));
  page.on('console', m => { if (m.text().startsWith('asset "')) problems.push(m.text()); });
  const cdp = await context.newCDPSession(page);
  const wire = { bytes: 0 };
  cdp.on('Network.dataReceived', e => { wire.bytes += e.encodedDataLength; });
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (network) await cdp.send('Network.emulateNetworkConditions', { offline: false, ...kNetworks[network] });
  return { context, page, problems, wire };
}

// Bytes on the wire and the page's seconds when the splash's first frame, then the title screen, showed.
async function splashAndTitle({ page, wire }, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.bride && Module.bride.firstFrameAt, null,
                             { timeout: 60000, polling: 10 });
  const splash = { bytes: wire.bytes, seconds: (await page.evaluate(() => Module.bride.firstFrameAt)) / 1000 };
  await waitForScene(page, 'Main_Screen', 60000);
  const title = { bytes: wire.bytes, seconds: (await page.evaluate(() => Module.bride.scenes.at(-1).at)) / 1000 };
  return { splash, title };
}

const figures = f => `${f.bytes} bytes, ${f.seconds.toFixed(2)} s`;

test('the page starts on its splash files, fetches the rest by need and plays again with no network',
     { timeout: 240000 }, async () => {
  const chromiumPath = findOnPath(['chromium', 'chromium-browser']);
  assert.ok(chromiumPath, 'chromium is not on PATH');
  const stages = JSON.parse(fs.readFileSync(path.join(pageDir, 'assets.json'), 'utf8')).stages;
  const server = await servePage(path.resolve(pageDir));
  const asked = [];
  server.on('request', req => asked.push(new URL(req.url, 'http://x').pathname));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium(chromiumPath);
  try {
    // The splash comes after its own files and the code alone; the title screen 10.5 s later.
    const first = await openOnNetwork(browser, '10 Mbit/s');
    const fast = await splashAndTitle(first, url);
    console.log(`10 Mbit/s: splash after ${figures(fast.splash)}; title after ${figures(fast.title)}`);
    assert.ok(fast.splash.bytes <= kSplashBudgetBytes, `${fast.splash.bytes} bytes came before the splash`);
    assert.ok(fast.splash.seconds <= kSplashBudgetSeconds, `the splash came after ${fast.splash.seconds} s`);
    // What the page logs agrees with the wire, give or take the headers and the next pack's first bytes.
    const logged = await first.page.evaluate(() => Module.loading.firstFrame);
    assert.ok(Math.abs(logged.bytes - fast.splash.bytes) <= 0.1 * fast.splash.bytes,
              `the page logged ${logged.bytes} bytes, the wire had ${fast.splash.bytes}`);

    // Once every pack is here and kept, the next visit asks the network for nothing but the worker's
    // update check, and one with no server at all plays.
    await first.page.waitForFunction(n => Module.loading.allHere && Module.loading.cached === n, stages.length,
                                     { timeout: 60000, polling: 100 });
    await first.page.evaluate(() => navigator.serviceWorker.ready);
    // The worker took the code and the packs from the page: none of them came twice.
    for (const f of ['/bride.wasm', ...stages.map(s => '/' + s.url)])
      assert.equal(asked.filter(p => p === f).length, 1, `${f} was fetched ${asked.filter(p => p === f).length} times`);
    console.log(`10 Mbit/s: all ${stages.length} packs after ${figures(await first.page.evaluate(() => Module.loading.allHere))}`);
    // Installable: the page names its web app manifest, whose icon is an image of the size it gives.
    const app = await first.page.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
      const icon = new Image();
      icon.src = new URL(manifest.icons[0].src, location.href).href;
      await icon.decode();
      return { ...manifest, iconSize: `${icon.naturalWidth}x${icon.naturalHeight}` };
    });
    assert.deepEqual([app.name, app.display, app.orientation], ['Bride', 'fullscreen', 'portrait']);
    assert.equal(app.iconSize, app.icons[0].sizes);
    asked.length = 0;
    first.wire.bytes = 0;
    await first.page.reload();
    await waitForScene(first.page, 'SplashScreen', 60000);
    await first.page.waitForFunction(() => Module.loading.here === Module.loading.stages.length, null, { polling: 100 });
    assert.deepEqual(asked.filter(p => p !== '/sw.js'), [], 'the second visit fetched files again');
    console.log(`second visit: ${first.wire.bytes} bytes received, asked the server for ${asked.join(', ') || 'nothing'}`);
    server.close();
    server.closeAllConnections();
    await first.page.goto(url + '?start=Gajra_View');  // the last pack's scene
    await waitForScene(first.page, 'Gajra_View', 60000);
    await waitInScene(first.page, 1);
    assert.deepEqual(first.problems, []);
    await first.context.close();
  } finally {
    await browser.close();
    server.close();
  }
});

test('a player who leaves before every pack came finds what came on the next visit, with no network',
     { timeout: 240000 }, async () => {
  const stages = JSON.parse(fs.readFileSync(path.join(pageDir, 'assets.json'), 'utf8')).stages;
  const server = await servePage(path.resolve(pageDir));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium(findOnPath(['chromium', 'chromium-browser']));
  try {
    // The packs after the title screen's never come; the page is closed with the splash's and the title's.
    const later = new Set(stages.slice(2).map(s => s.url));
    server.holding(name => later.has(name));
    const early = await openOnNetwork(browser, null);
    await early.page.goto(url);
    await early.page.waitForFunction(() => Module.loading.cached === 2, null, { timeout: 60000, polling: 100 });
    const kept = await early.page.evaluate(ms => Promise.race([navigator.serviceWorker.ready.then(() => true),
                                                             new Promise(resolve => setTimeout(resolve, ms, false))]), 30000);
    assert.ok(kept, 'no worker keeps the files that came');
    await early.page.close();
    server.closeAllConnections();
    server.close();
    const offline = await early.context.newPage();
    const problems = [];
    offline.on('pageerror', e => problems.push(e.message));
    offline.on('console', m => { if (m.text().startsWith('asset "')) problems.push(m.text()); });
    await offline.goto(url + '?start=Main_Screen');
    await waitForScene(offline, 'Main_Screen', 60000);
    await waitInScene(offline, 1);
    assert.deepEqual(problems, []);
    await early.context.close();
  } finally {
    await browser.close();
    server.closeAllConnections();
    server.close();
  }
});

test('a scene waits for its pack behind the level screen, and each scene has its art with only its packs',
     { timeout: 240000 }, async () => {
  const chromiumPath = findOnPath(['chromium', 'chromium-browser']);
  const stages = JSON.parse(fs.readFileSync(path.join(pageDir, 'assets.json'), 'utf8')).stages;
  const server = await servePage(path.resolve(pageDir));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium(chromiumPath);
  try {
    // Straight from the level screen into level 1, whose pack comes seconds after the level screen's: the
    // interstitial's moment passes, and the level screen plays on with the progress bar until it is here.
    const barShown = () => getComputedStyle(document.getElementById('progress')).display !== 'none';
    const levels = await openOnNetwork(browser, '10 Mbit/s');
    await levels.page.goto(url + '?start=Level_Screen');
    await waitForScene(levels.page, 'Level_Screen', 60000);
    await waitInScene(levels.page, kLevelListSettledSeconds);
    await levels.page.mouse.click(kLevel1.x, kDesign.height - kLevel1.y);
    await levels.page.waitForFunction(() => Module.loading.waiting, null, { timeout: 10000, polling: 50 });
    await levels.page.waitForFunction(barShown, null, { timeout: 10000, polling: 50 });
    assert.equal(await levels.page.evaluate(() => Module.bride.scene), 'Level_Screen');
    await waitForScene(levels.page, 'Spa_View', 60000);
    await waitInScene(levels.page, 1);
    const waits = await levels.page.evaluate(() => Module.loading.waits);
    assert.equal(waits.length, 1);
    assert.equal(waits[0].scene, 'Spa_View');
    console.log(`10 Mbit/s: level 1 straight from the level screen waited ${(waits[0].ms / 1000).toFixed(2)} s`);
    assert.equal(await levels.page.evaluate(barShown), false, 'the progress bar stayed');
    assert.deepEqual(levels.problems, []);
    await levels.context.close();

    // The back key while level 1 waits for a pack that does not come: the title screen, and no bar left.
    const spaPack = stages.find(s => s.scenes.includes('Spa_View')).url;
    server.holding(name => name === spaPack);
    const back = await openOnNetwork(browser, null);
    await back.page.goto(url + '?start=Level_Screen');
    await waitForScene(back.page, 'Level_Screen', 60000);
    await waitInScene(back.page, kLevelListSettledSeconds);
    await back.page.mouse.click(kLevel1.x, kDesign.height - kLevel1.y);
    await back.page.waitForFunction(barShown, null, { timeout: 10000, polling: 50 });
    await back.page.keyboard.press('Escape');
    await waitForScene(back.page, 'Main_Screen', 10000);
    await waitInScene(back.page, 0.5);
    assert.equal(await back.page.evaluate(barShown), false, 'the progress bar stayed after the back key');
    await back.context.close();

    // Each activity with its own pack and those before it, and none after: every file it shows is there.
    for (let i = 3; i < stages.length; ++i) {
      const later = new Set(stages.slice(i + 1).map(s => s.url));
      server.holding(name => later.has(name));
      for (const scene of stages[i].scenes) {
        const visit = await openOnNetwork(browser, null);
        await visit.page.goto(url + '?start=' + scene);
        await waitForScene(visit.page, scene, 60000);
        await waitInScene(visit.page, 1);
        assert.deepEqual(visit.problems, [], `${scene} with the packs up to ${stages[i].name}`);
        await visit.context.close();
      }
    }
  } finally {
    await browser.close();
    server.closeAllConnections();
    server.close();
  }
});

// CPU seconds of every process this one started (Chromium's browser, renderer, GPU and helpers), from /proc.
function cpuSecondsOfChildren() {
  const procs = new Map();
  for (const pid of fs.readdirSync('/proc').filter(d => /^\d+$/.test(d))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      procs.set(Number(pid), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {}  // gone meanwhile
  }
  const mine = pid => {
    for (let p = procs.get(pid).parent; procs.has(p); p = procs.get(p).parent) if (p === process.pid) return true;
    return procs.get(pid).parent === process.pid;
  };
  const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString());
  return [...procs.keys()].filter(mine).reduce((sum, pid) => sum + procs.get(pid).ticks, 0) / ticksPerSecond;
}

// Measurements, apart from ./test (BRIDE_WEB_MEASURE=1): the splash and the title screen on both links, level 1
// tapped as soon as a player can on 10 Mbit/s, each activity opened by a link on 10 Mbit/s, and the
// browser's CPU with the face spa at rest.
const kRestSeconds = 15;
test('measurements', { skip: !process.env.BRIDE_WEB_MEASURE, timeout: 600000 }, async () => {
  const server = await servePage(path.resolve(pageDir));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const stages = JSON.parse(fs.readFileSync(path.join(pageDir, 'assets.json'), 'utf8')).stages;
  const browser = await launchChromium(findOnPath(['chromium', 'chromium-browser']));
  try {
    for (const network of Object.keys(kNetworks)) {
      const visit = await openOnNetwork(browser, network);
      const { splash, title } = await splashAndTitle(visit, url);
      console.log(`${network}: splash after ${figures(splash)}; title after ${figures(title)}`);
      await visit.context.close();
    }

    // A player who taps play and level 1 the moment each screen takes touches.
    const eager = await openOnNetwork(browser, '10 Mbit/s');
    await eager.page.goto(url);
    await waitForScene(eager.page, 'Main_Screen', 60000);
    await waitInScene(eager.page, kTitleSettledSeconds);
    const [title] = runSim(['wait ' + (kSplashSeconds + kTitleSettledSeconds), 'dump'], fs.mkdtempSync(path.join(os.tmpdir(), 'bride-web-')));
    const play = centreOf(title.nodes.play_Hit_Area.box);
    await eager.page.mouse.click(play.x, kDesign.height - play.y);
    await waitForScene(eager.page, 'Level_Screen', 10000);
    await waitInScene(eager.page, kLevelListSettledSeconds);
    await eager.page.mouse.click(kLevel1.x, kDesign.height - kLevel1.y);
    await waitForScene(eager.page, 'Spa_View', 60000);
    const eagerWaits = await eager.page.evaluate(() => Module.loading.waits);
    console.log(`10 Mbit/s: level 1 tapped at once from a first visit entered after ` +
                `${(await eager.page.evaluate(() => Module.bride.scenes.at(-1).at / 1000)).toFixed(2)} s, waits ${JSON.stringify(eagerWaits)}`);
    await eager.context.close();

    // Each activity opened by a link: its packs and those before it come before its first frame.
    for (const scene of stages.slice(3).flatMap(s => s.scenes)) {
      const visit = await openOnNetwork(browser, '10 Mbit/s');
      await visit.page.goto(url + '?start=' + scene);
      await waitForScene(visit.page, scene, 120000);
      const at = await visit.page.evaluate(() => Module.bride.firstFrameAt / 1000);
      console.log(`10 Mbit/s: ?start=${scene} shows after ${figures({ bytes: visit.wire.bytes, seconds: at })}`);
      await visit.context.close();
    }

    // The browser's CPU with the face spa at rest, every process of it.
    const rest = await openOnNetwork(browser, null);
    await rest.page.goto(url + '?start=Spa_View');
    await waitForScene(rest.page, 'Spa_View', 60000);
    await waitInScene(rest.page, kSpaSettledSeconds);
    const before = cpuSecondsOfChildren(), t0 = Date.now();
    const frames = await framesOver(rest.page, kRestSeconds * 1000);
    const cores = (cpuSecondsOfChildren() - before) / ((Date.now() - t0) / 1000);
    console.log(`face spa at rest: ${cores.toFixed(3)} cores over ${kRestSeconds} s, ${frames.drawn} of ${frames.frames} frames drawn`);
    await rest.context.close();
  } finally {
    await browser.close();
    server.closeAllConnections();
    server.close();
  }
});
