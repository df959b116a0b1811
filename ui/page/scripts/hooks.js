// Named extension points: the bridge, the undo machinery and the shared regions call them, and each
// view registers what it needs. The names in use:
//   tab (t)          a tab was shown                  mode (real)      engMode changed
//   rack             the once-per-frame rack redraw   gridDraw         redraw step grid and matrix
//   lanes (midi)     rebuild the lane controls        sized            mark the window size button
//   meters (m)       every "meters" event             frame            every display frame
//   measured (slot)  a compare slot reached 1.5 s     stopCompare      stop a running comparison
//   genClear (key)   undo of a genre starter          previewEdit (id, v)  an edit in the preview
//   parts (PARTS)    song parts replaced              samples ({names, missing})
//   sections (v), uiMeta (text)   from "hello"       analysis, songStats, resized (payload)
//   skin (s), layout (l), presetMenu   after each change
//   roll (scope)     Roll FX ('space') or Roll modifiers ('mangle') pressed
//   presetSaved (key, favourite)  a user preset was saved     presetSide (open)  show or hide the preset list
//   ideaClick (k), takeClick (t), vview (view)   harmony idea, take or Ideas/Voices view chosen
//   favourites       the favourite presets changed    compareTick (CMP), compareStopped (kind)
//   host             "hello" named another host (the texts that name it are worded again)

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
