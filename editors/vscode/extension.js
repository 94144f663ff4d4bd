// SPDX-License-Identifier: MIT
// @ts-check
// The editor's side of the story server: starts `tsuzuri-cli lsp` for story
// sources and restarts it when its path setting changes.
'use strict';

const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

const kSection = 'tsuzuri';

/** @type {LanguageClient | undefined} */
let client;

/** The program the setting names; an empty setting means the one on PATH. */
function ServerProgram() {
  const path = vscode.workspace.getConfiguration(kSection).get('server.path', 'tsuzuri-cli');
  return typeof path === 'string' && path.trim() !== '' ? path.trim() : 'tsuzuri-cli';
}

/** @returns {LanguageClient} */
function NewClient() {
  /** @type {import('vscode-languageclient/node').ServerOptions} */
  const server = { command: ServerProgram(), args: ['lsp'], transport: TransportKind.stdio };
  /** @type {import('vscode-languageclient/node').LanguageClientOptions} */
  const options = {
    documentSelector: [{ scheme: 'file', language: 'tsuzuri' }],
    // Included chapters change on disk too: the server hears of every saved source.
    synchronize: { fileEvents: vscode.workspace.createFileSystemWatcher('**/*.src') },
  };
  return new LanguageClient(kSection, 'tsuzuri story server', server, options);
}

async function StartClient() {
  client = NewClient();
  try {
    await client.start();
  } catch (error) {
    const message = error instanceof Error ? error.message : String(error);
    vscode.window.showErrorMessage(
      `tsuzuri: the story server "${ServerProgram()} lsp" did not start: ${message}. ` +
        'Set tsuzuri.server.path to the tsuzuri-cli program.');
  }
}

async function StopClient() {
  const running = client;
  client = undefined;
  if (running && running.isRunning()) await running.stop();
}

async function RestartClient() {
  await StopClient();
  await StartClient();
}

/** @param {vscode.ExtensionContext} context */
async function activate(context) {
  context.subscriptions.push(
    vscode.commands.registerCommand('tsuzuri.restartServer', RestartClient),
    vscode.workspace.onDidChangeConfiguration((event) => {
      if (event.affectsConfiguration(`${kSection}.server.path`)) RestartClient();
    }),
  );
  await StartClient();
}

function deactivate() {
  return StopClient();
}

module.exports = { activate, deactivate };
