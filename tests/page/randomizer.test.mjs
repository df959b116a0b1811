// The randomizer and Mutate: their rules over many seeded rolls, the values they set, one undo step.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clearSent, sent, useBrowser } from './harness.mjs';
import { fullPage, rangeFault, seedRolls } from './params.mjs';

useBrowser();

const MODIFIER_ONS = ['pitchOn', 'ringOn', 'distOn', 'combOn', 'filtOn', 'glitchOn', 'tapeOn'];
const FX_ONS = ['toneOn', 'dblOn', 'choOn', 'wdOn', 'dlyOn', 'rvbOn'];

// Rolls n times from the same sound at a level (scope, or 'mutate'); per roll: the values set, the
// toast and the undo depth.
async function rolls(page, n, level, what) {
    const out = [];
    for (let seed = 1; seed <= n; seed++) {
        await seedRolls(page, seed);
        await clearSent(page);
        out.push(await page.evaluate(([l, w, sd]) => {
            const before = undoStack.length;
            const start = snapshot();
            setRollLevel(l);
            if (w === 'mutate') mutate();
            else randomize(w);
            const only = (id) => window.__sent.filter((e) => e.id === id);
            const res = { seed: sd, toast: $('#toast').textContent, steps: undoStack.length - before, P: { ...P }, dirty, sets: only('set'), grids: only('grid') };
            applySnapshot(start);
            undoStack.length = before;
            return res;
        }, [level, what, seed]));
    }
    return out;
}

const faultsOf = (list) => list.flatMap((r) => r.sets.map((e) => rangeFault(e.payload.id, e.payload.v)).filter(Boolean).map((f) => `seed ${r.seed}: ${f}`));
const onCount = (p, ids) => ids.filter((id) => p[id] > 0.5).length;
const voicesOn = (p) => Array.from({ length: 8 }, (_, i) => p[`v${i}On`]).filter((v) => v > 0.5).length;

test('a Subtle roll of everything in Real voices: 1 or 2 voices, no modifier, valid values, one undo step', async () => {
    const { page, close } = await fullPage({ params: { engMode: 0, pitchOn: 1, ringOn: 1 } });
    const list = await rolls(page, 40, 0.35, 'all');
    assert.deepEqual(faultsOf(list), []);
    for (const r of list) {
        assert.equal(r.steps, 1);
        assert.equal(onCount(r.P, MODIFIER_ONS), 0, `seed ${r.seed}: modifiers off`);
        assert.ok([1, 2].includes(voicesOn(r.P)), `seed ${r.seed}: ${voicesOn(r.P)} voices`);
        assert.ok(r.P.mix >= 70 && r.P.mix <= 100);
        assert.equal(r.dirty, true);
        const fx = (await page.evaluate((p) => FX_TABLE.filter((e) => p[e.on] > 0.5).map((e) => e.t), r.P));
        const n = voicesOn(r.P);
        assert.equal(r.toast, `Subtle · ${n} ${n === 1 ? 'voice' : 'voices'}${fx.length ? ` + ${fx.join(', ')}` : ''}`);
    }
    assert.ok(list.some((r) => onCount(r.P, FX_ONS) > 0) && list.some((r) => onCount(r.P, FX_ONS) === 0), 'FX only sometimes');
    await close();
});

test('undo takes a whole roll back; the next roll is a step of its own', async () => {
    const { page, close } = await fullPage({ params: { engMode: 1, mix: 100, bands: 32 } });
    await seedRolls(page, 7);
    const before = await page.evaluate(() => JSON.stringify(snapshot().params));
    await page.click('#setBtn');
    await page.click('#rndBtn');
    await page.click('#rndBtn');
    assert.equal(await page.evaluate(() => undoStack.length), 2);
    await page.evaluate(() => {
        undo();
        undo();
    });
    assert.equal(await page.evaluate(() => JSON.stringify(snapshot().params)), before);
    await close();
});

test('scopes: the FX tab always gets an FX and names them, Mangle always a modifier, each leaves the rest alone', async () => {
    const { page, close } = await fullPage({ params: { engMode: 0 } });
    const space = await rolls(page, 25, 0.65, 'space');
    assert.deepEqual(faultsOf(space), []);
    for (const r of space) {
        const on = onCount(r.P, FX_ONS);
        assert.ok(on >= 1 && on <= 3, `seed ${r.seed}: ${on} FX at Bold`);
        assert.ok(r.sets.every((e) => !/^v\dOn$/.test(e.payload.id)), 'the voices stay as they are');
        assert.match(r.toast, /^Bold · [A-Z]/);
        assert.doesNotMatch(r.toast, /no FX/);
    }
    const mangle = await rolls(page, 25, 0.35, 'mangle');
    assert.deepEqual(faultsOf(mangle), []);
    for (const r of mangle) {
        assert.ok(onCount(r.P, MODIFIER_ONS) >= 1, `seed ${r.seed}`);
        assert.match(r.toast, /^Subtle · Mangle \+ /);
        assert.ok(r.sets.every((e) => !/^v\dOn$|^dblOn$|^rvbOn$/.test(e.payload.id)), 'voices and FX stay');
    }
    const voices = await rolls(page, 10, 0.65, 'vocoder');
    for (const r of voices) {
        assert.ok(r.sets.every((e) => ![...FX_ONS, ...MODIFIER_ONS, 'mix'].includes(e.payload.id)), 'only the voices');
        assert.ok([2, 3].includes(voicesOn(r.P)), 'Bold: 2 or 3 voices');
    }
    await close();
});

test('an Extreme vocoder roll sets only valid values and sends the grid it changed', async () => {
    const { page, close } = await fullPage({ params: { engMode: 1 } });
    const list = await rolls(page, 40, 1, 'all');
    assert.deepEqual(faultsOf(list), []);
    assert.ok(list.some((r) => r.P.seqOn === 1) && list.some((r) => r.P.morph > 0), 'sequencer and scramble come up');
    for (const r of list) {
        const gridChanged = r.P.seqOn === 1 || r.P.morph > 0 || r.P.smear > 0;
        if (gridChanged) assert.equal(r.grids.length, 1, `seed ${r.seed}: the changed grid is sent`);
        if (r.P.smear > 0) assert.ok(r.grids[0].payload.smear.some((v) => v !== 0.5));
        assert.match(r.toast, /^Extreme · (Clean|Analog|Lo-fi|HD|Talkbox|Retro 78|Whisper|Robot|Space)( \+ |$)/);
    }
    await close();
});

test('Mutate nudges knobs within their ranges as one step, and leaves vocoder knobs alone in Real voices', async () => {
    const { page, close } = await fullPage({ params: { engMode: 0, v1On: 1, v1Lvl: 95, v1Pan: 0, v1Det: 6, pitchOn: 0 } });
    await page.evaluate(() => {
        const host = document.body;
        K(host, [{ id: 'bands', l: 'Bands', min: 8, max: 64, int: true, u: '' }, { id: 'rvbMix', l: 'Amount' },
            { id: 'ringHz', l: 'Freq', min: 20, max: 3000, log: true, u: ' Hz' }, { id: 'rvbSize', l: 'Size' }]);
    });
    const list = await rolls(page, 30, 1, 'mutate');
    assert.deepEqual(faultsOf(list), []);
    for (const r of list) {
        assert.equal(r.steps, 1);
        const ids = new Set(r.sets.map((e) => e.payload.id));
        assert.equal(ids.has('bands'), false, 'a vocoder knob in Real voices');
        assert.equal(ids.has('mix'), false);
        assert.ok(r.P.v1Lvl >= 20 && r.P.v1Lvl <= 90, 'the voice level is nudged within 20..90');
        assert.ok(r.P.ringHz >= 20 && r.P.ringHz <= 3000);
        assert.ok(r.P.rvbMix >= 10 && r.P.rvbMix <= 40, `rvbMix ${r.P.rvbMix}: within 15 % of its range`);
        assert.equal(r.toast, `Mutated ${ids.size} controls`);
    }
    assert.ok(list.some((r) => r.P.rvbMix !== 25) && list.some((r) => r.P.rvbMix === 25), 'each knob only sometimes');
    await close();
});
