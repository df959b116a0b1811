// The MIX view's preset list, favourites and the quick presets row.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clearSent, emit, readyPage, sent, useBrowser } from './harness.mjs';
import { classicPage } from './views.mjs';

useBrowser();

const WIDE = { width: 1400, height: 800 };

// The "Vocal FX" category of the factory library with its summary lines.
const VOCAL_FX = [
    'Wide Double | Vocal FX · Your voice · Double · Widen',
    'Pop Lead · Delay + Plate | Vocal FX · Your voice · Delay · Reverb',
    'Slapback | Vocal FX · Your voice · Delay',
    'Big Hall Ballad | Vocal FX · Your voice · Level · Reverb',
    'Lush Chorus Stack | Vocal FX · 2 voices · Chorus',
    'Dreamy Backing | Vocal FX · 2 voices · Delay · Reverb',
    'Wide Thirds, Dry Lead | Vocal FX · 2 voices · Widen · Reverb',
    'Lo-fi Chorus Echo | Vocal FX · Your voice · Tone · Chorus · Delay',
];
const names = (list) => list.map((i) => i.split(' | ')[0]);

const items = (page) => page.evaluate(() => [...document.querySelectorAll('#mixSide .pl-item')]
    .map((i) => `${i.querySelector('.pl-name').textContent} | ${i.querySelector('.pl-sub').textContent}`));
const cats = (page) => page.evaluate(() => [...document.querySelectorAll('#mixSide .pl-cats .chip')].map((c) => c.textContent));
const picDrawn = (page, which) => page.waitForFunction((w) => [...document.querySelectorAll('#mixSide .ppic')].at(w).src
    .startsWith('data:image/png'), which);

test('the preset list: categories, search over name, category and summary, loading and favourites', async () => {
    const { page, errors, close } = await classicPage({ viewport: WIDE });
    const all = await cats(page);
    assert.deepEqual(all.slice(0, 6), ['All', 'Favourites', 'Start', 'Level', 'Real voices', 'Vocal FX']);
    assert.deepEqual([all.length, all.at(-1), all.includes('MIDI')], [23, 'Extreme', false], 'the MIDI presets only in the MIDI build');
    assert.equal((await items(page))[0], 'Init · Dry Vocal | Start · Your voice');
    await picDrawn(page, 0);
    assert.equal(await page.evaluate(() => [...document.querySelectorAll('#mixSide .ppic')].at(-1).hasAttribute('src')), false,
        'a picture far down the list waits until it is scrolled to');
    await page.locator('#mixSide .pl-item').last().scrollIntoViewIfNeeded();
    await picDrawn(page, -1);

    await page.click('#mixSide .pl-cats .chip:text-is("Vocal FX")');
    assert.deepEqual(await items(page), VOCAL_FX);
    const search = async (q) => {
        await page.fill('#mixSide .pl-search', q);
        return names(await items(page));
    };
    assert.deepEqual(await search('  DELAY '), ['Pop Lead · Delay + Plate', 'Slapback', 'Dreamy Backing', 'Lo-fi Chorus Echo'],
        'found by the summary line too');
    await page.click('#mixSide .pl-cats .chip:text-is("All")');
    assert.deepEqual(await search('vocal fx'), names(VOCAL_FX), 'found by the category');
    await emit(page, 'presetList', ['Mine']);
    assert.deepEqual((await cats(page)).at(-1), 'Yours');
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
    await emit(page, 'presetData', { name: 'Mine', data: { params: {} } });

    await page.click('#mixSide .pl-item[data-key="f:Wide Double"] .pl-heart');
    assert.equal(await page.evaluate(() => curPreset), 'u:Mine', 'a heart does not load');
    assert.equal(await page.evaluate(() => localStorage.getItem('osFav')), '["f:Wide Double"]');
    await page.getByRole('button', { name: 'Favourites' }).click();
    assert.deepEqual(names(await items(page)), ['Wide Double']);
    await page.click('#mixSide .pl-item .pl-heart');
    assert.equal(await page.textContent('#mixSide .pl-empty'), 'No favourites yet. Click the heart next to a preset to add it.');

    await page.evaluate(() => loadPreset('f:Slapback'));
    assert.equal(await page.getAttribute('#favBtn .ico use', 'href'), '#i-heart');
    await page.click('#favBtn');
    assert.equal(await page.getAttribute('#favBtn .ico use', 'href'), '#i-heart-full');
    assert.deepEqual(await page.evaluate(() => JSON.parse(localStorage.getItem('osFav'))), ['f:Slapback']);
    assert.deepEqual(await page.evaluate(() => [...document.querySelector('#presetNav').children].map((n) => n.id)),
        ['sideBtn', 'presetPrev', 'presetMenu', 'presetNext', 'favBtn', 'dirtyDot', 'saveBtn'], '☰ and ♡ in their places');
    assert.deepEqual(errors, []);
    await close();
});

test('the list shows at start in a wide window unless the stored choice says otherwise; ☰ keeps the choice', async () => {
    for (const [viewport, storage, open] of [
        [{ width: 1280, height: 800 }, {}, false], [WIDE, {}, true], [WIDE, { osSide: '0' }, false], [{ width: 1000, height: 800 }, { osSide: '1' }, true],
    ]) {
        const { page, close } = await classicPage({ viewport, storage });
        assert.equal(await page.isVisible('#mixSide'), open, JSON.stringify([viewport.width, storage]));
        await close();
    }
    const { page, close } = await classicPage({ storage: { 'osFav': 'not json', osSide: 'x' } });
    await page.click('#editBtn');
    await page.click('#sideBtn');
    assert.equal(await page.evaluate(() => curTab), 'Rack', 'opening the list shows the Rack');
    assert.equal(await page.isVisible('#mixSide'), true);
    assert.equal(await page.evaluate(() => localStorage.getItem('osSide')), '1');
    await page.click('#sideBtn');
    assert.equal(await page.evaluate(() => localStorage.getItem('osSide')), '0');
    await close();
});

test('the Clean layout starts with the list closed; ☰ opens it and a press outside closes it', async () => {
    const { page, close } = await readyPage({ viewport: WIDE, storage: { osSide: '1' } });
    assert.equal(await page.isVisible('#mixSide'), false);
    await page.click('#sideBtn');
    assert.equal(await page.isVisible('#mixSide'), true);
    await page.click('#mixSide .pl-search');
    assert.equal(await page.isVisible('#mixSide'), true, 'a press inside keeps it');
    await page.click('.brand .vlogo');
    assert.equal(await page.isVisible('#mixSide'), false);
    assert.equal(await page.evaluate(() => localStorage.getItem('osSide')), '1', 'only ☰ stores the choice');
    await close();
});

test('quick presets show the current preset\'s category and fold in a low window until the user chooses', async () => {
    const { page, close } = await classicPage({ params: { engMode: 0 } });
    assert.equal(await page.textContent('.qp-head'), 'Quick presets · Real voices', 'the start sound in Real voices');
    assert.equal(await page.textContent('.qp-fold'), 'Show', 'folded below 840 px');
    await page.setViewportSize({ width: 1180, height: 900 });
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    assert.equal(await page.textContent('.qp-fold'), 'Hide', 'follows the window until chosen');
    await page.click('.qp-fold');
    assert.equal(await page.evaluate(() => localStorage.getItem('ostrel.qfold')), '1');
    await page.click('.qp-fold');
    assert.equal(await page.evaluate(() => localStorage.getItem('ostrel.qfold')), '0');
    await page.setViewportSize({ width: 1180, height: 700 });
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    assert.equal(await page.textContent('.qp-fold'), 'Hide', 'the stored choice holds');

    await page.evaluate(() => loadPreset('f:Wide Double'));
    assert.equal(await page.textContent('.qp-head'), 'Quick presets · Vocal FX');
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('.qp-item')].map((b) => [b.textContent, b.classList.contains('on')])),
        names(VOCAL_FX).map((n) => [n, n === 'Wide Double']));
    await clearSent(page);
    await page.click('.qp-item[data-key="f:Slapback"]');
    assert.equal(await page.evaluate(() => curPreset), 'f:Slapback');
    await page.evaluate(() => loadPreset(`f:${START_PRESET}`));
    await emit(page, 'params', { engMode: 1 });
    assert.equal(await page.textContent('.qp-head'), 'Quick presets · Vocoder');
    await close();
});
