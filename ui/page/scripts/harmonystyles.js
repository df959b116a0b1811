// Harmony styles applied to the eight voices and recognised in them.

const VOICE_COUNT = 8;
const VOICE_LEVEL = 80;          // level of an entry that gives none
const REAL_VOICE_LEVEL = 65;     // the same in Real voices
const STYLE_NEAR = 0.6;

const voiceId = (i, name) => `v${i}${name}`;
const voiceOn = (i) => isNum(P[voiceId(i, 'On')]) && P[voiceId(i, 'On')] > 0.5;
const voicesOn = () => Array.from({ length: VOICE_COUNT }, (_, i) => i).filter(voiceOn);

// The gain of an idea: take 0 the plain idea, 1..3 Safe, Expressive, Wild; 1 for other styles.
function ideaGain(key, take = 0) {
    const row = IDEADB[key];
    return row && isNum(row[take]) ? Math.pow(10, row[take] / 20) : 1;
}

// The style's entry per voice (null: that voice is off). In Real voices the centred unison is the
// singer's own voice, so that voice stays off, and entries without a level get 65.
function hpList(key) {
    const style = HP[key];
    const real = isReal();
    return Array.from({ length: VOICE_COUNT }, (_, i) => {
        const e = style && style.v[i];
        if (!e) return null;
        const [iv, pan, det, lvl] = e;
        if (real && iv === UNISON && pan === 0 && det === 0) return null;
        return { iv, pan, det, lvl: lvl !== undefined ? lvl : real ? REAL_VOICE_LEVEL : undefined };
    });
}

// Sets the voices to the style; part of a composite action, so every value is quiet.
function applyHP(key) {
    hpList(key).forEach((e, i) => {
        setP(voiceId(i, 'On'), e ? 1 : 0, true);
        if (!e) return;
        setP(voiceId(i, 'Int'), e.iv, true);
        setP(voiceId(i, 'Pan'), e.pan, true);
        setP(voiceId(i, 'Det'), e.det, true);
        setP(voiceId(i, 'Lvl'), e.lvl !== undefined ? e.lvl : VOICE_LEVEL, true);
    });
    if (HP_CHORDS.has(key)) setP('hMode', 1, true);
}

// Every voice that is on takes the idea's loudness.
function trimLv(key, take = 0) {
    const g = ideaGain(key, take);
    for (const i of voicesOn()) {
        const lvl = isNum(P[voiceId(i, 'Lvl')]) ? P[voiceId(i, 'Lvl')] : VOICE_LEVEL;
        setP(voiceId(i, 'Lvl'), Math.min(100, Math.round(lvl * g)), true);
    }
}

const within = (a, b, d) => isNum(a) && Math.abs(a - b) <= d;

// True when the voices hold the style, at the idea's gain or (when that is not 1) at gain 1.
function styleMatches(key) {
    if (!HP[key]) return false;
    const list = hpList(key);
    const at = (g) => list.every((e, i) => {
        if (!e) return !voiceOn(i);
        if (!voiceOn(i)) return false;
        const lvl = Math.min(100, Math.round((e.lvl !== undefined ? e.lvl : VOICE_LEVEL) * g));
        return Math.round(P[voiceId(i, 'Int')]) === e.iv && within(P[voiceId(i, 'Pan')], e.pan, STYLE_NEAR)
            && within(P[voiceId(i, 'Det')], e.det, STYLE_NEAR) && within(P[voiceId(i, 'Lvl')], lvl, STYLE_NEAR);
    });
    const g = ideaGain(key);
    return at(g) || (g !== 1 && at(1));
}
