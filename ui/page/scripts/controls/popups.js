// Pop-up menus of the header: a button with data-pop="<menu id>" opens its menu and closes every
// other; a press anywhere outside closes them; presses inside keep the menu open.

function closePopups(except) {
    for (const btn of $$('[data-pop]')) {
        const menu = document.getElementById(btn.dataset.pop);
        if (!menu || menu === except) continue;
        menu.hidden = true;
        btn.setAttribute('aria-expanded', 'false');
    }
}

function initPopups() {
    for (const btn of $$('[data-pop]')) {
        btn.setAttribute('aria-expanded', 'false');
        btn.addEventListener('click', () => {
            const menu = document.getElementById(btn.dataset.pop);
            if (!menu) return;
            const open = menu.hidden;
            closePopups(menu);
            menu.hidden = !open;
            btn.setAttribute('aria-expanded', String(open));
        });
    }
    document.addEventListener('pointerdown', (e) => {
        if (e.target.closest('[data-pop], .pop, .selmenu')) return;
        closePopups(null);
    });
}
