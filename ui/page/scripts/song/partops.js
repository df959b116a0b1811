// Storing, clearing, renaming and selecting song parts. With a backend the plug-in keeps them and
// answers with "parts"; in the browser preview the page keeps them itself.

const PART_GESTURE_MS = 300;

let partClick = null;         // {part, t} of the last click that selected a part

// The part that plays: part - 1 when that part is saved, else -1.
function playingPart() {
    const p = Math.round(isNum(P.part) ? P.part : 0);
    return p >= 1 && p <= 4 && PARTS.has[p - 1] ? p - 1 : -1;
}

const partNameOf = (text, i) => {
    const name = String(text).trim().slice(0, PART_NAME_MAX);
    return name || DEFNAMES[i];
};

function partOp(op, i, name) {
    if (B) {
        send('parts', { op, i, name: name || '' });
        return;
    }
    if (op === 'store') {
        PARTS.vals[i] = PARTIDS.map((id) => (isNum(P[id]) ? P[id] : 0));
        PARTS.has[i] = true;
    } else if (op === 'clear') {
        PARTS.has[i] = false;
        PARTS.vals[i] = [];
    } else if (op === 'rename') {
        PARTS.names[i] = partNameOf(name || '', i);
    }
    runHooks('parts', PARTS);
}

// i = -1 is Off. A click (not quiet) is its own undo step and holds the host's gesture open for
// 300 ms, so Latch and Touch automation record the switch.
function partSelect(i, quiet) {
    if (!quiet) {
        beforeChange('songPart');
        partClick = { part: i, t: nowMs() };
        send('gesture', { id: 'part', on: true });
        setTimeout(() => send('gesture', { id: 'part', on: false }), PART_GESTURE_MS);
    }
    apply('part', i + 1);
    if (PREVIEW && i >= 0 && PARTS.has[i]) PARTIDS.forEach((id, k) => apply(id, PARTS.vals[i][k]));
    drawPartsRow();
    scheduleRack();
}

// In the preview, an edit of a part's value while it plays goes into it.
function previewPartEdit(id, v) {
    const p = playingPart();
    const k = PARTIDS.indexOf(id);
    if (p >= 0 && k >= 0 && isNum(v)) PARTS.vals[p][k] = v;
}
