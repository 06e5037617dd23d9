// Text written into an SVG file's markup: escaped as the browser's
// XMLSerializer escapes text and attribute values, and with every character
// beyond ASCII as a character reference (&#8212;), so that a file's text is
// one byte a character (one dash in a title would have the browser hold and
// encode all of it at two). Pure.
//
// Costs: one test of the string, and a replace only where it holds
// something to escape.

const ENTITY = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', '\t': '&#9;', '\n': '&#10;', '\r': '&#13;' };
const entity = (c) => ENTITY[c];
const reference = (c) => `&#${c.codePointAt(0)};`;

// (The tests have no u flag: beyond the BMP a character is two code units, both matched.)
const WIDE_ANY = /[^\x00-\x7f]/, WIDE = /[^\x00-\x7f]/gu;

// markup with every character beyond ASCII written as a reference.
export const escapeWide = (markup) => (WIDE_ANY.test(markup) ? markup.replace(WIDE, reference) : markup);

// Text between tags (a <title>, a vertex id): &, <, > and " as entities
// (the quote needs none there, but a title has always had it).
const TEXT_ANY = /[&<>"\u0080-\uffff]/, TEXT = /[&<>"]/g;
export const escapeText = (text) => (TEXT_ANY.test(text) ? escapeWide(text.replace(TEXT, entity)) : text);

// An attribute's value, between double quotes: also tabs and line ends as
// references, which a parser would otherwise read as spaces.
const ATTRIBUTE_ANY = /[&<>"\t\n\r\u0080-\uffff]/, ATTRIBUTE = /[&<>"\t\n\r]/g;
export const escapeAttribute = (value) => (ATTRIBUTE_ANY.test(value) ? escapeWide(value.replace(ATTRIBUTE, entity)) : value);

// Writes the markup of an element that holds at most a title and text onto
// out, an array of the file's pieces: attributes is [name, value, name,
// value, ...] in the order they are to be written; a value that is a
// number goes in as it is (joining the pieces writes it as String does; it
// needs no escaping, and most of a drawing's values are numbers). With
// neither title nor text it is written as <tag .../>. title is markup
// (escapeText's); text is escaped here. The pieces are pushed
// apart, not joined here: one join of a file's pieces is far cheaper than
// joining each element's, whose strings would be garbage at once.
export function writeElement(out, tag, attributes, title = '', text = '') {
  out.push('<', tag);
  for (let j = 0; j < attributes.length; j += 2) {
    const v = attributes[j + 1];
    out.push(opening(attributes[j]), typeof v === 'number' ? v : escapeAttribute(v), '"');
  }
  if (!title && !text) { out.push('/>'); return; }
  out.push('>');
  if (title) out.push('<title>', title, '</title>');
  if (text) out.push(escapeText(text));
  out.push('</', tag, '>');
}

// ' name="', made once for each attribute name.
const OPENINGS = new Map();
const opening = (name) => OPENINGS.get(name) ?? OPENINGS.set(name, ` ${name}="`).get(name);
