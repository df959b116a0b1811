// Genre starters: one click fills Verse and Chorus with matching harmony styles and a little
// width and tone. Undo empties both parts again; redo runs the starter again.

function fillPart(i, [style, db]) {
    applyHP(style);
    const g = Math.pow(10, db / 20);
    for (const v of voicesOn()) {
        const lvl = isNum(P[voiceId(v, 'Lvl')]) ? P[voiceId(v, 'Lvl')] : VOICE_LEVEL;
        setP(voiceId(v, 'Lvl'), Math.min(100, Math.round(lvl * g)), true);
    }
    partOp('store', i);
}

function genreStart(key) {
    const g = GENRES[key];
    if (!g) return;
    lastKey = '';
    beforeChange('genstart');
    undoStack[undoStack.length - 1].genClear = key;
    runHooks('stopCompare');
    for (const id of Object.keys(g.fx)) setP(id, g.fx[id], true);
    fillPart(2, g.chorus);
    fillPart(0, g.verse);
    SPR.startersHiddenUntil = nowMs() + STARTER_HIDE_MS;
    setTimeout(drawPartsRow, STARTER_HIDE_MS + 1);
    partSelect(0, true);
    markDirty();
    toast(hostWords(`${g.n} starter: Verse and Chorus are filled. Automate Song Section in {host} to switch them.`), 5000);
}

// Undo of a starter: Verse and Chorus are emptied again and no part plays.
function clearGenreParts() {
    partOp('clear', 0);
    partOp('clear', 2);
    partSelect(-1, true);
}

function registerGenreStarters() {
    for (const key of Object.keys(GENRES)) GENSTART.set(key, () => genreStart(key));
}
