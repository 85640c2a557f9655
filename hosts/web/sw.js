// Keeps the page's files once fetched, so that the next visit needs no network. One cache per build, holding
// that build's bytes and no other's: the page puts there what it fetched, this worker checks every byte at its
// install and then serves only from its own cache (else the network). A new build's worker takes over at the
// next visit, once every page of the old build is closed, then drops the old cache: a page that is running is
// never switched under the player, whose game lives in the page's memory.
const VERSION = '@VERSION@';
// Every file of this build with the SHA-256 of its bytes, and those the page needs to start (the other packs
// the page keeps as they arrive).
const FILES = {'@FILES@': ''};
const CORE = ['@CORE@'];
const CACHE = 'bride-' + VERSION;

async function digestOf(response) {
  const hash = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  return Array.from(hash, b => b.toString(16).padStart(2, '0')).join('');
}

// This build's copy of a file, or null: one kept already (a pack an older build shares with this one needs
// no download), else with `network` the server's, and only if its bytes are this build's.
async function copyOf(cache, url, network) {
  const kept = (await cache.match(url)) || (await caches.match(url));
  if (kept && await digestOf(kept) === FILES[url]) return kept;
  if (!network) return null;
  const fetched = await fetch(url, {cache: 'no-cache'});
  if (!fetched.ok || await digestOf(fetched) !== FILES[url]) throw new Error(`${url} is not build ${VERSION}'s`);
  return fetched;
}

// All or nothing: when the server changed builds between this script and its files, this worker is not
// installed, and the next visit's check brings the new build's worker whole.
self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(async cache => {
    const urls = Object.keys(FILES);
    const copies = await Promise.all(urls.map(url => copyOf(cache, url, CORE.includes(url))));
    await Promise.all(copies.map((copy, i) => copy && cache.put(urls[i], copy)));
  }));
});

async function dropOtherBuilds() {
  const names = await caches.keys();
  await Promise.all(names.filter(n => n.startsWith('bride-') && n !== CACHE).map(n => caches.delete(n)));
}

self.addEventListener('activate', event => {
  event.waitUntil(dropOtherBuilds());
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  const navigate = request.mode === 'navigate';
  // A link with a query (?start=...) is the same page.
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(request, navigate ? {ignoreSearch: true} : {}))
    .then(hit => hit || fetch(request)));
});
