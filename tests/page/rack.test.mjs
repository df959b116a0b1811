// The Rack: tiles in chain order, module power, reset and styles, the chain-order drag and keys,
// "+ FX", "↺ Order", focus and the slim switch.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { centre, clearSent, emit, readyPage, sent, useBrowser } from './harness.mjs';
import { edits, frame, soundPage, toastText, undoDepth, values } from './views.mjs';

useBrowser();

const WIDE = { width: 1700, height: 900 };
const DEF = [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12];

// The tiles shown, in their order on screen, as "name:state:value".
const tiles = (page) => page.evaluate(() => [...document.querySelectorAll('#rkTiles .tile:not(.io)')]
    .filter((t) => !t.hidden).sort((a, b) => Number(a.style.order) - Number(b.style.order))
    .map((t) => [t.querySelector('.t-name').textContent, t.querySelector('.t-state').textContent,
        t.querySelector('.t-val:not(.t-dots)')?.textContent ?? `dots ${t.querySelectorAll('.t-dots i.on').length}`].join(':')));

const shownColumn = (page) => page.evaluate(() => [...document.querySelectorAll('#rkFocus > .rkcol')]
    .filter((c) => getComputedStyle(c).display !== 'none').map((c) => c.dataset.k));

const fxOrders = async (page) => (await sent(page, 'fxOrder')).map((e) => e.payload);

// Drags a tile by the pointer to x (and back to its own height).
async function dragTile(page, k, toX, steps = 8) {
    const c = await centre(page, `.tile[data-k="${k}"] .t-name`);
    await page.mouse.move(c.x, c.y);
    await page.mouse.down();
    for (let i = 1; i <= steps; i++) await page.mouse.move(c.x + ((toX - c.x) * i) / steps, c.y);
    const marker = await page.isVisible('.rk-drop');
    await page.mouse.up();
    await frame(page);
    return marker;
}

test('the rack renders from "params": shown chain, states, style names and values; Vocoder swaps the first module', async () => {
    const { page, errors, close } = await soundPage({ viewport: WIDE, sound: {
        v0On: 0, v1On: 1, v2On: 1, lvlOn: 1, lvlRide: 40, lvlComp: 30, lvlHarm: 0, lvlDess: 30, lvlSpace: 0,
        ringOn: 1, ringFollow: 1, ringRatio: 1.5, ringMix: 70, dlyOn: 1,
    } });
    assert.deepEqual(await tiles(page), ['Voices:Custom:dots 2', 'Level:Gentle:Compress 30%', 'Tune:Off:', 'Ring:Bell:Mix 70%',
        'Tone:Off:', 'Double:Off:', 'Chorus:Off:', 'Widen:Off:', 'Delay:Custom:Amount 30%', 'Reverb:Off:']);
    assert.equal(await page.isVisible('.rk-add'), true, 'modifiers are missing from the chain');
    assert.equal(await page.isVisible('.rk-order'), false, 'the order is the default');
    assert.deepEqual(await shownColumn(page), ['voices'], 'without a stored focus the first module opens');

    // The off Reverb holds Plate's values; the off Tune matches nothing and names the arrows' style.
    const names = await page.evaluate(() => ['reverb', 'tune', 'delay'].map((k) => charName(RKK[k])));
    assert.deepEqual(names, ['Plate', 'Natural Tune', 'Custom']);
    await emit(page, 'params', { rvbOn: 1, rvbMix: 31 });
    await emit(page, 'params', { pitchTune: 100, pitchSpeed: 0 });
    assert.deepEqual(await page.evaluate(() => ['reverb', 'tune'].map((k) => charName(RKK[k]))), ['Custom', 'Hard Tune'],
        '"Custom" only while on; an off module still names the style its controls hold');

    await emit(page, 'params', { engMode: 1, era: 5, mix: 62.4 });
    await frame(page);
    assert.deepEqual((await tiles(page)).slice(0, 2), ['Vocoder:Retro 78:Mix 62%', 'Level:Gentle:Compress 30%']);
    assert.deepEqual(await shownColumn(page), ['vocoder']);
    assert.deepEqual(await sent(page), [], 'drawing sends nothing');
    assert.deepEqual(errors, []);
    await close();
});

test('power, style arrows, Duck and reset send exactly their values, each its own undo step', async () => {
    const { page, close } = await soundPage({ viewport: WIDE, sound: { dlyOn: 1 } });
    await page.click('.tile[data-k="delay"] .t-pw');
    assert.deepEqual(await edits(page), ['set dlyOn 0']);
    assert.equal(await toastText(page), 'Delay off');

    await page.click('.tile[data-k="reverb"] .t-name');
    await frame(page);
    assert.deepEqual(await shownColumn(page), ['reverb']);
    await clearSent(page);
    await page.click('.rkcol[data-k="reverb"] .rk-arrow >> nth=1');
    assert.deepEqual(await edits(page), ['set rvbSize 80', 'set rvbDamp 45', 'set rvbPre 45', 'set rvbMix 30', 'set rvbGate 0',
        'set rvbShimmer 0', 'set rvbOn 1'], 'from Plate one style on: Hall, switched on');
    assert.equal(await toastText(page), 'Reverb: Hall');
    await frame(page);
    assert.equal(await page.textContent('.rkcol[data-k="reverb"] .rk-sname'), 'Hall');
    assert.equal(await page.evaluate(() => document.querySelectorAll('.rkcol[data-k="reverb"] .rk-dots i.on').length), 1);

    await clearSent(page);
    await page.click('.rkcol[data-k="reverb"] .rk-duck');
    assert.deepEqual(await edits(page), ['set rvbDuck 8']);
    assert.equal(await page.textContent('.rkcol[data-k="reverb"] .rk-duck'), 'Duck: On');
    assert.equal(await toastText(page), 'Duck on: the tail dips while you sing');

    await clearSent(page);
    await page.click('.rkcol[data-k="reverb"] .rk-rs');
    assert.deepEqual(await edits(page), ['set rvbMix 25', 'set rvbSize 45', 'set rvbPre 20', 'set rvbDuck 0', 'set rvbDamp 50',
        'set rvbGate 0', 'set rvbShimmer 0', 'set rvbOn 0']);
    assert.equal(await toastText(page), 'Reverb reset');
    assert.equal(await undoDepth(page), 4);

    await page.click('#undoBtn');
    assert.deepEqual(await values(page, ['rvbOn', 'rvbSize', 'rvbDuck']), { rvbOn: 1, rvbSize: 80, rvbDuck: 8 });
    await close();
});

test('Tune switched on takes the arrows\' style only when no style matches', async () => {
    const { page, close } = await soundPage({ viewport: WIDE });
    await page.click('.tile[data-k="tune"] .t-pw');
    assert.deepEqual(await edits(page), ['set pitchSt 0', 'set pitchFmt 0', 'set pitchKeep 1', 'set pitchTune 60',
        'set pitchSpeed 80', 'set pitchMix 100', 'set pitchOn 1']);
    await emit(page, 'params', { pitchOn: 0, pitchTune: 100, pitchSpeed: 0 });
    await clearSent(page);
    await page.click('.tile[data-k="tune"] .t-pw');
    assert.deepEqual(await edits(page), ['set pitchOn 1'], 'Hard Tune matches: only the switch');
    await close();
});

test('the Tune column notes that it tunes the lead while FX play on the harmonies only', async () => {
    const { page, close } = await soundPage({ viewport: WIDE, sound: { pitchOn: 1, fxTarget: 1 }, storage: { osFocus: 'tune' } });
    const note = () => page.isVisible('.rkcol[data-k="tune"] .rk-note');
    assert.equal(await note(), true);
    await emit(page, 'params', { fxTarget: 0 });
    await frame(page);
    assert.equal(await note(), false);
    await close();
});

test('voices off and on restore the same voices; after a reset the arrows\' style comes instead', async () => {
    const { page, close } = await soundPage({ viewport: WIDE, sound: { v0On: 0, v1On: 1, v5On: 1 } });
    const on = () => page.evaluate(() => [0, 1, 2, 3, 4, 5, 6, 7].filter((i) => P[`v${i}On`] > 0.5));
    await page.click('.tile[data-k="voices"] .t-pw');
    assert.deepEqual(await on(), []);
    assert.equal(await toastText(page), 'Voices off');
    await page.click('.tile[data-k="voices"] .t-pw');
    assert.deepEqual(await on(), [1, 5]);

    await page.click('.rkcol[data-k="voices"] .rk-rs');
    assert.deepEqual(await values(page, ['mix', 'hGlide', 'hMode']), { mix: 100, hGlide: 40, hMode: 1 });
    assert.deepEqual(await on(), []);
    await clearSent(page);
    await page.click('.tile[data-k="voices"] .t-pw');
    assert.deepEqual(await on(), [1, 2], 'Thirds: the centred unison is the singer, so voice 1 stays off');
    assert.deepEqual(await values(page, ['v1Int', 'v1Pan', 'v1Lvl', 'v2Int', 'v2Pan', 'v2Lvl']),
        { v1Int: 6, v1Pan: -45, v1Lvl: 64, v2Int: 4, v2Pan: 45, v2Lvl: 64 }, 'level 65 at the Thirds idea gain');
    await frame(page);
    assert.equal(await page.textContent('.tile[data-k="voices"] .t-state'), 'Thirds');
    await close();
});

test('dragging a tile sends the new chain order; a short press only focuses', async () => {
    const { page, close } = await soundPage({ viewport: WIDE });
    const tone = await page.locator('.tile[data-k="tone"]').boundingBox();
    assert.equal(await dragTile(page, 'reverb', tone.x + tone.width * 0.3), true, 'the drop marker shows while dragging');
    assert.deepEqual(await fxOrders(page), [[0, 1, 2, 3, 4, 5, 6, 12, 7, 8, 9, 10, 11]]);
    assert.equal(await toastText(page), 'Reverb now after Tune');
    assert.deepEqual(await page.evaluate(() => [undoStack.length, dirty, document.querySelector('.rk-drop').hidden]), [1, true, true]);
    assert.deepEqual((await shownColumn(page)), ['voices'], 'a drag does not focus');
    assert.equal(await page.isVisible('.rk-order'), true);

    await clearSent(page);
    const c = await centre(page, '.tile[data-k="double"] .t-name');
    await page.mouse.move(c.x, c.y);
    await page.mouse.down();
    await page.mouse.move(c.x + 5, c.y + 3);
    await page.mouse.up();
    await frame(page);
    assert.deepEqual(await fxOrders(page), [], 'under 6 px is no drag');
    assert.deepEqual(await shownColumn(page), ['double']);

    // Dropped back where it was: no order, no undo step.
    const reverb = await page.locator('.tile[data-k="reverb"]').boundingBox();
    await dragTile(page, 'reverb', reverb.x + reverb.width * 0.9);
    assert.deepEqual(await fxOrders(page), []);
    assert.equal(await undoDepth(page), 1);
    await close();
});

test('a tile dropped at the end goes after the last shown effect, in front of the hidden modifiers', async () => {
    const order = [7, 8, 9, 10, 11, 12, 0, 1, 2, 3, 4, 5, 6];
    const { page, close } = await soundPage({ viewport: WIDE, hello: { fxOrder: order } });
    const last = await page.locator('.tile[data-k="tune"]').boundingBox();
    await dragTile(page, 'tone', last.x + last.width + 4);
    assert.deepEqual(await fxOrders(page), [[8, 9, 10, 11, 12, 0, 7, 1, 2, 3, 4, 5, 6]]);
    assert.equal(await toastText(page), 'Tone now after Tune');
    await close();
});

test('Alt with the arrow keys moves a focused tile among the shown effects and keeps the focus', async () => {
    const { page, close } = await soundPage({ viewport: WIDE });
    await page.focus('.tile[data-k="tone"]');
    await page.keyboard.press('Alt+ArrowLeft');
    assert.deepEqual(await fxOrders(page), [[7, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12]], 'in front of Tune, the hidden modifiers behind it');
    await page.keyboard.press('Alt+ArrowLeft');
    assert.equal((await fxOrders(page)).length, 1, 'already first');
    await page.keyboard.press('Alt+ArrowRight');
    assert.deepEqual((await fxOrders(page))[1], DEF);
    assert.equal(await page.evaluate(() => document.activeElement.dataset.k), 'tone');
    await page.keyboard.press('Enter');
    await frame(page);
    assert.deepEqual(await shownColumn(page), ['tone']);
    await close();
});

test('"+ FX" adds a missing modifier with the focus on it; "↺ Order" restores the order', async () => {
    const { page, close } = await soundPage({ viewport: WIDE, hello: { fxOrder: [12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0] } });
    await page.click('.rk-add');
    assert.deepEqual(await page.$$eval('.rk-addmenu .fitem', (b) => b.map((x) => x.textContent)),
        ['Ring', 'Drive', 'Metal', 'Sweep', 'Glitch', 'Tape stop']);
    await page.click('.rk-addmenu .fitem:has-text("Drive")');
    await frame(page);
    assert.deepEqual(await edits(page), ['set distOn 1']);
    assert.equal(await toastText(page), 'Drive added · drag its tile to move it');
    assert.deepEqual(await shownColumn(page), ['drive']);
    assert.equal(await page.evaluate(() => localStorage.getItem('osFocus')), 'drive');
    assert.equal(await page.locator('.rk-addmenu').count(), 0);

    await page.click('.rk-add');
    await page.click('.rk-add');
    assert.equal(await page.locator('.rk-addmenu').count(), 0, 'a second click closes the menu');
    await emit(page, 'params', { ringOn: 1, combOn: 1, filtOn: 1, glitchOn: 1, tapeOn: 1 });
    await frame(page);
    assert.equal(await page.isVisible('.rk-add'), false, 'every modifier is in the chain');

    await clearSent(page);
    await page.click('.rk-order');
    assert.deepEqual(await fxOrders(page), [DEF]);
    assert.equal(await toastText(page), 'Effects back in their usual order');
    await frame(page);
    assert.equal(await page.isVisible('.rk-order'), false);
    await close();
});

test('the focus and the slim choice are page memory; tiles of modules that are on glow with the input', async () => {
    const first = await readyPage({ storage: { osFocus: 'reverb', 'ostrel.fxslim': '0', 'ostrel.layout': 'classic' } });
    const page = first.page;
    assert.equal(await page.textContent('.rk-slim'), 'Slim');
    assert.equal(await page.evaluate(() => document.querySelector('#rkTiles').classList.contains('slim')), false);
    await page.click('.rk-slim');
    assert.equal(await page.textContent('.rk-slim'), 'Big');
    assert.equal(await page.evaluate(() => localStorage.getItem('ostrel.fxslim')), '1');
    await first.close();

    const { page: p2, close } = await soundPage({ viewport: WIDE, storage: { osFocus: 'reverb' }, sound: { lvlOn: 1, v1On: 1 } });
    assert.deepEqual(await shownColumn(p2), ['reverb']);
    await emit(p2, 'meters', { inDb: -34 });
    const glow = await p2.evaluate(() => ['level', 'tone', 'voices'].map((k) => document.querySelector(`.tile[data-k="${k}"]`).style.getPropertyValue('--lv')));
    assert.deepEqual(glow, ['0.500', '0', ''], 'level (−34 + 54)/40; an off module and the voices do not glow');
    await close();
});

test('a column knob drags its own id inside a gesture, and its tile follows', async () => {
    const { page, close } = await soundPage({ viewport: WIDE, storage: { osFocus: 'level' }, sound: { lvlOn: 1, lvlComp: 50 } });
    const c = await centre(page, '.rkcol[data-k="level"] .knob[data-id="lvlComp"] .kdraw');
    await page.mouse.move(c.x, c.y);
    await page.mouse.down();
    await page.mouse.move(c.x, c.y - 10);
    await page.mouse.move(c.x, c.y - 17);
    await page.mouse.up();
    await frame(page);
    const ev = await edits(page);
    assert.deepEqual([ev[0], ev.at(-1), ev.at(-2)], ['on lvlComp', 'off lvlComp', 'set lvlComp 60']);
    assert.equal(await page.textContent('.tile[data-k="level"] .t-val'), 'Compress 60%');
    await close();
});

test('in a narrow window the tiles wrap; a tile dropped on the second row goes in front of the tile there', async () => {
    const { page, close } = await soundPage({ viewport: { width: 900, height: 640 }, sound: { ringOn: 1, distOn: 1, dlyOn: 1 } });
    const target = await page.evaluate(() => {
        const first = $('.tile[data-k="voices"]').getBoundingClientRect().top;
        const k = chainShown().find((s) => CHAIN.includes(s) && RKEL[s].tile.getBoundingClientRect().top > first + 10);
        const r = RKEL[k].tile.getBoundingClientRect();
        return { k, x: r.left + 4, y: r.top + r.height / 2 };
    });
    assert.ok(target.k, 'some tile is on the second row');
    const c = await centre(page, '.tile[data-k="tune"] .t-name');
    await page.mouse.move(c.x, c.y);
    await page.mouse.down();
    await page.mouse.move(c.x + 10, c.y);
    await page.mouse.move(target.x, target.y, { steps: 5 });
    await page.mouse.up();
    await frame(page);
    const shown = await page.evaluate(() => chainShown());
    assert.equal(shown.indexOf('tune') + 1, shown.indexOf(target.k));
    await close();
});
