// The whole-song map: recording and stopping, cutting "songStats" into sections, editing their
// types, applying and clearing the map, and loading it from "hello".

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clearSent, emit, openPage, readyPage, sent, useBrowser } from './harness.mjs';
import { meters } from './meters.mjs';

useBrowser();

const rows = (page) => page.evaluate(() => [...document.querySelectorAll('.sm-row')].map((r) => [...r.children].map((c) => (c.tagName === 'SELECT' ? c.value : c.textContent))));
const note = (page) => page.textContent('.sm-note');

test('record, stop and map: a song with gaps and two lifts; types can change; Apply and Clear', async () => {
    const { page, errors, close } = await readyPage({ params: { sib: 45, res: 30, sectionsOn: 0 } });
    await page.evaluate(() => showTab('Analyze'));
    assert.equal(await page.textContent('.sm-timeline'), 'No map yet');
    await page.getByRole('button', { name: 'Record song' }).click();
    assert.deepEqual((await sent(page, 'songStart')).length, 1);
    assert.deepEqual([await page.isDisabled('text=Record song'), await page.isDisabled('text=Stop and map')], [true, false]);
    assert.equal(await note(page), 'Recording. Play the whole vocal from the start in your DAW, then press Stop and map.');
    await meters(page, { songRec: true, songBars: 7 });
    assert.equal(await note(page), 'Recording… 8 bars so far. Press Stop and map when the vocal ends.');
    await page.getByRole('button', { name: 'Stop and map' }).click();
    assert.deepEqual((await sent(page, 'songStop')).length, 1);

    await page.evaluate(() => onSongStats(demoSongStats()));
    assert.equal(await note(page), "Found 8 sections over 48 bars. Change any section's type, then Apply map.");
    const r = await rows(page);
    assert.deepEqual(r.map((x) => x.slice(0, 3)), [
        ['Gap 1', 'bars 1–2', 'gap'], ['Verse 1', 'bars 3–12', 'verse'], ['Lift 1', 'bars 13–18', 'lift'], ['Gap 2', 'bars 19–20', 'gap'],
        ['Verse 2', 'bars 21–32', 'verse'], ['Lift 2', 'bars 33–40', 'lift'], ['Verse 3', 'bars 41–46', 'verse'], ['Gap 3', 'bars 47–48', 'gap']]);
    assert.deepEqual([r[0][3], r[1][3], r[2][3]], ['smear 45 · hold 60', 'bands 32 · release 45 · sib 45 · width 40 · hold 0 · smear 0',
        'bands 24 · release 180 · width 85 · hold 35 · res 40']);
    await page.selectOption('.sm-row:nth-child(2) select', 'off');
    assert.equal((await rows(page))[1][3], 'no changes');
    await meters(page, { section: 2 });
    assert.equal(await page.evaluate(() => [...document.querySelectorAll('.sm-seg')].findIndex((s) => s.classList.contains('now'))), 2);

    await clearSent(page);
    await page.getByRole('button', { name: 'Apply map' }).click();
    const [applied] = (await sent(page, 'sections')).map((e) => e.payload);
    assert.equal(applied.bpb, 4);
    assert.deepEqual(applied.list[0], { name: 'Gap 1', type: 'gap', start: 0, end: 8, b0: 0, b1: 2, ov: { smear: 45, hold: 60 } });
    assert.deepEqual(applied.list[1], { name: 'Verse 1', type: 'off', start: 8, end: 48, b0: 2, b1: 12, ov: {} });
    assert.deepEqual((await sent(page, 'set')).map((e) => e.payload), [{ id: 'sectionsOn', v: 1 }]);
    assert.equal(await page.textContent('#toast'), 'Song map applied · Ostrel follows the sections while your DAW plays');
    assert.equal(await page.textContent('text=Auto song map: On'), 'Auto song map: On');

    await clearSent(page);
    await page.getByRole('button', { name: 'Clear' }).click();
    assert.deepEqual((await sent(page, 'sections')).map((e) => e.payload), [{ list: [], bpb: 4 }]);
    assert.deepEqual((await sent(page, 'set')).map((e) => e.payload), [{ id: 'sectionsOn', v: 0 }]);
    assert.equal(await page.isDisabled('text=Apply map'), true);
    assert.equal(await page.textContent('.sm-timeline'), 'No map yet');
    assert.deepEqual(errors, []);
    await close();
});

test('cutting: nothing recorded, too short, 16-bar sections, splits on level and consonants, 3/4 time', async () => {
    const { page, close } = await readyPage();
    const r = await page.evaluate(() => {
        const song = (bars, beatsPerBar) => ({ frames: bars.map((b) => b.f), cons: bars.map((b) => b.c * b.f), rms: bars.map((b) => b.r * b.f), hopSec: 0.01, beatsPerBar });
        const verse = { f: 300, c: 0.3, r: 0.05 };
        const cut = (st) => {
            const x = cutSong(st);
            return { note: x.note, spans: x.sections && x.sections.map((s) => `${s.type} ${s.b0}-${s.b1}`), bpb: x.bpb };
        };
        return {
            empty: cut({ frames: [], vowel: [], cons: [], sib: [], rms: [], hopSec: 0.01, beatsPerBar: 4 }),
            absent: cut({}),
            oneBar: cut(song([verse])),
            long: cut(song(Array(20).fill(verse))),
            wordy: cut(song([...Array(8).fill(verse), ...Array(8).fill({ f: 300, c: 0.5, r: 0.05 })], 3)),
        };
    });
    const nothing = 'Nothing was recorded. Make sure your DAW is playing while Ostrel records, and that the vocal reaches Ostrel (watch the Input meter).';
    assert.deepEqual([r.empty.note, r.empty.spans, r.absent.note], [nothing, null, nothing]);
    assert.equal(r.oneBar.note, 'Heard 3.0 s of vocal in 1 bar. That is too short to find song sections: record at least a verse and a chorus, then press Stop and map.');
    assert.deepEqual(r.long.spans, ['verse 0-16', 'verse 16-20'], 'a long verse is cut into 16-bar sections');
    assert.deepEqual([r.wordy.spans, r.wordy.bpb], [['verse 0-8', 'verse 8-16'], 3], 'more consonants start a section');
    await close();
});

test('"hello" loads the map: bars from start and end, types and overrides checked; Apply waits for a change', async () => {
    const { page, close } = await readyPage({ hello: { sections: { bpb: 3, list: [
        { name: 'Intro', start: 0, end: 12, ov: { bands: 20, bad: 'x' } },
        { type: 'lift', b0: 4, b1: 8, start: 99, end: 99 },
        { name: 'Odd', type: 'chorus', start: 24, end: 30 },
        'junk', null,
    ] } } });
    await page.evaluate(() => showTab('Analyze'));
    assert.deepEqual(await rows(page), [
        ['Intro', 'bars 1–4', 'verse', 'bands 20'], ['Lift', 'bars 5–8', 'lift', 'no changes'], ['Odd', 'bars 9–10', 'verse', 'no changes']]);
    assert.equal(await page.isDisabled('text=Apply map'), true);
    await emit(page, 'hello', { sections: null });
    assert.deepEqual(await rows(page), []);
    await close();
});

test('in the browser preview Record song maps the simulated song after 1.2 s', async () => {
    const { page, errors, close } = await openPage({ backend: false });
    await page.evaluate(() => showTab('Analyze'));
    await page.getByRole('button', { name: 'Record song' }).click();
    await page.clock.runFor(1100);
    assert.equal(await page.locator('.sm-row').count(), 0);
    await page.clock.runFor(200);
    assert.equal(await page.locator('.sm-row').count(), 8);
    assert.equal(await page.isDisabled('text=Record song'), false);
    assert.deepEqual(errors, []);
    await close();
});
