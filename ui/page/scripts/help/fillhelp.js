// Gives a help text (data-x) to every control that has none yet, once the controls exist; run at
// start and again after the layout moved controls. Texts already there are left as they are.

const giveHelp = (node, text) => {
    if (node && text && !node.dataset.x) node.dataset.x = text;
};

// The rack's module table, when the rack is part of the page.
const rackModules = () => (typeof RK !== 'undefined' && Array.isArray(RK) ? RK : []);

function fillRackHelp() {
    for (const m of rackModules()) {
        const col = $(`.rkcol[data-k="${m.k}"]`);
        if (!col) continue;
        if (Array.isArray(m.chars) && m.chars.length) giveHelp($('.rk-style', col), styleHelp(m.t, m.chars.map((c) => c.n)));
        const togs = (m.adv || []).filter((c) => c.tog);
        $$('.rk-adv .tog', col).forEach((b, i) => {
            if (togs[i]) giveHelp(b, toggleHelp(togs[i].on, togs[i].off));
        });
    }
}

function fillCardHelp() {
    for (const card of $$('#pane-fx .fxcard, #pane-mangle .fxcard')) {
        const name = card.getAttribute('aria-label') || '';
        giveHelp($('.fc-head .tog', card), cardSwitchHelp(name));
        for (const b of $$('.fc-togs .tog', card)) giveHelp(b, cardButtonHelp(b.textContent.trim()));
    }
}

// The harmony style chips know their style through the Harmony page's chip table.
function fillStyleChipHelp() {
    if (typeof HARMONY_CHIPS === 'undefined' || !Array.isArray(HARMONY_CHIPS)) return;
    const keyOf = dict(Object.fromEntries(HARMONY_CHIPS.map(([label, key]) => [label, key])));
    for (const b of $$('.hstyles .chip')) giveHelp(b, HPX[keyOf[b.textContent.trim()]]);
}

function fillOtherHelp() {
    for (const [where, what, text] of OTHER_HELP) {
        const scope = $(where);
        if (!scope) continue;
        if (what.startsWith('#')) giveHelp($(what, scope), text);
        else for (const b of $$('button', scope)) if (b.textContent.trim() === what) giveHelp(b, text);
    }
}

function fillHelp() {
    for (const b of $$('#tabbar .tab[data-tab]')) giveHelp(b, TABX[b.dataset.tab]);
    for (const k of $$('.knob[data-knob][data-id]')) {
        if (k.dataset.x === k.getAttribute('aria-label') && KX[k.dataset.id]) k.dataset.x = KX[k.dataset.id];
    }
    for (const row of $$('.chips[data-id]')) giveHelp(row, CHX[row.dataset.id]);
    for (const input of $$('input[type="range"][data-id]')) {
        const m = /^v[0-7](Lvl|Det|Pan|Drift)$/.exec(input.dataset.id);
        if (m) giveHelp(input, VSX[m[1]]);
    }
    fillRackHelp();
    fillCardHelp();
    fillStyleChipHelp();
    fillOtherHelp();
}
