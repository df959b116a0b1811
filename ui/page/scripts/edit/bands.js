// The Bands page (Vocoder): the spectrum, band placement, the key and the band bank's knobs. The
// spectrum, the band count and the key status line are drawn from the live data.

const SCALE_NAMES = ['Minor', 'Major', 'Dorian', 'Pentatonic', 'Harm. minor', 'Chromatic'];

function relisten() {
    send('keyRelearn');
    toast('Listening for the key again');
}

function buildBandsPage() {
    const pane = tabPane('Bands');
    const spectrum = editBlock(pane, 'Spectrum', 'spectrum');
    spectrum.head.append(' · ', el('span', { id: 'bandCount', class: 'num' }, '—'));
    spectrum.body.append(el('canvas', { id: 'specCv', class: 'cv', height: 240, 'aria-label': 'Spectrum and bands' }));

    const key = editBlock(pane, 'Bands and key');
    labelledRow(key.body, 'Band placement', chips(null, 'bandMode', ['Key-locked', 'Classic even', 'Hybrid']));
    const auto = labelledRow(key.body, 'Auto key', chips(null, 'keyHold', ['Keep following', 'Lock when sure']));
    actionButton(auto, 'Relisten', relisten, 'Forgets the key and listens for it again.');
    key.body.append(el('p', { id: 'keyStatus', class: 'status' }));
    labelledRow(key.body, 'Root', chips(null, 'root', NOTES));
    labelledRow(key.body, 'Scale', chips(null, 'scale', SCALE_NAMES));

    knobRow(editBlock(pane, 'Band bank').body, [kn('bands', 'Bands'), kn('res', 'Resonance'), kn('formant', 'Formant'),
        kn('sib', 'Sibilance'), kn('release', 'Release'), kn('range', 'Range'), kn('width', 'Width')]);
}
