// Harmony ideas and takes: the voices they set, recognition of the current voices, the name in
// the preset menu and the page memory kept in the project.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clearSent, emit, readyPage, sent, useBrowser } from './harness.mjs';
import { voiceParams, voiceRows } from './voiceparams.mjs';

useBrowser();

const frame = (page) => page.clock.runFor(50);
const menuName = (page) => page.evaluate(() => {
    const m = document.querySelector('#presetMenu');
    return m.value.startsWith('i:') ? m.selectedOptions[0].textContent : `preset ${m.value}`;
});
const marks = (page) => page.evaluate(() => ({
    idea: [...document.querySelectorAll('.idea.on')].map((b) => b.querySelector('b').textContent),
    take: [...document.querySelectorAll('.take.on')].map((b) => b.dataset.take),
    head: document.querySelector('.takes-head').textContent,
    note: document.querySelector('.cmp-note').textContent,
    takesOff: document.querySelector('.take').disabled,
}));

test('an idea sets its voices at its loudness as one undo step, and is lit and named', async () => {
    const { page, errors, close } = await readyPage({ params: voiceParams() });
    assert.equal((await marks(page)).note, 'Click an idea to start');
    assert.equal((await marks(page)).takesOff, true);
    await page.click('.idea[data-idea="0"]');
    const off = [0, 5, 0, 8, 80];
    // Thirds in Real voices: the centred unison is the singer, so voice 1 stays off; 65 at the idea's gain.
    assert.deepEqual(await voiceRows(page), [off, [1, 6, -45, 10, 64], [1, 4, 45, 10, 64], off, off, off, off, off]);
    assert.deepEqual(await page.evaluate(() => [0, 1, 2].map((i) => [P[`v${i}Fmt`], P[`v${i}Drift`]])), [[0, 20], [0, 20], [0, 20]]);
    assert.equal(await page.evaluate(() => undoStack.length), 1);
    assert.equal(await page.textContent('#toast'), 'Idea: Thirds');
    await frame(page);
    assert.deepEqual(await marks(page), { idea: ['Thirds'], take: [], head: 'Take of Thirds', note: '', takesOff: false });
    assert.equal(await menuName(page), 'Thirds');
    await page.click('.idea[data-idea="0"]');
    assert.equal(await page.evaluate(() => undoStack.length), 2, 'every click is its own step');
    await page.click('#undoBtn');
    assert.equal(await page.isDisabled('#undoBtn'), true, 'the second click changed nothing: one undo goes back past it');
    await frame(page);
    assert.equal((await voiceRows(page)).filter((r) => r[0]).length, 0);
    assert.equal(await menuName(page), `preset f:Init · Dry Vocal`);
    assert.deepEqual(errors, []);
    await close();
});

test('a take: other voices, singers and arrangement at the idea\'s loudness; a formant change unlights it', async () => {
    const { page, close } = await readyPage({ params: voiceParams() });
    await page.click('.idea[data-idea="0"]');
    await frame(page);
    await page.click('.take[data-take="wild"]');
    // Wild adds a -oct voice at pan 0, widens pan by 1.35 and detune by 8, matches the plain idea's power, then the Wild gain.
    const off = [0, 5, 0, 8, 80];
    assert.deepEqual(await voiceRows(page), [[1, 1, 0, 18, 51], [1, 6, -61, 18, 61], [1, 4, 61, 18, 61], off, off, off, off, off]);
    assert.deepEqual(await page.evaluate(() => [P.singer, P.singSep, P.singExpr, P.singBreath, P.arrange]), [1, 90, 80, 45, 3]);
    assert.equal(await page.textContent('#toast'), 'Thirds · Wild');
    await frame(page);
    assert.deepEqual((await marks(page)).take, ['wild']);
    assert.equal(await menuName(page), 'Thirds · Wild');

    await emit(page, 'params', { v1Fmt: 2 });
    await frame(page);
    assert.deepEqual(await marks(page), { idea: [], take: [], head: 'Take', note: 'Edited by hand', takesOff: false });
    assert.equal(await menuName(page), 'Thirds · edited');
    await page.click('.idea[data-idea="0"]');
    assert.equal(await page.evaluate(() => P.v1Fmt), 0, 'the idea again, without the formant change');
    assert.equal(await page.textContent('#toast'), 'Idea: Thirds');

    // A take keeps the idea while the voices stay recognised.
    await frame(page);
    await page.click('.take[data-take="safe"]');
    await page.click('.idea[data-idea="1"]');
    assert.equal(await page.textContent('#toast'), 'Tight Pop · Safe');
    await close();
});

test('take lists: Safe keeps the first half, narrower; Wild adds the first octave not yet used; levels keep the power', async () => {
    const { page, close } = await readyPage({ params: voiceParams() });
    const r = await page.evaluate(() => {
        const power = (list) => list.filter(Boolean).reduce((s, e) => s + (e.lvl / 100) ** 2, 0);
        const compact = (list) => list.map((e) => (e ? [e.iv, e.pan, e.det] : null));
        const choir = 6;
        return {
            safe: compact(takeList(choir, 'safe')),
            wildThirds: compact(takeList(0, 'wild')),
            wildOctaves: compact(takeList(4, 'wild')).filter(Boolean).map((e) => e[0]),
            powers: [0, 3, 6].flatMap((k) => TAKE_KEYS.map((t) => Math.abs(power(takeList(k, t)) - power(hpList(IDEAS[k]))) < 0.02)),
            expr: compact(takeList(0, 'expr')),
        };
    });
    assert.deepEqual(r.safe, [[5, 0, 4], [6, -31, 6], [8, 31, 6], [1, 0, 4], null, null, null, null]);
    assert.deepEqual(r.wildThirds, [[1, 0, 18], [6, -61, 18], [4, 61, 18], null, null, null, null, null]);
    assert.deepEqual(r.wildOctaves, [12, 1, 10, 0], 'Octaves uses -oct and +oct: +oct +5th is added');
    assert.ok(r.powers.every(Boolean), 'each take as loud as its plain idea');
    assert.deepEqual(r.expr, [null, [6, -45, 10], [4, 45, 10], null, null, null, null, null]);
    await close();
});

test('without an idea the takes and the comparison ask for one', async () => {
    const { page, close } = await readyPage({ params: voiceParams({ v3On: 1, v3Pan: 17 }) });
    await page.evaluate(() => applyTake('safe'));
    assert.equal(await page.textContent('#toast'), 'Pick an idea first');
    await page.evaluate(() => setCompare(true));
    assert.equal(await page.textContent('#toast'), 'Pick an idea first');
    await frame(page);
    assert.equal(await page.isDisabled('.cmp-btn'), true);
    assert.equal((await marks(page)).note, 'Pick an idea first');
    assert.equal(await page.evaluate(() => undoStack.length), 0);
    await close();
});

test('the sound name: voices set by hand on the start sound, a recognised style, and the playing part first', async () => {
    const { page, close } = await readyPage({ params: voiceParams({ v3On: 1, v3Pan: 17 }) });
    await frame(page);
    assert.equal(await menuName(page), 'Voices set by hand');
    // Tight Pop as a host would restore it: recognised by its values, not clicked.
    await emit(page, 'params', { v3On: 0, v1On: 1, v1Int: 6, v1Pan: -30, v1Det: 6, v1Lvl: 82, v2On: 1, v2Int: 8, v2Pan: 30, v2Det: 6, v2Lvl: 82 });
    await frame(page);
    assert.equal(await menuName(page), 'Tight Pop');
    assert.deepEqual((await marks(page)).idea, ['Tight Pop']);
    await emit(page, 'parts', { names: ['Verse', 'Lift', 'Chorus', 'Ad-lib'], has: [true, false, false, false], vals: [[], [], [], []] });
    await emit(page, 'params', { part: 1 });
    await frame(page);
    assert.equal(await menuName(page), 'Verse: Tight Pop');
    await page.evaluate(() => markDirty());
    await emit(page, 'params', { part: 0 });
    await frame(page);
    assert.equal(await menuName(page), 'preset f:Init · Dry Vocal', 'an edited preset shows its own name');
    await close();
});

test('the page memory goes out as "ui" {meta} once a second after "hello", and "hello" brings it back', async () => {
    const first = await readyPage({ params: voiceParams() });
    const metas = async (page) => (await sent(page, 'ui')).map((e) => JSON.parse(e.payload.meta));
    await first.page.clock.runFor(1100);
    assert.deepEqual(await metas(first.page), [{ pre: 'f:Init · Dry Vocal', dirty: false, idea: null, seen: [], base: [] }]);
    await first.page.click('.idea[data-idea="3"]');
    await clearSent(first.page);
    await first.page.clock.runFor(3000);
    const [meta] = await metas(first.page);
    assert.equal((await metas(first.page)).length, 1, 'sent only when it changed');
    assert.deepEqual([meta.pre, meta.dirty, meta.idea, meta.seen.length, meta.seen[0][1], meta.base.length], ['f:Init · Dry Vocal', true, 3, 1, { idea: 3, take: null, clicked: true }, 1]);
    const values = await first.page.evaluate(() => ({ ...P }));
    await first.close();

    const again = await readyPage({ hello: { uiMeta: JSON.stringify(meta) }, params: values });
    await frame(again.page);
    assert.equal(await menuName(again.page), 'Power 5ths');
    assert.deepEqual(await again.page.evaluate(() => [lastIdea, dirty]), [3, true]);
    await again.page.clock.runFor(1100);
    assert.deepEqual(await metas(again.page), [], 'the memory from "hello" counts as sent');
    await again.close();

    // 48 states of eight wide voices would pass the 20,000 characters the editor keeps: the oldest go.
    const full = await readyPage({ params: voiceParams() });
    const kept = await full.page.evaluate(() => {
        for (let k = 0; k < 48; k++) {
            for (let i = 0; i < 8; i++) Object.assign(P, { [`v${i}On`]: 1, [`v${i}Pan`]: -99.9 + k, [`v${i}Lvl`]: 77.7, [`v${i}Det`]: 33.3, [`v${i}Drift`]: 55.5, [`v${i}Fmt`]: -5.5 });
            rememberSeen(k % 8, 'wild', true);
        }
        const text = uiMetaText();
        const meta = JSON.parse(text);
        return { length: text.length, seen: meta.seen.length, newest: meta.seen.at(-1)[0] === voiceSig() };
    });
    assert.ok(kept.length <= 20000 && kept.seen < 48 && kept.seen > 30 && kept.newest, JSON.stringify(kept));
    await full.close();

    const odd = await readyPage({ hello: { uiMeta: '{"pre": "x:evil", "idea": "1", "seen": [["s", {"idea": 99}], ["t", {"idea": 2, "take": "nope"}], 7], "base": [1, "b"]}' } });
    assert.deepEqual(await odd.page.evaluate(() => [curPreset, lastIdea, SEEN.size, [...SEEN_BASE]]), ['f:Init · Dry Vocal', null, 0, ['b']]);
    await odd.close();
});
