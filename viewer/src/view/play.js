// Play (#play): steps a range input (the build's #step, or a run's
// #algorithm-step) from its start to its end at a readable pace, as the
// user would with its arrow keys; the button or Space pauses, and again
// goes on. It stops at the end. The range is asked for at each start
// (slider()), so Play plays whatever is being stepped through then.
// aria-pressed says whether it is playing.
const PACE = 700;   // ms a step is shown for

export function makePlayer(button, slider, what) {
  let timer = 0, playing = null;   // the range being played, while playing or paused on the way

  const label = () => {
    const on = Boolean(timer);
    button.setAttribute('aria-pressed', String(on));
    button.textContent = on ? 'Pause' : playing ? 'Go on' : 'Play';
    button.title = on ? 'Pause (Space)' : playing ? 'Go on from here (Space)' : `Play ${what()} from the start`;
  };
  const set = (range, k) => { range.value = k; range.dispatchEvent(new Event('input', { bubbles: true })); };

  const atEnd = (range) => Number(range.value) >= Number(range.max);
  function tick() {
    if (!playing?.isConnected || atEnd(playing)) { stop(); return; }
    set(playing, Number(playing.value) + 1);
    if (atEnd(playing)) stop(); else { timer = setTimeout(tick, PACE); label(); }
  }
  function stop() { clearTimeout(timer); timer = 0; playing = null; label(); }
  function pause() { clearTimeout(timer); timer = 0; label(); }
  function start() {
    playing = slider();
    if (!playing || playing.disabled) { playing = null; label(); return; }
    set(playing, 0);
    timer = setTimeout(tick, PACE);
    label();
  }
  const goOn = () => { timer = setTimeout(tick, PACE); label(); };
  const toggle = () => { if (timer) pause(); else if (playing) goOn(); else start(); };

  button.addEventListener('click', toggle);
  // Space pauses and goes on while a play is under way, anywhere but where it types or presses.
  document.addEventListener('keydown', (ev) => {
    if (ev.key !== ' ' || !playing || ev.defaultPrevented || ev.altKey || ev.ctrlKey || ev.metaKey) return;
    if (ev.target.closest?.('textarea, input:not([type="range"]), select, button, [contenteditable], #console')) return;
    ev.preventDefault();
    toggle();
  });
  label();
  // stop(): what is played has gone (another graph, a run cleared); label(): what() has changed.
  return { stop, label };
}
