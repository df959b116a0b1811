// Live data: the last "meters" payload, the loudness measurements the page asked the plug-in for,
// and the drawing loop (one frame per display refresh).

let M = {
    env: [], freq: [], cls: [1, 0, 0, 0], specIn: [], specOut: [], chord: '', keyRoot: 5, keyMinor: 1, keyConf: 0,
    sc: false, step: 0, inDb: -100, outDb: -100, pitch: 0, voicing: 0, midiNotes: 0, section: -1, songRec: false,
    songBars: 0, anState: 0, anProgress: 0,
};

const MEAS_READY_SEC = 1.5;
const MEAS = new Map();       // compare slot -> {db, sec} measured by the plug-in
let measAsked = -1;           // the slot the page asked to be measured, -1 none

// Asks the plug-in to measure a slot; sent only when the slot changes.
function askMeasure(slot) {
    if (slot === measAsked) return;
    measAsked = slot;
    send('measSlot', { slot });
}

function takeMeasurement(m) {
    if (!isNum(m.measSlot) || m.measSlot < 0 || m.measSlot !== measAsked) return;
    if (!isNum(m.measSec) || m.measSec <= 0 || !isNum(m.measDb)) return;
    const before = MEAS.get(m.measSlot);
    MEAS.set(m.measSlot, { db: m.measDb, sec: m.measSec });
    if ((!before || before.sec < MEAS_READY_SEC) && m.measSec >= MEAS_READY_SEC) runHooks('measured', m.measSlot);
}

function onMeters(m) {
    if (!isObj(m)) return;
    takeMeasurement(m);
    M = m;
    runHooks('meters', m);
}

function startDrawLoop() {
    const frame = () => {
        runHooks('frame');
        requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
}
