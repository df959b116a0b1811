// Names from outside the page (lane samples, song sections and parts from the project, user presets)
// are shown as isolated runs cut with an ellipsis in their box: a right-to-left override in a name
// turns at most the name, never the rest of its row.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { emit, readyPage, useBrowser } from './harness.mjs';

useBrowser();

const RLO = '\u202E';
const EVIL = `evil${RLO}vaw.exe`;
const LONG = 'A sample name far longer than the box it sits in, from somebody’s project.wav';

// The x of where a word starts in the text of an element, as drawn.
const wordX = (page, sel, word) => page.evaluate(([s, w]) => {
    const node = document.querySelector(s).firstChild;
    const at = node.nodeValue.indexOf(w);
    const range = document.createRange();
    range.setStart(node, at);
    range.setEnd(node, at + 1);
    return range.getBoundingClientRect().left;
}, [sel, word]);

test('an override in a sample name turns only the name; a long name is cut with an ellipsis', async () => {
    const { page, errors, close } = await readyPage({ params: { engMode: 1 } });
    await page.evaluate(() => showTab('Phonemes'));
    await emit(page, 'samples', { names: [EVIL, LONG, 'كلمات.wav', ''], missing: [true, false, false, false] });
    const first = '.lane[data-lane="0"] .sz-name';
    assert.equal(await page.textContent(first), `Missing: \u2068${EVIL}\u2069 · drop or Load to replace`);
    const [missing, drop, replace] = await Promise.all(['Missing', 'drop', 'replace'].map((w) => wordX(page, first, w)));
    assert.ok(missing < drop && drop < replace, 'the words after the name keep their order');
    assert.equal(await page.textContent('.lane[data-lane="2"] .sz-name'), '\u2068كلمات.wav\u2069');
    assert.equal(await page.textContent('.lane[data-lane="1"] .sz-name'), LONG, 'a plain name stays as it is');
    const cut = await page.evaluate(() => {
        const n = document.querySelector('.lane[data-lane="1"] .sz-name');
        return [n.scrollWidth > n.clientWidth, getComputedStyle(n).textOverflow];
    });
    assert.deepEqual(cut, [true, 'ellipsis']);
    assert.deepEqual(errors, []);
    await close();
});

test('section, part and preset names are isolated wherever the page shows them', async () => {
    const { page, close } = await readyPage({ hello: {
        sections: { bpb: 4, list: [{ name: EVIL, type: 'verse', b0: 0, b1: 8 }] },
        parts: { names: [EVIL, 'Lift', 'Chorus', 'Ad-lib'], has: [true, false, false, false], vals: [[], [], [], []] },
    } });
    await emit(page, 'presetList', [EVIL, 'Plain']);
    const shown = await page.evaluate(() => {
        showTab('Analyze');
        return {
            section: $('.sm-row .sm-name').textContent,
            part: $('.sp-cell[data-cell="0"] .sp-name').textContent,
            presets: $$('#presetMenu option[value^="u:"]').map((o) => o.textContent),
        };
    });
    const iso = `\u2068${EVIL}\u2069`;
    assert.deepEqual(shown, { section: iso, part: iso, presets: [iso, 'Plain'] });
    await page.evaluate(() => showTab('Rack'));
    await page.click('.sp-cell[data-cell="0"] button');
    assert.equal(await page.textContent('#toast'), iso);
    await close();
});
