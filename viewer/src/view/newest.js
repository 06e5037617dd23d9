// The record added at the shown step carries the class "newest", wherever
// it is drawn or listed: markNewest(container, step) moves the class inside
// one container (the drawing, a listing) to the elements of record #step.
// Costs two queries over the container.
export function markNewest(container, step) {
  for (const el of container.querySelectorAll('.newest')) el.classList.remove('newest');
  if (step > 0) for (const el of container.querySelectorAll(`[data-record="${step}"]`)) el.classList.add('newest');
}
