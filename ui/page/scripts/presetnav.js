// Preset navigation: stepping through the menu with ‹ and ›, the save dialog, deleting a user
// preset (two clicks) and the preset folder.

const DELETE_ARM_MS = 2500;
const PRESET_NAME_MAX = 60;

// Every key of the menu, factory then user, in menu order.
function presetKeys() {
    const keys = [];
    for (const cat of libCategories()) for (const e of LIB) if (e[0] === cat) keys.push(`f:${e[1]}`);
    for (const n of userPresets) keys.push(`u:${n}`);
    return keys;
}

// One step through the menu, wrapping at both ends, from the user preset still on its way if there
// is one; from a key not in the menu › goes to the first and ‹ to the last.
function stepPreset(dir) {
    const keys = presetKeys();
    if (!keys.length) return;
    const i = keys.indexOf(pendingLoad ? `u:${pendingLoad.name}` : curPreset);
    const next = i < 0 ? (dir > 0 ? 0 : keys.length - 1) : (i + dir + keys.length) % keys.length;
    loadPreset(keys[next]);
}

// The save dialog. opts.name fills the field (else the current user preset's name); opts.favourite
// makes the saved preset a favourite (the header heart for an idea name).
let saveOpts = null;
let saveReturn = null;
let pendingSave = null;       // {favourite, slot} of the save sent and not yet answered

function openSaveDialog(opts = {}) {
    const dlg = $('#saveDlg');
    const field = $('#saveName');
    saveOpts = opts;
    saveReturn = document.activeElement;
    closePopups(null);
    const current = curPreset.startsWith('u:') ? curPreset.slice(2) : '';
    field.value = String(typeof opts.name === 'string' ? opts.name : current).slice(0, PRESET_NAME_MAX);
    dlg.hidden = false;
    field.focus();
    field.select();
}

function closeSaveDialog() {
    $('#saveDlg').hidden = true;
    saveOpts = null;
    if (saveReturn && document.contains(saveReturn)) saveReturn.focus({ preventScroll: true });
    saveReturn = null;
}

// Sends the save; the dialog stays open until the plug-in answers ("presetSaved").
function savePreset() {
    const name = $('#saveName').value.trim().slice(0, PRESET_NAME_MAX);
    if (!name) {
        toast('Type a name first');
        return;
    }
    if (!B) {
        toast('The browser preview cannot save presets');
        return;
    }
    pendingSave = { favourite: !!(saveOpts && saveOpts.favourite), slot: AB.cur };
    send('presetSave', { name, data: snapshot() });
}

// Only a save the plug-in confirms is listed, made current and unmarked, under the name it was
// stored as; a refusal or a failure shows the reason and leaves the dialog open for another name.
function onPresetSaved(p) {
    if (!isObj(p) || !pendingSave) return;
    const asked = pendingSave;
    pendingSave = null;
    if (p.ok !== true || typeof p.name !== 'string' || !p.name) {
        toast(typeof p.reason === 'string' && p.reason ? p.reason : 'That preset could not be saved.');
        return;
    }
    const key = `u:${p.name}`;
    if (!userPresets.includes(p.name)) userPresets.push(p.name);
    if (asked.slot === AB.cur) {
        curPreset = key;
        clearDirty();
    }
    runHooks('presetSaved', key, asked.favourite);
    drawPresetMenu();
    if (!$('#saveDlg').hidden) closeSaveDialog();
    toast(`Saved “${isolate(p.name)}”${asked.favourite ? ' to your favourites' : ''}`);
}

// Delete: the first click arms the button, a second one within 2.5 s deletes.
let deleteArmed = '';
let deleteTimer = 0;

function disarmDelete() {
    clearTimeout(deleteTimer);
    deleteArmed = '';
    drawDeleteButton();
}

function drawDeleteButton() {
    const btn = $('#delBtn');
    btn.disabled = !curPreset.startsWith('u:');
    btn.textContent = deleteArmed ? `Delete “${deleteArmed}”?` : 'Delete';
}

function deleteClick() {
    if (!curPreset.startsWith('u:')) return;
    const name = curPreset.slice(2);
    if (deleteArmed !== name) {
        deleteArmed = name;
        drawDeleteButton();
        clearTimeout(deleteTimer);
        deleteTimer = setTimeout(disarmDelete, DELETE_ARM_MS);
        return;
    }
    send('presetDelete', { name });
    userPresets = userPresets.filter((n) => n !== name);
    curPreset = `f:${START_PRESET}`;
    disarmDelete();
    drawPresetMenu();
    toast(`Deleted “${isolate(name)}”`);
}

function initPresetNav() {
    $('#presetPrev').addEventListener('click', () => stepPreset(-1));
    $('#presetNext').addEventListener('click', () => stepPreset(1));
    for (const b of $$('[data-save]')) b.addEventListener('click', () => openSaveDialog());
    $('#delBtn').addEventListener('click', deleteClick);
    $('#folderBtn').addEventListener('click', () => send('presetFolder'));
    $('#saveOk').addEventListener('click', savePreset);
    $('#saveCancel').addEventListener('click', closeSaveDialog);
    $('#saveDlg').addEventListener('keydown', (e) => {
        e.stopPropagation();
        if (e.key === 'Enter') {
            e.preventDefault();
            savePreset();
        } else if (e.key === 'Escape') {
            e.preventDefault();
            closeSaveDialog();
        }
    });
    hook('presetMenu', () => {
        if (deleteArmed && curPreset !== `u:${deleteArmed}`) disarmDelete();
        else drawDeleteButton();
    });
    drawDeleteButton();
}
