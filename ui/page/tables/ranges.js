// Knob ranges and value formats by parameter id. Every view that shows an id takes them from here,
// so a parameter moves and reads the same wherever it appears. Ids not listed are 0..100 %.

const FMT_FREQ = (v) => (v < 1000 ? FMT.hz(v) : FMT.khz(v));
const FMT_DUCK = (v) => (v < 0.5 ? 'Off' : `${MINUS}${Math.round(v)} dB`);

const RANGE_PCT = (max) => ({ max });
const RANGE_MS = (min, max) => ({ min, max, u: ' ms', f: FMT.ms });
const RANGE_ST = (r) => ({ min: -r, max: r, u: ' st', f: FMT.st });
const RANGE_DB = (r) => ({ min: -r, max: r, u: ' dB', f: FMT.db });
const RANGE_LOG_HZ = (min, max, f = FMT_FREQ) => ({ min, max, u: ' Hz', log: true, f });

const KRANGE = dict({
    // Vocoder
    bands: { min: 8, max: 64, int: true, u: '' },
    formant: RANGE_ST(12),
    release: RANGE_MS(5, 400),
    range: { min: 3, max: 8, u: ' oct', f: (v) => `${v.toFixed(1)} oct` },
    detune: { max: 50, u: ' ct', f: FMT.ct },
    seqSteps: { min: 4, max: 32, int: true, u: '' },
    feedback: RANGE_PCT(95),
    // Harmony
    hGlide: RANGE_MS(0, 300),
    // Effects
    pitchSt: RANGE_ST(24),
    pitchFmt: RANGE_ST(6),
    pitchSpeed: RANGE_MS(0, 400),
    ringHz: RANGE_LOG_HZ(20, 3000),
    ringRatio: { min: 0.125, max: 8, u: '×', log: true, f: FMT.ratio },
    combFb: RANGE_PCT(98),
    filtFreq: RANGE_LOG_HZ(100, 12000),
    tnLow: RANGE_LOG_HZ(20, 1000, FMT.hz),
    tnHigh: RANGE_LOG_HZ(1000, 20000, FMT.khz),
    tnBody: RANGE_DB(12),
    tnPres: RANGE_DB(12),
    tnAir: RANGE_DB(12),
    choRate: { min: 0.05, max: 5, u: ' Hz', log: true, f: FMT.rate },
    wdWidth: RANGE_PCT(200),
    dlyFb: RANGE_PCT(95),
    rvbPre: RANGE_MS(0, 150),
    rvbDuck: { min: 0, max: 24, u: ' dB', f: FMT_DUCK },
});

for (let i = 0; i < 8; i++) {
    KRANGE[`v${i}Pan`] = { min: -100, max: 100, u: '', f: FMT.pan };
    KRANGE[`v${i}Det`] = { max: 50, u: ' ct', f: FMT.ct };
    KRANGE[`v${i}Fmt`] = RANGE_ST(6);
}

// Knob options for an id: its range and format, a label, and any extra options (big, x).
const kn = (id, l, extra) => ({ id, l, ...KRANGE[id], ...extra });
