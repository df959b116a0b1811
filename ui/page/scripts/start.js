// Start-up, once, top to bottom; later steps rely on the earlier ones.

function start() {
    // Bridge, undo machinery, tabs and the sound switch.
    installGuards();
    initHeader();
    buildTabs();
    initSoundSwitch();
    initMixEdit();
    // Controls and the regions built from them.
    buildStrip();
    buildFooter();
    buildEditPages();
    buildCardRacks();
    buildRack();
    initPresetMenu();
    // The editor's events.
    registerListeners();
    // The stored layout (not sent), the first view and the drawing loop.
    setLayout(store.get('ostrel.layout') || 'clean', false);
    setSkin('dark', false);
    showTab('Rack');
    runHooks('gridDraw');
    startDrawLoop();
    // Ready for the editor, or the preview in a plain browser.
    if (B) send('ready');
    else demo();
    installSelectMenus();
}

start();
