// The randomizer: a roll builds a set of values for the voices or the vocoder, the modifiers and
// the FX at the chosen level, then applies it as one undo step.

const ROLL_LEVELS = Object.freeze([['Subtle', 0.35], ['Bold', 0.65], ['Extreme', 1]]);
const ROLL_WILD = 0.9;        // from this level on the vocoder roll is the extreme one
const ROLL_SCOPES = Object.freeze(['all', 'vocoder', 'space', 'mangle']);

let rollLevel = 0.35;
let rollScope = 'all';
let rollRandom = Math.random;       // the source of every roll (tests give it a seed)

const rollU = () => rollRandom();
const rollR = (a, b) => a + (b - a) * rollU();
const rollLog = (a, b) => a * Math.pow(b / a, rollU());
const rollPick = (list) => list[Math.min(list.length - 1, Math.floor(rollU() * list.length))];
const rollChance = (p) => rollU() < p;
const rollInt = (lo, hi) => lo + Math.min(hi - lo, Math.floor(rollU() * (hi - lo + 1)));
const rollFloor = (k) => Math.floor(rollU() * k);

const ROLL_VOICE_POOL = [IV.third, IV.third, IV.third, IV.fifth, IV.fifth, IV.thirdDn, IV.thirdDn, IV.sixth, IV.fourthDn,
    IV.octDn, IV.oct, IV.uni];
const ROLL_PICK_TRIES = 64;

function rollVoices(v, L) {
    const n = L < 0.5 ? 1 + rollFloor(2) : L < ROLL_WILD ? 2 + rollFloor(2) : 2 + rollFloor(5);
    const used = new Set();
    for (let i = 0; i < 8; i++) {
        v[`v${i}On`] = i < n ? 1 : 0;
        if (i >= n) continue;
        let iv = rollPick(ROLL_VOICE_POOL);
        for (let t = 0; t < ROLL_PICK_TRIES && iv !== IV.uni && used.has(iv) && used.size < 6; t++) iv = rollPick(ROLL_VOICE_POOL);
        used.add(iv);
        const uni = iv === IV.uni;
        const oct = iv === IV.oct || iv === IV.octDn;
        const pan = rollR(25, uni ? 80 : 60);
        Object.assign(v, {
            [`v${i}Int`]: iv, [`v${i}Pan`]: i % 2 === 0 ? -pan : pan, [`v${i}Lvl`]: rollR(45, oct ? 55 : 72),
            [`v${i}Det`]: rollR(3, uni ? 14 : 9), [`v${i}Drift`]: rollR(15, uni ? 50 : 35),
        });
    }
    v.hGlide = rollPick([30, 40, 60, 90]);
    v.hMode = 1;
}

const rollSometimes = (p, make, otherwise = 0) => (rollChance(p) ? make() : otherwise);

// The sequencer: on with probability p, then its settings and a pattern.
function rollSequencer(v, p, on) {
    v.seqOn = rollChance(p) ? 1 : 0;
    if (v.seqOn) on(v);
}

function rollVocoderMusical(v, L) {
    v.era = rollPick([0, 1, 1, 3, 5, 8]);
    v.bandMode = rollPick([1, 1, 2]);
    v.bands = Math.round(rollR(16, 24 + 12 * L));
    v.res = rollR(20, 35 + 30 * L);
    v.formant = rollSometimes(0.3 * L, () => rollR(-3, 3));
    v.release = rollPick([40, 60, 80, 120, 180]);
    v.width = rollR(30, 80);
    v.car0 = rollPick(MIDI ? [0, 1, 2, 2, 12, 12] : [0, 1, 2, 2]);
    v.car3 = v.car0;
    v.car1 = 3;
    v.car2 = rollPick([3, 3, 9]);
    Object.assign(v, { lvl1: rollR(50, 80), lvl2: rollR(40, 70), lvl3: rollR(60, 90) });
    v.voicing = rollPick([0, 1, 1, 2]);
    Object.assign(v, { detune: rollR(8, 25), drift: rollR(15, 45), noise: rollR(0, 15), drive: rollR(5, 30), bwidth: 100, sib: rollR(40, 60) });
    rollSequencer(v, 0.15 * L, (s) => Object.assign(s, {
        seqRate: rollPick([0, 1]), seqDepth: rollR(40, 70), glide: rollR(20, 40), swing: 0, _pat: rollPick(['up', 'down', 'gate']),
    }));
    v.morph = 0;
    v.smear = rollSometimes(0.3 * L, () => rollR(10, 30));
    v.hold = rollSometimes(0.3 * L, () => rollR(10, 35));
    v.feedback = rollR(20, 45);
}

const ROLL_WILD_INTERVALS = [1, 4, 6, 8, 10, 2, 3, 7, 9, 12, 13, 0];

function rollVocoderWild(v, L) {
    if (rollChance(0.35 + 0.5 * L)) v.era = rollInt(0, 8);
    v.bandMode = rollSometimes(0.3 * L, () => rollPick([1, 2]));
    v.bands = Math.round(rollR(16, 24 + 40 * L));
    v.res = rollR(30, 60 + 40 * L);
    v.formant = rollSometimes(0.25 + 0.6 * L, () => rollR(-12 * L, 12 * L));
    v.release = rollPick([20, 35, 50, 70, 100, 160, 240]);
    v.width = rollR(20, 100);
    const carriers = MIDI ? [0, 1, 2, 11, 11, 12] : [0, 1, 2, 11, 11];
    v.car0 = rollPick(carriers);
    v.car3 = rollChance(0.6) ? v.car0 : rollPick(carriers);
    v.car1 = rollPick([3, 4, 5, 9, 4]);
    v.car2 = rollPick([6, 7, 8, 9, 3, 6]);
    Object.assign(v, { lvl1: rollR(40, 90), lvl2: rollR(40, 100), lvl3: rollR(40, 90) });
    v.voicing = rollInt(0, 3);
    v.detune = rollR(0, 15 + 35 * L);
    if (v.car0 === 11 || v.car3 === 11) {
        const n = 1 + rollFloor(1 + 6 * L);
        for (let i = 0; i < 8; i++) {
            v[`v${i}On`] = i < n ? 1 : 0;
            if (i >= 1 && i < n) Object.assign(v, { [`v${i}Int`]: rollPick(ROLL_WILD_INTERVALS), [`v${i}Pan`]: rollR(-100, 100) });
            Object.assign(v, { [`v${i}Det`]: rollR(0, 10 + 25 * L), [`v${i}Drift`]: rollR(5, 30 + 50 * L) });
        }
        v.v0Int = rollSometimes(0.2 * L, () => rollPick([1, 4, 8, 10]), IV.uni);
        v.hGlide = rollPick([5, 20, 40, 90, 180]);
    }
    rollSequencer(v, 0.15 + 0.5 * L, (s) => Object.assign(s, {
        seqRate: rollInt(0, 3), seqDepth: rollR(60, 100), glide: rollR(5, 40), swing: rollSometimes(0.4, () => rollR(10, 50)),
        _pat: rollPick(['up', 'down', 'rain', 'gate']),
    }));
    v.morph = 0;
    if (rollChance(0.15 + 0.5 * L)) {
        v.morph = rollR(20, 40 + 60 * L);
        v._map = rollPick(['mirror', 'shift', 'swap', 'chaos']);
    }
    v.guard = L < 1 ? rollR(60, 90) : rollR(15, 90);
    v.smear = rollSometimes(0.2 + 0.45 * L, () => rollR(15, 40 + 55 * L));
    v.echoTime = rollInt(0, 6);
    v.feedback = rollR(20, 40 + 50 * L);
    v.consEcho = rollR(30, 95);
    v.hold = rollSometimes(0.3 + 0.3 * L, () => rollR(10, 60 + 40 * L));
    Object.assign(v, { drift: rollR(5, 30 + 60 * L), noise: rollR(0, 10 + 30 * L), drive: rollR(10, 30 + 60 * L) });
    v.bwidth = rollSometimes(0.2 * L, () => rollR(40, 90), 100);
    v.sib = L < 1 ? Math.max(25, rollR(25, 60)) : rollR(10, 70);
}

const ROLL_FX_POOL = ['double', 'chorus', 'widen', 'delay', 'reverb', 'reverb', 'delay', 'tone'];
const ROLL_TONES = {
    cleanAir: [100, 20000, 0, 0, 2, 4, 0], warm: TONE_ROWS.warm, radio: TONE_ROWS.radio, phone: TONE_ROWS.phone,
    lofi: TONE_ROWS.lofi, mega: TONE_ROWS.mega,
};

// Each FX's settings for a roll; big is the Extreme level.
const ROLL_FX = {
    double: (v, L, big) => Object.assign(v, {
        dblStyle: big && rollChance(0.4) ? 1 : 0, dblWidth: rollR(50, 95), dblMix: rollR(30, big ? 80 : 60), dblTight: rollR(30, 80),
    }),
    chorus: (v, L, big) => {
        Object.assign(v, {
            choRate: big ? rollLog(0.1, 4) : rollLog(0.2, 1.2), choDepth: rollR(25, big ? 100 : 65), choMix: rollR(25, big ? 80 : 55),
        });
        v.choMode = rollSometimes(L < 0.5 ? 0.15 : 0.4, () => rollPick([1, 2]));
        v.choSync = v.choMode ? rollSometimes(0.5, () => rollPick([2, 3, 4])) : 0;
    },
    tone: (v, L, big) => {
        const rows = L < 0.5 ? ['cleanAir', 'warm'] : ['cleanAir', 'warm', 'radio', 'phone', 'lofi', ...(big ? ['mega'] : [])];
        Object.assign(v, toneRow(ROLL_TONES[rollPick(rows)]), { tnAuto: 1 });
    },
    widen: (v, L, big) => Object.assign(v, { wdWidth: rollR(110, big ? 200 : 170), wdSpread: rollR(10, big ? 90 : 50) }),
    delay: (v, L, big) => {
        v.dlyTime = rollPick([1, 2, 3, 3, 4, ...(big ? [0, 5, 6] : [])]);
        Object.assign(v, {
            dlyPing: rollChance(0.7) ? 1 : 0, dlyFb: rollR(10, big ? 75 : 45), dlyTone: rollR(20, 70), dlyDuck: rollR(20, 70),
            dlyMix: rollR(12, big ? 55 : 32),
        });
        v.dlyThrow = v.dlyTime >= 3 ? rollSometimes(0.25, () => rollPick([50, 80, 100])) : 0;
        v.dlyChoir = v.dlyThrow ? rollSometimes(0.35, () => rollPick([1, 2, 3])) : 0;
        v.dlyPitch = rollSometimes(L < 0.5 ? 0 : big ? 0.3 : 0.12, () => rollPick([1, 2, 3]));
        v.dlyWash = rollSometimes(0.3, () => rollR(20, 70));
    },
    reverb: (v, L, big) => {
        Object.assign(v, {
            rvbSize: rollR(25, big ? 100 : 70), rvbDamp: rollR(30, 70), rvbPre: rollPick([10, 20, 30, 40, 60]), rvbMix: rollR(12, big ? 70 : 35),
        });
        v.rvbGate = rollSometimes(L < 0.5 ? 0 : 0.15, () => rollR(40, 85));
        v.rvbShimmer = v.rvbGate ? 0 : rollSometimes(L < 0.5 ? 0.05 : 0.2, () => rollR(25, big ? 90 : 60));
    },
};

// What an FX that is not chosen leaves behind.
const ROLL_FX_REST = { chorus: { choMode: 0, choSync: 0 }, delay: { dlyThrow: 0, dlyChoir: 0, dlyPitch: 0, dlyWash: 0 }, reverb: { rvbGate: 0, rvbShimmer: 0 } };

function rollFx(v, L, forced) {
    for (const k of SPACE_FX_KEYS) v[FX_BY_KEY[k].on] = 0;
    let n = 0;
    if (forced) n = 1 + rollFloor(L < 0.5 ? 2 : L < ROLL_WILD ? 3 : 5);
    else if (rollChance(L < 0.5 ? 0.45 : 0.7)) n = 1 + rollFloor(L < 0.5 ? 2 : 3);
    const chosen = new Set();
    for (let t = 0; chosen.size < n && t < ROLL_PICK_TRIES * 4; t++) chosen.add(rollPick(ROLL_FX_POOL));
    const big = L > ROLL_WILD;
    for (const k of SPACE_FX_KEYS) {
        if (chosen.has(k)) {
            v[FX_BY_KEY[k].on] = 1;
            ROLL_FX[k](v, L, big);
        } else if (ROLL_FX_REST[k]) {
            Object.assign(v, ROLL_FX_REST[k]);
        }
    }
    if (isReal()) v.fxTarget = rollChance(0.3) ? 1 : 0;
}

// Below Extreme a whole roll only sometimes adds a gentle Sweep or Tune.
function rollModifiersGentle(v, L) {
    for (const k of MODIFIER_KEYS) v[FX_BY_KEY[k].on] = 0;
    if (L < 0.5) return;
    const which = rollPick(['sweep', 'tune', null, null, null]);
    if (which === 'sweep') {
        Object.assign(v, {
            filtOn: 1, filtType: 0, filtRate: rollPick([2, 3, 4]), filtFreq: rollLog(1500, 5000), filtDepth: rollR(20, 45), filtRes: rollR(10, 30),
        });
    } else if (which === 'tune') {
        Object.assign(v, {
            pitchOn: 1, pitchSt: 0, pitchKeep: 1, pitchTune: rollR(40, 80), pitchSpeed: rollR(40, 120), pitchMix: 100, pitchFmt: 0,
        });
    }
}

const ROLL_MODIFIER = {
    tune: (v, L) => {
        const steps = [-12, -7, -5, -3, 3, 5, 7, 12, ...(L > ROLL_WILD ? [-24, 24, -19, 19, -17] : [])];
        v.pitchSt = rollChance(0.8) ? rollPick(steps) : rollR(-24 * L, 24 * L);
        v.pitchMix = rollR(50, 100);
        v.pitchKeep = rollChance(0.35 + 0.4 * L) ? 0 : 1;
        v.pitchFmt = v.pitchKeep ? rollSometimes(0.3 * L, () => rollR(-4, 4)) : 0;
        v.pitchTune = rollSometimes(0.25, () => rollR(50, 100));
        v.pitchSpeed = rollR(0, 120);
    },
    ring: (v, L) => Object.assign(v, {
        ringFollow: rollChance(0.5) ? 1 : 0, ringRatio: rollPick([0.25, 0.5, 1, 1.5, 2, 3]), ringHz: rollLog(25, 1500),
        ringMix: rollR(20, 50 + 50 * L),
    }),
    drive: (v, L) => Object.assign(v, { distType: rollInt(0, 3), distDrive: rollR(20, 40 + 60 * L), distMix: rollR(40, 100) }),
    metal: (v, L) => Object.assign(v, { combOct: rollInt(0, 3), combFb: rollR(50, 70 + 28 * L), combMix: rollR(20, 40 + 40 * L) }),
    sweep: (v, L) => Object.assign(v, {
        filtType: rollInt(0, 2), filtRate: rollInt(0, 4), filtFreq: rollLog(300, 4000), filtDepth: rollR(30, 100), filtRes: rollR(20, 50 + 40 * L),
    }),
    glitch: (v, L) => Object.assign(v, {
        glitchRate: rollPick([1, 2, 2, 3, 4]), glitchDiv: rollInt(0, 3), glitchChance: rollR(15, 30 + 60 * L), glitchRev: rollR(0, 70),
    }),
    tape: (v, L) => Object.assign(v, { tapeLen: rollInt(0, 3), tapeChance: rollR(10, 20 + 50 * L) }),
};

function rollModifiersFull(v, L, forced) {
    const on = MODIFIER_KEYS.filter(() => rollChance(0.12 + 0.45 * L));
    if (forced && !on.length) on.push(rollPick(MODIFIER_KEYS));
    for (const k of MODIFIER_KEYS) {
        v[FX_BY_KEY[k].on] = on.includes(k) ? 1 : 0;
        if (on.includes(k)) ROLL_MODIFIER[k](v, L);
    }
}

// Applies a roll: known ids quietly (whole numbers for integer knobs), then the grid parts.
function applyRoll(v) {
    for (const id of Object.keys(v)) {
        if (id.startsWith('_') || !(id in P) || !isNum(v[id])) continue;
        setP(id, KN[id] && KN[id].int ? Math.round(v[id]) : v[id], true);
    }
    let grid = false;
    if (typeof v._pat === 'string') {
        setPattern(v._pat);
        grid = true;
    }
    if (typeof v._map === 'string') {
        setMapPreset(v._map);
        grid = true;
    }
    if (isNum(v.smear) && v.smear > 0) {
        for (let i = 0; i < G.smear.length; i++) G.smear[i] = rollU();
        grid = true;
    }
    if (grid) {
        sendGrid();
        runHooks('gridDraw');
    }
    markDirty();
}

const rollLevelName = () => (ROLL_LEVELS.find(([, l]) => l === rollLevel) || ROLL_LEVELS[0])[0];
const voicesText = (n) => `${n} ${n === 1 ? 'voice' : 'voices'}`;
const voicesOnCount = () => Array.from({ length: 8 }, (_, i) => P[`v${i}On`]).filter((x) => isNum(x) && x > 0.5).length;

function rollToast(scope) {
    const titles = fxOnTitles();
    let text;
    if (scope === 'space') {
        text = titles.length ? titles.join(', ') : 'no FX';
    } else {
        const era = isNum(P.era) ? ERA_SHORT[clamp(Math.round(P.era), 0, ERA_SHORT.length - 1)] : ERA_SHORT[0];
        text = scope === 'mangle' ? 'Mangle' : isReal() ? voicesText(voicesOnCount()) : era;
        if (titles.length) text += ` + ${titles.join(', ')}`;
    }
    toast(`${rollLevelName()} · ${text}`);
}

function randomize(scope = rollScope) {
    if (!ROLL_SCOPES.includes(scope)) return;
    beforeChange(uniqueKey('roll'));
    lastIdea = null;
    const L = rollLevel;
    const real = isReal();
    const v = {};
    // "FX tab only" and "Mangle only" leave the voices and the vocoder as they are.
    if (scope === 'all' || scope === 'vocoder') {
        if (real) rollVoices(v, L);
        else if (L < ROLL_WILD) rollVocoderMusical(v, L);
        else rollVocoderWild(v, L);
    }
    if (scope === 'all') {
        if (L < 1) rollModifiersGentle(v, L);
        else rollModifiersFull(v, L, false);
    } else if (scope === 'mangle') {
        rollModifiersFull(v, L, true);
    }
    if (scope === 'all' || scope === 'space') rollFx(v, L, scope === 'space');
    if (scope === 'all') {
        if (real) v.mix = rollR(70, 100);
        else if (L < ROLL_WILD) v.mix = rollR(55, 85);
        else v.mix = rollChance(0.25) ? rollPick([0, 20, 40]) : rollR(65, 100);
    }
    if (scope === 'mangle' && !real && isNum(P.mix) && P.mix > 90 && rollChance(0.5)) v.mix = rollPick([0, 30, 50]);
    applyRoll(v);
    rollToast(scope);
}

function setRollLevel(level) {
    if (!ROLL_LEVELS.some(([, l]) => l === level)) return;
    rollLevel = level;
    for (const b of $$('#rndLevel [data-level]')) {
        const lit = Number(b.dataset.level) === level;
        b.classList.toggle('on', lit);
        b.setAttribute('aria-pressed', String(lit));
    }
}

function initRandomizer() {
    for (const b of $$('#rndLevel [data-level]')) b.addEventListener('click', () => setRollLevel(Number(b.dataset.level)));
    const scope = $('#rndScope');
    scope.addEventListener('change', () => {
        if (ROLL_SCOPES.includes(scope.value)) rollScope = scope.value;
    });
    for (const b of $$('[data-roll]')) b.addEventListener('click', () => randomize(rollScope));
    for (const b of $$('[data-mutate]')) b.addEventListener('click', () => mutate());
    hook('roll', (s) => randomize(s));
    setRollLevel(rollLevel);
}
