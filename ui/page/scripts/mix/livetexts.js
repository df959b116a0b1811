// Texts of the Edit pages that follow the live data: the band count, the harmony source line, the
// Song Carrier's chord, pill and recent chords, and the Phonemes heading. Each page owns its
// element; a page that is not built is skipped.

const setText = (sel, text) => {
    const node = $(sel);
    if (node && node.textContent !== text) node.textContent = text;
};

function harmonySourceText(m) {
    let text;
    if (Math.round(isNum(P.hMode) ? P.hMode : 0) === 0) text = 'Following the key';
    else if (m.harmSrc === 1) text = `Following the song's chords${m.chord ? ` (${m.chord})` : ''}`;
    else if (m.harmSrc === 2) text = 'Following the keys you hold';
    else text = 'No chords coming in: following the key';
    const harm = Array.isArray(m.harmNotes) ? m.harmNotes : [];
    const notes = harm.filter((n, i) => isNum(n) && n >= 0 && voiceIsOn(i)).map(midiName);
    return notes.length ? `${text} · voices ${notes.join(' ')}` : text;
}

function phonemesHeading(m) {
    if (isNum(m.pitch) && m.pitch > 0) return `voiced · ${noteName(m.pitch)}`;
    return isNum(m.inDb) && m.inDb > LIVE_DB ? 'unvoiced' : 'waiting for the vocal';
}

function drawSongCarrier(m) {
    const following = !!m.sc && typeof m.chord === 'string' && m.chord !== '';
    const pill = $('#scPill');
    if (pill) {
        pill.textContent = following ? 'following' : 'waiting';
        pill.classList.toggle('live', following);
    }
    setText('#scChord', typeof m.chord === 'string' && m.chord ? m.chord : '—');
    const recent = $('#scRecent');
    const key = CHORD_HIST.join('|');
    if (recent && recent.dataset.chords !== key) {
        recent.dataset.chords = key;
        recent.replaceChildren(...CHORD_HIST.map((c) => el('span', { class: 'chip' }, c)));
    }
}

function drawLiveTexts(m) {
    const bands = Array.isArray(m.freq) ? m.freq.length : 0;
    setText('#bandCount', `${bands} bands`);
    setText('#hSrcLine', harmonySourceText(m));
    setText('#phonHead', phonemesHeading(m));
    drawSongCarrier(m);
}
