// Builds the Edit view's pages and the two card racks, once at start-up.

function buildEditPages() {
    buildBandsPage();
    buildPhonemesPage();
    buildSongCarrierPage();
    buildHarmonyPage();
    buildSequencerPage();
    buildMatrixPage();
    buildSmearPage();
    buildCharacterPage();
}

function buildCardRacks() {
    buildFxPage();
    buildManglePage();
}
