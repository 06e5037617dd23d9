// The step control: a slider from 0 (no record typed yet) to the number of
// records, with back and forward buttons and the arrow keys. It calls
// show(step) whenever the step changes.

// Sets the control for a graph of n records, at step.
export function setSteps(controls, n, step = n) {
  const { slider } = controls;
  slider.min = 0;
  slider.max = n;
  slider.value = step;
  update(controls);
}

function update({ slider, back, forward, label }) {
  const step = Number(slider.value), n = Number(slider.max);
  back.disabled = step <= 0;
  forward.disabled = step >= n;
  label.textContent = `after record ${step} of ${n}`;
}

// Wires the controls once; show(step) is called on every change.
export function wireSteps(controls, show) {
  const { slider, back, forward } = controls;
  const go = (step) => {
    const clamped = Math.max(0, Math.min(Number(slider.max), step));
    if (clamped === Number(slider.value)) return false;
    slider.value = clamped;
    changed();
    return true;
  };
  const changed = () => { update(controls); show(Number(slider.value)); };
  slider.addEventListener('input', changed);
  back.addEventListener('click', () => go(Number(slider.value) - 1));
  forward.addEventListener('click', () => go(Number(slider.value) + 1));
  // The left and right arrow keys step anywhere on the page, except in a
  // text box, on the slider (which steps on its own) and where another part
  // of the page has used the key (moving a vertex of the drawing).
  document.addEventListener('keydown', (ev) => {
    if (ev.defaultPrevented || ev.altKey || ev.ctrlKey || ev.metaKey) return;
    if (ev.target === slider || ev.target.closest?.('textarea, input, select, [contenteditable]')) return;
    const by = { ArrowLeft: -1, ArrowRight: 1 }[ev.key];
    if (by && go(Number(slider.value) + by)) ev.preventDefault();
  });
}
