// What knobs and horizontal sliders share: their registry, default values, committing a value and
// resetting to the default, each framed the way the host expects.

const KN = dict();      // parameter id -> {min, max, int, log} of every id that has a knob

// The start value of a control, or undefined when it has none.
function defOf(id) {
    if (id === 'dryWet') return 100;
    if (id === 'inGain' || id === 'outGain') return 0;
    if (id in FXBASE) return FXBASE[id];
    if (id in BASE) return BASE[id];
    return undefined;
}

// A drawn control: {o: options with id, min, max, int; draw(v): redraws it}.
function commitControl(c, v) {
    const x = limitValue(c.o, v);
    c.draw(x);
    P[c.o.id] = x;
    send('set', { id: c.o.id, v: x });
    runBinders(c.o.id, x);
    if (!NOPRESET.has(c.o.id)) markDirty();
    scheduleRack();
    return x;
}

// A whole change of its own: one undo step, framed by a host gesture.
function commitFramed(c, v) {
    beforeChange(`${c.o.id}#`);
    send('gesture', { id: c.o.id, on: true });
    const x = commitControl(c, v);
    send('gesture', { id: c.o.id, on: false });
    return x;
}

function resetControl(c) {
    const d = defOf(c.o.id);
    if (d === undefined) return;
    const x = commitFramed(c, d);
    toast(`${c.o.l} back to ${valueText(c.o, x)}`);
}

// True while the value is far enough from the default to offer a reset.
function offersReset(o, v) {
    const d = defOf(o.id);
    if (d === undefined || !isNum(v)) return false;
    return Math.abs(v - d) > Math.max(0.000001, 0.002 * (o.max - o.min));
}
