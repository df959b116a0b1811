// Undo and redo with their merging rule and cap, the history hand-over, the resets and A/B.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { centre, clearSent, emit, openPage, readyPage, sent, useBrowser } from './harness.mjs';

useBrowser();

const stacks = (page) => page.evaluate(() => [undoStack.length, redoStack.length]);

// n user edits of one parameter, spaced by gap ms.
async function edits(page, id, values, gap) {
    for (const v of values) {
        await page.evaluate(([i, x]) => setP(i, x), [id, v]);
        await page.clock.runFor(gap);
    }
}

test('changes of one key less than 700 ms apart are one step; a longer pause or another key starts a new one', async () => {
    const { page, close } = await readyPage({ params: { mix: 50, dryWet: 100 } });
    await page.click('#editBtn');
    const c = await centre(page, '#footer .knob[data-id="mix"] .kdraw');
    await page.mouse.move(c.x, c.y);
    await page.mouse.down();
    for (let i = 1; i <= 4; i++) {
        await page.mouse.move(c.x, c.y - 10 * i);
        await page.clock.runFor(600);
    }
    assert.deepEqual(await stacks(page), [1, 0], 'a drag with pauses under 700 ms');
    await page.clock.runFor(800);
    await page.mouse.move(c.x, c.y - 60);
    await page.mouse.up();
    assert.deepEqual(await stacks(page), [2, 0], 'a pause of more than 700 ms');
    await edits(page, 'rvbMix', [90], 10);
    assert.deepEqual(await stacks(page), [3, 0]);

    // Undo walks back through the three steps, each restoring the state before it.
    const mixAfter = await page.evaluate(() => P.mix);
    await page.click('#undoBtn');
    assert.equal(await page.textContent('#toast'), 'Undone');
    assert.equal(await page.evaluate(() => P.mix), mixAfter);
    await page.click('#undoBtn');
    const mid = await page.evaluate(() => P.mix);
    assert.ok(mid > 50 && mid < mixAfter);
    await page.click('#undoBtn');
    assert.equal(await page.evaluate(() => P.mix), 50);
    assert.equal(await page.isDisabled('#undoBtn'), true);
    assert.deepEqual(await stacks(page), [0, 3]);
    await page.click('#redoBtn');
    assert.equal(await page.textContent('#toast'), 'Redone');
    assert.equal(await page.evaluate(() => P.mix), mid);
    await close();
});

test('the 61st step drops the oldest; a new step empties the redo stack', async () => {
    const { page, close } = await readyPage({ params: { mix: 0 } });
    // 61 separate steps (lastKey emptied, as after an undo): mix 0 -> 99 -> 98 ... -> 39.
    await page.evaluate(() => {
        for (let i = 1; i <= 61; i++) {
            lastKey = '';
            setP('mix', 100 - i);
        }
    });
    assert.deepEqual(await stacks(page), [60, 0]);
    await page.evaluate(() => {
        for (let i = 0; i < 60; i++) undo();
    });
    assert.equal(await page.evaluate(() => P.mix), 99, 'the oldest steps are gone');
    assert.deepEqual(await stacks(page), [0, 60]);
    await page.evaluate(() => redo());
    await page.evaluate(() => setP('mix', 5));
    assert.deepEqual(await stacks(page), [2, 0]);
    await close();
});

test('undo and redo keys: Cmd or Ctrl with Z, Shift for redo; not in a text field', async () => {
    const { page, close } = await readyPage({ params: { mix: 10 } });
    await page.evaluate(() => setP('mix', 20));
    await page.keyboard.press('Control+z');
    assert.equal(await page.evaluate(() => P.mix), 10);
    await page.keyboard.press('Meta+Shift+Z');
    assert.equal(await page.evaluate(() => P.mix), 20);
    await page.evaluate(() => {
        const f = el('input', { type: 'text', id: 'tf' });
        document.querySelector('#pane-rack').append(f);
        f.focus();
    });
    await page.keyboard.press('Control+z');
    assert.equal(await page.evaluate(() => P.mix), 20);
    await close();
});

test('the history is handed over 400 ms after the last change, the last 20 steps each way', async () => {
    const { page, close } = await readyPage({ params: { mix: 0 } });
    await page.evaluate(() => {
        for (let i = 1; i <= 30; i++) {
            lastKey = '';
            setP('mix', i);
        }
        for (let i = 0; i < 25; i++) undo();
    });
    await page.clock.runFor(399);
    assert.equal((await sent(page, 'undoKeep')).length, 0);
    await page.evaluate(() => setP('rvbMix', 50));
    await page.clock.runFor(399);
    assert.equal((await sent(page, 'undoKeep')).length, 0, 'each change restarts the wait');
    await page.clock.runFor(2);
    const keeps = await sent(page, 'undoKeep');
    assert.equal(keeps.length, 1);
    const kept = JSON.parse(keeps[0].payload.s);
    assert.deepEqual([kept.u.length, kept.r.length], [6, 0], 'a new step emptied the redo stack');
    assert.equal(kept.u[0].params.mix, 0);

    // Redo stack kept too, at most 20.
    await page.evaluate(() => {
        for (let i = 0; i < 6; i++) undo();
    });
    await page.clock.runFor(400);
    const again = JSON.parse((await sent(page, 'undoKeep')).at(-1).payload.s);
    assert.deepEqual([again.u.length, again.r.length], [0, 6]);
    await close();
});

test('"hello" restores the parked history only into a page without history; bad text is ignored', async () => {
    const { page, close } = await openPage();
    const parked = JSON.stringify({ u: [{ params: { mix: 11 } }, 3, { params: { mix: 22 } }], r: 'no' });
    for (const bad of ['{', '"text"', '[]', 'null']) {
        await emit(page, 'hello', { undo: bad });
        assert.deepEqual(await stacks(page), [0, 0], bad);
    }
    await emit(page, 'hello', { undo: parked });
    await emit(page, 'params', { mix: 50 });
    assert.deepEqual(await stacks(page), [2, 0], 'entries that are not steps are dropped');
    await page.click('#undoBtn');
    assert.equal(await page.evaluate(() => P.mix), 22);
    await emit(page, 'hello', { undo: JSON.stringify({ u: [{}, {}, {}, {}], r: [] }) });
    assert.deepEqual(await stacks(page), [1, 1], 'a page that already has history ignores it');
    await close();
});

test('a snapshot without the Level values switches Level off; unknown ids and bad orders are skipped', async () => {
    const { page, close } = await readyPage({ params: { lvlOn: 1, lvlComp: 70, mix: 50 } });
    await page.evaluate(() => applySnapshot({ params: { mix: 60, nosuch: 1, constructor: 3, ['__proto__']: 4 }, order: [1, 2] }));
    const sets = Object.fromEntries((await sent(page, 'set')).map((e) => [e.payload.id, e.payload.v]));
    assert.equal(sets.lvlOn, 0);
    assert.equal(sets.lvlComp, 0);
    assert.equal(sets.mix, 60);
    const ids = (await sent(page, 'set')).map((e) => e.payload.id);
    assert.deepEqual(ids.filter((id) => ['nosuch', 'constructor', '__proto__'].includes(id)), []);
    assert.deepEqual(await page.evaluate(() => FXO), [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
    await close();
});

test('Reset all loads the start sound as one undo step; undo brings the sound back', async () => {
    const { page, close } = await readyPage({ params: { engMode: 1, rvbOn: 1, v1On: 1, bypass: 1, dryWet: 60, root: 2 } });
    await page.click('#resetAllBtn');
    assert.equal(await page.textContent('#toast'), 'Reset: back to the start sound. Undo brings it back.');
    const sets = Object.fromEntries((await sent(page, 'set')).map((e) => [e.payload.id, e.payload.v]));
    assert.deepEqual([sets.engMode, sets.rvbOn, sets.v1On, sets.keyAuto], [0, 0, 0, 1]);
    for (const id of ['dryWet', 'bypass', 'inGain', 'outGain', 'root', 'scale', 'part']) assert.equal(id in sets, false, id);
    assert.equal((await sent(page, 'grid')).length, 1);
    assert.deepEqual(await stacks(page), [1, 0]);
    assert.equal(await page.evaluate(() => curPreset), 'f:Init · Dry Vocal');
    await page.click('#undoBtn');
    assert.deepEqual(await page.evaluate(() => [P.engMode, P.rvbOn, P.v1On, P.bypass]), [1, 1, 1, 1]);
    await close();
});

test('Reset switches Wet solo and Bypass off too, and undo brings them back', async () => {
    const { page, close } = await readyPage({ params: { bypass: 1, wetSolo: 1, rvbOn: 1 } });
    await page.click('#setBtn');
    await page.click('#resetBtn');
    assert.equal(await page.textContent('#toast'), 'Reset to your dry vocal · ↶ brings your sound back');
    assert.deepEqual(await page.evaluate(() => [P.bypass, P.wetSolo, P.rvbOn]), [0, 0, 0]);
    assert.deepEqual(await stacks(page), [1, 0]);
    await page.click('#undoBtn');
    assert.deepEqual(await page.evaluate(() => [P.bypass, P.wetSolo, P.rvbOn]), [1, 1, 1]);
    assert.deepEqual(await page.evaluate(() => redoStack[0].mon), { wetSolo: 0, bypass: 0 }, 'the redo entry carries the switches');
    await close();
});

test('A/B: the first switch copies the sound, each side keeps its own, copy and toasts', async () => {
    const { page, close } = await readyPage({ params: { mix: 40 } });
    await page.click('#abB');
    assert.equal(await page.textContent('#toast'), 'Now on B');
    assert.equal(await page.evaluate(() => P.mix), 40, 'B starts as a copy of A');
    assert.equal(await page.textContent('#abCopy'), 'B→A');
    await page.evaluate(() => setP('mix', 90));
    await clearSent(page);
    await page.click('#abA');
    assert.equal(await page.evaluate(() => P.mix), 40);
    assert.ok((await sent(page, 'set')).some((e) => e.payload.id === 'mix' && e.payload.v === 40));
    await page.click('#abA');
    assert.equal(await page.textContent('#toast'), 'Now on A', 'a click on the current slot does nothing');
    await page.click('#abB');
    assert.equal(await page.evaluate(() => P.mix), 90);
    await page.click('#setBtn');
    await page.click('#abCopy');
    assert.equal(await page.textContent('#toast'), 'Copied B to A');
    await page.click('#abA');
    assert.equal(await page.evaluate(() => P.mix), 90);
    await page.click('#undoBtn');
    assert.equal(await page.evaluate(() => P.mix), 90, 'undo of a switch brings the sound before it');
    assert.ok(await page.evaluate(() => document.querySelector('#abB').classList.contains('on')), 'on the slot it was on');
    await close();
});

// Sequences of edits, undo, redo, switches, copies, resets and user preset loads, from A holding
// Mix 40 and B empty; each ends on a slot with a Mix, and a switch to the other slot and back must
// then find exactly what each slot held: no step ever writes into the slot the user is not on.
test('A/B: undo, redo, reset, copy and preset loads never write into the other slot; a switch restores what a slot held', async () => {
    const MIX = '#footer .knob[data-id="mix"]';
    const rows = [
        // [steps, slot at the end, its Mix, the other slot's Mix]
        [['B', 'mix 90', 'A', 'undo'], 'B', 90, 40],
        [['B', 'mix 90', 'A', 'undo', 'B', 'A'], 'A', 40, 90],
        [['B', 'mix 90', 'undo'], 'B', 40, 40],
        [['B', 'mix 90', 'undo', 'redo'], 'B', 90, 40],
        [['B', 'mix 90', 'A', 'undo', 'redo'], 'A', 40, 90],
        [['B', 'mix 90', 'A', 'mix 20', 'undo', 'B'], 'B', 90, 40],
        [['mix 60', 'B', 'mix 90', 'A', 'undo', 'undo', 'undo', 'undo'], 'A', 40, 60],
        [['mix 60', 'B', 'mix 90', 'A', 'undo', 'undo', 'undo', 'undo', 'redo', 'redo', 'redo', 'redo'], 'A', 60, 90],
        [['B', 'mix 90', 'copy', 'A'], 'A', 90, 90],
        [['B', 'mix 90', 'A', 'reset', 'B'], 'B', 90, 100],
        [['B', 'mix 90', 'reset', 'undo', 'A'], 'A', 40, 90],
        [['ask', 'answer'], 'A', 10, null],
        [['ask', 'answer', 'undo'], 'A', 40, null],
        [['B', 'ask', 'A', 'answer'], 'A', 40, 40],
    ];
    for (const [steps, slot, mix, other] of rows) {
        const { page, errors, close } = await readyPage({ params: { mix: 40 } });
        await emit(page, 'presetList', ['Mine']);
        await page.click('#editBtn');
        const act = {
            A: () => page.click('#abA'),
            B: () => page.click('#abB'),
            undo: () => page.keyboard.press('Control+z'),
            redo: () => page.keyboard.press('Control+Shift+z'),
            copy: async () => {
                await page.click('#setBtn');
                await page.click('#abCopy');
            },
            reset: () => page.click('#resetAllBtn'),
            ask: () => page.click('#presetPrev'),                 // wraps to the last preset: u:Mine
            answer: () => emit(page, 'presetData', { name: 'Mine', data: { params: { mix: 10 } } }),
            mix: async (v) => {
                await page.click(`${MIX} .kval`);
                await page.fill(`${MIX} .kedit`, v);
                await page.keyboard.press('Enter');
            },
        };
        for (const step of steps) {
            const [what, arg] = step.split(' ');
            await act[what](arg);
            await page.clock.runFor(800);     // every step its own undo step
        }
        const now = () => page.evaluate(() => [AB.cur, P.mix]);
        const otherSlot = (t) => (t === 'A' ? 'B' : 'A');
        const row = steps.join(', ');
        assert.deepEqual(await now(), [slot, mix], row);
        if (other !== null) {
            await act[otherSlot(slot)]();
            assert.deepEqual(await now(), [otherSlot(slot), other], `${row}: the other slot`);
            await act[slot]();
            assert.deepEqual(await now(), [slot, mix], `${row}: and back`);
        }
        assert.deepEqual(errors, []);
        await close();
    }
});

test('edits undo does not cover (the monitor controls) open no step; undo undoes the last change it covers, and only says so then', async () => {
    const { page, close } = await readyPage({ params: { mix: 40, dryWet: 100, inGain: 0, outGain: 0, bypass: 0, wetSolo: 0 } });
    const monitors = () => page.evaluate(() => [P.inGain, P.outGain, P.dryWet, P.wetSolo, P.bypass, P.fixedLat]);
    await page.focus('.hslider[data-id="dryWet"] .htrack');
    await page.keyboard.press('ArrowLeft');
    await page.click('#editBtn');
    const type = async (id, v) => {
        await page.click(`#footer .knob[data-id="${id}"] .kval`);
        await page.fill(`#footer .knob[data-id="${id}"] .kedit`, v);
        await page.keyboard.press('Enter');
        await page.clock.runFor(800);
    };
    await type('mix', '70');
    await type('inGain', '6');
    await type('outGain', '-3');
    for (const btn of ['#wetSoloBtn', '#bypassBtn', '#latBtn']) await page.click(btn);
    const edited = [6, -3, 95, 1, 1, 1];
    assert.deepEqual(await monitors(), edited);
    assert.equal(await page.evaluate(() => undoStack.length), 1, 'only the Mix edit is a step');

    await clearSent(page);
    await page.keyboard.press('Control+z');
    assert.equal(await page.textContent('#toast'), 'Undone');
    assert.equal(await page.evaluate(() => P.mix), 40, 'the last change undo covers');
    assert.deepEqual(await monitors(), edited, 'the monitor settings stay');
    assert.equal((await sent(page, 'set')).some((e) => ['inGain', 'outGain', 'dryWet', 'wetSolo', 'bypass', 'fixedLat'].includes(e.payload.id)), false);
    assert.equal(await page.isDisabled('#undoBtn'), true);

    // Steps that would change nothing (the sound switch clicked where it already stands) are passed over.
    await page.keyboard.press('Control+Shift+z');
    await page.click('[data-eng="0"]');
    await page.clock.runFor(800);
    await page.click('[data-eng="0"]');
    assert.deepEqual(await page.evaluate(() => [undoStack.length, P.mix]), [3, 70]);
    await page.keyboard.press('Control+z');
    assert.deepEqual(await page.evaluate(() => [undoStack.length, P.mix]), [0, 40], 'straight back to the last change');
    await page.clock.runFor(500);
    await page.evaluate(() => toast('-'));
    await clearSent(page);
    await page.keyboard.press('Control+z');
    await page.clock.runFor(500);
    assert.deepEqual((await sent(page)).filter((e) => e.id !== 'ui'), [], 'nothing sent (the page memory goes its own way)');
    assert.equal(await page.textContent('#toast'), '-', 'no "Undone" when nothing changed');
    await close();
});
