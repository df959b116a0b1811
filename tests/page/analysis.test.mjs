// Quick analysis: Analyze and Cancel with their progress texts, the suggestions of a result in
// each sound mode with Apply and Apply all as undo steps, the vocal profile, and the clarity display.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clearSent, emit, openPage, readyPage, sent, useBrowser } from './harness.mjs';
import { meters } from './meters.mjs';
import { voiceParams } from './voiceparams.mjs';

useBrowser();

const buttons = (page) => page.evaluate(() => ['#analyzeMenuBtn', '#analyzeBtn'].map((s) => document.querySelector(s).textContent));
const titles = (page) => page.evaluate(() => [...document.querySelectorAll('.sug b')].map((b) => b.textContent));

test('Analyze starts and cancels; the progress reads "Waiting for singing" after 2 s without a change', async () => {
    const { page, close } = await readyPage();
    await page.click('#setBtn');
    await page.click('#analyzeMenuBtn');
    assert.equal((await sent(page, 'analyze')).length, 1);
    assert.deepEqual(await buttons(page), ['Listening… 0% · Cancel', 'Listening… 0% · Cancel']);
    assert.equal(await page.textContent('#toast'), 'Play the vocal now. Analyze needs about 4 seconds of singing.');
    await meters(page, { anState: 1, anProgress: 0.25, inDb: -20 });
    assert.deepEqual(await buttons(page), ['Listening… 25% · Cancel', 'Listening… 25% · Cancel']);
    await page.clock.runFor(2100);
    await meters(page, { anState: 1, anProgress: 0.25, inDb: -70 });
    assert.equal((await buttons(page))[0], 'Waiting for singing (25%) · Cancel');
    assert.match(await page.getAttribute('#analyzeBtn', 'data-x'), /-70 dB/);
    await meters(page, { anState: 1, anProgress: 0.3, inDb: -20 });
    assert.equal((await buttons(page))[1], 'Listening… 30% · Cancel');
    await page.evaluate(() => showTab('Analyze'));
    await page.click('#analyzeBtn');
    assert.equal((await sent(page, 'analyzeCancel')).length, 1);
    assert.deepEqual(await buttons(page), ['Analyze', 'Analyze']);
    assert.equal(await page.textContent('#toast'), 'Analyze cancelled');
    await close();
});

test('a result in Real voices: suggestions and profile; Apply and Apply all are undo steps, later rows build on earlier ones', async () => {
    const { page, errors, close } = await readyPage({ params: voiceParams({ inGain: 0 }) });
    await emit(page, 'analysis', { vowel: 0.6, cons: 0.4, sib: 0.25, hf: 0.2, levelDb: -30, keyRoot: 2, keyMinor: 0, keyConf: 0.5, sc: false });
    assert.equal(await page.evaluate(() => curTab), 'Analyze');
    assert.equal(await page.textContent('#toast'), 'Analysis done · 6 suggestions');
    assert.deepEqual(await titles(page), ['Lock the key to D major', 'Harmony follows: Key', 'One voice, a third above', 'Glide 30 ms',
        'Voices at 50% or less', 'Input +12 dB']);
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('.prof-row')].map((r) => r.textContent)), [
        'Detected keyD major · 50%', 'Vowels / consonants60% / 40%', 'Sibilance share25%', 'Loudest level (RMS)-30.0 dBFS', 'Sidechainnot connected']);

    await clearSent(page);
    await page.click('.sug:nth-child(3) .sug-apply');
    const one = Object.fromEntries((await sent(page, 'set')).map((e) => [e.payload.id, e.payload.v]));
    assert.deepEqual([one.v0On, one.v1On, one.v1Int, one.v1Pan, one.v1Lvl, one.v2On], [0, 1, 6, -30, 55, 0]);
    assert.equal(await page.textContent('.sug:nth-child(3) .sug-apply'), 'Applied');
    assert.equal(await page.isDisabled('.sug:nth-child(3) .sug-apply'), true);
    assert.equal(await page.evaluate(() => undoStack.length), 1);

    await clearSent(page);
    await page.click('.sug-all');
    const all = (await sent(page, 'set')).map((e) => [e.payload.id, e.payload.v]);
    assert.deepEqual(all, [['keyAuto', 0], ['root', 2], ['scale', 1], ['hMode', 0], ['hGlide', 30], ['v1Lvl', 50], ['inGain', 12]]);
    assert.equal(await page.evaluate(() => undoStack.length), 2);
    assert.equal(await page.textContent('#toast'), 'All suggestions applied');
    assert.deepEqual(errors, []);
    await close();
});

test('"Set the key by hand" switches Auto Key off', async () => {
    const { page, close } = await readyPage({ params: voiceParams({ keyAuto: 1 }) });
    await emit(page, 'analysis', { vowel: 0.8, cons: 0.2, sib: 0.1, levelDb: -10, keyRoot: 9, keyMinor: 1, keyConf: 0.1, sc: false });
    assert.equal((await titles(page))[0], 'Set the key by hand');
    await clearSent(page);
    await page.click('.sug:nth-child(1) .sug-apply');
    assert.deepEqual((await sent(page, 'set')).map((e) => [e.payload.id, e.payload.v]), [['keyAuto', 0]]);
    await close();
});

test('a result in Vocoder: key, bands, sibilance, release, carrier and the consonant guard while scrambling', async () => {
    const { page, close } = await readyPage({ params: { engMode: 1, morph: 30 } });
    await emit(page, 'analysis', { vowel: 0.8, cons: 0.2, sib: 0.3, hf: 0.1, levelDb: -10, keyRoot: 9, keyMinor: 1, keyConf: 0.1, sc: true });
    assert.deepEqual(await titles(page), ['Keep Auto key', '24 bands', 'Sibilance 61%', 'Release 80 ms', 'Song chords on vowels', 'Consonant guard 80%']);
    assert.equal(await page.evaluate(() => document.querySelectorAll('.sug.warn').length), 1, 'sibilance above 45 % is a warning');
    await emit(page, 'params', { morph: 0 });
    await emit(page, 'analysis', { cons: 0.5, sib: 0, levelDb: -10, keyConf: 0.9, keyRoot: 0, keyMinor: 1 });
    assert.deepEqual(await titles(page), ['Lock the key to C minor', '32 bands', 'Sibilance 25%', 'Release 40 ms', 'Harmony on vowels']);
    await close();
});

test('the clarity display in the strip and on the Analyze page', async () => {
    const { page, close } = await readyPage({ params: { engMode: 1 } });
    const show = () => page.evaluate(() => [document.querySelector('#stClarity').textContent, document.querySelector('.cl-big').textContent,
        document.querySelector('.clbar.wide i').style.width, document.querySelector('.cl-note').textContent]);
    const cases = [
        [{ clarity: -1 }, ['listening…', '—', '0%', 'clarity: sing for a few seconds to measure it']],
        [{ clarity: 0.7 }, ['Clear', 'Clear', '87.5%', 'clarity, measured from the audio (0.70)']],
        [{ clarity: 0.45 }, ['Soft', 'Soft', '56.25%', 'clarity, measured from the audio (0.45)']],
        [{ clarity: 0.3 }, ['Smeared', 'Smeared', '37.5%', 'clarity, measured from the audio (0.30)']],
        [{ clarity: 0.9 }, ['Clear', 'Clear', '100%', 'clarity, measured from the audio (0.90)']],
        [{ clarity: 0.1 }, ['Blurred', 'Blurred', '12.5%', 'clarity, measured from the audio (0.10)']],
    ];
    for (const [m, want] of cases) {
        await meters(page, m);
        assert.deepEqual(await show(), want, JSON.stringify(m));
    }
    await close();
});

test('in the browser preview Analyze finishes by itself with the simulated result', async () => {
    const { page, errors, close } = await openPage({ backend: false });
    await page.click('#setBtn');
    await page.click('#analyzeMenuBtn');
    await page.clock.runFor(800);
    assert.match((await buttons(page))[0], /^Listening… [3-6]0% · Cancel$/);
    await page.clock.runFor(1000);
    assert.equal(await page.evaluate(() => curTab), 'Analyze');
    assert.equal((await titles(page))[0], 'Lock the key to F minor');
    assert.deepEqual(await buttons(page), ['Analyze', 'Analyze']);
    assert.deepEqual(errors, []);
    await close();
});
