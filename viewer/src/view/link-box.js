// The paste box: typing waits for a pause; pasting, dropping, Enter and the
// Show button hand the text on at once. onText(text, pending) gets the box's
// text, pending = true when the user may still be typing. Pasted text of
// more than one line (the program's whole output, megabytes of it) never
// goes into the box: the box gets only the line that holds the link, which
// is read straight from the paste, as laying out megabytes in a text box
// takes seconds.
// Returns { show(link) }: puts the link of a graph shown from elsewhere (the
// console, the address) in the box, or empties it ('' for no graph), so the
// box never holds a link of a graph not shown. A link longer than
// SHOWN_MAX is not put in (laying it out would hold the page up at every
// edge the console draws): the box is emptied and says so. A link put in
// so is selected whole when the box gets the focus, so that what is typed
// or pasted then takes its place.
import { linkLine } from '../model/link.js';

const TYPING_PAUSE = 300;     // ms after the last keystroke before a typed link is drawn
const SHOWN_MAX = 20000;      // characters of a link put in the box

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
  box.addEventListener('paste', (event) => {
    const text = event.clipboardData?.getData('text/plain') || '';
    if (!text.includes('\n')) return;   // a link, or part of one: pasted as usual
    event.preventDefault();
    box.value = linkLine(text);
    now();
  });
  box.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && !event.shiftKey) { event.preventDefault(); now(); }
  });
  form.addEventListener('submit', (event) => { event.preventDefault(); now(); });
  let shown = false;      // the box holds a link put in by show(), not one typed
  let focusing = false;   // the focus came with a click, whose mouseup would undo the selection
  box.addEventListener('input', () => { shown = false; });
  box.addEventListener('focus', () => { box.classList.remove('given'); if (shown) { box.select(); focusing = true; } });
  box.addEventListener('mouseup', (event) => { if (focusing) event.preventDefault(); focusing = false; });
  const placeholder = box.placeholder;
  return {
    show(link) {
      clearTimeout(typingTimer);   // (a link typed and not yet drawn gives way to the graph shown)
      const long = link.length > SHOWN_MAX;
      if (box.value !== (long ? '' : link)) box.value = long ? '' : link;
      shown = !long && link !== '';
      // Until the box is focused, the link given is shown from its start and the box does
      // not scroll: with a text box that scrolls, (headless) Chromium took a pinch of the
      // memory view soon after a scroll of the side panel for part of that scroll.
      box.classList.toggle('given', shown && document.activeElement !== box);
      box.placeholder = long ? `The link of the graph shown is ${link.length} characters long: Copy link copies it.` : placeholder;
    },
  };
}
