// The first minute, at the top of the Ideas panel: while no voice is on and no song part is saved
// the panel is "fresh" and shows one-click starters; a three-step tip runs until it is ended once.

const HINT_KEY = 'ostrel.hint1';

const FM_STARTERS = Object.freeze([
    ['Backing singers', 'Thirds by real-sounding singers, with a little room. The everyday pop sound.', 'Bright Hook Thirds'],
    ['Big choir', 'Six voices in key, wide, with reverb. For choruses and hooks.', 'Sunday Choir'],
    ['Robot vocoder', 'Your voice plays a synth: the classic vocoder sound.', 'Init · Classic Vocoder'],
]);
const FM_GENRES = Object.freeze([['pop', 'Pop'], ['electronic', 'Electronic'], ['dnb', 'DnB']]);
const FM_STEPS = Object.freeze([
    'Play the vocal in {host}, then click an idea',
    'Now try the takes Safe, Expressive or Wild, under the ideas',
    'Like it? Voices, next to Ideas, shows every voice to fine-tune',
]);

const FM = { box: null, tip: null, step3: false, done: store.get(HINT_KEY) === 'done' };

const anyVoiceOn = () => Array.from({ length: 8 }, (_, i) => P[`v${i}On`]).some((v) => isNum(v) && v > 0.5);
const anyPartSaved = () => PARTS.has.some(Boolean);
const fmFresh = () => !anyVoiceOn() && !anyPartSaved();

function endHint() {
    if (FM.done) return;
    FM.done = true;
    store.set(HINT_KEY, 'done');
    drawFirstMinute();
}

function drawFirstMinute() {
    if (!FM.box) return;
    const fresh = fmFresh();
    FM.box.hidden = !fresh;
    document.body.classList.toggle('fresh', fresh);
    const step = FM.step3 ? 3 : anyVoiceOn() ? 2 : 1;
    FM.tip.hidden = FM.done;
    document.body.classList.toggle('hint-takes', !FM.done && step === 2);
    if (!FM.done) {
        $('.fm-step', FM.tip).textContent = `step ${step} of 3`;
        $('.fm-text', FM.tip).textContent = hostWords(FM_STEPS[step - 1]);
    }
    const genres = $('.fm-genres', FM.box);
    genres.hidden = !FM_GENRES.some(([key]) => GENSTART.has(key));
    for (const b of $$('[data-genre]', genres)) b.hidden = !GENSTART.has(b.dataset.genre);
}

function starterButton(title, line, onClick) {
    const b = el('button', { type: 'button', class: 'fm-start', 'data-x': line }, el('b', {}, title), el('span', {}, line));
    b.addEventListener('click', onClick);
    return b;
}

function buildFirstMinute() {
    const starters = FM_STARTERS.map(([title, line, preset]) => starterButton(title, line, () => {
        endHint();
        loadPreset(`f:${preset}`);
    }));
    const genres = FM_GENRES.map(([key, name]) => {
        const b = el('button', { type: 'button', class: 'fm-genre', 'data-genre': key }, name);
        b.addEventListener('click', () => {
            endHint();
            if (GENSTART.has(key)) GENSTART.get(key)();
        });
        return b;
    });
    FM.box = el('div', { id: 'fmBox', class: 'fm-box realonly' },
        hostWorded(el('p', { class: 'fm-lead' }), null, 'Play your vocal in {host}, then start with one click:'),
        el('div', { class: 'fm-starters' }, starters),
        el('div', { class: 'fm-genres' }, el('p', {}, 'Or start a whole song with Verse and Chorus:'), el('div', { class: 'fm-row' }, genres)),
        el('p', { class: 'fm-more' }, 'Or pick an idea below. Takes, Song parts and Compare appear after your first pick.'));
    const close = el('button', { type: 'button', class: 'fm-close', 'aria-label': 'Close the tip' }, icon('close'));
    close.addEventListener('click', endHint);
    FM.tip = el('div', { id: 'fmTip', class: 'fm-tip realonly', role: 'status' },
        el('span', { class: 'fm-step' }), el('span', { class: 'fm-text' }), close);
    const host = $('[data-first-minute]') || tabPane('Rack');
    host.prepend(FM.tip, FM.box);
}

function initFirstMinute() {
    buildFirstMinute();
    hook('rack', drawFirstMinute);
    hook('parts', drawFirstMinute);
    hook('host', drawFirstMinute);
    hook('takeClick', () => {
        if (FM.step3) endHint();
        else FM.step3 = true;
        drawFirstMinute();
    });
    hook('ideaClick', () => {
        if (FM.step3) endHint();
    });
    hook('vview', (view) => {
        if (FM.step3 && view === 'voices') endHint();
    });
    drawFirstMinute();
}
