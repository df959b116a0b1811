// The card racks of the FX and Mangle tabs: one card per effect with its on switch, description,
// chip rows, toggles and knobs; a card shows as off while its switch is off.

function effectCard(def, foldable) {
    const card = el('section', { class: 'fxcard', 'data-k': def.k, 'aria-label': def.t });
    card.style.setProperty('--mc', `var(--m-${def.k})`);
    const head = el('div', { class: 'fc-head' }, el('h3', {}, def.t));
    toggleButton(head, def.on, 'On', 'Off', `${def.t} on or off.`);
    card.append(head, el('p', { class: 'fc-desc' }, RKK[def.k].d));
    for (const [id, labels] of def.ch || []) card.append(chips(null, id, labels));
    if (def.tg) {
        const tgs = el('div', { class: 'fc-togs' });
        for (const [id, onText, offText] of def.tg) toggleButton(tgs, id, onText, offText);
        card.append(tgs);
    }
    const kb = def.kb || [];
    const folded = foldable ? kb.filter((x) => x[2]) : [];
    card.append(knobRow(el('div'), kb.filter((x) => !folded.includes(x)).map(([id, l]) => kn(id, l))));
    if (folded.length) {
        const more = el('details', { class: 'fc-more' }, el('summary', {}, 'More controls'));
        more.append(knobRow(el('div'), folded.map(([id, l]) => kn(id, l))));
        card.append(more);
    }
    const draw = (v) => card.classList.toggle('off', !(isNum(v) && v > 0.5));
    bind(def.on, draw);
    draw(P[def.on]);
    return card;
}

// "All off": every card of the rack off, as one undo step.
function allCardsOff(defs, undoKey, message) {
    beforeChange(undoKey);
    for (const def of defs) setP(def.on, 0, true);
    markDirty();
    toast(message);
}

function cardRack(host, defs, foldable) {
    const rack = el('div', { class: 'fxcards' }, defs.map((d) => effectCard(d, foldable)));
    host.append(rack);
    return rack;
}

function buildFxPage() {
    const pane = tabPane('FX');
    const top = editBlock(pane, 'FX', 'fxtop');
    const target = el('div', { class: 'erow realonly' }, el('span', { class: 'plab' }, 'FX on'),
        chips(null, 'fxTarget', ['On everything', 'Harmonies only']));
    const note = el('p', { class: 'status realonly', hidden: true },
        'Your lead stays dry here. Tune and Mangle still work on the lead and harmonies together.');
    bind('fxTarget', (v) => {
        note.hidden = !(isNum(v) && Math.round(v) === 1);
    });
    const acts = el('div', { class: 'erow' });
    actionButton(acts, 'Roll FX', () => runHooks('roll', 'space'), 'A random set of FX.');
    actionButton(acts, 'All off', () => allCardsOff(FX_CARDS, 'fxAllOff', 'All FX off'), 'Switches every FX card off.');
    top.body.append(target, note, acts);
    cardRack(pane, FX_CARDS, true);
}

const MANGLE_MIX = [['Plain voice', 0], ['Half and half', 50], ['Vocoder', 100]];

function buildManglePage() {
    const pane = tabPane('Mangle');
    const top = editBlock(pane, 'Mangle', 'mangletop');
    const row = el('div', { class: 'erow' });
    knob(row, kn('mix', 'Mix', { x: MIX_HELP_VOC }));
    const presets = MANGLE_MIX.map(([label, v]) => {
        const b = el('button', { type: 'button', class: 'chip', 'aria-pressed': 'false' }, label);
        b.addEventListener('click', () => setP('mix', v));
        return { b, v };
    });
    row.append(el('div', { class: 'chips' }, presets.map((p) => p.b)));
    bind('mix', (v) => {
        for (const p of presets) {
            const lit = isNum(v) && Math.round(v) === p.v;
            p.b.classList.toggle('on', lit);
            p.b.setAttribute('aria-pressed', String(lit));
        }
    });
    actionButton(row, 'Roll modifiers', () => runHooks('roll', 'mangle'), 'A random set of modifiers.');
    actionButton(row, 'All off', () => allCardsOff(MANGLE_CARDS, 'mangleAllOff', 'All modifiers off'), 'Switches every modifier off.');
    top.body.append(row);
    cardRack(pane, MANGLE_CARDS, false);
}
