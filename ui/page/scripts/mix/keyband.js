// The key band at the top of the MIX view: the sound switch, the key menu with Lock and Relisten,
// the key confidence, the chord, Follow and the side-chain light.

const KB = {};          // the band's elements

const keyHoldOn = () => !isNum(P.keyHold) || P.keyHold > 0.5;
const keysHeld = (m) => (isNum(m.midiNotes) ? Math.max(0, Math.round(m.midiNotes)) : 0);
const scLive = (m) => !!m.sc || (MIDI && keysHeld(m) > 0);

function keyMenu() {
    const sel = el('select', { id: 'keyMenu', 'aria-label': 'Key', 'data-x': 'The key the harmonies and bands use: found by ear (Auto) or set by hand.' },
        el('option', { value: 'auto' }, 'Auto'),
        SCALES.map((s, si) => el('optgroup', { label: s.n },
            NOTES.map((n, r) => el('option', { value: `${si}:${r}` }, `${n} ${s.n.toLowerCase()}`)))));
    sel.addEventListener('change', () => {
        beforeChange('bKey');
        if (sel.value === 'auto') {
            setP('keyAuto', 1, true);
        } else {
            const [si, r] = sel.value.split(':').map(Number);
            setP('root', r, true);
            setP('scale', si, true);
            setP('keyAuto', 0, true);
        }
        markDirty();
    });
    return sel;
}

// The menu's value and the buttons that only automatic keys have.
function drawKeyMenu() {
    const auto = keyIsAuto();
    KB.menu.value = auto ? 'auto' : `${scaleIndex()}:${pc12(isNum(P.root) ? P.root : 0)}`;
    KB.menu.options[0].textContent = auto ? `Auto · ${stripKeyText(M)}` : 'Auto';
    KB.lock.hidden = !auto;
    KB.relisten.hidden = !auto;
    KB.lock.classList.toggle('on', keyHoldOn());
    KB.lock.setAttribute('aria-pressed', String(keyHoldOn()));
}

function chordText(m) {
    if (typeof m.chord === 'string' && m.chord) return m.chord;
    if (scLive(m)) return 'Listening…';
    return MIDI ? 'No keys held' : 'No side chain';
}

function scLightText(m) {
    if (!MIDI) return m.sc ? 'side chain' : 'no side chain';
    const held = keysHeld(m);
    if (held > 0) return `${held} keys held`;
    return m.sc ? 'side chain' : 'no keys';
}

function drawKeyBand(m) {
    if (!KB.menu) return;
    drawKeyMenu();
    const c = keyConfidence(m);
    KB.conf.textContent = c.text;
    KB.conf.classList.toggle('sure', c.sure);
    KB.confBar.style.width = `${c.bar}%`;
    KB.chord.textContent = chordText(m);
    const sure = !!m.sc && typeof m.chord === 'string' && m.chord !== '' && isNum(m.chordConf) && m.chordConf >= CHORD_SURE;
    KB.chord.classList.toggle('unsure', !sure);
    KB.light.classList.toggle('on', scLive(m));
    KB.lightText.textContent = scLightText(m);
}

function drawFollowLine(v) {
    KB.follow.textContent = Math.round(isNum(v) ? v : 0) === 1 ? 'Moves with the song’s chords' : 'Stays in the song’s key';
}

function soundSwitch() {
    const seg = el('div', { class: 'seg sound-switch', role: 'group', 'aria-label': 'Sound' },
        [['0', 'Real voices'], ['1', 'Vocoder']].map(([v, text]) => {
            const b = el('button', { type: 'button', 'data-eng': v, 'aria-pressed': 'false' }, text);
            b.addEventListener('click', () => setP('engMode', Number(v)));
            return b;
        }));
    return seg;
}

function buildKeyBand() {
    KB.menu = keyMenu();
    KB.lock = el('button', { type: 'button', class: 'pill-btn', 'aria-pressed': 'false', 'data-x': 'Keeps the key once Ostrel is sure of it.' }, 'Lock');
    KB.lock.addEventListener('click', () => setP('keyHold', keyHoldOn() ? 0 : 1));
    KB.relisten = el('button', { type: 'button', class: 'pill-btn', 'data-x': 'Forgets the key and listens for it again.' }, 'Relisten');
    KB.relisten.addEventListener('click', () => {
        send('keyRelearn');
        toast('Listening for the key again');
    });
    KB.conf = el('div', { class: 'kb-conf' });
    KB.confBar = el('i');
    KB.chord = el('div', { class: 'kb-chord unsure' }, '');
    KB.follow = el('div', { class: 'kb-line' });
    KB.light = el('span', { class: 'sclight', 'aria-hidden': 'true' });
    KB.lightText = el('span', { class: 'kb-line' });
    const band = el('div', { id: 'keyBand', class: 'keyband', 'data-guide': 'keyband' },
        soundSwitch(),
        el('div', { class: 'kb-key' }, el('div', { class: 'kb-row' }, KB.menu, KB.lock, KB.relisten),
            KB.conf, el('div', { class: 'kb-bar' }, KB.confBar)),
        el('div', { class: 'kb-chordbox' }, el('span', { class: 'plab' }, 'Chord'), KB.chord),
        el('div', { class: 'kb-follow' }, el('span', { class: 'plab' }, 'Follow'), chips(null, 'hMode', ['Key', 'Chords']), KB.follow),
        el('div', { class: 'kb-sc' }, KB.light, KB.lightText));
    bind('hMode', drawFollowLine);
    drawFollowLine(P.hMode);
    for (const id of ['keyAuto', 'root', 'scale', 'keyHold']) bind(id, () => drawKeyBand(M));
    hook('meters', drawKeyBand);
    hook('lanes', () => drawKeyBand(M));
    drawKeyBand(M);
    return band;
}
