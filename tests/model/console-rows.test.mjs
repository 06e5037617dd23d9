// Where the console's output lines break into rows (model/console-rows.js):
// the columns of each kind of character, the rows of lines made of them at
// a given width, bytes that are not UTF-8, finding any row of a long line
// from its marks, counting again a line known to be plain ASCII, and a
// buffer's line read row by row, as the output pane reads it.
// Run:
//   node --test tests/model/console-rows.test.mjs
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { columnsOf, isPlain, lineRows, rowBounds, rowWidth, MARK_ROWS } from '../../viewer/src/model/console-rows.js';
import { ConsoleBuffer } from '../../viewer/src/model/console-buffer.js';
import { random } from './sessions.mjs';

const encoder = new TextEncoder(), decoder = new TextDecoder();

/** The rows of bytes at `columns` columns, each as TextDecoder reads it. */
function rowsOf(bytes, columns) {
  const bounds = boundsOf(bytes, columns);
  return bounds.slice(1).map((end, r) => decoder.decode(bytes.subarray(bounds[r], end)));
}

/** Where each row of bytes at `columns` columns begins, and where the last ends. */
function boundsOf(bytes, columns) {
  const { rows, marks } = lineRows(bytes, 0, bytes.length, columns);
  return rowBounds(bytes, 0, bytes.length, columns, marks, 0, rows);
}

describe('the columns of a character', () => {
  const cases = [
    ['a letter', 'a', 1],
    ['a space', ' ', 1],
    ['a precomposed accented letter', '\u00e9', 1],
    ['a combining acute accent', '\u0301', 0],
    ['an enclosing mark', '\u20dd', 0],
    ['a zero-width space', '\u200b', 0],
    ['a soft hyphen', '\u00ad', 0],
    ['a variation selector', '\ufe0f', 0],
    ['a carriage return', '\r', 0],
    ['a control character, drawn as a box', '\u0001', 1],
    ['a CJK ideograph', '\u4e00', 2],
    ['a CJK ideograph in extension B', '\u{20000}', 2],
    ['hiragana', '\u3042', 2],
    ['a Hangul syllable', '\uac00', 2],
    ['an ideographic space', '\u3000', 2],
    ['a full-width letter', '\uff21', 2],
    ['a half-width katakana', '\uff71', 1],
    ['an emoji', '\u{1f600}', 2],
    ['a Greek letter (ambiguous width: narrow here)', '\u03b1', 1],
    ['a Hebrew letter', '\u05d0', 1],
    ['the replacement character', '\ufffd', 1],
    ['a kana voicing mark (combining, in a wide block)', '\u3099', 0],
  ];
  for (const [name, char, columns] of cases) {
    test(`${name}: ${columns}`, () => assert.equal(columnsOf(char.codePointAt(0)), columns));
  }
});

describe('the rows of a line', () => {
  const cases = [
    ['an empty line is one row', '', 5, ['']],
    ['a line that fills its row exactly', 'abcde', 5, ['abcde']],
    ['a line one longer', 'abcdef', 5, ['abcde', 'f']],
    ['spaces are kept, trailing ones too, one hanging past a row\'s end', '   a    ', 3, ['   ', 'a   ', ' ']],
    ['tabs go to the next multiple of 8', 'a\tb\tc', 20, ['a\tb\tc']],
    ['a tab that passes the row\'s end ends the row', 'ab\tc', 6, ['ab\t', 'c']],
    ['a tab at the row\'s end begins the next row', 'abcdefghij\tx', 10, ['abcdefghij', '\tx']],
    ['a tab on a row narrower than a tab stop fills it', 'a\tb', 6, ['a\t', 'b']],
    ['tabs from a row\'s start', '\t'.repeat(7), 20, ['\t\t\t', '\t\t\t', '\t']],
    ['accented letters, two bytes each, take a column each', '\u00e9'.repeat(7), 3, ['\u00e9\u00e9\u00e9', '\u00e9\u00e9\u00e9', '\u00e9']],
    ['wide characters take two columns', '\u4e00'.repeat(5), 4, ['\u4e00\u4e00', '\u4e00\u4e00', '\u4e00']],
    ['a wide character that does not fit begins the next row', 'abc\u4e00d', 4, ['abc', '\u4e00d']],
    ['a wide character alone on a row of one column', '\u4e00\u4e00', 1, ['\u4e00', '\u4e00']],
    ['a combining mark stays with its letter on a full row', 'abce\u0301f', 4, ['abce\u0301', 'f']],
    ['a decomposed accented letter takes one column', 'e\u0301'.repeat(4), 2, ['e\u0301e\u0301', 'e\u0301e\u0301']],
    ['a carriage return takes none', 'ab\rcd', 4, ['ab\rcd']],
    ['emoji, four bytes each', '\u{1f600}'.repeat(3), 5, ['\u{1f600}\u{1f600}', '\u{1f600}']],
    ['one long number', '1234567890'.repeat(3), 12, ['123456789012', '345678901234', '567890']],
    ['a row breaks after its last space, never inside a word', 'a space, then return): ', 10, ['a space, ', 'then ', 'return): ']],
    ['a row that fills up just before a space', 'each between 0 and 5', 12, ['each between ', '0 and 5']],
    ['a space that does not fit hangs at its row\'s end', 'abcd efg', 4, ['abcd ', 'efg']],
    ['a space after a hanging one begins the next row', 'abcd  efg', 4, ['abcd ', ' efg']],
    ['a word longer than a row is split where the row is full', 'ab abcdefghij', 5, ['ab ', 'abcde', 'fghij']],
    ['a space at a row\'s start is no place to break', ' abcdefg', 4, [' abc', 'defg']],
    ['a tab is a place to break too', 'ab\tcdefgh', 10, ['ab\t', 'cdefgh']],
    ['accented words break at spaces as plain ones do', '\u00e9t\u00e9 \u00e9t\u00e9', 5, ['\u00e9t\u00e9 ', '\u00e9t\u00e9']],
    ['wide characters break at spaces as plain ones do', '\u4e00\u4e00 \u4e00\u4e00', 6, ['\u4e00\u4e00 ', '\u4e00\u4e00']],
  ];
  for (const [name, text, columns, rows] of cases) {
    test(name, () => assert.deepEqual(rowsOf(encoder.encode(text), columns), rows));
  }
});

describe('the columns a row takes', () => {
  const cases = [
    ['nothing', '', 0],
    ['a prompt', 'then return): ', 14],
    ['a tab goes to its stop', 'ab\t', 8],
    ['two tabs', '\t\tx', 17],
    ['wide characters and a combining mark', '\u4e00e\u0301', 3],
    ['a carriage return takes none', 'a\rb', 2],
  ];
  for (const [name, text, columns] of cases) {
    test(`${name}: ${columns}`, () => {
      const bytes = encoder.encode(text);
      assert.equal(rowWidth(bytes, 0, bytes.length), columns);
    });
  }

  test('no row of a line takes more columns than it has, but for a space hanging at its end', () => {
    const rnd = random(11);
    const pool = [...'ab cd  e\u00e9\u4e00\u0301'].map((c) => encoder.encode(c));
    for (let n = 0; n < 200; n++) {
      const parts = Array.from({ length: Math.floor(rnd() * 80) }, () => pool[Math.floor(rnd() * pool.length)]);
      const bytes = new Uint8Array(parts.flatMap((p) => [...p]));
      const columns = 2 + Math.floor(rnd() * 15);
      const bounds = boundsOf(bytes, columns);
      for (let r = 0; r + 1 < bounds.length; r++) {
        const hangs = bytes[bounds[r + 1] - 1] === 0x20 ? 1 : 0;
        assert.ok(rowWidth(bytes, bounds[r], bounds[r + 1] - hangs) <= columns, `${decoder.decode(bytes)} at ${columns}, row ${r}`);
      }
    }
  });
});

describe('bytes that are not UTF-8', () => {
  // Each is drawn as TextDecoder reads it: U+FFFD, one column, for each bad sequence.
  const cases = [
    ['a byte that begins nothing', [0x61, 0xff, 0x62, 0x63], 2, ['a\ufffd', 'bc']],
    ['a continuation byte alone', [0x80, 0x80, 0x61], 2, ['\ufffd\ufffd', 'a']],
    ['a sequence cut short by a letter', [0xe4, 0xb8, 0x61], 2, ['\ufffda']],
    ['a sequence cut short by the line\'s end', [0x61, 0xe4, 0xb8], 1, ['a', '\ufffd']],
    ['an overlong form', [0xe0, 0x80, 0x80], 3, ['\ufffd\ufffd\ufffd']],
    ['a surrogate', [0xed, 0xa0, 0x80], 3, ['\ufffd\ufffd\ufffd']],
  ];
  for (const [name, bytes, columns, rows] of cases) {
    test(name, () => assert.deepEqual(rowsOf(new Uint8Array(bytes), columns), rows));
  }

  test('rows of any bytes begin and end characters: read row by row, they read as the whole line', () => {
    const rnd = random(7);
    // Bytes of every kind: ASCII, tabs, leading and continuation bytes, whole characters.
    const pool = [0x61, 0x20, 0x09, 0x0d, 0x80, 0xbf, 0xc3, 0xe4, 0xed, 0xf0, 0xff, ...encoder.encode('\u00e9\u4e00\u0301\u{1f600}')];
    for (let n = 0; n < 300; n++) {
      const bytes = Uint8Array.from({ length: Math.floor(rnd() * 60) }, () => pool[Math.floor(rnd() * pool.length)]);
      const columns = 1 + Math.floor(rnd() * 12);
      assert.equal(rowsOf(bytes, columns).join(''), decoder.decode(bytes), `${[...bytes]} at ${columns} columns`);
    }
  });
});

describe('a long line', () => {
  const text = ('ab\t\u00e9\u4e00' + 'x'.repeat(37) + 'e\u0301' + '\u3042'.repeat(11)).repeat(500);
  const bytes = encoder.encode(text);

  test('is marked every MARK_ROWS rows, and any rows found from the marks are the rows counted from its start', () => {
    for (const columns of [1, 7, 80]) {
      const { rows, marks } = lineRows(bytes, 0, bytes.length, columns);
      assert.equal(marks.length, Math.ceil(rows / MARK_ROWS), `${columns} columns`);
      const all = rowBounds(bytes, 0, bytes.length, columns, null, 0, rows);
      assert.equal(all[rows], bytes.length);
      for (const first of [0, 1, MARK_ROWS - 1, MARK_ROWS, 3 * MARK_ROWS + 5, rows - 2]) {
        assert.deepEqual(rowBounds(bytes, 0, bytes.length, columns, marks, first, 2), all.slice(first, first + 3),
                         `rows ${first} and ${first + 1} at ${columns} columns`);
      }
    }
  });

  test('a line in the middle of a buffer is counted from its own start', () => {
    const buffer = new Uint8Array(bytes.length + 20).fill(0x2d);
    buffer.set(bytes, 10);
    for (const columns of [7, 80]) {
      const inside = lineRows(buffer, 10, 10 + bytes.length, columns), alone = lineRows(bytes, 0, bytes.length, columns);
      assert.equal(inside.rows, alone.rows);
      assert.deepEqual(inside.marks, alone.marks.map((m) => m + 10));
    }
  });
});

describe('a plain line', () => {
  const cases = [
    ['printable ASCII', 'How many nodes? ~3', true],
    ['nothing', '', true],
    ['a tab', 'a\tb', false],
    ['a carriage return', 'a\rb', false],
    ['DEL', 'a\u007fb', false],
    ['an accented letter', 'caf\u00e9', false],
  ];
  for (const [name, text, plain] of cases) {
    test(`${name}: ${plain ? '' : 'not '}plain`, () => {
      const bytes = encoder.encode(text);
      assert.equal(isPlain(bytes, 0, bytes.length), plain);
      assert.equal(lineRows(bytes, 0, bytes.length, 5).plain, plain);
    });
  }

  test('counted without being read, has the rows and marks of the same line walked', () => {
    const lines = [
      'The program printed this. '.repeat(2000),
      `How many nodes? -${'1234567890'.repeat(2000)}`,   // a long word after the last space
      `${'1234567890'.repeat(2000)} end`,
      '1234567890'.repeat(2000),
    ];
    for (const text of lines) {
      const bytes = encoder.encode(text);
      for (const columns of [1, 9, 100, 1e5]) {
        const walked = lineRows(bytes, 0, bytes.length, columns, false);
        assert.deepEqual(lineRows(bytes, 0, bytes.length, columns, true), { ...walked, plain: true }, `${text.slice(0, 20)} at ${columns} columns`);
      }
    }
  });
});

describe('a line of the console buffer, row by row', () => {
  // Rows of line k at `columns` columns, typed text in [brackets], a printed link's rows in <angles>.
  const rows = (buf, k, columns) => {
    const [start, end] = buf.range(k);
    const { rows: count, marks } = lineRows(buf.bytes, start, end, columns);
    const bounds = rowBounds(buf.bytes, start, end, columns, marks, 0, count);
    const link = buf.link(k);
    return bounds.slice(1).map((to, r) => buf.pieces(k, [bounds[r], to])
      .map(({ text, typed }) => (typed ? `[${text}]` : link ? `<${text}>` : text)).join(''));
  };
  const filled = (appends) => {
    const buf = new ConsoleBuffer();
    for (const [text, typed] of appends) buf.append(encoder.encode(text), typed);
    return buf;
  };

  test('typed text stays typed on every row it reaches, and the output after it does not', () => {
    const buf = filled([['How? ', false], ['12\u4e00\u4e0034\n', true], ['No.\n', false]]);
    assert.deepEqual(rows(buf, 0, 4), ['How? ', '[12\u4e00]', '[\u4e0034]']);
    assert.deepEqual(rows(buf, 1, 4), ['No.']);
  });

  test('a link the program printed is a link on each of its rows; a typed one is not', () => {
    const link = 'https://x.example/index.html?u&w&graph=2,0,1,5';
    const buf = filled([[`${link}\n`, false], ['? ', false], [`${link}\n`, true]]);
    assert.deepEqual(buf.link(0), { address: 'https://x.example/index.html', query: 'u&w&graph=2,0,1,5' });
    assert.deepEqual(rows(buf, 0, 20), ['<https://x.example/in>', '<dex.html?u&w&graph=2>', '<,0,1,5>']);
    assert.equal(buf.link(1), null);
  });
});
