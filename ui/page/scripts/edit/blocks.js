// Building blocks of the Edit pages: titled blocks, labelled rows, knob rows, buttons, range
// sliders and the canvases that follow the device pixel ratio.

function editBlock(host, title, cls) {
    const head = title ? el('h3', { class: 'eb-head' }, title) : null;
    const body = el('div', { class: 'eb-body' });
    const block = el('section', { class: cls ? `eblock ${cls}` : 'eblock' }, head, body);
    host.append(block);
    return { block, head, body };
}

function labelledRow(host, label, ...kids) {
    const row = el('div', { class: 'erow' }, el('span', { class: 'plab' }, label), ...kids);
    host.append(row);
    return row;
}

function knobRow(host, list) {
    const row = el('div', { class: 'knobrow' });
    K(row, list);
    host.append(row);
    return row;
}

function actionButton(host, text, onClick, help) {
    const b = el('button', { type: 'button', class: 'act', 'data-x': help }, text);
    b.addEventListener('click', onClick);
    host.append(b);
    return b;
}

// A native range slider with its value after it; every input also redraws the rack.
function rangeSlider(host, id, label, min, max, step, format) {
    const input = el('input', { type: 'range', min, max, step, 'aria-label': label, 'data-id': id });
    const row = el('label', { class: 'rsl' }, el('span', { class: 'plab' }, label), input, el('output', { class: 'num' }));
    host.append(row);
    slider(input, id, format);
    input.addEventListener('input', scheduleRack);
    return input;
}

// Sizes a canvas to its shown width and the given height in device pixels; false while hidden.
function fitCanvas(cv, height) {
    const w = cv.clientWidth;
    if (!w) return false;
    const dpr = window.devicePixelRatio || 1;
    const pw = Math.round(w * dpr);
    const ph = Math.round(height * dpr);
    if (cv.width !== pw) cv.width = pw;
    if (cv.height !== ph) cv.height = ph;
    return true;
}

const cssVar = (name) => getComputedStyle(document.body).getPropertyValue(name).trim();
