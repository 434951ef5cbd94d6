// Keeps the page, its script and the game module for play without a network. The
// cache is named after the files' content hash: a new build brings a new cache
// and the old one is removed once the new one is complete.
"use strict";
const VERSION = "%VERSION%";
const CACHE = "brawlnova-" + VERSION;
const FILES = %FILES%;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("brawlnova-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  const page = request.mode === "navigate";
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(page ? "./" : request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
