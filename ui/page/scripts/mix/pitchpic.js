// The live pitch picture of the MIX view: the sung line and every harmony voice over the key's
// notes, scrolling towards the "now" line, over the decorative dream wave.

const LIVE_H = 230;            // px, unless the layout gives the picture another height
const LIVE_TOP = 46;             // px above the highest note
const LIVE_BOTTOM = 22;          // px under the lowest note
const LIVE_NOW = 0.84;           // the now line, as a share of the width
const LIVE_KEY_X = 34;           // key lines start here; the note labels stand at 6
const LIVE_EMPTY = [53, 72];     // the range with no note in the history
const LIVE_MIN_SPAN = 19;
const LIVE_EASE = 0.06;          // share of the way to the target range per frame
const LIVE_LABEL_GAP = 10;       // px between note labels other than the root's

const LIVE = { cv: null, lo: LIVE_EMPTY[0], hi: LIVE_EMPTY[1] };

const voiceIsOn = (i) => isNum(P[`v${i}On`]) && P[`v${i}On`] > 0.5;

// The range the picture moves towards: centred on the notes of the lead and the voices that are on
// in the history, at least 19 semitones.
function pitchTarget() {
    let lo = Infinity;
    let hi = -Infinity;
    const on = Array.from({ length: 8 }, (_, i) => voiceIsOn(i));
    for (const f of PITCH_HIST) {
        for (const n of [f.l, ...f.h.filter((_, i) => on[i])]) {
            if (n === null || n < 0) continue;
            lo = Math.min(lo, n);
            hi = Math.max(hi, n);
        }
    }
    if (lo > hi) return LIVE_EMPTY.slice();
    const span = Math.max(LIVE_MIN_SPAN, hi - lo + 6);
    const mid = (lo + hi) / 2;
    return [mid - span / 2, mid + span / 2];
}

function easePitchRange() {
    const [lo, hi] = pitchTarget();
    LIVE.lo += (lo - LIVE.lo) * LIVE_EASE;
    LIVE.hi += (hi - LIVE.hi) * LIVE_EASE;
}

function pitchLayout(w, h) {
    const { lo, hi } = LIVE;
    const nowX = LIVE_NOW * w;
    const span = Math.max(1e-6, hi - lo);
    return {
        lo, hi, w, h, nowX,
        dx: nowX / (PITCH_FRAMES - 1),
        semi: (h - LIVE_TOP - LIVE_BOTTOM) / span,
        y: (n) => LIVE_TOP + ((hi - n) / span) * (h - LIVE_TOP - LIVE_BOTTOM),
    };
}

// Polylines of the lead and of each voice that is on, broken (null) where the note is silent.
function pitchPaths(lay) {
    const n = PITCH_HIST.length;
    const xOf = (k) => lay.nowX - (n - 1 - k) * lay.dx;
    const lead = PITCH_HIST.map((f, k) => (f.l === null ? null : [xOf(k), lay.y(f.l)]));
    const voices = Array.from({ length: 8 }, (_, i) => (voiceIsOn(i)
        ? PITCH_HIST.map((f, k) => (f.h[i] < 0 ? null : [xOf(k), lay.y(f.h[i])]))
        : null));
    return { lead, voices };
}

function linePath(points) {
    const path = new Path2D();
    let open = false;
    for (const p of points) {
        if (!p) {
            open = false;
            continue;
        }
        if (open) path.lineTo(p[0], p[1]);
        else path.moveTo(p[0], p[1]);
        open = true;
    }
    return path;
}

function drawKeyLines(ctx, lay, key) {
    ctx.font = '9px system-ui, sans-serif';
    ctx.textBaseline = 'middle';
    let lastLabel = -Infinity;
    for (let n = Math.floor(lay.hi); n >= Math.ceil(lay.lo); n--) {
        const rel = pc12(n - key.root);
        if (!key.pcs.includes(rel)) continue;
        const y = Math.round(lay.y(n)) + 0.5;
        const root = rel === 0;
        ctx.save();
        ctx.strokeStyle = LIVE_INK.line;
        ctx.globalAlpha = root ? 0.45 : 0.2;
        ctx.lineWidth = 1;
        ctx.setLineDash(root ? [] : [2, 5]);
        ctx.beginPath();
        ctx.moveTo(LIVE_KEY_X, y);
        ctx.lineTo(lay.w, y);
        ctx.stroke();
        ctx.restore();
        if (root || (lay.semi >= 7 && y - lastLabel >= LIVE_LABEL_GAP)) {
            lastLabel = y;
            ctx.fillStyle = root ? LIVE_INK.fg : LIVE_INK.dim;
            ctx.globalAlpha = root ? 0.95 : 0.8;
            ctx.fillText(midiName(n), 6, y);
            ctx.globalAlpha = 1;
        }
    }
}

// Each line once wide into the glow layer (which blurs it) and once sharp into the picture.
function drawPitchLines(ctx, glow, lay) {
    const paths = pitchPaths(lay);
    const lines = paths.voices.map((pts, i) => pts && [linePath(pts), VCOL[i], 1.6, 7])
        .filter(Boolean).concat([[linePath(paths.lead), LEAD_COL, 2.2, 8]]);
    for (const c of [ctx, glow]) {
        c.lineJoin = 'round';
        c.lineCap = 'round';
    }
    glow.globalAlpha = 0.45;
    for (const [path, colour, width, glowWidth] of lines) {
        glow.strokeStyle = colour;
        glow.lineWidth = glowWidth;
        glow.stroke(path);
    }
    glow.globalAlpha = 1;
    for (const [path, colour, width] of lines) {
        ctx.strokeStyle = colour;
        ctx.lineWidth = width;
        ctx.stroke(path);
    }

    ctx.fillStyle = 'rgba(25, 206, 244, 0.55)';
    ctx.fillRect(lay.nowX - 1, LIVE_TOP / 2, 2, lay.h - LIVE_TOP / 2 - LIVE_BOTTOM / 2);
    const last = PITCH_HIST[PITCH_HIST.length - 1];
    if (!last) return;
    const dot = (y, r, c) => {
        ctx.fillStyle = c;
        ctx.beginPath();
        ctx.arc(lay.nowX, y, r, 0, 2 * Math.PI);
        ctx.fill();
    };
    last.h.forEach((n, i) => {
        if (n >= 0 && voiceIsOn(i)) dot(lay.y(n), 4, VCOL[i]);
    });
    if (last.l !== null) dot(lay.y(last.l), 5, LEAD_COL);
}

function drawPitchPicture() {
    if (curTab !== 'Rack' || !LIVE.cv) return;
    const height = LIVE.cv.clientHeight || LIVE_H;
    const f = canvasFrame(LIVE.cv, height);
    if (!f) return;
    easePitchRange();
    const lay = pitchLayout(f.w, f.h);
    keepBackdrop(lay);
    const glow = glowLayer(lay);
    drawDreamWave(f.ctx, glow, lay);
    drawPitchLines(f.ctx, glow, lay);
}

function buildPitchPicture() {
    LIVE.cv = el('canvas', { id: 'livePic', class: 'livepic', height: LIVE_H, 'aria-label': 'Your pitch and the harmony voices, live' });
    hook('frame', drawPitchPicture);
    return [...buildLiveLayers(), LIVE.cv];
}
