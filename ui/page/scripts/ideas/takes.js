// The takes of a harmony idea (Safe, Expressive, Wild: other voices, singers and arrangement at
// the plain idea's loudness) and setting the voices from an idea or a take. Ideas are indices
// into IDEAS; takes are keys of TAKES.

const TAKE_DRIFT = 20;
const SAFE_PAN = 0.7;
const SAFE_DETUNE = 0.5;
const WILD_PAN = 1.35;
const WILD_DETUNE = 8;
const WILD_DETUNE_MAX = 50;
const WILD_ADD = [1, 10, 12];        // −oct, +oct, +oct +5th; −2 oct when all are used
const WILD_ADD_LAST = 0;
const WILD_ADD_LEVEL = 55;

const ideaKey = (k) => IDEAS[k];
const ideaName = (k) => HP[IDEAS[k]].name;
const takeOf = (t) => TAKES.find((x) => x.k === t);
const entryLevel = (e) => (isNum(e.lvl) ? e.lvl : VOICE_LEVEL);
const listPower = (list) => list.reduce((s, e) => s + (e ? Math.pow(entryLevel(e) / 100, 2) : 0), 0);

// The voice entries of take t of idea k: per voice {iv, pan, det, lvl} or null for a voice that
// is off.
function takeList(k, t) {
    const plain = hpList(ideaKey(k));
    let list = plain.map((e) => (e ? { ...e } : null));
    const count = list.filter(Boolean).length;
    if (t === 'safe') {
        let keep = Math.max(2, Math.ceil(count / 2));
        list = list.map((e) => {
            if (!e || keep <= 0) return null;
            keep--;
            return { ...e, pan: Math.round(e.pan * SAFE_PAN), det: Math.round(e.det * SAFE_DETUNE) };
        });
    } else if (t === 'wild') {
        if (count < VOICE_COUNT) {
            const used = new Set(list.filter(Boolean).map((e) => e.iv));
            const iv = WILD_ADD.find((x) => !used.has(x));
            list[list.indexOf(null)] = { iv: iv === undefined ? WILD_ADD_LAST : iv, pan: 0, det: 10, lvl: WILD_ADD_LEVEL };
        }
        list = list.map((e) => (e ? {
            ...e, pan: clamp(Math.round(e.pan * WILD_PAN), -100, 100), det: Math.min(WILD_DETUNE_MAX, e.det + WILD_DETUNE),
        } : null));
    }
    const power = listPower(list);
    if (power > 0) {
        const loudest = Math.max(...list.filter(Boolean).map(entryLevel));
        const g = Math.min(Math.sqrt(listPower(plain) / power), 100 / loudest);
        list = list.map((e) => (e ? { ...e, lvl: Math.round(entryLevel(e) * g) } : null));
    }
    return list;
}

// Part of a composite action: every value quiet.
function setVoicesFrom(list) {
    list.forEach((e, i) => {
        setP(voiceId(i, 'On'), e ? 1 : 0, true);
        if (e) {
            setP(voiceId(i, 'Int'), e.iv, true);
            setP(voiceId(i, 'Pan'), e.pan, true);
            setP(voiceId(i, 'Det'), e.det, true);
            setP(voiceId(i, 'Lvl'), entryLevel(e), true);
        }
    });
    plainVoiceColour();
}

// Every voice without formant shift and with the takes' drift.
function plainVoiceColour() {
    for (let i = 0; i < VOICE_COUNT; i++) {
        setP(voiceId(i, 'Fmt'), 0, true);
        setP(voiceId(i, 'Drift'), TAKE_DRIFT, true);
    }
}

const takeSingers = (k, t) => (t === 'wild' && WILD_SYNTH_IDEAS.has(ideaKey(k)) ? WILD_SYNTH_SINGERS : TAKE_SINGERS[t]);

function doTake(k, t) {
    setVoicesFrom(takeList(k, t));
    trimLv(ideaKey(k), 1 + TAKE_KEYS.indexOf(t));
    const [singer, sep, expr, breath] = takeSingers(k, t);
    setP('singer', singer, true);
    setP('singSep', sep, true);
    setP('singExpr', expr, true);
    setP('singBreath', breath, true);
    setP('arrange', TAKEARR[t][k], true);
    rememberSeen(k, t, true);
    lastIdea = k;
}

// The plain idea: its style at its loudness, voices without formant shift.
function doIdea(k) {
    applyHP(ideaKey(k));
    trimLv(ideaKey(k), 0);
    plainVoiceColour();
    rememberSeen(k, null, true);
    lastIdea = k;
}
