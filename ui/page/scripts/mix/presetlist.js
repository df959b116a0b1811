// The preset list at the left of the MIX view: categories, search, one item per preset with its
// picture and summary, favourites, and loading.

const PL_ALL = 'All';
const PL_FAV = 'Favourites';
const PL_YOURS = 'Yours';
const PL_WIDE = 1300;        // px: the list shows at start from this window width
const SIDE_KEY = 'osSide';
const PL_EDGE = 12;          // px kept free at the window's sides when the list opens over the page
const PL_GAP = 6;            // px between the button and the list under it

// Effect on ids in the order the summary names them.
const SUMMARY_FX = [['lvlOn', 'Level'], ['pitchOn', 'Tune'], ['toneOn', 'Tone'], ['dblOn', 'Double'], ['choOn', 'Chorus'],
    ['wdOn', 'Widen'], ['dlyOn', 'Delay'], ['rvbOn', 'Reverb'], ['distOn', 'Drive'], ['ringOn', 'Ring'], ['combOn', 'Metal'],
    ['filtOn', 'Sweep'], ['glitchOn', 'Glitch'], ['tapeOn', 'Tape stop']];

const PL = { cat: PL_ALL, q: '', side: null, cats: null, list: null, search: null };
const SUMMARY_CACHE = new Map();

// "2 voices · Delay · Reverb", from BASE with the preset laid over it.
function presetSummary(entry) {
    if (SUMMARY_CACHE.has(entry[1])) return SUMMARY_CACHE.get(entry[1]);
    const v = dict(BASE);
    Object.assign(v, entry[2]);
    const on = (id) => isNum(v[id]) && v[id] > 0.5;
    let first;
    if (Math.round(v.engMode) === 0) {
        const n = Array.from({ length: 8 }, (_, i) => i).filter((i) => on(`v${i}On`)).length;
        first = n ? `${n} ${n === 1 ? 'voice' : 'voices'}` : 'Your voice';
    } else {
        const era = ERAS[clamp(Math.round(v.era || 0), 0, ERAS.length - 1)];
        first = era.n;
    }
    const text = [first, ...SUMMARY_FX.filter(([id]) => on(id)).map(([, n]) => n)].slice(0, 4).join(' · ');
    SUMMARY_CACHE.set(entry[1], text);
    return text;
}

// Every preset the list can show: the factory library (MIDI only in the MIDI build), then yours.
function presetEntries() {
    const cats = libCategories();
    const factory = LIB.filter((e) => cats.includes(e[0]))
        .map((e) => ({ key: `f:${e[1]}`, name: e[1], cat: e[0], sum: presetSummary(e), find: true }));
    const yours = userPresets.map((n) => ({ key: `u:${n}`, name: n, cat: PL_YOURS, sum: 'Your preset', find: false }));
    return factory.concat(yours);
}

function listCategories() {
    return [PL_ALL, PL_FAV, ...libCategories(), ...(userPresets.length ? [PL_YOURS] : [])];
}

function presetMatches(p, q) {
    if (!q) return true;
    return [p.name, p.cat, p.find ? p.sum : ''].join(' ').toLowerCase().includes(q);
}

function listedPresets() {
    const q = PL.q.trim().toLowerCase();
    return presetEntries().filter((p) => (PL.cat === PL_ALL || (PL.cat === PL_FAV ? isFavourite(p.key) : p.cat === PL.cat))
        && presetMatches(p, q));
}

function presetItem(p) {
    const heart = el('button', { type: 'button', class: 'pl-heart', 'aria-label': `Favourite ${isolate(p.name)}`, 'aria-pressed': String(isFavourite(p.key)) },
        icon(isFavourite(p.key) ? 'heart-full' : 'heart'));
    heart.addEventListener('click', (e) => {
        e.stopPropagation();
        setFavourite(p.key, !isFavourite(p.key));
    });
    const item = el('div', { class: 'pl-item', role: 'button', tabindex: '0', 'data-key': p.key },
        presetThumb(p.name, p.cat),
        el('div', { class: 'pl-text' }, el('div', { class: 'pl-name' }, isolate(p.name)), el('div', { class: 'pl-sub' }, `${p.cat} · ${p.sum}`)),
        heart);
    item.addEventListener('click', () => loadPreset(p.key));
    item.addEventListener('keydown', (e) => {
        if (e.key !== 'Enter' || e.target !== item) return;
        e.preventDefault();
        loadPreset(p.key);
    });
    if (p.key === curPreset) item.classList.add('on');
    return item;
}

function drawPresetCategories() {
    const cats = listCategories();
    if (!cats.includes(PL.cat)) PL.cat = PL_ALL;
    PL.cats.replaceChildren(...cats.map((c) => {
        const b = el('button', { type: 'button', class: 'chip', 'aria-pressed': String(c === PL.cat) }, ...(c === PL_FAV ? iconText('heart-full', c) : [c]));
        b.classList.toggle('on', c === PL.cat);
        b.addEventListener('click', () => {
            PL.cat = c;
            drawPresetList();
        });
        return b;
    }));
}

function drawPresetList() {
    if (!PL.list || PL.side.hidden) return;
    drawPresetCategories();
    const items = listedPresets().map(presetItem);
    if (!items.length) {
        items.push(el('p', { class: 'pl-empty' }, PL.cat === PL_FAV ? 'No favourites yet. Click the heart next to a preset to add it.' : 'No preset matches that.'));
    }
    PL.list.replaceChildren(...items);
    const lit = PL.list.querySelector('.pl-item.on');
    if (lit) lit.scrollIntoView({ block: 'nearest' });
}

// In the Clean layout the list opens over the page, under the button that opened it.
function placePresetSide() {
    if (PL.side.hidden || document.body.dataset.layout !== 'clean') return;
    const r = $('#sideBtn').getBoundingClientRect();
    const w = PL.side.offsetWidth;
    PL.side.style.setProperty('--side-left', `${clamp(r.left, PL_EDGE, Math.max(PL_EDGE, window.innerWidth - w - PL_EDGE))}px`);
    PL.side.style.setProperty('--side-top', `${r.bottom + PL_GAP}px`);
}

function showPresetSide(open) {
    PL.side.hidden = !open;
    $('#sideBtn').classList.toggle('on', open);
    $('#sideBtn').setAttribute('aria-pressed', String(open));
    placePresetSide();
    drawPresetList();
}

function sideButtonClicked() {
    const open = PL.side.hidden;
    store.set(SIDE_KEY, open ? '1' : '0');
    if (open && curTab !== 'Rack') showTab('Rack');
    showPresetSide(open);
}

function buildPresetList() {
    PL.cats = el('div', { class: 'pl-cats chips' });
    PL.search = el('input', { type: 'search', class: 'pl-search', placeholder: 'Search presets', 'aria-label': 'Search presets', spellcheck: 'false' });
    PL.search.addEventListener('input', () => {
        PL.q = PL.search.value;
        drawPresetList();
    });
    PL.list = el('div', { class: 'pl-list', role: 'list' });
    const save = el('button', { type: 'button', class: 'pl-save', 'data-x': 'Saves the sound you hear as your own preset.' }, iconText('plus', 'Save as your own'));
    save.addEventListener('click', () => {
        if (typeof openSaveDialog === 'function') openSaveDialog();
    });
    PL.side = el('aside', { id: 'mixSide', class: 'mix-side', 'aria-label': 'Presets', 'data-guide': 'presets', hidden: true }, PL.cats, PL.search, PL.list, save);

    const btn = el('button', { type: 'button', id: 'sideBtn', class: 'icon', 'aria-label': 'Preset list', 'aria-pressed': 'false', 'data-opens-presets': '', 'data-x': 'Shows or hides the preset list.' }, icon('menu'));
    btn.addEventListener('click', sideButtonClicked);
    $('#presetNav').prepend(btn);
    hook('presetMenu', drawPresetList);
    hook('favourites', drawPresetList);
    hook('presetSide', (open) => showPresetSide(!!open));
    window.addEventListener('resize', placePresetSide);
    return PL.side;
}

// Shown at start in a wide window, unless the user chose otherwise.
function initPresetSide() {
    const stored = store.get(SIDE_KEY);
    showPresetSide(stored === '1' || (stored !== '0' && window.innerWidth >= PL_WIDE));
}
