// SPDX-License-Identifier: MIT
// The CI problem matcher and the extension's matchers read lint's gcc-style
// lines back into the findings lint's --json gives, for a story with a chapter.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

const here = path.dirname(new URL(import.meta.url).pathname);
const editors = path.resolve(here, '../../editors');
const cli = process.env.TSUZURI_CLI;

// A chapter whose name has a blank, findings of every severity, and messages
// with quotes and parentheses of their own; linted from the folder above, as
// the sample workflow does.
const kStory = {
  'story/story.src': '@include "ch/a b.src"\n@spare\n終わり\\E\n',
  'story/ch/a b.src': '\\[1+AB]\\!NC?1,\\#{@x},\\#2,\n@x\n\\[1+]\\#99\n',
};
const kLint = ['lint', '--source', 'story/story.src', 'story'];

let dir;
let text_lines;
let findings;
before(() => {
  assert.ok(cli, 'TSUZURI_CLI names tsuzuri-cli');
  dir = mkdtempSync(path.join(tmpdir(), 'tsuzuri-matcher-'));
  for (const [name, text] of Object.entries(kStory)) {
    mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    writeFileSync(path.join(dir, name), text);
  }
  const lint = spawnSync(cli, kLint, { cwd: dir, encoding: 'utf8' });
  text_lines = lint.stdout.split('\n').filter((line) => line !== '');
  const json = spawnSync(cli, [...kLint, '--json'], { cwd: dir, encoding: 'utf8' });
  findings = JSON.parse(json.stdout).findings;
  assert.ok(['error', 'warning', 'hint'].every((s) => findings.some((f) => f.severity === s)),
            'the story gives findings of every severity');
});
after(() => rmSync(dir, { recursive: true, force: true }));

// matchers: [{ regexp, fields, severity (fixed), translate: lint's severity -> the tool's }]
function ReadBack(matchers, line) {
  const hits = [];
  for (const { pattern, severity } of matchers) {
    const m = new RegExp(pattern.regexp).exec(line);
    if (!m) continue;
    hits.push({
      file: m[pattern.file], line: Number(m[pattern.line]), column: Number(m[pattern.column]),
      severity: pattern.severity ? m[pattern.severity] : severity, message: m[pattern.message],
      code: m[pattern.code],
    });
  }
  return hits;
}

const package_json = JSON.parse(readFileSync(path.join(editors, 'vscode/package.json'), 'utf8'));
const github = JSON.parse(readFileSync(path.join(editors, 'problem-matcher.json'), 'utf8'));
const kMatchers = [
  // [who reads the lines, its matchers, how it names a hint]
  ['GitHub', github.problemMatcher.map((m) => ({ pattern: m.pattern[0], severity: m.severity ?? 'error' })),
   'notice'],
  ['VS Code', package_json.contributes.problemMatchers.map((m) => ({ pattern: m.pattern, severity: m.severity })),
   'info'],
];

describe('a matcher reads each finding back', () => {
  for (const [who, matchers, hint] of kMatchers) {
    test(who, () => {
      const read = [];
      for (const line of text_lines) {
        const hits = ReadBack(matchers, line);
        assert.ok(hits.length <= 1, `${who} reads ${line} twice`);
        read.push(...hits);
      }
      const wanted = findings.map((f) => ({
        file: f.source_file, line: f.line, column: f.source_column,
        severity: f.severity === 'hint' ? hint : f.severity, message: f.message, code: f.rule,
      }));
      assert.deepEqual(read, wanted);
    });
  }
});

test('the summary line is no finding', () => {
  const summary = text_lines.at(-1);
  assert.match(summary, /^\d+ errors?, \d+ warnings?/);
  for (const [who, matchers] of kMatchers) assert.deepEqual(ReadBack(matchers, summary), [], who);
});
