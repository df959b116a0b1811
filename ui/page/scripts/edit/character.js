// The Character page (Vocoder): the nine eras as cards, and the knobs that colour them.

function buildCharacterPage() {
    const pane = tabPane('Character');
    const eras = editBlock(pane, 'Era', 'eras');
    const hint = el('span', { id: 'eraHint', class: 'hint' });
    eras.head.append(' ', hint);
    const cards = ERAS.map((e, i) => {
        const b = el('button', { type: 'button', class: 'era', 'aria-pressed': 'false' },
            el('b', {}, e.n), el('span', {}, e.d));
        b.addEventListener('click', () => setP('era', i));
        return b;
    });
    eras.body.append(el('div', { class: 'eracards' }, cards));
    const draw = (v) => {
        const i = isNum(v) ? Math.round(v) : -1;
        cards.forEach((b, k) => {
            b.classList.toggle('on', k === i);
            b.setAttribute('aria-pressed', String(k === i));
        });
        hint.textContent = (ERAS[i] && ERAS[i].h) || '';
    };
    bind('era', draw);
    draw(P.era);
    knobRow(editBlock(pane, 'Colour').body, [kn('drift', 'Drift'), kn('noise', 'Noise'), kn('bwidth', 'Bandwidth'), kn('drive', 'Drive')]);
}
