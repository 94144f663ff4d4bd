// SPDX-License-Identifier: MIT
#include "cli/page_driver.h"

namespace tsuzuri::cli {

// A Node.js module that plays one actions file against a served folder. The port is 0, so the
// system picks a free one. Arguments after the fourth are taken in pairs and become the page's
// query with the leading dashes removed: "--start 5" gives start=5, and an odd last one is
// dropped. The actions file may lie outside the site, so its folder is served under /actions/ and
// the query names it there. The page signals its end by making window.tsuzuri.status non-null,
// with at most 300000 ms (five minutes) allowed. The finally block closes browser and server even
// when that wait fails.
const char kPageDriver[] = R"js(
import { createRequire } from 'node:module';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { basename, dirname, extname, join, normalize } from 'node:path';

const [playwright, chromium, site, actions, ...rest] = process.argv.slice(2);
const { chromium: browserType } = createRequire(import.meta.url)(playwright);
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.css': 'text/css', '.json': 'application/json', '.wasm': 'application/wasm',
                '.woff2': 'font/woff2' };

// Exact names, as a web server on Linux serves them; the actions under /actions/.
function serve() {
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (path === '/favicon.ico') { res.writeHead(204).end(); return; }
    let base = site;
    let file = path;
    if (path.startsWith('/actions/')) { base = dirname(actions); file = path.slice(9); }
    file = normalize(join(base, file.endsWith('/') ? `${file}index.html` : file));
    if (!file.startsWith(normalize(base))) { res.writeHead(403).end(); return; }
    try {
      if (!(await stat(file)).isFile()) throw new Error('not a file');
      const body = await readFile(file);
      res.writeHead(200, { 'content-type': types[extname(file)] || 'application/octet-stream' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const query = new URLSearchParams();
for (let i = 0; i + 1 < rest.length; i += 2) query.append(rest[i].replace(/^--/, ''), rest[i + 1]);
query.set('actions', `/actions/${basename(actions)}`);
const server = await serve();
const browser = await browserType.launch({
  executablePath: chromium,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--autoplay-policy=no-user-gesture-required'],
});
let status = 1;
try {
  const page = await browser.newPage();
  page.on('pageerror', (e) => process.stderr.write(`page error: ${e.message}\n`));
  page.on('console', (m) => { if (m.type() === 'error') process.stderr.write(`${m.text()}\n`); });
  await page.goto(`http://127.0.0.1:${server.address().port}/?${query}`);
  await page.waitForFunction(() => window.tsuzuri && window.tsuzuri.status !== null, null,
                             { timeout: 300000 });
  const { events, code } = await page.evaluate(() => ({ events: window.tsuzuri.events,
                                                          code: window.tsuzuri.status }));
  for (const line of events) process.stdout.write(`${line}\n`);
  status = code;
} finally {
  await browser.close();
  server.close();
}
process.exit(status);
)js";

}  // namespace tsuzuri::cli
