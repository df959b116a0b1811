// The one rule for naming the program the plug-in runs in: the host's name from "hello" when the
// editor knows it, "this app" in the Standalone, else "your DAW"; every text that names it follows.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { emit, readyPage, useBrowser } from './harness.mjs';
import { meters } from './meters.mjs';

useBrowser();

// Every text a user can come across: the document's text (not its script), help texts as they are
// shown, accessible names, and the Guide.
const allTexts = (page) => page.evaluate(() => {
    showTab('Guide');
    const texts = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
        acceptNode: (n) => (n.parentElement.closest('script, style') ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT),
    });
    while (walker.nextNode()) texts.push(walker.currentNode.nodeValue);
    for (const node of document.querySelectorAll('[data-x], [aria-label], [title], [placeholder]')) {
        for (const a of ['data-x', 'aria-label', 'title', 'placeholder']) if (node.hasAttribute(a)) texts.push(hostWords(node.getAttribute(a)));
    }
    showTab('Rack');
    return texts.join('\n');
});

test('the host is named by one rule, in the texts built at start and in those made later', async () => {
    const cases = [
        [{}, 'your DAW'],
        [{ host: '' }, 'your DAW'],
        [{ host: 42 }, 'your DAW'],
        [{ host: 'Ardour' }, 'Ardour'],
        [{ host: 'Ardour', standalone: true }, 'this app'],
        [{ host: ' Bitwig\n\u202EStudio\u0007 ' }, 'Bitwig Studio'],
        [{ host: 'x'.repeat(60) }, 'x'.repeat(40)],
    ];
    for (const [hello, name] of cases) {
        const { page, errors, close } = await readyPage({ hello, updateModule: true });
        const said = await page.evaluate(() => ({
            lead: $('.fm-lead').textContent, tip: $('#fmTip .fm-text').textContent, daw: $('.sp-dawbtn').getAttribute('aria-label'),
            update: window.__tkwInits[0].host,
        }));
        assert.deepEqual(said, {
            lead: `Play your vocal in ${name}, then start with one click:`, tip: `Play the vocal in ${name}, then click an idea`,
            daw: `Switch parts from ${name}`, update: name,
        }, JSON.stringify(hello));
        await page.clock.runFor(1600);
        await meters(page, { playing: false });
        assert.equal(await page.textContent('.noinput'), `No vocal coming in · press Play in ${name}`);
        assert.deepEqual(errors, []);
        await close();
    }
});

test('a second "hello" naming another host words the texts again; no text names Logic', async () => {
    const { page, close } = await readyPage({ hello: { host: 'REAPER' } });
    assert.match(await allTexts(page), /in REAPER/);
    await emit(page, 'hello', {});
    const texts = await allTexts(page);
    assert.doesNotMatch(texts, /REAPER|\bLogic\b|\{host\}|\{Host\}/);
    assert.match(await page.textContent('.fm-lead'), /in your DAW,/);
    await emit(page, 'params', { engMode: 1 });
    assert.doesNotMatch(await allTexts(page), /\bLogic\b/, 'nor in Vocoder');
    await close();
});
