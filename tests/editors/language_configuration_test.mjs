// SPDX-License-Identifier: MIT
// The extension's language configuration: the word the editor takes under the
// cursor (what a rename or a completion replaces), and the comment it writes.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

const here = path.dirname(new URL(import.meta.url).pathname);
const extension_dir = process.env.TSUZURI_VSCODE_DIR ?? path.resolve(here, '../../editors/vscode');
const config = JSON.parse(readFileSync(path.join(extension_dir, 'language-configuration.json'), 'utf8'));

// The word the editor finds around `at` (an index into line), as it searches
// with the configuration's pattern.
function WordAt(line, at) {
  const pattern = new RegExp(config.wordPattern, 'g');
  for (const m of line.matchAll(pattern)) {
    if (m.index <= at && at <= m.index + m[0].length) return m[0];
  }
  return null;
}

const kWords = [
  // [what, line, the piece the cursor is in, the word]
  ['a name with - and .', '\\#{@ch-1.start}', '1.st', 'ch-1.start'],
  ['a name given', '@ch-1.start', 'start', 'ch-1.start'],
  ['a non-ASCII name', '\\#{@洞窟}', '洞', '洞窟'],
  ['a variable in a calculation', '\\[1+TR]', 'TR', 'TR'],
  ['a variable before a minus', '\\[AB-1=AB]', 'AB', 'AB'],
  ['text after a command letter', '\\N潮の匂い', '潮', '潮の匂い'],
  ['a variable a statement stores into', '\\[AB*CD=EF]', 'EF', 'EF'],
  ['a variable in a condition', '\\!TR>1,\\#13,\\#14,', 'TR', 'TR'],
  ['an entry\'s variable', '\\?KE?0%岬へ,%港へ@', 'KE', 'KE'],
  ['a picture name', '\\/title.bmp/', 'title', 'title.bmp'],
  ['a music name', '\\MPtheme.mid/', 'theme', 'theme.mid'],
];

describe('the word under the cursor', () => {
  for (const [what, line, piece, word] of kWords) {
    test(what, () => assert.equal(WordAt(line, line.indexOf(piece) + 1), word));
  }
});

test('a line comment is written with #, as the source reads one', () => {
  assert.equal(config.comments.lineComment, '#');
});
