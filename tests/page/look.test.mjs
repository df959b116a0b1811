// Skins, layouts and window sizes: what each applies and what it tells the editor.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { centre, clearSent, emit, openPage, readyPage, sent, useBrowser } from './harness.mjs';

useBrowser();

const SKINS = {
    light: ['#F4F4F4', '#7A3D15', '#DC2626', 'light'],
    blender: ['#16130E', '#F5C518', '#E0603A', 'dark'],
    eq: ['#0B0F14', '#F5B14C', '#FF6B6B', 'dark'],
    dark: ['#050810', '#19CEF4', '#F14C6A', 'dark'],
};
const look = (page) => page.evaluate(() => {
    const s = getComputedStyle(document.body);
    return [document.body.dataset.skin, ...['--bg', '--a1', '--bad'].map((v) => s.getPropertyValue(v).trim().toUpperCase()), s.colorScheme];
});
const uiSent = async (page) => (await sent(page, 'ui')).map((e) => e.payload);
// Sizes the window and waits until the page has had its resize event (delivered with a real frame).
async function sizeWindow(page, width, height) {
    const seen = () => page.evaluate(() => window.__resizes || 0);
    await page.evaluate(() => {
        if (window.__resizes === undefined) window.addEventListener('resize', () => { window.__resizes = (window.__resizes || 0) + 1; });
        window.__resizes = window.__resizes || 0;
    });
    const before = await seen();
    await page.setViewportSize({ width, height });
    for (let i = 0; i < 100 && (await seen()) === before; i++) await new Promise((r) => setTimeout(r, 10));
    await page.clock.runFor(40);
}
const resizes = async (page) => (await sent(page, 'resize')).map((e) => [e.payload.w, e.payload.h]);

test('each skin applies its colours and is sent with "ui"; the Look switch; "hello" sets the skin without sending', async () => {
    const { page, close } = await readyPage();
    await page.click('#setBtn');
    for (const [skin, [bg, a1, bad, scheme]] of Object.entries(SKINS)) {
        await page.selectOption('#skinMenu', skin);
        assert.deepEqual(await look(page), [skin, bg, a1, bad, scheme]);
    }
    assert.deepEqual(await uiSent(page), Object.keys(SKINS).map((skin) => ({ skin })));
    await page.click('[data-look="light"]');
    assert.equal(await page.inputValue('#skinMenu'), 'light');
    assert.deepEqual((await uiSent(page)).at(-1), { skin: 'light' });
    assert.equal(await page.evaluate(() => getComputedStyle($('#tkwLogo .forLight')).display !== 'none'), true, 'the light logo');

    await clearSent(page);
    await emit(page, 'hello', { skin: 'eq' });
    assert.equal((await look(page))[0], 'eq');
    await emit(page, 'hello', {});
    assert.equal((await look(page))[0], 'dark', 'absent means dark');
    await emit(page, 'hello', { skin: 'neon' });
    assert.equal((await look(page))[0], 'dark');
    assert.deepEqual(await uiSent(page), []);
    await close();
});

test('the layout switch stores and sends the layout; "hello" switches it without either; the stored one applies at start', async () => {
    const { page, close } = await readyPage();
    assert.equal(await page.evaluate(() => document.body.dataset.layout), 'clean');
    await page.click('#setBtn');
    await page.click('[data-layout-to="classic"]');
    assert.deepEqual(await page.evaluate(() => [document.body.dataset.layout, localStorage.getItem('ostrel.layout')]), ['classic', 'classic']);
    assert.deepEqual(await uiSent(page), [{ layout: 'classic' }]);
    assert.equal(await page.isVisible('#lookSwitch'), false, 'the Look switch belongs to the Clean layout');
    await clearSent(page);
    await emit(page, 'hello', { layout: 'clean' });
    assert.deepEqual(await page.evaluate(() => [document.body.dataset.layout, localStorage.getItem('ostrel.layout')]), ['clean', 'classic']);
    assert.deepEqual(await uiSent(page), []);
    await close();

    for (const [stored, want] of [['classic', 'classic'], ['sideways', 'clean']]) {
        const p = await openPage({ storage: { 'ostrel.layout': stored } });
        assert.equal(await p.page.evaluate(() => [document.body.dataset.layout, CL.built].join()), `${want},${want === 'clean'}`);
        assert.deepEqual(await uiSent(p.page), []);
        await p.close();
    }
});

test('size requests: limited, one in flight, done by the window, by "resized" with the window, or after 120 ms', async () => {
    const { page, close } = await readyPage();
    await page.click('#setBtn');
    await page.click('[data-size="S"]');
    await page.click('[data-size="L"]');
    assert.deepEqual(await resizes(page), [[900, 640]], 'L waits for S');
    await emit(page, 'resized', { w: 900, h: 640 });
    await page.clock.runFor(20);
    assert.deepEqual(await resizes(page), [[900, 640]], 'the window does not have that size yet');
    await sizeWindow(page, 900, 640);
    assert.deepEqual(await resizes(page), [[900, 640], [1440, 940]], 'the newest wanted size follows at the next frame');
    await page.clock.runFor(130);
    await page.evaluate(() => requestSize(700, 500));
    assert.deepEqual((await resizes(page)).at(-1), [860, 600]);
    await page.clock.runFor(130);
    await page.evaluate(() => requestSize(3000, 2000));
    assert.deepEqual((await resizes(page)).at(-1), [2400, 1600]);
    await page.clock.runFor(130);
    await clearSent(page);
    await page.evaluate(() => requestSize(900, 640));
    assert.deepEqual(await resizes(page), [], 'the size the window has is not asked for');
    await close();
});

test('dragging the grip sends at most one request per 120 ms, and the last one is where the pointer let go', async () => {
    const { page, close } = await readyPage();
    const g = await centre(page, '#grip');
    await page.mouse.move(g.x, g.y);
    await page.mouse.down();
    const off = [1180 - g.x, 800 - g.y];
    for (let i = 1; i <= 12; i++) {
        await page.mouse.move(g.x - 10 * i, g.y - 5 * i);
        await page.clock.runFor(30);
    }
    await page.mouse.up();
    await page.clock.runFor(300);
    const list = await resizes(page);
    assert.ok(list.length >= 3 && list.length <= 5, `${list.length} requests over 360 ms`);
    assert.deepEqual(list.at(-1), [Math.round(g.x - 120 + off[0]), Math.round(g.y - 60 + off[1])]);

    await clearSent(page);
    await page.dblclick('#grip');
    await page.clock.runFor(300);
    assert.deepEqual(await resizes(page), [], 'M is the size the window has');
    await page.focus('#grip');
    await page.keyboard.press('ArrowLeft');
    await page.clock.runFor(130);
    await page.keyboard.press('Shift+ArrowDown');
    assert.deepEqual(await resizes(page), [[1160, 800], [1180, 860]], 'from the size the window has');
    await close();
});

test('the size button nearest the window width is lit while within 40 px', async () => {
    const { page, close } = await readyPage();
    const lit = () => page.evaluate(() => $$('[data-size].on').map((b) => b.dataset.size).join());
    for (const [w, want] of [[1180, 'M'], [1141, 'M'], [1219, 'M'], [1140, ''], [1220, ''], [1300, ''], [900, 'S'], [1800, 'XL']]) {
        await sizeWindow(page, w, 800);
        assert.equal(await lit(), want, `${w} px`);
    }
    await close();
});
