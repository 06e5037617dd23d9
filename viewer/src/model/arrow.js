// The size of the drawing's arrowheads at a zoom. They are drawn in layout
// units (markerUnits userSpaceOnUse), so the view sets this size at every
// zoom. Zoomed in past 1:1, the records' lines keep their width on screen
// (drawing.css, .close) and so do their heads, ARROW_PX long and wide;
// zoomed out, heads and lines shrink with the drawing.

export const ARROW_PX = 11;       // a head's length and width on screen at 1:1 and nearer

// The head's width and height in layout units at zoom k.
export const arrowSize = (k) => ARROW_PX / Math.max(k, 1);

// Whether the records' lines keep their width on screen at zoom k.
export const linesKeepWidth = (k) => k > 1;
