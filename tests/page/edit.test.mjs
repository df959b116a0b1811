// The Edit pages: their controls and ids, the lanes and lane samples, the step grid, the band
// matrix, the smear curve, the Harmony page and the FX and Mangle card racks.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { centre, clearSent, emit, sent, useBrowser } from './harness.mjs';
import { edits, frame, soundPage, toastText, undoDepth, values } from './views.mjs';

useBrowser();

const VIEW = { width: 1300, height: 1000 };

async function onTab(page, tab) {
    await page.click('#editBtn');
    await page.click(`[data-tab="${tab}"]`);
    await frame(page);
    await clearSent(page);
}

const grids = async (page) => (await sent(page, 'grid')).map((e) => e.payload);
const mask = (steps) => steps.reduce((m, s) => (m | (1 << s)) >>> 0, 0);

test('each page\'s chips, toggles and era cards send their own id with the plain value', async () => {
    const { page, close } = await soundPage({ viewport: VIEW, sound: { engMode: 1 } });
    const cases = [
        ['Bands', '.chips[data-id="bandMode"] .chip:has-text("Classic even")', 'set bandMode 1'],
        ['Bands', '.chips[data-id="keyHold"] .chip:has-text("Keep following")', 'set keyHold 0'],
        ['Bands', '.chips[data-id="root"] .chip:text-is("G")', 'set root 7'],
        ['Bands', '.chips[data-id="scale"] .chip:has-text("Dorian")', 'set scale 2'],
        ['Song Carrier', '.chips[data-id="voicing"] .chip:has-text("Octaves")', 'set voicing 2'],
        ['Sequencer', '.chips[data-id="seqRate"] .chip:has-text("1/8T")', 'set seqRate 3'],
        ['Sequencer', '#pane-sequencer .eb-head button.tog', 'set seqOn 1'],
        ['Smear', '#pane-smear button.tog:has-text("Freeze")', 'set freeze 1'],
        ['Smear', '.chips[data-id="echoTime"] .chip:has-text("1 bar")', 'set echoTime 5'],
        ['Character', '.era:has-text("Retro 78")', 'set era 5'],
    ];
    for (const [tab, sel, want] of cases) {
        await onTab(page, tab);
        await page.click(sel);
        assert.deepEqual(await edits(page), [want], sel);
    }
    assert.equal(await page.textContent('#eraHint'), 'Drift moves the bands, Drive saturates.');
    assert.equal(await page.isVisible('#pane-smear button.tog:has-text("Play frozen from MIDI")'), false, 'MIDI build only');
    await onTab(page, 'Smear');
    assert.equal(await page.textContent('#pane-smear button.tog.on'), 'Frozen');

    await onTab(page, 'Bands');
    await page.click('#pane-bands .act:has-text("Relisten")');
    assert.deepEqual((await sent(page)).map((e) => e.id), ['keyRelearn']);
    assert.equal(await toastText(page), 'Listening for the key again');
    const texts = await page.$$eval('#pane-bands .knob .kval', (k) => k.map((x) => x.textContent));
    assert.deepEqual(texts, ['32', '30%', '0.0 st', '45%', '35 ms', '7.5 oct', '40%']);
    await close();
});

test('lanes are built for the build that says "hello": MIDI keys only in the MIDI build, binders never doubled', async () => {
    const { page, close } = await soundPage({ viewport: VIEW, sound: { engMode: 1 } });
    const carriers = () => page.$$eval('.lane[data-lane="0"] select option', (o) => o.map((x) => x.textContent));
    const bindCount = () => page.evaluate(() => ['car0', 'lvl0', 'sens3'].map((id) => (binders.get(id) || []).length));
    assert.equal((await carriers()).includes('MIDI keys'), false);
    const counts = await bindCount();
    await emit(page, 'hello', { midi: true });
    assert.equal((await carriers()).at(-1), 'MIDI keys');
    await emit(page, 'hello', { midi: true });
    assert.deepEqual(await bindCount(), counts);
    assert.equal(await page.locator('.lane').count(), 4);

    await onTab(page, 'Phonemes');
    await page.selectOption('.lane[data-lane="2"] select', '8');
    assert.deepEqual(await edits(page), ['set car2 8']);
    await emit(page, 'meters', { cls: [0.25, 0.5, 1, 0] });
    assert.deepEqual(await page.$$eval('.ln-bar i', (b) => b.map((x) => x.style.width)), ['25%', '50%', '100%', '0%']);
    await close();
});

test('lane samples: a file over 10 MB is refused; a drop sends name and Base64 and picks the Lane sample carrier', async () => {
    const { page, close } = await soundPage({ viewport: VIEW, sound: { engMode: 1, car1: 3 } });
    await onTab(page, 'Phonemes');
    const drop = (size, name) => page.evaluate(([n, file]) => {
        const dt = new DataTransfer();
        dt.items.add(new File([new Uint8Array(n).map((_, i) => i + 1)], file));
        document.querySelector('.lane[data-lane="1"] .szone').dispatchEvent(new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true }));
    }, [size, name]);
    assert.equal(await page.evaluate(() => document.querySelector('.lane[data-lane="1"] .szone').classList.contains('dim')), true);

    await drop(11_000_000, 'long.wav');
    assert.equal(await toastText(page), 'That file is too big. Use a one-shot under 10 MB.');
    await page.clock.runFor(50);
    assert.deepEqual(await sent(page), []);

    await drop(3, 'hit.wav');
    await page.waitForFunction(() => window.__sent.some((e) => e.id === 'sampleDrop'));
    assert.deepEqual(await sent(page, 'sampleDrop'), [{ id: 'sampleDrop', payload: { lane: 1, name: 'hit.wav', b64: 'AQID' } }]);
    assert.deepEqual(await edits(page), ['set car1 10']);
    assert.equal(await toastText(page), 'Loading hit.wav');
    assert.equal(await page.evaluate(() => document.querySelector('.lane[data-lane="1"] .szone').classList.contains('dim')), false);

    await clearSent(page);
    await page.click('.lane[data-lane="3"] .szone button:has-text("Load")');
    await page.click('.lane[data-lane="1"] .szone button[aria-label="Remove the sample"]');
    assert.deepEqual((await sent(page)).map((e) => [e.id, e.payload.lane ?? e.payload.id, e.payload.v]),
        [['sampleLoad', 3, undefined], ['set', 'car3', 10], ['sampleClear', 1, undefined]]);
    await close();
});

test('sample names and missing samples: one toast each time the missing pattern changes', async () => {
    const { page, close } = await soundPage({ viewport: VIEW, sound: { engMode: 1 } });
    const names = () => page.$$eval('.sz-name', (n) => n.map((x) => [x.textContent, x.title]));
    await emit(page, 'samples', { names: ['kick.wav', 'gone.wav', '', 7], missing: [false, true, false, 'yes'] });
    assert.deepEqual(await names(), [['kick.wav', ''], ['Missing: gone.wav · drop or Load to replace', 'Missing: gone.wav. Drop the file again or click Load.'],
        ['Drop a sample', ''], ['Drop a sample', '']]);
    assert.equal(await toastText(page), 'A lane sample from this project could not be found. Drop it again or click Load.');
    await page.clock.runFor(2000);
    assert.equal(await page.isVisible('#toast.on'), false);
    await emit(page, 'samples', { names: ['kick.wav', 'gone.wav', '', ''], missing: [false, true, false, false] });
    assert.equal(await page.isVisible('#toast.on'), false, 'the same sample missing again: no second toast');
    await emit(page, 'samples', 'nonsense');
    assert.deepEqual((await names()).map((n) => n[0]), ['Drop a sample', 'Drop a sample', 'Drop a sample', 'Drop a sample']);
    await close();
});

test('step grid: a cell toggles one bit of its group; patterns; fewer steps shown keep all 32 bits', async () => {
    const { page, close } = await soundPage({ viewport: VIEW, sound: { engMode: 1, seqSteps: 8, seqOn: 1 } });
    await onTab(page, 'Sequencer');
    assert.equal(await page.$$eval('.sg-cell[data-r="0"]', (c) => c.filter((x) => !x.hidden).length), 8);
    assert.equal(await page.textContent('.sg-lab >> nth=11'), 'Sub 1');
    await page.click('.sg-cell[data-r="11"][data-s="3"]');
    assert.equal((await grids(page))[0].seq[11], (0xffffffff ^ 8) >>> 0);
    assert.equal((await grids(page))[0].seq[10], 0xffffffff);
    assert.deepEqual(await page.evaluate(() => [undoStack.length, dirty]), [1, true]);

    await page.clock.runFor(800);
    await page.click('#pane-sequencer .chip:has-text("Arp up")');
    const up = (await grids(page))[1].seq;
    assert.equal(up[11], mask([0, 6, 11, 12, 18, 23, 24, 30]), 'the lowest group on every step where s, s + 1 or s + 6 is a multiple of 12');
    assert.equal(await undoDepth(page), 2);
    await emit(page, 'params', { seqSteps: 4 });
    assert.equal(await page.evaluate(() => G.seq[11]), up[11], 'showing 4 steps keeps the mask');

    await emit(page, 'meters', { step: 2 });
    assert.deepEqual(await page.$$eval('.sg-cell.head', (c) => [...new Set(c.map((x) => x.dataset.s))]), ['2']);
    await emit(page, 'params', { seqOn: 0 });
    assert.equal(await page.locator('.sg-cell.head').count(), 0, 'no playhead while the sequencer is off');
    assert.equal(await page.evaluate(() => document.querySelector('#seqGrid').classList.contains('dim')), true);

    await page.click('#undoBtn');
    assert.equal(await page.evaluate(() => G.seq[11]), (0xffffffff ^ 8) >>> 0, 'undo brings the grid back');
    await close();
});

test('band matrix: a click routes one modulator band; presets; each an undo step', async () => {
    const { page, close } = await soundPage({ viewport: VIEW, sound: { engMode: 1 } });
    await onTab(page, 'Matrix');
    await page.click('.bm-cell[data-r="2"][data-c="5"]');
    assert.equal((await grids(page))[0].map[2], 5);
    assert.deepEqual(await page.$$eval('.bm-cell.on[data-r="2"]', (c) => c.map((x) => x.dataset.c)), ['5']);
    await page.clock.runFor(800);
    await page.click('#pane-matrix .chip:has-text("Shift +4")');
    assert.deepEqual((await grids(page))[1].map, Array.from({ length: 16 }, (_, i) => (i + 4) % 16));
    assert.equal(await undoDepth(page), 2);
    await close();
});

test('smear curve: press and drag set the bands under the pointer; one "grid" on release, one undo step', async () => {
    const { page, close } = await soundPage({ viewport: VIEW, sound: { engMode: 1, smear: 20 } });
    await onTab(page, 'Smear');
    const box = await page.locator('#smearCv').boundingBox();
    const at = (band, level) => [box.x + ((band + 0.5) / 24) * box.width, box.y + (1 - level) * box.height];
    await page.mouse.move(...at(3, 0.75));
    await page.mouse.down();
    await page.mouse.move(...at(5, 0.25));
    assert.deepEqual(await grids(page), [], 'nothing is sent while drawing');
    await page.mouse.up();
    const g = await grids(page);
    assert.equal(g.length, 1);
    assert.ok(Math.abs(g[0].smear[3] - 0.75) < 0.02 && Math.abs(g[0].smear[5] - 0.25) < 0.02, JSON.stringify(g[0].smear));
    assert.equal(g[0].smear[0], 0.5);
    assert.deepEqual(await page.evaluate(() => [undoStack.length, dirty]), [1, true]);
    await close();
});

test('Harmony page: style chips light while their style holds; "Use Harmony" is one step; cards fold away when off', async () => {
    const { page, close } = await soundPage({ viewport: VIEW, sound: { v0On: 0, v1On: 1, v2On: 1 } });
    await onTab(page, 'Harmony');
    assert.equal(await page.isVisible('.hstyles .chip:has-text("Double")'), true);
    assert.equal(await page.isVisible('.hstyles .chip:has-text("Unison robot")'), false);
    assert.equal(await page.textContent('.hoff > summary'), '6 voices are off: show to turn on');
    assert.deepEqual(await page.$$eval('.hwrap > .hgrid > .hcard', (c) => c.map((x) => x.dataset.v)), ['1', '2']);

    await page.click('.hstyles .chip:has-text("Thirds")');
    assert.deepEqual(await values(page, ['v0On', 'v1On', 'v1Lvl', 'v2On', 'v2Lvl']), { v0On: 0, v1On: 1, v1Lvl: 65, v2On: 1, v2Lvl: 65 });
    assert.equal(await toastText(page), 'Thirds voices');
    await frame(page);
    assert.deepEqual(await page.$$eval('.hstyles .chip.on', (c) => c.map((x) => x.textContent)), ['Thirds']);
    await page.locator('.hcard[data-v="1"] input[aria-label="Level"]').fill('30');
    await frame(page);
    assert.equal(await page.locator('.hstyles .chip.on').count(), 0, 'a changed voice unlights the chip');

    await emit(page, 'params', { engMode: 1 });
    await onTab(page, 'Harmony');
    await page.click('#pane-harmony .act:has-text("Use Harmony on vowels and nasals")');
    assert.deepEqual(await edits(page), ['set car0 11', 'set car3 11']);
    assert.equal(await toastText(page), 'Vowels and nasals now play Harmony');
    await page.click('.hstyles .chip:has-text("Unison robot")');
    assert.deepEqual(await page.evaluate(() => [0, 1, 2].map((i) => P[`v${i}On`])), [1, 0, 0], 'in Vocoder the unison is a voice');

    await emit(page, 'params', Object.fromEntries([0, 1, 2, 3, 4, 5, 6, 7].map((i) => [`v${i}On`, 1])));
    await frame(page);
    assert.equal(await page.isVisible('.hoff'), false, 'eight voices on: no fold');
    await emit(page, 'params', Object.fromEntries([0, 1, 2, 3, 4, 5, 6, 7].map((i) => [`v${i}On`, 0])));
    await frame(page);
    assert.equal(await page.textContent('.hoff > summary'),
        'All voices are off, so your vocal is dry. Pick a style above, or show the voices to turn one on');
    await close();
});

test('Harmony chord box: where the chord comes from, how sure it is, and what to do', async () => {
    const { page, close } = await soundPage({ viewport: VIEW, sound: { hMode: 0 } });
    await onTab(page, 'Harmony');
    const box = () => page.evaluate(() => [document.querySelector('.chordbox .bigchord').textContent,
        document.querySelector('.chordbox .bigchord').classList.contains('unsure'),
        document.querySelector('.cb-state').textContent, document.querySelector('.cb-note').textContent]);
    const cases = [
        [{ harmSrc: 1, chord: 'Am7', chordConf: 0.8, sc: true }, ['Am7', false, 'Chord from the sidechain', 'Harmony follows the key; switch to Chords to follow it.']],
        [{ harmSrc: 1, chord: 'Am7', chordConf: 0.3, sc: true }, ['Am7', true, 'Not sure about this chord yet',
            'Busy mix or a chord Ostrel does not know (it knows major, minor, 7, m7, maj7, sus2). The voices use the closest match, so listen to this part.']],
        [{ harmSrc: 2, harmNotes: [-1, 64, -1] }, ['Keys', false, 'Chord from the keys you hold', 'Hold a chord on your keyboard; the voices follow it.']],
        [{ harmSrc: 2, harmNotes: [-1, -1] }, ['—', false, 'Chord from the keys you hold', 'Hold a chord on your keyboard; the voices follow it.']],
        [{ harmSrc: 0, chord: 'F', sc: true }, ['F', true, 'Listening to the sidechain…', 'Play the song; the chord shows here once Ostrel hears it.']],
        [{ harmSrc: 0, chord: 'F', sc: false }, ['—', true, 'No chords coming in', 'Put a chord track or the mix on the sidechain to let the harmony follow the chords.']],
    ];
    for (const [m, want] of cases) {
        await emit(page, 'meters', m);
        assert.deepEqual(await box(), want, JSON.stringify(m));
    }
    await emit(page, 'params', { hMode: 1 });
    await emit(page, 'meters', cases[0][0]);
    assert.equal((await box())[3], 'Harmony voices sit on this chord.');
    await close();
});

test('FX and Mangle: "All off" is one undo step; the Mix chips; Roll asks the randomizer; the FX-on note', async () => {
    const { page, close } = await soundPage({ viewport: VIEW, sound: { dlyOn: 1, rvbOn: 1, distOn: 1, fxTarget: 0 } });
    await page.evaluate(() => {
        window.__rolls = [];
        hook('roll', (scope) => window.__rolls.push(scope));
    });
    await onTab(page, 'FX');
    assert.equal(await page.isVisible('#pane-fx p.status'), false);
    await page.click('#pane-fx .chips[data-id="fxTarget"] .chip:has-text("Harmonies only")');
    assert.equal(await page.isVisible('#pane-fx p.status'), true);
    assert.equal(await page.evaluate(() => document.querySelector('.fxcard[data-k="reverb"]').classList.contains('off')), false);
    await clearSent(page);
    await page.click('#pane-fx .act:has-text("All off")');
    assert.deepEqual(await edits(page), ['set lvlOn 0', 'set toneOn 0', 'set dblOn 0', 'set choOn 0', 'set wdOn 0', 'set dlyOn 0', 'set rvbOn 0']);
    assert.equal(await toastText(page), 'All FX off');
    assert.equal(await page.evaluate(() => document.querySelector('.fxcard[data-k="reverb"]').classList.contains('off')), true);
    assert.deepEqual(await page.$$eval('.fxcard[data-k="tone"] .fc-more .klab', (l) => l.map((x) => x.textContent)), ['Edge', 'Body']);
    await page.click('#pane-fx .act:has-text("Roll FX")');

    await onTab(page, 'Mangle');
    await page.click('#pane-mangle .chip:has-text("Half and half")');
    assert.deepEqual(await edits(page), ['set mix 50']);
    assert.equal(await page.textContent('#pane-mangle .chip.on'), 'Half and half');
    await page.clock.runFor(800);
    await clearSent(page);
    await page.click('#pane-mangle .act:has-text("All off")');
    assert.deepEqual(await edits(page), ['set pitchOn 0', 'set ringOn 0', 'set distOn 0', 'set combOn 0', 'set filtOn 0', 'set glitchOn 0', 'set tapeOn 0']);
    assert.equal(await toastText(page), 'All modifiers off');
    await page.click('#pane-mangle .act:has-text("Roll modifiers")');
    assert.deepEqual(await page.evaluate(() => window.__rolls), ['space', 'mangle']);
    assert.equal(await undoDepth(page), 4);
    await page.click('#undoBtn');
    assert.deepEqual(await values(page, ['distOn', 'mix']), { distOn: 1, mix: 50 });
    await close();
});
