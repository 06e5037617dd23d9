// Moving through the memory view's boxes with the keys, as its rows read:
// Left and Right go to the box beside in the same row (along a chain, the
// nextAdj arrows), Home and End to the row's first and last; Up and Down to
// the nearest row above or below that holds a box, to its box nearest in x.
// Pure; linear in the boxes.

// boxes: { x, y, w } each (model/memory-layout.js); from: an index into
// them. Returns the index to go to, or from itself when there is none that way.
export function boxToward(boxes, from, key) {
  const b = boxes[from], mid = (c) => c.x + c.w / 2;
  const row = boxes.map((c, k) => k).filter((k) => boxes[k].y === b.y).sort((i, j) => boxes[i].x - boxes[j].x);
  const at = row.indexOf(from);
  if (key === 'Home') return row[0];
  if (key === 'End') return row[row.length - 1];
  if (key === 'ArrowLeft') return row[Math.max(0, at - 1)];
  if (key === 'ArrowRight') return row[Math.min(row.length - 1, at + 1)];
  const down = key === 'ArrowDown' ? 1 : key === 'ArrowUp' ? -1 : 0;
  if (!down) return from;
  let best = from, bestRow = Infinity, bestAside = Infinity;
  boxes.forEach((c, k) => {
    const ahead = (c.y - b.y) * down, aside = Math.abs(mid(c) - mid(b));
    if (ahead <= 0) return;
    if (ahead < bestRow || (ahead === bestRow && aside < bestAside)) { best = k; bestRow = ahead; bestAside = aside; }
  });
  return best;
}
