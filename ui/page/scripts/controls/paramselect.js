// A drop-down bound to a choice parameter: option i is value i; choosing one is a user edit.

function selectP(host, id, label, labels, onChosen) {
    const sel = el('select', { 'aria-label': label, 'data-id': id },
        labels.map((text, i) => el('option', { value: String(i) }, text)));
    sel.addEventListener('change', () => {
        const v = Number(sel.value);
        if (!isNum(v)) return;
        setP(id, v);
        if (onChosen) onChosen(v);
    });
    const draw = (v) => {
        sel.value = isNum(v) ? String(Math.round(v)) : '';
    };
    bind(id, draw);
    draw(P[id]);
    if (host) host.append(el('label', { class: 'psel' }, el('span', { class: 'plab' }, label), sel));
    return sel;
}

// A toggle on a new button of its own, reading the on or the off text.
function toggleButton(host, id, onText, offText, help) {
    const b = el('button', { type: 'button', class: 'tog', 'data-x': help }, offText);
    host.append(b);
    toggle(b, id, onText, offText);
    return b;
}
