// Where a line of the console's output breaks into rows, and how many
// columns each character takes in them. No DOM: the output pane
// (view/console-output.js) draws each row as an element of its own, unwrapped,
// so the rows counted here are the rows drawn, however long the line.
//
// The bytes are UTF-8, read as TextDecoder reads them (a byte that is not
// UTF-8 is drawn as U+FFFD). A character takes:
//   - a tab: up to the next multiple of TAB_STOP, or to the row's end if
//     that comes first (the pane's tab-size is TAB_STOP);
//   - two columns if it is wide or full-width in East Asian text (CJK,
//     kana, Hangul syllables, most emoji);
//   - none if it is a combining mark, an invisible format character, or a
//     carriage return; it stays on the row of the character before it;
//   - one otherwise (control characters are drawn as a box).
// A row holds what fits in its columns, and breaks, as a page's text does,
// after the last blank (a space or a tab) on the row, so that no word is
// split, unless that blank is the row's first character or there is none
// (a word longer than a row is split where the row is full). A space that
// does not fit stays at the end of its row, hanging past the last column
// where it shows as nothing, so the next row does not begin with it; any
// other character that does not fit begins the next row (a wide one alone
// on a row of one column stays).
//
//   lineRows(bytes, start, end, columns)    // { rows, marks, plain }
//   lineRows(bytes, start, end, columns, plain)   // the same, plain known
//   rowBounds(bytes, start, end, columns, marks, first, count)
//                                           // where rows first .. first + count begin and end
//   rowWidth(bytes, start, end)             // the columns a row takes
//
// Costs: counting a line reads its bytes once, a few ns a byte (a line of
// printable ASCII alone is only checked for that; others are walked
// character by character, with a table look-up for each character beyond
// ASCII); a plain line with no space is counted again at another width
// without being read, for the cost of its marks, and one with spaces is
// read a row at a time for the last space on it (the browser's own search). Marks keep where every
// MARK_ROWS-th row begins, so finding a row walks at most MARK_ROWS rows.
// A line of 5 MB is counted in a few tens of ms.

export const TAB_STOP = 8;
export const MARK_ROWS = 64;

const TAB = 9, CR = 13, SPACE = 32;
const ZERO = /[\p{Mn}\p{Me}\p{Default_Ignorable_Code_Point}]/u;
// The wide and full-width characters, as [first, last] pairs in order
// (Unicode 14's East Asian Width W and F, with the CJK ranges that are
// wide before anything is assigned in them).
const WIDE = [
  0x1100, 0x115f, 0x231a, 0x231b, 0x2329, 0x232a, 0x23e9, 0x23ec, 0x23f0, 0x23f0, 0x23f3, 0x23f3,
  0x25fd, 0x25fe, 0x2614, 0x2615, 0x2648, 0x2653, 0x267f, 0x267f, 0x2693, 0x2693, 0x26a1, 0x26a1,
  0x26aa, 0x26ab, 0x26bd, 0x26be, 0x26c4, 0x26c5, 0x26ce, 0x26ce, 0x26d4, 0x26d4, 0x26ea, 0x26ea,
  0x26f2, 0x26f3, 0x26f5, 0x26f5, 0x26fa, 0x26fa, 0x26fd, 0x26fd, 0x2705, 0x2705, 0x270a, 0x270b,
  0x2728, 0x2728, 0x274c, 0x274c, 0x274e, 0x274e, 0x2753, 0x2755, 0x2757, 0x2757, 0x2795, 0x2797,
  0x27b0, 0x27b0, 0x27bf, 0x27bf, 0x2b1b, 0x2b1c, 0x2b50, 0x2b50, 0x2b55, 0x2b55, 0x2e80, 0x2e99,
  0x2e9b, 0x2ef3, 0x2f00, 0x2fd5, 0x2ff0, 0x2ffb, 0x3000, 0x303e, 0x3041, 0x3096, 0x3099, 0x30ff,
  0x3105, 0x312f, 0x3131, 0x318e, 0x3190, 0x31e3, 0x31f0, 0x321e, 0x3220, 0x3247, 0x3250, 0x4dbf,
  0x4e00, 0xa48c, 0xa490, 0xa4c6, 0xa960, 0xa97c, 0xac00, 0xd7a3, 0xf900, 0xfaff, 0xfe10, 0xfe19,
  0xfe30, 0xfe52, 0xfe54, 0xfe66, 0xfe68, 0xfe6b, 0xff01, 0xff60, 0xffe0, 0xffe6, 0x16fe0, 0x16fe4,
  0x16ff0, 0x16ff1, 0x17000, 0x187f7, 0x18800, 0x18cd5, 0x18d00, 0x18d08, 0x1aff0, 0x1aff3,
  0x1aff5, 0x1affb, 0x1affd, 0x1affe, 0x1b000, 0x1b122, 0x1b150, 0x1b152, 0x1b164, 0x1b167,
  0x1b170, 0x1b2fb, 0x1f004, 0x1f004, 0x1f0cf, 0x1f0cf, 0x1f18e, 0x1f18e, 0x1f191, 0x1f19a,
  0x1f200, 0x1f202, 0x1f210, 0x1f23b, 0x1f240, 0x1f248, 0x1f250, 0x1f251, 0x1f260, 0x1f265,
  0x1f300, 0x1f320, 0x1f32d, 0x1f335, 0x1f337, 0x1f37c, 0x1f37e, 0x1f393, 0x1f3a0, 0x1f3ca,
  0x1f3cf, 0x1f3d3, 0x1f3e0, 0x1f3f0, 0x1f3f4, 0x1f3f4, 0x1f3f8, 0x1f43e, 0x1f440, 0x1f440,
  0x1f442, 0x1f4fc, 0x1f4ff, 0x1f53d, 0x1f54b, 0x1f54e, 0x1f550, 0x1f567, 0x1f57a, 0x1f57a,
  0x1f595, 0x1f596, 0x1f5a4, 0x1f5a4, 0x1f5fb, 0x1f64f, 0x1f680, 0x1f6c5, 0x1f6cc, 0x1f6cc,
  0x1f6d0, 0x1f6d2, 0x1f6d5, 0x1f6d7, 0x1f6dd, 0x1f6df, 0x1f6eb, 0x1f6ec, 0x1f6f4, 0x1f6fc,
  0x1f7e0, 0x1f7eb, 0x1f7f0, 0x1f7f0, 0x1f90c, 0x1f93a, 0x1f93c, 0x1f945, 0x1f947, 0x1f9ff,
  0x1fa70, 0x1fa74, 0x1fa78, 0x1fa7c, 0x1fa80, 0x1fa86, 0x1fa90, 0x1faac, 0x1fab0, 0x1faba,
  0x1fac0, 0x1fac5, 0x1fad0, 0x1fad9, 0x1fae0, 0x1fae7, 0x1faf0, 0x1faf6, 0x20000, 0x2fffd,
  0x30000, 0x3fffd,
];

function wide(cp) {
  let lo = 0, hi = WIDE.length / 2;   // the first pair whose last is >= cp
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (WIDE[2 * mid + 1] < cp) lo = mid + 1; else hi = mid;
  }
  return lo < WIDE.length / 2 && WIDE[2 * lo] <= cp;
}

const known = new Uint8Array(0x10000);   // for the basic plane: 1 + columns, 0 until asked

/** The columns a character other than a tab takes: 0, 1 or 2. */
export function columnsOf(cp) {
  if (cp >= 0x20 && cp < 0x7f) return 1;
  if (cp < 0x10000 && known[cp]) return known[cp] - 1;
  const columns = cp === CR ? 0 : ZERO.test(String.fromCodePoint(cp)) ? 0 : wide(cp) ? 2 : 1;
  if (cp < 0x10000) known[cp] = columns + 1;
  return columns;
}

// decode() leaves the length of what it read here.
let decoded = 1;

/**
 * The character at bytes[i] (i < end), and its length in decoded, as
 * TextDecoder reads it: a byte that begins no character, or a sequence cut
 * short (by a byte out of range or by end), is one U+FFFD, and the byte
 * that cut it short begins the next character.
 */
function decode(bytes, i, end) {
  const b = bytes[i];
  let needed, cp, lower = 0x80, upper = 0xbf;
  if (b < 0x80) { decoded = 1; return b; }
  if (b >= 0xc2 && b <= 0xdf) { needed = 1; cp = b & 0x1f; }
  else if (b >= 0xe0 && b <= 0xef) { needed = 2; cp = b & 0x0f; if (b === 0xe0) lower = 0xa0; if (b === 0xed) upper = 0x9f; }
  else if (b >= 0xf0 && b <= 0xf4) { needed = 3; cp = b & 0x07; if (b === 0xf0) lower = 0x90; if (b === 0xf4) upper = 0x8f; }
  else { decoded = 1; return 0xfffd; }
  for (let k = 1; k <= needed; k++) {
    const c = bytes[i + k];
    if (i + k >= end || c < lower || c > upper) { decoded = k; return 0xfffd; }
    cp = (cp << 6) | (c & 0x3f);
    lower = 0x80;
    upper = 0xbf;
  }
  decoded = needed + 1;
  return cp;
}

/** Where the row that begins at bytes[at] ends (where the next one begins), at most end. */
function nextRow(bytes, at, end, columns) {
  let column = 0, i = at, after = 0;   // after: just past the row's last blank but its first
  while (i < end) {
    const b = bytes[i];
    let width = 1, length = 1;
    if (b === TAB) {
      if (column >= columns) break;
      column = Math.min(columns, column + TAB_STOP - (column % TAB_STOP));
      i++;
      if (i > at + 1) after = i;
      continue;
    }
    if (b >= 0x80) { width = columnsOf(decode(bytes, i, end)); length = decoded; }
    else if (b === CR) width = 0;
    if (width > 0 && column + width > columns && column > 0) return b === SPACE ? i + 1 : after || i;
    column += width;
    i += length;
    if (b === SPACE && i > at + 1) after = i;
  }
  return i;
}

/** nextRow for printable ASCII, a column a byte. */
function nextPlainRow(bytes, at, end, columns) {
  const full = at + columns;
  if (full >= end) return end;
  if (bytes[full] === SPACE) return full + 1;
  const blank = bytes.subarray(at + 1, full).lastIndexOf(SPACE);
  return blank < 0 ? full : at + 2 + blank;
}

/** The columns the row bytes[start, end) takes (tabs to their stops), a space hanging at its end included. */
export function rowWidth(bytes, start, end) {
  let column = 0;
  for (let i = start; i < end;) {
    if (bytes[i] === TAB) { column += TAB_STOP - (column % TAB_STOP); i++; continue; }
    const cp = bytes[i] < 0x80 ? bytes[i] : decode(bytes, i, end);
    column += cp === CR ? 0 : columnsOf(cp);
    i += bytes[i] < 0x80 ? 1 : decoded;
  }
  return column;
}

/** Whether bytes[start, end) is printable ASCII alone: a column a byte, no tabs. */
export function isPlain(bytes, start, end) {
  for (let i = start; i < end; i++) if (bytes[i] < 0x20 || bytes[i] > 0x7e) return false;
  return true;
}

/**
 * The rows bytes[start, end) fills at `columns` columns: { rows, marks, plain },
 * where marks, null for a line of MARK_ROWS rows or fewer, holds where
 * rows 0, MARK_ROWS, 2 * MARK_ROWS, ... begin, and plain is isPlain's
 * answer. A caller that knows it already (the line has not changed) passes
 * it, and a plain line is then counted without a character-by-character walk. An empty line
 * is one row.
 */
export function lineRows(bytes, start, end, columns, plain = isPlain(bytes, start, end)) {
  // Row rows - 1 begins at `at`. A plain line's rows after its last space
  // are full ones, counted without walking them.
  const blank = plain ? start + bytes.subarray(start, end).lastIndexOf(SPACE) : end;
  const next = plain ? nextPlainRow : nextRow;
  let rows = 1, marks = null, at = start;
  while (at <= blank) {
    at = next(bytes, at, end, columns);
    if (at >= end) break;
    if (rows % MARK_ROWS === 0) (marks ||= [start]).push(at);
    rows++;
  }
  if (at < end) {
    const first = rows - 1, more = Math.ceil((end - at) / columns);
    for (let r = (Math.floor(first / MARK_ROWS) + 1) * MARK_ROWS; r < first + more; r += MARK_ROWS) {
      (marks ||= [start]).push(at + (r - first) * columns);
    }
    rows = first + more;
  }
  return { rows, marks: rows > MARK_ROWS ? marks : null, plain };
}

/**
 * Where rows first .. first + count - 1 of the line bytes[start, end) begin,
 * and where the last of them ends: count + 1 offsets. marks is lineRows'.
 */
export function rowBounds(bytes, start, end, columns, marks, first, count) {
  const mark = marks ? Math.min(Math.floor(first / MARK_ROWS), marks.length - 1) : 0;
  let at = marks ? marks[mark] : start;
  for (let r = mark * MARK_ROWS; r < first; r++) at = nextRow(bytes, at, end, columns);
  const bounds = [at];
  for (let r = 0; r < count; r++) bounds.push(at = nextRow(bytes, at, end, columns));
  return bounds;
}
