// The Ideas view of the voices panel: eight idea cards, the three takes of the idea in use and
// the take comparison, with the Ideas / Voices switch.

const VVIEW_KEY = 'ostrel.vview';
// What each view of the display shows (also the Clean layout's display switch).
const VIEW_HELP = Object.freeze({
    ideas: 'Eight harmony ideas to click while you sing, each with three takes.',
    voices: 'Every harmony voice, to fine-tune its interval, level, pan and more.',
    vocoder: 'The vocoder: its style and its knobs.',
    live: 'Your pitch and every harmony voice as you sing, over the key Ostrel hears, with the chords.',
});

const IDV = {};

function ideaPicture(k) {
    const s = svgEl('svg', { viewBox: '0 0 64 28', class: 'ideapic', 'aria-hidden': 'true', 'data-compact-hide': '' });
    const melody = (off) => `M2 ${16 - off}C14 ${8 - off} 22 ${20 - off} 32 ${13 - off}S52 ${6 - off} 62 ${12 - off}`;
    s.append(svgEl('path', { d: melody(0), class: 'ip-lead' }));
    HP[ideaKey(k)].v.forEach(([iv, pan, det], i) => {
        if (iv === UNISON && pan === 0 && det === 0) return;
        const off = clamp(INTERVAL_SEMIS[iv] * 0.45, -11, 11) + (iv === UNISON ? (pan < 0 ? -1.5 : 1.5) : 0);
        const p = svgEl('path', { d: melody(off), class: 'ip-voice' });
        p.style.stroke = VCOL[i];
        s.append(p);
    });
    return s;
}

function ideaCard(k) {
    const b = el('button', { type: 'button', class: 'idea', 'aria-pressed': 'false', 'data-idea': String(k),
        'data-x': `${ideaName(k)}: ${IDEA_LINES[k]}. Click it while the vocal plays; its takes come under the ideas.` },
        ideaPicture(k), el('b', {}, ideaName(k)), el('span', { 'data-compact-hide': '' }, IDEA_LINES[k]));
    b.style.setProperty('--ic', VCOL[k]);
    b.addEventListener('click', () => applyIdea(k));
    return b;
}

function takeButton(t) {
    const b = el('button', { type: 'button', class: 'take', 'aria-pressed': 'false', 'data-take': t.k,
        'data-x': `${t.n}: ${t.d}. The takes of an idea are matched in loudness, so you judge them by their sound.` },
        el('b', {}, t.n), el('span', {}, t.d), el('i', { class: 'tk-prog', 'aria-hidden': 'true' }));
    b.addEventListener('click', () => applyTake(t.k));
    return b;
}

function storedSelect(key, options, fallback, label) {
    const sel = el('select', { 'aria-label': label }, options.map(([v, text]) => el('option', { value: v }, text)));
    sel.value = store.get(key) && options.some(([v]) => v === store.get(key)) ? store.get(key) : fallback;
    sel.addEventListener('change', () => {
        store.set(key, sel.value);
        drawCompareNote();
    });
    return sel;
}

function compareRow() {
    IDV.cmp = el('button', { type: 'button', class: 'cmp-btn', 'data-x': 'Plays Safe, Expressive and Wild in turn, one on each pass of {host}’s cycle.' }, iconText('loop', 'Compare takes'));
    IDV.cmp.addEventListener('click', () => setCompare(!comparingTakes()));
    IDV.note = el('span', { class: 'cmp-note' });
    IDV.len = storedSelect(CMP_LEN_KEY, CMP_LENS.map((n) => [String(n), `${n} bars`]), '4', 'Bars per take');
    IDV.when = storedSelect(CMP_WHEN_KEY, [['early', '½ beat early'], ['restart', 'At the restart']], 'early', 'When the next take starts');
    IDV.whenLine = el('span', { class: 'cmp-line' });
    return el('div', { class: 'cmp-row', 'data-fresh-hide': '' }, IDV.cmp, IDV.note, IDV.len, IDV.when, IDV.whenLine);
}

function drawCompareNote() {
    const comparing = comparingTakes();
    const rec = ideaNow();
    let text;
    if (comparing) text = cmpClockText();
    else if (ideaEdited()) text = 'Edited by hand';
    else if (rec) text = '';
    else text = voicesOn().length ? 'Pick an idea first' : 'Click an idea to start';
    if (IDV.note.textContent !== text) IDV.note.textContent = text;
    const clock = comparing && M.playing;
    IDV.len.hidden = !(clock && !CMP.cycle);
    IDV.when.hidden = !(clock && CMP.cycle);
    IDV.whenLine.hidden = IDV.when.hidden;
    IDV.whenLine.textContent = IDV.when.value === 'restart'
        ? 'Each pass plays to its end; the first word can still catch the old take.'
        : 'New take from the first word; the last ½ beat of each pass already plays it.';
}

// The playing take shows how far its pass has come; the one after it is marked next.
function drawTakeProgress() {
    const comparing = comparingTakes();
    IDV.takes.forEach((b, i) => {
        const playing = comparing && CMP.index === i;
        b.classList.toggle('playing', playing);
        b.classList.toggle('next', comparing && (CMP.index + 1) % TAKE_KEYS.length === i);
        b.style.setProperty('--p', playing ? String(CMP.progress) : '0');
    });
    drawCompareNote();
}

// On every rack redraw.
function markIdeas() {
    if (!IDV.cards) return;
    const rec = ideaNow();
    const edited = ideaEdited();
    if (comparingTakes() && !rec && !cmpChanging) cmpStop();
    IDV.cards.forEach((b, k) => {
        const lit = !!rec && rec.idea === k;
        b.classList.toggle('on', lit);
        b.setAttribute('aria-pressed', String(lit));
    });
    IDV.takesHead.textContent = rec ? `Take of ${ideaName(rec.idea)}` : 'Take';
    IDV.takes.forEach((b, i) => {
        const lit = !!rec && rec.take === TAKE_KEYS[i];
        b.classList.toggle('on', lit);
        b.setAttribute('aria-pressed', String(lit));
        b.disabled = !(rec || edited);
    });
    IDV.cmp.disabled = !(rec || edited || comparingTakes());
    setIconText(IDV.cmp, comparingTakes() ? 'stop' : 'loop', comparingTakes() ? 'Stop comparing' : 'Compare takes');
    drawTakeProgress();
    drawIdeaName();
}

// Shows Ideas or Voices; with save it is the user's choice: stored and announced.
function setVView(view, save = true) {
    const v = view === 'voices' ? 'voices' : 'ideas';
    IDV.host.dataset.vview = v;
    IDV.switchBtns.forEach((b) => {
        b.classList.toggle('on', b.dataset.view === v);
        b.setAttribute('aria-pressed', String(b.dataset.view === v));
    });
    if (!save) return;
    store.set(VVIEW_KEY, v);
    runHooks('vview', v);
}

const vviewNow = () => (IDV.host && IDV.host.dataset.vview === 'voices' ? 'voices' : 'ideas');

// The voices panel of the rack when it is built, else a panel of its own in the MIX view.
function voicesHost() {
    const panel = $('#vpanel');
    if (panel) return panel;
    const own = el('div', { id: 'vpanel', class: 'vpanel realonly' });
    $('#rackSlot').before(own);
    return own;
}

function buildIdeas() {
    IDV.host = voicesHost();
    IDV.switchBtns = [['ideas', 'Ideas'], ['voices', 'Voices']].map(([v, text]) => {
        const b = el('button', { type: 'button', 'data-view': v, 'aria-pressed': 'false', 'data-x': VIEW_HELP[v] }, text);
        b.addEventListener('click', () => setVView(v));
        return b;
    });
    const sw = el('div', { class: 'seg vview', role: 'group', 'aria-label': 'Ideas or voices', 'data-vview-switch': '' }, IDV.switchBtns);
    const head = $('.vp-head', IDV.host);
    if (head) head.append(sw);
    else IDV.host.append(sw);
    IDV.cards = IDEAS.map((_, k) => ideaCard(k));
    IDV.takesHead = el('h4', { class: 'takes-head', 'data-fresh-hide': '' }, 'Take');
    IDV.takes = TAKES.map(takeButton);
    IDV.box = el('div', { id: 'ideas', class: 'ideas', 'data-first-minute': '' },
        el('div', { class: 'idea-cards' }, IDV.cards),
        IDV.takesHead, el('div', { class: 'take-row', 'data-fresh-hide': '', 'data-hint': 'takes' }, IDV.takes),
        compareRow());
    if (head) head.after(IDV.box);
    else IDV.host.append(IDV.box);
    setVView(store.get(VVIEW_KEY), false);
    hook('rack', markIdeas);
    hook('compareTick', drawTakeProgress);
    hook('compareStopped', markIdeas);
    hook('presetMenu', drawIdeaName);
    initIdeaMemory();
    initCompare();
    markIdeas();
}
