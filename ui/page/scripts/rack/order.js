// The chain as the rack shows it: which modules are shown, in which order, which one has the
// focus, and moving an effect within the order.

let focusKey = store.get('osFocus') || '';

// A modifier that is off leaves the chain's tiles unless it has the focus; its slot keeps its place.
function isShown(k) {
    const m = RKK[k];
    return !!m && !(m.mangle && !isOn(m) && k !== focusKey);
}

const chainShown = () => FXO.map((slot) => CHAIN[slot]).filter(isShown);
const leadModule = () => (isReal() ? 'voices' : 'vocoder');
const shownModules = () => [leadModule(), 'level', ...chainShown()];

// The module whose column shows: the focused one while it is shown, else the first.
function focusShown() {
    const shown = shownModules();
    return shown.includes(focusKey) ? focusKey : shown[0];
}

function setFocus(k) {
    if (!RKK[k]) return;
    focusKey = k;
    store.set('osFocus', k);
    scheduleRack();
}

// Takes k's slot out and puts it in front of before's slot, or, without before, right after the
// last effect that is shown, so hidden modifiers behind it keep their places.
function moveFx(k, before) {
    const slot = CHAIN.indexOf(k);
    if (slot < 0) return;
    const order = FXO.filter((s) => s !== slot);
    const target = CHAIN.indexOf(before);
    let at = 0;
    if (target >= 0 && target !== slot) {
        at = order.indexOf(target);
    } else {
        for (let i = order.length - 1; i >= 0; i--) {
            if (isShown(CHAIN[order[i]])) {
                at = i + 1;
                break;
            }
        }
    }
    order.splice(at, 0, slot);
    setOrder(order, true);
}

// The toast after a move: where the effect now stands among the shown effects.
function movedToast(k) {
    const shown = chainShown();
    const i = shown.indexOf(k);
    toast(i <= 0 ? `${RKK[k].t} now comes first` : `${RKK[k].t} now after ${RKK[shown[i - 1]].t}`);
}

// Alt with Left or Right on a tile: one place among the shown effects.
function nudgeFx(k, dir) {
    const shown = chainShown();
    const i = shown.indexOf(k);
    if (i < 0) return false;
    if (dir < 0) {
        if (i === 0) return false;
        moveFx(k, shown[i - 1]);
    } else {
        if (i === shown.length - 1) return false;
        moveFx(k, shown[i + 2]);
    }
    return true;
}
