// SPDX-License-Identifier: MIT
// @ts-check
// A standard MIDI file thinned before the synthesizer gets it: at most so many
// notes, and so many other events, start within any few milliseconds, so no
// moment of the music costs the page more than a slice of its time. Tempo,
// the ends of the tracks and the release of every note kept stay as written.
'use strict';

const Midi = (() => {
  const kWindowMs = 10;
  const kNotesPerWindow = 48;
  const kOthersPerWindow = 1024;
  // The events of one file, all told: beyond them the music ends early, but
  // for the releases of the notes already kept.
  const kMaxEvents = 400000;
  // The longest the reading goes on before it lets the page take its input.
  const kSliceMs = 8;

  class Reader {
    constructor(bytes, at, end) { this.b = bytes; this.at = at; this.end = end; }
    get done() { return this.at >= this.end; }
    byte() {
      if (this.at >= this.end) throw new RangeError('cut short');
      return this.b[this.at++];
    }
    number() {  // a variable-length quantity, at most four bytes
      let value = 0;
      for (let i = 0; i < 4; ++i) {
        const c = this.byte();
        value = value * 128 + (c & 0x7f);
        if (!(c & 0x80)) return value;
      }
      throw new RangeError('number too long');
    }
    skip(n) {
      if (n > this.end - this.at) throw new RangeError('cut short');
      this.at += n;
    }
  }

  const u32 = (b, at) => ((b[at] << 24) >>> 0) + (b[at + 1] << 16) + (b[at + 2] << 8) + b[at + 3];
  const u16 = (b, at) => (b[at] << 8) + b[at + 1];
  const is = (b, at, tag) => [...tag].every((c, i) => b[at + i] === c.charCodeAt(0));

  // The file's standard MIDI data: itself, or the data chunk of a RIFF MIDI file.
  function smfOf(bytes) {
    if (is(bytes, 0, 'MThd')) return bytes;
    if (!is(bytes, 0, 'RIFF') || !is(bytes, 8, 'RMID')) return null;
    for (let at = 12; at + 8 <= bytes.length; at += 8 + u32(bytes, at + 4) + (u32(bytes, at + 4) & 1)) {
      if (!is(bytes, at, 'data')) continue;
      const data = bytes.subarray(at + 8, at + 8 + u32(bytes, at + 4));
      return is(data, 0, 'MThd') ? data : null;
    }
    return null;
  }

  // One track's events as { tick, raw bytes, kind }; a track cut short ends where it breaks.
  function* events(bytes, at, end) {
    const r = new Reader(bytes, at, end);
    let tick = 0;
    let status = 0;
    try {
      while (!r.done) {
        tick += r.number();
        const from = r.at;
        let first = r.byte();
        let kind = 'other';
        if (first === 0xff) {
          const type = r.byte();
          r.skip(r.number());
          if (type === 0x51) kind = 'tempo';
          if (type === 0x2f) kind = 'end';
          yield { tick, raw: bytes.subarray(from, r.at), kind, type };
          if (type === 0x2f) return;
          continue;
        }
        if (first === 0xf0 || first === 0xf7) {
          r.skip(r.number());
          yield { tick, raw: bytes.subarray(from, r.at), kind };
          continue;
        }
        let running = false;
        if (first < 0x80) {  // running status: the byte is the first data byte
          if (!status) return;
          running = true;
          --r.at;
          first = status;
        }
        if (first > 0xef) return;  // a system message has no place in a track
        status = first;
        const command = first & 0xf0;
        const data = [r.byte()];
        if (command !== 0xc0 && command !== 0xd0) data.push(r.byte());
        if (command === 0x90 && data[1] > 0) kind = 'on';
        else if (command === 0x80 || command === 0x90) kind = 'off';
        const raw = running ? Uint8Array.of(first, ...data) : bytes.subarray(from, r.at);
        yield { tick, raw, kind, key: ((first & 0x0f) << 7) | data[0] };
      }
    } catch (e) {
      if (!(e instanceof RangeError)) throw e;
    }
  }

  // Milliseconds at a tick, from the tempo changes of every track.
  function clockOf(division, tempos) {
    if (division & 0x8000) {  // frames a second and ticks a frame
      const perSecond = (256 - (division >> 8)) * (division & 0xff);
      return () => (tick) => (tick * 1000) / perSecond;
    }
    const marks = [{ tick: 0, ms: 0, usPerTick: 500000 / division }];
    for (const t of tempos.sort((a, b) => a.tick - b.tick)) {
      const last = marks[marks.length - 1];
      marks.push({ tick: t.tick, ms: last.ms + ((t.tick - last.tick) * last.usPerTick) / 1000,
                   usPerTick: t.us / division });
    }
    // Each track reads its ticks in order, so each gets a clock that walks on.
    return () => {
      let i = 0;
      return (tick) => {
        while (i + 1 < marks.length && marks[i + 1].tick <= tick) ++i;
        return marks[i].ms + ((tick - marks[i].tick) * marks[i].usPerTick) / 1000;
      };
    };
  }

  function number(value) {  // as a variable-length quantity
    const out = [value & 0x7f];
    while ((value = Math.floor(value / 128)) > 0) out.unshift((value & 0x7f) | 0x80);
    return out;
  }

  // Resolves at once within a slice, after a turn of the page's tasks past it.
  function pauser() {
    let began = performance.now();
    let count = 0;
    return async () => {
      if (++count % 256 || performance.now() - began < kSliceMs) return;
      await new Promise((resolve) => setTimeout(resolve, 0));
      began = performance.now();
    };
  }

  // The file thinned: { bytes, dropped, total } (bytes null when it is no MIDI file).
  async function thinned(file) {
    const smf = smfOf(file);
    if (!smf || smf.length < 14 || u32(smf, 4) < 6) return { bytes: null, dropped: 0, total: 0 };
    const format = u16(smf, 8);
    const division = u16(smf, 12) || 96;
    const tracks = trackSpans(smf);
    const pause = pauser();
    const clocks = clockOf(division, await temposOf(smf, tracks, pause));
    // Shared by every track: what each window of time has kept, and the counts.
    const tally = { windows: new Map(), kept: 0, taken: 0, total: 0 };
    const out = [];
    for (const [from, end] of tracks) out.push(await thinTrack(smf, from, end, clocks(), tally, pause));
    return { bytes: written(format, division, out), dropped: tally.total - tally.taken,
             total: tally.total };
  }

  // [start, end] of each MTrk chunk's events.
  function trackSpans(smf) {
    const tracks = [];
    for (let at = 8 + u32(smf, 4); at + 8 <= smf.length && tracks.length < 65535;) {
      const size = u32(smf, at + 4);
      const end = Math.min(smf.length, at + 8 + size);
      if (is(smf, at, 'MTrk')) tracks.push([at + 8, end]);
      at = end;
    }
    return tracks;
  }

  async function temposOf(smf, tracks, pause) {
    const tempos = [];
    for (const [from, end] of tracks) {
      for (const e of events(smf, from, end)) {
        if (e.kind === 'tempo' && e.raw.length >= 6 && tempos.length < kMaxEvents) {
          const d = e.raw.subarray(e.raw.length - 3);
          tempos.push({ tick: e.tick, us: Math.max(1, (d[0] << 16) | (d[1] << 8) | d[2]) });
        }
        await pause();
      }
    }
    return tempos;
  }

  // One track's events kept: every release of a note kept, and no more notes
  // (or other events) in a window of time than its cap.
  async function thinTrack(smf, from, end, ms, tally, pause) {
    const sounding = new Map();  // channel and key -> notes kept and not yet released
    const track = { parts: [], size: 0 };
    const add = (part) => { track.parts.push(part); track.size += part.length; };
    let lastTick = 0;
    const take = (e) => {
      add(number(e.tick - lastTick));
      add(e.raw);
      lastTick = e.tick;
      ++tally.taken;
    };
    let ended = false;
    for (const e of events(smf, from, end)) {
      ++tally.total;
      await pause();
      if (e.kind === 'end') { take(e); ended = true; break; }
      if (e.kind === 'off') {
        const n = sounding.get(e.key) || 0;
        if (n > 0) { sounding.set(e.key, n - 1); take(e); }
        continue;
      }
      if (keeps(e)) take(e);
    }
    if (!ended) add([0, 0xff, 0x2f, 0]);
    return track;

    // A note on is counted as sounding once kept, for its release.
    function keeps(e) {
      if (tally.kept >= kMaxEvents) return false;
      if (e.kind === 'tempo') { ++tally.kept; return true; }
      const w = Math.floor(ms(e.tick) / kWindowMs);
      const counts = tally.windows.get(w) || [0, 0];
      tally.windows.set(w, counts);
      const slot = e.kind === 'on' ? 0 : 1;
      if (counts[slot] >= (slot ? kOthersPerWindow : kNotesPerWindow)) return false;
      ++counts[slot];
      ++tally.kept;
      if (e.kind === 'on') sounding.set(e.key, (sounding.get(e.key) || 0) + 1);
      return true;
    }
  }

  // A standard MIDI file of the tracks kept.
  function written(format, division, out) {
    const size = 14 + out.reduce((n, t) => n + 8 + t.size, 0);
    const bytes = new Uint8Array(size);
    bytes.set([0x4d, 0x54, 0x68, 0x64, 0, 0, 0, 6, format >> 8, format & 0xff, out.length >> 8, out.length & 0xff,
               division >> 8, division & 0xff]);
    let at = 14;
    for (const t of out) {
      bytes.set([0x4d, 0x54, 0x72, 0x6b, t.size >>> 24, (t.size >> 16) & 0xff,
                 (t.size >> 8) & 0xff, t.size & 0xff], at);
      at += 8;
      for (const part of t.parts) {
        bytes.set(part, at);
        at += part.length;
      }
    }
    return bytes;
  }

  return { thinned };
})();
