// The overview tiles of the Classic layout: IN, one tile per module, OUT, "+ FX", "↺ Order", the
// drop marker and the slim/big switch. Effects of the chain are reordered by dragging their tiles.

const TILE_DRAG_PX = 6;          // movement before a press becomes a drag
const TILE_MARK_GAP = 4;

let rackSlim = store.get('ostrel.fxslim') !== '0';
let tileDrag = null;             // {k, tile, x0, y0, started, target} between press and release
let tileClickBlocked = false;    // the click that ends a drag does not focus

const RKT = {};                  // the row's fixed elements: row, add, order, drop, slim

function tileValueText(m) {
    if (m.k === 'vocoder') return `Mix ${Math.round(isNum(P.mix) ? P.mix : 0)}%`;
    const id = TVAL[m.k];
    const c = [...m.main, ...m.adv].find((x) => x.knob === id);
    return `${c.l} ${valueText({ min: 0, max: 100, u: '%', ...kn(id, c.l) }, P[id])}`;
}

function drawTile(m, e, on) {
    e.tile.classList.toggle('off', !on);
    if (e.tpw) {
        e.tpw.classList.toggle('on', on);
        e.tpw.setAttribute('aria-pressed', String(on));
    }
    if (m.k === 'voices') {
        e.tdots.forEach((d, i) => d.classList.toggle('on', voiceOn(i)));
        e.tstate.textContent = on ? charName(m) : 'Off';
        return;
    }
    if (m.k === 'vocoder') {
        const era = ERAS[clamp(Math.round(isNum(P.era) ? P.era : 0), 0, ERAS.length - 1)];
        e.tstate.textContent = era.n;
    } else {
        e.tstate.textContent = on ? charName(m) : 'Off';
    }
    e.tval.textContent = on ? tileValueText(m) : '';
}

// The tile the dragged one goes in front of: the tiles may wrap into rows in a narrow window.
function dropTarget(k, x, y) {
    const others = chainShown().filter((s) => s !== k);
    const at = flowTargetIndex(others.map((s) => RKEL[s].tile.getBoundingClientRect()), x, y);
    return at < 0 ? null : others[at];
}

// The marker stands at the target's left edge, or after the last shown tile (Level when the
// chain is otherwise empty).
function placeDropMark(k, target) {
    const row = RKT.row.getBoundingClientRect();
    let x;
    let at;
    if (target) {
        const t = RKEL[target].tile;
        const ml = parseFloat(getComputedStyle(t).marginLeft) || 0;
        at = t.getBoundingClientRect();
        x = at.left - Math.max(TILE_MARK_GAP, ml / 2);
    } else {
        const rest = chainShown().filter((s) => s !== k);
        at = RKEL[rest.length ? rest[rest.length - 1] : 'level'].tile.getBoundingClientRect();
        x = at.right + TILE_MARK_GAP;
    }
    RKT.drop.style.left = `${x - row.left + RKT.row.scrollLeft}px`;
    RKT.drop.style.top = `${at.top - row.top}px`;
    RKT.drop.style.height = `${at.height}px`;
    RKT.drop.hidden = false;
}

function endTileDrag(commit) {
    const d = tileDrag;
    tileDrag = null;
    if (!d || !d.started) return;
    d.tile.style.transform = '';
    d.tile.classList.remove('dragging');
    document.body.classList.remove('grabbing');
    RKT.drop.hidden = true;
    tileClickBlocked = true;
    if (!commit) return;
    const before = FXO.slice();
    moveFx(d.k, d.target);
    if (!sameOrder(before, FXO)) movedToast(d.k);
}

function wireTileDrag(m, tile) {
    tile.addEventListener('pointerdown', (e) => {
        tileClickBlocked = false;
        if (e.button !== 0 || e.target.closest('.t-pw') || !CHAIN.includes(m.k)) return;
        tileDrag = { k: m.k, tile, x0: e.clientX, y0: e.clientY, started: false, target: null };
        tile.setPointerCapture(e.pointerId);
    });
    tile.addEventListener('pointermove', (e) => {
        const d = tileDrag;
        if (!d || d.tile !== tile) return;
        const dx = e.clientX - d.x0;
        if (!d.started) {
            if (Math.abs(dx) < TILE_DRAG_PX && Math.abs(e.clientY - d.y0) < TILE_DRAG_PX) return;
            d.started = true;
            tile.classList.add('dragging');
            document.body.classList.add('grabbing');
        }
        tile.style.transform = `translateX(${dx}px)`;
        d.target = dropTarget(d.k, e.clientX, e.clientY);
        placeDropMark(d.k, d.target);
    });
    tile.addEventListener('pointerup', () => endTileDrag(true));
    tile.addEventListener('pointercancel', () => endTileDrag(false));
    tile.addEventListener('lostpointercapture', () => endTileDrag(false));
}

function buildTile(m) {
    const e = RKEL[m.k];
    const tile = el('div', { class: 'tile', 'data-k': m.k, tabindex: '0', role: 'button', 'aria-label': m.t, 'data-x': m.d });
    tile.style.setProperty('--mc', `var(--m-${m.k})`);
    e.tstate = el('span', { class: 't-state' });
    tile.append(el('span', { class: 't-ico', 'aria-hidden': 'true' }, icon(m.k)), el('span', { class: 't-name' }, m.t), e.tstate);
    if (!m.nopower) {
        e.tpw = el('button', { type: 'button', class: 't-pw', 'aria-label': `${m.t} on or off`, 'aria-pressed': 'false' }, powerIcon());
        e.tpw.addEventListener('click', () => powerModule(m));
        tile.append(e.tpw);
    }
    if (m.k === 'voices') {
        e.tdots = Array.from({ length: VOICE_COUNT }, (_, i) => el('i', { class: `vc${i + 1}` }));
        tile.append(el('span', { class: 't-val t-dots', 'aria-hidden': 'true' }, e.tdots));
    } else {
        e.tval = el('span', { class: 't-val' });
        tile.append(e.tval);
    }
    tile.append(linePicture(m.pic, 't-pic'));
    tile.addEventListener('click', (ev) => {
        if (ev.target.closest('.t-pw')) return;
        if (tileClickBlocked) {
            tileClickBlocked = false;
            return;
        }
        setFocus(m.k);
    });
    tile.addEventListener('keydown', (ev) => {
        if (ev.target !== tile) return;
        if (ev.key === 'Enter' || ev.key === ' ') {
            ev.preventDefault();
            setFocus(m.k);
        } else if (ev.altKey && (ev.key === 'ArrowLeft' || ev.key === 'ArrowRight') && CHAIN.includes(m.k)) {
            ev.preventDefault();
            nudgeFx(m.k, ev.key === 'ArrowLeft' ? -1 : 1);
        }
    });
    wireTileDrag(m, tile);
    e.tile = tile;
    return tile;
}

// "+ FX": the modifiers that are not in the tiles; choosing one switches it on and focuses it.
function openAddMenu() {
    const missing = RK.filter((m) => m.mangle && !isShown(m.k));
    const items = missing.length ? missing.map((m) => floatItem(m.t, '', () => {
        beforeChange(`add${m.k}`);
        setOn(m, true);
        setFocus(m.k);
        toast(`${m.t} added · drag its tile to move it`);
    })) : [el('p', { class: 'fnote' }, 'All Mangle effects are in the chain')];
    toggleFloatMenu(RKT.add, 'rk-addmenu', items, (box, r) => {
        const w = box.offsetWidth;
        box.style.top = `${r.bottom + 6}px`;
        box.style.left = `${Math.max(8, Math.min(r.right - w, window.innerWidth - 8 - w))}px`;
    });
}

function drawSlim() {
    RKT.row.classList.toggle('slim', rackSlim);
    setIconText(RKT.slim, rackSlim ? 'down' : 'up', rackSlim ? 'Big' : 'Slim');
}

function buildTiles() {
    const row = el('div', { id: 'rkTiles', class: 'rk-tiles', role: 'group', 'aria-label': 'Signal chain' });
    RKT.row = row;
    row.append(el('div', { class: 'tile io', 'aria-hidden': 'true' }, 'IN'));
    for (const m of RK) row.append(buildTile(m));
    RKT.add = el('button', { type: 'button', class: 'rk-add', 'aria-haspopup': 'true', 'aria-expanded': 'false',
        'data-x': 'Adds a Mangle effect to the chain.' }, '+ FX');
    RKT.order = el('button', { type: 'button', class: 'rk-order', 'data-x': 'Puts the effects back in their usual order.' }, iconText('reset', 'Order'));
    RKT.drop = el('div', { class: 'rk-drop', hidden: true, 'aria-hidden': 'true' });
    RKT.slim = el('button', { type: 'button', class: 'rk-slim', 'data-x': 'Small or big tiles.' });
    RKT.add.addEventListener('click', openAddMenu);
    RKT.order.addEventListener('click', () => {
        setOrder(DEF_ORDER, true);
        toast('Effects back in their usual order');
    });
    RKT.slim.addEventListener('click', () => {
        rackSlim = !rackSlim;
        store.set('ostrel.fxslim', rackSlim ? '1' : '0');
        drawSlim();
    });
    row.append(el('div', { class: 'tile io out', 'aria-hidden': 'true' }, 'OUT'), RKT.add, RKT.order, RKT.drop, RKT.slim);
    drawSlim();
    return row;
}

// Tiles of modules that are on glow with the input level (the voices tile does not).
function glowTiles(meters) {
    if (curTab !== 'Rack') return;
    const lv = clamp(((isNum(meters.inDb) ? meters.inDb : -100) + 54) / 40, 0, 1);
    for (const m of RK) {
        if (m.k === 'voices') continue;
        RKEL[m.k].tile.style.setProperty('--lv', isOn(m) ? lv.toFixed(3) : '0');
    }
}

// Tile order and visibility, the buttons after OUT and the focus mark.
function arrangeTiles(shown, focus) {
    for (const m of RK) {
        const t = RKEL[m.k].tile;
        const i = shown.indexOf(m.k);
        t.hidden = i < 0;
        t.style.order = String(i + 1);
        t.classList.toggle('focus', m.k === focus);
    }
    RKT.add.hidden = RK.every((m) => !m.mangle || isShown(m.k));
    RKT.order.hidden = sameOrder(FXO, DEF_ORDER);
}
