// The Smear page (Vocoder): freezing, and the echo time of each of the 24 bands drawn on a canvas
// by pressing and dragging. The release sends the curve.

const SMEAR_CV_H = 140;
const SMEAR_GAP = 2;

const SMR = { cv: null, drawing: false };

function drawSmear() {
    const cv = SMR.cv;
    if (!cv || !fitCanvas(cv, SMEAR_CV_H)) return;
    const g = cv.getContext('2d');
    if (!g) return;
    const lit = isNum(P.smear) && P.smear > 0;
    const bw = cv.width / SMEAR_BANDS;
    g.clearRect(0, 0, cv.width, cv.height);
    g.fillStyle = cssVar(lit ? '--a1' : '--dim') || '#19CEF4';
    g.globalAlpha = lit ? 0.9 : 0.35;
    G.smear.forEach((v, i) => {
        const h = v * cv.height;
        g.fillRect(i * bw + SMEAR_GAP, cv.height - h, Math.max(1, bw - 2 * SMEAR_GAP), h);
    });
    g.globalAlpha = 1;
}

// The band under the pointer takes the height the pointer stands at.
function smearAt(e) {
    const r = SMR.cv.getBoundingClientRect();
    if (!r.width || !r.height) return;
    const band = Math.floor((SMEAR_BANDS * (e.clientX - r.left)) / r.width);
    if (band < 0 || band >= SMEAR_BANDS) return;
    G.smear[band] = clamp(1 - (e.clientY - r.top) / r.height, 0, 1);
    drawSmear();
}

function wireSmearCanvas(cv) {
    cv.addEventListener('pointerdown', (e) => {
        if (e.button !== 0) return;
        beforeChange('smear');
        cv.setPointerCapture(e.pointerId);
        SMR.drawing = true;
        smearAt(e);
    });
    cv.addEventListener('pointermove', (e) => {
        if (SMR.drawing) smearAt(e);
    });
    const release = () => {
        if (!SMR.drawing) return;
        SMR.drawing = false;
        sendGrid();
        markDirty();
    };
    cv.addEventListener('pointerup', release);
    cv.addEventListener('pointercancel', release);
}

function buildSmearPage() {
    const pane = tabPane('Smear');
    const top = editBlock(pane, 'Smear', 'smearblk');
    const frz = el('div', { class: 'erow' });
    toggleButton(frz, 'padMode', 'Play frozen from MIDI', 'Play frozen from MIDI', 'Held MIDI keys play the frozen sound.')
        .classList.add('midionly');
    toggleButton(frz, 'freeze', 'Frozen', 'Freeze', 'Holds the sound that is playing now.');
    top.body.append(frz);
    SMR.cv = el('canvas', { id: 'smearCv', class: 'cv', height: SMEAR_CV_H, 'aria-label': 'Echo time of each band: press and drag' });
    wireSmearCanvas(SMR.cv);
    top.body.append(SMR.cv);
    labelledRow(top.body, 'Echo time', chips(null, 'echoTime', ['1/32', '1/16', '1/8', '1/4', '1/2', '1 bar', '2 bars']));
    knobRow(top.body, [kn('smear', 'Smear'), kn('consEcho', 'Consonant echo'), kn('hold', 'Vowel hold'), kn('feedback', 'Feedback')]);
    bind('smear', drawSmear);
    hook('gridDraw', drawSmear);
    hook('tab', (t) => {
        if (t === 'Smear') drawSmear();
    });
    window.addEventListener('resize', drawSmear);
}
