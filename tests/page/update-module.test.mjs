// The page-side update module: what it sends through the backend, the cards it shows for each
// "tkwUpdate" event, and its buttons. Driven on a small document of its own, and once on the real page.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { HOST_PARAMS, clearSent, emit, fakeBackend, installPausedClock, newContext, openPage, ORIGIN, sent, useBrowser } from './harness.mjs';

useBrowser();

const SITE = 'maker.example';
const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
// The build fills in the maker's host; here it is a made-up one.
const MODULE = readFileSync(join(root, 'update/tarnwick-update.js'), 'utf8').replace('@OSTREL_MAKER_HOST@', SITE);

const DOCUMENT = `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>t</title></head><body>
<button id="tkwLogo" type="button" style="margin:20px">T</button>
<div class="brand"><span class="vlogo">OSTREL</span></div>
<button id="checkUpd" type="button" style="position:fixed;left:20px;bottom:20px">Check for updates</button>
<button id="elsewhere" type="button" style="position:fixed;left:300px;bottom:20px">elsewhere</button>
<script src="tarnwick-update.js"></script>
<script>window.__pageKeys = []; window.addEventListener('keydown', (e) => window.__pageKeys.push(e.key));</script>
</body></html>`;

const OPTIONS = { logo: '#tkwLogo', name: 'Ostrel', version: '1.0.0', checkButton: '#checkUpd', also: ['.brand .vlogo'] };

const INFO = {
    type: 'info', ok: true, newer: true, skipped: false, canInstall: true, osTooOld: false, minMacOS: '', current: '1.0.0',
    latest: '2.0.0', notes: 'Better voices.', page: `https://${SITE}/plugins/ostrel.html`, bytes: 1000, checkedAt: 5, auto: true,
};

async function openModule({ backend = true, init = true, options = {} } = {}) {
    const context = await newContext({ viewport: { width: 900, height: 600 } });
    context.setDefaultTimeout(5000);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await installPausedClock(page);
    if (backend) await page.addInitScript(fakeBackend);
    await page.route(`${ORIGIN}/**`, (route) => (route.request().url().endsWith('tarnwick-update.js')
        ? route.fulfill({ contentType: 'text/javascript', body: MODULE })
        : route.fulfill({ contentType: 'text/html', body: DOCUMENT })));
    await page.goto(`${ORIGIN}/index.html`);
    if (init) await page.evaluate((o) => window.TarnwickUpdate.init(o), { ...OPTIONS, ...options });
    return { page, errors, close: () => context.close() };
}

const tkwSent = async (page) => (await sent(page, 'tkw')).map((e) => e.payload.type);
const update = (page, event) => emit(page, 'tkwUpdate', event);
const hasDot = (page) => page.evaluate(() => !!document.querySelector('#tkwLogo > .tkw-dot'));

// The open card (not one that is closing), as text, buttons and attributes; null when none.
const cardOf = (page) => page.evaluate(() => {
    const cards = [...document.querySelectorAll('.tkw-card:not(.tkw-closing)')];
    if (cards.length === 0) return null;
    const c = cards[cards.length - 1];
    return {
        count: cards.length,
        label: c.getAttribute('aria-label'),
        role: c.getAttribute('role'),
        text: c.textContent,
        paragraphs: [...c.querySelectorAll('p')].map((p) => p.textContent),
        buttons: [...c.querySelectorAll('button')].map((b) => ({ text: b.textContent, tip: b.title, dataTip: b.dataset.tip,
            go: b.classList.contains('tkw-go'), disabled: b.disabled })),
        bar: c.querySelector('.tkw-bar') && { width: c.querySelector('.tkw-bar i').style.width,
            now: c.querySelector('.tkw-bar').getAttribute('aria-valuenow'), role: c.querySelector('.tkw-bar').getAttribute('role') },
        focused: c.contains(document.activeElement) ? document.activeElement.textContent : null,
    };
});

const clickCardButton = (page, text) => page.locator('.tkw-card:not(.tkw-closing) button', { hasText: text }).click();

test('without a backend nothing is sent and no card appears', async () => {
    const { page, errors, close } = await openModule({ backend: false });
    await page.click('#tkwLogo');
    await page.clock.runFor(500);
    assert.equal(await cardOf(page), null);
    assert.equal(await page.evaluate(() => typeof window.__JUCE__), 'undefined');
    assert.deepEqual(errors, []);
    await close();
});

test('init decorates the logo and the check button and sends "auto"', async () => {
    const { page, errors, close } = await openModule();
    assert.deepEqual(await sent(page), [{ id: 'tkw', payload: { type: 'auto' } }]);
    const st = await page.evaluate(() => {
        const look = (e) => ({ cls: e.classList.contains('tkw-logo'), tab: e.tabIndex, role: e.getAttribute('role'), tip: e.title,
            dataTip: e.dataset.tip });
        return { logo: look(document.querySelector('#tkwLogo')), also: look(document.querySelector('.vlogo')),
            check: document.querySelector('#checkUpd').title, styles: document.querySelectorAll('#tkw-css').length,
            version: window.TarnwickUpdate.version, state: window.TarnwickUpdate._state() };
    });
    const logoTip = `Opens Ostrel's page on ${SITE}. Right-click: Check for updates.`;
    for (const e of [st.logo, st.also]) assert.deepEqual(e, { cls: true, tab: 0, role: 'link', tip: logoTip, dataTip: logoTip });
    assert.equal(st.check, `Checks ${SITE} for a newer version now.`);
    assert.equal(st.styles, 1);
    assert.equal(st.version, '1.0.1');
    assert.equal(st.state, null);
    assert.equal(await cardOf(page), null);
    assert.deepEqual(errors, []);
    await close();
});

test('the logo sends "open" and "auto" by click, Enter and Space; right-click opens the menu', async () => {
    const { page, close } = await openModule();
    await clearSent(page);
    await page.click('#tkwLogo');
    await page.focus('#tkwLogo');
    await page.keyboard.press('Enter');
    await page.keyboard.press(' ');
    await page.click('.vlogo');
    assert.deepEqual(await tkwSent(page), ['open', 'auto', 'open', 'auto', 'open', 'auto', 'open', 'auto']);

    await clearSent(page);
    await page.click('#tkwLogo', { button: 'right' });
    let card = await cardOf(page);
    assert.equal(card.label, 'Ostrel menu');
    assert.deepEqual(card.buttons.map((b) => [b.text, b.tip, b.dataTip]), [
        ["Open Ostrel's page", `Opens it on ${SITE}.`, `Opens it on ${SITE}.`],
        ['Check for updates', 'You have 1.0.0.', 'You have 1.0.0.'],
    ]);
    assert.equal(card.focused, "Open Ostrel's page", 'the first button takes the focus');
    await clickCardButton(page, "Open Ostrel's page");
    assert.deepEqual(await tkwSent(page), ['open']);
    assert.equal(await cardOf(page), null);

    await page.click('#tkwLogo', { button: 'right' });
    await clickCardButton(page, 'Check for updates');
    card = await cardOf(page);
    assert.deepEqual(card.paragraphs, ['Checking for a newer Ostrel…', 'Installed: 1.0.0']);
    assert.equal(card.label, 'Ostrel updates');
    assert.deepEqual(await tkwSent(page), ['open', 'check']);
    await close();
});

test('"info" answers: the dot, the offer and when it shows', async () => {
    const cases = [
        { name: 'newer, installable', info: {}, dot: true, buttons: ['Update now', 'Later', 'Skip this version'] },
        { name: 'newer, page only', info: { canInstall: false }, dot: true, buttons: ['Get it', 'Later', 'Skip this version'] },
        { name: 'skipped', info: { skipped: true }, dot: false, buttons: null },
        { name: 'not newer', info: { newer: false, latest: '1.0.0' }, dot: false, buttons: null },
        { name: 'no answer', info: { ok: false }, dot: false, buttons: null },
        { name: 'system too old', info: { osTooOld: true, minMacOS: '13' }, dot: true, buttons: ['OK', 'Skip this version'] },
    ];
    for (const c of cases) {
        const { page, close } = await openModule();
        await update(page, { ...INFO, ...c.info });
        await page.clock.runFor(50);
        assert.equal(await hasDot(page), c.dot, c.name);
        const card = await cardOf(page);
        assert.deepEqual(card && card.buttons.map((b) => b.text), c.buttons, c.name);
        if (card) {
            assert.equal(card.paragraphs[0], 'Ostrel 2.0.0 is out. You have 1.0.0.', c.name);
            assert.equal(card.paragraphs[1], 'Better voices.', c.name);
            assert.equal(card.role, 'dialog');
            assert.equal(card.label, 'Ostrel update');
            assert.ok(card.buttons[0].go === (c.buttons[0] !== 'OK'), c.name);
        }
        await close();
    }
});

test('offer buttons: tooltips and what each one sends', async () => {
    const { page, close } = await openModule();
    await update(page, INFO);
    let card = await cardOf(page);
    assert.deepEqual(card.buttons.map((b) => [b.text, b.tip]), [
        ['Update now', 'Downloads the signed Tarnwick installer, checks it, and opens it. Save your project first.'],
        ['Later', 'Hide this until you open the plugin again.'],
        ['Skip this version', "Don't offer 2.0.0 again. A newer version will still be offered."],
    ]);

    // Later hides the offer until the page reloads; the dot stays, and asking still shows it.
    await clearSent(page);
    await clickCardButton(page, 'Later');
    assert.equal(await cardOf(page), null);
    await update(page, INFO);
    assert.equal(await cardOf(page), null);
    assert.equal(await hasDot(page), true);
    await page.click('#checkUpd');
    await update(page, { ...INFO, auto: false });
    assert.equal((await cardOf(page)).buttons[0].text, 'Update now');

    await clickCardButton(page, 'Skip this version');
    assert.equal(await hasDot(page), false);
    assert.equal(await cardOf(page), null);
    assert.deepEqual(await tkwSent(page), ['check', 'skip']);

    // A skipped version is offered again when asked for (the native side reports it not skipped).
    await update(page, { ...INFO, skipped: true });
    assert.equal(await cardOf(page), null);
    await page.click('#checkUpd');
    await update(page, { ...INFO, auto: false });
    assert.equal((await cardOf(page)).buttons[0].text, 'Update now');

    await update(page, { ...INFO, canInstall: false, auto: false });
    card = await cardOf(page);
    assert.equal(card.buttons[0].tip, 'Opens the page where you can download it.');
    await clearSent(page);
    await clickCardButton(page, 'Get it');
    assert.deepEqual(await tkwSent(page), ['open']);
    assert.equal(await cardOf(page), null);

    await update(page, { ...INFO, osTooOld: true, minMacOS: '13', auto: false });
    card = await cardOf(page);
    assert.equal(card.paragraphs[2], 'It needs version 13 or newer of your Linux distribution, so Ostrel 1.0.0 stays as it is on this computer.');
    assert.deepEqual(card.buttons.map((b) => [b.text, b.tip]), [['OK', 'Close'], ['Skip this version', "Don't offer 2.0.0 again."]]);
    await clickCardButton(page, 'OK');
    assert.equal(await cardOf(page), null);
    assert.deepEqual(await tkwSent(page), ['open'], 'OK sends nothing');
    await close();
});

test('an answer to "check" that is not newer says so', async () => {
    const { page, close } = await openModule();
    await page.click('#checkUpd');
    await update(page, { ...INFO, newer: false, latest: '1.2.0', current: '1.2.0', auto: false });
    const card = await cardOf(page);
    assert.deepEqual(card.paragraphs, ['You have the newest Ostrel.', 'Installed: 1.2.0']);
    assert.deepEqual(card.buttons.map((b) => b.text), ['OK']);
    assert.equal(card.label, 'Ostrel updates');
    // The installed version now known is the one the menu names.
    await clickCardButton(page, 'OK');
    await page.click('#tkwLogo', { button: 'right' });
    assert.equal((await cardOf(page)).buttons[1].tip, 'You have 1.2.0.');
    await close();
});

test('downloading: one card with a moving bar that Escape and outside clicks leave alone; Stop', async () => {
    const { page, close } = await openModule();
    await update(page, INFO);
    await clearSent(page);
    await clickCardButton(page, 'Update now');
    assert.deepEqual(await tkwSent(page), ['install']);
    let card = await cardOf(page);
    assert.equal(card.label, 'Ostrel download');
    assert.deepEqual(card.paragraphs, ['Downloading…']);
    assert.deepEqual(card.bar, { width: '0%', now: '0', role: 'progressbar' });
    assert.deepEqual(card.buttons.map((b) => [b.text, b.tip]), [['Stop', 'Stops the download. Nothing is installed.']]);

    await update(page, { type: 'progress', got: 500, total: 1000 });
    await update(page, { type: 'progress', got: 1234, total: 1000 });
    card = await cardOf(page);
    assert.equal(card.count, 1);
    assert.deepEqual(card.paragraphs, ['Downloading… 100%']);
    assert.deepEqual(card.bar, { width: '100%', now: '100', role: 'progressbar' });
    await update(page, { type: 'progress', got: 300, total: -1 });
    assert.deepEqual((await cardOf(page)).paragraphs, ['Downloading…']);

    await page.keyboard.press('Escape');
    await page.mouse.click(800, 500);
    await page.click('#tkwLogo', { button: 'right' });
    await page.click('#checkUpd');
    await page.clock.runFor(300);
    card = await cardOf(page);
    assert.equal(card && card.label, 'Ostrel download', 'the download card stays');
    assert.deepEqual(await page.evaluate(() => window.__pageKeys), [], 'Escape is kept from the page');
    assert.deepEqual(await tkwSent(page), ['install'], 'no menu and no check while downloading');

    await clickCardButton(page, 'Stop');
    await update(page, { type: 'progress', got: 600, total: 1000 });
    card = await cardOf(page);
    assert.deepEqual(card.paragraphs, ['Stopping…']);
    assert.equal(card.bar.width, '60%', 'the bar still moves');
    assert.equal(card.buttons[0].disabled, true);
    assert.deepEqual((await tkwSent(page)).slice(-1), ['cancel']);

    await update(page, { type: 'error', stage: 'download', message: 'Stopped. Nothing was installed.' });
    card = await cardOf(page);
    assert.deepEqual(card.paragraphs, ['Stopped. Nothing was installed.']);
    assert.equal(card.label, 'Ostrel update');
    await page.keyboard.press('Escape');
    await page.clock.runFor(250);
    assert.equal(await cardOf(page), null);
    assert.equal(await page.evaluate(() => document.querySelectorAll('.tkw-card').length), 0, 'a closed card is removed');

    // Not downloading any more: progress is ignored.
    await update(page, { type: 'progress', got: 1, total: 2 });
    assert.equal(await cardOf(page), null);
    await close();
});

test('the installer opened and each error stage show their texts', async () => {
    const cases = [
        { event: { type: 'installerOpened', file: '/home/u/Downloads/Tarnwick Updates/Ostrel-2.0.0.deb', latest: '2.0.0' },
          paragraphs: ['Installer is open. Follow its steps, then quit your DAW and open your project again to use Ostrel 2.0.0.'],
          buttons: ['OK'], label: 'Ostrel update', dot: false },
        { options: { host: 'Ardour' }, event: { type: 'installerOpened', latest: '2.0.0' },
          paragraphs: ['Installer is open. Follow its steps, then quit Ardour and open your project again to use Ostrel 2.0.0.'],
          buttons: ['OK'], label: 'Ostrel update', dot: false },
        { event: { type: 'error', stage: 'check', message: 'The Tarnwick site didn\'t answer. Ostrel keeps working as it is.' },
          paragraphs: [`Couldn't reach ${SITE} to check for updates. Ostrel keeps working as it is.`, 'Installed: 1.0.0'],
          buttons: ['Retry', 'OK'], label: 'Ostrel updates', dot: true },
        ...['download', 'verify', 'open', 'os'].map((stage) => ({ event: { type: 'error', stage, message: `A ${stage} sentence.` },
            paragraphs: [`A ${stage} sentence.`], buttons: ['OK'], label: 'Ostrel update', dot: true })),
        { event: { type: 'error', stage: 'download', message: '' }, paragraphs: ['Something went wrong. Nothing was installed.'],
          buttons: ['OK'], label: 'Ostrel update', dot: true },
    ];
    for (const c of cases) {
        const { page, close } = await openModule({ options: c.options });
        await update(page, INFO);
        await clickCardButton(page, 'Update now');
        await update(page, c.event);
        const card = await cardOf(page);
        assert.deepEqual(card.paragraphs, c.paragraphs, c.event.stage || c.event.type);
        assert.deepEqual(card.buttons.map((b) => b.text), c.buttons);
        assert.equal(card.label, c.label);
        assert.equal(await hasDot(page), c.dot);
        // Downloading is over: clicks outside close the card again.
        await page.mouse.click(800, 500);
        assert.equal(await cardOf(page), null, c.event.stage || c.event.type);
        await close();
    }

    const { page, close } = await openModule();
    await update(page, { type: 'error', stage: 'check', message: 'x' });
    const retry = (await cardOf(page)).buttons[0];
    assert.deepEqual([retry.tip, retry.go], ['Check again now.', true]);
    await clearSent(page);
    await clickCardButton(page, 'Retry');
    assert.deepEqual(await tkwSent(page), ['check']);
    assert.deepEqual((await cardOf(page)).paragraphs, ['Checking for a newer Ostrel…', 'Installed: 1.0.0']);
    // Events without a type change nothing.
    await update(page, { stage: 'check' });
    await update(page, null);
    assert.deepEqual((await cardOf(page)).paragraphs[0], 'Checking for a newer Ostrel…');
    await close();
});

test('texts from outside are shown as text, never as markup', async () => {
    const { page, errors, close } = await openModule();
    const html = '<img src=x onerror="window.__pwned=1">';
    await update(page, { ...INFO, notes: `Notes ${html} & "more"`, latest: `<b>9</b>${html}`, current: `<i>1</i>`,
        osTooOld: true, minMacOS: html });
    await page.clock.runFor(50);
    let card = await cardOf(page);
    assert.equal(card.paragraphs[0], `Ostrel <b>9</b>${html} is out. You have <i>1</i>.`);
    assert.equal(card.paragraphs[1], `Notes ${html} & "more"`);
    assert.ok(card.paragraphs[2].startsWith(`It needs version ${html} or newer`));
    assert.equal(card.buttons[1].tip, `Don't offer <b>9</b>${html} again.`);

    await update(page, { type: 'error', stage: 'verify', message: `Nothing was installed: ${html}.` });
    card = await cardOf(page);
    assert.equal(card.paragraphs[0], `Nothing was installed: ${html}.`);
    await update(page, { type: 'installerOpened', latest: html });
    await page.clock.runFor(50);
    assert.equal((await cardOf(page)).paragraphs[0].endsWith(`to use Ostrel ${html}.`), true);
    assert.equal(await page.evaluate(() => document.querySelectorAll('img').length), 0);
    assert.equal(await page.evaluate(() => window.__pwned), undefined);
    assert.deepEqual(errors, []);
    await close();
});

test('cards sit below the logo inside the window and give the focus back when they close', async () => {
    const { page, close } = await openModule();
    await page.focus('#elsewhere');
    await update(page, INFO);
    await page.clock.runFor(50);
    const place = await page.evaluate(() => {
        const card = document.querySelector('.tkw-card');
        const l = document.querySelector('#tkwLogo').getBoundingClientRect();
        const left = parseFloat(card.style.left), top = parseFloat(card.style.top);
        return { left, top, right: left + card.offsetWidth, logoLeft: l.left, logoBottom: l.bottom,
            on: document.querySelector('.tkw-card').classList.contains('on'), focus: document.activeElement.textContent };
    });
    assert.equal(place.left, Math.max(12, place.logoLeft));
    assert.equal(place.top, place.logoBottom + 8);
    assert.ok(place.right <= 900 - 12);
    assert.equal(place.on, true, 'shown on the next frame');
    assert.equal(place.focus, 'Update now');

    await clickCardButton(page, 'Later');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'elsewhere');
    await close();
});

test('on the real page the module starts with "hello" and shows its offer', async () => {
    const { page, errors, close } = await openPage({ updateModule: MODULE });
    await emit(page, 'hello', { version: '1.0.0', build: '2026-01-02 03:04', skin: 'dark' });
    await emit(page, 'params', HOST_PARAMS);
    assert.deepEqual(await tkwSent(page), ['auto']);
    await clearSent(page);
    assert.equal(await page.evaluate(() => document.querySelector('#tkwLogo').classList.contains('tkw-logo')), true);
    await update(page, INFO);
    await page.clock.runFor(50);
    assert.equal(await hasDot(page), true);
    assert.deepEqual((await cardOf(page)).buttons.map((b) => b.text), ['Update now', 'Later', 'Skip this version']);
    await clickCardButton(page, 'Update now');
    assert.deepEqual(await tkwSent(page), ['install']);

    // A second "hello" does not start the module again.
    await emit(page, 'hello', { version: '1.0.0' });
    assert.deepEqual(await tkwSent(page), ['install']);
    assert.deepEqual(errors, []);
    await close();
});
