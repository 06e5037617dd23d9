// The step controls are pinned at the top of what scrolls (the side panel,
// or the page on narrow screens), so what is scrolled to (a focused entry,
// say) must stop below them: the style sheet's scroll padding reads their
// height from --pinned, kept here as they grow and shrink (a longer step
// label, a narrower window).
export function keepPinnedHeight(pinned) {
  new ResizeObserver(() => {
    document.documentElement.style.setProperty('--pinned', `${pinned.offsetHeight}px`);
  }).observe(pinned);
}
