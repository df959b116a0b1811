// The Phonemes page (Vocoder): one row per sound-class lane with its carrier, level, sense and
// lane sample. The lanes are rebuilt for each build ("hello"), since only the MIDI build offers the
// "MIDI keys" carrier.

const SAMPLE_MAX_BYTES = 10_000_000;
const MISSING_TOAST = 'A lane sample from this project could not be found. Drop it again or click Load.';

const LANE_ROWS = [];                         // per lane: {row, bar, zone, name} once built
const SAMPLES = { names: ['', '', '', ''], missing: [false, false, false, false] };
let samplesMissSeen = '';                    // the pattern of missing flags last shown

const carrierId = (c) => `car${c}`;

function useSampleCarrier(c) {
    if (Math.round(P[carrierId(c)]) !== CAR_SAMPLE) setP(carrierId(c), CAR_SAMPLE);
}

function dropSample(c, file) {
    if (file.size > SAMPLE_MAX_BYTES) {
        toast('That file is too big. Use a one-shot under 10 MB.');
        return;
    }
    const reader = new FileReader();
    reader.addEventListener('load', () => {
        const url = typeof reader.result === 'string' ? reader.result : '';
        const comma = url.indexOf(',');
        send('sampleDrop', { lane: c, name: file.name, b64: comma >= 0 ? url.slice(comma + 1) : '' });
        useSampleCarrier(c);
        toast(`Loading ${isolate(file.name)}`);
    });
    reader.readAsDataURL(file);
}

function sampleZone(c) {
    const name = el('span', { class: 'sz-name' }, 'Drop a sample');
    const load = el('button', { type: 'button', 'data-x': 'Choose a sample file for this lane.' }, 'Load');
    const clear = el('button', { type: 'button', class: 'icon', 'aria-label': 'Remove the sample', 'data-x': 'Removes the lane sample.' }, '×');
    load.addEventListener('click', () => {
        send('sampleLoad', { lane: c });
        useSampleCarrier(c);
    });
    clear.addEventListener('click', () => send('sampleClear', { lane: c }));
    const zone = el('div', { class: 'szone', 'data-drop': '' }, name, load, clear);
    zone.addEventListener('dragover', (e) => {
        e.preventDefault();
        if (e.dataTransfer) e.dataTransfer.dropEffect = 'copy';
        zone.classList.add('over');
    });
    zone.addEventListener('dragleave', () => zone.classList.remove('over'));
    zone.addEventListener('drop', (e) => {
        e.preventDefault();
        zone.classList.remove('over');
        const file = e.dataTransfer && e.dataTransfer.files && e.dataTransfer.files[0];
        if (file) dropSample(c, file);
    });
    return { zone, name };
}

function laneRow(c) {
    const lane = LANES[c];
    const bar = el('i');
    const row = el('div', { class: 'lane', 'data-lane': String(c) });
    row.style.setProperty('--lc', `var(${lane.c})`);
    const carriers = CAR.slice(0, MIDI ? CAR_MIDI + 1 : CAR_MIDI);
    row.append(el('div', { class: 'ln-name' }, el('b', {}, lane.n), el('span', { class: 'ln-sounds' }, lane.s)),
        el('div', { class: 'ln-bar', 'aria-hidden': 'true' }, bar));
    selectP(row, carrierId(c), 'Carrier', carriers);
    rangeSlider(row, `lvl${c}`, 'Level', 0, 100, 0.5).parentElement.classList.add('ln-level');
    rangeSlider(row, `sens${c}`, 'Sense', 0, 100, 0.5).parentElement.classList.add('ln-sense');
    const { zone, name } = sampleZone(c);
    row.append(zone);
    const dim = (v) => zone.classList.toggle('dim', Math.round(v) !== CAR_SAMPLE);
    bind(carrierId(c), dim);
    dim(P[carrierId(c)]);
    return { row, bar, zone, name };
}

function drawSamples() {
    LANE_ROWS.forEach((r, c) => {
        const name = isolate(SAMPLES.names[c]);
        const missing = SAMPLES.missing[c];
        r.name.textContent = missing ? `Missing: ${name} · drop or Load to replace` : name || 'Drop a sample';
        if (missing) r.name.title = `Missing: ${name}. Drop the file again or click Load.`;
        else r.name.removeAttribute('title');
        r.zone.classList.toggle('missing', missing);
    });
}

// "samples" and "hello": names (an array, or the names field) and missing flags per lane.
function showSamples(p) {
    const names = Array.isArray(p) ? p : isObj(p) && Array.isArray(p.names) ? p.names : [];
    const missing = isObj(p) && Array.isArray(p.missing) ? p.missing : [];
    for (let c = 0; c < LANES.length; c++) {
        SAMPLES.names[c] = typeof names[c] === 'string' ? names[c] : '';
        SAMPLES.missing[c] = missing[c] === true;
    }
    drawSamples();
    const pattern = SAMPLES.missing.map((m) => (m ? '1' : '0')).join('');
    if (pattern !== samplesMissSeen && SAMPLES.missing.some(Boolean)) toast(MISSING_TOAST);
    samplesMissSeen = pattern;
}

function buildLanes() {
    dropBinders(LANE_IDS);
    LANE_ROWS.length = 0;
    for (let c = 0; c < LANES.length; c++) LANE_ROWS.push(laneRow(c));
    $('#lanes').replaceChildren(...LANE_ROWS.map((r) => r.row));
    drawSamples();
}

function drawLaneBars(m) {
    const cls = Array.isArray(m.cls) ? m.cls : [];
    LANE_ROWS.forEach((r, c) => {
        r.bar.style.width = `${100 * clamp(isNum(cls[c]) ? cls[c] : 0, 0, 1)}%`;
    });
}

function buildPhonemesPage() {
    const pane = tabPane('Phonemes');
    const pic = editBlock(pane, 'Phonemes', 'phon');
    pic.head.append(' · ', el('span', { id: 'phonHead' }, 'waiting for the vocal'));
    pic.body.append(el('canvas', { id: 'phonCv', class: 'cv', height: 130, 'aria-label': 'Sound classes over time' }));
    editBlock(pane, 'Lanes').body.append(el('div', { id: 'lanes', class: 'lanes' }));
    hook('lanes', buildLanes);
    hook('samples', showSamples);
    hook('meters', drawLaneBars);
}
