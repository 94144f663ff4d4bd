// SPDX-License-Identifier: MIT
// Packages the VS Code extension with vsce (the CI's package: TSUZURI_VSIX_OUT
// is the folder it is left in) and checks that the package holds what the
// editor loads, and none of the tools that only build and test it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { before, describe, test } from 'node:test';

const here = path.dirname(new URL(import.meta.url).pathname);
const extension_dir = process.env.TSUZURI_VSCODE_DIR ?? path.resolve(here, '../../editors/vscode');
const out_dir = process.env.TSUZURI_VSIX_OUT;
const manifest = JSON.parse(readFileSync(path.join(extension_dir, 'package.json'), 'utf8'));

// The names of a zip's entries, from its central directory.
function ZipEntries(zip) {
  const kEnd = 0x06054b50;
  const kEntry = 0x02014b50;
  let end = zip.length - 22;
  while (end >= 0 && zip.readUInt32LE(end) !== kEnd) --end;
  assert.ok(end >= 0, 'the package is no zip');
  const count = zip.readUInt16LE(end + 10);
  let at = zip.readUInt32LE(end + 16);
  const names = [];
  for (let i = 0; i < count; ++i) {
    assert.equal(zip.readUInt32LE(at), kEntry, 'a damaged central directory');
    const name_size = zip.readUInt16LE(at + 28);
    const skip = zip.readUInt16LE(at + 30) + zip.readUInt16LE(at + 32);
    names.push(zip.toString('utf8', at + 46, at + 46 + name_size));
    at += 46 + name_size + skip;
  }
  return names;
}

// "./a/b.json" as the package names it.
const InPackage = (file) => 'extension/' + path.posix.normalize(file);

let entries;
before(() => {
  assert.ok(out_dir, 'TSUZURI_VSIX_OUT names the folder for the package');
  mkdirSync(out_dir, { recursive: true });
  const vsix = path.join(out_dir, `${manifest.name}-${manifest.version}.vsix`);
  execFileSync(path.join(extension_dir, 'node_modules/.bin/vsce'),
               ['package', '--allow-missing-repository', '--out', vsix],
               { cwd: extension_dir, stdio: ['ignore', 'inherit', 'inherit'] });
  entries = new Set(ZipEntries(readFileSync(vsix)));
});

// The client is plain JavaScript; its @ts-check is held to the VS Code and client APIs.
test('the client type-checks against the VS Code API it asks for', () => {
  execFileSync(path.join(extension_dir, 'node_modules/.bin/tsc'), ['-p', 'jsconfig.json'],
               { cwd: extension_dir, stdio: ['ignore', 'inherit', 'inherit'] });
});

describe('the package holds', () => {
  const contributes = manifest.contributes;
  const kWanted = [
    ['the client', manifest.main],
    ['the manifest', 'package.json'],
    ...contributes.grammars.map((g) => [`the grammar ${g.scopeName}`, g.path]),
    ...contributes.languages.map((l) => [`the language configuration of ${l.id}`, l.configuration]),
    ['the client library the client loads', 'node_modules/vscode-languageclient/lib/node/main.js'],
    ['the protocol the client library speaks', 'node_modules/vscode-languageserver-protocol/package.json'],
    ['the licence', 'LICENSE.txt'],
  ];
  for (const [what, file] of kWanted) {
    test(what, () => assert.ok(entries.has(InPackage(file)), `${InPackage(file)} is not in the package`));
  }
});

describe('the package leaves out', () => {
  for (const tool of ['@vscode/vsce', 'vscode-textmate', 'vscode-oniguruma', 'typescript']) {
    test(tool, () => {
      const inside = [...entries].filter((e) => e.startsWith(InPackage(`node_modules/${tool}/`)));
      assert.deepEqual(inside, []);
    });
  }
});

test('every file the manifest names parses as JSON', () => {
  const files = [...manifest.contributes.grammars.map((g) => g.path),
                 ...manifest.contributes.languages.map((l) => l.configuration)];
  for (const file of files) JSON.parse(readFileSync(path.join(extension_dir, file), 'utf8'));
});
