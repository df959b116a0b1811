// The cards of the FX and Mangle tabs. k names the rack module a card belongs to (its description
// and colour); ch are chip rows [id, labels], tg toggles [id, on text, off text], kb knobs
// [id, label, folded under "More controls" on the FX tab].

const RATE_NOTES = ['1/4', '1/8', '1/16', '1/32', '1/8T'];

const FX_CARDS = [
    { k: 'level', t: 'Level', on: 'lvlOn', tg: [['lvlSpace', 'Space from dry voice', 'Space after Level']],
        kb: [['lvlRide', 'Ride'], ['lvlComp', 'Compress'], ['lvlHarm', 'Fingerprint'], ['lvlDess', 'De-ess']] },
    { k: 'tone', t: 'Tone', on: 'toneOn', tg: [['tnAuto', 'Level match on', 'Level match off']],
        kb: [['tnLow', 'Low cut'], ['tnHigh', 'High cut'], ['tnRes', 'Edge', true], ['tnBody', 'Body', true],
            ['tnPres', 'Presence'], ['tnAir', 'Air'], ['tnDrive', 'Drive']] },
    { k: 'double', t: 'Double', on: 'dblOn', ch: [['dblStyle', ['Natural', 'Wobbly']]],
        kb: [['dblWidth', 'Width'], ['dblTight', 'Tight', true], ['dblMix', 'Mix']] },
    { k: 'chorus', t: 'Chorus', on: 'choOn',
        ch: [['choMode', ['Chorus', 'Flanger', 'Phaser']], ['choSync', ['Free', '1 beat', '1 bar', '2 bars', '4 bars']]],
        kb: [['choRate', 'Rate', true], ['choDepth', 'Depth'], ['choMix', 'Mix']] },
    { k: 'widen', t: 'Widen', on: 'wdOn', kb: [['wdWidth', 'Width'], ['wdSpread', 'Spread']] },
    { k: 'delay', t: 'Delay', on: 'dlyOn',
        ch: [['dlyTime', ['1/16', '1/8', '1/8.', '1/4', '1/4.', '1/2', '1 bar']],
            ['dlyPitch', ['Echo pitch off', '+12', '−12', '+7']],
            ['dlyChoir', ['Throw choir off', 'Choir: thirds', 'Choir: octaves', 'Full choir']]],
        tg: [['dlyPing', 'Ping-pong · left, right', 'Stereo · straight back']],
        kb: [['dlyFb', 'Feedback'], ['dlyTone', 'Tone', true], ['dlyDuck', 'Duck'], ['dlyMix', 'Amount'], ['dlyThrow', 'Throw'],
            ['dlyWash', 'Wash', true]] },
    { k: 'reverb', t: 'Reverb', on: 'rvbOn',
        kb: [['rvbSize', 'Size'], ['rvbDamp', 'Damping', true], ['rvbPre', 'Pre-delay'], ['rvbMix', 'Amount'],
            ['rvbGate', 'Gate', true], ['rvbShimmer', 'Shimmer', true], ['rvbDuck', 'Duck']] },
];

const MANGLE_CARDS = [
    { k: 'tune', t: 'Pitch', on: 'pitchOn',
        tg: [['pitchKeep', 'Natural · keeps formants', 'Classic · formants move'], ['pitchInKey', 'Shift in key', 'Exact shift']],
        kb: [['pitchSt', 'Shift'], ['pitchFmt', 'Formant'], ['pitchTune', 'Tune'], ['pitchSpeed', 'Speed'], ['pitchMix', 'Mix']] },
    { k: 'ring', t: 'Ring', on: 'ringOn', tg: [['ringFollow', 'Follows voice', 'Fixed frequency']],
        kb: [['ringHz', 'Freq'], ['ringRatio', 'Ratio'], ['ringMix', 'Mix']] },
    { k: 'drive', t: 'Drive', on: 'distOn', ch: [['distType', ['Tube', 'Fold', 'Fuzz', 'Crush']]],
        kb: [['distDrive', 'Drive'], ['distMix', 'Mix']] },
    { k: 'metal', t: 'Metal', on: 'combOn', ch: [['combOct', ['Low', 'Mid', 'High', 'Top']]],
        kb: [['combFb', 'Ring'], ['combMix', 'Mix']] },
    { k: 'sweep', t: 'Sweep', on: 'filtOn', ch: [['filtType', ['LP', 'BP', 'HP']], ['filtRate', SWEEP_RATES]],
        kb: [['filtFreq', 'Centre'], ['filtDepth', 'Depth'], ['filtRes', 'Res']] },
    { k: 'glitch', t: 'Glitch', on: 'glitchOn', ch: [['glitchRate', RATE_NOTES], ['glitchDiv', ['Random', '1/2', '1/4', '1/8']]],
        kb: [['glitchChance', 'Chance'], ['glitchRev', 'Reverse']] },
    { k: 'tape', t: 'Tape stop', on: 'tapeOn', ch: [['tapeLen', ['1/8', '1/4', '1/2', '1 bar']]], kb: [['tapeChance', 'Chance']] },
];
