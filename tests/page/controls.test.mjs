// Chips, toggles, the two sliders, the header pop-ups and the page-drawn select menus.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { centre, clearSent, emit, readyPage, sent, useBrowser } from './harness.mjs';

useBrowser();

const events = async (page) => (await sent(page)).filter((e) => e.id === 'set' || e.id === 'gesture')
    .map((e) => (e.id === 'set' ? `set ${e.payload.id} ${Math.round(e.payload.v * 100) / 100}` : `${e.payload.on ? 'on' : 'off'} ${e.payload.id}`));

// A pane of the Edit view with a fixture host in it.
async function fixture(options, build) {
    const opened = await readyPage(options);
    await opened.page.click('#editBtn');
    await opened.page.evaluate(build);
    await clearSent(opened.page);
    return opened;
}

test('chips and toggles: a click is one user edit; their binders follow "params"', async () => {
    const { page, close } = await fixture({ params: { voicing: 0, freeze: 0 } }, () => {
        const host = document.querySelector('#pane-harmony');
        chips(host, 'voicing', ['Close', 'Spread', 'Octaves', 'Bass only']);
        host.append(el('button', { id: 'frz', type: 'button' }, 'Freeze'));
        toggle('#frz', 'freeze', 'Frozen', 'Freeze');
    });
    await page.click('#pane-harmony > .chips[data-id="voicing"] .chip:nth-child(3)');
    await page.click('#frz');
    assert.deepEqual(await events(page), ['set voicing 2', 'set freeze 1']);
    assert.equal(await page.textContent('#frz'), 'Frozen');
    assert.deepEqual(await page.evaluate(() => [undoStack.length, dirty]), [2, true]);
    await emit(page, 'params', { voicing: 1.2, freeze: 0 });
    assert.equal(await page.textContent('#pane-harmony > .chips[data-id="voicing"] .chip.on'), 'Spread', 'the rounded value is lit');
    assert.equal(await page.textContent('#frz'), 'Freeze');
    await close();
});

test('monitor switches never mark the sound as edited', async () => {
    const { page, close } = await readyPage();
    await page.click('#editBtn');
    await page.click('#bypassBtn');
    await page.click('#wetSoloBtn');
    assert.deepEqual(await page.evaluate(() => [P.bypass, P.wetSolo, dirty]), [1, 1, false]);
    await close();
});

test('horizontal slider: jump, drag, Shift for fine, keys, double-click reset', async () => {
    const { page, close } = await fixture({ params: { dryWet: 50 } }, () => {
        hslider(document.querySelector('#pane-harmony'), { id: 'dryWet', l: 'Dry/Wet' });
    });
    const box = await page.locator('#pane-harmony > .hslider .htrack').boundingBox();
    const y = box.y + box.height / 2;
    await page.mouse.move(box.x + box.width * 0.25, y);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width * 0.35, y);
    await page.keyboard.down('Shift');
    await page.mouse.move(box.x + box.width * 0.45, y);
    await page.keyboard.up('Shift');
    await page.mouse.up();
    assert.deepEqual(await events(page), ['on dryWet', 'set dryWet 25', 'set dryWet 35', 'set dryWet 37', 'off dryWet']);
    assert.equal(await page.textContent('#pane-harmony > .hslider .hval'), '37%');

    await clearSent(page);
    await page.focus('#pane-harmony > .hslider .htrack');
    for (const key of ['ArrowRight', 'Shift+ArrowLeft', 'End', 'Home']) await page.keyboard.press(key);
    assert.deepEqual(await events(page), ['set dryWet 42', 'set dryWet 41', 'set dryWet 100', 'set dryWet 0']);

    await clearSent(page);
    await page.dblclick('#pane-harmony > .hslider .hthumb');
    assert.deepEqual((await events(page)).slice(-3), ['on dryWet', 'set dryWet 100', 'off dryWet']);
    assert.equal(await page.textContent('#toast'), 'Dry/Wet back to 100%');
    await close();
});

test('range slider: gesture around the drag, "set" per input, other controls follow only with "params"', async () => {
    const { page, close } = await fixture({ params: { lvl1: 70 } }, () => {
        const host = document.querySelector('#pane-harmony');
        const a = el('input', { type: 'range', id: 'r1', min: 0, max: 100, step: 0.5 });
        const b = el('input', { type: 'range', id: 'r2', min: 0, max: 100, step: 0.5 });
        host.append(a, el('output'), b, el('output'));
        slider(a, 'lvl1');
        slider(b, 'lvl1');
    });
    const box = await page.locator('#r1').boundingBox();
    await page.mouse.move(box.x + box.width * 0.5, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width * 0.8, box.y + box.height / 2);
    await page.mouse.up();
    const ev = await events(page);
    assert.equal(ev[0], 'on lvl1');
    assert.equal(ev.at(-1), 'off lvl1');
    assert.ok(ev.slice(1, -1).every((e) => e.startsWith('set lvl1')) && ev.length >= 3, ev.join(', '));
    const [r1, r2, out1] = await page.evaluate(() => [document.querySelector('#r1').value, document.querySelector('#r2').value, document.querySelector('#r1 + output').textContent]);
    assert.ok(Number(r1) > 70);
    assert.equal(r2, '70', 'the other slider waits for the editor\'s echo');
    assert.equal(out1, String(Math.round(Number(r1))));
    await emit(page, 'params', { lvl1: Number(r1) });
    assert.equal(await page.evaluate(() => document.querySelector('#r2').value), r1);
    assert.equal(await page.evaluate(() => undoStack.length), 1);
    await close();
});

test('settings pop-up: opens on its button, stays open for clicks inside, closes outside', async () => {
    const { page, close } = await readyPage();
    await page.click('#setBtn');
    assert.equal(await page.isVisible('#setMenu'), true);
    await page.click('#setMenu h4 >> nth=0');
    assert.equal(await page.isVisible('#setMenu'), true);
    // A drop-down inside the menu: its page-drawn list lies outside the pop-up but keeps it open.
    await page.evaluate(() => document.querySelector('#setMenu .grp').append(
        el('select', { id: 'inner' }, el('option', { value: 'a' }, 'One'), el('option', { value: 'b' }, 'Two'))));
    await page.click('#inner');
    await page.click('.selmenu .selitem:has-text("Two")');
    assert.equal(await page.isVisible('#setMenu'), true);
    assert.equal(await page.inputValue('#inner'), 'b');
    await page.mouse.click(600, 400);
    assert.equal(await page.isVisible('#setMenu'), false);
    await page.click('#setBtn');
    await page.click('#setBtn');
    assert.equal(await page.isVisible('#setMenu'), false, 'a second click closes it');
    await close();
});

test('select menus are drawn by the page: groups, disabled options, keys, change events, placement', async () => {
    const { page, close } = await fixture({}, () => {
        const host = document.querySelector('#pane-harmony');
        const sel = el('select', { id: 'sel', 'aria-label': 'Pick' },
            el('option', { value: 'a' }, 'Alpha'),
            el('optgroup', { label: 'More' }, el('option', { value: 'b' }, 'Beta'), el('option', { value: 'c', disabled: true }, 'Gamma'), el('option', { value: 'd' }, 'Delta')));
        host.append(sel);
        window.__changes = [];
        sel.addEventListener('change', () => window.__changes.push(sel.value));
        sel.addEventListener('input', () => window.__changes.push(`input:${sel.value}`));
    });
    await page.click('#sel');
    const menu = await page.evaluate(() => [...document.querySelectorAll('.selmenu > *')].map((n) => `${n.className}:${n.textContent}${n.disabled ? ':off' : ''}`));
    assert.deepEqual(menu, ['selitem on:Alpha', 'selhead:More', 'selitem:Beta', 'selitem:Gamma:off', 'selitem:Delta']);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Alpha', 'the selected option has the focus');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Delta', 'disabled options are skipped');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Alpha', 'the focus wraps');
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('.selmenu').count(), 0);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'sel', 'closing returns the focus');

    await page.click('#sel');
    await page.click('.selmenu .selitem:has-text("Beta")');
    assert.deepEqual(await page.evaluate(() => window.__changes), ['input:b', 'b']);
    await page.click('#sel');
    await page.click('.selmenu .selitem:has-text("Beta")');
    assert.deepEqual(await page.evaluate(() => window.__changes), ['input:b', 'b'], 'choosing the same value fires nothing');
    await page.click('#sel');
    await page.click('#sel');
    assert.equal(await page.locator('.selmenu').count(), 0, 'a second press closes it');

    // Near the bottom of the window the menu opens upwards.
    await page.evaluate(() => {
        const s = document.querySelector('#sel');
        document.body.append(s);
        Object.assign(s.style, { position: 'fixed', left: '20px', bottom: '10px' });
    });
    await page.click('#sel');
    const [menuBox, selBox] = await Promise.all([page.locator('.selmenu').boundingBox(), page.locator('#sel').boundingBox()]);
    assert.ok(Math.abs(menuBox.y + menuBox.height - (selBox.y - 4)) < 1.5, 'placed 4 px above the select');
    await page.setViewportSize({ width: 1000, height: 700 });
    await page.waitForFunction(() => !document.querySelector('.selmenu'));
    await close();
});

test('the preset menu is a page-drawn select too', async () => {
    const { page, close } = await readyPage();
    await page.click('#presetMenu');
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('.selmenu > *')].map((n) => n.textContent)), ['Start', 'Init · Dry Vocal']);
    const c = await centre(page, '#presetMenu');
    await page.mouse.click(c.x, c.y);
    assert.equal(await page.locator('.selmenu').count(), 0);
    await close();
});
