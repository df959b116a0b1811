// Eyes-off compare: the overlay, what it sends, its pads, blind mode and its keys.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clearSent, readyPage, sent, useBrowser } from './harness.mjs';

useBrowser();

const pads = (page) => page.evaluate(() => $$('#eyesOff .eo-pad').map((p) => `${$('.eo-name', p).textContent}${p.classList.contains('on') ? '*' : ''}`));
const matches = async (page) => (await sent(page, 'eoMatch')).map((e) => e.payload);

test('A and B: opening matches loudness afresh, a pad switches A/B as the header does, closing ends the match', async () => {
    const { page, close } = await readyPage({ params: { mix: 30 } });
    await page.click('#eyeBtn');
    assert.equal(await page.isVisible('#eyesOff'), true);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'eoClose');
    assert.deepEqual(await matches(page), [{ on: true, fresh: true }]);
    assert.deepEqual(await pads(page), ['A*', 'B']);
    assert.equal(await page.textContent('#eyesOff .eo-pad.on .eo-state'), 'playing');

    await page.click('#eyesOff .eo-pad[data-pad="1"]');
    assert.deepEqual(await pads(page), ['A', 'B*']);
    assert.equal(await page.evaluate(() => AB.cur), 'B');
    assert.deepEqual(await matches(page), [{ on: true, fresh: true }, { on: true, fresh: true }]);
    assert.equal(await page.evaluate(() => $('#toast').classList.contains('on')), false, 'toasts stay hidden');
    await page.click('#eyesOff .eo-pad[data-pad="1"]');
    assert.equal((await matches(page)).length, 2, 'the side already playing: nothing');

    await page.keyboard.press('Escape');
    assert.equal(await page.isVisible('#eyesOff'), false);
    assert.deepEqual((await matches(page)).at(-1), { on: false });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'eyeBtn');
    await page.evaluate(() => toast('Back'));
    assert.equal(await page.evaluate(() => $('#toast').classList.contains('on')), true);
    await close();
});

test('Ostrel on and off: the pads bypass, and closing leaves the bypass exactly as it was', async () => {
    for (const bypass of [0, 1]) {
        const { page, close } = await readyPage({ params: { bypass } });
        await page.click('#eyeBtn');
        await page.click('[data-eo-what="byp"]');
        assert.deepEqual(await pads(page), bypass ? ['On', 'Off*'] : ['On*', 'Off']);
        await clearSent(page);
        await page.click(`#eyesOff .eo-pad[data-pad="${1 - bypass}"]`);
        assert.deepEqual((await sent(page, 'set')).map((e) => e.payload), [{ id: 'bypass', v: 1 - bypass }]);
        await page.click('#eoClose');
        assert.equal(await page.evaluate(() => P.bypass), bypass);
        assert.deepEqual((await sent(page, 'set')).at(-1).payload, { id: 'bypass', v: bypass });
        assert.equal(await page.evaluate(() => undoStack.length), 0, 'listening is no edit');
        await close();
    }
});

test('blind: shuffled, pad 1 plays B and Reveal names B for 1 and A for 2; keys 1, 2 and Space', async () => {
    const { page, close } = await readyPage();
    await page.evaluate(() => {
        eoShuffle = () => true;
        window.__keys = 0;
        document.addEventListener('keydown', () => window.__keys++);
    });
    await page.click('#eyeBtn');
    await page.check('#eoBlind');
    assert.deepEqual(await pads(page), ['1', '2*'], 'A plays, on pad 2');
    await page.click('#eoClose');
    await page.click('#eyeBtn');
    await page.click('#eoTitle');
    await page.keyboard.press('1');
    assert.equal(await page.evaluate(() => AB.cur), 'B');
    assert.deepEqual(await pads(page), ['1*', '2']);
    await page.keyboard.press('Space');
    assert.equal(await page.evaluate(() => AB.cur), 'A', 'Space plays the other pad');
    await page.keyboard.press('2');
    assert.equal(await page.evaluate(() => AB.cur), 'A');
    assert.equal(await page.evaluate(() => window.__keys), 0, 'the keys never reach the rest of the page');
    assert.equal(await page.isVisible('#eoReveal'), true);
    await page.click('#eoReveal');
    assert.equal(await page.textContent('#eoResult'), '1 was B, 2 was A.');

    await page.focus('#eoBlind');
    await page.keyboard.press('Space');
    assert.equal(await page.isChecked('#eoBlind'), false, 'Space on the checkbox switches it');
    assert.deepEqual([await page.textContent('#eoResult'), await page.isVisible('#eoReveal')], ['', false]);
    assert.deepEqual(await pads(page), ['A*', 'B']);
    assert.equal(await page.evaluate(() => window.__keys), 0);
    await close();
});
