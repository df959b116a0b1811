// The MIX view's preset list, favourites and the quick presets row.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clearSent, emit, readyPage, sent, useBrowser } from './harness.mjs';

useBrowser();

const WIDE = { width: 1400, height: 800 };

// A few factory presets beside the start sound.
const addPresets = (page) => page.evaluate(() => {
    LIB.push(['Vocal FX', 'Slapback', RV([null, [6, -40, 65]], { dlyOn: 1, rvbOn: 1 })]);
    LIB.push(['Vocal FX', 'Wide Double', RV([null, [5, -70, 50], [5, 70, 50]], { wdOn: 1 })]);
    LIB.push(['Vocoder', 'Init · Classic Vocoder', { era: 1 }]);
    drawPresetMenu();
});

const items = (page) => page.evaluate(() => [...document.querySelectorAll('#mixSide .pl-item')]
    .map((i) => `${i.querySelector('.pl-name').textContent} | ${i.querySelector('.pl-sub').textContent}`));
const cats = (page) => page.evaluate(() => [...document.querySelectorAll('#mixSide .pl-cats .chip')].map((c) => c.textContent));

test('the preset list: categories, search over name, category and summary, loading and favourites', async () => {
    const { page, errors, close } = await readyPage({ viewport: WIDE });
    await addPresets(page);
    assert.deepEqual(await cats(page), ['All', '♥ Favourites', 'Start', 'Vocal FX', 'Vocoder']);
    assert.deepEqual(await items(page), [
        'Init · Dry Vocal | Start · Your voice',
        'Slapback | Vocal FX · 1 voice · Delay · Reverb',
        'Wide Double | Vocal FX · 2 voices · Widen',
        'Init · Classic Vocoder | Vocoder · Analog Bank',
    ]);
    await page.waitForFunction(() => [...document.querySelectorAll('#mixSide .ppic')].every((i) => i.src.startsWith('data:image/png')));
    await emit(page, 'presetList', ['Mine']);
    assert.deepEqual((await cats(page)).at(-1), 'Yours');
    const search = async (q) => {
        await page.fill('#mixSide .pl-search', q);
        return (await items(page)).map((i) => i.split(' | ')[0]);
    };
    assert.deepEqual(await search('  DELAY '), ['Slapback'], 'found by its summary line');
    assert.deepEqual(await search('vocal fx'), ['Slapback', 'Wide Double']);
    assert.deepEqual(await search('your preset'), [], 'a user preset\'s summary is not searched');
    assert.deepEqual(await search('mine'), ['Mine']);
    await search('zzz');
    assert.equal(await page.textContent('#mixSide .pl-empty'), 'No preset matches that.');
    await search('');

    await page.click('#mixSide .pl-item[data-key="f:Slapback"]');
    assert.equal(await page.textContent('#toast'), 'Loaded Slapback');
    assert.equal(await page.evaluate(() => document.querySelector('#mixSide .pl-item.on').dataset.key), 'f:Slapback');
    await page.focus('#mixSide .pl-item[data-key="u:Mine"]');
    await page.keyboard.press('Enter');
    assert.deepEqual((await sent(page, 'presetLoad')).map((e) => e.payload), [{ name: 'Mine' }]);

    await page.click('#mixSide .pl-item[data-key="f:Wide Double"] .pl-heart');
    assert.equal(await page.evaluate(() => curPreset), 'u:Mine', 'a heart does not load');
    assert.equal(await page.evaluate(() => localStorage.getItem('osFav')), '["f:Wide Double"]');
    await page.getByRole('button', { name: '♥ Favourites' }).click();
    assert.deepEqual((await items(page)).map((i) => i.split(' | ')[0]), ['Wide Double']);
    await page.click('#mixSide .pl-item .pl-heart');
    assert.equal(await page.textContent('#mixSide .pl-empty'), 'No favourites yet. Click ♡ next to a preset to add it.');

    await page.evaluate(() => loadPreset('f:Slapback'));
    assert.equal(await page.textContent('#favBtn'), '♡');
    await page.click('#favBtn');
    assert.equal(await page.textContent('#favBtn'), '♥');
    assert.deepEqual(await page.evaluate(() => JSON.parse(localStorage.getItem('osFav'))), ['f:Slapback']);
    assert.deepEqual(errors, []);
    await close();
});

test('the list shows at start in a wide window unless the stored choice says otherwise; ☰ keeps the choice', async () => {
    for (const [viewport, storage, open] of [
        [{ width: 1280, height: 800 }, {}, false], [WIDE, {}, true], [WIDE, { osSide: '0' }, false], [{ width: 1000, height: 800 }, { osSide: '1' }, true],
    ]) {
        const { page, close } = await readyPage({ viewport, storage });
        assert.equal(await page.isVisible('#mixSide'), open, JSON.stringify([viewport.width, storage]));
        await close();
    }
    const { page, close } = await readyPage({ storage: { 'osFav': 'not json', osSide: 'x' } });
    await page.click('#editBtn');
    await page.click('#sideBtn');
    assert.equal(await page.evaluate(() => curTab), 'Rack', 'opening the list shows the Rack');
    assert.equal(await page.isVisible('#mixSide'), true);
    assert.equal(await page.evaluate(() => localStorage.getItem('osSide')), '1');
    await page.click('#sideBtn');
    assert.equal(await page.evaluate(() => localStorage.getItem('osSide')), '0');
    await close();
});

test('quick presets show the current preset\'s category and fold in a low window until the user chooses', async () => {
    const { page, close } = await readyPage({ params: { engMode: 0 } });
    await addPresets(page);
    assert.equal(await page.textContent('.qp-head'), 'Quick presets · Real voices', 'the start sound in Real voices');
    assert.equal(await page.textContent('.qp-fold'), '▾ Show', 'folded below 840 px');
    await page.setViewportSize({ width: 1180, height: 900 });
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    assert.equal(await page.textContent('.qp-fold'), '▴ Hide', 'follows the window until chosen');
    await page.click('.qp-fold');
    assert.equal(await page.evaluate(() => localStorage.getItem('ostrel.qfold')), '1');
    await page.click('.qp-fold');
    assert.equal(await page.evaluate(() => localStorage.getItem('ostrel.qfold')), '0');
    await page.setViewportSize({ width: 1180, height: 700 });
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    assert.equal(await page.textContent('.qp-fold'), '▴ Hide', 'the stored choice holds');

    await page.evaluate(() => loadPreset('f:Wide Double'));
    assert.equal(await page.textContent('.qp-head'), 'Quick presets · Vocal FX');
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('.qp-item')].map((b) => [b.textContent, b.classList.contains('on')])),
        [['Slapback', false], ['Wide Double', true]]);
    await clearSent(page);
    await page.click('.qp-item[data-key="f:Slapback"]');
    assert.equal(await page.evaluate(() => curPreset), 'f:Slapback');
    await page.evaluate(() => loadPreset(`f:${START_PRESET}`));
    await emit(page, 'params', { engMode: 1 });
    assert.equal(await page.textContent('.qp-head'), 'Quick presets · Vocoder');
    await close();
});
