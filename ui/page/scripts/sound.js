// The sound switch (Real voices / Vocoder, parameter engMode) and the MIX/EDIT switch.

const MIX_HELP_REAL = 'How loud the harmony voices sit under your lead. Your own voice always stays at full level.';
const MIX_HELP_VOC = 'Dry/wet balance between your voice and the vocoder.';

let prevMode = null;        // 0 Real voices, 1 Vocoder, null before the first value
let lastEditTab = '';

const isReal = () => Math.round(isNum(P.engMode) ? P.engMode : 0) === 0;

function initSoundSwitch() {
    for (const btn of $$('[data-eng]')) btn.addEventListener('click', () => setP('engMode', Number(btn.dataset.eng)));
    bind('engMode', (v) => {
        const real = Math.round(v) === 0;
        document.body.classList.toggle('real', real);
        for (const btn of $$('[data-eng]')) {
            const lit = Number(btn.dataset.eng) === (real ? 0 : 1);
            btn.classList.toggle('on', lit);
            btn.setAttribute('aria-pressed', String(lit));
        }
        if (real && VOCTABS.includes(curTab)) showTab('Harmony');
        else if (!real && curTab === 'Harmony' && prevMode === 0) showTab('Bands');
        prevMode = real ? 0 : 1;
        for (const k of $$('.knob[data-id="mix"]')) k.dataset.x = real ? MIX_HELP_REAL : MIX_HELP_VOC;
        runHooks('mode', real);
    });
}

function initMixEdit() {
    $('#mixBtn').addEventListener('click', () => {
        if (curTab !== 'Rack') lastEditTab = curTab;
        showTab('Rack');
    });
    $('#editBtn').addEventListener('click', () => {
        let t = lastEditTab || (isReal() ? 'Harmony' : 'Bands');
        if (isReal() && VOCTABS.includes(t)) t = 'Harmony';
        showTab(t);
    });
    hook('tab', (t) => {
        $('#mixBtn').classList.toggle('on', t === 'Rack');
        $('#editBtn').classList.toggle('on', t !== 'Rack');
        $('#mixBtn').setAttribute('aria-pressed', String(t === 'Rack'));
        $('#editBtn').setAttribute('aria-pressed', String(t !== 'Rack'));
    });
}
