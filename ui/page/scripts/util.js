// Small shared helpers: DOM building, numbers, note names, local storage and defensive JSON.

const $ = (sel, root = document) => root.querySelector(sel);
const $$ = (sel, root = document) => Array.from(root.querySelectorAll(sel));

const SVGNS = 'http://www.w3.org/2000/svg';

function setAttrs(node, attrs) {
    for (const [k, v] of Object.entries(attrs || {})) {
        if (v === undefined || v === null || v === false) continue;
        if (k === 'text') node.textContent = String(v);
        else if (k === 'class') node.setAttribute('class', v);
        else node.setAttribute(k, v === true ? '' : String(v));
    }
    return node;
}

// Creates an element; text and children are always added as text nodes or elements, never as HTML.
function el(tag, attrs, ...kids) {
    const node = setAttrs(document.createElement(tag), attrs);
    for (const kid of kids.flat()) {
        if (kid === null || kid === undefined || kid === false) continue;
        node.append(kid instanceof Node ? kid : document.createTextNode(String(kid)));
    }
    return node;
}

function svgEl(tag, attrs) {
    return setAttrs(document.createElementNS(SVGNS, tag), attrs);
}

// One of the page's drawn icons (markup/defs.html), as tall as the text around it.
function icon(name) {
    const svg = svgEl('svg', { class: `ico ico-${name}`, 'aria-hidden': 'true', focusable: 'false' });
    svg.append(svgEl('use', { href: `#i-${name}` }));
    return svg;
}

// An icon and a text, as children for el.
const iconText = (name, text) => [icon(name), el('span', { class: 'ico-text' }, text)];

// A button's content: an icon, and a text after it when there is one; nothing is rebuilt while
// they stay the same.
function setIconText(node, name, text) {
    const key = `${name}\u0000${text || ''}`;
    if (node.dataset.iconText === key) return;
    node.dataset.iconText = key;
    node.replaceChildren(...(text ? iconText(name, text) : [icon(name)]));
}

// Text from outside, for one line: control and bidirectional formatting characters removed, runs
// of white space as one space.
const plainText = (text) => String(text).replace(/[\u0000-\u001F\u007F-\u009F]/g, ' ')
    .replace(/[\u061C\u200E\u200F\u202A-\u202E\u2066-\u2069]/g, '').replace(/\s+/g, ' ').trim();

// A name from outside (a sample, a song section or part, a preset file) among the page's own words.
// When it holds right-to-left letters or direction marks it becomes one isolated run (U+2068 ...
// U+2069), so an override in it can turn at most the name itself, never the words around it; isolate
// marks inside are dropped so that nothing in the name can end the run early.
const BIDI_TEXT = /[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFF\u061C\u200E\u200F\u202A-\u202E\u2066-\u2069]/;
function isolate(text) {
    const s = String(text);
    return BIDI_TEXT.test(s) ? `\u2068${s.replace(/[\u2066-\u2069]/g, '')}\u2069` : s;
}

const isNum = (v) => typeof v === 'number' && Number.isFinite(v);
const isObj = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const clamp = (v, lo, hi) => Math.min(hi, Math.max(lo, v));
const nowMs = () => Date.now();

// An object without a prototype, so ids such as "__proto__" or "constructor" are plain keys.
function dict(from) {
    const d = Object.create(null);
    if (from) for (const k of Object.keys(from)) d[k] = from[k];
    return d;
}

const NOTES = ['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B'];

function noteName(f) {
    if (!isNum(f) || f <= 0) return '—';
    const m = Math.round(69 + 12 * Math.log2(f / 440));
    return NOTES[((m % 12) + 12) % 12] + (Math.floor(m / 12) - 1);
}

// Parses JSON text; anything unreadable gives the fallback.
function parseJson(text, fallback = null) {
    if (typeof text !== 'string' || text === '') return fallback;
    try {
        return JSON.parse(text);
    } catch {
        return fallback;
    }
}

// Local storage may be missing or refuse; reads then give null and writes do nothing.
const store = {
    get(key) {
        try {
            return window.localStorage.getItem(key);
        } catch {
            return null;
        }
    },
    set(key, value) {
        try {
            window.localStorage.setItem(key, String(value));
        } catch {
            /* ignored */
        }
    },
};

// Where a dragged item lands among boxes that wrap into rows (given in reading order): the index of
// the first box in a later row than the pointer's, or in its row with its centre right of the
// pointer; -1 for the end. The pointer's row is the one nearest to it from top to bottom.
function flowTargetIndex(rects, x, y) {
    if (!rects.length) return -1;
    let row = rects[0];
    let nearest = Infinity;
    for (const r of rects) {
        const d = y < r.top ? r.top - y : y > r.bottom ? y - r.bottom : 0;
        if (d < nearest) {
            nearest = d;
            row = r;
        }
    }
    const sameRow = (r) => r.top < row.bottom - 1 && r.bottom > row.top + 1;
    return rects.findIndex((r) => (!sameRow(r) && r.top >= row.bottom - 1) || (sameRow(r) && r.left + r.width / 2 > x));
}

let uniqueCounter = 0;
const uniqueKey = (prefix) => `${prefix}#${++uniqueCounter}`;

function isTextField(node) {
    if (!(node instanceof Element)) return false;
    if (node.isContentEditable || node.tagName === 'TEXTAREA') return true;
    return node.tagName === 'INPUT' && ['text', 'search', 'number', ''].includes(node.type);
}
