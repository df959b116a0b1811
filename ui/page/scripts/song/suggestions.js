// The settings a quick analysis suggests: each {title, text, kind, values()} where values are
// read when the suggestion is applied, so "Apply all" builds on the suggestions before it.

const WORDY = 0.35;

function keySuggestion(a, key, real) {
    if (a.keyConf > 0.25) {
        return { title: `Lock the key to ${key}`, text: 'Ostrel heard the key clearly: keep it so the harmony never wanders.',
            values: () => ({ keyAuto: 0, root: pc12(a.keyRoot), scale: a.keyMinor ? 0 : 1 }) };
    }
    return real
        ? { title: 'Set the key by hand', text: 'Ostrel was not sure of the key: pick it in the key menu if you know it.', values: () => ({ keyAuto: 0 }) }
        : { title: 'Keep Auto key', text: 'Ostrel was not sure of the key yet: let it keep listening.', values: () => ({ keyAuto: 1 }) };
}

function vocoderSuggestions(a) {
    const wordy = a.cons > WORDY;
    const bands = wordy ? 32 : 24;
    const sib = clamp(Math.round(25 + 120 * a.sib), 20, 75);
    const release = wordy ? 40 : 80;
    const list = [
        { title: `${bands} bands`, text: wordy ? 'Many words: more bands keep them clear.' : 'A sung line: fewer bands sound smoother.', values: () => ({ bands }) },
        { title: `Sibilance ${sib}%`, text: 'How much of your s and t sounds passes through.', kind: sib > 45 ? 'warn' : '', values: () => ({ sib }) },
        { title: `Release ${release} ms`, text: wordy ? 'Short, so words do not smear.' : 'Longer, so sustained notes flow.', values: () => ({ release }) },
        a.sc ? { title: 'Song chords on vowels', text: 'The song on the sidechain plays your vowels.', values: () => ({ car0: 2 }) }
            : { title: 'Harmony on vowels', text: 'Without a song, the harmony voices play your vowels.', values: () => ({ car0: 11 }) },
    ];
    if (isNum(P.morph) && P.morph > 20) list.push({ title: 'Consonant guard 80%', text: 'Keeps words readable while the bands are scrambled.', values: () => ({ guard: 80 }) });
    return list;
}

const voicesOff = () => Object.fromEntries(Array.from({ length: 8 }, (_, i) => [voiceId(i, 'On'), 0]));

function realSuggestions(a) {
    const wordy = a.cons > WORDY;
    const list = [
        a.sc ? { title: 'Harmony follows: Chords', text: 'The song is on the sidechain: the voices follow its chords.', values: () => ({ hMode: 1 }) }
            : { title: 'Harmony follows: Key', text: 'No song on the sidechain: the voices stay in the key.', values: () => ({ hMode: 0 }) },
        wordy
            ? { title: 'One voice, a third above', text: 'A wordy line: one voice keeps it clear.',
                values: () => ({ ...voicesOff(), v1On: 1, v1Int: 6, v1Pan: -30, v1Lvl: 55 }) }
            : { title: 'A third and a fifth, spread wide', text: 'A sung line carries two voices well.',
                values: () => ({ ...voicesOff(), v1On: 1, v1Int: 6, v1Pan: -50, v1Lvl: 62, v2On: 1, v2Int: 8, v2Pan: 50, v2Lvl: 52 }) },
        { title: `Glide ${wordy ? 30 : 70} ms`, text: wordy ? 'Quick, so the voices keep up with the words.' : 'Slower, so the voices slide like singers.',
            values: () => ({ hGlide: wordy ? 30 : 70 }) },
    ];
    if (a.sib > 0.2) {
        list.push({ title: 'Voices at 50% or less', text: 'A bright voice: quieter harmonies keep the s sounds soft.',
            values: () => Object.fromEntries(voicesOn().map((i) => [voiceId(i, 'Lvl'), Math.min(isNum(P[voiceId(i, 'Lvl')]) ? P[voiceId(i, 'Lvl')] : 80, 50)])) });
    }
    if (!wordy && voicesOn().length <= 2) {
        list.push({ title: 'Add a natural double', text: 'Two unison voices left and right thicken the lead.',
            values: () => ({ v4On: 1, v4Int: UNISON, v4Pan: -75, v4Lvl: 40, v4Det: 10, v4Drift: 35,
                v5On: 1, v5Int: UNISON, v5Pan: 75, v5Lvl: 40, v5Det: 10, v5Drift: 35 }) });
    }
    return list;
}

function buildSuggestions(a, key) {
    const real = isReal();
    const list = [keySuggestion(a, key, real), ...(real ? realSuggestions(a) : vocoderSuggestions(a))];
    if (a.levelDb < -24) {
        const g = Math.min(24, Math.round(-18 - a.levelDb));
        list.push({ title: `Input +${g} dB`, text: 'Your vocal comes in quiet: more input lets Ostrel hear it better.', kind: 'warn', values: () => ({ inGain: g }) });
    }
    return list;
}
