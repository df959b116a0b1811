// The clarity display (Vocoder): how clearly the words come through, from "meters".clarity, in the
// strip, in the legend of the live picture and large on the Analyze page.

const CLARITY_WORDS = [[0.6, 'Clear'], [0.45, 'Soft'], [0.3, 'Smeared']];
const CLARITY_FULL = 0.8;

const CLR = {};

function clarityOf(m) {
    const c = m.clarity;
    if (!isNum(c) || c < 0) {
        return { known: false, word: 'listening…', bar: 0, big: '—', note: 'clarity: sing for a few seconds to measure it' };
    }
    const hit = CLARITY_WORDS.find(([min]) => c >= min);
    const word = hit ? hit[1] : 'Blurred';
    return { known: true, word, bar: Math.min(1, c / CLARITY_FULL), big: word, note: `clarity, measured from the audio (${c.toFixed(2)})` };
}

function drawClarity(m) {
    const c = clarityOf(m);
    $('#stClarity').textContent = c.word;
    CLR.stripBar.style.width = `${100 * c.bar}%`;
    CLR.big.textContent = c.big;
    CLR.bar.style.width = `${100 * c.bar}%`;
    CLR.note.textContent = c.note;
}

function buildClarity(host) {
    CLR.stripBar = el('i');
    $('#stClarity').after(el('span', { class: 'clbar', 'aria-hidden': 'true' }, CLR.stripBar));
    CLR.big = el('div', { class: 'cl-big' }, '—');
    CLR.bar = el('i');
    CLR.note = el('p', { class: 'cl-note' });
    host.append(el('section', { id: 'clarity', class: 'an-block voconly' }, el('h3', {}, 'Clarity'), CLR.big,
        el('div', { class: 'clbar wide', 'aria-hidden': 'true' }, CLR.bar), CLR.note));
    hook('meters', drawClarity);
    drawClarity(M);
}

