// The note of what became of a record, under its listing entry when the
// entry has the focus (or is tapped; also a memory box or an undrawable
// record tapped). One for the page: its text is the element's title (or SVG
// <title>), and the element points at it with aria-describedby, so a screen
// reader reads it too. It is placed inside box (the positioned panel that
// holds those elements) and scrolls with it. Showing it costs one layout.

// Returns { show(el), hide() }.
export function makeEntryNote(note, box) {
  let current = null;
  return {
    show(entry) {
      if (current && current !== entry) current.removeAttribute('aria-describedby');
      current = entry;
      const text = entry.title || entry.querySelector('title')?.textContent || '';
      if (!text) { note.hidden = true; return; }
      note.textContent = text;
      entry.setAttribute('aria-describedby', note.id);
      note.hidden = false;
      // Under the element, or over it where there is no room under it on the screen.
      const e = entry.getBoundingClientRect(), b = box.getBoundingClientRect(), h = note.offsetHeight;
      const under = e.bottom + 4 + h <= Math.min(innerHeight, b.bottom) || e.top - 4 - h < Math.max(0, b.top);
      note.style.top = `${(under ? e.bottom + 4 : e.top - 4 - h) - b.top + box.scrollTop}px`;
      note.style.left = `${Math.max(0, Math.min(e.left - b.left, box.clientWidth - note.offsetWidth)) + box.scrollLeft}px`;
    },
    hide() { note.hidden = true; },
  };
}
