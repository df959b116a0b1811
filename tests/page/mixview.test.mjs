// The MIX view in the Classic layout: the key band, the In/Out panel and latency text, the live pitch
// picture with its notice and legend, and the Edit pages' texts and canvases that follow the "meters"
// events.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clearSent, emit, sent, useBrowser } from './harness.mjs';
import { meters } from './meters.mjs';
import { classicPage } from './views.mjs';

useBrowser();

const text = (page, sel) => page.evaluate((s) => document.querySelector(s).textContent, sel);
const shown = (page, sel) => page.evaluate((s) => !document.querySelector(s).closest('[hidden]'), sel);
const sets = async (page) => (await sent(page, 'set')).map((e) => [e.payload.id, e.payload.v]);
const undoDepth = (page) => page.evaluate(() => undoStack.length);

test('the key menu sets Auto or a key as one undo step; Lock and Relisten exist only for the automatic key', async () => {
    const { page, errors, close } = await classicPage({ params: { keyAuto: 1, keyHold: 1, root: 5, scale: 0 } });
    assert.equal(await page.evaluate(() => document.querySelector('#keyMenu').options.length), 1 + 6 * 12);
    await page.selectOption('#keyMenu', '4:9');
    assert.deepEqual(await sets(page), [['root', 9], ['scale', 4], ['keyAuto', 0]]);
    assert.equal(await undoDepth(page), 1);
    assert.equal(await page.evaluate(() => dirty), true);
    assert.equal(await text(page, '.kb-conf'), 'Set by hand · A harmonic minor');
    assert.equal(await shown(page, '#keyBand .kb-row .pill-btn'), false, 'no Lock for a key set by hand');

    await clearSent(page);
    await page.clock.runFor(800);
    await page.selectOption('#keyMenu', 'auto');
    assert.deepEqual(await sets(page), [['keyAuto', 1]]);
    assert.equal(await undoDepth(page), 2);
    await clearSent(page);
    await page.getByRole('button', { name: 'Lock' }).click();
    assert.deepEqual(await sets(page), [['keyHold', 0]]);
    assert.equal(await undoDepth(page), 3);
    await page.getByRole('button', { name: 'Relisten' }).click();
    assert.deepEqual((await sent(page, 'keyRelearn')).length, 1);
    assert.equal(await text(page, '#toast'), 'Listening for the key again');
    assert.deepEqual(errors, []);
    await close();
});

test('key confidence, strip key and SET follow the detector; SET applies its guess as one undo step', async () => {
    const { page, close } = await classicPage({ params: { keyAuto: 1, keyHold: 1 } });
    const cases = [
        [{ keyState: 0, provRoot: -1 }, 'Listening for the key · play the vocal', 'listening…', true, '0%'],
        [{ keyState: 0, provRoot: 7, provMinor: 0 }, 'Listening · maybe G major', 'listening… G major?', false, '0%'],
        [{ keyState: 1, keyConf: 0.55, keyRoot: 9, keyMinor: 1 }, 'Following · 55% sure', 'A minor', false, '55%'],
        [{ keyState: 2, keyConf: 0.03, keyRoot: 9, keyMinor: 1 }, 'Locked · 3% sure', 'A minor · locked', false, '6%'],
    ];
    for (const [m, conf, strip, setHidden, bar] of cases) {
        await meters(page, m);
        assert.equal(await text(page, '.kb-conf'), conf);
        assert.equal(await text(page, '#stKey'), strip);
        assert.equal(await page.evaluate(() => document.querySelector('#keySet').hidden), setHidden);
        assert.equal(await page.evaluate(() => document.querySelector('.kb-bar i').style.width), bar);
        assert.match(await text(page, '#keyMenu option[value="auto"]'), new RegExp(`^Auto · ${strip}`));
    }
    await page.evaluate(() => showTab('Bands'));
    await clearSent(page);
    await page.click('#keySet');
    assert.deepEqual(await sets(page), [['root', 9], ['scale', 0], ['keyAuto', 0]]);
    assert.equal(await undoDepth(page), 1);
    assert.equal(await text(page, '#toast'), 'Key set to A minor');
    await meters(page, { keyState: 2, keyRoot: 9, keyMinor: 1 });
    assert.equal(await page.evaluate(() => document.querySelector('#keySet').hidden), true, 'no SET for a key set by hand');
    assert.equal(await text(page, '#stKey'), 'A minor');
    await close();
});

test('the chord and the side-chain light, in the effect build and with keys held in the MIDI build', async () => {
    const { page, close } = await classicPage();
    const band = () => page.evaluate(() => ({
        chord: document.querySelector('.kb-chord').textContent, unsure: document.querySelector('.kb-chord').classList.contains('unsure'),
        lit: document.querySelector('.sclight').classList.contains('on'), light: document.querySelector('.kb-sc .kb-line').textContent,
    }));
    await meters(page, {});
    assert.deepEqual(await band(), { chord: 'No side chain', unsure: true, lit: false, light: 'no side chain' });
    await meters(page, { sc: true, chord: 'Am7', chordConf: 0.8 });
    assert.deepEqual(await band(), { chord: 'Am7', unsure: false, lit: true, light: 'side chain' });
    await meters(page, { sc: true, chord: 'Am7', chordConf: 0.3 });
    assert.equal((await band()).unsure, true);
    await meters(page, { sc: true });
    assert.equal((await band()).chord, 'Listening…');

    await emit(page, 'hello', { midi: true });
    await meters(page, { midiNotes: 3 });
    assert.deepEqual(await band(), { chord: 'Listening…', unsure: true, lit: true, light: '3 keys held' });
    await meters(page, {});
    assert.deepEqual(await band(), { chord: 'No keys held', unsure: true, lit: false, light: 'no keys' });
    await close();
});

test('the In/Out panel: latency text, level bars, power, FX on and the band\'s sound switch', async () => {
    // The Classic layout shows the sound switch in the key band.
    const { page, close } = await classicPage({ params: { bypass: 0, fxTarget: 0 } });
    for (const [ms, want] of [[12, '12 ms · OK for recording'], [12.4, '12 ms · OK for recording'], [13, '13 ms · for mixing']]) {
        await meters(page, { latencyMs: ms, inDb: -30, outDb: 0 });
        assert.equal(await text(page, '.qp-lat'), want);
    }
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('.io-bars i')].map((i) => i.style.height)), ['50%', '100%']);
    assert.equal(await page.evaluate(() => document.querySelector('.power').classList.contains('on')), true, 'lit while heard');
    await page.click('.power');
    await page.getByRole('button', { name: 'Harmonies', exact: true }).click();
    assert.equal(await page.isVisible('#hdr .sound-switch'), false);
    await page.click('#keyBand [data-eng="1"]');
    assert.deepEqual(await sets(page), [['bypass', 1], ['fxTarget', 1], ['engMode', 1]]);
    assert.equal(await page.evaluate(() => document.querySelector('.power').classList.contains('on')), false);
    assert.equal(await page.isVisible('.io-mix .knob'), true, 'the Mix knob in Vocoder');
    assert.equal(await page.isVisible('.io-fxon'), false);
    await close();
});

test('the live pitch picture: only key lines without pitch, then the lead and each voice that is on', async () => {
    const { page, errors, close } = await classicPage({ params: { v1On: 1, v1Int: 6, v2On: 0 } });
    await page.clock.runFor(2000);
    const empty = await page.evaluate(() => ({ target: pitchTarget(), range: [LIVE.lo, LIVE.hi], lead: pitchPaths(pitchLayout(800, 230)).lead.filter(Boolean).length }));
    assert.deepEqual(empty.target, [53, 72]);
    assert.ok(Math.abs(empty.range[0] - 53) < 0.01 && Math.abs(empty.range[1] - 72) < 0.01);
    assert.equal(empty.lead, 0);

    for (let i = 0; i < 30; i++) await meters(page, { pitch: 440, inDb: -20, harmNotes: [-1, 72, 76, -1, -1, -1, -1, -1] });
    await page.clock.runFor(5000);
    const r = await page.evaluate(() => {
        const cv = document.querySelector('#livePic');
        const lay = pitchLayout(cv.clientWidth, 230);
        const p = pitchPaths(lay);
        const last = (pts) => pts[pts.length - 1];
        const dpr = window.devicePixelRatio || 1;
        const px = cv.getContext('2d').getImageData(Math.round(lay.nowX * dpr), Math.round(lay.y(69) * dpr), 1, 1).data;
        return { target: pitchTarget(), lead: last(p.lead), y69: lay.y(69), nowX: lay.nowX, v1: last(p.voices[1]), y72: lay.y(72), v2: p.voices[2], px: [...px] };
    });
    assert.deepEqual(r.target, [61, 80], 'centred on 69..72 with the least span of 19');
    assert.deepEqual(r.lead, [r.nowX, r.y69]);
    assert.deepEqual(r.v1, [r.nowX, r.y72]);
    assert.equal(r.v2, null, 'a voice that is off draws nothing even with a note');
    assert.ok(r.px[0] > 200 && r.px[1] > 200 && r.px[2] > 200, `the lead's dot on the now line: ${r.px}`);
    assert.deepEqual(errors, []);
    await close();
});

test('the no-input notice and the legend', async () => {
    const { page, close } = await classicPage({ params: { v1On: 1, v1Int: 6 } });
    await meters(page, { inDb: -20 });
    assert.equal(await page.isHidden('.noinput'), true);
    await page.clock.runFor(1400);
    await meters(page, { inDb: -70 });
    assert.equal(await page.isHidden('.noinput'), true, 'not before 1500 ms');
    await page.clock.runFor(200);
    await meters(page, { inDb: -70 });
    assert.equal(await text(page, '.noinput'), 'No vocal coming in · press Play in your DAW');
    await meters(page, { inDb: -70, playing: true });
    assert.equal(await text(page, '.noinput'), 'No vocal coming in · check the track’s input');
    await meters(page, { inDb: -30, pitch: 440, harmNotes: [-1, 72, -1, -1, -1, -1, -1, -1] });
    assert.equal(await page.isHidden('.noinput'), true);
    const legend = () => page.evaluate(() => [...document.querySelectorAll('.legend .lg-item')].map((s) => s.textContent));
    assert.deepEqual(await legend(), ['You A4', '2 · +3rd C5']);
    await meters(page, { pitch: 0, harmNotes: [-1, -1, -1, -1, -1, -1, -1, -1] });
    assert.deepEqual(await legend(), ['You —', '2 · +3rd ·']);
    await emit(page, 'params', { engMode: 1 });
    await meters(page, { clarity: 0.5 });
    assert.deepEqual(await legend(), ['You —', '2 · +3rd ·', 'Clarity Soft']);
    await close();
});

test('live texts and canvases of the Edit pages', async () => {
    const { page, errors, close } = await classicPage({ params: { v1On: 1, hMode: 0 } });
    const freq = [200, 261.63, 400, 880];
    for (const chord of ['Am', 'F', 'Am', 'C']) {
        await meters(page, { chord, sc: true, harmSrc: 1, freq, env: [0.5, 0.5, 0.5, 0.5], specIn: new Array(64).fill(-40), specOut: new Array(64).fill(-46), pitch: 440, inDb: -20, harmNotes: [-1, 72, -1, -1, -1, -1, -1, -1], cls: [0.2, 0.8, 0, 0] });
    }
    const texts = () => page.evaluate(() => ['bandCount', 'hSrcLine', 'scPill', 'scChord', 'phonHead'].map((id) => document.getElementById(id).textContent));
    assert.deepEqual(await texts(), ['4 bands', 'Following the key · voices C5', 'following', 'C', 'voiced · A4']);
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#scRecent .chip')].map((c) => c.textContent)), ['C', 'Am', 'F']);
    await emit(page, 'params', { hMode: 1 });
    await meters(page, { chord: 'Am7', harmSrc: 1, sc: true, inDb: -20 });
    assert.equal((await texts())[1], "Following the song's chords (Am7)");
    await meters(page, { harmSrc: 0, inDb: -20 });
    assert.deepEqual((await texts()).slice(1), ['No chords coming in: following the key', 'waiting', '—', 'unvoiced']);

    await emit(page, 'params', { engMode: 1 });
    const inked = (id) => page.evaluate((i) => {
        const cv = document.getElementById(i);
        const d = cv.getContext('2d').getImageData(0, 0, cv.width, cv.height).data;
        let n = 0;
        for (let k = 3; k < d.length; k += 4) if (d[k] > 0) n++;
        return n;
    }, id);
    for (const [tab, id] of [['Bands', 'specCv'], ['Phonemes', 'phonCv']]) {
        await page.evaluate((t) => showTab(t), tab);
        await page.clock.runFor(100);
        assert.ok((await inked(id)) > 500, `${id} is drawn`);
    }
    assert.equal(await page.evaluate(() => bandNote(261.63)), 60, 'a band on C4 names it');
    assert.equal(await page.evaluate(() => bandNote(400)), -1);
    assert.deepEqual(errors, []);
    await close();
});
