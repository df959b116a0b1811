// The native range slider and the page-drawn horizontal slider.

// A range input; its value shows in the output element right after it.
function slider(input, id, format) {
    const out = input.nextElementSibling && input.nextElementSibling.tagName === 'OUTPUT' ? input.nextElementSibling : null;
    const fmt = format || ((v) => String(Math.round(v)));
    let pressed = false;
    const show = (v) => {
        if (out) out.textContent = fmt(v);
    };
    input.addEventListener('pointerdown', (e) => {
        if (e.button !== 0) return;
        pressed = true;
        dragging.add(id);
        beforeChange(id);
        send('gesture', { id, on: true });
    });
    const release = () => {
        if (!pressed) return;
        pressed = false;
        dragging.delete(id);
        send('gesture', { id, on: false });
    };
    window.addEventListener('pointerup', release);
    window.addEventListener('pointercancel', release);
    input.addEventListener('input', () => {
        const v = Number(input.value);
        if (!isNum(v)) return;
        beforeChange(id);
        P[id] = v;
        show(v);
        send('set', { id, v });
        if (!NOPRESET.has(id)) markDirty();
    });
    bind(id, (v) => {
        if (pressed) return;
        if (isNum(v)) input.value = String(v);
        show(Number(input.value));
    });
    if (isNum(P[id])) input.value = String(P[id]);
    show(Number(input.value));
    return input;
}

// A horizontal slider with end labels; dragged, jumped to, reset and moved by keys.
function hslider(host, options) {
    const o = { min: 0, max: 100, lo: 'Dry', hi: 'Wet', u: '%', f: FMT.pct, ...options };
    const fill = el('div', { class: 'hfill' });
    const thumb = el('div', { class: 'hthumb' });
    const track = el('div', {
        class: 'htrack', tabindex: '0', role: 'slider', 'aria-label': o.l,
        'aria-valuemin': o.min, 'aria-valuemax': o.max,
    }, fill, thumb);
    const out = el('output', { class: 'hval' });
    const root = el('div', { class: 'hslider', 'data-id': o.id, 'data-x': o.x || o.l },
        el('span', { class: 'hlab' }, o.l), el('span', { class: 'hend' }, o.lo), track,
        o.hi ? el('span', { class: 'hend' }, o.hi) : null, out);

    let drag = null;      // {prevX, v} between pointer down and up: echoes never move a drag

    function draw(v) {
        const x = isNum(v) ? v : o.min;
        const pct = `${(100 * (x - o.min)) / (o.max - o.min)}%`;
        fill.style.width = pct;
        thumb.style.left = pct;
        out.textContent = valueText(o, x);
        track.setAttribute('aria-valuenow', String(x));
        track.setAttribute('aria-valuetext', out.textContent);
    }
    const ctl = { o, draw };
    const cur = () => (isNum(P[o.id]) ? P[o.id] : o.min);
    const change = (v) => {
        beforeChange(o.id);
        const x = commitControl(ctl, v);
        if (drag) drag.v = x;
    };

    track.addEventListener('pointerdown', (e) => {
        if (e.button !== 0) return;
        if (e.metaKey || e.ctrlKey) {
            resetControl(ctl);
            return;
        }
        track.setPointerCapture(e.pointerId);
        track.focus({ preventScroll: true });
        drag = { prevX: e.clientX, v: cur() };
        dragging.add(o.id);
        send('gesture', { id: o.id, on: true });
        if (!e.shiftKey && e.target !== thumb) {
            const r = track.getBoundingClientRect();
            change(o.min + clamp((e.clientX - r.left) / r.width, 0, 1) * (o.max - o.min));
        }
    });
    track.addEventListener('pointermove', (e) => {
        if (!drag) return;
        const dx = e.clientX - drag.prevX;
        drag.prevX = e.clientX;
        if (dx === 0) return;
        const w = track.getBoundingClientRect().width || 1;
        change(drag.v + (dx / w) * (o.max - o.min) * (e.shiftKey ? 0.2 : 1));
    });
    const endDrag = () => {
        if (!drag) return;
        drag = null;
        dragging.delete(o.id);
        send('gesture', { id: o.id, on: false });
    };
    track.addEventListener('pointerup', endDrag);
    track.addEventListener('pointercancel', endDrag);
    track.addEventListener('lostpointercapture', endDrag);
    track.addEventListener('dblclick', (e) => {
        e.preventDefault();
        resetControl(ctl);
    });
    track.addEventListener('keydown', (e) => {
        const step = e.shiftKey ? 1 : 5;
        const next = { ArrowRight: cur() + step, ArrowUp: cur() + step, ArrowLeft: cur() - step, ArrowDown: cur() - step,
            Home: o.min, End: o.max }[e.key];
        if (next === undefined) return;
        e.preventDefault();
        change(next);
    });

    bind(o.id, (v) => {
        if (!drag) draw(v);
    });
    draw(P[o.id]);
    if (host) host.append(root);
    return root;
}
