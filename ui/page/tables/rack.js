// The rack's sixteen modules in display order: the voices or the vocoder, the Level stage, then
// the thirteen effects of the chain. Controls are written as {knob, l, big} | {seg, labels} |
// {sel, l, labels} | {tog, on, off}; chars are the styles, each a set of values or a harmony
// style key.

const SWEEP_RATES = ['1/4', '1/2', '1 bar', '2 bars', '4 bars'];

// Styles written as value rows over the ids named once.
const styleRows = (ids, list) => list.map(([n, ...vals]) => ({ n, v: Object.fromEntries(ids.map((id, i) => [id, vals[i]])) }));

const RK = [
    {
        k: 'voices', t: 'Voices', mode: 'real', on: [],
        d: 'Harmony voices made from your own voice, each on its own interval.',
        pic: 'M0 10Q6 2 12 10T24 10T36 10T48 10M0 12Q6 6 12 12T24 12T36 12T48 12',
        chars: IDEAS.map((k) => ({ n: HP[k].name, hp: k })),
        main: [{ knob: 'mix', l: 'Level', big: true }, { seg: 'hMode', labels: ['Key', 'Chords'] }],
        adv: [{ knob: 'hGlide', l: 'Glide' }],
    },
    {
        k: 'vocoder', t: 'Vocoder', mode: 'voc', nopower: true, on: [],
        d: 'Your voice plays a synth: the bands follow your words, the carriers play the notes.',
        pic: 'M4 14V8M10 14V4M16 14V9M22 14V3M28 14V7M34 14V5M40 14V10M46 14V6',
        chars: ERAS.map((e, i) => ({ n: e.n, v: { era: i } })),
        main: [{ knob: 'formant', l: 'Formant', big: true }, { knob: 'drift', l: 'Drift' }, { knob: 'drive', l: 'Drive' }],
        adv: [{ knob: 'noise', l: 'Noise' }, { knob: 'bwidth', l: 'Bandwidth' }, { knob: 'release', l: 'Release' },
            { knob: 'res', l: 'Resonance' }],
    },
    {
        k: 'level', t: 'Level', on: ['lvlOn'],
        d: 'Rides, compresses and de-esses your voice so it sits steady in the mix.',
        tip: 'Level rides your voice up and down, compresses it, keeps its own character (Fingerprint) and '
            + 'softens sharp s sounds, before the effects. Styles: Gentle, Hot Vox, Auto 3D, Intimate, '
            + 'Fingerprint and De-ess only.',
        pic: 'M0 13H16L24 5H48',
        chars: styleRows(['lvlRide', 'lvlComp', 'lvlHarm', 'lvlDess', 'lvlSpace'], [
            ['Gentle', 40, 30, 0, 30, 0], ['Hot Vox', 80, 85, 40, 50, 0], ['Auto 3D', 50, 70, 20, 40, 1],
            ['Intimate', 70, 50, 0, 40, 1], ['Fingerprint', 30, 70, 80, 30, 0], ['De-ess only', 0, 0, 0, 70, 0]]),
        main: [{ knob: 'lvlComp', l: 'Compress', big: true }, { knob: 'lvlRide', l: 'Ride' }, { knob: 'lvlDess', l: 'De-ess' }],
        adv: [{ knob: 'lvlHarm', l: 'Fingerprint' }, { tog: 'lvlSpace', on: 'Space from dry voice', off: 'Space after Level' }],
    },
    {
        k: 'tune', t: 'Tune', on: ['pitchOn'],
        d: 'Pulls your notes to the key, or shifts the whole voice up or down.',
        tip: 'Tunes and pitches your lead and the harmonies together (it is the Mangle Pitch module). It comes '
            + 'before Tone and the FX, and FX on Harmonies only does not apply to it. Adds about 70 ms of '
            + 'latency, which {host} compensates.',
        pic: 'M0 12H10V9H20V6H30V9H40V4H48',
        chars: styleRows(['pitchSt', 'pitchFmt', 'pitchKeep', 'pitchTune', 'pitchSpeed', 'pitchMix'], [
            ['Natural Tune', 0, 0, 1, 60, 80, 100], ['Pop Tune', 0, 0, 1, 85, 30, 100], ['Hard Tune', 0, 0, 1, 100, 0, 100],
            ['Helium', 0, 4, 1, 0, 40, 100], ['Pitched Up', 3, 0, 0, 0, 40, 100], ['Chipmunk', 12, 0, 0, 0, 40, 100],
            ['Deep', 0, -4, 1, 0, 40, 100], ['Giant', -12, 0, 0, 0, 40, 100]]),
        main: [{ knob: 'pitchTune', l: 'Tune', big: true }, { knob: 'pitchSpeed', l: 'Speed' }],
        adv: [{ knob: 'pitchSt', l: 'Shift' }, { knob: 'pitchFmt', l: 'Formant' }, { knob: 'pitchMix', l: 'Mix' },
            { tog: 'pitchKeep', on: 'Natural mode', off: 'Classic mode' }, { tog: 'pitchInKey', on: 'Shift in key', off: 'Exact shift' }],
    },
    {
        k: 'ring', t: 'Ring', on: ['ringOn'], mangle: true,
        d: 'Multiplies your voice with a tone: bells, robots and metal.',
        pic: 'M0 8Q3 0 6 8T12 8T18 8T24 8T30 8T36 8T42 8T48 8',
        chars: [
            { n: 'Bell', v: { ringFollow: 1, ringRatio: 1.5, ringMix: 70 } },
            { n: 'Dalek', v: { ringFollow: 0, ringHz: 30, ringMix: 100 } },
            { n: 'Metallic', v: { ringFollow: 1, ringRatio: 2, ringMix: 40 } },
            { n: 'Robot Buzz', v: { ringFollow: 0, ringHz: 120, ringMix: 60 } },
            { n: 'Subtle', v: { ringFollow: 1, ringRatio: 1, ringMix: 25 } },
        ],
        main: [{ knob: 'ringMix', l: 'Mix', big: true }, { knob: 'ringHz', l: 'Freq' }, { knob: 'ringRatio', l: 'Ratio' }],
        adv: [{ tog: 'ringFollow', on: 'Follows voice', off: 'Fixed frequency' }],
    },
    {
        k: 'drive', t: 'Drive', on: ['distOn'], mangle: true,
        d: 'Saturates your voice, from warm tube to crushed bits.',
        pic: 'M0 8L6 3H14L20 13H28L34 3H42L48 8',
        chars: styleRows(['distType', 'distDrive', 'distMix'], [
            ['Tube', 0, 40, 100], ['Warm', 0, 20, 60], ['Fold', 1, 50, 100], ['Fuzz', 2, 55, 100], ['Crush', 3, 50, 100]]),
        main: [{ knob: 'distDrive', l: 'Drive', big: true }, { knob: 'distMix', l: 'Mix' },
            { seg: 'distType', labels: ['Tube', 'Fold', 'Fuzz', 'Crush'] }],
        adv: [],
    },
    {
        k: 'metal', t: 'Metal', on: ['combOn'], mangle: true,
        d: 'A tuned comb that rings on the key like a metal tube.',
        pic: 'M0 14L4 2L8 14L12 4L16 14L20 6L24 14L28 8L32 14L36 10L40 14L48 14',
        chars: styleRows(['combOct', 'combFb', 'combMix', 'combChord'], [
            ['Mid Tube', 1, 70, 40, 0], ['Low Pipe', 0, 80, 45, 0], ['High Ring', 2, 85, 35, 0], ['Top Shine', 3, 75, 30, 0],
            ['Glass Chord', 2, 88, 30, 1]]),
        main: [{ knob: 'combMix', l: 'Mix', big: true }, { knob: 'combFb', l: 'Ring' },
            { sel: 'combOct', l: 'Octave', labels: ['Low', 'Mid', 'High', 'Top'] }],
        adv: [{ tog: 'combChord', on: 'Key chord · root, 3rd and 5th', off: 'Root only' }],
    },
    {
        k: 'sweep', t: 'Sweep', on: ['filtOn'], mangle: true,
        d: 'A filter that sweeps in time with the song.',
        pic: 'M0 13C10 13 14 2 20 2C26 2 30 13 48 13',
        chars: styleRows(['filtType', 'filtRate', 'filtFreq', 'filtDepth', 'filtRes'], [
            ['Slow Filter', 0, 3, 1200, 60, 40], ['Wah', 1, 0, 1000, 70, 60], ['Pulse', 0, 1, 900, 80, 50],
            ['Rise', 2, 4, 600, 70, 30]]),
        main: [{ knob: 'filtFreq', l: 'Centre', big: true }, { knob: 'filtDepth', l: 'Depth' }, { knob: 'filtRes', l: 'Res' },
            { seg: 'filtType', labels: ['LP', 'BP', 'HP'] }],
        adv: [{ sel: 'filtRate', l: 'Rate', labels: SWEEP_RATES }],
    },
    {
        k: 'glitch', t: 'Glitch', on: ['glitchOn'], mangle: true,
        d: 'Repeats and reverses slices of your voice on the beat.',
        pic: 'M0 8H8V3H14V13H20V8H28V4H32V12H40V8H48',
        chars: styleRows(['glitchRate', 'glitchDiv', 'glitchChance', 'glitchRev'], [
            ['Stutter', 2, 2, 30, 0], ['Reverse', 1, 0, 30, 80], ['Sparse', 1, 0, 12, 30], ['Chaos', 3, 0, 60, 50]]),
        main: [{ knob: 'glitchChance', l: 'Chance', big: true }, { knob: 'glitchRev', l: 'Reverse' },
            { sel: 'glitchRate', l: 'Rate', labels: ['1/4', '1/8', '1/16', '1/32', '1/8T'] }],
        adv: [{ sel: 'glitchDiv', l: 'Slice', labels: ['Random', '1/2', '1/4', '1/8'] }],
    },
    {
        k: 'tape', t: 'Tape stop', on: ['tapeOn'], mangle: true,
        d: 'Now and then the tape slows to a stop, in time.',
        pic: 'M0 8Q6 2 12 8T24 8Q32 12 48 13',
        chars: styleRows(['tapeLen', 'tapeChance'], [['Rare', 1, 20], ['Often', 2, 50], ['Every bar', 1, 100], ['Long stop', 3, 35]]),
        main: [{ knob: 'tapeChance', l: 'Chance', big: true }, { sel: 'tapeLen', l: 'Length', labels: ['1/8', '1/4', '1/2', '1 bar'] }],
        adv: [],
    },
    {
        k: 'tone', t: 'Tone', on: ['toneOn'],
        d: 'Cuts, shapes and warms the sound of the voice.',
        pic: 'M0 12C8 12 10 6 18 7S32 10 38 4S46 4 48 4',
        chars: styleRows(['tnLow', 'tnHigh', 'tnRes', 'tnBody', 'tnPres', 'tnAir', 'tnDrive'], [
            ['Clean', 80, 20000, 0, 0, 0, 0, 0], ['Warm', 70, 14000, 0, 3, -1, -2, 25], ['Air', 100, 20000, 0, -1, 2, 5, 0],
            ['Radio', 300, 5000, 20, 0, 3, 0, 25], ['Telephone', 500, 3500, 40, 0, 3, 0, 35],
            ['Megaphone', 700, 4500, 60, -3, 6, 0, 70], ['Lo-fi', 150, 6000, 10, 3, 0, -3, 40]]),
        main: [{ knob: 'tnDrive', l: 'Drive', big: true }, { knob: 'tnPres', l: 'Presence' }, { knob: 'tnAir', l: 'Air' }],
        adv: [{ knob: 'tnLow', l: 'Low cut' }, { knob: 'tnHigh', l: 'High cut' }, { knob: 'tnBody', l: 'Body' },
            { knob: 'tnRes', l: 'Edge' }, { tog: 'tnAuto', on: 'Level match', off: 'No level match' }],
    },
    {
        k: 'double', t: 'Double', on: ['dblOn'],
        d: 'A second take of your voice beside the first.',
        pic: 'M0 9Q6 3 12 9T24 9T36 9T48 9M0 6Q6 0 12 6T24 6T36 6T48 6',
        chars: [
            ...styleRows(['dblStyle', 'dblTight', 'dblWidth', 'dblMix'], [['Natural', 0, 50, 70, 50], ['Loose', 0, 25, 85, 55],
                ['Tight & Wide', 0, 85, 100, 45]]),
            { n: 'Wobbly', v: { dblStyle: 1, dblWidth: 70, dblMix: 50 } },
        ],
        main: [{ knob: 'dblMix', l: 'Mix', big: true }, { knob: 'dblWidth', l: 'Width' }],
        adv: [{ knob: 'dblTight', l: 'Tight' }],
    },
    {
        k: 'chorus', t: 'Chorus', on: ['choOn'],
        d: 'Chorus, flanger or phaser for movement and width.',
        pic: 'M0 8C8 0 16 16 24 8S40 0 48 8',
        chars: styleRows(['choMode', 'choSync', 'choRate', 'choDepth', 'choMix'], [
            ['Classic', 0, 0, 0.6, 50, 50], ['Subtle', 0, 0, 0.4, 30, 35], ['Lush', 0, 0, 0.45, 50, 50],
            ['Shimmer', 0, 0, 0.9, 60, 55], ['Wobble', 0, 0, 2.5, 85, 50], ['Lo-fi', 0, 0, 1.2, 70, 40],
            ['Flanger', 1, 0, 0.25, 60, 60], ['Jet Flange', 1, 3, 0.6, 85, 70], ['Phaser', 2, 0, 0.3, 60, 60],
            ['Slow Swirl', 2, 3, 0.6, 75, 65]]),
        main: [{ knob: 'choMix', l: 'Mix', big: true }, { knob: 'choDepth', l: 'Depth' },
            { seg: 'choMode', labels: ['Cho', 'Flng', 'Phsr'] }],
        adv: [{ knob: 'choRate', l: 'Rate' }, { sel: 'choSync', l: 'Sync', labels: ['Free', '1 beat', '1 bar', '2 bars', '4 bars'] }],
    },
    {
        k: 'widen', t: 'Widen', on: ['wdOn'],
        d: 'Spreads the sound wider than the speakers.',
        pic: 'M20 3L4 8L20 13M28 3L44 8L28 13',
        chars: styleRows(['wdWidth', 'wdSpread'], [['Natural', 150, 40], ['Subtle', 120, 15], ['Wide', 175, 55], ['Huge', 200, 80],
            ['Narrow', 70, 0]]),
        main: [{ knob: 'wdWidth', l: 'Width', big: true }, { knob: 'wdSpread', l: 'Spread' }],
        adv: [],
    },
    {
        k: 'delay', t: 'Delay', on: ['dlyOn'],
        d: 'Echoes in time with the song, with throws and washes.',
        pic: 'M2 14V2M14 14V5M26 14V8M38 14V11',
        chars: styleRows(['dlyTime', 'dlyPing', 'dlyFb', 'dlyTone', 'dlyDuck', 'dlyMix', 'dlyThrow', 'dlyWash', 'dlyPitch', 'dlyChoir'], [
            ['Slapback', 0, 0, 5, 40, 0, 28, 0, 0, 0, 0], ['Echo', 3, 0, 30, 50, 50, 25, 0, 0, 0, 0],
            ['Ping-pong', 2, 1, 35, 45, 50, 25, 0, 0, 0, 0], ['Dreamy', 4, 1, 45, 35, 30, 22, 0, 0, 0, 0],
            ['Throw', 3, 1, 40, 40, 0, 40, 100, 40, 0, 0], ['Octave Echo', 4, 1, 30, 45, 45, 24, 0, 30, 1, 0],
            ['Wash', 3, 1, 60, 35, 30, 28, 0, 80, 0, 0], ['Choir Throw', 3, 0, 30, 45, 0, 42, 100, 45, 0, 3]]),
        main: [{ knob: 'dlyMix', l: 'Amount', big: true }, { knob: 'dlyFb', l: 'Feedback' }, { knob: 'dlyDuck', l: 'Duck' },
            { sel: 'dlyTime', l: 'Rate', labels: ['1/16', '1/8', '1/8 dotted', '1/4', '1/4 dotted', '1/2', '1 bar'] }],
        adv: [{ knob: 'dlyTone', l: 'Tone' }, { knob: 'dlyThrow', l: 'Throw' }, { knob: 'dlyWash', l: 'Wash' },
            { tog: 'dlyPing', on: 'Ping-pong', off: 'Straight echoes' },
            { sel: 'dlyPitch', l: 'Echo pitch', labels: ['Off', 'Octave up', 'Octave down', 'Fifth up'] },
            { sel: 'dlyChoir', l: 'Throw choir', labels: ['Off', 'Thirds', 'Octaves', 'Full choir'] }],
    },
    {
        k: 'reverb', t: 'Reverb', on: ['rvbOn'], duck: true,
        d: 'The room around your voice, from a small room to a shimmering hall.',
        pic: 'M0 14L2 2C10 10 24 13 48 14',
        chars: styleRows(['rvbSize', 'rvbDamp', 'rvbPre', 'rvbMix', 'rvbGate', 'rvbShimmer'], [
            ['Room', 20, 55, 10, 22, 0, 0], ['Plate', 45, 50, 20, 25, 0, 0], ['Hall', 80, 45, 45, 30, 0, 0],
            ['Gated', 80, 45, 10, 35, 70, 0], ['Shimmer', 90, 40, 40, 35, 0, 60]]),
        main: [{ knob: 'rvbMix', l: 'Amount', big: true }, { knob: 'rvbSize', l: 'Size' }, { knob: 'rvbPre', l: 'Pre-delay' }],
        adv: [{ knob: 'rvbDuck', l: 'Duck depth' }, { knob: 'rvbDamp', l: 'Damping' }, { knob: 'rvbGate', l: 'Gate' },
            { knob: 'rvbShimmer', l: 'Shimmer' }],
    },
];

// The knob a tile shows while its module is on.
const TVAL = dict({
    level: 'lvlComp', ring: 'ringMix', drive: 'distDrive', metal: 'combMix', sweep: 'filtDepth', glitch: 'glitchChance',
    tape: 'tapeChance', tune: 'pitchTune', tone: 'tnDrive', double: 'dblMix', chorus: 'choMix', widen: 'wdWidth',
    delay: 'dlyMix', reverb: 'rvbMix',
});

// Where a new voice goes: [interval index, pan] for the n-th voice already on (the last from 7 on).
const NEXT = [[6, -40], [8, 40], [1, 0], [10, -25], [4, 25], [9, -60], [2, 60], [12, 0]];
