// The vocoder's carriers, sound-class lanes and eras.

// Values of car0..car3; the last is offered only in the MIDI build.
const CAR = ['Pad', 'Saw choir', 'Song chords', 'Noise', 'Hi-hat', 'Shaker', 'Kick', 'Click', 'Snare', 'Muted',
    'Lane sample', 'Harmony', 'MIDI keys'];
const CAR_SAMPLE = 10;
const CAR_HARMONY = 11;
const CAR_MIDI = 12;

const LANES = [
    { n: 'Vowels', s: 'a e i o u', c: '--a1' },
    { n: 'Sibilants', s: 's sh z f h', c: '--a2' },
    { n: 'Plosives', s: 'p b t k d', c: '--a3' },
    { n: 'Nasals', s: 'm n ng', c: '--glow' },
];

// Values of era: name, description and, for some, a hint on what Drift and Drive do there.
const DRIFT_DRIVE = 'Drift moves the bands, Drive saturates.';
const ERAS = [
    { n: 'Clean Digital', d: 'Transparent filters, no noise. Modern pop robots.' },
    { n: 'Analog Bank', d: 'Drifting bands, hiss and soft saturation, like warm hardware.', h: DRIFT_DRIVE },
    { n: 'Lo-fi Radio', d: '300 Hz to 3.6 kHz, bit- and rate-crushed.', h: 'Drive crushes bits and rate.' },
    { n: 'HD Spectral', d: 'Tighter, sharper bands for very clear speech.' },
    { n: 'Talkbox', d: 'Mouthy, sharpened formants with the breath passed through. Funk leads.' },
    { n: 'Retro 78', d: '14 even bands, slow and drifting, like a late-70s hardware vocoder.', h: DRIFT_DRIVE },
    { n: 'Whisper', d: 'Breath-noise carrier for airy, ghostly voices.' },
    { n: 'Robot', d: 'Monotone on the key root, driven. Announcements and robots.', h: 'Drive adds grit.' },
    { n: 'Space', d: 'Wide stereo chorus around the bands. Dreamy and huge.', h: 'Drift sets the chorus depth.' },
];
