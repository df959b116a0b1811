// Hover help, the help texts given to controls, the Guide and the first minute.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { centre, emit, readyPage, useBrowser } from './harness.mjs';

useBrowser();

const tip = (page) => page.evaluate(() => ($('#tip').hidden ? null : [...$('#tip').children].map((n) => n.textContent)));

async function hover(page, selector) {
    const c = await centre(page, selector);
    await page.mouse.move(c.x, c.y);
}

test('hover help shows after 450 ms of rest, a knob adds its keys, a press or the wheel hides it', async () => {
    const { page, close } = await readyPage();
    await hover(page, '#resetAllBtn');
    await page.clock.runFor(440);
    assert.equal(await tip(page), null);
    await page.clock.runFor(20);
    assert.deepEqual(await tip(page), ['Back to the start sound: your dry vocal. Undo brings your sound back.']);
    const [tipBox, btn] = await page.evaluate(() => [$('#tip').getBoundingClientRect().top, $('#resetAllBtn').getBoundingClientRect().bottom]);
    assert.equal(Math.round(tipBox - btn), 8, 'centred 8 px under the element');

    await page.mouse.down();
    assert.equal(await tip(page), null, 'a press hides it at once');
    await page.mouse.up();

    await page.click('#editBtn');
    await hover(page, '#footer .knob[data-id="inGain"] .kdraw');
    await page.clock.runFor(460);
    const knobTip = await tip(page);
    assert.equal(knobTip[1], 'Drag up or down · Shift for fine · double-click for the default · click the value to type it');
    const [top, height, knobTop] = await page.evaluate(() => [$('#tip').getBoundingClientRect().top, $('#tip').offsetHeight,
        $('#footer .knob[data-id="inGain"]').getBoundingClientRect().top]);
    assert.equal(Math.round(knobTop - (top + height)), 8, 'near the bottom it goes 8 px above');
    await page.evaluate(() => $('#footer .knob[data-id="inGain"]').dispatchEvent(new WheelEvent('wheel', { bubbles: true, deltaY: 40 })));
    assert.equal(await tip(page), null);
    await close();
});

test('with hover help off no tip shows; switched on, tips come back after 450 ms', async () => {
    const { page, close } = await readyPage({ storage: { osTips: '0' } });
    await hover(page, '#resetAllBtn');
    await page.clock.runFor(1000);
    assert.equal(await tip(page), null);
    await page.click('#setBtn');
    assert.equal(await page.textContent('#tipsBtn'), 'Hover help: Off');
    await page.click('#tipsBtn');
    assert.equal(await page.textContent('#tipsBtn'), 'Hover help: On');
    assert.equal(await page.evaluate(() => localStorage.getItem('osTips')), '1');
    await hover(page, '#folderBtn');
    await page.clock.runFor(460);
    assert.deepEqual(await tip(page), ['Opens the folder that holds your presets.']);
    await close();
});

test('help texts are filled in for tabs, label-only knobs and chip rows; texts already there stay', async () => {
    const { page, close } = await readyPage();
    const r = await page.evaluate(() => {
        const host = el('div');
        tabPane('Mangle').append(host);
        knob(host, { id: 'ringHz', l: 'Freq', min: 20, max: 3000, log: true, u: ' Hz' });
        knob(host, { id: 'ringMix', l: 'Mix', x: 'Own help.' });
        chips(host, 'tapeLen', ['1/8', '1/4', '1/2', '1 bar']);
        fillHelp();
        return [$('#tab-harmony').dataset.x, $('.knob[data-id="ringHz"]', host).dataset.x, $('.knob[data-id="ringMix"]', host).dataset.x,
            $('.chips[data-id="tapeLen"]', host).dataset.x];
    });
    assert.deepEqual(r, ['Every harmony voice in detail: interval, level, detune, pan and drift.',
        'The tone your voice is multiplied with while the ring does not follow your voice.', 'Own help.', 'How long a tape stop takes.']);
    await close();
});

test('the Guide: topics in order, a box per region and module with its controls, search, and the ? key', async () => {
    const { page, close } = await readyPage();
    await page.click('#setBtn');
    await page.click('#guideBtn');
    assert.equal(await page.isVisible('#setMenu'), false);
    const titles = await page.evaluate(() => $$('#pane-guide .gbox h3').map((h) => h.textContent));
    assert.equal(await page.textContent('#pane-guide h2'), 'Ostrel Guide');
    assert.deepEqual(titles.slice(0, 3), ['Signal flow', 'What Ostrel does', 'Clean and Classic layout']);
    assert.equal(titles[24], 'Undo, A/B and help');
    for (const t of ['Top bar', 'Status strip', 'Real voices · Voices', 'Vocoder · Vocoder', 'Delay', 'Bands tab (Vocoder)', 'FX tab']) {
        assert.ok(titles.includes(t), t);
    }
    assert.equal(titles.some((t) => t.startsWith('Rack tab') || t.startsWith('Guide tab')), false);
    assert.ok(await page.evaluate(() => $$('#pane-guide .gbox').find((b) => $('h3', b).textContent === 'Top bar')
        .textContent.includes('Reset allBack to the start sound')), 'an entry: its accessible name and its help');

    await page.fill('#guideSearch', 'throw');
    const shown = await page.evaluate(() => $$('#pane-guide .gbox').filter((b) => !b.hidden).map((b) => [$('h3', b).textContent,
        b.classList.contains('topic'), $$('.gent', b).map((e) => [e.hidden, e.textContent])]));
    assert.deepEqual(shown.filter(([, topic]) => topic).map(([title]) => title), ['Choir throws'], 'the one topic, whole');
    const delay = shown.find(([title]) => title === 'Delay');
    assert.ok(delay[2].some(([hidden]) => hidden), 'the Delay box hides its other entries');
    for (const [hidden, text] of delay[2]) assert.equal(!hidden, /throw/i.test(text), text);
    assert.ok(delay[2].some(([hidden, text]) => !hidden && text.startsWith('Throw')));
    await page.fill('#guideSearch', '');
    assert.equal(await page.evaluate(() => $$('#pane-guide .gbox').filter((b) => b.hidden).length), 0);

    await page.focus('#guideSearch');
    await page.keyboard.press('?');
    assert.equal(await page.evaluate(() => curTab), 'Guide', 'typing ? into a field is text');
    await page.click('#pane-guide h2');
    await page.keyboard.press('?');
    assert.equal(await page.evaluate(() => curTab), 'Rack');
    await page.keyboard.press('?');
    assert.equal(await page.evaluate(() => curTab), 'Guide');
    await close();
});

test('every main control has its own help, and the Guide names each style area in words', async () => {
    const { page, close } = await readyPage();
    const main = ['.sound-switch [data-eng="0"]', '.sound-switch [data-eng="1"]', '#presetMenu', '#abA', '#abB', '#mixBtn', '#editBtn',
        '.idea[data-idea="0"]', '.take[data-take="safe"]', '.vcount .chip', '#clView [data-view="ideas"]', '#clView [data-view="live"]'];
    const helps = await page.evaluate((list) => list.map((q) => $(q).dataset.x || ''), main);
    helps.forEach((h, i) => assert.ok(h.length > 20 && h.endsWith('.'), `${main[i]}: "${h}"`));

    await page.evaluate(() => showTab('Guide'));
    const terms = await page.evaluate(() => $$('#pane-guide .gent dt').map((d) => d.textContent).filter((t) => /style$/.test(t)));
    assert.ok(terms.includes('Level style') && terms.includes('Reverb style'), terms.join(', '));
    assert.deepEqual(terms.filter((t) => !/^[A-Z][a-z]+( [a-z]+)? style$/.test(t)), [], 'plain words, no symbols or style names');
    await close();
});

test('the first-use tip\'s second step points at the takes, which stand under the ideas in both layouts', async () => {
    for (const layout of ['clean', 'classic']) {
        const { page, close } = await readyPage({ hello: { layout } });
        await page.click('.idea[data-idea="0"]');
        await page.clock.runFor(50);
        const r = await page.evaluate(() => ({ tip: $('#fmTip .fm-text').textContent,
            ideas: $('.idea-cards').getBoundingClientRect(), takes: $('.take-row').getBoundingClientRect() }));
        assert.match(r.tip, /under the ideas/);
        assert.ok(r.takes.top >= r.ideas.bottom && r.takes.left < r.ideas.right, layout);
        await close();
    }
});

const fm = (page) => page.evaluate(() => ({
    box: !$('#fmBox').hidden, tip: $('#fmTip').hidden ? null : $('#fmTip').textContent, fresh: document.body.classList.contains('fresh'),
    takes: document.body.classList.contains('hint-takes'), stored: localStorage.getItem('ostrel.hint1'),
}));

// Whether the takes, the song parts and the take comparison show, and whether the takes are highlighted.
const afterPick = (page) => page.evaluate(() => [...['.take-row', '#songParts', '.cmp-row'].map((q) => !!$(q).offsetParent),
    getComputedStyle($('.take-row')).outlineStyle !== 'none']);

test('the first minute: starters while fresh, the three tip steps, and the tip ends for good', async () => {
    const { page, close } = await readyPage();
    assert.deepEqual(await fm(page), { box: true, tip: 'step 1 of 3Play the vocal in your DAW, then click an idea', fresh: true, takes: false, stored: null });
    assert.deepEqual(await afterPick(page), [false, false, false, false], 'takes, parts and compare wait for the first pick');
    await page.click('.idea[data-idea="0"]');
    await page.clock.runFor(20);
    let s = await fm(page);
    assert.deepEqual([s.box, s.fresh, s.takes, s.tip], [false, false, true, 'step 2 of 3Now try the takes Safe, Expressive or Wild, under the ideas']);
    assert.deepEqual(await afterPick(page), [true, true, true, true]);
    await page.click('.take[data-take="safe"]');
    s = await fm(page);
    assert.equal(s.tip, 'step 3 of 3Like it? Voices, next to Ideas, shows every voice to fine-tune');
    await page.click('#clView [data-view="voices"]');
    s = await fm(page);
    assert.deepEqual([s.tip, s.stored], [null, 'done']);
    await close();

    // Done in an earlier page: no tip. A saved song part ends the fresh state; a starter loads its preset.
    const again = await readyPage({ storage: { 'ostrel.hint1': 'done' } });
    assert.equal((await fm(again.page)).tip, null);
    await emit(again.page, 'parts', { names: ['Verse', 'Lift', 'Chorus', 'Ad-lib'], has: [false, true, false, false] });
    assert.equal((await fm(again.page)).box, false);
    await emit(again.page, 'parts', { names: ['Verse', 'Lift', 'Chorus', 'Ad-lib'], has: [false, false, false, false] });
    await again.page.click('.fm-start >> nth=1');
    assert.equal(await again.page.evaluate(() => curPreset), 'f:Sunday Choir');
    await again.close();

    const closing = await readyPage();
    await closing.page.click('.fm-close');
    assert.deepEqual([(await fm(closing.page)).tip, (await fm(closing.page)).stored], [null, 'done']);
    await closing.close();
});
