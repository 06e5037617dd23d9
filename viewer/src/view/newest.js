// The record added at the shown step carries the class "newest", wherever
// it is drawn or listed: markNewest(container, step) moves the class inside
// one container (a listing, the drawing's labels) to the elements of record
// #step, at the cost of two queries over the container. markNewestOf does
// it for a layer too big to query at every step (the drawing's records),
// whose elements of record #step the caller has found.
const marked = new WeakMap();   // a layer -> its elements markNewestOf marked

export function markNewest(container, step) {
  for (const el of container.querySelectorAll('.newest')) el.classList.remove('newest');
  if (step > 0) for (const el of container.querySelectorAll(`[data-record="${step}"]`)) el.classList.add('newest');
}

export function markNewestOf(layer, els) {
  for (const el of marked.get(layer) || []) if (!els.includes(el)) el.classList.remove('newest');
  for (const el of els) el.classList.add('newest');
  marked.set(layer, els);
}
