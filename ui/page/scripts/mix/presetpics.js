// The decorative preset pictures: one per name and category, drawn once from a random sequence
// seeded with the name's hash and kept as a data: URI.

const PP_W = 96;
const PP_H = 64;
const PP_SCALE = 3;
const PP_EXTRA_DRAW = new Set(['Level', 'MIDI', 'Yours']);

const PP_CACHE = new Map();
const ppKey = (name, category) => `${category}\u0000${name}`;

// 32-bit FNV-1a over the name's UTF-16 code units.
function fnv1a(text) {
    let h = 2166136261;
    for (let i = 0; i < text.length; i++) {
        h ^= text.charCodeAt(i);
        h = Math.imul(h, 16777619) >>> 0;
    }
    return h >>> 0;
}

function seededRandom(seed) {
    let s = seed >>> 0;
    return () => {
        s = Math.imul(s ^ (s >>> 15), 2246822507) >>> 0;
        s = (s ^ (s >>> 13)) >>> 0;
        return s / 4294967296;
    };
}

function ppGround(ctx, r, h0, h1) {
    const g = ctx.createLinearGradient(0, 0, PP_W, PP_H);
    g.addColorStop(0, '#070B1A');
    g.addColorStop(1, '#0B0820');
    ctx.fillStyle = g;
    ctx.fillRect(0, 0, PP_W, PP_H);
    const glow = ctx.createRadialGradient(PP_W * (0.3 + 0.4 * r()), PP_H * 0.5, 2, PP_W * 0.5, PP_H * 0.5, PP_W * 0.7);
    glow.addColorStop(0, rampColour((h0 + h1) / 2, 0.28));
    glow.addColorStop(1, rampColour(h1, 0));
    ctx.fillStyle = glow;
    ctx.fillRect(0, 0, PP_W, PP_H);
}

function ppWave(ctx, r, h0, h1, amp) {
    const f = 1 + 3 * r();
    const ph = 2 * Math.PI * r();
    const wave = (x, k) => PP_H / 2 + amp * Math.sin((x / PP_W) * 2 * Math.PI * f + ph + k * 0.35) * (1 - Math.abs(k) * 0.09);
    for (let k = -3; k <= 3; k++) {
        ctx.fillStyle = rampColour(h0 + ((k + 3) / 6) * (h1 - h0), 0.7);
        for (let x = 0; x < PP_W; x += 2.5) ctx.fillRect(x, wave(x, k) + k * 2.2, 1, 1);
    }
    ctx.beginPath();
    for (let x = 0; x <= PP_W; x += 1) ctx.lineTo(x, wave(x, 0));
    ctx.strokeStyle = rampColour((h0 + h1) / 2, 1);
    ctx.shadowColor = rampColour((h0 + h1) / 2, 0.9);
    ctx.shadowBlur = 6;
    ctx.lineWidth = 1.2;
    ctx.stroke();
    ctx.shadowBlur = 0;
}

function ppBars(ctx, r, h0, h1, amp) {
    const n = 10 + Math.floor(10 * r());
    const f = 0.5 + 2 * r();
    const ph = 2 * Math.PI * r();
    const w = PP_W / n;
    for (let i = 0; i < n; i++) {
        const hgt = amp * (0.6 + 0.4 * Math.sin(i * f + ph)) * 2;
        ctx.fillStyle = rampColour(h0 + (i / (n - 1)) * (h1 - h0), 0.85);
        ctx.fillRect(i * w + w * 0.2, PP_H / 2 - hgt / 2, w * 0.6, hgt);
    }
}

function ppClouds(ctx, r, h0, h1, amp) {
    for (let c = 0; c < 3; c++) {
        const cx = PP_W * (0.2 + 0.6 * r());
        const cy = PP_H / 2 + (r() - 0.5) * amp;
        const g = ctx.createRadialGradient(cx, cy, 1, cx, cy, PP_W * 0.35);
        g.addColorStop(0, rampColour(h0 + (c / 2) * (h1 - h0), 0.55));
        g.addColorStop(1, rampColour(h1, 0));
        ctx.fillStyle = g;
        ctx.fillRect(0, 0, PP_W, PP_H);
    }
    for (let i = 0; i < 110; i++) {
        ctx.fillStyle = rampColour(h0 + r() * (h1 - h0), 0.5 + 0.5 * r());
        ctx.fillRect(r() * PP_W, PP_H / 2 + (r() - 0.5) * 2 * amp, 1, 1);
    }
}

function drawPresetPicture(ctx, name, category) {
    const r = seededRandom(fnv1a(name));
    if (PP_EXTRA_DRAW.has(category)) r();
    const h0 = r() * 0.82;
    const h1 = Math.min(1, h0 + 0.16 + r() * 0.24);
    ppGround(ctx, r, h0, h1);
    const kind = Math.floor(r() * 3);
    const amp = PP_H * (0.2 + 0.22 * r());
    [ppWave, ppBars, ppClouds][kind](ctx, r, h0, h1, amp);
}

// The picture of a preset as a data: URI.
function presetPicture(name, category) {
    const key = ppKey(name, category);
    if (PP_CACHE.has(key)) return PP_CACHE.get(key);
    const cv = document.createElement('canvas');
    cv.width = PP_W * PP_SCALE;
    cv.height = PP_H * PP_SCALE;
    const ctx = cv.getContext('2d');
    ctx.scale(PP_SCALE, PP_SCALE);
    drawPresetPicture(ctx, name, category);
    const uri = cv.toDataURL('image/png');
    PP_CACHE.set(key, uri);
    return uri;
}

// Pictures are drawn when they scroll into view: a long list would otherwise draw hundreds at once.
const PP_WANTED = new WeakMap();     // img -> [name, category] until it is drawn
let ppObserver = null;

function drawWantedPictures(entries) {
    for (const e of entries) {
        if (!e.isIntersecting) continue;
        const [name, category] = PP_WANTED.get(e.target);
        e.target.src = presetPicture(name, category);
        PP_WANTED.delete(e.target);
        ppObserver.unobserve(e.target);
    }
}

function presetImg(name, category) {
    const img = el('img', { class: 'ppic', alt: '', width: PP_W, height: PP_H, draggable: 'false' });
    const cached = PP_CACHE.get(ppKey(name, category));
    if (cached || typeof IntersectionObserver !== 'function') {
        img.src = cached || presetPicture(name, category);
        return img;
    }
    if (!ppObserver) ppObserver = new IntersectionObserver(drawWantedPictures, { rootMargin: '120px' });
    PP_WANTED.set(img, [name, category]);
    ppObserver.observe(img);
    return img;
}
