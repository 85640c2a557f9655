// A new build of the web page on the server, in headless Chromium: the old build plays on whole until its
// pages close, the new one then takes over whole from its own cache (the old one dropped) and plays offline;
// a worker whose files on the server are already another build's is not installed.
//
// Environment: BRIDE_WEB_PAGE (the page's folder, build A), BRIDE_ASSET_DIR (the assets it was packed with).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { findOnPath, kDesign, launchChromium, servePage, waitForScene, waitInScene } from './helpers.mjs';

const pageDir = process.env.BRIDE_WEB_PAGE;
const assetDir = process.env.BRIDE_ASSET_DIR;

// Build B of the page, beside build A (the one under test): A's code with a mark (a line of script that
// names the build, a custom section in the wasm) and A's asset set with the splash's first file changed, laid
// out again as the build lays out a page. Returns its folder, its version and the changed file's name.
const kLayOut = new URL('../../../hosts/web/lay_out_page.mjs', import.meta.url).pathname;
function stampBuild(scratch) {
  const dir = path.join(scratch, 'build-b'), assets = path.join(scratch, 'assets-b');
  fs.mkdirSync(dir);
  fs.mkdirSync(assets);
  fs.writeFileSync(path.join(dir, 'bride.js'),
                   fs.readFileSync(path.join(pageDir, 'bride.js'), 'utf8') + "\nwindow.brideBuild = 'B';\n");
  const name = Buffer.from('build'), payload = Buffer.from('B');
  const section = Buffer.concat([Buffer.from([0, 1 + name.length + payload.length, name.length]), name, payload]);
  fs.writeFileSync(path.join(dir, 'bride.wasm'), Buffer.concat([fs.readFileSync(path.join(pageDir, 'bride.wasm')), section]));
  const stages = JSON.parse(fs.readFileSync(path.join(pageDir, 'assets.json'), 'utf8')).stages;
  const [changed, other] = stages[0].files.map(f => f[0]);
  for (const f of fs.readdirSync(assetDir)) fs.symlinkSync(path.join(assetDir, f), path.join(assets, f));
  fs.rmSync(path.join(assets, changed));
  fs.copyFileSync(path.join(assetDir, other), path.join(assets, changed));
  execFileSync(process.execPath, [kLayOut, assets, path.dirname(kLayOut), dir], { stdio: 'ignore', timeout: 60000 });
  return { dir, changed, version: JSON.parse(fs.readFileSync(path.join(dir, 'assets.json'), 'utf8')).version };
}

const sha256 = bytes => crypto.createHash('sha256').update(bytes).digest('hex');

// Which build a page runs: its file list's version, its script's mark, and the hash of a file in its file system.
function buildRunning(page, file) {
  return page.evaluate(async file => {
    const bytes = Module.FS.readFile('/assets/' + file);
    const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    return { cache: Module.loading.cache, mark: window.brideBuild || 'A',
             file: Array.from(hash, b => b.toString(16).padStart(2, '0')).join('') };
  }, file);
}

// Every cache the page's origin holds, each file in it with the SHA-256 of its bytes.
function cachedFiles(page) {
  return page.evaluate(async () => {
    const out = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      out[name] = {};
      for (const request of await cache.keys()) {
        const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', await (await cache.match(request)).arrayBuffer()));
        out[name][new URL(request.url).pathname] = Array.from(hash, b => b.toString(16).padStart(2, '0')).join('');
      }
    }
    return out;
  });
}

// What a build's cache must hold once its visit has every pack: the page, its code and lists, every pack.
function buildFiles(dir) {
  const stages = JSON.parse(fs.readFileSync(path.join(dir, 'assets.json'), 'utf8')).stages;
  const files = ['index.html', 'bride.js', 'bride.wasm', 'app.webmanifest', 'icon.png', 'assets.json',
                 ...stages.map(s => s.url)];
  const out = { '/': sha256(fs.readFileSync(path.join(dir, 'index.html'))) };
  for (const f of files) out['/' + f] = sha256(fs.readFileSync(path.join(dir, f)));
  return out;
}

// How long the browser may take to check for a new worker and install it.
const kUpdateWaitMs = 120000;

// Until `check` answers true (it may ask the page or the worker again each time), else fails with `what`.
async function until(check, what, timeoutMs = 60000) {
  for (const end = Date.now() + timeoutMs; !(await check());) {
    assert.ok(Date.now() < end, what);
    await new Promise(resolve => setTimeout(resolve, 100));
  }
}

const registration = page => page.evaluate(async () => {
  const r = await navigator.serviceWorker.getRegistration();
  return r ? { installing: !!r.installing, waiting: !!r.waiting, active: !!r.active } : null;
});

test('a new build takes over whole at the next visit, drops the old cache and plays offline',
     { timeout: 240000 }, async () => {
  const chromiumPath = findOnPath(['chromium', 'chromium-browser']);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'bride-web-build-'));
  const a = { dir: path.resolve(pageDir), version: JSON.parse(fs.readFileSync(path.join(pageDir, 'assets.json'), 'utf8')).version };
  const b = stampBuild(scratch);
  assert.notEqual(a.version, b.version);
  const runs = dir => ({ cache: 'bride-' + (dir === a.dir ? a.version : b.version), mark: dir === a.dir ? 'A' : 'B',
                         file: sha256(fs.readFileSync(path.join(dir === a.dir ? assetDir : path.join(scratch, 'assets-b'), b.changed))) });
  const server = await servePage(a.dir);
  const asked = [];
  server.on('request', req => asked.push(new URL(req.url, 'http://x').pathname));
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium(chromiumPath);
  try {
    const context = await browser.newContext({ viewport: kDesign, deviceScaleFactor: 1 });
    const problems = [];
    const visit = async query => {
      const page = await context.newPage();
      page.on('pageerror', e => problems.push(e.message));
      page.on('console', m => { if (m.text().startsWith('asset "')) problems.push(m.text()); });
      await page.goto(url + (query || ''));
      await page.waitForFunction(() => window.Module && Module.bride && Module.bride.firstFrameAt, null, { timeout: 60000 });
      return page;
    };
    const allKept = page => page.waitForFunction(() => Module.loading.cached === Module.loading.stages.length,
                                                 null, { timeout: 60000, polling: 100 });

    // Build A, kept whole by its worker.
    const first = await visit();
    await allKept(first);
    await first.evaluate(() => navigator.serviceWorker.ready);
    assert.deepEqual(await buildRunning(first, b.changed), runs(a.dir));
    assert.deepEqual(await cachedFiles(first), { ['bride-' + a.version]: buildFiles(a.dir) });
    await first.close();

    // Build B on the server. The next visit is still A's, whole, while B's worker installs and waits.
    server.rootOf = () => b.dir;
    asked.length = 0;
    const second = await visit();
    // The browser checks for a new worker after a navigation, in its own time (12 to 60 s here); asked now.
    await second.evaluate(() => { navigator.serviceWorker.getRegistration().then(r => r.update()).catch(() => {}); });
    await until(async () => (await registration(second)).waiting, 'build B was never installed', kUpdateWaitMs);
    // B's worker took the packs B shares with A from A's cache: only B's own first pack came from the server.
    const bFirstPack = '/' + JSON.parse(fs.readFileSync(path.join(b.dir, 'assets.json'), 'utf8')).stages[0].url;
    assert.deepEqual(asked.filter(p => p.startsWith('/packs/')), [bFirstPack]);
    assert.deepEqual(await buildRunning(second, b.changed), runs(a.dir));
    await second.waitForFunction(() => Module.loading.here === Module.loading.stages.length, null, { timeout: 60000 });
    assert.deepEqual(await buildRunning(second, b.changed), runs(a.dir));
    await second.close();

    // With A's last page closed B takes over, and the visit after is B's, whole, from B's cache alone.
    const workerOfB = async () => {
      for (const w of context.serviceWorkers())
        if (await w.evaluate(() => VERSION).catch(() => null) === b.version) return w;
      return null;
    };
    await until(async () => {
      const w = await workerOfB();
      return w && w.evaluate(() => self.serviceWorker.state === 'activated');
    }, 'build B never took over');
    asked.length = 0;
    const third = await visit();
    await allKept(third);
    assert.deepEqual(await buildRunning(third, b.changed), runs(b.dir));
    assert.deepEqual(asked.filter(p => p !== '/sw.js'), [], 'build B was fetched again');
    assert.deepEqual(await cachedFiles(third), { ['bride-' + b.version]: buildFiles(b.dir) });

    // And with no server at all, B plays, its last pack's scene included.
    server.close();
    server.closeAllConnections();
    await third.goto(url + '?start=Gajra_View');
    await waitForScene(third, 'Gajra_View', 60000);
    await waitInScene(third, 1);
    assert.deepEqual(await buildRunning(third, b.changed), runs(b.dir));
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
    server.closeAllConnections();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});

test('a worker whose files on the server are another build\'s is not installed, and the next check brings that build whole',
     { timeout: 240000 }, async () => {
  const chromiumPath = findOnPath(['chromium', 'chromium-browser']);
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'bride-web-build-'));
  const b = stampBuild(scratch);
  const a = path.resolve(pageDir);
  // The server changes builds between A's worker script and its code: the wasm is already B's.
  const server = await servePage(a);
  server.rootOf = name => name === 'bride.wasm' ? b.dir : a;
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchChromium(chromiumPath);
  try {
    const context = await browser.newContext({ viewport: kDesign, deviceScaleFactor: 1 });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.bride && Module.bride.firstFrameAt, null, { timeout: 60000 });
    const outcome = await page.evaluate(async () => {
      const worker = (await navigator.serviceWorker.register('sw.js')).installing;
      while (worker.state === 'installing' || worker.state === 'parsed')
        await new Promise(resolve => worker.addEventListener('statechange', resolve, { once: true }));
      return worker.state;
    });
    assert.equal(outcome, 'redundant');
    assert.equal(await registration(page), null);

    // B whole on the server: the next visit installs B's worker, which keeps B's bytes and no other cache.
    server.rootOf = () => b.dir;
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.bride && Module.bride.firstFrameAt, null, { timeout: 60000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    const kept = await cachedFiles(page);
    assert.deepEqual(Object.keys(kept), ['bride-' + b.version]);
    const want = buildFiles(b.dir);
    for (const f of ['/', '/bride.js', '/bride.wasm', '/assets.json']) assert.equal(kept['bride-' + b.version][f], want[f], f);
  } finally {
    await browser.close();
    server.closeAllConnections();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});
