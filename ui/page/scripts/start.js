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
    initFrame();
    // The MIX view with harmony ideas and song parts; the Analyze page; the live data.
    buildMixView();
    buildIdeas();
    buildPartsRow();
    buildAnalyzePage();
    initLiveViews();
    // The editor's events.
    registerListeners();
    mixInit();
    // Help texts, the Clean layout machinery, eyes-off and the first minute.
    initFrameLate();
    // The stored layout (not sent), the first view and the drawing loop.
    const storedLayout = store.get('ostrel.layout');
    setLayout(LAYOUTS.includes(storedLayout) ? storedLayout : 'clean', false);
    setSkin('dark', false);
    showTab('Rack');
    runHooks('gridDraw');
    startDrawLoop();
    // Ready for the editor, or the preview in a plain browser.
    if (B) send('ready');
    else {
        document.body.classList.remove('starting');
        demo();
    }
    installSelectMenus();
}

start();
