// One line of feedback at the bottom centre of the window.

let eyesOffOpen = false;     // while the eyes-off compare is open, toasts stay hidden
let toastTimer = 0;

function toast(message, ms = 1800) {
    const box = $('#toast');
    if (!box || eyesOffOpen) return;
    box.textContent = String(message);
    box.classList.add('on');
    clearTimeout(toastTimer);
    toastTimer = setTimeout(() => box.classList.remove('on'), ms);
}
