// Parameter values for the eight harmony voices and the singers, as "params" carries them.

export function voiceParams(over = {}) {
    const p = { engMode: 0, mix: 100, hMode: 0, singer: 1, singSep: 65, singExpr: 42, singBreath: 30, arrange: 0 };
    for (let i = 0; i < 8; i++) Object.assign(p, { [`v${i}On`]: 0, [`v${i}Int`]: 5, [`v${i}Lvl`]: 80, [`v${i}Det`]: 8, [`v${i}Pan`]: 0, [`v${i}Drift`]: 20, [`v${i}Fmt`]: 0 });
    return Object.assign(p, over);
}

// The voices as [on, interval, pan, detune, level] rows.
export const voiceRows = (page) => page.evaluate(() => Array.from({ length: 8 }, (_, i) => ['On', 'Int', 'Pan', 'Det', 'Lvl'].map((s) => P[`v${i}${s}`])));
