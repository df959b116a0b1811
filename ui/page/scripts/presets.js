// The current preset, its edited mark, the preset menu and loading presets: factory presets are
// applied by the page itself, user presets are asked for with "presetLoad" and arrive as "presetData".

let curPreset = `f:${START_PRESET}`;
let dirty = false;
let lastIdea = null;          // the harmony idea the voices came from, null when none
let userPresets = [];

function setDirty(on) {
    dirty = on;
    const dot = $('#dirtyDot');
    if (dot) dot.hidden = !on;
}
const markDirty = () => setDirty(true);
const clearDirty = () => setDirty(false);

const libEntry = (name) => LIB.find((e) => e[1] === name);
const libCategories = () => [...new Set(LIB.map((e) => e[0]))].filter((c) => c !== 'MIDI' || MIDI);

function drawPresetMenu() {
    const menu = $('#presetMenu');
    if (!menu) return;
    const groups = libCategories().map((cat) => el('optgroup', { label: cat },
        LIB.filter((e) => e[0] === cat).map((e) => el('option', { value: `f:${e[1]}` }, e[1]))));
    if (userPresets.length) {
        groups.push(el('optgroup', { label: 'Your presets' }, userPresets.map((n) => el('option', { value: `u:${n}` }, isolate(n)))));
    }
    menu.replaceChildren(...groups);
    if (![...menu.options].some((opt) => opt.value === curPreset)) {
        menu.append(el('option', { value: curPreset, hidden: true }, curPreset.slice(2)));
    }
    menu.value = curPreset;
    runHooks('presetMenu');
}

function loadPreset(key, noUndo) {
    if (!noUndo) beforeChange(`preset:${key}`);
    curPreset = key;
    lastIdea = null;
    runHooks('stopCompare');
    const name = key.slice(2);
    if (key.startsWith('f:')) {
        const entry = libEntry(name);
        const values = dict(BASE);
        if (entry) Object.assign(values, entry[2]);
        for (const id of Object.keys(values)) if (!id.startsWith('_')) apply(id, values[id]);
        setPattern(values._pat);
        setMapPreset(values._map);
        setOrder(orderFromNames(values._order) || DEF_ORDER, false);
        G.smear.fill(0.5);
        sendGrid();
        runHooks('gridDraw');
        clearDirty();
        toast(`Loaded ${isolate(name)}`);
    } else if (key.startsWith('u:')) {
        send('presetLoad', { name });
    }
    drawPresetMenu();
}

// Older user presets lack values that later versions added; they get what those versions implied.
function migratePreset(params) {
    const has = (id) => Object.hasOwn(params, id);
    if (!has('pitchKeep')) {
        params.pitchKeep = 0;
        if (!has('keyHold')) params.keyHold = 0;
    }
    if (!has('hMode')) params.hMode = 0;
    if (!has('singer')) params.singer = 0;
    if (!has('engMode')) params.engMode = 1;
    if (!has('dblStyle')) params.dblStyle = 1;
}

function onPresetData(p) {
    if (!isObj(p)) return;
    const name = String(p.name ?? '');
    const data = isObj(p.data) ? p.data : {};
    if (isObj(data.params)) migratePreset(data.params);
    applySnapshot(data);
    curPreset = `u:${name}`;
    clearDirty();
    drawPresetMenu();
    toast(`Loaded ${isolate(name)}`);
}

function onPresetList(list) {
    userPresets = Array.isArray(list) ? list.filter((n) => typeof n === 'string') : [];
    drawPresetMenu();
}

function initPresetMenu() {
    const menu = $('#presetMenu');
    menu.addEventListener('change', () => {
        if (!menu.value.startsWith('i:')) loadPreset(menu.value);
    });
    drawPresetMenu();
}
