// Comparing the saved song parts on each pass of the host's cycle, evened out in loudness by an
// estimate from the voices until the plug-in has measured every part.

const PART_MATCH_KEY = 'ostrel.secmatch';

const partMatchOn = () => store.get(PART_MATCH_KEY) === '1';      // off until the user turns it on
const partsMeasured = (list) => list.every((i) => {
    const m = MEAS.get(i);
    return !!m && m.sec >= MEAS_READY_SEC;
});

// The estimated loudness of a part: voices on one interval add up as one louder voice.
function secPow(vals) {
    const groups = new Map();
    for (let v = 0; v < 8; v++) {
        if (!(vals[7 * v] > 0.5)) continue;
        const iv = Math.round(vals[7 * v + 1]);
        const lvl = (isNum(vals[7 * v + 2]) ? vals[7 * v + 2] : 0) / 100;
        if (!groups.has(iv)) groups.set(iv, []);
        groups.get(iv).push(lvl);
    }
    let p = 0;
    for (const lv of groups.values()) {
        const sum = lv.reduce((a, b) => a + b, 0);
        p += 0.75 * sum * sum + 0.25 * lv.reduce((a, b) => a + b * b, 0);
    }
    return p;
}

function estGain(i, list) {
    const pow = secPow(PARTS.vals[i]);
    if (pow <= 0) return 1;
    const lowest = Math.min(...list.map((j) => secPow(PARTS.vals[j])).filter((x) => x > 0));
    return Math.sqrt(lowest / pow);
}

function measGain(i, list) {
    const lowest = Math.min(...list.map((j) => MEAS.get(j).db));
    return Math.pow(10, (lowest - MEAS.get(i).db) / 20);
}

function partMix(i) {
    if (!partMatchOn()) return CMP.mix0;
    const g = partsMeasured(CMP.list) ? measGain(i, CMP.list) : estGain(i, CMP.list);
    return Math.round(Math.min(100, CMP.mix0 * g) * 10) / 10;
}

function playPart(i) {
    partSelect(i, true);
    askMeasure(i);
    const v = partMix(i);
    if (P.mix !== v) setP('mix', v, true);
}

function comparePartsClicked() {
    const list = savedParts();
    if (list.length < 2) {
        toast('Save at least two parts to compare them');
        return;
    }
    runHooks('stopCompare');
    beforeChange('cmpparts');
    for (const i of list) MEAS.delete(i);
    const at = list.indexOf(playingPart());
    cmpStart({ kind: 'part', list, index: at >= 0 ? at : 0, play: playPart });
}

function drawPartMatch() {
    const on = partMatchOn();
    const how = !on ? '' : comparingParts() && partsMeasured(CMP.list) ? ' (measured)' : ' (measuring)';
    SPR.match.textContent = `Level match: ${on ? 'On' : 'Off'}${how}`;
    SPR.match.classList.toggle('on', on);
    SPR.match.hidden = !comparingParts();
}

function togglePartMatch() {
    store.set(PART_MATCH_KEY, partMatchOn() ? '0' : '1');
    if (comparingParts()) {
        const v = partMix(CMP.list[CMP.index]);
        if (P.mix !== v) setP('mix', v, true);
    }
    drawPartsRow();
}
