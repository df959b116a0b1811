// Layout checks from element boxes, run in the page: every shown control inside the window and
// reachable (a vertical scroll inside its own panel is fine, a horizontal one is not), no control or
// text cut by a box around it, none overlapping another, and every text readable on its background.

// Runs in the page. options: {noScroll: a selector whose knobs and sliders must show without the page
// scrolling}. Returns a list of problems, each one line of text.
export function layoutProblems(options = {}) {
    const W = window.innerWidth;
    const H = window.innerHeight;
    const EPS = 0.5;
    const problems = [];
    const styles = new Map();
    const style = (n) => {
        if (!styles.has(n)) styles.set(n, getComputedStyle(n));
        return styles.get(n);
    };
    const shown = (e) => {
        const r = e.getBoundingClientRect();
        if (r.width < 1 || r.height < 1) return false;
        // What a closed <details> holds keeps its boxes, but does not show.
        if (!e.checkVisibility({ contentVisibilityAuto: true })) return false;
        for (let n = e; n; n = n.parentElement) {
            const cs = style(n);
            if (cs.display === 'none' || cs.visibility === 'hidden' || Number(cs.opacity) === 0) return false;
        }
        return true;
    };
    const name = (e) => {
        const text = (e.getAttribute('aria-label') || e.textContent || '').replace(/\s+/g, ' ').trim().slice(0, 24);
        const cls = typeof e.className === 'string' && e.className ? `.${e.className.trim().split(/\s+/).join('.')}` : '';
        return `${e.tagName.toLowerCase()}${e.id ? `#${e.id}` : ''}${cls}${e.dataset.id ? `[${e.dataset.id}]` : ''} "${text}"`;
    };
    const box = (r) => `${Math.round(r.left)},${Math.round(r.top)} ${Math.round(r.width)}x${Math.round(r.height)}`;
    // What is drawn over the page on purpose: the size grip and the hover tip.
    const OVERLAY = '#grip, #tip, .tkw-card, .toast, .visually-hidden, [aria-hidden="true"]';
    const CONTROL = 'button, select, input, textarea, [role="slider"], .knob, .htrack, canvas';
    // Parts of a knob (its reset button, value text and typing field) belong to the knob.
    const controls = [...document.querySelectorAll(CONTROL)]
        .filter((e) => !e.closest(OVERLAY) && !(e.parentElement && e.parentElement.closest('.knob')) && shown(e));

    // Each text node's own box, for the texts of the page that are shown.
    const texts = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    while (walker.nextNode()) {
        const t = walker.currentNode;
        if (!t.nodeValue.trim()) continue;
        const host = t.parentElement;
        if (!host || host.closest(`script, style, option, optgroup, ${OVERLAY}`) || !shown(host)) continue;
        const range = document.createRange();
        range.selectNodeContents(t);
        const r = range.getBoundingClientRect();
        if (r.width >= 1 && r.height >= 1) texts.push({ node: t, host, r });
    }

    // The boxes around an element that cut what lies outside them.
    const clippers = (e, self = false) => {
        const list = [];
        for (let n = self ? e : e.parentElement; n && n !== document.documentElement; n = n.parentElement) {
            const cs = style(n);
            const x = cs.overflowX !== 'visible';
            const y = cs.overflowY !== 'visible';
            if (x || y) list.push({ n, x, y, scrollY: cs.overflowY === 'auto' || cs.overflowY === 'scroll', r: n.getBoundingClientRect() });
        }
        return list;
    };
    const inside = (r, c, axis) => (axis === 'x'
        ? r.left >= c.left - EPS && r.right <= c.right + EPS
        : r.top >= c.top - EPS && r.bottom <= c.bottom + EPS);

    const reach = (label, r, e) => {
        // Where it can be: a panel that scrolls vertically brings it into its own view.
        let at = { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
        let sideways = false;
        for (const c of clippers(e)) {
            // Inner panels scroll only vertically; anything they cut sideways is out of reach.
            if (c.x && !sideways && !inside(at, c.r, 'x')) {
                problems.push(`${label} ${box(r)} is cut sideways by ${name(c.n)} ${box(c.r)}`);
                sideways = true;
            }
            if (!c.y || inside(at, c.r, 'y')) continue;
            if (c.scrollY && at.bottom - at.top <= c.r.height + EPS) at = { ...at, top: c.r.top, bottom: c.r.top + (at.bottom - at.top) };
            else problems.push(`${label} ${box(r)} is cut by ${name(c.n)} ${box(c.r)}`);
        }
        if (!sideways && (r.left < -EPS || r.right > W + EPS)) problems.push(`${label} ${box(r)} is outside the window's width`);
        if (at.top < -EPS || at.bottom > H + EPS) problems.push(`${label} ${box(r)} is below the window and nothing scrolls to it`);
    };
    for (const e of controls) reach(name(e), e.getBoundingClientRect(), e);
    for (const t of texts) {
        if (style(t.host).textOverflow === 'ellipsis') continue;
        reach(`text "${t.node.nodeValue.trim().slice(0, 24)}" in ${name(t.host)}`, t.r, t.host);
    }

    // Overlaps of what shows (each box cut to the panels around it): controls with controls, texts
    // with controls and texts, unless one holds the other.
    const visiblePart = (e, r, self) => {
        let v = { left: r.left, right: r.right, top: r.top, bottom: r.bottom };
        for (const c of clippers(e, self)) {
            if (c.x) v = { ...v, left: Math.max(v.left, c.r.left), right: Math.min(v.right, c.r.right) };
            if (c.y) v = { ...v, top: Math.max(v.top, c.r.top), bottom: Math.min(v.bottom, c.r.bottom) };
        }
        return v;
    };
    const items = [...controls.map((e) => ({ e, r: e.getBoundingClientRect(), label: name(e) })),
        ...texts.map((t) => ({ e: t.host, r: t.r, label: `text "${t.node.nodeValue.trim().slice(0, 24)}"`, text: true }))]
        .map((it) => ({ ...it, v: visiblePart(it.e, it.r, it.text) }));
    const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > 1
        && Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 1;
    for (let i = 0; i < items.length; i++) {
        for (let j = i + 1; j < items.length; j++) {
            const a = items[i];
            const b = items[j];
            if (a.text && b.text && a.e === b.e) continue;
            if (a.e.contains(b.e) || b.e.contains(a.e) || !overlap(a.v, b.v)) continue;
            problems.push(`${a.label} ${box(a.r)} overlaps ${b.label} ${box(b.r)}`);
        }
    }

    if (options.noScroll) {
        // The page itself does not scroll, and every knob and slider outside a list that scrolls in
        // its own panel shows whole.
        const work = document.querySelector('#work');
        if (work.scrollHeight > work.clientHeight + 1) problems.push(`the page scrolls: ${work.scrollHeight} px in ${work.clientHeight} px`);
        const inList = (e) => clippers(e).some((c) => c.scrollY && c.n !== work && c.n.scrollHeight > c.n.clientHeight + 1);
        for (const e of document.querySelectorAll(`${options.noScroll} :is(.knob, .hslider, input[type="range"])`)) {
            if (!shown(e) || inList(e)) continue;
            const r = e.getBoundingClientRect();
            if (r.top < -EPS || r.bottom > H + EPS || r.left < -EPS || r.right > W + EPS) {
                problems.push(`${name(e)} ${box(r)} needs scrolling`);
            }
        }
    }
    return [...new Set(problems)];
}

// Runs in the page: texts whose contrast with what lies under them is below min (4.5:1, or 3:1 for
// large text), as lines of text. Disabled controls are left out, as the usual rule does.
export function contrastProblems() {
    const parse = (c) => {
        const m = /rgba?\(([^)]+)\)/.exec(c);
        if (!m) return null;
        const [r, g, b, a = 1] = m[1].split(/[\s,/]+/).filter(Boolean).map(Number);
        return [r, g, b, a];
    };
    const over = (top, under) => {
        const a = top[3];
        return [0, 1, 2].map((k) => top[k] * a + under[k] * (1 - a)).concat(1);
    };
    const lum = (c) => {
        const [r, g, b] = c.slice(0, 3).map((v) => {
            const s = v / 255;
            return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const ratio = (a, b) => {
        const [hi, lo] = [lum(a), lum(b)].sort((x, y) => y - x);
        return (hi + 0.05) / (lo + 0.05);
    };
    // The colour under an element: its own background and those of its ancestors, laid over each other.
    const background = (e) => {
        const layers = [];
        for (let n = e; n; n = n.parentElement) {
            const c = parse(getComputedStyle(n).backgroundColor);
            if (c && c[3] > 0) layers.push(c);
            if (c && c[3] >= 1) break;
        }
        let colour = [255, 255, 255, 1];
        for (const c of layers.reverse()) colour = over(c, colour);
        return colour;
    };
    const opacity = (e) => {
        let o = 1;
        for (let n = e; n; n = n.parentElement) o *= Number(getComputedStyle(n).opacity);
        return o;
    };
    const problems = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    while (walker.nextNode()) {
        const t = walker.currentNode;
        const e = t.parentElement;
        if (!t.nodeValue.trim() || !e || e.closest('script, style, option, optgroup, .toast, [disabled], [aria-disabled="true"]')) continue;
        if (!e.getClientRects().length || e.closest('[hidden]') || !e.checkVisibility({ contentVisibilityAuto: true })) continue;
        const cs = getComputedStyle(e);
        if (cs.visibility === 'hidden') continue;
        const bg = background(e);
        const fg = parse(cs.color);
        if (!fg) continue;
        const seen = opacity(e);
        if (seen < 0.05) continue;        // faded out (a toast that has gone)
        const shownFg = over([fg[0], fg[1], fg[2], fg[3] * seen], bg);
        const size = parseFloat(cs.fontSize);
        const large = size >= 24 || (size >= 18.66 && Number(cs.fontWeight) >= 700);
        const need = large ? 3 : 4.5;
        const got = ratio(shownFg, bg);
        if (got < need) problems.push(`"${t.nodeValue.trim().slice(0, 30)}" ${got.toFixed(2)}:1 (${cs.color} on rgb(${bg.slice(0, 3).map(Math.round)}))`);
    }
    return [...new Set(problems)];
}
