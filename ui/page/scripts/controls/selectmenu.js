// Every drop-down of the page opens a menu drawn by the page, because the host's web view does not
// show the system pop-up. Choosing sets the select and fires its input and change events.

let selMenu = null;     // {select, box} while a menu is open

function closeSelectMenu(refocus = true) {
    if (!selMenu) return;
    const { select, box } = selMenu;
    selMenu = null;
    box.remove();
    if (refocus) select.focus({ preventScroll: true });
}

function chooseOption(select, value) {
    closeSelectMenu();
    if (select.value === value) return;
    select.value = value;
    select.dispatchEvent(new Event('input', { bubbles: true }));
    select.dispatchEvent(new Event('change', { bubbles: true }));
}

function menuItem(select, opt) {
    const item = el('button', {
        type: 'button', class: 'selitem', role: 'option', 'aria-selected': String(opt.selected),
        disabled: opt.disabled,
    }, opt.text);
    if (opt.selected) item.classList.add('on');
    item.addEventListener('click', () => chooseOption(select, opt.value));
    return item;
}

function placeSelectMenu(select, box) {
    const r = select.getBoundingClientRect();
    box.style.minWidth = `${r.width}px`;
    const h = box.offsetHeight;
    const w = box.offsetWidth;
    let top = r.bottom + 4;
    if (top + h > window.innerHeight - 6) top = Math.max(6, r.top - 4 - h);
    box.style.top = `${top}px`;
    box.style.left = `${clamp(r.left, 6, Math.max(6, window.innerWidth - w - 6))}px`;
}

function openSelectMenu(select) {
    closeSelectMenu();
    const box = el('div', { class: 'selmenu', role: 'listbox', 'aria-label': select.getAttribute('aria-label') || '' });
    for (const child of select.children) {
        if (child.tagName === 'OPTGROUP') {
            if (child.hidden) continue;
            box.append(el('div', { class: 'selhead', role: 'presentation' }, child.label));
            for (const opt of child.children) if (!opt.hidden) box.append(menuItem(select, opt));
        } else if (child.tagName === 'OPTION' && !child.hidden) {
            box.append(menuItem(select, child));
        }
    }
    document.body.append(box);
    selMenu = { select, box };
    placeSelectMenu(select, box);
    const lit = box.querySelector('.selitem.on') || box.querySelector('.selitem:not([disabled])');
    if (lit) {
        lit.focus({ preventScroll: true });
        lit.scrollIntoView({ block: 'nearest' });
    }
    box.addEventListener('keydown', (e) => {
        const items = $$('.selitem:not([disabled])', box);
        const i = items.indexOf(document.activeElement);
        if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
            e.preventDefault();
            const step = e.key === 'ArrowDown' ? 1 : -1;
            const next = items[(i + step + items.length) % items.length];
            if (next) next.focus();
        } else if (e.key === 'Escape') {
            e.preventDefault();
            e.stopPropagation();
            closeSelectMenu();
        }
    });
}

const menuSelect = (node) => {
    const select = node instanceof Element ? node.closest('select') : null;
    return select && !select.disabled && !select.multiple ? select : null;
};

function installSelectMenus() {
    document.addEventListener('mousedown', (e) => {
        const select = menuSelect(e.target);
        if (select) {
            e.preventDefault();
            if (selMenu && selMenu.select === select) closeSelectMenu();
            else openSelectMenu(select);
            return;
        }
        if (selMenu && !selMenu.box.contains(e.target)) closeSelectMenu();
    }, true);
    document.addEventListener('keydown', (e) => {
        const select = menuSelect(e.target);
        if (!select || (e.key !== 'Enter' && e.key !== ' ')) return;
        e.preventDefault();
        openSelectMenu(select);
    });
    document.addEventListener('wheel', (e) => {
        if (selMenu && !selMenu.box.contains(e.target)) closeSelectMenu();
    }, { passive: true });
    document.addEventListener('scroll', (e) => {
        if (selMenu && !selMenu.box.contains(e.target)) closeSelectMenu();
    }, true);
    window.addEventListener('resize', () => closeSelectMenu());
}
