// The page at every window size it offers, in both layouts, both sounds and every skin: each
// control shows whole, apart from the others and within reach; the header keeps one height; texts
// are readable. Screenshots of every combination go to <build>/test-artefacts/page-layout.

import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { emit, PAGE_FILE, readyPage, useBrowser } from './harness.mjs';
import { contrastProblems, layoutProblems } from './layout.mjs';
import { meters } from './meters.mjs';

useBrowser();

const SIZES = { min: [860, 600], S: [900, 640], M: [1180, 800], L: [1440, 940], XL: [1800, 1150] };
const USUAL = new Set(['M', 'L', 'XL']);       // the MIX view shows every knob without scrolling
const LAYOUTS = ['clean', 'classic'];
const SKINS = ['dark', 'light', 'blender', 'eq'];
const SOUNDS = { 0: 'voices', 1: 'vocoder' };
const EDIT_TABS = ['Bands', 'Phonemes', 'Song Carrier', 'Harmony', 'Sequencer', 'Matrix', 'Smear', 'Character', 'FX', 'Mangle',
    'Analyze', 'Guide'];
const SHOTS = join(dirname(PAGE_FILE), '..', '..', 'test-artefacts', 'page-layout');

// A busy session: four voices, eight effects on, long names from outside, a song chord.
const BUSY = {
    v0On: 1, v0Int: 6, v0Lvl: 70, v1On: 1, v1Int: 4, v1Lvl: 65, v2On: 1, v2Int: 8, v2Lvl: 60, v3On: 1, v3Int: 1, v3Lvl: 55,
    lvlOn: 1, pitchOn: 1, toneOn: 1, dblOn: 1, choOn: 1, dlyOn: 1, rvbOn: 1, ringOn: 1, hMode: 1,
};
const BUSY_METERS = { chord: 'C#m7b5/G#', keyState: 2, keyRoot: 1, keyMinor: 1, keyConf: 0.9, sc: true, chordConf: 0.9, harmSrc: 1, bpm: 128 };
const LONG_NAME = 'A very long sample name from a project folder somewhere.wav';

async function open(size, layout, engMode, busy) {
    const [width, height] = SIZES[size];
    const opened = await readyPage({ viewport: { width, height }, hello: { layout, midi: busy }, params: { engMode } });
    const { page } = opened;
    if (busy) {
        await page.evaluate((sound) => onParams({ ...previewSound(), ...sound }), { ...BUSY, engMode });
        await emit(page, 'samples', { names: [LONG_NAME, '', 'kick.wav', ''], missing: [false, false, true, false] });
        await meters(page, BUSY_METERS);
        if (layout === 'clean' && engMode === 0) await page.evaluate(() => setCleanView('voices'));
    }
    await page.clock.runFor(600);
    return opened;
}

const headerHeight = (page) => page.evaluate(() => Math.round($('#hdr').getBoundingClientRect().height));
// Every layout problem of the view shown, with what it is.
const problemsOf = async (page, what, noScroll) => (await page.evaluate(layoutProblems, { noScroll })).map((p) => `${what}: ${p}`);

test('every size, layout and sound: no control cut, overlapped or out of reach, and one header height', { timeout: 600_000 }, async () => {
    mkdirSync(SHOTS, { recursive: true });
    const problems = [];
    const heights = new Set();
    for (const size of Object.keys(SIZES)) {
        for (const layout of LAYOUTS) {
            for (const engMode of [0, 1]) {
                for (const busy of [false, true]) {
                    const { page, errors, close } = await open(size, layout, engMode, busy);
                    const what = `${size} ${layout} ${SOUNDS[engMode]}${busy ? ' busy' : ''}`;
                    // The MIX view in the default layout fits the usual windows whole: no page scroll.
                    const fits = layout === 'clean' && USUAL.has(size) ? '#pane-rack' : null;
                    problems.push(...await problemsOf(page, `${what} MIX`, fits));
                    heights.add(await headerHeight(page));
                    if (!busy) {
                        for (const skin of SKINS) {
                            await page.evaluate((s) => setSkin(s, false), skin);
                            await page.clock.runFor(50);
                            await page.screenshot({ path: join(SHOTS, `${size}-${layout}-${SOUNDS[engMode]}-${skin}.png`) });
                        }
                        await page.evaluate(() => setSkin('dark', false));
                    }
                    if (layout === 'clean') {
                        for (const tab of EDIT_TABS) {
                            await page.evaluate((t) => showTab(t), tab);
                            await page.clock.runFor(50);
                            problems.push(...await problemsOf(page, `${what} ${tab}`, null));
                            heights.add(await headerHeight(page));
                            if (!busy && (size === 'min' || size === 'M' || size === 'XL')) {
                                await page.screenshot({ path: join(SHOTS, `${size}-edit-${SOUNDS[engMode]}-${tab.replace(/ /g, '')}.png`) });
                            }
                        }
                    }
                    assert.deepEqual(errors, [], what);
                    await close();
                }
            }
        }
    }
    assert.deepEqual(problems, []);
    assert.deepEqual([...heights], [48], 'the header keeps one height in every view, sound, size and state');
});

test('every skin: the texts of every view meet a readable contrast', { timeout: 300_000 }, async () => {
    const problems = [];
    for (const layout of LAYOUTS) {
        for (const engMode of [0, 1]) {
            const { page, close } = await open('M', layout, engMode, true);
            for (const skin of SKINS) {
                await page.evaluate((s) => setSkin(s, false), skin);
                for (const tab of ['Rack', ...(layout === 'clean' ? EDIT_TABS : [])]) {
                    await page.evaluate((t) => showTab(t), tab);
                    await page.clock.runFor(50);
                    problems.push(...(await page.evaluate(contrastProblems)).map((p) => `${skin} ${layout} ${SOUNDS[engMode]} ${tab}: ${p}`));
                }
            }
            await close();
        }
    }
    assert.deepEqual(problems, []);
});
