// The effect chain order as the page keeps it: FXO holds the 13 slot numbers in signal order.

const CHAIN = ['tune', 'ring', 'drive', 'metal', 'sweep', 'glitch', 'tape', 'tone', 'double', 'chorus',
    'widen', 'delay', 'reverb'];
const DEF_ORDER = Object.freeze(CHAIN.map((_, i) => i));

let FXO = DEF_ORDER.slice();

// Exactly 13 entries holding every slot 0..12.
function validOrder(order) {
    if (!Array.isArray(order) || order.length !== CHAIN.length) return false;
    const seen = new Set(order.map(Number));
    return seen.size === CHAIN.length && DEF_ORDER.every((i) => seen.has(i));
}

const sameOrder = (a, b) => a.length === b.length && a.every((x, i) => x === b[i]);

// Takes an order; an invalid one becomes the default. A user's change is an undo step of its own.
function setOrder(order, user) {
    const next = validOrder(order) ? order.map(Number) : DEF_ORDER.slice();
    if (sameOrder(next, FXO)) return;
    if (user) beforeChange(uniqueKey('order'));
    FXO = next;
    send('fxOrder', FXO.slice());
    if (user) markDirty();
    scheduleRack();
}

// Turns 13 effect names into slot numbers, or null when they do not form an order.
function orderFromNames(names) {
    if (!Array.isArray(names)) return null;
    const order = names.map((n) => CHAIN.indexOf(n));
    return validOrder(order) ? order : null;
}
