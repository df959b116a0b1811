// Drives the built page in Debian's Chromium through playwright-core. The page is served from a
// made-up origin by request interception (nothing touches the network); a fake JUCE backend,
// injected before the page's script, records every event the page sends and lets a test emit
// native events exactly as the editor does (JSON text handed to emitByBackend).

import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const PAGE_FILE = process.env.OSTREL_PAGE || join(root, 'build/ui/page/index.html');
export const ORIGIN = 'http://ostrel.test';

// Flags for a closed network: no background connections, no component or sync services.
const CHROMIUM_FLAGS = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];

function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ['chromium', 'chromium-browser']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
        } catch {
            /* not on PATH */
        }
    }
    return '/usr/bin/chromium';
}

let browser = null;

// One browser per test file; each test gets a fresh context.
export function useBrowser() {
    before(async () => {
        if (!existsSync(PAGE_FILE)) throw new Error(`${PAGE_FILE} is missing: build the target ostrel_page first`);
        browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: CHROMIUM_FLAGS });
    });
    after(async () => {
        if (browser) await browser.close();
    });
}

// A fresh browser context, for tests that serve a document of their own.
export const newContext = (options) => browser.newContext(options);

// Mirrors what JUCE's web view injects: window.__JUCE__ with postMessage and the backend object.
export function fakeBackend() {
    const listeners = new Map();
    window.__sent = [];
    window.__JUCE__ = {
        postMessage(text) {
            const { eventId, payload } = JSON.parse(text);
            window.__sent.push({ id: eventId, payload });
        },
        initialisationData: { __juce__platform: ['linux'], __juce__functions: [], __juce__registeredGlobalEventIds: [] },
    };
    window.__JUCE__.backend = {
        addEventListener(eventId, fn) {
            if (!listeners.has(eventId)) listeners.set(eventId, []);
            listeners.get(eventId).push(fn);
            return [eventId, listeners.get(eventId).length - 1];
        },
        emitEvent(eventId, object) {
            window.__JUCE__.postMessage(JSON.stringify({ eventId, payload: object }));
        },
        emitByBackend(eventId, json) {
            for (const fn of listeners.get(eventId) || []) fn(JSON.parse(json));
        },
    };
}

// Records TarnwickUpdate.init calls in place of the update module.
const FAKE_UPDATE_MODULE = 'window.__tkwInits = []; window.TarnwickUpdate = { init(o) { window.__tkwInits.push(o); } };';

/**
 * Installs the fake clock and pauses it before the page runs. The installed clock keeps running
 * until the pause, so the pause lies well ahead of the start: on a loaded machine a pause at the
 * start itself can already be in the past ("Cannot fast-forward to the past").
 */
export async function installPausedClock(page) {
    await page.clock.install({ time: 1_000_000 });
    await page.clock.pauseAt(1_060_000);
}

/**
 * Opens the page. options: backend (default true), updateModule (default false: none; true: a fake
 * that records its init calls; a string: that script), storage (local storage entries set before
 * the page runs), viewport, scale (device pixels per CSS pixel, default 1), clock (default true:
 * installed and paused, so timers run only when a test advances them; false: the real clock).
 */
export async function openPage(options = {}) {
    const { backend = true, updateModule = false, storage = {}, viewport = { width: 1180, height: 800 }, scale = 1,
        clock = true } = options;
    const context = await browser.newContext({ viewport, deviceScaleFactor: scale });
    context.setDefaultTimeout(5000);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => {
        if (m.type() === 'error' && !/Failed to load resource/.test(m.text())) errors.push(m.text());
    });
    if (clock) await installPausedClock(page);
    if (backend) await page.addInitScript(fakeBackend);
    await page.addInitScript((entries) => {
        for (const [k, v] of Object.entries(entries)) window.localStorage.setItem(k, v);
    }, storage);
    const html = readFileSync(PAGE_FILE, 'utf8');
    await page.route(`${ORIGIN}/**`, (route) => {
        const url = new URL(route.request().url());
        if (url.pathname.endsWith('tarnwick-update.js')) {
            return updateModule
                ? route.fulfill({ contentType: 'text/javascript',
                    body: typeof updateModule === 'string' ? updateModule : FAKE_UPDATE_MODULE })
                : route.fulfill({ status: 404, body: '' });
        }
        return route.fulfill({ contentType: 'text/html', body: html });
    });
    await page.goto(`${ORIGIN}/index.html`);
    return { page, errors, close: () => context.close() };
}

export const sent = (page, id) => page.evaluate((only) => window.__sent.filter((e) => !only || e.id === only), id);
export const clearSent = (page) => page.evaluate(() => {
    window.__sent.length = 0;
});
// JSON text exactly as the editor would hand it to emitByBackend.
export const emitJson = (page, id, json) => page.evaluate(([i, j]) => window.__JUCE__.backend.emitByBackend(i, j), [id, json]);
export const emit = (page, id, payload) => page.evaluate(([i, p]) => window.__JUCE__.backend.emitByBackend(i, JSON.stringify(p)), [id, payload]);

// Every parameter at the value the host would start from: enough for controls to work.
export const HOST_PARAMS = {
    engMode: 0, bandMode: 2, keyAuto: 1, keyHold: 1, root: 5, scale: 0, bands: 32, mix: 100, inGain: 0, outGain: 0,
    dryWet: 100, wetSolo: 0, bypass: 0, fixedLat: 0, lvlOn: 0, lvlRide: 0, lvlComp: 0, lvlHarm: 0, lvlDess: 0,
    lvlSpace: 0, rvbOn: 0, rvbMix: 25, dlyOn: 0, tnLow: 80, v0On: 0, v1On: 0, v1Lvl: 65, sectionsOn: 0, part: 0,
};

// A page with a backend that has had its "hello" and first "params", the sent log cleared.
export async function readyPage(options = {}) {
    const opened = await openPage(options);
    await emit(opened.page, 'hello', { version: '1.0.0', build: '2026-01-02 03:04', undo: '', midi: false, skin: 'dark',
        uiMeta: '', fxOrder: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], lookaheadMs: 5, w: 1180, h: 800,
        ...options.hello });
    await emit(opened.page, 'params', { ...HOST_PARAMS, ...options.params });
    await clearSent(opened.page);
    return opened;
}

// The version line as text, its line break as "\n".
export const versionLine = (page) => page.evaluate(() => [...document.querySelector('#verLine').childNodes]
    .map((n) => (n.nodeName === 'BR' ? '\n' : n.textContent)).join(''));

// The centre of an element, for pointer input: scrolled into view first, as a click would.
export async function centre(page, selector) {
    const target = page.locator(selector).first();
    if (await target.isVisible()) await target.scrollIntoViewIfNeeded();
    const box = await target.boundingBox();
    if (!box) throw new Error(`${selector} is not shown`);
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}
