// The current preset, its edited mark, the preset menu and loading presets: factory presets are
// applied by the page itself, user presets are asked for with "presetLoad" and arrive as "presetData".

let curPreset = `f:${START_PRESET}`;
let dirty = false;
let lastIdea = null;          // the harmony idea the voices came from, null when none
let userPresets = [];
let pendingLoad = null;       // {name, slot, undo} of the user preset asked for and not yet arrived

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
    if (key.startsWith('u:')) {
        // Nothing changes until the sound arrives ("presetData"): a preset that cannot be read then
        // changes nothing, and one that has gone from the folder is never shown as chosen.
        pendingLoad = { name: key.slice(2), slot: AB.cur, undo: !noUndo };
        send('presetLoad', { name: pendingLoad.name });
        drawPresetMenu();
        return;
    }
    pendingLoad = null;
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

// The user preset asked for: its load is the undo step, on the slot it was asked for. A reply for
// another name (an earlier choice) or after the user moved to the other slot changes nothing.
function onPresetData(p) {
    if (!isObj(p) || !pendingLoad || String(p.name) !== pendingLoad.name) return;
    const asked = pendingLoad;
    pendingLoad = null;
    if (asked.slot !== AB.cur) return;
    const data = p.data;
    if (!isObj(data) || !isObj(data.params)) {
        toast('That preset could not be read');
        return;
    }
    if (asked.undo) beforeChange(`preset:u:${asked.name}`);
    migratePreset(data.params);
    applySnapshot(data);
    curPreset = `u:${asked.name}`;
    clearDirty();
    drawPresetMenu();
    toast(`Loaded ${isolate(asked.name)}`);
}

function onPresetList(list) {
    userPresets = Array.isArray(list) ? list.filter((n) => typeof n === 'string') : [];
    // A preset asked for that the list no longer holds will not arrive.
    if (pendingLoad && !userPresets.includes(pendingLoad.name)) pendingLoad = null;
    drawPresetMenu();
}

function initPresetMenu() {
    const menu = $('#presetMenu');
    menu.addEventListener('change', () => {
        if (!menu.value.startsWith('i:')) loadPreset(menu.value);
    });
    drawPresetMenu();
}
