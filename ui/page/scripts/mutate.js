// Mutate: a variation of the sound you hear. Some knobs move a little within their range, at the
// randomizer's level, as one undo step.

// Vocoder knobs that mean nothing in Real voices.
const MUTATE_VOCODER_ONLY = new Set(['bands', 'res', 'formant', 'sib', 'release', 'range', 'width', 'follow', 'blend', 'bright',
    'detune', 'swing', 'seqDepth', 'glide', 'seqSteps', 'morph', 'guard', 'smear', 'consEcho', 'hold', 'feedback', 'drift',
    'noise', 'bwidth', 'drive']);

// The voice nudges in Real voices: [suffix, reach per level, lowest, highest].
const MUTATE_VOICE = [['Lvl', 25, 20, 90], ['Pan', 40, -100, 100], ['Det', 8, 0, 20]];

function mutatedKnob(k, v, L) {
    const d = rollR(-0.15 * L, 0.15 * L);
    const x = k.log && k.min > 0 ? v * Math.pow(k.max / k.min, d) : v + d * (k.max - k.min);
    const limited = clamp(x, k.min, k.max);
    return k.int ? Math.round(limited) : limited;
}

function mutate() {
    beforeChange(uniqueKey('mutate'));
    lastIdea = null;
    const L = rollLevel;
    const real = isReal();
    const changed = new Set();
    const change = (id, x) => {
        if (P[id] === x) return;
        setP(id, x, true);
        changed.add(id);
    };
    for (const id of Object.keys(KN)) {
        if (NOPRESET.has(id) || id === 'mix' || !isNum(P[id]) || (real && MUTATE_VOCODER_ONLY.has(id))) continue;
        if (rollChance(0.25 + 0.35 * L)) change(id, mutatedKnob(KN[id], P[id], L));
    }
    if (rollChance(0.35 * L)) {
        const on = FX_BY_KEY[rollPick(MODIFIER_KEYS)].on;
        change(on, isNum(P[on]) && P[on] > 0.5 ? 0 : 1);
    }
    if (!real && rollChance(0.25 * L)) change('era', rollInt(0, ERA_SHORT.length - 1));
    if (real) {
        for (let i = 0; i < 8; i++) {
            if (!(isNum(P[`v${i}On`]) && P[`v${i}On`] > 0.5)) continue;
            for (const [suffix, reach, lo, hi] of MUTATE_VOICE) {
                const id = `v${i}${suffix}`;
                if (isNum(P[id])) change(id, clamp(P[id] + rollR(-reach * L, reach * L), lo, hi));
            }
        }
    }
    markDirty();
    toast(`Mutated ${changed.size} controls`);
}
