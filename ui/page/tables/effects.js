// The chain's effects as the page names them, in CHAIN order: key, title and on id.

const FX_TABLE = Object.freeze([
    ['tune', 'Tune', 'pitchOn'], ['ring', 'Ring', 'ringOn'], ['drive', 'Drive', 'distOn'], ['metal', 'Metal', 'combOn'],
    ['sweep', 'Sweep', 'filtOn'], ['glitch', 'Glitch', 'glitchOn'], ['tape', 'Tape stop', 'tapeOn'], ['tone', 'Tone', 'toneOn'],
    ['double', 'Double', 'dblOn'], ['chorus', 'Chorus', 'choOn'], ['widen', 'Widen', 'wdOn'], ['delay', 'Delay', 'dlyOn'],
    ['reverb', 'Reverb', 'rvbOn'],
].map(([k, t, on]) => Object.freeze({ k, t, on })));

const FX_BY_KEY = dict(Object.fromEntries(FX_TABLE.map((e) => [e.k, e])));
const LEVEL_FX = Object.freeze({ k: 'level', t: 'Level', on: 'lvlOn' });
const MODIFIER_KEYS = Object.freeze(['tune', 'ring', 'drive', 'metal', 'sweep', 'glitch', 'tape']);
const SPACE_FX_KEYS = Object.freeze(['tone', 'double', 'chorus', 'widen', 'delay', 'reverb']);

// The vocoder eras' short names.
const ERA_SHORT = Object.freeze(['Clean', 'Analog', 'Lo-fi', 'HD', 'Talkbox', 'Retro 78', 'Whisper', 'Robot', 'Space']);

const fxOn = (e) => isNum(P[e.on]) && P[e.on] > 0.5;

// The titles of the effects that are on, in chain order.
const fxOnTitles = () => FXO.map((slot) => FX_TABLE[slot]).filter(fxOn).map((e) => e.t);
