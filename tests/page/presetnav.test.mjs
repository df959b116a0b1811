// Preset navigation: stepping through the menu, the save dialog and deleting a user preset.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clearSent, emit, sent, useBrowser } from './harness.mjs';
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
    assert.equal(await current(page), 'u:Mine');
    assert.deepEqual((await sent(page, 'presetLoad')).map((e) => e.payload), [{ name: 'Mine' }]);
    await page.click('#presetNext');
    await page.click('#presetNext');
    assert.equal(await current(page), 'f:Init · Dry Vocal', '› from the last user preset wraps to the first factory preset');
    await page.click('#presetPrev');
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
    assert.equal(await toastText(page), 'Saved “Thirds · Wild” to your favourites');
    assert.deepEqual(await page.evaluate(() => window.__fav), [['u:Thirds · Wild', true]]);
    await close();
});

test('Delete needs two clicks within 2.5 s and is offered only while a user preset is current', async () => {
    const { page, close } = await fullPage();
    await emit(page, 'presetList', ['Mine']);
    await page.click('#setBtn');
    assert.equal(await page.isDisabled('#delBtn'), true);
    await page.evaluate(() => loadPreset('u:Mine'));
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
