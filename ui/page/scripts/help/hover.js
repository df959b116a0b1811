// Hover help: the help text (data-x) of the nearest element under the pointer shows in a tip box
// after 450 ms of rest. Switched off with "osTips" = "0".

const TIP_DELAY_MS = 450;
const TIP_GAP = 8;
const TIP_EDGE = 6;
const KNOB_TIP = 'Drag up or down · Shift for fine · double-click for the default · click the value to type it';

const tipState = { on: store.get('osTips') !== '0', over: null, timer: 0 };

function hideTip() {
    clearTimeout(tipState.timer);
    $('#tip').hidden = true;
}

// Centred under the element, or above it when it would come too near the bottom; kept inside.
function placeTip(box, target) {
    const r = target.getBoundingClientRect();
    const w = box.offsetWidth;
    const h = box.offsetHeight;
    let top = r.bottom + TIP_GAP;
    if (top + h > window.innerHeight - TIP_EDGE) top = r.top - TIP_GAP - h;
    top = Math.max(TIP_EDGE, top);
    const left = clamp(r.left + r.width / 2 - w / 2, TIP_EDGE, Math.max(TIP_EDGE, window.innerWidth - w - TIP_EDGE));
    box.style.left = `${left}px`;
    box.style.top = `${top}px`;
}

function showTip(target) {
    const text = target.dataset.x;
    if (!text) return;
    const box = $('#tip');
    box.replaceChildren(el('span', { class: 'tip-text' }, hostWords(text)));
    if (target.hasAttribute('data-knob')) box.append(el('span', { class: 'tip-keys' }, KNOB_TIP));
    box.hidden = false;
    placeTip(box, target);
}

function onTipOver(e) {
    const t = e.target instanceof Element ? e.target.closest('[data-x]') : null;
    if (t === tipState.over) return;
    tipState.over = t;
    hideTip();
    if (!t || !tipState.on || dragging.size) return;
    tipState.timer = setTimeout(() => {
        if (tipState.over === t && !dragging.size && document.contains(t)) showTip(t);
    }, TIP_DELAY_MS);
}

function drawTipsButton() {
    $('#tipsBtn').textContent = `Hover help: ${tipState.on ? 'On' : 'Off'}`;
}

function setTips(on) {
    tipState.on = on;
    store.set('osTips', on ? '1' : '0');
    if (!on) hideTip();
    tipState.over = null;
    drawTipsButton();
}

function initHoverHelp() {
    document.addEventListener('pointerover', onTipOver);
    document.addEventListener('pointerout', (e) => {
        if (!e.relatedTarget) {
            tipState.over = null;
            hideTip();
        }
    });
    document.addEventListener('pointerdown', hideTip, true);
    document.addEventListener('wheel', hideTip, { capture: true, passive: true });
    $('#tipsBtn').addEventListener('click', () => setTips(!tipState.on));
    drawTipsButton();
}
