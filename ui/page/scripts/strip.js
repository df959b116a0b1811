// The status strip of the Edit view: input level, sung pitch, key mode and sidechain.

const SILENT_DB = -90;
const LIVE_DB = -50;

function drawStrip(m) {
    const inDb = isNum(m.inDb) ? m.inDb : -100;
    const input = $('#stIn');
    input.textContent = inDb <= SILENT_DB ? 'silent' : `${Math.round(inDb)} dB`;
    input.classList.toggle('live', inDb > LIVE_DB);

    const pitch = isNum(m.pitch) ? m.pitch : 0;
    $('#stPitch').textContent = pitch > 0 ? `${noteName(pitch)} · ${Math.round(pitch)} Hz`
        : inDb > LIVE_DB ? 'unvoiced' : '—';

    const state = $('#scState');
    if (MIDI) {
        const held = isNum(m.midiNotes) ? m.midiNotes : 0;
        $('#scText').textContent = held > 0 ? `${held} held` : 'No notes';
        state.textContent = m.sc ? 'SC LIVE' : 'MIDI';
        state.classList.toggle('live', !!m.sc || held > 0);
    } else {
        $('#scText').textContent = m.sc ? 'Connected' : 'None';
        state.textContent = m.sc ? 'LIVE' : 'OFF';
        state.classList.toggle('live', !!m.sc);
    }
}

function buildStrip() {
    toggle('#keyAutoBtn', 'keyAuto', 'AUTO', 'MANUAL');
    hook('meters', drawStrip);
    drawStrip(M);
}
