// Favourite presets (keys "f:" or "u:" + name, kept in local storage under "osFav") and the
// header's heart.

const FAV = new Set();
const FAV_KEY = 'osFav';

function loadFavourites() {
    const list = parseJson(store.get(FAV_KEY), []);
    if (Array.isArray(list)) for (const k of list) if (typeof k === 'string') FAV.add(k);
}

function setFavourite(key, on) {
    if (on) FAV.add(key);
    else FAV.delete(key);
    store.set(FAV_KEY, JSON.stringify([...FAV]));
    runHooks('favourites');
}

const isFavourite = (key) => FAV.has(key);

// The preset menu shows a harmony idea's name instead of a preset: the heart then saves it.
const menuShowsIdea = () => {
    const menu = $('#presetMenu');
    return !!menu && menu.value.startsWith('i:');
};

function heartClicked() {
    if (menuShowsIdea()) {
        const name = $('#presetMenu').selectedOptions[0].textContent;
        if (typeof openSaveDialog === 'function') openSaveDialog({ name, favourite: true });
        return;
    }
    const on = !isFavourite(curPreset);
    setFavourite(curPreset, on);
    toast(on ? `${curPreset.slice(2)} is a favourite` : `${curPreset.slice(2)} is no longer a favourite`);
}

function drawHeart() {
    const heart = $('#favBtn');
    const on = !menuShowsIdea() && isFavourite(curPreset);
    setIconText(heart, on ? 'heart-full' : 'heart');
    heart.classList.toggle('on', on);
    heart.setAttribute('aria-pressed', String(on));
}

function buildHeart() {
    loadFavourites();
    const heart = el('button', { type: 'button', id: 'favBtn', class: 'icon fav', 'aria-label': 'Favourite', 'data-x': 'Marks this preset as a favourite.' }, icon('heart'));
    heart.addEventListener('click', heartClicked);
    $('#presetNext').after(heart);
    hook('presetMenu', drawHeart);
    hook('favourites', drawHeart);
    // A preset saved from an idea's name by the heart becomes a favourite.
    hook('presetSaved', (key, favourite) => {
        if (favourite) setFavourite(key, true);
    });
    drawHeart();
}
