// The browser preview: without a backend the page sends nothing, plays the default sound on its own
// copy of the parameters and shows a simulated live picture from made-up meters.

const DEMO_MEL = [65, 67, 68, 72, 70, 68, 67, 65, 63, 65, 67, 68, 67, 65, 63, 60];
const DEMO_NOTE_SEC = 0.55;
const DEMO_CHORDS = ['Fm7', 'Dbmaj7', 'Ab', 'Ebsus2'];
const F_MINOR = [0, 2, 3, 5, 7, 8, 10].map((pc) => (pc + 5) % 12);
// Semitones of the interval names (index of v<i>Int) before they are snapped into the key.
const INTERVAL_SEMIS = [-24, -12, -7, -5, -4, 0, 4, 5, 7, 9, 12, 16, 19, 24];

const midiHz = (m) => 440 * Math.pow(2, (m - 69) / 12);
const inFMinor = (m) => F_MINOR.includes(((m % 12) + 12) % 12);

// The nearest note of F minor within 2 semitones, the lower candidate first at each distance.
function snapK(m) {
    for (let d = 0; d <= 2; d++) {
        if (inFMinor(m - d)) return m - d;
        if (inFMinor(m + d)) return m + d;
    }
    return m;
}

// Band centres: the first 24 notes from MIDI 36 up on F, Ab, C and Eb (F minor seventh). MIDI
// 36..99 hold only 22 of them, so the last two lie above 99.
const DEMO_BANDS = Array.from({ length: 72 }, (_, i) => 36 + i)
    .filter((m) => [0, 3, 7, 10].includes((m - 5 + 120) % 12)).slice(0, 24).map(midiHz);
const DEMO_BINS = Array.from({ length: 64 }, (_, i) => 40 * Math.pow(16000 / 40, i / 63));

// A formant peak over log frequency: 1 at its centre.
const formant = (f, centre, width) => Math.exp(-Math.pow(Math.log2(f / centre) / width, 2));

function demoMeters(t) {
    const syl = Math.pow(0.5 + 0.5 * Math.sin(5.2 * t), 1.5);
    const f1 = 500 + 250 * Math.sin(3.1 * t);
    const f2 = 1500 + 600 * Math.sin(2.3 * t);
    const consonant = Math.pow(Math.max(0, Math.sin(1.7 * t)), 8) > 0.3;
    const shape = (f) => formant(f, f1, 0.6) + 0.7 * formant(f, f2, 0.5);

    const idx = Math.floor(t / DEMO_NOTE_SEC) % DEMO_MEL.length;
    const note = DEMO_MEL[idx];
    const p = (t % DEMO_NOTE_SEC) / DEMO_NOTE_SEC;
    const scoop = -0.6 * Math.exp(-12 * p);
    const vibrato = 0.15 * Math.sin(2 * Math.PI * 5.5 * t) * Math.min(1, 3 * p);
    const pitch = consonant ? 0 : midiHz(note + scoop + vibrato);

    const harmNotes = Array.from({ length: 8 }, (_, i) => {
        if (!pitch || !(P[`v${i}On`] > 0.5)) return -1;
        const interval = INTERVAL_SEMIS[clamp(Math.round(P[`v${i}Int`] || 0), 0, INTERVAL_SEMIS.length - 1)];
        return snapK(note + interval);
    });

    const inDb = -60 + 48 * syl;
    const specIn = DEMO_BINS.map((f) => -30 - 6 * Math.abs(Math.log2(f / 300)) + 30 * syl * shape(f) - 20 * (1 - syl));
    return {
        env: DEMO_BANDS.map((f) => 0.02 + 0.5 * syl * shape(f)),
        freq: DEMO_BANDS.slice(),
        cls: consonant ? [0.1, 0.7, 0.1, 0.1] : [0.85, 0.05, 0.05, 0.05],
        specIn,
        specOut: specIn.map((db) => db - 6),
        chord: DEMO_CHORDS[Math.floor(t / 2) % DEMO_CHORDS.length],
        keyRoot: 5, keyMinor: 1, keyConf: 0.8, keyState: 2, keyCand: 0, provRoot: 5, provMinor: 1,
        clarity: 0.62 + 0.05 * Math.sin(t / 3),
        harmSrc: 1, chordConf: 0.8, harmNotes,
        latencyMs: 32, sc: true, step: Math.floor(8.27 * t) % 16,
        inDb, outDb: inDb - 2, pitch, voicing: pitch ? 0.9 : 0.1, midiNotes: 0,
        section: -1, loops: Math.floor(t / 8), bar: (t / 2) % 4, playing: true, bpm: 120,
        measSlot: -1, measDb: -100, measSec: 0, soloDb: 0, guard: 0, ceilDb: 0, eoDb: 0,
        bpb: 4, cycOn: true, cycStart: 0, cycEnd: 4, songRec: false, songBars: -1, anState: 0, anProgress: 0,
    };
}

// The default sound, with the values the host would start from for what BASE leaves out.
function previewSound() {
    const values = dict(BASE);
    const start = libEntry(START_PRESET);
    if (start) Object.assign(values, start[2]);
    return Object.assign(values, {
        root: 5, scale: 0, hBal: 1, fixedLat: 0,
        inGain: 0, outGain: 0, wetSolo: 0, bypass: 0, sectionsOn: 0, part: 0, mix: 100, dryWet: 100,
    });
}

function demo() {
    PREVIEW = true;
    runHooks('lanes', MIDI);
    const values = previewSound();
    for (const id of Object.keys(values)) {
        P[id] = values[id];
        runBinders(id, values[id]);
    }
    setVersionLine(`v${PAGE_VERSION} browser preview`, 'no audio');
    drawPresetMenu();
    runHooks('gridDraw');
    scheduleRack();
    let t = 0;
    setInterval(() => {
        t += 0.033;
        onMeters(demoMeters(t));
    }, 33);
}
