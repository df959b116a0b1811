// The live canvases of the Edit view: the spectrum with the bands (Bands) and the sound classes over
// time (Phonemes), each drawn every display frame while its page shows. The pages own the canvas
// elements; the Smear page draws its own curve as it is edited.

const SPEC_H = 240;
const PHON_H = 130;
const F_LO = 40;
const F_HI = 16000;
const SPEC_DB = [-90, -6];
const BAND_DB = [-66, -6];
const SPEC_GRID = [[100, '100'], [200, '200'], [500, '500'], [1000, '1k'], [2000, '2k'], [5000, '5k'], [10000, '10k']];
const NOTE_NEAR = 0.01;        // a band within 1 % of a note's frequency names it
const LANE_COLS = ['a1', 'a2', 'a3', 'glow'];
const LANE_NAMES = ['Vowel', 'Sibilant', 'Plosive', 'Nasal'];

const xOfHz = (hz, w) => (Math.log(hz / F_LO) / Math.log(F_HI / F_LO)) * w;
const yOfDb = (db, range, top, h) => top + (1 - clamp((db - range[0]) / (range[1] - range[0]), 0, 1)) * h;

// The note a band frequency lies on (within 1 %), or -1.
function bandNote(hz) {
    if (!isNum(hz) || hz <= 0) return -1;
    const n = Math.round(midiOf(hz));
    return Math.abs(hz / (440 * Math.pow(2, (n - 69) / 12)) - 1) <= NOTE_NEAR ? n : -1;
}

function specArea(ctx, spec, w, top, h) {
    if (!Array.isArray(spec) || spec.length < 2) return null;
    const pts = spec.map((db, i) => [xOfHz(F_LO * Math.pow(F_HI / F_LO, i / (spec.length - 1)), w), yOfDb(isNum(db) ? db : SPEC_DB[0], SPEC_DB, top, h)]);
    ctx.beginPath();
    pts.forEach(([x, y], i) => (i ? ctx.lineTo(x, y) : ctx.moveTo(x, y)));
    return pts;
}

// Note names of the bands on a note along the top: the key's root first, then the others where
// they leave 3 px to the names already placed.
function bandNoteLabels(ctx, freqs, w) {
    const root = keyInUse(M).root;
    const named = freqs.map((f) => ({ f, n: bandNote(f) })).filter((b) => b.n >= 0);
    named.sort((a, b) => (pc12(a.n) === root ? 0 : 1) - (pc12(b.n) === root ? 0 : 1));
    const taken = [];
    ctx.font = '10px system-ui, sans-serif';
    ctx.textBaseline = 'top';
    for (const b of named) {
        const text = midiName(b.n);
        const tw = ctx.measureText(text).width;
        const x0 = xOfHz(b.f, w) - tw / 2;
        if (taken.some(([a, z]) => x0 < z + 3 && x0 + tw > a - 3)) continue;
        taken.push([x0, x0 + tw]);
        ctx.fillStyle = pc12(b.n) === root ? SKIN_COL.fg : SKIN_COL.dim;
        ctx.fillText(text, x0, 2);
    }
}

function drawSpectrum() {
    const f = canvasFrame($('#specCv'), SPEC_H);
    if (!f) return;
    const { ctx, w } = f;
    const top = 16;
    const h = SPEC_H - top - 18;
    ctx.font = '10px system-ui, sans-serif';
    ctx.textBaseline = 'bottom';
    for (const [hz, label] of SPEC_GRID) {
        const x = Math.round(xOfHz(hz, w)) + 0.5;
        ctx.strokeStyle = SKIN_COL.line;
        ctx.beginPath();
        ctx.moveTo(x, top);
        ctx.lineTo(x, top + h);
        ctx.stroke();
        ctx.fillStyle = SKIN_COL.dim;
        ctx.fillText(label, x + 2, SPEC_H - 2);
    }
    if (specArea(ctx, M.specIn, w, top, h)) {
        ctx.lineTo(w, top + h);
        ctx.lineTo(0, top + h);
        ctx.closePath();
        ctx.globalAlpha = 0.18;
        ctx.fillStyle = SKIN_COL.a1;
        ctx.fill();
        ctx.globalAlpha = 1;
    }
    const env = Array.isArray(M.env) ? M.env : [];
    const freqs = Array.isArray(M.freq) ? M.freq : [];
    const bw = Math.max(2, Math.min(10, w / Math.max(1, freqs.length) - 2));
    freqs.forEach((hz, i) => {
        if (!isNum(hz) || hz <= 0) return;
        const x = xOfHz(hz, w);
        const lvl = isNum(env[i]) ? env[i] : 0;
        const y = yOfDb(20 * Math.log10(Math.max(1e-6, lvl)), BAND_DB, top, h);
        ctx.fillStyle = i % 2 ? SKIN_COL.a2 : SKIN_COL.a1;
        ctx.fillRect(x - bw / 2, y, bw, top + h - y);
        ctx.globalAlpha = bandNote(hz) >= 0 ? 1 : 0.3;
        ctx.fillStyle = SKIN_COL.fg;
        ctx.fillRect(x - bw / 2, top + h + 2, bw, 2);
        ctx.globalAlpha = 1;
    });
    bandNoteLabels(ctx, freqs, w);
    if (specArea(ctx, M.specOut, w, top, h)) {
        ctx.strokeStyle = SKIN_COL.a3;
        ctx.lineWidth = 1.2;
        ctx.stroke();
    }
}

function drawPhonemes() {
    const f = canvasFrame($('#phonCv'), PHON_H);
    if (!f) return;
    const { ctx, w } = f;
    const rowH = PHON_H / 4;
    const colW = w / PHON_FRAMES;
    const x0 = w - PHON_HIST.length * colW;
    LANE_COLS.forEach((c, r) => {
        ctx.fillStyle = SKIN_COL[c];
        PHON_HIST.forEach((cls, k) => {
            const a = cls[r];
            if (!(a >= 0.05)) return;
            ctx.globalAlpha = clamp(a, 0, 1);
            ctx.fillRect(x0 + k * colW, r * rowH + 1, Math.ceil(colW), rowH - 2);
        });
        ctx.globalAlpha = 1;
        ctx.fillStyle = SKIN_COL.dim;
        ctx.font = '10px system-ui, sans-serif';
        ctx.textBaseline = 'top';
        ctx.fillText(LANE_NAMES[r], 4, r * rowH + 2);
    });
}

function drawEditCanvases() {
    if (curTab === 'Bands') drawSpectrum();
    else if (curTab === 'Phonemes') drawPhonemes();
}
