// The step controls are pinned at the top of what scrolls (the side panel,
// or the page on narrow screens), so what is scrolled to (a focused entry,
// say) must stop below them: the style sheet's scroll padding reads their
// height from --pinned, kept here as they grow and shrink (a longer step
// label, a narrower window), as the browser reports it after a layout
// (never asking for one). --pinned is set on the two elements that use it,
// html and #side, and registered as not inherited (style.css), so setting
// it restyles those two alone: on the root, an inherited one would restyle
// every element of the page, thousands in a big drawing.
export function keepPinnedHeight(pinned) {
  const users = [document.documentElement, pinned.closest('#side')].filter(Boolean);
  let height = 0;   // (style.css's first value: hidden, as before a graph is shown)
  new ResizeObserver(() => {
    if (pinned.offsetHeight === height) return;
    height = pinned.offsetHeight;
    for (const el of users) el.style.setProperty('--pinned', `${height}px`);
  }).observe(pinned);
}
