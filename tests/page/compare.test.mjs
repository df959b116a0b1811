// The comparison engine over the takes of an idea: switching on the host's cycle or every few
// bars, a lead of half a beat or 150 ms, level matching from the plug-in's measurements, and
// what stops it.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clearSent, readyPage, sent, useBrowser } from './harness.mjs';
import { meters } from './meters.mjs';
import { voiceParams } from './voiceparams.mjs';

useBrowser();

const slots = async (page) => (await sent(page, 'measSlot')).map((e) => e.payload.slot);
const take = (page) => page.evaluate(() => (CMP ? CMP.list[CMP.index] : null));

// A page on Thirds, comparing its takes from the given transport.
async function comparing(transport, options = {}) {
    const opened = await readyPage({ params: voiceParams({ mix: 80 }), ...options });
    const { page } = opened;
    await meters(page, transport);
    await page.click('.idea[data-idea="0"]');
    await page.clock.runFor(50);
    await clearSent(page);
    await page.click('.cmp-btn');
    return opened;
}

test('with a host cycle the next take starts half a beat before its end; the jump back does not switch again', async () => {
    const cycle = { playing: true, cycOn: true, cycStart: 0, cycEnd: 4, bpm: 120, bpb: 4, loops: 2, bar: 0.5 };
    const { page, close } = await comparing(cycle);
    assert.equal(await take(page), 'safe');
    assert.deepEqual(await slots(page), [10]);
    await page.clock.runFor(50);
    assert.equal(await page.textContent('.cmp-btn'), 'Stop comparing');
    assert.deepEqual(await page.evaluate(() => [P.singer, P.singSep]), [2, 35], 'Safe singers');
    await meters(page, { ...cycle, bar: 3.87 });
    assert.equal(await take(page), 'safe');
    assert.ok(Math.abs((await page.evaluate(() => CMP.progress)) - 3.87 / 4) < 1e-9);
    await meters(page, { ...cycle, bar: 3.876 });
    assert.equal(await take(page), 'expr', '0.125 bar early at 120 bpm in 4/4');
    await meters(page, { ...cycle, bar: 0.05, loops: 3 });
    assert.equal(await take(page), 'expr', 'the jump back does not switch a second time');
    await meters(page, { ...cycle, bar: 2, loops: 3 });
    await meters(page, { ...cycle, bar: 0.02, loops: 4 });
    assert.equal(await take(page), 'wild', 'a jump back without an early switch moves on');
    assert.deepEqual(await slots(page), [10, 11, 12]);
    await page.clock.runFor(50);
    assert.equal(await page.textContent('.cmp-note'), 'Cycle');
    assert.equal(await page.isVisible('.cmp-row select[aria-label="When the next take starts"]'), true);

    // At 240 bpm half a beat is shorter than 150 ms: the lead is 0.6 beat.
    const fast = { ...cycle, bpm: 240, loops: 4 };
    await meters(page, { ...fast, bar: 3.84 });
    assert.equal(await take(page), 'wild');
    await meters(page, { ...fast, bar: 3.86 });
    assert.equal(await take(page), 'safe');

    await clearSent(page);
    await page.click('.cmp-btn');
    assert.equal(await take(page), null);
    assert.deepEqual(await slots(page), [-1]);
    assert.equal(await page.evaluate(() => P.mix), 80);
    await page.clock.runFor(50);
    assert.equal(await page.textContent('.cmp-btn'), 'Compare takes');
    await close();
});

test('without a cycle every 4 bars: from bar 1 the takes switch at 3.875 and 7.875; a jump back learns a cycle', async () => {
    const run = { playing: true, bpm: 120, bpb: 4, loops: 0, bar: 1 };
    const { page, close } = await comparing(run, { storage: { 'ostrel.cmplen': '4' } });
    const seen = [];
    for (const bar of [1.5, 3.87, 3.875, 5, 7.87, 7.875, 8.5]) {
        await meters(page, { ...run, bar });
        seen.push([bar, await take(page)]);
    }
    assert.deepEqual(seen, [[1.5, 'safe'], [3.87, 'safe'], [3.875, 'expr'], [5, 'expr'], [7.87, 'expr'], [7.875, 'wild'], [8.5, 'wild']]);
    await page.clock.runFor(50);
    assert.equal(await page.textContent('.cmp-note'), 'Every');
    assert.equal(await page.isVisible('.cmp-row select[aria-label="Bars per take"]'), true);

    // The host jumps from 8.9 back to 1.2: a cycle 1.0 .. 9.0 is learned.
    await meters(page, { ...run, bar: 8.9 });
    await meters(page, { ...run, bar: 1.2, loops: 1 });
    assert.deepEqual(await page.evaluate(() => CMP.cycle), { start: 1, end: 9, host: false });
    assert.equal(await take(page), 'safe');
    await meters(page, { ...run, bar: 8.9, loops: 1 });
    assert.equal(await take(page), 'expr', 'early on the learned cycle');
    await meters(page, { ...run, bar: 10.5, loops: 1 });
    assert.equal(await page.evaluate(() => CMP.cycle), null, 'passing its end by more than a beat drops it');

    await meters(page, { ...run, playing: false, bar: 10.5, loops: 1 });
    assert.deepEqual(await page.evaluate(() => [CMP.loops, CMP.grid, CMP.progress]), [null, null, 0]);
    await page.clock.runFor(50);
    assert.equal(await page.textContent('.cmp-note'), 'Press Play');
    await close();
});

test('once every take is measured for 1.5 s, the Level follows the measurements', async () => {
    const cycle = { playing: true, cycOn: true, cycStart: 0, cycEnd: 4, bpm: 120, bpb: 4, loops: 0, bar: 0.5 };
    const { page, close } = await comparing(cycle);
    let loops = 0;
    const measure = (slot, db) => meters(page, { ...cycle, loops, bar: 2, measSlot: slot, measDb: db, measSec: 2 });
    const pass = async (n) => {
        loops = n;
        await meters(page, { ...cycle, bar: 0.1, loops });
    };
    await measure(10, -20);
    await pass(1);
    await measure(11, -18);
    await pass(2);
    assert.equal(await page.evaluate(() => P.mix), 80, 'not before all three are measured');
    await measure(12, -23);
    await measure(10, -30);
    assert.deepEqual(await page.evaluate(() => MEAS.get(10)), { db: -20, sec: 2 }, 'only the slot asked for is taken');
    await pass(3);
    assert.equal(await take(page), 'safe');
    assert.equal(await page.evaluate(() => P.mix), 56.6, '80 x 10^((-23 + 20) / 20)');
    await pass(4);
    assert.equal(await page.evaluate(() => P.mix), 45, 'Expressive, 5 dB over the quietest');
    await page.click('.cmp-btn');
    assert.equal(await page.evaluate(() => P.mix), 80, 'stopping brings the Level back');
    await close();
});

test('an idea click moves the comparison to that idea; a take click, undo or a preset stops it', async () => {
    const cycle = { playing: true, cycOn: true, cycStart: 0, cycEnd: 4, bpm: 120, bpb: 4, loops: 0, bar: 0.5 };
    const { page, close } = await comparing(cycle);
    await page.click('.idea[data-idea="1"]');
    assert.deepEqual(await page.evaluate(() => [CMP.idea, CMP.list[CMP.index]]), [1, 'safe']);
    assert.equal(await page.textContent('#toast'), 'Tight Pop · Safe');
    await page.clock.runFor(50);
    await page.click('.take[data-take="wild"]');
    assert.equal(await take(page), null, 'a take click stops it');
    assert.equal(await page.textContent('#toast'), 'Tight Pop · Wild');

    await page.click('.cmp-btn');
    assert.equal(await take(page), 'wild', 'starts from the recognised take');
    await page.click('#undoBtn');
    assert.equal(await take(page), null, 'undo stops it');
    await page.clock.runFor(50);
    await page.click('.cmp-btn');
    await page.evaluate(() => loadPreset(`f:${START_PRESET}`));
    assert.equal(await take(page), null, 'a preset stops it');

    await page.click('.idea[data-idea="0"]');
    await page.clock.runFor(50);
    await page.click('.cmp-btn');
    await page.evaluate(() => setP('v1Pan', 12));
    await page.clock.runFor(50);
    assert.equal(await take(page), null, 'voices changed by hand end it');
    await close();
});
