// The skin and the layout of the page, kept in the plug-in state through "ui" events.

const SKINS = ['dark', 'light', 'blender', 'eq'];
const LAYOUTS = ['clean', 'classic'];

let LAYOUT = 'clean';

function setSkin(skin, save) {
    const s = SKINS.includes(skin) ? skin : 'dark';
    document.body.dataset.skin = s;
    if (save) send('ui', { skin: s });
    runHooks('skin', s);
}

function setLayout(layout, save) {
    if (!LAYOUTS.includes(layout)) return;
    LAYOUT = layout;
    document.body.dataset.layout = layout;
    if (save) {
        store.set('ostrel.layout', layout);
        send('ui', { layout });
    }
    runHooks('layout', layout);
}
