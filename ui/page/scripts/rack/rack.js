// The Rack pane (the MIX view): the tiles over the focused module's column, built once and
// redrawn at most once per display frame.

let rackBuilt = false;

function updRack() {
    if (!rackBuilt) return;
    const shown = shownModules();
    const focus = focusShown();
    for (const m of RK) {
        const e = RKEL[m.k];
        const on = isOn(m);
        drawColumn(m, e, on);
        drawTile(m, e, on);
        e.col.classList.toggle('focus', m.k === focus);
    }
    arrangeTiles(shown, focus);
    drawVoicesPanel();
}

function buildRack() {
    const focus = el('div', { id: 'rkFocus', class: 'rk-focus' });
    for (const m of RK) {
        const col = buildColumn(m, m.k === 'voices' ? buildVoicesPanel() : null);
        if (m.mode === 'real') col.classList.add('realonly');
        if (m.mode === 'voc') col.classList.add('voconly');
        focus.append(col);
    }
    const tiles = buildTiles();
    tabPane('Rack').append(el('div', { id: 'rack', class: 'rack' }, tiles, focus));
    initFloatMenus();
    hook('rack', updRack);
    hook('meters', glowTiles);
    rackBuilt = true;
    updRack();
}
