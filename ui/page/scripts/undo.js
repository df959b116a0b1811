// Snapshots of the sound, the undo and redo stacks with their coalescing rule, the two A/B slots
// the steps belong to, and the hand-over of the history to the editor so it survives closing and
// reopening the window.

const UNDO_MAX = 60;          // steps kept in the page
const UNDO_KEEP = 20;         // steps each way handed to the editor
const UNDO_MERGE_MS = 700;    // changes of one key closer than this form one step
const UNDO_KEEP_MS = 400;     // quiet time before the history is handed over

// Laid under every applied snapshot, so sounds made before the Level stage keep it off.
const LVOFF = Object.freeze({ lvlOn: 0, lvlRide: 0, lvlComp: 0, lvlHarm: 0, lvlDess: 0, lvlSpace: 0 });
const MON = ['wetSolo', 'bypass'];

// A/B compare: two snapshot slots that live only in this page, and the one the user is on. Every
// undo and redo step remembers the slot it was taken on, and stepping goes back to that slot, so
// undo and redo never write into the slot the user is not on.
const AB = { A: null, B: null, cur: 'A' };
const otherSlot = (t) => (t === 'A' ? 'B' : 'A');

let undoStack = [];
let redoStack = [];
let lastKey = '';
let lastT = 0;
let keepTimer = 0;

// Starters that can be run again by redo, keyed by name (filled by the song-parts view).
const GENSTART = new Map();

function snapshot(withMon) {
    const params = dict();
    for (const id of Object.keys(P)) if (!NOPRESET.has(id)) params[id] = P[id];
    const s = {
        params,
        grid: { seq: G.seq.slice(), map: G.map.slice(), smear: G.smear.slice() },
        order: FXO.slice(),
        idea: lastIdea,
        pre: curPreset,
        dirty,
    };
    if (withMon) s.mon = { wetSolo: isNum(P.wetSolo) ? P.wetSolo : 0, bypass: isNum(P.bypass) ? P.bypass : 0 };
    return s;
}

// The parameter values applying s sets, each limited as the plug-in limits it: the Level values
// under s.params; monitor settings and ids the page does not know left out.
function snapshotValues(s) {
    const values = dict(LVOFF);
    if (isObj(s.params)) for (const id of Object.keys(s.params)) values[id] = s.params[id];
    const out = [];
    for (const id of Object.keys(values)) {
        const v = values[id];
        if (!NOPRESET.has(id) && id in P && isNum(v)) out.push([id, limitParam(id, v)]);
    }
    return out;
}

const monitorValues = (s) => (isObj(s.mon)
    ? MON.filter((id) => isNum(s.mon[id])).map((id) => [id, limitParam(id, s.mon[id])]) : []);
const snapshotOrder = (s) => (validOrder(s.order) ? s.order.map(Number) : DEF_ORDER);

// Makes the page and the plug-in sound like s.
function applySnapshot(s) {
    runHooks('stopCompare');
    if (!isObj(s)) return;
    lastIdea = isNum(s.idea) ? s.idea : null;

    for (const [id, v] of snapshotValues(s)) apply(id, v);
    for (const [id, v] of monitorValues(s)) if (v !== P[id]) apply(id, v);
    setOrder(snapshotOrder(s), false);
    if (isObj(s.grid)) {
        takeGrid(s.grid);
        sendGrid();
        runHooks('gridDraw');
    }
    if (typeof s.pre === 'string') {
        curPreset = s.pre;
        setDirty(!!s.dirty);
        drawPresetMenu();
    }
}

// True when applying s would leave the page and the plug-in as they are.
function matchesNow(s) {
    if (snapshotValues(s).some(([id, v]) => P[id] !== v)) return false;
    if (monitorValues(s).some(([id, v]) => P[id] !== v)) return false;
    if (!sameOrder(snapshotOrder(s), FXO)) return false;
    if (isObj(s.grid)) {
        const after = { seq: G.seq.slice(), map: G.map.slice(), smear: G.smear.slice() };
        takeGrid(s.grid, after);
        if (!['seq', 'map', 'smear'].every((k) => sameOrder(after[k], G[k]))) return false;
    }
    if (typeof s.pre === 'string' && (s.pre !== curPreset || !!s.dirty !== dirty)) return false;
    return (isNum(s.idea) ? s.idea : null) === lastIdea;
}

// An undo or redo step: the sound now, on the slot it belongs to.
function historyEntry(withMon) {
    const s = snapshot(withMon);
    s.slot = AB.cur;
    return s;
}

const slotOf = (s) => (s.slot === 'A' || s.slot === 'B' ? s.slot : AB.cur);

// Moves to slot t, keeping what the slot being left holds.
function enterSlot(t) {
    if (t === AB.cur) return;
    AB[AB.cur] = snapshot();
    AB.cur = t;
    drawAB();
}

// Pops the newest step that changes something; steps that would change nothing are dropped, so
// undo and redo never send anything or say so for them.
function takeStep(stack) {
    while (stack.length) {
        const s = stack.pop();
        if (!isObj(s)) continue;
        const special = typeof s.genClear === 'string' || typeof s.regen === 'string';
        if (slotOf(s) !== AB.cur || special || !matchesNow(s)) return s;
    }
    return null;
}

// The edits of a parameter that snapshots leave out (its id, or the id and "#" for a reset or a
// typed value) are not undo steps: undo could not bring them back.
const leftOutOfUndo = (key) => NOPRESET.has(key.endsWith('#') ? key.slice(0, -1) : key);

// Opens an undo step for a change that is about to happen.
function beforeChange(key, withMon) {
    if (!withMon && leftOutOfUndo(key)) return;
    const now = nowMs();
    if (withMon || key !== lastKey || now - lastT > UNDO_MERGE_MS) {
        undoStack.push(historyEntry(withMon));
        if (undoStack.length > UNDO_MAX) undoStack.shift();
        redoStack = [];
        refreshUndo();
    }
    lastKey = key;
    lastT = now;
}

function undo() {
    const had = undoStack.length;
    const s = takeStep(undoStack);
    if (!s) {
        if (had) refreshUndo();
        return;
    }
    redoStack.push(historyEntry(!!s.mon));
    enterSlot(slotOf(s));
    applySnapshot(s);
    if (typeof s.genClear === 'string') {
        runHooks('genClear', s.genClear);
        redoStack[redoStack.length - 1].regen = s.genClear;
    }
    lastKey = '';
    refreshUndo();
    toast('Undone');
}

function redo() {
    const had = redoStack.length;
    const s = takeStep(redoStack);
    if (!s) {
        if (had) refreshUndo();
        return;
    }
    if (typeof s.regen === 'string' && GENSTART.has(s.regen)) {
        const rest = redoStack;
        enterSlot(slotOf(s));
        GENSTART.get(s.regen)();
        redoStack = rest;
        refreshUndo();
        toast('Redone');
        return;
    }
    undoStack.push(historyEntry(!!s.mon));
    enterSlot(slotOf(s));
    applySnapshot(s);
    lastKey = '';
    refreshUndo();
    toast('Redone');
}

function drawUndoButtons() {
    const u = $('#undoBtn');
    const r = $('#redoBtn');
    if (u) u.disabled = !undoStack.length;
    if (r) r.disabled = !redoStack.length;
}

// Every change of the stacks: redraw, and hand the history over after a quiet moment.
function refreshUndo() {
    drawUndoButtons();
    if (!B) return;
    clearTimeout(keepTimer);
    keepTimer = setTimeout(keepHistory, UNDO_KEEP_MS);
}

function keepHistory() {
    let text;
    try {
        text = JSON.stringify({ u: undoStack.slice(-UNDO_KEEP), r: redoStack.slice(-UNDO_KEEP) });
    } catch {
        return;
    }
    send('undoKeep', { s: text });
}

// Takes the stacks parked by the editor ("hello".undo), only into a page without history. The A/B
// slots did not outlive the page that took the steps, so they belong to the slot the page is on.
function restoreUndo(text) {
    if (undoStack.length || redoStack.length) return;
    const kept = parseJson(text);
    if (!isObj(kept)) return;
    const unslotted = (s) => {
        delete s.slot;
        return s;
    };
    const steps = (list) => (Array.isArray(list) ? list.filter(isObj).slice(-UNDO_MAX).map(unslotted) : []);
    undoStack = steps(kept.u);
    redoStack = steps(kept.r);
    refreshUndo();
}

function onUndoKey(e) {
    if (!(e.metaKey || e.ctrlKey) || e.altKey || e.key.toLowerCase() !== 'z') return;
    if (isTextField(e.target)) return;
    e.preventDefault();
    if (e.shiftKey) redo();
    else undo();
}

function initUndo() {
    $('#undoBtn').addEventListener('click', undo);
    $('#redoBtn').addEventListener('click', redo);
    document.addEventListener('keydown', onUndoKey);
    drawUndoButtons();
}
