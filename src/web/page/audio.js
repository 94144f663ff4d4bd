// SPDX-License-Identifier: MIT
// @ts-check
// Music and sound in the page: WAV through Web Audio, MIDI through the
// FluidSynth build of js-synthesizer with the SoundFont that site.json names.
// Browsers start audio only after the reader's first click or key; until then
// the devices keep their state and the page says so.
'use strict';

// PageAudio, not Audio: the browser's own Audio is a constructor of that name.
const PageAudio = (() => {
  let context = null;
  /** @type {(path: string) => Promise<Uint8Array | null>} path -> its bytes (null: none), from the story's files */
  let readFile = async () => null;
  let synthReady = null;      // Promise of a synthesizer with the SoundFont loaded
  let usesMusic = false;
  let soundfontUrl = null;    // the SoundFont under its own name, as site.json gives it

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error(`cannot load ${src}`));
      document.head.appendChild(s);
    });
  }

  // The synthesizer's code and the SoundFont, fetched once; the page calls
  // this after the first page is shown.
  function loadSynth() {
    if (!synthReady) {
      synthReady = (async () => {
        await loadScript('libfluidsynth-2.4.6.js');
        await loadScript('js-synthesizer.min.js');
        const JSSynth = /** @type {any} */ (window).JSSynth;
        await JSSynth.waitForReady();
        // A dense file made it warn once an event, thousands of lines a second.
        JSSynth.disableLogging(JSSynth.LogLevel.Warning);
        if (!soundfontUrl) throw new Error('site.json names no SoundFont');
        const font = await fetch(soundfontUrl).then((r) => {
          if (!r.ok) throw new Error(`SoundFont ${soundfontUrl}: ${r.status}`);
          return r.arrayBuffer();
        });
        const synth = new JSSynth.Synthesizer();
        synth.init(44100);
        await synth.loadSFont(font);
        return synth;
      })();
      synthReady.catch((e) => console.warn('tsuzuri: no music:', e.message));
    }
    return synthReady;
  }

  // The browser asks for this many frames at a time; they are rendered a slice
  // at a time, and what is not rendered within the budget is left silent (the
  // music goes on from there in the next block), so no block holds up the page.
  const kBlockFrames = 4096;
  const kSliceFrames = 256;
  const kBlockBudgetMs = 25;

  function musicNode(synth) {
    const node = context.createScriptProcessor(kBlockFrames, 0, 2);
    node.onaudioprocess = (e) => {
      const left = e.outputBuffer.getChannelData(0);
      const right = e.outputBuffer.getChannelData(1);
      const began = performance.now();
      for (let at = 0; at < left.length; at += kSliceFrames) {
        if (performance.now() - began > kBlockBudgetMs) {
          left.fill(0, at);
          right.fill(0, at);
          break;
        }
        synth.render([left.subarray(at, at + kSliceFrames), right.subarray(at, at + kSliceFrames)]);
      }
    };
    return node;
  }

  // What the synthesizer plays of a file: the file thinned (null: no MIDI file),
  // with one line said when the thinning left events out.
  async function musicOf(path, bytes) {
    let music;
    try {
      music = await Midi.thinned(bytes);
    } catch (e) {
      console.warn(`tsuzuri: ${path}: cannot read the MIDI file: ${e.message}`);
      return null;
    }
    if (music.dropped) {
      console.warn(`tsuzuri: ${path}: ${music.dropped} of ${music.total} MIDI events left out ` +
                   `(too many at one moment, or in all)`);
    }
    if (!music.bytes) console.warn(`tsuzuri: ${path} is no MIDI file`);
    return music.bytes;
  }

  // One device control: what it has open (a Promise of its bytes) and whether it plays.
  class Channel {
    constructor(name) {
      this.name = name;
      this.bytes = null;
      this.playing = false;
    }
    command(word, file) {
      switch (word.toLowerCase()) {
        case 'open': this.bytes = this.read(file); this.playing = false; this.stopped(); break;
        case 'play': if (this.bytes) { this.playing = true; this.started(true); } break;
        case 'resume': if (this.bytes) { this.playing = true; this.started(false); } break;
        case 'pause': this.playing = false; this.paused(); break;
        case 'stop': this.playing = false; this.stopped(); break;
        case 'close': this.playing = false; this.stopped(); this.bytes = null; break;
        default: break;
      }
    }
    read(file) { return readFile(file); }
    unlocked() { if (this.playing) this.started(false); }
    // What each kind of channel does as it starts, pauses and stops.
    /** @param {boolean} fromStart */
    started(fromStart) {}
    paused() {}
    stopped() {}
  }

  class WaveChannel extends Channel {
    constructor() { super('waveaudio'); this.source = null; this.offset = 0; this.began = 0; }
    async started(fromStart) {
      if (!context) return;
      this.silence();
      if (fromStart) this.offset = 0;
      const opened = this.bytes;
      const bytes = await opened;
      if (!bytes || !this.playing || opened !== this.bytes) return;
      let buffer;
      try {
        buffer = await context.decodeAudioData(bytes.slice().buffer);
      } catch (e) {
        console.warn('tsuzuri: cannot play sound:', e.message);
        return;
      }
      if (!this.playing || opened !== this.bytes) return;
      this.source = context.createBufferSource();
      this.source.buffer = buffer;
      this.source.connect(output('sound'));
      this.began = context.currentTime - this.offset;
      this.source.start(0, this.offset % buffer.duration);
    }
    paused() {
      if (this.source && context) this.offset = context.currentTime - this.began;
      this.silence();
    }
    stopped() { this.offset = 0; this.silence(); }
    silence() {
      if (this.source) { try { this.source.stop(); } catch (e) { /* not started */ } }
      this.source = null;
    }
  }

  class MidiChannel extends Channel {
    constructor() { super('sequencer'); this.node = null; this.loaded = null; }
    async read(file) {
      const bytes = await readFile(file);
      return bytes && musicOf(file, bytes);
    }
    async started(fromStart) {
      if (!context) return;
      const synth = await loadSynth().catch(() => null);
      if (!synth || !this.playing) return;
      if (!this.node) {
        this.node = musicNode(synth);
        this.node.connect(output('music'));
      }
      if (fromStart || this.loaded !== this.bytes) {
        const opened = this.bytes;
        const bytes = await opened;
        if (!bytes || !this.playing || opened !== this.bytes) return;
        await synth.resetPlayer();
        await synth.addSMFDataToPlayer(bytes.buffer);
        this.loaded = opened;
      }
      if (this.playing) await synth.playPlayer();
    }
    async paused() { const s = await this.synth(); if (s) s.stopPlayer(); }
    async stopped() {
      const s = await this.synth();
      if (!s) return;
      s.stopPlayer();
      this.loaded = null;
    }
    async synth() { return synthReady ? synthReady.catch(() => null) : null; }
  }

  const channels = { sequencer: new MidiChannel(), waveaudio: new WaveChannel() };

  // The reader's levels (0 to 1), music's and sound's each its own.
  const levels = { music: 1, sound: 1 };
  const outputs = { music: null, sound: null };
  function output(kind) {
    if (!outputs[kind]) {
      outputs[kind] = context.createGain();
      outputs[kind].gain.value = levels[kind];
      outputs[kind].connect(context.destination);
    }
    return outputs[kind];
  }
  function setLevels(music, sound) {
    levels.music = music;
    levels.sound = sound;
    for (const kind of ['music', 'sound']) if (outputs[kind]) outputs[kind].gain.value = levels[kind];
  }

  function unlock() {
    if (context) return;
    context = new AudioContext();
    context.resume();
    document.getElementById('audio-note').hidden = true;
    for (const c of Object.values(channels)) c.unlocked();
  }

  function setup({ read, music, sound, soundfont }) {
    readFile = read;
    usesMusic = music;
    soundfontUrl = soundfont;
    if (!music && !sound) return;
    document.getElementById('audio-note').hidden = false;
    addEventListener('pointerdown', unlock, { capture: true });
    addEventListener('keydown', unlock, { capture: true });
  }

  function command(device, word, file) {
    const channel = channels[device];
    if (channel) channel.command(word, file);
  }

  function afterFirstPage() { if (usesMusic) loadSynth(); }

  // Test helpers: the root mean square of what a file renders to, offline.
  async function renderMidiRms(path, seconds) {
    const synth = await loadSynth();
    await synth.resetPlayer();
    await synth.addSMFDataToPlayer((await musicOf(path, await readFile(path))).buffer);
    await synth.playPlayer();
    const left = new Float32Array(1024);
    const right = new Float32Array(1024);
    let sum = 0;
    let count = 0;
    for (let i = 0; i < Math.ceil((seconds * 44100) / 1024); ++i) {
      synth.render([left, right]);
      for (let j = 0; j < 1024; ++j) sum += left[j] * left[j] + right[j] * right[j];
      count += 2048;
    }
    synth.stopPlayer();
    return Math.sqrt(sum / count);
  }

  async function renderWaveRms(path) {
    const offline = new OfflineAudioContext(2, 44100 * 2, 44100);
    const buffer = await offline.decodeAudioData((await readFile(path)).slice().buffer);
    const source = offline.createBufferSource();
    source.buffer = buffer;
    source.connect(offline.destination);
    source.start();
    const out = await offline.startRendering();
    let sum = 0;
    const data = out.getChannelData(0);
    for (const v of data) sum += v * v;
    return Math.sqrt(sum / data.length);
  }

  function stopAll() { for (const c of Object.values(channels)) c.command('close', ''); }

  return { setup, command, afterFirstPage, unlock, stopAll, setLevels, renderMidiRms, renderWaveRms,
           get started() { return context !== null; } };
})();
