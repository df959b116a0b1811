// The key as the page names it and shows it: automatic (what the detector hears) or set by hand,
// in the strip, on the Bands page and for the SET button.

const KEY_LISTENING = 0;
const KEY_LOCKED = 2;
const KEY_SURE_PCT = 60;

const pc12 = (n) => ((Math.round(n) % 12) + 12) % 12;
const keyIsAuto = () => !isNum(P.keyAuto) || P.keyAuto > 0.5;
const autoKeyName = (root, minor) => `${NOTES[pc12(root)]} ${minor ? 'minor' : 'major'}`;
const scaleIndex = () => clamp(Math.round(isNum(P.scale) ? P.scale : 0), 0, SCALES.length - 1);
const manualKeyName = () => `${NOTES[pc12(isNum(P.root) ? P.root : 0)]} ${SCALES[scaleIndex()].n.toLowerCase()}`;
const keyPct = (m) => Math.round(100 * (isNum(m.keyConf) ? m.keyConf : 0));
const keyStateOf = (m) => (isNum(m.keyState) ? Math.round(m.keyState) : KEY_LISTENING);

// The key SET would take: the detected key once there is one, else the provisional one.
function keyGuess(m) {
    if (keyStateOf(m) > KEY_LISTENING) return { root: pc12(m.keyRoot), minor: !!m.keyMinor };
    if (isNum(m.provRoot) && m.provRoot >= 0) return { root: pc12(m.provRoot), minor: !!m.provMinor };
    return null;
}

const provName = (m) => (isNum(m.provRoot) && m.provRoot >= 0 ? autoKeyName(m.provRoot, m.provMinor) : '');

// The key whose notes the live picture marks: root and pitch classes.
function keyInUse(m) {
    if (keyIsAuto()) return { root: pc12(m.keyRoot), pcs: SCALES[m.keyMinor ? 0 : 1].pcs };
    return { root: pc12(isNum(P.root) ? P.root : 0), pcs: SCALES[scaleIndex()].pcs };
}

function stripKeyText(m) {
    if (!keyIsAuto()) return manualKeyName();
    if (keyStateOf(m) === KEY_LISTENING) return provName(m) ? `listening… ${provName(m)}?` : 'listening…';
    return autoKeyName(m.keyRoot, m.keyMinor) + (keyStateOf(m) === KEY_LOCKED ? ' · locked' : '');
}

function bandsKeyText(m) {
    if (!keyIsAuto()) return `Manual key: ${manualKeyName()}. Click AUTO in the strip to let Ostrel find it.`;
    const key = autoKeyName(m.keyRoot, m.keyMinor);
    const n = keyPct(m);
    switch (keyStateOf(m)) {
        case KEY_LISTENING:
            return 'Listening for the key… play the vocal (a sidechain with the song makes it faster and surer).';
        case KEY_LOCKED:
            return `Locked to ${key} (${n}% sure). Press Relisten if the song changes key.`;
        default: {
            const hold = !isNum(P.keyHold) || P.keyHold > 0.5;
            const more = isNum(m.keyCand) && m.keyCand > 0
                ? ' A different key is building up; it takes over only if it keeps winning.'
                : hold ? ' It locks once Ostrel is sure.' : '';
            return `Following ${key} (${n}% sure).${more}`;
        }
    }
}

// The key band's confidence line and its bar width in percent (0: no bar).
function keyConfidence(m) {
    if (!keyIsAuto()) return { text: `Set by hand · ${manualKeyName()}`, bar: 100, sure: true };
    const n = keyPct(m);
    const bar = Math.max(6, Math.min(100, n));
    switch (keyStateOf(m)) {
        case KEY_LISTENING:
            return { text: provName(m) ? `Listening · maybe ${provName(m)}` : 'Listening for the key · play the vocal', bar: 0, sure: false };
        case KEY_LOCKED:
            return { text: `Locked · ${n}% sure`, bar, sure: true };
        default:
            return { text: `Following · ${n}% sure`, bar, sure: n >= KEY_SURE_PCT };
    }
}

let keySetGuess = null;       // the key SET applies, null while it is hidden

function drawKeyStatus(m) {
    keySetGuess = keyIsAuto() ? keyGuess(m) : null;
    $('#keySet').hidden = !keySetGuess;
    $('#stKey').textContent = stripKeyText(m);
    const bands = $('#keyStatus');
    if (bands) bands.textContent = bandsKeyText(m);
}

function setGuessedKey() {
    const g = keySetGuess;
    if (!g) return;
    beforeChange('keySet');
    setP('root', g.root, true);
    setP('scale', g.minor ? 0 : 1, true);
    setP('keyAuto', 0, true);
    toast(`Key set to ${autoKeyName(g.root, g.minor)}`);
}

function initKeyStatus() {
    $('#keySet').addEventListener('click', setGuessedKey);
    hook('meters', drawKeyStatus);
    for (const id of ['keyAuto', 'root', 'scale', 'keyHold']) bind(id, () => drawKeyStatus(M));
    drawKeyStatus(M);
}
