// The vertex a pointer is on or near in the drawing, on screen: within
// NEAR_PX of its rim (NEAR_TOUCH_PX for a finger), and in view
// (model/nearest.js vertexNear), for the highlight and the taps.
import { vertexNear } from '../model/nearest.js';
import { R } from '../model/curves.js';

const NEAR_PX = 12, NEAR_TOUCH_PX = 20;

// zoomer: interact.js makeZoom's; nodes() the vertices' places (null while
// none is drawn); vertex(v) vertex v's element. Returns vertexAt(event): the
// element of the vertex near event's point, or null.
export function makeVertexAt(drawing, zoomer, nodes, vertex) {
  return (event) => {
    const at = nodes();
    if (!at || !drawing.contains(event.target)) return null;
    const box = drawing.getBoundingClientRect(), near = event.pointerType === 'touch' ? NEAR_TOUCH_PX : NEAR_PX;
    const v = vertexNear(at, R, { x: event.clientX - box.left, y: event.clientY - box.top }, zoomer.transform(), zoomer.size(), near);
    return v < 0 ? null : vertex(v);
  };
}
