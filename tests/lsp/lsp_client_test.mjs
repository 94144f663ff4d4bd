// SPDX-License-Identifier: MIT
// The server through a real LSP client: initialize, open, change,
// diagnostics and a quick fix, definition, references, hover, completion, rename, semantic
// tokens, shutdown.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, writeFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { lsp, startServer, uriOf } from './lsp_client.mjs';

const cli = process.env.TSUZURI_CLI;

const main = [
  '@start',
  '\\[1+TR]はじめ。\\P\\?%洞窟へ,%村へ@(\\#{@cave})@(\\#{@village})@',
  '@include ch/cave.src',
  '@village',
  '村に戻った。\\!TR>1,\\#{@cave},\\#{@cave},',
  '',
].join('\n');
const cave = ['@cave', '洞窟は暗い。\\P\\#{@deep}', '@deep', '奥に光が見えた。\\E', ''].join('\n');

test('an editor session on a story with a chapter', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'tsuzuri-lsp-'));
  try {
    mkdirSync(join(dir, 'ch'));
    writeFileSync(join(dir, 'story.src'), main);
    writeFileSync(join(dir, 'ch', 'cave.src'), cave);
    const mainUri = uriOf(join(dir, 'story.src'));
    const caveUri = uriOf(join(dir, 'ch', 'cave.src'));
    const server = await startServer(cli);
    const caps = server.init.capabilities;
    for (const c of ['definitionProvider', 'referencesProvider', 'hoverProvider', 'renameProvider',
                     'completionProvider', 'semanticTokensProvider', 'codeActionProvider']) {
      assert.ok(caps[c], c);
    }
    const c = server.connection;

    let since = performance.now();
    await c.sendNotification(lsp.DidOpenTextDocumentNotification.type, {
      textDocument: { uri: mainUri, languageId: 'tsuzuri', version: 1, text: main } });
    await c.sendNotification(lsp.DidOpenTextDocumentNotification.type, {
      textDocument: { uri: caveUri, languageId: 'tsuzuri', version: 1, text: cave } });
    const clean = await server.nextDiagnostics(caveUri, since);
    assert.deepEqual(clean.diagnostics.filter((d) => d.code === 'unset-variable'), []);

    // A misspelled variable typed into the chapter: the squiggle comes back for the chapter.
    since = performance.now();
    const typo = cave.replace('\\P', '\\!TX?1,\\#{@deep},\\#{@deep},');
    await c.sendNotification(lsp.DidChangeTextDocumentNotification.type, {
      textDocument: { uri: caveUri, version: 2 }, contentChanges: [{ text: typo }] });
    let found = await server.nextDiagnostics(caveUri, since);
    const unset = found.diagnostics.find((d) => d.code === 'unset-variable');
    assert.ok(unset, JSON.stringify(found.diagnostics));
    assert.deepEqual(unset.range, { start: { line: 1, character: 8 }, end: { line: 1, character: 10 } });
    // Its one fix, the name the story sets, is a quick fix on the chapter's file.
    const actions = await c.sendRequest(lsp.CodeActionRequest.type, {
      textDocument: { uri: caveUri }, range: unset.range, context: { diagnostics: [unset] } });
    assert.equal(actions.length, 1, JSON.stringify(actions));
    assert.equal(actions[0].kind, 'quickfix');
    assert.deepEqual(Object.keys(actions[0].edit.changes), [caveUri]);
    assert.deepEqual(actions[0].edit.changes[caveUri],
      [{ range: unset.range, newText: 'TR' }]);
    since = performance.now();
    await c.sendNotification(lsp.DidChangeTextDocumentNotification.type, {
      textDocument: { uri: caveUri, version: 3 }, contentChanges: [{ text: cave }] });
    found = await server.nextDiagnostics(caveUri, since);
    assert.equal(found.diagnostics.find((d) => d.code === 'unset-variable'), undefined);

    const at = (uri, line, character) => ({ textDocument: { uri }, position: { line, character } });
    const definition = await c.sendRequest(lsp.DefinitionRequest.type, at(mainUri, 1, 28));
    assert.equal(definition.uri, caveUri);
    assert.equal(definition.range.start.line, 1);

    const refs = await c.sendRequest(lsp.ReferencesRequest.type,
      { ...at(caveUri, 0, 2), context: { includeDeclaration: false } });
    assert.equal(refs.length, 3);

    const hover = await c.sendRequest(lsp.HoverRequest.type, at(caveUri, 1, 12));
    assert.match(hover.contents.value, /奥に光が見えた。/);

    const lines = main.split('\n');
    const typed = main + '\\#{@v';
    await c.sendNotification(lsp.DidChangeTextDocumentNotification.type, {
      textDocument: { uri: mainUri, version: 2 }, contentChanges: [{ text: typed }] });
    const items = await c.sendRequest(lsp.CompletionRequest.type, at(mainUri, lines.length - 1, 5));
    assert.deepEqual(items.map((i) => i.label), ['village']);
    await c.sendNotification(lsp.DidChangeTextDocumentNotification.type, {
      textDocument: { uri: mainUri, version: 3 }, contentChanges: [{ text: main }] });

    const edit = await c.sendRequest(lsp.RenameRequest.type, { ...at(caveUri, 0, 1), newName: 'grotto' });
    assert.equal(edit.changes[mainUri].length, 3);
    assert.equal(edit.changes[caveUri].length, 1);
    assert.ok(edit.changes[mainUri].every((e) => e.newText === 'grotto'));

    const tokens = await c.sendRequest(lsp.SemanticTokensRequest.type, { textDocument: { uri: caveUri } });
    const legend = caps.semanticTokensProvider.legend.tokenTypes;
    assert.equal(tokens.data.length % 5, 0);
    assert.equal(legend[tokens.data[3]], 'label');  // "cave" of "@cave"

    await assert.rejects(c.sendRequest('tsuzuri/noSuchMethod', {}), (e) => e.code === -32601);

    const end = await server.stop();
    assert.deepEqual(end, { code: 0, signal: null });
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
