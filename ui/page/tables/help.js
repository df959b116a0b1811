// Help texts given to controls that have none of their own (fillHelp).

// The tab buttons.
const TABX = Object.freeze(dict({
    Rack: 'The main view: every module in the order the sound goes through them, with the one you pick open big.',
    Bands: 'Vocoder: the band bank, key and scale.',
    Phonemes: 'Vocoder: which sound plays for vowels, s-sounds, plosives and nasals.',
    'Song Carrier': "Vocoder: play the song's own chords through your voice.",
    Harmony: 'Every harmony voice in detail: interval, level, detune, pan and drift.',
    Sequencer: 'Vocoder: a step pattern that opens and closes the bands in time.',
    Matrix: 'Vocoder: reroute which band of your voice drives which band of the synth.',
    Smear: 'Vocoder: spectral echoes and frozen vowels.',
    Character: 'Vocoder: the era and colour of the vocoder.',
    FX: 'Tone, double, chorus, widen, delay and reverb, each with all of its controls.',
    Mangle: 'Vocal modifiers: pitch, ring, drive, metal, sweep, glitch and tape stop on the whole output.',
    Analyze: 'Let Ostrel listen to the vocal and suggest settings, or map a whole song.',
    Guide: 'What Ostrel does and what every control is for. Press ? to open it.',
}));

// Knobs whose help would otherwise be only their label.
const KX = Object.freeze(dict({
    pitchMix: 'How much of the shifted voice you hear against the voice as you sang it.',
    choMix: 'How much of the chorus you hear against the sound without it.',
    pitchSt: 'Moves the whole voice up or down, in semitones.',
    ringHz: 'The tone your voice is multiplied with while the ring does not follow your voice.',
    ringRatio: 'The ring\'s tone as a multiple of the note you sing, while it follows your voice.',
    ringMix: 'How much of the ringing sound you hear.',
    distDrive: 'How hard your voice is driven: more means more grit.',
    distMix: 'How much of the driven sound you hear against the clean one.',
    combFb: 'How long the metal rings on: higher sounds more metallic.',
    combMix: 'How much of the metal tone you hear.',
    filtFreq: 'The centre of the sweep: the filter moves around this frequency.',
    filtDepth: 'How far the filter sweeps up and down.',
    filtRes: 'How sharp the filter sounds at its edge.',
    glitchChance: 'How often a slice of your voice is repeated or reversed.',
    glitchRev: 'How many of the glitches play backwards.',
    tapeChance: 'How often the tape slows down to a stop.',
}));

// Chip rows, by parameter id.
const CHX = Object.freeze(dict({
    root: 'The root note of the key you set by hand.',
    scale: 'The scale of the key you set by hand.',
    echoTime: 'How long the spectral echoes last, in note lengths at the song\'s tempo.',
    dblStyle: 'Natural sounds like a second take of you; Wobbly is a wider double that moves.',
    distType: 'The kind of drive: Tube is warm, Fold is bright, Fuzz is fuzzy and Crush is digital.',
    combOct: 'The octave the metal rings in.',
    filtType: 'Low-pass keeps the lows, band-pass the middle and high-pass the highs.',
    filtRate: 'How fast the sweep moves, at the song\'s tempo.',
    glitchRate: 'The grid the glitches cut on, at the song\'s tempo.',
    glitchDiv: 'How long each repeated slice is.',
    tapeLen: 'How long a tape stop takes.',
    seqRate: 'How fast the pattern steps, at the song\'s tempo.',
}));

// Harmony style chips, by style key.
const HPX = Object.freeze(dict({
    robot: 'One voice in unison on the key: the classic robot.',
    thirds: 'A third above and a third below your voice.',
    power: 'A fifth above and an octave below: big and open.',
    octaves: 'Octaves above and below your voice.',
    choir: 'Eight voices in key, spread wide.',
}));

// The voice sliders of the Harmony tab, by id suffix.
const VSX = Object.freeze(dict({
    Lvl: 'How loud this voice is.',
    Det: 'How far this voice is detuned from its note, in cents: more sounds looser.',
    Pan: 'Where this voice sits, from left to right.',
    Drift: 'How much this voice wanders in timing and pitch, like a real singer.',
}));

// Other controls of the Edit view: [where, the button text or a selector, help].
const OTHER_HELP = Object.freeze([
    ['#pane-sequencer', 'Arp up', 'A pattern that climbs from the low bands to the high ones.'],
    ['#pane-sequencer', 'Arp down', 'A pattern that falls from the high bands to the low ones.'],
    ['#pane-sequencer', 'Rain', 'A random pattern; the lowest bands always play.'],
    ['#pane-sequencer', 'Gate', 'A steady gate: three steps open, one closed.'],
    ['#pane-sequencer', 'All on', 'Every step on: the bands stay open.'],
    ['#pane-matrix', 'Mirror', 'High bands of your voice drive low bands of the synth, and the other way round.'],
    ['#pane-matrix', 'Shift +4', 'Every band of your voice drives the synth band four above it.'],
    ['#pane-matrix', 'Swap pairs', 'Neighbouring bands swap places.'],
    ['#pane-matrix', 'Chaos', 'Every band of your voice drives a random band of the synth.'],
    ['#pane-mangle', 'Plain voice', 'Only your own voice through the modifiers, no vocoder.'],
    ['#pane-mangle', 'Half and half', 'Your voice and the vocoder at the same level.'],
    ['#pane-mangle', 'Vocoder', 'Only the vocoder.'],
    ['#pane-harmony', 'Use Harmony on vowels and nasals', 'Vowels and nasals play the harmony voices as their sound.'],
    ['#pane-sequencer', '#seqGrid', 'Click a step to switch it: a lit step lets that group of bands through.'],
    ['#pane-matrix', '#bandMatrix', 'Click a cell: the band of your voice in that row drives the synth band in that column.'],
    ['#pane-fx', 'All off', 'Switches every FX off.'],
    ['#pane-mangle', 'All off', 'Switches every modifier off.'],
    ['#pane-analyze', 'Apply all', 'Applies every suggestion at once, as one step you can undo.'],
    ['#pane-analyze', 'Stop and map', 'Stops the recording and cuts the song into sections.'],
]);

const styleHelp = (title, names) => `${title} style. The arrows step through the styles: ${names.join(', ')}.`;
const toggleHelp = (onText, offText) => `${onText} or ${offText.toLowerCase()}. Click to switch.`;
const cardSwitchHelp = (name) => `Switch ${name} on or off. Off = bypassed: it leaves the sound untouched.`;
const cardButtonHelp = (text) => `Click to switch: ${text}.`;
