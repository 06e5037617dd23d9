// The paste box: typing waits for a pause; pasting, dropping, Enter and the
// Show button hand the text on at once. onText(text, pending) gets the box's
// text, pending = true when the user may still be typing.
const TYPING_PAUSE = 300;     // ms after the last keystroke before a typed link is drawn

export function wireLinkBox(box, form, onText) {
  let typingTimer = 0;
  const now = (pending = false) => { clearTimeout(typingTimer); onText(box.value, pending); };
  box.addEventListener('input', (event) => {
    const typed = (event.inputType === 'insertText' && (event.data || '').length <= 1) ||
                  (event.inputType || '').startsWith('delete');
    clearTimeout(typingTimer);
    if (typed && box.value.trim() !== '') typingTimer = setTimeout(() => now(true), TYPING_PAUSE);
    else now();
  });
  box.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.shiftKey) { event.preventDefault(); now(); }
  });
  form.addEventListener('submit', (event) => { event.preventDefault(); now(); });
}
