// SPDX-License-Identifier: MIT
// tsuzuri-cli lsp started as an editor starts it, driven through the
// protocol's own client library. Shared by the CI test and the benchmark.
import { spawn } from 'node:child_process';
import { pathToFileURL } from 'node:url';
import { createRequire } from 'node:module';

// The client library is CommonJS.
export const lsp = createRequire(import.meta.url)('vscode-languageserver-protocol/node');

export const uriOf = (path) => pathToFileURL(path).href;

// Starts the server; wrap, when given, runs it through a shell line
// ("ulimit -v N; exec \"$0\" lsp") so a test can bound its memory.
export async function startServer(cli, { wrap, initializationOptions } = {}) {
  const child = wrap ? spawn('sh', ['-c', wrap, cli], { stdio: ['pipe', 'pipe', 'inherit'] })
                     : spawn(cli, ['lsp'], { stdio: ['pipe', 'pipe', 'inherit'] });
  const exited = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  const connection = lsp.createProtocolConnection(
    new lsp.StreamMessageReader(child.stdout), new lsp.StreamMessageWriter(child.stdin));
  const diagnostics = [];
  const waiters = [];
  connection.onNotification(lsp.PublishDiagnosticsNotification.type, (params) => {
    diagnostics.push({ ...params, at: performance.now() });
    for (const w of waiters.splice(0)) w();
  });
  connection.listen();
  const init = await connection.sendRequest(lsp.InitializeRequest.type, {
    processId: process.pid, rootUri: null, capabilities: {}, initializationOptions,
  });
  await connection.sendNotification(lsp.InitializedNotification.type, {});

  // The next diagnostics for uri published after since (a performance.now() time).
  const nextDiagnostics = async (uri, since) => {
    for (;;) {
      const found = diagnostics.find((d) => d.uri === uri && d.at >= since);
      if (found) return found;
      await new Promise((resolve) => waiters.push(resolve));
    }
  };
  const stop = async () => {
    await connection.sendRequest(lsp.ShutdownRequest.type);
    await connection.sendNotification(lsp.ExitNotification.type);
    const end = await exited;
    connection.dispose();
    return end;
  };
  return { child, connection, init, nextDiagnostics, stop, exited };
}
