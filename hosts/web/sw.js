// Keeps the page's files once fetched, so that the next visit needs no network. One cache per build: the
// build's own files, never another's. A new build's worker waits for every page of the old one to close,
// then drops the old cache.
const VERSION = '@VERSION@';
// What the page needs to start; the rest (the packs after the first) the page puts here as it fetches them.
const CORE = ['@CORE@'];
const CACHE = 'bride-' + VERSION;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(CORE)));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(n => n.startsWith('bride-') && n !== CACHE).map(n => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  // A link with a query (?start=...) is the same page.
  const options = request.mode === 'navigate' ? { ignoreSearch: true } : {};
  event.respondWith(caches.open(CACHE).then(cache => cache.match(request, options).then(hit => hit || fetch(request)
    .then(response => {
      if (response.ok && request.mode !== 'navigate') cache.put(request, response.clone());
      return response;
    }))));
});
