// The Guide tab: the topics, then one box per region, rack module and tab listing every control
// there with its help text, and a search over all of it. Built anew each time the tab opens.

const GUIDE_TERM_MAX = 40;
const GUIDE_SKIP = '.tile, #rkTiles, #pane-guide, .kreset';      // tiles, the Guide, knob resets

function guideTerm(node) {
    const label = node.querySelector('.klab, .hlab');
    const name = node.getAttribute('aria-label') || (label && label.textContent) || node.textContent || '';
    return name.replace(/\s+/g, ' ').trim().slice(0, GUIDE_TERM_MAX);
}

// [term, help] of every element with a help text inside the roots, each pair once.
function guideEntries(roots) {
    const seen = new Set();
    const list = [];
    for (const root of roots) {
        for (const node of root.querySelectorAll('[data-x]')) {
            if (node.closest(GUIDE_SKIP)) continue;
            const term = guideTerm(node);
            const help = node.dataset.x && hostWords(node.dataset.x);
            const key = `${term}\u0000${help}`;
            if (!term || !help || seen.has(key)) continue;
            seen.add(key);
            list.push([term, help]);
        }
    }
    return list;
}

// A box: title, an optional paragraph, an optional drawing and its entries; none without content.
function guideBox(title, para, entries, extra, kind) {
    if (!para && !entries.length) return null;
    const box = el('section', { class: `gbox ${kind}` }, el('h3', {}, title), para ? el('p', {}, hostWords(para)) : null, extra || null);
    if (entries.length) {
        box.append(el('dl', {}, entries.map(([term, help]) => el('div', { class: 'gent' }, el('dt', {}, term), el('dd', {}, help)))));
    }
    return box;
}

function guideFlow() {
    const steps = [];
    GUIDE_FLOW.forEach((s, i) => {
        if (i) steps.push(el('span', { class: 'gf-arrow', 'aria-hidden': 'true' }, '→'));
        steps.push(el('span', { class: 'gf-step' }, s));
    });
    return el('div', { class: 'gflow', role: 'img', 'aria-label': GUIDE_FLOW.join(', then ') }, steps);
}

function rackBoxes() {
    const boxes = [];
    for (const m of rackModules()) {
        const col = $(`.rkcol[data-k="${m.k}"]`);
        if (!col) continue;
        const title = m.k === 'voices' ? `Real voices · ${m.t}` : m.k === 'vocoder' ? `Vocoder · ${m.t}` : m.t;
        const names = (m.chars || []).map((c) => c.n);
        const para = m.tip || (names.length ? `Styles: ${names.join(', ')}.` : '');
        boxes.push(guideBox(title, para, guideEntries([col]), null, 'gen'));
    }
    return boxes;
}

function tabBoxes() {
    return TABS.filter((t) => t !== 'Rack' && t !== 'Guide').map((t) => {
        const pane = tabPane(t);
        const title = `${t} tab${VOCTABS.includes(t) ? ' (Vocoder)' : ''}`;
        return pane ? guideBox(title, '', guideEntries([pane]), null, 'gen') : null;
    });
}

// Topics show whole when their title or paragraph holds the text; the generated boxes when their
// title does. Otherwise only the matching entries show, and a box with none is hidden.
function searchGuide(text) {
    const q = text.trim().toLowerCase();
    for (const box of $$('#pane-guide .gbox')) {
        const title = $('h3', box).textContent.toLowerCase();
        const para = box.classList.contains('topic') ? ($('p', box) || { textContent: '' }).textContent.toLowerCase() : '';
        const whole = !q || title.includes(q) || para.includes(q);
        let shown = 0;
        for (const ent of $$('.gent', box)) {
            const hit = whole || ent.textContent.toLowerCase().includes(q);
            ent.hidden = !hit;
            if (hit) shown++;
        }
        box.hidden = !(whole || shown);
    }
}

function buildGuide() {
    const pane = tabPane('Guide');
    const search = el('input', {
        type: 'search', id: 'guideSearch', class: 'gsearch', 'aria-label': 'Search the Guide',
        placeholder: 'Search the Guide, for example key, chords, throw, width', spellcheck: 'false', autocomplete: 'off',
    });
    search.addEventListener('input', () => searchGuide(search.value));
    const topics = GUIDE_TOPICS.map(([title, para], i) => guideBox(title, para, [], i === 0 ? guideFlow() : null, 'topic'));
    const regions = GUIDE_REGIONS.map(([title, where]) => guideBox(title, '', guideEntries($$(where)), null, 'gen'));
    const boxes = [...topics, ...regions, ...rackBoxes(), ...tabBoxes()].filter(Boolean);
    pane.replaceChildren(el('h2', { class: 'ghead' }, 'Ostrel Guide'), search, el('div', { class: 'gboxes' }, boxes));
}

function toggleGuide() {
    showTab(curTab === 'Guide' ? 'Rack' : 'Guide');
}

function initGuide() {
    hook('tab', (t) => {
        if (t === 'Guide') buildGuide();
    });
    $('#guideBtn').addEventListener('click', () => {
        closePopups(null);
        showTab('Guide');
    });
    document.addEventListener('keydown', (e) => {
        if (e.key !== '?' || e.metaKey || e.ctrlKey || e.altKey || isTextField(e.target)) return;
        e.preventDefault();
        toggleGuide();
    });
}
