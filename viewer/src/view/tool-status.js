// A note beside the drawing's tools (#tool-status): status(text) shows it;
// with fade, it fades out after a moment, unless another note comes first.
const NOTE_MS = 2500, FADE_MS = 1000;

export function makeToolStatus(note) {
  let timer = 0;
  return function status(text, fade = false) {
    clearTimeout(timer);
    note.textContent = text;
    note.classList.remove('fading');
    if (!fade) return;
    timer = setTimeout(() => {
      note.classList.add('fading');
      timer = setTimeout(() => { note.textContent = ''; note.classList.remove('fading'); }, FADE_MS);
    }, NOTE_MS);
  };
}
