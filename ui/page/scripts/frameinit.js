// Start-up of the presets navigation, randomizer, look, help and eyes-off pieces, in two steps.

// After the views and the preset menu exist, before the editor's events are listened to.
function initFrame() {
    initPresetNav();
    initRandomizer();
    initLookControls();
    initHoverHelp();
    initSizes();
    initGuide();
}

// After the MIX view is wired, before the stored layout is applied.
function initFrameLate() {
    fillHelp();
    initCleanLayout();
    initEyesOff();
    initFirstMinute();
}
