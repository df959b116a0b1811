// The footer of the Edit view: Input, Mix and Output, the monitor switches, the VU bars and the
// latency text.

let lookaheadMs = 5;      // the engine's own delay ("hello".lookaheadMs), the base of the latency text

const vuFill = (db) => `${100 * clamp(((isNum(db) ? db : -100) + 60) / 60, 0, 1)}%`;

function drawFooterMeters(m) {
    $('#vuIn i').style.height = vuFill(m.inDb);
    $('#vuOut i').style.height = vuFill(m.outDb);
    if (!isNum(m.latencyMs)) return;
    const fixed = m.latencyMs > lookaheadMs + 0.5 && isNum(P.fixedLat) && P.fixedLat > 0.5;
    $('#latText').textContent = `${Math.round(m.latencyMs)} ms latency${fixed ? ' (fixed)' : ''}`;
}

function buildFooter() {
    const host = $('#ftKnobs');
    K(host, [
        { id: 'inGain', l: 'Input', min: -24, max: 24, u: ' dB', f: FMT.db },
        { id: 'mix', l: 'Mix', x: MIX_HELP_VOC },
        { id: 'outGain', l: 'Output', min: -24, max: 12, u: ' dB', f: FMT.db },
    ]);
    toggle('#wetSoloBtn', 'wetSolo');
    toggle('#bypassBtn', 'bypass');
    toggle('#latBtn', 'fixedLat', 'Fixed latency', 'Auto latency');
    hook('meters', drawFooterMeters);
}
