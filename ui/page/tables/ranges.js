// Knob ranges and value formats by parameter id. Every view that shows an id takes them from here,
// so a parameter moves and reads the same wherever it appears. Ids not listed are 0..100 %.

const FMT_FREQ = (v) => (v < 1000 ? FMT.hz(v) : FMT.khz(v));
const FMT_DUCK = (v) => (v < 0.5 ? 'Off' : `${MINUS}${Math.round(v)} dB`);

const PCT_TO = (max) => ({ max });
const MS_TO = (min, max) => ({ min, max, u: ' ms', f: FMT.ms });
const ST = (r) => ({ min: -r, max: r, u: ' st', f: FMT.st });
const DB = (r) => ({ min: -r, max: r, u: ' dB', f: FMT.db });
const LOG_HZ = (min, max, f = FMT_FREQ) => ({ min, max, u: ' Hz', log: true, f });

const KRANGE = dict({
    // Vocoder
    bands: { min: 8, max: 64, int: true, u: '' },
    formant: ST(12),
    release: MS_TO(5, 400),
    range: { min: 3, max: 8, u: ' oct', f: (v) => `${v.toFixed(1)} oct` },
    detune: { max: 50, u: ' ct', f: FMT.ct },
    seqSteps: { min: 4, max: 32, int: true, u: '' },
    feedback: PCT_TO(95),
    // Harmony
    hGlide: MS_TO(0, 300),
    // Effects
    pitchSt: ST(24),
    pitchFmt: ST(6),
    pitchSpeed: MS_TO(0, 400),
    ringHz: LOG_HZ(20, 3000),
    ringRatio: { min: 0.125, max: 8, u: '×', log: true, f: FMT.ratio },
    combFb: PCT_TO(98),
    filtFreq: LOG_HZ(100, 12000),
    tnLow: LOG_HZ(20, 1000, FMT.hz),
    tnHigh: LOG_HZ(1000, 20000, FMT.khz),
    tnBody: DB(12),
    tnPres: DB(12),
    tnAir: DB(12),
    choRate: { min: 0.05, max: 5, u: ' Hz', log: true, f: FMT.rate },
    wdWidth: PCT_TO(200),
    dlyFb: PCT_TO(95),
    rvbPre: MS_TO(0, 150),
    rvbDuck: { min: 0, max: 24, u: ' dB', f: FMT_DUCK },
});

for (let i = 0; i < 8; i++) {
    KRANGE[`v${i}Pan`] = { min: -100, max: 100, u: '', f: FMT.pan };
    KRANGE[`v${i}Det`] = { max: 50, u: ' ct', f: FMT.ct };
    KRANGE[`v${i}Fmt`] = ST(6);
}

// Knob options for an id: its range and format, a label, and any extra options (big, x).
const kn = (id, l, extra) => ({ id, l, ...KRANGE[id], ...extra });
