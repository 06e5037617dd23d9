// The step controls are pinned at the top of what scrolls (the side panel,
// or the page on narrow screens), so what is scrolled to (a focused entry,
// say) must stop below them: the style sheet's scroll padding reads their
// height from --pinned, kept here as they grow and shrink (a longer step
// label, a narrower window). --pinned is set on the two elements that use
// it, html and #side, only when the height changes: a change on the root
// element restyles every element of the page, thousands in a big drawing,
// so the first height is set at once, before anything is drawn.
export function keepPinnedHeight(pinned) {
  const users = [document.documentElement, pinned.closest('#side')].filter(Boolean);
  let height = null;
  const update = () => {
    if (pinned.offsetHeight === height) return;
    height = pinned.offsetHeight;
    for (const el of users) el.style.setProperty('--pinned', `${height}px`);
  };
  update();
  new ResizeObserver(update).observe(pinned);
}
