// The song parts row: saving, playing, clearing, renaming and copying parts, the genre starters
// with their undo and redo, comparing parts with level matching, and the preview's own parts.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clearSent, emit, openPage, readyPage, sent, useBrowser } from './harness.mjs';
import { meters } from './meters.mjs';
import { frame } from './views.mjs';
import { voiceParams } from './voiceparams.mjs';

useBrowser();

const NAMES = ['Verse', 'Lift', 'Chorus', 'Ad-lib'];
const IDS = [...Array.from({ length: 8 }, (_, i) => ['On', 'Int', 'Lvl', 'Det', 'Pan', 'Drift', 'Fmt'].map((s) => `v${i}${s}`)).flat(),
    'singer', 'singSep', 'singExpr', 'singBreath', 'arrange'];
const row = (values) => IDS.map((id) => values[id] ?? 0);
const partsEvent = (page, has, { names = NAMES, vals = [] } = {}) => emit(page, 'parts',
    { names, has, vals: has.map((h, i) => (h ? vals[i] || row({}) : [])), ids: IDS });

const cellText = (page) => page.evaluate(() => [...document.querySelectorAll('.sp-part')].map((b) => b.textContent));
const events = async (page) => (await sent(page)).filter((e) => ['parts', 'gesture', 'set'].includes(e.id))
    .map((e) => (e.id === 'set' ? `set ${e.payload.id} ${e.payload.v}` : e.id === 'gesture' ? `${e.payload.on ? 'on' : 'off'} ${e.payload.id}` : `parts ${e.payload.op} ${e.payload.i} ${e.payload.name}`));

// With a voice on: while none is on and no part is saved the row waits for the first pick.
test('saving, playing, renaming and clearing parts; a click frames the part switch as a 300 ms gesture', async () => {
    const { page, errors, close } = await readyPage({ params: voiceParams({ part: 0, v1On: 1 }) });
    await frame(page);
    assert.deepEqual(await cellText(page), ['+ Save here', '+ Save here', '+ Save here', '+ Save here']);
    assert.equal(await page.textContent('.sp-status'), 'Save a sound in each part, then switch them from your DAW');
    await page.click('.sp-part[data-part="0"]');
    assert.deepEqual(await events(page), ['parts store 0 ', 'set part 1'], 'saving selects it quietly');
    assert.equal(await page.textContent('#toast'), 'Saved to Verse. What you change now goes into Verse.');
    await partsEvent(page, [true, false, false, false], { vals: [row({ v1On: 1, singer: 2 })] });
    assert.deepEqual(await cellText(page), ['Playing', '+ Save here', '+ Save here', '+ Save here']);
    assert.equal(await page.getAttribute('.sp-part[data-part="0"]', 'data-x'), 'Verse: 1 voice · Studio');
    assert.equal(await page.textContent('.sp-status'), 'Editing Verse: changes are saved in it');

    await page.click('.sp-part[data-part="2"]');
    await partsEvent(page, [true, false, true, false]);
    assert.equal(await page.getAttribute('.sp-part[data-part="2"]', 'data-x'), 'Chorus: no harmonies');
    await clearSent(page);
    await page.click('.sp-part[data-part="0"]');
    assert.deepEqual(await events(page), ['on part', 'set part 1']);
    assert.equal(await page.textContent('#toast'), 'Verse');
    await page.clock.runFor(299);
    assert.deepEqual((await events(page)).length, 2);
    await page.clock.runFor(1);
    assert.deepEqual((await events(page)).at(-1), 'off part');

    await clearSent(page);
    await page.dblclick('.sp-cell[data-cell="0"] .sp-name');
    await page.fill('.sp-rename', '  Intro  ');
    await page.keyboard.press('Enter');
    await page.dblclick('.sp-cell[data-cell="1"] .sp-name');
    await page.fill('.sp-rename', 'Bridge');
    await page.keyboard.press('Escape');
    assert.deepEqual(await events(page), ['parts rename 0 Intro'], 'Escape keeps the name');
    await partsEvent(page, [true, false, true, false], { names: ['Intro', 'Lift', 'Chorus', 'Ad-lib'] });
    assert.equal((await cellText(page))[0], 'Playing · your DAW: Verse');

    await clearSent(page);
    await page.click('.sp-cell[data-cell="0"] .sp-clear');
    assert.deepEqual(await events(page), ['parts clear 0 ', 'set part 0'], 'clearing the playing part sets Song Section to Off');
    assert.equal(await page.textContent('#toast'), 'Intro cleared');
    await clearSent(page);
    await page.click('.sp-off');
    assert.deepEqual(await events(page), ['on part', 'set part 0']);
    assert.equal(await page.textContent('#toast'), 'Song parts off: the voices as set');
    assert.deepEqual(errors, []);
    await close();
});

test('Touch mode taking the section back is explained while the host plays; copy goes to the first empty part', async () => {
    const { page, close } = await readyPage({ params: voiceParams({ part: 0 }) });
    await partsEvent(page, [true, false, false, false]);
    await meters(page, { playing: true });
    await page.click('.sp-part[data-part="0"]');
    await page.clock.runFor(500);
    await emit(page, 'params', { part: 0 });
    assert.equal(await page.textContent('#toast'), 'Your DAW’s automation took the section back (Touch mode). To record section changes, use Latch, or draw Song Section points.');
    await page.clock.runFor(5900);
    assert.equal(await page.evaluate(() => document.querySelector('#toast').classList.contains('on')), true, 'shown for 6 s');

    await page.click('.sp-part[data-part="0"]');
    await page.clock.runFor(2100);
    await emit(page, 'params', { part: 0 });
    assert.notEqual(await page.textContent('#toast'), 'Your DAW’s automation took the section back (Touch mode). To record section changes, use Latch, or draw Song Section points.');

    await page.click('.sp-part[data-part="0"]');
    await page.clock.runFor(50);
    await clearSent(page);
    await page.click('.sp-copy');
    assert.deepEqual(await events(page), ['parts store 1 ', 'parts rename 1 Verse copy', 'set part 2']);
    assert.equal(await page.textContent('#toast'), 'Verse copied. Changes now go into the copy');
    await partsEvent(page, [true, true, true, true]);
    await page.clock.runFor(50);
    assert.equal(await page.isDisabled('.sp-copy'), true, 'no empty part left');
    await close();
});

test('▶ opens the steps for switching parts from the DAW in the layout\'s pop-up; ▶ again or Escape closes it', async () => {
    const { page, close } = await readyPage({ params: voiceParams({ v1On: 1 }) });
    await frame(page);
    const pop = () => page.evaluate(() => ($('.cpop') ? [$('.cpop h4').textContent, $$('.cpop .daw-steps li').length] : null));
    await page.click('.sp-dawbtn');
    assert.deepEqual(await pop(), ['Switch parts from your DAW', 3]);
    await page.click('.sp-dawbtn');
    assert.equal(await pop(), null);
    await page.click('.sp-dawbtn');
    await page.keyboard.press('Escape');
    assert.equal(await pop(), null);
    await close();
});

test('a genre starter fills Chorus and Verse in one step; undo empties them, redo fills them again', async () => {
    const { page, close } = await readyPage({ params: voiceParams({ part: 0, v1On: 1 }) });
    await frame(page);
    assert.equal(await page.isVisible('.sp-starters'), true);
    await page.click('.sp-starters [data-genre="pop"]');
    const ev = await events(page);
    const stores = ev.filter((e) => e.startsWith('parts'));
    assert.deepEqual(stores, ['parts store 2 ', 'parts store 0 '], 'the chorus first, then the verse');
    assert.deepEqual(ev.slice(0, 6), ['set wdOn 1', 'set wdWidth 130', 'set wdSpread 30', 'set toneOn 1', 'set tnAir 2', 'set tnPres 1']);
    assert.equal(ev.at(-1), 'set part 1');
    // The verse is Thirds at 65 (the plain style, no idea trim) with its own level change.
    const verseLevels = await page.evaluate(() => [P.v1Lvl, P.v2Lvl]);
    assert.deepEqual(verseLevels, [49, 49], '65 x 10^(-2.5/20)');
    assert.equal(await page.textContent('#toast'), 'Pop starter: Verse and Chorus are filled. Automate Song Section in your DAW to switch them.');
    assert.equal(await page.evaluate(() => [undoStack.length, undoStack[0].genClear].join()), '1,pop');
    await page.evaluate(() => redoStack.push({ marker: 1 }));

    await clearSent(page);
    await page.click('#undoBtn');
    assert.deepEqual((await events(page)).filter((e) => !e.startsWith('set ') || e === 'set part 0'), ['parts clear 0 ', 'parts clear 2 ', 'set part 0']);
    assert.equal(await page.evaluate(() => redoStack.at(-1).regen), 'pop');
    await clearSent(page);
    await page.click('#redoBtn');
    assert.deepEqual((await events(page)).filter((e) => e.startsWith('parts')), ['parts store 2 ', 'parts store 0 ']);
    assert.deepEqual(await page.evaluate(() => [undoStack.length, redoStack.length, redoStack[0].marker]), [1, 1, 1], 'the rest of the redo stack stays');
    await close();
});

test('comparing parts: estimated gains until every part is measured, then measured ones; Match level off keeps the Level', async () => {
    const cycle = { playing: true, cycOn: true, cycStart: 0, cycEnd: 4, bpm: 120, bpb: 4, bar: 0.5 };
    const { page, close } = await readyPage({ params: voiceParams({ part: 0, mix: 100 }) });
    assert.equal(await page.isDisabled('.sp-compare'), true);
    await page.evaluate(() => comparePartsClicked());
    assert.equal(await page.textContent('#toast'), 'Save at least two parts to compare them');
    // Verse: one voice at 80; Chorus: two voices at 80 on one interval (0.75 x 1.6² + 0.25 x 2 x 0.64 = 2.24).
    await partsEvent(page, [true, false, true, false], { vals: [row({ v0On: 1, v0Int: 6, v0Lvl: 80 }), null,
        row({ v0On: 1, v0Int: 6, v0Lvl: 80, v1On: 1, v1Int: 6, v1Lvl: 80 })] });
    let loops = 0;
    await meters(page, { ...cycle, loops });
    await clearSent(page);
    await page.click('.sp-compare');
    const pass = async () => meters(page, { ...cycle, bar: 0.1, loops: ++loops });
    assert.deepEqual(await events(page), ['set part 1']);
    assert.deepEqual((await sent(page, 'measSlot')).map((e) => e.payload.slot), [0]);
    await page.clock.runFor(50);
    assert.equal(await page.textContent('.sp-match'), 'Level match: Off', 'a comparison starts without level matching');
    assert.equal(await page.textContent('.sp-status'), 'Comparing parts on each pass, each at its own level');
    await page.click('.sp-match');
    assert.equal(await page.evaluate(() => localStorage.getItem('ostrel.secmatch')), '1');
    await page.clock.runFor(50);
    assert.equal(await page.textContent('.sp-status'), 'Comparing parts on each pass, level matched (measuring the first round)');
    assert.equal(await page.textContent('.sp-match'), 'Level match: On (measuring)');
    await meters(page, { ...cycle, loops, measSlot: 0, measDb: -16, measSec: 2 });
    await pass();
    assert.deepEqual(await page.evaluate(() => [P.part, P.mix]), [3, 53.5], 'Chorus at the estimated sqrt(0.64 / 2.24)');
    await meters(page, { ...cycle, loops, measSlot: 2, measDb: -10, measSec: 2 });
    await pass();
    assert.deepEqual(await page.evaluate(() => [P.part, P.mix]), [1, 100]);
    await pass();
    assert.deepEqual(await page.evaluate(() => [P.part, P.mix]), [3, 50.1], 'measured: 6 dB louder');
    await page.clock.runFor(50);
    assert.equal(await page.textContent('.sp-status'), 'Comparing parts on each pass, level matched (measured)');
    await page.click('.sp-match');
    assert.equal(await page.evaluate(() => P.mix), 100);
    assert.equal(await page.evaluate(() => localStorage.getItem('ostrel.secmatch')), '0');
    assert.equal(await page.textContent('.sp-status'), 'Comparing parts on each pass, each at its own level');
    await page.click('.sp-part[data-part="0"]');
    assert.equal(await page.evaluate(() => CMP), null, 'a part click stops the comparison first');
    await close();
});

test('in the browser preview the page keeps the parts: store, edits while playing, rename rules', async () => {
    const { page, errors, close } = await openPage({ backend: false });
    await page.evaluate(() => setP('v1On', 1));
    await frame(page);
    await page.click('.sp-part[data-part="1"]');
    assert.deepEqual(await page.evaluate(() => [PARTS.has[1], P.part, PARTS.vals[1][7]]), [true, 2, 1]);
    await page.evaluate(() => setP('v1Lvl', 33));
    assert.equal(await page.evaluate(() => PARTS.vals[1][PARTIDS.indexOf('v1Lvl')]), 33, 'an edit goes into the playing part');
    await page.evaluate(() => {
        partOp('rename', 1, '   ');
        partOp('rename', 2, '  A name that is much longer than allowed  ');
    });
    assert.deepEqual(await page.evaluate(() => PARTS.names), ['Verse', 'Lift', 'A name that is much long', 'Ad-lib']);
    await page.click('.sp-off');
    await page.evaluate(() => setP('v1Lvl', 70));
    await page.click('.sp-part[data-part="1"]');
    assert.equal(await page.evaluate(() => P.v1Lvl), 33, 'selecting a part applies its values');
    assert.deepEqual(errors, []);
    await close();
});
