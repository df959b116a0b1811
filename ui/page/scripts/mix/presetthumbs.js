// Preset pictures in the lists are drawn when they scroll into view: a long list would otherwise
// draw hundreds at once.

const THUMB_WANTED = new WeakMap();     // img -> [name, category] until it is drawn
let thumbObserver = null;

function drawWantedThumbs(entries) {
    for (const e of entries) {
        if (!e.isIntersecting) continue;
        const [name, category] = THUMB_WANTED.get(e.target);
        e.target.src = presetPictureUrl(name, category);
        THUMB_WANTED.delete(e.target);
        thumbObserver.unobserve(e.target);
    }
}

function presetThumb(name, category) {
    const img = el('img', { class: 'ppic', alt: '', 'aria-hidden': 'true', width: PIC_W, height: PIC_H, draggable: 'false' });
    if (PIC_CACHE.has(`${category}\u0000${name}`) || typeof IntersectionObserver !== 'function') {
        img.src = presetPictureUrl(name, category);
        return img;
    }
    if (!thumbObserver) thumbObserver = new IntersectionObserver(drawWantedThumbs, { rootMargin: '120px' });
    THUMB_WANTED.set(img, [name, category]);
    thumbObserver.observe(img);
    return img;
}
