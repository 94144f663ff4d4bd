// SPDX-License-Identifier: MIT
// Plays an exported site in headless Chromium with an action file and writes
// the page's events on stdout, one a line; exits with the player's status.
//   node play_site.mjs SITE ACTIONS [--start N] [--set NAME=VALUE]...
import { dirname, basename } from 'node:path';
import { serve } from './site_server.mjs';
import { launch } from './browser.mjs';

const [site, actions, ...rest] = process.argv.slice(2);
const query = new URLSearchParams();
for (let i = 0; i + 1 < rest.length; i += 2) query.append(rest[i].replace(/^--/, ''), rest[i + 1]);
query.set('actions', `/actions/${basename(actions)}`);

const server = await serve(site, { '/actions/': dirname(actions) });
const browser = await launch();
let status = 1;
try {
  const page = await browser.newPage();
  page.on('pageerror', (e) => process.stderr.write(`page error: ${e.message}\n`));
  page.on('console', (m) => { if (m.type() === 'error') process.stderr.write(`${m.text()}\n`); });
  await page.goto(`${server.url}/?${query}`);
  await page.waitForFunction(() => window.tsuzuri && window.tsuzuri.status !== null,
                             null, { timeout: 60000 });
  const { events, code } = await page.evaluate(() => ({ events: window.tsuzuri.events,
                                                          code: window.tsuzuri.status }));
  for (const line of events) process.stdout.write(`${line}\n`);
  status = code;
} finally {
  await browser.close();
  await server.close();
}
process.exit(status);
