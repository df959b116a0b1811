// The Clean layout over the controls of the Classic one: nothing is rebuilt. Existing controls are
// moved, each leaving a marker at its place, and Classic puts them back in reverse order; added
// elements and classes are removed again. The pieces of other views are found by these selectors.

const CL_PARTS = Object.freeze({
    voices: '.rkcol[data-k="voices"]',
    vocoder: '.rkcol[data-k="vocoder"]',
    keyband: '[data-guide="keyband"]',
    live: '[data-clean="live"]',
    io: '[data-guide="io"]',
    quick: '[data-guide="quick"]',
    presets: '[data-guide="presets"]',
});
const CL_STATUS_MS = 400;
const CL_WIDE_PX = 1300;              // the header shows the tempo from this width
const CL_COMPACT = [1060, 700];       // below this width or height the layout compacts itself
const CL_SCALES = ['minor', 'major', 'dorian', 'pentatonic', 'harmonic minor', 'chromatic'];

// undo: what Classic does to take the layout back, run in reverse order.
const CL = { built: false, undo: [], view: 'ideas', statusTimer: 0 };

// Moves a node, leaving a marker where it was.
function clMove(node, parent, before = null) {
    if (!node || !parent || node === parent) return;
    const mark = document.createComment('clean');
    node.parentNode.insertBefore(mark, node);
    parent.insertBefore(node, before);
    CL.undo.push(() => {
        mark.parentNode.insertBefore(node, mark);
        mark.remove();
    });
}

function clAdd(node, parent, before = null) {
    parent.insertBefore(node, before);
    CL.undo.push(() => node.remove());
    return node;
}

function clClass(node, cls) {
    if (!node || node.classList.contains(cls)) return;
    node.classList.add(cls);
    CL.undo.push(() => node.classList.remove(cls));
}

function clAttr(node, name, value) {
    if (!node || node.hasAttribute(name)) return;
    node.setAttribute(name, value);
    CL.undo.push(() => node.removeAttribute(name));
}

const clFind = (part) => $(CL_PARTS[part]);

function keyText() {
    const auto = !isNum(P.keyAuto) || P.keyAuto > 0.5;
    if (!auto) {
        const root = NOTES[clamp(Math.round(P.root || 0), 0, 11)];
        return `${root} ${CL_SCALES[clamp(Math.round(P.scale || 0), 0, CL_SCALES.length - 1)]}`;
    }
    const known = (isNum(M.keyState) && M.keyState > 0) || (isNum(M.keyConf) && M.keyConf > 0);
    if (!known || !isNum(M.keyRoot)) return 'Key?';
    return `${NOTES[clamp(Math.round(M.keyRoot), 0, 11)]} ${M.keyMinor ? 'minor' : 'major'}`;
}

function drawCleanStatus() {
    const btn = $('#clStatus');
    if (!btn) return;
    const parts = [keyText()];
    if (isReal()) {
        const chords = isNum(P.hMode) && Math.round(P.hMode) === 1;
        parts.push(chords ? `Chords ${typeof M.chord === 'string' && M.chord ? M.chord : '—'}` : 'In key');
    }
    if (window.innerWidth >= CL_WIDE_PX && isNum(M.bpm) && M.bpm > 0) parts.push(`${Math.round(M.bpm)} BPM`);
    btn.textContent = parts.join(' · ');
}

// The display panel's views: Ideas and Voices (Real voices), Vocoder, Live.
function setCleanView(view) {
    CL.view = view;
    if (view === 'ideas' || view === 'voices') setVView(view);
    drawCleanView();
}

function drawCleanView() {
    const disp = $('#clDisplay');
    if (!disp) return;
    let view = CL.view;
    if (view !== 'live') view = isReal() ? vviewNow() : 'vocoder';
    disp.dataset.view = view;
    for (const b of $$('#clView [data-view]')) {
        b.classList.toggle('on', b.dataset.view === view);
        b.setAttribute('aria-pressed', String(b.dataset.view === view));
    }
    // The switch sits in the key band while Live shows, else in the top row of the column shown.
    const sw = $('#clView');
    const band = clFind('keyband');
    const col = clFind(isReal() ? 'voices' : 'vocoder');
    const home = view === 'live' ? band : col && $('.rk-top', col);
    if (home && sw.parentNode !== home) home.append(sw);
    else if (!home && sw.parentNode !== disp) disp.prepend(sw);
}

// The voices column as a display: the ideas or voice cards in a list that scrolls in its own
// panel, the sliders and knobs beside it, where they always show.
function buildVoicesDisplay() {
    const col = clFind('voices');
    const panel = col && $('#vpanel', col);
    if (!panel) return;
    const head = clAdd(el('div', { class: 'cl-vhead' }), col, $('.rk-style', col));
    clMove($('.rk-style', col), head);
    clMove($('.vp-head', panel), head);
    const list = clAdd(el('div', { class: 'cl-list' }), panel, panel.firstChild);
    const controls = clAdd(el('div', { class: 'cl-controls' }), panel, list.nextSibling);
    for (const part of ['#ideas', '.vp-cards', '.songparts']) clMove($(part, panel), list);
    for (const part of ['.vp-row', '.vp-sliders']) clMove($(part, panel), controls);
    const knobs = clAdd(el('div', { class: 'cl-knobs' }), controls);
    clMove($('.rk-main', panel), knobs);
    clMove($('.rk-adv', col), knobs);
    clMove($('.vp-try', panel), controls);
}

function buildDisplay() {
    const pane = tabPane('Rack');
    const sw = el('div', { id: 'clView', class: 'seg cl-view', role: 'group', 'aria-label': 'Display' },
        [['ideas', 'Ideas', 'realonly'], ['voices', 'Voices', 'realonly'], ['vocoder', 'Vocoder', 'voconly'], ['live', 'Live', '']]
            .map(([view, text, cls]) => {
                const b = el('button', { type: 'button', 'data-view': view, class: cls, 'aria-pressed': 'false', 'data-x': VIEW_HELP[view] }, text);
                b.addEventListener('click', () => setCleanView(view));
                return b;
            }));
    CL.undo.push(() => sw.remove());
    const main = el('div', { class: 'cl-main' });
    const disp = clAdd(el('div', { id: 'clDisplay', class: 'cl-display' }, sw, main), pane, pane.firstChild);
    for (const part of ['voices', 'vocoder', 'keyband', 'live']) clMove(clFind(part), main);
    const io = clFind('io');
    if (io) clMove(io, disp);
    buildVoicesDisplay();
}

function buildCleanHeader() {
    const hdr = $('#hdr');
    const status = el('button', { type: 'button', id: 'clStatus', class: 'cl-status', 'data-x': 'The key and chords Ostrel hears. Click for the live picture.' });
    status.addEventListener('click', () => setCleanView('live'));
    clAdd(status, hdr, $('.brand', hdr).nextSibling);
    clMove($('.sound-switch'), hdr, $('#presetNav'));
    const help = el('button', { type: 'button', id: 'clHelp', class: 'icon', 'aria-label': 'Guide', 'data-x': 'What Ostrel does and what every control is for.' }, '?');
    help.addEventListener('click', () => showTab('Guide'));
    clAdd(help, hdr, $('#setBtn').closest('.pop-wrap'));
    for (const id of ['#rndBtn', '#mutBtn']) clMove($(id), $('#rndRow'));
    drawCleanStatus();
    CL.statusTimer = setInterval(drawCleanStatus, CL_STATUS_MS);
}

function setCompact() {
    document.body.classList.toggle('compact', LAYOUT === 'clean' && (window.innerWidth < CL_COMPACT[0] || window.innerHeight < CL_COMPACT[1]));
}

function cleanBuild() {
    if (CL.built) return;
    CL.built = true;
    popClose();
    buildDisplay();
    buildCards();
    buildCleanHeader();
    runHooks('presetSide', false);
    setCompact();
    drawCleanView();
    drawCards();
    scheduleRack();
}

function clRestore() {
    if (!CL.built) return;
    popClose();
    CL.view = isReal() ? 'ideas' : 'vocoder';
    clearInterval(CL.statusTimer);
    for (const undo of CL.undo.reverse()) undo();
    CL.undo = [];
    CL.built = false;
    setCompact();
    scheduleRack();
}

// In this layout a press anywhere outside the preset side list closes it.
function onCleanPress(e) {
    if (!CL.built || !(e.target instanceof Element)) return;
    const side = clFind('presets');
    if (!side || side.hidden || side.contains(e.target) || e.target.closest('[data-opens-presets]')) return;
    runHooks('presetSide', false);
}

function initCleanLayout() {
    initPop();
    $('#editViewItem').addEventListener('click', () => {
        closePopups(null);
        $('#editBtn').click();
    });
    hook('layout', (l) => {
        if (l === 'clean') cleanBuild();
        else clRestore();
        fillHelp();
    });
    hook('rack', () => {
        if (!CL.built) return;
        drawCards();
        drawCleanView();
    });
    hook('mode', () => {
        if (CL.built) drawCleanView();
    });
    window.addEventListener('resize', setCompact);
    document.addEventListener('pointerdown', onCleanPress);
}
