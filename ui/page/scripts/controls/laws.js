// How control values map to knob travel (0..1), how values are written, and how typed text is read.

const GAIN_IDS = new Set(['inGain', 'outGain']);
const GAIN_KNEE = 3;          // dB: the gain law's travel is finest around 0 dB
const GAIN_ZERO = 0.05;       // dB: gain values closer to 0 than this are 0

function lawOf(o) {
    if (GAIN_IDS.has(o.id) && o.min < 0 && o.max > 0) return 'gain';
    return o.log && o.min > 0 ? 'log' : 'linear';
}

function travelOf(o, v) {
    const { min, max } = o;
    if (max <= min) return 0;
    switch (lawOf(o)) {
        case 'log': return clamp(Math.log(v / min) / Math.log(max / min), 0, 1);
        case 'gain': {
            const a = Math.asinh(min / GAIN_KNEE);
            const b = Math.asinh(max / GAIN_KNEE);
            return clamp((Math.asinh(v / GAIN_KNEE) - a) / (b - a), 0, 1);
        }
        default: return clamp((v - min) / (max - min), 0, 1);
    }
}

function valueAt(o, t) {
    const { min, max } = o;
    switch (lawOf(o)) {
        case 'log': return min * Math.pow(max / min, t);
        case 'gain': {
            const a = Math.asinh(min / GAIN_KNEE);
            const b = Math.asinh(max / GAIN_KNEE);
            const v = GAIN_KNEE * Math.sinh(a + t * (b - a));
            return Math.abs(v) < GAIN_ZERO ? 0 : v;
        }
        default: return min + t * (max - min);
    }
}

// Limits a value to the control's range, whole numbers for integer controls.
function limitValue(o, v) {
    const x = clamp(v, o.min, o.max);
    return o.int ? Math.round(x) : x;
}

const MINUS = '\u2212';
const signed = (text) => text.replace(/^-/, MINUS);
const plusIfPositive = (r, text) => (r > 0 ? '+' : '') + signed(text);
const round1 = (v) => {
    const r = Math.round(v * 10) / 10;
    return r === 0 ? 0 : r;      // no "-0.0"
};

// Common value formats of the views.
const FMT = {
    pct: (v) => `${Math.round(v)}%`,
    ms: (v) => `${Math.round(v)} ms`,
    hz: (v) => `${Math.round(v)} Hz`,
    ct: (v) => `${Math.round(v)} ct`,
    khz: (v) => (v >= 10000 ? `${Math.round(v / 1000)} kHz` : `${(v / 1000).toFixed(1)} kHz`),
    st: (v) => `${plusIfPositive(round1(v), round1(v).toFixed(1))} st`,
    db: (v) => `${plusIfPositive(round1(v), round1(v).toFixed(1))} dB`,
    ratio: (v) => `${v.toFixed(2)}×`,
    rate: (v) => `${v.toFixed(2)} Hz`,
    pan: (v) => (Math.abs(v) < 0.5 ? 'C' : `${v < 0 ? 'L' : 'R'}${Math.round(Math.abs(v))}`),
};

function valueText(o, v) {
    if (!isNum(v)) v = o.min;
    if (o.f) return o.f(v);
    let text;
    if (o.int) text = String(Math.round(v));
    else if (Math.abs(v) < 10 && o.u !== '%') text = signed(round1(v).toFixed(1));
    else text = signed(String(Math.round(v)));
    return text + o.u;
}

// Reads a typed value: optional sign, digits with a decimal point or comma, optional k for
// thousands; whatever follows is ignored ("250", "2.5k", "-3", "40 ms"). NaN when it is no number.
function parseTyped(text) {
    const m = /^([+\-\u2212]?)\s*(\d+(?:[.,]\d*)?|[.,]\d+)\s*([kK])?/.exec(String(text).trim());
    if (!m) return NaN;
    let v = Number(m[2].replace(',', '.'));
    if (m[3]) v *= 1000;
    return m[1] === '-' || m[1] === MINUS ? -v : v;
}
