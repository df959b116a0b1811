// Cutting a whole-song recording ("songStats": per-bar frames and sums) into sections: gaps where
// nothing was sung, and verse-like or lift sections by level and consonants.

const ACTIVE_FRAMES = 40;
const SECTION_MAX = 16;
const SECTION_MIN = 4;
const SPLIT_DB = 3.5;
const SPLIT_CONS = 0.12;
const LIFT_DB = 1.5;
const DEFAULT_HOP = 256 / 48000;

const numbers = (a, n) => Array.from({ length: n }, (_, i) => (Array.isArray(a) && isNum(a[i]) ? a[i] : 0));

function median(list) {
    const s = list.slice().sort((a, b) => a - b);
    const m = s.length >> 1;
    return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

// Per bar: active, level in dB, consonant share.
function barStats(st, n) {
    const frames = numbers(st.frames, n);
    const cons = numbers(st.cons, n);
    const rms = numbers(st.rms, n);
    return frames.map((f, i) => ({
        active: f > ACTIVE_FRAMES,
        db: f > 0 ? 20 * Math.log10(Math.max(0.000001, rms[i] / f)) : -90,
        cons: f > 0 ? cons[i] / f : 0,
    }));
}

// Averages of level and consonant share over the active bars of a..b-1 (0 when none).
function barAverages(bars, a, b) {
    const act = bars.slice(a, b).filter((x) => x.active);
    if (!act.length) return { db: 0, cons: 0 };
    return { db: act.reduce((s, x) => s + x.db, 0) / act.length, cons: act.reduce((s, x) => s + x.cons, 0) / act.length };
}

function endsBefore(bars, s0, i) {
    const n = bars.length;
    if (i === n || bars[i].active !== bars[s0].active || i - s0 === SECTION_MAX) return true;
    if (i - s0 < SECTION_MIN || i % 4 !== 0 || !bars[i].active || i + 4 > n) return false;
    const here = barAverages(bars, s0, i);
    const next = barAverages(bars, i, i + 4);
    return Math.abs(next.db - here.db) > SPLIT_DB || Math.abs(next.cons - here.cons) > SPLIT_CONS;
}

// {note, sections, bpb}; sections is null when the recording cannot be cut.
function cutSong(st) {
    const s = isObj(st) ? st : {};
    const bpb = isNum(s.beatsPerBar) && s.beatsPerBar >= 1 ? Math.round(s.beatsPerBar) : 4;
    const n = Array.isArray(s.frames) ? s.frames.length : 0;
    const total = numbers(s.frames, n).reduce((a, b) => a + b, 0);
    const secs = total * (isNum(s.hopSec) && s.hopSec > 0 ? s.hopSec : DEFAULT_HOP);
    if (!(total > 0)) {
        return { bpb, sections: null, note: hostWords('Nothing was recorded. Make sure {host} is playing while Ostrel records, and that the vocal reaches Ostrel (watch the Input meter).') };
    }
    if (n < 2) {
        return { bpb, sections: null, note: `Heard ${secs.toFixed(1)} s of vocal in ${n} bar. That is too short to find song sections: record at least a verse and a chorus, then press Stop and map.` };
    }
    const bars = barStats(s, n);
    const spans = [];
    let s0 = 0;
    for (let i = 1; i <= n; i++) {
        if (!endsBefore(bars, s0, i)) continue;
        spans.push({ b0: s0, b1: i, active: bars[s0].active, db: barAverages(bars, s0, i).db });
        s0 = i;
    }
    const levels = spans.filter((x) => x.active).map((x) => x.db);
    const mid = levels.length ? median(levels) : -30;
    const counts = dict();
    const sections = spans.map((x) => {
        const type = !x.active ? 'gap' : x.db > mid + LIFT_DB ? 'lift' : 'verse';
        counts[type] = (counts[type] || 0) + 1;
        return { name: `${SECT[type].n} ${counts[type]}`, type, b0: x.b0, b1: x.b1, ov: SECT[type].ov() };
    });
    return { bpb, sections, note: `Found ${sections.length} sections over ${n} bars. Change any section's type, then Apply map.` };
}
