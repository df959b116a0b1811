// A "meters" payload with every key the editor sends (quiet input, no sidechain, host stopped),
// for tests to override what they need.

import { emit } from './harness.mjs';

export const METERS = {
    env: [], freq: [], cls: [1, 0, 0, 0], specIn: [], specOut: [], chord: '', keyRoot: 5, keyMinor: 1, keyConf: 0,
    keyState: 0, keyCand: 0, provRoot: -1, provMinor: 0, clarity: -1, harmSrc: 0, chordConf: 0,
    harmNotes: [-1, -1, -1, -1, -1, -1, -1, -1], latencyMs: 5, sc: false, step: 0, inDb: -100, outDb: -100, pitch: 0,
    voicing: 0, midiNotes: 0, section: -1, loops: 0, bar: 0, playing: false, bpm: 120, measSlot: -1, measDb: -100,
    measSec: 0, soloDb: 0, guard: 0, ceilDb: 0, eoDb: 0, bpb: 4, cycOn: false, cycStart: 0, cycEnd: 0, songRec: false,
    songBars: -1, anState: 0, anProgress: 0,
};

export const meters = (page, over) => emit(page, 'meters', { ...METERS, ...over });

// The events of one id the page sent, payloads only.
export const payloads = async (page, sentFn, id) => (await sentFn(page, id)).map((e) => e.payload);
