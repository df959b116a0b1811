// Snapshots of the sound, the undo and redo stacks with their coalescing rule, and the hand-over
// of the history to the editor so it survives closing and reopening the window.

const UNDO_MAX = 60;          // steps kept in the page
const UNDO_KEEP = 20;         // steps each way handed to the editor
const UNDO_MERGE_MS = 700;    // changes of one key closer than this form one step
const UNDO_KEEP_MS = 400;     // quiet time before the history is handed over

// Laid under every applied snapshot, so sounds made before the Level stage keep it off.
const LVOFF = Object.freeze({ lvlOn: 0, lvlRide: 0, lvlComp: 0, lvlHarm: 0, lvlDess: 0, lvlSpace: 0 });
const MON = ['wetSolo', 'bypass'];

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

// Makes the page and the plug-in sound like s.
function applySnapshot(s) {
    runHooks('stopCompare');
    if (!isObj(s)) return;
    lastIdea = isNum(s.idea) ? s.idea : null;

    const values = dict(LVOFF);
    if (isObj(s.params)) for (const id of Object.keys(s.params)) values[id] = s.params[id];
    for (const id of Object.keys(values)) {
        const v = values[id];
        if (!NOPRESET.has(id) && id in P && isNum(v)) apply(id, v);
    }
    if (isObj(s.mon)) {
        for (const id of MON) if (isNum(s.mon[id]) && s.mon[id] !== P[id]) apply(id, s.mon[id]);
    }
    setOrder(validOrder(s.order) ? s.order : DEF_ORDER, false);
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

// Opens an undo step for a change that is about to happen.
function beforeChange(key, withMon) {
    const now = nowMs();
    if (withMon || key !== lastKey || now - lastT > UNDO_MERGE_MS) {
        undoStack.push(snapshot(withMon));
        if (undoStack.length > UNDO_MAX) undoStack.shift();
        redoStack = [];
        refreshUndo();
    }
    lastKey = key;
    lastT = now;
}

function undo() {
    if (!undoStack.length) return;
    const s = undoStack.pop();
    redoStack.push(snapshot(!!s.mon));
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
    if (!redoStack.length) return;
    const s = redoStack.pop();
    if (typeof s.regen === 'string' && GENSTART.has(s.regen)) {
        const rest = redoStack;
        GENSTART.get(s.regen)();
        redoStack = rest;
        refreshUndo();
        toast('Redone');
        return;
    }
    undoStack.push(snapshot(!!s.mon));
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

// Takes the stacks parked by the editor ("hello".undo), only into a page without history.
function restoreUndo(text) {
    if (undoStack.length || redoStack.length) return;
    const kept = parseJson(text);
    if (!isObj(kept)) return;
    const steps = (list) => (Array.isArray(list) ? list.filter(isObj).slice(-UNDO_MAX) : []);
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
