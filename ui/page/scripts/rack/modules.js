// What the rack can do with a module: its on state, power, reset and styles, and which style its
// controls hold right now.

const RKK = dict();                  // module key -> module record
for (const m of RK) {
    RKK[m.k] = m;
    m.cur = 0;                       // the style the arrows stand on
    m.adv_open = true;               // the extra controls start open
}

const CHAR_NEAR_SMALL = 0.03;        // tolerance for style values under 5 in magnitude
const CHAR_NEAR = 0.6;

let voiceMemory = null;              // the eight v<i>On values when the voices were switched off

const onValue = (id) => isNum(P[id]) && P[id] > 0.5;

function isOn(m) {
    if (m.k === 'voices') return voicesOn().length > 0;
    if (m.k === 'vocoder') return true;
    return m.on.some(onValue);
}

// Every id the module's controls show, its on ids first.
function moduleIds(m) {
    const ids = [...m.on];
    for (const c of [...m.main, ...m.adv]) ids.push(c.knob || c.seg || c.sel || c.tog);
    return ids;
}

const charValueNear = (v, want) => isNum(v) && Math.abs(v - want) <= (Math.abs(want) < 5 ? CHAR_NEAR_SMALL : CHAR_NEAR);

// The first style whose values the controls hold, -1 for none. An off module leaves its on ids
// out, so it still names the style its controls hold.
function charMatch(m) {
    if (m.k === 'voices') return m.chars.findIndex((c) => styleMatches(c.hp));
    const on = isOn(m);
    return m.chars.findIndex((c) => Object.keys(c.v).every((id) => (!on && m.on.includes(id)) || charValueNear(P[id], c.v[id])));
}

// What the style area shows: the matching style, "Custom" for an edited module that is on, else
// the style the arrows stand on.
function charName(m) {
    const i = charMatch(m);
    if (i >= 0) return m.chars[i].n;
    return isOn(m) ? 'Custom' : m.chars[m.cur].n;
}

// A voices style with its idea's loudness.
function applyVoiceStyle(key) {
    applyHP(key);
    trimLv(key, 0);
}

function applyChar(m, i) {
    const c = m.chars[i];
    if (c.hp) applyVoiceStyle(c.hp);
    else for (const id of Object.keys(c.v)) setP(id, c.v[id], true);
}

// Part of a composite action: every value quiet.
function setOn(m, on) {
    if (m.k === 'vocoder') return;
    if (m.k === 'voices') {
        if (!on) {
            voiceMemory = Array.from({ length: VOICE_COUNT }, (_, i) => (voiceOn(i) ? 1 : 0));
            for (let i = 0; i < VOICE_COUNT; i++) setP(voiceId(i, 'On'), 0, true);
        } else if (voiceMemory && voiceMemory.some(Boolean)) {
            voiceMemory.forEach((v, i) => setP(voiceId(i, 'On'), v, true));
        } else {
            applyVoiceStyle(m.chars[m.cur].hp);
        }
        return;
    }
    if (m.k === 'tune' && on && charMatch(m) < 0) applyChar(m, m.cur);
    for (const id of m.on) setP(id, on ? 1 : 0, true);
}

function resetValues(m) {
    if (m.k === 'voices') {
        for (let i = 0; i < VOICE_COUNT; i++) setP(voiceId(i, 'On'), 0, true);
        setP('mix', 100, true);
        setP('hGlide', 40, true);
        setP('hMode', 1, true);
        voiceMemory = null;
        return;
    }
    // The on ids follow: a reset module is switched off.
    for (const id of moduleIds(m)) if (id in FXBASE && !m.on.includes(id)) setP(id, FXBASE[id], true);
}

function powerModule(m) {
    beforeChange(`rkpw${m.k}`);
    const on = !isOn(m);
    setOn(m, on);
    toast(`${m.t} ${on ? 'on' : 'off'}`);
    scheduleRack();
}

function resetModule(m) {
    beforeChange(`rkrs${m.k}`);
    resetValues(m);
    setOn(m, false);
    m.cur = 0;
    toast(`${m.t} reset`);
    scheduleRack();
}

// The style arrows: from the matching style (or where the arrows stand) one step on, wrapping.
function stepChar(m, dir) {
    const match = charMatch(m);
    const n = m.chars.length;
    const next = ((match >= 0 ? match : m.cur) + dir + n) % n;
    beforeChange(uniqueKey('rkst'));
    m.cur = next;
    applyChar(m, next);
    for (const id of m.on) setP(id, 1, true);
    markDirty();
    toast(`${m.t}: ${m.chars[next].n}`);
    scheduleRack();
}

// The reverb's Duck button in the column's top row.
function toggleDuck() {
    const on = !(isNum(P.rvbDuck) && P.rvbDuck > 0.5);
    setP('rvbDuck', on ? 8 : 0);
    toast(on ? 'Duck on: the tail dips while you sing' : 'Duck off');
}
