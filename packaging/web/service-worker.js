// Offline play: the build's files are kept in the browser's cache, refreshed from the network at
// every load and served from the cache while the network is away. The network comes first so that
// a new build reaches the player at the next load even when it keeps the version; the cache's
// name changes with the version, and older caches are removed.
const CACHE = 'velloway-@VELLOWAY_VERSION@';
const FILES = ['./', 'index.html', 'velloway.js', 'velloway.wasm', 'velloway.data', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png'];
const SCOPE = new URL(self.registration.scope);
const KEPT = new Set(FILES.map((file) => new URL(file, SCOPE).href));

// The cache's key for a request of one of the build's files (the page's options in its query do
// not matter), or null for anything else, such as the services' requests, which are left alone.
function keyOf(request) {
  if (request.method !== 'GET') return null;
  const url = new URL(request.url);
  if (url.origin !== SCOPE.origin) return null;
  url.search = '';
  url.hash = '';
  return KEPT.has(url.href) ? url.href : null;
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const key = keyOf(event.request);
  if (!key) return;
  event.respondWith(fetch(event.request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(CACHE).then((cache) => cache.put(key, copy)));
    }
    return response;
  }).catch(() => caches.match(key).then((kept) => kept || Response.error())));
});
