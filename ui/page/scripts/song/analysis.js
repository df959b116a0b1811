// Quick analysis: Analyze (in the settings menu and on the Analyze page, mirrors of each other)
// listens to a few seconds of singing; the result becomes suggestions to apply and a vocal
// profile.

const AN_STALL_MS = 2000;

const AN = { running: false, progress: -1, since: 0, rows: [], buttons: [] };

function setAnalyzeButtons(text, help) {
    for (const b of AN.buttons) {
        b.textContent = text;
        b.dataset.x = help || 'Listens to a few seconds of singing and suggests settings for your voice.';
        b.classList.toggle('on', AN.running);
    }
}

function analyzeClicked() {
    if (AN.running) {
        AN.running = false;
        send('analyzeCancel');
        if (PREVIEW) demoCancelAnalysis();
        setAnalyzeButtons('Analyze');
        toast('Analyze cancelled');
        return;
    }
    AN.running = true;
    AN.progress = 0;
    AN.since = nowMs();
    send('analyze');
    setAnalyzeButtons('Listening… 0% · Cancel');
    toast('Play the vocal now. Analyze needs about 4 seconds of singing.');
    if (PREVIEW) demoAnalysis();
}

function analysisMeters(m) {
    if (!AN.running || m.anState !== 1) return;
    const n = Math.round(100 * clamp(isNum(m.anProgress) ? m.anProgress : 0, 0, 1));
    if (n !== AN.progress) {
        AN.progress = n;
        AN.since = nowMs();
    }
    if (nowMs() - AN.since > AN_STALL_MS) {
        const quiet = isNum(m.inDb) && m.inDb < LIVE_DB;
        setAnalyzeButtons(`Waiting for singing (${n}%) · Cancel`, quiet
            ? `Almost nothing is heard: the input is at ${Math.round(m.inDb)} dB. Sing, or raise the track's level.`
            : 'Analyze counts only singing: pauses, breaths and noise do not move it on.');
    } else {
        setAnalyzeButtons(`Listening… ${n}% · Cancel`);
    }
}

function suggestionRow(s) {
    const btn = el('button', { type: 'button', class: 'sug-apply' }, 'Apply');
    const row = el('div', { class: `sug${s.kind ? ` ${s.kind}` : ''}` },
        el('span', { class: 'sug-mark', 'aria-hidden': 'true' }), el('b', {}, s.title), el('span', { class: 'sug-text' }, s.text), btn);
    const rec = { s, btn, applied: false };
    btn.addEventListener('click', () => {
        beforeChange('sug');
        applySuggestion(rec);
    });
    return { row, rec };
}

function applySuggestion(rec) {
    const values = rec.s.values();
    for (const id of Object.keys(values)) setP(id, values[id], true);
    rec.applied = true;
    rec.btn.textContent = 'Applied';
    rec.btn.disabled = true;
    scheduleRack();
}

function applyAllSuggestions() {
    beforeChange('sugAll');
    for (const rec of AN.rows) if (!rec.applied) applySuggestion(rec);
    toast('All suggestions applied');
}

const pct = (v) => `${Math.round(100 * (isNum(v) ? v : 0))}%`;

// "analysis": the result of a finished quick analysis.
function onAnalysis(p) {
    if (!isObj(p)) return;
    const num = (k) => (isNum(p[k]) ? p[k] : 0);
    const a = { vowel: num('vowel'), cons: num('cons'), sib: num('sib'), hf: num('hf'), levelDb: num('levelDb'),
        keyRoot: pc12(num('keyRoot')), keyMinor: !!p.keyMinor, keyConf: num('keyConf'), sc: p.sc === true };
    AN.running = false;
    setAnalyzeButtons('Analyze');
    const key = autoKeyName(a.keyRoot, a.keyMinor);
    const rows = buildSuggestions(a, key).map(suggestionRow);
    AN.rows = rows.map((r) => r.rec);
    AN.list.replaceChildren(...rows.map((r) => r.row));
    AN.all.disabled = false;
    AN.profile.replaceChildren(...[
        ['Detected key', `${key} · ${pct(a.keyConf)}`],
        ['Vowels / consonants', `${pct(a.vowel)} / ${pct(a.cons)}`],
        ['Sibilance share', pct(a.sib)],
        ['Loudest level (RMS)', `${a.levelDb.toFixed(1)} dBFS`],
        ['Sidechain', a.sc ? 'live' : 'not connected'],
    ].map(([k, v]) => el('div', { class: 'prof-row' }, el('span', { class: 'plab' }, k), el('span', {}, v))));
    showTab('Analyze');
    toast(`Analysis done · ${rows.length} suggestions`);
}

function analyzeButton(id) {
    const b = el('button', { type: 'button', id, class: 'analyze-btn' }, 'Analyze');
    b.addEventListener('click', analyzeClicked);
    AN.buttons.push(b);
    return b;
}

// The settings menu's "Listen" group, first in the menu.
function addListenGroup() {
    const grp = el('div', { class: 'grp', 'data-grp': 'listen' }, el('h4', {}, 'Listen'), el('div', { class: 'row' }, analyzeButton('analyzeMenuBtn')));
    $('#setMenu').prepend(grp);
}

function buildAnalysisBlock(host) {
    AN.list = el('div', { class: 'sug-list' });
    AN.all = el('button', { type: 'button', class: 'sug-all', disabled: true }, 'Apply all');
    AN.all.addEventListener('click', applyAllSuggestions);
    AN.profile = el('div', { class: 'profile' });
    host.append(el('section', { id: 'quickAnalysis', class: 'an-block' },
        el('h3', {}, 'Quick analysis'),
        el('div', { class: 'an-btns' }, analyzeButton('analyzeBtn'), AN.all),
        el('p', { class: 'an-note' }, 'Sing for about four seconds: Ostrel suggests settings for your voice.'),
        AN.list, el('h4', {}, 'Your vocal'), AN.profile));
    addListenGroup();
    setAnalyzeButtons('Analyze');
    hook('analysis', onAnalysis);
    hook('meters', analysisMeters);
}
