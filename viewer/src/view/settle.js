// The frame scheduling of a layout that settles after its first paint: the
// simulation's steps run in time slices between animation frames, and the
// positions are shown on frames; at rest the layout gets what layout.js's
// atRest gives it.
import { atRest, parkLone } from '../model/layout.js';

const FRAME_MS = 25;           // time given to the simulation per frame while settling

// Runs the simulation until it comes to rest, calling onTick to show the
// positions and onRest once at the end. Returns { stop }. With redrawMs = 0
// it steps on every animation frame and shows each one; otherwise it steps
// in short slices between frames (not waiting for them) and shows the
// positions on a frame at most every redrawMs.
export function settle(layout, onTick, onRest, redrawMs = 0) {
  const { sim } = layout;
  let timer = 0, frame = 0, drawn = performance.now();
  const moving = () => sim.alpha() >= sim.alphaMin();
  const show = () => { frame = 0; drawn = performance.now(); parkLone(layout.nodes); onTick(); };
  const step = () => {
    timer = 0;
    const until = performance.now() + FRAME_MS;
    do sim.tick(); while (sim.alpha() >= sim.alphaMin() && performance.now() < until);
    if (moving()) {
      if (!redrawMs) { show(); frame = requestAnimationFrame(step); return; }
      if (!frame && performance.now() - drawn >= redrawMs) frame = requestAnimationFrame(show);
      timer = setTimeout(step, 0);
      return;
    }
    cancelAnimationFrame(frame);
    frame = 0;
    atRest(layout);
    onRest();
  };
  // The first steps wait for the frame after the first paint.
  if (!layout.settled) frame = requestAnimationFrame(() => { frame = requestAnimationFrame(step); });
  return { stop: () => { cancelAnimationFrame(frame); clearTimeout(timer); frame = timer = 0; } };
}
