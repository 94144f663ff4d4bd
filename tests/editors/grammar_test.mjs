// SPDX-License-Identifier: MIT
// The TextMate grammar: the demo story's scopes against a golden, and the
// constructs an author writes, each with the scope it must get.
//   node --test grammar_test.mjs                (TSUZURI_UPDATE=1 rewrites the golden)
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { before, describe, test } from 'node:test';

import { LoadGrammar, ScopeListing, TokenizeLines } from './tokenize.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const demo_source = path.resolve(here, '../../examples/demo/story.src');
const golden = path.join(here, 'golden/demo.scopes');

let loaded;
before(async () => {
  loaded = await LoadGrammar();
});

test('the demo story gets the scopes of its golden', () => {
  const actual = ScopeListing(TokenizeLines(loaded, readFileSync(demo_source, 'utf8')));
  if (process.env.TSUZURI_UPDATE === '1') writeFileSync(golden, actual);
  assert.equal(actual, readFileSync(golden, 'utf8'),
               'the grammar changed the demo\'s scopes: read the diff, then rerun with TSUZURI_UPDATE=1');
});

// The scopes of the token that covers `piece` (its first occurrence in `line`).
function ScopesOf(line, piece) {
  const [{ tokens }] = TokenizeLines(loaded, line);
  let at = 0;
  const start = line.indexOf(piece);
  assert.notEqual(start, -1, `${piece} is not in ${line}`);
  for (const token of tokens) {
    if (at <= start && start < at + token.text.length) {
      assert.equal(token.text.slice(start - at, start - at + piece.length), piece,
                   `${JSON.stringify(piece)} is split across tokens of ${JSON.stringify(line)}: ` +
                     JSON.stringify(tokens));
      return token.scopes;
    }
    at += token.text.length;
  }
  assert.fail(`no token covers ${piece}`);
}

const kCases = [
  // [what, line, piece, the scope it must have, a scope it must not have]
  ['a comment line', '# 1: the title', '# 1: the title', 'comment.line.number-sign.tsuzuri'],
  ['a # inside a record is text', 'abc # def\\E', '# def', null, 'comment.line.number-sign.tsuzuri'],
  ['a record name given', '@cave', 'cave', 'entity.name.label.tsuzuri'],
  ['a non-ASCII record name', '@洞窟', '洞窟', 'entity.name.label.tsuzuri'],
  ['a name with - and .', '@ch-1.start', 'ch-1.start', 'entity.name.label.tsuzuri'],
  ['a record number line', '@20', '20', 'constant.numeric.record.tsuzuri'],
  ['a name starting with a digit is no name', '@2nd', '@2nd', 'invalid.illegal.directive.tsuzuri'],
  ['an include', '@include chapters/01_harbor.src', '@include', 'keyword.control.directive.include.tsuzuri'],
  ['the included file', '@include chapters/01_harbor.src', 'chapters/01_harbor.src', 'string.unquoted.path.tsuzuri'],
  ['an included file in quotes', '@include "a b.src"', '"a b.src"', 'string.quoted.double.path.tsuzuri'],
  ['@include is no record name', '@include', '@include', 'keyword.control.directive.include.tsuzuri',
   'entity.name.label.tsuzuri'],
  ['a jump by name', '洞窟は暗い。\\#{@deep}', 'deep', 'entity.name.label.reference.tsuzuri'],
  ['a jump by number', '\\P\\C\\#16', '16', 'constant.numeric.record.tsuzuri'],
  ['the jump command', '\\P\\C\\#16', '\\#', 'keyword.control.jump.tsuzuri'],
  ['a jump without digits', 'x\\#y', '\\#', 'invalid.illegal.jump.tsuzuri'],
  ['a name use outside a jump', 'see {@cave}', '{@cave}', 'invalid.illegal.name-use.tsuzuri'],
  ['{{ is an escaped brace, not a name use', '{{@x}', '{{', 'constant.character.escape.tsuzuri'],
  ['after {{ the rest is text', '{{@x}', '@x}', null, 'invalid.illegal.name-use.tsuzuri'],
  ['a named escape', 'end{sp}', '{sp}', 'constant.character.escape.tsuzuri'],
  ['the empty escape', '{}#not a comment', '{}', 'constant.character.escape.tsuzuri'],
  ['a line after {} is not a comment', '{}#not a comment', '#not a comment', null,
   'comment.line.number-sign.tsuzuri'],
  ['raw bytes', '{x81 5F}', '{x81 5F}', 'constant.character.escape.bytes.tsuzuri'],
  ['an unknown escape', '{bogus}', '{bogus}', 'invalid.illegal.escape.tsuzuri'],
  ['a variable in a calculation', '\\[1+TR]', 'TR', 'variable.other.tsuzuri'],
  ['an operator in a calculation', '\\[AB*CD=EF]', '*', 'keyword.operator.tsuzuri'],
  ['a number in a calculation', '\\[5=TR]', '5', 'constant.numeric.tsuzuri'],
  ['an unclosed calculation', 'a\\[1+AB', '\\[1+AB', 'invalid.illegal.unclosed-calculation.tsuzuri'],
  ['letters outside a calculation are text', 'TR に 5', 'TR', null, 'variable.other.tsuzuri'],
  ['a conditional', '\\!TR>1,\\#13,\\#14,', '\\!', 'keyword.control.conditional.tsuzuri'],
  ['its condition\'s variable', '\\!TR>1,\\#13,\\#14,', 'TR', 'variable.other.tsuzuri'],
  ['its branch\'s jump', '\\!TR>1,\\#13,\\#14,', '13', 'constant.numeric.record.tsuzuri'],
  ['a choice', '\\?%北へ,AA?1%小屋@(\\#12)@(\\#13)@', '\\?', 'keyword.control.choice.tsuzuri'],
  ['an entry\'s condition', '\\?%北へ,AA?1%小屋@(\\#12)@(\\#13)@', 'AA', 'variable.other.tsuzuri'],
  ['an entry\'s caption', '\\?%北へ,AA?1%小屋@(\\#12)@(\\#13)@', '小屋', 'string.unquoted.caption.tsuzuri'],
  ['a body\'s jump', '\\?%北へ,AA?1%小屋@(\\#12)@(\\#13)@', '12', 'constant.numeric.record.tsuzuri'],
  ['between two bodies', '\\?%北へ,AA?1%小屋@(\\#12)@(\\#13)@', ')@(', 'punctuation.section.body.tsuzuri'],
  ['text after the choice is no caption', '\\?%a@(\\#2)@ more', ' more', null, 'string.unquoted.caption.tsuzuri'],
  ['a choice in a body', '\\?%a@(x\\?%b@(\\#7)@)@', 'b', 'string.unquoted.caption.tsuzuri'],
  ['a picture', '\\/title.bmp/', 'title.bmp', 'string.unquoted.filename.tsuzuri'],
  ['music', '\\MPtheme.mid/', 'theme.mid', 'string.unquoted.filename.tsuzuri'],
  ['its mode', '\\MPtheme.mid/', 'P', 'keyword.other.mode.tsuzuri'],
  ['a sound\'s pause', '\\WS/', 'S', 'keyword.other.mode.tsuzuri'],
  ['a mode that is none', '\\MXa.mid/', 'X', 'invalid.illegal.mode.tsuzuri'],
  ['a line break', 'a\\Nb', '\\N', 'constant.character.escape.line-break.tsuzuri'],
  ['a page break', 'a\\Pb', '\\P', 'keyword.control.page.tsuzuri'],
  ['the end', 'a\\E', '\\E', 'keyword.control.end.tsuzuri'],
  ['the watch window', '\\=hi', '\\=', 'keyword.other.debug.tsuzuri'],
  ['the trace', '\\ﾃhi', '\\ﾃ', 'keyword.other.debug.tsuzuri'],
  ['an unknown command', 'a\\xb', '\\x', 'invalid.illegal.unknown-command.tsuzuri'],
  ['a trailing backslash', 'abc\\', '\\', 'invalid.illegal.trailing-backslash.tsuzuri'],
  ['a full-width yen before a command', 'a￥Pb', '￥', 'invalid.illegal.full-width-command.tsuzuri'],
  ['a full-width jump sign', '\\＃2', '\\＃', 'invalid.illegal.full-width-command.tsuzuri'],
];

describe('each construct gets its scope', () => {
  for (const [what, line, piece, wanted, unwanted] of kCases) {
    test(what, () => {
      const scopes = ScopesOf(line, piece);
      if (wanted) assert.ok(scopes.includes(wanted), `${piece} in ${line}: ${scopes.join(' ')}`);
      if (unwanted) assert.ok(!scopes.includes(unwanted), `${piece} in ${line}: ${scopes.join(' ')}`);
    });
  }
});

test('an unclosed construct ends with its line', () => {
  const lines = TokenizeLines(loaded, '\\?%a,%b\n次の記録\\E\n');
  const next = lines[1].tokens.find((token) => token.text.includes('次の記録'));
  assert.deepEqual(next.scopes, [], `the next record took ${next.scopes.join(' ')}`);
});
