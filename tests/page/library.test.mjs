// The factory preset library: its table, what loading a factory preset sends, and the pictures.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { clearSent, emit, sent, useBrowser } from './harness.mjs';
import { fullPage, rangeFault } from './params.mjs';

useBrowser();

const CATEGORIES = [['Start', 1], ['Level', 5], ['Real voices', 12], ['Vocal FX', 8], ['Song FX', 17], ['Pop', 12], ['R&B', 12],
    ['Trap', 12], ['Gospel choir', 11], ['Indie', 13], ['EDM', 12], ['Lo-fi', 10], ['Cinematic', 11], ['Ad-libs', 13],
    ['Synth harmony', 10], ['Ambient', 7], ['MIDI', 7], ['Vocoder', 11], ['Rhythm', 8], ['Character', 7], ['Mangle', 15], ['Extreme', 9]];

// What loading the preset sent, as id -> value (the last "set" of each id).
async function loadSent(page, name) {
    await clearSent(page);
    await page.evaluate((n) => loadPreset(`f:${n}`), name);
    return Object.fromEntries((await sent(page, 'set')).map((e) => [e.payload.id, e.payload.v]));
}

test('the library: 223 presets in 22 categories in menu order, unique names, every value a valid parameter value', async () => {
    const { page, close } = await fullPage();
    const lib = await page.evaluate(() => ({
        entries: LIB.map(([cat, name, values]) => [cat, name, { ...values }]),
        base: Object.keys(BASE),
    }));
    const cats = [];
    for (const [cat] of lib.entries) {
        if (!cats.length || cats[cats.length - 1][0] !== cat) cats.push([cat, 0]);
        cats[cats.length - 1][1]++;
    }
    assert.deepEqual(cats, CATEGORIES, 'each category once, in order, with its count');
    assert.equal(new Set(lib.entries.map((e) => e[1])).size, 223);

    const base = new Set(lib.base);
    const special = { _pat: ['up', 'down', 'rain', 'gate'], _map: ['mirror', 'shift', 'swap', 'chaos'] };
    const faults = [];
    for (const [, name, values] of lib.entries) {
        for (const [id, v] of Object.entries(values)) {
            if (id === '_order') {
                if (!Array.isArray(v) || new Set(v).size !== 13) faults.push(`${name}: bad _order`);
            } else if (id in special) {
                if (!special[id].includes(v)) faults.push(`${name}: ${id} ${v}`);
            } else if (!base.has(id)) {
                faults.push(`${name}: ${id} is not a preset parameter`);
            } else {
                const fault = rangeFault(id, v);
                if (fault) faults.push(`${name}: ${fault}`);
            }
        }
    }
    assert.deepEqual(faults, []);
    for (const id of ['root', 'scale', 'hBal', 'inGain', 'outGain', 'dryWet', 'bypass', 'wetSolo', 'sectionsOn', 'fixedLat', 'part']) {
        assert.equal(base.has(id), false, `${id} is never part of a factory sound`);
    }
    await close();
});

test('loading a factory preset sends BASE under its values, one "set" per id, then the grid', async () => {
    const { page, close } = await fullPage({ params: { dryWet: 60, inGain: 3, outGain: -2, root: 2, scale: 1, bypass: 1, part: 2 } });
    const base = await page.evaluate(() => ({ ...BASE }));

    const pop = await loadSent(page, 'Pop Stack');
    assert.equal(Object.keys(pop).length, Object.keys(base).length, 'every BASE id once');
    assert.deepEqual(
        [pop.engMode, pop.v0On, pop.v1On, pop.v1Int, pop.v1Pan, pop.v1Lvl, pop.v1Det, pop.v1Drift, pop.v2Int, pop.v2Lvl, pop.v3Int, pop.v3Pan, pop.v3Lvl, pop.v4On],
        [0, 0, 1, 6, -40, 65, 6, 20, 8, 55, 1, 0, 40, 0]);
    assert.deepEqual([pop.hGlide, pop.mix, pop.bands, pop.rvbOn], [40, 100, 32, 0], 'RV values, BASE elsewhere');
    for (const id of ['dryWet', 'inGain', 'outGain', 'root', 'scale', 'bypass', 'part', 'hBal']) assert.equal(id in pop, false, `${id} untouched`);
    assert.equal(await page.evaluate(() => [curPreset, dirty, $('#toast').textContent].join('|')), 'f:Pop Stack|false|Loaded Pop Stack');

    const choir = await loadSent(page, 'Sunday Choir');
    assert.deepEqual([choir.v0On, choir.v0Int, choir.v0Pan, choir.v0Lvl, choir.v0Det, choir.v0Drift, choir.v5Int, choir.v5Pan, choir.v6On],
        [1, 5, -80, 29, 16, 50, 1, 80, 0]);
    assert.deepEqual([choir.hGlide, choir.wdOn, choir.wdWidth, choir.rvbSize, choir.rvbMix], [70, 1, 160, 70, 30]);

    const prism = await loadSent(page, 'Prism Choir');
    assert.deepEqual([prism.singer, prism.hGlide, prism.pitchOn, prism.pitchTune, prism.pitchSpeed, prism.v1Fmt, prism.v4Fmt, prism.v5Int,
        prism.v5Lvl, prism.v5Det, prism.v5Drift, prism.wdSpread, prism.rvbMix], [3, 0, 1, 100, 0, 3, -3, 2, 26, 0, 0, 0, 16]);

    // A chain order, a step pattern with the Wobbly double, a band map.
    await page.evaluate(() => loadPreset('f:Shoegaze Wall'));
    assert.deepEqual(await page.evaluate(() => FXO), [0, 7, 8, 9, 10, 11, 12, 2, 1, 3, 4, 5, 6]);
    const trance = await loadSent(page, 'Gated Trance');
    assert.deepEqual([trance.seqOn, trance.dblOn, trance.dblStyle, trance.car0], [1, 1, 1, 1]);
    const grid = (await sent(page, 'grid')).at(-1).payload;
    assert.equal(grid.seq[0], 0x77777777 & 0x55555555, 'the gate pattern: steps 3 of 4, odd steps off in the top rows');
    assert.equal(grid.seq[11], 0x77777777);
    assert.deepEqual(grid.map, Array.from({ length: 16 }, (_, i) => 15 - i));
    assert.ok(grid.smear.every((v) => v === 0.5));
    assert.deepEqual(await page.evaluate(() => FXO), [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12], 'no order: the default');
    // Double without a style: Wobbly in the vocoder categories and in Ambient vocoder sounds.
    const doubles = await page.evaluate(() => LIB.filter(([, , v]) => v.dblOn === 1)
        .map(([cat, name, v]) => [cat, name, v.dblStyle ?? 0, 'engMode' in v]));
    const wobblyCats = ['Vocoder', 'Synth harmony', 'Rhythm', 'Character', 'Mangle', 'Extreme', 'MIDI'];
    for (const [cat, name, style, real] of doubles) {
        assert.equal(style, wobblyCats.includes(cat) || (cat === 'Ambient' && !real) ? 1 : 0, `${cat} · ${name}`);
    }
    assert.ok(doubles.filter((d) => d[2] === 1).length >= 4);
    await close();
});

test('"Init · Dry Vocal" switches every voice and effect off, in Real voices with the key automatic', async () => {
    const { page, close } = await fullPage({ params: { v0On: 1, rvbOn: 1, pitchOn: 1, lvlOn: 1, keyAuto: 0, engMode: 1 } });
    const v = await loadSent(page, 'Init · Dry Vocal');
    assert.equal(v.engMode, 0);
    assert.equal(v.keyAuto, 1);
    for (let i = 0; i < 8; i++) assert.equal(v[`v${i}On`], 0);
    const onIds = await page.evaluate(() => [LEVEL_FX, ...FX_TABLE].map((e) => e.on));
    for (const id of onIds) assert.equal(v[id], 0, id);
    await close();
});

test('an unknown factory name loads BASE alone; the MIDI presets are offered only in the MIDI build', async () => {
    const { page, close } = await fullPage();
    const v = await loadSent(page, 'No Such Preset');
    const base = await page.evaluate(() => ({ ...BASE }));
    assert.deepEqual(v, base);
    const groups = () => page.evaluate(() => [...document.querySelectorAll('#presetMenu optgroup')].map((g) => g.label));
    assert.equal((await groups()).includes('MIDI'), false);
    await emit(page, 'hello', { midi: true });
    assert.equal((await groups()).includes('MIDI'), true);
    await close();
});

test('preset pictures: seeded by the name\'s FNV-1a hash, drawn the same every time, different per name', async () => {
    const { page, close } = await fullPage();
    const r = await page.evaluate(async () => {
        const seq = picSequence(fnv1a('a'));
        const url = presetPictureUrl('Pop Stack', 'Real voices');
        const img = presetPicture('Pop Stack', 'Real voices');
        await img.decode();
        const cv = document.createElement('canvas');
        cv.width = 96;
        cv.height = 64;
        const ctx = cv.getContext('2d');
        ctx.drawImage(img, 0, 0, 96, 64);
        const px = ctx.getImageData(0, 0, 96, 64).data;
        const colours = new Set();
        for (let i = 0; i < px.length; i += 4 * 7) colours.add(`${px[i]},${px[i + 1]},${px[i + 2]}`);
        return {
            hashes: [fnv1a(''), fnv1a('a'), fnv1a('foobar')],
            first: seq(),
            same: url === presetPictureUrl('Pop Stack', 'Real voices'),
            differs: url !== presetPictureUrl('Sunday Choir', 'Gospel choir'),
            extraDraw: presetPictureUrl('Hot Vox', 'Level') !== presetPictureUrl('Hot Vox', 'Pop'),
            size: [img.naturalWidth, img.naturalHeight],
            colours: colours.size,
        };
    });
    assert.deepEqual(r.hashes, [0x811c9dc5, 0xe40c292c, 0xbf9cf968]);
    // seed 0xe40c292c: (s ^ s >>> 15) * 2246822507, then s ^ s >>> 13, over 2^32.
    let s = 0xe40c292c;
    s = Math.imul((s ^ (s >>> 15)) >>> 0, 2246822507) >>> 0;
    s = (s ^ (s >>> 13)) >>> 0;
    assert.equal(r.first, s / 4294967296);
    assert.deepEqual([r.same, r.differs, r.extraDraw], [true, true, true]);
    assert.deepEqual(r.size, [288, 192], 'drawn at three times the size');
    assert.ok(r.colours > 20, 'a picture, not a flat fill');
    await close();
});
