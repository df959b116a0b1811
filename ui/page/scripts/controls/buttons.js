// Chip rows (one button per choice) and toggle buttons.

function chips(host, id, labels, helps) {
    const row = el('div', { class: 'chips', role: 'group', 'data-id': id });
    const btns = labels.map((label, i) => {
        const b = el('button', { type: 'button', class: 'chip', 'aria-pressed': 'false', 'data-x': helps && helps[i] }, label);
        b.addEventListener('click', () => setP(id, i));
        row.append(b);
        return b;
    });
    const draw = (v) => {
        const lit = isNum(v) ? Math.round(v) : -1;
        btns.forEach((b, i) => {
            b.classList.toggle('on', i === lit);
            b.setAttribute('aria-pressed', String(i === lit));
        });
    };
    bind(id, draw);
    draw(P[id]);
    if (host) host.append(row);
    return row;
}

// A switch on one or more existing buttons: lit above 0.5; with texts it reads the on or off text.
function toggle(selector, id, onText, offText) {
    const btns = typeof selector === 'string' ? $$(selector) : [selector];
    const draw = (v) => {
        const lit = isNum(v) && v > 0.5;
        for (const b of btns) {
            b.classList.toggle('on', lit);
            b.setAttribute('aria-pressed', String(lit));
            if (onText !== undefined) b.textContent = lit ? onText : offText;
        }
    };
    for (const b of btns) b.addEventListener('click', () => setP(id, isNum(P[id]) && P[id] > 0.5 ? 0 : 1));
    bind(id, draw);
    draw(P[id]);
    return btns;
}
