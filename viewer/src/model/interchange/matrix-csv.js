// The adjacency matrix after a step (model/matrix.js) as CSV: a header of
// the column ids, then a row per vertex, its id first, each cell the
// weights the matrix shows there (empty where there is none). Pure; costs
// O(vertices²), so for a big graph it is made row by row (rows()).
import { matrixOf, cellText, cellOf } from '../matrix.js';
import { csvText } from './csv.js';

// The CSV text in parts of a row each (for a Blob), header first.
export function matrixCsvParts(store) {
  const m = matrixOf(store), ids = Array.from({ length: m.count }, (_, v) => v);
  return [csvText([['from\\to', ...ids]]),
          ...ids.map((a) => csvText([[a, ...ids.map((b) => cellText(cellOf(m, a, b)))]]))];
}

export const matrixCsvText = (store) => matrixCsvParts(store).join('');
