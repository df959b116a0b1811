// The factory preset library: entries [category, name, values] laid over BASE. Values may also hold
// _pat (a step-grid pattern), _map (a band-map preset) and _order (13 effect names of CHAIN).

// A Real voices sound: voices[i] empty means voice i off, else [interval, pan, level, detune, drift]
// with detune 6 and drift 20 when omitted; extra values come last.
function RV(voices, extra) {
    const v = { engMode: 0, mix: 100, hGlide: 40, keyHold: 1, hMode: 1 };
    for (let i = 0; i < 8; i++) {
        const e = voices[i];
        v[`v${i}On`] = e ? 1 : 0;
        if (!e) continue;
        const [interval, pan, level, detune = 6, drift = 20] = e;
        Object.assign(v, { [`v${i}Int`]: interval, [`v${i}Pan`]: pan, [`v${i}Lvl`]: level, [`v${i}Det`]: detune, [`v${i}Drift`]: drift });
    }
    return Object.assign(v, extra);
}

const START_PRESET = 'Init · Dry Vocal';

const LIB = [
    ['Start', START_PRESET, RV([])],
];
