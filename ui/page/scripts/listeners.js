// What the page does with every event the editor sends.

const LANE_IDS = [0, 1, 2, 3].flatMap((c) => [`car${c}`, `lvl${c}`, `sens${c}`]);

function onHello(h) {
    if (!isObj(h)) return;
    restoreUndo(h.undo);
    takeHost(h);
    startUpdateModule(h.version === undefined || h.version === null ? '' : String(h.version));
    if (isObj(h.parts) && Array.isArray(h.parts.names)) takeParts(h.parts);
    setVersionLine(`v${h.version ?? ''}`, `build ${h.build ?? ''}`);
    setSkin(typeof h.skin === 'string' ? h.skin : 'dark', false);
    if (LAYOUTS.includes(h.layout)) setLayout(h.layout, false);
    dropBinders(LANE_IDS);
    setMidi(h.midi === true);
    if (isObj(h.grid)) takeGrid(h.grid);
    if (validOrder(h.fxOrder)) FXO = h.fxOrder.map(Number);
    runHooks('samples', { names: h.samples, missing: h.samplesMissing });
    runHooks('sections', h.sections);
    runHooks('uiMeta', h.uiMeta);
    lookaheadMs = isNum(h.lookaheadMs) ? h.lookaheadMs : 5;
    runHooks('gridDraw');
    runHooks('sized');
    scheduleRack();
}

// The editor's echo of every parameter: applied without sending anything back. It comes every tick
// while anything moves, so only the controls whose value changed are redrawn.
function onParams(p) {
    if (!isObj(p)) return;
    let changed = false;
    for (const id of Object.keys(p)) {
        const v = p[id];
        if (!isNum(v)) continue;
        P[id] = v;
        if (runChangedBinders(id, v)) changed = true;
    }
    if (!changed) return;
    runHooks('gridDraw');
    scheduleRack();
}

// The controls show once the first "hello" and "params" have been applied (or failed to apply).
const startAwaiting = new Set(['hello', 'params']);
function startApplied(id) {
    startAwaiting.delete(id);
    if (startAwaiting.size === 0) document.body.classList.remove('starting');
}

function registerListeners() {
    for (const [id, fn] of [['hello', onHello], ['params', onParams]]) {
        on(id, (payload) => {
            try {
                fn(payload);
            } finally {
                startApplied(id);
            }
        });
    }
    on('meters', onMeters);
    on('presetList', onPresetList);
    on('presetData', onPresetData);
    on('presetSaved', onPresetSaved);
    on('parts', takeParts);
    on('toast', (text) => toast(String(text)));
    for (const id of ['analysis', 'samples', 'songStats', 'resized']) on(id, (p) => runHooks(id, p));
}
