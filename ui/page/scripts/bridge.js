// The bridge to the editor: the page's copy of every parameter, the binders that redraw controls,
// and the only ways a value leaves the page ("set") or an event is listened to.

const B = (() => {
    const juce = window.__JUCE__;
    const backend = juce && juce.backend;
    const usable = backend && typeof backend.emitEvent === 'function'
        && typeof backend.addEventListener === 'function';
    return usable ? backend : null;
})();

let PREVIEW = false;
let MIDI = false;

const P = dict();                  // parameter id -> plain value
const binders = new Map();         // parameter id -> redraw functions
const drawn = new Map();           // parameter id -> the value its binders last drew
const dragging = new Set();        // ids whose control is under the pointer

// Monitor and host-side settings: never in snapshots or presets, never mark the sound edited.
const NOPRESET = new Set(['inGain', 'outGain', 'dryWet', 'bypass', 'wetSolo', 'sectionsOn', 'fixedLat', 'part']);

function send(id, payload) {
    if (!B) return;
    B.emitEvent(id, payload === undefined ? {} : payload);
}

function on(id, fn) {
    if (!B) return;
    B.addEventListener(id, (payload) => {
        try {
            fn(payload);
        } catch (err) {
            console.error(`event ${id}:`, err);
        }
    });
}

// A new binder has drawn nothing yet, so the id's next value is drawn even when it is the same.
function bind(id, fn) {
    if (!binders.has(id)) binders.set(id, []);
    binders.get(id).push(fn);
    drawn.delete(id);
}

function runBinders(id, v) {
    drawn.set(id, v);
    for (const fn of binders.get(id) || []) fn(v);
}

// Runs the binders of id only when v differs from what they last drew; says whether they ran.
function runChangedBinders(id, v) {
    if (drawn.has(id) && Object.is(drawn.get(id), v)) return false;
    runBinders(id, v);
    return true;
}

function dropBinders(ids) {
    for (const id of ids) {
        binders.delete(id);
        drawn.delete(id);
    }
}

// The one way a parameter value leaves the page.
function apply(id, v) {
    P[id] = v;
    send('set', { id, v });
    if (PREVIEW) runHooks('previewEdit', id, v);
    runBinders(id, v);
    scheduleRack();
}

// A user edit: its own undo step unless quiet (composite actions open one step themselves).
function setP(id, v, quiet) {
    if (!quiet) beforeChange(id);
    apply(id, v);
    if (!NOPRESET.has(id)) markDirty();
}

// At most one rack redraw per display frame.
let rackPending = false;
function scheduleRack() {
    if (rackPending) return;
    rackPending = true;
    requestAnimationFrame(() => {
        rackPending = false;
        runHooks('rack');
    });
}
