// The page's grid state, sent to the plug-in as "grid": 12 step masks (unsigned 32-bit), the band
// map (16 entries: the carrier band each modulator band drives) and the smear curve (24 values 0..1).

const GRID_ROWS = 12;
const GRID_STEPS = 32;
const MAP_BANDS = 16;
const SMEAR_BANDS = 24;
const ALL_STEPS = 0xffffffff;

const G = {
    seq: new Array(GRID_ROWS).fill(ALL_STEPS),
    map: Array.from({ length: MAP_BANDS }, (_, r) => MAP_BANDS - 1 - r),
    smear: new Array(SMEAR_BANDS).fill(0.5),
};

// Takes the parts of g that are present into the grid state (or into a copy of it), each entry
// checked and limited to its range.
function takeGrid(g, into = G) {
    if (!isObj(g)) return;
    if (Array.isArray(g.seq)) {
        g.seq.slice(0, GRID_ROWS).forEach((m, r) => {
            if (isNum(m)) into.seq[r] = m >>> 0;
        });
    }
    if (Array.isArray(g.map)) {
        g.map.slice(0, MAP_BANDS).forEach((c, r) => {
            if (isNum(c)) into.map[r] = clamp(Math.round(c), 0, MAP_BANDS - 1);
        });
    }
    if (Array.isArray(g.smear)) {
        g.smear.slice(0, SMEAR_BANDS).forEach((v, i) => {
            if (isNum(v)) into.smear[i] = clamp(v, 0, 1);
        });
    }
}

function sendGrid() {
    send('grid', { seq: G.seq.slice(), map: G.map.slice(), smear: G.smear.slice() });
}

function stepsOf(on) {
    return Array.from({ length: GRID_ROWS }, (_, r) => {
        let mask = 0;
        for (let s = 0; s < GRID_STEPS; s++) if (on(r, s)) mask |= 1 << s;
        return mask >>> 0;
    });
}

const arpHit = (s, row) => [s % 12, (s + 1) % 12, (s + 6) % 12].includes(row);

// Step patterns; anything unknown is "clear" (every step on).
const PATTERNS = {
    up: () => stepsOf((r, s) => arpHit(s, 11 - r)),
    down: () => stepsOf((r, s) => arpHit(s, r)),
    rain: () => stepsOf((r) => r >= 10 || Math.random() < 0.35),
    gate: () => stepsOf((r, s) => s % 4 !== 3 && !(r <= 2 && s % 2 === 1)),
    clear: () => new Array(GRID_ROWS).fill(ALL_STEPS),
};

function setPattern(name) {
    G.seq = (Object.hasOwn(PATTERNS, name) ? PATTERNS[name] : PATTERNS.clear)();
}

// Band-map presets; anything unknown is "mirror".
const MAP_PRESETS = {
    mirror: (i) => MAP_BANDS - 1 - i,
    shift: (i) => (i + 4) % MAP_BANDS,
    swap: (i) => i ^ 1,
    chaos: () => Math.floor(Math.random() * MAP_BANDS),
};

function setMapPreset(name) {
    const f = Object.hasOwn(MAP_PRESETS, name) ? MAP_PRESETS[name] : MAP_PRESETS.mirror;
    G.map = Array.from({ length: MAP_BANDS }, (_, i) => f(i));
}
