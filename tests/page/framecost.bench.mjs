// Reports what one display frame of each view costs while someone sings: a simulated "meters"
// event, the frame's drawing, and the canvas and layout work the browser would otherwise defer. It
// prints a table and asserts nothing about time; `npm test` runs it after the tests.

import { test } from 'node:test';
import { readyPage, useBrowser } from './harness.mjs';

useBrowser();

const SIZES = { M: [1180, 800], XL: [1800, 1150] };
const SCALES = [1, 2];
const HISTORY = 260;          // "meters" events that fill the pitch history before measuring
const WARM_FRAMES = 5;
const FRAMES = 30;

// Each view: how to get there, run in the page.
const VIEWS = [
    ['Clean · Ideas', () => { setLayout('clean', false); showTab('Rack'); setCleanView('ideas'); }],
    ['Clean · Voices', () => { setCleanView('voices'); }],
    ['Clean · Live', () => { setCleanView('live'); }],
    ['Clean · Vocoder', () => { onParams({ engMode: 1 }); setCleanView('vocoder'); }],
    ['Classic · Rack', () => { onParams({ engMode: 0 }); setLayout('classic', false); showTab('Rack'); }],
    ['Edit · Bands', () => { onParams({ engMode: 1 }); showTab('Bands'); }],
    ['Edit · Phonemes', () => { showTab('Phonemes'); }],
    ['Edit · Smear', () => { showTab('Smear'); }],
    ['Edit · Harmony', () => { onParams({ engMode: 0 }); showTab('Harmony'); }],
];

// Runs frames in the page and returns their costs in milliseconds.
const runFrames = (page, count) => page.evaluate((n) => {
    const costs = [];
    window.__benchT = window.__benchT || 0;
    for (let i = 0; i < n; i++) {
        const t0 = performance.now();
        window.__benchT += 0.033;
        onMeters(demoMeters(window.__benchT));
        runHooks('frame');
        for (const cv of document.querySelectorAll('canvas')) {
            if (cv.offsetParent !== null && cv.width > 0) cv.getContext('2d').getImageData(0, 0, 1, 1);
        }
        void document.body.offsetHeight;
        costs.push(performance.now() - t0);
    }
    return costs;
}, count);

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];

test('frame cost of each view at M and XL, 1x and 2x', { timeout: 300_000 }, async () => {
    const rows = [];
    for (const [size, [width, height]] of Object.entries(SIZES)) {
        for (const scale of SCALES) {
            const { page, close } = await readyPage({ viewport: { width, height }, scale, clock: false });
            // A sound with three harmony voices, so the picture draws every kind of line.
            await page.evaluate(() => onParams({ ...previewSound(), v1On: 1, v1Int: 6, v2On: 1, v2Int: 4, v3On: 1, v3Int: 8 }));
            for (const [view, enter] of VIEWS) {
                await page.evaluate(enter);
                await page.evaluate((n) => {
                    for (let i = 0; i < n; i++) onMeters(demoMeters(i * 0.033));
                }, HISTORY);
                await runFrames(page, WARM_FRAMES);
                const costs = (await runFrames(page, FRAMES)).sort((a, b) => a - b);
                rows.push([view, size, `${scale}x`, quantile(costs, 0.5), quantile(costs, 0.9)]);
            }
            await close();
        }
    }
    const line = ([view, size, scale, median, p90]) => `${view.padEnd(18)} ${size.padEnd(3)} ${scale}  `
        + `${median.toFixed(2).padStart(7)} ms  ${p90.toFixed(2).padStart(7)} ms`;
    console.log(['Frame cost (median, 90th percentile):', ...rows.map(line)].join('\n'));
});
