// Harmony styles and the names of the voices' intervals. A style is a list of voice entries
// [interval index, pan, detune, level?]: voice i takes entry i, no entry means voice i is off.

// Interval names by index of v<i>Int, as the Harmony tab writes them.
const INTERVALS = ['−2 oct', '−oct', '−5th', '−4th', '−3rd', 'Unison', '+3rd', '+4th', '+5th', '+6th', '+oct',
    '+oct +3rd', '+oct +5th', '+2 oct'];
// The same intervals as the voice cards of the Rack write them.
const VOICE_INTERVALS = [...INTERVALS.slice(0, 11), '+10th', '+12th', '+2 oct'];
const UNISON = 5;

const HP = dict({
    thirds: { name: 'Thirds', v: [[5, 0, 0], [6, -45, 10], [4, 45, 10]] },
    tightpop: { name: 'Tight Pop', v: [[5, 0, 0], [6, -30, 6], [8, 30, 6]] },
    double: { name: 'Double', v: [[5, -70, 10, 60], [5, 70, 10, 60]] },
    power: { name: 'Power 5ths', v: [[5, 0, 0], [8, -40, 6], [1, 40, 6]] },
    octaves: { name: 'Octaves', v: [[5, 0, 0], [1, -30, 4], [10, 30, 4], [0, 0, 4]] },
    emotional: { name: 'Emotional', v: [[5, 0, 0], [1, 0, 4, 60], [6, -55, 10], [11, 55, 10, 55]] },
    choir: {
        name: 'Choir',
        v: [[5, 0, 8], [6, -45, 12], [8, 45, 12], [1, 0, 8], [10, -80, 14], [4, 80, 14], [7, -25, 16], [12, 25, 16]],
    },
    echoir: {
        name: 'Electronic Choir',
        v: [[5, 0, 0], [1, -20, 14, 60], [2, 20, 14, 60], [4, -50, 14], [6, 50, 14], [8, -80, 14], [10, 80, 14, 60],
            [11, 0, 14, 45]],
    },
    robot: { name: 'Unison robot', v: [[5, 0, 0]] },
});

// The harmony ideas: the first eight styles.
const IDEAS = ['thirds', 'tightpop', 'double', 'power', 'octaves', 'emotional', 'choir', 'echoir'];

// Styles that also make the harmony follow the chords.
const HP_CHORDS = new Set(['tightpop', 'emotional', 'echoir']);

// Loudness of each idea in dB: the plain idea, then the takes Safe, Expressive and Wild.
const IDEADB = dict({
    thirds: [-0.2, 0.0, 0.0, 0.7],
    tightpop: [2.0, 1.9, 2.1, 0.6],
    double: [-0.5, -1.5, -0.5, 0.3],
    power: [1.3, 1.3, 1.2, 1.2],
    octaves: [-0.2, -0.5, -0.3, -0.1],
    emotional: [0.8, -0.2, 0.4, 0.9],
    choir: [-4.7, -5.5, -5.0, -4.7],
    echoir: [-3.4, -4.5, -3.9, -5.1],
});
