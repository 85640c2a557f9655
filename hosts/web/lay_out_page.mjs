// Lays out the page's files beside the linked code: the asset set in one pack per stage (stages.json),
// their list (assets.json), the page, its web app manifest and icon, and the service worker, whose cache
// is named after a hash of every file the page serves.
//   node lay_out_page.mjs ASSET_DIR SOURCE_DIR PAGE_DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const [assetDir, sourceDir, pageDir] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: node lay_out_page.mjs ASSET_DIR SOURCE_DIR PAGE_DIR');
  process.exit(2);
}
// The splash's animated icon, square, doubles as the installed app's icon.
const kIcon = 'Icone_Animation_1.png';

function fail(message) {
  console.error(`lay_out_page: ${message}`);
  process.exit(1);
}
const readJson = file => JSON.parse(fs.readFileSync(file, 'utf8'));
const sha256 = bytes => crypto.createHash('sha256').update(bytes).digest('hex');
const hashOf = bytes => sha256(bytes).slice(0, 12);

// Each file of the asset set goes to one stage: the stage naming it, else the stage of its group.
const manifest = readJson(path.join(assetDir, 'manifest.json'));
const { stages } = readJson(path.join(sourceDir, 'stages.json'));
const stageOfGroup = new Map(), stageOfFile = new Map();
stages.forEach((stage, i) => {
  for (const g of stage.groups) {
    if (stageOfGroup.has(g)) fail(`group ${g} is in two stages`);
    stageOfGroup.set(g, i);
  }
  for (const f of stage.files || []) stageOfFile.set(f, i);
});
const filesOf = stages.map(() => []);
for (const asset of manifest.assets) {
  const i = stageOfFile.has(asset.file) ? stageOfFile.get(asset.file) : stageOfGroup.get(asset.group);
  if (i === undefined) fail(`group ${asset.group} (${asset.file}) is in no stage`);
  filesOf[i].push(asset.file);
}
for (const f of stageOfFile.keys())
  if (!manifest.assets.some(a => a.file === f)) fail(`stage file ${f} is not in the asset set`);

// A pack's name carries its content's hash: a page of one build never reads another build's pack.
const packDir = path.join(pageDir, 'packs');
fs.rmSync(packDir, { recursive: true, force: true });
fs.mkdirSync(packDir);
const list = stages.map((stage, i) => {
  const parts = filesOf[i].map(f => fs.readFileSync(path.join(assetDir, f)));
  const pack = Buffer.concat(parts);
  const url = `packs/${stage.name}-${hashOf(pack)}.pack`;
  fs.writeFileSync(path.join(pageDir, url), pack);
  return { name: stage.name, url, bytes: pack.length, scenes: stage.scenes,
           files: filesOf[i].map((f, j) => [f, parts[j].length]) };
});

const iconSize = (() => {
  const png = fs.readFileSync(path.join(assetDir, kIcon));
  return `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
})();
fs.copyFileSync(path.join(assetDir, kIcon), path.join(pageDir, 'icon.png'));
fs.writeFileSync(path.join(pageDir, 'app.webmanifest'), JSON.stringify({
  name: 'Bride', short_name: 'Bride', start_url: './', scope: './', display: 'fullscreen',
  orientation: 'portrait', background_color: '#000000', theme_color: '#000000',
  icons: [{ src: 'icon.png', sizes: iconSize, type: 'image/png', purpose: 'any' }],
}, null, 1) + '\n');
fs.copyFileSync(path.join(sourceDir, 'index.html'), path.join(pageDir, 'index.html'));

// The build's version: every file the page serves, the worker's own list included.
const core = ['./', 'index.html', 'bride.js', 'bride.wasm', 'app.webmanifest', 'icon.png', 'assets.json', list[0].url];
const served = ['index.html', 'bride.js', 'bride.wasm', 'app.webmanifest', 'icon.png', ...list.map(s => s.url)];
const digest = crypto.createHash('sha256');
for (const f of served) digest.update(f).update(fs.readFileSync(path.join(pageDir, f)));
digest.update(JSON.stringify(list));
const version = digest.digest('hex').slice(0, 12);
fs.writeFileSync(path.join(pageDir, 'assets.json'), JSON.stringify({ version, core, stages: list }) + '\n');
// The worker keeps a file only when its bytes are these (the folder's index page is index.html).
const files = [...core, ...list.slice(1).map(s => s.url)];
const hashes = Object.fromEntries(
  files.map(f => [f, sha256(fs.readFileSync(path.join(pageDir, f === './' ? 'index.html' : f)))]));
const worker = fs.readFileSync(path.join(sourceDir, 'sw.js'), 'utf8').replace("'@VERSION@'", JSON.stringify(version))
  .replace("{'@FILES@': ''}", JSON.stringify(hashes)).replace("['@CORE@']", JSON.stringify(core));
fs.writeFileSync(path.join(pageDir, 'sw.js'), worker);
fs.rmSync(path.join(pageDir, 'bride.data'), { force: true });  // an older build's single pack
console.log(`lay_out_page: version ${version}, ${list.length} packs, ` +
            list.map(s => `${s.name} ${s.bytes}`).join(', '));
