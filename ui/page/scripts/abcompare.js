// A/B compare (the two slots are kept with the undo steps, undo.js) and the two resets.

function drawAB() {
    for (const t of ['A', 'B']) {
        const btn = $(`#ab${t}`);
        btn.classList.toggle('on', AB.cur === t);
        btn.setAttribute('aria-pressed', String(AB.cur === t));
    }
    $('#abCopy').textContent = `${AB.cur}→${otherSlot(AB.cur)}`;
}

// A switch restores exactly what slot t holds; the first switch to an empty slot copies the sound.
function switchAB(t) {
    if (t === AB.cur) return;
    if (!AB[t]) AB[t] = snapshot();
    beforeChange('ab');
    enterSlot(t);
    applySnapshot(AB[t]);
    toast(`Now on ${t}`);
}

function copyAB() {
    const other = otherSlot(AB.cur);
    AB[other] = snapshot();
    toast(`Copied ${AB.cur} to ${other}`);
}

// ↺ in the header: back to the start sound, as any preset is loaded.
function resetAll() {
    if (!libEntry(START_PRESET)) return;
    loadPreset(`f:${START_PRESET}`);
    toast('Reset: back to the start sound. Undo brings it back.');
}

// Reset in the settings menu: also switches the monitor switches off; undo brings them back.
function resetSound() {
    beforeChange('reset', true);
    loadPreset(`f:${START_PRESET}`, true);
    for (const id of MON) if (isNum(P[id]) && P[id] > 0.5) apply(id, 0);
    toast('Reset to your dry vocal · ↶ brings your sound back');
}

function initAB() {
    $('#abA').addEventListener('click', () => switchAB('A'));
    $('#abB').addEventListener('click', () => switchAB('B'));
    $('#abCopy').addEventListener('click', copyAB);
    $('#resetAllBtn').addEventListener('click', resetAll);
    $('#resetBtn').addEventListener('click', resetSound);
    drawAB();
}
