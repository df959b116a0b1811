// Eyes-off compare: a full-window overlay that hides everything that moves, with two pads for A and
// B (or Ostrel on and off) while the plug-in matches their loudness ("eoMatch").

const EO = { open: false, what: 'ab', blind: false, map: [0, 1], bypassAtOpen: 0 };
let eoShuffle = () => Math.random() < 0.5;      // whether blind mode swaps the pads (tests replace it)

const eoBypass = () => (isNum(P.bypass) && P.bypass > 0.5 ? 1 : 0);
// The side now playing: 0 is A (or On), 1 is B (or Off).
const eoSideNow = () => (EO.what === 'ab' ? (AB.cur === 'A' ? 0 : 1) : eoBypass());
const eoSideName = (side) => (EO.what === 'ab' ? ['A', 'B'] : ['On', 'Off'])[side];
const eoMatch = (on) => send('eoMatch', on ? { on: true, fresh: true } : { on: false });

function drawEyesOff() {
    const playing = EO.map.indexOf(eoSideNow());
    $$('#eyesOff .eo-pad').forEach((pad, p) => {
        $('.eo-name', pad).textContent = EO.blind ? String(p + 1) : eoSideName(EO.map[p]);
        $('.eo-state', pad).textContent = p === playing ? 'playing' : '';
        pad.classList.toggle('on', p === playing);
        pad.setAttribute('aria-pressed', String(p === playing));
    });
    for (const b of $$('[data-eo-what]')) {
        b.classList.toggle('on', b.dataset.eoWhat === EO.what);
        b.setAttribute('aria-pressed', String(b.dataset.eoWhat === EO.what));
    }
    $('#eoBlind').checked = EO.blind;
    $('#eoReveal').hidden = !EO.blind;
}

const eoResult = (text) => {
    $('#eoResult').textContent = text;
};

function restoreEoBypass() {
    if (eoBypass() !== EO.bypassAtOpen) apply('bypass', EO.bypassAtOpen);
}

function openEyesOff() {
    if (EO.open) return;
    closePopups(null);
    EO.bypassAtOpen = eoBypass();
    EO.open = true;
    eyesOffOpen = true;
    $('#toast').classList.remove('on');
    $('#tip').hidden = true;
    $('#eyesOff').hidden = false;
    eoMatch(true);
    drawEyesOff();
    $('#eoClose').focus();
}

function closeEyesOff() {
    if (!EO.open) return;
    if (EO.what === 'byp') restoreEoBypass();
    $('#eyesOff').hidden = true;
    EO.open = false;
    eyesOffOpen = false;
    eoMatch(false);
    $('#eyeBtn').focus();
}

function playPad(p) {
    const side = EO.map[p];
    if (EO.what === 'ab') {
        const t = side ? 'B' : 'A';
        if (AB.cur !== t) {
            switchAB(t);
            eoMatch(true);
        }
    } else if (eoBypass() !== side) {
        apply('bypass', side);
    }
    drawEyesOff();
}

function setEoWhat(what) {
    if (what === EO.what || (what !== 'ab' && what !== 'byp')) return;
    if (EO.what === 'byp') restoreEoBypass();
    EO.what = what;
    eoResult('');
    drawEyesOff();
}

function setEoBlind(on) {
    EO.blind = on;
    EO.map = on && eoShuffle() ? [1, 0] : [0, 1];
    eoResult('');
    drawEyesOff();
}

function revealEo() {
    eoResult(`1 was ${eoSideName(EO.map[0])}, 2 was ${eoSideName(EO.map[1])}.`);
}

// Taken before every other key handler while the overlay is open.
function onEyesOffKey(e) {
    if (!EO.open) return;
    const take = () => {
        e.preventDefault();
        e.stopImmediatePropagation();
    };
    if (e.key === 'Escape') {
        take();
        closeEyesOff();
    } else if (e.key === ' ' || e.code === 'Space') {
        if (document.activeElement === $('#eoBlind')) {
            e.stopImmediatePropagation();
            return;
        }
        take();
        if (e.type === 'keydown' && !e.repeat) playPad(1 - EO.map.indexOf(eoSideNow()));
    } else if (e.key === '1' || e.key === '2') {
        take();
        if (e.type === 'keydown') playPad(Number(e.key) - 1);
    }
}

function initEyesOff() {
    $('#eyeBtn').addEventListener('click', openEyesOff);
    $('#eoClose').addEventListener('click', closeEyesOff);
    for (const b of $$('[data-eo-what]')) b.addEventListener('click', () => setEoWhat(b.dataset.eoWhat));
    for (const pad of $$('#eyesOff .eo-pad')) pad.addEventListener('click', () => playPad(Number(pad.dataset.pad)));
    $('#eoBlind').addEventListener('change', (e) => setEoBlind(e.target.checked));
    $('#eoReveal').addEventListener('click', revealEo);
    window.addEventListener('keydown', onEyesOffKey, true);
    window.addEventListener('keyup', onEyesOffKey, true);
    hook('rack', () => {
        if (EO.open) drawEyesOff();
    });
}
