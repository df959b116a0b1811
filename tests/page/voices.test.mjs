// The Voices panel: adding voices, the voice count, styles with their idea loudness, try buttons,
// singers and arrangement, and the voice cards.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clearSent, emit, useBrowser } from './harness.mjs';
import { edits, frame, soundPage, toastText, undoDepth, values, voiceIds } from './views.mjs';

useBrowser();

const WIDE = { width: 1500, height: 1000 };
const onVoices = (page) => page.evaluate(() => [0, 1, 2, 3, 4, 5, 6, 7].filter((i) => P[`v${i}On`] > 0.5));
const allVoices = (page) => values(page, [0, 1, 2, 3, 4, 5, 6, 7].flatMap(voiceIds));

// The voice cards and count buttons show in the Voices view; a new page opens on Ideas.
const VOICES_VIEW = { 'ostrel.vview': 'voices' };

test('"Add a voice" puts the next voice where the count says; all eight hide the button', async () => {
    const { page, close } = await soundPage({ viewport: WIDE, storage: VOICES_VIEW, sound: { v0On: 1, v1On: 1, v2On: 1 } });
    await page.click('.vp-add');
    assert.deepEqual(await edits(page), ['set v3On 1', 'set v3Lvl 65', 'set v3Int 10', 'set v3Pan -25']);
    assert.equal(await toastText(page), 'Voice 4 on: +oct');
    await frame(page);
    assert.equal(await page.textContent('.vp-title'), 'Voices 4 of 8');
    assert.equal(await page.isVisible('.vcard[data-v="3"]'), true);
    assert.equal(await page.isVisible('.vcard[data-v="4"]'), false);

    await emit(page, 'params', { v4On: 1, v5On: 1, v6On: 1 });
    await page.clock.runFor(800);
    await clearSent(page);
    await page.click('.vp-add');
    assert.deepEqual(await edits(page), ['set v7On 1', 'set v7Lvl 65', 'set v7Int 12', 'set v7Pan 0'], 'from seven on: the last place');
    await frame(page);
    assert.equal(await page.isVisible('.vp-add'), false);
    assert.equal(await undoDepth(page), 2);
    await close();
});

test('count buttons switch the highest voices off or add voices, as one undo step', async () => {
    const { page, close } = await soundPage({ viewport: WIDE, storage: VOICES_VIEW, sound: { v0On: 0, v2On: 1, v5On: 1, v6On: 1 } });
    const before = await allVoices(page);
    await page.click('.vcount .chip:has-text("1")');
    assert.deepEqual(await onVoices(page), [2]);
    await frame(page);
    assert.equal(await page.textContent('.vcount .chip.on'), '1');
    await clearSent(page);
    await page.click('.vcount .chip:has-text("1")');
    assert.deepEqual(await edits(page), [], 'the count it already has');
    await page.clock.runFor(800);

    await page.click('.vcount .chip:has-text("3")');
    assert.deepEqual(await onVoices(page), [0, 1, 2]);
    assert.deepEqual(await values(page, ['v0Int', 'v0Pan', 'v1Int', 'v1Pan']), { v0Int: 8, v0Pan: 40, v1Int: 1, v1Pan: 0 },
        'added as "Add a voice" adds them');
    assert.equal(await undoDepth(page), 2);
    await page.click('#undoBtn');
    await page.click('#undoBtn');
    assert.deepEqual(await allVoices(page), before);
    await close();
});

test('the style select applies a style at its idea loudness as one step; without voices, try buttons', async () => {
    const { page, close } = await soundPage({ viewport: WIDE, storage: VOICES_VIEW, sound: { v0On: 0 } });
    assert.equal(await page.evaluate(() => document.querySelector('#vpanel select[aria-label="Voices style"]').selectedOptions[0].text), 'No voices');
    assert.equal(await page.isVisible('.vp-try'), true);
    const before = await allVoices(page);

    await page.selectOption('#vpanel select[aria-label="Voices style"]', 'thirds');
    assert.deepEqual(await onVoices(page), [1, 2]);
    assert.deepEqual(await values(page, ['v1Lvl', 'v2Lvl', 'v1Det']), { v1Lvl: 64, v2Lvl: 64, v1Det: 10 });
    assert.equal(await toastText(page), 'Voices: Thirds');
    await frame(page);
    assert.equal(await page.inputValue('#vpanel select[aria-label="Voices style"]'), 'thirds');
    assert.equal(await page.isVisible('.vp-try'), false);
    assert.equal(await page.textContent('.rkcol[data-k="voices"] .rk-sname'), 'Thirds', 'the arrows stand on it too');

    await emit(page, 'params', { v2Lvl: 50 });
    await frame(page);
    assert.equal(await page.evaluate(() => document.querySelector('#vpanel select[aria-label="Voices style"]').selectedOptions[0].text), 'Custom');

    await page.click('#undoBtn');
    assert.deepEqual(await allVoices(page), before, 'one undo step brings every voice back');
    await frame(page);
    await clearSent(page);
    await page.click('.vp-try button:has-text("Choir")');
    assert.deepEqual(await onVoices(page), [0, 1, 2, 3, 4, 5, 6, 7], 'a detuned unison is a voice of its own');
    assert.equal(await page.evaluate(() => P.v4Lvl), 38, 'Choir level 65 at −4.7 dB');
    assert.equal(await toastText(page), 'Voices: Choir');
    assert.equal(await undoDepth(page), 1);
    await close();
});

test('singers: a page-drawn menu with a line each; record balance switches hBal and rests with Classic', async () => {
    const { page, close } = await soundPage({ viewport: WIDE, storage: VOICES_VIEW, sound: { singer: 1, hBal: 1 } });
    assert.equal(await page.textContent('.vp-singers'), 'Singers: Natural');
    await page.click('.vp-singers');
    assert.deepEqual(await page.$$eval('.vp-singmenu .fitem', (b) => b.map((x) => x.textContent)), [
        'Naturallike recorded backing singers', 'Studiotight and polished', 'Syntheticdeliberately artificial',
        'Classicthe original Ostrel voice sound', 'Record balance: On']);
    await page.click('.vp-singmenu .fitem:has-text("Record balance")');
    assert.deepEqual(await edits(page), ['set hBal 0']);
    assert.equal(await toastText(page), 'Record balance off: louder, brighter voices');

    await clearSent(page);
    await page.click('.vp-singers');
    await page.click('.vp-singmenu .fitem:has-text("Classic")');
    assert.deepEqual(await edits(page), ['set singer 0']);
    assert.equal(await toastText(page), 'Singers: Classic');
    await frame(page);
    assert.equal(await page.evaluate(() => document.querySelector('.vp-sliders').classList.contains('dim')), true);
    await page.click('.vp-singers');
    assert.equal(await page.isDisabled('.vp-singmenu .fitem:has-text("not used by Classic")'), true);
    await page.mouse.click(5, 700);
    assert.equal(await page.locator('.vp-singmenu').count(), 0, 'a press outside closes the menu');

    await clearSent(page);
    await page.selectOption('#vpanel select[aria-label="Arrangement"]', '3');
    assert.deepEqual(await edits(page), ['set arrange 3']);
    assert.equal(await toastText(page), 'Arrangement: Gospel');
    await close();
});

test('voice cards show the voices that are on; their knobs read pan, detune and formant', async () => {
    const { page, close } = await soundPage({ viewport: WIDE, storage: VOICES_VIEW, sound: { v0On: 0, v2On: 1, v2Pan: -45, v2Det: 8, v2Fmt: 1.5, v2Int: 11 } });
    const shown = await page.$$eval('.vcard', (cards) => cards.filter((c) => !c.hidden).map((c) => c.dataset.v));
    assert.deepEqual(shown, ['2']);
    const texts = await page.$$eval('.vcard[data-v="2"] .knob .kval', (k) => k.map((x) => x.textContent));
    assert.deepEqual(texts, ['80%', 'L45', '8 ct', '20%', '+1.5 st']);
    assert.equal(await page.evaluate(() => document.querySelector('.vcard[data-v="2"] select').selectedOptions[0].text), '+10th');
    await page.click('.vcard[data-v="2"] button.tog');
    assert.deepEqual(await edits(page), ['set v2On 0']);
    await frame(page);
    assert.equal(await page.isVisible('.vcard[data-v="2"]'), false);
    await close();
});
