// The Clean layout over the rack: what it moves and adds, its cards, group bar and pop-ups, and
// Classic putting everything back.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { centre, emit, useBrowser } from './harness.mjs';
import { soundPage } from './views.mjs';

useBrowser();

async function cleanPage(params, viewport) {
    const opened = await soundPage({ viewport, storage: { 'ostrel.layout': 'classic' }, sound: { lvlOn: 0, pitchOn: 1, dlyOn: 1, rvbOn: 1, ...params } });
    await opened.page.evaluate(() => setLayout('clean', true));
    await opened.page.clock.runFor(20);
    return opened;
}

const cards = (page) => page.evaluate(() => $$('#clCards .cl-card').filter((c) => getComputedStyle(c).display !== 'none').map((c) => c.dataset.k));
const popTitle = (page) => page.evaluate(() => ($('.cpop') ? $('.cpop h4').textContent : null));

test('Clean moves the pieces into place and Classic puts every one back, as often as you switch', async () => {
    const { page, close } = await soundPage({ storage: { 'ostrel.layout': 'classic' }, sound: { dlyOn: 1 } });
    await page.clock.runFor(20);
    const classic = () => page.evaluate(() => [$('#hdr').outerHTML, $('#pane-rack').outerHTML, $('#setMenu').outerHTML]);
    const before = await classic();
    for (let i = 0; i < 2; i++) {
        await page.evaluate(() => setLayout('clean', true));
        const r = await page.evaluate(() => ({
            display: $$('#clDisplay [data-k], #clDisplay [data-guide]').map((n) => n.dataset.k || n.dataset.guide),
            soundBeforeNav: $('.sound-switch').nextElementSibling.id,
            status: !!$('#hdr #clStatus') && $('.brand').nextElementSibling.id === 'clStatus',
            rollRow: $$('#rndRow > button').map((b) => b.id),
            tilesShown: getComputedStyle($('#rkTiles')).display !== 'none',
        }));
        assert.deepEqual(r, { display: ['voices', 'vocoder', 'keyband', 'io'], soundBeforeNav: 'presetNav', status: true,
            rollRow: ['rndItem', 'mutItem', 'rndBtn', 'mutBtn'], tilesShown: false });
        await page.evaluate(() => setLayout('classic', true));
        await page.clock.runFor(20);
        assert.deepEqual(await classic(), before, `back in place, round ${i + 1}`);
    }
    await close();
});

test('cards: Level, then the effects that are on in chain order; the group bar counts them', async () => {
    const { page, close } = await cleanPage();
    assert.deepEqual(await cards(page), ['level', 'tune', 'delay', 'reverb']);
    await page.evaluate(() => setOrder([0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11], true));
    await page.clock.runFor(20);
    assert.deepEqual(await cards(page), ['level', 'tune', 'reverb', 'delay']);
    const bar = await page.evaluate(() => $$('#clGroups .cl-group').map((b) => [b.dataset.group, $('.cl-gcount', b).hidden ? '' : $('.cl-gcount', b).textContent,
        $$('.cl-gdots i', b).length]));
    assert.deepEqual(bar, [['Level', '', 0], ['Tune', '', 1], ['Tone', '', 0], ['Space', '2', 2], ['Mangle', '', 0]]);
    assert.equal(await page.textContent('#clCount'), '3 effects on');
    assert.equal(await page.isVisible('#clOrder'), true);
    await page.click('#clOrder');
    assert.equal(await page.textContent('#toast'), 'Effects back in their usual order');
    await page.clock.runFor(20);
    assert.equal(await page.isVisible('#clOrder'), false);
    await close();
});

test('+ Add effect and the group pop-ups switch effects on, one undo step each', async () => {
    const { page, close } = await cleanPage();
    await page.click('.cl-add');
    assert.equal(await popTitle(page), 'Add an effect');
    const offered = await page.evaluate(() => $$('.cpop .cp-item').map((b) => b.textContent));
    assert.deepEqual(offered, ['Ring', 'Drive', 'Metal', 'Sweep', 'Glitch', 'Tape stop', 'Tone', 'Double', 'Chorus', 'Widen']);
    await page.click('.cpop .cp-item >> text=Chorus');
    assert.deepEqual([await popTitle(page), await page.evaluate(() => [P.choOn, undoStack.length, dirty])], [null, [1, 1, true]]);
    assert.equal(await page.textContent('#toast'), 'Chorus added · drag its card to move it');
    assert.deepEqual(await cards(page), ['level', 'tune', 'chorus', 'delay', 'reverb']);

    await page.click('[data-group="Space"]');
    assert.equal(await popTitle(page), 'Space');
    assert.deepEqual(await page.evaluate(() => $$('.cpop .cp-row').map((r) => r.textContent)),
        ['DoubleOff', 'ChorusOn', 'WidenOff', 'DelayOn', 'ReverbOn']);
    await page.click('.cpop .cp-row:nth-child(4) .cp-switch');
    assert.deepEqual(await page.evaluate(() => [P.dlyOn, undoStack.length, $('.cpop .cp-row:nth-child(4)').textContent]), [0, 2, 'DelayOff']);
    assert.equal(await page.textContent('#toast'), 'Delay off');
    await page.click('[data-group="Space"]');
    assert.equal(await popTitle(page), null, 'opening the open one closes it');

    await page.evaluate(() => ['ringOn', 'distOn', 'combOn', 'filtOn', 'glitchOn', 'tapeOn', 'toneOn', 'dblOn', 'wdOn', 'dlyOn']
        .forEach((id) => setP(id, 1, true)));
    await page.clock.runFor(20);
    assert.equal(await page.isVisible('.cl-add'), false, 'every effect is on');
    await close();
});

test('More ▾ lends a card its hidden controls, extra panel and reset, and takes them back', async () => {
    const { page, close } = await cleanPage();
    const home = () => page.evaluate(() => {
        const card = $('#clCards .cl-card[data-k="delay"]');
        return [$$('.rk-main .knob', card).map((k) => k.dataset.id).join(), !!$('.rk-adv', card), !!$('.rk-rs', card)];
    });
    const atHome = await home();
    assert.deepEqual(atHome, ['dlyMix,dlyFb,dlyDuck', true, true]);
    await page.click('.cl-card[data-k="delay"] .cl-more');
    assert.equal(await popTitle(page), 'Delay: more controls');
    assert.deepEqual(await page.evaluate(() => [$$('.cpop .rk-adv').length, $$('.cpop .rk-rs').length, $$('.cpop .cp-body > .knob').length]),
        [1, 1, 0]);
    await page.keyboard.press('Escape');
    assert.deepEqual([await popTitle(page), await home()], [null, atHome]);

    // In a small window the card shows fewer knobs; the others come with More ▾.
    await page.setViewportSize({ width: 1000, height: 680 });
    await page.evaluate(() => setCompact());
    await page.click('.cl-card[data-k="delay"] .cl-more');
    assert.deepEqual(await page.evaluate(() => $$('.cpop .cp-body > .knob').map((k) => k.dataset.id)), ['dlyDuck']);
    await page.mouse.click(5, 670);
    assert.equal(await popTitle(page), null, 'a press outside closes it');
    assert.deepEqual(await home(), atHome);
    await close();
});

test('a card dragged by its name moves the effect in front of the card right of the pointer, or to the end', async () => {
    const { page, close } = await cleanPage({}, { width: 2400, height: 900 });
    const drag = async (k, x) => {
        const c = await centre(page, `.cl-card[data-k="${k}"] .rk-title`);
        await page.mouse.move(c.x, c.y);
        await page.mouse.down();
        await page.mouse.move(c.x + Math.sign(x - c.x) * 3, c.y);
        await page.mouse.move(x, c.y, { steps: 4 });
        await page.mouse.up();
    };
    const tune = await page.evaluate(() => $('.cl-card[data-k="tune"]').getBoundingClientRect().left + 5);
    await drag('reverb', tune);
    assert.equal(await page.textContent('#toast'), 'Reverb now before Tune');
    await page.clock.runFor(20);
    assert.deepEqual(await cards(page), ['level', 'reverb', 'tune', 'delay']);
    await drag('reverb', 2390);
    assert.equal(await page.textContent('#toast'), 'Reverb now comes last');
    await page.clock.runFor(20);
    assert.deepEqual(await cards(page), ['level', 'tune', 'delay', 'reverb']);
    const order = () => page.evaluate(() => FXO.join());
    const before = await order();

    const c = await centre(page, '.cl-card[data-k="tune"] .rk-title');
    await page.mouse.move(c.x, c.y);
    await page.mouse.down();
    await page.mouse.move(c.x + 5, c.y);
    await page.mouse.up();
    assert.equal(await order(), before, 'under 6 px is no drag');

    await page.focus('.cl-card[data-k="tune"] .rk-title');
    await page.keyboard.press('Alt+ArrowRight');
    await page.clock.runFor(20);
    assert.deepEqual(await cards(page), ['level', 'delay', 'tune', 'reverb'], 'one place right');
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Tune');
    await close();
});

test('the header status shows the key, the chords in Real voices and opens Live', async () => {
    const { page, close } = await cleanPage({ engMode: 0, hMode: 1 });
    await page.clock.runFor(450);
    assert.equal(await page.textContent('#clStatus'), 'Key? · Chords —');
    await emit(page, 'meters', { keyState: 2, keyRoot: 9, keyMinor: 1, keyConf: 0.9, chord: 'Am7', bpm: 96 });
    await page.clock.runFor(450);
    assert.equal(await page.textContent('#clStatus'), 'A minor · Chords Am7');
    await page.click('#clStatus');
    assert.equal(await page.evaluate(() => [$('#clDisplay').dataset.view, $('#clView').parentNode.dataset.guide].join()), 'live,keyband');
    await page.click('#clView [data-view="voices"]');
    assert.equal(await page.evaluate(() => $('#clView').closest('.rkcol').dataset.k), 'voices', 'in the top row of the voices column');
    await close();
});

test('the display\'s Ideas and Voices are the voices panel\'s own views; small windows drop the idea cards\' lines and pictures', async () => {
    const { page, close } = await soundPage({ storage: { 'ostrel.layout': 'clean', 'ostrel.vview': 'voices' } });
    const views = () => page.evaluate(() => [$('#clDisplay').dataset.view, $('#clView .on').dataset.view, $('#vpanel').dataset.vview,
        !!$('[data-vview-switch]').offsetParent]);
    assert.deepEqual(await views(), ['voices', 'voices', 'voices', false], 'the stored view, without the panel\'s own switch');
    await page.click('#clView [data-view="ideas"]');
    assert.deepEqual(await views(), ['ideas', 'ideas', 'ideas', false]);
    assert.equal(await page.evaluate(() => localStorage.getItem('ostrel.vview')), 'ideas');

    const ideaExtras = () => page.evaluate(() => ['.idea > span', '.idea .ideapic'].map((q) => $(q).getBoundingClientRect().width > 0));
    assert.deepEqual(await ideaExtras(), [true, true]);
    await page.setViewportSize({ width: 1000, height: 680 });
    await page.evaluate(() => window.dispatchEvent(new Event('resize')));
    assert.deepEqual(await ideaExtras(), [false, false]);
    await close();
});

test('the quick presets row shows only in its pop-up, unfolded, and goes back to its place when that closes', async () => {
    const { page, close } = await cleanPage({}, { width: 1180, height: 800 });
    assert.equal(await page.evaluate(() => quickFolded()), true, 'folded in a window under 840 px');
    assert.equal(await page.isVisible('#quickPresets'), false);
    await page.click('#clQuick');
    assert.equal(await popTitle(page), 'Quick presets');
    assert.equal(await page.isVisible('.cpop #quickPresets'), true);
    assert.ok(await page.locator('.cpop .qp-item').count() > 3, 'its presets show');
    await page.keyboard.press('Escape');
    assert.deepEqual([await popTitle(page), await page.isVisible('#quickPresets')], [null, false]);
    assert.equal(await page.evaluate(() => !!$('#pane-rack #quickPresets')), true);
    await close();
});

test('in a narrow window the cards wrap; a card dropped on the second row goes in front of the card there', async () => {
    const { page, close } = await cleanPage({ choOn: 1, wdOn: 1, dblOn: 1 }, { width: 1180, height: 800 });
    const rows = await page.evaluate(() => new Set($$('#clCards .cl-card:not(.cl-hide)').map((c) => Math.round(c.getBoundingClientRect().top))).size);
    assert.equal(rows, 2);
    const shown = await cards(page);
    const second = await page.evaluate(() => {
        const list = $$('#clCards .cl-card:not(.cl-hide)');
        const top = list[0].getBoundingClientRect().top;
        const c = list.find((x) => x.getBoundingClientRect().top > top + 10);
        const r = c.getBoundingClientRect();
        return { k: c.dataset.k, x: r.left + 8, y: r.top + 20 };
    });
    const from = await centre(page, `.cl-card[data-k="${shown[1]}"] .rk-title`);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(from.x + 10, from.y);
    await page.mouse.move(second.x, second.y, { steps: 5 });
    await page.mouse.up();
    await page.clock.runFor(20);
    const after = await cards(page);
    assert.equal(after.indexOf(shown[1]) + 1, after.indexOf(second.k), `${shown[1]} now stands in front of ${second.k}`);
    await close();
});

test('the preset list opens over the page under ☰, inside the window, and scrolls in itself', async () => {
    const { page, close } = await cleanPage({}, { width: 900, height: 640 });
    await page.click('#sideBtn');
    const r = await page.evaluate(() => ({ btn: $('#sideBtn').getBoundingClientRect(), side: $('#mixSide').getBoundingClientRect(),
        scroll: $('#work').scrollTop, list: getComputedStyle($('#mixSide .pl-list')).overflowY }));
    assert.equal(Math.round(r.side.top - r.btn.bottom), 6);
    assert.ok(r.side.left <= r.btn.left && r.side.right <= 900 - 12 && r.side.bottom <= 640 - 12, JSON.stringify(r.side));
    assert.deepEqual([r.scroll, r.list], [0, 'auto'], 'the page did not move');
    await close();
});

test('the display shows its extra knobs even when "More controls" was folded in Classic', async () => {
    const { page, close } = await soundPage({ storage: { 'ostrel.layout': 'classic' } });
    await page.click('.rkcol[data-k="voices"] .rk-more');
    assert.equal(await page.isVisible('.rkcol[data-k="voices"] .knob[data-id="hGlide"]'), false);
    await page.evaluate(() => setLayout('clean', false));
    assert.equal(await page.isVisible('.cl-controls .knob[data-id="hGlide"]'), true);
    await page.evaluate(() => setLayout('classic', false));
    assert.equal(await page.isVisible('.rkcol[data-k="voices"] .knob[data-id="hGlide"]'), false, 'folded again in Classic');
    await close();
});
