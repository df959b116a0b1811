// The song parts row of the voices panel: Off and the four parts (save, play, clear, rename),
// copying the playing part, comparing parts, the genre starters, the status line and the panel
// that explains the DAW side.

const TOUCH_WARN_MS = 2000;
const STARTER_HIDE_MS = 1500;

const SPR = { cells: [], savedOpen: false, startersHiddenUntil: 0 };

const comparingParts = () => !!CMP && CMP.kind === 'part';
const savedParts = () => [0, 1, 2, 3].filter((i) => PARTS.has[i]);
const partVal = (i, id) => {
    const v = PARTS.vals[i][PARTIDS.indexOf(id)];
    return isNum(v) ? v : 0;
};

function partSummary(i) {
    if (!PARTS.has[i]) return 'empty';
    const n = Array.from({ length: 8 }, (_, v) => v).filter((v) => partVal(i, `v${v}On`) > 0.5).length;
    if (!n) return 'no harmonies';
    const singer = SINGER_NAMES[clamp(Math.round(partVal(i, 'singer')), 0, SINGER_NAMES.length - 1)];
    return `${n} ${n === 1 ? 'voice' : 'voices'} · ${singer}`;
}

// A part's button: "+ Save here", or the play mark and "Playing" or "Play"; a renamed part adds
// what the host's automation calls it.
function drawPartButton(btn, i) {
    const extra = PARTS.names[i] !== DEFNAMES[i] ? hostWords(` · {host}: ${DEFNAMES[i]}`) : '';
    if (!PARTS.has[i]) {
        delete btn.dataset.iconText;
        if (btn.textContent !== `+ Save here${extra}`) btn.textContent = `+ Save here${extra}`;
    }
    else if (playingPart() === i) setIconText(btn, 'dot', `Playing${extra}`);
    else setIconText(btn, 'play', `Play${extra}`);
}

function clearPart(i) {
    beforeChange('partclear');
    partOp('clear', i);
    if (Math.round(isNum(P.part) ? P.part : 0) === i + 1) apply('part', 0);
    toast(`${isolate(PARTS.names[i])} cleared`);
    drawPartsRow();
}

function partClicked(i) {
    if (comparingParts()) cmpStop();
    const name = isolate(PARTS.names[i]);
    if (!PARTS.has[i]) {
        beforeChange('partstore');
        partOp('store', i);
        partSelect(i, true);
        toast(`Saved to ${name}. What you change now goes into ${name}.`);
    } else if (playingPart() !== i) {
        partSelect(i);
        toast(name);
    }
}

function copyPlayingPart() {
    const from = playingPart();
    const to = [0, 1, 2, 3].find((i) => !PARTS.has[i]);
    if (from < 0 || to === undefined) return;
    beforeChange('songPart');
    const name = PARTS.names[from];
    partOp('store', to);
    partOp('rename', to, `${name} copy`.slice(0, PART_NAME_MAX));
    partSelect(to, true);
    toast(`${isolate(name)} copied. Changes now go into the copy`);
}

// The part's name turns into a field; Enter or leaving it renames, Escape keeps the name.
function renamePart(i, nameEl) {
    const field = el('input', { type: 'text', class: 'sp-rename', maxlength: String(PART_NAME_MAX), 'aria-label': `Name of ${isolate(PARTS.names[i])}`, spellcheck: 'false' });
    field.value = PARTS.names[i];
    nameEl.replaceChildren(field);
    field.focus();
    field.select();
    let done = false;
    const finish = (accept) => {
        if (done) return;
        done = true;
        const text = field.value.trim();
        field.remove();
        if (accept && text && text !== PARTS.names[i]) partOp('rename', i, text);
        drawPartsRow();
    };
    field.addEventListener('keydown', (e) => {
        e.stopPropagation();
        if (e.key === 'Enter') finish(true);
        else if (e.key === 'Escape') finish(false);
    });
    field.addEventListener('blur', () => finish(true));
}

function partCell(i) {
    const name = el('span', { class: 'sp-name', 'data-x': 'Double-click to rename.' });
    name.addEventListener('dblclick', () => renamePart(i, name));
    const btn = el('button', { type: 'button', class: 'sp-part', 'data-part': String(i) });
    btn.addEventListener('click', () => partClicked(i));
    const clear = el('button', { type: 'button', class: 'sp-clear icon', 'aria-label': `Clear ${DEFNAMES[i]}` }, '×');
    clear.addEventListener('click', () => clearPart(i));
    const prog = el('i', { class: 'sp-prog', 'aria-hidden': 'true' });
    const cell = el('div', { class: 'sp-cell', 'data-cell': String(i) }, name, btn, clear, prog);
    return { cell, name, btn, clear };
}

function partsStatus() {
    if (SPR.savedOpen) {
        return hostWords('Saved in a section: the eight voices (on, interval, level, detune, pan, drift, formant), Singers and their three '
            + 'sliders, and the Arrangement. The same for every section: key, Follow, all effects, the harmony Level knob and '
            + 'Dry/Wet. Sections are saved with the project in {host}, not in presets.');
    }
    if (comparingParts()) {
        const how = !partMatchOn() ? ', each at its own level'
            : partsMeasured(CMP.list) ? ', level matched (measured)' : ', level matched (measuring the first round)';
        return `Comparing parts on each pass${how}`;
    }
    const p = playingPart();
    if (p >= 0) return `Editing ${isolate(PARTS.names[p])}: changes are saved in it`;
    return hostWords('Save a sound in each part, then switch them from {host}');
}

function drawPartsRow() {
    if (!SPR.box) return;
    const playing = playingPart();
    const comparing = comparingParts();
    SPR.cells.forEach((c, i) => {
        if (!c.name.querySelector('input')) c.name.textContent = isolate(PARTS.names[i]);
        drawPartButton(c.btn, i);
        c.btn.dataset.x = `${isolate(PARTS.names[i])}: ${partSummary(i)}`;
        c.btn.classList.toggle('on', playing === i);
        c.btn.setAttribute('aria-pressed', String(playing === i));
        c.cell.classList.toggle('saved', PARTS.has[i]);
        c.cell.classList.toggle('playing', comparing && CMP.list[CMP.index] === i);
        c.cell.classList.toggle('next', comparing && CMP.list[(CMP.index + 1) % CMP.list.length] === i);
        c.cell.style.setProperty('--p', comparing && CMP.list[CMP.index] === i ? String(CMP.progress) : '0');
        c.clear.hidden = !PARTS.has[i];
    });
    SPR.off.classList.toggle('on', playing < 0);
    SPR.off.setAttribute('aria-pressed', String(playing < 0));
    SPR.copy.hidden = playing < 0 || !!CMP;
    SPR.copy.disabled = savedParts().length === 4;
    setIconText(SPR.compare, comparing ? 'stop' : 'loop', comparing ? 'Stop comparing' : 'Compare parts');
    SPR.compare.disabled = !comparing && savedParts().length < 2;
    drawPartMatch();
    SPR.starters.hidden = savedParts().length > 0 || playing >= 0 || !!CMP || SPR.savedOpen || nowMs() < SPR.startersHiddenUntil;
    const status = partsStatus();
    if (SPR.status.textContent !== status) SPR.status.textContent = status;
    SPR.status.classList.toggle('editing', playing >= 0 && !comparing && !SPR.savedOpen);
}

// A host's Touch mode takes a clicked section back at once: say so, while the host plays.
function warnTouchMode(v) {
    if (!partClick || Math.round(v) === partClick.part + 1) return;
    const fresh = nowMs() - partClick.t <= TOUCH_WARN_MS;
    partClick = null;
    if (fresh && M.playing) {
        toast(hostWords('{Host}’s automation took the section back (Touch mode). To record section changes, use Latch, or draw Song Section points.'), 6000);
    }
}

function dawPanel() {
    const lane = svgEl('svg', { viewBox: '0 0 220 70', class: 'daw-pic', 'aria-hidden': 'true' });
    [[0, 50, 'Verse'], [50, 40, 'Lift'], [90, 70, 'Chorus'], [160, 60, 'Verse']].forEach(([x, w, n], k) => {
        lane.append(svgEl('rect', { x: x + 1, y: 4, width: w - 2, height: 22, rx: 3, class: `daw-sec s${k % 3}` }));
        const t = svgEl('text', { x: x + 5, y: 19, class: 'daw-txt' });
        t.textContent = n;
        lane.append(t);
    });
    lane.append(svgEl('path', { d: 'M0 60H50V50H90V40H160V60H220', class: 'daw-auto' }));
    const steps = el('ol', { class: 'daw-steps' },
        el('li', {}, 'Save a sound in each part: click “+ Save here”, then set the voices.'),
        hostWorded(el('li'), null, 'In {host}, show the automation of Ostrel’s “Song Section” parameter.'),
        el('li', {}, 'Draw its steps under the song’s sections, or record them in Latch mode while you click the parts.'));
    return el('div', { class: 'daw-panel' }, lane, steps);
}

const DAW_TITLE = 'Switch parts from {host}';

// The layout's pop-up; a second click closes it.
const toggleDawPanel = () => popOpen(SPR.dawBtn, hostWords(DAW_TITLE), [SPR.daw]);

function buildPartsRow() {
    SPR.off = el('button', { type: 'button', class: 'sp-off', 'aria-pressed': 'false', 'data-x': 'No song part: the voices as set.' }, 'Off');
    SPR.off.addEventListener('click', () => {
        if (comparingParts()) cmpStop();
        partSelect(-1);
        toast('Song parts off: the voices as set');
    });
    SPR.cells = [0, 1, 2, 3].map(partCell);
    SPR.copy = el('button', { type: 'button', class: 'sp-copy' }, iconText('copy', 'Copy to empty part'));
    SPR.copy.addEventListener('click', copyPlayingPart);
    SPR.compare = el('button', { type: 'button', class: 'sp-compare', 'data-x': 'Plays the saved parts in turn, one on each pass of {host}’s cycle.' }, iconText('loop', 'Compare parts'));
    SPR.compare.addEventListener('click', () => (comparingParts() ? cmpStop() : comparePartsClicked()));
    SPR.match = el('button', { type: 'button', class: 'sp-match pill-btn' });
    SPR.match.addEventListener('click', togglePartMatch);
    SPR.starters = el('div', { class: 'sp-starters' }, el('span', { class: 'plab' }, 'Start from'),
        Object.keys(GENRES).map((k) => {
            const b = el('button', { type: 'button', 'data-genre': k }, GENRES[k].n);
            b.addEventListener('click', () => genreStart(k));
            return b;
        }));
    SPR.status = el('p', { class: 'sp-status' });
    SPR.dawBtn = hostWorded(el('button', { type: 'button', class: 'icon sp-dawbtn', 'data-opens-pop': '', 'aria-haspopup': 'dialog', 'aria-expanded': 'false' }, icon('play')),
        'aria-label', DAW_TITLE);
    SPR.dawBtn.addEventListener('click', toggleDawPanel);
    SPR.daw = dawPanel();
    const saved = el('button', { type: 'button', class: 'linkish' }, 'What’s saved?');
    saved.addEventListener('click', () => {
        SPR.savedOpen = !SPR.savedOpen;
        drawPartsRow();
    });
    SPR.box = el('section', { id: 'songParts', class: 'songparts', 'data-fresh-hide': '' },
        el('div', { class: 'sp-head' }, el('h4', {}, 'Song parts'), SPR.dawBtn, saved),
        el('div', { class: 'sp-row' }, SPR.off, SPR.cells.map((c) => c.cell)),
        el('div', { class: 'sp-tools' }, SPR.copy, SPR.compare, SPR.match),
        SPR.starters, SPR.status);
    voicesHost().append(SPR.box);
    hook('parts', drawPartsRow);
    hook('host', drawPartsRow);
    hook('rack', drawPartsRow);
    hook('compareTick', drawPartsRow);
    hook('measured', drawPartsRow);
    hook('previewEdit', previewPartEdit);
    hook('genClear', clearGenreParts);
    registerGenreStarters();
    bind('part', warnTouchMode);
    bind('part', drawPartsRow);
    drawPartsRow();
}
