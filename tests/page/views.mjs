// Helpers of the view tests: a page that holds a whole sound, and the events it sent as short text.

import { clearSent, emit, readyPage, sent } from './harness.mjs';

// Lets the once-per-frame redraws run.
export const frame = (page) => page.clock.runFor(20);

// A ready page in the Classic layout (the MIX view as key band, live picture, tiles and quick presets),
// unless options.storage names another layout.
export const classicPage = (options = {}) => readyPage({ ...options, storage: { 'ostrel.layout': 'classic', ...options.storage } });

/**
 * A ready page whose "params" carried every parameter of the default sound (BASE) in Real voices,
 * with options.sound laid over it; the sent log is cleared. The rack shows as tiles over one column,
 * as in the Classic layout, unless options.storage names another layout.
 */
export async function soundPage(options = {}) {
    const opened = await classicPage(options);
    const { page } = opened;
    const base = await page.evaluate(() => ({ ...BASE, root: 5, scale: 0, hBal: 1, engMode: 0 }));
    await emit(page, 'params', { ...base, ...options.sound });
    await frame(page);
    await clearSent(page);
    return opened;
}

// "set id v", "on id", "off id" for every set and gesture event, in order; values rounded to 0.01.
export async function edits(page) {
    return (await sent(page)).filter((e) => e.id === 'set' || e.id === 'gesture').map((e) => (e.id === 'set'
        ? `set ${e.payload.id} ${Math.round(e.payload.v * 100) / 100}`
        : `${e.payload.on ? 'on' : 'off'} ${e.payload.id}`));
}

// The values of the given ids in the page's copy.
export const values = (page, ids) => page.evaluate((list) => Object.fromEntries(list.map((id) => [id, P[id]])), ids);

export const voiceIds = (i) => ['On', 'Int', 'Lvl', 'Det', 'Pan', 'Drift', 'Fmt'].map((s) => `v${i}${s}`);

export const undoDepth = (page) => page.evaluate(() => undoStack.length);
export const toastText = (page) => page.textContent('#toast');
