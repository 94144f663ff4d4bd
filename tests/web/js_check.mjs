// SPDX-License-Identifier: MIT
// The page's scripts through tsc (// @ts-check) or eslint, from this tree's
// npm packages:   node js_check.mjs tsc|eslint
// Without them (npm ci not run) it says so and exits 77, which ctest counts
// as skipped.
import { existsSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { join } from 'node:path';

const root = fileURLToPath(new URL('../..', import.meta.url));
const web = join(root, 'src/web');
const kTools = {
  tsc: { bin: 'node_modules/typescript/bin/tsc', args: ['--noEmit', '-p', web] },
  eslint: { bin: 'node_modules/eslint/bin/eslint.js',
            args: ['--max-warnings', '0', '-c', join(web, 'eslint.config.mjs'),
                   join(web, 'page')] },
};

const tool = kTools[process.argv[2]];
if (!tool) {
  console.error('usage: node js_check.mjs tsc|eslint');
  process.exit(2);
}
const bin = join(root, tool.bin);
if (!existsSync(bin)) {
  console.log(`skipped: ${tool.bin} is not installed (run npm ci in ${root})`);
  process.exit(77);
}
const run = spawnSync(process.execPath, [bin, ...tool.args], { cwd: web, stdio: 'inherit' });
process.exit(run.status ?? 1);
