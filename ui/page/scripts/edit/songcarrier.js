// The Song Carrier page (Vocoder): the chord the carrier follows and how it voices it. The pill,
// the big chord and the recent chords are drawn from the live data.

function buildSongCarrierPage() {
    const pane = tabPane('Song Carrier');
    const now = editBlock(pane, 'Song chords', 'songchord');
    now.head.append(' ', el('span', { id: 'scPill', class: 'pill' }, 'waiting'));
    now.body.append(el('div', { id: 'scChord', class: 'bigchord' }, '—'), el('div', { id: 'scRecent', class: 'recent' }));
    const voice = editBlock(pane, 'Voicing');
    labelledRow(voice.body, 'Voicing', chips(null, 'voicing', ['Close', 'Spread', 'Octaves', 'Bass only']));
    knobRow(voice.body, [kn('follow', 'Follow'), kn('blend', 'Song blend'), kn('bright', 'Brightness'), kn('detune', 'Detune')]);
}
