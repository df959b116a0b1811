// The parameters' plain ranges as the plug-in declares them, for checking what the page sets, and a
// page that knows every parameter at the default sound's value.

import { clearSent, emit, readyPage } from './harness.mjs';

const BOOL = [0, 1, true];
const choice = (n) => [0, n - 1, true];

// id -> [min, max, whole numbers only]; ids not listed are percent parameters (0..100).
export const RANGES = {
    engMode: BOOL, bandMode: choice(3), keyAuto: BOOL, keyHold: BOOL, root: choice(12), scale: choice(6), bands: [8, 64, true],
    range: [3, 8], formant: [-12, 12], release: [5, 400], detune: [0, 50], voicing: choice(4), seqOn: BOOL, seqRate: choice(4),
    seqSteps: [4, 32, true], echoTime: choice(7), feedback: [0, 95], freeze: BOOL, padMode: BOOL, era: choice(9), singer: choice(4),
    hBal: BOOL, arrange: choice(7), hGlide: [0, 300], hMode: BOOL, sectionsOn: BOOL, part: choice(5), pitchOn: BOOL, pitchSt: [-24, 24],
    pitchKeep: BOOL, pitchFmt: [-6, 6], pitchSpeed: [0, 400], pitchInKey: BOOL, ringOn: BOOL, ringFollow: BOOL, ringHz: [20, 3000],
    ringRatio: [0.125, 8], distOn: BOOL, distType: choice(4), combOn: BOOL, combOct: choice(4), combFb: [0, 98], combChord: BOOL,
    filtOn: BOOL, filtType: choice(3), filtRate: choice(5), filtFreq: [100, 12000], glitchOn: BOOL, glitchRate: choice(5),
    glitchDiv: choice(4), tapeOn: BOOL, tapeLen: choice(4), dblOn: BOOL, dblStyle: BOOL, choOn: BOOL, choRate: [0.05, 5], wdOn: BOOL,
    wdWidth: [0, 200], dlyOn: BOOL, dlyTime: choice(7), dlyPing: BOOL, rvbOn: BOOL, rvbPre: [0, 150], fxTarget: BOOL, toneOn: BOOL,
    tnLow: [20, 1000], tnHigh: [1000, 20000], tnBody: [-12, 12], tnPres: [-12, 12], tnAir: [-12, 12], tnAuto: BOOL, choMode: choice(3),
    choSync: choice(5), dlyPitch: choice(4), dlyChoir: choice(4), rvbDuck: [0, 24], lvlOn: BOOL, lvlSpace: BOOL, inGain: [-24, 24],
    outGain: [-24, 12], wetSolo: BOOL, bypass: BOOL, fixedLat: BOOL,
};
for (let c = 0; c < 4; c++) RANGES[`car${c}`] = choice(13);
for (let i = 0; i < 8; i++) {
    Object.assign(RANGES, {
        [`v${i}On`]: BOOL, [`v${i}Int`]: choice(14), [`v${i}Det`]: [0, 50], [`v${i}Pan`]: [-100, 100], [`v${i}Fmt`]: [-6, 6],
    });
}

// Why a value is not a valid plain value of id, or '' when it is.
export function rangeFault(id, v) {
    const [min, max, whole] = RANGES[id] || [0, 100, false];
    if (typeof v !== 'number' || !Number.isFinite(v)) return `${id} = ${v} is not a number`;
    if (v < min || v > max) return `${id} = ${v} is outside ${min}..${max}`;
    if (whole && !Number.isInteger(v)) return `${id} = ${v} is not a whole number`;
    return '';
}

// A ready page whose "params" held every parameter: the default sound plus the host-side values.
export async function fullPage(options = {}) {
    const opened = await readyPage(options);
    const all = await opened.page.evaluate(() => ({ ...BASE }));
    await emit(opened.page, 'params', {
        ...all, root: 5, scale: 0, hBal: 1, inGain: 0, outGain: 0, dryWet: 100, wetSolo: 0, bypass: 0, fixedLat: 0, sectionsOn: 0, part: 0,
        ...options.params,
    });
    await clearSent(opened.page);
    return opened;
}

// Gives the page's randomizer a seeded source (mulberry32).
export const seedRolls = (page, seed) => page.evaluate((s0) => {
    let s = s0 >>> 0;
    rollRandom = () => {
        s = (s + 0x6d2b79f5) >>> 0;
        let t = Math.imul(s ^ (s >>> 15), 1 | s);
        t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
}, seed);
