// The Voices panel that fills the voices module in Real voices: the voice count, the singers,
// style and arrangement, the singer sliders, one card per voice that is on, and adding voices.

const SINGERS = [
    { v: 1, n: 'Natural', d: 'like recorded backing singers' },
    { v: 2, n: 'Studio', d: 'tight and polished' },
    { v: 3, n: 'Synthetic', d: 'deliberately artificial' },
    { v: 0, n: 'Classic', d: 'the original Ostrel voice sound' },
];
const ARRANGEMENTS = ['As set', 'Tight Pop', 'Soul / R&B', 'Gospel', 'Electronic', 'Cinematic', 'Minimal'];
const TRY_STYLES = ['thirds', 'tightpop', 'choir'];
const ADD_LEVEL = 65;

const VP = {};            // the panel's elements

const singerNow = () => SINGERS.find((s) => s.v === Math.round(isNum(P.singer) ? P.singer : 1)) || SINGERS[0];
const balanceOn = () => !isNum(P.hBal) || P.hBal > 0.5;

// Switches the first voice that is off on where the n-th new voice goes; -1 when all are on.
function addVoice() {
    const i = Array.from({ length: VOICE_COUNT }, (_, k) => k).find((k) => !voiceOn(k));
    if (i === undefined) return -1;
    const [iv, pan] = NEXT[Math.min(voicesOn().length, NEXT.length - 1)];
    setP(voiceId(i, 'On'), 1, true);
    setP(voiceId(i, 'Lvl'), ADD_LEVEL, true);
    setP(voiceId(i, 'Int'), iv, true);
    setP(voiceId(i, 'Pan'), pan, true);
    return i;
}

function addVoiceClicked() {
    if (voicesOn().length >= VOICE_COUNT) {
        toast('All 8 voices are on');
        return;
    }
    beforeChange('vfAdd');
    const i = addVoice();
    markDirty();
    toast(`Voice ${i + 1} on: ${VOICE_INTERVALS[Math.round(P[voiceId(i, 'Int')])]}`);
}

// Count button n: the highest voices off, or voices added as by "Add a voice", until n are on.
function setVoiceCount(n) {
    if (voicesOn().length === n) return;
    beforeChange('vcount');
    for (let on = voicesOn(); on.length > n; on = voicesOn()) setP(voiceId(on[on.length - 1], 'On'), 0, true);
    while (voicesOn().length < n) if (addVoice() < 0) break;
    markDirty();
}

// A voices style chosen in the panel (the style select or a try button): one undo step.
function chooseVoiceStyle(key, undoKey) {
    beforeChange(undoKey);
    applyVoiceStyle(key);
    markDirty();
    toast(`Voices: ${HP[key].name}`);
}

function openSingersMenu() {
    const now = singerNow();
    const items = SINGERS.map((s) => {
        const b = floatItem(s.n, s.d, () => {
            setP('singer', s.v);
            toast(`Singers: ${s.n}`);
        });
        b.classList.toggle('on', s === now);
        return b;
    });
    const classic = now.v === 0;
    items.push(floatItem(classic ? 'Record balance: not used by Classic' : `Record balance: ${balanceOn() ? 'On' : 'Off'}`, '', () => {
        const was = balanceOn();
        setP('hBal', was ? 0 : 1);
        toast(was ? 'Record balance off: louder, brighter voices' : 'Record balance on: voices sit like backing singers on records');
    }, classic));
    items[items.length - 1].classList.add('ffoot');
    toggleFloatMenu(VP.singers, 'vp-singmenu', items, (box, r) => {
        box.style.top = `${r.bottom + 4}px`;
        box.style.left = `${clamp(r.left, 6, Math.max(6, window.innerWidth - box.offsetWidth - 6))}px`;
    });
}

function voiceCard(i) {
    const card = el('div', { class: `vcard vc${i + 1}`, 'data-v': String(i) });
    const head = el('div', { class: 'vc-head' }, el('span', { class: 'vbadge' }, String(i + 1)));
    selectP(head, voiceId(i, 'Int'), 'Interval', VOICE_INTERVALS);
    toggleButton(head, voiceId(i, 'On'), 'On', 'Off', `Voice ${i + 1} on or off.`);
    const knobs = el('div', { class: 'vc-knobs' });
    knob(knobs, kn(voiceId(i, 'Lvl'), 'Level', { big: true }));
    K(knobs, [kn(voiceId(i, 'Pan'), 'Pan'), kn(voiceId(i, 'Det'), 'Detune'), kn(voiceId(i, 'Drift'), 'Drift'),
        kn(voiceId(i, 'Fmt'), 'Formant')]);
    card.append(head, knobs);
    return card;
}

function buildVoicesPanel() {
    const panel = el('div', { id: 'vpanel', class: 'vpanel' });
    VP.count = el('b', { class: 'num' }, '0');
    VP.countBtns = Array.from({ length: VOICE_COUNT }, (_, k) => {
        const b = el('button', { type: 'button', class: 'chip', 'aria-pressed': 'false',
            'data-x': `${k + 1} harmony ${k ? 'voices' : 'voice'}: switches voices on or off until that many sing.` }, String(k + 1));
        b.addEventListener('click', () => setVoiceCount(k + 1));
        return b;
    });
    VP.singers = el('button', { type: 'button', class: 'pill-btn vp-singers', 'aria-haspopup': 'true', 'aria-expanded': 'false',
        'data-x': 'How the harmony singers sound.' });
    VP.singers.addEventListener('click', openSingersMenu);
    panel.append(el('div', { class: 'vp-head' },
        el('span', { class: 'vp-title' }, 'Voices ', VP.count, ' of 8'),
        el('div', { class: 'vcount', role: 'group', 'aria-label': 'Harmonies' }, el('span', { class: 'plab' }, 'Harmonies'), VP.countBtns),
        VP.singers));

    VP.custom = el('option', { value: '', hidden: true }, 'Custom');
    VP.style = el('select', { 'aria-label': 'Voices style' }, IDEAS.map((k) => el('option', { value: k }, HP[k].name)), VP.custom);
    VP.style.addEventListener('change', () => {
        const key = VP.style.value;
        if (!HP[key]) return;
        RKK.voices.cur = IDEAS.indexOf(key);
        chooseVoiceStyle(key, 'vfStyle');
    });
    const selects = el('div', { class: 'vp-row' }, el('label', { class: 'psel' }, el('span', { class: 'plab' }, 'Style'), VP.style));
    selectP(selects, 'arrange', 'Arrangement', ARRANGEMENTS, (v) => toast(`Arrangement: ${ARRANGEMENTS[v]}`));
    VP.sliders = el('div', { class: 'vp-sliders' });
    for (const [id, l] of [['singSep', 'Separation'], ['singExpr', 'Expression'], ['singBreath', 'Breath']]) {
        hslider(VP.sliders, { id, l, lo: '', hi: '' });
    }

    VP.cards = Array.from({ length: VOICE_COUNT }, (_, i) => voiceCard(i));
    VP.add = el('button', { type: 'button', class: 'vp-add', 'aria-label': 'Add a voice', 'data-x': 'Adds a harmony voice.' }, '+');
    VP.add.addEventListener('click', addVoiceClicked);
    VP.tryRow = el('div', { class: 'vp-try' }, el('span', { class: 'plab' }, 'Try'), TRY_STYLES.map((key) => {
        const b = el('button', { type: 'button' }, HP[key].name);
        b.addEventListener('click', () => chooseVoiceStyle(key, 'vtry'));
        return b;
    }));
    panel.append(selects, VP.sliders, el('div', { 'data-main-slot': '' }), el('div', { class: 'vp-cards' }, VP.cards, VP.add), VP.tryRow);
    return panel;
}

function drawVoicesPanel() {
    if (!VP.cards) return;
    const on = voicesOn();
    VP.count.textContent = String(on.length);
    VP.countBtns.forEach((b, k) => {
        b.classList.toggle('on', k + 1 === on.length);
        b.setAttribute('aria-pressed', String(k + 1 === on.length));
    });
    VP.cards.forEach((c, i) => {
        c.hidden = !voiceOn(i);
    });
    VP.add.hidden = on.length >= VOICE_COUNT;
    VP.tryRow.hidden = on.length > 0;
    const match = IDEAS.find(styleMatches);
    VP.custom.textContent = on.length ? 'Custom' : 'No voices';
    VP.style.value = match || '';
    const s = singerNow();
    const label = `Singers: ${s.n}`;
    if ($('.ico-text', VP.singers)?.textContent !== label) {
        VP.singers.replaceChildren(el('span', { class: 'ico-text' }, label), icon('down'));
    }
    VP.sliders.classList.toggle('dim', s.v === 0);
}
