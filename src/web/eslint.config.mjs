// SPDX-License-Identifier: MIT
// The page's scripts: plain scripts sharing one global scope, in the order
// index.html loads them.
import js from '@eslint/js';

const kBrowser = Object.fromEntries([
  'window', 'document', 'location', 'console', 'performance', 'navigator', 'fetch', 'Response',
  'URL', 'URLSearchParams', 'Blob', 'Image', 'HTMLElement', 'HTMLInputElement', 'Node',
  'KeyboardEvent', 'MouseEvent', 'Event', 'WebAssembly', 'AudioContext', 'AudioWorkletNode',
  'OfflineAudioContext', 'setTimeout', 'clearTimeout', 'setInterval', 'clearInterval',
  'requestAnimationFrame', 'addEventListener', 'removeEventListener', 'innerWidth',
  'innerHeight', 'devicePixelRatio', 'TextDecoder', 'TextEncoder', 'DataView', 'queueMicrotask',
  'structuredClone', 'atob', 'btoa', 'getComputedStyle', 'matchMedia', 'isSecureContext',
  'localStorage', 'sessionStorage', 'dispatchEvent',
].map((name) => [name, 'readonly']));

// Each script's one global, and who may use it.
const kPageGlobals = Object.fromEntries([
  'Layout', 'Midi', 'PageAudio', 'Windows', 'ChoiceWindow', 'ReaderMenu', 'Ending', 'ReaderPage',
  'TsuzuriCore',
].map((name) => [name, 'readonly']));

export default [
  js.configs.recommended,
  {
    files: ['page/*.js'],
    ignores: ['page/sw.js'],
    languageOptions: {
      ecmaVersion: 2023,
      sourceType: 'script',
      globals: { ...kBrowser, ...kPageGlobals },
    },
    rules: {
      'no-redeclare': ['error', { builtinGlobals: false }],
      // Each script's one top-level name is for the scripts after it.
      'no-unused-vars': ['error', { vars: 'local', args: 'none', caughtErrors: 'none' }],
      eqeqeq: 'error',
      'no-var': 'error',
      'prefer-const': 'error',
    },
  },
  {
    // The service worker runs in a scope of its own, with none of the page's globals.
    files: ['page/sw.js'],
    languageOptions: {
      ecmaVersion: 2023,
      sourceType: 'script',
      globals: Object.fromEntries(['self', 'caches', 'fetch', 'location', 'URL', 'console']
        .map((name) => [name, 'readonly'])),
    },
    rules: { eqeqeq: 'error', 'no-var': 'error', 'prefer-const': 'error' },
  },
];
