// The Matrix page (Vocoder): which carrier band each modulator band drives, 16 x 16, with presets.

const MATRIX_PRESETS = [['mirror', 'Mirror'], ['shift', 'Shift +4'], ['swap', 'Swap pairs'], ['chaos', 'Chaos']];

const MTX = { cells: [] };

function drawMatrix() {
    MTX.cells.forEach((row, r) => row.forEach((cell, c) => cell.classList.toggle('on', G.map[r] === c)));
}

function pickBand(r, c) {
    beforeChange('mtx');
    G.map[r] = c;
    drawMatrix();
    sendGrid();
    markDirty();
}

function chooseMapPreset(name) {
    beforeChange('mtxPreset');
    setMapPreset(name);
    drawMatrix();
    sendGrid();
    markDirty();
}

function buildMatrixPage() {
    const pane = tabPane('Matrix');
    const blk = editBlock(pane, 'Band matrix', 'matrix');
    const grid = el('div', { id: 'bandMatrix', class: 'bandmatrix', role: 'grid', 'aria-label': 'Band matrix: modulator rows, carrier columns' });
    for (let r = 0; r < MAP_BANDS; r++) {
        MTX.cells.push(Array.from({ length: MAP_BANDS }, (_, c) => {
            const cell = el('span', { class: r === c ? 'bm-cell diag' : 'bm-cell', role: 'gridcell', 'data-r': String(r), 'data-c': String(c) });
            grid.append(cell);
            return cell;
        }));
    }
    grid.addEventListener('click', (e) => {
        const cell = e.target.closest('.bm-cell');
        if (cell) pickBand(Number(cell.dataset.r), Number(cell.dataset.c));
    });
    const presets = el('div', { class: 'chips' }, MATRIX_PRESETS.map(([name, label]) => {
        const b = el('button', { type: 'button', class: 'chip' }, label);
        b.addEventListener('click', () => chooseMapPreset(name));
        return b;
    }));
    labelledRow(blk.body, 'Presets', presets);
    blk.body.append(grid);
    knobRow(blk.body, [kn('morph', 'Scramble'), kn('guard', 'Consonant guard')]);
    hook('gridDraw', drawMatrix);
    drawMatrix();
}
