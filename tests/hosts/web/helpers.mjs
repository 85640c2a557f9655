// What the web page's tests share: a server for the page's folder, headless Chromium, and waits on the
// game's own report of its scenes and frames (Module.bride).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

export const kDesign = { width: 640, height: 1136 };
export const kFramesPerSecond = 60;

export function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}

// Serves the page's folder on 127.0.0.1 on a free port, its code and lists gzipped as a web server would.
// server.holding(test) makes the requests whose path passes the test wait without an answer (a pack that
// has not come yet), and drops those held before.
// server.rootOf(name) is the folder each file is served from (dir unless changed: a new build on the server).
export function servePage(dir) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.json': 'application/json', '.webmanifest': 'application/manifest+json' };
  const gzipped = new Map();
  const held = [];
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const root = server.rootOf(name);
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    if (server.hold(name)) {
      held.push(res);
      return;
    }
    const type = types[path.extname(file)];
    const headers = { 'Content-Type': type || 'application/octet-stream', 'Cache-Control': 'no-cache' };
    if (type && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
      res.writeHead(200, { ...headers, 'Content-Encoding': 'gzip' });
      res.end(gzipped.get(file));
      return;
    }
    res.writeHead(200, headers);
    fs.createReadStream(file).pipe(res);
  });
  server.rootOf = () => dir;
  server.hold = () => false;
  server.holding = test => {
    for (const res of held.splice(0)) res.destroy();
    server.hold = test;
  };
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export async function waitForScene(page, scene, timeoutMs) {
  await page.waitForFunction(s => window.Module && Module.bride && Module.bride.scene === s, scene,
                             { timeout: timeoutMs, polling: 50 });
}

// Until the running scene has run this long.
export async function waitInScene(page, seconds) {
  await page.waitForFunction(f => Module.bride.frames >= Module.bride.scenes.at(-1).frame + f,
                             seconds * kFramesPerSecond, { polling: 50 });
}

export function launchChromium(executablePath) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--use-angle=swiftshader',
                '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath, args, headless: true });
}
