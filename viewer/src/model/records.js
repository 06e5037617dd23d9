// The texts of a record: as the program prints it in its listings, and
// what became of it, for a title.

// A record as the program prints it: (a,b:weight). The weight is the link's
// text, as the labels, tooltips and exports show it too: the program prints
// the same text in its link and in its listings.
export const recordText = (r) => `(${r.a},${r.b}:${r.w})`;

// What became of record #i, for a title: a first line, then the program's lines.
export const fateText = (fate) => [`#${fate.record.i} ${fate.state}`, ...fate.reasons].join('\n');
