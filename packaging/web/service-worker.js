// Offline play: the build's files are kept in the browser's cache on first load and served from it
// while the network is away. A new build has a new cache name (the page's version).
const CACHE = 'velloway-@VELLOWAY_VERSION@';
const FILES = ['./', 'index.html', 'velloway.js', 'velloway.wasm', 'velloway.data', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) =>
    Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name)))));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request).then((found) => found || fetch(event.request)));
});
