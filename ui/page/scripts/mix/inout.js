// The In/Out panel of the MIX view: input and output gain with their level bars, Dry/Wet, FX on
// (Real voices) or the Mix knob (Vocoder), Wet solo and the power button; and the latency text.

const RECORDING_MS = 12;

const IO = {};

const levelFill = (db) => `${100 * clamp(((isNum(db) ? db : -100) + 60) / 60, 0, 1)}%`;

function latencyText(ms) {
    const n = Math.round(ms);
    return `${n} ms · ${n <= RECORDING_MS ? 'OK for recording' : 'for mixing'}`;
}

function drawInOut(m) {
    IO.inBar.style.height = levelFill(m.inDb);
    IO.outBar.style.height = levelFill(m.outDb);
    if (isNum(m.latencyMs) && IO.lat) IO.lat.textContent = latencyText(m.latencyMs);
}

// Lit while the sound is heard, that is while not bypassed.
function powerButton() {
    const icon = svgEl('svg', { viewBox: '0 0 16 16', width: 14, height: 14, 'aria-hidden': 'true' });
    icon.append(svgEl('path', { d: 'M8 1.5v6M4.3 3.6a5.5 5.5 0 1 0 7.4 0', fill: 'none', stroke: 'currentColor', 'stroke-width': 1.8, 'stroke-linecap': 'round' }));
    const b = el('button', { type: 'button', class: 'power', 'aria-label': 'Ostrel on', 'data-x': 'Switches Ostrel off and on: off, you hear your voice untouched.' }, icon);
    b.addEventListener('click', () => setP('bypass', isNum(P.bypass) && P.bypass > 0.5 ? 0 : 1));
    const draw = (v) => {
        const heard = !(isNum(v) && v > 0.5);
        b.classList.toggle('on', heard);
        b.setAttribute('aria-pressed', String(heard));
    };
    bind('bypass', draw);
    draw(P.bypass);
    return b;
}

function buildInOut() {
    const gains = el('div', { class: 'io-gains' });
    K(gains, [
        { id: 'inGain', l: 'In', min: -24, max: 24, u: ' dB', f: FMT.db, x: 'How loud your voice comes into Ostrel.' },
        { id: 'outGain', l: 'Out', min: -24, max: 12, u: ' dB', f: FMT.db, x: 'How loud Ostrel plays out.' },
    ]);
    IO.inBar = el('i');
    IO.outBar = el('i');
    const bars = el('div', { class: 'io-bars', 'aria-hidden': 'true' }, el('div', { class: 'vubar' }, IO.inBar), el('div', { class: 'vubar' }, IO.outBar));
    const fxOn = el('div', { class: 'io-fxon realonly' }, el('span', { class: 'plab' }, 'FX on'),
        chips(null, 'fxTarget', ['All', 'Harmonies'], ['Effects on your lead and the harmonies.', 'Effects on the harmonies only; your lead stays dry.']));
    const mixKnob = el('div', { class: 'io-mix voconly' });
    knob(mixKnob, { id: 'mix', l: 'Mix', big: true, x: MIX_HELP_VOC });
    const wetSolo = el('button', { type: 'button', 'data-x': 'Hear only what Ostrel adds, level-matched.' }, 'Wet solo');
    toggle(wetSolo, 'wetSolo');
    const panel = el('div', { id: 'ioPanel', class: 'iopanel', 'data-guide': 'io' },
        el('div', { class: 'io-top' }, gains, bars),
        hslider(null, { id: 'dryWet', l: 'Dry/Wet', x: 'How much of Ostrel you hear against your dry voice.' }),
        fxOn, mixKnob, el('div', { class: 'io-btns' }, wetSolo, powerButton()));
    hook('meters', drawInOut);
    return panel;
}

// The latency text and the latency mode, in the quick presets heading.
function latencyControls() {
    IO.lat = el('span', { class: 'qp-lat' });
    const btn = el('button', { type: 'button', class: 'pill-btn', 'data-x': 'Auto latency follows what the sound needs; Fixed keeps it the same for every setting.' }, 'Auto latency');
    toggle(btn, 'fixedLat', 'Fixed latency', 'Auto latency');
    return [IO.lat, btn];
}
