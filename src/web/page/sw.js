// SPDX-License-Identifier: MIT
// @ts-check
// The site offline after a first visit. Installing keeps every file that
// site.json lists for it; after that each fetch of the site goes to the
// network first (a re-exported site is never shown stale) and to what was
// kept when there is no network.
'use strict';

/** @type {ServiceWorkerGlobalScope} */
const worker = /** @type {any} */ (self);
const kCache = `tsuzuri ${worker.registration.scope}`;

async function keepSite() {
  const response = await fetch('site.json', { cache: 'no-cache' });
  if (!response.ok) throw new Error(`site.json: ${response.status}`);
  const site = await response.clone().json();
  const cache = await caches.open(kCache);
  await cache.put('site.json', response);
  await cache.addAll(['./', ...(site.offline || [])]);
}

async function answer(request) {
  const cache = await caches.open(kCache);
  try {
    const response = await fetch(request);
    if (response.ok && response.status === 200) await cache.put(request, response.clone());
    return response;
  } catch (e) {
    // A page's own query (?start=, ?actions=) opens the same page.
    const kept = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
    if (kept) return kept;
    throw e;
  }
}

worker.addEventListener('install', (e) => e.waitUntil(keepSite().then(() => worker.skipWaiting())));
worker.addEventListener('activate', (e) => e.waitUntil(worker.clients.claim()));
worker.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== location.origin) return;
  if (!url.href.startsWith(worker.registration.scope)) return;
  e.respondWith(answer(e.request));
});
