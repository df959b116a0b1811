// A small menu drawn over the page beside the button that opens it. One is open at a time; a
// second click on its button or a press anywhere outside it closes it.

let floatMenu = null;     // {anchor, box} while one is open

function closeFloatMenu() {
    if (!floatMenu) return;
    floatMenu.box.remove();
    floatMenu.anchor.setAttribute('aria-expanded', 'false');
    floatMenu = null;
}

// place (box, anchor rect) positions the box once it is in the document.
function toggleFloatMenu(anchor, cls, items, place) {
    const wasOpen = floatMenu && floatMenu.anchor === anchor;
    closeFloatMenu();
    if (wasOpen) return;
    const box = el('div', { class: `floatmenu ${cls}`, role: 'menu' }, items);
    document.body.append(box);
    floatMenu = { anchor, box };
    anchor.setAttribute('aria-expanded', 'true');
    place(box, anchor.getBoundingClientRect());
}

function floatItem(text, line, onChoose, disabled) {
    const b = el('button', { type: 'button', class: 'fitem', role: 'menuitem', disabled },
        el('span', { class: 'fname' }, text), line ? el('span', { class: 'fline' }, line) : null);
    b.addEventListener('click', () => {
        closeFloatMenu();
        onChoose();
    });
    return b;
}

function initFloatMenus() {
    document.addEventListener('pointerdown', (e) => {
        if (!floatMenu) return;
        if (floatMenu.box.contains(e.target) || floatMenu.anchor.contains(e.target)) return;
        closeFloatMenu();
    });
    document.addEventListener('keydown', (e) => {
        if (floatMenu && e.key === 'Escape') {
            const { anchor } = floatMenu;
            closeFloatMenu();
            anchor.focus({ preventScroll: true });
        }
    });
    window.addEventListener('resize', closeFloatMenu);
}
