// What the browser preview plays in place of the plug-in: a quick analysis that takes about a
// second and a half, and a 48-bar song recording with gaps and two louder lifts.

const DEMO_ANALYSIS = { vowel: 0.68, cons: 0.32, sib: 0.18, hf: 0.2, levelDb: -14, keyRoot: 5, keyMinor: 1, keyConf: 0.82, sc: true };
const DEMO_AN_STEP_MS = 150;
const DEMO_SONG_MS = 1200;
const DEMO_SONG_BARS = 48;

let demoAnTimer = 0;

function demoAnalysis() {
    clearInterval(demoAnTimer);
    let progress = 0;
    demoAnTimer = setInterval(() => {
        progress = Math.min(1, progress + 0.1);
        onMeters({ ...M, anState: 1, anProgress: progress });
        if (progress < 1) return;
        clearInterval(demoAnTimer);
        onMeters({ ...M, anState: 0, anProgress: 0 });
        onAnalysis({ ...DEMO_ANALYSIS });
    }, DEMO_AN_STEP_MS);
}

const demoCancelAnalysis = () => clearInterval(demoAnTimer);

function demoSongStats() {
    const silent = (b) => b <= 1 || b === 18 || b === 19 || b >= 46;
    const lift = (b) => (b >= 10 && b <= 17) || (b >= 30 && b <= 37);
    const st = { frames: [], hopSec: 256 / 48000, vowel: [], cons: [], sib: [], rms: [], beatsPerBar: 4 };
    for (let b = 0; b < DEMO_SONG_BARS; b++) {
        const f = silent(b) ? 5 : 360;
        const l = lift(b);
        st.frames.push(f);
        st.vowel.push(f * (l ? 0.78 : 0.6));
        st.cons.push(f * (l ? 0.14 : 0.32));
        st.sib.push(f * 0.08);
        st.rms.push(f * (silent(b) ? 0.0005 : l ? 0.09 : 0.05));
    }
    return st;
}

function demoSong() {
    setTimeout(() => onSongStats(demoSongStats()), DEMO_SONG_MS);
}
