// The default sound: every factory preset is laid over BASE. FXBASE, part of it, also holds the
// reset values of the effect modules. BASE names every parameter except root, scale, hBal and the
// monitor and host-side ids.

const FXBASE = Object.freeze(dict({
    mix: 100,
    // Tune
    pitchOn: 0, pitchSt: 0, pitchInKey: 0, pitchMix: 100, pitchKeep: 1, pitchFmt: 0, pitchTune: 0, pitchSpeed: 40,
    // Ring
    ringOn: 0, ringFollow: 0, ringHz: 120, ringRatio: 1, ringMix: 50,
    // Drive
    distOn: 0, distType: 0, distDrive: 40, distMix: 100,
    // Metal
    combOn: 0, combOct: 1, combFb: 70, combMix: 40, combChord: 0,
    // Sweep
    filtOn: 0, filtType: 0, filtRate: 2, filtFreq: 1200, filtDepth: 60, filtRes: 40,
    // Glitch
    glitchOn: 0, glitchRate: 2, glitchDiv: 0, glitchChance: 30, glitchRev: 20,
    // Tape
    tapeOn: 0, tapeLen: 1, tapeChance: 25,
    // Double
    dblOn: 0, dblStyle: 0, dblWidth: 70, dblMix: 50, dblTight: 50,
    // Chorus
    choOn: 0, choRate: 0.6, choDepth: 50, choMix: 50, choMode: 0, choSync: 0,
    // Widen
    wdOn: 0, wdWidth: 150, wdSpread: 40,
    // Delay
    dlyOn: 0, dlyTime: 3, dlyPing: 1, dlyFb: 30, dlyTone: 50, dlyDuck: 30, dlyMix: 30, dlyThrow: 0, dlyWash: 0,
    dlyPitch: 0, dlyChoir: 0,
    // Reverb
    rvbOn: 0, rvbSize: 45, rvbDamp: 50, rvbPre: 20, rvbMix: 25, rvbGate: 0, rvbShimmer: 0, rvbDuck: 0,
    fxTarget: 0,
    // Tone
    toneOn: 0, tnLow: 80, tnHigh: 20000, tnRes: 0, tnBody: 0, tnPres: 0, tnAir: 0, tnDrive: 0, tnAuto: 1,
    // Level
    lvlOn: 0, lvlRide: 0, lvlComp: 0, lvlHarm: 0, lvlDess: 0, lvlSpace: 0,
}));

// Harmony voices 0..7 of the default sound: [interval index, pan]; only the first voice is on.
const BASE_VOICES = [[5, 0], [6, -45], [8, 45], [1, 0], [10, -80], [4, 80], [7, -25], [12, 25]];

const BASE = Object.freeze(dict({
    // Vocoder and key
    bandMode: 2, keyAuto: 1, bands: 32, res: 30, formant: 0, sib: 45, release: 35, range: 7.5, width: 40,
    car0: 11, car1: 3, car2: 3, car3: 11, lvl0: 100, lvl1: 70, lvl2: 70, lvl3: 90,
    sens0: 60, sens1: 60, sens2: 60, sens3: 60,
    follow: 70, blend: 100, bright: 50, detune: 12, voicing: 0,
    seqOn: 0, seqRate: 1, swing: 0, seqDepth: 80, glide: 25, seqSteps: 16,
    morph: 0, guard: 70, smear: 0, echoTime: 3, consEcho: 50, hold: 0, feedback: 30, freeze: 0, padMode: 0,
    era: 0, drift: 20, noise: 0, bwidth: 100, drive: 0,
    hGlide: 30, keyHold: 1, hMode: 1, engMode: 1,
    // Voices
    ...Object.fromEntries(BASE_VOICES.flatMap(([interval, pan], i) => [
        [`v${i}On`, i === 0 ? 1 : 0], [`v${i}Int`, interval], [`v${i}Lvl`, 80], [`v${i}Det`, 8],
        [`v${i}Pan`, pan], [`v${i}Drift`, 20], [`v${i}Fmt`, 0],
    ])),
    // Singers
    singer: 1, singSep: 65, singExpr: 42, singBreath: 30, arrange: 0,
    ...FXBASE,
}));
