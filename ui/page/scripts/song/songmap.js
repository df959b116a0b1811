// The whole-song map (Analyze page): recording the vocal over the whole song, the sections cut
// from it with their type and overrides, applying the map to the plug-in and clearing it.

const SONG = { sections: [], bpb: 4, recording: false, section: -1 };
const SM = {};

function setSongNote(text) {
    SM.note.textContent = text;
}

function drawSongButtons() {
    const rec = SONG.recording || !!M.songRec;
    SM.record.disabled = rec;
    SM.stop.disabled = !rec;
}

function recordSong() {
    SONG.recording = true;
    send('songStart');
    drawSongButtons();
    setSongNote(hostWords('Recording. Play the whole vocal from the start in {host}, then press Stop and map.'));
    if (PREVIEW) demoSong();
}

function stopSong() {
    send('songStop');
    SONG.recording = false;
    drawSongButtons();
}

// "songStats": the editor's answer to Stop and map.
function onSongStats(st) {
    SONG.recording = false;
    const cut = cutSong(st);
    setSongNote(cut.note);
    drawSongButtons();
    if (!cut.sections) return;
    SONG.sections = cut.sections;
    SONG.bpb = cut.bpb;
    SM.apply.disabled = false;
    drawSongMap();
}

const ovText = (ov) => {
    const pairs = Object.keys(ov).map((id) => `${id} ${Math.round(ov[id])}`);
    return pairs.length ? pairs.join(' · ') : 'no changes';
};

function typeMenu(s) {
    const sel = el('select', { 'aria-label': `Type of ${isolate(s.name)}` }, SECT_TYPES.map((t) => el('option', { value: t }, SECT[t].n)));
    sel.value = s.type;
    sel.addEventListener('change', () => {
        if (!SECT[sel.value]) return;
        s.type = sel.value;
        s.ov = SECT[s.type].ov();
        SM.apply.disabled = false;
        drawSongMap();
    });
    return sel;
}

function drawSongMap() {
    const list = SONG.sections;
    const total = list.length ? Math.max(1, list[list.length - 1].b1 - list[0].b0) : 1;
    SM.timeline.replaceChildren(...(list.length ? list.map((s, i) => {
        const seg = el('div', { class: `sm-seg t-${s.type}`, title: isolate(s.name) }, s.b1 - s.b0 > 2 ? isolate(s.name) : '');
        seg.style.flexGrow = String((s.b1 - s.b0) / total);
        seg.classList.toggle('now', i === SONG.section);
        return seg;
    }) : [el('span', { class: 'sm-empty' }, 'No map yet')]));
    SM.rows.replaceChildren(...list.map((s) => el('div', { class: 'sm-row' },
        el('b', { class: 'sm-name' }, isolate(s.name)), el('span', { class: 'num' }, `bars ${s.b0 + 1}–${s.b1}`), typeMenu(s),
        el('span', { class: 'sm-ov' }, ovText(s.ov)))));
}

function applySongMap() {
    const bpb = SONG.bpb;
    send('sections', {
        list: SONG.sections.map((s) => ({ name: s.name, type: s.type, start: s.b0 * bpb, end: s.b1 * bpb, b0: s.b0, b1: s.b1, ov: { ...s.ov } })),
        bpb,
    });
    apply('sectionsOn', 1);
    toast(hostWords('Song map applied · Ostrel follows the sections while {host} plays'));
}

function clearSongMap() {
    SONG.sections = [];
    send('sections', { list: [], bpb: SONG.bpb });
    apply('sectionsOn', 0);
    SM.apply.disabled = true;
    drawSongMap();
}

// "hello".sections: the map as the page applied it; entries are checked one by one.
function loadSongMap(v) {
    const src = isObj(v) ? v : {};
    const bpb = isNum(src.bpb) && src.bpb >= 1 ? Math.round(src.bpb) : 4;
    const bar = (x) => (isNum(x) ? Math.round(x / bpb) : 0);
    SONG.bpb = bpb;
    SONG.sections = (Array.isArray(src.list) ? src.list : []).filter(isObj).map((e) => {
        const type = typeof e.type === 'string' && SECT[e.type] ? e.type : 'verse';
        const ov = dict();
        if (isObj(e.ov)) for (const id of Object.keys(e.ov)) if (isNum(e.ov[id])) ov[id] = e.ov[id];
        return {
            name: typeof e.name === 'string' ? e.name : SECT[type].n, type,
            b0: isNum(e.b0) ? e.b0 : bar(e.start), b1: isNum(e.b1) ? e.b1 : bar(e.end), ov,
        };
    });
    SM.apply.disabled = true;
    drawSongMap();
}

function songMeters(m) {
    drawSongButtons();
    if (m.songRec) {
        const bars = isNum(m.songBars) ? Math.max(0, Math.round(m.songBars) + 1) : 0;
        setSongNote(`Recording… ${bars} bars so far. Press Stop and map when the vocal ends.`);
    }
    const sec = isNum(m.section) ? m.section : -1;
    if (sec !== SONG.section) {
        SONG.section = sec;
        drawSongMap();
    }
}

function buildSongMap(host) {
    const btn = (text, fn, help) => {
        const b = el('button', { type: 'button', 'data-x': help }, text);
        b.addEventListener('click', fn);
        return b;
    };
    SM.record = btn('Record song', recordSong, 'Records the vocal over the whole song while {host} plays.');
    SM.stop = btn('Stop and map', stopSong, 'Stops recording and cuts the song into sections.');
    SM.apply = btn('Apply map', applySongMap, 'Sends the map to Ostrel, which follows it while {host} plays.');
    SM.auto = el('button', { type: 'button', 'data-x': 'Follow the song map while {host} plays.' }, 'Auto song map: Off');
    toggle(SM.auto, 'sectionsOn', 'Auto song map: On', 'Auto song map: Off');
    SM.clear = btn('Clear', clearSongMap, 'Removes the song map.');
    SM.note = el('p', { class: 'sm-note' }, 'Record the whole song once, then let Ostrel cut it into verses, lifts and gaps.');
    SM.timeline = el('div', { class: 'sm-timeline', 'aria-label': 'Song map' });
    SM.rows = el('div', { class: 'sm-rows' });
    SM.apply.disabled = true;
    host.append(el('section', { id: 'songMap', class: 'an-block songmap' },
        el('h3', {}, 'Whole-song map'),
        el('div', { class: 'an-btns' }, SM.record, SM.stop, SM.apply, SM.auto, SM.clear),
        SM.note, SM.timeline, SM.rows));
    hook('songStats', onSongStats);
    hook('sections', loadSongMap);
    hook('meters', songMeters);
    drawSongButtons();
    drawSongMap();
}
