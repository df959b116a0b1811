// Clicking ideas and takes, comparing the takes of an idea, and what the page shows about the
// idea and take the current voices came from.

const TAKE_SLOT0 = 10;        // measurement slots of the takes: 10 + take index

const takeSlots = () => TAKE_KEYS.map((_, i) => TAKE_SLOT0 + i);
const comparingTakes = () => !!CMP && CMP.kind === 'takes';

// The idea the voices came from: the recognised one, else the last clicked while voices are on.
function currentIdea() {
    const rec = ideaNow();
    if (rec) return rec.idea;
    return lastIdea !== null && voicesOn().length ? lastIdea : null;
}

function applyIdea(k) {
    const rec = ideaNow();
    const comparing = comparingTakes();
    const take = comparing ? CMP.list[CMP.index] : rec ? rec.take : null;
    beforeChange(uniqueKey('idea'));
    if (typeof RKK !== 'undefined' && RKK.voices) RKK.voices.cur = k;
    if (comparing) CMP.idea = k;
    cmpChanging = comparing;
    try {
        if (take) doTake(k, take);
        else doIdea(k);
    } finally {
        cmpChanging = false;
    }
    toast(take ? `${ideaName(k)} · ${takeOf(take).n}` : `Idea: ${ideaName(k)}`);
    markDirty();
    scheduleRack();
    runHooks('ideaClick', k);
}

function applyTake(t) {
    runHooks('stopCompare');
    const k = currentIdea();
    if (k === null) {
        toast('Pick an idea first');
        return;
    }
    beforeChange(uniqueKey('take'));
    doTake(k, t);
    markDirty();
    toast(`${ideaName(k)} · ${takeOf(t).n}`);
    scheduleRack();
    runHooks('takeClick', t);
}

// One pass of a take comparison; once every take has been measured, they are evened out.
function playTake(t, index) {
    doTake(CMP.idea, t);
    markDirty();
    askMeasure(TAKE_SLOT0 + index);
    const meas = takeSlots().map((s) => MEAS.get(s));
    if (meas.every((x) => x && x.sec >= MEAS_READY_SEC)) {
        const lowest = Math.min(...meas.map((x) => x.db));
        const v = Math.min(100, CMP.mix0 * Math.pow(10, (lowest - meas[index].db) / 20));
        setP('mix', Math.round(v * 10) / 10, true);
    }
}

function setCompare(on) {
    if (!on) {
        cmpStop();
        return;
    }
    const k = currentIdea();
    if (k === null) {
        toast('Pick an idea first');
        return;
    }
    const rec = ideaNow();
    cmpStop();
    beforeChange(uniqueKey('cmptakes'));
    for (const s of takeSlots()) MEAS.delete(s);
    cmpStart({ kind: 'takes', idea: k, list: TAKE_KEYS.slice(), index: rec && rec.take ? TAKE_KEYS.indexOf(rec.take) : 0, play: playTake });
}

// The name the preset menu shows for the voices, or '' for the current preset's own name.
function soundName() {
    const rec = ideaNow();
    const part = playingPart();
    let name = '';
    if (rec && rec.clicked) name = ideaName(rec.idea) + (rec.take ? ` · ${takeOf(rec.take).n}` : '');
    else if (ideaEdited()) name = `${ideaName(lastIdea)} · edited`;
    if (!name && voicesOn().length && ((curPreset === `f:${START_PRESET}` && !dirty) || part >= 0)) {
        name = rec ? ideaName(rec.idea) : 'Voices set by hand';
    }
    return name && part >= 0 ? `${isolate(PARTS.names[part])}: ${name}` : name;
}

// Shows the name through a hidden "i:" entry of the preset menu, which is never loaded.
function drawIdeaName() {
    const menu = $('#presetMenu');
    if (!menu) return;
    const name = soundName();
    let opt = menu.querySelector('option[value="i:"]');
    if (name) {
        if (!opt) {
            opt = el('option', { value: 'i:', hidden: true });
            menu.append(opt);
        }
        if (opt.textContent !== name) opt.textContent = name;
        menu.value = 'i:';
        menu.title = name;
    } else if (opt) {
        opt.remove();
        menu.value = curPreset;
        menu.removeAttribute('title');
    }
    drawHeart();
}
