// Preset navigation: stepping through the menu, the save dialog and deleting a user preset.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clearSent, emit, openPage, sent, useBrowser } from './harness.mjs';
import { fullPage } from './params.mjs';

useBrowser();

const current = (page) => page.evaluate(() => curPreset);
const toastText = (page) => page.textContent('#toast');

test('‹ and › step through factory then user presets and wrap at both ends', async () => {
    const { page, close } = await fullPage();
    await emit(page, 'presetList', ['Mine', 'Yours']);
    await page.click('#presetNext');
    assert.equal(await current(page), 'f:Hot Vox');
    assert.equal(await page.evaluate(() => undoStack.length), 1, 'a step is a preset load: one undo step');
    await page.evaluate(() => loadPreset('f:Mirror World'));
    await page.click('#presetNext');
    assert.equal(await current(page), 'f:Drum Mouth', 'the MIDI category is not offered in this build');
    await page.evaluate(() => loadPreset('f:Wormhole'));
    await page.click('#presetNext');
    assert.deepEqual((await sent(page, 'presetLoad')).map((e) => e.payload), [{ name: 'Mine' }]);
    assert.equal(await current(page), 'f:Wormhole', 'a user preset is current only once its sound has arrived');
    await emit(page, 'presetData', { name: 'Mine', data: { params: { mix: 30 } } });
    assert.equal(await current(page), 'u:Mine');
    await page.click('#presetNext');
    await page.click('#presetNext');
    assert.equal(await current(page), 'f:Init · Dry Vocal', '› steps on from a preset still on its way and wraps to the first');
    await page.click('#presetPrev');
    await emit(page, 'presetData', { name: 'Yours', data: { params: { mix: 40 } } });
    assert.equal(await current(page), 'u:Yours', '‹ from the first wraps to the last');
    await close();
});

test('the save dialog: the name field, Enter saves the snapshot, an empty name is refused, Escape cancels', async () => {
    const { page, close } = await fullPage();
    await page.evaluate(() => setP('mix', 40));
    await page.click('#saveBtn');
    assert.equal(await page.isVisible('#saveDlg'), true);
    assert.equal(await page.evaluate(() => [document.activeElement.id, $('#saveName').value, $('#saveName').maxLength].join('|')), 'saveName||60',
        'empty for a factory preset, focused');
    await page.keyboard.press('Enter');
    assert.equal(await toastText(page), 'Type a name first');
    assert.equal(await page.isVisible('#saveDlg'), true);
    assert.deepEqual(await sent(page, 'presetSave'), []);

    await page.keyboard.type('  Night Lead  ');
    await page.keyboard.press('z');       // typed into the field, never the undo key
    await page.keyboard.press('Backspace');
    await page.keyboard.press('Enter');
    const saves = await sent(page, 'presetSave');
    assert.equal(saves.length, 1);
    assert.equal(saves[0].payload.name, 'Night Lead');
    assert.equal(saves[0].payload.data.params.mix, 40);
    assert.equal('dryWet' in saves[0].payload.data.params, false);
    assert.equal(await page.isVisible('#saveDlg'), true, 'open until the plug-in answers');
    assert.deepEqual(await page.evaluate(() => [curPreset, dirty, userPresets.length]), ['f:Init · Dry Vocal', true, 0]);
    await emit(page, 'presetSaved', { ok: true, name: 'Night Lead' });
    assert.equal(await page.isVisible('#saveDlg'), false);
    assert.equal(await toastText(page), 'Saved “Night Lead”');
    assert.deepEqual(await page.evaluate(() => [curPreset, dirty, userPresets.join(','), $('#presetMenu').value]),
        ['u:Night Lead', false, 'Night Lead', 'u:Night Lead']);

    // Saving again starts from the current user preset's name; Escape cancels.
    await page.click('#saveBtn');
    assert.equal(await page.inputValue('#saveName'), 'Night Lead');
    await page.keyboard.press('Escape');
    assert.equal(await page.isVisible('#saveDlg'), false);
    assert.equal((await sent(page, 'presetSave')).length, 1);

    // Opened for an idea name by the heart: the saved preset becomes a favourite.
    await page.evaluate(() => {
        window.__fav = [];
        hook('presetSaved', (key, fav) => window.__fav.push([key, fav]));
        openSaveDialog({ name: 'Thirds · Wild', favourite: true });
    });
    await page.click('#saveOk');
    await emit(page, 'presetSaved', { ok: true, name: 'Thirds · Wild' });
    assert.equal(await toastText(page), 'Saved “Thirds · Wild” to your favourites');
    assert.deepEqual(await page.evaluate(() => window.__fav), [['u:Thirds · Wild', true]]);
    await close();
});

// The plug-in's answers as its handler gives them (UserPresets tests on the native side).
test('a save is shown only as the plug-in answers: the stored name, or the reason and nothing changed', async () => {
    const { page, close } = await fullPage();
    await emit(page, 'presetList', ['Mine']);
    await page.evaluate(() => setP('mix', 40));
    const state = () => page.evaluate(() => [curPreset, dirty, userPresets.join(','), $('#presetMenu').value]);
    const before = await state();
    const saveAs = async (name) => {
        await page.click('#saveBtn');
        await page.fill('#saveName', name);
        await page.keyboard.press('Enter');
    };

    const refusals = [
        ['???', 'That name cannot be a file name. Use letters or numbers, and do not start it with a dot.'],
        ['Full disk', 'That preset could not be saved.'],
    ];
    for (const [name, reason] of refusals) {
        await saveAs(name);
        await emit(page, 'presetSaved', { ok: false, reason });
        assert.equal(await toastText(page), reason);
        assert.deepEqual(await state(), before, `${name}: nothing changed`);
        assert.equal(await page.inputValue('#saveName'), name, 'the dialog stays open with the name');
        await page.keyboard.press('Escape');
    }
    assert.equal(await page.evaluate(() => undoStack.length), 1, 'saving is no undo step');

    // The name as stored is the one shown, listed and made current.
    await saveAs('Lead: Bright');
    await emit(page, 'presetSaved', { ok: true, name: 'Lead Bright' });
    await emit(page, 'presetList', ['Lead Bright', 'Mine']);
    assert.equal(await toastText(page), 'Saved “Lead Bright”');
    assert.deepEqual(await state(), ['u:Lead Bright', false, 'Lead Bright,Mine', 'u:Lead Bright']);

    // An answer nobody waits for changes nothing.
    await emit(page, 'presetSaved', { ok: true, name: 'Stray' });
    assert.deepEqual(await state(), ['u:Lead Bright', false, 'Lead Bright,Mine', 'u:Lead Bright']);
    await close();
});

test('the browser preview says it cannot save instead of pretending to', async () => {
    const { page, close } = await openPage({ backend: false });
    await page.click('#saveBtn');
    await page.fill('#saveName', 'Mine');
    await page.keyboard.press('Enter');
    assert.equal(await toastText(page), 'The browser preview cannot save presets');
    assert.deepEqual(await page.evaluate(() => [curPreset, userPresets.length]), ['f:Init · Dry Vocal', 0]);
    await close();
});

test('a user preset that cannot be read, or has gone, changes nothing; its values are limited to the ranges', async () => {
    const { page, close } = await fullPage({ params: { lvlOn: 1, mix: 50, engMode: 0 } });
    await emit(page, 'presetList', ['Broken', 'Gone', 'Wild']);
    await page.evaluate(() => setOrder([12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0], true));
    const state = () => page.evaluate(() => [curPreset, P.lvlOn, P.mix, FXO[0], undoStack.length, $('#presetMenu').value.startsWith('u:')]);
    const before = await state();
    const choose = (name) => page.evaluate((n) => {
        const menu = $('#presetMenu');
        menu.value = `u:${n}`;
        menu.dispatchEvent(new Event('change'));
    }, name);

    for (const data of [null, [], 7, 'text', { params: [] }, { order: [0] }]) {
        await choose('Broken');
        assert.equal((await state())[5], false, 'not shown as chosen while it is asked for');
        await clearSent(page);
        await emit(page, 'presetData', { name: 'Broken', data });
        assert.equal(await toastText(page), 'That preset could not be read', JSON.stringify(data));
        assert.deepEqual(await state(), before, JSON.stringify(data));
        assert.deepEqual(await sent(page), [], 'nothing sent');
    }

    // Gone from the folder: the editor toasts and sends the list without it.
    await choose('Gone');
    await emit(page, 'toast', 'That preset is no longer in your Presets folder.');
    await emit(page, 'presetList', ['Broken', 'Wild']);
    await emit(page, 'presetData', { name: 'Gone', data: { params: { mix: 1 } } });
    assert.deepEqual(await state(), before, 'a late answer for it changes nothing');

    // Values outside the plug-in's ranges are limited as the plug-in limits them.
    await choose('Wild');
    await emit(page, 'presetData', { name: 'Wild', data: { params: { mix: 250, bands: 3.7, engMode: 0.6, pitchSt: -99, v1Pan: 1e9, ringRatio: 0 } } });
    assert.deepEqual(await page.evaluate(() => [P.mix, P.bands, P.engMode, P.pitchSt, P.v1Pan, P.ringRatio]), [100, 8, 1, -24, 100, 0.125]);
    assert.deepEqual(await page.evaluate(() => [curPreset, undoStack.length]), ['u:Wild', before[4] + 1]);
    await close();
});

test('Delete needs two clicks within 2.5 s and is offered only while a user preset is current', async () => {
    const { page, close } = await fullPage();
    await emit(page, 'presetList', ['Mine']);
    await page.click('#setBtn');
    assert.equal(await page.isDisabled('#delBtn'), true);
    await page.evaluate(() => loadPreset('u:Mine'));
    await emit(page, 'presetData', { name: 'Mine', data: { params: {} } });
    assert.equal(await page.isDisabled('#delBtn'), false);
    await clearSent(page);

    await page.click('#delBtn');
    assert.equal(await page.textContent('#delBtn'), 'Delete “Mine”?');
    await page.clock.runFor(2600);
    assert.equal(await page.textContent('#delBtn'), 'Delete');
    await page.click('#delBtn');
    await page.clock.runFor(2000);
    assert.deepEqual(await sent(page, 'presetDelete'), [], 'the first click only arms it');
    await page.click('#delBtn');
    assert.deepEqual((await sent(page, 'presetDelete')).map((e) => e.payload), [{ name: 'Mine' }]);
    assert.equal(await toastText(page), 'Deleted “Mine”');
    assert.deepEqual(await page.evaluate(() => [curPreset, userPresets.length, $('#delBtn').disabled]), ['f:Init · Dry Vocal', 0, true]);
    assert.deepEqual(await sent(page, 'set'), [], 'the start preset is made current without loading it');

    await page.click('#folderBtn');
    assert.equal((await sent(page, 'presetFolder')).length, 1);
    await close();
});
