// The comparison engine: plays the entries of a list (the takes of an idea, or song parts) in
// turn on each pass of the host's cycle, or every few bars without one, switching a little before
// the pass ends so the next entry is heard from its first word.

const CMP_LENS = [2, 4, 8];
const CMP_LEN_KEY = 'ostrel.cmplen';
const CMP_WHEN_KEY = 'ostrel.cmpwhen';
const CMP_LEAD_SEC = 0.15;
const CYCLE_MIN = 0.001;       // bars: a shorter host cycle is no cycle

let CMP = null;                // the running comparison, null when none
let cmpChanging = false;       // true while the comparison itself sets the voices

const cmpLength = () => {
    const n = Number(store.get(CMP_LEN_KEY));
    return CMP_LENS.includes(n) ? n : 4;
};
const cmpEarly = () => store.get(CMP_WHEN_KEY) !== 'restart';
const transportBpm = (m) => Math.max(20, isNum(m.bpm) && m.bpm > 0 ? m.bpm : 120);
const transportBpb = (m) => Math.max(1, isNum(m.bpb) && m.bpb > 0 ? Math.round(m.bpb) : 4);

// Half a beat, or 150 ms when that is longer, in bars.
function leadBars(m) {
    const beats = Math.max(0.5, (CMP_LEAD_SEC * transportBpm(m)) / 60);
    return beats / transportBpb(m);
}

const beatBars = (m) => 1 / transportBpb(m);
const barNow = (m) => (isNum(m.bar) ? m.bar : 0);

function cmpPlay() {
    cmpChanging = true;
    try {
        CMP.play(CMP.list[CMP.index], CMP.index);
    } finally {
        cmpChanging = false;
    }
    scheduleRack();
}

function cmpNext() {
    CMP.index = (CMP.index + 1) % CMP.list.length;
    CMP.pass += 1;
    cmpPlay();
}

// Starts a comparison: {kind, list, index, play(entry, index), idea}. The caller opens the undo
// step and forgets the measurements it needs afresh.
function cmpStart(run) {
    cmpStop();
    CMP = {
        ...run, pass: 0, loops: isNum(M.loops) ? M.loops : null, cycle: null, early: false, earlyUntil: 0,
        hiBar: barNow(M), startBar: barNow(M), grid: null, progress: 0, mix0: isNum(P.mix) ? P.mix : 100,
    };
    cmpPlay();
}

function cmpStop() {
    if (!CMP) return;
    const was = CMP;
    CMP = null;
    if (P.mix !== was.mix0) apply('mix', was.mix0);
    askMeasure(-1);
    scheduleRack();
    runHooks('compareStopped', was.kind);
}

// The host stopped: the next pass starts afresh when it plays again.
function resetPass() {
    CMP.loops = null;
    CMP.early = false;
    CMP.hiBar = null;
    CMP.startBar = null;
    CMP.grid = null;
    CMP.progress = 0;
}

function switchEarly(until) {
    cmpNext();
    CMP.early = true;
    CMP.earlyUntil = until;
}

// The host jumped back: a learned cycle is (re)learned, and the next entry plays unless it
// already started a little before the jump.
function onLoopBack(m, bar) {
    if (!CMP.cycle || !CMP.cycle.host) {
        const bpb = transportBpb(m);
        const end = Math.ceil(CMP.hiBar * bpb - 1e-6) / bpb;
        const start = Math.floor(bar * bpb + 1e-6) / bpb;
        CMP.cycle = end > bar ? { start, end, host: false } : null;
    }
    CMP.loops = m.loops;
    CMP.hiBar = bar;
    CMP.grid = null;
    if (!CMP.early) cmpNext();
    CMP.early = false;
}

function onPlaying(m, bar) {
    const lead = leadBars(m);
    CMP.hiBar = Math.max(CMP.hiBar, bar);
    if (CMP.early && bar > CMP.earlyUntil) CMP.early = false;
    const cyc = CMP.cycle;
    if (cyc && !cyc.host && bar > cyc.end + beatBars(m)) CMP.cycle = null;
    if (CMP.cycle) {
        if (cmpEarly() && !CMP.early && bar >= CMP.cycle.end - lead && bar < CMP.cycle.end) {
            switchEarly(CMP.cycle.end + beatBars(m));
        }
        return;
    }
    const len = cmpLength();
    if (CMP.grid === null) CMP.grid = (Math.floor((bar + lead) / len) + 1) * len;
    if (!CMP.early && bar >= CMP.grid - lead) {
        const at = CMP.grid;
        switchEarly(at + beatBars(m));
        CMP.grid = at + len;
    }
}

function cmpProgress(bar) {
    if (CMP.cycle) return (bar - CMP.cycle.start) / Math.max(1e-6, CMP.cycle.end - CMP.cycle.start);
    if (CMP.grid !== null) return 1 - (CMP.grid - bar) / cmpLength();
    return 0;
}

// Every "meters" event while comparing.
function cmpTick(m) {
    if (!CMP) return;
    if (!m.playing) {
        resetPass();
        runHooks('compareTick', CMP);
        return;
    }
    const bar = barNow(m);
    if (m.cycOn && isNum(m.cycStart) && isNum(m.cycEnd) && m.cycEnd > m.cycStart + CYCLE_MIN) {
        CMP.cycle = { start: m.cycStart, end: m.cycEnd, host: true };
    } else if (CMP.cycle && CMP.cycle.host) {
        CMP.cycle = null;
    }
    if (CMP.loops === null) {
        CMP.loops = m.loops;
        CMP.hiBar = bar;
        CMP.startBar = bar;
    } else if (m.loops !== CMP.loops) {
        onLoopBack(m, bar);
    } else {
        onPlaying(m, bar);
    }
    if (CMP) CMP.progress = clamp(cmpProgress(bar), 0, 1);
    runHooks('compareTick', CMP);
}

// What the note by the compare controls says about the clock.
function cmpClockText() {
    if (!CMP) return '';
    if (!M.playing) return 'Press Play';
    return CMP.cycle ? 'Cycle' : 'Every';
}

function initCompare() {
    hook('meters', cmpTick);
    hook('stopCompare', cmpStop);
}
