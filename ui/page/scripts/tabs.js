// The tab system: one button per tab in the tab bar, one pane per tab in the work area.

const TABS = ['Rack', 'Bands', 'Phonemes', 'Song Carrier', 'Harmony', 'Sequencer', 'Matrix', 'Smear',
    'Character', 'FX', 'Mangle', 'Analyze', 'Guide'];
const VOCTABS = ['Bands', 'Phonemes', 'Song Carrier', 'Sequencer', 'Matrix', 'Smear', 'Character'];

let curTab = 'Rack';

const tabSlug = (t) => t.toLowerCase().replace(/[^a-z]+/g, '');
const tabPane = (t) => $(`#pane-${tabSlug(t)}`);

// One tab button and one pane per tab; the views fill the panes (#pane-rack, #pane-bands, ...).
function buildTabs() {
    const bar = $('#tabbar');
    const work = $('#work');
    for (const t of TABS) {
        const slug = tabSlug(t);
        const cls = VOCTABS.includes(t) ? ' voconly' : '';
        const btn = el('button', {
            type: 'button', role: 'tab', id: `tab-${slug}`, 'aria-controls': `pane-${slug}`,
            'aria-selected': 'false', class: `tab${cls}`, 'data-tab': t,
        }, t);
        btn.addEventListener('click', () => showTab(t));
        bar.append(btn);
        work.append(el('section', { id: `pane-${slug}`, class: `pane${cls}`, role: 'tabpanel', 'aria-labelledby': `tab-${slug}`, hidden: true }));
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
