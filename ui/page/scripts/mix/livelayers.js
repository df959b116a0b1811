// The layers under the live pitch picture's own canvas, so a frame never pays for what does not move
// and the soft glows cost a fraction of a canvas shadow:
//   the backdrop canvas: the dark ground with a wash of the skin's accent, light around the now line
//     and the key's note lines, drawn only when the size, pixel ratio, skin, key or note range changes;
//   the glow canvas: a quarter of the picture's resolution, stretched over it by the browser, so
//     every line drawn into it comes out blurred.
// The picture is dark in every skin (it is a screen), so its texts use colours of their own.

const LIVE_INK = Object.freeze({ fg: '#E7E7E5', dim: '#9FB0C4', line: '#7D8FA8' });
const LIVE_GROUND = ['#0A1020', '#050712'];
const LIVE_GLOW_SCALE = 0.25;

const LAYERS = { backdrop: null, glow: null, backdropKey: '' };

// "#RRGGBB" with an alpha, as canvas colour text; anything else gives transparent.
function hexAlpha(hex, alpha) {
    const m = /^#([0-9a-f]{6})$/i.exec(String(hex).trim());
    if (!m) return 'rgba(0, 0, 0, 0)';
    const n = parseInt(m[1], 16);
    return `rgba(${n >> 16}, ${(n >> 8) & 255}, ${n & 255}, ${alpha})`;
}

const LIVE_RANGE_STEP = 50;    // the note range is redrawn in steps of 1/50 semitone

function drawBackdrop(lay, key) {
    const cv = LAYERS.backdrop;
    const dpr = window.devicePixelRatio || 1;
    cv.width = Math.round(lay.w * dpr);
    cv.height = Math.round(lay.h * dpr);
    const ctx = cv.getContext('2d');
    ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
    const ground = ctx.createLinearGradient(0, 0, 0, lay.h);
    ground.addColorStop(0, LIVE_GROUND[0]);
    ground.addColorStop(1, LIVE_GROUND[1]);
    ctx.fillStyle = ground;
    ctx.fillRect(0, 0, lay.w, lay.h);
    const wash = ctx.createLinearGradient(0, 0, 0, lay.h * 0.6);
    wash.addColorStop(0, hexAlpha(SKIN_COL.a1, 0.09));
    wash.addColorStop(1, 'rgba(0, 0, 0, 0)');
    ctx.fillStyle = wash;
    ctx.fillRect(0, 0, lay.w, lay.h);
    const halo = ctx.createRadialGradient(lay.nowX, lay.h / 2, 0, lay.nowX, lay.h / 2, lay.h * 0.7);
    halo.addColorStop(0, 'rgba(25, 206, 244, 0.06)');
    halo.addColorStop(1, 'rgba(25, 206, 244, 0)');
    ctx.fillStyle = halo;
    ctx.fillRect(0, 0, lay.w, lay.h);
    drawKeyLines(ctx, lay, key);
}

// Draws the backdrop when what it shows changed since the last time.
function keepBackdrop(lay) {
    if (!LAYERS.backdrop) return;
    const key = keyInUse(M);
    const stamp = [lay.w, lay.h, window.devicePixelRatio || 1, document.body.dataset.skin, key.root, key.pcs.join(':'),
        Math.round(lay.lo * LIVE_RANGE_STEP), Math.round(lay.hi * LIVE_RANGE_STEP)].join();
    if (LAYERS.backdropKey === stamp) return;
    LAYERS.backdropKey = stamp;
    drawBackdrop(lay, key);
}

// The glow canvas cleared for this frame, drawn in the picture's CSS pixels.
function glowLayer(lay) {
    const cv = LAYERS.glow;
    for (const layer of [LAYERS.backdrop, cv]) {
        if (layer.style.height !== `${lay.h}px`) layer.style.height = `${lay.h}px`;
    }
    const w = Math.max(1, Math.ceil(lay.w * LIVE_GLOW_SCALE));
    const h = Math.max(1, Math.ceil(lay.h * LIVE_GLOW_SCALE));
    if (cv.width !== w) cv.width = w;
    if (cv.height !== h) cv.height = h;
    const ctx = cv.getContext('2d');
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, w, h);
    ctx.setTransform(LIVE_GLOW_SCALE, 0, 0, LIVE_GLOW_SCALE, 0, 0);
    return ctx;
}

// The two layers, to be placed under the picture's canvas.
function buildLiveLayers() {
    LAYERS.backdrop = el('canvas', { class: 'livelayer', 'aria-hidden': 'true' });
    LAYERS.glow = el('canvas', { class: 'livelayer glow', 'aria-hidden': 'true' });
    return [LAYERS.backdrop, LAYERS.glow];
}
