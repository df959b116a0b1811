// Window sizes: requests go to the editor one at a time ("resize"), the newest wanted size waits
// for the one in flight; the size grip, the S/M/L/XL buttons and the mark on the nearest one.

const SIZES = Object.freeze({ S: [900, 640], M: [1180, 800], L: [1440, 940], XL: [1800, 1150] });
const SIZE_W = [860, 2400];           // the editor's limits
const SIZE_H = [600, 1600];
const SIZE_WAIT_MS = 120;             // a request not answered by then is done anyway
const SIZE_MARK_PX = 40;              // a size button is lit while less than this many px from the window width
const GRIP_STEP = 20;
const GRIP_STEP_BIG = 60;

const sizeReq = { wanted: null, inFlight: null, timer: 0, framePending: false };

const windowSize = () => [window.innerWidth, window.innerHeight];
const sameSize = (a, b) => !!a && !!b && a[0] === b[0] && a[1] === b[1];

function requestSize(w, h) {
    if (!isNum(w) || !isNum(h)) return;
    sizeReq.wanted = [clamp(Math.round(w), SIZE_W[0], SIZE_W[1]), clamp(Math.round(h), SIZE_H[0], SIZE_H[1])];
    flushSize();
}

function flushSize() {
    if (sizeReq.inFlight || !sizeReq.wanted) return;
    const next = sizeReq.wanted;
    sizeReq.wanted = null;
    if (sameSize(next, windowSize())) return;
    sizeReq.inFlight = next;
    send('resize', { w: next[0], h: next[1] });
    clearTimeout(sizeReq.timer);
    sizeReq.timer = setTimeout(sizeDone, SIZE_WAIT_MS);
}

// The request in flight is over; the newest wanted size follows at the next display frame.
function sizeDone() {
    if (!sizeReq.inFlight) return;
    clearTimeout(sizeReq.timer);
    sizeReq.inFlight = null;
    if (!sizeReq.wanted || sizeReq.framePending) return;
    sizeReq.framePending = true;
    requestAnimationFrame(() => {
        sizeReq.framePending = false;
        flushSize();
    });
}

function onResized(p) {
    if (!isObj(p) || !sizeReq.inFlight) return;
    const reported = [Math.round(Number(p.w)), Math.round(Number(p.h))];
    if (sameSize(reported, sizeReq.inFlight) && sameSize(reported, windowSize())) sizeDone();
}

function onWindowResize() {
    if (sizeReq.inFlight && sameSize(windowSize(), sizeReq.inFlight)) sizeDone();
    markSizeButton();
}

// Lights the button whose width is nearest to the window's, when it is within 40 px.
function markSizeButton() {
    const w = window.innerWidth;
    let best = null;
    for (const [name, [sw]] of Object.entries(SIZES)) {
        if (!best || Math.abs(sw - w) < Math.abs(SIZES[best][0] - w)) best = name;
    }
    const lit = best && Math.abs(SIZES[best][0] - w) < SIZE_MARK_PX ? best : '';
    for (const b of $$('[data-size]')) {
        b.classList.toggle('on', b.dataset.size === lit);
        b.setAttribute('aria-pressed', String(b.dataset.size === lit));
    }
}

function requestNamedSize(name) {
    if (Object.hasOwn(SIZES, name)) requestSize(...SIZES[name]);
}

// The grip: the pointer's offset from the window's bottom-right corner is kept while dragging.
function initGrip() {
    const grip = $('#grip');
    let offset = null;
    const follow = (e) => requestSize(e.clientX + offset[0], e.clientY + offset[1]);
    grip.addEventListener('pointerdown', (e) => {
        if (e.button !== 0) return;
        e.preventDefault();
        offset = [window.innerWidth - e.clientX, window.innerHeight - e.clientY];
        grip.setPointerCapture(e.pointerId);
    });
    grip.addEventListener('pointermove', (e) => {
        if (offset) follow(e);
    });
    const end = (e) => {
        if (!offset) return;
        if (e.type === 'pointerup') follow(e);
        offset = null;
    };
    grip.addEventListener('pointerup', end);
    grip.addEventListener('pointercancel', end);
    grip.addEventListener('dblclick', () => requestNamedSize('M'));
    grip.addEventListener('keydown', (e) => {
        const step = e.shiftKey ? GRIP_STEP_BIG : GRIP_STEP;
        const d = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] }[e.key];
        if (!d) return;
        e.preventDefault();
        const [w, h] = sizeReq.wanted || sizeReq.inFlight || windowSize();
        requestSize(w + d[0], h + d[1]);
    });
}

function initSizes() {
    for (const b of $$('[data-size]')) b.addEventListener('click', () => requestNamedSize(b.dataset.size));
    initGrip();
    window.addEventListener('resize', onWindowResize);
    hook('resized', onResized);
    hook('sized', markSizeButton);
    markSizeButton();
}
