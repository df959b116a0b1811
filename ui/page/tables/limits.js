// The plain range of every parameter that is not 0..100 %, as the plug-in declares it: id -> [min,
// max, 1 when it takes whole numbers only]. Values from outside (user presets, kept history) are
// limited to these as the plug-in limits them, so the page holds what the plug-in plays. Written
// as JSON: the plug-in's tests read it from the built page and hold it against the parameter layout.
const PARAM_LIMITS = dict({
    "engMode": [0, 1, 1], "bandMode": [0, 2, 1], "keyAuto": [0, 1, 1], "keyHold": [0, 1, 1], "root": [0, 11, 1],
    "scale": [0, 5, 1], "bands": [8, 64, 1], "range": [3, 8, 0], "formant": [-12, 12, 0], "release": [5, 400, 0],
    "car0": [0, 12, 1], "car1": [0, 12, 1], "car2": [0, 12, 1], "car3": [0, 12, 1], "detune": [0, 50, 0],
    "voicing": [0, 3, 1], "seqOn": [0, 1, 1], "seqRate": [0, 3, 1], "seqSteps": [4, 32, 1], "echoTime": [0, 6, 1],
    "feedback": [0, 95, 0], "freeze": [0, 1, 1], "padMode": [0, 1, 1], "era": [0, 8, 1], "v0On": [0, 1, 1],
    "v0Int": [0, 13, 1], "v0Det": [0, 50, 0], "v0Pan": [-100, 100, 0], "v0Fmt": [-6, 6, 0], "v1On": [0, 1, 1],
    "v1Int": [0, 13, 1], "v1Det": [0, 50, 0], "v1Pan": [-100, 100, 0], "v1Fmt": [-6, 6, 0], "v2On": [0, 1, 1],
    "v2Int": [0, 13, 1], "v2Det": [0, 50, 0], "v2Pan": [-100, 100, 0], "v2Fmt": [-6, 6, 0], "v3On": [0, 1, 1],
    "v3Int": [0, 13, 1], "v3Det": [0, 50, 0], "v3Pan": [-100, 100, 0], "v3Fmt": [-6, 6, 0], "v4On": [0, 1, 1],
    "v4Int": [0, 13, 1], "v4Det": [0, 50, 0], "v4Pan": [-100, 100, 0], "v4Fmt": [-6, 6, 0], "v5On": [0, 1, 1],
    "v5Int": [0, 13, 1], "v5Det": [0, 50, 0], "v5Pan": [-100, 100, 0], "v5Fmt": [-6, 6, 0], "v6On": [0, 1, 1],
    "v6Int": [0, 13, 1], "v6Det": [0, 50, 0], "v6Pan": [-100, 100, 0], "v6Fmt": [-6, 6, 0], "v7On": [0, 1, 1],
    "v7Int": [0, 13, 1], "v7Det": [0, 50, 0], "v7Pan": [-100, 100, 0], "v7Fmt": [-6, 6, 0], "singer": [0, 3, 1],
    "hBal": [0, 1, 1], "arrange": [0, 6, 1], "hGlide": [0, 300, 0], "hMode": [0, 1, 1], "sectionsOn": [0, 1, 1],
    "part": [0, 4, 1], "pitchOn": [0, 1, 1], "pitchSt": [-24, 24, 0], "pitchKeep": [0, 1, 1], "pitchFmt": [-6, 6, 0],
    "pitchSpeed": [0, 400, 0], "pitchInKey": [0, 1, 1], "ringOn": [0, 1, 1], "ringFollow": [0, 1, 1],
    "ringHz": [20, 3000, 0], "ringRatio": [0.125, 8, 0], "distOn": [0, 1, 1], "distType": [0, 3, 1],
    "combOn": [0, 1, 1], "combOct": [0, 3, 1], "combFb": [0, 98, 0], "combChord": [0, 1, 1], "filtOn": [0, 1, 1],
    "filtType": [0, 2, 1], "filtRate": [0, 4, 1], "filtFreq": [100, 12000, 0], "glitchOn": [0, 1, 1],
    "glitchRate": [0, 4, 1], "glitchDiv": [0, 3, 1], "tapeOn": [0, 1, 1], "tapeLen": [0, 3, 1], "dblOn": [0, 1, 1],
    "dblStyle": [0, 1, 1], "choOn": [0, 1, 1], "choRate": [0.05, 5, 0], "wdOn": [0, 1, 1], "wdWidth": [0, 200, 0],
    "dlyOn": [0, 1, 1], "dlyTime": [0, 6, 1], "dlyPing": [0, 1, 1], "rvbOn": [0, 1, 1], "rvbPre": [0, 150, 0],
    "fxTarget": [0, 1, 1], "toneOn": [0, 1, 1], "tnLow": [20, 1000, 0], "tnHigh": [1000, 20000, 0],
    "tnBody": [-12, 12, 0], "tnPres": [-12, 12, 0], "tnAir": [-12, 12, 0], "tnAuto": [0, 1, 1], "choMode": [0, 2, 1],
    "choSync": [0, 4, 1], "dlyPitch": [0, 3, 1], "dlyChoir": [0, 3, 1], "rvbDuck": [0, 24, 0], "lvlOn": [0, 1, 1],
    "lvlSpace": [0, 1, 1], "inGain": [-24, 24, 0], "outGain": [-24, 12, 0], "wetSolo": [0, 1, 1], "bypass": [0, 1, 1],
    "fixedLat": [0, 1, 1]
});

// v limited to id's range, whole numbers rounded.
function limitParam(id, v) {
    const [min, max, whole] = PARAM_LIMITS[id] || [0, 100, 0];
    const x = clamp(v, min, max);
    return whole ? Math.round(x) : x;
}
