// The MIX view in the Rack pane: the preset list at the left; the key band, the live picture with
// its texts and the In/Out panel at the top; the rack; the quick presets at the foot.

function buildMixView() {
    const pic = buildPitchPicture();
    const texts = buildPictureTexts();
    const main = el('div', { class: 'mix-main' },
        buildKeyBand(),
        el('div', { class: 'mix-top' },
            el('div', { class: 'mix-pic', 'data-clean': 'live' }, pic, texts.notice, texts.legend),
            buildInOut()),
        el('div', { id: 'rackSlot', class: 'rack-slot' }),
        buildQuickPresets());
    tabPane('Rack').append(el('div', { id: 'mixView', class: 'mixview' }, buildPresetList(), main));
    buildHeart();
    initKeyStatus();
}

// Once every view is built: the rack moves into its place in the MIX view, and the pieces that
// depend on the window size or stored choices are drawn.
function mixInit() {
    const rack = $('#rack');
    if (rack) $('#rackSlot').append(rack);
    initPresetSide();
    drawQuickPresets();
    drawPresetMenu();
}
