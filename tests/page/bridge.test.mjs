// The bridge: start-up with and without a backend, "hello", "params" and the other native events.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { HOST_PARAMS, clearSent, emit, openPage, readyPage, sent, useBrowser, versionLine } from './harness.mjs';

useBrowser();

test('with a backend the page sends "ready" once, as its last start-up step, and nothing before it', async () => {
    const { page, errors, close } = await openPage();
    const events = await sent(page);
    assert.deepEqual(events.map((e) => e.id), ['ready']);
    assert.deepEqual(events[0].payload, {});
    assert.equal(await page.evaluate(() => PREVIEW), false);
    await page.clock.runFor(2000);
    assert.deepEqual((await sent(page)).map((e) => e.id), ['ready'], 'nothing is sent while the page waits for "hello"');
    assert.deepEqual(errors, []);
    await close();
});

test('with a backend nothing of the controls shows until the first "hello" and "params" have been applied', async () => {
    const { page, errors, close } = await openPage();
    // The regions of the page that show, and the texts of the input-gain knobs that show.
    const shown = () => page.evaluate(() => ({
        regions: [...document.body.children].filter((n) => getComputedStyle(n).visibility !== 'hidden').length,
        inGain: [...document.querySelectorAll('.knob[data-id="inGain"]')]
            .filter((n) => n.checkVisibility({ visibilityProperty: true })).map((n) => n.querySelector('.kval').textContent),
    }));
    assert.deepEqual(await shown(), { regions: 0, inGain: [] });
    await emit(page, 'hello', { version: '1.0.0', build: '', undo: '', midi: false, skin: 'light', uiMeta: '', lookaheadMs: 5, w: 1180, h: 800 });
    await page.clock.runFor(500);
    assert.deepEqual(await shown(), { regions: 0, inGain: [] }, '"hello" alone shows nothing');
    await emit(page, 'params', { ...HOST_PARAMS, inGain: -6 });
    const after = await shown();
    assert.ok(after.regions > 0);
    assert.deepEqual(after.inGain, ['−6.0 dB'], 'the first value shown is the real one');
    assert.equal(await page.evaluate(() => document.body.dataset.skin), 'light', 'shown with the skin from "hello"');
    assert.deepEqual(errors, []);
    await close();
});

test('without a backend the page runs the preview: the default sound and a simulated live picture', async () => {
    const { page, errors, close } = await openPage({ backend: false });
    const state = await page.evaluate(() => ({
        preview: PREVIEW, backend: B, juce: typeof window.__JUCE__, count: Object.keys(P).length,
        engMode: P.engMode, mix: P.mix, dryWet: P.dryWet, bypass: P.bypass, keyAuto: P.keyAuto, v0On: P.v0On,
    }));
    state.ver = await versionLine(page);
    assert.equal(state.preview, true);
    assert.equal(state.backend, null);
    assert.equal(state.juce, 'undefined');
    assert.equal(state.count, 208, 'every parameter has a value');
    assert.equal(await page.evaluate(() => document.body.classList.contains('starting')), false, 'the preview shows at once');
    assert.deepEqual([state.engMode, state.mix, state.dryWet, state.bypass, state.keyAuto, state.v0On], [0, 100, 100, 0, 1, 0]);
    assert.match(state.ver, /^v\d+\.\d+\.\d+ browser preview\nno audio$/);

    await page.clock.runFor(330);
    const live = await page.evaluate(() => ({ freq: M.freq, chord: M.chord, bins: M.specIn.length, out: M.specOut[10] - M.specIn[10], step: M.step }));
    assert.equal(live.freq.length, 24);
    const pcs = new Set(live.freq.map((f) => (((Math.round(69 + 12 * Math.log2(f / 440)) - 5) % 12) + 12) % 12));
    assert.deepEqual([...pcs].sort((a, b) => a - b), [0, 3, 7, 10], 'bands on the notes of F minor seventh');
    assert.equal(live.chord, 'Fm7');
    assert.equal(live.bins, 64);
    assert.ok(Math.abs(live.out + 6) < 1e-9, 'output spectrum 6 dB under the input');
    await page.clock.runFor(2000);
    assert.equal(await page.evaluate(() => M.chord), 'Dbmaj7', 'the chord moves on every 2 s');

    // Controls still work on the page's own copy.
    await page.click('#editBtn');
    await page.click('#bypassBtn');
    assert.equal(await page.evaluate(() => P.bypass), 1);
    assert.deepEqual(errors, []);
    await close();
});

test('"hello" applies skin, layout, build, version, history, chain order and grid without sending anything back', async () => {
    const history = JSON.stringify({ u: [{ params: { mix: 40 }, pre: 'f:Init · Dry Vocal', dirty: false }], r: [] });
    const { page, close } = await openPage({ updateModule: true });
    await clearSent(page);
    const hello = {
        version: '2.3.4', build: '2026-05-06 07:08', undo: history, midi: true, skin: 'light', layout: 'classic',
        uiMeta: '', grid: { seq: [-1, 5], map: [3, 2], smear: [0.25, 7] }, fxOrder: [12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0],
        lookaheadMs: 7.5, w: 1180, h: 800,
    };
    await emit(page, 'hello', hello);
    const st = await page.evaluate(() => ({
        skin: document.body.dataset.skin, layout: document.body.dataset.layout, title: document.querySelector('#title').textContent,
        pill: getComputedStyle(document.querySelector('#midiPill')).display !== 'none',
        sc: document.querySelector('#scLabel').textContent,
        undoOff: document.querySelector('#undoBtn').disabled, order: FXO, seq: G.seq.slice(0, 3), map: G.map.slice(0, 3),
        smear: G.smear.slice(0, 3), look: lookaheadMs, inits: window.__tkwInits, checkShown: !document.querySelector('#checkUpd').hidden,
    }));
    assert.equal(st.skin, 'light');
    assert.equal(st.layout, 'classic');
    assert.equal(st.title, 'OSTREL MIDI');
    assert.equal(st.pill, true);
    assert.equal(st.sc, 'MIDI / Sidechain');
    assert.equal(await versionLine(page), 'v2.3.4\nbuild 2026-05-06 07:08');
    assert.equal(st.undoOff, false, 'the parked history is back');
    assert.deepEqual(st.order, hello.fxOrder);
    assert.deepEqual(st.seq, [0xffffffff, 5, 0xffffffff], 'step masks are unsigned 32-bit');
    assert.deepEqual(st.map, [3, 2, 13]);
    assert.deepEqual(st.smear, [0.25, 1, 0.5], 'smear values are limited to 0..1');
    assert.equal(st.look, 7.5);
    assert.deepEqual(st.inits, [{ logo: '#tkwLogo', name: 'Ostrel', host: 'your DAW', version: '2.3.4', checkButton: '#checkUpd', also: ['.brand .vlogo'] }]);
    assert.equal(st.checkShown, true);
    assert.deepEqual((await sent(page)).filter((e) => e.id !== 'undoKeep'), [], 'no "ui", "fxOrder" or "grid" goes back');

    // A second "hello" (page reload on the native side) repeats everything but the update module's start.
    await emit(page, 'hello', { ...hello, midi: false, skin: undefined, layout: undefined, fxOrder: [0, 1, 2] });
    const again = await page.evaluate(() => ({ inits: window.__tkwInits.length, skin: document.body.dataset.skin, title: document.querySelector('#title').textContent, order: FXO, layout: document.body.dataset.layout }));
    assert.equal(again.inits, 1);
    assert.equal(again.skin, 'dark', 'no skin means dark');
    assert.equal(again.title, 'OSTREL');
    assert.deepEqual(again.order, hello.fxOrder, 'an invalid order leaves the page\'s order as it was');
    assert.equal(again.layout, 'classic', 'no layout leaves the layout as it is');
    await close();
});

test('a chain order from "hello" is taken only when it holds every slot once', async () => {
    const { page, close } = await readyPage();
    for (const bad of [[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11], [0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13], 'x', null]) {
        await emit(page, 'hello', { fxOrder: bad });
        assert.deepEqual(await page.evaluate(() => FXO), [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], JSON.stringify(bad));
    }
    await close();
});

test('"params" updates every control without an undo step, an edited mark or a "set"', async () => {
    const { page, close } = await readyPage();
    await page.click('#editBtn');
    await emit(page, 'params', { inGain: -6, outGain: 3.5, bypass: 1, engMode: 1 });
    const st = await page.evaluate(() => ({
        inText: document.querySelector('.knob[data-id="inGain"] .kval').textContent,
        outText: document.querySelector('.knob[data-id="outGain"] .kval').textContent,
        bypassLit: document.querySelector('#bypassBtn').classList.contains('on'),
        real: document.body.classList.contains('real'), dirty: dirty, undo: undoStack.length,
    }));
    assert.equal(st.inText, '−6.0 dB');
    assert.equal(st.outText, '+3.5 dB');
    assert.equal(st.bypassLit, true);
    assert.equal(st.real, false);
    assert.equal(st.dirty, false);
    assert.equal(st.undo, 0);
    assert.deepEqual(await sent(page), []);
    await close();
});

test('switching the sound moves the view off tabs the new mode does not have', async () => {
    const { page, close } = await readyPage({ params: { engMode: 1 } });
    await page.click('#editBtn');
    await page.click('#tab-sequencer');
    await page.click('[data-eng="0"]');
    assert.equal(await page.evaluate(() => curTab), 'Harmony');
    assert.equal(await page.locator('#tab-sequencer').isVisible(), false, 'vocoder-only tabs hide in Real voices');
    assert.deepEqual((await sent(page, 'set')).map((e) => e.payload), [{ id: 'engMode', v: 0 }]);
    await page.click('[data-eng="1"]');
    assert.equal(await page.evaluate(() => curTab), 'Bands');
    const help = await page.evaluate(() => document.querySelector('.knob[data-id="mix"]').dataset.x);
    assert.equal(help, 'Dry/wet balance between your voice and the vocoder.');
    await close();
});

test('the MIX/EDIT switch follows the tab and EDIT returns to the last edit tab', async () => {
    const { page, close } = await readyPage();
    const view = () => page.evaluate(() => ({ tab: curTab, mix: document.querySelector('#mixBtn').classList.contains('on'), rack: document.body.classList.contains('rackview') }));
    assert.deepEqual(await view(), { tab: 'Rack', mix: true, rack: true });
    await page.click('#editBtn');
    assert.deepEqual(await view(), { tab: 'Harmony', mix: false, rack: false }, 'Real voices opens Harmony');
    await page.click('#tab-fx');
    await page.click('#mixBtn');
    await page.click('#editBtn');
    assert.equal((await view()).tab, 'FX');
    await close();
});

test('"toast", "presetList" and "parts" events; a "parts" payload without names is ignored', async () => {
    const { page, close } = await readyPage();
    await emit(page, 'toast', 'That file could not be read. Try a WAV or AIFF.');
    assert.equal(await page.textContent('#toast'), 'That file could not be read. Try a WAV or AIFF.');
    await page.clock.runFor(1900);
    assert.equal(await page.evaluate(() => document.querySelector('#toast').classList.contains('on')), false, 'gone after 1800 ms');

    await emit(page, 'presetList', ['Mine', 7, 'Other']);
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#presetMenu optgroup[label="Your presets"] option')].map((o) => o.value)), ['u:Mine', 'u:Other']);
    await emit(page, 'presetList', { not: 'a list' });
    assert.equal(await page.locator('#presetMenu optgroup[label="Your presets"]').count(), 0);

    await emit(page, 'parts', { names: ['Intro', '', 'Hook'], has: [true, false, true, false], vals: [[1, 2], 'x'] });
    assert.deepEqual(await page.evaluate(() => ({ n: PARTS.names, h: PARTS.has, v: PARTS.vals })),
        { n: ['Intro', 'Lift', 'Hook', 'Ad-lib'], h: [true, false, true, false], v: [[1, 2], [], [], []] });
    await emit(page, 'parts', { has: [false, false, false, false] });
    assert.equal(await page.evaluate(() => PARTS.names[0]), 'Intro');
    await close();
});

test('choosing a user preset asks for it; its data loads with older presets brought forward', async () => {
    const { page, close } = await readyPage({ params: { engMode: 0, pitchKeep: 1, keyHold: 1, hMode: 1, singer: 1, dblStyle: 0 } });
    await emit(page, 'presetList', ['Old one']);
    await page.selectOption('#presetMenu', 'u:Old one');
    assert.deepEqual(await sent(page, 'presetLoad'), [{ id: 'presetLoad', payload: { name: 'Old one' } }]);
    await clearSent(page);
    await emit(page, 'presetData', { name: 'Old one', data: { params: { mix: 55 } } });
    const sets = Object.fromEntries((await sent(page, 'set')).map((e) => [e.payload.id, e.payload.v]));
    assert.equal(sets.mix, 55);
    assert.equal(sets.singer, 0, 'saved before the singers: Classic singers');
    assert.equal(sets.engMode, 1, 'saved before the sound switch: Vocoder');
    assert.deepEqual([sets.pitchKeep, sets.keyHold, sets.hMode, sets.dblStyle], [0, 0, 0, 1]);
    assert.equal(await page.evaluate(() => curPreset), 'u:Old one');
    assert.equal(await page.textContent('#toast'), 'Loaded Old one');
    await close();
});

test('"meters": measurements only for the slot asked for, the strip, the VU bars and the latency text', async () => {
    const { page, close } = await readyPage({ params: { fixedLat: 1 } });
    await page.evaluate(() => {
        window.__measured = [];
        hook('measured', (slot) => window.__measured.push(slot));
        askMeasure(2);
        askMeasure(2);
    });
    assert.deepEqual(await sent(page, 'measSlot'), [{ id: 'measSlot', payload: { slot: 2 } }], 'sent only when the slot changes');
    const meters = { inDb: -30, outDb: -60, latencyMs: 32.4, pitch: 440, sc: false, midiNotes: 0 };
    for (const [slot, sec] of [[3, 2], [2, 1], [2, 1.6], [2, 2.5]]) {
        await emit(page, 'meters', { ...meters, measSlot: slot, measDb: -20, measSec: sec });
    }
    assert.deepEqual(await page.evaluate(() => [[...MEAS.keys()], MEAS.get(2).sec, window.__measured]), [[2], 2.5, [2]]);

    await page.click('#editBtn');
    const view = () => page.evaluate(() => ({
        input: document.querySelector('#stIn').textContent, pitch: document.querySelector('#stPitch').textContent,
        sc: document.querySelector('#scText').textContent, state: document.querySelector('#scState').textContent,
        lat: document.querySelector('#latText').textContent, vu: document.querySelector('#vuIn i').style.height,
    }));
    assert.deepEqual(await view(), { input: '-30 dB', pitch: 'A4 · 440 Hz', sc: 'None', state: 'OFF', lat: '32 ms latency (fixed)', vu: '50%' });
    await emit(page, 'hello', { midi: true, lookaheadMs: 32 });
    await emit(page, 'meters', { ...meters, inDb: -95, pitch: 0, midiNotes: 3 });
    assert.deepEqual(await view(), { input: 'silent', pitch: '—', sc: '3 held', state: 'MIDI', lat: '32 ms latency', vu: '0%' });
    await close();
});
