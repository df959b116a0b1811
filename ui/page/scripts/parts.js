// The page's mirror of the four song parts the plug-in keeps ("hello".parts and "parts" events).

const DEFNAMES = ['Verse', 'Lift', 'Chorus', 'Ad-lib'];
const PARTIDS = [
    ...Array.from({ length: 8 }, (_, i) => ['On', 'Int', 'Lvl', 'Det', 'Pan', 'Drift', 'Fmt'].map((s) => `v${i}${s}`)).flat(),
    'singer', 'singSep', 'singExpr', 'singBreath', 'arrange',
];

const PARTS = { names: DEFNAMES.slice(), has: [false, false, false, false], vals: [[], [], [], []], ids: PARTIDS };

// Takes a parts payload that carries names; each field is checked, missing ones keep their defaults.
function takeParts(p) {
    if (!isObj(p) || !Array.isArray(p.names)) return;
    const list = (a) => (Array.isArray(a) ? a : []);
    PARTS.names = DEFNAMES.map((d, i) => (typeof p.names[i] === 'string' && p.names[i] !== '' ? p.names[i] : d));
    PARTS.has = DEFNAMES.map((_, i) => list(p.has)[i] === true);
    PARTS.vals = DEFNAMES.map((_, i) => {
        const row = list(p.vals)[i];
        return Array.isArray(row) && row.every(isNum) ? row.slice(0, PARTIDS.length) : [];
    });
    runHooks('parts', PARTS);
}
