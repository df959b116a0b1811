// The Analyze page: quick analysis with its suggestions, clarity and the whole-song map.

function buildAnalyzePage() {
    const pane = tabPane('Analyze');
    buildAnalysisBlock(pane);
    buildClarity(pane);
    buildSongMap(pane);
}
