// What a "params" push redraws: the editor sends one every tick while anything moves, so only the
// controls whose value changed may do work.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { emit, useBrowser } from './harness.mjs';
import { frame, soundPage } from './views.mjs';

useBrowser();

// Wraps every binder so the page records the ids whose binders ran, and counts the rack redraws.
const spyBinders = (page) => page.evaluate(() => {
    window.__ran = [];
    window.__racks = 0;
    for (const [id, list] of binders) {
        list.forEach((fn, i) => {
            list[i] = (v) => {
                window.__ran.push(id);
                fn(v);
            };
        });
    }
    hook('rack', () => {
        window.__racks++;
    });
});
const ran = (page) => page.evaluate(() => {
    const ids = [...new Set(window.__ran)];
    window.__ran = [];
    return ids;
});
const racks = (page) => page.evaluate(() => window.__racks);

test('a "params" push runs only the binders whose value changed, and no redraw when nothing did', async () => {
    const { page, errors, close } = await soundPage();
    const all = await page.evaluate(() => ({ ...P }));
    await spyBinders(page);
    await emit(page, 'params', all);
    await frame(page);
    assert.deepEqual(await ran(page), [], 'the same values again');
    assert.equal(await racks(page), 0);

    await emit(page, 'params', { ...all, rvbMix: 40, mix: 80 });
    await frame(page);
    assert.deepEqual((await ran(page)).sort(), ['mix', 'rvbMix']);
    assert.equal(await racks(page), 1);
    assert.equal(await page.evaluate(() => $('.knob[data-id="rvbMix"] .kval').textContent), '40%');

    // Controls built anew (the lanes, rebuilt by every "hello") draw the next push even when the
    // value is the same.
    await emit(page, 'hello', { midi: true });
    await spyBinders(page);
    await emit(page, 'params', { ...all, rvbMix: 40, mix: 80 });
    assert.deepEqual((await ran(page)).sort(), ['car0', 'car1', 'car2', 'car3', 'lvl0', 'lvl1', 'lvl2', 'lvl3',
        'sens0', 'sens1', 'sens2', 'sens3']);
    assert.deepEqual(errors, []);
    await close();
});
