// The layout's pop-up: one at a time, titled, with a Close button. Opening the one already open
// closes it. It is closed by Close, Escape, or a press outside it and outside the buttons that
// open pop-ups (marked data-opens-pop).

const POP_EDGE = 12;
const POP_GAP = 8;

let pop = null;       // {anchor, box, onClose} while one is open

function popClose() {
    if (!pop) return;
    const { anchor, box, onClose } = pop;
    pop = null;
    box.remove();
    anchor.setAttribute('aria-expanded', 'false');
    if (onClose) onClose();
}

// At the anchor's left edge (or centred over it), 8 px above it when there is room, else below.
function popPlace(box, anchor, centred) {
    const r = anchor.getBoundingClientRect();
    const w = box.offsetWidth;
    const h = box.offsetHeight;
    const want = centred ? r.left + r.width / 2 - w / 2 : r.left;
    box.style.left = `${clamp(want, POP_EDGE, Math.max(POP_EDGE, window.innerWidth - w - POP_EDGE))}px`;
    const above = r.top - POP_GAP - h;
    box.style.top = `${above >= POP_EDGE ? above : r.bottom + POP_GAP}px`;
}

// content: nodes for the body; opts {onClose, centred}. Returns the box, or null when it closed.
function popOpen(anchor, title, content, opts = {}) {
    const again = pop && pop.anchor === anchor;
    popClose();
    if (again) return null;
    const close = el('button', { type: 'button', class: 'cp-close' }, 'Close');
    close.addEventListener('click', popClose);
    const box = el('div', { class: 'cpop', role: 'dialog', 'aria-label': title },
        el('div', { class: 'cp-head' }, el('h4', {}, title), close), el('div', { class: 'cp-body' }, content));
    document.body.append(box);
    pop = { anchor, box, onClose: opts.onClose };
    anchor.setAttribute('aria-expanded', 'true');
    popPlace(box, anchor, !!opts.centred);
    return box;
}

// The header's menus open under their button; one that would leave the window moves inside it.
function keepMenuInside(menu) {
    menu.style.right = '';
    const left = menu.getBoundingClientRect().left;
    if (left < POP_EDGE) menu.style.right = `${left - POP_EDGE}px`;
}

function initPop() {
    for (const btn of $$('[data-pop]')) {
        btn.addEventListener('click', () => {
            const menu = document.getElementById(btn.dataset.pop);
            if (menu && !menu.hidden) keepMenuInside(menu);
        });
    }
    document.addEventListener('pointerdown', (e) => {
        if (!pop || !(e.target instanceof Element)) return;
        if (pop.box.contains(e.target) || e.target.closest('[data-opens-pop], .selmenu')) return;
        popClose();
    });
    document.addEventListener('keydown', (e) => {
        if (pop && e.key === 'Escape') {
            e.preventDefault();
            popClose();
        }
    });
    window.addEventListener('resize', popClose);
}
