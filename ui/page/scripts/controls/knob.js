// The rotary knob: a 60 x 60 drawing whose travel runs clockwise over 270 degrees, dragged
// vertically, reset by double-click, Cmd/Ctrl-click or its small reset button, typed into by a
// click on its value, and moved by the arrow keys.

const KNOB_START = 0.75 * Math.PI;
const KNOB_SWEEP = 1.5 * Math.PI;
const KNOB_DEAD_ZONE = 3;       // px before a press becomes a drag
const KNOB_PX = 170;            // px of vertical drag for the whole travel
const KNOB_FINE_PX = 640;       // the same with Shift

const knobAngle = (t) => KNOB_START + t * KNOB_SWEEP;
const polar = (r, a) => [30 + r * Math.cos(a), 30 + r * Math.sin(a)];
const fix = (n) => n.toFixed(2);

function arcPath(r, a0, a1) {
    const [x0, y0] = polar(r, a0);
    const [x1, y1] = polar(r, a1);
    return `M${fix(x0)} ${fix(y0)}A${r} ${r} 0 ${a1 - a0 > Math.PI ? 1 : 0} 1 ${fix(x1)} ${fix(y1)}`;
}

function knobBody() {
    const s = svgEl('svg', { viewBox: '0 0 60 60', class: 'kface', 'aria-hidden': 'true' });
    s.append(
        svgEl('circle', { cx: 30, cy: 31.5, r: 21, class: 'kshadow' }),
        svgEl('circle', { cx: 30, cy: 30, r: 21.5, fill: 'url(#kBezel)' }),
        svgEl('circle', { cx: 30, cy: 30, r: 19.5, fill: 'url(#kFace)' }),
        svgEl('circle', { cx: 30, cy: 30, r: 14, fill: 'url(#kCap)' }),
        svgEl('circle', { cx: 30, cy: 30, r: 19.5, class: 'kring' }),
        svgEl('circle', { cx: 30, cy: 30, r: 17, class: 'kring' }),
        svgEl('circle', { cx: 30, cy: 30, r: 14, class: 'kring' }),
        svgEl('ellipse', { cx: 30, cy: 22, rx: 10, ry: 5, fill: 'url(#kHi)' }),
        svgEl('path', { d: arcPath(23, knobAngle(0), knobAngle(1)), class: 'ktrack' }),
    );
    for (let i = 0; i <= 10; i++) {
        const a = knobAngle(i / 10);
        const major = i === 0 || i === 5 || i === 10;
        const [x0, y0] = polar(27.2, a);
        const [x1, y1] = polar(major ? 29.4 : 28.6, a);
        s.append(svgEl('line', { x1: fix(x0), y1: fix(y0), x2: fix(x1), y2: fix(y1), class: major ? 'ktick major' : 'ktick' }));
    }
    const arc = svgEl('path', { class: 'kvalue' });
    const ptr = svgEl('line', { class: 'kptr' });
    s.append(arc, ptr);
    return { svg: s, arc, ptr };
}

function showBubble(knobEl, o, v) {
    const bubble = $('#bubble');
    bubble.replaceChildren(el('span', { class: 'blab' }, o.l), el('span', { class: 'bval' }, valueText(o, v)));
    bubble.hidden = false;
    const r = knobEl.querySelector('.kdraw').getBoundingClientRect();
    const bw = bubble.offsetWidth;
    const bh = bubble.offsetHeight;
    const left = clamp(r.left + r.width / 2 - bw / 2, 4, window.innerWidth - bw - 4);
    const top = clamp(r.top - 8 - bh, 4, window.innerHeight - bh - 4);
    bubble.style.left = `${left}px`;
    bubble.style.top = `${top}px`;
}

const hideBubble = () => {
    $('#bubble').hidden = true;
};

function knob(host, options) {
    const o = { min: 0, max: 100, u: '%', ...options };
    KN[o.id] = { min: o.min, max: o.max, int: !!o.int, log: !!o.log };
    const bipolar = o.min < 0 && o.max > 0 && !(o.log && o.min > 0);
    const zeroT = bipolar ? travelOf(o, 0) : 0;

    const body = knobBody();
    const resetBtn = el('button', { type: 'button', class: 'kreset', tabindex: '-1', hidden: true }, icon('reset'));
    const valEl = el('div', { class: 'kval' });
    const root = el('div', {
        class: o.big ? 'knob big' : 'knob', 'data-id': o.id, 'data-knob': '', 'data-x': o.x || o.l,
        tabindex: '0', role: 'slider', 'aria-label': o.l, 'aria-valuemin': o.min, 'aria-valuemax': o.max,
    }, el('div', { class: 'kdraw' }, body.svg, resetBtn), valEl, el('div', { class: 'klab' }, o.l));

    let drag = null;      // {x0, y0, prevY, t, moved, onText} between pointer down and up
    let editing = null;   // the typing field while it is open

    function draw(v) {
        const x = isNum(v) ? v : o.min;
        const t = travelOf(o, x);
        const a0 = knobAngle(Math.min(t, zeroT));
        const a1 = knobAngle(Math.max(t, zeroT));
        if (a1 - a0 < 0.012) body.arc.removeAttribute('d');
        else body.arc.setAttribute('d', arcPath(23, a0, a1));
        const [px0, py0] = polar(6.5, knobAngle(t));
        const [px1, py1] = polar(13, knobAngle(t));
        setAttrs(body.ptr, { x1: fix(px0), y1: fix(py0), x2: fix(px1), y2: fix(py1) });
        const text = valueText(o, x);
        if (!editing) valEl.textContent = text;
        root.setAttribute('aria-valuenow', String(x));
        root.setAttribute('aria-valuetext', text);
        const d = defOf(o.id);
        resetBtn.hidden = !offersReset(o, x);
        if (d !== undefined) resetBtn.dataset.x = `${o.l}: back to ${valueText(o, d)} (its start value).`;
    }

    const ctl = { o, draw };

    function openTyping() {
        if (editing) return;
        const field = el('input', { type: 'text', class: 'kedit', 'aria-label': o.l, spellcheck: 'false' });
        field.value = valEl.textContent;
        editing = field;
        valEl.replaceChildren(field);
        field.focus();
        field.select();
        let done = false;
        const finish = (accept, refocus) => {
            if (done) return;
            done = true;
            const text = field.value;
            editing = null;
            field.remove();
            draw(P[o.id]);
            if (refocus) root.focus({ preventScroll: true });
            if (!accept) return;
            const n = parseTyped(text);
            if (isNum(n)) commitFramed(ctl, n);
        };
        field.addEventListener('keydown', (e) => {
            e.stopPropagation();
            if (e.key === 'Enter') {
                e.preventDefault();
                finish(true, true);
            } else if (e.key === 'Escape') {
                e.preventDefault();
                finish(false, true);
            }
        });
        field.addEventListener('blur', () => finish(true, false));
    }

    root.addEventListener('pointerdown', (e) => {
        if (e.button !== 0 || e.target.closest('.kedit, .kreset')) return;
        if (e.metaKey || e.ctrlKey) {
            resetControl(ctl);
            return;
        }
        const cur = isNum(P[o.id]) ? P[o.id] : o.min;
        drag = { x0: e.clientX, y0: e.clientY, prevY: e.clientY, t: travelOf(o, cur), moved: false, onText: !!e.target.closest('.kval') };
        root.setPointerCapture(e.pointerId);
        root.focus({ preventScroll: true });
        dragging.add(o.id);
        send('gesture', { id: o.id, on: true });
    });

    root.addEventListener('pointermove', (e) => {
        if (!drag) return;
        if (!drag.moved) {
            if (Math.hypot(e.clientX - drag.x0, e.clientY - drag.y0) < KNOB_DEAD_ZONE) return;
            drag.moved = true;
            root.classList.add('dragged');
        }
        const dy = drag.prevY - e.clientY;
        drag.prevY = e.clientY;
        drag.t = clamp(drag.t + dy / (e.shiftKey ? KNOB_FINE_PX : KNOB_PX), 0, 1);
        beforeChange(o.id);
        const x = commitControl(ctl, valueAt(o, drag.t));
        showBubble(root, o, x);
    });

    const endDrag = (e) => {
        if (!drag) return;
        const d = drag;
        drag = null;
        dragging.delete(o.id);
        root.classList.remove('dragged');
        send('gesture', { id: o.id, on: false });
        hideBubble();
        if (e.type === 'pointerup' && !d.moved && d.onText) openTyping();
    };
    root.addEventListener('pointerup', endDrag);
    root.addEventListener('pointercancel', endDrag);
    root.addEventListener('lostpointercapture', endDrag);

    root.addEventListener('dblclick', (e) => {
        if (e.target.closest('.kedit, .kreset')) return;
        resetControl(ctl);
    });
    resetBtn.addEventListener('click', () => resetControl(ctl));

    root.addEventListener('keydown', (e) => {
        if (e.target !== root) return;
        if (e.key === 'Enter') {
            e.preventDefault();
            openTyping();
            return;
        }
        const dir = { ArrowUp: 1, ArrowRight: 1, ArrowDown: -1, ArrowLeft: -1 }[e.key];
        if (!dir) return;
        e.preventDefault();
        const cur = isNum(P[o.id]) ? P[o.id] : o.min;
        const next = o.int ? cur + dir
            : valueAt(o, clamp(travelOf(o, cur) + dir * (e.shiftKey ? 1 / 200 : 1 / 50), 0, 1));
        beforeChange(o.id);
        commitControl(ctl, next);
    });

    bind(o.id, (v) => {
        if (!drag) draw(v);
    });
    draw(P[o.id]);
    if (host) host.append(root);
    return root;
}

function K(host, list) {
    return list.map((o) => knob(host, o));
}
