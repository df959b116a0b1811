// The Clean layout's group bar under the effect cards: one button per group of effects with a
// count and a dot per effect that is on, the count of effects on, "↺ Order" and Quick presets.

const CL_GROUPS = Object.freeze([
    ['Level', ['level']], ['Tune', ['tune']], ['Tone', ['tone']],
    ['Space', ['double', 'chorus', 'widen', 'delay', 'reverb']],
    ['Mangle', ['ring', 'drive', 'metal', 'sweep', 'glitch', 'tape']],
]);

const effectOnCount = () => [LEVEL_FX, ...FX_TABLE].filter(fxOn).length;

function groupRows(keys) {
    return keys.map((k) => {
        const b = el('button', { type: 'button', class: 'cp-switch' });
        const draw = () => {
            const lit = fxOn(fxEntry(k));
            b.textContent = lit ? 'On' : 'Off';
            b.classList.toggle('on', lit);
            b.setAttribute('aria-pressed', String(lit));
        };
        b.addEventListener('click', () => {
            const on = !fxOn(fxEntry(k));
            beforeChange(uniqueKey('clgrp'));
            switchEffect(k, on);
            markDirty();
            toast(`${cardTitle(k)} ${on ? 'on' : 'off'}`);
            draw();
            drawCards();
        });
        draw();
        return el('div', { class: 'cp-row', style: `--mc: var(--m-${k})` }, el('span', { class: 'cp-name' }, cardTitle(k)), b);
    });
}

function openQuickPresets(btn) {
    const quick = clFind('quick');
    if (!quick) return;
    const lent = lendToPop([quick]);
    const giveBack = () => {
        lent();
        showQuickUnfolded(false);
    };
    showQuickUnfolded(true);
    if (!popOpen(btn, 'Quick presets', [quick], { onClose: giveBack })) giveBack();
}

function buildGroupBar() {
    const groups = CL_GROUPS.map(([name, keys]) => {
        const b = el('button', { type: 'button', class: 'cl-group', 'data-group': name, 'data-opens-pop': '', 'aria-haspopup': 'dialog',
            'data-x': `${name}: switch its effects on or off.` },
        el('span', { class: 'cl-gname' }, name), el('span', { class: 'cl-gcount' }), el('span', { class: 'cl-gdots', 'aria-hidden': 'true' }));
        b.addEventListener('click', () => popOpen(b, name, groupRows(keys)));
        return b;
    });
    const order = el('button', { type: 'button', id: 'clOrder', 'data-x': 'Puts the effects back in their usual order.' }, iconText('reset', 'Order'));
    order.addEventListener('click', () => {
        setOrder(DEF_ORDER, true);
        toast('Effects back in their usual order');
    });
    const quick = el('button', { type: 'button', id: 'clQuick', 'data-opens-pop': '', 'aria-haspopup': 'dialog',
        'data-x': 'The quick presets of the category you are in.' }, 'Quick presets');
    quick.addEventListener('click', () => openQuickPresets(quick));
    return el('div', { id: 'clGroups', class: 'cl-groups' }, groups,
        el('div', { class: 'cl-gright' }, el('span', { id: 'clCount', class: 'cl-count' }), order, quick));
}

function drawGroupBar() {
    if (!$('#clGroups')) return;
    for (const [name, keys] of CL_GROUPS) {
        const b = $(`#clGroups [data-group="${name}"]`);
        const on = keys.filter((k) => fxOn(fxEntry(k)));
        const count = $('.cl-gcount', b);
        count.textContent = String(on.length);
        count.hidden = keys.length < 2 || !on.length;
        $('.cl-gdots', b).replaceChildren(...on.map((k) => el('i', { style: `--mc: var(--m-${k})` })));
        b.classList.toggle('lit', on.length > 0);
    }
    const n = effectOnCount();
    $('#clCount').textContent = n ? `${n} ${n === 1 ? 'effect on' : 'effects on'}` : 'No effects on';
    $('#clOrder').hidden = sameOrder(FXO, DEF_ORDER);
}
