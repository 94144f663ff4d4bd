// SPDX-License-Identifier: MIT
// The language server through the same client as its CI test:
//   - first diagnostics for a 5,000-record source, from didOpen;
//   - diagnostics after a one-character edit in that source (median of RUNS);
//   - the completion and hover answers (medians of 5 x RUNS each), and the
//     first hover on a variable after each edit (median of RUNS);
//   - the server's peak resident memory (VmHWM) for a 32,767-record story,
//     run under ulimit -v 1 GiB.
// Usage: node bench/lsp_bench.mjs [build/src/cli/tsuzuri-cli]   (RUNS=9 by default)
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { lsp, startServer, uriOf } from '../tests/lsp/lsp_client.mjs';

const cli = process.argv[2] ?? 'build/src/cli/tsuzuri-cli';
const runs = Number(process.env.RUNS ?? 9);

// Named records, each a calculation, a page of text and a conditional jump by name.
function storySource(records) {
  const lines = [];
  for (let i = 1; i <= records; ++i) {
    lines.push(`@r${i}`);
    const next = i < records ? `\\#{@r${i + 1}}` : '\\E';
    const jump = i < records ? `\\!AA>3,${next},${next},` : next;
    lines.push(`\\[1+AA]第${i}場面のテキストです。港町に着いた。\\P${jump}`);
  }
  return lines.join('\n') + '\n';
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;

async function open(server, uri, text) {
  const since = performance.now();
  await server.connection.sendNotification(lsp.DidOpenTextDocumentNotification.type, {
    textDocument: { uri, languageId: 'tsuzuri', version: 1, text } });
  const found = await server.nextDiagnostics(uri, since);
  return found.at - since;
}

async function timed(send) {
  const start = performance.now();
  await send();
  return performance.now() - start;
}

async function fiveThousand(dir) {
  const path = join(dir, 'story.src');
  const text = storySource(5000);
  writeFileSync(path, text);
  const uri = uriOf(path);
  const server = await startServer(cli);
  const first = await open(server, uri, text);
  const c = server.connection;
  const edits = [];
  const firstHovers = [];
  const line = 2 * 2500 - 1;  // the record line of r2500, 0-based
  const position = { textDocument: { uri }, position: { line, character: 5 } };  // on AA
  const at = text.indexOf('第2500場面') + 1;
  for (let i = 0; i < runs; ++i) {
    const edited = text.slice(0, at) + String(i % 10) + text.slice(at + 1);
    const since = performance.now();
    await c.sendNotification(lsp.DidChangeTextDocumentNotification.type, {
      textDocument: { uri, version: i + 2 }, contentChanges: [{ text: edited }] });
    const found = await server.nextDiagnostics(uri, since);
    edits.push(found.at - since);
    // The first hover on a variable after an edit walks the whole story once.
    firstHovers.push(await timed(() => c.sendRequest(lsp.HoverRequest.type, position)));
  }
  const completion = { textDocument: { uri }, position: { line, character: 4 } };  // after "\[1+"
  const hovers = [];
  const completions = [];
  for (let i = 0; i < 5 * runs; ++i) {
    hovers.push(await timed(() => c.sendRequest(lsp.HoverRequest.type, position)));
    completions.push(await timed(() => c.sendRequest(lsp.CompletionRequest.type, completion)));
  }
  await server.stop();
  return { first, edit: median(edits), hover: median(hovers), completion: median(completions),
           firstHover: median(firstHovers) };
}

async function peakMemory(dir) {
  const path = join(dir, 'big.src');
  const text = storySource(32767);
  writeFileSync(path, text);
  const server = await startServer(cli, { wrap: 'ulimit -v 1048576; exec "$0" lsp' });
  await open(server, uriOf(path), text);
  const status = readFileSync(`/proc/${server.child.pid}/status`, 'utf8');
  const kb = Number(/VmHWM:\s+(\d+)/.exec(status)[1]);
  await server.stop();
  return kb / 1024;
}

const dir = mkdtempSync(join(tmpdir(), 'tsuzuri-lsp-bench-'));
try {
  const small = await fiveThousand(dir);
  const mb = await peakMemory(dir);
  console.log('| figure | goal | measured |');
  console.log('|---|---|---|');
  console.log(`| first diagnostics, 5,000-record source | ≤ 300 ms | ${ms(small.first)} |`);
  console.log(`| diagnostics after a one-character edit | ≤ 100 ms | ${ms(small.edit)} |`);
  console.log(`| completion answer | ≤ 20 ms | ${ms(small.completion)} |`);
  console.log(`| hover answer | ≤ 20 ms | ${ms(small.hover)} |`);
  console.log(`| hover on a variable, the first after an edit | ≤ 20 ms | ${ms(small.firstHover)} |`);
  console.log(`| server memory, 32,767-record story (VmHWM) | ≤ 100 MB | ${mb.toFixed(1)} MB |`);
} finally {
  rmSync(dir, { recursive: true, force: true });
}
