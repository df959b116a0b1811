// What the live pictures remember of the "meters" events: the sung and harmony notes with the
// input loudness, the sound classes, and the last chords heard.

const PITCH_FRAMES = 260;
const PHON_FRAMES = 180;
const CHORD_KEEP = 6;

const PITCH_HIST = [];     // {l: lead as a fractional MIDI note or null, h: 8 MIDI notes (-1 none), a: 0..1}
const PHON_HIST = [];      // four sound-class probabilities per frame
const CHORD_HIST = [];     // the last different chords, newest first

const midiOf = (hz) => 69 + 12 * Math.log2(hz / 440);
const midiName = (n) => `${NOTES[pc12(n)]}${Math.floor(Math.round(n) / 12) - 1}`;

function pushFrame(list, frame, max) {
    list.push(frame);
    if (list.length > max) list.splice(0, list.length - max);
}

function pushHistories(m) {
    const cls = Array.isArray(m.cls) ? m.cls.slice(0, 4).map((v) => (isNum(v) ? v : 0)) : [0, 0, 0, 0];
    pushFrame(PHON_HIST, cls, PHON_FRAMES);
    const harm = Array.isArray(m.harmNotes) ? m.harmNotes : [];
    pushFrame(PITCH_HIST, {
        l: isNum(m.pitch) && m.pitch > 0 ? midiOf(m.pitch) : null,
        h: Array.from({ length: 8 }, (_, i) => (isNum(harm[i]) && harm[i] >= 0 ? harm[i] : -1)),
        a: clamp(((isNum(m.inDb) ? m.inDb : -100) + 54) / 48, 0, 1),
    }, PITCH_FRAMES);
    if (typeof m.chord === 'string' && m.chord !== '' && CHORD_HIST[0] !== m.chord) {
        const at = CHORD_HIST.indexOf(m.chord);
        if (at >= 0) CHORD_HIST.splice(at, 1);
        CHORD_HIST.unshift(m.chord);
        CHORD_HIST.length = Math.min(CHORD_HIST.length, CHORD_KEEP);
    }
}
