// SPDX-License-Identifier: MIT
// A player for the golden stories: exports the story as a site (--force, so
// that stories made to fail export too) and plays it in headless Chromium.
//   node web_golden.mjs CLI [--start N] [--set NAME=VALUE]... --actions FILE STORY
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [cli, ...args] = process.argv.slice(2);
const story = args.pop();
const at = args.indexOf('--actions');
const actions = args[at + 1];
args.splice(at, 2);
const site = join(dirname(story), 'site');
execFileSync(cli, ['export-web', '--force', story, '-o', site], { stdio: ['ignore', 'ignore', 'inherit'] });
const play = join(dirname(fileURLToPath(import.meta.url)), 'play_site.mjs');
try {
  execFileSync(process.execPath, [play, site, actions, ...args], { stdio: 'inherit' });
} catch (e) {
  process.exit(e.status ?? 1);
}
