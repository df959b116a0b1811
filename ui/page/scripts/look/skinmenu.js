// The skin menu and the Look switch, and the Layout switch of the settings menu.

function drawLookControls() {
    const skin = document.body.dataset.skin;
    const menu = $('#skinMenu');
    if (menu.value !== skin) menu.value = skin;
    for (const b of $$('[data-look]')) {
        const lit = b.dataset.look === skin;
        b.classList.toggle('on', lit);
        b.setAttribute('aria-pressed', String(lit));
    }
    for (const b of $$('[data-layout-to]')) {
        const lit = b.dataset.layoutTo === LAYOUT;
        b.classList.toggle('on', lit);
        b.setAttribute('aria-pressed', String(lit));
    }
}

function initLookControls() {
    const menu = $('#skinMenu');
    menu.addEventListener('change', () => setSkin(menu.value, true));
    for (const b of $$('[data-look]')) b.addEventListener('click', () => setSkin(b.dataset.look, true));
    for (const b of $$('[data-layout-to]')) b.addEventListener('click', () => setLayout(b.dataset.layoutTo, true));
    hook('skin', drawLookControls);
    hook('layout', drawLookControls);
    drawLookControls();
}
