// Canvases drawn every display frame: sized to their shown width and the device pixel ratio, and
// the skin's colours read once per skin change rather than every frame.

const SKIN_COL = { fg: '#E7E7E5', dim: '#9FB0C4', line: '#22344F', a1: '#19CEF4', a2: '#C02FE0', a3: '#F8A153', glow: '#4FBFDE' };

function readSkinColours() {
    const css = getComputedStyle(document.body);
    for (const k of Object.keys(SKIN_COL)) {
        const v = css.getPropertyValue(`--${k}`).trim();
        if (v) SKIN_COL[k] = v;
    }
}

// A cleared 2D context in CSS pixels for a canvas of the given height, or null while it is hidden.
function canvasFrame(cv, height) {
    if (!cv || !fitCanvas(cv, height)) return null;
    const dpr = window.devicePixelRatio || 1;
    const ctx = cv.getContext('2d');
    ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
    ctx.clearRect(0, 0, cv.clientWidth, height);
    return { ctx, w: cv.clientWidth, h: height };
}

function initCanvasColours() {
    hook('skin', readSkinColours);
    readSkinColours();
}
