// The Clean layout's effect cards: the rack's module columns in a row, Level first and then every
// effect that is on in chain order, closed by "+ Add effect"; each card has "More ▾", and a card is
// dragged by its name to move the effect in the chain.

const CARD_KEYS = ['level', ...CHAIN];
const CARD_DRAG_PX = 6;

const fxEntry = (k) => (k === 'level' ? LEVEL_FX : FX_BY_KEY[k]);
const rackModule = (k) => (typeof RKK !== 'undefined' && RKK[k] ? RKK[k] : null);
const cardTitle = (k) => (rackModule(k) || fxEntry(k)).t;
const cardOf = (k) => $(`#clCards .cl-card[data-k="${k}"]`);

// Switches an effect the way the rack's power button does, quietly (part of a composite step).
function switchEffect(k, on) {
    const m = rackModule(k);
    if (m && typeof setOn === 'function') setOn(m, on);
    else setP(fxEntry(k).on, on ? 1 : 0, true);
}

// The cards shown: Level, then the effects that are on in chain order.
const shownCards = () => ['level', ...FXO.map((slot) => CHAIN[slot]).filter((k) => fxOn(FX_BY_KEY[k]))];

function drawCards() {
    const row = $('#clCards');
    if (!row) return;
    const shown = shownCards();
    for (const k of CARD_KEYS) {
        const card = cardOf(k);
        if (card) card.classList.toggle('cl-hide', !shown.includes(k));
    }
    const cards = shown.map(cardOf).filter(Boolean);
    const now = $$('.cl-card:not(.cl-hide)', row);
    if (cards.some((c, i) => now[i] !== c)) {
        const focused = row.contains(document.activeElement) ? document.activeElement : null;
        for (const c of cards) row.insertBefore(c, $('.cl-add-card', row));
        if (focused) focused.focus({ preventScroll: true });      // moving a card never takes its focus away
    }
    $('.cl-add-card', row).hidden = FX_TABLE.every(fxOn);
    drawGroupBar();
}

function addEffect(k) {
    beforeChange(uniqueKey('cladd'));
    switchEffect(k, true);
    markDirty();
    toast(`${cardTitle(k)} added · drag its card to move it`);
    popClose();
    drawCards();
    const card = cardOf(k);
    if (card) card.scrollIntoView({ block: 'nearest', inline: 'nearest' });
}

function openAddEffect(btn) {
    const off = FX_TABLE.filter((e) => !fxOn(e));
    const items = off.length ? off.map((e) => {
        const b = el('button', { type: 'button', class: 'cp-item' }, cardTitle(e.k));
        b.addEventListener('click', () => addEffect(e.k));
        return b;
    }) : [el('p', { class: 'cp-note' }, 'Every effect is on.')];
    popOpen(btn, 'Add an effect', items);
}

// Lends nodes to a pop-up and puts each back where it was when the pop-up closes.
function lendToPop(nodes) {
    const back = nodes.map((n) => [n, n.parentNode, n.nextSibling, n.hidden]);
    for (const n of nodes) {
        n.hidden = false;
        n.classList.add('cl-lent');
    }
    return () => {
        for (const [n, parent, next, hidden] of back.reverse()) {
            parent.insertBefore(n, next && next.parentNode === parent ? next : null);
            n.hidden = hidden;
            n.classList.remove('cl-lent');
        }
    };
}

// "More ▾": the controls the window size hides on the card, its extra controls and its reset.
function openMore(k, btn) {
    const card = cardOf(k);
    if (!card) return;
    const hidden = $$('.rk-main > *', card).filter((n) => getComputedStyle(n).display === 'none');
    const nodes = [...hidden, $('.rk-adv', card), $('.rk-rs', card)].filter(Boolean);
    const giveBack = nodes.length ? lendToPop(nodes) : null;
    const box = popOpen(btn, `${cardTitle(k)}: more controls`, nodes.length ? nodes : [el('p', { class: 'cp-note' }, 'Every control is on the card.')],
        { centred: true, onClose: giveBack });
    if (!box && giveBack) giveBack();
}

// A card's name: dragged, it moves the effect in front of the card right of the pointer (the
// cards wrap into rows, read left to right and top to bottom).
function cardDropTarget(x, y, k) {
    const cards = shownCards().filter((c) => c !== k && c !== 'level').map(cardOf).filter(Boolean);
    const at = flowTargetIndex(cards.map((c) => c.getBoundingClientRect()), x, y);
    return at < 0 ? null : cards[at].dataset.k;
}

function moveCard(k, before) {
    if (typeof moveFx !== 'function') return;
    moveFx(k, before || undefined);
    toast(before ? `${cardTitle(k)} now before ${cardTitle(before)}` : `${cardTitle(k)} now comes last`);
}

function wireCardDrag(row) {
    let drag = null;      // {k, x0, moved, card} between pointer down and up
    row.addEventListener('pointerdown', (e) => {
        const name = e.button === 0 && e.target.closest('.cl-card .rk-title');
        const card = name && name.closest('.cl-card');
        if (!card || card.dataset.k === 'level') return;
        drag = { k: card.dataset.k, x0: e.clientX, moved: false, card };
        name.setPointerCapture(e.pointerId);
    });
    row.addEventListener('pointermove', (e) => {
        if (!drag || (!drag.moved && Math.abs(e.clientX - drag.x0) < CARD_DRAG_PX)) return;
        drag.moved = true;
        drag.card.classList.add('cl-drag');
        const target = cardDropTarget(e.clientX, e.clientY, drag.k);
        for (const c of $$('.cl-card', row)) c.classList.toggle('cl-target', !!target && c.dataset.k === target);
    });
    const end = (e) => {
        if (!drag) return;
        const d = drag;
        drag = null;
        d.card.classList.remove('cl-drag');
        for (const c of $$('.cl-card', row)) c.classList.remove('cl-target');
        if (d.moved && e.type === 'pointerup') moveCard(d.k, cardDropTarget(e.clientX, e.clientY, d.k));
    };
    row.addEventListener('pointerup', end);
    row.addEventListener('pointercancel', end);
    // Alt with Left or Right on a focused name: one place among the shown cards.
    row.addEventListener('keydown', (e) => {
        const card = e.altKey && (e.key === 'ArrowLeft' || e.key === 'ArrowRight') && e.target.closest('.cl-card .rk-title')
            && e.target.closest('.cl-card');
        if (!card || card.dataset.k === 'level') return;
        e.preventDefault();
        const shown = shownCards().filter((c) => c !== 'level');
        const i = shown.indexOf(card.dataset.k);
        if (e.key === 'ArrowLeft' && i > 0) moveCard(card.dataset.k, shown[i - 1]);
        else if (e.key === 'ArrowRight' && i >= 0 && i < shown.length - 1) moveCard(card.dataset.k, shown[i + 2] || null);
    });
}

function buildCards() {
    const pane = tabPane('Rack');
    const add = el('button', { type: 'button', class: 'cl-add', 'data-opens-pop': '', 'aria-haspopup': 'dialog', 'data-x': 'Switches on another effect.' }, '+ Add effect');
    add.addEventListener('click', () => openAddEffect(add));
    const row = el('div', { id: 'clCards', class: 'cl-cards', role: 'group', 'aria-label': 'Effects' },
        el('div', { class: 'cl-add-card' }, add));
    const after = $('#clDisplay');
    clAdd(row, pane, after ? after.nextSibling : null);
    for (const k of CARD_KEYS) {
        const col = $(`.rkcol[data-k="${k}"]`);
        if (!col) continue;
        clMove(col, row, $('.cl-add-card', row));
        clClass(col, 'cl-card');
        CL.undo.push(() => col.classList.remove('cl-hide', 'cl-drag', 'cl-target'));
        const top = $('.rk-top', col) || col;
        const more = el('button', { type: 'button', class: 'cl-more', 'data-opens-pop': '', 'aria-haspopup': 'dialog',
            'data-x': 'More controls of this effect.' }, el('span', { class: 'ico-text' }, 'More'), icon('down'));
        more.addEventListener('click', () => openMore(k, more));
        clAdd(more, top);
        const name = $('.rk-title', col);
        if (name && k !== 'level') {
            clClass(name, 'cl-grab');
            clAttr(name, 'tabindex', '0');
        }
    }
    wireCardDrag(row);
    clAdd(buildGroupBar(), pane, row.nextSibling);
}
