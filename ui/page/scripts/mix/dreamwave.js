// The decorative background of the live pitch picture: glowing ribbons and strands of dots in the
// colour ramp whose swell follows how loud the voice has been.

const DW = { swell: [] };
const DW_AVG = 9;           // frames averaged per column
const DW_FADE = 0.92;       // per frame beyond the now line
const DW_SMOOTH = 0.22;
const DW_STRANDS = 13;
const DW_RIBBONS = 3;
const DW_DOT = 1.4;           // px

// The loudness of each column, from the frames around it; columns after the now line fade out.
function dreamTargets(cols, lay) {
    const n = PITCH_HIST.length;
    const colW = lay.w / cols;
    return Array.from({ length: cols }, (_, c) => {
        const x = (c + 0.5) * colW;
        if (x > lay.nowX) {
            const last = n ? PITCH_HIST[n - 1].a : 0;
            return last * Math.pow(DW_FADE, (x - lay.nowX) / lay.dx);
        }
        const k = Math.round(n - 1 - (lay.nowX - x) / lay.dx);
        let sum = 0;
        let cnt = 0;
        for (let j = k - (DW_AVG >> 1); j <= k + (DW_AVG >> 1); j++) {
            if (j < 0 || j >= n) continue;
            sum += PITCH_HIST[j].a;
            cnt++;
        }
        return cnt ? sum / cnt : 0;
    });
}

// The ribbons go into the glow layer (glow), which softens them; the dots into the picture (ctx).
function drawDreamWave(ctx, glow, lay) {
    const cols = Math.round(Math.max(80, lay.w / 4.5));
    const target = dreamTargets(cols, lay);
    if (DW.swell.length !== cols) DW.swell = target.slice();
    DW.swell = DW.swell.map((s, c) => s + (target[c] - s) * DW_SMOOTH);
    const t = nowMs() / 1000;
    const mid = lay.h * 0.55;
    const colW = lay.w / cols;

    ctx.save();
    ctx.globalCompositeOperation = 'lighter';
    glow.lineJoin = 'round';
    for (let r = 0; r < DW_RIBBONS; r++) {
        const ribbon = new Path2D();
        for (let c = 0; c < cols; c++) {
            const x = c * colW;
            const amp = 8 + 46 * DW.swell[c];
            const y = mid + amp * Math.sin(x / (70 + 25 * r) + t * (0.6 + 0.25 * r) + r * 2.1);
            if (c) ribbon.lineTo(x, y);
            else ribbon.moveTo(x, y);
        }
        const tone = r / (DW_RIBBONS - 1);
        glow.strokeStyle = dwColour(tone, 0.1);
        glow.lineWidth = 12;
        glow.stroke(ribbon);
        glow.strokeStyle = dwColour(tone, 0.28);
        glow.lineWidth = 4;
        glow.stroke(ribbon);
    }
    // Dots on whole device pixels: a rectangle that needs no edge smoothing costs half as much.
    const dpr = window.devicePixelRatio || 1;
    const dot = Math.max(1, Math.round(DW_DOT * dpr)) / dpr;
    const snap = (v) => Math.round(v * dpr) / dpr;
    for (let s = 0; s < DW_STRANDS; s++) {
        const phase = s * 0.48;
        const dots = new Path2D();
        for (let c = 0; c < cols; c += 2) {
            const x = c * colW;
            const spread = (s - (DW_STRANDS - 1) / 2) * (2 + 5 * DW.swell[c]);
            const y = mid + spread + (10 + 34 * DW.swell[c]) * Math.sin(x / 90 + t * 0.8 + phase);
            dots.rect(snap(x), snap(y), dot, dot);
        }
        ctx.fillStyle = dwColour(s / (DW_STRANDS - 1), 0.22 * Math.min(2, (DW_DOT / dot) ** 2));
        ctx.fill(dots);
    }
    for (let b = 1; b <= 6; b++) {
        const x = lay.nowX - b * 7;
        const c = clamp(Math.floor(x / colW), 0, cols - 1);
        const hgt = 6 + 40 * DW.swell[c];
        ctx.fillStyle = dwColour(0.2 + b * 0.1, 0.07);
        ctx.fillRect(x, mid - hgt / 2, 3, hgt);
    }
    ctx.restore();
}
