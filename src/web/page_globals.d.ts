// SPDX-License-Identifier: MIT
// What the page's scripts find that none of them declares: the player's
// loader (tsuzuri_web.js, built from the wasm), what index.html starts, and
// what the page hands its tests.

declare function TsuzuriCore(module: object): Promise<object>;

interface Window {
  tsuzuriStart: {
    wasm: Promise<Response>;
    player: Promise<WebAssembly.Module>;
    site: Promise<any>;
    records: Promise<Response | null>;
    early: Promise<Map<string, Promise<Response>>>;
  };
  tsuzuri: any;
  tsuzuriClock?: () => number;
  JSSynth?: any;
}

interface MouseEvent {
  // Set by the page: the second click of a double-click that decided a choice.
  continuesChoice?: boolean;
}
