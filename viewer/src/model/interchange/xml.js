// Text for XML: the five characters with a meaning escaped, a carriage
// return written as a reference (a parser would read it as a line break),
// and the characters XML cannot hold at all (controls but tab and line
// breaks, lone surrogates) written as U+FFFD, so any text gives
// well-formed XML that reads back as itself.
const ENTITIES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&apos;', '\r': '&#13;' };

export const xmlText = (text) => String(text)
  .replace(/[\0-\x08\x0b\x0c\x0e-\x1f\ufffe\uffff]|[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/g, '\ufffd')
  .replace(/[&<>"'\r]/g, (c) => ENTITIES[c]);
