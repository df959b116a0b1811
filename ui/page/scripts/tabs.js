// The tab system: one button per tab in the tab bar, one pane per tab in the work area.

const TABS = ['Rack', 'Bands', 'Phonemes', 'Song Carrier', 'Harmony', 'Sequencer', 'Matrix', 'Smear',
    'Character', 'FX', 'Mangle', 'Analyze', 'Guide'];
const VOCTABS = ['Bands', 'Phonemes', 'Song Carrier', 'Sequencer', 'Matrix', 'Smear', 'Character'];

let curTab = 'Rack';

const tabSlug = (t) => t.toLowerCase().replace(/[^a-z]+/g, '');
const tabPane = (t) => $(`#pane-${tabSlug(t)}`);

function buildTabs() {
    const bar = $('#tabbar');
    for (const t of TABS) {
        const btn = el('button', {
            type: 'button', role: 'tab', id: `tab-${tabSlug(t)}`, 'aria-controls': `pane-${tabSlug(t)}`,
            'aria-selected': 'false', class: VOCTABS.includes(t) ? 'tab voconly' : 'tab', 'data-tab': t,
        }, t);
        btn.addEventListener('click', () => showTab(t));
        bar.append(btn);
    }
}

function showTab(t) {
    if (!TABS.includes(t)) return;
    curTab = t;
    document.body.classList.toggle('rackview', t === 'Rack');
    for (const btn of $$('#tabbar .tab')) btn.setAttribute('aria-selected', String(btn.dataset.tab === t));
    for (const name of TABS) {
        const pane = tabPane(name);
        if (pane) pane.hidden = name !== t;
    }
    runHooks('tab', t);
}
