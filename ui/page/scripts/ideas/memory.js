// Which idea and take made the current voices: the states the page has produced (by voice
// signature), recognition of the current state, and the page memory that keeps them in the
// project ("ui" {meta} out, "hello".uiMeta back).

const SEEN_KEEP = 48;
const META_EVERY_MS = 1000;
const FORMANT_NEAR = 0.05;
const SINGER_IDS = ['singer', 'singSep', 'singExpr', 'singBreath', 'arrange'];
const SIG_VOICE = ['On', 'Int', 'Pan', 'Det', 'Lvl'];
const SIG_COLOUR = ['Drift', 'Fmt'];

const SEEN = new Map();       // voice signature -> {idea, take (null: the plain idea), clicked}
const SEEN_BASE = new Set();  // base signatures of those states
let metaSent = '';

const sigValue = (id) => String(Math.round(10 * (isNum(P[id]) ? P[id] : 0)));

function signature(withColour) {
    const parts = SINGER_IDS.map(sigValue);
    for (let i = 0; i < VOICE_COUNT; i++) {
        for (const s of withColour ? [...SIG_VOICE, ...SIG_COLOUR] : SIG_VOICE) parts.push(sigValue(voiceId(i, s)));
    }
    return parts.join(',');
}
const voiceSig = () => signature(true);
const baseSig = () => signature(false);

// Insertion order is recency: a state seen again moves to the end; the oldest go first.
function keepRecent(coll, key, value) {
    coll.delete(key);
    if (coll instanceof Map) coll.set(key, value);
    else coll.add(key);
    while (coll.size > SEEN_KEEP) coll.delete(coll.keys().next().value);
}

function rememberSeen(idea, take, clicked) {
    keepRecent(SEEN, voiceSig(), { idea, take, clicked });
    keepRecent(SEEN_BASE, baseSig());
}

// The current voices forgotten as an idea (a preset saved from them is its own sound).
function forgetSeen() {
    SEEN.delete(voiceSig());
    SEEN_BASE.delete(baseSig());
}

// {idea, take, clicked} of the current voices, or null.
function ideaNow() {
    const seen = SEEN.get(voiceSig());
    if (seen) return seen;
    if (SEEN_BASE.has(baseSig())) return null;
    if (voicesOn().some((i) => Math.abs(isNum(P[voiceId(i, 'Fmt')]) ? P[voiceId(i, 'Fmt')] : 0) > FORMANT_NEAR)) return null;
    const k = IDEAS.findIndex(styleMatches);
    return k >= 0 ? { idea: k, take: null, clicked: false } : null;
}

const ideaEdited = () => !ideaNow() && lastIdea !== null && voicesOn().length > 0;

const validIdea = (k) => Number.isInteger(k) && k >= 0 && k < IDEAS.length;
const validSeen = (r) => isObj(r) && validIdea(r.idea) && (r.take === null || TAKE_KEYS.includes(r.take));

// The editor keeps at most 20,000 characters of it, and a cut text would be unreadable: the oldest
// states are left out until it fits.
const META_MAX = 20000;

function uiMetaText() {
    const seen = [...SEEN.entries()];
    const base = [...SEEN_BASE];
    let text = '';
    for (let n = SEEN_KEEP; n >= 0; n--) {
        text = JSON.stringify({ pre: curPreset, dirty, idea: lastIdea, seen: n ? seen.slice(-n) : [], base: n ? base.slice(-n) : [] });
        if (text.length <= META_MAX) break;
    }
    return text;
}

// "hello".uiMeta: the memory as this page wrote it; anything else is skipped entry by entry.
function uiMetaLoad(text) {
    const meta = parseJson(text);
    if (!isObj(meta)) return;
    if (typeof meta.pre === 'string' && /^[fu]:/.test(meta.pre)) curPreset = meta.pre;
    setDirty(meta.dirty === true);
    lastIdea = validIdea(meta.idea) ? meta.idea : null;
    SEEN.clear();
    SEEN_BASE.clear();
    for (const pair of Array.isArray(meta.seen) ? meta.seen.slice(-SEEN_KEEP) : []) {
        if (!Array.isArray(pair) || typeof pair[0] !== 'string' || !validSeen(pair[1])) continue;
        SEEN.set(pair[0], { idea: pair[1].idea, take: pair[1].take, clicked: pair[1].clicked === true });
    }
    for (const sig of Array.isArray(meta.base) ? meta.base.slice(-SEEN_KEEP) : []) if (typeof sig === 'string') SEEN_BASE.add(sig);
    metaSent = uiMetaText();
    drawPresetMenu();
    scheduleRack();
}

function sendUiMeta() {
    if (!B) return;
    const text = uiMetaText();
    if (text === metaSent) return;
    metaSent = text;
    send('ui', { meta: text });
}

// The memory is sent only once "hello" has brought the stored one, so a page that has not heard
// from the editor yet never overwrites it.
let metaTimer = 0;
function initIdeaMemory() {
    // A saved preset is a sound of its own, no longer the idea its voices came from.
    hook('presetSaved', forgetSeen);
    hook('uiMeta', (text) => {
        uiMetaLoad(text);
        if (!metaTimer) metaTimer = setInterval(sendUiMeta, META_EVERY_MS);
    });
}
