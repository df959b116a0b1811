// The quick presets row under the rack: the presets of the current preset's category as picture
// buttons, with the latency text, and a fold that follows the window height until the user folds
// or opens it.

const QP_LOW = 840;          // px: the row starts folded in a lower window
const QP_KEY = 'ostrel.qfold';

const QP = { row: null, head: null, fold: null, box: null, last: '', open: false };

function quickCategory() {
    let cat = null;
    if (curPreset.startsWith('u:')) cat = PL_YOURS;
    else {
        const entry = libEntry(curPreset.slice(2));
        if (entry) cat = entry[0];
    }
    if (!cat || cat === 'Start') cat = isReal() ? 'Real voices' : 'Vocoder';
    return cat;
}

const quickFolded = () => {
    if (QP.open) return false;
    const stored = store.get(QP_KEY);
    return stored === '1' || (stored !== '0' && window.innerHeight < QP_LOW);
};

function drawQuickPresets() {
    if (!QP.box) return;
    const cat = quickCategory();
    QP.head.textContent = `Quick presets · ${cat}`;
    const folded = quickFolded();
    setIconText(QP.fold, folded ? 'down' : 'up', folded ? 'Show' : 'Hide');
    QP.fold.setAttribute('aria-expanded', String(!folded));
    QP.row.hidden = folded;
    if (folded) return;
    QP.row.replaceChildren(...presetEntries().filter((p) => p.cat === cat).map((p) => {
        const b = el('button', { type: 'button', class: 'qp-item', 'data-key': p.key, 'data-x': `${p.name}: ${p.sum}` }, presetThumb(p.name, p.cat), el('span', {}, p.name));
        b.classList.toggle('on', p.key === curPreset);
        b.addEventListener('click', () => loadPreset(p.key));
        return b;
    }));
}

// While the row is lent to a pop-up it shows unfolded, whatever its own fold says.
function showQuickUnfolded(on) {
    QP.open = !!on;
    drawQuickPresets();
}

function buildQuickPresets() {
    QP.head = el('span', { class: 'qp-head' });
    QP.fold = el('button', { type: 'button', class: 'pill-btn qp-fold' });
    QP.fold.addEventListener('click', () => {
        store.set(QP_KEY, quickFolded() ? '0' : '1');
        drawQuickPresets();
    });
    QP.row = el('div', { class: 'qp-row' });
    QP.box = el('section', { id: 'quickPresets', class: 'quickpresets', 'data-guide': 'quick' },
        el('div', { class: 'qp-top' }, QP.head, ...latencyControls(), QP.fold), QP.row);
    hook('presetMenu', drawQuickPresets);
    const redrawOnChange = () => {
        const k = `${P.engMode}|${P.fxTarget}`;
        if (k === QP.last) return;
        QP.last = k;
        drawQuickPresets();
    };
    for (const id of ['engMode', 'fxTarget']) bind(id, redrawOnChange);
    window.addEventListener('resize', () => {
        if (store.get(QP_KEY) === null) drawQuickPresets();
    });
    return QP.box;
}
