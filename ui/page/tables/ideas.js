// The three takes of every harmony idea and what each sets besides the voices.

const TAKES = [
    { k: 'safe', n: 'Safe', d: 'tight, polished' },
    { k: 'expr', n: 'Expressive', d: 'real backing singers' },
    { k: 'wild', n: 'Wild', d: 'big, wide, bold' },
];
const TAKE_KEYS = TAKES.map((t) => t.k);

// Singers per take: singer, singSep, singExpr, singBreath. Wild has a synthetic variant for the
// ideas that want it.
const TAKE_SINGERS = dict({
    safe: [2, 35, 20, 15],
    expr: [1, 65, 55, 35],
    wild: [1, 90, 80, 45],
});
const WILD_SYNTH_SINGERS = [3, 80, 70, 30];
const WILD_SYNTH_IDEAS = new Set(['power', 'echoir']);

// The arrangement per take, one entry per idea in the order of IDEAS.
const TAKEARR = dict({
    safe: [1, 1, 0, 0, 0, 1, 1, 0],
    expr: [2, 2, 0, 0, 0, 2, 3, 4],
    wild: [3, 3, 5, 4, 5, 5, 5, 4],
});

// The short line of each idea card, in the order of IDEAS.
const IDEA_LINES = ['a third above and below', 'a third and a fifth above', 'two of you, wide',
    'a fifth up, an octave down', 'octaves above and below', 'low octave, wide thirds', 'eight voices in key',
    'a big detuned stack'];
