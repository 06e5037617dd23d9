// The markup of an SVG file of the drawing (viewer/src/model/markup.js,
// drawing-markup.js): text and attribute values escaped as the browser's
// serializer escapes them, nothing beyond ASCII, the records' and vertices'
// writers the same as the element writer, and a record's title as its
// tooltip says it, less the program's refusal lines.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { escapeText, escapeAttribute, escapeWide, writeElement } from '../../viewer/src/model/markup.js';
import { writeRecordPath, writeVertexCircle } from '../../viewer/src/model/drawing-markup.js';
import { describe as tooltip, headline, headlineInto, viewAt, vertexName, ARROWS } from '../../viewer/src/model/drawn.js';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay } from '../../viewer/src/model/replay.js';
import { R } from '../../viewer/src/model/curves.js';

const written = (write) => { const out = []; write(out); return out.join(''); };
const references = { directed: escapeWide(ARROWS.directed), undirected: escapeWide(ARROWS.undirected) };
const ascii = (s) => /^[\x00-\x7f]*$/.test(s);

describe('escaping', () => {
  // [text, as text between tags, as an attribute's value]
  const cases = [
    ['plain 12.5', 'plain 12.5', 'plain 12.5'],
    ['a<b>c', 'a&lt;b&gt;c', 'a&lt;b&gt;c'],
    ['R&D &amp;', 'R&amp;D &amp;amp;', 'R&amp;D &amp;amp;'],
    ['say "hi" it\'s', 'say &quot;hi&quot; it\'s', 'say &quot;hi&quot; it\'s'],
    ['tab\there\nline\rend', 'tab\there\nline\rend', 'tab&#9;here&#10;line&#13;end'],
    ['3 \u2014 4, 5 \u2192 6', '3 &#8212; 4, 5 &#8594; 6', '3 &#8212; 4, 5 &#8594; 6'],
    ['caf\u00e9\u00a0ok', 'caf&#233;&#160;ok', 'caf&#233;&#160;ok'],
    ['smile \u{1F600}!', 'smile &#128512;!', 'smile &#128512;!'],
    ['<\u2014&"\u{1F600}>', '&lt;&#8212;&amp;&quot;&#128512;&gt;', '&lt;&#8212;&amp;&quot;&#128512;&gt;'],
    ['', '', ''],
  ];
  for (const [text, inText, inAttribute] of cases) {
    test(JSON.stringify(text), () => {
      assert.equal(escapeText(text), inText);
      assert.equal(escapeAttribute(text), inAttribute);
      assert.ok(ascii(escapeText(text)) && ascii(escapeAttribute(text)));
    });
  }
  test('escapeWide leaves markup alone and writes what is beyond ASCII as references', () => {
    assert.equal(escapeWide('<text x="1">a &amp; \u2019b\u{1F600}</text>'), '<text x="1">a &amp; &#8217;b&#128512;</text>');
  });
});

describe('elements', () => {
  test('attributes in order, numbers as String writes them, escaped values, a title (markup) and text', () => {
    assert.equal(written((out) => writeElement(out, 'circle', ['class', 'a b', 'r', 14, 'cx', -0.5, 'data-x', 'x<"&\n'])),
                 '<circle class="a b" r="14" cx="-0.5" data-x="x&lt;&quot;&amp;&#10;"/>');
    assert.equal(written((out) => writeElement(out, 'path', ['d', 'M1,2 L3,4'], 'one &amp; two\nthree')),
                 '<path d="M1,2 L3,4"><title>one &amp; two\nthree</title></path>');
    assert.equal(written((out) => writeElement(out, 'text', ['class', 'vertex-id', 'x', 1e21], '', '7 < 8')),
                 '<text class="vertex-id" x="1e+21">7 &lt; 8</text>');
  });

  // What the page gives a record's path and a vertex's circle (view/draw.js), written
  // by the fast writers and by the element writer; a record's title is its headline.
  const records = [
    ['edge pair', 'M0,0 Q1.5,2 3,4', { i: 1, a: 0, b: 1, w: '5', key: '0,1,5', state: 'linked' }, false],
    ['edge loop newest', 'M1,2 C3,4 5,6 7,8', { i: 12, a: 2, b: 2, w: '-1e+06', key: '2,2,-1e+06', state: 'refused',
                                                reasons: ['addAdj(): duplicate adjacency. Edge #12 already exists for 2.'] }, true],
    ['edge stub', 'M1,1 L2,2', { i: 3, a: 3, b: 9, w: '0.5', key: '3,9,0.5', state: 'partial' }, false],
    ['edge pair', 'M0,0 L1,1', { i: 4, a: 0, b: 1, w: 'x<y>', key: '0,1,x<"&"y', reasons: ['a & b'] }, true],   // (no link holds such a weight; still escaped)
  ];
  for (const [cls, d, r, directed] of records) {
    for (const titled of [true, false]) {
      test(`a record's path: ${r.key}${titled ? ', titled' : ''}`, () => {
        const markup = written((out) => writeRecordPath(out, r, directed, cls, d, titled));
        assert.equal(markup, written((out) => writeElement(out, 'path', ['class', cls, 'data-record', r.i, 'data-state', r.state || 'linked', 'd', d],
                                                           titled ? escapeText(headline(r, directed)) : '')));
        assert.ok(ascii(markup));
      });
    }
  }
  const vertices = [['vertex', 0, vertexName(0, 2), 177, 40.5, true], ['vertex', 12, vertexName(12, 1), -598.6, 0, false],
                    ['vertex', 3, 'say "3" & <more>', 1, 2, true]];
  for (const [cls, v, label, x, y, titled] of vertices) {
    test(`a vertex's circle: ${label}${titled ? ', titled' : ''}`, () => {
      const title = titled ? escapeText(label) : '';
      assert.equal(written((out) => writeVertexCircle(out, cls, v, x, y, title)),
                   written((out) => writeElement(out, 'circle', ['class', cls, 'r', R, 'data-vertex', v, 'cx', x, 'cy', y], title)));
    });
  }
});

describe('a record\'s title in a file', () => {
  // Every kind of record: linked, a loop, a refused duplicate, a partial one and stubs
  // out of range, with the program's refusal lines; directed and undirected.
  const queries = ['?u&w&graph=4,0,1,5,1,0,7,2,2,1e+06,3,9,0.5,9,8,2,0,1,3', '?d&w&graph=3,0,1,5,0,1,6,2,5,-3,1,1,.5'];
  for (const query of queries) {
    test(query, () => {
      const graph = parseQuery(query), view = viewAt(graph, replay(graph, graph.records.length));
      assert.ok(view.records.some((r) => r.fate.reasons.length), 'some records are refused somewhere, with reasons');
      for (const r of view.records) {
        const markup = written((out) => headlineInto(out, r, graph.directed, escapeText, references));
        assert.equal(markup, escapeText(headline(r, graph.directed)), `record #${r.i}: its headline, escaped`);
        assert.equal(tooltip(r, graph.directed), [headline(r, graph.directed), ...r.fate.reasons].join('\n'),
                     `record #${r.i}: the tooltip says the headline, then the program's lines`);
        assert.ok(ascii(markup), markup);
      }
    });
  }
  test('a weight with markup characters is escaped, the arrow written as given, the reasons left out', () => {
    const r = { i: 1, a: 0, b: 1, w: '<5>', state: 'refused', reasons: ['a & "b"'] };
    assert.equal(written((out) => headlineInto(out, r, false, escapeText, { directed: '->', undirected: '&#8212;' })),
                 '0 &#8212; 1, weight &lt;5&gt;\n(refused)');
  });
});
