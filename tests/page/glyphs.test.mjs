// Icons are drawn by the page: no text on it leans on a symbol that the system font may lack and
// then shows as an empty box.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { readyPage, useBrowser } from './harness.mjs';

useBrowser();

// Arrows, technical and geometric symbols, dingbats, fullwidth forms and pictographs, except the
// two that every text font has: the arrow of "A→B" and the minus sign of values.
const SYMBOL = /[\u2190-\u2BFF\uFF00-\uFFEF\u{1F000}-\u{1FAFF}]/u;
const ALLOWED = new Set(['→', '−']);

const symbolsShown = (page) => page.evaluate(([pattern, allowed]) => {
    const symbol = new RegExp(pattern, 'u');
    const found = new Set();
    for (const tab of ['Rack', 'Bands', 'Phonemes', 'Song Carrier', 'Harmony', 'Sequencer', 'Matrix', 'Smear', 'Character',
        'FX', 'Mangle', 'Analyze', 'Guide']) {
        showTab(tab);
        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
        while (walker.nextNode()) {
            const t = walker.currentNode;
            if (t.parentElement.closest('script, style')) continue;
            for (const ch of t.nodeValue) if (symbol.test(ch) && !allowed.includes(ch)) found.add(`${ch} in ${t.parentElement.className || t.parentElement.tagName}`);
        }
    }
    return [...found];
}, [SYMBOL.source, [...ALLOWED]]);

test('no text of the page, in either layout and sound, is a symbol glyph', async () => {
    for (const layout of ['clean', 'classic']) {
        for (const engMode of [0, 1]) {
            const { page, errors, close } = await readyPage({ hello: { layout }, params: { engMode } });
            assert.deepEqual(await symbolsShown(page), [], `${layout}, engMode ${engMode}`);
            assert.deepEqual(errors, []);
            await close();
        }
    }
});
