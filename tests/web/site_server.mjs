// SPDX-License-Identifier: MIT
// A static server for exported sites on 127.0.0.1: exact, case-sensitive
// names, as a web server on Linux serves them. Extra files (an action file)
// are served from other folders under given URL prefixes. With precompressed,
// a file's .br or .gz copy beside it is sent to a browser that accepts it, as
// a host that serves them does.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.json': 'application/json', '.wasm': 'application/wasm', '.woff2': 'font/woff2',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
};

// The copy to send for file, and its encoding; the file itself when none fits.
async function encoded(file, accepted) {
  for (const [ext, encoding] of [['.br', 'br'], ['.gz', 'gzip']]) {
    if (!accepted.includes(encoding)) continue;
    try {
      if ((await stat(file + ext)).isFile()) return { path: file + ext, encoding };
    } catch {
      // no such copy
    }
  }
  return { path: file, encoding: null };
}

export async function serve(root, mounts = {}, { precompressed = false } = {}) {
  const requests = [];
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    requests.push(path);
    let base = root;
    let rest = path;
    for (const [prefix, dir] of Object.entries(mounts)) {
      if (path.startsWith(prefix)) { base = dir; rest = path.slice(prefix.length); }
    }
    const file = normalize(join(base, rest.endsWith('/') ? `${rest}index.html` : rest));
    if (!file.startsWith(normalize(base))) { res.writeHead(403).end(); return; }
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      const sent = precompressed ? await encoded(file, req.headers['accept-encoding'] || '')
        : { path: file, encoding: null };
      const body = await readFile(sent.path);
      const headers = { 'content-type': kTypes[extname(file)] || 'application/octet-stream' };
      if (sent.encoding) Object.assign(headers, { 'content-encoding': sent.encoding, vary: 'accept-encoding' });
      res.writeHead(200, headers);
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}`;
  return { url, requests, close: () => new Promise((resolve) => server.close(resolve)) };
}
