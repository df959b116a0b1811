// The texts over and under the live pitch picture: the no-input notice and the legend of the lead
// and every voice that is on.

const NO_INPUT_MS = 1500;
const INPUT_DB = -60;

const PT = { notice: null, legend: null, legendKey: '', lastInput: 0 };

function noInputText(m) {
    if (PREVIEW) return 'Browser preview · simulated picture, no audio';
    if (nowMs() - PT.lastInput <= NO_INPUT_MS) return '';
    return m.playing ? 'No vocal coming in · check the track’s input' : hostWords('No vocal coming in · press Play in {host}');
}

function drawNotice(m) {
    const text = noInputText(m);
    PT.notice.hidden = text === '';
    if (text && PT.notice.textContent !== text) PT.notice.textContent = text;
}

function legendItems(m) {
    const items = [{ c: LEAD_COL, t: `You ${noteName(isNum(m.pitch) ? m.pitch : 0)}` }];
    const harm = Array.isArray(m.harmNotes) ? m.harmNotes : [];
    for (let i = 0; i < 8; i++) {
        if (!voiceIsOn(i)) continue;
        const iv = VOICE_INTERVALS[clamp(Math.round(P[`v${i}Int`] || 0), 0, VOICE_INTERVALS.length - 1)];
        const n = harm[i];
        items.push({ c: VCOL[i], t: `${i + 1} · ${iv} ${isNum(n) && n >= 0 ? midiName(n) : '·'}` });
    }
    if (!isReal()) items.push({ c: '', t: `Clarity ${clarityOf(m).word}` });
    return items;
}

function drawLegend(m) {
    const items = legendItems(m);
    const key = items.map((i) => i.t).join('|');
    if (key === PT.legendKey) return;
    PT.legendKey = key;
    PT.legend.replaceChildren(...items.map((i) => {
        const s = el('span', { class: 'lg-item' }, i.t);
        if (i.c) s.style.color = i.c;
        return s;
    }));
}

function buildPictureTexts() {
    PT.lastInput = nowMs();
    PT.notice = el('div', { class: 'noinput', role: 'status', hidden: true });
    PT.legend = el('div', { class: 'legend' });
    hook('meters', (m) => {
        if (isNum(m.inDb) && m.inDb > INPUT_DB) PT.lastInput = nowMs();
        drawNotice(m);
        drawLegend(m);
    });
    hook('frame', () => drawNotice(M));
    hook('rack', () => drawLegend(M));
    return { notice: PT.notice, legend: PT.legend };
}
