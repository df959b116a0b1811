// The factory preset library: entries [category, name, values] laid over BASE, in menu order. Values
// may also hold _pat (a step-grid pattern), _map (a band-map preset) and _order (13 effect names of
// CHAIN). The entries are spread over the library-*.js tables; libraryDone() finishes the table.

// Interval indices of the voice cards (v<i>Int).
const IV = Object.freeze({
    oct2Dn: 0, octDn: 1, fifthDn: 2, fourthDn: 3, thirdDn: 4, uni: 5, third: 6, fourth: 7, fifth: 8, sixth: 9,
    oct: 10, octThird: 11, twelfth: 12, oct2: 13,
});

// v<i>On = 1 for the listed voices, 0 for the others.
function V(list) {
    const v = {};
    for (let i = 0; i < 8; i++) v[`v${i}On`] = list.includes(i) ? 1 : 0;
    return v;
}

// A vocoder harmony sound: vowels and nasals play the Harmony carrier.
const H = (list, extra) => ({ car0: 11, car3: 11, ...V(list), ...extra });

// A Real voices sound: voices[i] empty means voice i off, else [interval, pan, level, detune, drift]
// with detune 6 and drift 20 when omitted; extra values come last.
function RV(voices, extra) {
    const v = { engMode: 0, mix: 100, hGlide: 40, keyHold: 1, hMode: 1 };
    for (let i = 0; i < 8; i++) {
        const e = voices[i];
        v[`v${i}On`] = e ? 1 : 0;
        if (!e) continue;
        const [interval, pan, level, detune = 6, drift = 20] = e;
        Object.assign(v, { [`v${i}Int`]: interval, [`v${i}Pan`]: pan, [`v${i}Lvl`]: level, [`v${i}Det`]: detune, [`v${i}Drift`]: drift });
    }
    return Object.assign(v, extra);
}

// The classic vocoder set.
const CV = Object.freeze({
    car0: 2, car3: 2, car1: 3, car2: 3, bandMode: 1, bands: 20, res: 25, release: 60, era: 1, drive: 15, drift: 25,
    voicing: 1, detune: 14, sib: 55, mix: 90,
});

// Effect settings written as one call each; every helper switches its effect on.
const fxLvl = (ride, comp, harm, dess, space = 0) => ({ lvlOn: 1, lvlRide: ride, lvlComp: comp, lvlHarm: harm, lvlDess: dess, lvlSpace: space });
const fxTune = (tune, speed, extra) => ({ pitchOn: 1, pitchTune: tune, pitchSpeed: speed, ...extra });
const fxShift = (st, extra) => ({ pitchOn: 1, pitchSt: st, ...extra });
const fxDbl = (width, mix, tight = 50, extra) => ({ dblOn: 1, dblWidth: width, dblMix: mix, dblTight: tight, ...extra });
const fxCho = (rate, depth, mix, mode = 0, sync = 0) => ({ choOn: 1, choRate: rate, choDepth: depth, choMix: mix, choMode: mode, choSync: sync });
const fxWide = (width, spread) => ({ wdOn: 1, wdWidth: width, wdSpread: spread });
const fxDly = (time, fb, mix, extra) => ({ dlyOn: 1, dlyTime: time, dlyFb: fb, dlyMix: mix, ...extra });
const fxRvb = (size, damp, pre, mix, extra) => ({ rvbOn: 1, rvbSize: size, rvbDamp: damp, rvbPre: pre, rvbMix: mix, ...extra });
const fxDrive = (type, drive, mix) => ({ distOn: 1, distType: type, distDrive: drive, distMix: mix });
const fxSing = (singer, sep, expr, breath, arrange = 0) => ({ singer, singSep: sep, singExpr: expr, singBreath: breath, arrange });

// Tone rows (tnLow, tnHigh, tnRes, tnBody, tnPres, tnAir, tnDrive).
const TONE_ROWS = Object.freeze({
    clean: [80, 20000, 0, 0, 0, 0, 0], warm: [70, 14000, 0, 3, -1, -2, 25], air: [100, 20000, 0, -1, 2, 5, 0],
    radio: [300, 5000, 20, 0, 3, 0, 25], phone: [500, 3500, 40, 0, 3, 0, 35], mega: [700, 4500, 60, -3, 6, 0, 70],
    lofi: [150, 6000, 10, 3, 0, -3, 40],
});
const TONE_IDS = ['tnLow', 'tnHigh', 'tnRes', 'tnBody', 'tnPres', 'tnAir', 'tnDrive'];
const toneRow = (row) => Object.fromEntries(TONE_IDS.map((id, i) => [id, row[i]]));
const fxTone = (name, extra) => ({ toneOn: 1, ...toneRow(TONE_ROWS[name]), ...extra });

const START_PRESET = 'Init · Dry Vocal';

const LIB = [
    ['Start', START_PRESET, RV([])],

    ['Level', 'Hot Vox', RV([], fxLvl(80, 85, 40, 50))],
    ['Level', 'Auto 3D', RV([], {
        ...fxLvl(50, 70, 20, 40, 1), ...fxRvb(55, 50, 30, 28),
        ...fxDly(3, 25, 18, { dlyPing: 1, dlyTone: 45, dlyDuck: 50 }),
    })],
    ['Level', 'Whole-Voice De-ess', RV([], fxLvl(20, 20, 0, 75))],
    ['Level', 'Intimate', RV([], { ...fxLvl(70, 50, 0, 40, 1), ...fxRvb(20, 60, 10, 14) })],
    ['Level', 'Fingerprint', RV([], fxLvl(30, 70, 80, 30))],

    ['Real voices', 'Init · Real Voices', RV([, [IV.third, -45, 65]])],
    ['Real voices', 'Tight Third', RV([, [IV.third, -20, 60, 4, 15]], { hGlide: 30 })],
    ['Real voices', 'Natural Double', RV([, [IV.uni, -70, 55, 10, 35], [IV.uni, 70, 55, 10, 35]])],
    ['Real voices', 'Third Below', RV([, [IV.thirdDn, 30, 60]])],
    ['Real voices', 'Pop Stack', RV([, [IV.third, -40, 65], [IV.fifth, 40, 55], [IV.octDn, 0, 40]])],
    ['Real voices', 'Soft Octave Down', RV([, [IV.octDn, 0, 45, 4, 15]], fxTone('warm', { tnDrive: 0 }))],
    ['Real voices', 'Octave Up Air', RV([, [IV.oct, 0, 35, 6, 25]], fxTone('air'))],
    ['Real voices', 'Gospel Wide', RV([, [IV.third, -60, 55, 10, 35], [IV.fifth, 60, 50, 10, 35], [IV.thirdDn, -30, 45, 10, 35],
        [IV.oct, 30, 35, 8, 30]], { ...fxSing(1, 75, 60, 35, 3), ...fxWide(160, 40) })],
    ['Real voices', 'Power Fifths', RV([, [IV.fifth, -40, 60], [IV.octDn, 40, 50]])],
    ['Real voices', 'Wide Choir', RV([, [IV.third, -80, 45, 12, 40], [IV.fifth, 80, 42, 12, 40], [IV.thirdDn, -50, 40, 12, 40],
        [IV.oct, 50, 30, 10, 35], [IV.octDn, 0, 35, 10, 35]], { ...fxWide(170, 50), ...fxRvb(60, 50, 25, 24) })],
    ['Real voices', 'Doubled Thirds', RV([, [IV.third, -60, 55, 10, 30], [IV.third, 60, 55, 10, 30]])],
    ['Real voices', 'Harmony + Double', RV([, [IV.third, -40, 60], [IV.uni, -75, 45, 12, 40], [IV.uni, 75, 45, 12, 40]])],

    ['Vocal FX', 'Wide Double', RV([], { ...fxDbl(90, 55, 45), ...fxWide(150, 35) })],
    ['Vocal FX', 'Pop Lead · Delay + Plate', RV([], { ...fxDly(2, 25, 18, { dlyDuck: 55 }), ...fxRvb(45, 50, 20, 22) })],
    ['Vocal FX', 'Slapback', RV([], fxDly(0, 5, 28, { dlyPing: 0, dlyTone: 40, dlyDuck: 0 }))],
    ['Vocal FX', 'Big Hall Ballad', RV([], { ...fxRvb(80, 45, 45, 30), ...fxLvl(40, 30, 0, 30) })],
    ['Vocal FX', 'Lush Chorus Stack', RV([, [IV.uni, -60, 45, 10, 30], [IV.uni, 60, 45, 10, 30]], fxCho(0.45, 50, 50))],
    ['Vocal FX', 'Dreamy Backing', RV([, [IV.third, -50, 45], [IV.fifth, 50, 40]], {
        fxTarget: 1, ...fxRvb(75, 40, 30, 34), ...fxDly(4, 45, 22, { dlyTone: 35 }),
    })],
    ['Vocal FX', 'Wide Thirds, Dry Lead', RV([, [IV.third, -70, 55], [IV.thirdDn, 70, 50]], {
        fxTarget: 1, ...fxWide(180, 55), ...fxRvb(45, 50, 20, 24),
    })],
    ['Vocal FX', 'Lo-fi Chorus Echo', RV([], { ...fxTone('lofi'), ...fxCho(1.2, 70, 40), ...fxDly(3, 35, 22, { dlyTone: 30 }) })],

    ['Song FX', 'Hard Tune Trap', RV([], { ...fxTune(100, 0), ...fxDly(3, 20, 12) })],
    ['Song FX', 'Throw Delay', RV([], fxDly(3, 40, 40, { dlyThrow: 100, dlyWash: 40, dlyDuck: 0, dlyTone: 40 }))],
    ['Song FX', 'Air Pop Lead', RV([], { ...fxTone('air'), ...fxLvl(50, 60, 0, 45), ...fxRvb(35, 55, 15, 16) })],
    ['Song FX', 'Whisper Doubles', RV([, [IV.uni, -80, 35, 14, 45], [IV.uni, 80, 35, 14, 45]], {
        ...fxSing(1, 85, 40, 90), ...fxTone('air', { tnLow: 180 }),
    })],
    ['Song FX', 'Telephone Verse', RV([], fxTone('phone'))],
    ['Song FX', 'Radio Hook', RV([, [IV.third, -35, 45]], { ...fxTone('radio'), ...fxDly(1, 30, 20) })],
    ['Song FX', 'Megaphone Ad-lib', RV([], { ...fxTone('mega'), ...fxDrive(0, 45, 60) })],
    ['Song FX', 'Psych Phaser Echo', RV([], { ...fxCho(0.3, 60, 60, 2), ...fxDly(4, 50, 28, { dlyTone: 35 }) })],
    ['Song FX', 'Flanged Ad-lib', RV([], { ...fxCho(0.6, 85, 70, 1, 3), ...fxDly(2, 30, 18) })],
    ['Song FX', 'Glide Harmonizer', RV([, [IV.third, -50, 55], [IV.fifth, 50, 50]], { hGlide: 180 })],
    ['Song FX', 'Pitched-Up Lead', RV([], fxShift(3, { pitchKeep: 0 }))],
    ['Song FX', 'Dark Octave Layer', RV([, [IV.octDn, 0, 50, 4, 15]], fxTone('warm'))],
    ['Song FX', 'Octave Echo', RV([], fxDly(4, 30, 24, { dlyTone: 45, dlyDuck: 45, dlyWash: 30, dlyPitch: 1 }))],
    ['Song FX', 'Gated Big Room', RV([], fxRvb(80, 45, 10, 35, { rvbGate: 70 }))],
    ['Song FX', 'Shimmer Ballad', RV([], { ...fxRvb(90, 40, 40, 35, { rvbShimmer: 60 }), ...fxLvl(40, 30, 0, 30) })],
    ['Song FX', 'Lo-fi Bedroom', RV([], { ...fxTone('lofi'), ...fxRvb(20, 55, 10, 22) })],
    ['Song FX', 'Wash Out', RV([], { ...fxDly(3, 60, 28, { dlyWash: 80, dlyTone: 35 }), ...fxRvb(85, 40, 30, 35) })],
];

// After the table is built: sounds in these categories that switch Double on without a style use
// the Wobbly double (as does an Ambient vocoder sound).
const WOBBLY_DOUBLE_CATEGORIES = new Set(['Vocoder', 'Synth harmony', 'Rhythm', 'Character', 'Mangle', 'Extreme', 'MIDI']);

function libraryDone() {
    for (const [cat, , values] of LIB) {
        const vocoderSound = WOBBLY_DOUBLE_CATEGORIES.has(cat) || (cat === 'Ambient' && !('engMode' in values));
        if (vocoderSound && values.dblOn === 1 && !('dblStyle' in values)) values.dblStyle = 1;
        Object.freeze(values);
    }
    Object.freeze(LIB);
}
