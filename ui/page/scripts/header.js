// The header: product title and MIDI build marks, the version line, and the wiring of its buttons.

function setMidi(m) {
    MIDI = !!m;
    $('#title').textContent = MIDI ? 'OSTREL MIDI' : 'OSTREL';
    document.body.classList.toggle('midi', MIDI);
    $('#scLabel').textContent = MIDI ? 'MIDI / Sidechain' : 'Sidechain';
    runHooks('lanes', MIDI);
    drawPresetMenu();
}

// The settings menu's version line: two lines of plain text.
function setVersionLine(first, second) {
    $('#verLine').replaceChildren(document.createTextNode(first), el('br'), document.createTextNode(second));
}

// The update module decorates the logo and the "Check for updates" button; once per page load.
function startUpdateModule(version) {
    if (window.__tkwOn) return;
    const tkw = window.TarnwickUpdate;
    if (!tkw || typeof tkw.init !== 'function') return;
    window.__tkwOn = true;
    $('#checkUpd').hidden = false;
    $('#setMenu [data-grp="help"]').hidden = false;
    tkw.init({ logo: '#tkwLogo', name: 'Ostrel', host: hostName(), version, checkButton: '#checkUpd', also: ['.brand .vlogo'] });
}

function initHeader() {
    initPopups();
    initUndo();
    initAB();
    setVersionLine(`v${PAGE_VERSION}`, '');
}
