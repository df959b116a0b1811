// Named extension points: the bridge, the undo machinery and the shared regions call them, and each
// view registers what it needs (a redraw after "params", a rack redraw, a tab change, ...).

const HOOKS = new Map();

function hook(name, fn) {
    if (!HOOKS.has(name)) HOOKS.set(name, []);
    HOOKS.get(name).push(fn);
}

// Runs every function of a hook; one failing view does not stop the others.
function runHooks(name, ...args) {
    for (const fn of HOOKS.get(name) || []) {
        try {
            fn(...args);
        } catch (err) {
            console.error(`hook ${name}:`, err);
        }
    }
}
