// The live data's way into the views: the histories first, then every text and picture that
// follows the "meters" events, and the canvases drawn each display frame.

function initLiveViews() {
    initCanvasColours();
    hook('meters', pushHistories);
    hook('meters', drawLiveTexts);
    hook('frame', drawEditCanvases);
    drawLiveTexts(M);
}
