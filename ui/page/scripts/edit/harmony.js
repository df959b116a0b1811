// The Harmony page: harmony style chips, the chord box, what the harmony follows, and one card per
// voice (the voices that are on first, the others folded away).

// Chip text and style key; mode 'voc' or 'real' shows the chip in that sound only.
const HARMONY_CHIPS = [
    ['Tight Pop', 'tightpop'], ['Emotional', 'emotional'], ['Electronic Choir', 'echoir'], ['Unison robot', 'robot', 'voc'],
    ['Double', 'double', 'real'], ['Thirds', 'thirds'], ['Power 5ths', 'power'], ['Octave stack', 'octaves'], ['Choir 8', 'choir'],
];
const CHORD_SURE = 0.5;
const CARD_COLS_MAX = 4;

const HT = { chips: [], cards: [], layout: '' };

function chooseHarmonyChip(label, key) {
    beforeChange('hp');
    applyHP(key);
    markDirty();
    toast(`${label} voices`);
}

function useHarmonyCarrier() {
    beforeChange('useHarmony');
    setP('car0', CAR_HARMONY, true);
    setP('car3', CAR_HARMONY, true);
    toast('Vowels and nasals now play Harmony');
}

// The chord box from the live data: chord, its state line and a note on what to do.
function chordBoxText(m) {
    const chord = typeof m.chord === 'string' ? m.chord : '';
    const src = isNum(m.harmSrc) ? Math.round(m.harmSrc) : 0;
    if (src === 1 && chord) {
        const sure = isNum(m.chordConf) && m.chordConf >= CHORD_SURE;
        const keyMode = Math.round(isNum(P.hMode) ? P.hMode : 1) === 0;
        return {
            chord, sure, state: sure ? 'Chord from the sidechain' : 'Not sure about this chord yet',
            note: !sure ? 'Busy mix or a chord Ostrel does not know (it knows major, minor, 7, m7, maj7, sus2). The voices use the closest match, so listen to this part.'
                : keyMode ? 'Harmony follows the key; switch to Chords to follow it.' : 'Harmony voices sit on this chord.',
        };
    }
    if (src === 2) {
        const sounding = Array.isArray(m.harmNotes) && m.harmNotes.some((n) => isNum(n) && n >= 0);
        return { chord: sounding ? 'Keys' : '—', sure: true, state: 'Chord from the keys you hold', note: 'Hold a chord on your keyboard; the voices follow it.' };
    }
    const live = !!m.sc;
    return {
        chord: live && chord ? chord : '—', sure: false,
        state: live ? 'Listening to the sidechain…' : 'No chords coming in',
        note: live ? 'Play the song; the chord shows here once Ostrel hears it.'
            : 'Put a chord track or the mix on the sidechain to let the harmony follow the chords.',
    };
}

function drawChordBox(m) {
    const t = chordBoxText(m);
    HT.chord.textContent = t.chord;
    HT.chord.classList.toggle('unsure', !t.sure);
    HT.state.textContent = t.state;
    HT.note.textContent = t.note;
}

function harmonyCard(i) {
    const card = el('div', { class: `hcard vc${i + 1}`, 'data-v': String(i) });
    const head = el('div', { class: 'hc-head' }, el('b', {}, `Voice ${i + 1}`));
    toggleButton(head, voiceId(i, 'On'), 'On', 'Off', `Voice ${i + 1} on or off.`);
    selectP(head, voiceId(i, 'Int'), 'Interval', INTERVALS);
    const body = el('div', { class: 'hc-body' });
    rangeSlider(body, voiceId(i, 'Lvl'), 'Level', 0, 100, 0.1);
    const fold = el('details', { class: 'hc-fold' }, el('summary', {}, 'Detune · Pan · Drift'));
    rangeSlider(fold, voiceId(i, 'Det'), 'Detune', 0, 50, 0.1, (v) => `${Math.round(v)} ct`);
    rangeSlider(fold, voiceId(i, 'Pan'), 'Pan', -100, 100, 0.1, FMT.pan);
    rangeSlider(fold, voiceId(i, 'Drift'), 'Drift', 0, 100, 0.1);
    body.append(fold);
    card.append(head, body);
    return card;
}

function offSummary(n) {
    if (n === VOICE_COUNT) return 'All voices are off, so your vocal is dry. Pick a style above, or show the voices to turn one on';
    return `${n}${n === 1 ? ' voice is' : ' voices are'} off: show to turn on`;
}

// Cards share the measured width: min(cards, 4) columns, 2 below 760 px, 1 below 560 px.
function cardColumns(grid, count) {
    const w = HT.wrap.clientWidth;
    const cap = w < 560 ? 1 : w < 760 ? 2 : CARD_COLS_MAX;
    grid.style.setProperty('--cols', String(Math.max(1, Math.min(count, cap))));
}

function layoutHarmonyCards() {
    const on = HT.cards.map((_, i) => voiceOn(i));
    const sig = on.map(Number).join('');
    const nOff = on.filter((x) => !x).length;
    if (sig !== HT.layout) {
        HT.layout = sig;
        HT.cards.forEach((card, i) => (on[i] ? HT.onGrid : HT.offGrid).append(card));
        HT.fold.hidden = nOff === 0;
        HT.offSum.textContent = offSummary(nOff);
    }
    cardColumns(HT.onGrid, VOICE_COUNT - nOff);
    cardColumns(HT.offGrid, nOff);
}

function drawHarmonyChips() {
    for (const { b, key } of HT.chips) {
        const lit = styleMatches(key);
        b.classList.toggle('on', lit);
        b.setAttribute('aria-pressed', String(lit));
    }
}

function buildHarmonyPage() {
    const pane = tabPane('Harmony');
    const styles = editBlock(pane, 'Harmony style');
    const row = el('div', { class: 'chips hstyles' });
    for (const [label, key, mode] of HARMONY_CHIPS) {
        const cls = mode === 'voc' ? 'chip voconly' : mode === 'real' ? 'chip realonly' : 'chip';
        const b = el('button', { type: 'button', class: cls, 'aria-pressed': 'false' }, label);
        b.addEventListener('click', () => chooseHarmonyChip(label, key));
        row.append(b);
        HT.chips.push({ b, key });
    }
    styles.body.append(row);

    const follow = editBlock(pane, 'Chords', 'chordbox');
    HT.chord = el('div', { class: 'bigchord unsure' }, '—');
    HT.state = el('div', { class: 'cb-state' });
    HT.note = el('p', { class: 'cb-note' });
    follow.body.append(el('div', { class: 'cb' }, HT.chord, el('div', {}, HT.state, HT.note)));
    labelledRow(follow.body, 'Follow', chips(null, 'hMode', ['Key', 'Chords']), el('span', { id: 'hSrcLine', class: 'status' }));
    const use = actionButton(follow.body, 'Use Harmony on vowels and nasals', useHarmonyCarrier, 'Vowels and nasals play the harmony voices as their carrier.');
    use.classList.add('voconly');

    const voices = editBlock(pane, 'Voices', 'hvoices');
    HT.cards = Array.from({ length: VOICE_COUNT }, (_, i) => harmonyCard(i));
    HT.onGrid = el('div', { class: 'hgrid' });
    HT.offGrid = el('div', { class: 'hgrid' });
    HT.offSum = el('summary', {});
    HT.fold = el('details', { class: 'hoff' }, HT.offSum, HT.offGrid);
    HT.wrap = el('div', { class: 'hwrap' }, HT.onGrid, HT.fold);
    voices.body.append(HT.wrap);
    knobRow(voices.body, [kn('hGlide', 'Glide')]);

    hook('rack', () => {
        drawHarmonyChips();
        layoutHarmonyCards();
    });
    hook('mode', drawHarmonyChips);
    hook('meters', drawChordBox);
    new ResizeObserver(layoutHarmonyCards).observe(HT.wrap);
    layoutHarmonyCards();
    drawChordBox(M);
}
