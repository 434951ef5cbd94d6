// Serves a static folder over http or https: node serve.js FOLDER PORT HOST [CERT KEY].
// Files go out gzip-compressed when the browser accepts it; nothing is cached by the
// server itself, so a rebuilt folder is served at once.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const [folder, port = "8080", host = "0.0.0.0", cert, key] = process.argv.slice(2);
const root = path.resolve(folder);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".png": "image/png", ".webmanifest": "application/manifest+json", ".json": "application/json", ".txt": "text/plain",
};

function handle(request, response) {
  let name = decodeURIComponent(new URL(request.url, "http://x").pathname);
  if (name.endsWith("/")) name += "index.html";
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep)) { response.writeHead(403); response.end(); return; }
  fs.readFile(file, (error, bytes) => {
    if (error) { response.writeHead(404, { "Content-Type": "text/plain" }); response.end("not found\n"); return; }
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
    if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      headers["Content-Encoding"] = "gzip";
      bytes = zlib.gzipSync(bytes, { level: 6 });
    }
    headers["Content-Length"] = bytes.length;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : bytes);
  });
}

const server = cert
  ? require("https").createServer({ cert: fs.readFileSync(cert), key: fs.readFileSync(key) }, handle)
  : require("http").createServer(handle);
server.listen(Number(port), host, () => console.log("serving " + root + " on " + host + ":" + server.address().port));
