// The knob: the exact events of a drag, a reset, a typed value and the arrow keys.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { centre, clearSent, emit, readyPage, sent, useBrowser } from './harness.mjs';

useBrowser();

const MIX = '#footer .knob[data-id="mix"]';
const near = (a, b) => Math.abs(a - b) < 1e-9;

// The events as short strings: "on mix", "set mix 60", "off mix".
async function log(page) {
    return (await sent(page)).filter((e) => e.id === 'set' || e.id === 'gesture').map((e) => (e.id === 'set'
        ? `set ${e.payload.id} ${Math.round(e.payload.v * 1000) / 1000}`
        : `${e.payload.on ? 'on' : 'off'} ${e.payload.id}`));
}

async function editView(options) {
    const opened = await readyPage(options);
    await opened.page.click('#editBtn');
    await clearSent(opened.page);
    return opened;
}

test('a drag: gesture on at the press, nothing inside the dead zone, 170 px for the whole travel, Shift four times finer without a jump', async () => {
    const { page, close } = await editView({ params: { mix: 50 } });
    const c = await centre(page, `${MIX} .kdraw`);
    await page.mouse.move(c.x, c.y);
    await page.mouse.down();
    await page.mouse.move(c.x, c.y - 2);
    assert.deepEqual(await log(page), ['on mix'], 'a move under 3 px does nothing');
    await page.mouse.move(c.x, c.y - 17);
    await page.mouse.move(c.x, c.y - 34);
    assert.equal(await page.isVisible('#bubble'), true, 'the value bubble shows while dragging');
    assert.match(await page.textContent('#bubble'), /Mix\s*70%/);
    await page.keyboard.down('Shift');
    await page.mouse.move(c.x, c.y - 98);
    await page.keyboard.up('Shift');
    await page.mouse.move(c.x, c.y - 115);
    await page.mouse.move(c.x, c.y - 400);
    await page.mouse.up();
    assert.deepEqual(await log(page), ['on mix', 'set mix 60', 'set mix 70', 'set mix 80', 'set mix 90', 'set mix 100', 'off mix']);
    assert.equal(await page.isVisible('#bubble'), false);
    assert.deepEqual(await page.evaluate(() => [P.mix, dirty, undoStack.length, dragging.size]), [100, true, 1, 0]);
    await close();
});

test('"params" during a drag moves every other control but not the dragged knob', async () => {
    const { page, close } = await editView({ params: { mix: 50, inGain: 0 } });
    const c = await centre(page, `${MIX} .kdraw`);
    await page.mouse.move(c.x, c.y);
    await page.mouse.down();
    await page.mouse.move(c.x, c.y - 17);
    await emit(page, 'params', { mix: 5, inGain: -3 });
    const texts = await page.evaluate(() => [document.querySelector('#footer .knob[data-id="mix"] .kval').textContent,
        document.querySelector('#footer .knob[data-id="inGain"] .kval').textContent]);
    assert.deepEqual(texts, ['60%', '−3.0 dB']);
    await page.mouse.move(c.x, c.y - 34);
    await page.mouse.up();
    assert.deepEqual(await log(page), ['on mix', 'set mix 60', 'set mix 70', 'off mix'], 'the drag goes on from where the knob is');
    await close();
});

test('a press without moving frames a gesture but sets nothing; on the value text it opens the typing field', async () => {
    const { page, close } = await editView({ params: { mix: 50 } });
    const c = await centre(page, `${MIX} .kdraw`);
    await page.mouse.click(c.x, c.y);
    assert.deepEqual(await log(page), ['on mix', 'off mix']);
    assert.equal(await page.locator('.kedit').count(), 0);
    assert.equal(await page.evaluate(() => undoStack.length), 0, 'no undo step for a press that changed nothing');
    await page.click(`${MIX} .kval`);
    assert.equal(await page.locator(`${MIX} .kedit`).count(), 1);
    assert.equal(await page.evaluate(() => document.activeElement.value), '50%');
    await close();
});

test('reset: double-click, Cmd/Ctrl-click and the small reset button, each its own undo step with a toast', async () => {
    const { page, close } = await editView({ params: { mix: 50 } });
    const c = await centre(page, `${MIX} .kdraw`);
    assert.equal(await page.isVisible(`${MIX} .kreset`), true, 'the reset button shows away from the default');
    await page.mouse.dblclick(c.x, c.y);
    assert.deepEqual((await log(page)).slice(-3), ['on mix', 'set mix 100', 'off mix']);
    assert.equal(await page.textContent('#toast'), 'Mix back to 100%');
    assert.equal(await page.evaluate(() => undoStack.length), 1, 'a double-click is one undo step');
    assert.equal(await page.isVisible(`${MIX} .kreset`), false);

    // A drag followed at once by a double-click: the reset never merges with the drag.
    await page.mouse.move(c.x, c.y);
    await page.mouse.down();
    await page.mouse.move(c.x, c.y + 40);
    await page.mouse.up();
    await page.clock.runFor(100);
    await page.mouse.dblclick(c.x, c.y);
    assert.equal(await page.evaluate(() => undoStack.length), 3);

    await emit(page, 'params', { mix: 30 });
    await clearSent(page);
    await page.keyboard.down('Control');
    await page.mouse.click(c.x, c.y);
    await page.keyboard.up('Control');
    assert.deepEqual(await log(page), ['on mix', 'set mix 100', 'off mix']);

    await emit(page, 'params', { mix: 30 });
    await clearSent(page);
    await page.click(`${MIX} .kreset`);
    assert.deepEqual(await log(page), ['on mix', 'set mix 100', 'off mix']);
    assert.equal(await page.getAttribute(`${MIX} .kreset`, 'data-x'), 'Mix: back to 100% (its start value).');
    await close();
});

test('typed values: units and suffixes are read, values are limited, anything else changes nothing', async () => {
    const { page, close } = await editView({ params: { mix: 50, inGain: 0, tnHigh: 20000 } });
    await page.evaluate(() => knob(document.querySelector('#ftKnobs'), { id: 'tnHigh', l: 'High cut', min: 1000, max: 20000, log: true, u: ' Hz', f: FMT.khz }));
    const cases = [
        ['#footer .knob[data-id="mix"]', '40 ms', 'mix', 40],
        ['#footer .knob[data-id="mix"]', '250', 'mix', 100],
        ['#footer .knob[data-id="mix"]', '1,5', 'mix', 1.5],
        ['#footer .knob[data-id="inGain"]', '−3', 'inGain', -3],
        ['#footer .knob[data-id="inGain"]', '-3', 'inGain', -3],
        ['#footer .knob[data-id="inGain"]', '+2.5 dB', 'inGain', 2.5],
        ['#footer .knob[data-id="tnHigh"]', '2.5k', 'tnHigh', 2500],
        ['#footer .knob[data-id="tnHigh"]', '40K', 'tnHigh', 20000],
        ['#footer .knob[data-id="tnHigh"]', '2.5 kHz', 'tnHigh', 2500],
    ];
    for (const [sel, text, id, v] of cases) {
        await page.click(`${sel} .kval`);
        await clearSent(page);
        await page.fill(`${sel} .kedit`, text);
        await page.keyboard.press('Enter');
        assert.deepEqual(await log(page), [`on ${id}`, `set ${id} ${v}`, `off ${id}`], `"${text}"`);
        assert.equal(await page.locator('.kedit').count(), 0);
    }
    for (const text of ['abc', '', 'k', '−']) {
        await page.click(`${MIX} .kval`);
        await clearSent(page);
        await page.fill(`${MIX} .kedit`, text);
        await page.keyboard.press('Enter');
        assert.deepEqual(await log(page), [], `"${text}" is no number`);
    }
    await page.click(`${MIX} .kval`);
    await clearSent(page);
    await page.fill(`${MIX} .kedit`, '20');
    await page.keyboard.press('Escape');
    assert.deepEqual(await log(page), [], 'Escape cancels');
    assert.equal(await page.textContent(`${MIX} .kval`), '2%', 'the value stays (1.5, shown rounded)');
    await close();
});

test('keys typed in the field never reach the page; Cmd-Z there is not undo', async () => {
    const { page, close } = await editView({ params: { mix: 50 } });
    await page.evaluate(() => beforeChange('x'));
    await page.click(`${MIX} .kval`);
    await page.keyboard.press('Control+z');
    assert.equal(await page.evaluate(() => undoStack.length), 1);
    await close();
});

test('arrow keys: 1/50 of the travel, 1/200 with Shift, 1 on integer knobs; presses within 700 ms are one step', async () => {
    const { page, close } = await editView({ params: { mix: 50, bands: 32 } });
    await page.evaluate(() => knob(document.querySelector('#ftKnobs'), { id: 'bands', l: 'Bands', min: 8, max: 64, int: true, u: '' }));
    await page.focus(MIX);
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Shift+ArrowDown');
    await page.clock.runFor(800);
    await page.keyboard.press('ArrowLeft');
    const v = (await sent(page, 'set')).map((e) => e.payload.v);
    assert.ok(near(v[0], 52) && near(v[1], 54) && near(v[2], 53.5) && near(v[3], 51.5), JSON.stringify(v));
    assert.equal(await page.evaluate(() => undoStack.length), 2);
    assert.equal((await sent(page, 'gesture')).length, 0, 'keys set without a gesture');

    await clearSent(page);
    await page.focus('#footer .knob[data-id="bands"]');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Shift+ArrowUp');
    await page.keyboard.press('ArrowDown');
    assert.deepEqual((await sent(page, 'set')).map((e) => e.payload.v), [33, 34, 33]);
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('#footer .knob[data-id="bands"] .kedit').count(), 1, 'Enter opens the typing field');
    await close();
});

test('value laws: linear, logarithmic and the gain law with its exact zero; value texts', async () => {
    const { page, close } = await readyPage();
    const r = await page.evaluate(() => {
        const gain = { id: 'inGain', min: -24, max: 24, u: ' dB', f: FMT.db };
        const freq = { id: 'tnLow', min: 20, max: 1000, log: true, u: ' Hz' };
        const lin = { id: 'mix', min: 0, max: 100, u: '%' };
        const roundTrip = [gain, freq, lin].map((o) => [0.1, 0.37, 0.9].every((t) => Math.abs(travelOf(o, valueAt(o, t)) - t) < 1e-9));
        return {
            roundTrip,
            centre: [valueAt(gain, 0.5), valueAt(gain, 0.5004), valueAt(gain, 0.4996)],
            fine: valueAt(gain, 0.51),
            logMid: valueAt(freq, 0.5),
            texts: [valueText(gain, 0.04), valueText(gain, -0.04), valueText(gain, 3), valueText(lin, 42.4),
                valueText({ min: 0, max: 10, u: ' st' }, 2.25), valueText({ min: 0, max: 64, int: true, u: '' }, 31.6),
                FMT.pan(-0.4), FMT.pan(-40), FMT.khz(2500), FMT.khz(12000), FMT.ratio(1.5)],
        };
    });
    assert.deepEqual(r.roundTrip, [true, true, true]);
    assert.deepEqual(r.centre, [0, 0, 0], 'within 0.05 dB of the centre is exactly 0');
    assert.ok(r.fine > 0.05 && r.fine < 0.5, `the travel is finest around 0 dB (${r.fine})`);
    assert.ok(Math.abs(r.logMid - Math.sqrt(20 * 1000)) < 1e-9);
    assert.deepEqual(r.texts, ['0.0 dB', '0.0 dB', '+3.0 dB', '42%', '2.3 st', '32', 'C', 'L40', '2.5 kHz', '12 kHz', '1.50×']);
    await close();
});
