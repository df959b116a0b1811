// A module's column: top row (power, title, reset), style area (arrows, icon, name, dots and a
// one-line description), the main controls and the extra controls behind "More controls".

const RKEL = dict();      // module key -> the elements the rack redraws

function buildControl(host, c) {
    if (c.knob) return knob(host, kn(c.knob, c.l, { big: c.big }));
    if (c.seg) return chips(host, c.seg, c.labels);
    if (c.sel) return selectP(host, c.sel, c.l, c.labels);
    return toggleButton(host, c.tog, c.on, c.off);
}

// The power symbol, drawn so it never depends on the fonts at hand.
function powerIcon() {
    const s = svgEl('svg', { viewBox: '0 0 16 16', class: 'pwicon', 'aria-hidden': 'true' });
    s.append(svgEl('path', { d: 'M5.2 4.2A5 5 0 1 0 10.8 4.2M8 2.2V8' }));
    return s;
}

function linePicture(d, cls) {
    const s = svgEl('svg', { viewBox: '0 0 48 16', class: cls, 'aria-hidden': 'true' });
    s.append(svgEl('path', { d }));
    return s;
}

function styleArea(m, e) {
    const prev = el('button', { type: 'button', class: 'rk-arrow', 'aria-label': `Previous ${m.t} style` }, icon('prev'));
    const next = el('button', { type: 'button', class: 'rk-arrow', 'aria-label': `Next ${m.t} style` }, icon('next'));
    prev.addEventListener('click', () => stepChar(m, -1));
    next.addEventListener('click', () => stepChar(m, 1));
    e.sname = el('span', { class: 'rk-sname' });
    e.dots = m.chars.map(() => el('i'));
    return el('div', { class: 'rk-style', role: 'group', 'aria-label': `${m.t} style` }, prev,
        el('span', { class: 'rk-ico', 'aria-hidden': 'true' }, icon(m.k)),
        el('div', { class: 'rk-sbody' }, e.sname, el('span', { class: 'rk-dots', 'aria-hidden': 'true' }, e.dots)),
        next);
}

function topRow(m, e) {
    const row = el('div', { class: 'rk-top' });
    if (!m.nopower) {
        e.pw = el('button', { type: 'button', class: 'rk-pw', 'aria-label': `${m.t} on or off`, 'aria-pressed': 'false' }, powerIcon());
        e.pw.addEventListener('click', () => powerModule(m));
        row.append(e.pw);
    }
    row.append(el('h3', { class: 'rk-title' }, m.t));
    if (m.duck) {
        e.duck = el('button', { type: 'button', class: 'rk-duck', 'data-x': 'Dips the reverb tail while you sing.' }, 'Duck: Off');
        e.duck.addEventListener('click', toggleDuck);
        const drawDuck = (v) => {
            const on = isNum(v) && v > 0.5;
            e.duck.textContent = on ? 'Duck: On' : 'Duck: Off';
            e.duck.classList.toggle('on', on);
        };
        bind('rvbDuck', drawDuck);
        drawDuck(P.rvbDuck);
        row.append(e.duck);
    }
    const rs = el('button', { type: 'button', class: 'rk-rs', 'aria-label': `Reset ${m.t}`, 'data-x': `Back to the plain ${m.t} settings, switched off.` }, icon('reset'));
    rs.addEventListener('click', () => resetModule(m));
    row.append(rs);
    return row;
}

function moreControls(m, col) {
    const adv = el('div', { class: 'rk-adv' });
    for (const c of m.adv) buildControl(adv, c);
    const sw = el('button', { type: 'button', class: 'rk-more', 'aria-pressed': 'true', 'aria-expanded': 'true' }, 'More controls');
    const draw = () => {
        adv.hidden = !m.adv_open;
        sw.classList.toggle('on', m.adv_open);
        sw.setAttribute('aria-pressed', String(m.adv_open));
        sw.setAttribute('aria-expanded', String(m.adv_open));
    };
    sw.addEventListener('click', () => {
        m.adv_open = !m.adv_open;
        draw();
    });
    draw();
    col.append(sw, adv);
}

// extra: elements placed after the description (the Voices panel); a [data-main-slot] in them
// takes the main controls.
function buildColumn(m, extra) {
    const e = { m };
    const col = el('section', { class: 'rkcol', 'data-k': m.k, 'aria-label': m.t, 'data-x': m.tip });
    col.style.setProperty('--mc', `var(--m-${m.k})`);
    col.append(topRow(m, e), styleArea(m, e), el('p', { class: 'rk-desc' }, m.d));
    if (m.k === 'tune') {
        e.note = el('p', { class: 'rk-note', hidden: true }, 'Tunes your lead too');
        col.append(e.note);
    }
    if (extra) col.append(extra);
    const main = el('div', { class: 'rk-main' });
    for (const c of m.main) buildControl(main, c);
    const slot = extra ? extra.querySelector('[data-main-slot]') : null;
    if (slot) slot.replaceWith(main);
    else col.append(main);
    if (m.adv.length) moreControls(m, col);
    e.col = col;
    RKEL[m.k] = e;
    return col;
}

// Redraws a column's on state and style area.
function drawColumn(m, e, on) {
    e.col.classList.toggle('off', !on);
    if (e.pw) {
        e.pw.classList.toggle('on', on);
        e.pw.setAttribute('aria-pressed', String(on));
    }
    const match = charMatch(m);
    e.sname.textContent = charName(m);
    e.dots.forEach((d, i) => d.classList.toggle('on', i === match));
    if (e.note) e.note.hidden = !(on && isReal() && isNum(P.fxTarget) && Math.round(P.fxTarget) === 1);
}
