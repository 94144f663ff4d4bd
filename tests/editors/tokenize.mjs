// SPDX-License-Identifier: MIT
// The extension's grammar through the editor's own tokeniser (vscode-textmate
// on vscode-oniguruma), from the extension's node_modules.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const kScope = 'source.tsuzuri';

export const extension_dir =
  process.env.TSUZURI_VSCODE_DIR ??
  path.resolve(path.dirname(new URL(import.meta.url).pathname), '../../editors/vscode');
const require = createRequire(path.join(extension_dir, 'package.json'));

// The grammar, loaded once; resolves to a vscode-textmate IGrammar.
export async function LoadGrammar() {
  const oniguruma = require('vscode-oniguruma');
  const textmate = require('vscode-textmate');
  const wasm = readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async (scope) => {
      if (scope !== kScope) return null;
      const file = path.join(extension_dir, 'syntaxes/tsuzuri.tmLanguage.json');
      return textmate.parseRawGrammar(readFileSync(file, 'utf8'), file);
    },
  });
  const grammar = await registry.loadGrammar(kScope);
  if (!grammar) throw new Error(`the grammar ${kScope} did not load`);
  return { grammar, INITIAL: textmate.INITIAL };
}

// Every line's tokens: { line, text, tokens: [{ text, scopes }] }, the scopes
// without the file's own.
export function TokenizeLines(loaded, text) {
  const { grammar, INITIAL } = loaded;
  let state = INITIAL;
  const out = [];
  text.split(/\r?\n/).forEach((line, index) => {
    const result = grammar.tokenizeLine(line, state);
    state = result.ruleStack;
    const tokens = result.tokens.map((token) => ({
      text: line.slice(token.startIndex, token.endIndex),
      scopes: token.scopes.filter((scope) => scope !== kScope),
    }));
    out.push({ line: index + 1, text: line, tokens });
  });
  return out;
}

// One line per token that has a scope of its own: "LINE:COLUMN TEXT<TAB>SCOPES".
// Plain text is left out, so the golden shows what the grammar marks.
export function ScopeListing(lines) {
  const rows = [];
  for (const { line, tokens } of lines) {
    let column = 1;
    for (const { text, scopes } of tokens) {
      if (scopes.length) rows.push(`${line}:${column} ${JSON.stringify(text)}\t${scopes.join(' ')}`);
      column += [...text].length;
    }
  }
  return rows.join('\n') + '\n';
}
