#!/usr/bin/env node
// Joins the page's sources into one index.html: the document template, the markup fragments, one
// style block and one strict-mode inline script, in the order page.json lists them. Assets named in
// the markup as {{asset:NAME}} become data: URIs. The Content-Security-Policy carries the hash of
// the inline script, so no other inline code can run.
//
//   node build-page.mjs --out <index.html> [--version X.Y.Z] [--deps]
//
// --deps prints the source files (one a line) instead of building.

import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { dirname, extname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const manifest = JSON.parse(readFileSync(join(here, 'page.json'), 'utf8'));

function arg(name, fallback) {
    const i = process.argv.indexOf(name);
    return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const sourceFiles = () => [manifest.template, ...manifest.markup, ...manifest.styles, ...manifest.scripts,
    ...manifest.assets.map((a) => join('assets', a))];

if (process.argv.includes('--deps')) {
    process.stdout.write(sourceFiles().map((f) => join(here, f)).join('\n') + '\n');
    process.exit(0);
}

const out = arg('--out');
if (!out) {
    console.error('usage: build-page.mjs --out <index.html> [--version X.Y.Z]');
    process.exit(2);
}
const version = arg('--version', '0.0.0');
if (!/^\d+\.\d+\.\d+$/.test(version)) {
    console.error(`version must read major.minor.patch, not "${version}"`);
    process.exit(2);
}

const read = (f) => readFileSync(join(here, f), 'utf8');
const mimeOf = { '.svg': 'image/svg+xml', '.png': 'image/png' };

function dataUri(name) {
    if (!manifest.assets.includes(name)) throw new Error(`asset ${name} is not listed in page.json`);
    const mime = mimeOf[extname(name)];
    if (!mime) throw new Error(`no MIME type for asset ${name}`);
    return `data:${mime};base64,${readFileSync(join(here, 'assets', name)).toString('base64')}`;
}

// Fragments must not close the element they are inlined into.
function checked(text, file, closing) {
    if (text.toLowerCase().includes(closing)) throw new Error(`${file} contains ${closing}`);
    return text;
}

const markup = manifest.markup.map(read).join('\n')
    .replace(/\{\{asset:([\w.-]+)\}\}/g, (_, name) => dataUri(name));
const style = manifest.styles.map((f) => `/* ${f} */\n${checked(read(f), f, '</style')}`).join('\n');
const script = "'use strict';\n"
    + `const PAGE_VERSION = '${version}';\n`
    + manifest.scripts.map((f) => `// ${f}\n${checked(read(f), f, '</script')}`).join('\n');
const scriptHash = createHash('sha256').update(script, 'utf8').digest('base64');

const slots = { MARKUP: markup, STYLE: style, SCRIPT: script, SCRIPT_HASH: scriptHash };
const html = read(manifest.template).replace(/\{\{(MARKUP|STYLE|SCRIPT|SCRIPT_HASH)\}\}/g, (_, k) => slots[k]);

mkdirSync(dirname(out), { recursive: true });
writeFileSync(`${out}.tmp`, html);
renameSync(`${out}.tmp`, out);
