// The texts of a record: as the program prints it in its listings, and
// what became of it, for a title.
import { printG } from './weight.js';

// A record as the program prints it: (a,b:weight).
export const recordText = (r) => `(${r.a},${r.b}:${printG(Number(r.w))})`;

// What became of record #i, for a title: a first line, then the program's lines.
export const fateText = (fate) => [`#${fate.record.i} ${fate.state}`, ...fate.reasons].join('\n');
