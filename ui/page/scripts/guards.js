// Page-wide behaviour: no text selection outside text fields, no stray drag of page content, and a
// file dropped anywhere but a drop zone never navigates the web view away.

const elementOf = (node) => (node instanceof Element ? node : node && node.parentElement);

function installGuards() {
    document.addEventListener('selectstart', (e) => {
        if (!isTextField(elementOf(e.target))) e.preventDefault();
    });
    document.addEventListener('pointerup', () => {
        const sel = window.getSelection();
        if (sel && sel.type === 'Range' && !isTextField(document.activeElement)) sel.removeAllRanges();
    });
    document.addEventListener('dragstart', (e) => {
        const t = elementOf(e.target);
        if (!(t && t.closest('[draggable="true"]'))) e.preventDefault();
    });
    const inDropZone = (e) => {
        const t = elementOf(e.target);
        return !!(t && t.closest('[data-drop]'));
    };
    window.addEventListener('dragover', (e) => {
        if (inDropZone(e)) return;
        e.preventDefault();
        if (e.dataTransfer) e.dataTransfer.dropEffect = 'none';
    });
    window.addEventListener('drop', (e) => e.preventDefault());
}
