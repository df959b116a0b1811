// Preset pictures: a small decorative picture per preset name and category, drawn from a random
// sequence seeded by the name, so a preset always shows the same picture. Cached as data URLs.

const PIC_W = 96;
const PIC_H = 64;
const PIC_SCALE = 3;
const PIC_EXTRA_DRAW = new Set(['Level', 'MIDI', 'Yours']);   // categories that draw one value first

// The colour ramp of the pictures and the live picture.
const DW_COL = [[25, 206, 244], [96, 92, 255], [192, 47, 224], [255, 72, 160], [248, 161, 83]];

function dwColour(t, alpha = 1) {
    const x = clamp(isNum(t) ? t : 0, 0, 1) * (DW_COL.length - 1);
    const i = Math.min(DW_COL.length - 2, Math.floor(x));
    const f = x - i;
    const [r, g, b] = DW_COL[i].map((c, k) => Math.round(c + (DW_COL[i + 1][k] - c) * f));
    return `rgba(${r}, ${g}, ${b}, ${alpha})`;
}

// 32-bit FNV-1a over the UTF-8 bytes of the text.
function fnv1a(text) {
    let h = 2166136261;
    for (const byte of new TextEncoder().encode(String(text))) {
        h ^= byte;
        h = Math.imul(h, 16777619) >>> 0;
    }
    return h >>> 0;
}

// The pictures' random sequence: values 0..1 from a 32-bit seed.
function picSequence(seed) {
    let s = seed >>> 0;
    return () => {
        s = Math.imul((s ^ (s >>> 15)) >>> 0, 2246822507) >>> 0;
        s = (s ^ (s >>> 13)) >>> 0;
        return s / 4294967296;
    };
}

function picGround(ctx, r, h0, h1) {
    const ground = ctx.createLinearGradient(0, 0, PIC_W, PIC_H);
    ground.addColorStop(0, '#070B1A');
    ground.addColorStop(1, '#0B0820');
    ctx.fillStyle = ground;
    ctx.fillRect(0, 0, PIC_W, PIC_H);
    const gx = PIC_W * (0.25 + 0.5 * r());
    const gy = PIC_H * (0.3 + 0.4 * r());
    const glow = ctx.createRadialGradient(gx, gy, 0, gx, gy, PIC_W * 0.6);
    glow.addColorStop(0, dwColour((h0 + h1) / 2, 0.32));
    glow.addColorStop(1, dwColour(h1, 0));
    ctx.fillStyle = glow;
    ctx.fillRect(0, 0, PIC_W, PIC_H);
}

// Seven dotted strands around a glowing centre line.
function picWave(ctx, r, h0, h1) {
    const freq = 1 + 2.5 * r();
    const phase = 2 * Math.PI * r();
    const amp = PIC_H * (0.2 + 0.22 * r());
    const mid = PIC_H / 2;
    const y = (x, k) => mid + amp * Math.sin(phase + (2 * Math.PI * freq * x) / PIC_W + k * 0.35) * (1 - Math.abs(k) * 0.09);
    for (let k = -3; k <= 3; k++) {
        ctx.fillStyle = dwColour(h0 + ((k + 3) / 6) * (h1 - h0), 0.75 - Math.abs(k) * 0.15);
        for (let x = 0; x <= PIC_W; x += 3) ctx.fillRect(x, y(x, k), 1.2, 1.2);
    }
    ctx.shadowColor = dwColour(h1, 0.9);
    ctx.shadowBlur = 6;
    ctx.strokeStyle = dwColour((h0 + h1) / 2, 1);
    ctx.lineWidth = 1.4;
    ctx.beginPath();
    for (let x = 0; x <= PIC_W; x += 2) ctx[x ? 'lineTo' : 'moveTo'](x, y(x, 0));
    ctx.stroke();
    ctx.shadowBlur = 0;
}

// A row of vertical bars.
function picBars(ctx, r, h0, h1) {
    const count = 12 + Math.floor(r() * 9);
    const freq = 0.5 + 2 * r();
    const phase = 2 * Math.PI * r();
    const amp = 0.2 + 0.22 * r();
    const w = PIC_W / count;
    for (let i = 0; i < count; i++) {
        const t = i / (count - 1);
        const hgt = PIC_H * (0.12 + amp * (1 + Math.sin(phase + 2 * Math.PI * freq * t)) + 0.1 * r());
        ctx.fillStyle = dwColour(h0 + t * (h1 - h0), 0.85);
        ctx.fillRect(i * w + w * 0.2, PIC_H - hgt - 4, w * 0.6, hgt);
    }
}

// Three colour clouds with 110 dots.
function picClouds(ctx, r, h0, h1) {
    for (let c = 0; c < 3; c++) {
        const x = PIC_W * r();
        const y = PIC_H * (0.2 + 0.6 * r());
        const rad = PIC_H * (0.2 + 0.22 * r()) * 1.6;
        const g = ctx.createRadialGradient(x, y, 0, x, y, rad);
        g.addColorStop(0, dwColour(h0 + (c / 2) * (h1 - h0), 0.55));
        g.addColorStop(1, dwColour(h1, 0));
        ctx.fillStyle = g;
        ctx.fillRect(0, 0, PIC_W, PIC_H);
    }
    for (let i = 0; i < 110; i++) {
        ctx.fillStyle = dwColour(h0 + r() * (h1 - h0), 0.4 + 0.6 * r());
        const s = 0.6 + 1.2 * r();
        ctx.fillRect(PIC_W * r(), PIC_H * r(), s, s);
    }
}

const PIC_KINDS = [picWave, picBars, picClouds];

function drawPresetPicture(ctx, name, category) {
    const r = picSequence(fnv1a(name));
    if (PIC_EXTRA_DRAW.has(category)) r();
    const h0 = r() * 0.82;
    const h1 = Math.min(1, h0 + 0.16 + r() * 0.24);
    picGround(ctx, r, h0, h1);
    PIC_KINDS[Math.min(2, Math.floor(r() * 3))](ctx, r, h0, h1);
}

const PIC_CACHE = new Map();

function presetPictureUrl(name, category) {
    const key = `${category}\u0000${name}`;
    if (!PIC_CACHE.has(key)) {
        const cv = document.createElement('canvas');
        cv.width = PIC_W * PIC_SCALE;
        cv.height = PIC_H * PIC_SCALE;
        const ctx = cv.getContext('2d');
        ctx.scale(PIC_SCALE, PIC_SCALE);
        drawPresetPicture(ctx, String(name), String(category));
        PIC_CACHE.set(key, cv.toDataURL('image/png'));
    }
    return PIC_CACHE.get(key);
}

// The picture as an image element (decorative).
function presetPicture(name, category) {
    return el('img', { class: 'ppic', src: presetPictureUrl(name, category), width: PIC_W, height: PIC_H, alt: '', 'aria-hidden': 'true' });
}
