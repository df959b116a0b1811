// The joined document and the page's safe forms: one style block, one strict-mode inline script
// allowed by its hash, a policy that allows nothing else, and outside text always set as text.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { emit, emitJson, openPage, PAGE_FILE, readyPage, sent, useBrowser, versionLine } from './harness.mjs';

useBrowser();

const html = readFileSync(PAGE_FILE, 'utf8');
const pageSources = resolve(dirname(fileURLToPath(import.meta.url)), '../../ui/page');

test('one style block, the update module, then one strict-mode inline script whose hash the policy names', () => {
    assert.equal(html.match(/<style[\s>]/g).length, 1);
    const scripts = [...html.matchAll(/<script([^>]*)>([\s\S]*?)<\/script>/g)];
    assert.deepEqual(scripts.map((m) => m[1].trim()), ['src="tarnwick-update.js"', '']);
    const inline = scripts[1][2];
    assert.ok(inline.startsWith("'use strict';\n"));
    const csp = /<meta http-equiv="Content-Security-Policy" content="([^"]+)">/.exec(html)[1];
    const rules = Object.fromEntries(csp.split(';').map((r) => r.trim().split(/\s+/)).map(([k, ...v]) => [k, v]));
    const hash = createHash('sha256').update(inline, 'utf8').digest('base64');
    assert.deepEqual(rules['script-src'], ["'self'", 'juce:', `'sha256-${hash}'`]);
    assert.deepEqual(rules['default-src'], ["'none'"]);
    assert.deepEqual(rules['img-src'], ['data:']);
    assert.deepEqual(rules['connect-src'], ["'none'"]);
    assert.equal(html.indexOf('Content-Security-Policy') < html.indexOf('<script'), true, 'the policy comes before any script');
    assert.doesNotMatch(html, /\son[a-z]+\s*=\s*["']/i, 'no inline event handlers');
    assert.doesNotMatch(html, /(src|href)="(?!data:|tarnwick-update\.js|#)/, 'every picture is a data: URI or a drawing of the page itself');
});

test('the page\'s scripts never build HTML from text or evaluate code', () => {
    const files = (dir) => readdirSync(dir, { withFileTypes: true }).flatMap((d) => (d.isDirectory() ? files(join(dir, d.name)) : [join(dir, d.name)]));
    const forbidden = /\.innerHTML|\.outerHTML|insertAdjacentHTML|document\.write|\beval\(|new Function|setTimeout\(\s*['"`]/;
    for (const file of files(pageSources).filter((f) => f.endsWith('.js'))) {
        assert.doesNotMatch(readFileSync(file, 'utf8'), forbidden, file);
    }
});

test('inline code other than the page\'s own script does not run', async () => {
    const { page, close } = await openPage();
    const ran = await page.evaluate(() => {
        const s = document.createElement('script');
        s.textContent = 'window.__injected = 1';
        document.body.append(s);
        return window.__injected === 1;
    });
    assert.equal(ran, false);
    await close();
});

test('text from outside the page is shown as text, never as markup', async () => {
    const evil = '<img src=x id=pwn onerror="window.__pwn=1">';
    const { page, close } = await readyPage({ hello: { version: evil, build: evil } });
    await emit(page, 'toast', evil);
    await emit(page, 'presetList', [evil]);
    await page.evaluate((name) => loadPreset(`u:${name}`), evil);
    await emit(page, 'presetData', { name: evil, data: { params: {} } });
    assert.equal(await page.textContent('#toast'), `Loaded ${evil}`);
    assert.equal(await versionLine(page), `v${evil}\nbuild ${evil}`);
    assert.equal(await page.evaluate(() => document.querySelector('#presetMenu option[value^="u:"]').text), evil);
    assert.equal(await page.locator('#pwn').count(), 0);
    assert.equal(await page.evaluate(() => window.__pwn), undefined);
    await close();
});

test('ids such as "__proto__" and "constructor" are plain keys of the page\'s maps', async () => {
    const { page, errors, close } = await readyPage();
    await emitJson(page, 'params', '{"__proto__": 5, "constructor": 6, "hasOwnProperty": 7, "mix": 30}');
    const r = await page.evaluate(() => ({
        proto: Object.getPrototypeOf(P), own: Object.keys(P).filter((k) => ['__proto__', 'constructor', 'hasOwnProperty'].includes(k)),
        mix: P.mix, defOf: [defOf('constructor'), defOf('__proto__'), defOf('toString')],
        polluted: ({}).mix,
    }));
    assert.equal(r.proto, null);
    assert.deepEqual(r.own.sort(), ['__proto__', 'constructor', 'hasOwnProperty']);
    assert.equal(r.mix, 30);
    assert.deepEqual(r.defOf, [undefined, undefined, undefined], 'no default comes from a prototype');
    assert.equal(r.polluted, undefined);
    await page.evaluate(() => loadPreset('u:x'));
    await emitJson(page, 'presetData', '{"name": "x", "data": {"params": {"__proto__": {"mix": 1}, "constructor": 2, "mix": 20}}}');
    assert.deepEqual(await page.evaluate(() => [P.mix, Object.getPrototypeOf(P), ({}).mix]), [20, null, undefined]);
    assert.deepEqual(errors, []);
    await close();
});

test('stored page memory that is not what the page wrote is ignored', async () => {
    const { page, errors, close } = await openPage({ storage: { 'ostrel.layout': '<b>' } });
    assert.equal(await page.evaluate(() => document.body.dataset.layout), 'clean');
    const { page: p2, close: close2 } = await openPage({ storage: { 'ostrel.layout': 'classic' } });
    assert.equal(await p2.evaluate(() => document.body.dataset.layout), 'classic', 'the stored layout applies at start');
    assert.deepEqual((await sent(p2)).map((e) => e.id), ['ready'], 'and is not sent');
    assert.deepEqual(errors, []);
    await close();
    await close2();
});

test('a file dropped outside a drop zone does not navigate the page away', async () => {
    const { page, close } = await readyPage();
    const url = page.url();
    const prevented = await page.evaluate(() => {
        const dt = new DataTransfer();
        dt.items.add(new File(['RIFF'], 'take.wav', { type: 'audio/wav' }));
        const over = new DragEvent('dragover', { dataTransfer: dt, bubbles: true, cancelable: true });
        const drop = new DragEvent('drop', { dataTransfer: dt, bubbles: true, cancelable: true });
        document.querySelector('#work').dispatchEvent(over);
        document.querySelector('#work').dispatchEvent(drop);
        return [over.defaultPrevented, drop.defaultPrevented];
    });
    assert.deepEqual(prevented, [true, true]);
    assert.equal(page.url(), url);
    await close();
});
