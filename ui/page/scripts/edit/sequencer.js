// The Sequencer page (Vocoder): the step grid of the 12 band groups, its patterns, rate and knobs.
// A cell click toggles one step of one group; the meters' step marks the playhead.

const SEQ_ROW_NAMES = ['Air', 'Air', 'Hi', 'Hi', 'Up', 'Up', 'Mid', 'Mid', 'Lo', 'Lo', 'Sub', 'Sub'];
const SEQ_PATTERNS = [['up', 'Arp up'], ['down', 'Arp down'], ['rain', 'Rain'], ['gate', 'Gate'], ['clear', 'All on']];

const SEQ = { grid: null, cells: [], head: -1 };

const seqStepsShown = () => clamp(Math.round(isNum(P.seqSteps) ? P.seqSteps : 16), 4, GRID_STEPS);
const seqRunning = () => isNum(P.seqOn) && P.seqOn > 0.5;

function drawSeq() {
    if (!SEQ.grid) return;
    const steps = seqStepsShown();
    SEQ.grid.style.setProperty('--steps', String(steps));
    SEQ.cells.forEach((row, r) => row.forEach((cell, s) => {
        cell.hidden = s >= steps;
        cell.classList.toggle('on', ((G.seq[r] >>> s) & 1) === 1);
    }));
}

function markPlayhead(step) {
    const head = seqRunning() && isNum(step) ? Math.round(step) : -1;
    if (head === SEQ.head) return;
    for (const row of SEQ.cells) {
        if (row[SEQ.head]) row[SEQ.head].classList.remove('head');
        if (row[head]) row[head].classList.add('head');
    }
    SEQ.head = head;
}

function toggleStep(r, s) {
    beforeChange('seq');
    G.seq[r] = (G.seq[r] ^ (1 << s)) >>> 0;
    sendGrid();
    markDirty();
    drawSeq();
}

function choosePattern(name) {
    beforeChange('pat');
    setPattern(name);
    drawSeq();
    sendGrid();
    markDirty();
}

function buildStepGrid() {
    const grid = el('div', { id: 'seqGrid', class: 'stepgrid', role: 'grid', 'aria-label': 'Step grid' });
    for (let r = 0; r < GRID_ROWS; r++) {
        grid.append(el('span', { class: 'sg-lab' }, `${SEQ_ROW_NAMES[r]} ${GRID_ROWS - r}`));
        SEQ.cells.push(Array.from({ length: GRID_STEPS }, (_, s) => {
            const cell = el('span', { class: 'sg-cell', role: 'gridcell', 'data-r': String(r), 'data-s': String(s) });
            grid.append(cell);
            return cell;
        }));
    }
    grid.addEventListener('click', (e) => {
        const cell = e.target.closest('.sg-cell');
        if (cell) toggleStep(Number(cell.dataset.r), Number(cell.dataset.s));
    });
    SEQ.grid = grid;
    return grid;
}

function buildSequencerPage() {
    const pane = tabPane('Sequencer');
    const top = editBlock(pane, 'Sequencer', 'seq');
    toggleButton(top.head, 'seqOn', 'On', 'Off', 'Switches the band sequencer on or off.');
    const pats = el('div', { class: 'chips' }, SEQ_PATTERNS.map(([name, label]) => {
        const b = el('button', { type: 'button', class: 'chip' }, label);
        b.addEventListener('click', () => choosePattern(name));
        return b;
    }));
    labelledRow(top.body, 'Pattern', pats);
    top.body.append(buildStepGrid());
    labelledRow(top.body, 'Rate', chips(null, 'seqRate', ['1/8', '1/16', '1/32', '1/8T']));
    knobRow(top.body, [kn('swing', 'Swing'), kn('seqDepth', 'Depth'), kn('glide', 'Glide'), kn('seqSteps', 'Steps')]);
    bind('seqSteps', drawSeq);
    bind('seqOn', (v) => {
        SEQ.grid.classList.toggle('dim', !(isNum(v) && v > 0.5));
        markPlayhead(M.step);
    });
    SEQ.grid.classList.add('dim');
    hook('gridDraw', drawSeq);
    hook('meters', (m) => markPlayhead(m.step));
    drawSeq();
}
